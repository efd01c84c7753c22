// The balance inquiry's print. INQBALPRINT ("Inquire Balance") asks what to
// print for the accounts the inquiry lists: their balances (ACBAL,
// "Account Balances"), their account statements (ACST) or their ledgers
// (LEDGER). The statement and ledger reports are reached by class name and
// handed the account rows {ACISNO, true, ACOPBAL, ACCURBAL, ACNAME}; the
// ledger also gets the accounts' display names. A report this version
// lacks is said in an information box and nothing else happens.
#pragma once

#include <string>

#include "report/report.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::accounting::inquiry {

// The rows the reports are handed, collected from the inquiry's account
// server under its filter in its order. The server is left at its end with
// its notifications as they were.
struct AccountRows {
  rt::Array rows;   // {ACISNO, true, ACOPBAL, ACCURBAL, ACNAME}
  rt::Array names;  // {display name}, one per row
};
AccountRows collect_account_rows(data::DBFSERVER& accounts);

class INQBALPRINT : public ui::PARAMETERDATAWINDOW {
 public:
  INQBALPRINT();
  ~INQBALPRINT() override;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using ui::PARAMETERDATAWINDOW::SHOW;
  // The inquiry's account server and the heading line; adds the rows and
  // shows the dialog.
  void SHOW(const rt::Usual& accounts, const std::string& heading);
  // OK: collects the rows and starts the chosen report; the dialog closes.
  bool PUSHOKBUTTON();
  void DESTROY() override;

  rt::Ref<data::DBFSERVER> OACC;
  std::string HEADERLINE;
  bool BAL = true, STMNT = false, LEDGER = false;
  std::string REPTYPE = "B";
  // The report started by the last OK (null when none could be).
  const rt::Ref<rt::Object>& started() const { return started_; }

 private:
  rt::Ref<rt::Object> callbacks_;
  rt::Ref<rt::Object> started_;
};

class ACBAL : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The account rows and the heading line.
  bool EXPOSE(const rt::Usual& rows = {}, const rt::Usual& heading = {}, const rt::Usual& = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DEFINECOLUMNS() override;
  bool START() override;

  rt::Array ACARRAY;
  std::string HEADERLINE;
  rt::Ref<report::TBREPORTCOL> ACNAMECOL, ACCRBALCOL, ACOPBALCOL;
};

void register_balance_print_classes();

}  // namespace quim::accounting::inquiry
