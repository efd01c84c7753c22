// The opening balance difference window: balance-sheet accounts whose
// closing balance in last year's company differs from their opening
// balance here; "&Update" copies the closing balance into the selected
// accounts' openings, and last year's company is only read.
#include "accounting/datatransfer/opbaldiff.h"

#include <gtest/gtest.h>

#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data_accounting/accounting_support.h"
#include "platform/gui/host.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"
#include "util/tablestate_fake.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::datatransfer;
using rt::Usual;

class OpeningDifference : public AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    register_opbaldiff_classes();
    make({"ACCOUNT", "SCHEDULE"});
    for (auto [code, opening] : std::vector<std::pair<const char*, double>>{{"A1", 100}, {"A2", 50}, {"P1", 0}})
      account(code, 1, opening, 0);
    {
      rt::SettingGuard<std::string> there{&rt::RunSettings::default_dir, last.path() + "/"};
      make_last();
    }
    companies = rt::make_ref<util::testing::FakeTable>(
        std::vector<std::string>{"COISNO", "CONAME", "CODIR", "COSTARTDT", "COENDDT"},
        std::vector<Usual>{Usual("     "), Usual(std::string(40, ' ')), Usual(std::string(60, ' ')),
                           Usual(rt::Date()), Usual(rt::Date())});
    companies->add_row({Usual("00009"), Usual("LAST YEAR 24"), Usual(last.path()), Usual(ymd(2024, 4, 1)),
                        Usual(ymd(2025, 3, 31))});
    companies->add_order("CO_SR", [](const util::testing::FakeTable::Row& r) { return r[0].str(); });
    util::services().open_company_table = [this] { return rt::Ref<util::TableServer>(companies); };
    settings_.set("LASTYEARCOIS", Usual("00009"));
  }
  void TearDown() override {
    util::services().open_company_table = nullptr;
    AccountingTables::TearDown();
  }
  void account(const char* code, long schedule, double opening, double current) {
    auto a = open<data::accounting::ACCOUNT>();
    add(*a, {{"ACISNO", Usual(code)}, {"ACNAME", Usual(std::string("ACCOUNT ") + code)}, {"ACSCISNO", Usual(schedule)},
             {"ACOPBAL", Usual(opening)}, {"ACCURBAL", Usual(current)}});
    a->CLOSE();
  }
  // Last year: A1 closed at 150 (differs), A2 at 50 (equal), P1 of a
  // profit-and-loss schedule, X1 only there, M1 of a schedule it lacks.
  void make_last() {
    folder_.make({"ACCOUNT", "SCHEDULE"});
    data::OpenedTable<data::accounting::SCHEDULE> s;
    add(*s, {{"SCISNO", Usual(1L)}, {"SCNAME", Usual("CAPITAL")}, {"SCCODE", Usual("B")}});
    add(*s, {{"SCISNO", Usual(2L)}, {"SCNAME", Usual("EXPENSES")}, {"SCCODE", Usual("P")}});
    s.close();
    for (auto [code, schedule, closing] : std::vector<std::tuple<const char*, long, double>>{
             {"A1", 1, 150}, {"A2", 1, 50}, {"P1", 2, 999}, {"X1", 1, 10}, {"M1", 9, 20}})
      account(code, schedule, 0, closing);
  }
  double opening(const char* code) {
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    const double v = a->SEEK(Usual(data::accounting::padded(code, 7))) ? number(*a, "ACOPBAL") : -1;
    a->CLOSE();
    return v;
  }

  test::TempDir last{"carry-lastyear"};
  rt::Ref<util::testing::FakeTable> companies;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(OpeningDifference, OnlyBalanceSheetAccountsOfBothYearsThatDifferAreListed) {
  ASSERT_EQ(previous_year_folder(), last.path());
  const std::vector<accounting::datatransfer::OpeningDifference> rows = opening_differences(last.path());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(util::trim(rows[0].code), "A1");
  EXPECT_DOUBLE_EQ(rows[0].closing, 150);
  EXPECT_DOUBLE_EQ(rows[0].opening, 100);
}

TEST_F(OpeningDifference, UpdateWritesTheSelectedOpeningsAndLeavesLastYearAlone) {
  const std::string last_accounts = read_file_bytes(last.path() + "/ACCOUNT.DBF");
  struct Case {
    const char* name;
    bool deselect;
    double opening;
    std::size_t boxes;
  };
  for (const Case c : {Case{"all marks cleared", true, 100, 0}, Case{"selected", false, 150, 1}}) {
    SCOPED_TRACE(c.name);
    auto shell = rt::make_ref<gui::Window>();
    rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("OPBALDIFFWIN"), shell);
    auto* win = dynamic_cast<OPBALDIFFWIN*>(w.get());
    ASSERT_NE(win, nullptr);
    ASSERT_FALSE(win->destroyed());
    EXPECT_EQ(win->ADIFFARRAY.size(), 1u);
    if (c.deselect) win->PBDESELECTALL();
    util::BoxRecorder boxes;
    win->PBOK();
    EXPECT_TRUE(win->destroyed());
    EXPECT_DOUBLE_EQ(opening("A1"), c.opening);
    ASSERT_EQ(boxes.boxes().size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
      EXPECT_EQ(boxes.boxes()[0].text,
                "Please Run Balance Validation .\r\nIf You Maintain Bill by Bill OutStanding \r\nPlease Re-Import Op. "
                "Pending Bills.");
    }
  }
  EXPECT_EQ(read_file_bytes(last.path() + "/ACCOUNT.DBF"), last_accounts);
  // Nothing differs now: the window closes at once.
  auto shell = rt::make_ref<gui::Window>();
  EXPECT_TRUE(gui::Window::create(rt::Symbol("OPBALDIFFWIN"), shell)->destroyed());
}

TEST_F(OpeningDifference, WithoutLastYearsCompanyNothingIsShown) {
  for (const char* number : {"     ", "00042"}) {
    SCOPED_TRACE(number);
    settings_.set("LASTYEARCOIS", Usual(number));
    auto shell = rt::make_ref<gui::Window>();
    util::BoxRecorder boxes;
    EXPECT_TRUE(run_opbaldiffwin(*shell));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(host_.status_texts().empty() || host_.current_status().empty());
  }
}

}  // namespace
