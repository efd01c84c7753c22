// STATEMENT: the final accounts. One report class behind the trading
// account, the profit and loss account, the balance sheet, the fund flow
// statement and the five schedule prints; the statement type (FSELECT)
// chooses what a run produces.
//
// Opened by the main window's STATEMENT_* commands (parameter window), or
// run directly for one schedule by the drill-downs.
//
// Promises:
//  - Every run computes the balances it shows for its own period into a
//    snapshot of its own (`figures`); its lines, schedule prints, screen
//    view and drill-downs read that snapshot, never the shared report
//    columns, which are still written from it for the readers that keep
//    them.
//  - The statement date is taken over only once the parameters pass.
//  - Last year's company is only read: its tables are opened by full
//    path, its figures computed in memory.
#pragma once

#include <functional>
#include <string>

#include "accounting/finals/figures.h"
#include "accounting/finals/servers.h"
#include "accounting/trialbal/balances.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "report/report.h"

namespace quim::accounting::finals {

// The statement types (FSELECT).
enum StatementType : long {
  kTrading = 1,
  kProfitLoss = 2,
  kBalanceSheet = 3,
  kScheduleAll = 4,
  kScheduleTrading = 5,
  kScheduleProfitLoss = 6,
  kScheduleBalanceSheet = 7,
  kScheduleOne = 8,
  kFundFlow = 99,
};

class STATEMENT : public report::TBWINREPORT {
 public:
  STATEMENT();
  ~STATEMENT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- class, expose, destroy, screen hand-off, drill-down (statement.cpp) ----
  // The expose event and the third value are not used; then the statement
  // type, the parameter window's caption and its help topic.
  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& type = {}, const rt::Usual& = {}, const rt::Usual& caption = {},
              const rt::Usual& help = {}, const rt::Usual& = {}) override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool GRIDCELLDOUBLECLICK(util::TableServer& server) override;
  bool TRLASTYEAR();
  bool PLLASTYEAR();
  bool BLLASTYEAR();
  bool FFLASTYEAR();
  // Opens the ledger (GL_DV), account (AC_SR) and schedule (SC_SR) tables
  // read only, unless they are open; says what failed with a box.
  bool open_tables();
  // Closes the three tables (DESTROY, or the creator of a direct run).
  void close_tables();
  // What the last screen hand-off gave the statement view.
  const rt::Array& view_arguments() const { return last_view_arguments_; }

  // ---- computation (final.cpp, finallast.cpp) ----
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool FINAL(const std::string& code, rt::Date date, double closing_stock, double opening_stock);
  bool FINALLAST(const std::string& code);
  // Recomputes this run's balances for MDATEFROM..MDATEUPTO into `figures`
  // (the movement of the period alone with `movement_only`, else opening
  // balances and lines up to MDATEUPTO) and writes them to the shared
  // report columns; CBREPAMT reads them from then on.
  void recompute_figures(bool movement_only);
  // One run of a statement proper (types 1, 2, 3, 99) with the parameters
  // in place: the balances, the stock values, the line servers through
  // FINAL (and FINALLAST with the comparison), split or merged for output.
  bool make_statement();
  // The line servers of a statement proper from `figures` and the stock
  // values in place: headings, FINAL (and FINALLAST with the comparison),
  // then the merge or the split. Part of make_statement.
  bool build_lines();

  // ---- parameter window and stock values (params.cpp, stock.cpp) ----
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) override;
  bool EDITFOCUSCHANGE(ui::ParamWindowBase* window, gui::Control* control, bool got_focus) override;
  bool SHOWLASTSTATEMENTDETAIL(util::TableServer& row);
  bool PBCLOSINGSTOCK();
  bool PBCOLLECT(const std::string& account, double& opening, bool last_year = false, double* last_opening = nullptr);
  bool PBCOLLECTDIRECT();
  bool CLSTKUPDATEPARAM(ui::ParamWindowBase* window);

  // ---- columns, heading and printing (columns.cpp, print.cpp) ----
  bool DEFINECOLUMNS() override;
  bool PRINTHEADLINE() override;
  bool START() override;
  bool PRINTHEAD3(bool with_last_year);

  // ---- line buffers and last-year comparison (buffers.cpp, merge.cpp) ----
  // Amounts as numbers (converted to their text) or as text (a rule); nil
  // is left blank.
  bool PRINTDETAILLINE(const rt::Usual& schedule, const rt::Usual& text, const rt::Usual& amount = {},
                       const rt::Usual& total = {}, const rt::Usual& account = {});
  bool PRINTDETAILLLINE(const rt::Usual& schedule, const rt::Usual& text, const rt::Usual& amount = {},
                        const rt::Usual& total = {}, const rt::Usual& account = {});
  bool SEPSSERVER();
  bool FILLBALDATA();
  bool PRINTBALDETAILLINE(const ComparisonLine& line);
  bool PRINTBALDETAILLINE1(const ComparisonLine& line);
  bool SOURCEOFFUNDS(long head_this, long head_last);
  bool APPLICATIONOFFUNDS(long last_this, long last_last, long start_this, long start_last);
  bool PRINTBALSERVER();

  // ---- data ----
  rt::Date FDATE;
  long MSELECT = 1;
  bool PRINTNILBALAC = false;
  long MSCISNO = 0;
  std::string MSCNAME;
  long FSELECT = 0;
  rt::Date TRIALDATE;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  rt::Ref<data::accounting::SCHEDULE> SCHEDULE;
  // The report amount of the account the given server stands on: this
  // run's figure for it.
  std::function<double(data::accounting::ACCOUNT&)> CBREPAMT;
  std::string F_CODE;
  std::string HEAD1, HEAD2, HEAD3;
  rt::Date MDATEFROM, MDATEUPTO;
  rt::Date MLASTDATEFROM, MLASTDATEUPTO;
  double COPBAL = 0, CCLBAL = 0;
  bool COMPLASTYEAR = false;
  double CLASTOPBAL = 0, CLASTCLBAL = 0;
  double MLASTOPBAL = 0, MLASTCLBAL = 0;
  bool LLASTFLAG = false;
  bool LFOUND = false;
  rt::Ref<SCACARRAYSERVER> OSSERVER, OASERVER, OS1SERVER, OS2SERVER;
  rt::Ref<BALANCESHEETSERVER> OBALSERVER, OBALSERVER1;
  double MCTOTAL = 0, MDTOTAL = 0, MLCTOTAL = 0, MLDTOTAL = 0;
  std::string OPRINT;
  double PAMT = 0, PLAMT = 0;
  bool TFORMAT = false;
  rt::Ref<report::TBREPORTCOL> NAMECOL, SCHNOCOL, ACISNOCOL, AMTCOL, TOTAMTCOL;
  rt::Ref<report::TBREPORTCOL> LNAMECOL, LSCHNOCOL, LACISNOCOL, LAMTCOL, LTOTAMTCOL;
  rt::Ref<report::TBREPORTCOL> LBNAMECOL, LBAMTCOL, ASNAMECOL, ASAMTCOL, SPCCOL, ACISNO1COL, SCHNO1COL;

  // This run's balances, for its own period (this year), and last year's.
  trialbal::BalanceSnapshot figures;
  trialbal::BalanceSnapshot last_figures;

 private:
  // ---- engine's own (statement.cpp, final.cpp, finallast.cpp) ----
  struct BuildResult {
    double result = 0;  // the gross result for type 1, the net result otherwise
    double first = 0, second = 0;  // the section totals, signed
  };
  // The lines of one statement (this year's or last year's) into `lines`,
  // from `snapshot`; `schedules` (may be null) gives the schedule blocks;
  // stock rows are looked up on `date` and, for the opening values, on
  // `opening_day`. `last_year` writes the schedule layout's totals always,
  // with their sign.
  BuildResult build_statement(SCACARRAYSERVER& lines, const trialbal::BalanceSnapshot& snapshot,
                              data::accounting::SCHEDULE* schedules, const std::string& code, rt::Date date,
                              rt::Date opening_day, double closing, double opening, bool last_year);
  // Opens the statement view with this run's lines.
  bool show_statement_view(const char* letter, bool with_result);
  // Reads the parameter window into the fields; false (having said why)
  // when the parameters do not pass.
  bool read_parameters();
  rt::Array last_view_arguments_;

  // ---- parameter window's and stock's own (params.cpp, stock.cpp) ----
  // MDATEFROM and MDATEUPTO as the parameter window's controls give them.
  void take_period();
  // LFOUND and, when found, last year's period; `tell` shows the box of a
  // company not found.
  void decide_last_year(bool tell);
  // The opening-stock schedule made top-level (SCMISNO 0) when it is not.
  void make_opening_stock_schedule_top_level();
  // Output choice of the statement's window: a letter of ZZPRINTOPT.
  void choose_output(const char* letter);
  rt::Date last_year_start_;
  std::string last_year_folder_;

  // ---- printing's own (columns.cpp, print.cpp) ----
  // The run prints two sides next to each other: the T format asked for,
  // on a statement of types 1, 2, 3 or 99 without last year's figures
  // (those print beside this year's in the plain layout).
  bool two_sided() const;
  // The plain walk and the T-format walk of OSSERVER.
  void print_plain_lines();
  void print_two_sided(bool with_result);

  // ---- line buffers' own (buffers.cpp, merge.cpp) ----
};

void register_statement_class();

// The direct run of one schedule, as the drill-downs open it: a statement
// of type 8 for `schedule` (named `name`) printed to the grid, owned by
// `owner`, with its balances computed for from..upto (the period's
// movement alone with `movement_only`, as a trading or profit and loss
// account shows it; else opening balances and lines up to `upto`), and the
// given closing and opening stock values. The tables are opened and closed
// here. False when the tables could not be opened or the run failed.
bool run_schedule_print(gui::Window* owner, long schedule, std::string name, rt::Date from, rt::Date upto,
                        double closing, double opening, bool movement_only = false);

}  // namespace quim::accounting::finals
