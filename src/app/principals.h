// The principal companies of a stockist who distributes for several
// manufacturers: the list "PCOMPANY.DBF" in the company's folder and the
// window the user picks the principal to work in from.
//
// The list window opens after a company is made current when the program
// keeps several principals (MULTIPCOMP), and by the command PCOMPANYBROWSER.
// Add, Modify and Remove open the entry form PCOMPANYWINDOW (principalform.h).
// Picking a row makes that principal current (CURPCOMPANYCLASS); leaving
// without a pick goes back to the principal chosen before, or ends the
// program when none ever was.
#pragma once

#include "data/inventory/masters/pcompany.h"
#include "ui/browse/table.h"

namespace quim::app {

class PCOMPANYBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the list over the shell window, not yet shown.
  static rt::Ref<PCOMPANYBROWSER> open(rt::Ref<gui::Window> shell);

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  bool TBSELECT() override;
  bool TBEXIT() override;
  // Picks the highlighted principal, shows the list again and has the shell
  // check the tables of every principal. Always false.
  bool SVERIFY();
  void DESTROY() override;
  data::inventory::PCOMPANY* principal_table() const { return table_.get(); }

 private:
  rt::Ref<data::inventory::PCOMPANY> table_;
};

// The read-only pick list of principals that the principal name lookup
// opens: no Add, Modify or Remove; picking fills the lookup field.
class PCOMPANYSELECTIONBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void DESTROY() override;
  data::inventory::PCOMPANY* principal_table() const { return table_.get(); }

 private:
  rt::Ref<data::inventory::PCOMPANY> table_;
};

void register_principal_classes();

}  // namespace quim::app
