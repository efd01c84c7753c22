// The window that sends today's queued e-mails itself: the unsent rows of
// the mail and SMS queues dated today, each ticked, and the SMTP account of
// "MAILSET.TXT" in the company folder (shown, never changed here; its
// password is never shown). "Send Email" sends each ticked e-mail as its
// own message and marks its queue row sent at once; SMS rows are left to
// the outside sending service.
//
// A row is sent only under its record lock, with its sent mark read again
// under that lock, so a row another station (or the service) has just sent
// goes no second time; a delivered row is unticked, so pressing the button
// again after a failure sends only what is left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail/queues.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"

namespace quim::mail {

// The account of "MAILSET.TXT": four lines (address, server, user name,
// password), taken unchanged; missing lines are empty.
struct MailsetAccount {
  std::string address, server, username, password;
};
MailsetAccount read_mailset(std::string* error = nullptr);
MailsetAccount mailset_of(std::string_view text);

// The attachments of a queue row's ATTACH text (paths split at ";"): the
// regular files inside the company folder; the others are `refused`.
std::vector<std::string> queued_attachments(std::string_view attach, std::vector<std::string>* refused);

class SENDMAILSMSWIN : public ui::TBDATAWINDOW {
 public:
  SENDMAILSMSWIN();
  ~SENDMAILSMSWIN() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;

  // Today's unsent rows of the mail queue (true) or the SMS queue.
  rt::Array GETQUIMARRAY(bool mail);
  rt::Array GETMAILCOLS(bool mail) const;
  bool PBEMAIL();
  bool PBEXIT();
  bool select(bool mail, char how);  // 'S' the current row, 'A' all, 'D' none, 'I' invert

  rt::Array AMAILARRAY;
  rt::Array ASMSARRAY;
  // What the last run skipped (row locked elsewhere) or refused to attach.
  const std::vector<std::string>& last_notes() const { return notes_; }

 protected:
  void on_button_click(gui::Control& c) override;
  void on_key_up(const gui::Event& e) override;

 private:
  ui::TBBROWSER* grid(bool mail) const;
  std::string field(const char* name) const;
  rt::Ref<QUIMMAIL> mail_;
  rt::Ref<QUIMSMS> sms_;
  rt::Ref<ui::BARRAYSERVER> mail_rows_, sms_rows_;
  rt::Ref<ui::TBBROWSER> mail_grid_, sms_grid_;
  std::string password_;
  std::vector<std::string> notes_;
};

void show_send_window(rt::Ref<gui::Window> owner);

void register_sendwin_classes();

}  // namespace quim::mail
