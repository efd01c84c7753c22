// The shell's transfer commands: the names the items of the transfer menus
// carry (menus.h), added to the shell window's class so that choosing an
// item runs them by name.
//
//  - menu-setting commands (SETMENUFORSALES ...): set the two naming flags
//    and install the sub-menu of the kind of data chosen; the stockist code
//    is asked for first when the company has none yet;
//  - window commands of a sub-menu: the export, view and transfer windows
//    of that kind of data, with the package code of the installed menu;
//  - the Vendra source's sales command opens its own export window;
//  - commands of parts of the program not built yet (the TELVA exports)
//    say so in an information box.
#pragma once

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "transfer/menus.h"
#include "ui/windows/dialogwindow.h"

namespace quim::transfer {

// Adds the commands to the shell's class.
void add_transfer_commands(const rt::ClassInfo& shell_class);

// Installs a menu as the shell's menu bar, its "&Window" pull-down listing
// the open windows.
void install_menu(gui::Window& shell, rt::Ref<TransferMenu> menu);

// The stockist code the transfer windows need: the one kept for the
// company, else asked for in STOCKISTCODEBOX. False when the user gave up.
bool ensure_stockist_code(gui::Window& shell);

// "&Stockist Code" in the System pull-down: STOCKISTCODEBOX with the code in
// use proposed; the code accepted is used from now on and kept for the next
// run. False when the user left the box.
bool change_stockist_code(gui::Window& shell);

// The modal prompt for the stockist code: a label, the edit, Ok (the
// default button: Return accepts) and Exit. Ok takes only a code that
// stockist_code_problem() accepts; any other entry, an empty one or one over
// 15 characters included, is refused with the reason and stays in the edit.
class STOCKISTCODEBOX : public ui::TBDIALOGWINDOW {
 public:
  STOCKISTCODEBOX() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<STOCKISTCODEBOX> make(rt::Ref<gui::Window> owner);
  void INIT() override;
  // Shows the box with `proposed` in the edit; the code accepted, or empty
  // when the user left with Exit or Esc.
  std::string SHOWMODAL(std::string_view proposed = {});
  void PBOK();
  void PBEXIT();
  // Return in the edit takes the code (the buttons take it themselves).
  void KEYDOWN(int key, unsigned modifiers) override;

 private:
  std::string accepted_;
};

// Registers the menus, windows and tables of the transfer for creation by
// name (idempotent).
void register_transfer_classes();

}  // namespace quim::transfer
