// The statement's line buffers and the last-year comparison: lines as the
// computation writes them, this year's halves for the screen, the merge of
// both years half by half, its headings and totals, and its printing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/finals/merge.h"
#include "accounting/finals/statement.h"
#include "platform/gui/host.h"
#include "util/strings.h"

#include "report/report_support.h"

namespace quim::accounting::finals {
namespace {

using rt::Usual;

// ---- lines as the statements write them ---------------------------------------------

StatementLine heading(const std::string& text) { return {"", text, {}, {}, "", 0}; }
StatementLine result(const std::string& text, double total) { return {"", text, {}, Amount::of(total), "", 0}; }
StatementLine schedule(const std::string& no, const std::string& name, double total) {
  return {no, name, {}, Amount::of(total), "", 0};
}
// A schedule's account: sign 1 added, -1 deducted ("Less:"), 0 not set.
StatementLine account(const std::string& name, double amount, const std::string& code, int sign) {
  return {"", name, Amount::of(amount), {}, code, sign};
}
// An account line of the detailed type: it carries its schedule's number.
StatementLine account_line(const std::string& no, const std::string& name, double amount, const std::string& code) {
  return {no, name, Amount::of(amount), {}, code, 0};
}

// A comparison line as "LAMT|LTOTAMT|LACISNO|LSCHNO|PART|AMT|TOTAMT|ACISNO|SCHNO",
// every value trimmed, a schedule zero-padded to three digits as the
// comparison server keeps it and "000" (none) shown empty.
std::string row(const ComparisonLine& l) {
  auto t = [](const std::string& s) { return util::trim(s); };
  auto sch = [&](const std::string& s) {
    const std::string n = t(s);
    return n.empty() || n == "000" ? std::string() : util::pad_left(n, 3, '0');
  };
  return t(l.last_amount.text) + "|" + t(l.last_total.text) + "|" + t(l.last_account) + "|" + sch(l.last_schedule) +
         "|" + t(l.text) + "|" + t(l.amount.text) + "|" + t(l.total.text) + "|" + t(l.account) + "|" +
         sch(l.schedule);
}

std::vector<std::string> rows_of(BALANCESHEETSERVER& s) {
  std::vector<std::string> v;
  for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) v.push_back(row(s.line()));
  return v;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += "  " + l + "\n";
  return s;
}

const char* const kRuleRow = "________________|||||________________|||";

// ---- the merge ---------------------------------------------------------------------------

struct MergeCase {
  const char* name;
  std::vector<StatementLine> now, last;
  StatementHalf half = StatementHalf::kFirst;
  long type = 1;
  bool screen = false;
  std::vector<std::string> expected;
  // Last year's lines of the half: up to last_end (all when 0), from
  // last_begin.
  std::size_t last_end = 0, last_begin = 0;
};

TEST(LastYearMerge, MergesEachCaseIntoTheExpectedComparisonRows) {
  const std::vector<MergeCase> cases = {
      {"both years have the result: one row with last year's text",
       {heading("I - INCOME"), result("NET PROFIT", 400), schedule("1", "SALES", 1000)},
       {heading("I - INCOME"), result("GROSS PROFIT", 300), schedule("1", "SALES", 900)},
       StatementHalf::kFirst, 1, false,
       {"|300.00|||GROSS PROFIT||400.00||", "|900.00||001|SALES||1000.00||001"}},
      {"only last year has the result: placed before the first schedule",
       {heading("I - INCOME"), schedule("1", "SALES", 1000)},
       {heading("I - INCOME"), result("GROSS PROFIT", 300), schedule("1", "SALES", 900)},
       StatementHalf::kFirst, 1, false,
       {"|300.00|||GROSS PROFIT||||", "|900.00||001|SALES||1000.00||001"}},
      {"only this year has the result: no last-year result row later",
       {heading("I - INCOME"), result("GROSS PROFIT", 400), schedule("1", "SALES", 1000)},
       {heading("I - INCOME"), schedule("1", "SALES", 900)},
       StatementHalf::kFirst, 1, false,
       {"||||GROSS PROFIT||400.00||", "|900.00||001|SALES||1000.00||001"}},
      {"second half: both results first after the heading, this year's text",
       {result("NET LOSS", 50), schedule("2", "PURCHASE", 700)},
       {result("GROSS LOSS", 70), schedule("2", "PURCHASE", 600)},
       StatementHalf::kSecond, 1, false,
       {"|70.00|||NET LOSS||50.00||", "|600.00||002|PURCHASE||700.00||002"}},
      {"second half: only last year has the result",
       {schedule("2", "PURCHASE", 700)},
       {result("GROSS LOSS", 70), schedule("2", "PURCHASE", 600)},
       StatementHalf::kSecond, 1, false,
       {"|70.00|||GROSS LOSS||||", "|600.00||002|PURCHASE||700.00||002"}},
      {"accounts matched by code; last year's missing ones follow their group",
       {schedule("1", "SALES", 1000), account("CASH SALES", 600, "A1", 1), account("CREDIT SALES", 400, "A2", 1)},
       {schedule("1", "SALES", 900), account("CASH SALES", 500, "A1", 1), account("EXPORT", 400, "A3", 1)},
       StatementHalf::kFirst, 1, false,
       {"|900.00||001|SALES||1000.00||001", "500.00||A1||CASH SALES|600.00||A1|", "||||CREDIT SALES|400.00||A2|",
        "400.00||A3||EXPORT||||", kRuleRow, "|900.00|||||1000.00||"}},
      {"the same on screen: no rule and no nets",
       {schedule("1", "SALES", 1000), account("CASH SALES", 600, "A1", 1)},
       {schedule("1", "SALES", 900), account("CASH SALES", 500, "A1", 1)},
       StatementHalf::kFirst, 1, true,
       {"|900.00||001|SALES||1000.00||001", "500.00||A1||CASH SALES|600.00||A1|"}},
      {"added this year, deducted last year: once in each group",
       {schedule("1", "SALES", 100), account("X", 100, "A1", 1)},
       {schedule("1", "SALES", 20), account("Y", 50, "A2", 1), account("X", 30, "A1", -1)},
       StatementHalf::kFirst, 1, false,
       {"|20.00||001|SALES||100.00||001", "||||X|100.00||A1|", "50.00||A2||Y||||", "||||Less||||",
        "30.00||A1||X||||", kRuleRow, "|20.00|||||100.00||"}},
      {"sign unset in both years: both in the deducted group, no Less",
       {schedule("1", "SALES", 10), account("Z", 10, "A1", 0)},
       {schedule("1", "SALES", 20), account("Z", 20, "A1", 0)},
       StatementHalf::kFirst, 1, false,
       {"|20.00||001|SALES||10.00||001", "||||Z|10.00||A1|", "20.00||A1||Z||||", kRuleRow,
        "|-20.00|||||-10.00||"}},
      {"two of this year's accounts with one code share last year's account",
       {schedule("1", "SALES", 15), account("P", 10, "A1", 1), account("P TWO", 5, "A1", 1)},
       {schedule("1", "SALES", 8), account("P", 8, "A1", 1)},
       StatementHalf::kFirst, 1, false,
       {"|8.00||001|SALES||15.00||001", "8.00||A1||P|10.00||A1|", "8.00||A1||P TWO|5.00||A1|", kRuleRow,
        "|16.00|||||15.00||"}},
      {"second half: the nets as absolute values",
       {schedule("2", "EXPENSES", 80), account("X", 80, "A1", -1)},
       {schedule("2", "EXPENSES", 50), account("X", 50, "A1", -1)},
       StatementHalf::kSecond, 1, false,
       {"|50.00||002|EXPENSES||80.00||002", "50.00||A1||X|80.00||A1|", kRuleRow, "|50.00|||||80.00||"}},
      {"first half: the same nets with their sign",
       {schedule("2", "EXPENSES", 80), account("X", 80, "A1", -1)},
       {schedule("2", "EXPENSES", 50), account("X", 50, "A1", -1)},
       StatementHalf::kFirst, 1, false,
       {"|50.00||002|EXPENSES||80.00||002", "50.00||A1||X|80.00||A1|", kRuleRow, "|-50.00|||||-80.00||"}},
      {"a schedule last year only in the other half is not matched",
       {heading("I - INCOME"), schedule("5", "RENT", 100), account("RENT", 100, "R1", 1)},
       {heading("I - INCOME"), heading("II - EXPENSES"), schedule("5", "RENT", 80), account("RENT", 80, "R1", 1)},
       StatementHalf::kFirst, 1, false,
       {"||||RENT||100.00||005", "||||RENT|100.00||R1|"},
       1},
      {"a schedule only this year: no rule and no nets",
       {schedule("1", "SALES", 100), account("A", 100, "A1", 1)},
       {},
       StatementHalf::kFirst, 1, false,
       {"||||SALES||100.00||001", "||||A|100.00||A1|"}},
      {"schedules only last year: after this year's, each totalling its own accounts",
       {schedule("1", "SALES", 100)},
       {schedule("3", "DEBTORS", 300), account("D ONE", 200, "D1", 1), account("D TWO", 100, "D2", 1),
        schedule("4", "DEPOSITS", 50), account("E ONE", 50, "E1", 1)},
       StatementHalf::kFirst, 1, false,
       {"||||SALES||100.00||001", "|300.00||003|DEBTORS||||", "200.00||D1||D ONE||||", "100.00||D2||D TWO||||",
        kRuleRow, "|300.00|||||0.00||", "|50.00||004|DEPOSITS||||", "50.00||E1||E ONE||||", kRuleRow,
        "|50.00|||||0.00||"}},
      {"detailed: accounts matched by code, each of last year's lines once",
       {heading("I - INCOME"), account_line("1", "CASH SALES", 600, "A1"), account_line("1", "CREDIT", 400, "A2")},
       {heading("I - INCOME"), account_line("1", "CASH SALES", 500, "A1"), account_line("1", "EXPORT", 300, "A3"),
        account_line("7", "INTEREST", 20, "I1")},
       StatementHalf::kFirst, 2, false,
       {"500.00||A1|001|CASH SALES|600.00||A1|001", "|||001|CREDIT|400.00||A2|001",
        "300.00||A3|001|EXPORT||||", "20.00||I1|007|INTEREST||||"}},
      {"detailed: a stock account's line of the other half is no counterpart",
       {account_line("9", "STOCK(Op)", 200, "S1")},
       {account_line("9", "STOCK(Cl)", 150, "S1"), heading("II - EXPENSES"), account_line("9", "STOCK(Op)", 120, "S1")},
       StatementHalf::kSecond, 2, false,
       {"120.00||S1|009|STOCK(Op)|200.00||S1|009"},
       0, 2},
      {"a schedule on both sides last year is paired with its own half's line",
       {schedule("3", "DEBTORS", 60)},
       {schedule("3", "DEBTORS", 100), heading("II - EXPENSES"), schedule("3", "DEBTORS", 40)},
       StatementHalf::kSecond, 1, false,
       {"|40.00||003|DEBTORS||60.00||003"},
       0, 2},
      {"both halves empty", {}, {}, StatementHalf::kSecond, 1, false, {}},
      {"this year's half empty: last year's result and schedules follow",
       {},
       {result("GROSS LOSS", 70), schedule("2", "PURCHASE", 600)},
       StatementHalf::kSecond, 1, false,
       {"|70.00||GROSS LOSS|GROSS LOSS||||", "|600.00||002|PURCHASE||||"}},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    HalfRows rows{0, c.now.size(), 0, c.last.size()};
    rows.last_begin = c.last_begin;
    if (c.last_end) rows.last_end = c.last_end;
    std::vector<std::string> got;
    for (const ComparisonLine& l : merge_half(c.now, c.last, rows, {c.half, c.type, c.screen})) got.push_back(row(l));
    EXPECT_EQ(got, c.expected) << joined(got);
  }
}

TEST(LastYearMerge, ReadsAmountsByTheirNumbersNotByTheirStars) {
  // An amount too wide for its text still adds up whole in the nets.
  const std::vector<StatementLine> now = {schedule("1", "SALES", 1), account("BIG", 2e10, "A1", 1)};
  const std::vector<StatementLine> last = {schedule("1", "SALES", 1), account("BIG", 3e10, "A1", 1)};
  const auto lines = merge_half(now, last, {0, 2, 0, 2}, {});
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].amount.text, std::string(13, '*'));
  EXPECT_DOUBLE_EQ(lines[3].last_total.number(), 3e10);
  EXPECT_DOUBLE_EQ(lines[3].total.number(), 2e10);
}

// ---- the statement's buffers -------------------------------------------------------------

class StatementBuffers : public ::testing::Test {
 protected:
  void SetUp() override {
    st = rt::make_ref<STATEMENT>();
    st->HEAD1 = "I - INCOME";
    st->HEAD2 = "II - EXPENSES";
    st->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
    st->OASERVER = rt::make_ref<SCACARRAYSERVER>();
    st->OBALSERVER = rt::make_ref<BALANCESHEETSERVER>();
    st->OBALSERVER1 = rt::make_ref<BALANCESHEETSERVER>();
  }
  // A trading account of each year: sales on the first half, purchase on
  // the second.
  void two_years() {
    for (auto put : {&STATEMENT::PRINTDETAILLINE, &STATEMENT::PRINTDETAILLLINE}) {
      const bool now = put == &STATEMENT::PRINTDETAILLINE;
      ((*st).*put)({}, Usual("I - INCOME"), {}, {}, {});
      ((*st).*put)(Usual("1"), Usual("SALES"), {}, Usual(now ? 1000.0 : 900.0), {});
      ((*st).*put)({}, Usual("II - EXPENSES"), {}, {}, {});
      ((*st).*put)(Usual("2"), Usual("PURCHASE"), {}, Usual(now ? 600.0 : 500.0), {});
    }
    st->MCTOTAL = 1000;
    st->MLCTOTAL = 900;
    st->MDTOTAL = 600;
    st->MLDTOTAL = 500;
  }
  test::ReportSettings settings;
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  rt::Ref<STATEMENT> st;
};

TEST_F(StatementBuffers, ADetailLineKeepsItsAmountsAsTextAndNumber) {
  EXPECT_TRUE(st->PRINTDETAILLINE(Usual(" 12 "), Usual("SALES"), Usual(1234.5), Usual("____________"), Usual("")));
  EXPECT_TRUE(st->PRINTDETAILLLINE(Usual(3L), Usual("RENT")));
  st->OSSERVER->GOTOP();
  const StatementLine l = st->OSSERVER->line();
  EXPECT_EQ(l.schedule, "12");
  EXPECT_EQ(l.amount.text, "      1234.50");
  EXPECT_DOUBLE_EQ(amount_in(*st->OSSERVER, "AMT"), 1234.5);
  EXPECT_EQ(l.total.text, " ____________");
  EXPECT_FALSE(l.total.value);
  EXPECT_TRUE(util::is_blank(l.account));
  st->OASERVER->GOTOP();
  EXPECT_EQ(st->OASERVER->RECCOUNT(), 1);
  EXPECT_EQ(st->OASERVER->line().schedule, "3");
  EXPECT_TRUE(util::is_blank(st->OASERVER->line().amount.text));
  EXPECT_EQ(st->OSSERVER->RECCOUNT(), 1);
}

TEST_F(StatementBuffers, TheHalvesDropTheHeadingsAndSplitAtTheSecondOne) {
  for (const char* t : {"I - INCOME", "SALES", "OTHER", "II - EXPENSES", "RENT", "I - INCOME", "WAGES"})
    st->PRINTDETAILLINE({}, Usual(t), Usual(1.0));
  EXPECT_TRUE(st->SEPSSERVER());
  auto texts = [](SCACARRAYSERVER& s) {
    std::vector<std::string> v;
    for (const StatementLine& l : lines_of(s)) v.push_back(util::trim(l.text));
    return v;
  };
  EXPECT_EQ(texts(*st->OS1SERVER), (std::vector<std::string>{"SALES", "OTHER"}));
  EXPECT_EQ(texts(*st->OS2SERVER), (std::vector<std::string>{"RENT", "WAGES"}));
  // Without the second heading every line is in the first half.
  st->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
  st->OS1SERVER = st->OS2SERVER = {};
  for (const char* t : {"I - INCOME", "SALES", "RENT"}) st->PRINTDETAILLINE({}, Usual(t));
  st->SEPSSERVER();
  EXPECT_EQ(texts(*st->OS1SERVER), (std::vector<std::string>{"SALES", "RENT"}));
  EXPECT_EQ(st->OS2SERVER->RECCOUNT(), 0);
}

TEST_F(StatementBuffers, OnPaperEachHalfHasItsHeadingAndItsTotalBetweenRules) {
  two_years();
  st->OPRINT = "P";
  EXPECT_TRUE(st->FILLBALDATA());
  const char* const rule = "|________________|||||________________||";
  EXPECT_EQ(rows_of(*st->OBALSERVER),
            (std::vector<std::string>{"||||I - INCOME||||", "|900.00||001|SALES||1000.00||001", rule,
                                      "|900.00|||||1000.00||", rule}))
      << joined(rows_of(*st->OBALSERVER));
  EXPECT_EQ(rows_of(*st->OBALSERVER1),
            (std::vector<std::string>{"||||II - EXPENSES||||", "|500.00||002|PURCHASE||600.00||002", rule,
                                      "|500.00|||||600.00||", rule}))
      << joined(rows_of(*st->OBALSERVER1));
  // A line without schedule or account carries "000" and seven blanks.
  st->OBALSERVER->GOTOP();
  EXPECT_EQ(st->OBALSERVER->FIELDGET(Usual("LSCHNO")).as_string(), "000");
  EXPECT_EQ(st->OBALSERVER->FIELDGET(Usual("SCHNO")).as_string(), "000");
  EXPECT_EQ(st->OBALSERVER->FIELDGET(Usual("LACISNO")).as_string(), "       ");
  EXPECT_EQ(st->OBALSERVER->FIELDGET(Usual("ACISNO")).as_string(), "       ");
}

TEST_F(StatementBuffers, OnScreenEachHalfEndsWithItsTotalBetweenBlankLines) {
  two_years();
  st->OPRINT = "D";
  EXPECT_TRUE(st->FILLBALDATA());
  EXPECT_EQ(rows_of(*st->OBALSERVER),
            (std::vector<std::string>{"|900.00||001|SALES||1000.00||001", "||||||||",
                                      "|900.00|||T  O  T  A  L||1000.00||", "||||||||"}));
  EXPECT_EQ(rows_of(*st->OBALSERVER1),
            (std::vector<std::string>{"|500.00||002|PURCHASE||600.00||002", "||||||||",
                                      "|500.00|||T  O  T  A  L||600.00||", "||||||||"}));
}

TEST_F(StatementBuffers, WithoutASecondHeadingThisYearsLinesAllBelongToTheFirstHalf) {
  st->PRINTDETAILLINE({}, Usual("I - INCOME"));
  st->PRINTDETAILLINE(Usual("1"), Usual("SALES"), {}, Usual(1000.0));
  st->PRINTDETAILLINE(Usual("2"), Usual("PURCHASE"), {}, Usual(600.0));
  st->PRINTDETAILLLINE({}, Usual("I - INCOME"));
  st->PRINTDETAILLLINE({}, Usual("II - EXPENSES"));
  st->PRINTDETAILLLINE(Usual("2"), Usual("PURCHASE"), {}, Usual(500.0));
  st->OPRINT = "D";
  st->FILLBALDATA();
  std::vector<std::string> first = rows_of(*st->OBALSERVER);
  ASSERT_GE(first.size(), 2u);
  EXPECT_EQ(first[0], "||||SALES||1000.00||001");
  EXPECT_EQ(first[1], "||||PURCHASE||600.00||002");
  // Last year's purchase has no counterpart in this year's empty second
  // half and comes on its own.
  std::vector<std::string> second = rows_of(*st->OBALSERVER1);
  ASSERT_GE(second.size(), 1u);
  EXPECT_EQ(second[0], "|500.00||002|PURCHASE||||");
  EXPECT_EQ(second.size(), 4u) << joined(second);
}

// Prints the comparison through columns of its own, as the statement's
// column set names them.
class PrintedComparison : public STATEMENT {
 public:
  bool DEFINECOLUMNS() override {
    auto text = [&](const char* name, long width) {
      return ADDCOLUMN(rt::Symbol(name), Usual(name), rt::make_ref<data::CHARACTERFS>(width),
                       report::column_options(1, "FONTNORMAL"));
    };
    auto amount = [&](const char* name) {
      auto o = report::column_options(2, "FONTNORMAL");
      o.picture = Usual("@Z 9999999999.99");
      return ADDCOLUMN(rt::Symbol(name), Usual(name), rt::make_ref<data::NUMERICFS>(16, 2), o);
    };
    LSCHNOCOL = text("LSCHNOCOL", 4);
    LNAMECOL = text("LNAMECOL", 14);
    LAMTCOL = amount("LAMTCOL");
    LTOTAMTCOL = amount("LTOTAMTCOL");
    LACISNOCOL = text("LACISNOCOL", 7);
    NAMECOL = text("NAMECOL", 14);
    AMTCOL = amount("AMTCOL");
    TOTAMTCOL = amount("TOTAMTCOL");
    ACISNOCOL = text("ACISNOCOL", 7);
    SCHNOCOL = text("SCHNOCOL", 4);
    return true;
  }
  bool START() override { return PRINTBALSERVER(); }
};

TEST_F(StatementBuffers, PrintsZeroAmountsAsTheirTextAndOthersAsNumbers) {
  auto r = rt::make_ref<PrintedComparison>();
  r->INIT(nullptr, false, true, false);
  r->PRINTOPT = report::kScreen;
  auto capture = std::make_shared<report::CaptureDevice>();
  r->use_device(capture);
  r->OBALSERVER = rt::make_ref<BALANCESHEETSERVER>();
  r->OBALSERVER1 = rt::make_ref<BALANCESHEETSERVER>();
  const Amount rule{"________________", std::nullopt};
  ComparisonLine sales;
  sales.last_total = Amount::of(900);
  sales.text = "SALES";
  sales.total = Amount::of(0);
  sales.schedule = sales.last_schedule = "1";
  r->PRINTBALDETAILLINE(sales);
  ComparisonLine rules;
  rules.last_total = rules.total = rule;
  r->PRINTBALDETAILLINE1(rules);
  ASSERT_TRUE(r->DIRECTRUN());
  // The printed lines, blanks between the columns collapsed.
  std::vector<std::string> lines;
  for (const std::string& l : report::CaptureDevice::lines(capture->bytes())) {
    std::string c;
    for (char ch : util::trim(l))
      if (ch != '\r' && !(ch == ' ' && !c.empty() && c.back() == ' ')) c += ch;
    if (!c.empty()) lines.push_back(c);
  }
  // Last year's total through the picture; this year's zero total as its
  // text (the picture would blank a zero); the empty amounts blank; the
  // rules as underscores.
  EXPECT_EQ(lines, (std::vector<std::string>{"001 SALES 900.00 SALES 0.00 001",
                                             "000 ________________ ________________ 000"}))
      << test::joined_lines(lines);
}

}  // namespace
}  // namespace quim::accounting::finals
