#include "ui/controls/listpicker.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/host.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

using util::rtrim;

// Keys that type a character into the field.
bool is_character_key(int k) {
  return k == gui::vk::SPACE || (k >= gui::vk::KEY_0 && k <= gui::vk::KEY_0 + 9) ||
         (k >= gui::vk::KEY_A && k <= gui::vk::KEY_A + 25) || (k >= gui::vk::NUMPAD0 && k <= gui::vk::DIVIDE) ||
         (k >= 0xBA && k <= 0xC0) || (k >= 0xDB && k <= 0xDF);
}

int whole(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

std::string choice_text(const Usual& choice) {
  if (choice.is_string()) return choice.str();
  if (choice.is_array() && !choice.as_array().empty() && choice.as_array()[1].is_string())
    return choice.as_array()[1].str();
  return {};
}

int tooltip_lines_limit() {
  const Usual v = settings::global_value("BHNOWIDTH");
  return v.is_number() ? static_cast<int>(v.as_long()) : 10;
}

// ---- TBLISTSLE -------------------------------------------------------------------

TBLISTSLE::TBLISTSLE(std::string_view name) : TBBUTTONSLE(name) {}

const rt::Array& TBLISTSLE::FILLUSING(const rt::Array& choices) {
  ACHOICES = choices;
  SYMBUTTONSTYLE = Symbol("SCROLLDOWN");
  DRAWBUTTON();
  SETTOOLTIP();
  return ACHOICES;
}

bool TBLISTSLE::CREATETABLE(const rt::Array& choices, std::optional<gui::Dimension> size) {
  FILLUSING(choices);
  LISTSIZE = size;
  return true;
}

bool TBLISTSLE::SETTOOLTIP() {
  const std::size_t n =
      std::min<std::size_t>(ACHOICES.size(), static_cast<std::size_t>(std::max(tooltip_lines_limit(), 0)));
  std::string tip;
  for (std::size_t i = 1; i <= n; ++i) tip += choice_text(ACHOICES[i]) + "\r\n";
  if (tip.size() >= 2) tip.resize(tip.size() - 2);
  set_tooltip(tip);
  changed(gui::ChangeKind::Value);
  return true;
}

bool TBLISTSLE::rule_key_down(const gui::Event& e) {
  if (!(e.modifiers & (gui::ModAlt | gui::ModControl)) &&
      (is_character_key(e.key) || e.key == gui::vk::DELETE_ || e.key == gui::vk::BACK))
    OPENINDIRECT();
  return TBBUTTONSLE::rule_key_down(e);
}

bool TBLISTSLE::OPENWINDOW() {
  Window* w = owner();
  if (!w) return true;
  Ref<Control> self(this);
  Ref<Window> owner_ref(w);
  LVALIDATEPENDING = false;
  Ref<TBLISTWINDOW> list = TBLISTWINDOW::make(owner_ref);
  const bool picked = list->SHOWMODAL(ACHOICES, LISTSIZE, *this);
  if (picked) VALUE(list->value());
  picker_done();
  if (picked && !owner_ref->destroyed()) {
    gui::WeakWindow weak = owner_ref->weak();
    owner_ref->post([self, weak] {
      Window* win = weak.lock();
      if (win && win->focused() == self.get()) win->focus_next();  // the Tab key
    });
  }
  return true;
}

const rt::ClassInfo& TBLISTSLE::klass() {
  auto self = [](rt::Object& o) -> TBLISTSLE& { return static_cast<TBLISTSLE&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBLISTSLE", &TBBUTTONSLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBLISTSLE>("TBLISTSLE")); })
          .method("FILLUSING",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).FILLUSING(!a.empty() && a[0].is_array() ? a[0].as_array() : rt::Array()));
                  })
          .method("CREATETABLE",
                  [self](rt::Object& o, Args a) {
                    // The size as {width, height} in pixels; anything else sizes
                    // the list to its choices.
                    std::optional<gui::Dimension> size;
                    if (a.size() > 1 && a[1].is_array() && a[1].as_array().size() >= 2 &&
                        a[1].as_array()[1].is_number() && a[1].as_array()[2].is_number())
                      size = gui::Dimension{static_cast<int>(a[1].as_array()[1].as_long()),
                                            static_cast<int>(a[1].as_array()[2].as_long())};
                    return Usual(
                        self(o).CREATETABLE(!a.empty() && a[0].is_array() ? a[0].as_array() : rt::Array(), size));
                  })
          .method("OPENWINDOW", [self](rt::Object& o, Args) { return Usual(self(o).OPENWINDOW()); })
          .method("SETTOOLTIP", [self](rt::Object& o, Args) { return Usual(self(o).SETTOOLTIP()); })
          .access("ACHOICES", [self](rt::Object& o) { return Usual(self(o).ACHOICES); });
  return c;
}

// ---- TBLISTWINDOW ------------------------------------------------------------------

ListWindowPlacement list_window_placement(const rt::Array& choices, std::optional<gui::Dimension> size,
                                          gui::Point field_origin, gui::Dimension field_size, int screen_width) {
  ListWindowPlacement p;
  if (size) {
    p.width = size->width, p.height = size->height;
  } else if (!choices.empty()) {
    p.width = std::max<double>(static_cast<double>(choice_text(choices[1]).size()) * 8, field_size.width);
    p.height = static_cast<double>(choices.size()) * 14.5 + 4;
  } else {
    p.width = field_size.width, p.height = field_size.height;
  }
  p.x = field_origin.x - 3;
  p.y = field_origin.y - whole(p.height);
  if (p.x + p.width > screen_width - 8) p.x = field_origin.x + field_size.width - whole(p.width);
  return p;
}

TBLISTLISTBOX::TBLISTLISTBOX(std::string_view name) : Control(gui::ControlKind::ListBox, name) {}

const rt::ClassInfo& TBLISTLISTBOX::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBLISTLISTBOX", &Control::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<TBLISTLISTBOX>());
  });
  return c;
}

TBLISTWINDOW::TBLISTWINDOW() { set_window_kind(gui::WindowKind::BorderlessPopup); }

Ref<TBLISTWINDOW> TBLISTWINDOW::make(Ref<Window> owner) {
  Ref<TBLISTWINDOW> w = rt::make_ref<TBLISTWINDOW>();
  Window::construct(*w, std::move(owner));
  return w;
}

namespace {

// The list fills the window (a unit wider than it, as the dialog had); SHOW
// sizes both to the choices.
const gui::ControlTemplate kListControls[] = {
    {"TBLISTLISTBOX", "CHOICELIST", "", {0, 0, 26, 16}},
};

const gui::DialogTemplate& list_template() {
  static const gui::DialogTemplate t{"TbListWindow", 25, 17, dialog_font(), "List", kListControls};
  return t;
}

}  // namespace

void TBLISTWINDOW::INIT() {
  build_template(*this, list_template(), [this](const gui::ControlTemplate& t) -> Ref<Control> {
    if (t.klass != "TBLISTLISTBOX") return {};
    auto list = rt::make_ref<TBLISTLISTBOX>(t.name);
    ODCCHOICELIST = list.get();
    return list;
  });
}

bool TBLISTWINDOW::SHOWMODAL(const rt::Array& choices, std::optional<gui::Dimension> size, Control& field) {
  if (destroyed()) return false;
  Ref<Window> keep(this);
  const ListWindowPlacement p =
      list_window_placement(choices, size, field.origin(), field.size(), screen_area().width);
  const gui::Dimension dim{whole(p.width), whole(p.height)};
  set_geometry({p.x, p.y}, dim);
  ODCCHOICELIST->set_geometry({}, dim);
  ODCCHOICELIST->clear_items();
  int match = -1;
  const std::string current = field.value().is_string() ? rtrim(field.value().as_string()) : std::string();
  for (const Usual& c : choices.items()) {
    const std::string text = choice_text(c);
    if (match < 0 && rtrim(text) == current) match = static_cast<int>(ODCCHOICELIST->items().size());
    ODCCHOICELIST->add_item(text, Usual(text));
  }
  if (match < 0 && !choices.empty()) {
    match = 0;
    field.set_value(Usual(choice_text(choices[1])));
  }
  ODCCHOICELIST->set_selection(match);
  set_focus(ODCCHOICELIST);
  RTNVAL = false;
  show_modal();
  return RTNVAL;
}

Usual TBLISTWINDOW::value() const { return ODCCHOICELIST ? ODCCHOICELIST->value() : Usual(); }

int TBLISTWINDOW::KEYUP(int key, unsigned modifiers) {
  if (key == gui::vk::RETURN) {
    RTNVAL = true;
    ENDDIALOG(Usual(true));
    return 0;
  }
  return TBDIALOGWINDOW::KEYUP(key, modifiers);
}

void TBLISTWINDOW::pick_line() {
  RTNVAL = true;
  ENDDIALOG(Usual(true));
}

void TBLISTWINDOW::on_button_click(Control& c) {
  if (&c == ODCCHOICELIST)
    pick_line();
  else
    TBDIALOGWINDOW::on_button_click(c);
}

void TBLISTWINDOW::on_mouse_down(const gui::Event& e) {
  if (e.control == ODCCHOICELIST && e.button == gui::MouseButton::Left)
    pick_line();
  else
    TBDIALOGWINDOW::on_mouse_down(e);
}

const rt::ClassInfo& TBLISTWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBLISTWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBLISTWINDOW>()); })
          .method("LISTBOXCLICK", [](rt::Object& o, Args) {
            static_cast<TBLISTWINDOW&>(o).pick_line();
            return Usual();
          })
          .ivar("RTNVAL", [](rt::Object& o) { return Usual(static_cast<TBLISTWINDOW&>(o).RTNVAL); },
                [](rt::Object& o, const Usual& v) { static_cast<TBLISTWINDOW&>(o).RTNVAL = v.as_logic(); });
  return c;
}

void register_list_picker_classes() {
  rt::register_class(TBLISTSLE::klass());
  rt::register_class(TBLISTWINDOW::klass());
  rt::register_class(TBLISTLISTBOX::klass());
}

}  // namespace quim::ui
