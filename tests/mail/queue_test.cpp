// The mail and SMS queues, the mail schedule and its form, the transaction
// message, the scheduled report mailing and the sending service's set-up
// files, on a company folder of their own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/curcompany.h"
#include "app/globalconst.h"
#include "app/hooks.h"
#include "app/windows_by_name.h"
#include "data/dbfcreate.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/parties/customer.h"
#include "data/opened_table.h"
#include "mail/emailconfig.h"
#include "mail/emailwindow.h"
#include "mail/gateway.h"
#include "mail/mailsettings.h"
#include "mail/queues.h"
#include "mail/schedpass.h"
#include "mail/scheduler.h"
#include "mail/trnmessage.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/os/file_io.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/selectwin.h"
#include "util/messages.h"
#include "util/strings.h"

#include "mail/sendwin.h"
#include "support/fault_layer.h"
#include "support/smtp_server.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using mail::MAILLINK;
using mail::MAILSCH;
using mail::QUIMMAIL;
using mail::QUIMSMS;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

std::string str(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using Row = std::vector<std::pair<const char*, Usual>>;

// The columns and rows of a table as python3-dbfread, the sending service's
// kind of reader, sees them.
std::string dbfread(const std::string& file) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys, dbfread; t = dbfread.DBF(sys.argv[1]); "
      "print(','.join(f.name + ' ' + f.type + str(f.length) for f in t.fields)); "
      "[print('|'.join(str(v).strip() for v in r.values())) for r in t]\" " + file + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "no reader";
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  return out;
}

class MailQueues : public ::testing::Test {
 protected:
  void SetUp() override {
    mail::register_mail_classes();
    saved_mail_ = mail::services();
    old_boxes_ = util::set_box_handler([](const util::Box& b) {
      const int style = b.kind == util::BoxKind::YesNo ? gui::mb::YESNO : gui::mb::OK;
      const int answer = gui::host().message_box(nullptr, b.text, b.caption, style);
      return answer == gui::id::OK || answer == gui::id::YES;
    });
    old_log_ = data::server_services().error_log;
    data::server_services().error_log = [this](std::string_view t) { log_.emplace_back(t); };
    globals_ = rt::make_ref<app::GLOBALCONSTCLASS>();
    settings::set_globalconst(globals_);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    today(Date::from_ymd(2024, 3, 12));
    globals_->set(Symbol("ENABLEMAIL"), Usual(true));
  }
  void TearDown() override {
    for (auto& [code, _] : registered_) mail::unregister_scheduled_report(code);
    data::server_services().error_log = old_log_;
    mail::services() = saved_mail_;
    settings::set_sysconst({});
    settings::set_globalconst({});
    util::set_box_handler(std::move(old_boxes_));
  }
  void today(Date d) { globals_->set(Symbol("CURRENTDATE"), Usual(d)); }

  template <class T>
  void rows(const std::vector<Row>& rs) {
    {
      data::InitArgs closed;
      closed.open_mode = Usual(false);
      auto made = data::open_table<T>(closed);
      data::CREATEIFNOTEXIST(*made);
    }
    auto t = data::open_table<T>();
    ASSERT_TRUE(t && t->USED());
    for (const Row& r : rs) {
      ASSERT_TRUE(t->APPEND());
      for (const auto& [f, v] : r) t->FIELDPUT(Usual(f), v);
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
    t->CLOSE();
  }
  // Every row of a table in file order, the fields named, as text.
  template <class T>
  std::vector<std::vector<std::string>> table(std::initializer_list<const char*> fields) {
    std::vector<std::vector<std::string>> out;
    data::OpenedTable<T> t({.access = data::Access::ReadOnly, .order = Usual(0), .optional = true, .quiet = false});
    if (!t) return out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      std::vector<std::string> r;
      for (const char* f : fields) {
        const Usual v = t->FIELDGET(Usual(f));
        r.push_back(v.is_string()  ? util::rtrim(v.str())
                    : v.is_number() ? std::to_string(v.as_long())
                    : v.is_logic()  ? (v.as_logic() ? ".T." : ".F.")
                    : v.is_date()   ? util::trim(v.as_date().dtos())
                                    : "");
      }
      out.push_back(r);
    }
    return out;
  }
  // A report that writes one line into its file.
  void report(const char* code, bool writes = true) {
    registered_[code] = 0;
    mail::register_scheduled_report(code, [this, writes](const mail::ScheduledRun& r, std::string& error) {
      runs_.push_back(r.code + " " + r.party + " " + r.file + " " + r.from.dtos() + "-" + r.to.dtos());
      if (!writes) {
        error = "no data";
        return false;
      }
      std::ofstream(dir_.path() + "/" + r.file) << "PARTY," << r.party << "\n";
      return true;
    });
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir dir_{"mailqueue"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  rt::Ref<app::GLOBALCONSTCLASS> globals_;
  util::BoxHandler old_boxes_;
  mail::MailServices saved_mail_;
  std::function<void(std::string_view)> old_log_;
  std::vector<std::string> log_;
  std::vector<std::string> runs_;
  std::map<std::string, int> registered_;
};

// ---------------------------------------------------------------- queues

TEST_F(MailQueues, EachQueueNumbersItsOwnRowsAndStoresTheTextsTrimmedAndCut) {
  const std::string long_text(300, 'x');
  EXPECT_TRUE(mail::INSERTINTOQUIMMAIL("me@x.in", "  a@b.in  ", "98450", "Hello", true, false, " Subj ", "f.csv",
                                       " c@d.in "));
  EXPECT_TRUE(mail::INSERTINTOQUIMMAIL("", "", " 98451 ", long_text, true, true, "", "", ""));
  EXPECT_TRUE(mail::INSERTINTOQUIMMAIL("", "x", "y", "nothing", false, false, "", "", ""));
  EXPECT_EQ(table<QUIMMAIL>({"ENTRYNO", "RECEIVER", "SUBJECT", "BCC", "ATTACH", "SENT", "QUIMDT"}),
            (std::vector<std::vector<std::string>>{{"1", "a@b.in", "Subj", "c@d.in", "f.csv", ".F.", ""},
                                                   {"2", "", "", "", "", ".F.", ""}}));
  EXPECT_EQ(table<QUIMSMS>({"ENTRYNO", "MOBILE", "SENT"}), (std::vector<std::vector<std::string>>{{"1", "98451", ".F."}}));
  EXPECT_EQ(table<QUIMMAIL>({"MESSAGE"})[1][0], std::string(255, 'x'));
  EXPECT_EQ(dbfread(dir_.path() + "/QUIMSMS.DBF"),
            "ENTRYNO N6,MOBILE C100,QUIMDT D8,MESSAGE C255,SENT L1\n1|98451|None|" + std::string(255, 'x') + "|False\n");
  EXPECT_EQ(dbfread(dir_.path() + "/QUIMMAIL.DBF").substr(0, 200).find(
                "ENTRYNO N6,SUBJECT C255,RECEIVER C255,QUIMDT D8,BCC C255,MESSAGE C255,ATTACH C255,SENT L1\n"
                "1|Subj|a@b.in|None|c@d.in|Hello|f.csv|False\n"),
            0u);
  EXPECT_EQ(table<QUIMSMS>({"MESSAGE"})[0][0], std::string(255, 'x'));

  // The schedule keeps 300 characters of a template, and lists its codes.
  rows<MAILSCH>({{{"ENTRYNO", Usual(1L)}, {"MAILFLAG", Usual("S")}, {"TRANFLAG", Usual("")},
                  {"MESSAGE", Usual(long_text)}}});
  EXPECT_EQ(table<MAILSCH>({"MESSAGE"})[0][0], long_text);
  for (auto [flag, text] : {std::pair{"E", "Email"}, {"S", "SMS"}, {"X", "SMS"}, {"", "SMS"}})
    EXPECT_EQ(mail::channel_text(flag), text) << flag;
  for (auto [flag, text] : {std::pair{"A", "Anniversary"}, {"B", "BirthDay"}, {"R", "Report"}, {"T", "Transaction"},
                            {"", "Transaction"}})
    EXPECT_EQ(mail::apply_on_text(flag), text) << flag;
  EXPECT_EQ(mail::maillink_key(12, "CU", "C001"), "000012CU C001   ");
  EXPECT_EQ(mail::maillink_key(12, "CU", "C001").size(), 16u);
}

TEST_F(MailQueues, TwoStationsQueueingAtOnceNeverShareANumber) {
  ASSERT_TRUE(mail::INSERTINTOQUIMMAIL("", "first@x.in", "", "", true, false, "", "", ""));
  std::vector<pid_t> children;
  for (int c = 0; c < 2; ++c) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int i = 0; i < 25; ++i)
        ok = mail::INSERTINTOQUIMMAIL("", "station" + std::to_string(c), "", "", true, false, "", "", "") && ok;
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t p : children) {
    int status = 0;
    waitpid(p, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> numbers;
  const auto all = table<QUIMMAIL>({"ENTRYNO"});
  for (const auto& r : all) numbers.insert(r[0]);
  EXPECT_EQ(all.size(), 51u);
  EXPECT_EQ(numbers.size(), 51u) << "two rows share a number";
}

TEST_F(MailQueues, AQueueThatCannotBeWrittenAnswersFalseAndSaysWhy) {
  ASSERT_TRUE(mail::INSERTINTOQUIMMAIL("", "a@b.in", "", "one", true, false, "", "", ""));
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  faults.arm(1, test::FaultLayer::Kind::NoSpace, true);
  std::string why;
  EXPECT_FALSE(mail::INSERTINTOQUIMMAIL("", "b@c.in", "", "two", true, false, "", "", "", &why));
  EXPECT_TRUE(faults.fired());
  faults.disarm();
  EXPECT_NE(why.find("e-mail queue"), std::string::npos) << why;
  ASSERT_FALSE(log_.empty());
  // The row written before is whole.
  const auto all = table<QUIMMAIL>({"ENTRYNO", "RECEIVER"});
  ASSERT_GE(all.size(), 1u);
  EXPECT_EQ(all[0], (std::vector<std::string>{"1", "a@b.in"}));
}

TEST_F(MailQueues, SendThroughServiceQueuesTheComposersMailOrSaysWhyNot) {
  mail::services().queue_mail = [](const std::string& s, const std::string& r, const std::string& m,
                                   const std::string& t, bool e, bool sm, const std::string& sub, const std::string& a,
                                   const std::string& c, std::string* why) {
    return mail::INSERTINTOQUIMMAIL(s, r, m, t, e, sm, sub, a, c, why);
  };
  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).type("MTO", "a@b.in").type("MSUBJECT", "Stock").type("RTBODY", "See it").click("PBSENDTOSERVICE");
    EXPECT_TRUE(w.destroyed());
    return Usual();
  });
  mail::show_email_window({});
  EXPECT_EQ(table<QUIMMAIL>({"ENTRYNO", "RECEIVER", "SUBJECT", "MESSAGE"}),
            (std::vector<std::vector<std::string>>{{"1", "a@b.in", "Stock", "See it"}}));

  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  host_.answer_box(gui::id::OK, "was not queued");
  host_.answer_modal([&faults](gui::Window& w) {
    gui::Driver d(w);
    d.type("MTO", "a@b.in");
    faults.arm(1, test::FaultLayer::Kind::NoSpace, true);
    d.click("PBSENDTOSERVICE");
    faults.disarm();
    EXPECT_FALSE(w.destroyed());
    w.end_dialog();
    return Usual();
  });
  mail::show_email_window({});
  EXPECT_EQ(host_.pending(), 0u);
  mail::services().queue_mail = nullptr;
}

// ---------------------------------------------------------------- periods and due days

TEST(MailPeriods, ThePeriodFollowsTheRunDate) {
  auto d = [](int y, int m, int dd) { return Date::from_ymd(y, m, dd); };
  struct Case {
    const char *from, *to, *option;
    Date run, want_from, want_to;
  } cases[] = {
      {"00", "00", "E", d(2024, 3, 12), d(2024, 3, 11), d(2024, 3, 11)},
      {"00", "00", "E", d(2024, 3, 10), d(2024, 3, 9), d(2024, 3, 9)},
      {"00", "00", "E", d(2024, 3, 11), d(2024, 3, 9), d(2024, 3, 9)},
      {"01", "31", "N", d(2024, 3, 5), d(2024, 2, 1), d(2024, 2, 29)},
      {"01", "31", "N", d(2023, 3, 5), d(2023, 2, 1), d(2023, 2, 28)},
      {"01", "31", "W", d(2024, 1, 5), d(2023, 12, 1), d(2023, 12, 31)},
      {"00", "00", "N", d(2024, 3, 12), d(2024, 3, 1), d(2024, 3, 12)},
      {"26", "25", "N", d(2024, 3, 5), d(2024, 2, 26), d(2024, 3, 25)},
      {"31", "05", "N", d(2023, 3, 5), d(2023, 2, 28), d(2023, 3, 5)},
      {"00", "15", "N", d(2024, 3, 5), Date(), d(2024, 2, 15)},
  };
  for (const Case& c : cases) {
    const mail::Period p = mail::GETREPORTDATE(c.from, c.to, c.option, c.run);
    EXPECT_EQ(p.from, c.want_from) << c.from << "-" << c.to << " " << c.run.dtos();
    EXPECT_EQ(p.to, c.want_to) << c.from << "-" << c.to << " " << c.run.dtos();
  }
}

TEST(MailPeriods, AnEntryIsDueOnItsDaysOnceADay) {
  const Date sunday = Date::from_ymd(2024, 3, 10), tuesday = Date::from_ymd(2024, 3, 12);
  const Date march31 = Date::from_ymd(2024, 3, 31), april30 = Date::from_ymd(2024, 4, 30);
  EXPECT_TRUE(mail::report_due("E", "", "", Date(), tuesday));
  EXPECT_FALSE(mail::report_due("E", "", "", tuesday, tuesday));
  EXPECT_TRUE(mail::report_due("E", "", "", tuesday + 5, tuesday));  // the machine's date set back
  EXPECT_TRUE(mail::report_due("W", "01", "", Date(), sunday));
  EXPECT_TRUE(mail::report_due("W", "1", "", Date(), sunday));
  EXPECT_FALSE(mail::report_due("W", "01", "", Date(), tuesday));
  EXPECT_TRUE(mail::report_due("N", "", "31", Date(), march31));
  EXPECT_FALSE(mail::report_due("N", "", "31", Date(), april30));
  EXPECT_FALSE(mail::report_due("N", "", "00", Date(), march31));
  EXPECT_FALSE(mail::report_due("X", "", "", Date(), march31));
}

TEST(MailPeriods, AttachmentNamesKeepTheWholeCodeAndNoPath) {
  EXPECT_EQ(mail::attachment_name("3329", "ABCDEFG"), "ABCDEFG_AG.CSV");
  EXPECT_NE(mail::attachment_name("3329", "ABCDEFG"), mail::attachment_name("3329", "ABCDEFH"));
  EXPECT_EQ(mail::attachment_name("3329", "C1     "), "C1_AG.CSV");
  EXPECT_EQ(mail::attachment_name("3356", "../M1"), "___M1_ProdSales.CSV");
  EXPECT_EQ(mail::attachment_name("3346", "M1"), "M1_OS.CSV");
  EXPECT_EQ(mail::attachment_name("9999", "M1"), "");
}

// ---------------------------------------------------------------- the scheduled pass

class ScheduledMailing : public MailQueues {
 protected:
  void SetUp() override {
    MailQueues::SetUp();
    rows<data::inventory::MSR>(
        {{{"MRCODE", Usual("M1")}, {"MRNAME", Usual("ANIL")}, {"MREMAIL", Usual("anil@x.in")},
          {"MRMOBILE", Usual("98001")}, {"MRGPCODE", Usual("G1")}},
         {{"MRCODE", Usual("M2")}, {"MRNAME", Usual("BINA")}, {"MREMAIL", Usual("bina@x.in")},
          {"MRMOBILE", Usual("98002")}, {"MRGPCODE", Usual("G2")}},
         {{"MRCODE", Usual("M3")}, {"MRNAME", Usual("CHAND")}, {"MREMAIL", Usual("")}, {"MRGPCODE", Usual("G3")}},
         {{"MRCODE", Usual("M4")}, {"MRNAME", Usual("DEV")}, {"MREMAIL", Usual("dev@x.in")}, {"MRGPCODE", Usual("")}}});
  }
  void entry(long no, const char* code, const char* flag, const char* list, const char* option = "E") {
    rows<MAILSCH>({{{"ENTRYNO", Usual(no)}, {"MAILFLAG", Usual(flag)}, {"TRANFLAG", Usual("R")},
                    {"REPOPT", Usual(option)}, {"TRANID", Usual(code)}, {"SENDTO", Usual("MR")},
                    {"SENDTOLIST", Usual(list)}, {"MESSAGE", Usual("Please see the report.")},
                    {"FROMDAY", Usual("01")}, {"TODAY", Usual("31")}}});
  }
  void link(long no, const char* party) {
    rows<MAILLINK>({{{"ENTRYNO", Usual(no)}, {"SENDTO", Usual("MR")}, {"ACISNO", Usual(party)}}});
  }
};

TEST_F(ScheduledMailing, EveryQualifyingRepresentativeGetsHisReportOnceADay) {
  report("3356");
  entry(1, "3356", "E", "A");
  rows<QUIMMAIL>({});
  mail::run_scheduled_mailing();
  // M3 has no address and M4 no groups.
  EXPECT_EQ(runs_, (std::vector<std::string>{"3356 M1 M1_ProdSales.CSV 20240311-20240311",
                                             "3356 M2 M2_ProdSales.CSV 20240311-20240311"}));
  const auto queued = table<QUIMMAIL>({"ENTRYNO", "RECEIVER", "SUBJECT", "ATTACH", "QUIMDT", "MESSAGE"});
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[0], (std::vector<std::string>{"1", "anil@x.in", "Product Wise Sales",
                                                 dir_.path() + "/M1_ProdSales.CSV", "20240312",
                                                 "Please see the report."}));
  EXPECT_EQ(queued[1][1], "bina@x.in");
  EXPECT_EQ(table<MAILSCH>({"UPDATEDT"})[0][0], "20240312");
  // A second preparation the same day queues nothing more.
  mail::run_scheduled_mailing();
  EXPECT_EQ(table<QUIMMAIL>({"ENTRYNO"}).size(), 2u);
  // The switch off: nothing runs.
  today(Date::from_ymd(2024, 3, 13));
  globals_->set(Symbol("ENABLEMAIL"), Usual(false));
  mail::run_scheduled_mailing();
  EXPECT_EQ(runs_.size(), 2u);
}

TEST_F(ScheduledMailing, APartyListMailsTheListAndSmsCarryOnlyTheMessage) {
  report("3356");
  report("3346");
  entry(1, "3356", "E", "S");
  entry(2, "3346", "E", "S");
  entry(3, "3346", "S", "S");
  for (long n : {1L, 2L, 3L}) {
    link(n, "M1");
    link(n, "M2");
  }
  link(2, "M");  // no such representative: nobody else gets his report
  rows<QUIMMAIL>({});
  rows<QUIMSMS>({});
  mail::run_scheduled_mailing();
  const auto mails = table<QUIMMAIL>({"RECEIVER", "ATTACH"});
  ASSERT_EQ(mails.size(), 4u);
  EXPECT_EQ(mails[0][0], "anil@x.in;bina@x.in;");
  EXPECT_EQ(mails[1][0], "anil@x.in;bina@x.in;");
  EXPECT_EQ(mails[2][0], "anil@x.in");  // the outstanding goes to its own representative only
  EXPECT_EQ(mails[3][0], "bina@x.in");
  EXPECT_EQ(table<QUIMSMS>({"MOBILE", "MESSAGE"}),
            (std::vector<std::vector<std::string>>{{"98001", "Please see the report."},
                                                   {"98002", "Please see the report."}}));
  Array none;
  data::OpenedTable<MAILLINK> links({.access = data::Access::ReadOnly, .order = Usual("ML_NO"), .optional = false,
                                     .quiet = false});
  EXPECT_EQ(mail::GETPARTYEMAIL(3, "MR", "S", "S", links.get()), "98001,98002,");
  EXPECT_EQ(mail::GETPARTYEMAIL(3, "XX", "S", "S", links.get()), "");
}

TEST_F(ScheduledMailing, NothingIsQueuedWithoutItsReportAndTheEntryWaits) {
  report("3356", false);
  entry(1, "3356", "E", "A");
  entry(2, "3324", "E", "A");  // not in this program yet
  rows<QUIMMAIL>({});
  mail::run_scheduled_mailing();
  EXPECT_TRUE(table<QUIMMAIL>({"ENTRYNO"}).empty());
  EXPECT_EQ(table<MAILSCH>({"UPDATEDT"}), (std::vector<std::vector<std::string>>{{""}, {""}}));
  bool said_failed = false, said_missing = false;
  for (const std::string& l : log_) {
    said_failed = said_failed || (l.find("3356") != std::string::npos && l.find("no data") != std::string::npos);
    said_missing = said_missing || (l.find("3324") != std::string::npos && l.find("not in this version") != std::string::npos);
  }
  EXPECT_TRUE(said_failed);
  EXPECT_TRUE(said_missing);
}

TEST_F(ScheduledMailing, AnEntryAnotherStationIsWorkingIsLeftToIt) {
  report("3356");
  entry(1, "3356", "E", "A");
  rows<QUIMMAIL>({});
  data::OpenedTable<MAILSCH> other({.access = data::Access::Shared, .order = Usual(0), .optional = false,
                                    .quiet = false});
  other->GOTOP();
  ASSERT_TRUE(other->RLOCK(other->RECNO()));
  mail::run_scheduled_mailing();
  EXPECT_TRUE(runs_.empty());
  other->UNLOCK(other->RECNO());
  mail::run_scheduled_mailing();
  EXPECT_EQ(runs_.size(), 2u);
}

// ---------------------------------------------------------------- the transaction message

TEST(MailMessage, TemplatesAreFilledFromAFixedDictionary) {
  const mail::TemplateVariables vars = {{"MADDRESS", "Main Road"}, {"MADDRESS1", "Shop 4"},
                                        {"_AMOUNT", "    1234.50"}, {"_PARTYNAME", "ABC PHARMA"}};
  EXPECT_EQ(mail::fill_references("&maddress1 / &MADDRESS / &mAddressX", vars), "Shop 4 / Main Road / Main RoadX");
  EXPECT_EQ(mail::fill_references("&CCOMPANY:NAME &GCONST &UNKNOWN & ", vars), "&CCOMPANY:NAME &GCONST &UNKNOWN & ");
  EXPECT_EQ(mail::fill_references("&_AMOUNT+&(1+1)", vars), "    1234.50+&(1+1)");

  const std::string body = mail::CREATEQUIMMESSAGE(
      "M/S.  &_PARTYNAME ,\r\nWe acknowledge the receipt of Rs. &_AMOUNT \r\nDated &_INVDATE  ", "  ABC PHARMA ",
      "INV1", Date::from_ymd(2024, 3, 12), 1234.5, Date());
  EXPECT_EQ(body, "M/S.  ABC PHARMA ,\r\nWe acknowledge the receipt of Rs.     1234.50\r\nDated 12/03/24\r\n");
  EXPECT_EQ(mail::CREATEQUIMMESSAGE("&_AMOUNT ", "", "", Date(), 0, Date()), "       0.00\r\n");
  // A placeholder at the wrap point wraps by its own length.
  const std::string line = std::string(70, 'a') + " &_PARTYNAME x";
  EXPECT_EQ(mail::memo_lines(line), (std::vector<std::string>{std::string(70, 'a'), "&_PARTYNAME x"}));
  EXPECT_EQ(mail::memo_lines(std::string(85, 'b')), (std::vector<std::string>{std::string(79, 'b'), "bbbbbb"}));
}

TEST_F(MailQueues, ADocumentsMessageFollowsTheEntriesThatApplyToItsParty) {
  rows<MAILSCH>({{{"ENTRYNO", Usual(1L)}, {"MAILFLAG", Usual("E")}, {"TRANFLAG", Usual("T")}, {"TRANID", Usual("3303")},
                  {"SENDTO", Usual("CU")}, {"SENDTOLIST", Usual("A")}, {"MESSAGE", Usual("Mail for &_PARTYNAME ")}},
                 {{"ENTRYNO", Usual(2L)}, {"MAILFLAG", Usual("S")}, {"TRANFLAG", Usual("T")}, {"TRANID", Usual("3303")},
                  {"SENDTO", Usual("CU")}, {"SENDTOLIST", Usual("S")}, {"MESSAGE", Usual("SMS for &_INVNO ")}},
                 {{"ENTRYNO", Usual(3L)}, {"MAILFLAG", Usual("E")}, {"TRANFLAG", Usual("R")}, {"TRANID", Usual("3303")},
                  {"SENDTO", Usual("CU")}, {"SENDTOLIST", Usual("A")}, {"MESSAGE", Usual("never ")}}});
  rows<MAILLINK>({{{"ENTRYNO", Usual(2L)}, {"SENDTO", Usual("CU")}, {"ACISNO", Usual("C2")}}});
  mail::TransactionDocument d;
  d.form_id = "3303";
  d.party = "C1";
  d.party_name = "CITY MEDICAL";
  d.number = "R-7";
  d.email = "city@x.in";
  d.mobile = "98100";
  d.subject = "Receipt";
  mail::MessagePlan p = mail::plan_for(d);
  EXPECT_TRUE(p.applies && p.email && !p.sms);
  EXPECT_EQ(p.message, "Mail for CITY MEDICAL\r\n");
  d.party = "C2";
  p = mail::plan_for(d);
  EXPECT_TRUE(p.email && p.sms);
  EXPECT_EQ(p.message, "SMS for R-7\r\n");  // the later entry's

  // Without the confirmation the message is queued at once, to both queues.
  mail::offer_transaction_message({}, d);
  EXPECT_EQ(table<QUIMMAIL>({"RECEIVER", "SUBJECT", "MESSAGE"}),
            (std::vector<std::vector<std::string>>{{"city@x.in", "Receipt", "SMS for R-7\r\n"}}));
  EXPECT_EQ(table<QUIMSMS>({"MOBILE"}), (std::vector<std::vector<std::string>>{{"98100"}}));
  // With it, the window waits for the user; Don't Send queues nothing.
  globals_->set(Symbol("SHOWMAILWIN"), Usual(true));
  auto w = rt::make_ref<mail::MAILMESSAGEWIN>();
  gui::Window::construct(*w, {});
  w->set_document(d);
  w->SHOW();
  ASSERT_FALSE(w->destroyed());
  EXPECT_EQ(str(w->control(Symbol("MTO"))->value()), "city@x.in");
  gui::Driver(*w).click("PBDONOTSEND");
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(table<QUIMMAIL>({"RECEIVER"}).size(), 1u);
  // A kind without entries closes silently.
  d.form_id = "3306";
  EXPECT_FALSE(mail::plan_for(d).applies);
}

// ---------------------------------------------------------------- the service's files

TEST_F(MailQueues, TheSetUpWindowsWriteTheServicesFilesForItsOwnerOnly) {
  // An empty mail set-up: three empty lines.
  host_.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("PBSAVE");
    return Usual();
  });
  mail::show_mail_setup({});
  EXPECT_EQ(slurp(dir_.path() + "/email.sys"), "\r\n\r\n\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((dir_.path() + "/email.sys").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);

  // A file without its last line end fills two boxes.
  std::ofstream(dir_.path() + "/email.sys", std::ios::binary) << "me@x.in\r\n  pw  \r\nsmtp.x.in";
  host_.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    EXPECT_EQ(str(w.control(Symbol("MEMAIL"))->value()), "me@x.in");
    EXPECT_EQ(str(w.control(Symbol("MMAILSERVER"))->value()), "");
    d.type("MMAILSERVER", " mail.x.in ").click("PBSAVE");
    return Usual();
  });
  mail::show_mail_setup({});
  EXPECT_EQ(slurp(dir_.path() + "/email.sys"), "me@x.in\r\npw\r\nmail.x.in\r\n");

  // The SMS set-up refuses a blank send address, then writes ten lines.
  host_.answer_box(gui::id::OK, "Please Enter Valid Data");
  host_.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    d.type("MSENDAPI", "   ").click("PBSAVE");
    EXPECT_FALSE(w.destroyed());
    d.type("MSENDAPI", "http://sms.x.in/send").type("MUSERID", "uid").type("MPASSWORDIDDATA", " secret ");
    d.click("PBSAVE");
    return Usual();
  });
  mail::show_sms_setup({});
  EXPECT_EQ(slurp(dir_.path() + "/SMS.sys"), "http://sms.x.in/send\r\n0\r\nuid\r\n\r\n\r\n\r\n\r\n\r\nsecret\r\n\r\n");
  ASSERT_EQ(::stat((dir_.path() + "/SMS.sys").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0077, 0u);
  EXPECT_EQ(mail::sms_gateway_of({"a", "0", "b"}).user_key, "b");

  // A file that cannot be written is said and the window keeps what was typed.
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  host_.answer_box(gui::id::OK, "could not all be saved");
  host_.answer_modal([&faults](gui::Window& w) {
    gui::Driver d(w);
    d.type("MEMAIL", "new@x.in");
    faults.arm(1, test::FaultLayer::Kind::NoSpace, true);
    d.click("PBSAVE");
    faults.disarm();
    EXPECT_FALSE(w.destroyed());
    EXPECT_EQ(str(w.control(Symbol("MEMAIL"))->value()), "new@x.in");
    d.click("PBEXIT");
    return Usual();
  });
  mail::show_mail_setup({});
  EXPECT_EQ(slurp(dir_.path() + "/email.sys"), "me@x.in\r\npw\r\nmail.x.in\r\n");
  EXPECT_EQ(host_.pending(), 0u);
}

}  // namespace

// ---------------------------------------------------------------- the scheduler

namespace {

class Scheduler : public MailQueues {
 protected:
  void SetUp() override {
    MailQueues::SetUp();
    rows<data::inventory::CUSTOMER>({{{"CUCODE", Usual("C1")}, {"CUNAME", Usual("ALPHA")}},
                                     {{"CUCODE", Usual("C2")}, {"CUNAME", Usual("BETA")}},
                                     {{"CUCODE", Usual("C3")}, {"CUNAME", Usual("GAMMA")}},
                                     {{"CUCODE", Usual("C4")}, {"CUNAME", Usual("DELTA")}},
                                     {{"CUCODE", Usual("C5")}, {"CUNAME", Usual("EPSILON")}}});
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {1000, 700});
    list_ = mail::MAILSCHEDULARBROWSER::open(owner_);
    list_->SHOW();
  }
  void TearDown() override {
    if (list_ && !list_->destroyed()) list_->DESTROY();
    owner_->DESTROY();
    MailQueues::TearDown();
  }
  mail::MAILSCHEDULAR& form() {
    auto* f = dynamic_cast<mail::MAILSCHEDULAR*>(list_->TBWINDOW.get());
    EXPECT_NE(f, nullptr);
    return *f;
  }
  rt::Ref<gui::Window> owner_;
  rt::Ref<mail::MAILSCHEDULARBROWSER> list_;
};

}  // namespace

TEST_F(Scheduler, ANewEntryIsNumberedAfterTheLastAndTakesThePartiesPicked) {
  EXPECT_EQ(list_->caption(), "Mail Schedular");
  ASSERT_TRUE(list_->TBADD());
  mail::MAILSCHEDULAR& f = form();
  EXPECT_EQ(f.value("MENTRYNO").as_long(), 1);
  EXPECT_EQ(f.text("GROUP1"), "E");
  EXPECT_EQ(f.text("GROUP3"), "T");
  EXPECT_FALSE(f.control(Symbol("PBLIST"))->enabled());
  EXPECT_FALSE(f.control(Symbol("MREPORT"))->enabled());
  EXPECT_TRUE(f.control(Symbol("MTRANSACTION"))->enabled());
  // Transactions or reports need one chosen.
  host_.answer_box(gui::id::OK, "ENTER VALID TRANSACTION");
  f.TBOK();
  EXPECT_EQ(host_.pending(), 0u);
  EXPECT_TRUE(table<MAILSCH>({"ENTRYNO"}).empty());
  // Choosing a transaction puts its template in.
  f.value("MTRANSACTION", Usual("3303"));
  f.LISTBOXSELECT(gui::Event(gui::EventKind::SelectionChange, f.control(Symbol("MTRANSACTION"))));
  EXPECT_EQ(f.text("MMESSAGE"), mail::SALESINVOICETEMPLATE());
  EXPECT_EQ(mail::SALESINVOICETEMPLATE().size(), 155u);
  EXPECT_EQ(mail::ANNIVERSARYTEMPLATE().size(), 215u);
  EXPECT_EQ(mail::BIRTHDAYTEMPLATE().size(), 125u);
  f.value("MSENDTO", Usual("CU"));
  gui::Driver d(f);
  d.click("OPTSELECTED");
  EXPECT_TRUE(f.control(Symbol("PBLIST"))->enabled());
  // The pick unticks two of the five; then All: the ticked ones still go.
  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.caption(), "Customer List");
    if (auto* l = dynamic_cast<ui::SELECTIONWINDOW*>(&w)) l->PBOK();
    return Usual(true);
  });
  ASSERT_TRUE(f.PBLIST());
  ASSERT_EQ(f.APARTYRNGARR.size(), 5u);
  f.APARTYRNGARR[2].as_array()[2] = Usual(false);
  f.APARTYRNGARR[4].as_array()[2] = Usual(false);
  // A cancelled pick changes nothing.
  host_.answer_modal([](gui::Window& w) {
    if (auto* l = dynamic_cast<ui::SELECTIONWINDOW*>(&w)) {
      l->PBDESELECTALL();
      l->PBEXIT();
    }
    return Usual(false);
  });
  ASSERT_TRUE(f.PBLIST());
  d.click("OPTALL");
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(table<MAILSCH>({"ENTRYNO", "MAILFLAG", "TRANFLAG", "TRANID", "TRANNAME", "SENDTO", "SENDTOLIST"}),
            (std::vector<std::vector<std::string>>{{"1", "E", "T", "3303", "Receipt Entry", "CU", "A"}}));
  EXPECT_EQ(table<MAILLINK>({"ENTRYNO", "SENDTO", "ACISNO"}),
            (std::vector<std::vector<std::string>>{{"1", "CU", "C1"}, {"1", "CU", "C4"}, {"1", "CU", "C3"}}));
  EXPECT_EQ(dbfread(dir_.path() + "/MAILLINK.DBF"), "ENTRYNO N6,SENDTO C3,ACISNO C7\n1|CU|C1\n1|CU|C4\n1|CU|C3\n");
  EXPECT_EQ(dbfread(dir_.path() + "/MAILSCH.DBF").find(
                "ENTRYNO N6,MAILFLAG C1,TRANFLAG C1,UPDATEDT D8,REPOPT C1,REPDAYNAME C2,REPDAY C2,TRANID C6,TRANNAME C50,"
                "FROMDAY C2,TODAY C2,SENDTO C3,SENDTOLIST C1,MESSAGE C300\n1|E|T|None|"),
            0u);
}

TEST_F(Scheduler, AGreetingNeedsNoTransactionAndDeletingAnEntryTakesAllItsParties) {
  ASSERT_TRUE(list_->TBADD());
  mail::MAILSCHEDULAR& f = form();
  gui::Driver d(f);
  d.click("OPTBIRTHDAY");
  EXPECT_EQ(f.text("MMESSAGE"), mail::BIRTHDAYTEMPLATE());
  EXPECT_FALSE(f.control(Symbol("MTRANSACTION"))->enabled());
  f.value("MSENDTO", Usual("CU"));
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(table<MAILSCH>({"ENTRYNO", "TRANFLAG", "TRANID", "REPOPT"}),
            (std::vector<std::vector<std::string>>{{"1", "B", "", ""}}));
  // Parties of entry 1 under two kinds, and of entry 2.
  rows<MAILLINK>({{{"ENTRYNO", Usual(1L)}, {"SENDTO", Usual("CU")}, {"ACISNO", Usual("C1")}},
                  {{"ENTRYNO", Usual(1L)}, {"SENDTO", Usual("SU")}, {"ACISNO", Usual("S1")}},
                  {{"ENTRYNO", Usual(2L)}, {"SENDTO", Usual("CU")}, {"ACISNO", Usual("C2")}}});
  list_->server()->GOTOP();
  ASSERT_TRUE(list_->TBREMOVE());
  form().TBDEL();
  EXPECT_TRUE(table<MAILSCH>({"ENTRYNO"}).empty());
  EXPECT_EQ(table<MAILLINK>({"ENTRYNO", "ACISNO"}), (std::vector<std::vector<std::string>>{{"2", "C2"}}));
}

TEST_F(Scheduler, AReportEntryKeepsItsDaysWhenItsOptionChanges) {
  rows<MAILSCH>({{{"ENTRYNO", Usual(4L)}, {"MAILFLAG", Usual("E")}, {"TRANFLAG", Usual("R")}, {"REPOPT", Usual("W")},
                  {"REPDAYNAME", Usual("03")}, {"REPDAY", Usual("15")}, {"TRANID", Usual("3324")},
                  {"FROMDAY", Usual("1")}, {"TODAY", Usual("31")}, {"SENDTO", Usual("MR")},
                  {"SENDTOLIST", Usual("A")}}});
  list_->DESTROY();
  list_ = mail::MAILSCHEDULARBROWSER::open(owner_);
  list_->SHOW();
  ASSERT_TRUE(list_->TBMODIFY());
  mail::MAILSCHEDULAR& f = form();
  EXPECT_EQ(f.text("MFROMDAY"), "01");
  EXPECT_EQ(f.text("GROUP4"), "W");
  EXPECT_TRUE(f.control(Symbol("MDAYNAME"))->enabled());
  EXPECT_FALSE(f.control(Symbol("MDAY"))->enabled());
  EXPECT_FALSE(f.control(Symbol("PBLIST"))->enabled());
  gui::Driver(f).click("OPTEVERYDAY");
  EXPECT_FALSE(f.control(Symbol("MDAYNAME"))->enabled());
  EXPECT_TRUE(f.TBOK());
  EXPECT_EQ(table<MAILSCH>({"REPOPT", "REPDAYNAME", "REPDAY", "TRANNAME"}),
            (std::vector<std::vector<std::string>>{{"E", "03", "15", "Sales And Stock Statement"}}));
}

// ---------------------------------------------------------------- the sending window

TEST(MailsetFile, LinesAreTakenAsTheyStand) {
  EXPECT_EQ(mail::mailset_of("a@x.in\r\nsmtp.x.in").server, "smtp.x.in");
  EXPECT_EQ(mail::mailset_of("a@x.in\r\nsmtp.x.in\r\n").username, "");
  EXPECT_EQ(mail::mailset_of("a@x.in\nsmtp.x.in\n").address, "a@x.in\nsmtp.x.in\n");
  const mail::MailsetAccount a = mail::mailset_of(" a \r\ns\r\nu\r\np w\r\nextra\r\n");
  EXPECT_EQ(a.address, " a ");
  EXPECT_EQ(a.password, "p w");
}

class SendWindow : public MailQueues {
 protected:
  void SetUp() override {
    MailQueues::SetUp();
    std::ofstream(dir_.path() + "/STOCK.CSV", std::ios::binary) << std::string("A,1\r\nB,\x01\xff\r\n", 12);
    rows<QUIMMAIL>({{{"ENTRYNO", Usual(1L)}, {"RECEIVER", Usual("one@x.in")}, {"SUBJECT", Usual("Stock")},
                     {"MESSAGE", Usual("First")}, {"QUIMDT", Usual(day_)}, {"BCC", Usual("copy@x.in")},
                     {"ATTACH", Usual(dir_.path() + "/STOCK.CSV;/etc/passwd;" + dir_.path() + "/../x.csv")},
                     {"SENT", Usual(false)}},
                    {{"ENTRYNO", Usual(2L)}, {"RECEIVER", Usual("old@x.in")}, {"QUIMDT", Usual(day_ - 1)},
                     {"SENT", Usual(false)}},
                    {{"ENTRYNO", Usual(3L)}, {"RECEIVER", Usual("done@x.in")}, {"QUIMDT", Usual(day_)},
                     {"SENT", Usual(true)}},
                    {{"ENTRYNO", Usual(4L)}, {"RECEIVER", Usual("two@x.in")}, {"SUBJECT", Usual("Plain")},
                     {"MESSAGE", Usual("Second")}, {"QUIMDT", Usual(day_)}, {"SENT", Usual(false)}}});
    rows<QUIMSMS>({{{"ENTRYNO", Usual(1L)}, {"MOBILE", Usual("98001")}, {"QUIMDT", Usual(day_)},
                    {"MESSAGE", Usual("Hi")}, {"SENT", Usual(false)}}});
  }
  void mailset(const std::string& server) {
    std::ofstream(dir_.path() + "/MAILSET.TXT", std::ios::binary)
        << "shop@x.in\r\n" << server << "\r\nshopuser\r\nTopSecret\r\n";
  }
  rt::Ref<mail::SENDMAILSMSWIN> open() {
    auto w = rt::make_ref<mail::SENDMAILSMSWIN>();
    gui::Window::construct(*w, {});
    w->SHOW();
    return w;
  }
  const Date day_ = Date::from_ymd(2024, 3, 12);
};

TEST_F(SendWindow, TodaysRowsGoOutOneByOneAndAreMarkedSent) {
  test::LoopbackSmtp server;
  mailset(server.host());
  auto w = open();
  EXPECT_EQ(w->caption(), "Send Email And SMS");
  ASSERT_EQ(w->AMAILARRAY.size(), 2u);
  ASSERT_EQ(w->ASMSARRAY.size(), 1u);
  EXPECT_EQ(str(w->control(Symbol("SLESMTPSERVER"))->value()), server.host());
  // The password is kept, never shown.
  EXPECT_EQ(str(w->control(Symbol("SLESMTPPASSWORD"))->value()), "");
  EXPECT_FALSE(w->control(Symbol("SLESMTPPASSWORD"))->visible());
  EXPECT_FALSE(w->control(Symbol("SLEEMAIL"))->enabled());
  // Select flips the current row; Deselect and Select All work on the grid.
  w->select(true, 'D');
  EXPECT_FALSE(w->AMAILARRAY[1].as_array()[1].as_logic());
  w->select(true, 'I');
  EXPECT_TRUE(w->AMAILARRAY[2].as_array()[1].as_logic());
  host_.answer_box(gui::id::OK, "Email Sent Successfully");
  EXPECT_TRUE(w->PBEMAIL());
  EXPECT_TRUE(w->destroyed());
  ASSERT_EQ(server.received(), 2);
  EXPECT_EQ(server.attachment(1, 1), std::string("A,1\r\nB,\x01\xff\r\n", 12));
  EXPECT_NE(server.info(1).find("copy@x.in"), std::string::npos);
  EXPECT_EQ(server.info(1).find("passwd"), std::string::npos);
  // The refused attachments are listed.
  const std::string& said = host_.boxes().back().text;
  EXPECT_NE(said.find("/etc/passwd"), std::string::npos) << said;
  EXPECT_NE(said.find("x.csv"), std::string::npos) << said;
  EXPECT_EQ(said.find("TopSecret"), std::string::npos);
  EXPECT_EQ(table<QUIMMAIL>({"ENTRYNO", "SENT"}),
            (std::vector<std::vector<std::string>>{{"1", ".T."}, {"2", ".F."}, {"3", ".T."}, {"4", ".T."}}));
  EXPECT_EQ(table<QUIMSMS>({"SENT"}), (std::vector<std::vector<std::string>>{{".F."}}));
  // Opened again, nothing of today is left.
  auto again = open();
  EXPECT_TRUE(again->AMAILARRAY.empty());
  again->PBEXIT();
}

TEST_F(SendWindow, ARowHeldElsewhereIsSkippedAndAFailedSendKeepsTheRestTicked) {
  auto w = open();
  host_.answer_box(gui::id::OK, "Please Configure SMTP Server");
  EXPECT_FALSE(w->PBEMAIL());
  w->PBEXIT();

  mailset("127.0.0.1:1");  // nobody listens there
  w = open();
  host_.answer_box(gui::id::OK, "Email Can't Delivered");
  EXPECT_FALSE(w->PBEMAIL());
  EXPECT_FALSE(w->destroyed());
  EXPECT_TRUE(w->AMAILARRAY[1].as_array()[1].as_logic());
  EXPECT_EQ(table<QUIMMAIL>({"SENT"})[0][0], ".F.");
  w->PBEXIT();

  test::LoopbackSmtp server;
  mailset(server.host());
  w = open();
  data::OpenedTable<QUIMMAIL> other({.access = data::Access::Shared, .order = Usual(0), .optional = false,
                                     .quiet = false});
  other->GOTO(1);
  ASSERT_TRUE(other->RLOCK(1));
  host_.answer_box(gui::id::OK, "in use on another station");
  EXPECT_TRUE(w->PBEMAIL());
  EXPECT_EQ(server.received(), 1);
  other->UNLOCK(1);
  EXPECT_EQ(table<QUIMMAIL>({"ENTRYNO", "SENT"})[0], (std::vector<std::string>{"1", ".F."}));
  EXPECT_EQ(table<QUIMMAIL>({"ENTRYNO", "SENT"})[3], (std::vector<std::string>{"4", ".T."}));
  // Escape with Ctrl held does not close a window; alone it does.
  auto last = open();
  ASSERT_EQ(last->AMAILARRAY.size(), 1u);
  last->dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, 27, gui::ModControl));
  EXPECT_FALSE(last->destroyed());
  last->dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, 27, gui::ModNone));
  EXPECT_TRUE(last->destroyed());
}

// ---------------------------------------------------------------- the company's variables

TEST_F(MailQueues, TheCompanysVariablesComeFromTheCurrentCompany) {
  app::install_mail_services();
  auto company = rt::make_ref<app::CURCOMPANYCLASS>();
  company->INIT();
  company->NAME = "KAVYADHARA PHARMA";
  company->SIGNAUTH = "R. KULKARNI";
  company->MOBILE = "98450 12345";
  company->ADDRESS1 = "12 MG Road";
  app::set_current_company(company);
  const std::string body = mail::CREATEQUIMMESSAGE(
      "Yours,\r\n&mname\r\n&mSIGNAUTH (&mMobile)\r\n&MADDRESS1\r\n&CCOMPANY:NAME ", "", "", Date(), 0, Date());
  app::set_current_company({});
  mail::services().company_variables = nullptr;
  mail::services().queue_mail = nullptr;
  EXPECT_EQ(body, "Yours,\r\nKAVYADHARA PHARMA\r\nR. KULKARNI (98450 12345)\r\n12 MG Road\r\n&CCOMPANY:NAME\r\n");
}

// ---------------------------------------------------------------- by name

TEST_F(MailQueues, TheMenusWindowsOpenByTheirNames) {
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, {});
  for (const char* name : {"MAILSCHEDULARBROWSER", "MAILSCHEDULAR", "MAILSETUP", "SMSSETUP", "SENDMAILSMSWIN"}) {
    rt::Ref<gui::Window> w = app::create_window_by_name(Symbol(name), owner);
    ASSERT_TRUE(w) << name;
    EXPECT_FALSE(w->destroyed()) << name;
    w->DESTROY();
  }
  EXPECT_NE(app::not_creatable_by_name(Symbol("MAILMESSAGEWIN")), nullptr);
  owner->DESTROY();
}
