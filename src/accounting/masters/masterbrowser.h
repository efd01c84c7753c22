// The list window of an accounting master: a browse table over the
// master's table that opens the master's entry form.
//
// A master list states its set-up (master_list: the form class, the
// caption, the declared table, the name order and the columns); the base's
// POSTINIT then
//  1. completes a missing list setting to {selectable, not selected by
//     Enter, no look-up field, the master's order} (a list whose order is
//     null keeps the framework's defaults),
//  2. names the form class and sets the caption,
//  3. opens a new server of the table, read-only when the list is (a pick
//     list of a look-up field), and gives it with the columns to the grid,
//  4. runs the browse table's POSTINIT with the completed setting.
// The list closes its server when it is destroyed.
#pragma once

#include <vector>

#include "data/dbfserver.h"
#include "ui/browse/table.h"

namespace quim::accounting::masters {

struct MasterColumn {
  const char* caption;
  const char* field;
  int width;  // characters
};

struct MasterList {
  const char* form;     // the entry form's class
  const char* caption;  // "Area List"
  const char* table;    // the declared table
  const char* order;    // the name order; null: no setting of its own
  std::vector<MasterColumn> columns;
};

class MASTERBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  virtual MasterList master_list() const = 0;

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void DESTROY() override;

  // The list's own server of the master's table; null before POSTINIT.
  data::DBFSERVER* table() const { return table_.get(); }

 private:
  rt::Ref<data::DBFSERVER> table_;
};

}  // namespace quim::accounting::masters
