// The common day book: the rows it builds from the ledger with and without
// the cash book, and the book run into the capture device in both print
// modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/commonbooks/commondaybook.h"
#include "data/opened_table.h"

#include "accounting_commonbooks/commonbooks_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::commonbooks;
using test::ymd;
using rt::Usual;

class CommonDayBook : public test::BookCompany {
 protected:
  void SetUp() override {
    BookCompany::SetUp();
    const rt::Date d = ymd(2024, 6, 3);
    // A cash receipt from two parties.
    line("DP ", "000001", 1, d, "CASH", -1000, "R/1", "Cash received against two bills");
    line("DP ", "000001", 2, d, "P1", 600, "R/1");
    line("DP ", "000001", 3, d, "P2", 400, "R/1");
    // Rent paid by cash, with a rounding line.
    line("JV ", "000003", 1, d, "CASH", 500.40, "J/3");
    line("JV ", "000003", 2, d, "RENT", -500, "J/3");
    line("JV ", "000003", 3, d, "P1", -0.40, "J/3");
    // A journal without cash.
    line("JV ", "000005", 1, d, "RENT", -150, "J/5");
    line("JV ", "000005", 2, d, "BANK", 150, "J/5");
    // A cash-book entry: cash paid into the bank.
    line("CB ", "240603", 1, d, "BANK", -2000, "", "Paid in");
    line("CB ", "240603", 2, d, "CASH", 2000, "", "Paid in");
    // A voucher another module shows, with cash, and an opening bill.
    line("SI ", "000001", 1, d, "CASH", -75, "S/1");
    line("SI ", "000001", 2, d, "SALES", 75, "S/1");
    line("1SA", " 00001", 1, d, "P1", -900, "OP/1");
    line("JV ", "000006", 1, ymd(2024, 6, 4), "RENT", -10, "J/6");
    line("JV ", "000006", 2, ymd(2024, 6, 4), "P2", 10, "J/6");
  }
  std::vector<DayBookDate> book(bool include_cash, bool print_vno = false, rt::Date from = ymd(2024, 6, 1),
                                rt::Date to = ymd(2024, 6, 30), double* closing = nullptr) {
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    data::OpenedTable<data::accounting::ACCOUNT> a(how);
    data::OpenedTable<data::accounting::GRLEDGER> g(how);
    data::OpenedTable<data::accounting::VNTYPE> t(how);
    DayBookOptions o;
    o.include_cash = include_cash;
    o.print_vno = print_vno;
    o.cash = "CASH";
    DayBookReader r(*a, *g, *t, o, from, to);
    std::vector<DayBookDate> out;
    DayBookDate d;
    while (r.next(d)) out.push_back(d);
    if (closing) *closing = r.cash_balance();
    return out;
  }
  static std::vector<std::string> texts(const DayBookDate& d) {
    std::vector<std::string> out;
    auto money = [](const std::optional<double>& v) {
      return v ? util::trim(util::TRANS(Usual(*v), "999999.99")) : std::string("-");
    };
    for (const DayBookRow& r : d.rows) {
      if (r.kind == DayBookRow::Blank) continue;
      out.push_back(util::trim(r.date + "|" + util::trim(r.number)) + " " + r.particulars +
                    (r.kind == DayBookRow::Entry ? " " + money(r.dr) + " " + money(r.cr) : std::string()));
    }
    return out;
  }
};

TEST_F(CommonDayBook, WithTheCashBookEachDateCarriesTheCashBalanceAndCashVouchersAreMarked) {
  double closing = 0;
  const auto days = book(true, false, ymd(2024, 6, 1), ymd(2024, 6, 30), &closing);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(texts(days[0]), (std::vector<std::string>{
                                "Jun  3| TO Cash Balance b/f 5000.00 0.00",
                                "Jun  3| By State Bank,PUNE 2000.00 0.00",
                                "| [ Paid in]",
                                "Jun  3|R/1 To Asha Medicals,Kolhapur - 600.00",
                                "| To Zenith Traders - 400.00",
                                "| [ Cash received against two bills]",
                                "Jun  3|J/3 By Rent 500.00 -",
                                "| By Asha Medicals,Kolhapur 0.40 -",
                                "Jun  3|J/5 Rent 150.00 -",
                                "| To State Bank,PUNE - 150.00",
                                "Jun  3| By Cash Balance c/f 3574.60 0.00",
                            }));
  // The second date opens with what the first carried; the sales invoice's
  // cash moved the balance though the invoice is not printed.
  EXPECT_EQ(texts(days[1]).front(), "Jun  4| TO Cash Balance b/f 3574.60 0.00");
  EXPECT_DOUBLE_EQ(closing, -3574.60);
}

TEST_F(CommonDayBook, WithoutTheCashBookEveryVoucherTouchingCashIsLeftOut) {
  const auto days = book(false, true);
  ASSERT_EQ(days.size(), 2u);
  EXPECT_EQ(texts(days[0]), (std::vector<std::string>{"Jun  3|JV -000005 Rent 150.00 -",
                                                     "| To State Bank,PUNE - 150.00"}));
}

TEST_F(CommonDayBook, TheCashBalanceBroughtForwardIsTheCashAccountsOwn) {
  // A range whose first date is after every cash line: the cash account's
  // opening balance and its lines.
  auto days = book(true, false, ymd(2024, 6, 4), ymd(2024, 6, 4));
  ASSERT_EQ(days.size(), 1u);
  EXPECT_EQ(texts(days[0]).front(), "Jun  4| TO Cash Balance b/f 3574.60 0.00");
  // A cash account without any ledger line: its own opening balance, not
  // that of the account whose lines follow it in the ledger.
  account("CASH2", "Petty Cash", "", -700);
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  data::OpenedTable<data::accounting::ACCOUNT> a(how);
  data::OpenedTable<data::accounting::GRLEDGER> g(how);
  data::OpenedTable<data::accounting::VNTYPE> t(how);
  DayBookOptions o;
  o.include_cash = true;
  o.cash = "CASH2";
  DayBookReader r(*a, *g, *t, o, ymd(2024, 6, 4), ymd(2024, 6, 4));
  DayBookDate d;
  ASSERT_TRUE(r.next(d));
  EXPECT_EQ(texts(d).front(), "Jun  4| TO Cash Balance b/f 700.00 0.00");
}

TEST_F(CommonDayBook, LongNarrationsWrapInBrackets) {
  line("JV ", "000007", 1, ymd(2024, 6, 5), "RENT", -20, "J/7",
       "Rent of the godown at the market yard for the month of May, paid by the partner himself");
  line("JV ", "000007", 2, ymd(2024, 6, 5), "P2", 20, "J/7");
  const auto days = book(false, false, ymd(2024, 6, 5), ymd(2024, 6, 5));
  ASSERT_EQ(days.size(), 1u);
  const auto t = texts(days[0]);
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[2], "| [ Rent of the godown at the market yard for the month]");
  EXPECT_EQ(t[3], "| [ of May, paid by the partner himself]");
}

class CommonDayBookPrint : public CommonDayBook {
 protected:
  std::vector<std::string> run(bool include_cash, bool page_break, rt::Date from, rt::Date to) {
    auto r = rt::make_ref<DBPRINT>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->include_cash = include_cash;
    r->page_break = page_break;
    r->DATEFROM = from;
    r->DATEUPTO = to;
    r->POSTINIT(nullptr);
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    pages_ = capture_->pages().size();
    return pages_text();
  }
  std::size_t pages_ = 0;
};

TEST_F(CommonDayBookPrint, StandardModePutsEachDateOnItsOwnPageUnderItsDay) {
  report_settings_["PRINTMODE"] = Usual("S");
  const auto out = run(true, false, ymd(2024, 6, 1), ymd(2024, 6, 30));
  EXPECT_EQ(count(out, "DAY BOOK for Monday, Jun  3,2024"), 1);
  EXPECT_EQ(count(out, "DAY BOOK for Tuesday, Jun  4,2024"), 1);
  EXPECT_EQ(pages_, 2u);
  EXPECT_EQ(count(out, "Total for date " + ymd(2024, 6, 3).dtoc()), 1);
  // Inside one month: no grand total.
  EXPECT_EQ(count(out, "Grand Total"), 0);
}

TEST_F(CommonDayBookPrint, DraftModeHasOneHeadingAndAGrandTotalAcrossMonths) {
  report_settings_["PRINTMODE"] = Usual("D");
  const auto out = run(false, false, ymd(2024, 5, 1), ymd(2024, 6, 30));
  EXPECT_EQ(count(out, "DAY BOOK (From " + ymd(2024, 5, 1).dtoc() + " Upto " + ymd(2024, 6, 30).dtoc() + ")"), 1);
  EXPECT_EQ(count(out, "DAY BOOK for"), 0);
  std::string total_text = "Total for date " + ymd(2024, 6, 3).dtoc();
  total_text += std::string(80 - total_text.size(), ' ') + "         150.00         150.00";
  const std::vector<std::string> expected = {
      "Date     V.No.        Particulars                                                                        Dr./Receipts   Cr./Payments",
      std::string(79, '-'),
      "Jun  3   J/5          Rent                                                                                     150.00",
      "                      To State Bank,PUNE                                                                                      150.00",
      std::string(79, '-'),
      std::string(22, ' ') + total_text,
      std::string(79, '-'),
  };
  std::vector<std::string> body;
  for (const std::string& l : out)
    if (!body.empty() || l.rfind("Date ", 0) == 0) body.push_back(util::rtrim(l));
  body.resize(std::min(body.size(), expected.size()));
  EXPECT_EQ(body, expected);
  const std::string grand = line_with(out, "Grand Total");
  EXPECT_NE(grand.find("160.00"), std::string::npos) << grand;
  // The page-break box asks for a page per date and no grand total.
  const auto broken = run(false, true, ymd(2024, 5, 1), ymd(2024, 6, 30));
  EXPECT_EQ(count(broken, "Grand Total"), 0);
  EXPECT_EQ(pages_, 2u);
}

}  // namespace
