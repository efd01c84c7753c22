// The e-mail composer: From (the stored sender), To, CC, Subject,
// attachments and the message text, sent through the user's SMTP server
// (see mailsettings.h) or queued for the outside sending service.
//
// Sending first tries without a login and, when that fails, once more with
// the stored user name and password; the SMTP client only ever sends those
// over TLS. The window stays open after a send, whatever its outcome.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mail/mailsettings.h"
#include "platform/net/smtp.h"
#include "ui/windows/dialogwindow.h"

namespace quim::mail {

// Splits a text at each occurrence of a one-character separator: parts are
// not trimmed, empty parts stay (CONV2ARRAY).
std::vector<std::string> CONV2ARRAY(std::string_view text, char separator = ',');

// What stops a send before anything is sent.
enum class SendCheck { Ok, NotConfigured, InvalidSender, NoRecipient, InvalidRecipient };
SendCheck check_before_send(const SmtpSettings& s, std::string_view to);

// The attachment paths of the Attachment field's text.
std::vector<std::string> attachment_list(std::string_view field);

// The To or CC text made from the chosen address-book entries' e-mail
// texts, in list order; empty when none was chosen.
std::string address_book_text(const std::vector<std::string>& chosen);

// The SMTP client of the composer: passes the client's progress on to an
// owner that answers INTERNETSTATUS, and repaints the windows while the
// message's data is being sent.
class MYSMTP {
 public:
  MYSMTP(rt::Ref<rt::Object> owner, net::MailMessage message, std::string server);
  bool INTERNETSTATUS(int code, std::string_view info);
  bool SendMail();
  const std::string& error() const { return error_; }

  std::string MailApplication = "quim mail";
  bool SecureSMTP = false;
  std::string UserName;
  std::string PassWord;
  long Timeout = 5000;  // milliseconds
  std::string ca_file;

 private:
  rt::Ref<rt::Object> owner_;
  net::MailMessage message_;
  std::string server_;
  std::string error_;
};

class EMAILWINDOW : public ui::TBDIALOGWINDOW {
 public:
  EMAILWINDOW();
  ~EMAILWINDOW() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  using TBDIALOGWINDOW::SHOW;
  // Sets the caption and the fields, then shows the window modally.
  void SHOW(std::string_view title, std::string_view subject, std::string_view attachment, std::string_view body,
            std::string_view to);
  bool SENDEMAIL();
  void UPDATEFROMREG();
  bool PBADDRESSBOOK(gui::Control& field);
  void SETFILES(const std::vector<std::string>& paths);
  // Files dropped on the Attachment field (their paths replace its text)
  // or on the body (the first existing file's text replaces the body);
  // names of files that do not exist are passed over.
  void GETFILE(const std::vector<std::string>& dropped, gui::Control& target);
  void PBATTACHFILES();
  void PBEMAILCONFIG();
  bool PBSENDTOSERVICE();

  const SmtpSettings& settings() const { return settings_; }
  bool LCHANGECAPTION = true;

 protected:
  void on_button_click(gui::Control& c) override;
  void on_focus_lost(gui::Control& c) override;

 private:
  std::string field(std::string_view name) const;
  void focus(std::string_view name);
  SmtpSettings settings_;
};

// Opens the composer over `owner` with the fields given, modally.
void show_email_window(rt::Ref<gui::Window> owner, std::string_view title = {}, std::string_view subject = {},
                       std::string_view attachment = {}, std::string_view body = {}, std::string_view to = {});

// EMAILFILE: a report file sent as an attachment. The name is completed
// with the default folder (and "PRN" when it has no extension); a missing
// file is reported and no composer opens.
bool EMAILFILE(rt::Ref<gui::Window> owner, std::string_view title, std::string_view subject, std::string_view file);

// The error report sent at once, without the window: to the installation's
// error-report mailbox through its mail server. The outcome is shown in a
// box owned by `owner`. True when the server took it.
bool send_error_report(gui::Window* owner, std::string_view report, std::string_view from_name);

}  // namespace quim::mail
