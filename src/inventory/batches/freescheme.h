// FREESCHEMEWINDOW: a sale line's total quantity (charged plus free) and
// its free-goods scheme (base + free, 10 + 1: one unit free for every ten
// charged), changed by the user and split back on Ok into the charged and
// free boxes and loose units of the entry form's fields.
//
// The entry form hands its six fields over with ASSIGNCONTROL, then runs
// SHOW, which answers true when Ok rewrote them.
#pragma once

#include "platform/runtime/object.h"
#include "ui/windows/dialogwindow.h"

namespace quim::inventory::batches {

// The line's total in loose units: (charged + free boxes) x box size +
// charged loose units + the whole part of the free loose units.
double scheme_total(double box_size, double charged_boxes, double charged_loose, double free_boxes,
                    double free_loose);

// The total split by the scheme: free = total x scheme free / (base + free)
// to two decimals (0 for a 0 + 0 scheme); charged = total less the whole
// part of free, so a fraction of the free quantity is never charged.
struct SchemeSplit {
  double charged = 0;
  double free = 0;
};
SchemeSplit split_by_scheme(double total, double scheme_base, double scheme_free);

class FREESCHEMEWINDOW final : public ui::TBDIALOGWINDOW {
 public:
  FREESCHEMEWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Sets the window up from the entry form's fields; each must be a
  // single-line entry field. A box size below 1 is taken as 1.
  void ASSIGNCONTROL(double box_size, gui::Control* charged_boxes, gui::Control* charged_loose,
                     gui::Control* free_boxes, gui::Control* free_loose, gui::Control* scheme_base,
                     gui::Control* scheme_free);
  // Runs the window modally (after ASSIGNCONTROL; before it, an error box
  // instead); RTNVAL afterwards says whether Ok closed it.
  void SHOW() override;
  bool PBOK();
  bool PBCANCEL();
  void UPDATECONTROL();

  long NFLAG = 0;
  bool RTNVAL = false;
  long BOXSIZE = 1;
  rt::Ref<gui::Control> BCQTYCTRL, LCQTYCTRL, BFQTYCTRL, LFQTYCTRL, SCHBASEQTYCTRL, SCHFREEQTYCTRL;
};

void register_free_scheme_window();

}  // namespace quim::inventory::batches
