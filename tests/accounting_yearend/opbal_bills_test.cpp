// Opening bills entered by hand: the form's checks, the line numbers of a
// bill entered twice, and the deletion of a bill already linked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/billlinks.h"
#include "accounting/lookups.h"
#include "accounting/yearend/billopbal.h"
#include "data/accounting/books.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/dbfserver.h"
#include "support/ledger_invariants.h"
#include "accounting_yearend/opbal_support.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::accounting::yearend {
namespace {

using rt::Date;
using rt::Usual;
using test::ymd;

std::string chars(int a, int b) { return std::string{static_cast<char>(a), static_cast<char>(b)}; }

TEST(OpeningBillChecks, EachFaultIsNamedInTheFormsOrderWithItsField) {
  const Date start = ymd(2024, 4, 1);
  OpeningBillEntry good;
  good.series = "SI ";
  good.number = 7;
  good.date = ymd(2024, 3, 31);
  good.amount = 100;
  struct Case {
    const char* what;
    OpeningBillEntry e;
    std::string text;
    std::string focus;
  };
  std::vector<Case> cases;
  auto with = [&](const char* what, auto change, std::string text, std::string focus) {
    OpeningBillEntry e = good;
    change(e);
    cases.push_back({what, e, std::move(text), std::move(focus)});
  };
  with("a whole bill", [](OpeningBillEntry&) {}, "", "");
  with("no series", [](OpeningBillEntry& e) { e.series = "   "; }, "Empty Voucher/Bill No", "MGLVTSERIES");
  with("no number", [](OpeningBillEntry& e) { e.number = 0; }, "Empty Voucher/Bill No", "MGLVHNO");
  with("no amount", [](OpeningBillEntry& e) { e.amount = 0; }, "Empty Amount", "MGLAMOUNT");
  with("the year's first day", [&](OpeningBillEntry& e) { e.date = start; }, "Invalid date", "MGLDATE");
  with("no date", [](OpeningBillEntry& e) { e.date = Date(); }, "Invalid date", "MGLDATE");
  auto stored = [](OpeningBillEntry& e, double linked) {
    e.append = false;
    e.stored_series = "SI ";
    e.stored_voucher = " 00007";
    e.stored_line = e.line = chars(127, 127);
    e.linked = linked;
  };
  with("a linked bill unchanged", [&](OpeningBillEntry& e) { stored(e, 400); }, "", "");
  with("a linked bill renumbered",
       [&](OpeningBillEntry& e) {
         stored(e, 400);
         e.number = 8;
       },
       "Bill Already Adjusted: Number Cannot Change", "MGLVHNO");
  with("a linked bill in another series",
       [&](OpeningBillEntry& e) {
         stored(e, 400);
         e.series = "PI ";
       },
       "Bill Already Adjusted: Number Cannot Change", "MGLVHNO");
  with("a linked bill on another line",
       [&](OpeningBillEntry& e) {
         stored(e, 0);
         e.link = -50;
         e.line = chars(127, 128);
       },
       "Bill Already Adjusted: Number Cannot Change", "MGLVHNO");
  with("an unlinked bill renumbered",
       [&](OpeningBillEntry& e) {
         stored(e, 0);
         e.number = 8;
       },
       "", "");
  for (const Case& c : cases) {
    const BillFault f = opening_bill_fault(c.e, ' ', start);
    EXPECT_EQ(f.text, c.text) << c.what;
    EXPECT_EQ(f.focus ? std::string(f.focus) : std::string(), c.focus) << c.what;
  }
}

TEST(OpeningBillNumbers, LineNumbersCountInBase128AndCarryLinesOver) {
  const std::pair<std::string, std::string> next[] = {
      {chars(127, 127), chars(127, 128)},
      {chars(127, 254), chars(128, 127)},
      {"01", chars(127, 127)},
  };
  for (const auto& [from, to] : next) EXPECT_EQ(util::NEXTOPISNO(from), to);
  // A carried line keeps an ordinary number and moves one of the posting
  // range down by 100 and the year's last digit.
  const std::tuple<Date, std::string, std::string> carried[] = {
      {ymd(2024, 2, 10), chars(127, 127), chars(127, 127)},
      {ymd(2024, 2, 10), chars(128, 129), chars(128 - 100 - 3, 129)},
      {ymd(2024, 5, 10), chars(128, 129), chars(128 - 100 - 4, 129)},
      {Date(), chars(130, 128), chars(30, 128)},
  };
  for (const auto& [date, line, want] : carried) EXPECT_EQ(GETGLISNO(date, line), want) << date.dtos();
}

class OpeningBills : public test::TwoYears {};

TEST_F(OpeningBills, ABillEnteredTwiceTakesTheNextLineNumber) {
  EXPECT_EQ(GETNEXTGLISNO("SI ", " 00007"), "");
  EXPECT_EQ(GETNEXTGLISNO("", ""), "");
  co_.rows<data::accounting::GRLEDGER>(
      {{{"GLVTSERIES", Usual("SI ")}, {"GLVHNO", Usual(" 00007")}, {"GLISNO", Usual(chars(127, 127))},
        {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(-100.0)}, {"GLDATE", Usual(ymd(2024, 1, 5))}},
       {{"GLVTSERIES", Usual("SI ")}, {"GLVHNO", Usual(" 00007")}, {"GLISNO", Usual(chars(127, 128))},
        {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(-50.0)}, {"GLDATE", Usual(ymd(2024, 1, 5))}}});
  EXPECT_EQ(GETNEXTGLISNO("SI ", " 00007"), chars(127, 129));
  EXPECT_EQ(GETNEXTGLISNO("SI ", " 00008"), "");
}

TEST_F(OpeningBills, DeletingALinkedBillGivesTheReceiptItsAmountBackAndTakesTheNarration) {
  co_.rows<data::accounting::ACCOUNT>({account("RMS", "RAMESH MEDICAL", 3, -1000, -600),
                                       account("CASH", "CASH", 1, 0, -400)});
  const std::string bill = chars(127, 127);
  co_.rows<data::accounting::GRLEDGER>(
      {{{"GLVTSERIES", Usual("SI ")}, {"GLVHNO", Usual(" 00007")}, {"GLISNO", Usual(bill)},
        {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(-1000.0)}, {"GLLINKED", Usual(400.0)},
        {"GLDATE", Usual(ymd(2024, 1, 5))}},
       {{"GLVTSERIES", Usual("RC ")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual(chars(128, 128))},
        {"GLACISNO", Usual("RMS")}, {"GLAMOUNT", Usual(400.0)}, {"GLLINK", Usual(-400.0)},
        {"GLDATE", Usual(ymd(2024, 4, 9))}},
       {{"GLVTSERIES", Usual("RC ")}, {"GLVHNO", Usual("000001")}, {"GLISNO", Usual(chars(128, 129))},
        {"GLACISNO", Usual("CASH")}, {"GLAMOUNT", Usual(-400.0)}, {"GLDATE", Usual(ymd(2024, 4, 9))}}});
  co_.rows<data::accounting::LINK>({{{"LINKGLSR", Usual("RC ")}, {"LINKGLVN", Usual("000001")},
                                     {"LINKGLIS", Usual(chars(128, 128))}, {"LINKEDGLSR", Usual("SI ")},
                                     {"LINKEDGLVN", Usual(" 00007")}, {"LINKEDGLIS", Usual(bill)},
                                     {"LINKAMOUNT", Usual(-400.0)}}});
  {
    data::OpenedTable<data::accounting::GLPART> parts;
    ASSERT_TRUE(parts->PUTPART("SI ", " 00007", bill, "Bill of January"));
  }
  ASSERT_TRUE(GLLINKUPD(false, "RC ", "000001", chars(128, 128)));
  ASSERT_EQ(test::ledger_faults(false), std::vector<std::string>{}) << "the fixture";

  ASSERT_TRUE(release_opening_bill("SI ", " 00007", bill, true));
  data::OpenedTable<data::accounting::GRLEDGER> g({.order = Usual("GL_SR")});
  ASSERT_TRUE(g->SEEK(Usual("RC 000001" + chars(128, 128))));
  EXPECT_DOUBLE_EQ(g->FIELDGET(Usual("GLLINK")).as_double(), 0);
  ASSERT_TRUE(g->SEEK(Usual("SI  00007" + bill)));
  EXPECT_DOUBLE_EQ(g->FIELDGET(Usual("GLLINKED")).as_double(), 0);
  EXPECT_EQ(util::trim(g->GLNARRATION()), "");
  data::OpenedTable<data::accounting::LINK> links;
  links->GOTOP();
  EXPECT_TRUE(links->EOF_());
  links.close();
  g.close();
  EXPECT_EQ(test::ledger_faults(false), std::vector<std::string>{});
}

}  // namespace
}  // namespace quim::accounting::yearend
