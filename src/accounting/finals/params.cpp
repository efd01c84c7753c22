// The statement's parameter window: its rows by statement type, what a click
// or a focus change does, and the drill-down of a comparison row.
#include "accounting/finals/drilldown.h"
#include "accounting/finals/statement.h"
#include "accounting/finals/stock.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/codeblock.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/paramwindow.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using data::accounting::padded;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kDate("FDATE"), kSelect("MSELECT"), kScheduleName("MSCNAME"), kCompare("COMPLASTYEAR"),
    kTFormat("TFORMAT"), kSubLedger("MSUBLEDGER"), kFrom("ZZDATEFROM"), kUpto("ZZDATEUPTO");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

Date date_in(const Usual& v) { return v.is_date() ? v.as_date() : Date(); }

// The types with a period of their own (From and UpTo) rather than a date.
bool has_period(long type) { return type == kTrading || type == kProfitLoss || type == kFundFlow; }
// The types that offer the comparison with last year.
bool compares(long type) { return has_period(type) || type == kBalanceSheet; }

}  // namespace

// ---- rows --------------------------------------------------------------------------------

bool STATEMENT::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  const Symbol radio("TBRADIOBUTTON"), check("TBCHECKBOX"), push("TBPUSHBUTTON"), edit("TBSINGLELINEEDIT");
  auto stock_button = [&](double r, double c) {
    ADDPARAM(r, c, "Enter Stock Value", 15, Symbol("PBCLOSINGSTOCK"), 0, {}, {}, push, {}, {}, {}, {},
             Usual("Report Parameters"));
  };
  auto schedule_name = [&](double r, const char* caption, long width, const char* help) {
    ADDPARAM(r, 2, caption, width, kScheduleName, 20, Usual(padded(MSCNAME, 40)),
             spec(rt::make_ref<data::CHARACTER40>()), edit, {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")), Usual(help));
  };
  if (has_period(FSELECT)) {
    LGETDATERANGE = true;
  } else {
    LGETDATERANGE = false;
    FDATE = data::global_setting_date("ENDFY");
    ADDPARAM(1, 2, "Date : ", 12, kDate, 12, Usual(FDATE), spec(rt::make_ref<data::DATEFS>()), edit, {}, {}, {}, {},
             Usual("Report Parameters, Statement Date"));
  }
  if (compares(FSELECT)) {
    MSELECT = 1;
    const Usual type_help("Report Parameters, Report Type");
    ADDPARAM(3, 2, "Summary", 9, Symbol("MSUMMARY"), 2, Usual(true), logic, radio, {}, {}, {}, {}, type_help);
    ADDPARAM(3, 17, "Detailed", 13, Symbol("MDETAILED"), 2, Usual(false), logic, radio, {}, {}, {}, {}, type_help);
    ADDPARAM(2, 2, "Select Type", 10, kSelect, 22, Usual(MSELECT), spec(rt::make_ref<data::NUMERIC1>()),
             Symbol("TBRADIOBUTTONGROUP"), Usual(Array{1L, 2L}), Usual(1L));
    ADDPARAM(4, 3, "Compare With Last Year", 30, kCompare, 1, Usual(COMPLASTYEAR), logic, check, {}, {}, {}, {},
             Usual("Report PARAMETERS"));
    stock_button(5, 3);
    if (FSELECT != kFundFlow)
      ADDPARAM(6, 2, "Show in T Format", 18, kTFormat, 1, Usual(TFORMAT), logic, check, {}, {}, {}, {},
               Usual("Report Parameters, Show in T Format"));
  } else if (FSELECT == kScheduleAll) {
    stock_button(3, 2);
  } else if (FSELECT == kScheduleOne) {
    schedule_name(2, "Schedule Name", 12, "Report Parameters, Schedule Name");
    stock_button(3, 2);
  } else if (FSELECT == 0) {
    MSELECT = 2;
    const Usual type_help("Report Parameters, Statement Type");
    ADDPARAM(3, 2, "Summary", 9, Symbol("MSUMMARY"), 2, Usual(false), logic, radio, {}, {}, {}, {}, type_help);
    ADDPARAM(3, 17, "Detailed", 13, Symbol("MDETAILED"), 2, Usual(true), logic, radio, {}, {}, {}, {}, type_help);
    ADDPARAM(4, 2, "General Ledger", 14, Symbol("MGENLEDGER"), 2, Usual(false), logic, radio, {}, {}, {}, {},
             type_help);
    ADDPARAM(4, 17, "Sub Ledger", 13, kSubLedger, 2, Usual(false), logic, radio, {}, {}, {}, {}, type_help);
    ADDPARAM(2, 2, "Select Type", 10, kSelect, 22, Usual(MSELECT), spec(rt::make_ref<data::NUMERIC1>()),
             Symbol("TBRADIOBUTTONGROUP"), Usual(Array{1L, 2L, 3L, 4L}), Usual(2L));
    ADDPARAM(5, 2, "Print A/c with NIL Balances", 18, Symbol("PRINTNILBALAC"), 1, Usual(PRINTNILBALAC), logic, check,
             {}, {}, {}, {}, Usual("Report Parameters, Print A/c with Nil Balances"));
    schedule_name(6, "Sub Ledger Name", 13, "Report Parameters, Sub Ledger Name");
  }
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool STATEMENT::POSTINIT(ui::ParamWindowBase* window) {
  if (FSELECT == kScheduleOne || FSELECT == 0) {
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kScheduleName))) {
      f->CREATETABLE();
      if (FSELECT == 0) {
        if (auto* s = dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()))
          f->TBFILTER(Usual(rt::make_block(
              [s](std::span<const Usual>) { return Usual(!rt::is_true(s->FIELDGET(Usual("SCGLFLAG")))); },
              ".Not. SCGLFLAG")));
        f->set_enabled(false);
      }
    }
  }
  if (has_period(FSELECT)) {
    if (gui::Control* c = GETCONTROL(kFrom)) c->set_value(Usual(data::global_setting_date("STARTFY")));
    if (gui::Control* c = GETCONTROL(kUpto)) c->set_value(Usual(data::global_setting_date("ENDFY")));
  }
  if (compares(FSELECT)) {
    const auto company = find_last_year_company();
    LFOUND = company.has_value();
    last_year_start_ = company ? company->start : Date();
    last_year_folder_ = company ? company->folder : std::string();
  }
  take_period();
  return report::TBWINREPORT::POSTINIT(window);
}

// ---- the period and the comparison ---------------------------------------------------

void STATEMENT::take_period() {
  if (!PARAMWINDOW()) return;
  if (has_period(FSELECT)) {
    MDATEFROM = date_in(GETPARAMVALUE(kFrom));
    MDATEUPTO = date_in(GETPARAMVALUE(kUpto));
  } else {
    MDATEFROM = data::global_setting_date("STARTFY");
    const Usual d = GETPARAMVALUE(kDate);
    if (d.is_date()) MDATEUPTO = d.as_date();
  }
  if (LLASTFLAG) {
    MLASTDATEFROM = previous_year_start(MDATEFROM);
    MLASTDATEUPTO = previous_year_end(MDATEUPTO);
  }
}

void STATEMENT::choose_output(const char* letter) {
  static const std::pair<const char*, const char*> buttons[] = {
      {"ZZONSCREEN", "D"}, {"ZZONPRINTER", "P"}, {"ZZONFILE", "F"}, {"ZZONGRID", "G"}, {"ZZONEXPORT", "E"}};
  for (const auto& [name, l] : buttons)
    if (gui::Control* b = GETCONTROL(Symbol(name))) b->set_value(Usual(std::string_view(l) == letter));
  if (gui::Control* g = GETCONTROL(Symbol("ZZPRINTOPT"))) g->set_value(Usual(letter));
}

bool STATEMENT::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  if (FSELECT == 0) {
    if (gui::Control* f = GETCONTROL(kScheduleName)) f->set_enabled(rt::is_true(GETPARAMVALUE(kSubLedger)));
  }
  // The comparison is on only where last year's company was found.
  auto switch_comparison = [this](bool on) {
    LLASTFLAG = on && LFOUND;
    if (LLASTFLAG) {
      take_period();
      MLASTDATEFROM = previous_year_start(MDATEFROM);
      MLASTDATEUPTO = previous_year_end(MDATEUPTO);
    }
  };
  if (FSELECT == kTrading || FSELECT == kProfitLoss || FSELECT == kBalanceSheet) {
    switch_comparison(rt::is_true(GETPARAMVALUE(kCompare)));
    if (control && control->name() == kTFormat) choose_output(rt::is_true(GETPARAMVALUE(kTFormat)) ? "G" : "D");
  } else if (FSELECT == kFundFlow) {
    switch_comparison(true);
  }
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

bool STATEMENT::EDITFOCUSCHANGE(ui::ParamWindowBase* window, gui::Control* control, bool got_focus) {
  const bool result = report::TBWINREPORT::EDITFOCUSCHANGE(window, control, got_focus);
  if (got_focus) return result;
  if (has_period(FSELECT)) {
    MDATEFROM = date_in(GETPARAMVALUE(kFrom));
    MDATEUPTO = date_in(GETPARAMVALUE(kUpto));
    LLASTFLAG = rt::is_true(GETPARAMVALUE(kCompare)) && LFOUND;
  } else {
    MDATEFROM = data::global_setting_date("STARTFY");
    MDATEUPTO = date_in(GETPARAMVALUE(kDate));
    if (FSELECT == kBalanceSheet && control && control->name() == kDate) FDATE = MDATEUPTO;
  }
  if (LLASTFLAG) {
    MLASTDATEFROM = previous_year_start(MDATEFROM);
    MLASTDATEUPTO = previous_year_end(MDATEUPTO);
  }
  return result;
}

// ---- drill-down of a comparison row ---------------------------------------------------

bool STATEMENT::SHOWLASTSTATEMENTDETAIL(util::TableServer& row) {
  const Usual account = row.FIELDGET(Usual("LACISNO"));
  const std::string code = util::trim(account.is_string() ? account.str() : std::string());
  // A statement's period is its own; a single-date statement runs from the
  // start of the year.
  const Date from = !DATEFROM.empty() ? DATEFROM : MDATEFROM;
  const Date upto = !DATEUPTO.empty() ? DATEUPTO : MDATEUPTO;
  if (!code.empty()) {
    SHOWACSTATEMENT(OOWNER.get(), code.substr(0, 7), from, upto);
    return true;
  }
  const Usual schedule = row.FIELDGET(Usual("LSCHNO"));
  const std::string number = util::trim(schedule.is_string() ? schedule.str() : std::string());
  long n = 0;
  try {
    n = number.empty() ? 0 : std::stol(number);
  } catch (const std::exception&) {
    n = 0;
  }
  if (n <= 0) return true;
  auto print = rt::make_ref<STATEMENT>();
  print->INIT(OOWNER.get(), false, true, false);
  print->LINECOUNT = 1;
  print->SETPRINTON();
  print->PRINTOPT = report::kGrid;
  print->FDATE = upto;
  print->MDATEUPTO = upto;
  print->MDATEFROM = from;
  print->TRIALDATE = data::global_setting_date("STMTDATE");
  print->FSELECT = kScheduleOne;
  print->CCLBAL = CCLBAL;
  print->COPBAL = COPBAL;
  print->MSCISNO = n;
  print->DIRECTRUN();
  return true;
}

}  // namespace quim::accounting::finals
