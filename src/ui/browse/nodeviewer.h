// The node-table viewer: every row of the company's node table as a live
// list, refreshed every second, with one action that marks the current row
// as cancelled (how a mark left behind by a station that ended abnormally
// is released by hand).
//
// The viewer works on a node-table server of its own, independent of the
// program-wide one, so opening and closing it does not touch the entry
// forms' marks; it closes that server when it closes. It opens no entry
// form and offers neither Add, Modify, Remove nor Print.
//
//   auto v = TBTABLE::create(rt::Symbol("VIEWGLOBAL"), shell);
//   v->SHOW();
#pragma once

#include "data/nodetable.h"
#include "ui/browse/table.h"

namespace quim::ui {

class VIEWGLOBAL : public TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using TBTABLE::POSTINIT;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ListOptions options = {}) override;
  // The columns: TRNID, USER ID, SR, NO/CODE/NAME, Flag.
  rt::Array GETCOLS() const;
  // The browse table's command row with a gap and "Mark Cancel" after it.
  bool ADDTOOLBAR();
  using TBTABLE::SHOW;
  void SHOW() override;
  // Every second: the grid reads its rows again.
  bool TIMER();
  // Asks, then marks the current row cancelled under its lock. FALSE.
  bool MARKCANCEL();
  void DESTROY() override;

  // The viewer's own node-table server; null when it could not be made.
  const rt::Ref<data::GLOBALTABLE>& node_table() const { return table_; }
  // The id of the refresh timer; 0 before POSTINIT.
  int timer_id() const { return timer_id_; }

 private:
  rt::Ref<data::GLOBALTABLE> table_;
  int timer_id_ = 0;
};

void register_node_viewer_classes();

}  // namespace quim::ui
