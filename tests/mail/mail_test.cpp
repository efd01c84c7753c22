// The SMTP settings dialog and the e-mail composer, worked through the
// scripted host, with the settings in the program's registry file and the
// mail going to a real server on loopback.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/hooks.h"
#include "app/inifile.h"
#include "mail/emailconfig.h"
#include "mail/emailwindow.h"
#include "mail/gateway.h"
#include "mail/mailsettings.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/os/file_io.h"
#include "platform/runtime/settings.h"
#include "settings/secret.h"
#include "ui/windows/control_services.h"
#include "util/tablestate.h"

#include "support/fault_loop.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using gui::Driver;
using gui::Window;
using rt::Ref;
using rt::Usual;

class Mail : public ::testing::Test {
 protected:
  void SetUp() override {
    old_config_ = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    saved_util_ = util::services();
    saved_mail_ = mail::services();
    util::services().user_code = [this] { return user_; };
    app::install_mail_services();
  }
  void TearDown() override {
    util::services() = saved_util_;
    mail::services() = saved_mail_;
    if (old_config_.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
  }

  std::string reg_file() const { return app::REGSETUP().file(); }
  void set(std::string_view name, std::string_view value) { app::REGSETUP().SETSTRING(name, value); }
  void set_settings(const mail::SmtpSettings& s) { ASSERT_TRUE(mail::store_smtp_settings(s).empty()); }

  // Opens the settings dialog; `work` drives it while it is up.
  void config(std::function<void(Driver&)> work) {
    host_.answer_modal([work](Window& w) {
      Driver d(w);
      work(d);
      return Usual();
    });
    mail::show_smtp_settings({});
  }
  // Opens the composer with the arguments; `work` drives it.
  void compose(std::function<void(Driver&)> work, std::string title = {}, std::string subject = {},
               std::string attachment = {}) {
    host_.answer_modal([work](Window& w) {
      Driver d(w);
      work(d);
      if (!w.destroyed()) w.end_dialog();
      return Usual();
    });
    mail::show_email_window({}, title, subject, attachment);
  }

  test::TempDir config_{"mail_cfg"};
  test::TempDir company_{"mail_co"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, company_.path() + "/"};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::string user_ = "admin ";
  std::string old_config_;
  util::Services saved_util_;
  mail::MailServices saved_mail_;
};

// ---------------------------------------------------------------- rules

TEST(MailRules, SplittingKeepsEveryPartAsItIs) {
  using V = std::vector<std::string>;
  EXPECT_EQ(mail::CONV2ARRAY("a,b"), (V{"a", "b"}));
  EXPECT_EQ(mail::CONV2ARRAY("a;;b", ';'), (V{"a", "", "b"}));
  EXPECT_EQ(mail::CONV2ARRAY("a; b;", ';'), (V{"a", " b", ""}));
  EXPECT_EQ(mail::CONV2ARRAY("a,b", ';'), (V{"a,b"}));
  EXPECT_EQ(mail::attachment_list(""), V{});
  EXPECT_EQ(mail::attachment_list("x.zip;y.zip"), (V{"x.zip", "y.zip"}));
  EXPECT_EQ(mail::attachment_list("x,y.zip"), (V{"x,y.zip"}));
}

TEST(MailRules, WhatStopsASend) {
  struct Case {
    const char* server;
    const char* sender;
    const char* to;
    mail::SendCheck want;
  };
  using C = mail::SendCheck;
  const Case cases[] = {
      {"", "me@x.com", "a@b.com", C::NotConfigured},   {"smtp.x.com", "", "a@b.com", C::NotConfigured},
      {"smtp.x.com", "meonly", "a@b.com", C::InvalidSender}, {"smtp.x.com", "me.x", "a@b.com", C::Ok},
      {"smtp.x.com", "me@x", "a@b.com", C::Ok},        {"smtp.x.com", "me@x.com", "  ", C::NoRecipient},
      {"smtp.x.com", "me@x.com", "someone", C::InvalidRecipient}, {"smtp.x.com", "me@x.com", "a.b", C::Ok},
      {"smtp.x.com", "me@x.com", "a@b", C::Ok},
  };
  for (const Case& c : cases) {
    mail::SmtpSettings s;
    s.server = c.server;
    s.address = c.sender;
    EXPECT_EQ(mail::check_before_send(s, c.to), c.want) << c.server << " " << c.sender << " " << c.to;
  }
}

TEST(MailRules, AddressBookEntriesBecomeOneList) {
  EXPECT_EQ(mail::address_book_text({"a@x.com ", "b@y.com,c@z.com"}), "a@x.com; b@y.com; c@z.com;");
  EXPECT_EQ(mail::address_book_text({}), "");
}

// ---------------------------------------------------------------- the settings dialog

TEST_F(Mail, FirstOpeningIsEmptyAndTheLoginFollowsTheBox) {
  config([](Driver& d) {
    for (const char* f : {"SLEFULLNAME", "SLEEMAIL", "SLESMTPSERVER", "SLESMTPUSERNAME", "SLESMTPPASSWORD"})
      EXPECT_EQ(d.text(f), "") << f;
    EXPECT_EQ(d.window().caption(), "Email  Configuration");
    for (const char* f : {"SMTPUSERNAMEFT", "SLESMTPUSERNAME", "SMTPPASSWORDFT", "SLESMTPPASSWORD"})
      EXPECT_FALSE(d.enabled(f)) << f;
    d.set_value("AUTHENTICATION", Usual(true));
    for (const char* f : {"SMTPUSERNAMEFT", "SLESMTPUSERNAME", "SMTPPASSWORDFT", "SLESMTPPASSWORD"})
      EXPECT_TRUE(d.enabled(f)) << f;
    d.type("SLESMTPUSERNAME", "kept");
    d.set_value("AUTHENTICATION", Usual(false));
    EXPECT_FALSE(d.enabled("SLESMTPUSERNAME"));
    EXPECT_EQ(d.text("SLESMTPUSERNAME"), "kept");
    d.click("PBOK");
  });
  EXPECT_EQ(mail::read_smtp_settings().username, "kept");
  EXPECT_FALSE(mail::read_smtp_settings().authentication);
}

TEST_F(Mail, LeavingTheUserNameFillsTheProvidersServer) {
  set("Email_ProviderHost_GMAIL", "smtp.gmail.test");
  set("Email_ProviderHost_YAHOO", "smtp.yahoo.test");
  config([](Driver& d) {
    d.set_value("AUTHENTICATION", Usual(true));
    d.type("SLESMTPSERVER", "typed.before");
    // Leaving the address never changes the server.
    d.type("SLEEMAIL", "me@GMail.com").focus("SLEFULLNAME");
    EXPECT_EQ(d.text("SLESMTPSERVER"), "typed.before");
    d.type("SLESMTPUSERNAME", " yahoo.mygmailbox ").focus("SLESMTPPASSWORD");
    EXPECT_EQ(d.text("SLESMTPSERVER"), "smtp.gmail.test");  // the first keyword of the table wins
    d.type("SLESMTPSERVER", "mine").type("SLESMTPUSERNAME", "someone@elsewhere").focus("SLESMTPPASSWORD");
    EXPECT_EQ(d.text("SLESMTPSERVER"), "mine");
    d.click("PBCANCEL");
  });
}

TEST_F(Mail, OkSealsThePasswordAndWritesTheServiceFiles) {
  config([](Driver& d) {
    d.type("SLEFULLNAME", "Stockist One  ").type("SLEEMAIL", "stockist@example.com");
    d.set_value("AUTHENTICATION", Usual(true));
    d.type("SLESMTPUSERNAME", "mailer").type("SLESMTPPASSWORD", "s3cret! ").type("SLESMTPSERVER", "mail.example.com");
    d.click("PBOK");
  });
  const std::string reg = test::slurp(reg_file());
  EXPECT_EQ(app::REGSETUP().QUERYSTRING("ADMINEmail_Fullname"), "Stockist One");
  EXPECT_EQ(reg.find("s3cret"), std::string::npos) << "the password is stored in clear: " << reg;
  EXPECT_NE(reg.find("ADMINEmail_SmtpPassword=sealed:v1:"), std::string::npos) << reg;
  EXPECT_EQ(test::slurp(company_ / "email.sys"), "mailer\r\ns3cret!\r\nmail.example.com\r\n");
  EXPECT_EQ(test::slurp(config_ / "quim/syspath.txt"), company_.path() + "\r\n600000");

  // The next opening shows it all again, and the composer uses it.
  config([](Driver& d) {
    EXPECT_EQ(d.value("SLESMTPPASSWORD").str(), "s3cret!");
    EXPECT_TRUE(d.enabled("SLESMTPPASSWORD"));
    d.click("PBCANCEL");
  });
  compose([](Driver& d) { EXPECT_EQ(d.text("MFROMADDRESS"), "Stockist One ( stockist@example.com )"); });

  // Cancel after changes writes nothing.
  const std::string email_sys = test::slurp(company_ / "email.sys");
  config([](Driver& d) {
    d.type("SLESMTPSERVER", "other.example.com").type("SLESMTPPASSWORD", "changed");
    d.click("PBCANCEL");
  });
  EXPECT_EQ(test::slurp(reg_file()), reg);
  EXPECT_EQ(test::slurp(company_ / "email.sys"), email_sys);
}

TEST_F(Mail, TheServiceFilesAreWholeAndTheClearPasswordIsItsOwnersAlone) {
  const std::string email_sys = company_ / "email.sys";
  const std::string syspath = config_ / "quim/syspath.txt";
  const mail::SmtpSettings s{"me@example.com", "mail.example.com", "Me", "s3cret!", "mailer", true};
  const std::string new_email = mail::email_sys_text(s), new_syspath = mail::syspath_text(company_.path() + "/");
  const std::string old_email = "olduser\r\noldpass\r\nold.host\r\n";
  std::optional<std::string> old_syspath;
  auto prepare = [&] {
    // An older file readable by everyone, as an earlier version left it.
    std::filesystem::remove(email_sys);
    std::ofstream(email_sys, std::ios::binary) << old_email;
    ::chmod(email_sys.c_str(), 0644);
  };
  prepare();
  ASSERT_TRUE(mail::write_service_files(s).empty());
  struct stat st {};
  ASSERT_EQ(::stat(email_sys.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(test::slurp(email_sys), new_email);
  old_syspath = test::slurp(syspath);

  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  std::vector<std::string> failed;
  test::for_each_fault(
      faults, prepare,
      [&] {
        failed = mail::write_service_files(s);
        return failed.empty();
      },
      [&](const test::FaultRun& r) {
        test::expect_old_or_new(r, email_sys, old_email, [&](const std::string& b) { return b == new_email; }, {});
        test::expect_old_or_new(r, syspath, old_syspath, [&](const std::string& b) { return b == new_syspath; }, {});
        struct stat now {};
        ASSERT_EQ(::stat(email_sys.c_str(), &now), 0);
        // Old or new, the clear password is its owner's alone.
        EXPECT_EQ(now.st_mode & 0777, 0600u);
        if (!r.reported) {
          EXPECT_FALSE(failed.empty());
        }
      });
}

TEST_F(Mail, EveryUserKeepsHisOwnSettingsAndOldClearPasswordsAreSealedOnSave) {
  set("ADMINEmail_SmtpPassword", "oldclear");
  set("ADMINEmail_SmtpServer", "old.example.com");
  config([](Driver& d) {
    EXPECT_EQ(d.value("SLESMTPPASSWORD").str(), "oldclear");
    d.click("PBOK");
  });
  EXPECT_EQ(test::slurp(reg_file()).find("oldclear"), std::string::npos);
  EXPECT_EQ(mail::read_smtp_settings().password, "oldclear");

  user_ = "clerk";
  config([](Driver& d) {
    EXPECT_EQ(d.text("SLESMTPSERVER"), "");
    d.type("SLESMTPSERVER", "clerk.example.com");
    d.click("PBOK");
  });
  EXPECT_EQ(mail::read_smtp_settings().server, "clerk.example.com");
  user_ = "ADMIN";
  EXPECT_EQ(mail::read_smtp_settings().server, "old.example.com");
}

TEST_F(Mail, ADamagedStoredPasswordIsReportedNotUsed) {
  set("ADMINEmail_SmtpPassword", "sealed:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  host_.answer_box(gui::id::OK, "password");
  config([](Driver& d) {
    EXPECT_EQ(d.value("SLESMTPPASSWORD").str(), "");
    d.click("PBCANCEL");
  });
  EXPECT_EQ(host_.pending(), 0u);
}

// ---------------------------------------------------------------- the composer

TEST_F(Mail, TheCaptionFollowsTheSubjectUnlessATitleWasGiven) {
  compose([](Driver& d) {
    EXPECT_EQ(d.window().caption(), "E-Mail - [Untitled]");
    d.type("MSUBJECT", "  Month end ").focus("MTO");
    EXPECT_EQ(d.window().caption(), "E-Mail - [Month end]");
    d.type("MSUBJECT", "").focus("MTO");
    EXPECT_EQ(d.window().caption(), "E-Mail - [Untitled]");
  });
  compose(
      [](Driver& d) {
        EXPECT_EQ(d.window().caption(), "E-Mail - [Sales Data Export]");
        EXPECT_EQ(d.text("MSUBJECT"), "Sales Data");
        d.type("MSUBJECT", "other").focus("MTO");
        EXPECT_EQ(d.window().caption(), "E-Mail - [Sales Data Export]");
      },
      "Sales Data Export", "Sales Data");
}

TEST_F(Mail, ChecksBeforeSendingSayWhatIsMissingAndWhere) {
  struct Case {
    const char* server;
    const char* sender;
    const char* to;
    const char* says;
    const char* focus;
  };
  const Case cases[] = {
      {"", "me@x.com", "a@b.com", "Please Configure SMTP Server", "PBEMAILCONFIG"},
      {"smtp.x.com", "meonly", "a@b.com", "Invalid Email Address", "PBEMAILCONFIG"},
      {"smtp.x.com", "me@x.com", "", "Enter 'To' Email Address", "MTO"},
      {"smtp.x.com", "me@x.com", "nobody", "Invalid Email Address", "MTO"},
  };
  for (const Case& c : cases) {
    mail::SmtpSettings s;
    s.server = c.server;
    s.address = c.sender;
    set_settings(s);
    host_.answer_box(gui::id::OK, c.says);
    compose([&c](Driver& d) {
      d.type("MTO", c.to).type("MCC", "not checked");
      d.click("SENDEMAIL");
      EXPECT_EQ(d.focus(), c.focus) << c.says;
      EXPECT_EQ(d.text("MCC"), "not checked");
    });
    EXPECT_EQ(host_.pending(), 0u) << c.says;
  }
}

TEST_F(Mail, SendsTheAttachmentThroughTheServerAndStaysOpen) {
  test::LoopbackSmtp server;
  mail::SmtpSettings s;
  s.server = server.host();
  s.address = "stockist@example.com";
  s.fullname = "Stockist One";
  set_settings(s);
  std::string bytes(40000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
  std::ofstream(company_ / "M012K033.zip", std::ios::binary) << bytes;
  std::ofstream(company_ / "note.txt") << "note";
  host_.answer_box(gui::id::OK, "Email Send Successfully");
  // The second path, ending the list, is empty: the message class refuses it
  // and the mail goes on with the others.
  host_.answer_box(gui::id::OK, "No file name given");
  host_.answer_box(gui::id::OK, "Email Send Successfully");
  compose(
      [&](Driver& d) {
        d.type("MTO", "collector@example.com; second@example.com");
        d.type("RTBODY", "Please find the data attached.");
        d.click("SENDEMAIL");
        EXPECT_FALSE(d.window().destroyed());
        EXPECT_EQ(d.text("MTO"), "collector@example.com; second@example.com");
        d.type("MATTACHMENT", company_ / "note.txt;");
        d.click("SENDEMAIL");
      },
      "Sales Data Export", "Sales Data for Stockist: M012", company_ / "M012K033.zip");
  EXPECT_EQ(host_.pending(), 0u);
  ASSERT_EQ(server.received(), 2);
  EXPECT_EQ(server.attachment(1, 1), bytes);
  const std::string info = server.info(1);
  EXPECT_NE(info.find("\"X-Mailer\": \"E-Mail - [Sales Data Export]\""), std::string::npos) << info;
  EXPECT_NE(info.find("\"From\": \"Stockist One <stockist@example.com>\""), std::string::npos) << info;
  EXPECT_NE(info.find("second@example.com"), std::string::npos);
  EXPECT_EQ(server.attachment(2, 1), "note");
}

TEST_F(Mail, LogsInOverStartTlsAfterTheFirstAttemptIsRefused) {
  test::TempDir certs{"mail_tls"};
  test::SelfSignedCert cert(certs);
  test::LoopbackSmtp server({cert.cert, cert.key, "mailer", "s3cret!"});
  set("Email_SmtpCAFile", cert.cert);
  mail::SmtpSettings s;
  s.server = server.host();
  s.address = "stockist@example.com";
  s.username = "mailer";
  s.password = "s3cret!";
  s.authentication = true;
  set_settings(s);
  host_.answer_box(gui::id::OK, "Email Send Successfully");
  compose([](Driver& d) {
    d.type("MTO", "collector@example.com");
    d.click("SENDEMAIL");
  });
  EXPECT_EQ(host_.pending(), 0u);
  ASSERT_EQ(server.received(), 1);
  EXPECT_NE(server.info(1).find("\"login\": true"), std::string::npos);
  for (const auto& b : host_.boxes()) EXPECT_EQ(b.text.find("s3cret"), std::string::npos);
}

TEST_F(Mail, NeverSendsThePasswordOverAPlainConnection) {
  test::LoopbackSmtp server({"", "", "mailer", "s3cret!"});  // asks for a login, offers no TLS
  mail::SmtpSettings s;
  s.server = server.host();
  s.address = "stockist@example.com";
  s.username = "mailer";
  s.password = "s3cret!";
  set_settings(s);
  host_.answer_box(gui::id::OK, "Email Can't Delivered");
  compose([](Driver& d) {
    d.type("MTO", "collector@example.com");
    d.click("SENDEMAIL");
  });
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_EQ(server.received(), 0);
  ASSERT_FALSE(host_.boxes().empty());
  EXPECT_NE(host_.boxes().back().text.find("plain connection"), std::string::npos) << host_.boxes().back().text;
  EXPECT_EQ(host_.boxes().back().text.find("s3cret"), std::string::npos);
}

TEST_F(Mail, ALineBreakInAHeaderFieldIsRefused) {
  test::LoopbackSmtp server;
  mail::SmtpSettings s;
  s.server = server.host();
  s.address = "stockist@example.com";
  set_settings(s);
  host_.answer_box(gui::id::OK, "line break");
  compose([](Driver& d) {
    d.type("MTO", "collector@example.com");
    d.control("MSUBJECT").set_value(Usual("Sales\r\nBcc: victim@example.com"));
    d.click("SENDEMAIL");
  });
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_EQ(server.received(), 0);
}

TEST_F(Mail, AFileToMailMustExist) {
  host_.answer_box(gui::id::OK, "REPORT.PRN file not found.");
  EXPECT_TRUE(mail::EMAILFILE({}, "Sales Register", "Sales Register", "REPORT"));
  EXPECT_EQ(host_.pending(), 0u);

  std::ofstream(company_ / "REPORT.PRN") << "report";
  host_.answer_modal([&](Window& w) {
    Driver d(w);
    EXPECT_EQ(w.caption(), "E-Mail - [Sales Register]");
    EXPECT_EQ(d.text("MSUBJECT"), "Sales Register");
    EXPECT_EQ(d.text("MATTACHMENT"), company_ / "REPORT.PRN");
    w.end_dialog();
    return Usual();
  });
  EXPECT_TRUE(mail::EMAILFILE({}, "Sales Register", "Sales Register", "REPORT"));
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(Mail, TheAttachDialogReplacesTheListAndTheSettingsAreReadAgain) {
  host_.answer_file_open_many({company_ / "first.zip", company_ / "more.zip"});
  host_.answer_file_open(company_ / "second.zip");
  host_.answer_file_open(std::nullopt);
  compose([&](Driver& d) {
    host_.answer_modal([](Window& w) {
      Driver c(w);
      c.type("SLEFULLNAME", "New Name").type("SLEEMAIL", "new@example.com");
      c.click("PBOK");
      return Usual();
    });
    d.click("PBATTACHFILES");
    EXPECT_EQ(d.text("MATTACHMENT"), company_ / "first.zip;" + company_ / "more.zip");
    d.click("PBATTACHFILES").click("PBATTACHFILES");
    EXPECT_EQ(d.text("MATTACHMENT"), company_ / "second.zip");
    ASSERT_FALSE(host_.dialogs().empty());
    EXPECT_TRUE(host_.dialogs().back().file.multiple);
    EXPECT_EQ(d.text("MFROMADDRESS"), " (  )");
    d.click("PBEMAILCONFIG");
    EXPECT_EQ(d.text("MFROMADDRESS"), "New Name ( new@example.com )");
  });
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(Mail, DroppedFilesFillTheAttachmentsOrTheBody) {
  std::ofstream(company_ / "a.txt") << "first file's text";
  std::ofstream(company_ / "c.txt") << "third";
  compose([&](Driver& d) {
    auto& w = dynamic_cast<mail::EMAILWINDOW&>(d.window());
    d.type("MATTACHMENT", "old.zip");
    w.GETFILE({company_ / "a.txt", company_ / "gone.txt", company_ / "c.txt"}, d.control("MATTACHMENT"));
    EXPECT_EQ(d.text("MATTACHMENT"), company_ / "a.txt;" + company_ / "c.txt");
    // A missing last name leaves no empty path behind.
    w.GETFILE({company_ / "c.txt", company_ / "gone.txt"}, d.control("MATTACHMENT"));
    EXPECT_EQ(d.text("MATTACHMENT"), company_ / "c.txt");
    w.GETFILE({company_ / "gone.txt", company_ / "a.txt", company_ / "c.txt"}, d.control("RTBODY"));
    EXPECT_EQ(d.text("RTBODY"), "first file's text");
    w.GETFILE({company_ / "gone.txt"}, d.control("MATTACHMENT"));
    EXPECT_EQ(d.text("MATTACHMENT"), company_ / "c.txt");
  });
}

TEST_F(Mail, TheMailSetUpFillsTheProvidersServerFromAnAddressOfIt) {
  set("Email_ProviderHost_GMAIL", "smtp.gmail.test");
  host_.answer_modal([](Window& w) {
    Driver d(w);
    EXPECT_EQ(w.caption(), "Email Settings");
    d.type("MMAILSERVER", "typed.before");
    d.type("MEMAIL", "someone@elsewhere.in").focus("MPASSWORD");
    EXPECT_EQ(d.text("MMAILSERVER"), "typed.before");
    d.type("MEMAIL", "  Shop@MyGMAILbox.in ").focus("MPASSWORD");
    EXPECT_EQ(d.text("MMAILSERVER"), "smtp.gmail.test");
    d.click("PBSAVE");
    return Usual();
  });
  mail::show_mail_setup({});
  EXPECT_EQ(test::slurp(company_ / "email.sys"), "Shop@MyGMAILbox.in\r\n\r\nsmtp.gmail.test\r\n");
  // The workstation's path file names this company's folder.
  EXPECT_EQ(test::slurp(config_ / "quim/syspath.txt"), company_.path() + "\r\n600000");
}

TEST_F(Mail, SendThroughServiceQueuesAndCloses) {
  mail::services().queue_mail = nullptr;
  host_.answer_box(gui::id::OK, "not available");
  compose([](Driver& d) {
    d.click("PBSENDTOSERVICE");
    EXPECT_FALSE(d.window().destroyed());
  });
  std::vector<std::string> queued;
  mail::services().queue_mail = [&](const std::string&, const std::string& to, const std::string& mobile,
                                    const std::string& text, bool as_email, bool as_sms, const std::string& subject,
                                    const std::string& att, const std::string& cc, std::string*) {
    queued = {to, mobile, text, as_email ? "mail" : "", as_sms ? "sms" : "", subject, att, cc};
    return true;
  };
  bool closed = false;
  compose([&](Driver& d) {
    d.type("MTO", "a@b.com").type("MCC", "c@d.com  ").type("MSUBJECT", "Hi").type("RTBODY", "Text");
    d.click("PBSENDTOSERVICE");
    closed = d.window().destroyed();
  });
  EXPECT_TRUE(closed);
  EXPECT_EQ(queued, (std::vector<std::string>{"a@b.com", "", "Text", "mail", "", "Hi", "", "c@d.com"}));
}

}  // namespace
