// The cheque lists run into the capture device: the self cheques of a bank
// account, the missing cheque numbers of its payments, and the vouchers of
// dishonoured cheques.
#include <gtest/gtest.h>

#include "accounting/chequelists/chqdis.h"
#include "accounting/chequelists/missingcheques.h"
#include "accounting/chequelists/selfcheques.h"
#include "accounting_chequelists/chequelists_support.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::chequelists;
using rt::Usual;

class ChequeLists : public ChequeListBooks {
 protected:
  template <class R>
  rt::Ref<R> report(rt::Date from, rt::Date upto) {
    auto r = rt::make_ref<R>();
    r->INIT(nullptr, false, true, false);
    r->DATEFROM = from;
    r->DATEUPTO = upto;
    return r;
  }
};

TEST_F(ChequeLists, SelfChequesAreBankCreditsDebitedToCash) {
  post("WD", "1", ymd(2024, 5, 2), {{"B1", 1000, "500101"}, {"CASH", -1000}});
  post("WD", "2", ymd(2024, 5, 3), {{"B1", 700, "0"}, {"CASH", -700, "500102"}});
  post("WD", "3", ymd(2024, 5, 4), {{"B1", 300, "500103"}, {"R12", -300}});                 // no cash line
  post("WD", "4", ymd(2024, 5, 5), {{"B1", 200, "500104"}, {"CASH", 100}, {"R12", -300}});  // cash credited
  post("DP", "1", ymd(2024, 5, 6), {{"B1", -900, "500105"}, {"CASH", 900}});                // paid into the bank
  post("WD", "5", ymd(2024, 6, 1), {{"B1", 400, "500106"}, {"CASH", -400}});                // after the period
  // A cash-book day: a deposit, then cash drawn from the bank. The day's
  // first cash line is the deposit's, not the drawing's.
  post("CB ", "240510", ymd(2024, 5, 10), {{"B1", -5000}, {"CASH", 5000}, {"B1", 800, "500107"}, {"CASH", -800}},
       {"\x80\x82", "\x80\x83", "\x80\x84", "\x80\x85"});
  auto r = report<SELFCHEQUES>(ymd(2024, 5, 1), ymd(2024, 5, 31));
  r->MBANKISNO = "B1";
  r->MBANKNAME = "ACCOUNT B1";
  const std::vector<std::string> lines = run(*r);
  EXPECT_EQ(joined(with(lines, "0.00")),
            "    1    500101     02/05/24           1000.00\n"
            "    2    500102     03/05/24            700.00\n"
            "    3    500107     10/05/24            800.00\n"
            "                    Total              2500.00\n")
      << joined(lines);
  EXPECT_EQ(with(lines, "DETAILS OF SELF CHEQUES").size(), 1u);
  EXPECT_EQ(with(lines, "Date From 01/05/24 Upto 31/05/24").size(), 1u);
  EXPECT_EQ(with(lines, "ACCOUNT B1").size(), 1u);
}

TEST_F(ChequeLists, APeriodWithoutSelfChequesPrintsNeitherHeadingNorTotal) {
  post("WD", "3", ymd(2024, 5, 4), {{"B1", 300, "500103"}, {"R12", -300}});
  auto r = report<SELFCHEQUES>(ymd(2024, 5, 1), ymd(2024, 5, 31));
  r->MBANKISNO = "B1";
  const std::vector<std::string> lines = run(*r);
  EXPECT_TRUE(with(lines, "DETAILS OF SELF CHEQUES").empty()) << joined(lines);
  EXPECT_TRUE(with(lines, "Total").empty());
}

TEST_F(ChequeLists, MissingChequesAreTheGapsBetweenThePaymentsNumbers) {
  post("WD", "1", ymd(2024, 5, 2), {{"B1", 100, "0"}, {"R12", -100, "101"}});
  post("WD", "2", ymd(2024, 5, 3), {{"B1", 200, "102"}, {"R13", -200, "PAY"}});  // the bank line's number
  // Two debit lines: the number counts once.
  post("WD", "3", ymd(2024, 5, 4), {{"B1", 300, "0"}, {"R12", -150, "105"}, {"R13", -150, "105"}});
  post("WD", "4", ymd(2024, 6, 4), {{"B1", 300, "107"}, {"R12", -300}});  // after the period: 107 is missing
  post("DP", "1", ymd(2024, 5, 5), {{"B1", -400, "108"}, {"R12", 400, "108"}});  // a deposit uses no cheque
  // A cash-book day: cash drawn on cheque 103, and a customer's cash
  // receipt whose reference 104 is no cheque of the bank.
  post("CB ", "240510", ymd(2024, 5, 10),
       {{"B1", 800, "103"}, {"CASH", -800, "103"}, {"R12", 50, "104"}, {"CASH", -50, "104"}},
       {"\x80\x82", "\x80\x83", "\x80\x84", "\x80\x85"});
  auto r = report<MISSINGCHEQUES>(ymd(2024, 5, 1), ymd(2024, 5, 31));
  r->bank_code = "B1     ";
  r->bank_name = "ACCOUNT B1";
  r->first_number = 101;
  r->last_number = 108;
  const std::vector<std::string> lines = run(*r);
  EXPECT_EQ(joined(with(lines, ".    1")),
            "     1.    104\n"
            "     2.    106        To 108\n")
      << joined(lines);
  EXPECT_EQ(with(lines, "MISSING CHEQUES DETAILS").size(), 1u);
}

TEST_F(ChequeLists, ARangeUpsideDownPrintsNoGapAndNoHeading) {
  auto r = report<MISSINGCHEQUES>(ymd(2024, 5, 1), ymd(2024, 5, 31));
  r->bank_code = "B1     ";
  r->first_number = 20;
  r->last_number = 10;
  const std::vector<std::string> lines = run(*r);
  EXPECT_TRUE(with(lines, "MISSING CHEQUES DETAILS").empty()) << joined(lines);
  EXPECT_TRUE(with(lines, ".    ").empty()) << joined(lines);
}

TEST_F(ChequeLists, DishonouredChequesByTheirVouchersFirstNarrationLine) {
  header("JV ", "000001", ymd(2024, 5, 3), 1500, "DP 000007");
  narration("JV ", "000001", "  ", "001", "cheque dishonored - RAMESH STORES");
  header("JV ", "000002", ymd(2024, 5, 4), 800, "DP 000008");
  narration("JV ", "000002", "  ", "001", "Returned by the bank");
  narration("JV ", "000002", "  ", "002", "Cheque Dishonored");  // a later line only
  header("JV ", "000003", ymd(2024, 5, 5), 600, "DP 000009");
  narration("JV ", "000003", L1, "001", "Cheque Dishonored");  // a line's narration only
  header("JV ", "000004", ymd(2024, 5, 31), -250, "DP 000010");
  narration("JV ", "000004", "  ", "001", "Cheque Dishonored");
  header("JV ", "000005", ymd(2024, 6, 1), 100, "DP 000011");
  narration("JV ", "000005", "  ", "001", "Cheque Dishonored");
  auto r = report<CHQDIS>(ymd(2024, 5, 1), ymd(2024, 5, 31));
  const std::vector<std::string> lines = run(*r);
  EXPECT_EQ(joined(with(lines, "JV -")),
            "03/05/24 JV -000001      DP 000007          1500.00 Cr cheque dishonored -\n"
            "31/05/24 JV -000004      DP 000010           250.00 Dr Cheque Dishonored\n")
      << joined(lines);
  EXPECT_EQ(with(lines, "Summary Cheque Dishonored Voucher wise From 01/05/24 Upto 31/05/24").size(), 1u);
}

TEST_F(ChequeLists, DishonouredListsOfPeriodsWithoutThem) {
  header("JV ", "000002", ymd(2024, 5, 4), 800, "DP 000008");
  narration("JV ", "000002", "  ", "001", "Returned by the bank");
  // Vouchers, none dishonoured: the heading alone.
  std::vector<std::string> lines = run(*report<CHQDIS>(ymd(2024, 5, 1), ymd(2024, 5, 31)));
  EXPECT_EQ(with(lines, "Summary Cheque Dishonored").size(), 1u) << joined(lines);
  EXPECT_EQ(with(lines, "Vh.Date").size(), 1u) << joined(lines);
  EXPECT_TRUE(with(lines, "JV -").empty());
  // No voucher at all: nothing.
  lines = run(*report<CHQDIS>(ymd(2024, 7, 1), ymd(2024, 7, 31)));
  EXPECT_TRUE(with(lines, "Summary Cheque Dishonored").empty()) << joined(lines);
}

TEST_F(ChequeLists, AnEmptyBankKeepsTheParametersOpen) {
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, {});
  const std::vector<rt::Ref<report::TBWINREPORT>> reports = {rt::make_ref<SELFCHEQUES>(),
                                                             rt::make_ref<MISSINGCHEQUES>()};
  for (const auto& r : reports) {
    r->INIT(owner.get(), false, false);
    r->EXPOSE();
    ASSERT_NE(r->PARAMWINDOW(), nullptr);
    ASSERT_NE(r->GETCONTROL(rt::Symbol("MBANKNAME")), nullptr);
    util::BoxRecorder boxes;
    EXPECT_FALSE(rt::is_true(r->UPDATEPARAM(r->PARAMWINDOW())));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Empty Bank Name");
    EXPECT_FALSE(r->last_run().ran);
    r->PARAMWINDOW()->PUSHEXITBUTTON();
  }
  owner->DESTROY();
}

}  // namespace
