// VNPRINT: the voucher check list. Every voucher posted in a period, or the
// vouchers of one voucher type, each with all its ledger lines (account and
// signed amount), its narration and an empty row after it, for checking the
// entries against their documents. Opened by the main window's command of
// the same name.
//
// Promises:
//  - One pass over the ledger index; the account and header tables are
//    positioned by seek for every line.
//  - A voucher without a header prints its first line's narration.
//  - The three tables are closed when the window closes.
#pragma once

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "report/report.h"

namespace quim::accounting::ledger {

class VNPRINT : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool EXPOSE(const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool DETAILLINE(const rt::Usual& date, const rt::Usual& voucher, const rt::Usual& account, const rt::Usual& amount);

  // Opens the three tables (POSTINIT does it for the window).
  bool open_tables();

  std::string MVTSERIES, MVTNAME;
  rt::Ref<report::TBREPORTCOL> DATECOL, VHNOCOL, ACNAMECOL, AMOUNTCOL;

 private:
  std::string account_text(const std::string& code);
  void close_tables();

  rt::Ref<data::accounting::VHEADER> headers_;
  rt::Ref<data::accounting::ACCOUNT> accounts_;
  rt::Ref<data::accounting::GRLEDGER> ledger_;
};

void register_check_list_class();

}  // namespace quim::accounting::ledger
