#include "data/praxconst.h"
#include "data/repconst.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../settings/fixture.h"
#include "data/settings_store.h"
#include "platform/runtime/memvar.h"
#include "settings/params.h"
#include "settings/praxparams.h"
#include "settings/repparams.h"
#include "util/dates.h"
#include "util/memfile.h"
#include "util/scramble.h"
#include "util/strings.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using quim::settings::testing::SettingsTest;
using rt::Array;
using rt::Symbol;
using rt::Usual;

// A company folder as the default folder, and a global constants object that
// holds every accounting constant (at a value no default has, so a test sees
// what a load put there).
class PraxStore : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    dir_ = fs::temp_directory_path() / ("quim_prax_" + std::to_string(::getpid()) + "_" + std::to_string(++count_));
    fs::create_directories(dir_);
    guard_.emplace(&rt::RunSettings::default_dir, dir_.string() + "/");
    server_services().error_log = [this](std::string_view l) { log.emplace_back(l); };
    // A short real wait, so that two processes taking turns at a lock meet.
    server_services().lock_pause = [](std::chrono::milliseconds) { ::usleep(20000); };
    for (const settings::PraxDef& d : settings::prax_params()) global->values[Symbol(d.field)] = stale(d);
    global->values[Symbol("CURRENTDATE")] = Usual(rt::Date::from_ymd(2007, 3, 1));
    global->values[Symbol("F2PRINTERPORT")] = Usual("");
    for (const settings::RepDef& d : settings::report_params())
      if (d.type == 'L') global->values[Symbol(d.field)] = Usual(!d.flag_default);
  }
  void TearDown() override {
    server_services().error_log = nullptr;
    server_services().lock_pause = nullptr;
    rt::memvar::release_all();
    guard_.reset();
    fs::remove_all(dir_);
    SettingsTest::TearDown();
  }
  // A value of the field's kind that is no default: what "the previous
  // company" left behind.
  static Usual stale(const settings::PraxDef& d) {
    switch (d.kind) {
      case settings::FieldKind::Logical: return Usual(d.default_text != "T");
      case settings::FieldKind::Date: return Usual(rt::Date::from_ymd(1999, 9, 9));
      case settings::FieldKind::Text: return Usual("OLD");
      default: return Usual(4321);
    }
  }
  void set(const char* field, Usual v) { global->values[Symbol(field)] = std::move(v); }

  bool exists(const std::string& name) const { return fs::exists(dir_ / name); }
  std::string bytes(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Rows {code, name, plain value} appended through the table class.
  void make_params(const std::vector<std::vector<std::string>>& rows) {
    rt::Ref<VXPARAM> t = open_param_table(true);
    ASSERT_TRUE(t->USED());
    for (const auto& r : rows) {
      std::string name = r[1];
      name.resize(50, ' ');
      ASSERT_TRUE(t->append(settings::ParamRecord{"PRAX.DBF", r[0], name, util::ENCRYPT2(r[2], true)}));
    }
    t->CLOSE();
  }
  // Every row as "code|NAME" -> plain values in record order.
  std::map<std::string, std::vector<std::string>> table() {
    std::map<std::string, std::vector<std::string>> out;
    rt::Ref<VXPARAM> t = open_param_table();
    if (!t->USED()) return out;
    t->SETORDER(Usual(0));
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      settings::ParamRecord r = t->current();
      out[r.PPCODE + "|" + util::trim(r.PNAME)].push_back(settings::unscramble_param(r.PVALUE));
    }
    t->CLOSE();
    return out;
  }
  std::string stored(const std::string& name, const std::string& code = " ") {
    auto rows = table();
    auto it = rows.find(code + "|" + name);
    return it == rows.end() || it->second.empty() ? std::string("<none>") : it->second.front();
  }

  static inline int count_ = 0;
  fs::path dir_;
  std::optional<rt::SettingGuard<std::string>> guard_;
  std::vector<std::string> log;
};

TEST_F(PraxStore, ValuesComeBackAsTheyWereStoredKindByKind) {
  set("SHOWCASHBOOK", Usual(true));
  set("TAXRATE12", Usual(12.5));
  set("CASH", Usual("CASH   "));
  set("LOCKDATE", Usual(rt::Date()));
  set("SDATE", Usual(rt::Date::from_ymd(2007, 4, 1)));
  set("CLSTKSNO", Usual(21));
  set("UNDERCHAR", Usual(std::string(1, '\xC4')));
  set("PRNSETUPSTR", Usual("\x1B@"));
  set("PRINTMODE", Usual("S"));
  set("LUSEDOTMATRIX", Usual(false));
  set("IDATE", Usual(rt::Date::from_ymd(2007, 5, 5)));
  ASSERT_TRUE(SAVEPRAXPARAM());
  EXPECT_EQ(stored("SHOWCASHBOOK"), "T");
  EXPECT_EQ(stored("LUSEDOTMATRIX"), "F");  // the row name is stored in upper case
  EXPECT_EQ(stored("_PRINTMODE"), "S");     // a printer text keeps its text
  EXPECT_EQ(table().size(), settings::prax_params().size());

  for (const settings::PraxDef& d : settings::prax_params()) global->values[Symbol(d.field)] = stale(d);
  ASSERT_TRUE(GETPRAXPARAM());
  EXPECT_TRUE(g("SHOWCASHBOOK").as_logic());
  EXPECT_DOUBLE_EQ(g("TAXRATE12").as_double(), 12.5);
  EXPECT_EQ(g("CASH").str(), "CASH");  // trailing blanks are not kept
  EXPECT_TRUE(g("LOCKDATE").as_date().empty());
  EXPECT_EQ(g("SDATE").as_date(), rt::Date::from_ymd(2007, 4, 1));
  EXPECT_EQ(g("CLSTKSNO").as_long(), 21);
  EXPECT_EQ(g("UNDERCHAR").str(), std::string(1, '\xC4'));
  EXPECT_EQ(g("PRNSETUPSTR").str(), "\x1B@");
  EXPECT_EQ(g("PRINTMODE").str(), "S");
  EXPECT_FALSE(g("LUSEDOTMATRIX").as_logic());
  EXPECT_EQ(g("IDATE").as_date(), rt::Date::from_ymd(1999, 9, 9));  // stored, never loaded
  EXPECT_TRUE(log.empty());
}

TEST_F(PraxStore, ARowIsFoundOnlyByItsWholeKey) {
  // "TXRATE12" begins with "TXRATE1"; another principal's "TXRATE1" has code 2.
  make_params({{" ", "TXRATE12", "18"}, {"2", "TXRATE1", "99"}, {"2", "CASH", "BANK"}});
  ASSERT_TRUE(GETPRAXPARAM());
  EXPECT_DOUBLE_EQ(g("TAXRATE12").as_double(), 18);
  EXPECT_DOUBLE_EQ(g("TAXRATE1").as_double(), 1);  // its default, not 18 nor 99
  EXPECT_EQ(g("CASH").str(), "CASH   ");          // another principal's row is not this group's

  set("TAXRATE1", Usual(2.0));
  ASSERT_TRUE(SAVEPRAXPARAM());
  EXPECT_DOUBLE_EQ(util::read_number(stored("TXRATE1")), 2);
  EXPECT_EQ(stored("TXRATE12"), "18");
  EXPECT_EQ(stored("TXRATE1", "2"), "99");
}

TEST_F(PraxStore, LoadingResetsWhatTheCompanyDoesNotStoreAndWritesNothing) {
  // The previous company left its values in every field. This one stores
  // its cash account, and its company constants carry a stock-quantity
  // width, which stands in for the missing accounting row.
  make_params({{" ", "CASH", "CASHA"}, {"1", "STQTYWIDTH", "9"}, {"1", "BHNOWIDTH", "12"}, {" ", "BHNOWIDTH", "10"}});
  const std::string before = bytes("VXPARAM.DBF");
  RESPRAXCONST();
  EXPECT_EQ(bytes("VXPARAM.DBF"), before);
  EXPECT_EQ(g("CASH").str(), "CASHA");
  EXPECT_EQ(g("STQTYWIDTH").as_long(), 9);
  EXPECT_EQ(g("BHNOWIDTH").as_long(), 12);  // the company-side copy wins
  struct Case {
    const char* field;
    Usual value;
  };
  const Case defaults[] = {{"SOUND", Usual("ON ")},        {"MSG_TIME", Usual(5)},
                           {"SUSOB", Usual("ZZZZZZZ")},    {"CLSTKSNO", Usual(15)},
                           {"EXPSNO", Usual(16)},          {"REBATEAC", Usual("REBATE ")},
                           {"LASTYEARCOIS", Usual("     ")}, {"DIRECTADDMODE", Usual(true)},
                           {"PRINTERCOL", Usual(132)},     {"INTRATE", Usual(24)},
                           {"COMMODITY", Usual("Drugs and Medicines")}, {"PARTYNAMEWIDTH", Usual(35)},
                           {"USERCODEASMACHINEID", Usual(false)},       {"UNDERCHAR", Usual("\xC4")}};
  for (const Case& c : defaults) {
    SCOPED_TRACE(c.field);
    const Usual v = g(c.field);
    if (c.value.is_number())
      EXPECT_DOUBLE_EQ(v.as_double(), c.value.as_double());
    else if (c.value.is_logic())
      EXPECT_EQ(v.as_logic(), c.value.as_logic());
    else
      EXPECT_EQ(v.str(), c.value.str());
  }
  EXPECT_TRUE(g("LOCKDATE").as_date().empty());
}

TEST_F(PraxStore, AFolderWithoutTheTableLoadsDefaultsAndCreatesNothing) {
  ASSERT_TRUE(GETPRAXPARAM());
  EXPECT_FALSE(exists("VXPARAM.DBF"));
  EXPECT_EQ(g("CASH").str(), "CASH   ");
  EXPECT_EQ(g("HELPFILE").str(), "PRAX\\READ.ME        ");
}

// The start of the year a company keeps no value for is a day of its own
// books, so its heading names its year: the clock's day inside them, else
// the books' nearer end.
TEST_F(PraxStore, AYearStartNotStoredIsADayOfTheCompanysBooks) {
  const rt::Date today = rt::Date::today();
  const int y = today.year();
  struct Case {
    rt::Date from, upto, expected;
  };
  const Case cases[] = {
      {rt::Date::from_ymd(y - 3, 4, 1), rt::Date::from_ymd(y - 2, 3, 31), rt::Date::from_ymd(y - 2, 3, 31)},
      {rt::Date::from_ymd(y + 2, 4, 1), rt::Date::from_ymd(y + 3, 3, 31), rt::Date::from_ymd(y + 2, 4, 1)},
      {rt::Date::from_ymd(y - 1, 1, 1), rt::Date::from_ymd(y + 1, 12, 31), today},
      // No books known: the clock's day.
      {rt::Date(), rt::Date(), today},
  };
  const util::WorkingDates was = util::working_dates();
  for (const Case& c : cases) {
    // The company's books, as opening it sets them.
    util::working_dates().STARTFY = c.from;
    util::working_dates().ENDFY = c.upto;
    ASSERT_TRUE(GETPRAXPARAM());
    EXPECT_EQ(g("SDATE").as_date(), c.expected) << c.from.dtoc() << "-" << c.upto.dtoc();
  }
  util::working_dates() = was;
}

TEST_F(PraxStore, EveryMissingRowIsAppendedWhetherTheTableIsNewEmptyOrFilled) {
  const std::size_t all = settings::prax_params().size();
  {  // new: created and filled
    Array rows;
    ASSERT_TRUE(UPDATEPRAXPARAMETERS(rows));
    EXPECT_EQ(rows.size(), all);
    EXPECT_EQ(table().size(), all);
  }
  fs::remove(dir_ / "VXPARAM.DBF");
  fs::remove(dir_ / "VXPARAM.CDX");
  {  // there but empty
    make_params({});
    ASSERT_TRUE(SAVEPRAXPARAM());
    EXPECT_EQ(table().size(), all);
  }
  fs::remove(dir_ / "VXPARAM.DBF");
  fs::remove(dir_ / "VXPARAM.CDX");
  {  // filled with some rows; no write asked: found rows stay, the missing ones come
    make_params({{" ", "CLSTKSNO", "4321"}, {"1", "EXPSNO", "55"}});
    set("CLSTKSNO", Usual(33));
    set("EXPSNO", Usual(44));
    Array rows = settings::PRAXTABARRAY();
    ASSERT_TRUE(UPDATEPRAXPARAMETERS(rows, false));
    EXPECT_EQ(stored("CLSTKSNO"), "4321");
    EXPECT_EQ(stored("EXPSNO"), "44");
    EXPECT_EQ(stored("EXPSNO", "1"), "55");
    for (const Usual& r : rows.items()) {
      const Array row = r.as_array();
      if (row[1].str() == "CLSTKSNO") EXPECT_EQ(row[4].str(), "4321");  // the text stored before
      if (row[1].str() == "EXPSNO") EXPECT_EQ(row[4].str(), "44");      // the text written
    }
  }
  EXPECT_EQ(table().size(), all + 1);
}

TEST_F(PraxStore, TheOlderFileIsStoredBeforeItGoesAndIgnoredOnceTheTableExists) {
  {
    rt::memvar::PrivateFrame frame;
    rt::memvar::declare_private(Symbol("MCONST13"), Usual("BANK"));
    rt::memvar::declare_private(Symbol("MCONST15"), Usual(0));  // 0 gives the default 15
    rt::memvar::declare_private(Symbol("MCONST18"), Usual(rt::Date::from_ymd(2007, 1, 1)));
    rt::memvar::declare_private(Symbol("MCONST20"), Usual(30));
    rt::memvar::declare_private(Symbol("MCONST35"), Usual("RB"));
    rt::memvar::declare_private(Symbol("MCONST80"), Usual(7));  // not a text
    rt::memvar::declare_private(Symbol("MCONST56"), Usual(13.5));
    util::_MEMSAVE("WINPRAX.DBF", "MCONST*", true);
  }
  ASSERT_TRUE(exists("WINPRAX.DBF"));
  set("REBATEAC", Usual(""));
  RESPRAXCONST();
  EXPECT_EQ(g("CASH").str(), "BANK   ");
  EXPECT_EQ(g("CLSTKSNO").as_long(), 15);
  EXPECT_EQ(g("OPSTKSNO").as_long(), 14);  // missing
  // 1 January + 30 days is before 1 March: the lock date follows the working date.
  EXPECT_EQ(g("LOCKDATE").as_date(), rt::Date::from_ymd(2007, 1, 30));
  EXPECT_EQ(g("REBATEAC").str(), "RB     ");
  EXPECT_EQ(g("DELLPTPORT").str(), std::string(80, ' '));
  EXPECT_DOUBLE_EQ(g("TAXRATE12").as_double(), 13.5);
  EXPECT_EQ(g("SOUND").str(), "ON ");  // not in the older file: its default
  EXPECT_FALSE(exists("WINPRAX.DBF"));
  EXPECT_EQ(stored("CASH"), "BANK");
  EXPECT_EQ(stored("LOCKDATE"), rt::Date::from_ymd(2007, 1, 30).dtoc());

  // With the table there, an older file is left alone and the table read.
  {
    rt::memvar::PrivateFrame frame;
    rt::memvar::declare_private(Symbol("MCONST13"), Usual("OTHER"));
    util::_MEMSAVE("WINPRAX.DBF", "MCONST*", true);
  }
  RESPRAXCONST();
  EXPECT_EQ(g("CASH").str(), "BANK");
  EXPECT_TRUE(exists("WINPRAX.DBF"));
}

TEST_F(PraxStore, ADamagedOlderFileIsKeptAndNothingIsStored) {
  std::ofstream(dir_ / "WINPRAX.DBF", std::ios::binary) << std::string("\x01\x02garbage", 9);
  RESPRAXCONST();
  EXPECT_TRUE(exists("WINPRAX.DBF"));
  EXPECT_FALSE(exists("VXPARAM.DBF"));
}

TEST_F(PraxStore, TheSeventeenSharedConstantsGoToTheCurrentPrincipalOnly) {
  make_params({{"1", "GPCDWIDTH", "5"}, {"2", "GPCDWIDTH", "6"}});
  set("GPCDWIDTH", Usual(7));
  ASSERT_TRUE(INITVXPRAXVAR());
  EXPECT_EQ(g("GPCDWIDTH").as_long(), 5);
  EXPECT_EQ(stored("GPCDWIDTH", "1"), "5");  // reading writes nothing

  set("REBATEAC", Usual("RBT2"));
  ASSERT_TRUE(SAVEPRAXCONST());
  EXPECT_EQ(stored("REBATEAC", "1"), "RBT2");
  EXPECT_EQ(stored("REBATEAC"), "RBT2");
  EXPECT_EQ(stored("GPCDWIDTH", "2"), "6");
}

TEST_F(PraxStore, TwoProcessesSavingTogetherLeaveOneWholeRowPerConstant) {
  ASSERT_TRUE(SAVEPRAXPARAM());  // the rows exist; both only replace values
  std::vector<pid_t> children;
  for (int who = 1; who <= 2; ++who) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int i = 0; i < 15 && ok; ++i) {
        set("CASH", Usual(who == 1 ? "ONE" : "TWO"));
        set("CLSTKSNO", Usual(who * 100 + i));
        ok = SAVEPRAXPARAM();
      }
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto rows = table();
  EXPECT_EQ(rows.size(), settings::prax_params().size());
  for (const auto& [key, values] : rows) EXPECT_EQ(values.size(), 1u) << key;
  const std::set<std::string> cash{"ONE", "TWO"};
  EXPECT_TRUE(cash.count(stored("CASH"))) << stored("CASH");
  const std::string last = stored("CLSTKSNO");
  EXPECT_TRUE(last == "114" || last == "214") << last;
}

// ---------------------------------------------------------------- report constants

TEST_F(PraxStore, ReportConstantsLoadTheCompanysRowsAndStartingValuesForTheRest) {
  // The previous company left its choices in both objects.
  sys->REPPRODLISTOPT = "GEN";
  sys->REPUSERRATEPROMPT = "OLD";
  sys->LESSDISC = false;
  // "REPUSERRTCB" begins with "REPUSERRT"; principal 2's rows are not this company's.
  make_params({{"1", "REPCULSTOPT", "AR"},
               {"1", "INCLCHLNQTY", "F"},
               {"1", "REPUSERRTCB", "PTR*1.1"},
               {"2", "ADDTAX", "T"},
               {"1", "LESSRTN", "t"}});
  const std::string before = bytes("VXPARAM.DBF");
  ASSERT_TRUE(RESVXREPCONST());
  EXPECT_EQ(bytes("VXPARAM.DBF"), before);  // loading writes nothing
  EXPECT_EQ(sys->REPCUSTLISTOPT, "AR");
  EXPECT_EQ(sys->REPPRODLISTOPT, "ATT");
  EXPECT_EQ(sys->REPUSERRATEPROMPT, "");
  EXPECT_EQ(sys->REPUSERRATECB, "PTR*1.1");
  struct Flag {
    const char* field;
    bool on;
  };
  const Flag flags[] = {{"INCLCHLNQTY", false}, {"INCLFREEQTY", true}, {"ADDTAX", false},
                        {"LESSRTN", false},     {"LESSDISC", true},    {"NILTRANPROD", false}};
  for (const Flag& f : flags) {
    SCOPED_TRACE(f.field);
    EXPECT_EQ(g(f.field).as_logic(), f.on);
    EXPECT_EQ(sys->get(Symbol(f.field)).as_logic(), f.on);
  }
}

TEST_F(PraxStore, ReportRowsAreAppendedOnceAndStoredUnderThePrincipalCode) {
  make_params({{"1", "MULTIPCOMP", "F"}});
  vx->PCOMP = "B";  // one principal only: its rows carry the code 1
  sys->REPCUSTLISTOPT = "SN";
  Array rows;
  ASSERT_TRUE(UPDATEREPPARAMETERS(rows));
  EXPECT_EQ(rows.size(), 17u);
  EXPECT_EQ(stored("REPCULSTOPT", "1"), "SN");
  EXPECT_EQ(stored("LESSDISC", "1"), "F");  // the fixture's flags are the opposite of the defaults
  const std::string after_first = bytes("VXPARAM.DBF");

  sys->REPCUSTLISTOPT = "RG";
  Array again = settings::REPORTTABARRAY();
  ASSERT_TRUE(UPDATEREPPARAMETERS(again));  // looked up only
  EXPECT_EQ(bytes("VXPARAM.DBF"), after_first);
  EXPECT_EQ(again[1].as_array()[4].str(), "SN");

  ASSERT_TRUE(UPDATEREPPARAMETERS(again, true));
  EXPECT_EQ(stored("REPCULSTOPT", "1"), "RG");
  EXPECT_EQ(table().size(), 18u);
}

}  // namespace
