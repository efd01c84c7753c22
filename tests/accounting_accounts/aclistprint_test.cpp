// The account list print over a small chart of accounts, run into the
// capture device: name, code and schedule order.
#include <gtest/gtest.h>

#include "accounting/accounts/aclistprint.h"
#include "data/accounting/account.h"
#include "data/accounting/schedule.h"
#include "platform/gui/host.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace {

using namespace quim;
using rt::Usual;
using test::line_of;

class AccountListPrint : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE"});
    folder_.rows<data::accounting::SCHEDULE>({
        {{"SCISNO", Usual(5L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}},
        {{"SCISNO", Usual(30L)}, {"SCNAME", Usual("SALES")}, {"SCCODE", Usual("T")}},
    });
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("ZR")}, {"ACNAME", Usual("zenith retail")}, {"ACPNAME", Usual("Zenith Retail")},
         {"ACSTATION", Usual("PUNE")}, {"ACCREDITDY", Usual(30L)}, {"ACSCISNO", Usual(5L)}},
        {{"ACISNO", Usual("AM")}, {"ACNAME", Usual("ASHA MEDICALS")}, {"ACPNAME", Usual("Asha Medicals")},
         {"ACSTATION", Usual("NASIK")}, {"ACCREDITDY", Usual(15L)}, {"ACSCISNO", Usual(5L)}},
        {{"ACISNO", Usual("SL")}, {"ACNAME", Usual("LOCAL SALES")}, {"ACPNAME", Usual("Local Sales")},
         {"ACSTATION", Usual("PUNE")}, {"ACCREDITDY", Usual(7L)}, {"ACSCISNO", Usual(30L)}},
        {{"ACISNO", Usual("XX")}, {"ACNAME", Usual("ORPHAN")}, {"ACPNAME", Usual("Orphan")},
         {"ACSCISNO", Usual(77L)}},
    });
  }

  // The report's data lines (those that start with a serial number).
  std::vector<std::string> run(long order, long schedule) {
    auto r = rt::make_ref<accounting::ACLISTPRINT>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    r->POSTINIT(nullptr);
    r->NORDER = order;
    r->NSCISNO = schedule;
    EXPECT_TRUE(r->DIRECTRUN());
    r->DESTROY(nullptr);
    std::vector<std::string> out;
    for (std::size_t p = 0; p < capture_->pages().size(); ++p)
      for (const std::string& l : report::CaptureDevice::lines(capture_->pages()[p])) out.push_back(l);
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
};

TEST_F(AccountListPrint, NameOrderSortsByTheNameAndPrintsThePrintName) {
  const auto lines = run(1, 0);
  const int asha = line_of(lines, "Asha Medicals"), sales = line_of(lines, "Local Sales"),
            zenith = line_of(lines, "Zenith Retail");
  ASSERT_GE(asha, 0);
  EXPECT_LT(asha, sales);
  EXPECT_LT(sales, zenith);  // "zenith" sorts upper-cased, after "LOCAL"
  EXPECT_TRUE(has(lines, "NASIK"));
  EXPECT_TRUE(has(lines, "Orphan"));  // name order lists every account
}

TEST_F(AccountListPrint, CodeOrderShowsStationCreditDaysAndSchedule) {
  const auto lines = run(2, 0);
  const int am = line_of(lines, "Asha Medicals"), xx = line_of(lines, "Orphan");
  ASSERT_GE(am, 0);
  EXPECT_LT(am, line_of(lines, "Local Sales"));
  EXPECT_LT(line_of(lines, "Local Sales"), xx);
  EXPECT_NE(lines[line_of(lines, "Local Sales")].find("PUNE"), std::string::npos);
  EXPECT_NE(lines[xx].find("77"), std::string::npos);
}

TEST_F(AccountListPrint, ScheduleGroupingRestartsTheSerialAndHidesStationOutsideTheBalanceSheet) {
  const auto lines = run(3, 0);
  const int debtors = line_of(lines, "SUNDRY DEBTORS"), sales = line_of(lines, "SALES");
  ASSERT_GE(debtors, 0);
  ASSERT_GT(sales, debtors);
  const std::string& local = lines[line_of(lines, "Local Sales")];
  EXPECT_EQ(local.find("PUNE"), std::string::npos);  // a trading schedule: no station
  EXPECT_NE(local.find("1"), std::string::npos);
  EXPECT_NE(lines[line_of(lines, "Asha Medicals")].find("NASIK"), std::string::npos);
  EXPECT_FALSE(has(lines, "Orphan"));  // its schedule does not exist
}

TEST_F(AccountListPrint, OneScheduleOrAMissingOne) {
  auto one = run(3, 30);
  EXPECT_TRUE(has(one, "Local Sales"));
  EXPECT_FALSE(has(one, "Asha Medicals"));
  auto none = run(3, 12);
  EXPECT_FALSE(has(none, "Local Sales"));
  EXPECT_FALSE(has(none, "Asha Medicals"));
}

}  // namespace
