#include <cmath>

#include "accounting/statement/acst.h"
#include "accounting/summaries/reporttools.h"
#include "accounting/summaries/summaryreports.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::summaries {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using namespace detail;

namespace {

const Symbol kSchedule("SCNAME"), kSummary("SUMMARY"), kDetail("DETAIL");

long closing_stock_schedule() {
  const Usual v = data::global_setting(Symbol("CLSTKSNO"));
  return v.is_number() ? v.as_long() : 0;
}

report::TBREPORTCOL::Options options(const char* font, bool printable = true) {
  report::TBREPORTCOL::Options o;
  o.alignment = 1;
  if (font) o.font = Usual(Symbol(font));
  o.printable = Usual(printable);
  return o;
}

}  // namespace

TRIALBALDETAIL::~TRIALBALDETAIL() {
  try {
    close_tables();
  } catch (...) {
  }
}

bool TRIALBALDETAIL::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  return report::TBWINREPORT::EXPOSE(Usual("Trial Balance"), Usual(Array{Usual(0L), Usual(0L)}));
}

bool TRIALBALDETAIL::open_tables() {
  close_tables();
  try {
    SCHEDULE = data::open_for_reading<data::accounting::SCHEDULE>("SC_SR");
    ACCOUNT = data::open_for_reading<data::accounting::ACCOUNT>("AC_SC");
    GRLEDGER = data::open_for_reading<data::accounting::GRLEDGER>("GL_AC");
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Trial Balance: a table could not be opened.\r\n") + e.what());
    close_tables();
    return false;
  }
  return SCHEDULE && ACCOUNT && GRLEDGER && SCHEDULE->USED() && ACCOUNT->USED() && GRLEDGER->USED();
}

void TRIALBALDETAIL::close_tables() {
  close_table(SCHEDULE.get());
  close_table(ACCOUNT.get());
  close_table(GRLEDGER.get());
  SCHEDULE = {};
  ACCOUNT = {};
  GRLEDGER = {};
}

bool TRIALBALDETAIL::POSTINIT(ui::ParamWindowBase* window) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
    f->CREATETABLE();
    f->VALUE(Usual(std::string(40, ' ')));
  }
  SCISNO = 0;
  open_tables();
  return report::TBWINREPORT::POSTINIT(window);
}

bool TRIALBALDETAIL::DRAWWINDOW(const Usual& row, const Usual& col) {
  offer_schedule_field();
  LGETDATERANGE = true;
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  ADDPARAM(2, 3, "Summary", 10, kSummary, 1, Usual(false), logic, Symbol("TBRADIOBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Report Type"));
  ADDPARAM(2, 15, "Detail", 10, kDetail, 1, Usual(true), logic, Symbol("TBRADIOBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Report Type"));
  ADDPARAM(1, 2, "Print", 1, Symbol("PRINTSUM"), 30, Usual("D"), spec(rt::make_ref<data::CHARACTER1>()),
           Symbol("TBRADIOBUTTONGROUP"), Usual(Array{Usual("S"), Usual("D")}), Usual(1L));
  ADDPARAM(4, 2, "Schedule ", 10, kSchedule, 20, Usual(SCNAME), spec(rt::make_ref<data::CHARACTER40>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  ADDPARAM(5, 2, "Print Nil Balance A/c", 20, Symbol("PRINTNILBAL"), 1, Usual(PRINTNILBAL), logic,
           Symbol("TBCHECKBOX"), {}, {}, {}, {}, Usual("Report Parameters, Print A/c with Nil Balances"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool TRIALBALDETAIL::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  if (control && (control->name() == kSummary || control->name() == kDetail)) {
    const bool detail = ticked(GETPARAMVALUE(kDetail));
    if (gui::Control* f = GETCONTROL(kSchedule)) {
      if (!detail) {
        if (auto* s = dynamic_cast<ui::TBTABLESLE*>(f)) s->VALUE(Usual(std::string(40, ' ')));
        SCISNO = 0;
      }
      f->set_enabled(detail);
    }
  }
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

Usual TRIALBALDETAIL::UPDATEPARAM(ui::ParamWindowBase* window) {
  SUMMARY = ticked(GETPARAMVALUE(kSummary));
  DETAIL = ticked(GETPARAMVALUE(kDetail));
  const std::string p = util::trim(text(GETPARAMVALUE(Symbol("PRINTSUM"))));
  if (!p.empty()) PRINTSUM = p;
  const auto [shown, number] = schedule_of_field(GETCONTROL(kSchedule));
  SCNAME = SUMMARY ? std::string() : shown;
  SCISNO = SUMMARY || shown.empty() ? 0 : number;
  PRINTNILBAL = ticked(GETPARAMVALUE(Symbol("PRINTNILBAL")));
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool TRIALBALDETAIL::DEFINECOLUMNS() {
  CLEARCOLUMNLIST();
  COLCOMPRESS(true);
  SCHNOCOL = ADDCOLUMN(Symbol("SCHNOCOL"), "Sch. No.", rt::make_ref<data::CHARACTERFS>(3),
                       options("FONTSMALL", SUMMARY));
  ACISNOCOL = ADDCOLUMN(Symbol("ACISNOCOL"), SUMMARY ? "   No." : "Code", rt::make_ref<data::CHARACTERFS>(7),
                        options("FONTSMALL", !SUMMARY));
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), SUMMARY ? "Schedule Name" : "Account Name",
                        rt::make_ref<data::CHARACTERFS>(35), options(nullptr));
  STATIONCOL = ADDCOLUMN(Symbol("STATIONCOL"), "Station", rt::make_ref<data::CHARACTERFS>(20),
                         options(nullptr, !SUMMARY));
  report::TBREPORTCOL::Options balance;
  balance.alignment = 2;
  balance.totals = Usual(true);
  OPBALCOL = ADDACAMTCOLUMN(Symbol("OPBALCOL"), "Op. Bal", rt::make_ref<data::NUMERICFS>(13, 2), balance);
  report::TBREPORTCOL::Options amount = balance;
  amount.picture = block("TRANSFORMZ(value)", [](const Usual& v) {
    return Usual(v.is_number() ? util::TRANSFORMZ(v.as_double(), "9999999999.99") : std::string(13, ' '));
  });
  DRAMTCOL = ADDAMTCOLUMN(Symbol("DRAMTCOL"), "Dr. Bal", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  CRAMTCOL = ADDAMTCOLUMN(Symbol("CRAMTCOL"), "Cr. Bal", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  CLBALCOL = ADDACAMTCOLUMN(Symbol("CLBALCOL"), "Cl. Bal", rt::make_ref<data::NUMERICFS>(13, 2), balance);
  return true;
}

void TRIALBALDETAIL::heading_once() {
  if (!FIRSTTIME) return;
  PRINTHEADING();
  FIRSTTIME = false;
}

bool TRIALBALDETAIL::DETAILLINE(double opening, double debit, double credit) {
  ACISNOCOL->VALUE(Usual(text_at(*ACCOUNT, "ACISNO")));
  ACNAMECOL->VALUE(Usual(text_at(*ACCOUNT, "ACNAME")));
  STATIONCOL->VALUE(Usual(text_at(*ACCOUNT, "ACSTATION")));
  OPBALCOL->VALUE(Usual(opening));
  DRAMTCOL->VALUE(Usual(std::fabs(debit)));
  CRAMTCOL->VALUE(Usual(credit));
  CLBALCOL->VALUE(Usual(opening + debit + credit));
  if (DETAIL && !SUMMARY) QOUTCOLS(Symbol("DATA"));
  return true;
}

bool TRIALBALDETAIL::process_account() {
  const PeriodSums s = period_sums(*GRLEDGER, text_at(*ACCOUNT, "ACISNO"), number_at(*ACCOUNT, "ACOPBAL"), DATEFROM,
                                   DATEUPTO);
  if (!PRINTNILBAL && s.nil()) return false;
  if (DETAIL && !SUMMARY) heading_once();
  DETAILLINE(s.opening, s.debit, s.credit);
  return true;
}

bool TRIALBALDETAIL::PRINTDETAIL() {
  const long closing_stock = closing_stock_schedule();
  while (!ACCOUNT->EOF_() && CONTINUED && (SCISNO == 0 || number_at(*ACCOUNT, "ACSCISNO") == SCISNO)) {
    if (static_cast<long>(number_at(*ACCOUNT, "ACSCISNO")) != closing_stock) process_account();
    ACCOUNT->SKIP(1);
  }
  heading_once();
  ACNAMECOL->FOOTER = Usual("Total");
  PRINTTOTALS(1);
  return true;
}

bool TRIALBALDETAIL::PRINTSUMMARY() {
  const long closing_stock = closing_stock_schedule();
  while (!ACCOUNT->EOF_() && CONTINUED) {
    const long s = static_cast<long>(number_at(*ACCOUNT, "ACSCISNO"));
    while (!ACCOUNT->EOF_() && static_cast<long>(number_at(*ACCOUNT, "ACSCISNO")) == s) {
      if (s != closing_stock) process_account();
      ACCOUNT->SKIP(1);
    }
    std::string name;
    if (SCHEDULE->SEEK(Usual(s)) && !SCHEDULE->EOF_()) name = text_at(*SCHEDULE, "SCNAME");
    heading_once();
    SCHNOCOL->VALUE(Usual(three_digits(s)));
    ACISNOCOL->VALUE(Usual());
    STATIONCOL->VALUE(Usual());
    ACNAMECOL->VALUE(Usual(name));
    COLVALUEBYTOTAL(1);
    QOUTCOLS(Symbol("DATA"));
    PRINTTOTALS(1, false);
  }
  heading_once();
  SCHNOCOL->VALUE(Usual());
  ACNAMECOL->FOOTER = Usual("Total");
  PRINTTOTALS(2);
  return true;
}

bool TRIALBALDETAIL::START() {
  REPONAME = "Trial Balance";
  LPRINTLINE = false;
  FIRSTTIME = true;
  if (!ACCOUNT || !ACCOUNT->USED() || !GRLEDGER || !GRLEDGER->USED() || !SCHEDULE || !SCHEDULE->USED())
    if (!open_tables()) {
      PRINTOFF(true, {}, true);
      return true;
    }
  ACCOUNT->SETORDER(Usual(SUMMARY || SCISNO != 0 ? "AC_SC" : "AC_NM"));
  if (SCISNO == 0) ACCOUNT->GOTOP();
  else ACCOUNT->SEEK(Usual(three_digits(SCISNO)), Usual(true));
  if (SUMMARY) PRINTSUMMARY();
  else PRINTDETAIL();
  PRINTOFF(true, {}, true);
  return true;
}

bool TRIALBALDETAIL::GRIDCELLDOUBLECLICK(util::TableServer& server) {
  const std::string code = text(server.FIELDGET(Usual(Symbol("ACISNOCOL"))));
  gui::Window* owner = OOWNER.get();
  if (!util::trim(code).empty()) {
    statement::SHOWACGSTATEMENT(owner, code.substr(0, std::min<std::size_t>(7, code.size())), DATEFROM, DATEUPTO);
    return true;
  }
  if (!SCHNOCOL) return true;
  const std::string sch = util::trim(text(server.FIELDGET(Usual(Symbol("SCHNOCOL")))));
  const long n = std::atol(sch.c_str());
  if (n != 0) show_schedule_view(owner, n, DATEFROM, DATEUPTO);
  return true;
}

bool TRIALBALDETAIL::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

namespace {
ScheduleStatementHook& schedule_statement() {
  static ScheduleStatementHook h;
  return h;
}
}  // namespace

void set_schedule_statement_hook(ScheduleStatementHook hook) { schedule_statement() = std::move(hook); }

void show_schedule_view(gui::Window* owner, long schedule, Date from, Date upto) {
  if (!schedule_statement()) {
    util::info_box("Trial Balance", "The statement of a schedule is not available in this version.");
    return;
  }
  schedule_statement()(owner, schedule, from, upto);
}

const rt::ClassInfo& TRIALBALDETAIL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TRIALBALDETAIL", &report::TBWINREPORT::klass())
                                     .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TRIALBALDETAIL>()); });
  return c;
}

}  // namespace quim::accounting::summaries
