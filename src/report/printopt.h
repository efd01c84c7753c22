// PRINTOPTWIN: the page-selection window of the screen viewer's Print:
// all pages, the current page, or the pages from one number up to another,
// printed on the printer chosen for the report.
#pragma once

#include "ui/windows/dialogwindow.h"

namespace quim::report {

class TBSCREEN;

class PRINTOPTWIN : public ui::TBDATADIALOG {
 public:
  PRINTOPTWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the window for a viewer: All chosen, the page fields disabled.
  static rt::Ref<PRINTOPTWIN> create(TBSCREEN& viewer);
  void INIT() override;

  bool PBPRINT();
  bool PBEXIT();
  // Enables From and Upto exactly when Selected is chosen.
  void follow_option();
  // The choice: "A", "C" or "S".
  std::string option() const;

  TBSCREEN* OSCREEN = nullptr;

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  rt::Ref<gui::Window> viewer_;
};

void register_print_options();

}  // namespace quim::report
