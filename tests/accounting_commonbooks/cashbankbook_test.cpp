// The cash and bank book: its parameter checks, the day lines it builds
// from the ledger for each master account, the rows they print as, and the
// book run into the capture device.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "accounting/commonbooks/cashbankbook.h"
#include "data/opened_table.h"
#include "ui/dialogs/paramwindow.h"

#include "accounting_commonbooks/commonbooks_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::commonbooks;
using test::ymd;
using rt::Usual;

TEST(MasterAccounts, TheFirstFailingCheckNamesItsFieldAndMessage) {
  struct Case {
    std::array<std::string, kMostMasters> codes;
    int field;
    const char* message;
  };
  const Case cases[] = {
      {{"", "", "", ""}, 1, "Blank Master A/c 1"},
      {{"", "BANK", "", ""}, 1, "Blank Master A/c 1"},
      {{"CASH", "", "BANK", ""}, 2, "Blank Master A/c 2"},
      {{"CASH", "", "", "BANK"}, 2, "Blank Master A/c 2"},
      {{"CASH", "BANK", "", "P1"}, 3, "Blank Master A/c 3"},
      {{"CASH", "CASH   ", "", ""}, 2, "Master A/c 2 Repeated"},
      {{"CASH", "BANK", "CASH", ""}, 3, "Master A/c 3 Repeated"},
      {{"CASH", "BANK", "P1", "BANK"}, 4, "Master A/c 4 Repeated"},
      {{"CASH", "", "", ""}, 0, ""},
      {{"CASH", "BANK", "P1", "P2"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes[0] + "/" + c.codes[1] + "/" + c.codes[2] + "/" + c.codes[3]);
    const auto no = master_accounts_refusal(c.codes);
    if (c.field == 0) {
      EXPECT_FALSE(no.has_value());
      continue;
    }
    ASSERT_TRUE(no.has_value());
    EXPECT_EQ(no->field, c.field);
    EXPECT_EQ(no->message, c.message);
  }
}

TEST(MasterAccounts, OneAccountOnAWidePrinterGetsTheWiderParticulars) {
  EXPECT_EQ(particulars_width(1, 132), 47);
  EXPECT_EQ(particulars_width(1, 80), 36);
  EXPECT_EQ(particulars_width(2, 132), 36);
  EXPECT_EQ(particulars_width(4, 132), 36);
}

class CashBankBook : public test::BookCompany {
 protected:
  // Every date of the range for the master accounts.
  std::vector<CashBankDay> days(std::vector<std::string> codes, rt::Date from, rt::Date to,
                                CashBankOptions o = {}) {
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    data::OpenedTable<data::accounting::ACCOUNT> a(how);
    data::OpenedTable<data::accounting::GRLEDGER> g(how);
    data::OpenedTable<data::accounting::VHEADER> h(how);
    if (o.cash.empty()) o.cash = "CASH";
    CashBankReader r(*a, *g, *h, o, codes, from, to);
    std::vector<CashBankDay> out;
    CashBankDay d;
    while (r.next(d)) out.push_back(d);
    closing_.clear();
    for (const MasterAccount& m : r.masters()) closing_[util::trim(m.code)] = m.balance;
    return out;
  }
  // Each column's sum over a half's lines.
  static std::map<int, double> sums(const std::vector<DayLine>& lines) {
    std::map<int, double> s;
    for (const DayLine& l : lines) s[l.position] = rt::round_half_away(s[l.position] + std::fabs(l.amount), 2);
    return s;
  }
  static std::vector<std::string> texts(const std::vector<DayLine>& lines) {
    std::vector<std::string> out;
    for (const DayLine& l : lines)
      out.push_back(std::to_string(l.position) + " " + util::trim(l.particulars) + " " +
                    util::trim(util::TRANS(Usual(l.amount), "999999.99")));
    return out;
  }
  std::map<std::string, double> closing_;
};

TEST_F(CashBankBook, AReceiptIsSplitOverItsPartiesAndCashAndBankFromOnePartyShareARow) {
  const rt::Date d = ymd(2024, 6, 3);
  line("DP ", "000001", 1, d, "CASH", -1000, "R/1", "Cash received against two bills");
  line("DP ", "000001", 2, d, "P1", 600, "R/1", "Bill 14");
  line("DP ", "000001", 3, d, "P2", 400, "R/1");
  line("DP ", "000002", 1, d, "CASH", -300, "R/2");
  line("DP ", "000002", 2, d, "BANK", -700, "R/2");
  line("DP ", "000002", 3, d, "P1", 1000, "R/2");
  const auto book = days({"CASH", "BANK"}, ymd(2024, 6, 1), ymd(2024, 6, 30));
  ASSERT_EQ(book.size(), 1u);
  const CashBankDay& day = book[0];
  EXPECT_EQ(texts(day.left), (std::vector<std::string>{"1 Balance b/f -5000.00", "2 Balance b/f -20000.00",
                                                       "1 Asha Medicals Kolhapur -600.00",
                                                       "1 Zenith Traders -400.00", "1 Asha Medicals Kolhapur -300.00",
                                                       "2 Asha Medicals Kolhapur -700.00"}));
  EXPECT_EQ(texts(day.right), (std::vector<std::string>{"1 Balance c/f 6300.00", "2 Balance c/f 20700.00"}));
  // The receipt split by the smaller amount keeps each party line's own
  // narration.
  EXPECT_EQ(day.left[2].narration, "Bill 14");
  EXPECT_EQ(sums(day.left), sums(day.right));

  const std::vector<BookRow> rows = book_rows(day, false, 36);
  ASSERT_EQ(rows.size(), 4u);
  // The balances of both accounts on one row each side.
  EXPECT_EQ(rows[0].left.amounts[0], 5000);
  EXPECT_EQ(rows[0].left.amounts[1], 20000);
  EXPECT_EQ(rows[0].right.amounts[0], 6300);
  EXPECT_EQ(rows[0].right.amounts[1], 20700);
  EXPECT_EQ(util::trim(rows[1].left.particulars), "To Asha Medicals Kolhapur");
  EXPECT_EQ(util::trim(rows[1].left.number), "R/1");
  ASSERT_EQ(rows[1].notes.size(), 1u);
  EXPECT_EQ(rows[1].notes[0].first, "Bill 14");
  // One party paying into both accounts: one row, an amount in each column.
  EXPECT_EQ(rows[3].left.amounts[0], 300);
  EXPECT_EQ(rows[3].left.amounts[1], 700);
  EXPECT_FALSE(rows[3].right.used);
}

TEST_F(CashBankBook, VouchersThatDoNotSplitCleanlyPrintAsTheirVoucherType) {
  const rt::Date d = ymd(2024, 6, 4);
  // A rounding difference of 0.40.
  line("JV ", "000003", 1, d, "CASH", 500.40, "J/3");
  line("JV ", "000003", 2, d, "RENT", -500, "J/3");
  line("JV ", "000003", 3, d, "P1", -0.40, "J/3");
  // A series without a voucher header, two contra lines.
  line("XX ", "000001", 1, d, "BANK", 900, "E/1");
  line("XX ", "000001", 2, d, "RENT", -600, "E/1");
  line("XX ", "000001", 3, d, "P2", -300, "E/1");
  // A voucher whose other half is missing: its amount moved the balance.
  line("JV ", "000004", 1, d, "CASH", -250, "J/4");
  const auto book = days({"CASH", "BANK"}, ymd(2024, 6, 1), ymd(2024, 6, 30));
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(texts(book[0].right), (std::vector<std::string>{"1 JOURNAL VOUCHER J/3 500.40",
                                                            "2 EXPENSE VOUCHER E/1 900.00", "1 Balance c/f 4749.60",
                                                            "2 Balance c/f 19100.00"}));
  EXPECT_EQ(texts(book[0].left), (std::vector<std::string>{"1 Balance b/f -5000.00", "2 Balance b/f -20000.00",
                                                           "1 JOURNAL VOUCHER J/4 -250.00"}));
  EXPECT_EQ(sums(book[0].left), sums(book[0].right));
}

TEST_F(CashBankBook, ACashBookEntryIsNamedByTheOtherLineOfItsPairWhateverTheRecordOrder) {
  const rt::Date d = ymd(2024, 6, 5);
  // The cash line was added first, then a line of another voucher, then
  // the bank's line: by record number the pair is neither adjacent nor in
  // order; within the voucher the bank's line comes just before the cash's.
  line("CB ", "240605", 2, d, "CASH", 2000, "", "Cash paid into the bank");
  line("JV ", "000009", 1, d, "RENT", -10, "J/9");
  line("JV ", "000009", 2, d, "P1", 10, "J/9");
  line("CB ", "240605", 1, d, "BANK", -2000, "", "Cash paid into the bank");
  const auto book = days({"CASH", "BANK"}, ymd(2024, 6, 1), ymd(2024, 6, 30));
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(texts(book[0].right)[0], "1 State Bank PUNE 2000.00");
  EXPECT_EQ(texts(book[0].left)[2], "2 Cash -2000.00");
  EXPECT_EQ(book[0].right[0].narration, "Cash paid into the bank");
  EXPECT_EQ(closing_["CASH"], -3000);
  EXPECT_EQ(closing_["BANK"], -22000);
}

TEST_F(CashBankBook, BalancesStandOnTheirSidesAndDatesWithoutLinesAreSkipped) {
  account("OD", "Overdraft", "", 3000);  // a credit balance
  account("NEW", "New Bank", "", 0);
  line("WD ", "000001", 1, ymd(2024, 6, 3), "OD", 500, "W/1");
  line("WD ", "000001", 2, ymd(2024, 6, 3), "RENT", -500, "W/1");
  // An opening bill on the account neither prints nor moves its balance.
  line("1SA", " 00001", 1, ymd(2024, 6, 7), "OD", -900);
  line("WD ", "000002", 1, ymd(2024, 6, 10), "OD", -200, "W/2");
  line("WD ", "000002", 2, ymd(2024, 6, 10), "P1", 200, "W/2");
  const auto book = days({"OD", "NEW"}, ymd(2024, 6, 1), ymd(2024, 6, 30));
  ASSERT_EQ(book.size(), 3u);
  EXPECT_EQ(book[0].day, ymd(2024, 6, 3));
  EXPECT_EQ(book[1].day, ymd(2024, 6, 7));
  EXPECT_EQ(book[2].day, ymd(2024, 6, 10));
  // Overdrawn: brought forward on the right, carried on the left; the new
  // bank's zero balance has no balance lines.
  EXPECT_EQ(texts(book[0].right), (std::vector<std::string>{"1 Balance b/f 3000.00", "1 Rent 500.00"}));
  EXPECT_EQ(texts(book[0].left), (std::vector<std::string>{"1 Balance c/f 3500.00"}));
  EXPECT_EQ(texts(book[1].right), (std::vector<std::string>{"1 Balance b/f 3500.00"}));
  EXPECT_EQ(texts(book[2].right)[0], "1 Balance b/f 3500.00");
  EXPECT_EQ(closing_["OD"], 3300);
  EXPECT_EQ(closing_["NEW"], 0);
  // A period without any line of the master accounts gives no date.
  EXPECT_TRUE(days({"NEW"}, ymd(2024, 6, 1), ymd(2024, 6, 30)).empty());
}

TEST_F(CashBankBook, ReceiptSummariesCollectTheirSeriesPerAccountAndDate) {
  const rt::Date d = ymd(2024, 6, 6);
  line("Rc ", "000001", 1, d, "CASH", -120, "C/1");
  line("Rc ", "000001", 2, d, "SALES", 120, "C/1");
  line("Rc ", "000002", 1, d, "CASH", -80, "C/2");
  line("Rc ", "000002", 2, d, "SALES", 80, "C/2");
  line("1CA", "000001", 1, d, "CASH", -45, "S/1");
  line("1CA", "000001", 2, d, "SALES", 45, "S/1");
  CashBankOptions o;
  o.receipts_summary = true;
  o.wholesale_summary = true;
  const auto book = days({"CASH"}, ymd(2024, 6, 1), ymd(2024, 6, 30), o);
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(texts(book[0].left), (std::vector<std::string>{"1 Balance b/f -5000.00", "1 Cash Receipts -200.00",
                                                           "1 WholeSale Invoice -45.00"}));
  // Without the summaries each voucher is named by its party.
  const auto plain = days({"CASH"}, ymd(2024, 6, 1), ymd(2024, 6, 30));
  EXPECT_EQ(plain[0].left.size(), 4u);
}

class CashBankPrint : public CashBankBook {
 protected:
  std::vector<std::string> run(CBPRINT& r, rt::Date from, rt::Date to) {
    r.PRINTOPT = report::kScreen;
    r.use_device(capture_);
    r.DATEFROM = from;
    r.DATEUPTO = to;
    r.POSTINIT(nullptr);
    EXPECT_TRUE(r.DIRECTRUN());
    r.DESTROY(nullptr);
    pages_ = capture_->pages().size();
    return pages_text();
  }
  std::size_t pages_ = 0;
  rt::Ref<CBPRINT> report(const char* first, const char* second = "") {
    auto r = rt::make_ref<CBPRINT>();
    r->INIT(nullptr, false, true, false);
    r->MACISNO1 = data::accounting::padded(first, 7);
    r->MACISNO2 = data::accounting::padded(second, 7);
    return r;
  }
};

TEST_F(CashBankPrint, TheBookPrintsBothAccountsSideBySideWithTheirTotals) {
  const rt::Date d = ymd(2024, 6, 3);
  line("DP ", "000002", 1, d, "CASH", -300, "R/2", "Part cash, part cheque");
  line("DP ", "000002", 2, d, "BANK", -700, "R/2");
  line("DP ", "000002", 3, d, "P1", 1000, "R/2");
  line("JV ", "000005", 1, d, "BANK", 150, "J/5");
  line("JV ", "000005", 2, d, "RENT", -150, "J/5");
  auto r = report("CASH", "BANK");
  const auto out = run(*r, ymd(2024, 6, 3), ymd(2024, 6, 3));
  // A single day: the title names it.
  EXPECT_EQ(count(out, "CASH & BANK BOOK for Monday, Jun  3,2024"), 1);
  const std::vector<std::string> expected = {
      "Date   V.No.     Particulars                                  CASH         BANK|Date   V.No.     Particulars                                  CASH         BANK",
      "                                                          Receipts     Deposits|                                                          Payments   Withdrawls",
      "-------------------------------------------------------------------------------------------------------------------------------------------------------------------",
      "Jun  3            To Balance b/f                           5000.00     20000.00|Jun  3 J/5       By Rent                                                 150.00",
      "Jun  3 R/2        To Asha Medicals Kolhapur                 300.00       700.00|Jun  3           By Balance c/f                            5300.00     20550.00",
      "                 Part cash, part cheque                                        |",
      "-------------------------------------------------------------------------------------------------------------------------------------------------------------------",
      "                 Total                                     5300.00     20700.00|                                                           5300.00     20700.00",
  };
  std::vector<std::string> body;
  for (const std::string& l : out)
    if (!body.empty() || l.rfind("Date   V.No.", 0) == 0) body.push_back(util::rtrim(l));
  body.resize(std::min(body.size(), expected.size()));
  EXPECT_EQ(body, expected);
  EXPECT_EQ(r->AACCOUNTS.size(), 2u);
}

TEST_F(CashBankPrint, SkippingPagesGivesEachDateItsOwnDatedPageAndNoEmptyPageAtTheEnd) {
  line("WD ", "000001", 1, ymd(2024, 6, 3), "BANK", 500, "W/1");
  line("WD ", "000001", 2, ymd(2024, 6, 3), "RENT", -500, "W/1");
  line("WD ", "000002", 1, ymd(2024, 6, 8), "BANK", 200, "W/2");
  line("WD ", "000002", 2, ymd(2024, 6, 8), "P2", -200, "W/2");
  auto r = report("BANK");
  r->LPAGESKIP = true;
  const auto out = run(*r, ymd(2024, 6, 1), ymd(2024, 6, 30));
  EXPECT_EQ(count(out, "BANK BOOK for Monday, Jun  3,2024"), 1);
  EXPECT_EQ(count(out, "BANK BOOK for Saturday, Jun  8,2024"), 1);
  EXPECT_EQ(pages_, 2u);
  // One account on an 80-column printer: particulars 36 wide, and the
  // payments' balance carried is the receipts' brought forward.
  EXPECT_EQ(r->NDESCWIDTH, 36);
  EXPECT_NE(line_with(out, "By Balance c/f").find("19500.00"), std::string::npos);
}

TEST_F(CashBankPrint, APeriodWithoutLinesPrintsNothing) {
  auto r = report("BANK");
  const auto out = run(*r, ymd(2024, 7, 1), ymd(2024, 7, 31));
  EXPECT_EQ(count(out, "BOOK"), 0);
  EXPECT_EQ(count(out, "Balance"), 0);
}

TEST_F(CashBankPrint, ARepeatedOrMissingAccountKeepsTheWindowOpenWithFocusOnItsField) {
  struct Case {
    const char* codes[4];
    const char* message;
    const char* focus;
  };
  const Case cases[] = {
      {{"CASH", "BANK", "CASH", ""}, "Master A/c 3 Repeated", "MACISNO3"},
      {{"CASH", "", "BANK", ""}, "Blank Master A/c 2", "MACISNO2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto r = rt::make_ref<CBPRINT>();
    r->INIT(nullptr, false, false);
    r->EXPOSE();
    ASSERT_NE(r->PARAMWINDOW(), nullptr);
    for (int i = 0; i < 4; ++i)
      r->GETCONTROL(rt::Symbol("MACISNO" + std::to_string(i + 1)))->set_value(Usual(c.codes[i]));
    const std::size_t before = folder_.boxes().size();
    const Usual ok = r->UPDATEPARAM(r->PARAMWINDOW());
    EXPECT_TRUE(ok.is_logic() && !ok.as_logic());
    ASSERT_EQ(folder_.boxes().size(), before + 1);
    EXPECT_EQ(folder_.boxes().back().text, c.message);
    gui::Window* w = r->param_window_as_window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->focused(), r->GETCONTROL(rt::Symbol(c.focus)));
    r->PARAMWINDOW()->PUSHEXITBUTTON();
  }
}

}  // namespace
