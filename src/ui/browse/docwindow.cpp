#include "ui/browse/docwindow.h"

#include <algorithm>

#include "settings/constants.h"
#include "ui/browse/table.h"
#include "ui/dialogs/msgbox.h"
#include "ui/grid/grid.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

BrowserMaker& maker() {
  static BrowserMaker m;
  return m;
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

Ref<gui::Window> make_browser(Symbol cls, Ref<gui::Window> owner, const Usual& options) {
  if (maker()) return maker()(cls, std::move(owner), options);
  // A browse table is built with the options as its extra settings.
  const rt::ClassInfo* info = rt::find_class(cls);
  if (info && info->is_a(Symbol("TBTABLE")))
    return Ref<gui::Window>(TBTABLE::create(cls, std::move(owner), Usual(), {}, options).get());
  Ref<gui::Window> w = gui::Window::create(cls, std::move(owner));
  if (w && !options.is_nil() && w->has_assign(Symbol("OPTIONS"))) w->set(Symbol("OPTIONS"), options);
  return w;
}

}  // namespace

BrowserMaker set_browser_maker(BrowserMaker m) {
  BrowserMaker old = std::move(maker());
  maker() = std::move(m);
  return old;
}

Symbol document_browser_class(std::string_view code, bool packing_slip_named) {
  struct Row {
    bool within;
    const char* text;
    const char* cls;
    bool needs_packing_slip;
  };
  static const Row rows[] = {
      {true, "Ccw", "WHOLESALEBROWSER", false},      {true, "Ssd", "DISTRIBUTIONBROWSER", false},
      {true, "Aab", "THIRDINVOICEBROWSER", true},    {true, "Ouv", "TRANSFEROUTBROWSER", false},
      {true, "Kkl", "PKHDRBROWSER", false},          {true, "Pet", "PURCHASEBROWSER", false},
      {true, "Iij", "TRANSFERINBROWSER", false},     {false, "p", "CHLNHDRBROWSER", false},
      {true, "or", "CRDRNOTEBROWSER", false},        {true, "ET", "RETURNTOSUPBROWSER", false},
      {true, "mM", "REPLNOTEBROWSER", false},        {true, "H", "SHORTAGEBROWSER", false},
      {true, "U", "SURPLUSBROWSER", false},          {true, "B", "BREAKAGEBROWSER", false},
      {true, "L", "SAMPLEBROWSER", false},           {true, "D", "HOLDRELEASEBROWSER", false},
      {false, "FF", "SCHEMECIRCULARBROWSER", false}, {false, "FO", "ORDERFORMBROWSER", false},
      {false, "PD", "PRODUCTBROWSER", false},        {false, "CU", "CUSTOMERBROWSER", false},
      {false, "TX", "TAXTYPEBROWSER", false},        {false, "Rc", "RCHDRBROWSER", false},
  };
  if (code.empty()) return {};
  for (const Row& r : rows) {
    if (r.needs_packing_slip && !packing_slip_named) continue;
    const bool match = r.within ? std::string_view(r.text).find(code) != std::string_view::npos : code == r.text;
    if (match) return Symbol(r.cls);
  }
  return {};
}

std::string document_key(std::string_view prefix, const Usual& number) {
  std::string n;
  if (number.is_string())
    n = number.str();
  else if (number.is_number())
    n = std::to_string(number.as_long());
  if (n.size() < 6) n.insert(0, 6 - n.size(), '0');
  return std::string(prefix) + n;
}

bool OPENVXBROWSER(Ref<gui::Window> owner, std::string_view code, const Usual& number, Ref<gui::Window> caller,
                   const Usual& search_value, const Usual& search2, const Usual& search3,
                   std::string_view key_prefix) {
  Ref<gui::Window> shell = main_window_owner();
  if (!caller) caller = shell;
  const bool named = settings::has_sysconst() && !blank(settings::sysconst().PKINVNAME);
  const Symbol cls = document_browser_class(code, named);
  Usual options;
  if (code == "PD") options = Usual(rt::Array{Usual(true), Usual(false), Usual(), Usual("PD_CD")});
  if (code == "CU") options = Usual(rt::Array{Usual(true), Usual(false), Usual(), Usual("CU_CD")});
  Ref<gui::Window> w = cls.empty() ? Ref<gui::Window>() : make_browser(cls, owner, options);
  if (!w) {
    TBINFOBOX::make(shell, Usual("Message"), Usual("You cannot Access this entry from here."))->SHOWMODAL();
    return true;
  }
  if (w->has_method(Symbol("SEEK"))) w->send(Symbol("SEEK"), {Usual(document_key(key_prefix, number))});
  const bool yiz = settings::has_vxconst() && settings::vxconst().YIZFLAG;
  if (!yiz) {
    if (!search_value.is_nil() && w->has_assign(Symbol("ODTLSEARCHCOLUMN"))) {
      // The detail row to show: column, value and exact flag (exact unless
      // told otherwise); the list opens its view form on it at once.
      const Symbol column = search_value.is_symbol() ? search_value.as_symbol()
                            : search_value.is_string() ? Symbol(search_value.str())
                                                       : Symbol();
      const bool exact = !search3.is_logic() || search3.as_logic();
      auto col = rt::make_ref<SEARCHCOLUMN>(column, search2, exact, column, search2);
      w->set(Symbol("ODTLSEARCHCOLUMN"), Usual(Ref<rt::Object>(col.get())));
    }
    if (caller) {
      const gui::Dimension c = caller->size(), me = w->size();
      w->set_geometry(caller->origin(), {std::max(c.width, me.width), std::max(c.height / 2, 250)});
    }
  }
  if (caller && caller == shell && shell) {
    if (w->has_method(Symbol("TBVIEW")))
      w->send(Symbol("TBVIEW"));
    else
      w->SHOW();
  } else {
    w->SHOW();
  }
  return true;
}

}  // namespace quim::ui
