// AUTOBATCHSELECTIONWINDOW: the batches chosen automatically for a sale
// line, read-only, with each batch's current stock and what the line takes
// from it; closed with Ok. The entry form hands its list of rows (the
// structure of batch_selection_structure) to SHOW.
#pragma once

#include "platform/runtime/object.h"
#include "ui/grid/arrayserver.h"
#include "ui/windows/dialogwindow.h"

namespace quim::inventory::batches {

// One row per batch: PDCODE, BHNO, BhCurQty, BhCurFrQty, BhQty, BhFrQty,
// BhReplQty, BhOrder, BhPrice, BhBoxsize.
rt::Array batch_selection_structure();
// The grid's columns (product code not shown), all read-only.
rt::Array batch_selection_columns();

class AUTOBATCHSELECTIONWINDOW : public ui::TBDATADIALOG {
 public:
  AUTOBATCHSELECTIONWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  static rt::Ref<AUTOBATCHSELECTIONWINDOW> make(rt::Ref<gui::Window> parent, rt::Ref<rt::Object> server = {});

  void INIT() override;
  void POSTINIT() override;
  using ui::TBDATADIALOG::SHOW;
  // Shows `rows` and the window with the show state.
  bool SHOW(int show_state, const rt::Array& rows);
  bool PBOK();

  ui::BARRAYSERVER* rows() const { return server_.get(); }

 private:
  rt::Ref<ui::BARRAYSERVER> server_;
};

void register_auto_batch_window();

}  // namespace quim::inventory::batches
