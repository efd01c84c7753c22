#include "ui/controls/valuetypeedit.h"
#include "platform/runtime/symbol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {
using Args = std::span<const Usual>;
using rt::arg;

std::string type_item_name(long n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Type%03ld", n);
  return buf;
}
int width_arg(const Usual& v) { return v.is_number() ? static_cast<int>(v.as_long()) : 0; }
}  // namespace

// ---- menus ---------------------------------------------------------------------

TBSLEWITHTYPEMENUMAIN::TBSLEWITHTYPEMENUMAIN() : popup_(rt::make_ref<gui::Menu>()) {
  popup_->append(kTypeMenuPopupId + 1, Symbol("TYPE001"), "Type001");
  append_submenu(popup_, "Type", kTypeMenuPopupId, Symbol("_TYPE"));
}

const rt::ClassInfo& TBSLEWITHTYPEMENUMAIN::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBSLEWITHTYPEMENUMAIN", &gui::Menu::klass());
  return c;
}

TBSLEWITHTYPEMENUSUB::TBSLEWITHTYPEMENUSUB(TBSLEWITHTYPE* field, const std::vector<std::string>& captions)
    : field_(field) {
  for (std::size_t i = 1; i <= captions.size(); ++i) {
    const int id = kTypeMenuPopupId + static_cast<int>(i);
    if (i == 1) {
      // The first item is the menu's own; it shows the first caption.
      popup_->set_caption(id, captions[0]);
      if (gui::MenuItem* it = popup_->item(id)) it->description = captions[0];
    } else {
      popup_->append(id, Symbol(type_item_name(static_cast<long>(i))), captions[i - 1], captions[i - 1]);
    }
  }
}

const rt::ClassInfo& TBSLEWITHTYPEMENUSUB::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBSLEWITHTYPEMENUSUB", &TBSLEWITHTYPEMENUMAIN::klass());
  return c;
}

bool TBSLEWITHTYPEMENUSUB::deliver(Symbol name, int id) {
  if (!field_) return false;
  field_->__PREMENUCOMMAND(name, id);
  return true;
}

// ---- TBSLEWITHTYPE ----------------------------------------------------------------

TBSLEWITHTYPE::TBSLEWITHTYPE(std::string_view name) : TBSINGLELINEEDIT(name) {}

TBSLEWITHTYPE::~TBSLEWITHTYPE() {
  if (OTYPEMENU) OTYPEMENU->detach();
}

const rt::ClassInfo& TBSLEWITHTYPE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBSLEWITHTYPE", &TBSINGLELINEEDIT::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBSLEWITHTYPE>("TBSLEWITHTYPE")); })
          .method("SETTYPES",
                  [](rt::Object& o, Args a) {
                    return Usual(static_cast<TBSLEWITHTYPE&>(o).SETTYPES(arg(a, 0), arg(a, 1), arg(a, 2)));
                  })
          .ivar(
              "VALUETYPE", [](rt::Object& o) { return Usual(static_cast<TBSLEWITHTYPE&>(o).VALUETYPE()); },
              [](rt::Object& o, const Usual& v) { static_cast<TBSLEWITHTYPE&>(o).VALUETYPE(v); })
          .ivar(
              "VALUETYPENO", [](rt::Object& o) { return Usual(static_cast<TBSLEWITHTYPE&>(o).VALUETYPENO()); },
              [](rt::Object& o, const Usual& v) {
                if (v.is_number()) static_cast<TBSLEWITHTYPE&>(o).VALUETYPENO(static_cast<long>(v.as_long()));
              })
          .method("OPENTABLE",
                  [](rt::Object& o, Args) {
                    static_cast<TBSLEWITHTYPE&>(o).OPENTABLE();
                    return Usual();
                  })
          .method("SHOWTYPEMENU", [](rt::Object& o, Args) { return Usual(static_cast<TBSLEWITHTYPE&>(o).SHOWTYPEMENU()); })
          .method("REFRESH", [](rt::Object& o, Args) { return Usual(static_cast<TBSLEWITHTYPE&>(o).REFRESH()); });
  return c;
}

bool TBSLEWITHTYPE::SETTYPES(const Usual& types, const Usual& text_width, const Usual& button_width) {
  if (OINITSIZE == gui::Dimension{}) OINITSIZE = size();
  ATYPEVALUES.clear();
  ATYPECAPTIONS.clear();
  const std::vector<Usual> items = types.is_array() ? types.as_array().items() : std::vector<Usual>{};
  NTYPECOUNT = static_cast<long>(items.size());
  std::string list;
  const bool pairs = !items.empty() && items[0].is_array();
  for (const Usual& t : items) {
    if (pairs) {
      const rt::Array& p = t.as_array();
      const std::string cap = p.size() >= 1 && p[1].is_string() ? p[1].str() : std::string();
      const std::string val = p.size() >= 2 && p[2].is_string() ? p[2].str() : std::string();
      ATYPECAPTIONS.push_back(cap);
      ATYPEVALUES.push_back(val);
      list += val + "-" + cap + ",";
    } else {
      const std::string s = t.is_string() ? t.str() : std::string();
      ATYPECAPTIONS.push_back(s);
      ATYPEVALUES.push_back(s);
      list += s + ",";
    }
  }
  if (NTYPECOUNT > 1) {
    if (NTYPECOUNT == 2) {
      const std::string tip = "Use F4 to Change\r\n" + list.substr(0, list.size() - 1);
      const auto& h = HYPERLABEL();
      HYPERLABEL(data::make_label(h ? h->name() : name(), h ? h->caption() : std::string(), tip,
                                  h ? h->help_context() : std::string()));
    }
    if (OTYPEMENU) OTYPEMENU->detach();
    OTYPEMENU = rt::make_ref<TBSLEWITHTYPEMENUSUB>(this, ATYPECAPTIONS);
    set_context_menu(OTYPEMENU);
    VALUETYPENO(1);
    const int tw = width_arg(text_width);
    if (tw) {
      NTEXTWIDTH = tw;
    } else {
      std::size_t longest = 0;
      for (auto& v : ATYPEVALUES) longest = std::max(longest, v.size());
      NTEXTWIDTH = std::max(12, static_cast<int>(longest) * 8);
    }
    const int bw = width_arg(button_width);
    NBUTTONWIDTH = bw ? bw : (NTYPECOUNT == 2 ? 0 : 12);
  }
  // The size change makes the frame count the reserved room again.
  set_geometry(origin(), {20, 20});
  set_geometry(origin(), OINITSIZE);
  REFRESH();
  return true;
}

void TBSLEWITHTYPE::VALUETYPE(const Usual& v) {
  if (!v.is_string()) return;
  const std::string s = v.str();
  for (std::size_t i = 0; i < ATYPEVALUES.size(); ++i)
    if (ATYPEVALUES[i] == s) {
      VALUETYPENO(static_cast<long>(i) + 1);
      return;
    }
}

void TBSLEWITHTYPE::VALUETYPENO(long n) {
  if (n < 1 || n > static_cast<long>(ATYPEVALUES.size())) return;
  VALUETYPENO_ = n;
  VALUETYPE_ = ATYPEVALUES[static_cast<std::size_t>(n - 1)];
  REFRESH();
}

void TBSLEWITHTYPE::OPENTABLE(bool) {
  Window* w = owner();
  const Symbol hook("KeyF4At_" + name().name());
  if (w && w->has_method(hook)) {
    Ref<Window> keep(w);
    w->send(hook);
    return;
  }
  SHOWTYPEMENU();
}

bool TBSLEWITHTYPE::SHOWTYPEMENU() {
  if (ATYPEVALUES.size() == 2) {
    VALUETYPENO(VALUETYPENO_ == 1 ? 2 : 1);
  } else if (OTYPEMENU) {
    // Below the field: its top-left corner moved down by its height.
    const gui::Point o = owner() ? owner()->origin() : gui::Point{};
    menu_at_ = gui::Point{o.x + origin().x, o.y + origin().y};
    changed(gui::ChangeKind::Menu);
  }
  return true;
}

TBSLEWITHTYPE& TBSLEWITHTYPE::__PREMENUCOMMAND(Symbol name, int id) {
  const long n = id - (kTypeMenuPopupId + 1) + 1;
  if (rt::upper_ascii(name.name()) == rt::upper_ascii(type_item_name(n))) VALUETYPENO(n);
  return *this;
}

bool TBSLEWITHTYPE::REFRESH() {
  DRAWBUTTON();
  return true;
}

void TBSLEWITHTYPE::DRAWBUTTON() {
  if (NTYPECOUNT <= 1) return;
  ++draws_;
  changed(gui::ChangeKind::Caption);
}

void TBSLEWITHTYPE::GETBUTTONTEXTAREA(Rect& button, Rect& text) const {
  const int right = size().width - reserved_width();
  text = {right, 0, right + NTEXTWIDTH, size().height};
  button = {text.right, 0, text.right + NBUTTONWIDTH, size().height};
}

gui::Point TBSLEWITHTYPE::DRAWBUTTONTEXT() const {
  return {origin().x + size().width - NBUTTONWIDTH - NTEXTWIDTH + 1, origin().y + 2};
}

bool TBSLEWITHTYPE::rule_key_down(const gui::Event& e) {
  if (NTYPECOUNT <= 1 || !visible() || e.key != gui::vk::F4 || e.modifiers != gui::ModNone) return false;
  OPENTABLE(true);
  return true;
}

void TBSLEWITHTYPE::rule_mouse_down(const gui::Event& e) {
  if (NTYPECOUNT > 1 && visible() && e.button == gui::MouseButton::Left) {
    Rect b, t;
    GETBUTTONTEXTAREA(b, t);
    const int from_top = size().height - 1 - e.y;
    if (b.contains(e.x, from_top) || t.contains(e.x, from_top)) {
      OPENTABLE(true);
      return;
    }
  }
  TBSINGLELINEEDIT::rule_mouse_down(e);
}

void register_value_type_classes() { rt::register_class(TBSLEWITHTYPE::klass()); }

}  // namespace quim::ui
