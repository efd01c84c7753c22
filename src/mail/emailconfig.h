// The SMTP settings dialog: a user's sender name and address, the server,
// and the login the server asks for. OK stores them for the logged-in user
// (see mailsettings.h) and rewrites the outside sending service's files;
// Cancel stores nothing. The callers read the result back from the
// settings, not from the dialog.
#pragma once

#include <string>

#include "ui/windows/dialogwindow.h"

namespace quim::mail {

class EMAILCONFIG : public ui::TBDIALOGWINDOW {
 public:
  EMAILCONFIG();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  // Stores the settings, rewrites the service files, closes the dialog.
  void PBOK();
  void PBCANCEL();
  // Enables or disables the user name and password with their labels.
  void SETSMTPAUTHENTICATION(bool on = true);

 protected:
  void on_button_click(gui::Control& c) override;
  void on_focus_lost(gui::Control& c) override;

 private:
  std::string password_error_;  // why the stored password could not be read
};

// Shows the dialog modally over `owner` (may be null).
void show_smtp_settings(rt::Ref<gui::Window> owner);

void register_mail_classes();

}  // namespace quim::mail
