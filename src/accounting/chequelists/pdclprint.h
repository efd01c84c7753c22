// PDCLPRINT: the "Post Dated Cheques List" of the pending cheques of a
// period, all together in cheque-date order, or account by account for the
// accounts picked under a schedule, with amount totals.
//
// Opened by a pending-cheque list's Print with the list's series: only
// cheques of that series are listed (none given: both series). The second
// form, a cheque selection with a date and a bank name, lists the selected
// pending cheques of either series dated that day, without parameter rows.
//
// An invalid period keeps the parameter window open; so does account-wise
// without a marked account ("Select Account Name From Account List").
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "report/report.h"

namespace quim::accounting::chequelists {

class PDCLPRINT final : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // No argument or the series ("Rp ", "Ip "): the parameter window asks.
  // A selection array, a date and a bank name: the selected cheques.
  bool EXPOSE(const rt::Usual& first = {}, const rt::Usual& date = {}, const rt::Usual& bank = {},
              const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) override;
  bool TBSLEVALID_MSCNAME();
  bool PBACLIST();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  std::string MPDCMSR;  // the series to list; empty: both
  rt::Array PDCARRAY;   // the second form's selection: rows { ..., mark, entry number }
  bool LSHOWPARAM = true, PRINTDT = true, CONSENTDT = false, LWIN = false, ACCWISE = false;
  std::string BANKNAME;
  rt::Array ACARRAY, ACFLGARRAY;  // the last account pick list: lines, rows { code, mark, opening balance }
  long REPACSC = 0, MSCISNO = 0;
  std::string MSCNAME;
  rt::Ref<report::TBREPORTCOL> ENTRYCOL, CHQNOCOL, CHQDTCOL, BANKCOL, ACNAMECOL, CHQAMTCOL;

 private:
  bool passes(data::DBFSERVER& cheque) const;
  void cheque_line(data::DBFSERVER& cheque, data::DBFSERVER* accounts);
  void account_wise(data::DBFSERVER& cheques, data::DBFSERVER* accounts);
  void totals(int level, const char* caption);
};

}  // namespace quim::accounting::chequelists
