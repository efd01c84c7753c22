// Renaming a tax code everywhere it is stored: the print formats, products,
// batches, invoice headers, packing slips, stock lines, note lines,
// stock-valuation lines, the VAT/MRP invoice-number records, the tax-type
// table itself and two settings.
//
// The rules and the run are in taxcoderules.h, callable without a window;
// CHANGETAXCODEWINDOW is the window a user does it from.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "inventory/taxcoderules.h"
#include "ui/windows/dialogwindow.h"

namespace quim::inventory {

class CHANGETAXCODEWINDOW : public ui::TBDIALOGWINDOW {
 public:
  CHANGETAXCODEWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void SHOW() override;
  bool PBCHANGE();
  void DESTROY() override;
  // Shows the code proposed for the old code's tax type.
  void propose();
  // The parts as the controls hold them.
  CodeParts parts() const;
  std::string new_code() const;

  bool LCALLEDFROMMASTER = false;
  const ChangeReport& report() const { return report_; }

 protected:
  void on_focus_lost(gui::Control& c) override;
  void on_focus_gained(gui::Control& c) override;
  void on_button_click(gui::Control& c) override;
  void on_selection_change(const gui::Event& e) override;
  void on_edit_change(gui::Control& c) override;

 private:
  bool open_tax_types();
  void form_changed();
  void inter_state_clicked();
  void enable_change();
  std::string text(const char* name) const;
  rt::Ref<data::DBFSERVER> taxtype_;
  ChangeReport report_;
};

void register_tax_change_classes();

}  // namespace quim::inventory
