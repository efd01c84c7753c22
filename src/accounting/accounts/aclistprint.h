// The account list print, ACLISTPRINT: every ledger account with its serial
// number, code, print name, station, credit days and schedule, in name or
// code order, or grouped under its schedule (all schedules, or the one
// picked in the schedule-name field). Opened from the account list's Print,
// its parameters shown over the list.
//
// Promises:
//  - In the schedule grouping the serial restarts with each schedule and
//    only balance-sheet schedules ("B") show station and credit days.
//  - A schedule that no longer exists gives the heading and no rows; an
//    account table that cannot be opened is said so and the run lists
//    nothing.
#pragma once

#include "data/accounting/account.h"
#include "report/report.h"

namespace quim::accounting {

class ACLISTPRINT : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& caption = {}, const rt::Usual& point = {}, const rt::Usual& help = {},
              const rt::Usual& width = {}, const rt::Usual& length = {}, const rt::Usual& font = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool SETDEFAULTVALUES(bool first_time) override;
  bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool DETAILLINE(const rt::Usual& serial, const rt::Usual& code, const rt::Usual& name, const rt::Usual& station,
                  const rt::Usual& credit_days, const rt::Usual& schedule);

  long NORDER = 0;
  long NSCISNO = 0;
  rt::Ref<data::accounting::ACCOUNT> OACCOUNT;
  rt::Ref<report::TBREPORTCOL> OSNOCOL, OCODECOL, ONAMECOL, OSTATIONCOL, OCRDAYSCOL, OSCHCOL;

 private:
  // Enables the schedule-name field, or empties and disables it.
  void schedule_field(bool on);
  void by_schedule();
};

}  // namespace quim::accounting
