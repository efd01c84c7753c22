// The menu bars of the data-transfer program.
//
// Each data source starts with a first menu on which the user picks the
// collector and the kind of data (ORXEMPTYMENU for the VX tables,
// ORXEMPTYMENUZORIN for the Zorin tables, ORXVENDRAMENU for the Vendra
// database). For the two table sources that choice replaces the whole bar
// with the sub-menu of that kind of data: export, view, transfer, e-mail,
// system, window and exit. Items carry captions and command names only; the
// shell runs its method of the command's name or opens the window class of
// that name.
//
// The installed sub-menus (ORXSALEMAINMENU, ORXPURCHASEMAINMENU,
// ORXMRPPTRMAINMENU, DRAVUNESALEMAINMENU) keep the package code of their
// data source in MPACKAGE; the commands read it back from the menu that is
// installed when they run.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/menu.h"

namespace quim::transfer {

// One entry of a menu layout: a pull-down (level 0), an item (level 1) or a
// separator (id 0, no caption).
struct MenuLine {
  int level;
  int id;
  const char* caption;
  const char* command;
  const char* status = "";
};

class TransferMenu : public gui::Menu {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The menu holds an item with this id.
  bool ISVISIBLE(int id) const { return item(id) != nullptr; }
  // Adapts the menu to the settings; the first menus have nothing to adapt.
  virtual bool SYSTEMCONTROL() { return true; }
  // The package code of the data source; empty for menus that keep none.
  std::string MPACKAGE;
  // The pull-down that lists the open windows; null when the menu has none.
  gui::Menu* window_popup() const;

 protected:
  void build(const std::vector<MenuLine>& lines);
  // "Change &Principal" shown exactly when several principals are in use,
  // above "&Change Company".
  bool principal_item(int principal_id, int company_id);
  int window_popup_id_ = 0;
};

// The first menus.
class ORXEMPTYMENU : public TransferMenu {
 public:
  ORXEMPTYMENU();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class ORXEMPTYMENUZORIN : public TransferMenu {
 public:
  ORXEMPTYMENUZORIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class ORXVENDRAMENU : public TransferMenu {
 public:
  ORXVENDRAMENU();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// The sub-menu layouts.
class SALEMAINMENU : public TransferMenu {
 public:
  SALEMAINMENU();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool SYSTEMCONTROL() override { return principal_item(1843, 1844); }
};
class PURCHASEMAINMENU : public TransferMenu {
 public:
  PURCHASEMAINMENU();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool SYSTEMCONTROL() override { return principal_item(21721, 21722); }
};
class MRPPTRMAINMENU : public TransferMenu {
 public:
  MRPPTRMAINMENU();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool SYSTEMCONTROL() override { return principal_item(15466, 15467); }
};
class MRPPTRZORINMAINMENU : public TransferMenu {
 public:
  MRPPTRZORINMAINMENU();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class DRAVUNEMAINMENU : public TransferMenu {
 public:
  DRAVUNEMAINMENU();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool SYSTEMCONTROL() override { return principal_item(22539, 22540); }
};

// The sub-menus as installed: the layout, the package code and the
// principal item adapted to the settings.
class ORXSALEMAINMENU : public SALEMAINMENU {
 public:
  explicit ORXSALEMAINMENU(std::string package = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class ORXPURCHASEMAINMENU : public PURCHASEMAINMENU {
 public:
  explicit ORXPURCHASEMAINMENU(std::string package = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class ORXMRPPTRMAINMENU : public MRPPTRMAINMENU {
 public:
  explicit ORXMRPPTRMAINMENU(std::string package = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class ORXMRPPTRZORINMAINMENU : public MRPPTRZORINMAINMENU {
 public:
  ORXMRPPTRZORINMAINMENU() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};
class DRAVUNESALEMAINMENU : public DRAVUNEMAINMENU {
 public:
  explicit DRAVUNESALEMAINMENU(std::string package = {});
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

void register_transfer_menus();

}  // namespace quim::transfer
