// CHQDIS: the dishonoured cheques of a period. Every voucher of the period
// whose first voucher-level narration line records a dishonoured cheque
// (the vouchers the cheque return writes) is listed with its date, number,
// the deposit voucher it refers to, its amount with Dr/Cr and the
// narration.
//
// Opened by the main window's command CHEQUEDISLIST; asks for the period
// only. A period with vouchers but none dishonoured prints the heading
// alone; one without vouchers prints nothing.
#pragma once

#include "report/report.h"

namespace quim::accounting::chequelists {

class CHQDIS final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool DEFINECOLUMNS() override;
  bool START() override;

  rt::Ref<report::TBREPORTCOL> VDATECOL, VNOCOL, DVNOCOL, VHAMTCOL, DESCCOL;
};

}  // namespace quim::accounting::chequelists
