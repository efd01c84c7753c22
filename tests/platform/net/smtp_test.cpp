// The SMTP client against a real mail server on loopback.
#include "platform/net/smtp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "support/smtp_server.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using net::MailMessage;
using net::SmtpServer;

std::string write_binary(const test::TempDir& dir, const std::string& name, std::size_t n) {
  std::mt19937 gen(42);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
  // Line ends, a lone dot line and NULs: what a text transfer would spoil.
  bytes.replace(100, 7, "\r\n.\r\n\0\n", 7);
  std::ofstream(dir / name, std::ios::binary) << bytes;
  return bytes;
}

SmtpServer at(const std::string& host, net::Security sec = net::Security::Auto) {
  SmtpServer s;
  s.host = host;
  s.security = sec;
  return s;
}

MailMessage letter(const std::string& to) {
  MailMessage m;
  m.subject = "Sales Data for Stockist: M012";
  m.to = to;
  m.body = "Dear Sir,\r\n.\r\nPlease find the month's data attached.\r\n";
  m.from_address = "stockist@example.com";
  m.from_name = "Stockist \"One\"";
  m.reply_to = "stockist@example.com";
  m.mailer = "E-Mail - [Sales Data Export]";
  return m;
}

TEST(SmtpClient, DeliversAMessageWithAttachmentsByteForByte) {
  test::TempDir dir{"smtp_att"};
  const std::string first = write_binary(dir, "M012K033.zip", 70000);
  std::ofstream(dir / "note.txt", std::ios::binary) << "line one\nline two without end";
  test::LoopbackSmtp server;
  MailMessage m = letter("collector@example.com; second@example.com,  third@example.com");
  m.cc = "copy@example.com";
  m.bcc = "hidden@example.com";
  m.attachments = {dir / "M012K033.zip", dir / "note.txt"};
  std::vector<int> codes;
  SmtpServer s = at(server.host());
  const auto r = net::send_mail(m, s, [&](int code, std::string_view) { codes.push_back(code); });
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(server.received(), 1);
  EXPECT_EQ(server.attachment(1, 1), first);
  EXPECT_EQ(server.attachment(1, 2), "line one\nline two without end");
  const std::string info = server.info(1);
  for (const char* want : {"\"M012K033.zip\"", "\"note.txt\"", "\"mail_from\": \"stockist@example.com\"", "\"collector@example.com\"",
                           "\"second@example.com\"", "\"third@example.com\"", "\"copy@example.com\"",
                           "\"hidden@example.com\"", "Sales Data for Stockist: M012",
                           "E-Mail - [Sales Data Export]", "Please find the month's data attached."})
    EXPECT_NE(info.find(want), std::string::npos) << want << " in " << info;
  // The blind copy travels in the envelope only.
  EXPECT_EQ(test::slurp(server.message(1) + "/raw.eml").find("hidden@example.com"), std::string::npos);
  EXPECT_NE(std::find(codes.begin(), codes.end(), net::kStatusSending), codes.end());
}

TEST(SmtpClient, LogsInOnlyAfterStartTlsWithTheTrustedCertificate) {
  test::TempDir dir{"smtp_tls"};
  test::SelfSignedCert cert(dir);
  test::LoopbackSmtp server({cert.cert, cert.key, "mailer", "s3cret!"});
  write_binary(dir, "a.zip", 5000);
  MailMessage m = letter("collector@example.com");
  m.attachments = {dir / "a.zip"};

  SmtpServer s = at(server.host());
  s.ca_file = cert.cert;
  s.login = true;
  s.user = "mailer";
  s.password = "s3cret!";
  auto r = net::send_mail(m, s);
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(server.received(), 1);
  EXPECT_NE(server.info(1).find("\"tls\": true"), std::string::npos);
  EXPECT_NE(server.info(1).find("\"login\": true"), std::string::npos);

  // A wrong password is refused and not repeated in the answer.
  s.password = "wrong-password";
  r = net::send_mail(m, s);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.find("wrong-password"), std::string::npos) << r.error;

  // Without the authority the certificate is not trusted: nothing is sent.
  s.password = "s3cret!";
  s.ca_file = dir / "missing-ca.pem";
  r = net::send_mail(m, s);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(server.received(), 1);
}

TEST(SmtpClient, NeverSendsCredentialsOverAPlainConnection) {
  test::LoopbackSmtp plain;  // no STARTTLS offered
  SmtpServer s = at(plain.host());
  s.login = true;
  s.user = "mailer";
  s.password = "s3cret!";
  const auto r = net::send_mail(letter("collector@example.com"), s);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("not sent over a plain connection"), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find("s3cret!"), std::string::npos);
  EXPECT_EQ(plain.received(), 0);

  // Without a login the same server takes the mail.
  s.login = false;
  EXPECT_TRUE(net::send_mail(letter("collector@example.com"), s).ok);
  EXPECT_EQ(plain.received(), 1);
}

TEST(SmtpClient, RefusesLineBreaksInHeadersBeforeConnecting) {
  struct Case {
    const char* what;
    std::string MailMessage::*field;
    const char* value;
  };
  const Case cases[] = {
      {"subject", &MailMessage::subject, "Sales\r\nBcc: victim@example.com"},
      {"to", &MailMessage::to, "a@example.com\nRCPT TO:<victim@example.com>"},
      {"cc", &MailMessage::cc, "b@example.com\r"},
      {"from", &MailMessage::from_address, "me@example.com\r\nX-Evil: 1"},
      {"name", &MailMessage::from_name, "Me\nSubject: other"},
      {"reply", &MailMessage::reply_to, "me@example.com\n"},
      {"mailer", &MailMessage::mailer, "x\r\n"},
  };
  test::LoopbackSmtp server;
  for (const Case& c : cases) {
    MailMessage m = letter("collector@example.com");
    m.*c.field = c.value;
    EXPECT_NE(net::check_message(m), "") << c.what;
    const auto r = net::send_mail(m, at(server.host()));
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_NE(r.error.find("line break"), std::string::npos) << c.what << ": " << r.error;
  }
  EXPECT_EQ(server.received(), 0);
}

TEST(SmtpClient, ReportsWhatIsWrongWithoutThrowing) {
  test::TempDir dir{"smtp_err"};
  struct Case {
    const char* host;
    std::vector<std::string> attachments;
    const char* says;
  };
  const Case cases[] = {
      {"127.0.0.1:1", {}, "could not be reached"},
      {"mail.example.com/evil", {}, "Not a server name"},
      {"127.0.0.1:99999", {}, "Not a port number"},
      {"", {}, "No mail server"},
      {"127.0.0.1:25", {dir / "gone.zip"}, "file not found"},
      {"127.0.0.1:25", {dir.path()}, "not a file"},
  };
  for (const Case& c : cases) {
    MailMessage m = letter("collector@example.com");
    m.attachments = c.attachments;
    const auto r = net::send_mail(m, [&] {
      SmtpServer s = at(c.host);
      s.timeout_ms = 1000;
      return s;
    }());
    EXPECT_FALSE(r.ok) << c.host;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.host << ": " << r.error;
  }
}

TEST(SmtpClient, SplitsAddressListsAndFindsTheMailbox) {
  EXPECT_EQ(net::split_addresses("a@x.com;b@y.com; c@z.com ,d@w.com;;"),
            (std::vector<std::string>{"a@x.com", "b@y.com", "c@z.com", "d@w.com"}));
  EXPECT_EQ(net::mailbox_of("Sales Desk <sales@x.com>"), "sales@x.com");
  EXPECT_EQ(net::mailbox_of(" plain@x.com "), "plain@x.com");
  struct Port {
    const char* host;
    net::Security sec;
    int port;
    bool tls;
  };
  for (const Port& p : {Port{"mail.x.com", net::Security::Auto, 25, false}, Port{"mail.x.com:465", net::Security::Auto, 465, true},
                        Port{"mail.x.com", net::Security::Implicit, 465, true},
                        Port{"mail.x.com:587", net::Security::StartTls, 587, false},
                        Port{"[::1]:2525", net::Security::Auto, 2525, false}}) {
    const auto ep = net::endpoint_of(at(p.host, p.sec));
    EXPECT_EQ(ep.error, "") << p.host;
    EXPECT_EQ(ep.port, p.port) << p.host;
    EXPECT_EQ(ep.implicit_tls, p.tls) << p.host;
  }
}

}  // namespace
