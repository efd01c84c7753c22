// The voucher print run into the capture device over a small company.
#include <gtest/gtest.h>

#include "accounting/accounts/registry.h"
#include "accounting/vouchers/voucherprint.h"
#include "data/dbfcreate.h"
#include "data/inventory/masters/usertables.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/windows/datawindow.h"
#include "util/tablestate.h"
#include "platform/gui/host.h"

#include "accounting_vutil/vutil_support.h"
#include "report/report_support.h"
#include "support/global_standin.h"

namespace quim::test {
namespace {

using accounting::vouchers::VOUCHERPRINT;
using rt::Usual;
using Strings = std::vector<std::string>;

class VoucherPrint : public VoucherBooks {
 protected:
  void SetUp() override {
    VoucherBooks::SetUp();
    // The accounts' print names.
    {
      data::OpenedTable<data::accounting::ACCOUNT> a;
      for (a->GOTOP(); !a->EOF_(); a->SKIP(1)) {
        ASSERT_TRUE(a->RECLOCK());
        a->FIELDPUT(Usual("ACPNAME"), a->FIELDGET(Usual("ACNAME")));
        ASSERT_TRUE(a->COMMITANDUNLOCK());
      }
    }
    // A payment of the bank's type: its master line and a line to the bank itself.
    put("VNTYPE", {{"VTSERIES", Usual("PY ")}, {"VTNAME", Usual("CASH PAYMENTS")}, {"VTACISNO", Usual("C1")},
                   {"VTACDRCRFL", Usual(false)}, {"VTPRNPART", Usual(true)}, {"VTRVPROMPT", Usual("Ref.V.No.")}});
  }

  // The report as the voucher list opens it for `number`, with the window's
  // choices given; the printed lines.
  Strings print(const char* series, long from, long to, const std::string& account = "", bool adjustments = false,
                bool references = false) {
    auto r = rt::make_ref<VOUCHERPRINT>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->MVSR = data::accounting::padded(series, 3);
    r->read_voucher_type();
    r->POSTINIT(nullptr);
    r->MFROMNO = from;
    r->MTONO = to;
    r->MPRNACISNO = data::accounting::padded(account, 7);
    r->MPRINTADJ = adjustments;
    r->PRINTRVNO = references;
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    last_page_length_ = r->PAGELENGTH;
    r->DESTROY(nullptr);
    Strings out;
    for (const std::string& p : capture_->pages())
      for (const std::string& l : report::CaptureDevice::lines(p)) out.push_back(l);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static int count(const Strings& lines, const std::string& text) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  ReportSettings report_settings_;
  InstalledGlobals globals_{{{"PRINTVNO", Usual(false)}, {"WITHCODES", Usual(false)}, {"CASH", Usual("C1     ")}}};
  CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  long last_page_length_ = 0;
};

TEST_F(VoucherPrint, AJournalPrintsDebitAndCreditColumnsWordsAndSignatures) {
  voucher_on("JV", "000045", ymd(2024, 5, 3), {"R12", "S1"}, {-1000, 1000}, "YEARLY CONTRACT");
  voucher_on("JV", "000046", ymd(2024, 5, 4), {"R13", "S1"}, {-7, 7});
  const Strings out = print("JV", 45, 45);
  EXPECT_EQ(count(out, "JOURNAL VOUCHER"), 1);  // the type's name heads the voucher
  const int header = line_of(out, "V.No. : R-45");  // PRINTVNO off: the reference stands for the number
  ASSERT_GE(header, 0);
  EXPECT_EQ(out[header].find("REF. V. No."), std::string::npos);
  EXPECT_NE(line_of(out, "Dr.Amount"), -1);
  EXPECT_NE(line_of(out, "Cr.Amount"), -1);
  const std::string& r12 = out[line_of(out, "ACCOUNT R12")];
  EXPECT_NE(r12.find("1000.00"), std::string::npos);
  EXPECT_NE(line_of(out, "YEARLY CONTRACT"), -1);
  EXPECT_NE(line_of(out, "[RUPEES ONE THOUSAND ONLY]"), -1);
  EXPECT_EQ(line_of(out, "Unbalanced"), -1);
  EXPECT_EQ(line_of(out, "Total"), -1);  // no totals row without a master account
  EXPECT_NE(line_of(out, "Prepared By"), -1);
  EXPECT_NE(line_of(out, "Checked By"), -1);
  EXPECT_EQ(line_of(out, "ACCOUNT R13"), -1);  // only the range asked for
  EXPECT_EQ(last_page_length_, 36);            // a short voucher leaves half a page

  // A number that is missing prints nothing, even though a later one exists.
  (*globals_)["PRINTVNO"] = Usual(true);
  EXPECT_EQ(line_of(print("JV", 44, 44), "ACCOUNT"), -1);
  const Strings both = print("JV", 44, 46);
  EXPECT_EQ(count(both, "JOURNAL VOUCHER"), 2);
  // PRINTVNO on: the voucher's own number and the reference beside it.
  EXPECT_NE(line_of(both, "V.No. : 000045"), -1);
  EXPECT_NE(line_of(both, "REF. V. No. : R-45"), -1);
}

TEST_F(VoucherPrint, OnlyTheMasterLineIsLeftOutAndTheWordsGiveTheLargerTotal) {
  // The master line (C1) and a second line to the same cash account.
  accounting::Voucher v = voucher("PY ", "000003", {"C1", "R12", "C1"}, {700, -800, 100});
  v.line_numbers = std::vector<std::string>{"\x80\x80", L1, L2};
  v.date = ymd(2024, 5, 3);
  ASSERT_TRUE(LEDGERPOST(v));
  header("PY", "000003", ymd(2024, 5, 3), "C1");
  const Strings out = print("PY", 3, 3);
  EXPECT_NE(line_of(out, "Credit : ACCOUNT C1"), -1);
  EXPECT_EQ(count(out, "ACCOUNT R12"), 1);
  // The line to the cash account that is not the master line is printed.
  EXPECT_EQ(count(out, "ACCOUNT C1"), 2);  // the heading and that line
  const int total = line_of(out, "Total");
  ASSERT_GE(total, 0);
  EXPECT_NE(out[total].find("700.00"), std::string::npos) << out[total];  // -800 + 100 printed
  EXPECT_NE(out[total].find("Dr"), std::string::npos) << out[total];
  EXPECT_NE(line_of(out, "[RUPEES EIGHT HUNDRED ONLY]"), -1);
  EXPECT_NE(line_of(out, "Recd. By"), -1);  // a cash voucher
}

TEST_F(VoucherPrint, AnUnbalancedVoucherIsMarked) {
  put("GRLEDGER", {{"GLVTSERIES", Usual("JV ")}, {"GLVHNO", Usual("000008")}, {"GLISNO", Usual(L1)},
                   {"GLACISNO", Usual("R12")}, {"GLAMOUNT", Usual(-1000.0)}});
  put("GRLEDGER", {{"GLVTSERIES", Usual("JV ")}, {"GLVHNO", Usual("000008")}, {"GLISNO", Usual(L2)},
                   {"GLACISNO", Usual("S1")}, {"GLAMOUNT", Usual(999.98)}});
  header("JV", "000008", ymd(2024, 5, 3));
  const Strings out = print("JV", 8, 8);
  EXPECT_NE(line_of(out, "** Unbalanced Voucher ** [RUPEES ONE THOUSAND ONLY]"), -1);
}

TEST_F(VoucherPrint, AccountFilterAndAdjustmentDetails) {
  voucher_on("JV", "000010", ymd(2024, 5, 3), {"R12", "R13", "S1"}, {500, -500, 0.0});
  voucher_on("JV", "000001", ymd(2024, 4, 3), {"S1", "R12"}, {-500, 500});
  voucher_on("JV", "000002", ymd(2024, 4, 3), {"R13", "S1"}, {500, -500});
  link(line_key("JV ", "000010", L1), line_key("JV ", "000001", L2), -500);
  link(line_key("JV ", "000010", L2), line_key("JV ", "000002", L1), 500);
  // Both links in one block, under the first printed line.
  const Strings out = print("JV", 10, 10, "", true);
  EXPECT_EQ(count(out, "Adjustment Details"), 1);
  const int block = line_of(out, "Adjustment Details");
  EXPECT_GT(block, line_of(out, "ACCOUNT R12"));
  EXPECT_LT(block, line_of(out, "ACCOUNT R13"));
  const int first = line_of(out, "JV-000001");
  ASSERT_GE(first, 0);
  // Number (5), voucher (11), then the amount right-aligned in 15.
  EXPECT_EQ(out[first].substr(0, 31), "1    JV-000001        500.00Dr.") << out[first];
  EXPECT_EQ(out[line_of(out, "JV-000002")].substr(16, 15), "      500.00Cr.");
  EXPECT_EQ(line_of(print("JV", 10, 10), "Adjustment Details"), -1);

  // Only the vouchers that touch the account; none when it touches none.
  const Strings r13 = print("JV", 1, 10, "R13");
  EXPECT_EQ(count(r13, "JOURNAL VOUCHER"), 2);
  EXPECT_EQ(line_of(print("JV", 1, 10, "C1"), "JOURNAL VOUCHER"), -1);
}

TEST_F(VoucherPrint, ATypesOwnPrintBlockReplacesTheLayout) {
  put("VNTYPE", {{"VTSERIES", Usual("DN ")}, {"VTNAME", Usual("DEBIT NOTE")},
                 {"VTWPRNBLOC", Usual("{|sr,fromkey,dt,ac,tokey| .T.}")}});
  voucher_on("DN", "000001", ymd(2024, 5, 3), {"R12", "S1"}, {-10, 10});
  const Strings out = print("DN", 1, 1);
  EXPECT_EQ(line_of(out, "Particulars"), -1);
  EXPECT_EQ(line_of(out, "DEBIT NOTE"), -1);
}

TEST_F(VoucherPrint, TheWindowStartsAtTheVoucherAndKeepsFontsAndBothMarginsPerUser) {
  make({"URFILE"});
  ui::register_framework_classes();
  accounting::register_account_master_classes();
  util::services().open_user_param_table = []() -> rt::Ref<util::TableServer> {
    return data::open_made_table<data::inventory::URFILE>("UR_CN");
  };
  util::services().user_code = [] { return std::string("U7"); };
  voucher_on("WD", "000045", ymd(2024, 5, 3), {"B1", "R12"}, {500, -500});
  put("VNTYPE", {{"VTSERIES", Usual("WD ")}, {"VTRVPROMPT", Usual("Cheque No.")}});
  auto owner = rt::make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*owner, nullptr);
  auto open = [&] {
    auto r = rt::make_ref<VOUCHERPRINT>();
    r->INIT(owner.get(), false, false);
    r->use_device(capture_);
    r->EXPOSE(Usual("WD "), Usual(45L));
    return r;
  };
  {
    rt::Ref<VOUCHERPRINT> r = open();
    auto* w = dynamic_cast<ui::ParamWindowBase*>(r->param_window_as_window());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(r->param_window_as_window()->caption(), "Voucher Printing");
    EXPECT_EQ(w->GETPARAMVALUE(rt::Symbol("INO")).as_long(), 45);
    EXPECT_EQ(w->GETPARAMVALUE(rt::Symbol("LNO")).as_long(), 45);
    r->FONTFACE = "Courier New";
    r->FONTSIZE = 10;
    r->LEFTMARGIN = 3;
    r->PGMARGIN = 4;
    w->PUSHOKBUTTON();
    EXPECT_TRUE(r->last_run().ran);
  }
  EXPECT_NE(line_of(report::CaptureDevice::lines(capture_->pages().at(0)), "V.No. :"), -1);
  rt::Ref<VOUCHERPRINT> again = open();
  EXPECT_EQ(again->FONTFACE, "Courier New");
  EXPECT_EQ(again->FONTSIZE, 10);
  EXPECT_EQ(again->LEFTMARGIN, 3);
  EXPECT_EQ(again->PGMARGIN, 4);
  if (auto* w = dynamic_cast<ui::ParamWindowBase*>(again->param_window_as_window())) w->PUSHEXITBUTTON();
  util::services().open_user_param_table = nullptr;
  util::services().user_code = nullptr;
}

}  // namespace
}  // namespace quim::test
