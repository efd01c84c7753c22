// The four-column trial balance and the schedule summaries.
//
//   TRIALBALDETAIL  "Trial Balance": opening, debits, credits and closing
//                   of every account (Detail) or of every schedule (Summary)
//                   over a period; a double click on an account line opens
//                   the account's statement for the same period.
//   ACCSUM          "Schedule Account Wise Summary": for each account of one
//                   schedule, one line per chosen month of the financial
//                   year.
//   MULTISCH        "Schedule List": the closing balances of the accounts of
//                   the marked schedules, debit, credit or both.
//
// Each opens its own read-only table servers and writes nothing; the
// figures come from figures.h and ACCOUNT:CALCCRDRAMT, computed afresh for
// the run's own period, never from balances another run left behind.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounting/summaries/figures.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "report/report.h"

namespace quim::accounting::summaries {

class TRIALBALDETAIL : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~TRIALBALDETAIL() override;

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool GRIDCELLDOUBLECLICK(util::TableServer& server) override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  bool PRINTDETAIL();
  bool PRINTSUMMARY();
  bool DETAILLINE(double opening, double debit, double credit);
  // Opens the three tables (POSTINIT does; callers without a window too).
  bool open_tables();

  bool SUMMARY = false;
  bool DETAIL = true;
  std::string PRINTSUM = "D";
  std::string SCNAME;
  long SCISNO = 0;
  bool PRINTNILBAL = false;
  rt::Ref<data::accounting::SCHEDULE> SCHEDULE;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  rt::Ref<report::TBREPORTCOL> SCHNOCOL, ACISNOCOL, ACNAMECOL, STATIONCOL, OPBALCOL, DRAMTCOL, CRAMTCOL, CLBALCOL;

 private:
  void close_tables();
  // The current account's figures; false when it is passed over as nil.
  bool process_account();
  void heading_once();
};

class ACCSUM : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~ACCSUM() override;

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  // The "Month List" button: builds the list once, then shows it with the
  // earlier choices. `show` false builds it without the window.
  bool PBMONTHLIST(bool show = true);
  bool PRINTLINE(const std::string& month, double opening, double debit, double credit, double closing);
  bool open_tables();

  rt::Array MNTHARRAY;
  std::vector<FinancialMonth> MNTHRNGARRAY;
  long MSCISNO = 0;
  std::string MSCNAME = std::string(40, ' ');
  rt::Ref<data::accounting::ACCOUNT> OACCOUNT;
  rt::Ref<data::accounting::GRLEDGER> OGRLEDGER;
  rt::Ref<report::TBREPORTCOL> MONTHCOL, OPBALCOL, DRAMTCOL, CRAMTCOL, CLBALCOL;

 private:
  void close_tables();
};

class MULTISCH : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~MULTISCH() override;

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  // The "Schedule" button: every schedule, none marked, in the pick list.
  // `show` false builds the list without the window.
  bool PBSCHEDULE(bool show = true);
  bool open_tables();

  std::string PRINTCRDR = "B";
  rt::Array SCARRAY;
  rt::Array SCRNGARRAY;  // {name, marked, number}
  rt::Ref<data::accounting::SCHEDULE> SCHEDULE;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  rt::Ref<report::TBREPORTCOL> ACNAMECOL, ACAMTCOL;

 private:
  void close_tables();
};

// Opens the statement of one schedule as on `upto` (a double click on a
// schedule line) through the installed view; the box while none is.
void show_schedule_view(gui::Window* owner, long schedule, rt::Date from, rt::Date upto);
// The schedule view the final statements install.
using ScheduleStatementHook = std::function<void(gui::Window* owner, long schedule, rt::Date from, rt::Date upto)>;
void set_schedule_statement_hook(ScheduleStatementHook hook);

}  // namespace quim::accounting::summaries
