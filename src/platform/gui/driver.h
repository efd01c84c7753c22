// Drives a window as a user would and reads back what it shows, by control
// and command names: the test side of the scripted host. Every name that
// does not exist is a test error (std::out_of_range naming it), never a
// silent no-op.
//
//   ScriptedHost h;  HostGuard g(h);
//   Driver d(*form);
//   d.type("CODE", "XX").key(vk::TAB);
//   EXPECT_EQ(d.focus(), "CODE");
//   d.choose("TBCANCEL");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/controls.h"
#include "platform/gui/menu.h"
#include "platform/gui/window.h"

namespace quim::gui {

class Driver {
 public:
  explicit Driver(Window& w) : w_(rt::Ref<Window>(&w)) {}
  Window& window() const { return *w_; }

  Control& control(std::string_view name) const;
  template <class T>
  T& control_as(std::string_view name) const {
    T* t = dynamic_cast<T*>(&control(name));
    if (!t) throw std::out_of_range("control " + std::string(name) + " is not of the kind asked for");
    return *t;
  }

  // Input. Each runs the window's events as the user's action would.
  // Types a whole value into an edit (focus, value, edit change).
  Driver& type(std::string_view name, std::string_view text);
  // Sets a value: typed into text controls, a check box clicked when it has
  // to change, a list or combo item selected by its text, else stored as is.
  Driver& set_value(std::string_view name, const rt::Usual& v);
  // Presses and releases a key at the focused control.
  Driver& key(int vk, unsigned modifiers = ModNone);
  // Types characters at the focused control as Char events.
  Driver& chars(std::string_view text);
  Driver& click(std::string_view name);
  Driver& focus(std::string_view name);
  Driver& select(std::string_view name, int index);
  Driver& right_click(std::string_view name);
  // Chooses a command by name: from the menu bar, else the window's or a
  // control's context menu, else the toolbar. Returns whether it was taken;
  // throws when no menu or toolbar of the window has it.
  bool choose(std::string_view command);

  // Read-back.
  std::string text(std::string_view name) const;  // the value as shown
  rt::Usual value(std::string_view name) const;
  std::string caption(std::string_view name) const;
  std::string focus() const;  // name of the focused control; empty when none
  bool enabled(std::string_view name) const;
  bool visible(std::string_view name) const;
  Point origin(std::string_view name) const;
  Dimension size(std::string_view name) const;
  // The grid's shown rows as texts, top row first.
  std::vector<std::vector<std::string>> grid_rows(std::string_view name) const;
  // State of a command in the menu bar, else in the context menus; throws
  // when none has it.
  bool menu_enabled(std::string_view command) const;
  bool menu_checked(std::string_view command) const;

  // A value as a control shows it.
  static std::string shown(const rt::Usual& v);

 private:
  MenuItem* find_item(std::string_view command, Menu** where) const;
  rt::Ref<Window> w_;
};

}  // namespace quim::gui
