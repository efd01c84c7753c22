#include "app/selectionlist.h"

#include <vector>

namespace quim::app {

using rt::Symbol;
using rt::Usual;

SELECTIONLISTBOX::SELECTIONLISTBOX(std::string_view name) : ui::TEXTCONTROL(gui::ControlKind::ListBox, name) {}

rt::Ref<SELECTIONLISTBOX> SELECTIONLISTBOX::make(gui::Window& owner, std::string_view name, gui::Point origin,
                                                 gui::Dimension size) {
  auto box = rt::make_ref<SELECTIONLISTBOX>(name);
  box->set_geometry(origin, size);
  owner.add_control(box);
  box->INITIALSELECTED = false;
  box->LSENDSELECTITEM = owner.has_method(Symbol("SELECTITEM"));
  box->LSENDDESELECTITEM = owner.has_method(Symbol("DESELECTITEM"));
  box->LSENDCHANGESELECTED = owner.has_method(Symbol("CHANGESELECTED"));
  return box;
}

void SELECTIONLISTBOX::replace_text(int index, std::string text) {
  // The model appends only: the list is rebuilt with the one entry changed
  // (its value kept) and the current item kept.
  std::vector<gui::ListItem> items = this->items();
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
  items[static_cast<std::size_t>(index)].text = std::move(text);
  const int current = selection();
  clear_items();
  for (const auto& it : items) add_item(it.text, it.value);
  set_selection(current);
}

void SELECTIONLISTBOX::ADDITEM(std::string_view label, int position, Usual value) {
  const std::string text = (INITIALSELECTED ? SELECTIONCHR : std::string(" ")) + std::string(label);
  std::vector<gui::ListItem> items = this->items();
  const std::size_t at = position <= 0 || static_cast<std::size_t>(position) > items.size()
                             ? items.size()
                             : static_cast<std::size_t>(position - 1);
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), gui::ListItem{text, std::move(value)});
  const int current = selection();
  clear_items();
  for (const auto& it : items) add_item(it.text, it.value);
  set_selection(current >= 0 && static_cast<std::size_t>(current) >= at ? current + 1 : current);
}

void SELECTIONLISTBOX::SETITEM(std::string_view text, int item, Usual value) {
  const int i = index_of(item);
  std::vector<gui::ListItem> items = this->items();
  if (i < 0 || static_cast<std::size_t>(i) >= items.size()) return;
  items[static_cast<std::size_t>(i)] = gui::ListItem{std::string(text), std::move(value)};
  const int current = selection();
  clear_items();
  for (const auto& it : items) add_item(it.text, it.value);
  set_selection(current);
}

bool SELECTIONLISTBOX::ISSELECTEDCHR(int item) const {
  const int i = index_of(item);
  if (i < 0 || static_cast<std::size_t>(i) >= items().size()) return false;
  const std::string& t = items()[static_cast<std::size_t>(i)].text;
  return !t.empty() && t.compare(0, SELECTIONCHR.size(), SELECTIONCHR) == 0;
}

void SELECTIONLISTBOX::SELECTITEM(int item) {
  rt::Ref<rt::Object> keep(this);
  const int i = item - 1;
  const bool known = i >= 0 && static_cast<std::size_t>(i) < items().size();
  if (known && !ISSELECTEDCHR(item)) {
    set_selection(i);
    const std::string& t = items()[static_cast<std::size_t>(i)].text;
    replace_text(i, SELECTIONCHR + (t.empty() ? std::string() : t.substr(1)));
    if (LSENDSELECTITEM && owner())
      owner()->send(Symbol("SELECTITEM"), {Usual(static_cast<std::int64_t>(item)), Usual(rt::Ref<rt::Object>(this))});
  }
  if (known) set_selection(i);
}

void SELECTIONLISTBOX::DESELECTITEM(int item) {
  rt::Ref<rt::Object> keep(this);
  const int i = item - 1;
  const bool known = i >= 0 && static_cast<std::size_t>(i) < items().size();
  if (known && ISSELECTEDCHR(item)) {
    set_selection(i);
    const std::string& t = items()[static_cast<std::size_t>(i)].text;
    replace_text(i, " " + (t.empty() ? std::string() : t.substr(1)));
    if (LSENDDESELECTITEM && owner())
      owner()->send(Symbol("DESELECTITEM"),
                    {Usual(static_cast<std::int64_t>(item)), Usual(rt::Ref<rt::Object>(this))});
  }
  // A single-choice list keeps its current row: unticking is not leaving it.
}

void SELECTIONLISTBOX::CHANGESELECTED(const Usual& range, bool select) {
  if (LSENDCHANGESELECTED && owner()) owner()->send(Symbol("CHANGESELECTED"), {range, Usual(select)});
}

void SELECTIONLISTBOX::toggle_current() {
  const int item = CURRENTITEMNO();
  if (item <= 0) return;
  if (ISSELECTEDCHR(item))
    DESELECTITEM(item);
  else
    SELECTITEM(item);
}

void SELECTIONLISTBOX::KEYUP(int key) {
  if (key == 13 || key == 32) toggle_current();
}

void SELECTIONLISTBOX::MOUSEBUTTONUP(gui::MouseButton b) {
  if (b == gui::MouseButton::Left) toggle_current();
}

void SELECTIONLISTBOX::MOUSEBUTTONDOUBLECLICK(gui::MouseButton b) {
  if (b == gui::MouseButton::Left) toggle_current();
}

void SELECTIONLISTBOX::rule_key_up(const gui::Event& e) { KEYUP(e.key); }

void SELECTIONLISTBOX::rule_mouse_down(const gui::Event& e) {
  // A press ends in its release at once in the model: the click toggles.
  // The second press of a double click toggles as a double click and then
  // ends in a release of its own, so a double click, like a click, leaves
  // the item toggled.
  if (e.kind == gui::EventKind::MouseDoubleClick) MOUSEBUTTONDOUBLECLICK(e.button);
  MOUSEBUTTONUP(e.button);
}

const rt::ClassInfo& SELECTIONLISTBOX::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SELECTIONLISTBOX& { return static_cast<SELECTIONLISTBOX&>(o); };
  auto num = [](Args a, std::size_t i) -> int {
    return i < a.size() && a[i].is_number() ? static_cast<int>(a[i].as_double()) : 0;
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("SELECTIONLISTBOX", &ui::TEXTCONTROL::klass())
          .method("ADDITEM",
                  [self, num](rt::Object& o, Args a) {
                    self(o).ADDITEM(!a.empty() && a[0].is_string() ? a[0].str() : "", num(a, 1),
                                    a.size() > 2 ? a[2] : Usual());
                    return Usual(true);
                  })
          .method("SETITEM",
                  [self, num](rt::Object& o, Args a) {
                    self(o).SETITEM(!a.empty() && a[0].is_string() ? a[0].str() : "", num(a, 1),
                                    a.size() > 2 ? a[2] : Usual());
                    return Usual(true);
                  })
          .method("ISSELECTEDCHR", [self, num](rt::Object& o, Args a) { return Usual(self(o).ISSELECTEDCHR(num(a, 0))); })
          .method("SELECTITEM",
                  [self, num](rt::Object& o, Args a) {
                    self(o).SELECTITEM(num(a, 0));
                    return Usual(true);
                  })
          .method("DESELECTITEM",
                  [self, num](rt::Object& o, Args a) {
                    self(o).DESELECTITEM(num(a, 0));
                    return Usual(true);
                  })
          .method("CHANGESELECTED",
                  [self](rt::Object& o, Args a) {
                    const Usual range = a.empty() ? Usual() : a[0];
                    self(o).CHANGESELECTED(range, a.size() > 1 && a[1].is_logic() && a[1].as_logic());
                    return Usual(true);
                  })
          .ivar(
              "CURRENTITEMNO", [self](rt::Object& o) { return Usual(static_cast<std::int64_t>(self(o).CURRENTITEMNO())); },
              [self](rt::Object& o, const Usual& v) {
                if (v.is_number()) self(o).CURRENTITEMNO(static_cast<int>(v.as_double()));
              })
          .ivar(
              "INITIALSELECTED", [self](rt::Object& o) { return Usual(self(o).INITIALSELECTED); },
              [self](rt::Object& o, const Usual& v) { self(o).INITIALSELECTED = v.is_logic() && v.as_logic(); })
          .access("SELECTIONCHR", [self](rt::Object& o) { return Usual(self(o).SELECTIONCHR); });
  return c;
}

void register_selection_list_class() { rt::register_class(SELECTIONLISTBOX::klass()); }

}  // namespace quim::app
