// STTRIALBALANCE: the balance of every ledger account, or of every schedule,
// as on one date, in a debit and a credit column, with the check that the
// two agree. Four types: Summary (schedules, some with their accounts),
// Detailed (every account), General Ledger (the accounts of general-ledger
// schedules, every other schedule as one total line) and Sub Ledger (the
// accounts of one schedule balanced by a control-account line).
//
// Opened by the main window's command STATEMENT_TRIALBAL.
//
// Promises:
//  - Every run computes the balances it shows for its own date into a
//    snapshot of its own (balances.h); its rows and its drill-down read
//    that snapshot, whatever another run or another station computes
//    meanwhile.
//  - The statement date is taken over only once the parameters pass.
//  - A double click on an account line opens the account's statement from
//    the start of the year to the trial balance's date.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounting/trialbal/balances.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "report/report.h"

namespace quim::accounting::trialbal {

class STTRIALBALANCE : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The first three arguments are not used; then the parameter window's
  // caption and its help context.
  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& caption = {},
              const rt::Usual& help = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool GRIDCELLDOUBLECLICK(util::TableServer& server) override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  bool DETAILLINE(const std::string& name, const rt::Usual& station, const rt::Usual& debit, const rt::Usual& credit,
                  const rt::Usual& code, const rt::Usual& schedule = {});
  bool TRIALBALSUMLINE(const rt::Usual& number, const std::string& name, const rt::Usual& debit,
                       const rt::Usual& credit, const rt::Usual& station, const std::string& code = {});
  bool PRINTTRIALBALANCESUMMARY(const report::PrinterCodes& font);
  bool PRINTTRIALBALANCEDETAIL(const report::PrinterCodes& font);
  bool PRINTLEDGER(const report::PrinterCodes& font);
  bool PRINTSUBLEDGER(const report::PrinterCodes& font);

  rt::Date FDATE;
  long MSELECT = 1;
  bool PRINTNILBALAC = false;
  long MSCISNO = 0;
  std::string MSCNAME;
  rt::Date TRIALDATE;
  bool PRINTCODE = false;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  rt::Ref<data::accounting::SCHEDULE> SCHEDULE;
  rt::Ref<report::TBREPORTCOL> SCHNOCOL, SCHNAMECOL, DRAMTCOL, CRAMTCOL, ACISNOCOL, ACNAMECOL, STATIONCOL;
  double MTOTCRAMT = 0;
  double MTOTDRAMT = 0;

  // The balances of the last run, and its debit and credit totals.
  const BalanceSnapshot& snapshot() const { return snapshot_; }
  const Totals& run_totals() const { return totals_; }

 private:
  bool open_tables();
  void close_tables();
  void heading(const std::vector<std::string>& lines);
  // The name in condensed print when it is too long for the short form.
  std::string condensed(const std::string& name, const report::PrinterCodes& font) const;
  void print_rows(const std::vector<TrialRow>& rows, const report::PrinterCodes& font, bool condense);
  void summary_text_row(const TrialRow& row, const report::PrinterCodes& font);
  void difference_check();
  // The snapshot into the shared columns, for the readers that keep them.
  void store_balances();

  BalanceSnapshot snapshot_;
  Totals totals_;
};

// What a trial balance's drill-down and its difference question open where
// this version has no view of its own for them. Each shows that it is not
// available until a view is installed.
using ScheduleViewHook = std::function<void(gui::Window* owner, long schedule, rt::Date as_on)>;
void set_schedule_view_hook(ScheduleViewHook hook);
using BalanceValidationHook = std::function<void(gui::Window* owner)>;
void set_balance_validation_hook(BalanceValidationHook hook);

void register_trial_balance_class();

}  // namespace quim::accounting::trialbal
