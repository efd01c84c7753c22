// The balances due from a schedule: the due amount of a balance after the
// later payments, every account's due in the run's snapshot, and the
// schedule printed with those figures.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounting/receivables/balqr.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "platform/dbf/table.h"
#include "platform/gui/host.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/global_standin.h"

namespace {

using namespace quim;
using namespace quim::accounting::receivables;
using rt::Date;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

TEST(BalanceDue, IsTheBalanceLessTheLaterPaymentsNeverPastZero) {
  struct Case {
    const char* what;
    double balance;
    std::vector<LaterLine> later;
    double due;
  };
  const Case cases[] = {
      {"a receipt with a voucher number", -1000, {{"RC ", "000007", 600}}, -400},
      {"the second receipt takes it past zero", -1000, {{"RC ", "000007", 600}, {"RC ", "000008", 700}}, 0},
      {"a blank voucher number is no payment", -1000, {{"JV ", " 00009", 600}}, -1000},
      {"an empty voucher number is no payment", -1000, {{"JV ", "", 600}}, -1000},
      {"the cash book pays whatever its number", -1000, {{"CB ", " 00009", 600}}, -400},
      {"new bills never reduce it", -1000, {{"SS ", "000010", -500}, {"RC ", "000011", 300}}, -700},
      {"a zero balance counts as a debit", 0, {{"RC ", "000012", 100}, {"SS ", "000013", -50}}, 0},
      {"a supplier's credit balance, paid in part", 800, {{"PY ", "000014", -300}}, 500},
      {"paid exactly", -500, {{"RC ", "000015", 500}}, 0},
      {"left within a paisa", -500, {{"RC ", "000016", 499.995}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_DOUBLE_EQ(balance_due(c.balance, c.later), c.due);
  }
}

// Schedule 2 (sundry debtors) with schedule 5 (up-country debtors) under
// it; a closing-stock schedule 9.
class SmallBalanceDue : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "SCHEDULE", "LINK", "VNTYPE", "CLDTL"});
    report_settings_["EPSILON"] = Usual(0.01);
    report_settings_["CLSTKSNO"] = Usual(9L);
    report_settings_["CURRENTDATE"] = Usual(d(2024, 6, 30));
    folder_.rows<data::accounting::SCHEDULE>({
        {{"SCISNO", Usual(2L)}, {"SCNAME", Usual("SUNDRY DEBTORS")}, {"SCCODE", Usual("B")}},
        {{"SCISNO", Usual(5L)}, {"SCNAME", Usual("UP-COUNTRY DEBTORS")}, {"SCMISNO", Usual(2L)}},
        {{"SCISNO", Usual(3L)}, {"SCNAME", Usual("CASH & BANK")}, {"SCCODE", Usual("B")}},
        {{"SCISNO", Usual(9L)}, {"SCNAME", Usual("CLOSING STOCK")}, {"SCCODE", Usual("B")}},
    });
    auto account = [](const char* code, const char* name, long schedule, double opening, double current) {
      return test::Values{{"ACISNO", Usual(code)},       {"ACNAME", Usual(name)},       {"ACPNAME", Usual(name)},
                          {"ACSTATION", Usual("PUNE")}, {"ACSCISNO", Usual(schedule)}, {"ACOPBAL", Usual(opening)},
                          {"ACCURBAL", Usual(current)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({
        account("RMS", "RAMESH MEDICAL", 2, -1000, -400),
        account("ASHA", "ASHA STORES", 2, -300, 0),
        account("NASIK", "NASIK AGENCIES", 5, -250, -250),
        account("BANK", "STATE BANK", 3, 1550, 950),
        account("STK", "CLOSING STOCK", 9, -5000, -5000),
    });
    line("RC ", "000001", "\x80\x81", "RMS", d(2024, 7, 10), 600);
    line("RC ", "000001", "\x80\x82", "BANK", d(2024, 7, 10), -600);
    line("RC ", "000002", "\x80\x81", "ASHA", d(2024, 7, 11), 300);
    line("RC ", "000002", "\x80\x82", "BANK", d(2024, 7, 11), -300);
    line("JV ", "000003", "\x80\x81", "BANK", d(2024, 7, 12), 300);
    line("JV ", "000003", "\x80\x82", "ASHA", d(2024, 7, 12), -300);
  }
  void line(const char* series, const char* no, const char* item, const char* account, Date date, double amount) {
    auto gl = open<data::accounting::GRLEDGER>("GL_SR");
    ASSERT_TRUE(gl->UPDATERECORD(true, series, no, item, date, account, amount, "", "", {}));
    gl->CLOSE();
  }
  std::vector<std::string> run(long schedule, const char* name, Date date) {
    auto r = rt::make_ref<BALQR>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE());
    EXPECT_EQ(r->MDATE, d(2024, 6, 30)) << "the working date";
    r->MDATE = date;
    r->MSCISNO = schedule;
    r->MSCNAME = name;
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    last_ = r;
    r->DESTROY(nullptr);
    std::vector<std::string> out;
    for (const std::string& page : capture_->pages())
      for (const std::string& l : report::CaptureDevice::lines(page)) out.push_back(util::rtrim(l));
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static const std::string* find(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return &l;
    return nullptr;
  }
  static std::string dump(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }

  test::ReportSettings report_settings_;
  test::InstalledGlobals globals_{{{"FLAGG", Usual(true)}}};
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  rt::Ref<BALQR> last_;
};

TEST_F(SmallBalanceDue, EveryAccountGetsItsDueAndTheSchedulePrintsThem) {
  const auto lines = run(2, "SUNDRY DEBTORS", d(2024, 6, 30));
  const std::string all = dump(lines);
  const auto& s = last_->snapshot();
  EXPECT_DOUBLE_EQ(s.find("RMS")->amount, -400);
  EXPECT_DOUBLE_EQ(s.find("ASHA")->amount, 0) << "a zero current balance is due nothing";
  EXPECT_DOUBLE_EQ(s.find("NASIK")->amount, -250);
  EXPECT_DOUBLE_EQ(s.find("BANK")->amount, 650) << "1550 less the two later debits; the later credit passed over";
  EXPECT_DOUBLE_EQ(s.find("STK")->amount, 0) << "the closing stock is due nothing";
  EXPECT_DOUBLE_EQ(rolled_due(s, 2), -650) << "the sub-schedule without a statement code counts";

  EXPECT_NE(all.find("Balances Due From"), std::string::npos) << all;
  const std::string* rms = find(lines, "RAMESH MEDICAL");
  ASSERT_TRUE(rms) << all;
  EXPECT_NE(rms->find("400.00"), std::string::npos) << *rms;
  const std::string* below = find(lines, "UP-COUNTRY DEBTORS");
  ASSERT_TRUE(below) << all;
  EXPECT_NE(below->find("250.00"), std::string::npos) << "the sub-schedule's due: " << *below;
  EXPECT_TRUE(find(lines, "650.00")) << "the schedule's total: " << all;
  EXPECT_FALSE(find(lines, "STATE BANK")) << all;

  dbf::Table t;
  ASSERT_TRUE(t.open(folder_.path("ACCOUNT.DBF"), {.shared = true, .read_only = true}));
  std::map<std::string, double> stored;
  for (t.go_top(); !t.eof(); t.skip()) stored[util::trim(t.field_get("ACISNO").str())] = t.field_get("ACREPBAL").as_double();
  t.close();
  EXPECT_DOUBLE_EQ(stored["RMS"], -400);
  EXPECT_DOUBLE_EQ(stored["NASIK"], -250);
  EXPECT_EQ(last_->rows_left_out(), 0);
}

TEST_F(SmallBalanceDue, AReportDateAfterEveryLineDuesTheCurrentBalances) {
  run(2, "SUNDRY DEBTORS", d(2024, 12, 31));
  EXPECT_DOUBLE_EQ(last_->snapshot().find("RMS")->amount, -400);
  EXPECT_DOUBLE_EQ(last_->snapshot().find("NASIK")->amount, -250);
}

}  // namespace
