// The rules of the day-book designs and the voucher types, without a
// window: checks, enabling, headings, series lists, column descriptions,
// removal of a design with its columns, the guards of a series in use.
#include <gtest/gtest.h>

#include "accounting/books/daybookrules.h"
#include "accounting/books/vntyperules.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "support/company.h"

namespace {

using namespace quim;
using namespace quim::accounting::books;
using namespace quim::data::accounting;
using rt::Usual;
using test::add;

TEST(DayBookRules, BookTypesSwitchTheAccountSeriesAndMultiColumnControls) {
  struct Row {
    const char* type;
    bool account, series, multi;
    const char* caption;
  };
  const Row rows[] = {
      {"A", true, false, false, "Page Skip On Each Date"}, {"C", true, false, false, "Page Skip On Each Date"},
      {"J", false, true, false, "Page Skip On Each Date"}, {"M", false, true, true, "Include Other Account"},
      {"O", false, true, false, "Page Skip On Each Date"},
  };
  for (const Row& r : rows) {
    const BookTypeControls c = book_type_controls(r.type);
    EXPECT_EQ(c.account, r.account) << r.type;
    EXPECT_EQ(c.series, r.series) << r.type;
    EXPECT_EQ(c.multi_column, r.multi) << r.type;
    EXPECT_STREQ(c.page_skip_caption, r.caption) << r.type;
  }
  EXPECT_STREQ(book_type_controls("M").page_skip_help, "Other Account (Day Book Master)");
  ASSERT_EQ(kBookTypes.size(), 5u);
  EXPECT_STREQ(kBookTypes[3].shown, "Multi Column");
}

TEST(DayBookRules, ADesignAndAColumnAreCheckedInOrder) {
  struct Design {
    DesignEntry e;
    const char* control;
    const char* message;
  };
  const Design designs[] = {
      {{"", "", "", "", ""}, "MBKNAME", "Empty Book Name"},
      {{"SALES", "  ", "A", "", ""}, "MBKISNO", "Empty Book Code"},
      {{"SALES", "SB", " ", "", ""}, "MBKTYPE", "Empty Book Type"},
      {{"SALES", "SB", "A", "X99", ""}, "MBKACISNO", "Invalid Account Code"},
      {{"SALES", "SB", "A", "C1", "CASH"}, "", ""},
      // A blank account and a blank series list pass for every type.
      {{"SALES", "SB", "J", "", ""}, "", ""},
  };
  for (const Design& d : designs) {
    const Refusal r = design_refusal(d.e);
    EXPECT_EQ(r.control, d.control) << d.message;
    EXPECT_EQ(r.message, d.message);
  }
  struct Column {
    ColumnEntry e;
    const char* message;
  };
  const Column columns[] = {
      {{"A", "  ", 0, "x"}, "Empty Account"}, {{"A", "C1", 0, ""}, ""},
      {{"S", "C1", 0, "x"}, "Empty Schedule"}, {{"S", "", 12, ""}, ""},
      {{"C", "C1", 3, "  "}, "Empty Code Block"}, {{"C", "", 0, "GLAMOUNT"}, ""},
  };
  for (const Column& c : columns) EXPECT_EQ(column_refusal(c.e).message, c.message) << c.e.type;
  EXPECT_EQ(column_type_controls("S").caption, std::string("Schedule Name"));
  EXPECT_TRUE(column_type_controls("X").block);
}

TEST(DayBookRules, TickingAPrintChoiceFillsOnlyAnEmptyHeading) {
  EXPECT_EQ(heading_after_click("MBKPRNDATE", true, "      "), "Date");
  EXPECT_EQ(heading_after_click("MBKPRNNET", true, ""), "Net Amount");
  EXPECT_EQ(heading_after_click("MBKPRNDATE", true, "Dt"), std::nullopt);
  EXPECT_EQ(heading_after_click("MBKPRNDATE", false, ""), std::nullopt);
  EXPECT_EQ(heading_after_click("MBKPAGESKIP", true, ""), std::nullopt);
  ASSERT_NE(print_choice("MBKPRNREFDT"), nullptr);
  EXPECT_STREQ(print_choice("MBKPRNREFDT")->heading_edit, "MBKREFDTCD");
}

TEST(DayBookRules, TheSeriesListGoesToThePickListAndBack) {
  EXPECT_EQ(series_selection("RC ,PY  "), "RC /PY/");
  EXPECT_EQ(series_selection("RC,PY,"), "RC/PY//");
  EXPECT_EQ(series_selection("   "), "/");
  EXPECT_EQ(series_from_selection("RC/JV/"), "RC,JV,");
  EXPECT_EQ(series_from_selection(""), "");
}

class BookTables : public test::AccountingTables {
 protected:
  void SetUp() override {
    test::AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE", "BKTYPE", "BKDETAIL", "VNTYPE", "VHEADER", "GRLEDGER", "GLPART"});
  }
};

TEST_F(BookTables, AColumnDescribesItsAccountScheduleOrCodeBlock) {
  auto a = open<ACCOUNT>("AC_SR");
  add(*a, {{"ACISNO", Usual("C1")}, {"ACNAME", Usual("CASH IN HAND")}});
  auto s = open<SCHEDULE>("SC_SR");
  add(*s, {{"SCISNO", Usual(12L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}});
  auto d = open<BKDETAIL>("BD_SR");
  ASSERT_TRUE(d->APPENDRECORD("SB", "01", "A", "C1", 0, "B", "Y", "Cash", 10, ""));
  ASSERT_TRUE(d->APPENDRECORD("SB", "02", "S", "", 12, "B", "Y", "Debtors", 10, ""));
  ASSERT_TRUE(d->APPENDRECORD("SB", "03", "C", "", 0, "B", "Y", "Net", 10, "GLAMOUNT*2"));
  ASSERT_TRUE(d->APPENDRECORD("SB", "04", "A", "NOSUCH", 0, "B", "Y", "Gone", 10, ""));
  std::vector<std::string> seen;
  for (d->GOTOP(); !d->EOF_(); d->SKIP(1)) seen.push_back(util::trim(column_description(*d, *a, *s)));
  EXPECT_EQ(seen, (std::vector<std::string>{"CASH IN HAND", "SUNDRY DEBTORS", "GLAMOUNT*2", ""}));
  a->CLOSE();
  s->CLOSE();
  d->CLOSE();
}

TEST_F(BookTables, ADesignGoesWithItsColumnsOrNotAtAll) {
  auto b = open<BKTYPE>("BK_SR");
  add(*b, {{"BKISNO", Usual("SB")}, {"BKNAME", Usual("Sales Book")}, {"BKTYPE", Usual("M")}});
  add(*b, {{"BKISNO", Usual("PB")}, {"BKNAME", Usual("Purchase Book")}, {"BKTYPE", Usual("M")}});
  auto d = open<BKDETAIL>("BD_SR");
  ASSERT_TRUE(d->APPENDRECORD("SB", "01", "A", "C1", 0, "B", "Y", "Cash", 10, ""));
  ASSERT_TRUE(d->APPENDRECORD("PB", "01", "A", "C1", 0, "B", "Y", "Cash", 10, ""));
  ASSERT_TRUE(d->APPENDRECORD("SB", "02", "A", "B1", 0, "B", "Y", "Bank", 10, ""));
  d->COMMIT();
  const auto count = [&](const char* book) {
    long n = 0;
    for (d->GOTOP(); !d->EOF_(); d->SKIP(1)) n += util::trim(test::text(*d, "BDBKISNO")) == book;
    return n;
  };
  ASSERT_TRUE(b->SEEK(Usual("SB")));
  {
    // Another station holds the book's second column: nothing goes.
    test::OtherStation other(folder_.path("BKDETAIL.DBF"), 3);
    ASSERT_TRUE(other.holding());
    const std::string why = delete_design(*b, *d);
    EXPECT_NE(why.find("in use by another user"), std::string::npos) << why;
    EXPECT_EQ(count("SB"), 2);
    EXPECT_TRUE(b->SEEK(Usual("SB")));
  }
  ASSERT_TRUE(b->SEEK(Usual("SB")));
  EXPECT_EQ(delete_design(*b, *d), "");
  EXPECT_EQ(count("SB"), 0);
  EXPECT_EQ(count("PB"), 1);
  EXPECT_FALSE(b->SEEK(Usual("SB")));
  EXPECT_TRUE(b->SEEK(Usual("PB")));
  b->CLOSE();
  d->CLOSE();
}

TEST(VoucherTypeRules, EntriesAreCheckedAndKeptSeriesRefused) {
  struct Row {
    VoucherTypeEntry e;
    const char* control;
    const char* message;
  };
  const Row rows[] = {
      {{"", "RC", "", "", true}, "MVTNAME", "Empty Voucher Type"},
      {{"RECEIPT", "   ", "", "", true}, "MVTSERIES", "Empty Voucher Series"},
      {{"RECEIPT", "RC", "Z9", "", true}, "MVTACISNO", "Invalid Master Account"},
      {{"RECEIPT", "RC", "", "", true}, "", ""},
      {{"RECEIPT", "RC", "C1", "CASH", true}, "", ""},
      {{"PDC", "Rp", "", "", true}, "MVTSERIES", "Voucher Code Rp is kept for the post-dated cheques. Please Change it"},
      {{"PDC", "Ip ", "", "", true}, "MVTSERIES", "Voucher Code Ip is kept for the post-dated cheques. Please Change it"},
      // Series are case-sensitive codes; a row already kept is not refused again.
      {{"RP", "RP", "", "", true}, "", ""},
      {{"OLD PDC", "Rp ", "", "", false}, "", ""},
  };
  for (const Row& r : rows) {
    const Refusal got = voucher_type_refusal(r.e);
    EXPECT_EQ(got.control, r.control) << r.e.series;
    EXPECT_EQ(got.message, r.message) << r.e.series;
  }
}

TEST(VoucherTypeRules, ControlsFollowTheRowTheAccountAndTheReferenceType) {
  VoucherTypeControls c = voucher_type_controls(true, "", false, "C");
  EXPECT_TRUE(c.series);
  EXPECT_FALSE(c.master_flags);
  EXPECT_TRUE(c.debit_flag);
  EXPECT_FALSE(c.decimals);
  c = voucher_type_controls(false, "C1", true, "N");
  EXPECT_FALSE(c.series);
  EXPECT_TRUE(c.master_flags);
  EXPECT_FALSE(c.debit_flag);
  EXPECT_TRUE(c.decimals);
  c = voucher_type_controls(false, "  ", false, "C");
  EXPECT_FALSE(c.master_flags);
  EXPECT_TRUE(c.debit_flag);
  // An account picked for a new row opens its flags.
  EXPECT_TRUE(voucher_type_controls(true, "C1", false, "C").master_flags);
}

TEST_F(BookTables, ASeriesInUseKeepsItsDebitFlagAndItsRow) {
  auto v = open<VHEADER>("VH_SR");
  ASSERT_TRUE(v->UPDATERECORD(true, "RC ", "000001", test::ymd(2024, 4, 1), "", {}, 100, "C1", std::nullopt));
  v->CLOSE();
  auto g = open<GRLEDGER>("GL_SR");
  add(*g, {{"GLVTSERIES", Usual("JV ")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual("\x80\x81")},
           {"GLACISNO", Usual("C1")}, {"GLAMOUNT", Usual(-10.0)}});
  g->CLOSE();
  // Headers lock the debit flag; ledger lines alone do not.
  EXPECT_TRUE(VTTRANSEXIST("RC"));
  EXPECT_FALSE(VTTRANSEXIST("JV"));
  EXPECT_FALSE(VTTRANSEXIST("R"));  // no prefix match: series are whole codes
  EXPECT_TRUE(series_has_ledger_lines("JV "));
  EXPECT_FALSE(series_has_ledger_lines("RC"));
  // Either keeps the row.
  EXPECT_EQ(voucher_type_delete_refusal("RC"), "Transaction Exist for this Voucher, Can't Delete");
  EXPECT_EQ(voucher_type_delete_refusal("JV"), "Transaction Exist for this Voucher, Can't Delete");
  EXPECT_EQ(voucher_type_delete_refusal("PY"), "");
}

TEST_F(BookTables, UnreadableVouchersKeepTheRowAndSaySo) {
  // The header file is held alone by another opener: nothing can be told.
  data::OpenAs alone;
  alone.access = data::Access::Exclusive;
  data::OpenedTable<VHEADER> held(alone);
  ASSERT_TRUE(held);
  const std::string why = voucher_type_delete_refusal("PY");
  EXPECT_NE(why.find("could not be read"), std::string::npos) << why;
  EXPECT_TRUE(VTTRANSEXIST("PY"));
}

}  // namespace
