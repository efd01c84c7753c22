// The ledger's and the check list's lines as plain values: entries with
// their continuation lines, the compact entry, link particulars and the
// sharing of a voucher's amount over its other lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/ledger/ledgerlines.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::accounting::ledger;
using rt::Date;

std::vector<std::string> texts(const std::vector<LedgerRow>& rows) {
  std::vector<std::string> out;
  for (const LedgerRow& r : rows) out.push_back(util::rtrim(r.particulars));
  return out;
}

LedgerEntry entry(std::string particulars, std::string narration, std::string reference = {}) {
  LedgerEntry e;
  e.date = Date::from_ymd(2024, 5, 3);
  e.voucher = "JV 000001";
  e.prefix = "To";
  e.particulars = std::move(particulars);
  e.narration = std::move(narration);
  e.reference = std::move(reference);
  e.debit = 500;
  e.balance = -500;
  return e;
}

TEST(LedgerEntryRows, EachModePutsTheParticularsNarrationAndReferenceWhereTheyBelong) {
  struct Case {
    const char* what;
    LedgerFlags flags;
    LedgerEntry e;
    std::vector<std::string> rows;
  };
  LedgerFlags balance;  // narration on, balance column on
  LedgerFlags names;
  names.balance_column = false;
  names.account_names = true;
  LedgerFlags narration;
  narration.balance_column = false;
  LedgerFlags bare;
  bare.balance_column = false;
  bare.narration = false;
  LedgerFlags bare_ref = bare;
  bare_ref.reference = true;
  LedgerFlags names_ref = names;
  names_ref.reference = true;
  const std::string type = "Journal 17";
  const Case cases[] = {
      {"balance column: the narration bracketed and indented under the particulars", balance,
       entry("Balance b/f", "Balance b/f"),
       {"To  Balance b/f", "      (Balance b/f)"}},
      {"balance column and no narration: no bracket line", balance, entry("Rent", ""), {"To  Rent"}},
      {"account names: a narration equal to the particulars prints from its second line", names,
       entry("Rent paid", "Rent paid"), {"To Rent paid"}},
      {"account names: another narration is bracketed on the next line", names, entry("Rent", "for May"),
       {"To Rent", "(for May)"}},
      {"narrations: the first line beside the prefix, the rest below", narration,
       entry("", "Paid the rent of the shop for the month of May to the landlord"),
       {"To Paid the rent of the shop", "for the month of May to the", "landlord"}},
      {"no narrations, reference asked: the reference in the particulars", bare_ref,
       entry(type, "ignored", "R-77"), {"To REF. No.: R-77"}},
      {"no narrations, no reference: the voucher type text, not blanks", bare, entry(type, "ignored", "R-77"),
       {"To Journal 17"}},
      {"account names with a reference: the reference on a line of its own", names_ref, entry("Rent", "", "R-9"),
       {"To Rent", "REF. No.: R-9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<LedgerRow> rows = ledger_entry_rows(c.e, c.flags);
    EXPECT_EQ(texts(rows), c.rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows[0].main);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_FALSE(rows[i].main) << "amounts only once";
  }
}

TEST(LedgerEntryRows, LinkTextFollowsOnlyWithNamesOrNarrationsAndTheBracketsOfNothingPrintNothing) {
  LedgerFlags f;
  f.balance_column = false;
  f.link = true;
  LedgerEntry e = entry("", "   ");
  e.link = "Adjusted in : SI 000012 (500.00)";
  // Wrapped to the particulars as the narration is.
  EXPECT_EQ(texts(ledger_entry_rows(e, f)), (std::vector<std::string>{"To", "Adjusted in : SI 000012", "(500.00)"}));
  f.narration = false;
  EXPECT_EQ(ledger_entry_rows(e, f).size(), 1u);
}

TEST(CompactEntryRows, TwoLinesOfTheTextAndOneOfTheLinkAtMost) {
  LedgerFlags f;
  f.linked = true;
  const std::string text(150, 'n');
  const auto rows =
      compact_entry_rows(Date::from_ymd(2024, 5, 3), "SI 000012", "To", text, 10, 0, -10.0, std::string(80, 'l'), f);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].particulars, " To  " + std::string(51, 'n'));
  EXPECT_EQ(rows[1].particulars, "     " + std::string(51, 'n'));
  EXPECT_EQ(rows[2].particulars, "     " + std::string(51, 'l'));
  f.linked = false;
  EXPECT_EQ(compact_entry_rows({}, "", "By", "short", 0, 1, 1.0, "link", f).size(), 1u);
}

TEST(LinkParticulars, EveryLinkIsNamedBothWays) {
  const std::vector<LinkRef> in = {{"SI ", "000012", "", -300}, {"", "", "Discount  ", 20}, {"SI ", "000015", "", 180}};
  const std::vector<LinkRef> by = {{"RC ", "000004", "", 500}};
  EXPECT_EQ(link_particulars(in, by),
            "Adjusted in : SI 000012 (300.00), Discount (20.00), SI 000015 (180.00) Adjusted by : RC 000004 (500.00)");
  EXPECT_EQ(link_particulars({}, by), "Adjusted by : RC 000004 (500.00)");
  EXPECT_EQ(link_particulars({}, {}), "");
}

TEST(ShareOverLines, TheAmountGoesToTheLinesOfTheOtherSignAndWhatIsLeftComesBack) {
  // A receipt of 1000.00 into the bank (-1000) against three parties.
  const std::vector<VoucherLine> receipt = {{-1000}, {500}, {300}, {200}};
  Shared s = share_over_lines(-1000, receipt, 0.01);
  ASSERT_EQ(s.shares.size(), 3u);
  EXPECT_EQ(s.shares[0].line, 1u);
  EXPECT_DOUBLE_EQ(s.shares[0].part, -500);
  EXPECT_DOUBLE_EQ(s.shares[1].part, -300);
  EXPECT_DOUBLE_EQ(s.shares[2].part, -200);
  EXPECT_DOUBLE_EQ(s.remainder, 0);
  // One party's view: its own 300 against the bank line only.
  s = share_over_lines(300, receipt, 0.01);
  ASSERT_EQ(s.shares.size(), 1u);
  EXPECT_DOUBLE_EQ(s.shares[0].part, 300);
  // Lines that do not cover the amount: the rest is handed back.
  s = share_over_lines(-1000, {{-1000}, {600.25}}, 0.01);
  EXPECT_DOUBLE_EQ(s.remainder, -399.75);
  // A rest below the smallest amount is dropped.
  EXPECT_DOUBLE_EQ(share_over_lines(-1000, {{-1000}, {999.995}}, 0.01).remainder, 0);
}

TEST(LedgerTexts, BalancesTitlesAccountsAndSummaryLines) {
  EXPECT_EQ(util::trim(balance_text(-1250.5)), "1250.50 Dr");
  EXPECT_EQ(util::trim(balance_text(80)), "80.00 Cr");
  EXPECT_DOUBLE_EQ(balance_value(balance_text(80)), -80);
  EXPECT_DOUBLE_EQ(balance_value(balance_text(-80)), 80);
  EXPECT_EQ(account_list_text("Ramesh Medical Stores And Surgicals", "PUNE"), "Ramesh Medical Stores And Surg,PUNE");
  EXPECT_EQ(account_list_text("Rent  ", "   "), "Rent");
  EXPECT_EQ(ledger_title("  ", Date::from_ymd(2024, 4, 1), Date::from_ymd(2024, 6, 30)),
            "Ledger (From " + Date::from_ymd(2024, 4, 1).dtoc() + " Upto " + Date::from_ymd(2024, 6, 30).dtoc() + ")");
  EXPECT_EQ(ledger_title("SUNDRY DEBTORS   ", Date::from_ymd(2024, 4, 1), Date::from_ymd(2024, 6, 30)).substr(0, 25),
            "Ledger : SUNDRY DEBTORS (");
  EXPECT_EQ(summary_text(Date::from_ymd(2024, 5, 31), "Sales Invoice "), "May : Sales Invoice" + std::string(11, ' '));
  EXPECT_EQ(summary_series_index("SI ", {"SS ", "SI"}), 1);
  EXPECT_EQ(summary_series_index("S  ", {"SS ", "SI "}), -1);
}

TEST(CheckListTexts, AccountsWithCodesAndNarrationRowsOf79) {
  EXPECT_EQ(check_list_account("RENT   ", "Rent  ", "   ", true), "(RENT   )Rent");
  EXPECT_EQ(check_list_account("RMS    ", "Ramesh ", "PUNE", false), "Ramesh,PUNE");
  std::string words;
  while (words.size() < 150) words += "voucher ";
  words.resize(150);
  const auto rows = check_list_narration(words);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 79u);
  EXPECT_EQ(rows[1].size(), 79u);
  EXPECT_TRUE(check_list_narration("   ").empty());
}

}  // namespace
