#include "accounting/finals/statement.h"

namespace quim::accounting::finals {

bool STATEMENT::DRAWWINDOW(const rt::Usual& row, const rt::Usual& col) {
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool STATEMENT::POSTINIT(ui::ParamWindowBase* window) { return report::TBWINREPORT::POSTINIT(window); }

bool STATEMENT::BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) {
  return report::TBWINREPORT::BUTTONCLICK(control, window);
}

bool STATEMENT::EDITFOCUSCHANGE(ui::ParamWindowBase* window, gui::Control* control, bool got_focus) {
  return report::TBWINREPORT::EDITFOCUSCHANGE(window, control, got_focus);
}

bool STATEMENT::SHOWLASTSTATEMENTDETAIL(util::TableServer&) { return true; }

}  // namespace quim::accounting::finals
