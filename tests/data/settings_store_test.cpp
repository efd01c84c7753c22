#include "data/settings_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../settings/fixture.h"
#include "platform/dbf/table.h"
#include "platform/os/file_io.h"
#include "platform/runtime/memvar.h"
#include "settings/params.h"
#include "settings/sysparams.h"
#include "support/fault_loop.h"
#include "util/dates.h"
#include "util/memfile.h"
#include "util/messages.h"
#include "util/scramble.h"
#include "util/strings.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::data;
using quim::settings::testing::SettingsTest;
using rt::Array;
using rt::Usual;

// A company folder as the default folder, with the services the store uses
// recorded: the error log, the settings dialog and the lock pause.
class StoreTest : public SettingsTest {
 protected:
  StoreTest()
      : dir_(fs::temp_directory_path() / ("quim_store_" + std::to_string(::getpid()) + "_" + std::to_string(++count_))),
        guard_(&rt::RunSettings::default_dir, (fs::create_directories(dir_), dir_.string() + "/")) {
    server_services().error_log = [this](std::string_view l) { log.emplace_back(l); };
    server_services().lock_pause = [](std::chrono::milliseconds) {};
    settings_store_services().settings_dialog = [this](const Usual& owner, bool start) {
      dialogs.push_back({owner.is_nil(), start});
      if (on_dialog) on_dialog();
      return dialog_answer;
    };
    util::working_dates().CURRENTDATE = rt::Date::from_ymd(2007, 4, 15);
  }
  ~StoreTest() override {
    server_services().error_log = nullptr;
    server_services().lock_pause = nullptr;
    settings_store_services().settings_dialog = nullptr;
    util::working_dates() = {};
    rt::memvar::release_all();
    fs::remove_all(dir_);
  }

  bool exists(const std::string& name) const { return fs::exists(dir_ / name); }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // The parameter table built through its class, rows {code, name, plain value}.
  void make_params(const std::vector<std::vector<std::string>>& rows) {
    bool created = false;
    rt::Ref<VXPARAM> t = open_param_table(true, &created);
    ASSERT_TRUE(t->USED());
    for (const auto& r : rows) {
      std::string name = r[1];
      name.resize(50, ' ');
      ASSERT_TRUE(t->append(settings::ParamRecord{"WVCONST.DBF", r[0], name, util::ENCRYPT2(r[2], true)}));
    }
    t->CLOSE();
  }
  // Plain values of a parameter's rows, in record order.
  std::vector<std::string> plain(const std::string& code, const std::string& name) {
    std::vector<std::string> out;
    rt::Ref<VXPARAM> t = open_param_table();
    if (!t->USED()) return out;
    t->SETORDER(Usual(0));
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      settings::ParamRecord r = t->current();
      if (util::trim(r.PPCODE) == code && util::trim(r.PNAME) == name)
        out.push_back(settings::unscramble_param(r.PVALUE));
    }
    t->CLOSE();
    return out;
  }
  std::int64_t rows() {
    rt::Ref<VXPARAM> t = open_param_table();
    return t->USED() ? t->LASTREC() : 0;
  }
  // The principal table: codes in record order, tag "PC_CD".
  void make_principals(const std::vector<std::string>& codes) {
    std::string path = dir_.string() + "/PCOMPANY.DBF";
    dbf::Table::create(path, Array{Usual(Array{"PCCODE", "C", 1, 0}), Usual(Array{"PCNAME", "C", 10, 0})});
    dbf::Table t;
    ASSERT_TRUE(t.open(path, {false, false, false}));
    for (const std::string& c : codes) {
      ASSERT_TRUE(t.append());
      t.field_put(1, Usual(c));
    }
    dbf::Table::OrderSpec spec;
    spec.tag = "PC_CD";
    spec.key = "PCCODE";
    spec.cdx_path = dir_.string() + "/PCOMPANY.CDX";
    t.create_order(spec);
    t.close();
  }

  static inline int count_ = 0;
  fs::path dir_;
  rt::SettingGuard<std::string> guard_;
  std::vector<std::string> log;
  std::vector<std::pair<bool, bool>> dialogs;  // {owner nil, start}
  bool dialog_answer = true;
  std::function<void()> on_dialog;
};

// Every field of `got` equals that of `want` (by value, or by trimmed text).
void expect_same_fields(settings::SYSCONSTCLASS& got, settings::SYSCONSTCLASS& want) {
  for (rt::Symbol s : settings::SYSCONSTCLASS::klass().ivars())
    EXPECT_TRUE(rt::same_value(got.get(s), want.get(s)) ||
                util::trim(got.get(s).to_text()) == util::trim(want.get(s).to_text()))
        << s.name() << ": " << got.get(s).to_text() << " vs " << want.get(s).to_text();
}

// ---------------------------------------------------------------- the table class

TEST_F(StoreTest, TableClassFindsOnlyWholeKeysAndKeepsScrambledBytes) {
  make_params({{"1", "ROUNDDTCR", "T"}, {"1", "MULTIPCOMP", "F"}, {"B", "EXPLIMIT", "7"}});
  ASSERT_TRUE(exists("VXPARAM.CDX"));
  rt::Ref<VXPARAM> t = open_param_table();
  ASSERT_TRUE(t->USED());
  EXPECT_FALSE(settings::seek_param(*t, "1", "ROUNDDT"));
  EXPECT_TRUE(settings::seek_param(*t, "1", "ROUNDDTCR"));
  EXPECT_TRUE(settings::seek_principal(*t, "B"));
  EXPECT_FALSE(settings::seek_principal(*t, "C"));
  t->CLOSE();

  // Bytes 128-255 of scrambled values survive a store and a load unchanged.
  std::string high = "\xE9t\xFC a\xB0 z";
  sys->STD_TXTYPE = high;
  sys->DEFLOCATION = "02";
  rt::Array rows = settings::DEFAULTTABARRAY();
  ASSERT_TRUE(UPDATESYSPARAMETERS(rows));
  EXPECT_EQ(plain("1", "STD_TXTYPE"), std::vector<std::string>{high});
  auto fresh = rt::make_ref<settings::SYSCONSTCLASS>();
  settings::set_sysconst(fresh);
  ASSERT_TRUE(RESVXPARAM());
  EXPECT_EQ(fresh->STD_TXTYPE, high);
  // Stored again unchanged: the rows keep their bytes.
  std::string before = read("VXPARAM.DBF");
  rt::Array again = settings::DEFAULTTABARRAY();
  ASSERT_TRUE(UPDATESYSPARAMETERS(again));
  EXPECT_EQ(read("VXPARAM.DBF"), before);
  // ROUNDDT was never mistaken for ROUNDDTCR.
  EXPECT_EQ(plain("1", "ROUNDDTCR"), std::vector<std::string>{"T"});
}

TEST_F(StoreTest, FixtureLoadsIntoTheSettingsObjects) {
  make_params({{"1", "MULTIPCOMP", "T"},
               {"1", "EXPLIMIT", "11"},
               {"B", "EXPLIMIT", "22"},
               {"B", "BHNOWIDTH", "12"},
               {"B", "TXRATE4", "5.5"},
               {"B", "MULTIGODOWN", "T"},
               {"B", "VATINVTXSEQNO", ""},
               {"B", "ROUNDDTCR", "15/04/07"},
               {"B", "SINVPDFOCUS", "C"}});
  write("BMSG.DBF", "Thank you");
  vx->PCOMP = "B";
  vx->WITHSTOCK = false;
  ASSERT_TRUE(RESVXPARAM());
  EXPECT_TRUE(sys->MULTIPCOMP);
  EXPECT_EQ(sys->EXPLIMIT, 22);
  EXPECT_EQ(sys->BHNOWIDTH, 12);
  EXPECT_EQ(g("BHNOWIDTH").as_long(), 12);
  EXPECT_DOUBLE_EQ(g("TAXRATE4").as_double(), 5.5);
  EXPECT_TRUE(sys->MULTISERIES);  // no row: follows MULTIGODOWN
  EXPECT_EQ(sys->VATINVTXSEQNO, "/SV0/SV1/SV2/SV3/");
  EXPECT_EQ(sys->ROUNDDT, settings::SYSCONSTCLASS().ROUNDDT);  // only ROUNDDTCR has a row
  EXPECT_EQ(sys->ROUNDDTCR, rt::Date::from_ymd(2007, 4, 15));
  EXPECT_TRUE(sys->ITEMBYCODE);
  EXPECT_EQ(sys->STD_MSG, "Thank you");
  EXPECT_TRUE(log.empty());
}

TEST_F(StoreTest, MissingMainRowLoadsPrincipalOneAndIsLogged) {
  make_params({{"1", "EXPLIMIT", "11"}, {"B", "EXPLIMIT", "22"}});
  fs::remove(dir_ / "VXPARAM.CDX");
  vx->PCOMP = "B";
  sys->MULTIPCOMP = true;
  ASSERT_TRUE(RESVXPARAM());
  EXPECT_TRUE(exists("VXPARAM.CDX"));  // the missing index is made before the first seek
  EXPECT_TRUE(sys->MULTIPCOMP);        // kept
  EXPECT_EQ(sys->EXPLIMIT, 11);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("1MULTIPCOMP"), std::string::npos);
}

// ---------------------------------------------------------------- round trips

TEST_F(StoreTest, DefaultsSurviveAFirstSaveAndALoad) {
  auto reference = rt::make_ref<settings::SYSCONSTCLASS>();
  reference->VATINVTXSEQNO = "/SV0/SV1/SV2/SV3/";  // an empty list loads as the default list
  reference->STD_MSG = std::string(80, ' ');       // no message text: 80 blanks with stock
  sys->STD_MSG = "";
  ASSERT_TRUE(SAVEVXCONST(true));
  EXPECT_TRUE(exists("WVCONST.DBF"));
  EXPECT_TRUE(exists("VXPARAM.CDX"));
  EXPECT_TRUE(exists("MSG.DBF"));
  EXPECT_TRUE(dialogs.empty());  // a fill never opens the dialog
  // The caller's rows and the gathered ones name the same parameters: each
  // is stored once.
  EXPECT_EQ(plain("1", "EXPLIMIT").size(), 1u);
  EXPECT_EQ(plain("1", "SCRATE").size(), 1u);

  auto fresh = rt::make_ref<settings::SYSCONSTCLASS>();
  fresh->EXPLIMIT = 1;
  fresh->MEDICAL = !fresh->MEDICAL;
  fresh->FIRSTLOTNO = settings::Decimal(5);
  settings::set_sysconst(fresh);
  vx->CUARRAY.add(Usual("X"));
  vx->REPSCISNO = 3;
  ASSERT_TRUE(RESVXCONST(true));
  expect_same_fields(*fresh, *reference);
  EXPECT_TRUE(vx->CUARRAY.empty());
  EXPECT_EQ(vx->REPSCISNO, 9u);

  // The company constants object round-trips through its defaults too.
  settings::VXCONSTCLASS fresh_vx;
  EXPECT_EQ(vx->PCOMP, fresh_vx.PCOMP);
  EXPECT_EQ(vx->CONSTDBF, fresh_vx.CONSTDBF);
  EXPECT_EQ(vx->REPSSCISNO, fresh_vx.REPSSCISNO);
}

TEST_F(StoreTest, ChangedValuesAreStoredAndLoadBack) {
  ASSERT_TRUE(SAVEVXCONST(true));
  sys->EXPLIMIT = 45;
  sys->DEFLOCATION = "07";
  sys->UPDATETAX = true;
  sys->SINVTYPE = "X";
  ASSERT_TRUE(SAVEVXPARAM());
  EXPECT_EQ(plain("1", "EXPLIMIT"), std::vector<std::string>{"45"});
  EXPECT_EQ(plain("1", "UPDATETAXTYPE"), std::vector<std::string>{"T"});
  auto fresh = rt::make_ref<settings::SYSCONSTCLASS>();
  settings::set_sysconst(fresh);
  ASSERT_TRUE(RESVXCONST(false));
  EXPECT_EQ(fresh->EXPLIMIT, 45);
  EXPECT_EQ(fresh->DEFLOCATION, "07");
  EXPECT_TRUE(fresh->UPDATETAX);
}

TEST_F(StoreTest, EachParameterIsStoredOnce) {
  // Keys of the whole table, PPCODE + PNAME, with how often each is there.
  auto keys = [this] {
    std::map<std::string, int> seen;
    rt::Ref<VXPARAM> t = open_param_table();
    if (!t->USED()) return seen;
    t->SETORDER(Usual(0));
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      settings::ParamRecord r = t->current();
      ++seen[util::trim(r.PPCODE) + util::trim(r.PNAME)];
    }
    t->CLOSE();
    return seen;
  };
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> before;  // rows put there first; none: no table
    bool table_before;
    int saves;
  };
  const Case cases[] = {
      {"new table", {}, false, 1},
      {"empty table", {}, true, 1},
      {"table missing some rows", {{"1", "MULTIPCOMP", "F"}, {"1", "EXPLIMIT", "11"}}, true, 1},
      {"company prepared twice", {}, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"VXPARAM.DBF", "VXPARAM.CDX", "WVCONST.DBF", "MSG.DBF"}) fs::remove(dir_ / f);
    if (c.table_before) make_params(c.before);
    sys->EXPLIMIT = 33;
    for (int i = 0; i < c.saves; ++i) {
      if (i > 0) ASSERT_TRUE(RESVXCONST(true));
      ASSERT_TRUE(SAVEVXCONST(true));
    }
    std::map<std::string, int> seen = keys();
    EXPECT_EQ(static_cast<std::int64_t>(seen.size()), rows());
    for (const auto& [key, n] : seen) EXPECT_EQ(n, 1) << key;
    // Every parameter of the principal is there, holding the value saved.
    for (const settings::ParamDef& def : settings::all_params())
      EXPECT_EQ(seen.count("1" + std::string(def.name)), 1u) << def.name;
    EXPECT_EQ(plain("1", "EXPLIMIT"), std::vector<std::string>{"33"});
    EXPECT_TRUE(log.empty());
  }
}

TEST_F(StoreTest, RowsStoredTwiceBeforeKeepTheFirstInUse) {
  make_params({{"1", "MULTIPCOMP", "F"}, {"1", "EXPLIMIT", "11"}, {"1", "EXPLIMIT", "22"}});
  ASSERT_TRUE(RESVXPARAM());
  EXPECT_EQ(sys->EXPLIMIT, 11);
  Array shown = settings::SYSTEMTABARRAY();
  READSYSPARAMETERS(shown);
  bool found = false;
  for (const Usual& r : shown.items())
    if (r.as_array()[1].as_string() == "EXPLIMIT") {
      found = true;
      EXPECT_EQ(r.as_array()[4].as_string(), "11");
    }
  EXPECT_TRUE(found);

  // A save changes the row in use and keeps the other; a load reads the new value.
  sys->EXPLIMIT = 45;
  ASSERT_TRUE(SAVEVXPARAM());
  EXPECT_EQ(plain("1", "EXPLIMIT"), (std::vector<std::string>{"45", "22"}));
  auto fresh = rt::make_ref<settings::SYSCONSTCLASS>();
  settings::set_sysconst(fresh);
  ASSERT_TRUE(RESVXPARAM());
  EXPECT_EQ(fresh->EXPLIMIT, 45);
}

// ---------------------------------------------------------------- the constants file

TEST_F(StoreTest, CompanyStagesAndTheDialog) {
  // A new folder: the constants file first, then the dialog's answer.
  dialog_answer = false;
  EXPECT_FALSE(RESVXCONST(true));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(dialogs[0].first);
  EXPECT_TRUE(dialogs[0].second);
  ASSERT_TRUE(exists("WVCONST.DBF"));
  rt::memvar::release_all();
  util::_MEMRESTORE("WVCONST.DBF", false);
  EXPECT_FALSE(rt::memvar::get(rt::Symbol("MCONST1")).as_logic());
  EXPECT_FALSE(exists("VXPARAM.DBF"));

  // Constants file without a parameter table: nothing to load.
  dialogs.clear();
  EXPECT_TRUE(RESVXCONST(true));
  EXPECT_TRUE(dialogs.empty());

  // A table without rows of the current principal: the dialog, start FALSE.
  make_params({{"1", "MULTIPCOMP", "F"}});
  vx->PCOMP = "C";
  dialog_answer = true;
  EXPECT_TRUE(RESVXCONST(true));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(dialogs[0].second);
}

TEST_F(StoreTest, OlderEditionFolderNeedsNoDialog) {
  write("VXCONST.DBF", "older");
  EXPECT_TRUE(RESVXCONST(true));
  EXPECT_TRUE(dialogs.empty());
  EXPECT_TRUE(exists("WVCONST.DBF"));
  EXPECT_EQ(read("VXCONST.DBF"), "older");
}

TEST_F(StoreTest, DialogSaveFillsTheTableOnceForEveryPrincipal) {
  make_principals({"2", "3"});
  write("VXCONST.DBF", "");  // absent: the normal variant
  fs::remove(dir_ / "VXCONST.DBF");
  // The real dialog saves the constants with all parameters when OK is pressed.
  on_dialog = [] { SAVEVXCONST(true); };
  EXPECT_TRUE(RESVXCONST(true));
  EXPECT_EQ(dialogs.size(), 1u);  // the fill did not open it again
  EXPECT_FALSE(filling_param_table());
  for (const char* code : {"1", "2", "3"}) EXPECT_FALSE(plain(code, "EXPLIMIT").empty()) << code;
  EXPECT_EQ(vx->PCOMP, "1");
  EXPECT_EQ(vx->CONSTDBF, "WVCONST.DBF");
  EXPECT_TRUE(exists("2WVCONST.DBF"));
}

TEST_F(StoreTest, OlderConstantsFilesStayUntouchedWhileFilling) {
  make_principals({"2", "3"});
  write("VXCONST.DBF", "older 1");
  write("2VXCONST.DBF", "older 2");
  rt::Array none;
  ASSERT_TRUE(UPDATESYSPARAMETERS(none));
  EXPECT_EQ(read("VXCONST.DBF"), "older 1");
  EXPECT_EQ(read("2VXCONST.DBF"), "older 2");
  EXPECT_FALSE(plain("2", "EXPLIMIT").empty());
  EXPECT_EQ(vx->CONSTDBF, "WVCONST.DBF");
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(StoreTest, BackupOfTheDayAndMessageFileNames) {
  EXPECT_EQ(dated_backup_name("1"), "WV70415.DBF");
  EXPECT_EQ(dated_backup_name("B"), "BWV70415.DBF");
  EXPECT_TRUE(is_older_constants_file("2VXCONST.DBF"));
  EXPECT_FALSE(is_older_constants_file("2WVCONST.DBF"));

  sys->STD_MSG = "first";
  SAVEVXCONST(false);
  EXPECT_FALSE(exists("WV70415.DBF"));  // nothing to back up yet
  std::string first = read("WVCONST.DBF");
  sys->MULTIPCOMP = true;  // a different file content
  sys->STD_MSG = "second";
  SAVEVXCONST(false);
  EXPECT_EQ(read("WV70415.DBF"), first);
  std::string second = read("WVCONST.DBF");
  EXPECT_NE(second, first);
  SAVEVXCONST(false);
  EXPECT_EQ(read("WV70415.DBF"), second);  // one backup a day, the file as before the last save
  // With several principals principal 1's message file has the prefix, its
  // constants file not.
  EXPECT_EQ(read("1MSG.DBF"), "second");
  EXPECT_EQ(read("MSG.DBF"), "first");
  EXPECT_FALSE(exists("1WVCONST.DBF"));
}

TEST_F(StoreTest, RowThatCannotBeWrittenIsLogged) {
  ASSERT_TRUE(SAVEVXCONST(true));
  // Another station holds the lock of the EXPLIMIT row.
  dbf::Table other;
  ASSERT_TRUE(other.open(dir_.string() + "/VXPARAM.DBF"));
  ASSERT_TRUE(other.set_order("PP_FP", dir_.string() + "/VXPARAM.CDX"));
  ASSERT_TRUE(other.seek(Usual(settings::param_key("1", "EXPLIMIT"))));
  ASSERT_TRUE(other.rlock());
  sys->EXPLIMIT = 77;
  util::BoxRecorder boxes;
  log.clear();
  ASSERT_TRUE(SAVEVXPARAM());
  bool logged = false;
  for (const std::string& l : log) logged |= l.find("EXPLIMIT") != std::string::npos;
  EXPECT_TRUE(logged);
  other.close();
  EXPECT_NE(plain("1", "EXPLIMIT"), std::vector<std::string>{"77"});
}

}  // namespace

namespace {

// The bytes of every file in a folder, by name.
std::map<std::string, std::string> folder_bytes(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename().string()] = *test::file_bytes(e.path());
  return out;
}

void put_folder(const fs::path& dir, const std::map<std::string, std::string>& files) {
  for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
  for (const auto& [name, bytes] : files) std::ofstream(dir / name, std::ios::binary) << bytes;
}

}  // namespace

// A save of the settings' files (the backup of the day, the message file
// and the constants file) with each of its file calls failing in turn:
// every file is as before or as the save makes it, the parameter table is
// not touched, a save that left anything unsaved said so, and nothing else
// is left in the folder. (The parameter table's rows are record commits of
// the table driver, whose fault loop covers them.)
TEST_F(StoreTest, EveryFailingFileCallOfASaveLeavesEachFileOldOrNew) {
  sys->STD_MSG = "old message";
  ASSERT_TRUE(SAVEVXCONST(true));
  const std::map<std::string, std::string> before = folder_bytes(dir_);
  ASSERT_EQ(before.size(), 4u);  // table and index of the parameters, constants, message
  const auto change = [this] {
    sys->MULTIPCOMP = true;
    sys->STD_MSG = "new message";
  };
  change();
  ASSERT_TRUE(SAVEVXCONST(false));
  const std::map<std::string, std::string> after = folder_bytes(dir_);
  ASSERT_EQ(after.size(), 6u);  // and the backup of the day, and principal 1's message file
  const std::string backup = dated_backup_name("1"), msg = settings::multi_principal_prefix() + "MSG.DBF";
  ASSERT_TRUE(after.count(backup) && after.count(msg) && !before.count(msg) && after.count("WVCONST.DBF"));
  ASSERT_NE(after.at("WVCONST.DBF"), before.at("WVCONST.DBF"));

  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  std::vector<rt::ErrorInfo> errors;
  rt::ErrorBlockGuard recorded([&](rt::ErrorInfo& e) {
    errors.push_back(e);
    return Usual(false);
  });
  const long faulted = test::for_each_fault(
      faults,
      [&] {
        put_folder(dir_, before);
        sys->MULTIPCOMP = false;
        sys->STD_MSG = "old message";
        change();
        log.clear();
        errors.clear();
      },
      [&] {
        try {
          SAVEVXCONST(false);
        } catch (const rt::RuntimeError& e) {
          errors.push_back(e.info());
        }
        return log.empty() && errors.empty();
      },
      [&](const test::FaultRun& r) {
        const std::map<std::string, std::string> now = folder_bytes(dir_);
        bool all_new = true;
        for (const std::string& name : {backup, msg, std::string("WVCONST.DBF")}) {
          const auto n = now.find(name), b = before.find(name);
          const bool as_new = n != now.end() && n->second == after.at(name);
          const bool as_old = b == before.end() ? n == now.end() : n != now.end() && n->second == b->second;
          EXPECT_TRUE(as_new || as_old) << name << " is neither the old file nor the new one";
          all_new &= as_new;
        }
        for (const auto& [name, bytes] : now)
          EXPECT_TRUE(after.count(name)) << "stray file " << name;
        for (const char* name : {"VXPARAM.DBF", "VXPARAM.CDX"})
          EXPECT_EQ(now.count(name) ? now.at(name) : "", before.at(name)) << name;
        if (!all_new) {
          EXPECT_FALSE(r.reported) << "a save that left files unsaved said nothing";
        }
      });
  EXPECT_GE(faulted, 12);  // three files, each made, written, synced and renamed
}
