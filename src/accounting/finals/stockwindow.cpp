#include "accounting/finals/stockwindow.h"

#include "accounting/finals/statement.h"
#include "data/fieldspecs.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::finals {

using rt::Symbol;
using rt::Usual;

std::string stock_control_name(const std::string& prefix, const std::string& code) { return prefix + code; }

namespace {

const char* const kDateForm = "DD/MM/YYYY";

Usual amount_spec() { return Usual(rt::Ref<rt::Object>(rt::make_ref<data::NUMERIC13_2>())); }

}  // namespace

bool show_stock_window(STATEMENT& report, const StockEntry& entry) {
  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*w, report.OOWNER);
  const bool last = entry.with_last_year;
  w->ADDPARAM(1, 2, "As On ", 10);
  w->ADDPARAM(1, 35, Usual((entry.from - 1).dtoc(kDateForm)), 12);
  w->ADDPARAM(1, 48, Usual(entry.upto.dtoc(kDateForm)), 12);
  if (last) {
    w->ADDPARAM(1, 64, Usual((entry.last_from - 1).dtoc(kDateForm)), 12);
    w->ADDPARAM(1, 77, Usual(entry.last_upto.dtoc(kDateForm)), 12);
  }
  std::vector<std::string> locked;
  const Symbol edit("TBSINGLELINEEDIT");
  long row = 2;
  for (const StockEntry::Line& l : entry.lines) {
    const std::string& code = l.account.code;
    const std::string help = "Stock Value, " + l.account.name;
    w->ADDPARAM(row, 2, Usual(l.account.name), 30, Symbol(stock_control_name("Op", code)), 10, Usual(l.opening),
                amount_spec(), edit, {}, {}, {}, {}, Usual(help));
    w->ADDPARAM(row, 44, Usual(""), 1, Symbol(stock_control_name("", code)), 10, Usual(l.closing), amount_spec(), edit,
                {}, {}, {}, {}, Usual(help));
    locked.push_back(stock_control_name("Op", code));
    if (last) {
      w->ADDPARAM(row, 61, Usual(""), 1, Symbol(stock_control_name("LASTOP", code)), 10, Usual(l.last_opening),
                  amount_spec(), edit, {}, {}, {}, {}, Usual(help));
      w->ADDPARAM(row, 74, Usual(""), 1, Symbol(stock_control_name("LASTCL", code)), 10, Usual(l.last_closing),
                  amount_spec(), edit, {}, {}, {}, {}, Usual(help));
      locked.push_back(stock_control_name("LASTOP", code));
      // Last year's closing is this year's opening when the periods meet.
      if (entry.last_upto == entry.from - 1) locked.push_back(stock_control_name("LASTCL", code));
    }
    ++row;
  }
  w->DRAWPARAM(Usual("Enter Value of Closing Stock :"), Usual(rt::Array{Usual(0L), Usual(0L)}),
               Usual(rt::Ref<rt::Object>(&report)), {}, Usual("CLSTK"));
  if (w->destroyed()) return false;
  for (const std::string& name : locked)
    if (gui::Control* c = w->GETCONTROL(Symbol(name))) c->set_enabled(!entry.lock_openings);
  return w->SHOW(Usual());
}

}  // namespace quim::accounting::finals
