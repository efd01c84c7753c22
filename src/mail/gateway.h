// The set-up windows of the outside sending service: its mail account
// ("email.sys": sender address, password, mail server) and its web SMS
// gateway ("SMS.sys": the send address, the gateway's parameter names and
// the account). Both also rewrite "syspath.txt" with the company folder.
// The files are read only to fill the boxes; a file that cannot be written
// is said in an error box and the window stays open with what was typed.
#pragma once

#include <string>
#include <vector>

#include "ui/windows/dialogwindow.h"

namespace quim::mail {

// The ten lines of "SMS.sys" from the boxes' texts (send address, the five
// parameter names, user id, password, sender id), each trimmed; line 2 is
// always "0".
struct SmsGateway {
  std::string send_api, user_key, password_key, sender_key, phone_key, message_key, user, password, sender;
};
std::vector<std::string> sms_sys_lines(const SmsGateway& g);
SmsGateway sms_gateway_of(const std::vector<std::string>& lines);

class MAILSETUP : public ui::TBDIALOGWINDOW {
 public:
  MAILSETUP();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  // Writes "email.sys" and "syspath.txt", then closes; false (window kept)
  // when a file could not be written.
  bool PBSAVE();
  void PBEXIT();

 protected:
  void on_button_click(gui::Control& c) override;
  void on_focus_lost(gui::Control& c) override;

 private:
  std::string read_error_;
};

class SMSSETUP : public ui::TBDIALOGWINDOW {
 public:
  SMSSETUP();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  // Refuses an empty send address; else writes "SMS.sys" and
  // "syspath.txt", then closes.
  bool PBSAVE();
  void PBEXIT();

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  std::string read_error_;
};

// Shows each window modally over `owner` (may be null).
void show_mail_setup(rt::Ref<gui::Window> owner);
void show_sms_setup(rt::Ref<gui::Window> owner);

void register_gateway_classes();

}  // namespace quim::mail
