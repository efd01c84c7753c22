// The statement view on hand-made side servers (its title, headings,
// columns, footers, row colours and keys, and what each line opens), and
// the drill-down rules of the statement and trial balance grids with the
// statements they set up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/finals/drilldown.h"
#include "accounting/finals/registration.h"
#include "accounting/finals/servers.h"
#include "accounting/finals/statement.h"
#include "accounting/finals/stview.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"

namespace quim::accounting::finals {
namespace {

using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

constexpr long kRed = 255;
constexpr long kGreen = 128L << 8 | 64L << 16;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

// A statement line and a comparison line with the fields a case needs.
StatementLine line(std::string text, std::string account = {}, std::string schedule = {}, double total = 0) {
  StatementLine l;
  l.text = std::move(text);
  l.account = std::move(account);
  l.schedule = std::move(schedule);
  if (total != 0) l.total = Amount::of(total);
  return l;
}
ComparisonLine both(std::string text, std::string account = {}, std::string last_account = {}, double total = 0,
                    double last_total = 0) {
  ComparisonLine l;
  l.text = std::move(text);
  l.account = std::move(account);
  l.last_account = std::move(last_account);
  if (total != 0) l.total = Amount::of(total);
  if (last_total != 0) l.last_total = Amount::of(last_total);
  return l;
}

TEST(StatementViewRule, EachLineOpensWhatItStandsFor) {
  struct Case {
    ViewLine line;
    bool fund_flow;
    ViewDrill expected;
  } cases[] = {
      {{"CASH", "   A001", "012"}, false, ViewDrill::Account},
      {{"STOCK ITEM", "   A002", "090"}, false, ViewDrill::Nothing},  // an account of the closing-stock schedule
      {{"STOCK ITEM", "   A002", "091"}, true, ViewDrill::Nothing},   // ... of the opening-stock one
      {{"CLOSING STOCK", "", "090"}, false, ViewDrill::Schedule},       // balance sheet: the schedule print
      {{"CLOSING STOCK", "", "090"}, true, ViewDrill::Nothing},         // fund flow: nothing
      {{"SUNDRY DEBTORS", "", "012"}, false, ViewDrill::Schedule},
      {{"NOTHING HERE", "", "000"}, false, ViewDrill::Nothing},
      {{"  NET PROFIT  ", "", ""}, false, ViewDrill::ProfitLoss},
      {{"NET LOSS", "", "   "}, false, ViewDrill::ProfitLoss},
      {{"GROSS PROFIT", "", ""}, false, ViewDrill::Trading},
      {{"GROSS LOSS", "", "014"}, false, ViewDrill::ScheduleThenTrading},
      {{"Net Profit", "", ""}, false, ViewDrill::Nothing},
      {{"NET  PROFIT", "", ""}, false, ViewDrill::Nothing},
      {{kTotalMarker, "", ""}, false, ViewDrill::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line.part + "/" + c.line.account + "/" + c.line.schedule);
    EXPECT_EQ(view_drill_of(c.line, c.fund_flow, 90, 91), c.expected);
  }
  // A company without stock schedules: no line is a stock line.
  EXPECT_EQ(view_drill_of({"CASH", "A001", "000"}, false, 0, 0), ViewDrill::Account);
  EXPECT_EQ(view_drill_of({"SALES", "", "013"}, true, 0, 0), ViewDrill::Schedule);
}

TEST(StatementGridRule, AnAccountWinsThenASchedulesThenAResultLineOnStatementsOnly) {
  struct Case {
    DrillRow row;
    bool schedule_column, statement;
    RowDrill expected;
    long schedule;
  } cases[] = {
      {{"A001", "012", "NET PROFIT"}, true, true, RowDrill::Account, 0},
      {{"   ", " 12abc", ""}, true, true, RowDrill::Schedule, 12},
      {{"", "abc", ""}, true, true, RowDrill::Nothing, 0},
      {{"", "000", ""}, true, false, RowDrill::Nothing, 0},
      {{"", "012", ""}, false, true, RowDrill::Nothing, 0},  // the report has no schedule column
      {{"", "", " NET PROFIT "}, true, false, RowDrill::Nothing, 0},  // a trial balance's row
      {{"", "", " NET PROFIT "}, true, true, RowDrill::ProfitLoss, 0},
      {{"", "", "GROSS LOSS"}, true, true, RowDrill::Trading, 0},
      {{"", "", "Net Profit"}, true, true, RowDrill::Nothing, 0},
      {{"", "007", "GROSS PROFIT"}, true, true, RowDrill::ScheduleThenTrading, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.account + "/" + c.row.schedule + "/" + c.row.name);
    long n = -1;
    EXPECT_EQ(row_drill_of(c.row, c.schedule_column, c.statement, &n), c.expected);
    if (c.expected != RowDrill::Account) {
      EXPECT_EQ(n, c.schedule);
    }
  }
}

// What the view and the grids opened, recorded instead of run.
struct Opened {
  std::string what;  // "account", "schedule", "result-grid", "result-view"
  std::string account;
  Date from, upto;
  long type = 0, schedule = 0;
  std::string code, oprint, reponame, head3;
  double closing = 0, opening = 0;
  bool compare = false;
  bool tables_open = false;
  double figure = 0;  // the figure of account A001 the statement computed
};

class StatementView : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    ui::register_framework_classes();
    register_final_accounts_classes();
    make({"ACCOUNT", "SCHEDULE", "GRLEDGER"});
    settings_.set("CLSTKSNO", Usual(90L));
    settings_.set("OPSTKSNO", Usual(91L));
    settings_.set("STMTDATE", Usual(d(2025, 3, 31)));
    settings_.set("STARTFY", Usual(d(2024, 4, 1)));
    shell_ = rt::make_ref<gui::Window>();
    saved_runner_ = drilled_statement_runner();
    saved_opener_ = account_statement_opener();
    drilled_statement_runner() = [this](STATEMENT& st, DrillRun how) {
      Opened o;
      o.what = how == DrillRun::Schedule ? "schedule" : how == DrillRun::ResultGrid ? "result-grid" : "result-view";
      o.from = st.MDATEFROM;
      o.upto = st.MDATEUPTO;
      o.type = st.FSELECT;
      o.schedule = st.MSCISNO;
      o.code = st.F_CODE;
      o.oprint = st.OPRINT;
      o.reponame = st.REPONAME;
      o.head3 = st.HEAD3;
      o.closing = st.CCLBAL;
      o.opening = st.COPBAL;
      o.compare = st.COMPLASTYEAR;
      o.tables_open = st.ACCOUNT && st.ACCOUNT->USED() && st.GRLEDGER && st.GRLEDGER->USED() && st.SCHEDULE &&
                      st.SCHEDULE->USED();
      if (const auto* a = st.figures.find("A001")) o.figure = a->amount;
      opened_.push_back(o);
    };
    account_statement_opener() = [this](gui::Window*, const std::string& code, Date from, Date upto) {
      Opened o;
      o.what = "account";
      o.account = code;
      o.from = from;
      o.upto = upto;
      opened_.push_back(o);
    };
  }
  void TearDown() override {
    for (auto& v : views_)
      if (!v->destroyed()) v->DESTROY();
    drilled_statement_runner() = saved_runner_;
    account_statement_opener() = saved_opener_;
    AccountingTables::TearDown();
  }

  static Ref<SCACARRAYSERVER> side(std::vector<StatementLine> lines) {
    auto s = rt::make_ref<SCACARRAYSERVER>();
    for (const auto& l : lines) s->add(l);
    s->GOTOP();
    return s;
  }
  static Ref<BALANCESHEETSERVER> compared(std::vector<ComparisonLine> lines) {
    auto s = rt::make_ref<BALANCESHEETSERVER>();
    for (const auto& l : lines) s->add(l);
    s->GOTOP();
    return s;
  }
  BALANCELSHEET& open(const std::string& code, Ref<ui::BARRAYSERVER> first, Ref<ui::BARRAYSERVER> second,
                      bool compare = false, double result = 0, double last_result = 0) {
    Array p{Usual(d(2024, 4, 1)), Usual(d(2025, 3, 31)), Usual(code), Usual(300.0), Usual(200.0), Usual(30.0),
            Usual(20.0), Usual(compare), Usual(Ref<rt::Object>(first)), Usual(Ref<rt::Object>(second))};
    if (code == "T" || code == "P") {
      p.add(Usual(result));
      p.add(Usual(last_result));
      p.add(Usual(code == "T" ? "III - GROSS PROFIT(+)/LOSS(-)" : "III - NET PROFIT(+)/LOSS(-)"));
    }
    views_.push_back(BALANCELSHEET::open(shell_, p));
    return *views_.back();
  }
  static std::vector<std::string> captions(ui::TBBROWSER& g) {
    std::vector<std::string> out;
    for (auto* c : g.COLUMNOPENLIST()) out.push_back(c->CAPTION());
    return out;
  }
  // The text colour of each shown row of a grid (nil: the grid's own).
  static std::vector<long> colours(ui::TBBROWSER& g) {
    std::vector<long> out;
    for (std::size_t r = 1; r <= g.rows().size(); ++r) {
      const Usual fg = g.cell_colours(r, 1)[ui::CellColours::Foreground];
      out.push_back(fg.is_number() ? static_cast<long>(fg.as_long()) : -1);
    }
    return out;
  }
  static void double_click(BALANCELSHEET& v, ui::TBBROWSER& g, int row) {
    ASSERT_TRUE(g.click_cell(row, 1, true));
    (void)v;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  Ref<gui::Window> shell_;
  std::vector<Ref<BALANCELSHEET>> views_;
  std::vector<Opened> opened_;
  DrilledStatementRunner saved_runner_;
  AccountStatementOpener saved_opener_;
};

TEST_F(StatementView, ATradingAccountShowsItsPeriodHeadingsColumnsAndResultInTheFooter) {
  BALANCELSHEET& v = open("T", side({line("SALES", "A001", "", 1000)}),
                          side({line("PURCHASES", "A002", "", 700)}), false, 400, 0);
  EXPECT_EQ(v.caption(), "Trading Account From " + d(2024, 4, 1).dtoc() + " Upto " + d(2025, 3, 31).dtoc());
  EXPECT_EQ(v.control(Symbol("TXTRIGHT"))->caption(), "I - INCOME");
  EXPECT_EQ(v.control(Symbol("TXTRIGHT1"))->caption(), "II - EXPENSES");
  const std::vector<std::string> plain{"Particulars", "Amount", "Total"};
  EXPECT_EQ(captions(*v.first_grid()), plain);
  EXPECT_EQ(captions(*v.second_grid()), plain);
  EXPECT_EQ(v.footer_text("PART"), "III - GROSS PROFIT(+)/LOSS(-)");
  EXPECT_EQ(v.footer_text("TOTAMT"), "400.00");
  EXPECT_EQ(v.footer_text("LTOTAMT"), "");  // no last-year column without comparison
  EXPECT_FALSE(v.ALTOTALCOL);
  EXPECT_EQ(v.second_grid()->GETCOLUMN(Symbol("PART"))->ALIGNMENT(), 0);
  EXPECT_DOUBLE_EQ(v.CCLBAL, 200.0);
  EXPECT_DOUBLE_EQ(v.COPBAL, 300.0);
}

TEST_F(StatementView, ComparisonShowsFiveColumnsAndAFundFlowHasTheBalanceSheetsHeadingsWithoutFooters) {
  auto first = compared({both("CAPITAL", "", "", 10, 5)});
  auto second = compared({both("FIXED ASSETS", "", "", 10)});
  BALANCELSHEET& ff = open("F", first, second, true);
  EXPECT_EQ(ff.caption(), "Fund Flow  From " + d(2024, 4, 1).dtoc() + " Upto " + d(2025, 3, 31).dtoc());
  EXPECT_TRUE(ff.LFUNDFLOW);
  EXPECT_EQ(ff.F_CODE, "B");
  EXPECT_EQ(ff.control(Symbol("TXTRIGHT"))->caption(), "I - SOURCES OF FUNDS");
  EXPECT_EQ(ff.control(Symbol("TXTRIGHT1"))->caption(), "II - APPLICATION OF FUNDS");
  const std::vector<std::string> five{"LastYr.(Total)", "LastYr.(Detail)", "Particulars", "Detail", "Total"};
  EXPECT_EQ(captions(*ff.first_grid()), five);
  EXPECT_EQ(captions(*ff.second_grid()), five);
  EXPECT_EQ(ff.footer_text("PART"), "");
  EXPECT_EQ(ff.footer_text("TOTAMT"), "");

  BALANCELSHEET& pl = open("P", compared({}), compared({}), true, 125.5, -40);
  EXPECT_EQ(pl.OCAPTION, "Profit and Loss Account");
  EXPECT_EQ(pl.footer_text("TOTAMT"), "125.50");
  EXPECT_EQ(pl.footer_text("LTOTAMT"), "-40.00");
  EXPECT_EQ(pl.footer_text("PART"), "III - NET PROFIT(+)/LOSS(-)");
}

TEST_F(StatementView, TotalLinesAreRedAndAccountLinesOfEitherYearGreen) {
  BALANCELSHEET& v = open("B",
                          side({line("   T  O  T  A  L   "), line("TOTAL"), line("CASH", "A001"),
                                line("SUNDRY DEBTORS", "", "12")}),
                          compared({both("ONLY LAST YEAR", "", "A009"), both(kTotalMarker), both("NEITHER")}));
  EXPECT_EQ(colours(*v.first_grid()), (std::vector<long>{kRed, -1, kGreen, -1}));
  EXPECT_EQ(colours(*v.second_grid()), (std::vector<long>{kGreen, kRed, -1}));
  const auto& cols = v.first_grid()->columns();
  ASSERT_FALSE(cols.empty());
  ASSERT_TRUE(cols[0].font);
  EXPECT_EQ(cols[0].font->point_size, 9);
  EXPECT_TRUE(cols[0].font->bold && cols[0].font->italic);
}

TEST_F(StatementView, EscapeClosesTheViewUnlessAModifierIsHeld) {
  BALANCELSHEET& v = open("B", side({}), side({}));
  for (unsigned mod : {gui::ModShift, gui::ModAlt, gui::ModControl}) {
    v.dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, gui::vk::ESCAPE, mod));
    EXPECT_FALSE(v.destroyed()) << mod;
  }
  v.dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, gui::vk::RETURN));
  EXPECT_FALSE(v.destroyed());
  v.dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, gui::vk::ESCAPE));
  EXPECT_TRUE(v.destroyed());
}

TEST_F(StatementView, AnAccountLineOpensItsStatementForTheViewsPeriodCutToSevenCharacters) {
  BALANCELSHEET& v = open("B", side({line("CASH", "A0012345")}),
                          side({line("STOCK A", "S01", "90")}));
  double_click(v, *v.first_grid(), 1);
  double_click(v, *v.second_grid(), 1);  // an account of the closing-stock schedule: nothing
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].what, "account");
  EXPECT_EQ(opened_[0].account, "A001234");
  EXPECT_EQ(opened_[0].from, d(2024, 4, 1));
  EXPECT_EQ(opened_[0].upto, d(2025, 3, 31));
}

TEST_F(StatementView, AComparisonLinesRightAlignedCodeOpensTheAccountItNames) {
  BALANCELSHEET& v = open("B", compared({both("CASH IN HAND", "CASH")}), compared({}), true);
  double_click(v, *v.first_grid(), 1);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].account, "CASH");
}

TEST_F(StatementView, TheFocusedGridsLineIsTheOneDrilledInto) {
  BALANCELSHEET& v = open("B", side({line("CASH", "A001")}),
                          side({line("SUNDRY DEBTORS", "", "12")}));
  v.set_focus(v.second_grid());
  v.SHOWLSTATEMENTDETAIL();
  v.set_focus(v.first_grid());
  v.SHOWLSTATEMENTDETAIL();
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0].what, "schedule");
  EXPECT_EQ(opened_[0].schedule, 12);
  EXPECT_EQ(opened_[0].type, kScheduleOne);
  EXPECT_TRUE(opened_[0].tables_open);
  EXPECT_DOUBLE_EQ(opened_[0].closing, 200.0);
  EXPECT_EQ(opened_[1].what, "account");
}

TEST_F(StatementView, AResultLineOpensTheStatementBehindItAndTheViewStaysOpen) {
  BALANCELSHEET& v = open("B", compared({both("NET PROFIT", "", "", 400)}),
                          compared({[] {
                            ComparisonLine l = both("GROSS LOSS");
                            l.schedule = "14";
                            return l;
                          }()}),
                          true);
  double_click(v, *v.first_grid(), 1);
  double_click(v, *v.second_grid(), 1);
  ASSERT_EQ(opened_.size(), 3u);
  EXPECT_EQ(opened_[0].what, "result-view");
  EXPECT_EQ(opened_[0].type, kProfitLoss);
  EXPECT_EQ(opened_[0].code, "P");
  EXPECT_EQ(opened_[0].oprint, "D");
  EXPECT_EQ(opened_[0].head3, "III - NET PROFIT(+)/LOSS(-)");
  EXPECT_TRUE(opened_[0].compare);
  EXPECT_EQ(opened_[0].from, d(2024, 4, 1));
  EXPECT_EQ(opened_[0].upto, d(2025, 3, 31));
  EXPECT_DOUBLE_EQ(opened_[0].closing, 200.0);
  EXPECT_DOUBLE_EQ(opened_[0].opening, 300.0);
  EXPECT_EQ(opened_[1].what, "schedule");
  EXPECT_EQ(opened_[1].schedule, 14);
  EXPECT_EQ(opened_[2].what, "result-view");
  EXPECT_EQ(opened_[2].type, kTrading);
  EXPECT_EQ(opened_[2].code, "T");
  EXPECT_FALSE(v.destroyed());
}

// A statement's grid row, as the grid window hands it over.
Ref<ui::BARRAYSERVER> grid_row(const char* account, const char* schedule, const char* name) {
  auto s = rt::make_ref<ui::BARRAYSERVER>(Array{Usual(Array{Usual("ACISNOCOL"), Usual("C"), Usual(10L), Usual(0L)}),
                                                Usual(Array{Usual("SCHNOCOL"), Usual("C"), Usual(4L), Usual(0L)}),
                                                Usual(Array{Usual("NAMECOL"), Usual("C"), Usual(30L), Usual(0L)})});
  s->APPEND();
  s->FIELDPUT(Usual("ACISNOCOL"), Usual(account));
  s->FIELDPUT(Usual("SCHNOCOL"), Usual(schedule));
  s->FIELDPUT(Usual("NAMECOL"), Usual(name));
  s->COMMITANDUNLOCK();
  s->GOTOP();
  return s;
}

TEST_F(StatementView, AStatementGridsRowsOpenTheirViewsForTheStatementsOwnPeriod) {
  STATEMENT st;
  st.OOWNER = shell_;
  st.DATEFROM = d(2024, 1, 1);  // the working period, not the statement's
  st.DATEUPTO = d(2024, 12, 31);
  st.MDATEFROM = d(2024, 10, 1);
  st.MDATEUPTO = d(2025, 3, 31);
  st.CCLBAL = 200;
  st.COPBAL = 300;
  st.COMPLASTYEAR = false;
  st.SCHNOCOL = rt::make_ref<report::TBREPORTCOL>();
  EXPECT_TRUE(SHOWSTATEMENTDETAIL(*grid_row("A0012345", "", "NET PROFIT"), st));
  EXPECT_FALSE(SHOWSTATEMENTDETAIL(*grid_row("", "007", "GROSS PROFIT"), st));
  ASSERT_EQ(opened_.size(), 3u);
  EXPECT_EQ(opened_[0].what, "account");
  EXPECT_EQ(opened_[0].account, "A001234");
  EXPECT_EQ(opened_[0].from, d(2024, 10, 1));
  EXPECT_EQ(opened_[1].what, "schedule");
  EXPECT_EQ(opened_[1].schedule, 7);
  EXPECT_EQ(opened_[1].from, d(2024, 10, 1));
  EXPECT_EQ(opened_[1].upto, d(2025, 3, 31));
  EXPECT_DOUBLE_EQ(opened_[1].closing, 200);
  EXPECT_EQ(opened_[2].what, "result-grid");
  EXPECT_EQ(opened_[2].oprint, "G");
  EXPECT_EQ(opened_[2].reponame, "Trading Account for the period From " + d(2024, 10, 1).dtoc() + " Upto " +
                                     d(2025, 3, 31).dtoc());

}

// A fund flow shows the year's movements: its schedule lines open the
// movements of their accounts, a balance sheet's the balances.
TEST_F(StatementView, AFundFlowsScheduleLineOpensTheSchedulesMovementsABalanceSheetsItsBalances) {
  folder_.rows<data::accounting::SCHEDULE>(
      {{{"SCISNO", Usual(12L)}, {"SCNAME", Usual("FIXED ASSETS")}, {"SCCODE", Usual("B")}}});
  folder_.rows<data::accounting::ACCOUNT>({{{"ACISNO", Usual("A001")},
                                            {"ACNAME", Usual("FURNITURE")},
                                            {"ACSCISNO", Usual(12L)},
                                            {"ACOPBAL", Usual(-1000.0)}}});
  folder_.rows<data::accounting::GRLEDGER>({{{"GLVTSERIES", Usual("JV ")},
                                             {"GLVHNO", Usual("000001")},
                                             {"GLISNO", Usual("\x80\x81")},
                                             {"GLACISNO", Usual("A001")},
                                             {"GLDATE", Usual(d(2024, 6, 1))},
                                             {"GLAMOUNT", Usual(-250.0)}}});
  struct Case {
    const char* code;
    double figure;
  } cases[] = {{"F", -250}, {"B", -1250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    opened_.clear();
    BALANCELSHEET& v = open(c.code, side({}), side({line("FIXED ASSETS", "", "12")}));
    double_click(v, *v.second_grid(), 1);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].what, "schedule");
    EXPECT_EQ(opened_[0].schedule, 12);
    EXPECT_DOUBLE_EQ(opened_[0].figure, c.figure);
  }
}

TEST_F(StatementView, ATrialBalancesScheduleViewLeavesTheStockAtZeroAndRunsForTheYearToItsDate) {
  show_schedule_print(shell_.get(), 12, d(2024, 4, 1), d(2024, 9, 30));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].type, kScheduleOne);
  EXPECT_EQ(opened_[0].upto, d(2024, 9, 30));
  EXPECT_DOUBLE_EQ(opened_[0].closing, 0);
  EXPECT_DOUBLE_EQ(opened_[0].opening, 0);
}

}  // namespace
}  // namespace quim::accounting::finals
