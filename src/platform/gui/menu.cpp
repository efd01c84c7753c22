#include "platform/gui/menu.h"

#include <cctype>
#include <stdexcept>

namespace quim::gui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

char mnemonic(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;  // "&&" is a literal ampersand
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

std::string caption_text(std::string_view caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

namespace {
Menu& as_menu(rt::Object& o) { return static_cast<Menu&>(o); }
Toolbar& as_toolbar(rt::Object& o) { return static_cast<Toolbar&>(o); }
int int_arg(std::span<const Usual> a, std::size_t i) {
  if (i >= a.size() || !a[i].is_number()) throw std::invalid_argument("a menu item id must be a number");
  return static_cast<int>(a[i].as_long());
}
Symbol sym_arg(std::span<const Usual> a, std::size_t i) {
  if (i >= a.size()) return {};
  if (a[i].is_symbol()) return a[i].as_symbol();
  if (a[i].is_string()) return Symbol(a[i].str());
  return {};
}
}  // namespace

Menu::~Menu() = default;

const rt::ClassInfo& Menu::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("MENU")
          .factory([] { return Ref<rt::Object>(rt::make_ref<Menu>()); })
          .method("ENABLEITEM",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(as_menu(o).enable_item(int_arg(a, 0)));
                  })
          .method("DISABLEITEM",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(as_menu(o).disable_item(int_arg(a, 0)));
                  })
          .method("CHECKITEM",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(as_menu(o).check_item(int_arg(a, 0)));
                  })
          .method("UNCHECKITEM",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(as_menu(o).uncheck_item(int_arg(a, 0)));
                  })
          .method("DELETEITEM",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(as_menu(o).delete_item(int_arg(a, 0)));
                  })
          .method("GETITEMSTATE",
                  [](rt::Object& o, std::span<const Usual> a) {
                    // -1 when there is no such item, as the platform answers.
                    const MenuItem* it = as_menu(o).item(int_arg(a, 0));
                    if (!it) return Usual(-1L);
                    return Usual(static_cast<long>((it->enabled ? 0 : 3) | (it->checked ? 8 : 0)));
                  })
          .method("SETCAPTION", [](rt::Object& o, std::span<const Usual> a) {
            if (a.size() < 2) throw std::invalid_argument("SETCAPTION needs an id and a caption");
            return Usual(as_menu(o).set_caption(int_arg(a, 0), a[1].as_string()));
          });
  return c;
}

void Menu::changed() {
  const Menu* top = this;
  while (top->parent_) top = top->parent_;
  if (Window* w = top->owner_.lock()) w->notify(ChangeKind::Menu);
}

MenuItem& Menu::append(int id, Symbol name, std::string_view caption, std::string_view description) {
  MenuItem it;
  it.id = id;
  it.name = name;
  it.caption = caption;
  it.description = description;
  return insert(items_.size(), std::move(it));
}

MenuItem& Menu::append_separator() {
  MenuItem it;
  it.separator = true;
  return insert(items_.size(), std::move(it));
}

MenuItem& Menu::append_submenu(Ref<Menu> sub, std::string_view caption, int id, Symbol name) {
  if (!sub) throw std::invalid_argument("append_submenu: no menu");
  MenuItem it;
  it.id = id;
  it.name = name;
  it.caption = caption;
  it.submenu = std::move(sub);
  return insert(items_.size(), std::move(it));
}

MenuItem& Menu::insert(std::size_t pos, MenuItem item) {
  if (item.submenu) {
    for (const Menu* m = this; m; m = m->parent_)
      if (m == item.submenu.get()) throw std::invalid_argument("a menu cannot open itself");
    item.submenu->parent_ = this;
  }
  pos = std::min(pos, items_.size());
  auto it = items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos),
                          std::make_unique<MenuItem>(std::move(item)));
  changed();
  return **it;
}

bool Menu::remove_if_first(int id) {
  for (auto it = items_.begin(); it != items_.end(); ++it) {
    if ((*it)->id == id && !(*it)->separator) {
      if ((*it)->submenu) (*it)->submenu->parent_ = nullptr;
      items_.erase(it);
      return true;
    }
    if ((*it)->submenu && (*it)->submenu->remove_if_first(id)) return true;
  }
  return false;
}

bool Menu::delete_item(int id) {
  if (!remove_if_first(id)) return false;
  changed();
  return true;
}

void Menu::clear() {
  for (auto& it : items_)
    if (it->submenu) it->submenu->parent_ = nullptr;
  items_.clear();
  changed();
}

Menu* Menu::submenu_at(std::size_t pos) const {
  MenuItem* it = at(pos);
  return it ? it->submenu.get() : nullptr;
}

MenuItem* Menu::find(const std::function<bool(const MenuItem&)>& pred) const {
  for (auto& it : items_) {
    if (!it->separator && pred(*it)) return it.get();
    if (it->submenu)
      if (MenuItem* found = it->submenu->find(pred)) return found;
  }
  return nullptr;
}

MenuItem* Menu::item(int id) const {
  return find([id](const MenuItem& m) { return m.id == id; });
}

MenuItem* Menu::item(Symbol name) const {
  if (name.empty()) return nullptr;
  return find([name](const MenuItem& m) { return m.name == name; });
}

MenuItem* Menu::item_by_mnemonic(char letter) const {
  const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (auto& it : items_)
    if (!it->separator && it->enabled && mnemonic(it->caption) == want) return it.get();
  return nullptr;
}

bool Menu::enable_item(int id, bool on) {
  MenuItem* it = item(id);
  if (!it) return false;
  if (it->enabled != on) {
    it->enabled = on;
    changed();
  }
  return true;
}

bool Menu::check_item(int id, bool on) {
  MenuItem* it = item(id);
  if (!it) return false;
  if (it->checked != on) {
    it->checked = on;
    changed();
  }
  return true;
}

bool Menu::set_caption(int id, std::string_view caption) {
  MenuItem* it = item(id);
  if (!it) return false;
  it->caption = caption;
  changed();
  return true;
}

bool Menu::is_enabled(int id) const {
  const MenuItem* it = item(id);
  return it && it->enabled;
}

bool Menu::is_checked(int id) const {
  const MenuItem* it = item(id);
  return it && it->checked;
}

bool Menu::enable_item(Symbol name, bool on) {
  MenuItem* it = item(name);
  if (!it) return false;
  if (it->enabled != on) {
    it->enabled = on;
    changed();
  }
  return true;
}

bool Menu::check_item(Symbol name, bool on) {
  MenuItem* it = item(name);
  if (!it) return false;
  if (it->checked != on) {
    it->checked = on;
    changed();
  }
  return true;
}

Window* Menu::owner() const {
  const Menu* top = this;
  while (top->parent_) top = top->parent_;
  return top->owner_.lock();
}

void Menu::set_owner(Window* w) { owner_ = WeakWindow(w); }

namespace {
// An item can be chosen only when it and every pull-down above it are enabled.
bool reachable(const Menu& m, const MenuItem& target) {
  for (auto& it : m.items()) {
    if (it.get() == &target) return true;
    if (it->submenu && it->enabled && reachable(*it->submenu, target)) return true;
  }
  return false;
}
}  // namespace

bool Menu::choose(int id) {
  MenuItem* it = item(id);
  return it && choose_item(*it);
}

bool Menu::choose(Symbol name) {
  MenuItem* it = item(name);
  return it && choose_item(*it);
}

bool Menu::choose_item(MenuItem& it) {
  if (!it.enabled || it.separator || it.submenu) return false;
  const Menu* top = this;
  while (top->parent_) top = top->parent_;
  if (!reachable(*top, it)) return false;
  if (!owner()) return false;
  const Symbol name = it.name;  // the item may go while the command runs
  const int id = it.id;
  return const_cast<Menu*>(top)->deliver(name, id);
}

bool Menu::deliver(Symbol name, int id) {
  Window* w = owner();
  return w && w->command(name, id);
}

// ---- Toolbar ----------------------------------------------------------------

const rt::ClassInfo& Toolbar::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TOOLBAR")
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<Toolbar>()); })
                                     .method("ENABLEITEM",
                                             [](rt::Object& o, std::span<const Usual> a) {
                                               return Usual(as_toolbar(o).enable(sym_arg(a, 0)));
                                             })
                                     .method("DISABLEITEM",
                                             [](rt::Object& o, std::span<const Usual> a) {
                                               return Usual(as_toolbar(o).disable(sym_arg(a, 0)));
                                             })
                                     .method("ISENABLED", [](rt::Object& o, std::span<const Usual> a) {
                                       return Usual(as_toolbar(o).is_enabled(sym_arg(a, 0)));
                                     });
  return c;
}

void Toolbar::changed() {
  if (Window* w = owner_.lock()) w->notify(ChangeKind::Toolbar);
}

ToolbarButton& Toolbar::append(Symbol name, std::string_view caption, std::string_view bitmap,
                               std::string_view tooltip, int id) {
  ToolbarButton b;
  b.id = id;
  b.name = name;
  b.caption = caption;
  b.bitmap = bitmap;
  b.tooltip = tooltip.empty() ? caption_text(caption) : std::string(tooltip);
  buttons_.push_back(std::move(b));
  changed();
  return buttons_.back();
}

ToolbarButton& Toolbar::append_separator() {
  ToolbarButton b;
  b.separator = true;
  b.enabled = false;
  buttons_.push_back(std::move(b));
  changed();
  return buttons_.back();
}

void Toolbar::clear() {
  buttons_.clear();
  changed();
}

const ToolbarButton* Toolbar::button(Symbol name) const {
  for (auto& b : buttons_)
    if (!b.separator && b.name == name) return &b;
  return nullptr;
}

bool Toolbar::enable(Symbol name, bool on) {
  for (auto& b : buttons_)
    if (!b.separator && b.name == name) {
      if (b.enabled != on) {
        b.enabled = on;
        changed();
      }
      return true;
    }
  return false;
}

bool Toolbar::is_enabled(Symbol name) const {
  const ToolbarButton* b = button(name);
  return b && b->enabled;
}

bool Toolbar::press(Symbol name) {
  const ToolbarButton* b = button(name);
  if (!b || !b->enabled) return false;
  Window* w = owner();
  if (!w) return false;
  const int id = b->id;  // the button may go while the command runs
  return w->command(name, id);
}

}  // namespace quim::gui
