// The "System Parameter" dialog of the accounting constants: the Account,
// Printer and Color pages together. Apply and OK save the three pages
// (Account, then Color, then Printer) once one of the two accounting
// constants passwords of the installation is given; OK then closes the
// dialog whether or not it saved; Cancel closes it saving nothing.
#pragma once

#include "platform/gui/controls.h"
#include "platform/gui/dialog_template.h"
#include "platform/gui/window.h"
#include "ui/windows/cancelwindow.h"

namespace quim::ui {

// The names under which the installation keeps the two passwords that allow
// the accounting constants to be changed (set with the program's /SETPWD
// switch).
inline constexpr const char* kAccountConstantsPassword = "PRAXCONST";
inline constexpr const char* kAccountConstantsPassword2 = "PRAXCONST2";

class DEFPRAXCONSTWINDOW : public CancellableWindow {
 public:
  DEFPRAXCONSTWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  static rt::Ref<DEFPRAXCONSTWINDOW> make(rt::Ref<gui::Window> owner);

  void INIT() override;
  // Modal, in the middle of the screen.
  void SHOWMODAL();
  // Asks for the password and saves the pages; true in every case.
  bool UPDATEPRAXCONST();
  bool SYSTEMPARAMOK();
  bool CANCEL() override;
  // True when the last Apply or OK saved.
  bool saved() const { return saved_; }

  gui::Window* page(const char* class_name) const;

  gui::TabControl* ODCSYSCONSTTAB = nullptr;

 private:
  bool saved_ = false;
};

void register_prax_constants_dialog_classes();

}  // namespace quim::ui
