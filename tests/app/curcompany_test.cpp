#include "app/curcompany.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/appid.h"
#include "app/globalconst.h"
#include "company/company.h"
#include "data/dbfcreate.h"
#include "data/nodetable.h"
#include "data/trnlog.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/passworddlg.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/tablestate.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using app::CURCOMPANYCLASS;
using rt::Date;
using rt::Symbol;
using rt::Usual;

class CurrentCompany : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = rt::settings().default_dir;
    old_prog_ = util::program_dir();
    app::set_lock_folder(locks_.path());
    id_ = rt::make_ref<app::APPLICATIONID>();
    id_->EXECUTABLEDIR(prog_.path());
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>(id_);
    global_->date("CURRENTDATE", Date::from_ymd(2013, 10, 7));
    settings::set_globalconst(global_);
    rt::settings().default_dir = prog_.path();
    std::filesystem::create_directory(prog_.file("COMP1"));
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<company::COMPANY>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
    add("C1", "First Pharma", "COMP1", "oper", "boss");
    add("C2", "Open Traders", "COMP1", "", "");
    // The company's transaction log.
    rt::settings().default_dir = prog_.file("COMP1");
    auto log = data::open_table<data::TRNLOG>(closed);
    ASSERT_TRUE(data::DBFCREATE(*log));
    ASSERT_TRUE(data::CREATEALLINDEX(*log));
    rt::settings().default_dir = prog_.path();
    util::services().password_dialog = [this](std::string_view first, std::string_view second, const Usual&,
                                              std::string_view) {
      // The dialog matches as GETPWD's prompt does.
      if (company::constant_time_equal(typed_, first)) return 1;
      if (company::constant_time_equal(typed_, second)) return 2;
      return 0;
    };
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    util::services().password_dialog = nullptr;
    app::set_current_company({});
    settings::set_globalconst({});
    rt::settings().default_dir = old_dir_;
    util::set_program_dir(old_prog_);
    app::set_lock_folder("");
  }
  void add(const char* no, const char* name, const char* dir, const char* pwd, const char* super) {
    auto t = data::open_table<company::COMPANY>();
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("COISNO"), Usual(no));
    t->FIELDPUT(Usual("CONAME"), Usual(name));
    t->FIELDPUT(Usual("CODIR"), Usual(dir));
    t->FIELDPUT(Usual("COSTARTDT"), Usual(Date::from_ymd(2013, 4, 1)));
    t->FIELDPUT(Usual("COENDDT"), Usual(Date::from_ymd(2014, 3, 31)));
    t->FIELDPUT(Usual("COPASSWORD"), Usual(company::stored_password(pwd)));
    t->FIELDPUT(Usual("COSUPERPWD"), Usual(company::stored_password(super)));
    t->FIELDPUT(Usual("CORSTNO"), Usual("TIN 42"));
    t->FIELDPUT(Usual("CORSTDATE"), Usual(Date::from_ymd(2010, 5, 1)));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
  }
  int marks() {
    rt::SettingGuard g(&rt::RunSettings::default_dir, prog_.file("COMP1"));
    auto log = data::open_table<data::TRNLOG>();
    int n = 0;
    for (log->GOTOP(); !log->EOF_(); log->SKIP()) ++n;
    return n;
  }
  bool global_logic(const char* f) { return global_->get(Symbol(f)).as_logic(); }

  test::TempDir prog_{"i7prog"};
  test::TempDir locks_{"i7locks"};
  rt::Ref<app::APPLICATIONID> id_;
  rt::Ref<app::GLOBALCONSTCLASS> global_;
  std::string old_dir_, old_prog_;
  std::string typed_;
};

TEST_F(CurrentCompany, PasswordsDecideTheRights) {
  CURCOMPANYCLASS& c = app::current_company();
  util::BoxRecorder boxes;
  ASSERT_TRUE(c.UPDATE("c1"));  // the number in any case
  EXPECT_EQ(c.NAME.substr(0, 12), "First Pharma");
  EXPECT_EQ(c.DIR, "COMP1");

  typed_ = "WRONG   ";
  EXPECT_FALSE(c.SETASCURRENT(Usual(), Usual(), true));
  EXPECT_EQ(c.ISNO, "     ");  // reset
  EXPECT_EQ(rt::settings().default_dir, prog_.path());

  ASSERT_TRUE(c.UPDATE("C1"));
  typed_ = "OPER    ";
  int restored = 0;
  Usual block(rt::make_block([&restored](std::span<const Usual>) {
    ++restored;
    return Usual(true);
  }));
  std::string caption;
  app::shell_hooks().set_caption = [&caption](const std::string& t) { caption = t; };
  ASSERT_TRUE(c.SETASCURRENT(Usual(), block, true));
  app::shell_hooks() = {};
  EXPECT_EQ(restored, 1);
  EXPECT_FALSE(global_logic("SUPERPWD"));
  EXPECT_FALSE(global_logic("ALLOWALL"));
  EXPECT_EQ(std::filesystem::path(rt::settings().default_dir), std::filesystem::path(prog_.file("COMP1")));
  EXPECT_EQ(global_->date("STARTFY"), Date::from_ymd(2013, 4, 1));
  EXPECT_EQ(global_->date("STMTDATE"), Date::from_ymd(2013, 10, 7));
  EXPECT_EQ(id_->CODIR, "COMP1");
  EXPECT_FALSE(id_->DISPLAYQUIMSCREEN);
  EXPECT_NE(caption.find("First Pharma"), std::string::npos);
  EXPECT_NE(caption.find("  Date : 07/10/13 * 13-14"), std::string::npos);

  // Again without asking: the kept answer decides. (Leaving a company
  // removes its start mark first, as the company change does.)
  app::UPDATELOG(true);
  ASSERT_TRUE(c.SETASCURRENT(Usual(), Usual(), false));
  EXPECT_FALSE(global_logic("SUPERPWD"));

  // Another company loaded: the kept password is gone, the open company has
  // none and a working date outside its year gives the year's last day.
  global_->date("CURRENTDATE", Date::from_ymd(2015, 1, 1));
  app::UPDATELOG(true);
  ASSERT_TRUE(c.UPDATE("C2"));
  EXPECT_FALSE(c.has_entered_password());
  ASSERT_TRUE(c.SETASCURRENT(Usual(), Usual(), true));
  EXPECT_TRUE(global_logic("SUPERPWD"));
  EXPECT_EQ(global_->date("TDATE"), Date::from_ymd(2014, 3, 31));
  for (const auto& b : boxes.boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_FALSE(c.UPDATE("NONE"));
  EXPECT_EQ(c.ISNO, "     ");
}

TEST(CompanyRights, ABlankAnswerIsOnlyTheBlankOperatorPassword) {
  using app::CompanyRights;
  const std::string none(8, ' ');
  struct Case {
    const char* answer;
    const char* super;
    const char* oper;
    CompanyRights rights;
  } cases[] = {
      {"        ", "        ", "        ", CompanyRights::Supervisor},  // no password at all
      {"", "        ", "        ", CompanyRights::Supervisor},
      {"        ", "        ", "OPER    ", CompanyRights::Refused},  // given up: not the blank supervisor
      {"OPER    ", "        ", "OPER    ", CompanyRights::Operator},
      {"        ", "BOSS    ", "        ", CompanyRights::Operator},  // operators need no password
      {"BOSS    ", "BOSS    ", "        ", CompanyRights::Supervisor},
      {"        ", "BOSS    ", "OPER    ", CompanyRights::Refused},
      {"OPER    ", "BOSS    ", "OPER    ", CompanyRights::Operator},
      {"BOSS    ", "BOSS    ", "OPER    ", CompanyRights::Supervisor},
      {"WRONG   ", "BOSS    ", "OPER    ", CompanyRights::Refused},
      {"SAME    ", "SAME    ", "SAME    ", CompanyRights::Supervisor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("answer '") + c.answer + "' super '" + c.super + "' operator '" + c.oper + "'");
    EXPECT_EQ(app::company_rights(c.answer, c.super, c.oper), c.rights);
  }
}

TEST_F(CurrentCompany, GivingUpTheOperatorPromptOpensNothing) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  ui::install_password_dialog();
  add("C3", "Counter Only", "COMP1", "oper", "");
  CURCOMPANYCLASS& c = app::current_company();
  global_->set(Symbol("SUPERPWD"), Usual(false));

  // Quit and Enter on an empty prompt both give up: the company stays closed.
  ASSERT_TRUE(c.UPDATE("C3"));
  host.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("QUIT");
    return Usual();
  });
  EXPECT_FALSE(c.SETASCURRENT(Usual(), Usual(), true));
  EXPECT_EQ(c.ISNO, "     ");
  ASSERT_TRUE(c.UPDATE("C3"));
  host.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("OK");
    return Usual();
  });
  EXPECT_FALSE(c.SETASCURRENT(Usual(), Usual(), true));
  EXPECT_FALSE(global_logic("SUPERPWD"));
  EXPECT_EQ(rt::settings().default_dir, prog_.path());
  EXPECT_EQ(marks(), 0);

  // The operator password opens it with operator rights only.
  ASSERT_TRUE(c.UPDATE("C3"));
  host.answer_modal([](gui::Window& w) {
    gui::Driver(w).type("MPASSWORD", "oper").click("OK");
    return Usual();
  });
  ASSERT_TRUE(c.SETASCURRENT(Usual(), Usual(), true));
  EXPECT_FALSE(global_logic("SUPERPWD"));
  EXPECT_FALSE(global_logic("ALLOWALL"));
  // Made current again without asking: still no more than operator rights.
  app::UPDATELOG(true);
  ASSERT_TRUE(c.SETASCURRENT(Usual(), Usual(), false));
  EXPECT_FALSE(global_logic("ALLOWALL"));
}

TEST_F(CurrentCompany, StartMarksBelongToTheirStation) {
  CURCOMPANYCLASS& c = app::current_company();
  util::BoxRecorder boxes;
  ASSERT_TRUE(c.UPDATE("C2"));
  ASSERT_TRUE(c.SETASCURRENT(Usual(), Usual(), true));
  EXPECT_EQ(marks(), 1);
  EXPECT_TRUE(boxes.boxes().empty());
  {
    auto log = data::open_table<data::TRNLOG>();
    log->GOTOP();
    EXPECT_EQ(log->FIELDGET(Usual("TLTRNID")).str(), "1COMP1    ");
    EXPECT_EQ(log->FIELDGET(Usual("TLSEQNO")).str(), "999999" + data::machine_id().substr(1));
    EXPECT_EQ(log->FIELDGET(Usual("TLDESC1")).str().substr(0, 12), "Normal Start");
    EXPECT_EQ(log->FIELDGET(Usual("TLDATE")).as_date(), Date::from_ymd(2013, 10, 7));
  }
  // Another station's mark is not this station's abnormal end.
  {
    auto log = data::open_table<data::TRNLOG>();
    ASSERT_TRUE(log->APPEND());
    log->FIELDPUT(Usual("TLTRNID"), Usual("1COMP1"));
    log->FIELDPUT(Usual("TLSEQNO"), Usual("999999OTHERSTATION"));
    log->FIELDPUT(Usual("TLISEQNO"), Usual("99"));
    log->FIELDPUT(Usual("TLDATE"), Usual(Date::from_ymd(2013, 10, 1)));
    ASSERT_TRUE(log->COMMITANDUNLOCK());
  }
  // This run's mark still there: the last run did not end cleanly.
  EXPECT_TRUE(app::UPDATELOG());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Abnormal Shut Down");
  EXPECT_EQ(boxes.boxes()[0].text,
            "Abnormal Shut Down on 07/10/13 You May Face Problem\r\nPlease Check Transections of 07/10/13");
  EXPECT_EQ(marks(), 2);
  // A clean close removes only this station's mark; the next start shows nothing.
  EXPECT_TRUE(app::UPDATELOG(true));
  EXPECT_EQ(marks(), 1);
  EXPECT_TRUE(app::UPDATELOG());
  EXPECT_EQ(boxes.boxes().size(), 1u);
  // A company without a log is still handled.
  rt::SettingGuard g(&rt::RunSettings::default_dir, prog_.path());
  EXPECT_FALSE(app::UPDATELOG());
}

TEST_F(CurrentCompany, AFolderHeldByAnotherCopyIsRefused) {
  util::BoxRecorder boxes;
  auto other = rt::make_ref<app::APPLICATIONID>();
  other->EXECUTABLEDIR(prog_.path());
  ASSERT_FALSE(other->ALREADYRUNNINGINDIRECTORY(false, id_->ADDEXECPATH("COMP1")));
  CURCOMPANYCLASS& c = app::current_company();
  ASSERT_TRUE(c.UPDATE("C2"));
  id_->CODIR = "COMP1";  // started with /D COMP1
  EXPECT_FALSE(c.SETASCURRENT(Usual(), Usual(), true));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Already running in the company");
  EXPECT_EQ(rt::settings().default_dir, prog_.path());
  EXPECT_EQ(marks(), 0);
}

TEST_F(CurrentCompany, PrintVariablesOfACompany) {
  CURCOMPANYCLASS& c = app::current_company();
  ASSERT_TRUE(c.UPDATE("C1"));
  c.GETCOMP();
  EXPECT_EQ(rt::memvar::get(Symbol("MRSTNO")).str(), "TIN 42 Dt. 01/05/10");
  c.GETCOMP("C2");
  EXPECT_EQ(rt::memvar::get(Symbol("MNAME")).str().substr(0, 12), "Open Traders");
  c.GETCOMP("XX");
  EXPECT_EQ(rt::memvar::get(Symbol("MNAME")).str(), "");
  EXPECT_EQ(rt::memvar::get(Symbol("MRSTNO")).str(), "");
}

TEST(CompanyDir, Normalised) {
  std::string old = util::program_dir();
  util::set_program_dir("/srv/quim");
  EXPECT_EQ(app::normalise_company_dir("C:DATA"), "C:\\srv\\quim\\DATA");
  EXPECT_EQ(app::normalise_company_dir("COMP1."), "COMP1");
  EXPECT_EQ(app::normalise_company_dir("\\DATA", "D:"), "D:\\DATA");
  EXPECT_EQ(app::normalise_company_dir("C:\\DATA"), "C:\\DATA");
  util::set_program_dir(old);
  EXPECT_EQ(CURCOMPANYCLASS::year_end(Date::from_ymd(2015, 4, 1)), Date::from_ymd(2016, 3, 31));
  EXPECT_EQ(CURCOMPANYCLASS::year_end(Date::from_ymd(2013, 4, 1)), Date::from_ymd(2014, 3, 31));
}

}  // namespace
