// The menu access-rights editor: a supervisor picks a user, sees the
// program's menus with that user's barred items marked by a red X, clicks
// items to bar or allow them, and saves the list into the rights table
// (URMENU). A saved list takes effect wherever a main menu is next built for
// that user; menus already built are not changed.
//
// The editor is one window: the control strip across the top (user list,
// Show Menu / Change User, Default, Disable All, Enable All, CopyUser, OK,
// Exit, and below them the hint or the copy panel), and the menu view under
// it, a menu bar holding every item whose access the rights govern, under
// the item ids of the program's main menus. The exit items are never barred:
// they are shown greyed and cannot be clicked.
//
// The list being edited (ADISABLEITEM) holds {five-character id, flag}
// entries: the stored ones first, in stored order, then each newly barred
// item in the order it was first barred. Allowing an item only clears its
// flag, so barring it again keeps its place. OK stores the ids flagged TRUE.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/inventory/masters/usertables.h"
#include "ui/windows/dialogwindow.h"
#include "ui/windows/mainmenu.h"

namespace quim::gui {
struct DialogTemplate;
}

namespace quim::app {

// The id text OK stores: the ids of the entries flagged TRUE, in list order.
std::string barred_ids_text(const rt::Array& list);

// The menu the editor shows: the main menus of the data source (the first
// menu of `first_menu_class`, and the sub-menus it leads to), each as one
// pull-down, in selection mode with the items of `denied` marked.
class USEROPTIONSELECTIONMENU final : public ui::TBMAINMENU {
 public:
  USEROPTIONSELECTIONMENU(rt::Array denied, rt::Symbol first_menu_class);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // The exit items: a user can always leave the program.
  rt::Array DISABLEDMENUITEMSFORUSER() const override { return never_barred_; }

 private:
  rt::Array never_barred_;
};

class USEROPTIONSELECTIONWINDOW final : public ui::TBDIALOGWINDOW {
 public:
  // `main`: the window disabled while the editor is open and enabled again
  // when it closes.
  explicit USEROPTIONSELECTIONWINDOW(rt::Ref<gui::Window> main = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void SHOW() override;
  bool QUERYCLOSE() override;
  void DESTROY() override;
  int KEYUP(int key, unsigned modifiers) override;

  // ---- the control strip ------------------------------------------------
  bool PBSHOWMENU();
  // Back to choosing a user; unsaved changes are dropped.
  void CHANGEUSER();
  bool PBOK();
  bool PBDEFAULT() { return DEFAULTMENU(); }
  bool PBDISABLEALL() { return DISABLEALL(); }
  bool PBENABLEALL() { return ENABLEALL(); }
  bool PBCOPYUSER();
  bool PBCOPYOK();
  bool PBCOPYCANCEL();
  bool PBEXIT();
  // Hides (true) or shows (false) the copy panel.
  void HIDECOPYUSER(bool hide = true);

  // ---- the menu view ------------------------------------------------------
  // Mode "DEFAULT" (a click) turns the item over, "ENABLE" allows it, any
  // other mode bars it.
  bool INVERTITEMS(long id, std::string_view mode);
  bool DEFAULTMENU();
  bool DISABLEALL();
  bool ENABLEALL();
  // Bars exactly the items of a list read from the rights table.
  bool COPYUSER(const rt::Array& list);
  // Puts a menu on the view and takes over its item lists; none removes it.
  void assign_menu(rt::Ref<ui::TBMAINMENU> m);
  ui::TBMAINMENU* view_menu() const;

  rt::Array ADISABLEITEM;
  std::string MUSERCODE;
  std::vector<long> ITEMSFOREVENT;
  std::vector<long> ANONDISABLEARR;
  std::vector<long> ASUPERUSER;

  static const gui::DialogTemplate& dialog_template();

 protected:
  void on_button_click(gui::Control& c) override;
  bool on_menu_command(const gui::Event& e) override;

 private:
  // Every registered item's id, in registration order.
  std::vector<long> registered_ids() const;
  void fill_user_lists();
  std::string chosen(const char* list) const;
  void set_shown(std::span<const char* const> names, bool on);
  void set_enabled(std::span<const char* const> names, bool on);

  rt::Ref<data::inventory::URMENU> OURMENU;
  gui::WeakWindow OMAINWINDOW;
};

// Opens the editor over `main`, which stays disabled until it closes.
rt::Ref<USEROPTIONSELECTIONWINDOW> open_user_rights(gui::Window& main);

void register_user_rights_classes();

}  // namespace quim::app
