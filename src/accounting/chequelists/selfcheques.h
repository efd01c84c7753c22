// SELFCHEQUES: the self cheques of one bank account over a period, the
// cheques by which money went from the bank into the cash account: per
// cheque a serial number, the cheque number, the date and the amount, with
// the total.
//
// A self cheque is a voucher that credits the bank and debits the cash
// account (CASH of the global constants). Its cheque number is the cash
// line's reference when that names a number, else the bank line's.
// Opened by the main window's command SELFCHEQUES; an empty bank keeps the
// parameter window open with "Empty Bank Name".
#pragma once

#include <string>

#include "accounting/chequelists/bankwalk.h"
#include "report/report.h"

namespace quim::accounting::chequelists {

class SELFCHEQUES final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool DETAILLINE(long serial, const std::string& cheque, rt::Date date, double amount);
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  std::string MBANKISNO = std::string(7, ' ');
  std::string MBANKNAME = std::string(30, ' ');
  rt::Ref<report::TBREPORTCOL> SNOCOL, CHEQNOCOL, DATECOL, AMOUNTCOL;

 private:
  ChequeLedger ledger_;
};

}  // namespace quim::accounting::chequelists
