// Menus and toolbars of the window model.
//
// A menu is a list of items; an item has a numeric id, a command name, a
// caption whose "&" marks the mnemonic letter ("&&" is a plain "&"), an
// optional status text, a check mark, an enabled state, and may open a
// sub-menu or be a separator. One Menu class serves menu bars (its items are
// the pull-downs), pull-downs and context menus. Choosing an item sends its
// command name to the window that owns the menu, which runs its method of
// that name when it has one.
//
// A toolbar is a row of buttons, each with a command name, a caption, the
// name of its bitmap, a tooltip and an enabled state; pressing one sends its
// command like a menu item.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"

namespace quim::gui {

struct MenuItem {
  int id = 0;
  rt::Symbol name;          // the command sent when the item is chosen
  std::string caption;      // with "&" before the mnemonic letter
  std::string description;  // status-bar text while highlighted
  bool enabled = true;
  bool checked = false;
  bool separator = false;
  std::string check_bitmap;  // picture drawn as the check mark; empty: the standard one
  rt::Ref<Menu> submenu;     // a pull-down or sub-menu opened by the item
};

// The mnemonic letter of a caption (upper-cased), or 0 when it has none.
char mnemonic(std::string_view caption);
// The caption as shown, without the "&" marks.
std::string caption_text(std::string_view caption);

class Menu : public rt::Object {
 public:
  Menu() = default;
  ~Menu() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Building. Each returns the new item; ids need not be unique across
  // separators (id 0), but lookups by id find the first.
  MenuItem& append(int id, rt::Symbol name, std::string_view caption, std::string_view description = {});
  MenuItem& append_separator();
  // A pull-down or sub-menu entry opening `sub`.
  MenuItem& append_submenu(rt::Ref<Menu> sub, std::string_view caption, int id = 0, rt::Symbol name = {});
  // Inserts before position `pos` (0-based); at the end when past it.
  MenuItem& insert(std::size_t pos, MenuItem item);
  // Removes the first item with that id, searching sub-menus; false when none.
  bool delete_item(int id);
  void clear();

  // The items of this level in order.
  const std::vector<std::unique_ptr<MenuItem>>& items() const { return items_; }
  std::size_t count() const { return items_.size(); }
  MenuItem* at(std::size_t pos) const { return pos < items_.size() ? items_[pos].get() : nullptr; }
  // The sub-menu at a position of this level; null when that entry has none.
  Menu* submenu_at(std::size_t pos) const;

  // Lookups search this menu and its sub-menus depth-first and answer the
  // first match; null when none.
  MenuItem* item(int id) const;
  MenuItem* item(rt::Symbol name) const;
  // The item whose mnemonic is `letter` on this level (enabled items only).
  MenuItem* item_by_mnemonic(char letter) const;

  // State by id; each answers false (and changes nothing) for an unknown id.
  bool enable_item(int id, bool on = true);
  bool disable_item(int id) { return enable_item(id, false); }
  bool check_item(int id, bool on = true);
  bool uncheck_item(int id) { return check_item(id, false); }
  bool set_caption(int id, std::string_view caption);
  bool is_enabled(int id) const;
  bool is_checked(int id) const;
  // The same by command name.
  bool enable_item(rt::Symbol name, bool on = true);
  bool check_item(rt::Symbol name, bool on = true);

  // The window whose methods the commands run: the window the menu is
  // installed on (as menu bar or context menu), or that of the control
  // holding it. Sub-menus answer their top menu's window.
  Window* owner() const;
  void set_owner(Window* w);

  // Chooses an item as the user would: nothing for an unknown, disabled,
  // separator or pull-down item; otherwise the command goes to the owner.
  // Returns whether the command was sent and taken.
  bool choose(int id);
  bool choose(rt::Symbol name);

 protected:
  // Sends a chosen item's command on: to the owner window by default. A
  // menu that belongs to one control (a grid's own menu) may hand its
  // commands to that control instead. Returns whether a handler took it.
  virtual bool deliver(rt::Symbol name, int id);

 private:
  friend class Window;
  void changed();
  bool choose_item(MenuItem& it);
  MenuItem* find(const std::function<bool(const MenuItem&)>& pred) const;
  bool remove_if_first(int id);

  std::vector<std::unique_ptr<MenuItem>> items_;
  WeakWindow owner_;
  Menu* parent_ = nullptr;  // the menu whose item opens this one
};

struct ToolbarButton {
  int id = 0;
  rt::Symbol name;  // the command sent when pressed
  std::string caption;
  std::string bitmap;  // name of the picture shown; empty: the caption only
  std::string tooltip;
  bool enabled = true;
  bool separator = false;
};

class Toolbar : public rt::Object {
 public:
  Toolbar() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  ToolbarButton& append(rt::Symbol name, std::string_view caption, std::string_view bitmap = {},
                        std::string_view tooltip = {}, int id = 0);
  ToolbarButton& append_separator();
  void clear();
  const std::vector<ToolbarButton>& buttons() const { return buttons_; }

  // Lookups and state by command name (first match); false for an unknown name.
  const ToolbarButton* button(rt::Symbol name) const;
  bool enable(rt::Symbol name, bool on = true);
  bool disable(rt::Symbol name) { return enable(name, false); }
  bool is_enabled(rt::Symbol name) const;

  Window* owner() const { return owner_.lock(); }
  void set_owner(Window* w) { owner_ = WeakWindow(w); }
  // Presses a button as the user would; nothing when it is disabled.
  bool press(rt::Symbol name);

 private:
  void changed();
  std::vector<ToolbarButton> buttons_;
  WeakWindow owner_;
};

}  // namespace quim::gui
