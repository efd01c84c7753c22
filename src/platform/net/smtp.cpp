#include "platform/net/smtp.h"

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <ctime>
#include <memory>

namespace quim::net {

namespace {

std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

bool has_line_break(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (more < 0 || i + more >= s.size()) return false;
    for (int k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
    i += more + 1;
  }
  return true;
}

bool ascii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

const char* charset_of(std::string_view s) { return ascii(s) ? "us-ascii" : valid_utf8(s) ? "utf-8" : "iso-8859-1"; }

// A header text with bytes beyond ASCII as one RFC 2047 encoded word.
std::string header_text(std::string_view s) {
  if (ascii(s)) return std::string(s);
  static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out = std::string("=?") + charset_of(s) + "?B?";
  std::size_t i = 0;
  for (; i + 2 < s.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(s[i]) << 16) | (static_cast<unsigned char>(s[i + 1]) << 8) |
                       static_cast<unsigned char>(s[i + 2]);
    out += {b64[v >> 18], b64[(v >> 12) & 63], b64[(v >> 6) & 63], b64[v & 63]};
  }
  if (i < s.size()) {
    unsigned v = static_cast<unsigned char>(s[i]) << 16;
    if (i + 1 < s.size()) v |= static_cast<unsigned char>(s[i + 1]) << 8;
    out += b64[v >> 18];
    out += b64[(v >> 12) & 63];
    out += i + 1 < s.size() ? b64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out + "?=";
}

// "Name" <address>, the name quoted with its quotes and backslashes escaped.
std::string mailbox_header(std::string_view name, std::string_view address) {
  const std::string a = mailbox_of(address);
  const std::string n = trimmed(name);
  if (n.empty()) return a;
  std::string shown;
  if (ascii(n)) {
    shown = "\"";
    for (char c : n) {
      if (c == '"' || c == '\\') shown += '\\';
      shown += c;
    }
    shown += '"';
  } else {
    shown = header_text(n);
  }
  return shown + " <" + a + ">";
}

std::string address_header(std::string_view list) {
  std::string out;
  for (const std::string& a : split_addresses(list)) out += (out.empty() ? "" : ", ") + a;
  return out;
}

std::string rfc2822_now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[tm.tm_wday], tm.tm_mday,
                months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

bool host_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Progress {
  const StatusCallback* status = nullptr;
  bool reported_sending = false;
};

int on_progress(void* p, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulnow) {
  auto* pr = static_cast<Progress*>(p);
  if (ulnow > 0 && pr->status && *pr->status) {
    (*pr->status)(kStatusSending, "sending");
    pr->reported_sending = true;
  }
  return 0;
}

bool append(std::unique_ptr<curl_slist, ListDeleter>& list, const std::string& line) {
  curl_slist* n = curl_slist_append(list.get(), line.c_str());
  if (!n) return false;
  list.release();
  list.reset(n);
  return true;
}

std::string failure_text(CURLcode rc, const char* detail, const Endpoint& ep, bool login) {
  std::string where = " (" + ep.host + ":" + std::to_string(ep.port) + ")";
  switch (rc) {
    case CURLE_USE_SSL_FAILED:
      return login ? "The server offers no TLS (STARTTLS): the user name and password are not sent over a plain "
                     "connection" + where
                   : "The server offers no TLS (STARTTLS)" + where;
    case CURLE_LOGIN_DENIED:
      return "The server refused the user name or password" + where;
    case CURLE_PEER_FAILED_VERIFICATION:
      return "The server's certificate could not be verified" + where + (*detail ? std::string(": ") + detail : "");
    case CURLE_OPERATION_TIMEDOUT:
      return "The server did not answer in time" + where;
    case CURLE_COULDNT_RESOLVE_HOST:
      return "The mail server's name is not known" + where;
    case CURLE_COULDNT_CONNECT:
      return "The mail server could not be reached" + where;
    default:
      return std::string(*detail ? detail : curl_easy_strerror(rc)) + where;
  }
}

}  // namespace

std::vector<std::string> split_addresses(std::string_view list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i == list.size() || list[i] == ';' || list[i] == ',') {
      std::string a = trimmed(list.substr(start, i - start));
      if (!a.empty()) out.push_back(std::move(a));
      start = i + 1;
    }
  }
  return out;
}

std::string mailbox_of(std::string_view address) {
  const std::size_t lt = address.rfind('<');
  const std::size_t gt = address.rfind('>');
  if (lt != std::string_view::npos && gt != std::string_view::npos && gt > lt)
    return trimmed(address.substr(lt + 1, gt - lt - 1));
  return trimmed(address);
}

std::string check_message(const MailMessage& m) {
  const std::pair<const char*, const std::string*> fields[] = {
      {"Subject", &m.subject},   {"To", &m.to},           {"CC", &m.cc},         {"BCC", &m.bcc},
      {"From", &m.from_address}, {"From name", &m.from_name}, {"Reply-To", &m.reply_to}, {"Mailer", &m.mailer},
  };
  for (const auto& [name, value] : fields)
    if (has_line_break(*value)) return std::string("The ") + name + " field holds a line break";
  for (const std::string& a : m.attachments)
    if (has_line_break(a) || a.find('\0') != std::string::npos) return "An attachment's name holds a line break";
  if (split_addresses(m.to).empty() && split_addresses(m.cc).empty() && split_addresses(m.bcc).empty())
    return "The message has no recipient";
  for (const std::string* list : {&m.to, &m.cc, &m.bcc})
    for (const std::string& a : split_addresses(*list))
      if (mailbox_of(a).empty() || mailbox_of(a).find_first_of(" <>\t") != std::string::npos)
        return "Not an e-mail address: " + a;
  return {};
}

std::string attachment_problem(const std::string& path) {
  if (path.empty()) return "No file name given";
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return path + ": file not found";
  if (!S_ISREG(st.st_mode)) return path + ": not a file";
  if (::access(path.c_str(), R_OK) != 0) return path + ": the file cannot be read";
  return {};
}

Endpoint endpoint_of(const SmtpServer& s) {
  Endpoint ep;
  std::string h = trimmed(s.host);
  std::string port_text;
  if (!h.empty() && h.front() == '[') {
    const std::size_t close = h.find(']');
    if (close == std::string::npos) {
      ep.error = "Not a server name: " + h;
      return ep;
    }
    ep.host = h.substr(0, close + 1);
    if (close + 1 < h.size()) {
      if (h[close + 1] != ':') {
        ep.error = "Not a server name: " + h;
        return ep;
      }
      port_text = h.substr(close + 2);
    }
    for (char c : ep.host.substr(1, ep.host.size() - 2))
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') ep.error = "Not a server name: " + h;
  } else {
    const std::size_t colon = h.find(':');
    ep.host = h.substr(0, colon);
    if (colon != std::string::npos) port_text = h.substr(colon + 1);
    for (char c : ep.host)
      if (!host_char(c)) ep.error = "Not a server name: " + h;
  }
  if (ep.host.empty() || ep.host == "[]") ep.error = "No mail server given";
  if (!ep.error.empty()) return ep;
  int port = 0;
  if (!port_text.empty()) {
    if (port_text.size() > 5) port = -1;
    for (char c : port_text)
      if (!std::isdigit(static_cast<unsigned char>(c))) port = -1;
    if (port == 0) port = std::stoi(port_text);
    if (port <= 0 || port > 65535) {
      ep.error = "Not a port number: " + port_text;
      return ep;
    }
  }
  ep.implicit_tls = s.security == Security::Implicit || (s.security == Security::Auto && port == 465);
  ep.port = port ? port : ep.implicit_tls ? 465 : 25;
  return ep;
}

SendResult send_mail(const MailMessage& m, const SmtpServer& s, const StatusCallback& status) {
  static CurlGlobal global;
  SendResult r;
  if (std::string why = check_message(m); !why.empty()) {
    r.error = why;
    return r;
  }
  const Endpoint ep = endpoint_of(s);
  if (!ep.error.empty()) {
    r.error = ep.error;
    return r;
  }
  if (has_line_break(s.user)) {
    r.error = "The user name holds a line break";
    return r;
  }
  for (const std::string& a : m.attachments)
    if (std::string why = attachment_problem(a); !why.empty()) {
      r.error = why;
      return r;
    }

  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) {
    r.error = "The mail library could not start";
    return r;
  }
  CURL* c = curl.get();
  char detail[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  const std::string url = std::string(ep.implicit_tls ? "smtps://" : "smtp://") + ep.host + ":" +
                          std::to_string(ep.port);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, s.timeout_ms);
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, std::max(1L, (s.timeout_ms + 999) / 1000));
  if (!ep.implicit_tls) {
    const bool required = s.login || s.security == Security::StartTls;
    curl_easy_setopt(c, CURLOPT_USE_SSL, required ? static_cast<long>(CURLUSESSL_ALL)
                                                  : static_cast<long>(CURLUSESSL_TRY));
  }
  if (!s.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, s.ca_file.c_str());
  if (s.login) {
    curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
  }

  const std::string from = "<" + mailbox_of(m.from_address) + ">";
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  std::unique_ptr<curl_slist, ListDeleter> rcpt;
  for (const std::string* list : {&m.to, &m.cc, &m.bcc})
    for (const std::string& a : split_addresses(*list))
      if (!append(rcpt, "<" + mailbox_of(a) + ">")) {
        r.error = "Out of memory";
        return r;
      }
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

  std::unique_ptr<curl_slist, ListDeleter> headers;
  std::vector<std::string> lines = {"Date: " + rfc2822_now(), "Subject: " + header_text(m.subject)};
  if (!trimmed(m.from_address).empty() || !trimmed(m.from_name).empty())
    lines.push_back("From: " + mailbox_header(m.from_name, m.from_address));
  if (!split_addresses(m.to).empty()) lines.push_back("To: " + address_header(m.to));
  if (!split_addresses(m.cc).empty()) lines.push_back("Cc: " + address_header(m.cc));
  if (!trimmed(m.reply_to).empty()) lines.push_back("Reply-To: " + mailbox_of(m.reply_to));
  if (!trimmed(m.mailer).empty()) lines.push_back("X-Mailer: " + header_text(trimmed(m.mailer)));
  for (const std::string& l : lines)
    if (!append(headers, l)) {
      r.error = "Out of memory";
      return r;
    }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

  std::unique_ptr<curl_mime, MimeDeleter> mime(curl_mime_init(c));
  curl_mimepart* text = curl_mime_addpart(mime.get());
  curl_mime_data(text, m.body.data(), m.body.size());
  const std::string text_type = std::string("text/plain; charset=") + charset_of(m.body);
  curl_mime_type(text, text_type.c_str());
  curl_mime_encoder(text, "quoted-printable");
  for (const std::string& a : m.attachments) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    if (curl_mime_filedata(part, a.c_str()) != CURLE_OK) {
      r.error = a + ": the file cannot be attached";
      return r;
    }
    curl_mime_type(part, "application/octet-stream");
    curl_mime_encoder(part, "base64");
  }
  curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

  Progress progress{&status};
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);

  if (status) status(kStatusConnecting, ep.host);
  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    r.error = failure_text(rc, detail, ep, s.login);
    return r;
  }
  if (status) status(kStatusSent, "sent");
  r.ok = true;
  return r;
}

}  // namespace quim::net
