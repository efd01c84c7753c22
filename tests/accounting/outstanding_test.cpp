// The open bills of an account as on a date (the current and the dated
// view, the on-account allocation, buckets, series), the discount marker,
// the Dr/Cr text and the ageing table.
#include <gtest/gtest.h>

#include "accounting/ledger_support.h"
#include "accounting/outstanding.h"
#include "data/accounting/books.h"

namespace {

using namespace quim;
using namespace quim::test;
using accounting::OutstandingWalk;
using rt::Array;
using rt::Date;
using rt::Usual;

const Date kAsOn = ymd(2024, 8, 31);

class Outstanding : public PostingBooks {
 protected:
  // A bill of the account `age` days before the as-on date.
  std::string bill(const std::string& number, double amount, int age, const char* account = "R12") {
    accounting::Voucher v = voucher("SS", number, {account, "S1"}, {amount, -amount});
    v.date = kAsOn - age;
    EXPECT_TRUE(accounting::LEDGERPOST(v));
    return line_key("SS", accounting::voucher_number(number), L1);
  }
  std::string receipt(const std::string& number, double amount, Date date) {
    accounting::Voucher v = voucher("CR", number, {"R12", "B1"}, {amount, -amount});
    v.date = date;
    EXPECT_TRUE(accounting::LEDGERPOST(v));
    return line_key("CR", accounting::voucher_number(number), L1);
  }
  // The walk over R12 in list mode: {signed bill, signed due, abs cheques} per row, and the balance left.
  std::vector<std::vector<double>> rows(OutstandingWalk how, double* left = nullptr) {
    data::OpenedTable<data::accounting::GRLEDGER> g(ordered("GL_AC"));
    data::OpenedTable<data::accounting::ACCOUNT> a(ordered("AC_SR"));
    data::OpenedTable<data::accounting::LINK> l(ordered("LINKD_SR"));
    EXPECT_TRUE(a->SEEK(Usual("R12    ")));
    double balance = 0;
    Array out;
    accounting::PRINTOSDTLWIN(*g, *a, *l, how, balance, out);
    if (left) *left = balance;
    std::vector<std::vector<double>> r;
    for (const Usual& row : out.items()) {
      if (row.is_array() && row.as_array().size() == 10)
        r.push_back({row.as_array()[5].as_double(), row.as_array()[6].as_double(), row.as_array()[9].as_double()});
      else
        r.push_back({row.as_array()[1].as_double(), static_cast<double>(row.as_array()[2].as_long())});
    }
    return r;
  }
  static data::OpenAs ordered(const char* order) {
    data::OpenAs how;
    how.order = Usual(order);
    return how;
  }
  OutstandingWalk list() {
    OutstandingWalk how;
    how.mode = 2;
    how.as_on = kAsOn;
    return how;
  }
};

TEST_F(Outstanding, ABillShowsWhatItsLinksAndChequesLeaveOpen) {
  const std::string b = bill("10", -1000, 20);
  link(receipt("20", 600, kAsOn - 5), b, -600);
  receipt("21", 400, kAsOn - 4);
  // Current view: the receipt of 600 is spent on the bill; the other stands on its own.
  EXPECT_EQ(rows(list()), (std::vector<std::vector<double>>{{400, 400, 0}, {-1000, -400, 0}}));
  // A cheque received against the bill and not yet presented counts too, in a column of its own.
  auto links = data::accounting::open_declared("LINK");
  add(*links, {{"LINKGLSR", Usual("Rp ")}, {"LINKGLVN", Usual("000001")}, {"LINKGLIS", Usual(L1)},
               {"LINKEDGLSR", Usual("SS ")}, {"LINKEDGLVN", Usual("000010")}, {"LINKEDGLIS", Usual(L1)},
               {"LINKAMOUNT", Usual(-300.0)}});
  links->CLOSE();
  add_to(b, "GLLINKED", 300);  // the cheque register counts it as settled, the walk adds it back
  EXPECT_EQ(rows(list()), (std::vector<std::vector<double>>{{400, 400, 0}, {-1000, -400, 300}}));
  // Dated view: before the receipt the bill is open in full (and the cheque, no ledger line, drops out).
  OutstandingWalk before = list();
  before.as_on = kAsOn - 6;
  EXPECT_EQ(rows(before), (std::vector<std::vector<double>>{{-1000, -1000, 300}}));
}

TEST_F(Outstanding, TheOnAccountWalkGivesTheBalanceToTheNewestBillsOfItsSide) {
  bill("10", -500, 30);
  bill("11", -400, 20);
  receipt("20", 200, kAsOn - 10);  // linked to nothing
  OutstandingWalk how = list();
  how.on_account = true;
  double left = 1;
  EXPECT_EQ(rows(how, &left), (std::vector<std::vector<double>>{{-400, -400, 0}, {-500, -300, 0}}));
  EXPECT_DOUBLE_EQ(left, 0);
  how.on_account = false;
  EXPECT_EQ(rows(how, &left), (std::vector<std::vector<double>>{{200, 200, 0}, {-400, -400, 0}, {-500, -500, 0}}));
  EXPECT_DOUBLE_EQ(left, 0);
  // A series list keeps the other lines out and in the balance.
  how.series = "CR /JV ";
  EXPECT_EQ(rows(how, &left), (std::vector<std::vector<double>>{{200, 200, 0}}));
  EXPECT_DOUBLE_EQ(left, -900);
  // The minimum age of list mode: the newer bill is taken, not listed.
  how = list();
  how.min_days = 25;
  EXPECT_EQ(rows(how, &left), (std::vector<std::vector<double>>{{-500, -500, 0}}));
  EXPECT_DOUBLE_EQ(left, 0);
}

TEST_F(Outstanding, BucketsTakeTheFirstBoundTheAgeReaches) {
  for (auto [number, age] : std::vector<std::pair<const char*, int>>{{"1", 121}, {"2", 120}, {"3", -3}})
    bill(number, -100, age);
  OutstandingWalk how = list();
  how.mode = 1;
  how.buckets_on = true;
  how.bounds = {121, 91, 61, 31, 0};
  how.each = [](Array& out, const accounting::OpenLine& line) {
    out.add(Usual(Array{Usual(line.due), Usual(static_cast<long>(line.bucket))}));
  };
  double left = 0;
  // The bill dated after the as-on date is out of the balance; none reaches no bound here.
  EXPECT_EQ(rows(how, &left), (std::vector<std::vector<double>>{{-100, 2}, {-100, 1}}));
  EXPECT_DOUBLE_EQ(left, 0);
  // Ageing by due date: a bill due after the as-on date has no bucket and keeps its amount in the balance.
  ASSERT_TRUE(accounting::LEDGERDEL("SS", "3"));
  accounting::Voucher v = voucher("SS", "4", {"R12", "S1"}, {-50, 50});
  v.date = kAsOn - 10;
  v.due = kAsOn + 5;
  ASSERT_TRUE(accounting::LEDGERPOST(v));
  how.age_basis = "DUEDATE";
  EXPECT_EQ(rows(how, &left), (std::vector<std::vector<double>>{{-100, 2}, {-100, 1}}));
  EXPECT_DOUBLE_EQ(left, -50);
}

TEST_F(Outstanding, TheDiscountMarkerAndTheDrCrText) {
  struct Case {
    std::string narration;
    double discount;
  };
  for (const Case& c : {Case{"Bill 10\x1aInv.Disc.Amt:12.50", 12.5}, Case{"Paid: 1250", 0},
                        Case{"\x1aInv.Disc.Amt:    7.255", 7.26}, Case{"", 0}})
    EXPECT_DOUBLE_EQ(accounting::GETDISCAMT(c.narration), c.discount) << c.narration;
  struct Amount {
    double value;
    const char* text;
  };
  for (const Amount& c : {Amount{-1234.5, "    1234.50Dr"}, Amount{0, "       0.00Cr"},
                          Amount{-12345678901.25, "12345678901Dr"}})
    EXPECT_EQ(accounting::DRCRTRANS(c.value, "9999999999.99"), c.text) << c.value;
}

TEST_F(Outstanding, TheAgeingTableOfADebitAccount) {
  settings_.set("SDATE", Usual(ymd(2024, 4, 1)));
  for (auto [number, age] : std::vector<std::pair<const char*, int>>{{"1", 121}, {"2", 120}, {"3", 31}, {"4", 30}, {"5", 0}})
    bill(number, -100, age);
  // The balance goes 100 beyond the bills: an opening-balance row takes it.
  auto a = open<data::accounting::ACCOUNT>("AC_SR");
  ASSERT_TRUE(a->SEEK(Usual("R12    ")));
  a->FIELDPUT(Usual("ACOPBAL"), Usual(-100.0));
  a->FIELDPUT(Usual("ACCURBAL"), Usual(-600.0));
  ASSERT_TRUE(a->COMMITANDUNLOCK());
  a->CLOSE();
  accounting::AgeingTotals t;
  Array table = accounting::OSAGEINGARRAY("R12", kAsOn, true, "121,91,61,31,0", &t);
  ASSERT_EQ(table.size(), 8u);  // header, opening balance, five bills, totals
  std::vector<std::string> headings;
  for (std::size_t i = 6; i <= 10; ++i) headings.push_back(table[1].as_array()[i].str());
  EXPECT_EQ(headings, (std::vector<std::string>{"  121 OR MORE", "  91-120 DAYS", "   61-90 DAYS", "   31-60 DAYS",
                                                "    0-30 DAYS"}));
  EXPECT_EQ(util::trim(table[2].as_array()[1].str()), "Op. Bal.");
  EXPECT_EQ(util::trim(table[2].as_array()[4].str()), "152");  // from the company's start
  // Each bill's due in the column of its age, oldest first.
  std::vector<int> columns;
  for (std::size_t r = 3; r <= 7; ++r)
    for (std::size_t c = 6; c <= 10; ++c)
      if (!util::trim(table[r].as_array()[c].str()).empty()) columns.push_back(static_cast<int>(c));
  EXPECT_EQ(columns, (std::vector<int>{6, 7, 9, 10, 10}));
  EXPECT_DOUBLE_EQ(t.due, -600);
  EXPECT_DOUBLE_EQ(t.buckets[0], -200);  // the opening balance (152 days) and the 121-day bill
  EXPECT_EQ(table[8].as_array()[11].str(), "     600.00Dr");
  // Periods of three items: two buckets of 0, the last heading says so.
  Array three = accounting::OSAGEINGARRAY("R12", kAsOn, false, "90,60,30");
  EXPECT_EQ(three[1].as_array()[9].str(), "    0-29 DAYS");
  EXPECT_EQ(three[1].as_array()[10].str(), "    0--1 DAYS");
  // A credit account has no table.
  EXPECT_EQ(accounting::OSAGEINGARRAY("S1", kAsOn).size(), 0u);
  EXPECT_EQ(accounting::OSAGEINGARRAY("NOPE", kAsOn).size(), 0u);
}

TEST_F(Outstanding, ThePrintWalkSumsIntoATotalsArrayItGrows) {
  bill("10", -500, 40);
  bill("11", -400, 10);
  data::OpenedTable<data::accounting::GRLEDGER> g(ordered("GL_AC"));
  data::OpenedTable<data::accounting::ACCOUNT> a(ordered("AC_SR"));
  data::OpenedTable<data::accounting::LINK> l(ordered("LINKD_SR"));
  ASSERT_TRUE(a->SEEK(Usual("R12    ")));
  accounting::PrintWalk how;
  how.mode = 1;
  how.as_on = kAsOn;
  how.buckets_on = true;
  how.bounds = {31, 0};
  double balance = 0;
  Array out, totals;  // given empty: grown to the four places it needs
  ASSERT_TRUE(accounting::PRINTOSDTL(*g, *a, *l, how, balance, out, totals));
  ASSERT_EQ(totals.size(), 4u);
  EXPECT_DOUBLE_EQ(totals[1].as_double(), -500);
  EXPECT_DOUBLE_EQ(totals[2].as_double(), -400);
  EXPECT_DOUBLE_EQ(totals[3].as_double(), -900);
  how.mode = 2;
  ASSERT_TRUE(accounting::PRINTOSDTL(*g, *a, *l, how, balance, out, totals));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].str().substr(0, 10), "SS -00001 ");  // the reference cut to nine
  EXPECT_EQ(out[1].str().substr(out[1].str().size() - 10), "    400.00");
}

}  // namespace
