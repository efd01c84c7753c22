// The mail queues as a user works them in the sample company: a greeting
// entered in the mail scheduler, an e-mail queued through the sending
// service from the composer, and today's queued mail sent from the sending
// window to a real mail server on loopback.
#include <QComboBox>
#include <QRadioButton>

#include <fstream>

#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "commands/command_dispatch.h"
#include "mail/queues.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/tablestate.h"
#include "support/smtp_server.h"

namespace {

using namespace quim;
using namespace quim::apptest;

fs::path company_file(const fs::path& prog, const std::string& name) {
  for (const auto& e : fs::recursive_directory_iterator(prog))
    if (e.path().filename() == name) return e.path();
  return {};
}

// The box up now, its text noted, closed with its first button.
bool answer_box(QStringList& seen) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen << box->text();
      if (box->buttons().isEmpty())
        box->accept();
      else
        box->buttons().first()->click();
      return true;
    }
    const QString name = w->objectName();
    if (name == "TBINFOBOX" || name == "TBERRORBOX") {
      seen << box_text(w);
      QWidget* ok = part(w, "PBYES");
      click(ok && ok->isVisible() ? ok : part(w, "PBNO"));
      return true;
    }
  }
  return false;
}

// Every row of a company table: the fields named, trimmed.
std::vector<std::vector<std::string>> stored(const fs::path& prog, const char* file,
                                             std::initializer_list<const char*> fields) {
  std::vector<std::vector<std::string>> out;
  dbf::Table t;
  if (!t.open(company_file(prog, file).string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) {
    std::vector<std::string> r;
    for (const char* f : fields) {
      const rt::Usual v = t.field_get(f);
      r.push_back(v.is_string() ? util::trim(v.str()) : v.is_logic() ? (v.as_logic() ? "T" : "F") : "");
    }
    out.push_back(r);
  }
  t.close();
  return out;
}

void open_sample(Script& script) {
  script.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script.then(
      "the company list", [] { return shown("COMPANYBROWSER"); },
      [] {
        QWidget* list = shown("COMPANYBROWSER");
        QWidget* grid = part(list, "BROWSER");
        QTest::keyClick(grid ? grid : list, Qt::Key_Return);
      });
  script.then("the sample company open", [] { return is_open(sample::kSampleName); });
}

TEST_F(Program, AGreetingIsScheduledFromTheMailScheduler) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  open_sample(script_);
  script_.then(
      "the command", [] { return true; },
      [] {
        if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
        app::dispatch_shell_command(*app::main_window(), rt::Symbol("MAILSCHEDULARBROWSER"));
      });
  script_.then(
      "Mail Schedular", [] { return shown("MAILSCHEDULARBROWSER"); },
      [] {
        EXPECT_EQ(shown("MAILSCHEDULARBROWSER")->windowTitle(), "Mail Schedular");
        click(part(shown("MAILSCHEDULARBROWSER"), "TBADD"));
      });
  script_.then(
      "the new entry", [] { return shown("MAILSCHEDULAR"); },
      [] {
        QWidget* form = shown("MAILSCHEDULAR");
        click(part(form, "OPTSMS"));
        click(part(form, "OPTBIRTHDAY"));
        auto* to = qobject_cast<QComboBox*>(part(form, "MSENDTO"));
        ASSERT_NE(to, nullptr);
        to->setFocus();
        QTest::keyClick(to, Qt::Key_Down);
        click(part(form, "TBOK"));
      });
  script_.then(
      "the form for the next entry",
      [] {
        QWidget* form = shown("MAILSCHEDULAR");
        auto* t = form ? qobject_cast<QRadioButton*>(part(form, "OPTTRANSACTIONS")) : nullptr;
        return form && form->isVisible() && t && t->isChecked();
      },
      [] { click(part(shown("MAILSCHEDULAR"), "TBCANCEL")); });
  script_.then(
      "the list again", [] { return !shown("MAILSCHEDULAR") && shown("MAILSCHEDULARBROWSER"); },
      [] { click(part(shown("MAILSCHEDULARBROWSER"), "TBEXIT")); });
  script_.then(
      "the list closed", [] { return !shown("MAILSCHEDULARBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  const auto rows = stored(prog_.path(), "MAILSCH.DBF", {"MESSAGE", "MAILFLAG", "TRANFLAG", "SENDTOLIST"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0].rfind("Dear Mr.  &_PARTYNAME ,\r\nWish You", 0), 0u) << rows[0][0];
  EXPECT_EQ(rows[0][1], "S");
  EXPECT_EQ(rows[0][2], "B");
  EXPECT_EQ(rows[0][3], "A");
}

TEST_F(Program, MailQueuedThroughTheServiceAndTodaysQueueSentFromTheSendingWindow) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  test::LoopbackSmtp server;
  QStringList boxes;
  open_sample(script_);
  script_.then(
      "the composer's command", [] { return true; },
      [] {
        if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
        app::main_window()->send(rt::Symbol("SENDEMAILWINDOW"));
      });
  script_.then(
      "the composer", [] { return shown("EMAILWINDOW"); },
      [] {
        QWidget* w = shown("EMAILWINDOW");
        type_into(w, "MTO", "collector@example.com");
        type_into(w, "MSUBJECT", "Stock statement");
        click(part(w, "PBSENDTOSERVICE"));
      });
  script_.then(
      "the sending window's command", [] { return !shown("EMAILWINDOW"); },
      [&server] {
        // Today's statement waits in the queue, and the account is set.
        std::ofstream(os::native_path(util::in_default_dir("MAILSET.TXT")), std::ios::binary)
            << "stockist@example.com\r\n" << server.host() << "\r\n\r\n\r\n";
        mail::QueuedMail m;
        m.receiver = "rep@example.com";
        m.subject = "Sales And Stock Statement";
        m.message = "The statement of the month.";
        m.date = mail::working_date();
        ASSERT_TRUE(mail::queue_email(m));
        app::dispatch_shell_command(*app::main_window(), rt::Symbol("SENDMAILSMSWIN"));
      });
  script_.then(
      "Send Email And SMS", [] { return shown("SENDMAILSMSWIN"); },
      [] {
        QWidget* w = shown("SENDMAILSMSWIN");
        EXPECT_EQ(w->windowTitle(), "Send Email And SMS");
        click(part(w, "PBEMAIL"));
      });
  script_.then("the outcome", [&boxes] { return answer_box(boxes); });
  script_.then(
      "the window closed", [] { return !shown("SENDMAILSMSWIN"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Email Sent Successfully");
  ASSERT_EQ(server.received(), 1);
  EXPECT_NE(server.info(1).find("rep@example.com"), std::string::npos);
  EXPECT_EQ(stored(prog_.path(), "QUIMMAIL.DBF", {"ENTRYNO", "RECEIVER", "SUBJECT", "SENT"}),
            (std::vector<std::vector<std::string>>{{"", "collector@example.com", "Stock statement", "F"},
                                                   {"", "rep@example.com", "Sales And Stock Statement", "T"}}));
}

}  // namespace
