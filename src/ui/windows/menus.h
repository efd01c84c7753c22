// The framework's small menus. Four are context (right-click) menus that
// repeat the commands of a toolbar row, so every toolbar command can also be
// chosen from the menu: TBOK (entry form adding or modifying), TBDEL (entry
// form deleting), TBDETAIL (the detail grid of a master-detail form) and
// TBENTRY (the grid of a browse table). EMPTYENTRYMENU is the minimal menu
// bar of windows without a menu of their own.
//
// Each holds one pull-down whose items carry a fixed id, a caption and a
// command name; choosing an item sends the command to the window that owns
// the menu. The enable and disable methods are named like the toolbar
// switches of the windows that call them.
#pragma once

#include "platform/gui/menu.h"

namespace quim::ui {

// Builds the single pull-down of a menu and its items; used by the classes
// below.
class FrameworkMenu : public gui::Menu {
 protected:
  struct Item {
    int id;
    const char* caption;
    const char* command;
  };
  void build(int pulldown_id, const char* pulldown_name, const char* pulldown_caption,
             std::initializer_list<Item> items);
};

class TBOK : public FrameworkMenu {
 public:
  TBOK();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void DISABLECANCELBUTTON() { disable_item(22936); }
  void ENABLECANCELBUTTON() { enable_item(22936); }
  void DISABLEOKBUTTON() { disable_item(22935); }
  void ENABLEOKBUTTON() { enable_item(22935); }
};

class TBDEL : public FrameworkMenu {
 public:
  TBDEL();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void DISABLECANCELBUTTON() { disable_item(22274); }
  void ENABLECANCELBUTTON() { enable_item(22274); }
};

class TBDETAIL : public FrameworkMenu {
 public:
  TBDETAIL();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void DISABLEADDBUTTON() { disable_item(24422); }
  void ENABLEADDBUTTON() { enable_item(24422); }
  void DISABLEMODIFYBUTTON() { disable_item(24423); }
  void ENABLEMODIFYBUTTON() { enable_item(24423); }
  void DISABLEREMOVEBUTTON() { disable_item(24424); }
  void ENABLEREMOVEBUTTON() { enable_item(24424); }
  void DISABLESEARCHBUTTON() { disable_item(24425); }
  void ENABLESEARCHBUTTON() { enable_item(24425); }
};

// Search (3218) and Exit (3220) have no switch: they stay enabled whatever
// the browse table switches.
class TBENTRY : public FrameworkMenu {
 public:
  TBENTRY();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void DISABLEADDBUTTON() { disable_item(3212); }
  void ENABLEADDBUTTON() { enable_item(3212); }
  void DISABLEMODIFYBUTTON() { disable_item(3213); }
  void ENABLEMODIFYBUTTON() { enable_item(3213); }
  void DISABLEREMOVEBUTTON() { disable_item(3214); }
  void ENABLEREMOVEBUTTON() { enable_item(3214); }
  void DISABLEPRINTBUTTON() { disable_item(3215); }
  void ENABLEPRINTBUTTON() { enable_item(3215); }
  void DISABLEPRINTDEFAULTBUTTON() { disable_item(3216); }
  void ENABLEPRINTDEFAULTBUTTON() { enable_item(3216); }
  void DISABLEORDERBUTTON() { disable_item(3217); }
  void ENABLEORDERBUTTON() { enable_item(3217); }
  void DISABLEF2EDITBUTTON() { disable_item(3219); }
  void ENABLEF2EDITBUTTON() { enable_item(3219); }
};

// "Ex&it" with "&Yes" (DESTROY: the owning window closes) and "&No"
// (EXIT_NO, which no window handles: the pull-down just closes).
class EMPTYENTRYMENU : public FrameworkMenu {
 public:
  EMPTYENTRYMENU();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// Registers the five classes for creation by name.
void register_menu_classes();

}  // namespace quim::ui
