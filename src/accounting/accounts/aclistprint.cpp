#include "accounting/accounts/aclistprint.h"

#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/lookupfields.h"
#include "platform/runtime/error.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kScheduleField("MSCNAME");

Usual spec(rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); }

}  // namespace

bool ACLISTPRINT::EXPOSE(const Usual&, const Usual& point, const Usual& help, const Usual& width,
                         const Usual& length, const Usual& font) {
  return report::TBWINREPORT::EXPOSE(Usual("Account List"), point, help, width, length, font);
}

bool ACLISTPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  inventory::offer_schedule_name_field();
  const Usual logic = spec(rt::make_ref<data::LOGICALFS>());
  ADDPARAM(2, 2, "Name Wise", 10, Symbol("MNAME"), 1, Usual(true), logic, Symbol("TBRADIOBUTTON"));
  ADDPARAM(2, 14, "Code Wise", 10, Symbol("MCODE"), 1, Usual(false), logic, Symbol("TBRADIOBUTTON"));
  ADDPARAM(2, 26, "Scheduled", 10, Symbol("MSCHEDULED"), 1, Usual(false), logic, Symbol("TBRADIOBUTTON"));
  ADDPARAM(1, 1, std::string(9, ' '), 1, Symbol("SCNO"), 38, Usual(1L), spec(rt::make_ref<data::NUMERIC1>()),
           Symbol("TBRADIOBUTTONGROUP"), Usual(rt::Array{1L, 2L, 3L}), Usual(1.1));
  ADDPARAM(3, 2, "Schedule Name", 12, kScheduleField, 25, Usual(std::string(40, ' ')),
           spec(rt::make_ref<data::CHARACTER40>()), Symbol("TBSINGLELINEEDIT"), {}, {}, {},
           Usual(Symbol("ESCHEDULENAMESLE")));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool ACLISTPRINT::POSTINIT(ui::ParamWindowBase* window) {
  try {
    data::InitArgs a;
    a.read_only = Usual(true);
    OACCOUNT = data::open_table<data::accounting::ACCOUNT>(a);
    if (OACCOUNT && OACCOUNT->USED()) {
      if (NORDER > 0) OACCOUNT->SETORDER(Usual(NORDER));
      OACCOUNT->SUSPENDNOTIFICATION();
    }
  } catch (const rt::RuntimeError& e) {
    util::error_box(std::string("Account List: the account table could not be opened.\r\n") + e.what());
    OACCOUNT = {};
  }
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kScheduleField))) f->CREATETABLE();
  return report::TBWINREPORT::POSTINIT(window);
}

void ACLISTPRINT::schedule_field(bool on) {
  gui::Control* c = GETCONTROL(kScheduleField);
  if (!c) return;
  if (!on) {
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(c))
      f->VALUE(Usual(std::string(40, ' ')));
    else
      c->set_value(Usual(std::string(40, ' ')));
  }
  c->set_enabled(on);
}

bool ACLISTPRINT::SETDEFAULTVALUES(bool first_time) {
  for (const char* b : {"MNAME", "MCODE", "MSCHEDULED"})
    if (gui::Control* c = GETCONTROL(Symbol(b))) c->set_value(Usual(std::string_view(b) == "MNAME"));
  NSCISNO = 0;
  schedule_field(false);
  return report::TBWINREPORT::SETDEFAULTVALUES(first_time);
}

bool ACLISTPRINT::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  if (control) {
    const Symbol n = control->name();
    if (n == Symbol("MSCHEDULED")) schedule_field(true);
    if (n == Symbol("MCODE") || n == Symbol("MNAME")) schedule_field(false);
  }
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

Usual ACLISTPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  const Usual order = GETPARAMVALUE(Symbol("SCNO"));
  NORDER = order.is_number() ? order.as_long() : 1;
  NSCISNO = 0;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kScheduleField))) {
    if (!util::trim(f->VALUE().is_string() ? f->VALUE().str() : std::string()).empty()) {
      const Usual number = f->RETURNVALUE();
      NSCISNO = number.is_number() ? number.as_long() : std::atol(number.is_string() ? number.str().c_str() : "0");
    }
  }
  // Shown over the list, the window still closes once the list has run.
  LKEEPPARAMWINDOW = false;
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool ACLISTPRINT::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  OSNOCOL = ADDCOLUMN(Symbol("SNOCOL"), "S.No.", rt::make_ref<data::NUMERICFS>(9),
                      report::column_options(2, "FONTSMALL"));
  OCODECOL = ADDCOLUMN(Symbol("CODECOL"), "Code", rt::make_ref<data::CHARACTERFS>(12),
                       report::graph_column_options(1, "FONTCONTINUE", "NO"));
  ONAMECOL = ADDCOLUMN(Symbol("NAMECOL"), "Name", rt::make_ref<data::CHARACTERFS>(51),
                       report::graph_column_options(1, "FONTCONTINUE", "CAP"));
  OSTATIONCOL = ADDCOLUMN(Symbol("STATIONCOL"), "Station", rt::make_ref<data::CHARACTERFS>(34),
                          report::graph_column_options(1, "FONTCONTINUE", "COL"));
  OCRDAYSCOL = ADDCOLUMN(Symbol("CRDAYSCOL"), "Cr.Days", rt::make_ref<data::NUMERICFS>(12),
                         report::column_options(2, "FONTCONTINUE"));
  OSCHCOL = {};
  if (NORDER != 3)
    OSCHCOL = ADDCOLUMN(Symbol("SCHCOL"), "Schedule", rt::make_ref<data::CHARACTERFS>(8),
                        report::graph_column_options(2, "FONTCONTINUE", "CAP"));
  return true;
}

bool ACLISTPRINT::DETAILLINE(const Usual& serial, const Usual& code, const Usual& name, const Usual& station,
                             const Usual& credit_days, const Usual& schedule) {
  OSNOCOL->VALUE(serial);
  OCODECOL->VALUE(code);
  ONAMECOL->VALUE(name);
  OSTATIONCOL->VALUE(station);
  OCRDAYSCOL->VALUE(credit_days);
  if (OSCHCOL) OSCHCOL->VALUE(schedule);
  QOUTCOLS(Symbol("DATA"));
  return true;
}

void ACLISTPRINT::by_schedule() {
  OACCOUNT->SETORDER(Usual("AC_SC"));
  data::OpenedTable<data::accounting::SCHEDULE> schedules(
      {.access = data::Access::ReadOnly, .order = Usual("SC_SR"), .optional = true, .quiet = true});
  if (!schedules) {
    if (!schedules.missing()) util::error_box("Account List: the schedule table could not be opened.");
    return;
  }
  schedules->SUSPENDNOTIFICATION();
  if (NSCISNO == 0)
    schedules->GOTOP();
  else if (!schedules->SEEK(Usual(NSCISNO)))
    return;
  while (CONTINUED && !schedules->EOF_()) {
    const long number = static_cast<long>(number_at(*schedules, "SCISNO"));
    const bool balance_sheet = text_at(*schedules, "SCCODE") == "B";
    QOUTROW(Usual(FONT.DS + util::rtrim(text_at(*schedules, "SCNAME")) + FONT.DS_OFF), {}, {},
            Usual(Symbol("FONTNORMAL")));
    char key[8];
    std::snprintf(key, sizeof key, "%03ld", number);
    OACCOUNT->SEEK(Usual(std::string(key)), Usual(true));
    long serial = 1;
    while (CONTINUED && !OACCOUNT->EOF_() && static_cast<long>(number_at(*OACCOUNT, "ACSCISNO")) == number) {
      DETAILLINE(Usual(serial), OACCOUNT->FIELDGET(Usual("ACISNO")), OACCOUNT->FIELDGET(Usual("ACPNAME")),
                 balance_sheet ? OACCOUNT->FIELDGET(Usual("ACSTATION")) : Usual(""),
                 balance_sheet ? OACCOUNT->FIELDGET(Usual("ACCREDITDY")) : Usual(), {});
      ++serial;
      OACCOUNT->SKIP(1);
    }
    if (NSCISNO != 0) break;
    schedules->SKIP(1);
  }
}

bool ACLISTPRINT::START() {
  REPONAME = "Account List";
  PRINTHEADING();
  if (OACCOUNT && OACCOUNT->USED()) {
    if (NORDER == 3) {
      by_schedule();
    } else {
      OACCOUNT->SETORDER(Usual(NORDER == 2 ? "AC_SR" : "AC_NM"));
      OACCOUNT->GOTOP();
      long serial = 1;
      while (!OACCOUNT->EOF_() && CONTINUED) {
        DETAILLINE(Usual(serial), OACCOUNT->FIELDGET(Usual("ACISNO")), OACCOUNT->FIELDGET(Usual("ACPNAME")),
                   OACCOUNT->FIELDGET(Usual("ACSTATION")), OACCOUNT->FIELDGET(Usual("ACCREDITDY")),
                   OACCOUNT->FIELDGET(Usual("ACSCISNO")));
        ++serial;
        OACCOUNT->SKIP(1);
      }
    }
  }
  PRINTOFF(false, Usual(true), true);
  return true;
}

bool ACLISTPRINT::DESTROY(ui::ParamWindowBase* window) {
  if (OACCOUNT && OACCOUNT->USED()) OACCOUNT->CLOSE();
  OACCOUNT = {};
  // The schedule field's pick list, made for the window, goes with it.
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(GETCONTROL(kScheduleField))) f->DESTROY();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& ACLISTPRINT::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("ACLISTPRINT", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<ACLISTPRINT>());
  });
  return c;
}

}  // namespace quim::accounting
