// A browse table over copies of chosen records of a table.
//
// FILTERARRAYBROWSER shows a FILTERARRAYSERVER (the collected copies of
// records of ODBFSERVER) instead of the table itself, read-only: adding,
// changing and removing are off and no entry form is opened; printing
// stays on. The caller sets the table and the column list (and may hand
// over a ready array server) before building the window:
//
//   auto w = rt::make_ref<FILTERARRAYBROWSER>();
//   w->ODBFSERVER = table;
//   w->ABROWSERCOL = Array{Array{"Code", Symbol("CODE"), 6}};
//   TBTABLE::construct(*w, shell, {}, {}, {});
//   w->SHOW();
#pragma once

#include "data/dbfserver.h"
#include "ui/browse/table.h"
#include "ui/grid/arrayserver.h"

namespace quim::ui {

class FILTERARRAYBROWSER : public TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using TBTABLE::POSTINIT;
  // The window width defaults to 385 pixels; other list options are the
  // browse table's defaults.
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ListOptions options = {}) override;

  rt::Ref<data::DBFSERVER> ODBFSERVER;
  rt::Ref<FILTERARRAYSERVER> OARRAYSERVER;
  rt::Array ABROWSERCOL;
};

}  // namespace quim::ui
