#include "settings/dialogs/colourpage.h"

#include <string>
#include <vector>

#include "data/colourconst.h"
#include "platform/gui/host.h"
#include "settings/constants.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::ui {

using gui::Control;
using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

// The control names of a row: its field, spelt as the controls spell it.
struct Row {
  std::string_view field;
  std::string_view label, current, change, button;
};

constexpr Row kRows[] = {
    {"APPBKGND", "TXTAPPBKGND", "PAPPBKGND", "MAPPBKGND", "PBAPPBKGND"},
    {"WINBKGND", "TXTWINBKGND1", "PWINBKGND", "MWINBKGND", "PBWINBKGND"},
    {"DTLWINBKGND", "TXTDTLWINBKGND", "PDTLWINBKGND", "MDTLWINBKGND", "PBDTLWINBKGND"},
    {"WINTEXT", "TXTWINTEXT", "PWINTEXT", "MWINTEXT", "PBWINTEXT"},
    {"ACTIVEBKGND", "TXTACTIVEBKGND", "PACTIVEBKGND", "MACTIVEBKGND", "PBACTIVEBKGND"},
    {"ACTIVETEXT", "TXTACTIVETEXT", "PACTIVETEXT", "MACTIVETEXT", "PBACTIVETEXT"},
    {"INACTIVEBKGND", "TXTINACTIVEBKGND", "PINACTIVEBKGND", "MINACTIVEBKGND", "PBINACTIVEBKGND"},
    {"INACTIVETEXT", "TXTINACTIVETEXT", "PINACTIVETEXT", "MINACTIVETEXT", "PBINACTIVETEXT"},
    {"MENUBKGND", "TXTMENUBKGND", "PMENUBKGND", "MMENUBKGND", "PBMENUBKGND"},
    {"MENUTEXT", "TXTMENUTEXT", "PMENUTEXT", "MMENUTEXT", "PBMENUTEXT"},
    {"BUTTONTEXT", "TXTBUTTONTEXT", "PBUTTONTEXT", "MBUTTONTEXT", "PBBUTTONTEXT"},
    {"DISABLETEXT", "TXTDISABLETEXT", "PDISABLETEXT", "MDISABLETEXT", "PBDISABLETEXT"},
    {"HLGHTBKGND", "TXTHLGHTBKGND", "PHLGHTBKGND", "MHLGHTBKGND", "PBHLGHTBKGND"},
    {"HLGHTTEXT", "TXTHLGHTTEXT", "PHLGHTTEXT", "MHLGHTTEXT", "PBHLGHTTEXT"},
    {"CURCTRLBKGND", "TXTCURCTRLBKGRND", "PCURCTRLBKGRND", "MCURCTRLBKGRND", "PBCURCTRLBKGRND"},
    {"OTHCTRLBKGND", "TXTOTHCTRLBKGRND", "POTHCTRLBKGRND", "MOTHCTRLBKGRND", "PBOTHCTRLBKGRND"},
};
static_assert(std::size(kRows) == 16);

const gui::Font& setting_button_font() {
  static const gui::Font f{"MS Sans Serif", 10, true};
  return f;
}
const gui::Font& bold() {
  static const gui::Font f{"MS Sans Serif", 8, true};
  return f;
}

const data::ColourSetting& setting_of(std::string_view field) {
  for (const data::ColourSetting& s : data::colour_settings())
    if (s.field == field) return s;
  return data::colour_settings().front();
}

const gui::DialogTemplate& the_template() {
  static const std::vector<ControlTemplate> controls = [] {
    std::vector<ControlTemplate> v;
    const gui::Font* b = &bold();
    v.push_back({"TBGROUPBOX", "GPCOLORSET", "Set Colors For", {4, 2, 359, 232}, 0, 0, -1, b});
    v.push_back({"TBFIXEDTEXT", "TXTCURRENT", "Current", {176, 12, 54, 9}, 0, 0, -1, b});
    v.push_back({"TBFIXEDTEXT", "TXTCHANGETO", "Change To", {236, 12, 54, 9}, 0, 0, -1, b});
    int y = 23;
    for (const Row& r : kRows) {
      const std::string_view caption = setting_of(r.field).caption;
      const bool hide = r.field == "OTHCTRLBKGND";
      const unsigned st = hide ? gui::tpl::Hidden : 0u;
      const std::string_view dots = r.field == "CURCTRLBKGND" || r.field == "OTHCTRLBKGND" ? "...." : "...";
      const std::string_view help = "System Parameters-Accounts";
      v.push_back({"TBFIXEDTEXT", r.label, caption, {12, y + 1, 160, 9}, st, 0, -1, b, {}, {}, nullptr, help});
      v.push_back({"TBFIXEDTEXT", r.current, "", {176, y, 54, 11}, st | gui::tpl::NoTabStop, 0, -1, nullptr, {}, {},
                   nullptr, help});
      v.push_back({"TBFIXEDTEXT", r.change, "", {236, y, 54, 11}, st | gui::tpl::NoTabStop, 0, -1, nullptr, {}, {},
                   nullptr, help});
      v.push_back({"TBPUSHBUTTON", r.button, dots, {296, y, 22, 11}, st, 0, -1, b, {}, {}, nullptr, help});
      if (!hide) y += 14;
    }
    const gui::Font* big = &setting_button_font();
    v.push_back({"TBPUSHBUTTON", "PBDEFSETTING", "Set &Default Settings", {50, 236, 120, 14}, 0, 0, -1, big});
    v.push_back({"TBPUSHBUTTON", "PBSYSSETTING", "Set &System Settings", {196, 236, 120, 14}, 0, 0, -1, big});
    return v;
  }();
  static const gui::DialogTemplate t{"SysConstColorTab", 367, 251, dialog_font(), "", controls};
  return t;
}

gui::Colour to_gui(const util::Color& c) {
  return {static_cast<std::uint8_t>(c.red), static_cast<std::uint8_t>(c.green), static_cast<std::uint8_t>(c.blue)};
}
util::Color to_util(const gui::Colour& c) { return {c.red, c.green, c.blue}; }

void paint(gui::Window& w, std::string_view name, const gui::Colour& c) {
  if (Control* s = w.control(Symbol(name))) s->set_background_colour(c);
}

SYSCONSTCOLORTAB& self(rt::Object& o) { return static_cast<SYSCONSTCOLORTAB&>(o); }

}  // namespace

ColourPageServices& colour_page_services() {
  static ColourPageServices s;
  return s;
}

const gui::DialogTemplate& SYSCONSTCOLORTAB::page_template() { return the_template(); }

void SYSCONSTCOLORTAB::INIT() { build_template(*this, the_template()); }

void SYSCONSTCOLORTAB::POSTINIT() {
  Window::POSTINIT();
  if (!settings::has_globalconst()) return;
  for (const Row& r : kRows) {
    const gui::Colour c = to_gui(data::colour_field(r.field));
    paint(*this, r.change, c);
    paint(*this, r.current, c);
  }
  // Without the desktop's start-up colours there is nothing to offer.
  auto& start = colour_page_services().start_colour;
  if (Control* sys = control(Symbol("PBSYSSETTING"))) sys->set_enabled(start && start(12).has_value());
}

gui::Colour SYSCONSTCOLORTAB::change_to(std::string_view field) const {
  for (const Row& r : kRows) {
    if (r.field != field) continue;
    const Control* c = const_cast<SYSCONSTCOLORTAB*>(this)->control(Symbol(r.change));
    if (c && c->background_colour()) return *c->background_colour();
  }
  return to_gui(setting_of(field).fallback);
}

bool SYSCONSTCOLORTAB::choose(Control& button) {
  for (const Row& r : kRows) {
    if (button.name() != Symbol(r.button)) continue;
    const gui::Colour now = change_to(r.field);
    if (!gui::has_host()) return true;
    if (std::optional<gui::Colour> picked = gui::host().colour_dialog(this, now)) paint(*this, r.change, *picked);
    return true;
  }
  return false;
}

void SYSCONSTCOLORTAB::PBDEFSETTING() {
  if (!settings::has_globalconst()) return;
  for (const Row& r : kRows) {
    const data::ColourSetting& s = setting_of(r.field);
    const gui::Colour c = s.default_field.empty() ? to_gui(s.fallback) : to_gui(data::colour_field(s.default_field));
    paint(*this, r.change, c);
  }
}

void SYSCONSTCOLORTAB::PBSYSSETTING() {
  auto& start = colour_page_services().start_colour;
  if (!start) return;
  for (const Row& r : kRows) {
    const data::ColourSetting& s = setting_of(r.field);
    if (r.field == "DTLWINBKGND") {
      paint(*this, r.change, change_to("APPBKGND"));
    } else if (s.system_index < 0) {
      paint(*this, r.change, kPlatformControlColour);
    } else if (std::optional<gui::Colour> c = start(s.system_index)) {
      paint(*this, r.change, *c);
    }
  }
}

bool SYSCONSTCOLORTAB::SCSAVETAB() {
  if (!settings::has_globalconst()) return true;
  for (const Row& r : kRows) data::set_colour_field(r.field, to_util(change_to(r.field)));
  data::SAVECOLORCONST();
  if (auto& apply = colour_page_services().apply) {
    apply();
  } else if (auto& main = framework_services().main_window) {
    if (rt::Object* m = main()) {
      if (m->has_method(Symbol("INITIALIZECOLORARRAYS"))) m->send(Symbol("INITIALIZECOLORARRAYS"), {Usual(true)});
      if (m->has_method(Symbol("SETAPPCOLOR"))) m->send(Symbol("SETAPPCOLOR"), {Usual(true)});
    }
  }
  return true;
}

void SYSCONSTCOLORTAB::on_button_click(Control& c) {
  Ref<Window> keep(this);
  Window::on_button_click(c);
  if (!destroyed()) choose(c);
}

const rt::ClassInfo& SYSCONSTCOLORTAB::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("SYSCONSTCOLORTAB", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SYSCONSTCOLORTAB>()); })
          .method("SCSAVETAB", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).SCSAVETAB()); })
          .method("PBDEFSETTING", [](rt::Object& o, std::span<const Usual>) { self(o).PBDEFSETTING(); return Usual(); })
          .method("PBSYSSETTING", [](rt::Object& o, std::span<const Usual>) { self(o).PBSYSSETTING(); return Usual(); });
  return c;
}

void register_colour_page_classes() { rt::register_class(SYSCONSTCOLORTAB::klass()); }

}  // namespace quim::ui
