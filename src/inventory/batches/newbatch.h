// NEWBATCHWINDOW: the small dialog in which an entry form describes a batch
// the batch master does not hold yet (box or loose, local tax, MRP and the
// rates, manufacturing and expiry months, excise duty and TPR) under the
// batch number and stock date the form already knows. The form that opens
// it is its owner: it fills the fields (INITRATES), says which may be
// edited (SHOW), hears of a Box/Loose click (ASSIGNRATES) and reads the
// values back on OK (INITFROMBHWINDOW). The window reads and writes no
// record; its one rule is that the rates follow a changed MRP
// (rates_after_mrp).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "data/inventory/stock/batch.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "ui/windows/dialogwindow.h"

namespace quim::inventory::batches {

// The eight figures of a new batch.
struct BatchFigures {
  double mrp = 0, trade = 0, sales = 0, institution = 0, purchase = 0, excise = 0, net = 0, tpr = 0;
  friend bool operator==(const BatchFigures&, const BatchFigures&) = default;
};

// What the figures become when the user leaves the MRP field: `given` are
// the figures the owner gave, `entered_with` the MRP the field held when it
// got the focus, `now` the figures shown with the MRP as left. Empty when
// nothing changes. An MRP left as it was on entry changes nothing, so rates
// typed since are kept; a first MRP typed where none was given clears the
// rates; 0 or the given MRP puts the given figures back; another MRP scales
// the given rates (not excise duty and TPR) by MRP / max(given MRP, 1),
// rounded to 2 decimals, the net rate only when `change_net`, and only
// when `follow_mrp`.
std::optional<BatchFigures> rates_after_mrp(const BatchFigures& given, double entered_with, const BatchFigures& now,
                                            bool follow_mrp, bool change_net);

// The values INITRATES fills in.
struct NewBatchValues {
  std::string batch_no;
  rt::Date stock_date;
  std::string box_loose = "L";
  BatchFigures figures;
  rt::Date expiry, manufactured;
  std::string group;
};

// Which fields SHOW lets the user edit, and how the MRP rule runs.
struct NewBatchShow {
  bool update_mrp_ratio = true;
  bool show_box_loose = false;
  bool mrp = false, trade = false, sales = false, institution = false, purchase = false, net = false;
  bool expiry = false, manufactured = false, excise = false, tpr = false, stock_date = false;
  bool change_net_rate = true;
};

class NEWBATCHWINDOW : public ui::TBDATADIALOG {
 public:
  NEWBATCHWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the window on `parent`; `owner` receives the call-backs (may be
  // null). Without `server` the window opens the batch master for itself
  // (a missing file is an empty table) and closes it when it goes.
  static rt::Ref<NEWBATCHWINDOW> make(rt::Ref<gui::Window> parent, rt::Ref<rt::Object> owner,
                                      rt::Ref<rt::Object> server = {});

  void INIT() override;
  void POSTINIT() override;
  bool INITRATES(const NewBatchValues& v);
  using ui::TBDATADIALOG::SHOW;
  bool SHOW(const NewBatchShow& how);
  bool RETURNTOOWNER();
  void DESTROY() override;

  // ODC/OCC followed by a control's name is that control (ODCMBHNO,
  // OCCRETURNTOOWNER): the owner reaches the fields through them.
  rt::Usual no_ivar_get(rt::Symbol name) override;

  // The figures the fields show now.
  BatchFigures shown() const;
  void show_figures(const BatchFigures& f);

  rt::Ref<rt::Object> OWNERWINDOW;
  bool LUPDATEMRPRATIO = false;
  bool LCHANGENPRICE = false;
  BatchFigures given;      // TMPBH*: as the owner gave them
  BatchFigures on_focus;   // PBH*: as each field held them when it last got the focus

 protected:
  void on_focus_gained(gui::Control& c) override;
  void on_focus_lost(gui::Control& c) override;
  void on_button_click(gui::Control& c) override;

 private:
  gui::Control* ctl(const char* name) const { return control(rt::Symbol(name)); }
  double number_in(const char* name) const;
  void put(const char* name, const rt::Usual& v);
  data::OpenedTable<data::inventory::BATCH> own_batch_{data::closed_table};
};

// The control a dialog's ODC/OCC instance variable names; null for any
// other name.
gui::Control* prefixed_control(const gui::Window& w, rt::Symbol name);

void register_new_batch_window();

}  // namespace quim::inventory::batches
