// F2OPTIONSWINDOW: "Print Options", the modal dialog a report's parameter
// window opens from "O&ptions". It shows the report's print settings; OK
// writes them back into the report and the program-wide ones into the
// program's constants, from which the next reports take their defaults;
// Quit writes nothing.
#pragma once

#include "ui/windows/dialogwindow.h"

namespace quim::report {

class TBWINREPORT;
class TBREPORT;

class F2OPTIONSWINDOW : public ui::TBDIALOGWINDOW {
 public:
  F2OPTIONSWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  using TBDIALOGWINDOW::SHOW;
  // Loads the report's settings and shows the dialog at its owner's origin.
  void SHOW(TBWINREPORT& report);
  // The same for a text-mode report: the settings it has.
  void SHOW(TBREPORT& report);
  bool PBOK();
  // The page-range corrections when a field is left.
  void EDITFOCUSCHANGE(gui::Control& lost);

  TBWINREPORT* OTBREPORT = nullptr;
  TBREPORT* OTEXTREPORT = nullptr;

 protected:
  void on_focus_lost(gui::Control& c) override;
  void on_button_click(gui::Control& c) override;

 private:
  rt::Ref<rt::Object> keep_;
};

// Opens the dialog for a report, owned by `owner`.
bool open_print_options(TBWINREPORT& report, gui::Window* owner);
bool open_print_options(TBREPORT& report, gui::Window* owner);

void register_print_options_window();

}  // namespace quim::report
