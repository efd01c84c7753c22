// The drill-down of the statements and trial balances: a double-clicked
// line opens what it stands for, an account's statement, a schedule's
// accounts, or the profit and loss or trading view behind a result line.
//
// Every statement a drill-down opens computes its own figures for the
// period it is opened for (the caller's period), never the balances
// another run left in the shared columns.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/date.h"
#include "report/report.h"
#include "util/tablestate.h"

namespace quim::accounting::finals {

class STATEMENT;

// `row` is the grid's data server on the clicked row; `report` the
// statement or trial balance whose grid it is. False after it has opened a
// profit and loss or trading view.
bool SHOWSTATEMENTDETAIL(util::TableServer& row, report::TBWINREPORT& report);
// The account statement of one account for a period, owned by `owner`.
void SHOWACSTATEMENT(gui::Window* owner, const std::string& account, rt::Date from, rt::Date upto);

// ---- the statements a drill-down opens ----

// What a drill-down makes of a row, before it opens anything.
enum class RowDrill { Nothing, Account, Schedule, ScheduleThenProfitLoss, ScheduleThenTrading, ProfitLoss, Trading };
struct DrillRow {
  std::string account;     // the row's account code, untrimmed
  std::string schedule;    // the schedule number as text
  std::string name;        // the particulars
};
// `has_schedule_column`: the report defines a schedule-number column;
// `statement`: the report is a final statement (not a trial balance).
// `schedule` receives the schedule number a schedule drill opens.
RowDrill row_drill_of(const DrillRow& row, bool has_schedule_column, bool statement, long* schedule = nullptr);
// The number at the start of a text (leading blanks skipped), 0 when it
// does not begin with one.
long leading_number(const std::string& text);

// How a drilled statement is run: one schedule's print to a grid, a
// profit and loss or trading account to a grid, or to a statement view.
enum class DrillRun { Schedule, ResultGrid, ResultView };
// The way drilled statements are run (tests put a recorder here); by
// default run_drilled_statement.
using DrilledStatementRunner = std::function<void(STATEMENT& statement, DrillRun how)>;
DrilledStatementRunner& drilled_statement_runner();
// Runs a statement set up by a drill-down as `how` asks.
void run_drilled_statement(STATEMENT& statement, DrillRun how);
// The way SHOWACSTATEMENT opens an account's statement (tests put a
// recorder here); by default the account statement in a grid.
using AccountStatementOpener = std::function<void(gui::Window* owner, const std::string& account, rt::Date from, rt::Date upto)>;
AccountStatementOpener& account_statement_opener();

// The stock values a drilled statement takes over from the statement it
// was opened from.
struct DrillStock {
  double closing = 0, opening = 0;
};

// The print of one schedule with its accounts, as on `upto`, to a grid
// owned by `owner`; the figures are computed for `from` to `upto`. Without
// `stock` the stock values stay 0 (a trial balance's drill-down).
// `movement_only`: the figures are the period's movement (a drill-down from
// a trading or profit and loss account or a fund flow), else the balances
// as on `upto`.
rt::Ref<STATEMENT> show_schedule_print(gui::Window* owner, long schedule, rt::Date from, rt::Date upto,
                                       const std::optional<DrillStock>& stock = std::nullopt,
                                       bool movement_only = false);

// The profit and loss account or the trading account of a period, opened
// from a statement's result line.
struct ResultSource {
  rt::Date from, upto;
  DrillStock stock;
  double last_closing = 0, last_opening = 0;
  bool compare = false;
  double pamt = 0, plamt = 0;
  std::optional<report::PrinterCodes> font;
};
rt::Ref<STATEMENT> show_result_statement(bool profit_and_loss, const ResultSource& source, DrillRun how);

// Installs the schedule views where the trial balances wait for them.
void install_drill_down_views();

}  // namespace quim::accounting::finals
