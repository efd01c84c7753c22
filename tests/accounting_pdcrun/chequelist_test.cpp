// The list of a register's post-dated cheques and the deposit slip, run
// into the capture device: the period and series tests, the account-wise
// list with its account lines and totals, the bill detail, the slip of the
// cheques converted in one run, and the refusal of an empty account choice.
#include "accounting/pdc/chequeprint.h"

#include <gtest/gtest.h>

#include "accounting_pdcrun/cheque_books.h"
#include "platform/gui/host.h"
#include "report/report_support.h"
#include "util/messages.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::pdc;
using rt::Array;
using rt::Usual;

class ChequeList : public ChequeBooks {
 protected:
  void SetUp() override {
    ChequeBooks::SetUp();
    const std::string b1 = bill("000001", "R12", 500), b2 = bill("000002", "R12", 300);
    cheque("Rp ", 1, "R12", 500, {{b1, 500}}, 0, 0, "111111");
    cheque("Rp ", 2, "R12", 300, {{b2, 300}}, 0, 0, "222222");
    cheque("Ip ", 3, "R13", 250, {}, 0, 0, "333333");                        // the other register
    cheque("Rp ", 4, "R13", 900, {}, 0, 0, "444444", ymd(2024, 7, 1));      // after the period
  }

  // The printed lines of a run.
  std::vector<std::string> run(PDCPRINT& r) {
    r.PRINTOPT = report::kScreen;
    r.use_device(capture_);
    EXPECT_TRUE(r.DIRECTRUN());
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(l);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  rt::Ref<PDCPRINT> list(bool account_wise) {
    auto r = rt::make_ref<PDCPRINT>();
    r->INIT(nullptr, false, true, false);
    r->LWIN = true;
    r->ACCWISE = account_wise;
    r->DATEFROM = ymd(2024, 6, 1);
    r->DATEUPTO = ymd(2024, 6, 10);
    return r;
  }
  static int count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }
  static std::string line_with(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return l;
    return {};
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  ReportSettings report_settings_;
  CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(ChequeList, ThePeriodAndTheRegisterDecideAndTheBillsPrintInFull) {
  auto r = list(false);
  r->LPRINTDTL = true;
  const std::vector<std::string> lines = run(*r);
  EXPECT_EQ(count(lines, "111111"), 1);
  EXPECT_EQ(count(lines, "222222"), 1);
  EXPECT_EQ(count(lines, "333333"), 0);
  EXPECT_EQ(count(lines, "444444"), 0);
  EXPECT_EQ(count(lines, "ACCOUNT R12"), 2);  // the name column
  // The bill number keeps its nine characters.
  EXPECT_EQ(count(lines, "SA 000001 "), 1);
  EXPECT_EQ(count(lines, "SA 000002 "), 1);
  EXPECT_NE(line_with(lines, "800.00"), "");
}

TEST_F(ChequeList, AccountWiseListsTheTickedAccountsWithTheirTotals) {
  auto r = list(true);
  r->ACFLGARRAY = Array{Usual(Array{"R13", true, 0.0}), Usual(Array{"R12", true, 0.0}),
                        Usual(Array{"NOPE", true, 0.0}), Usual(Array{"S1", false, 0.0})};
  const std::vector<std::string> lines = run(*r);
  EXPECT_EQ(count(lines, "Account Name : ACCOUNT R12"), 1);
  // R13 has no cheque of the register in the period: no line, no total.
  EXPECT_EQ(count(lines, "ACCOUNT R13"), 0);
  EXPECT_EQ(count(lines, "111111"), 1);
  EXPECT_EQ(count(lines, "222222"), 1);
  const std::string total = line_with(lines, "TOTAL");
  EXPECT_EQ(total.find("GRAND"), std::string::npos) << total;  // the account's comes first
  EXPECT_NE(total.find("800.00"), std::string::npos) << total;
  EXPECT_EQ(count(lines, "TOTAL") - count(lines, "GRAND TOTAL"), 1);
  EXPECT_NE(line_with(lines, "GRAND TOTAL").find("800.00"), std::string::npos);
  EXPECT_EQ(count(lines, "Account Name  "), 0);  // no account-name column
}

TEST_F(ChequeList, TheSlipPrintsTheChequesOfTheRunWhateverTheirDates) {
  auto r = rt::make_ref<PDCPRINT>();
  r->INIT(nullptr, false, true, false);
  r->MPDCSR = "Rp ";
  r->PDCARRAY = {4, 2};
  r->BANKNAME = "ACCOUNT B1";
  r->DATEFROM = r->DATEUPTO = ymd(2024, 6, 5);
  r->LWIN = false;
  const std::vector<std::string> lines = run(*r);
  EXPECT_EQ(count(lines, "Cheque Deposit Slip of ACCOUNT B1"), 1);
  EXPECT_EQ(count(lines, "111111"), 0);
  EXPECT_EQ(count(lines, "222222"), 1);
  EXPECT_EQ(count(lines, "444444"), 1);
  EXPECT_NE(line_with(lines, "1,200.00") + line_with(lines, "1200.00"), "");
}

TEST_F(ChequeList, AccountWiseWithoutATickedAccountIsRefused) {
  auto r = rt::make_ref<PDCPRINT>();
  r->INIT(nullptr, false, false);
  r->expose_list("Rp ");
  ASSERT_NE(r->PARAMWINDOW(), nullptr);
  // The schedule field and the list button wait for "Account Wise".
  ASSERT_NE(r->GETCONTROL(rt::Symbol("PBACLIST")), nullptr);
  EXPECT_FALSE(r->GETCONTROL(rt::Symbol("PBACLIST"))->enabled());
  r->GETCONTROL(rt::Symbol("ACCWISE"))->set_value(Usual(true));
  r->BUTTONCLICK(r->GETCONTROL(rt::Symbol("ACCWISE")), r->PARAMWINDOW());
  EXPECT_TRUE(r->GETCONTROL(rt::Symbol("PBACLIST"))->enabled());
  util::BoxRecorder boxes;
  const Usual ok = r->UPDATEPARAM(r->PARAMWINDOW());
  EXPECT_TRUE(ok.is_logic() && !ok.as_logic());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Select Account Name From Account List");
  r->PARAMWINDOW()->PUSHEXITBUTTON();
}

}  // namespace
