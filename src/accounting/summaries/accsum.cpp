#include <cmath>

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

namespace {

const Symbol kSchedule("MSCNAME");

Date year_start() {
  const Usual v = data::global_setting(Symbol("STARTFY"));
  return v.is_date() && !v.as_date().empty() ? v.as_date() : util::working_dates().STARTFY;
}

struct ScheduleAccount {
  std::string code, name;
};

}  // namespace

ACCSUM::~ACCSUM() {
  try {
    close_tables();
  } catch (...) {
  }
}

bool ACCSUM::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  MSCISNO = 0;
  MSCNAME = std::string(40, ' ');
  return report::TBWINREPORT::EXPOSE(Usual("Schedule Account Wise Summary"), Usual(Array{Usual(0L), Usual(0L)}));
}

bool ACCSUM::open_tables() {
  close_tables();
  try {
    OACCOUNT = data::open_for_reading<data::accounting::ACCOUNT>("AC_NM");
    OGRLEDGER = data::open_for_reading<data::accounting::GRLEDGER>("GL_DV");
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Schedule Account Wise Summary: a table could not be opened.\r\n") + e.what());
    close_tables();
    return false;
  }
  return OACCOUNT && OGRLEDGER && OACCOUNT->USED() && OGRLEDGER->USED();
}

void ACCSUM::close_tables() {
  close_table(OACCOUNT.get());
  close_table(OGRLEDGER.get());
  OACCOUNT = {};
  OGRLEDGER = {};
}

bool ACCSUM::POSTINIT(ui::ParamWindowBase* window) {
  open_tables();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) {
    f->CREATETABLE();
    f->RETURNVALUE(Usual(MSCISNO));
  }
  return report::TBWINREPORT::POSTINIT(window);
}

bool ACCSUM::DRAWWINDOW(const Usual& row, const Usual& col) {
  offer_schedule_field();
  LGETDATERANGE = false;
  ADDPARAM(1, 2, "Schedule Name :", 15, kSchedule, 30, Usual(MSCNAME), spec(rt::make_ref<data::CHARACTER40>()),
           Symbol("TBSINGLELINEEDIT"), {}, {}, {}, Usual(Symbol("ESCHEDULENAMESLE")),
           Usual("Report Parameters, Schedule Name"));
  ADDPARAM(2, 2, "Month List", 15, Symbol("PBMONTHLIST"), 12, {}, {}, Symbol("TBPUSHBUTTON"), {}, {}, {}, {},
           Usual("Report Parameters, Series"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool ACCSUM::PBMONTHLIST(bool show) {
  if (MNTHARRAY.empty() || MNTHARRAY.size() != MNTHRNGARRAY.size()) {
    MNTHRNGARRAY = financial_months(year_start());
    MNTHARRAY = Array();
    for (const FinancialMonth& m : MNTHRNGARRAY) MNTHARRAY.add(Usual(Array{Usual(m.label)}));
  }
  if (!show || MNTHRNGARRAY.empty()) return true;
  // The list window marks element 2 of each row; the choices are copied back.
  Array marks;
  for (const FinancialMonth& m : MNTHRNGARRAY)
    marks.add(Usual(Array{Usual(m.label), Usual(m.selected), Usual(m.first), Usual(m.last),
                          Usual(static_cast<long>(m.month)), Usual(static_cast<long>(m.year))}));
  auto win = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window* p = param_window_as_window();
  gui::Window::construct(*win, rt::Ref<gui::Window>(p));
  const Usual origin(Array{Usual(p ? static_cast<long>(p->size().width) : 0L), Usual(0L)});
  win->SHOW(Usual(), Usual(MNTHARRAY), Usual(marks), Usual(" Month "), origin, Usual(12L), Usual(1L));
  for (std::size_t i = 0; i < MNTHRNGARRAY.size() && i < marks.size(); ++i) {
    const Usual& row = marks[i + 1];
    if (row.is_array() && row.as_array().size() >= 2) MNTHRNGARRAY[i].selected = ticked(row.as_array()[2]);
  }
  return true;
}

Usual ACCSUM::UPDATEPARAM(ui::ParamWindowBase* window) {
  const auto [shown, number] = schedule_of_field(GETCONTROL(kSchedule));
  MSCNAME = shown;
  MSCISNO = shown.empty() ? 0 : number;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool ACCSUM::DEFINECOLUMNS() {
  CLEARCOLUMNLIST();
  auto options = [](long alignment, bool totals) {
    report::TBREPORTCOL::Options o;
    o.alignment = alignment;
    o.width = 15;
    o.font = Usual(Symbol("FONTNORMAL"));
    o.totals = Usual(totals);
    if (alignment == 2) o.draw_bar = Usual(true);
    return o;
  };
  MONTHCOL = ADDCOLUMN(Symbol("MONTHCOL"), "Month", rt::make_ref<data::CHARACTERFS>(15), options(1, false));
  auto balance = options(2, false);
  balance.picture = block("ACTTRANS(value)", [](const Usual& v) {
    return Usual(v.is_number() ? util::ACTTRANS(v.as_double(), "999999999.99") : std::string());
  });
  OPBALCOL = ADDAMTCOLUMN(Symbol("OPBALCOL"), "Op.Bal Amt.", rt::make_ref<data::NUMERICFS>(15, 2), balance);
  DRAMTCOL = ADDAMTCOLUMN(Symbol("DRAMTCOL"), "Dr.Amt.", rt::make_ref<data::NUMERICFS>(15, 2), options(2, true));
  CRAMTCOL = ADDAMTCOLUMN(Symbol("CRAMTCOL"), "Cr.Amt.", rt::make_ref<data::NUMERICFS>(15, 2), options(2, true));
  CLBALCOL = ADDAMTCOLUMN(Symbol("CLBALCOL"), "Cl.Bal.Amt", rt::make_ref<data::NUMERICFS>(15, 2), balance);
  return true;
}

bool ACCSUM::PRINTLINE(const std::string& month, double opening, double debit, double credit, double closing) {
  MONTHCOL->VALUE(Usual(month));
  OPBALCOL->VALUE(Usual(opening));
  DRAMTCOL->VALUE(Usual(debit));
  CRAMTCOL->VALUE(Usual(credit));
  CLBALCOL->VALUE(Usual(closing));
  return QOUTCOLS(Symbol("DATA"));
}

bool ACCSUM::START() {
  REPONAME = "Schedule Account Wise Summary";
  LPRINTLINE = false;
  if ((!OACCOUNT || !OACCOUNT->USED() || !OGRLEDGER || !OGRLEDGER->USED()) && !open_tables()) {
    PRINTOFF(true, {}, false);
    return true;
  }
  // The schedule's accounts in name order; the schedule number is compared
  // as a number, never written into a filter expression.
  std::vector<ScheduleAccount> accounts;
  OACCOUNT->SETORDER(Usual("AC_NM"));
  for (OACCOUNT->GOTOP(); !OACCOUNT->EOF_(); OACCOUNT->SKIP(1))
    if (static_cast<long>(number_at(*OACCOUNT, "ACSCISNO")) == MSCISNO)
      accounts.push_back({text_at(*OACCOUNT, "ACISNO"), text_at(*OACCOUNT, "ACNAME")});
  for (const ScheduleAccount& a : accounts) {
    if (!CONTINUED) break;
    HEADLINE = Array{Usual(Array{Usual("Account Name: " + util::trim(a.name)), Usual(PAGEWIDTH), Usual(3L)})};
    bool first_line = true;
    for (const FinancialMonth& m : MNTHRNGARRAY) {
      if (!CONTINUED) break;
      if (!m.selected) continue;
      const data::accounting::ACCOUNT::Activity r = OACCOUNT->CALCCRDRAMT(a.code, m.last, OGRLEDGER.get(), m.first);
      OACCOUNT->SETORDER(Usual("AC_NM"));
      const double opening = r.brought_forward, debit = std::fabs(r.debits), credit = r.credits;
      STATUSMESSAGE("Generating Data For: " + a.name);
      const double closing = opening + credit - debit;
      if (std::fabs(opening) > 0 || debit > 0 || std::fabs(credit) > 0 || std::fabs(closing) > 0) {
        if (first_line) {
          CONTINUED = PRINTGROUPHEADING(true);
          first_line = false;
        }
        PRINTLINE(month_full_name(m.month), opening, debit, credit, closing);
      }
    }
    if (!COLTOTALAREZERO(1)) PRINTTOTALS(1);
    else PRINTTOTALS(1, false);
    QOUTROW();
  }
  PRINTOFF(true, {}, false);
  return true;
}

bool ACCSUM::DESTROY(ui::ParamWindowBase* window) {
  close_tables();
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kSchedule))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& ACCSUM::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("ACCSUM", &report::TBWINREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<ACCSUM>()); })
          .method("PBMONTHLIST", [](rt::Object& o, Args) { return Usual(static_cast<ACCSUM&>(o).PBMONTHLIST()); });
  return c;
}

}  // namespace quim::accounting::summaries
