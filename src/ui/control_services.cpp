#include "ui/control_services.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/gui/menu.h"
#include "platform/runtime/object.h"
#include "ui/arrayserver.h"
#include "ui/grid.h"
#include "ui/msgbox.h"

namespace quim::ui {

using gui::Control;
using gui::ControlKind;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;
Usual arg(Args a, std::size_t i) { return i < a.size() ? a[i] : Usual(); }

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

}  // namespace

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

  gui::Menu::klass().add_method("ISVISIBLE", [](rt::Object& o, Args a) {
    const Usual id = arg(a, 0);
    if (!id.is_number()) return Usual(false);
    return Usual(static_cast<gui::Menu&>(o).item(static_cast<int>(id.as_long())) != nullptr);
  });

  // Classes built in C++ by their users that stored text and type checks
  // still find by name.
  for (const rt::ClassInfo* c : {&TBBROWSER::klass(), &BARRAYSERVER::klass(), &QUESTIONBOX::klass()})
    rt::register_class(*c);
}

}  // namespace quim::ui
