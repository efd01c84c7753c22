// Sending one e-mail through an SMTP server (libcurl underneath).
//
// A message is a set of header texts, a plain-text body and files to
// attach. The body travels as quoted-printable text, every attachment as a
// base64 part named after its file, so any bytes arrive unchanged.
//
// Safety rules the client keeps whatever its caller asks:
//   - a header text or address holding a CR or LF is refused before any
//     connection is made (it could add headers or SMTP commands of its own);
//   - a user name and password are only ever sent over TLS: implicit TLS
//     (port 465, "smtps") or STARTTLS, which is then required; a server that
//     offers neither gets no credentials and the send fails with that reason;
//   - the server's certificate is checked against the system's authorities,
//     or the CA file given;
//   - the password is never part of a message this client returns.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quim::net {

struct MailMessage {
  std::string subject;
  std::string to;        // addresses separated by ";" or ","
  std::string cc;
  std::string bcc;
  std::string body;      // plain text
  std::string from_address;
  std::string from_name;
  std::string reply_to;
  std::string mailer;    // "X-Mailer" header; empty: none
  std::vector<std::string> attachments;  // file paths, in order
};

enum class Security {
  Auto,      // implicit TLS on port 465; elsewhere STARTTLS when the server offers it
             // (required when logging in)
  StartTls,  // STARTTLS required
  Implicit,  // TLS from the first byte ("smtps")
};

struct SmtpServer {
  std::string host;   // "name", "name:port", "[v6]:port"
  Security security = Security::Auto;
  std::string ca_file;  // trusted authorities; empty: the system's
  bool login = false;   // log in with user and password
  std::string user;
  std::string password;
  long timeout_ms = 5000;  // connecting, and each wait for the server
};

// Status codes the client reports while it talks to the server.
inline constexpr int kStatusConnecting = 20;
inline constexpr int kStatusSending = 30;  // the message's data is being sent
inline constexpr int kStatusSent = 31;
using StatusCallback = std::function<void(int code, std::string_view info)>;

struct SendResult {
  bool ok = false;
  std::string error;  // why not; never holds the password
};

// The addresses of a list, split at ";" and ",", trimmed, empties dropped.
std::vector<std::string> split_addresses(std::string_view list);
// The mailbox part of "Name <a@b>" (the text between the angle brackets),
// else the trimmed text itself.
std::string mailbox_of(std::string_view address);

// Why the message cannot be sent as it stands (a CR or LF in a header
// text or address, no recipient, no sender); empty when it can.
std::string check_message(const MailMessage& m);
// Why a file cannot travel as an attachment (missing, a folder, unreadable);
// empty when it can.
std::string attachment_problem(const std::string& path);

// The server's host and port and whether TLS starts at once, as the send
// would use them; `error` when the host text is not a host.
struct Endpoint {
  std::string host;
  int port = 25;
  bool implicit_tls = false;
  std::string error;
};
Endpoint endpoint_of(const SmtpServer& s);

// Sends the message. Never throws.
SendResult send_mail(const MailMessage& m, const SmtpServer& s, const StatusCallback& status = {});

}  // namespace quim::net
