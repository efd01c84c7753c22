#include "platform/gui/driver.h"

#include <stdexcept>

namespace quim::gui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

std::string Driver::shown(const Usual& v) {
  if (v.is_nil()) return {};
  if (v.is_string()) return v.str();
  if (v.is_logic()) return v.as_logic() ? "T" : "F";
  return v.to_text();
}

Control& Driver::control(std::string_view name) const {
  Control* c = w_->control(Symbol(name));
  if (!c)
    throw std::out_of_range("no control named " + std::string(name) + " on window \"" + w_->caption() + "\"");
  return *c;
}

Driver& Driver::type(std::string_view name, std::string_view text) {
  w_->type_text(control(name), text);
  return *this;
}

Driver& Driver::set_value(std::string_view name, const Usual& v) {
  Control& c = control(name);
  switch (c.kind()) {
    case ControlKind::Edit:
    case ControlKind::MultiLineEdit:
    case ControlKind::ButtonEdit:
    case ControlKind::RichEdit:
      w_->type_text(c, v.is_string() ? v.as_string() : std::string_view(shown(v)));
      break;
    case ControlKind::CheckBox:
      if (c.value().is_logic() && v.is_logic() && c.value().as_logic() != v.as_logic()) {
        c.set_value(v);
        w_->click(c);
      }
      break;
    case ControlKind::ListBox:
    case ControlKind::ComboBox: {
      const std::string want = shown(v);
      for (std::size_t i = 0; i < c.items().size(); ++i)
        if (c.items()[i].text == want) {
          w_->select(c, static_cast<int>(i));
          return *this;
        }
      if (c.kind() == ControlKind::ComboBox) {
        w_->type_text(c, want);
        break;
      }
      throw std::out_of_range("list " + std::string(name) + " has no item \"" + want + "\"");
    }
    default:
      c.set_value(v);
      break;
  }
  return *this;
}

Driver& Driver::key(int vk, unsigned modifiers) {
  Ref<Window> keep = w_;
  w_->key_down(vk, modifiers);
  if (!w_->destroyed()) w_->key_up(vk, modifiers);
  return *this;
}

Driver& Driver::chars(std::string_view text) {
  Ref<Window> keep = w_;
  for (char ch : text) {
    if (w_->destroyed()) break;
    w_->key_char(ch);
  }
  return *this;
}

Driver& Driver::click(std::string_view name) {
  w_->click(control(name));
  return *this;
}

Driver& Driver::focus(std::string_view name) {
  Ref<Window> keep = w_;
  w_->set_focus(&control(name));
  w_->drain_posted();
  return *this;
}

Driver& Driver::select(std::string_view name, int index) {
  w_->select(control(name), index);
  return *this;
}

Driver& Driver::right_click(std::string_view name) {
  Control& c = control(name);
  w_->mouse_down(&c, 1, 1, MouseButton::Right);
  return *this;
}

MenuItem* Driver::find_item(std::string_view command, Menu** where) const {
  const Symbol s(command);
  std::vector<Menu*> menus;
  if (w_->menu()) menus.push_back(w_->menu().get());
  if (w_->context_menu()) menus.push_back(w_->context_menu().get());
  for (auto& c : w_->controls())
    if (c->context_menu()) menus.push_back(c->context_menu().get());
  for (Menu* m : menus)
    if (MenuItem* it = m->item(s)) {
      if (where) *where = m;
      return it;
    }
  return nullptr;
}

bool Driver::choose(std::string_view command) {
  Menu* m = nullptr;
  if (find_item(command, &m)) return m->choose(Symbol(command));
  if (w_->toolbar() && w_->toolbar()->button(Symbol(command))) return w_->toolbar()->press(Symbol(command));
  throw std::out_of_range("no menu or toolbar of window \"" + w_->caption() + "\" has the command " +
                          std::string(command));
}

std::string Driver::text(std::string_view name) const { return shown(control(name).value()); }
Usual Driver::value(std::string_view name) const { return control(name).value(); }
std::string Driver::caption(std::string_view name) const { return control(name).caption(); }

std::string Driver::focus() const {
  Control* c = w_->focused();
  return c ? c->name().name() : std::string();
}

bool Driver::enabled(std::string_view name) const { return control(name).enabled(); }
bool Driver::visible(std::string_view name) const { return control(name).visible(); }
Point Driver::origin(std::string_view name) const { return control(name).origin(); }
Dimension Driver::size(std::string_view name) const { return control(name).size(); }

std::vector<std::vector<std::string>> Driver::grid_rows(std::string_view name) const {
  const Grid& g = control_as<Grid>(name);
  std::vector<std::vector<std::string>> out;
  for (const Grid::Row& r : g.rows()) {
    std::vector<std::string> cells;
    for (const Usual& v : r.cells) cells.push_back(shown(v));
    out.push_back(std::move(cells));
  }
  return out;
}

bool Driver::menu_enabled(std::string_view command) const {
  MenuItem* it = find_item(command, nullptr);
  if (!it)
    throw std::out_of_range("no menu of window \"" + w_->caption() + "\" has the command " +
                            std::string(command));
  return it->enabled;
}

bool Driver::menu_checked(std::string_view command) const {
  MenuItem* it = find_item(command, nullptr);
  if (!it)
    throw std::out_of_range("no menu of window \"" + w_->caption() + "\" has the command " +
                            std::string(command));
  return it->checked;
}

}  // namespace quim::gui
