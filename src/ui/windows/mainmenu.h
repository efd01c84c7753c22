// The main menu whose items depend on the logged-in user.
//
// A main menu class derives from TBMAINMENU: it builds its pull-downs and
// items, registers each item (REGISTERITEM: id and hyperlabel) and then calls
// POSTINIT, which greys or removes what the user may not use:
//
//  - SYSTEMCONTROL: the items only a super user gets (DEFAULTMENUITEMSFORUSER)
//    unless the operator is a super user with super-user rights in force;
//  - USERCONTROL: the items denied to the user in the user-menu table
//    "URMENU.DBF" (read through the main window's GETURMENUTABLE and the
//    table's GETMENUID), and the menu-rights item for everybody but the user
//    named "ADMIN" with super-user rights in force.
//
// Denied items are removed when the global constants' URMENUHIDE is set,
// else greyed. The user-rights window shows a user's menu in selection mode
// (ASUSEROPTIONSELECTIONMENU): nothing is greyed or removed, and an item
// carries the "not allowed" check mark (BMPDISABLEMENU) when ADISABLEITEM
// lists its id as {"03212", TRUE}.
//
// Item ids in the user-menu table and in ADISABLEITEM are 5-character texts:
// the decimal id left-padded with "0".
#pragma once

#include <optional>
#include <string>

#include "data/fieldspec.h"
#include "platform/gui/menu.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "ui/windows/bitmaps.h"

namespace quim::ui {

class TBMAINMENU : public gui::Menu {
 public:
  // `selection_mode` is ASUSEROPTIONSELECTIONMENU, which the user-rights
  // window sets before the menu is built; `denied` is its ADISABLEITEM.
  explicit TBMAINMENU(bool selection_mode = false, rt::Array denied = rt::Array());
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- registration ------------------------------------------------------
  // Registers an item: its command name and description from the
  // hyperlabel, and the pair {id, hyperlabel} in AITEMS. With a parent, the
  // entry at `position` (0-based) of that menu gets the id (a pull-down or
  // sub-menu made addressable by id); nothing else happens then. Without
  // one, in selection mode the item's check mark is set from ADISABLEITEM.
  void REGISTERITEM(int id, const rt::Ref<data::HyperLabel>& label, gui::Menu* parent = nullptr,
                    std::optional<int> position = std::nullopt);
  // Changes the caption of an existing item (or, with a parent and a
  // position, of the pull-down at that position) to the hyperlabel's, and
  // records {id, hyperlabel}. Only numeric ids count; false when nothing
  // changed.
  bool TREGISTERITEM(const rt::Usual& id, const rt::Ref<data::HyperLabel>& label, gui::Menu* parent = nullptr,
                     std::optional<int> position = std::nullopt);
  // Registers an item again (under the pull-down at `submenu` of the bar,
  // at `position` in it, when given) and greys it.
  void DISABLESUBMENU(int id, std::optional<int> submenu = std::nullopt, std::optional<int> position = std::nullopt);

  // ---- per-user state ----------------------------------------------------
  // SYSTEMCONTROL then USERCONTROL, unless in selection mode.
  bool POSTINIT();
  // Updates the window list of pull-down `submenu`, then POSTINIT again.
  void SETAUTOUPDATE(int submenu);
  bool SYSTEMCONTROL();
  bool USERCONTROL();
  // The menu (or one of its sub-menus) holds an item with this id.
  bool ISVISIBLE(int id) const;

  // ---- lists and hooks ---------------------------------------------------
  // The registered items {id, hyperlabel}, in order of registration.
  const rt::Array& AITEMS() const { return items_registered_; }
  // Items only a super user gets.
  virtual rt::Array DEFAULTMENUITEMSFORUSER() const { return rt::Array(); }
  // Items the user-rights window shows greyed and does not let change.
  virtual rt::Array DISABLEDMENUITEMSFORUSER() const { return rt::Array(); }
  // Items that keep running their command in the user-rights window.
  virtual rt::Array GETITEMSFOREVENTFORUSER() const { return rt::Array(); }
  // Ids of the user-master, menu-rights, release-notes and support items;
  // 0 when the menu has none.
  virtual long USERMASTERID() const { return 0; }
  virtual long URMENUACCESSID() const { return 0; }
  virtual long WHATSNEWMENUID() const { return 0; }
  virtual long SUPPORTMENUID() const { return 0; }

  // ---- instance variables ------------------------------------------------
  bool ASUSEROPTIONSELECTIONMENU = false;
  rt::Array ADISABLEITEM;
  rt::Ref<BITMAP> UNCHECKITEMBMP;

  // The 5-character form of an item id ("03212").
  static std::string item_id_text(long id);

 protected:
  // The platform's window-list update of a pull-down; nothing here (the
  // shell's Window menu fills its own list).
  virtual void update_window_list(int /*submenu*/) {}

 private:
  // Removes (URMENUHIDE) or greys an item.
  void deny(long id, bool remove);
  // The hyperlabel registered first for an id; empty when none.
  rt::Ref<data::HyperLabel> registered_label(long id) const;

  rt::Array items_registered_;
};

// The logged-in user's barred items (the rights table, read through the
// main window's GETURMENUTABLE) applied to a main menu that is not built on
// TBMAINMENU: greyed, or removed when the user's menu-hide switch is on.
// Nothing happens while nobody is logged in, or for a menu in selection mode.
void apply_user_menu_rights(gui::Menu& m);

}  // namespace quim::ui
