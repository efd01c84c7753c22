// MISSINGCHEQUES: the cheque numbers of one bank account that a period's
// payments from the bank did not use, within a number range the user
// gives: one line per run of unused numbers ("first To last", or the one
// number), with a serial number.
//
// A payment's cheque number is the reference of a debit line of its
// voucher (other than the bank's), or the bank line's own when the debit
// line names none. Payments outside the period do not count as used.
// Opened by the main window's command MISSINGCHEQUES; an empty bank keeps
// the parameter window open with "Empty Bank Name".
#pragma once

#include <string>
#include <vector>

#include "accounting/chequelists/bankwalk.h"
#include "report/report.h"

namespace quim::accounting::chequelists {

class MISSINGCHEQUES final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool TBSLEVALID_MBANKNAME();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool DETAILLINE(long serial, const std::string& text);
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  // The cheque numbers the period's payments from the bank used (texts as
  // the ledger holds them, trimmed); empty when the ledger cannot be read.
  std::vector<std::string> used_cheque_numbers();

  std::string bank_code = std::string(7, ' ');
  std::string bank_name = std::string(30, ' ');
  long first_number = 0;
  long last_number = 999999;
  rt::Ref<report::TBREPORTCOL> SNOCOL, CHQUENOCOL;

 private:
  ChequeLedger ledger_;
};

}  // namespace quim::accounting::chequelists
