#include "settings/dialogs/printerpage.h"

#include <algorithm>
#include <vector>

#include "data/fieldspecs.h"
#include "data/printerconst.h"
#include "platform/gui/controls.h"
#include "settings/constants.h"
#include "ui/controls/edits.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::ui {

using gui::Control;
using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& courier() {
  static const gui::Font f{"Courier New", 8};
  return f;
}

constexpr std::string_view kHelp = "System Parameters-Accounts";

const gui::DialogTemplate& page_tpl() {
  const gui::Font* b = &bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBCHECKBOX", "USEZEROTEAR", "Use Zero Tear Facility", {6, 3, 130, 12}, 0, 0, -1, b, {}, {}, nullptr,
       "set Zero Tear"},
      {"TBSINGLELINEEDIT", "NOOFLINES", "", {300, 4, 20, 11}, 0, 2, -1, nullptr,
       "No. Of Lines to Move Forward:", "TXTNOOFLINES", b, "Set Zero Tear"},
      {"LISTVIEW", "PRINTERTYPE", "", {6, 19, 355, 102}, 0, 0, -1, nullptr, {}, {}, nullptr, "Set zero Tear"},
      {"TBGROUPBOX", "GROUPPRINTING", "Printer && Reports", {4, 124, 359, 110}, 0, 0, -1, b},
      {"TBRADIOBUTTONGROUP", "PRINTERCOL", "", {10, 134, 86, 32}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBRADIOBUTTON", "PRINTERCOL132", "132 Col Printer", {14, 138, 78, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBRADIOBUTTON", "PRINTERCOL80", "80 Col Printer", {14, 151, 78, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBRADIOBUTTONGROUP", "PRINTMODE", "", {102, 134, 86, 32}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBRADIOBUTTON", "PRINTMODES", "Standard Mode", {106, 138, 78, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBRADIOBUTTON", "PRINTMODED", "Draft Mode", {106, 151, 78, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBSINGLELINEEDIT", "UNDERCHAR", "", {150, 172, 16, 11}, 0, 1, -1, &courier(),
       "Underline Character for reports", "TXTUNDERCHAR", b, kHelp},
      {"TBSINGLELINEEDIT", "PRNSETUPSTR", "", {150, 186, 58, 11}, 0, 10, -1, nullptr, "Printer Startup Setting",
       "TXTPRNSETUPSTR", b, kHelp},
      {"TBSINGLELINEEDIT", "PRNRESETSTR", "", {150, 200, 58, 11}, 0, 120, -1, nullptr, "Printer End Setting",
       "TXTPRNRESETSTR", b, kHelp},
      {"TBSINGLELINEEDIT", "PRINTERPORT", "", {150, 214, 58, 11}, 0, 10, -1, nullptr, "Default Printer Port Name",
       "TXTPRINTERPORT", b, kHelp},
      {"TBCHECKBOX", "MSP_IBM", " Is MSP Printer used in IBM Mode", {212, 134, 149, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBCHECKBOX", "ISMASTER", "Use Master Command for Compress", {212, 147, 149, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBCHECKBOX", "DESKJET", "Set Printing for HP DESKJET 500C", {212, 160, 149, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBCHECKBOX", "BUBBLEJET", "Set Printing for CANON BUBBLEJET", {212, 173, 149, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBCHECKBOX", "CHECKPRINTER", "Check PRINTER is ready or not", {212, 186, 149, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBCHECKBOX", "USEDOTMATRIX", "Use dot matrix printer efficiently.", {212, 199, 149, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
      {"TBCHECKBOX", "PRINTDATE", "Print Date of Printing on Reports", {212, 212, 149, 12}, 0, 0, -1, b, {}, {}, nullptr, kHelp},
  };
  static const gui::DialogTemplate t{"SysConstPrinterTab", 367, 238, dialog_font(), "", controls};
  return t;
}

const gui::DialogTemplate& dialog_tpl() {
  const gui::Font* b = &bold_label_font();
  static const ControlTemplate controls[] = {
      {"TABCONTROL", "SYSCONSTTAB", "", {4, 0, 375, 256}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "SYSTEMPARAMOK", "&OK", {170, 258, 59, 13}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "DESTROY", "&Cancel", {237, 258, 57, 13}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "UPDATEPRINTERCONST", "&Apply", {300, 258, 56, 13}, 0, 0, -1, b},
  };
  static const gui::DialogTemplate t{"DefPrinterConstWindow", 383, 274, dialog_font(), "System Parameter", controls};
  return t;
}

rt::Object& g() { return settings::globalconst(); }
bool flag(const char* f) {
  const Usual v = g().get(Symbol(f));
  return v.is_logic() && v.as_logic();
}
long number(const char* f) {
  const Usual v = g().get(Symbol(f));
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

// Check box and field pairs of the group.
constexpr std::pair<const char*, const char*> kBoxes[] = {
    {"MSP_IBM", "MSP_IBM"},           {"ISMASTER", "ISMASTER"},     {"DESKJET", "DESKJET"},
    {"BUBBLEJET", "BUBBLEJET"},       {"CHECKPRINTER", "CHECKPRINTER"}, {"USEDOTMATRIX", "LUSEDOTMATRIX"},
    {"PRINTDATE", "PRINTDATE"},
};
constexpr std::pair<const char*, const char*> kTexts[] = {
    {"PRNSETUPSTR", "PRNSETUPSTR"}, {"PRNRESETSTR", "PRNRESETSTR"}, {"PRINTERPORT", "PRINTERPORT"}};

SYSCONSTPRINTERTAB& page(rt::Object& o) { return static_cast<SYSCONSTPRINTERTAB&>(o); }
DEFPRINTERCONSTWINDOW& dialog(rt::Object& o) { return static_cast<DEFPRINTERCONSTWINDOW&>(o); }

bool ticked(gui::Window& w, const char* name) {
  const Usual v = control_value(w, name);
  return v.is_logic() && v.as_logic();
}

}  // namespace

// ============================================================ the page

const gui::DialogTemplate& SYSCONSTPRINTERTAB::page_template() { return page_tpl(); }

void SYSCONSTPRINTERTAB::INIT() {
  build_template(*this, page_tpl(), [](const ControlTemplate& t) -> Ref<Control> {
    if (t.klass == "LISTVIEW") return rt::make_ref<gui::ListView>(t.name);
    if (t.name == "NOOFLINES") {
      auto e = rt::make_ref<TBSINGLELINEEDIT>(t.name);
      e->FIELDSPEC(rt::make_ref<data::NUMERICFS>(2));
      e->TEXTLIMIT(2);
      return e;
    }
    return {};
  });
  if (auto* col = dynamic_cast<TBRADIOBUTTONGROUP*>(control(Symbol("PRINTERCOL"))))
    col->FILLUSING(Usual(rt::Array{Usual(rt::Array{"PRINTERCOL132", "132"}), Usual(rt::Array{"PRINTERCOL80", "80"})}));
  if (auto* mode = dynamic_cast<TBRADIOBUTTONGROUP*>(control(Symbol("PRINTMODE"))))
    mode->FILLUSING(Usual(rt::Array{Usual(rt::Array{"PRINTMODES", "S"}), Usual(rt::Array{"PRINTMODED", "D"})}));
  if (auto* list = dynamic_cast<gui::ListView*>(control(Symbol("PRINTERTYPE")))) {
    const int unit = std::max(1, gui::dialog_units(dialog_font()).x(4));  // one character
    list->add_column(".", 3 * unit);
    list->add_column("   P R I N T E R       ", 25 * unit);
    list->add_column("DIP SWITCH SETTING (ON)", 25 * unit);
    list->add_column("REMARKS                ", 30 * unit);
  }
}

void SYSCONSTPRINTERTAB::POSTINIT() {
  Window::POSTINIT();
  if (!settings::has_globalconst()) return;
  // Whose settings: the per-user dialog's user, else the current user.
  if (auto* d = dynamic_cast<DEFPRINTERCONSTWINDOW*>(owner().get()))
    USERCODE = d->USERCODE;
  else
    USERCODE = rt::text_or_empty(g().get(Symbol("CUSERCODE")));
  if (Window* own = owner().get(); own && !util::trim(USERCODE).empty())
    own->set_caption(own->caption() + " For User : " + USERCODE);
  data::RESPRNCONST(USERCODE);
  const Usual under = g().get(Symbol("UNDERCHAR"));
  set_control_value(*this, "UNDERCHAR", Usual(rt::text_or_empty(under)));
  set_control_value(*this, "PRINTERCOL", Usual(number("PRINTERCOL") <= 80 ? "80" : "132"));
  set_control_value(*this, "PRINTMODE", Usual(rt::text_or_empty(g().get(Symbol("PRINTMODE"))) == "S" ? "S" : "D"));
  for (const auto& [box, field] : kBoxes) set_control_value(*this, box, Usual(flag(field)));
  for (const auto& [edit, field] : kTexts) set_control_value(*this, edit, Usual(rt::text_or_empty(g().get(Symbol(field)))));
  set_control_value(*this, "USEZEROTEAR", Usual(flag("USEZEROTEAR")));
  PRINTERNO = number("PRINTERTYPEN");
  set_control_value(*this, "NOOFLINES", Usual(static_cast<long long>(number("FWDLFNOS"))));
  FILLPRINTERTYPE();
  if (!flag("USEZEROTEAR")) {
    if (Control* c = control(Symbol("NOOFLINES"))) c->set_enabled(false);
    if (Control* c = control(Symbol("PRINTERTYPE"))) c->set_enabled(false);
  }
  CHECKPRINTER();
  set_focus(control(Symbol("USEZEROTEAR")));
}

void SYSCONSTPRINTERTAB::FILLPRINTERTYPE() {
  auto* list = dynamic_cast<gui::ListView*>(control(Symbol("PRINTERTYPE")));
  if (!list) return;
  list->clear_rows();
  long n = 0;
  for (const data::PrinterModel& m : data::printer_models()) {
    ++n;
    list->add_row({n == PRINTERNO ? "*" : "", std::string(m.model), std::string(m.dip_switches), std::string(m.remark)},
                  Usual(static_cast<long long>(n)));
  }
  if (PRINTERNO >= 1 && PRINTERNO <= static_cast<long>(list->row_count()))
    list->set_selection(static_cast<int>(PRINTERNO - 1));
}

void SYSCONSTPRINTERTAB::CHECKPRINTER() {
  Control* lines = control(Symbol("NOOFLINES"));
  if (!lines) return;
  const bool program_moves = !data::zero_tear_impossible(PRINTERNO) && !data::printer_moves_paper(PRINTERNO);
  lines->set_enabled(ticked(*this, "USEZEROTEAR") && program_moves);
}

void SYSCONSTPRINTERTAB::choose_type(long type) {
  if (type < 1 || type > static_cast<long>(data::printer_models().size())) return;
  PRINTERNO = type;
  FILLPRINTERTYPE();
  CHECKPRINTER();
}

void SYSCONSTPRINTERTAB::on_button_click(Control& c) {
  Ref<Window> keep(this);
  Window::on_button_click(c);
  if (destroyed() || c.name() != Symbol("USEZEROTEAR")) return;
  const bool on = ticked(*this, "USEZEROTEAR");
  Control* list = control(Symbol("PRINTERTYPE"));
  Control* lines = control(Symbol("NOOFLINES"));
  if (list) list->set_enabled(on);
  if (lines) lines->set_enabled(on);
  if (on && list) set_focus(list);
}

void SYSCONSTPRINTERTAB::on_mouse_down(const gui::Event& e) {
  Window::on_mouse_down(e);
  if (e.kind != gui::EventKind::MouseDoubleClick || !e.control || e.control->name() != Symbol("PRINTERTYPE")) return;
  const int row = e.control->selection();
  if (row >= 0) choose_type(row + 1);
}

bool SYSCONSTPRINTERTAB::SCSAVETAB() {
  if (!settings::has_globalconst()) return true;
  const std::string under = util::trim(rt::text_or_empty(control_value(*this, "UNDERCHAR")));
  g().set(Symbol("UNDERCHAR"), Usual(under.substr(0, std::min<std::size_t>(1, under.size()))));
  const Usual col = control_value(*this, "PRINTERCOL");
  g().set(Symbol("PRINTERCOL"), Usual(static_cast<long long>(rt::text_or_empty(col) == "80" ? 80 : 132)));
  const Usual mode = control_value(*this, "PRINTMODE");
  g().set(Symbol("PRINTMODE"), Usual(rt::text_or_empty(mode) == "S" ? "S" : "D"));
  for (const auto& [box, field] : kBoxes) g().set(Symbol(field), Usual(ticked(*this, box)));
  for (const auto& [edit, field] : kTexts) g().set(Symbol(field), Usual(util::rtrim(rt::text_or_empty(control_value(*this, edit)))));
  if (data::zero_tear_impossible(PRINTERNO)) set_control_value(*this, "USEZEROTEAR", Usual(false));
  g().set(Symbol("USEZEROTEAR"), Usual(ticked(*this, "USEZEROTEAR")));
  g().set(Symbol("PRINTERTYPEN"), Usual(static_cast<long long>(PRINTERNO)));
  const Usual lines = control_value(*this, "NOOFLINES");
  g().set(Symbol("FWDLFNOS"), Usual(static_cast<long long>(lines.is_number() ? lines.as_long() : 0)));
  return data::SAVEPRNCONST(USERCODE);
}

void SYSCONSTPRINTERTAB::DESTROY() {
  if (settings::has_globalconst()) {
    const std::string current = rt::text_or_empty(g().get(Symbol("CUSERCODE")));
    if (USERCODE != current) data::RESPRNCONST(current);
  }
  Window::DESTROY();
}

const rt::ClassInfo& SYSCONSTPRINTERTAB::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("SYSCONSTPRINTERTAB", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SYSCONSTPRINTERTAB>()); })
          .method("SCSAVETAB", [](rt::Object& o, std::span<const Usual>) { return Usual(page(o).SCSAVETAB()); })
          .method("CHECKPRINTER", [](rt::Object& o, std::span<const Usual>) { page(o).CHECKPRINTER(); return Usual(); });
  return c;
}

// ============================================================ the per-user dialog

DEFPRINTERCONSTWINDOW::DEFPRINTERCONSTWINDOW() { set_window_kind(gui::WindowKind::Dialog); }

Ref<DEFPRINTERCONSTWINDOW> DEFPRINTERCONSTWINDOW::make(Ref<gui::Window> owner, std::string_view user) {
  Ref<DEFPRINTERCONSTWINDOW> d = rt::make_ref<DEFPRINTERCONSTWINDOW>();
  d->USERCODE = std::string(user);
  if (util::trim(d->USERCODE).empty() && settings::has_globalconst()) d->USERCODE = rt::text_or_empty(g().get(Symbol("CUSERCODE")));
  Window::construct(*d, std::move(owner));
  return d;
}

void DEFPRINTERCONSTWINDOW::INIT() {
  build_template(*this, dialog_tpl(), [](const ControlTemplate& t) -> Ref<Control> {
    if (t.klass == "TABCONTROL") return rt::make_ref<gui::TabControl>(t.name);
    return {};
  });
  set_caption("System Parameter");
  ODCSYSCONSTTAB = static_cast<gui::TabControl*>(control(Symbol("SYSCONSTTAB")));
  Ref<SYSCONSTPRINTERTAB> p = rt::make_ref<SYSCONSTPRINTERTAB>();
  Window::construct(*p, Ref<Window>(this));
  ODCSYSCONSTTAB->append_page(Symbol("SYSCONSTPRINTERTAB"), "Printer", p);
  ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTPRINTERTAB"));
}

void DEFPRINTERCONSTWINDOW::POSTINIT() { Window::POSTINIT(); }

bool DEFPRINTERCONSTWINDOW::SHOWMODAL() {
  if (destroyed()) return RTNVAL;
  const gui::Dimension area = screen_area();
  const gui::Dimension me = size();
  set_geometry({std::max(area.width - me.width, 1) / 2, std::max(area.height - me.height, 1) / 2}, me);
  RTNVAL = false;
  Ref<Window> keep(this);
  show_modal();
  return RTNVAL;
}

bool DEFPRINTERCONSTWINDOW::UPDATEPRINTERCONST() {
  const gui::TabControl::Page* p = ODCSYSCONSTTAB ? ODCSYSCONSTTAB->page(Symbol("SYSCONSTPRINTERTAB")) : nullptr;
  if (auto* tab = p ? dynamic_cast<SYSCONSTPRINTERTAB*>(p->window.get()) : nullptr) return tab->SCSAVETAB();
  return false;
}

bool DEFPRINTERCONSTWINDOW::SYSTEMPARAMOK() {
  Ref<Window> keep(this);
  UPDATEPRINTERCONST();
  RTNVAL = true;
  if (!destroyed()) end_dialog(Usual(RTNVAL));
  return true;
}

bool DEFPRINTERCONSTWINDOW::CANCEL() {
  RTNVAL = false;
  if (!destroyed()) end_dialog(Usual(false));
  return true;
}

const rt::ClassInfo& DEFPRINTERCONSTWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DEFPRINTERCONSTWINDOW", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DEFPRINTERCONSTWINDOW>()); })
          .method("SHOW", [](rt::Object& o, std::span<const Usual>) { return Usual(dialog(o).SHOWMODAL()); })
          .method("SYSTEMPARAMOK", [](rt::Object& o, std::span<const Usual>) { return Usual(dialog(o).SYSTEMPARAMOK()); })
          .method("UPDATEPRINTERCONST",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(dialog(o).UPDATEPRINTERCONST()); });
  return c;
}

void register_printer_page_classes() {
  rt::register_class(SYSCONSTPRINTERTAB::klass());
  rt::register_class(DEFPRINTERCONSTWINDOW::klass());
}

}  // namespace quim::ui
