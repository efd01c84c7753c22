#include "accounting/finals/drilldown.h"

#include <cctype>
#include <cstdlib>

#include "accounting/finals/statement.h"
#include "accounting/statement/acst.h"
#include "accounting/summaries/summaryreports.h"
#include "accounting/trialbal/trialbalance.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return std::to_string(v.as_long());
  return {};
}

Date setting_date(const char* name) {
  const Usual v = data::global_setting(Symbol(name));
  return v.is_date() ? v.as_date() : Date();
}

gui::Window* shell_window() {
  const auto& f = ui::framework_services().main_window;
  return f ? dynamic_cast<gui::Window*>(f()) : nullptr;
}

// The statement's three tables, its ledger on the first line dated on or
// after `from`. False, with the box, when one cannot be opened.
bool open_statement_tables(STATEMENT& st, Date from) {
  using data::Access;
  data::OpenedTable<data::accounting::GRLEDGER> gl({.access = Access::ReadOnly, .order = Usual("GL_DV"), .quiet = true});
  data::OpenedTable<data::accounting::ACCOUNT> ac({.access = Access::Shared, .order = Usual("AC_SR"), .quiet = true});
  data::OpenedTable<data::accounting::SCHEDULE> sc({.access = Access::Shared, .order = Usual("SC_SR"), .quiet = true});
  for (const auto& [ok, what, why] : {std::tuple{gl.used(), "ledger", gl.failure()},
                                      std::tuple{ac.used(), "account", ac.failure()},
                                      std::tuple{sc.used(), "schedule", sc.failure()}}) {
    if (!ok) {
      util::error_box(std::string("Statement: the ") + what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      return false;
    }
  }
  gl->SEEK(Usual(from.dtos()), Usual(true));
  st.GRLEDGER = gl.release();
  st.ACCOUNT = ac.release();
  st.SCHEDULE = sc.release();
  return true;
}

void close_statement_tables(STATEMENT& st) {
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(st.ACCOUNT.get()),
                             static_cast<data::DBFSERVER*>(st.SCHEDULE.get()),
                             static_cast<data::DBFSERVER*>(st.GRLEDGER.get())})
    if (s && s->USED()) s->CLOSE();
}

// Closes the statement's tables on every way out of a drilled run.
struct TablesClosed {
  STATEMENT& st;
  ~TablesClosed() {
    try {
      close_statement_tables(st);
    } catch (...) {
    }
  }
};

// A statement made for a drill-down: no parameter window, output on, grid
// output, the amount of each account this run's own figure.
Ref<STATEMENT> drilled_statement(gui::Window* owner, long type, Date from, Date upto) {
  auto st = rt::make_ref<STATEMENT>();
  st->INIT(owner, false, false, false);
  st->LREADPARAM = false;
  st->LINECOUNT = 1;
  st->SETPRINTON();
  st->FDATE = upto;
  st->MDATEFROM = from;
  st->MDATEUPTO = upto;
  st->DATEFROM = from;
  st->DATEUPTO = upto;
  st->TRIALDATE = setting_date("STMTDATE");
  STATEMENT* self = st.get();
  st->CBREPAMT = [self](data::accounting::ACCOUNT& a) { return figures_of(self->figures).account(a); };
  st->PRINTOPT = report::kGrid;
  st->FSELECT = type;
  return st;
}

}  // namespace

long leading_number(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '-' || text[i] == '+'))
    return std::strtol(text.c_str() + i, nullptr, 10);
  return 0;
}

RowDrill row_drill_of(const DrillRow& row, bool has_schedule_column, bool statement, long* schedule) {
  if (!util::trim(row.account).empty()) return RowDrill::Account;
  long n = 0;
  if (has_schedule_column && !util::trim(row.schedule).empty()) n = leading_number(row.schedule);
  if (schedule) *schedule = n;
  RowDrill result = RowDrill::Nothing;
  if (statement) {
    const std::string name = util::trim(row.name);
    if (name == "NET PROFIT" || name == "NET LOSS")
      result = RowDrill::ProfitLoss;
    else if (name == "GROSS PROFIT" || name == "GROSS LOSS")
      result = RowDrill::Trading;
  }
  if (n == 0) return result;
  if (result == RowDrill::ProfitLoss) return RowDrill::ScheduleThenProfitLoss;
  if (result == RowDrill::Trading) return RowDrill::ScheduleThenTrading;
  return RowDrill::Schedule;
}

DrilledStatementRunner& drilled_statement_runner() {
  static DrilledStatementRunner r = run_drilled_statement;
  return r;
}

void run_drilled_statement(STATEMENT& st, DrillRun how) {
  switch (how) {
    case DrillRun::Schedule:
      st.DIRECTRUN();
      return;
    case DrillRun::ResultGrid:
      if (st.COMPLASTYEAR) {
        st.FINAL(st.F_CODE, st.DATEUPTO, st.CCLBAL, st.COPBAL);
        st.FINALLAST(st.F_CODE);
        st.FILLBALDATA();
        st.DEFINECOLUMNS();
        st.PRINTBALSERVER();
        st.PRINTHEAD3(true);
        st.PRINTOFF(true, {}, true);
      } else {
        st.FINAL(st.F_CODE, st.DATEUPTO, st.CCLBAL, st.COPBAL);
        st.DIRECTRUN();
      }
      return;
    case DrillRun::ResultView:
      if (st.COMPLASTYEAR) {
        st.FINAL(st.F_CODE, st.DATEUPTO, st.CCLBAL, st.COPBAL);
        st.FINALLAST(st.F_CODE);
        st.FILLBALDATA();
      } else {
        st.OS1SERVER = rt::make_ref<SCACARRAYSERVER>();
        st.OS2SERVER = rt::make_ref<SCACARRAYSERVER>();
        st.FINAL(st.F_CODE, st.DATEUPTO, st.CCLBAL, st.COPBAL);
        st.SEPSSERVER();
      }
      if (st.F_CODE == "T")
        st.TRLASTYEAR();
      else
        st.PLLASTYEAR();
      return;
  }
}

Ref<STATEMENT> show_schedule_print(gui::Window* owner, long schedule, Date from, Date upto,
                                   const std::optional<DrillStock>& stock, bool movement_only) {
  Ref<STATEMENT> st = drilled_statement(owner, kScheduleOne, from, upto);
  if (stock) {
    st->CCLBAL = stock->closing;
    st->COPBAL = stock->opening;
  }
  st->MSCISNO = schedule;
  if (!open_statement_tables(*st, from)) return {};
  TablesClosed closed{*st};
  st->recompute_figures(movement_only);
  drilled_statement_runner()(*st, DrillRun::Schedule);
  return st;
}

Ref<STATEMENT> show_result_statement(bool profit_and_loss, const ResultSource& s, DrillRun how) {
  Ref<STATEMENT> st =
      drilled_statement(shell_window(), profit_and_loss ? kProfitLoss : kTrading, s.from, s.upto);
  st->PAMT = s.pamt;
  st->PLAMT = s.plamt;
  st->OPRINT = how == DrillRun::ResultView ? "D" : "G";
  st->HEAD1 = "I - INCOME";
  st->HEAD2 = "II - EXPENSES";
  st->HEAD3 = profit_and_loss ? "III - NET PROFIT(+)/LOSS(-)" : "III - GROSS PROFIT(+)/LOSS(-)";
  st->F_CODE = profit_and_loss ? "P" : "T";
  st->CONTINUED = true;
  st->PAGECOUNT = 1;
  if (s.font) st->FONT = *s.font;
  st->REPONAME = std::string(profit_and_loss ? "Profit & Loss Account" : "Trading Account") +
                 " for the period From " + s.from.dtoc() + " Upto " + s.upto.dtoc();
  st->CCLBAL = s.stock.closing;
  st->COPBAL = s.stock.opening;
  st->CLASTCLBAL = s.last_closing;
  st->CLASTOPBAL = s.last_opening;
  st->COMPLASTYEAR = s.compare;
  st->OSSERVER = rt::make_ref<SCACARRAYSERVER>();
  st->OASERVER = rt::make_ref<SCACARRAYSERVER>();
  st->OBALSERVER = rt::make_ref<BALANCESHEETSERVER>();
  st->OBALSERVER1 = rt::make_ref<BALANCESHEETSERVER>();
  if (!open_statement_tables(*st, s.from)) return {};
  TablesClosed closed{*st};
  st->recompute_figures(true);
  drilled_statement_runner()(*st, how);
  return st;
}

AccountStatementOpener& account_statement_opener() {
  static AccountStatementOpener o = [](gui::Window* owner, const std::string& account, Date from, Date upto) {
    statement::SHOWACGSTATEMENT(owner, account, from, upto);
  };
  return o;
}

void SHOWACSTATEMENT(gui::Window* owner, const std::string& account, Date from, Date upto) {
  account_statement_opener()(owner, account, from, upto);
}

bool SHOWSTATEMENTDETAIL(util::TableServer& row, report::TBWINREPORT& report) {
  auto* st = dynamic_cast<STATEMENT*>(&report);
  DrillRow r;
  r.account = text_of(row.FIELDGET(Usual(Symbol("ACISNOCOL"))));
  r.schedule = text_of(row.FIELDGET(Usual(Symbol("SCHNOCOL"))));
  r.name = text_of(row.FIELDGET(Usual(Symbol("NAMECOL"))));
  bool has_schedule_column = false;
  if (st)
    has_schedule_column = static_cast<bool>(st->SCHNOCOL);
  else if (report.has_access(Symbol("SCHNOCOL")))
    has_schedule_column = report.get(Symbol("SCHNOCOL")).is_object();
  long n = 0;
  const RowDrill d = row_drill_of(r, has_schedule_column, st != nullptr, &n);
  gui::Window* owner = report.OOWNER.get();
  // A statement's rows stand for its own period; the engine's DATEFROM and
  // DATEUPTO may still hold the working period it was made with.
  Date from = report.DATEFROM, upto = report.DATEUPTO;
  if (st && !st->MDATEUPTO.empty()) {
    from = st->MDATEFROM;
    upto = st->MDATEUPTO;
  }
  if (d == RowDrill::Account) {
    SHOWACSTATEMENT(owner, r.account.substr(0, 7), from, upto);
    return true;
  }
  if (d == RowDrill::Schedule || d == RowDrill::ScheduleThenProfitLoss || d == RowDrill::ScheduleThenTrading) {
    std::optional<DrillStock> stock;
    if (st) stock = DrillStock{st->CCLBAL, st->COPBAL};
    const bool movement = st && (st->FSELECT == kTrading || st->FSELECT == kProfitLoss || st->FSELECT == kFundFlow);
    show_schedule_print(owner, n, from, upto, stock, movement);
  }
  if (!st) return true;
  const bool profit_and_loss = d == RowDrill::ProfitLoss || d == RowDrill::ScheduleThenProfitLoss;
  const bool trading = d == RowDrill::Trading || d == RowDrill::ScheduleThenTrading;
  if (!profit_and_loss && !trading) return true;
  ResultSource s;
  s.from = st->MDATEFROM;
  s.upto = st->MDATEUPTO;
  s.stock = {st->CCLBAL, st->COPBAL};
  s.last_closing = st->CLASTCLBAL;
  s.last_opening = st->CLASTOPBAL;
  s.compare = st->COMPLASTYEAR;
  s.pamt = st->PAMT;
  s.plamt = st->PLAMT;
  s.font = st->FONT;
  show_result_statement(profit_and_loss, s, DrillRun::ResultGrid);
  return false;
}

void install_drill_down_views() {
  // A trial balance is as on one date: its schedule view covers the year
  // up to that date.
  trialbal::set_schedule_view_hook([](gui::Window* owner, long schedule, Date as_on) {
    Date first = setting_date("STARTFY");
    if (first.empty() || first > as_on) first = as_on;
    show_schedule_print(owner, schedule, first, as_on);
  });
  summaries::set_schedule_statement_hook([](gui::Window* owner, long schedule, Date from, Date upto) {
    show_schedule_print(owner, schedule, from, upto);
  });
}

}  // namespace quim::accounting::finals
