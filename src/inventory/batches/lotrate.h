// LOTRATEWINDOW: the rate per unit of a scheme (so many paid units with so
// many free), worked out from the rate and the scheme an entry line hands
// it. The opener fills the rate and the scheme, shows the dialog and, when
// SHOW answers true, reads the lot rate. Reads and writes no table.
#pragma once

#include "platform/runtime/object.h"
#include "ui/windows/dialogwindow.h"

namespace quim::inventory::batches {

// The lot rate: rate x quantity / (quantity + free), to two decimals,
// when both the quantity and the free quantity are above 0; otherwise the
// rate itself.
double lot_rate(double rate, double quantity, double free);

class LOTRATEWINDOW final : public ui::TBDIALOGWINDOW {
 public:
  LOTRATEWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Runs the dialog modally; RTNVAL afterwards says whether Ok closed it.
  void SHOW() override;
  bool PBOK();
  void CALCLOTRATE();

  gui::Control* ODCFIXEDTEXT1 = nullptr;
  gui::Control* ODCMRATE = nullptr;
  gui::Control* ODCMLOTQTY = nullptr;
  gui::Control* ODCMLOTFRQTY = nullptr;
  gui::Control* ODCFIXEDTEXT2 = nullptr;
  gui::Control* ODCFIXEDTEXT3 = nullptr;
  gui::Control* OCCPBOK = nullptr;
  gui::Control* OCCDESTROY = nullptr;
  gui::Control* ODCFIXEDTEXT4 = nullptr;
  gui::Control* ODCMLOTRATE = nullptr;
  bool RTNVAL = false;

 protected:
  // Focus moves among the rate and the scheme recompute the lot rate after
  // the dialog's own validation.
  void on_focus_lost(gui::Control& c) override;
  void on_focus_gained(gui::Control& c) override;
};

void register_lot_rate_window();

}  // namespace quim::inventory::batches
