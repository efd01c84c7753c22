// The dishonoured-cheque list over what the cheque return writes: the
// reversing voucher of a returned receipt is listed with the receipt as
// its deposit voucher.
#include <gtest/gtest.h>

#include "accounting/bank/chequereturn.h"
#include "accounting/chequelists/chqdis.h"
#include "accounting/pdc/pdcconvert.h"
#include "accounting_pdcrun/cheque_books.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::test;

class ReturnedCheques : public ChequeBooks {
 protected:
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  ReportSettings report_settings_;
  CodeLoaderScope codes_;
};

TEST_F(ReturnedCheques, TheReversalOfAReturnedReceiptIsListed) {
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("WD ", "000005", {"B1", "R12"}, {-1000, 1000})));
  const auto offered = accounting::bank::returnable_receipts("B1", "R12", ymd(2024, 4, 1), ymd(2024, 6, 30));
  ASSERT_EQ(offered.size(), 1u);
  accounting::bank::ReturnRequest request;
  request.voucher_series = "DH ";
  request.date = ymd(2024, 6, 10);
  request.master_account = "B1";
  request.holder = accounting::pdc::run_holder("WSTATIONA");
  request.chosen = offered;
  ASSERT_EQ(accounting::bank::reverse_receipts(request).vouchers, std::vector<std::string>{"DH-000001"});

  auto r = rt::make_ref<accounting::chequelists::CHQDIS>();
  r->INIT(nullptr, false, true, false);
  r->DATEFROM = ymd(2024, 6, 1);
  r->DATEUPTO = ymd(2024, 6, 30);
  r->PRINTOPT = report::kScreen;
  auto capture = std::make_shared<report::CaptureDevice>();
  r->use_device(capture);
  r->DIRECTRUN();
  std::vector<std::string> listed;
  for (const auto& page : capture->pages())
    for (const std::string& l : report::CaptureDevice::lines(page))
      if (l.find("DH -000001") != std::string::npos) listed.push_back(util::rtrim(l));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], "10/06/24 DH -000001      WD 000005          1000.00 Cr Cheque Dishonored");
}

}  // namespace
