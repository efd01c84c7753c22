// The plain schedule print: a schedule tree printed straight to a report
// through its columns by name, read back from the capture device.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "accounting/finals/schedprint.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "report/report.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"

namespace quim::accounting::finals {
namespace {

using data::accounting::ACCOUNT;
using data::accounting::SCHEDULE;
using rt::Date;
using rt::Symbol;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

struct HandFigures {
  std::map<std::string, double> accounts;
  std::map<long, double> own, rolled;

  RunFigures figures() const {
    RunFigures f;
    f.account = [this](ACCOUNT& a) {
      auto it = accounts.find(util::trim(data::accounting::text_at(a, "ACISNO")));
      return it == accounts.end() ? 0.0 : it->second;
    };
    f.own = [this](long n) { return own.count(n) ? own.at(n) : 0.0; };
    f.rolled = [this](long n) { return rolled.count(n) ? rolled.at(n) : 0.0; };
    return f;
  }
};

// A report with the five columns the schedule print fills, the schedule
// number first so that a line which leaves it out shows whether it was
// emptied; every column is printed.
class ScheduleReport final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = [] {
      rt::ClassInfo k("SCHEDPRINTTESTREPORT", &report::TBWINREPORT::klass());
      auto col = [](rt::Ref<report::TBREPORTCOL> ScheduleReport::*m) {
        return [m](rt::Object& o) {
          const auto& c = static_cast<ScheduleReport&>(o).*m;
          return c ? Usual(rt::Ref<rt::Object>(c)) : Usual();
        };
      };
      std::move(k)
          .access("SCHNOCOL", col(&ScheduleReport::SCHNOCOL))
          .access("NAMECOL", col(&ScheduleReport::NAMECOL))
          .access("AMTCOL", col(&ScheduleReport::AMTCOL))
          .access("TOTAMTCOL", col(&ScheduleReport::TOTAMTCOL))
          .access("ACISNOCOL", col(&ScheduleReport::ACISNOCOL));
      return k;
    }();
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool DEFINECOLUMNS() override {
    CLEARCOLUMNLIST();
    const auto text = report::column_options(1, "FONTNORMAL");
    auto amount = report::column_options(2, "FONTCONTINUE");
    amount.picture = Usual("9999999999999.99");
    SCHNOCOL = ADDCOLUMN(Symbol("SCHNOCOL"), "SCISNO", rt::make_ref<data::CHARACTERFS>(4), text);
    NAMECOL = ADDCOLUMN(Symbol("NAMECOL"), "Particulars", rt::make_ref<data::CHARACTERFS>(40), text);
    AMTCOL = ADDAMTCOLUMN(Symbol("AMTCOL"), "Detail", rt::make_ref<data::NUMERICFS>(16, 2), amount);
    TOTAMTCOL = ADDAMTCOLUMN(Symbol("TOTAMTCOL"), "Total", rt::make_ref<data::NUMERICFS>(16, 2), amount);
    ACISNOCOL = ADDCOLUMN(Symbol("ACISNOCOL"), "Code", rt::make_ref<data::CHARACTERFS>(7), text);
    return true;
  }
  bool START() override {
    auto sc = data::open_table<SCHEDULE>();
    sc->SETORDER(Usual("SC_SC"));
    if (stop_at_start) CONTINUED = false;
    result = SCRPRINTWIN(*this, *sc, number, *figures, stock_date, stock_value, type, force);
    order_after = util::trim(sc->INDEXKEY());
    sc->CLOSE();
    PRINTOFF(true, {}, false);
    return true;
  }

  rt::Ref<report::TBREPORTCOL> SCHNOCOL, NAMECOL, AMTCOL, TOTAMTCOL, ACISNOCOL;
  long number = 0;
  const RunFigures* figures = nullptr;
  Date stock_date;
  double stock_value = 0;
  std::string type = "S";
  bool force = true;
  bool stop_at_start = false;
  bool result = false;
  std::string order_after;
};

class SchedulePrint : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE", "CLDTL"});
    report_settings_["CLSTKSNO"] = Usual(15L);
    report_settings_["OPSTKSNO"] = Usual(16L);
    report_settings_["STARTFY"] = Usual(d(2024, 4, 1));
  }
  void schedule(long number, const char* name, long master, bool detail) {
    folder_.rows<SCHEDULE>({{{"SCISNO", Usual(number)}, {"SCNAME", Usual(name)}, {"SCMISNO", Usual(master)},
                             {"SCSDFLAG", Usual(detail)}, {"SCREPBAL", Usual(12345.0)},
                             {"SCCURBAL", Usual(-54321.0)}}});
  }
  void account(const char* code, const char* name, long schedule, const char* station = "") {
    folder_.rows<ACCOUNT>({{{"ACISNO", Usual(code)}, {"ACNAME", Usual(name)}, {"ACPNAME", Usual(name)},
                           {"ACSTATION", Usual(station)}, {"ACSCISNO", Usual(schedule)}}});
  }
  void stock_row(Date date, const char* code, double value) {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol("CLDTL"), data::unopened()), {});
    ASSERT_TRUE(t);
    test::add(*t, {{"ACDATE", Usual(date)}, {"ACISNO", Usual(code)}, {"ACBAL", Usual(value)}});
  }

  // The printed lines without trailing blanks, from the first that is not
  // empty.
  std::vector<std::string> print(long number, const char* type = "S", bool force = true, Date stock_date = {},
                                 double stock_value = 0, bool stop = false) {
    const RunFigures f = figures_.figures();
    auto r = rt::make_ref<ScheduleReport>();
    r->INIT(nullptr, false, true, false);
    r->LREADPARAM = false;
    r->PRINTOPT = report::kScreen;
    r->number = number;
    r->figures = &f;
    r->type = type;
    r->force = force;
    r->stock_date = stock_date;
    r->stock_value = stock_value;
    r->stop_at_start = stop;
    auto capture = std::make_shared<report::CaptureDevice>();
    r->use_device(capture);
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_TRUE(r->result);
    EXPECT_EQ(r->order_after, "SCMISNO");
    std::vector<std::string> out;
    for (const std::string& l : test::plain_lines(*capture)) {
      const std::string t = util::rtrim(l);
      if (!out.empty() || !t.empty()) out.push_back(t);
    }
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
  static int find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  static std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "|" + l + "\n";
    return s;
  }

  HandFigures figures_;
  test::ReportSettings report_settings_;
  test::CodeLoaderScope codes_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

// A top schedule with its own accounts on both sides, a detailed
// sub-schedule, a plain one and one whose rolled-up balance is zero.
class PrintTree : public SchedulePrint {
 protected:
  void SetUp() override {
    SchedulePrint::SetUp();
    schedule(10, "ASSETS", 0, false);
    schedule(11, "DEBTORS", 10, true);
    schedule(12, "CASH", 10, false);
    schedule(13, "IDLE", 10, true);
    account("M", "MACHINE", 10, "PUNE");
    account("W", "WORN TOOLS", 10);
    account("R", "DEPRECIATION", 10);
    account("N", "NOTHING", 10);
    account("D1", "DEBTOR ONE", 11);
    account("H", "HAND CASH", 12);
    account("I", "IDLE ONE", 13);
    figures_.accounts = {{"M", -1000}, {"W", -50}, {"R", 100}, {"N", 0}, {"D1", -300}, {"H", -40}, {"I", 0}};
    figures_.own = {{10, -950}, {11, -300}, {12, -40}, {13, 0}};
    figures_.rolled = {{10, -1290}, {11, -300}, {12, -40}, {13, 0}};
  }
};

TEST_F(PrintTree, ADetailedTopSchedulePrintsItsAccountsItsSubSchedulesAndItsTotal) {
  const auto out = print(10);
  const std::string all = joined(out);
  const int head = find(out, "ASSETS");
  const int machine = find(out, "    MACHINE, PUNE");
  const int worn = find(out, "    WORN TOOLS");
  const int less = find(out, "Less:");
  const int depreciation = find(out, "    DEPRECIATION");
  const int own = find(out, "950.00Dr.");
  const int debtors = find(out, "DEBTORS");
  const int debtor = find(out, "    DEBTOR ONE");
  const int cash = find(out, "CASH");
  const int total = find(out, "1290.00Dr.");
  ASSERT_EQ(head, 0) << all;
  EXPECT_TRUE(0 < machine && machine < worn && worn < less && less < depreciation && depreciation < own &&
              own < debtors && debtors < debtor && debtor < cash && cash < total)
      << all;
  EXPECT_EQ(out[static_cast<std::size_t>(head)].substr(0, 4), "10  ");
  // Account lines: the absolute amount in the detail column, the code, and
  // no schedule number left over from the line before.
  EXPECT_NE(out[static_cast<std::size_t>(machine)].find("1000.00"), std::string::npos) << all;
  EXPECT_NE(out[static_cast<std::size_t>(machine)].find(" M"), std::string::npos);
  EXPECT_EQ(out[static_cast<std::size_t>(machine)].substr(0, 4), "    ");
  EXPECT_EQ(out[static_cast<std::size_t>(depreciation)].find("-"), std::string::npos);
  EXPECT_TRUE(util::trim(out[static_cast<std::size_t>(less) - 1]).empty());
  EXPECT_EQ(out[static_cast<std::size_t>(own) - 1].find("------------") != std::string::npos, true) << all;
  // A sub-schedule that is not detailed is one line with its absolute
  // balance, without a side.
  const std::string& cash_line = out[static_cast<std::size_t>(cash)];
  EXPECT_NE(cash_line.find("40.00"), std::string::npos) << all;
  EXPECT_EQ(cash_line.find("Dr."), std::string::npos);
  EXPECT_EQ(find(out, "HAND CASH"), -1);
  // A zero balance is left out: the account and the sub-schedule.
  EXPECT_EQ(find(out, "NOTHING"), -1);
  EXPECT_EQ(find(out, "IDLE"), -1);
  // The total line carries the rule in the detail column, the whole total
  // in the total column, then an empty line ends the block.
  EXPECT_NE(out[static_cast<std::size_t>(total)].find("------------"), std::string::npos) << all;
  EXPECT_EQ(total, static_cast<int>(out.size()) - 1) << all;
}

TEST_F(PrintTree, ADetailedSubSchedulesTotalIsANumberInTheDetailColumn) {
  figures_.own[11] = -300;
  const auto out = print(11, "S", false);
  const std::string all = joined(out);
  // Its own subtotal as text, then its closing: a rule and the number.
  ASSERT_GE(out.size(), 4u) << all;
  EXPECT_NE(find(out, "300.00Dr."), -1) << all;
  EXPECT_NE(out[0].find("DEBTORS"), std::string::npos);
}

TEST_F(PrintTree, WithoutForcedDetailATopScheduleStopsAfterItsOwnLines) {
  const auto out = print(10, "S", false);
  const std::string all = joined(out);
  EXPECT_NE(find(out, "MACHINE"), -1) << all;
  EXPECT_NE(find(out, "950.00Dr."), -1) << all;
  EXPECT_EQ(find(out, "DEBTORS"), -1) << all;
  EXPECT_EQ(find(out, "1290.00"), -1) << all;
}

TEST_F(SchedulePrint, ATopScheduleWithoutSubSchedulesEndsWithItsTotalInTheTotalColumn) {
  schedule(3, "DUTIES", 0, false);
  account("A", "ALPHA", 3);
  account("B", "BETA", 3);
  // Sides of one size: the debits lead, the credits come under "Less:".
  figures_.accounts = {{"A", 20}, {"B", -20}};
  figures_.own = {{3, 0}};
  auto out = print(3);
  std::string all = joined(out);
  EXPECT_LT(find(out, "BETA"), find(out, "Less:")) << all;
  EXPECT_LT(find(out, "Less:"), find(out, "ALPHA")) << all;
  // A zero own balance: no rule and no subtotal.
  EXPECT_EQ(find(out, "------------"), -1) << all;

  figures_.accounts = {{"A", 70}, {"B", 30}};
  figures_.own = {{3, 100}};
  out = print(3);
  all = joined(out);
  EXPECT_EQ(find(out, "Less:"), -1) << all;
  const int total = find(out, "100.00Cr.");
  ASSERT_GT(total, 0) << all;
  const std::string rule = out[static_cast<std::size_t>(total) - 1];
  const std::size_t dashes = rule.find("------------");
  ASSERT_NE(dashes, std::string::npos) << all;
  // The rule sits at the right of the detail column; the total stands in
  // the total column, to the right of it.
  EXPECT_GT(out[static_cast<std::size_t>(total)].find("100.00Cr."), dashes + 12) << all;

  // A total too wide for its column shows stars, never a cut number.
  figures_.accounts = {{"A", 123456789012345.0}};
  figures_.own = {{3, 123456789012345.0}};
  out = print(3);
  all = joined(out);
  EXPECT_NE(find(out, std::string(16, '*')), -1) << all;
  EXPECT_EQ(find(out, "12345678901234"), -1) << all;
}

class PrintStock : public SchedulePrint {
 protected:
  void SetUp() override {
    SchedulePrint::SetUp();
    schedule(15, "CLOSING STOCK", 0, false);
    schedule(16, "OPENING STOCK", 0, false);
    account("S1", "RAW MATERIAL", 16);
    account("S2", "FINISHED GOODS", 16);
    stock_row(d(2025, 3, 31), "S1", -700);
    stock_row(d(2024, 3, 31), "S2", -90);
    figures_.accounts = {{"S1", 5}, {"S2", 5}};
  }
};

TEST_F(PrintStock, TheStockAccountsOfTheStockDateAndTheStockValueAsTotal) {
  struct Case {
    long schedule;
    const char* type;
    Date date;
    bool lists;
  } cases[] = {
      {15, "S", d(2025, 3, 31), true}, {15, "T", d(2025, 3, 31), true}, {15, "B", d(2025, 3, 31), true},
      {15, "A", d(2025, 3, 31), false}, {15, "P", d(2025, 3, 31), false}, {16, "S", d(2025, 3, 31), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.schedule) + c.type);
    const auto out = print(c.schedule, c.type, true, c.date, 730);
    const std::string all = joined(out);
    EXPECT_EQ(find(out, "RAW MATERIAL") != -1, c.lists) << all;
    if (c.lists) {
      EXPECT_NE(out[static_cast<std::size_t>(find(out, "RAW MATERIAL"))].find("700.00"), std::string::npos);
    }
    EXPECT_EQ(find(out, "FINISHED GOODS"), -1) << all;  // no row on the stock date
    EXPECT_NE(find(out, "730.00Dr."), -1) << all;
  }
  // The opening stock on the day before the year.
  const auto out = print(16, "S", true, d(2024, 3, 31), 90);
  EXPECT_NE(find(out, "FINISHED GOODS"), -1) << joined(out);
  EXPECT_EQ(find(out, "RAW MATERIAL"), -1) << joined(out);
}

TEST_F(SchedulePrint, AStoppedPrintAndAMasterCycleBothEnd) {
  schedule(21, "LOOP ONE", 22, true);
  schedule(22, "LOOP TWO", 21, true);
  account("L", "LOOPED", 22);
  figures_.accounts = {{"L", 10}};
  figures_.own = {{22, 10}};
  figures_.rolled = {{21, 10}, {22, 10}};
  auto out = print(21);
  int loops = 0;
  for (const std::string& l : out) loops += l.find("LOOP TWO") != std::string::npos;
  EXPECT_EQ(loops, 1) << joined(out);
  EXPECT_NE(find(out, "LOOPED"), -1) << joined(out);

  out = print(21, "S", true, {}, 0, true);
  EXPECT_EQ(find(out, "LOOP TWO"), -1) << joined(out);
  // A schedule that is not there prints nothing.
  EXPECT_TRUE(print(99).empty());
}

}  // namespace
}  // namespace quim::accounting::finals
