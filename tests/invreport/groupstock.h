// A small inventory report whose parameter window offers the group pick
// list: the report the tests and the program run to pick product groups.
// It lists the chosen groups.
#pragma once

#include <string>

#include "data/inventory/masters/group.h"
#include "inventory/tablewalk.h"
#include "invreport/invreport.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::test {

class GROUPSTOCK : public invreport::TBWINREPORTVX {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("GROUPSTOCK", &invreport::TBWINREPORTVX::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override {
    ADDPARAM(1, 2, "&Group List...", 15, rt::Symbol("PBGROUPLIST"), {}, {}, {}, rt::Symbol("TBPUSHBUTTON"));
    return TBWINREPORT::DRAWWINDOW(row, col);
  }
  bool POSTINIT(ui::ParamWindowBase* w) override {
    GROUPTBL = inventory::open_for_reading<data::inventory::GROUP>("GP_CD");
    return TBWINREPORT::POSTINIT(w);
  }
  bool DESTROY(ui::ParamWindowBase* w) override {
    if (GROUPTBL && GROUPTBL->USED()) GROUPTBL->CLOSE();
    return TBWINREPORT::DESTROY(w);
  }
  bool DEFINECOLUMNS() override {
    code = ADDCOLUMN(rt::Symbol("CODE"), "Group", rt::make_ref<data::CHARACTERFS>(5));
    return true;
  }
  bool START() override {
    REPONAME = "Chosen Groups";
    PRINTHEADING();
    for (const std::string& g : invreport::selected_keys(GPRNGARRAY)) {
      code->VALUE(rt::Usual(g));
      QOUTCOLS(rt::Symbol("DATA"));
    }
    PRINTOFF();
    return true;
  }
  rt::Ref<report::TBREPORTCOL> code;
};

}  // namespace quim::test
