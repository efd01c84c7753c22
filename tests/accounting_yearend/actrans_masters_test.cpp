// The imports of schedules, day books and voucher types, and the VAT credit
// import while another station holds the table, over small tables.
#include <gtest/gtest.h>

#include "accounting/datatransfer/import_runs.h"
#include "app/globalconst.h"
#include "data/accounting/fields.h"
#include "data/accounting/registry.h"
#include "data/accounting/vatsum.h"
#include "data/dbfcheck.h"
#include "settings/globalvalues.h"
#include "util/strings.h"

#include <algorithm>

#include "support/company.h"

namespace quim::accounting::datatransfer {
namespace {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Usual;

class Masters : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    global_ = rt::make_ref<app::GLOBALCONSTCLASS>();
    settings::set_globalconst(global_);
    co.make({"ACCOUNT", "SCHEDULE", "VNTYPE", "BKTYPE", "BKDETAIL", "VATSUM"});
    rt::SettingGuard<std::string> in_source(&rt::RunSettings::default_dir, source.path() + "/");
    ASSERT_TRUE(data::check_tables({{"ACCOUNT", ""}, {"SCHEDULE", ""}, {"VNTYPE", ""}, {"BKTYPE", ""},
                                    {"BKDETAIL", ""}, {"VATSUM", ""}},
                                   false));
  }
  void TearDown() override { settings::set_globalconst({}); }

  void source_rows(const char* table, std::initializer_list<test::Values> rows) {
    rt::SettingGuard<std::string> in_source(&rt::RunSettings::default_dir, source.path() + "/");
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), {});
    ASSERT_TRUE(t) << table;
    for (const auto& r : rows) test::add(*t, r);
  }
  std::vector<std::string> keys(const char* table, const char* field) {
    std::vector<std::string> out;
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), {});
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      const Usual v = t->FIELDGET(Usual(field));
      out.push_back(v.is_string() ? util::trim(v.str()) : util::trim(rt::str_number(v, -1, 0)));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  test::Company co;
  test::TempDir source{"actrans_masters_src"};

 private:
  rt::Ref<app::GLOBALCONSTCLASS> global_;
};

TEST_F(Masters, SchedulesUnderAMasterOfAHigherNumberComeInTheSameRun) {
  source_rows("SCHEDULE", {{{"SCISNO", Usual(5L)}, {"SCNAME", Usual("Debtors")}, {"SCCODE", Usual("B")}, {"SCMISNO", Usual(40L)}},
                           {{"SCISNO", Usual(40L)}, {"SCNAME", Usual("Current Assets")}, {"SCCODE", Usual("B")}},
                           {{"SCISNO", Usual(7L)}, {"SCNAME", Usual("Orphan")}, {"SCMISNO", Usual(99L)}}});
  const ImportResult r = import_schedules(source.path(), 0, {});
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.added, 2);
  EXPECT_EQ(keys("SCHEDULE", "SCISNO"), (std::vector<std::string>{"40", "5"}));
  EXPECT_EQ(import_schedules(source.path(), 0, {}).added, 0);
}

TEST_F(Masters, BooksNeedEverySeriesTheyNameAndVoucherTypesKeepBothNarrations) {
  source_rows("VNTYPE", {{{"VTSERIES", Usual("1SA")}, {"VTNAME", Usual("Sales")}, {"VTSTDPART", Usual("Being goods sold")},
                          {"VTSTDEPART", Usual("Goods sold on credit")}},
                         {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("Journal")}, {"VTACISNO", Usual("NOSUCH")}}});
  source_rows("BKTYPE", {{{"BKISNO", Usual("01")}, {"BKNAME", Usual("Sales Book")}, {"BKTYPE", Usual("S")}, {"BKVTSERIES", Usual("1SA")}},
                         {{"BKISNO", Usual("02")}, {"BKNAME", Usual("Mixed")}, {"BKTYPE", Usual("S")}, {"BKVTSERIES", Usual("1SA,JV ")}},
                         {{"BKISNO", Usual("03")}, {"BKNAME", Usual("Columns")}, {"BKTYPE", Usual("M")}},
                         {{"BKISNO", Usual("04")}, {"BKNAME", Usual("Cash")}, {"BKTYPE", Usual("A")}, {"BKACISNO", Usual("CASH")}}});
  source_rows("BKDETAIL", {{{"BDBKISNO", Usual("03")}, {"BDISNO", Usual("01")}, {"BDTYPE", Usual("S")}, {"BDSCISNO", Usual(5L)}},
                           {{"BDBKISNO", Usual("03")}, {"BDISNO", Usual("02")}, {"BDTYPE", Usual("S")}, {"BDSCISNO", Usual(6L)}}});
  {
    data::OpenedTable<data::DBFSERVER> s(data::create_table(rt::Symbol("SCHEDULE"), data::unopened()), {});
    test::add(*s, {{"SCISNO", Usual(5L)}, {"SCNAME", Usual("Debtors")}});
  }
  const ImportResult types = import_voucher_types(source.path(), {});
  ASSERT_TRUE(types.ok()) << types.failure;
  EXPECT_EQ(types.added, 1);  // the journal names an account this company lacks
  {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("VNTYPE"), data::unopened()), {});
    t->GOTOP();
    EXPECT_EQ(util::trim(text_at(*t, "VTSTDPART")), "Being goods sold");
    EXPECT_EQ(util::trim(text_at(*t, "VTSTDEPART")), "Goods sold on credit");
  }
  const ImportResult books = import_books(source.path(), {});
  ASSERT_TRUE(books.ok()) << books.failure;
  // The sales book, and the column book with the column whose schedule is
  // here; not the book naming a missing series, nor the missing account's.
  EXPECT_EQ(keys("BKTYPE", "BKISNO"), (std::vector<std::string>{"01", "03"}));
  EXPECT_EQ(keys("BKDETAIL", "BDISNO"), (std::vector<std::string>{"01"}));
}

TEST_F(Masters, TheVatCreditImportChangesNothingWhileAnotherStationHoldsTheTable) {
  const rt::Date closing = rt::Date::from_ymd(2025, 3, 31);
  co.rows<data::accounting::VATSUM>({{{"VSTYPE", Usual("CG")}, {"VSDATE", Usual(closing - 5)}}});
  source_rows("VATSUM", {{{"VSTYPE", Usual("CG")}, {"VSDATE", Usual(closing - 100)}, {"VSDATEUPTO", Usual(closing + 200)}}});
  {
    data::OpenedTable<data::accounting::VATSUM> other;  // another station's open
    ASSERT_TRUE(other);
    const ImportResult busy = import_vat_credit(source.path(), closing);
    EXPECT_FALSE(busy.ok());
    EXPECT_NE(busy.failure.find("VATSUM"), std::string::npos) << busy.failure;
  }
  EXPECT_EQ(keys("VATSUM", "VSTYPE").size(), 1u);
  const ImportResult r = import_vat_credit(source.path(), closing);
  ASSERT_TRUE(r.ok()) << r.failure;
  data::OpenedTable<data::accounting::VATSUM> t;
  long n = 0;
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
    if (t->DELETED()) continue;
    ++n;
    EXPECT_EQ(data::accounting::date_at(*t, "VSDATE"), closing - 100);
  }
  EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace quim::accounting::datatransfer
