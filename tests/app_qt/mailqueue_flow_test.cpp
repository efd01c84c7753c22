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
#include "data/inventory/masters/fieldforce.h"
#include "data/opened_table.h"
#include "mail/queues.h"
#include "mail/schedpass.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/tablestate.h"
#include "support/smtp_server.h"

namespace {

using namespace quim;
using namespace quim::apptest;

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
        click(part(form, "PBSMSSETUP"));
      });
  script_.then(
      "SMS Settings", [] { return shown("SMSSETUP"); },
      [] {
        QWidget* d = shown("SMSSETUP");
        EXPECT_EQ(d->windowTitle(), "SMS Settings");
        type_into(d, "MSENDAPI", "https://sms.example.in/send");
        type_into(d, "MUSERIDDATA", "kavya");
        click(part(d, "PBSAVE"));
      });
  script_.then(
      "the entry again", [] { return !shown("SMSSETUP") && shown("MAILSCHEDULAR"); },
      [] { click(part(shown("MAILSCHEDULAR"), "TBOK")); });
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
  const std::string sms = test::slurp(company_file(prog_.path(), "SMS.sys").string());
  EXPECT_EQ(sms, "https://sms.example.in/send\r\n0\r\n\r\n\r\n\r\n\r\n\r\nkavya\r\n\r\n\r\n");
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
  script_.then("the outcome", [&boxes] { return answer_box(boxes, {"TBINFOBOX", "TBERRORBOX", "TBWARNINGBOX"}); });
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

namespace {

TEST_F(Program, TheCompanysPreparationQueuesTheDueScheduledReports) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  std::vector<std::string> runs;
  mail::register_scheduled_report("3356", [&runs](const mail::ScheduledRun& r, std::string&) {
    runs.push_back(r.party);
    std::ofstream(os::native_path(util::in_default_dir(r.file))) << "GROUP,SALES\n";
    return true;
  });
  open_sample(script_);
  script_.then(
      "the preparation again", [] { return true; },
      [] {
        if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
        settings::globalconst().set(rt::Symbol("ENABLEMAIL"), rt::Usual(true));
        {
          auto reps = data::open_made_table<data::inventory::MSR>("MR_CD");
          ASSERT_TRUE(reps && reps->USED());
          ASSERT_TRUE(reps->APPEND());
          reps->FIELDPUT(rt::Usual("MRCODE"), rt::Usual("ZQ1"));
          reps->FIELDPUT(rt::Usual("MRNAME"), rt::Usual("QUEUE TEST"));
          reps->FIELDPUT(rt::Usual("MREMAIL"), rt::Usual("zq1@example.com"));
          reps->FIELDPUT(rt::Usual("MRGPCODE"), rt::Usual("G1"));
          ASSERT_TRUE(reps->COMMITANDUNLOCK());
          reps->CLOSE();
        }
        auto schedule = data::open_made_table<mail::MAILSCH>("MSC_NO");
        ASSERT_TRUE(schedule->APPEND());
        for (const auto& [f, v] : std::vector<std::pair<const char*, const char*>>{
                 {"MAILFLAG", "E"}, {"TRANFLAG", "R"}, {"REPOPT", "E"}, {"TRANID", "3356"},
                 {"SENDTO", "MR"}, {"SENDTOLIST", "A"}, {"MESSAGE", "Your sales."}})
          schedule->FIELDPUT(rt::Usual(f), rt::Usual(v));
        schedule->FIELDPUT(rt::Usual("ENTRYNO"), rt::Usual(1L));
        ASSERT_TRUE(schedule->COMMITANDUNLOCK());
        schedule->CLOSE();
        QTimer::singleShot(0, [] { app::main_window()->CHECKVXDATASECURITY(); });
      });
  script_.then(
      "the preparation done", [&runs] { return !runs.empty(); },
      [] {
        if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
        shell()->close();
      });
  EXPECT_EQ(run(), 0);
  mail::unregister_scheduled_report("3356");
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_NE(std::find(runs.begin(), runs.end(), "ZQ1"), runs.end());
  bool queued = false;
  for (const auto& r : stored(prog_.path(), "QUIMMAIL.DBF", {"RECEIVER", "SUBJECT"}))
    queued = queued || (r[0] == "zq1@example.com" && r[1] == "Product Wise Sales");
  EXPECT_TRUE(queued);
}

}  // namespace
