// The "Printer" page of the settings dialogs, and the per-user printer
// dialog that holds it alone.
//
// The page edits one user's printer constants: the user of its per-user
// dialog, else the current user. Opening it loads that user's set into the
// global constants; saving writes the page back and stores the set for that
// user; leaving it loads the current user's set again when it edited
// another user's, saved or not.
#pragma once

#include <string>

#include "platform/gui/controls.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/window.h"
#include "ui/windows/cancelwindow.h"

namespace quim::ui {

class SYSCONSTPRINTERTAB : public gui::Window {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static const gui::DialogTemplate& page_template();

  void INIT() override;
  void POSTINIT() override;
  void DESTROY() override;
  bool SCSAVETAB();
  // The printer list's rows, the chosen type marked.
  void FILLPRINTERTYPE();
  // The line count is open only with zero tear on a printer the program
  // moves the paper for.
  void CHECKPRINTER();
  // A printer type chosen in the list (1 to 10).
  void choose_type(long type);

  std::string USERCODE;
  long PRINTERNO = 9;

 protected:
  void on_button_click(gui::Control& c) override;
  void on_mouse_down(const gui::Event& e) override;
};

class DEFPRINTERCONSTWINDOW : public CancellableWindow {
 public:
  DEFPRINTERCONSTWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // An empty user code edits the current user's settings.
  static rt::Ref<DEFPRINTERCONSTWINDOW> make(rt::Ref<gui::Window> owner, std::string_view user = {});

  void INIT() override;
  void POSTINIT() override;
  // Modal, centred on its owner (the screen without one); true when closed
  // with OK.
  bool SHOWMODAL();
  bool UPDATEPRINTERCONST();
  bool SYSTEMPARAMOK();
  bool CANCEL() override;

  gui::TabControl* ODCSYSCONSTTAB = nullptr;
  std::string USERCODE;
  bool RTNVAL = false;
};

void register_printer_page_classes();

}  // namespace quim::ui
