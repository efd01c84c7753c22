// The two interest prints: INTRPRINT, the statement of one saved interest
// calculation (its lines with balances, days, products and interest, in 80
// or 132 columns), and CALCINTEREST, the interest of the accounts ticked in
// one schedule over a period (INTERESTAMT per account), one line each.
//
// Promises:
//  - A statement row prints the line's effective amount in Eff.Amount, the
//    day product (balance times days, not divided by 30 on the monthly
//    basis) and its interest, neither rounded (statement_product and
//    statement_interest); the column totals may differ by rounding from
//    the calculation's stored totals, which the closing row prints.
//  - CALCINTEREST refuses to run without a schedule or without a ticked
//    account, and its parameter window stays open with its values.
#pragma once

#include <string>

#include "data/accounting/grledger.h"
#include "report/report.h"

namespace quim::accounting::interest {

class INTRPRINT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The number of the calculation to print.
  bool EXPOSE(const rt::Usual& number = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  struct Row {
    rt::Date posted;
    std::string voucher, prefix, narration;
    double debit = 0, credit = 0, balance = 0;
    rt::Date effective;
    double effective_amount = 0;
    long days = 0;
    double product = 0, rate = 0, interest = 0;
  };
  bool DETAILLINE(const Row& r);

  long PAGECHOICE = 1;  // 1: 80 columns, 2: 132 columns
  long IHNO = 0;
  rt::Ref<data::DBFSERVER> IHEADER, IDETAIL;
  rt::Ref<report::TBREPORTCOL> DATECOL, VHNOCOL, DESCCOL, DRAMTCOL, CRAMTCOL, BALAMTCOL, EFFDTCOL, EFFAMTCOL,
      DAYSCOL, PRODUCTCOL, RATECOL, INTRESTCOL;

 private:
  void close_tables();
};

class CALCINTEREST final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool TBSLEVALID_MSCNAME();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool PBACLIST();
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool DETAILLINE(long serial, const std::string& account, double interest);
  bool START() override;

  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;

  // The parameters, readable by the tests.
  long schedule() const { return schedule_; }
  const rt::Array& accounts() const { return accounts_; }
  const rt::Array& chosen() const { return chosen_; }
  void choose(rt::Array accounts, rt::Array chosen) {
    accounts_ = std::move(accounts);
    chosen_ = std::move(chosen);
  }
  void parameters(long schedule, std::string name, std::string basis, double rate) {
    schedule_ = schedule;
    schedule_name_ = std::move(name);
    basis_ = std::move(basis);
    rate_ = rate;
  }

 private:
  long schedule_ = 0;
  std::string schedule_name_ = std::string(40, ' ');
  std::string basis_ = "A";
  double rate_ = 0;
  rt::Array accounts_, chosen_;
  rt::Ref<report::TBREPORTCOL> SNOCOL, ACNAMECOL, INTERSTCOL;
};

void register_interest_prints();

}  // namespace quim::accounting::interest
