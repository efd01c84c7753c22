#include "ui/windows/control_services.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/menu.h"
#include "platform/runtime/object.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/navigation.h"

namespace quim::ui {

using gui::Control;
using gui::ControlKind;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;
using rt::arg;

std::string item_text(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_nil()) return {};
  if (v.is_logic()) return v.as_logic() ? "T" : "F";
  return v.to_text();
}

Usual field_of(rt::Object& server, const Usual& field) {
  return server.send(Symbol("FIELDGET"), {field.is_symbol() ? Usual(field.as_symbol().name()) : field});
}

bool holds_items(const Control& c) { return c.kind() == ControlKind::ComboBox || c.kind() == ControlKind::ListBox; }

void need_items(const Control& c, const char* what) {
  if (!holds_items(c))
    throw std::invalid_argument(std::string(what) + " needs a combo box or list box, not " + c.name().name());
}

Control& control(rt::Object& o) { return static_cast<Control&>(o); }

int int_of(const Usual& v, const char* what) {
  if (!v.is_number()) throw std::invalid_argument(std::string(what) + " needs a number");
  return static_cast<int>(v.as_long());
}

// Two numbers of an {a, b} array.
std::pair<int, int> pair_of(const Usual& v, const char* what) {
  if (v.is_array() && v.as_array().size() >= 2)
    return {int_of(v.as_array()[1], what), int_of(v.as_array()[2], what)};
  throw std::invalid_argument(std::string(what) + " needs two numbers");
}

Usual colour_usual(const std::optional<gui::Colour>& c) {
  if (!c) return {};
  return Usual(static_cast<long>(c->red) | static_cast<long>(c->green) << 8 | static_cast<long>(c->blue) << 16);
}

std::optional<gui::Colour> colour_arg(const Usual& v, const char* what) {
  if (v.is_nil()) return std::nullopt;
  if (auto c = model_colour(v)) return c;
  // A brush made from a colour carries it.
  if (v.is_object() && v.as_object() && v.as_object()->has_access(Symbol("COLOR")))
    if (auto c = model_colour(v.as_object()->get(Symbol("COLOR")))) return c;
  throw std::invalid_argument(std::string(what) + " needs a colour");
}

}  // namespace

const rt::ClassInfo& POINT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("POINT")
          .factory([] { return Ref<rt::Object>(rt::make_ref<POINT>()); })
          .ivar(
              "X", [](rt::Object& o) { return Usual(static_cast<POINT&>(o).point().x); },
              [](rt::Object& o, const Usual& v) {
                auto& p = static_cast<POINT&>(o);
                p.set_point({int_of(v, "POINT:X"), p.point().y});
              })
          .ivar(
              "Y", [](rt::Object& o) { return Usual(static_cast<POINT&>(o).point().y); },
              [](rt::Object& o, const Usual& v) {
                auto& p = static_cast<POINT&>(o);
                p.set_point({p.point().x, int_of(v, "POINT:Y")});
              });
  return c;
}

const rt::ClassInfo& DIMENSION::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DIMENSION")
          .factory([] { return Ref<rt::Object>(rt::make_ref<DIMENSION>()); })
          .ivar(
              "WIDTH", [](rt::Object& o) { return Usual(static_cast<DIMENSION&>(o).dimension().width); },
              [](rt::Object& o, const Usual& v) {
                auto& d = static_cast<DIMENSION&>(o);
                d.set_dimension({int_of(v, "DIMENSION:WIDTH"), d.dimension().height});
              })
          .ivar(
              "HEIGHT", [](rt::Object& o) { return Usual(static_cast<DIMENSION&>(o).dimension().height); },
              [](rt::Object& o, const Usual& v) {
                auto& d = static_cast<DIMENSION&>(o);
                d.set_dimension({d.dimension().width, int_of(v, "DIMENSION:HEIGHT")});
              });
  return c;
}

gui::Point point_of(const Usual& v, const char* what) {
  if (v.is_object())
    if (auto* p = dynamic_cast<POINT*>(v.as_object().get())) return p->point();
  auto [x, y] = pair_of(v, what);
  return {x, y};
}

gui::Dimension dimension_of(const Usual& v, const char* what) {
  if (v.is_object())
    if (auto* d = dynamic_cast<DIMENSION*>(v.as_object().get())) return d->dimension();
  auto [w, h] = pair_of(v, what);
  if (w < 0 || h < 0) throw std::invalid_argument(std::string(what) + " needs a size of at least zero");
  return {w, h};
}

Usual control_origin(const Control& c) { return Usual(Ref<rt::Object>(rt::make_ref<POINT>(c.origin()))); }
void set_control_origin(Control& c, const Usual& v) { c.set_geometry(point_of(v, "ORIGIN"), c.size()); }
Usual control_size(const Control& c) { return Usual(Ref<rt::Object>(rt::make_ref<DIMENSION>(c.size()))); }
void set_control_size(Control& c, const Usual& v) { c.set_geometry(c.origin(), dimension_of(v, "SIZE")); }
Usual control_text_colour(const Control& c) { return colour_usual(c.text_colour()); }
void set_control_text_colour(Control& c, const Usual& v) { c.set_text_colour(colour_arg(v, "TEXTCOLOR")); }
Usual control_background(const Control& c) { return colour_usual(c.background_colour()); }
void set_control_background(Control& c, const Usual& v) { c.set_background_colour(colour_arg(v, "BACKGROUND")); }

bool fill_using(Control& c, const Usual& source, const Usual& text_field, const Usual& value_field) {
  need_items(c, "FILLUSING");
  std::vector<std::pair<std::string, Usual>> items;
  if (source.is_array()) {
    for (const Usual& e : source.as_array().items()) {
      if (e.is_array()) {
        const Array& p = e.as_array();
        if (p.empty()) continue;
        // {text}: the text is the value too; {text, value}: the pair.
        items.emplace_back(item_text(p[1]), p.size() >= 2 ? p[2] : p[1]);
      } else if (!e.is_nil()) {
        items.emplace_back(item_text(e), e);
      }
    }
  } else if (source.is_object()) {
    if (text_field.is_nil()) throw std::invalid_argument("FILLUSING from a server needs the field to show");
    rt::Object& server = *source.as_object();
    const Usual& value_of = value_field.is_nil() ? text_field : value_field;
    server.send(Symbol("GOTOP"));
    while (!server.get(Symbol("EOF")).as_logic()) {
      items.emplace_back(item_text(field_of(server, text_field)), field_of(server, value_of));
      server.send(Symbol("SKIP"), {Usual(1L)});
    }
  } else if (!source.is_nil()) {
    throw std::invalid_argument("FILLUSING needs an array or a server");
  }

  const Usual kept = c.value();
  c.clear_items();
  int chosen = -1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    c.add_item(items[i].first, items[i].second);
    if (chosen < 0 && !kept.is_nil() && !(kept.is_string() && kept.str().empty()) &&
        rt::same_value(items[i].second, kept))
      chosen = static_cast<int>(i);
  }
  c.set_selection(chosen);
  return !items.empty();
}

void add_item_at(Control& c, const Usual& text, const Usual& position, const Usual& value) {
  need_items(c, "ADDITEM");
  const long pos = position.is_number() ? position.as_long() : 0;
  const long count = static_cast<long>(c.items().size());
  if (pos <= 0 || pos > count) {
    c.add_item(item_text(text), value);
    return;
  }
  // Rebuild the list with the new item in its place; the chosen item stays.
  std::vector<gui::ListItem> items = c.items();
  const int chosen = c.selection();
  items.insert(items.begin() + (pos - 1), gui::ListItem{item_text(text), value});
  c.clear_items();
  for (const auto& it : items) c.add_item(it.text, it.value);
  if (chosen >= 0) c.set_selection(chosen >= pos - 1 ? chosen + 1 : chosen);
}

long current_item_no(const Control& c) { return c.selection() < 0 ? 0 : c.selection() + 1; }

void set_current_item_no(Control& c, long n) {
  need_items(c, "CURRENTITEMNO");
  c.set_selection(n >= 1 && n <= static_cast<long>(c.items().size()) ? static_cast<int>(n - 1) : -1);
}

void register_control_services() {
  const rt::ClassInfo& k = Control::klass();
  k.add_method("FILLUSING", [](rt::Object& o, Args a) {
    return Usual(fill_using(control(o), arg(a, 0), arg(a, 1), arg(a, 2)));
  });
  k.add_method("ADDITEM", [](rt::Object& o, Args a) {
    add_item_at(control(o), arg(a, 0), arg(a, 1), arg(a, 2));
    return Usual(static_cast<long>(control(o).items().size()));
  });
  k.add_method("CLEAR", [](rt::Object& o, Args) {
    Control& c = control(o);
    if (holds_items(c)) {
      c.clear_items();
      c.set_selection(-1);
    } else {
      c.set_value(c.value().is_string() ? Usual("") : Usual());
    }
    return Usual(true);
  });
  k.add_method("ITEMCOUNT", [](rt::Object& o, Args) {
    return Usual(static_cast<long>(control(o).items().size()));
  });
  // Without an argument the chosen item's number; with one it chooses.
  k.add_method("CURRENTITEMNO", [](rt::Object& o, Args a) {
    if (!a.empty()) set_current_item_no(control(o), a[0].is_number() ? a[0].as_long() : 0);
    return Usual(current_item_no(control(o)));
  });
  k.add_method("SHOW", [](rt::Object& o, Args) {
    control(o).set_visible(true);
    return Usual();
  });
  k.add_method("HIDE", [](rt::Object& o, Args) {
    control(o).set_visible(false);
    return Usual();
  });
  k.add_method("ISVISIBLE", [](rt::Object& o, Args) { return Usual(control(o).visible()); });
  // Read without an argument; with one, set and answer the new reading.
  k.add_method("ORIGIN", [](rt::Object& o, Args a) {
    if (!a.empty()) set_control_origin(control(o), a[0]);
    return control_origin(control(o));
  });
  k.add_method("SIZE", [](rt::Object& o, Args a) {
    if (!a.empty()) set_control_size(control(o), a[0]);
    return control_size(control(o));
  });
  k.add_method("TEXTCOLOR", [](rt::Object& o, Args a) {
    if (!a.empty()) set_control_text_colour(control(o), a[0]);
    return control_text_colour(control(o));
  });
  k.add_method("BACKGROUND", [](rt::Object& o, Args a) {
    if (!a.empty()) set_control_background(control(o), a[0]);
    return control_background(control(o));
  });
  k.add_method("TEXTLIMIT", [](rt::Object& o, Args a) {
    Control& c = control(o);
    auto* edit = dynamic_cast<TBSINGLELINEEDIT*>(&c);
    auto* combo = dynamic_cast<TBCOMBOBOX*>(&c);
    if (!edit && !combo)
      throw std::invalid_argument("TEXTLIMIT needs an edit or combo box, not " + c.name().name());
    if (!a.empty()) {
      const int n = std::max(0, int_of(a[0], "TEXTLIMIT"));
      if (edit) edit->TEXTLIMIT(n);
      else combo->TEXTLIMIT(n);
    }
    return Usual(edit ? edit->TEXTLIMIT() : combo->TEXTLIMIT());
  });

  // Windows (parameter windows and the rest) answer ORIGIN and SIZE too.
  const rt::ClassInfo& w = gui::Window::klass();
  w.add_method("ORIGIN", [](rt::Object& o, Args a) {
    auto& win = static_cast<gui::Window&>(o);
    if (!a.empty()) win.set_geometry(point_of(a[0], "ORIGIN"), win.size());
    return Usual(Ref<rt::Object>(rt::make_ref<POINT>(win.origin())));
  });
  w.add_method("SIZE", [](rt::Object& o, Args a) {
    auto& win = static_cast<gui::Window&>(o);
    if (!a.empty()) win.set_geometry(win.origin(), dimension_of(a[0], "SIZE"));
    return Usual(Ref<rt::Object>(rt::make_ref<DIMENSION>(win.size())));
  });

  gui::Menu::klass().add_method("ISVISIBLE", [](rt::Object& o, Args a) {
    const Usual id = arg(a, 0);
    if (!id.is_number()) return Usual(false);
    return Usual(static_cast<gui::Menu&>(o).item(static_cast<int>(id.as_long())) != nullptr);
  });

  // Classes built in C++ by their users that stored text and type checks
  // still find by name.
  for (const rt::ClassInfo* c : {&TBBROWSER::klass(), &BARRAYSERVER::klass(), &QUESTIONBOX::klass(),
                                 &POINT::klass(), &DIMENSION::klass()})
    rt::register_class(*c);
}

}  // namespace quim::ui
