// The SMTP settings of a user and the files the outside sending service
// reads.
//
// The settings live in the registry section "EMail", each value name
// prefixed with the logged-in user's code (trimmed, upper case; none when
// no user is known), so every user of a workstation keeps his own:
//
//   <USER>Email_Address, Email_SmtpServer, Email_Fullname,
//   Email_SmtpUserName   texts, trailing blanks removed
//   <USER>Email_SmtpPassword   the password, sealed (settings/secret.h); an
//                              older clear value is read and sealed on save
//   <USER>Email_SmtpAuthentication   1 when the server needs a login
//
// Values of the installation, without a prefix, that no dialog shows:
//
//   Email_SmtpCAFile          authorities trusted for the server's
//                             certificate (empty: the system's)
//   Email_ProviderHost_<KEY>  the SMTP host filled in for a user name that
//                             holds the provider keyword KEY (GMAIL, ...)
//   ErrorReport_Address, ErrorReport_Server, ErrorReport_Account
//                             where error reports go
//
// The registry itself is the program's (REGSETUP): it is reached through
// mail::services().registry, which the program installs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quim::mail {

// One section of the registry.
class RegistrySection {
 public:
  virtual ~RegistrySection() = default;
  virtual std::string query_string(std::string_view name) = 0;
  virtual unsigned long query_int(std::string_view name) = 0;
  virtual bool set_string(std::string_view name, std::string_view text) = 0;
  virtual bool set_int(std::string_view name, unsigned long number) = 0;
};

struct MailServices {
  // Opens a registry section by name ("EMail"). Unset: nothing is read or
  // stored.
  std::function<std::unique_ptr<RegistrySection>(std::string_view section)> registry;
  // Queues a message for the outside sending service (the mail queue):
  // sender, receiver, mobile, message, as e-mail, as SMS, subject,
  // attachment, copy addresses. False when it could not be queued, and
  // `why` says why. Unset: the queue is not available.
  std::function<bool(const std::string& sender, const std::string& receiver, const std::string& mobile,
                     const std::string& message, bool as_email, bool as_sms, const std::string& subject,
                     const std::string& attachment, const std::string& copies, std::string* why)>
      queue_mail;
  // The current company's template variables (the company's name, address,
  // phones, tax numbers ... by their variable names: MNAME, MADDRESS1,
  // MSIGNAUTH, ...). Unset: none, and such references stay as typed.
  std::function<std::vector<std::pair<std::string, std::string>>()> company_variables;
};
MailServices& services();

inline constexpr std::string_view kSection = "EMail";

struct SmtpSettings {
  std::string address;
  std::string server;
  std::string fullname;
  std::string password;
  std::string username;
  bool authentication = false;
};

// The value-name prefix of the logged-in user.
std::string user_prefix();

// The current user's settings. A stored password that cannot be opened
// reads as empty, with the reason in `password_error`.
SmtpSettings read_smtp_settings(std::string* password_error = nullptr);
// Stores the current user's settings (texts with trailing blanks removed,
// the password sealed). Returns what could not be stored, one line each;
// empty when everything was.
std::vector<std::string> store_smtp_settings(const SmtpSettings& s);

// Installation values (no user prefix).
std::string installation_value(std::string_view name);
// The SMTP host for a user name: the host of the first provider keyword
// the upper-cased, trimmed name holds; empty when none matches or that
// provider has no host set.
std::string provider_host(std::string_view user_name);
// The provider keywords, in the order they are tried.
const std::vector<std::string>& provider_keywords();

// The outside service's files: "email.sys" in the current default folder
// (user name, password, server: one CR LF line each; readable by its owner
// only, as it holds the password in clear) and "syspath.txt" in
// the settings folder (the default folder without its closing separator,
// CR LF, "600000"). Each is replaced whole; what could not be written is
// returned, one line each.
std::vector<std::string> write_service_files(const SmtpSettings& s);
// The bytes of each file, as written.
std::string email_sys_text(const SmtpSettings& s);
std::string syspath_text(std::string_view default_folder);

// A settings file of the service in the current default folder ("email.sys",
// "SMS.sys"), as lines: each line ends with CR LF, and text after the last
// CR LF is not a line. A missing file is created empty first. Nothing (and
// `error` says why) when the file can be neither read nor created.
std::optional<std::vector<std::string>> read_service_file(std::string_view name, std::string* error = nullptr);
// The lines, each followed by CR LF.
std::string service_file_text(const std::vector<std::string>& lines);
// Replaces a settings file of the default folder whole with the lines;
// readable by its owner only (the files hold passwords in clear). What
// could not be written, one line each.
std::vector<std::string> write_service_file(std::string_view name, const std::vector<std::string>& lines);
// Rewrites "syspath.txt" with the current default folder.
std::vector<std::string> write_syspath();

}  // namespace quim::mail
