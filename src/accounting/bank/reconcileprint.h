// BANKRECONCILEPRINT: for one bank account and one period, the bank
// reconciliation statement (type 1: the book balance, the four sections of
// outstanding and bank-only items, the balance as per the bank) or the bank
// statement rebuilt from the bank dates (type 2: the lines in bank-date
// order with a running balance).
//
// Opened by the main window's command of the same name, with up to three
// arguments (period start, period end, account code): the reconciliation
// window gives all three, the menu none, and then the parameter window asks
// for the account.
//
// Promises:
//  - The statement's bank balance is the reconciliation window's closing
//    bank balance for the same account and period (reconcile.h).
//  - An empty account code keeps the parameter window open with "Blank
//    Account Code"; an unknown code prints the book balance of zero.
#pragma once

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "report/report.h"

namespace quim::accounting::bank {

class BANKRECONCILEPRINT : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The three arguments of the command: period start, period end, account.
  bool EXPOSE(const rt::Usual& from = {}, const rt::Usual& to = {}, const rt::Usual& account = {},
              const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool SETDEFAULTVALUES(bool first_time) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool PRINTHEADLINE() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  bool TBSLEVALID_MACISNO();
  bool TBSLEVALID_MACNAME();
  bool SUMMARYREPO();
  bool DETAILREPO();
  bool SUMMARYLINE(const rt::Usual& first, const rt::Usual& second, const rt::Usual& amount,
                   const rt::Usual& balance);
  bool DETAILLINE(rt::Date date, const std::string& voucher, const std::string& prefix,
                  const std::string& narration, double debit, double credit, const rt::Usual& balance);

  long REPORTTYPE = 1;
  bool ASKACCOUNT = false;
  std::string ACISNO;
  rt::Ref<data::accounting::BLEDGER> OBLEDGER;
  rt::Ref<data::accounting::ACCOUNT> OACCOUNT;
  rt::Ref<report::TBREPORTCOL> DESC1COL, DESC2COL, AMTCOL, BALAMTCOL, DATECOL, VHNOCOL, DRAMTCOL, CRAMTCOL;

 private:
  void close_tables();
  // Positions the account table on the account; false when it has none.
  bool seek_account();
};

void register_reconcile_print_class();

}  // namespace quim::accounting::bank
