#include "accounting/summaries/reporttools.h"
#include "accounting/summaries/summaryreports.h"
#include "data/accounting/fields.h"
#include "platform/runtime/error.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/selectwin.h"
#include "util/dates.h"
#include "util/messages.h"

namespace quim::accounting::summaries {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;
using namespace detail;

MULTISCH::~MULTISCH() {
  try {
    close_tables();
  } catch (...) {
  }
}

bool MULTISCH::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  return report::TBWINREPORT::EXPOSE(Usual("Schedule List"), Usual(Array{Usual(0L), Usual(0L)}), Usual("Schedule List"));
}

bool MULTISCH::open_tables() {
  close_tables();
  try {
    SCHEDULE = data::open_for_reading<data::accounting::SCHEDULE>("SC_SR");
    ACCOUNT = data::open_for_reading<data::accounting::ACCOUNT>("AC_SC");
    GRLEDGER = data::open_for_reading<data::accounting::GRLEDGER>("GL_AC");
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Schedule List: a table could not be opened.\r\n") + e.what());
    close_tables();
    return false;
  }
  if (SCHEDULE && SCHEDULE->USED()) SCHEDULE->GOTOP();
  if (ACCOUNT && ACCOUNT->USED()) ACCOUNT->GOTOP();
  return SCHEDULE && ACCOUNT && GRLEDGER && SCHEDULE->USED() && ACCOUNT->USED() && GRLEDGER->USED();
}

void MULTISCH::close_tables() {
  close_table(SCHEDULE.get());
  close_table(ACCOUNT.get());
  close_table(GRLEDGER.get());
  SCHEDULE = {};
  ACCOUNT = {};
  GRLEDGER = {};
}

bool MULTISCH::POSTINIT(ui::ParamWindowBase* window) {
  open_tables();
  return report::TBWINREPORT::POSTINIT(window);
}

bool MULTISCH::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  ADDPARAM(1, 2, "Schedule", 15, Symbol("PBSCHEDULE"), 12, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters"));
  const Array items{Usual(Array{Usual("Both"), Usual("B")}), Usual(Array{Usual("Credit"), Usual("C")}),
                    Usual(Array{Usual("Debit"), Usual("D")})};
  ADDPARAM(2, 2, "Print Schedule", 15, Symbol("PRINTCRDR"), 25, Usual(PRINTCRDR),
           spec(rt::make_ref<data::CHARACTER1>()), Symbol("TBCOMBOBOX"), Usual(items), {}, {}, {},
           Usual("Report PARAMETERS"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool MULTISCH::PBSCHEDULE(bool show) {
  SCARRAY = Array();
  SCRNGARRAY = Array();
  if ((!SCHEDULE || !SCHEDULE->USED()) && !open_tables()) return true;
  SCHEDULE->SETORDER(Usual("SC_SR"));
  for (SCHEDULE->GOTOP(); !SCHEDULE->EOF_(); SCHEDULE->SKIP(1)) {
    const std::string name = text_at(*SCHEDULE, "SCNAME");
    SCARRAY.add(Usual(Array{Usual(name)}));
    SCRNGARRAY.add(Usual(Array{Usual(name), Usual(false), Usual(static_cast<long>(number_at(*SCHEDULE, "SCISNO")))}));
  }
  if (!show) return true;
  auto win = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*win, rt::Ref<gui::Window>(param_window_as_window()));
  win->SHOW(Usual(), Usual(SCARRAY), Usual(SCRNGARRAY), Usual("Schedule List"), Usual(Array{Usual(0L), Usual(0L)}));
  return true;
}

Usual MULTISCH::UPDATEPARAM(ui::ParamWindowBase* window) {
  const std::string v = util::trim(text(GETPARAMVALUE(Symbol("PRINTCRDR"))));
  PRINTCRDR = v.empty() ? "B" : v;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool MULTISCH::DEFINECOLUMNS() {
  CLEARCOLUMNLIST();
  report::TBREPORTCOL::Options name;
  name.alignment = 1;
  name.font = Usual(Symbol("FONTNORMAL"));
  ACNAMECOL = ADDCOLUMN(Symbol("ACNAMECOL"), "Account Name", rt::make_ref<data::CHARACTERFS>(47), name);
  report::TBREPORTCOL::Options amount;
  amount.alignment = 2;
  amount.printable = Usual(true);
  amount.totals = Usual(true);
  ACAMTCOL = ADDACAMTCOLUMN(Symbol("ACAMTCOL"), "Balance", rt::make_ref<data::NUMERICFS>(13, 2), amount);
  return true;
}

bool MULTISCH::START() {
  LPRINTLINE = false;
  REPONAME = "Schedule Wise Account Wise Summary from " + DATEFROM.dtoc() + " to " + DATEUPTO.dtoc();
  PRINTHEADING(true);
  if ((!ACCOUNT || !ACCOUNT->USED() || !GRLEDGER || !GRLEDGER->USED()) && !open_tables()) {
    PRINTOFF(true, {}, false);
    return true;
  }
  for (const Usual& e : SCRNGARRAY.items()) {
    if (!CONTINUED) break;
    if (!e.is_array() || e.as_array().size() < 3 || !ticked(e.as_array()[2])) continue;
    const Array row = e.as_array();
    const long schedule = row[3].is_number() ? row[3].as_long() : 0;
    bool printed = false;
    ACCOUNT->SETORDER(Usual("AC_SC"));
    ACCOUNT->SEEK(Usual(three_digits(schedule)), Usual(true));
    while (!ACCOUNT->EOF_() && static_cast<long>(number_at(*ACCOUNT, "ACSCISNO")) == schedule) {
      const std::string code = text_at(*ACCOUNT, "ACISNO");
      const std::string name = text_at(*ACCOUNT, "ACNAME");
      const std::int64_t here = ACCOUNT->RECNO();
      const data::accounting::ACCOUNT::Activity a = ACCOUNT->CALCCRDRAMT(code, DATEUPTO, GRLEDGER.get(), DATEFROM);
      ACCOUNT->SETORDER(Usual("AC_SC"));
      ACCOUNT->GOTO(here);
      const double balance = a.credits + a.debits + a.brought_forward;
      if (balance_admitted(balance, PRINTCRDR)) {
        if (!printed) {
          ACNAMECOL->VALUE(Usual(text(row[1])));
          ACAMTCOL->VALUE(Usual());
          QOUTCOLS(Symbol("DATA"));
          EMPTYALLCOLS();
          QOUTCOLS(Symbol("DATA"));
          printed = true;
        }
        ACNAMECOL->VALUE(Usual(name));
        ACAMTCOL->VALUE(Usual(balance));
        QOUTCOLS(Symbol("DATA"));
      }
      ACCOUNT->SKIP(1);
    }
    if (printed) PRINTTOTALS(1);
  }
  PRINTOFF(true, {}, false);
  return true;
}

bool MULTISCH::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& MULTISCH::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("MULTISCH", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<MULTISCH>()); })
          .method("PBSCHEDULE", [](rt::Object& o, Args) { return Usual(static_cast<MULTISCH&>(o).PBSCHEDULE()); });
  return c;
}

}  // namespace quim::accounting::summaries
