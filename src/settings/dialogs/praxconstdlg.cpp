#include "settings/dialogs/praxconstdlg.h"

#include <algorithm>

#include "settings/dialogs/acctconstpage.h"
#include "settings/dialogs/colourpage.h"
#include "settings/dialogs/printerpage.h"
#include "settings/dialogs/settingsdlg.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::ui {

using gui::Control;
using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& the_template() {
  const gui::Font* b = &bold_label_font();
  static const ControlTemplate controls[] = {
      {"TABCONTROL", "SYSCONSTTAB", "", {4, 0, 373, 283}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "SYSTEMPARAMOK", "&OK", {160, 285, 59, 13}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "DESTROY", "&Cancel", {227, 285, 57, 13}, 0, 0, -1, b},
      {"TBPUSHBUTTON", "UPDATEPRAXCONST", "&Apply", {290, 285, 56, 13}, 0, 0, -1, b},
  };
  static const gui::DialogTemplate t{"DefPraxConstWindow", 381, 301, dialog_font(), "System Parameter", controls};
  return t;
}

struct PageOf {
  const char* class_name;
  const char* caption;
};
constexpr PageOf kPages[] = {
    {"SYSCONSTPRAXTAB", "Account"}, {"SYSCONSTPRINTERTAB", "Printer"}, {"SYSCONSTCOLORTAB", "Color"}};

DEFPRAXCONSTWINDOW& self(rt::Object& o) { return static_cast<DEFPRAXCONSTWINDOW&>(o); }

}  // namespace

DEFPRAXCONSTWINDOW::DEFPRAXCONSTWINDOW() { set_window_kind(gui::WindowKind::Dialog); }

Ref<DEFPRAXCONSTWINDOW> DEFPRAXCONSTWINDOW::make(Ref<gui::Window> owner) {
  Ref<DEFPRAXCONSTWINDOW> d = rt::make_ref<DEFPRAXCONSTWINDOW>();
  Window::construct(*d, std::move(owner));
  return d;
}

void DEFPRAXCONSTWINDOW::INIT() {
  build_template(*this, the_template(), [](const ControlTemplate& t) -> Ref<Control> {
    if (t.klass == "TABCONTROL") return rt::make_ref<gui::TabControl>(t.name);
    return {};
  });
  set_caption("System Parameter");
  ODCSYSCONSTTAB = static_cast<gui::TabControl*>(control(Symbol("SYSCONSTTAB")));
  for (const PageOf& p : kPages)
    ODCSYSCONSTTAB->append_page(Symbol(p.class_name), p.caption, Window::create(Symbol(p.class_name), Ref<Window>(this)));
  ODCSYSCONSTTAB->select_page(Symbol("SYSCONSTPRAXTAB"));
}

gui::Window* DEFPRAXCONSTWINDOW::page(const char* class_name) const {
  const gui::TabControl::Page* p = ODCSYSCONSTTAB ? ODCSYSCONSTTAB->page(Symbol(class_name)) : nullptr;
  return p ? p->window.get() : nullptr;
}

void DEFPRAXCONSTWINDOW::SHOWMODAL() {
  if (destroyed()) return;
  const gui::Dimension area = screen_area();
  const gui::Dimension me = size();
  set_geometry({std::max(area.width - me.width, 1) / 2, std::max(area.height - me.height, 1) / 2}, me);
  Ref<Window> keep(this);
  show_modal();
}

bool DEFPRAXCONSTWINDOW::UPDATEPRAXCONST() {
  Ref<Window> keep(this);
  saved_ = false;
  if (ask_installation_password(Ref<Window>(this), kAccountConstantsPassword, kAccountConstantsPassword2) == 0) {
    TBINFOBOX::make(main_window_owner(), Usual("Information"),
                    Usual("Sorry You Can not change the Account System Constant"))
        ->SHOWMODAL();
    return true;
  }
  for (const char* p : {"SYSCONSTPRAXTAB", "SYSCONSTCOLORTAB", "SYSCONSTPRINTERTAB"}) {
    Window* w = page(p);
    if (w && w->has_method(Symbol("SCSAVETAB"))) w->send(Symbol("SCSAVETAB"));
  }
  saved_ = true;
  return true;
}

bool DEFPRAXCONSTWINDOW::SYSTEMPARAMOK() {
  Ref<Window> keep(this);
  UPDATEPRAXCONST();
  if (!destroyed()) end_dialog(Usual(saved_));
  return true;
}

bool DEFPRAXCONSTWINDOW::CANCEL() {
  if (!destroyed()) end_dialog(Usual(false));
  return true;
}

const rt::ClassInfo& DEFPRAXCONSTWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DEFPRAXCONSTWINDOW", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DEFPRAXCONSTWINDOW>()); })
          .method("SHOW", [](rt::Object& o, std::span<const Usual>) { self(o).SHOWMODAL(); return Usual(); })
          .method("UPDATEPRAXCONST", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).UPDATEPRAXCONST()); })
          .method("SYSTEMPARAMOK", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).SYSTEMPARAMOK()); });
  return c;
}

void register_prax_constants_dialog_classes() { rt::register_class(DEFPRAXCONSTWINDOW::klass()); }

}  // namespace quim::ui
