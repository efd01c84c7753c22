// MISSINGVOUCHERNO: the numbers missing in the series of one voucher type,
// between a From number and the highest number in use, cut off at an Up-to
// number. Opened by class name from the main window; reads the voucher
// headers only and needs no exclusive use of the company.
//
// "S&how" widens the dialog to show the list with its count and range
// captions; going back into any input empties the list and narrows the
// dialog again. The listing itself is missing_numbers (missingnumbers.h).
#pragma once

#include <memory>
#include <string>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "ui/windows/dialogwindow.h"

namespace quim::accounting::vouchers {

class MISSINGVOUCHERNO final : public ui::TBDATADIALOG {
 public:
  MISSINGVOUCHERNO();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  // The listing; false when no voucher type is chosen.
  bool PBSHOW();
  void DESTROY() override;

  // The dialog without its list and with it, in pixels.
  gui::Dimension collapsed_size() const;
  gui::Dimension expanded_size() const;

 protected:
  void on_focus_gained(gui::Control& c) override;

 private:
  gui::Control* ctl(const char* name) const { return control(rt::Symbol(name)); }
  void collapse();
  // The voucher headers, open while the dialog is.
  data::OpenedTable<data::DBFSERVER> VHDRTBL{data::closed_table};
  gui::Dimension units_{};
};

void register_missing_number_classes();

}  // namespace quim::accounting::vouchers
