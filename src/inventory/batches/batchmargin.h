// DISPBHMARGINWINDOW: the margin figures of a batch, shown modal under the
// title "Margin Calculation". The opener sets the seven labels (ODCTEXT1
// to ODCTEXT7), the seven values (ODCMARGIN1 to ODCMARGIN7), HELPTEXT and
// the caption; the dialog computes nothing and touches no table. F2 lets a
// super user edit the seventh value; the opener reads LEDIT and that value
// when the dialog returns.
#pragma once

#include <string>

#include "platform/runtime/object.h"
#include "ui/windows/dialogwindow.h"

namespace quim::inventory::batches {

class DISPBHMARGINWINDOW : public ui::TBDATADIALOG {
 public:
  DISPBHMARGINWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the dialog on `parent`, using `server` when one is given.
  static rt::Ref<DISPBHMARGINWINDOW> make(rt::Ref<gui::Window> parent, rt::Ref<rt::Object> server = {});

  void INIT() override;
  bool PBOK();
  bool PBHELP();
  void KEYUP(int key, unsigned modifiers) override;

  // Opener's conveniences: label n (1..7) and value n.
  void set_label(int n, std::string_view text);
  void set_margin(int n, double value);
  double margin(int n) const;

  rt::Usual no_ivar_get(rt::Symbol name) override;

  std::string HELPTEXT;
  bool LEDIT = false;
};

void register_batch_margin_window();

}  // namespace quim::inventory::batches
