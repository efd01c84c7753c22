// The company's start-up preparation: the version comparison, the series
// lists, the batch-number width, the lock period, a company without its
// constants and a new company prepared twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/dbfcreate.h"
#include "data/inventory/masters/pcompany.h"
#include "data/inventory/stock/batch.h"
#include "data/settings_store.h"
#include "maintenance/startup/preparation.h"
#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "settings/globalvalues.h"
#include "support/program_sample.h"

#include "maintenance/prep_support.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::maintenance::startup;
using rt::Usual;

TEST(PreparationRules, StoredAndRunningVersionsCompareAsNineDigitNumbers) {
  struct Case {
    const char* stored;
    const char* current;
    bool has_record;
    bool older;
  } cases[] = {
      {"", "013001004", false, true},          // no record of this package
      {"013001004", "013001004", true, false}, // the same version
      {"013001003", "013001004", true, true},
      {"013002000", "013001004", true, false}, // data of a newer version
      {"1301", "013001004", true, false},      // 130100000 against 13001004
      {"0130", "013001004", true, true},       // 013000000
      {" 013001004  ", "013001004", true, false},
      {"012", "013", true, true},               // both padded: 012000000 < 013000000
  };
  for (const Case& c : cases)
    EXPECT_EQ(older_data(c.stored, c.current, c.has_record), c.older) << c.stored << " / " << c.current;
}

TEST(PreparationRules, SeriesListsHoldEachPrincipalsSeriesOnce) {
  const SeriesLists one = series_lists({"1"});
  EXPECT_EQ(one.TRANSERIES, "1C\\1S\\1A\\1O\\1P\\1I\\");
  EXPECT_EQ(one.TRANRETSR, "1o\\1t\\1m\\");
  const SeriesLists two = series_lists({"1", "2"});
  EXPECT_EQ(two.TRANSERIES, "1C\\1S\\1A\\1O\\1P\\1I\\2C\\2S\\2A\\2O\\2P\\2I\\");
  EXPECT_EQ(two.TRANRETSR, "1o\\1t\\1m\\2o\\2t\\2m\\");
}

TEST(PreparationRules, TheHistoryTextHasItsSixteenLines) {
  const std::string t = history_text();
  EXPECT_EQ(t.rfind("For number of days\r\n\r\nPlease Enter", 0), 0u);
  EXPECT_NE(t.find("it will Update till  07/07/2008 in history \r\n"), std::string::npos);
  EXPECT_NE(t.find("\r\n" + std::string(30, '_') + "\r\n"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 9), "2007 Etc.");
}

class Preparation : public test::PreparedShell {
 protected:
  // A batch table whose BHNO is `width` wide.
  void make_batch_table(int width) {
    settings::set_global("BHNOWIDTH", Usual(static_cast<std::int64_t>(width)));
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<data::inventory::BATCH>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }
  // The record count of every table of the folder.
  std::map<std::string, long> counts() const {
    std::map<std::string, long> out;
    for (const auto& e : fs::directory_iterator(company_.path())) {
      std::string ext = e.path().extension().string();
      for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (ext != ".DBF") continue;
      dbf::Table t;
      try {
        if (!t.open(e.path().string(), {.shared = true, .read_only = true})) continue;
      } catch (const std::exception&) {
        continue;  // a settings file with the extension
      }
      out[e.path().filename().string()] = static_cast<long>(t.lastrec());
    }
    return out;
  }
};

TEST_F(Preparation, AWiderBatchNumberFieldWidensBothSettingsOnce) {
  data::SAVEVXCONST(false);
  settings::sysconst().BHNOWIDTH = 10;
  make_batch_table(12);
  settings::set_global("BHNOWIDTH", Usual(10));
  EXPECT_TRUE(CHECKBHWIDTH(*shell_));
  EXPECT_EQ(settings::sysconst().BHNOWIDTH, 12);
  EXPECT_EQ(settings::global_long("BHNOWIDTH"), 12);
  // The next start finds the widths agreeing and changes nothing.
  settings::sysconst().BHNOWIDTH = 12;
  EXPECT_TRUE(CHECKBHWIDTH(*shell_));
  EXPECT_EQ(settings::sysconst().BHNOWIDTH, 12);
  EXPECT_EQ(settings::global_long("BHNOWIDTH"), 12);
}

TEST_F(Preparation, ANarrowerBatchNumberFieldChangesNoSetting) {
  data::SAVEVXCONST(false);
  settings::sysconst().BHNOWIDTH = 10;
  make_batch_table(8);
  settings::set_global("BHNOWIDTH", Usual(10));
  EXPECT_TRUE(CHECKBHWIDTH(*shell_));
  EXPECT_EQ(settings::sysconst().BHNOWIDTH, 10);
  EXPECT_EQ(settings::global_long("BHNOWIDTH"), 10);
}

TEST_F(Preparation, TheLockPeriodBecomesDaysOnlyOnce) {
  data::SAVEVXCONST(false);
  struct Case {
    int months, days;
  } cases[] = {{6, 180}, {12, 360}, {13, 13}, {0, 0}};
  for (const Case& c : cases) {
    fs::remove(company_.path() + "/VXPARAM.DBF");
    fs::remove(company_.path() + "/VXPARAM.CDX");
    settings::sysconst().LOCKEXMONTH = c.months;
    data::SAVEVXCONST(true);
    convert_lock_period();
    EXPECT_EQ(settings::sysconst().LOCKEXMONTH, c.days) << c.months;
    // Read back from the company's parameters, and a second start leaves it.
    data::RESVXCONST();
    EXPECT_EQ(settings::sysconst().LOCKEXMONTH, c.days) << c.months;
    EXPECT_FALSE(convert_lock_period()) << c.months;
    EXPECT_EQ(settings::sysconst().LOCKEXMONTH, c.days) << c.months;
  }
  // A setting of 10 days made after the conversion stays 10 days.
  settings::sysconst().LOCKEXMONTH = 10;
  data::SAVEVXCONST(true);
  EXPECT_FALSE(convert_lock_period());
  EXPECT_EQ(settings::sysconst().LOCKEXMONTH, 10);
}

TEST_F(Preparation, ACompanyWithoutItsConstantsFileIsNamedAndNothingIsPrepared) {
  EXPECT_FALSE(shell_->destroyed());
  EXPECT_TRUE(shell_->CHECKVXDATASECURITY());
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_NE(boxes_.boxes()[0].text.find(company_.path()), std::string::npos) << boxes_.boxes()[0].text;
  EXPECT_NE(boxes_.boxes()[0].text.find("WVCONST.DBF"), std::string::npos);
  // Nothing was made in the folder.
  EXPECT_FALSE(fs::exists(company_.path() + "/ACCOUNT.DBF"));
  EXPECT_TRUE(settings::global_text("TRANSERIES").empty());
}

TEST_F(Preparation, ANewCompanyPreparedTwiceGetsItsTablesAndDefaultRowsOnce) {
  data::SAVEVXCONST(false);
  ASSERT_TRUE(shell_->CHECKVXDATASECURITY());
  for (const auto& b : boxes_.boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_TRUE(fs::exists(company_.path() + "/ACCOUNT.DBF"));
  EXPECT_TRUE(fs::exists(company_.path() + "/PRODUCT.DBF"));
  const std::map<std::string, long> first = counts();
  EXPECT_GT(first.size(), 50u);
  EXPECT_EQ(settings::global_text("TRANSERIES"), "1C\\1S\\1A\\1O\\1P\\1I\\");
  EXPECT_EQ(settings::global_text("CURPRINCIPLE"), "1");

  // The company made current again: the same rows, and the series once.
  ASSERT_TRUE(shell_->CHECKVXDATASECURITY());
  EXPECT_EQ(counts(), first);
  EXPECT_EQ(settings::global_text("TRANSERIES"), "1C\\1S\\1A\\1O\\1P\\1I\\");
  EXPECT_EQ(settings::global_text("TRANRETSR"), "1o\\1t\\1m\\");
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(Preparation, SeveralPrincipalsGiveTheirSeriesInCodeOrderOnceAndThePrincipalIsCurrent) {
  settings::sysconst().MULTIPCOMP = true;
  settings::vxconst().PCOMP = "2";
  settings::vxconst().INITFILENAME(Usual("2"));
  data::SAVEVXCONST(false);
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<data::inventory::PCOMPANY>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
    auto pc = data::open_table<data::inventory::PCOMPANY>();
    for (const char* code : {"2", "1"}) {
      ASSERT_TRUE(pc->APPEND());
      pc->FIELDPUT(Usual("PCCODE"), Usual(code));
      ASSERT_TRUE(pc->COMMITANDUNLOCK());
    }
    pc->CLOSE();
  }
  const std::string series = "1C\\1S\\1A\\1O\\1P\\1I\\2C\\2S\\2A\\2O\\2P\\2I\\";
  for (int start = 0; start < 2; ++start) {
    ASSERT_TRUE(shell_->CHECKVXDATASECURITY());
    EXPECT_EQ(settings::global_text("TRANSERIES"), series) << start;
    EXPECT_EQ(settings::global_text("TRANRETSR"), "1o\\1t\\1m\\2o\\2t\\2m\\") << start;
    EXPECT_EQ(settings::global_text("CURPRINCIPLE"), "2");
  }
  // The principal's own tables were made, with its prefix.
  EXPECT_TRUE(fs::exists(company_.path() + "/2PRODUCT.DBF"));
}

TEST_F(Preparation, TheSampleCompanyIsPreparedWithoutABox) {
  const sample::Summary s = test::write_program_sample(company_.path());
  ASSERT_TRUE(s.ok) << s.error;
  use_folder(company_.path() + "/" + sample::kSampleAlias + "/");
  EXPECT_TRUE(shell_->CHECKVXDATASECURITY());
  for (const auto& b : boxes_.boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_EQ(settings::global_text("TRANSERIES"), "1C\\1S\\1A\\1O\\1P\\1I\\");
  EXPECT_TRUE(settings::global_logic("ISVXRUNNING"));
  EXPECT_TRUE(settings::vxconst().LOCKINVOICE);
}

}  // namespace
