// LEDGER: the general ledger and the sub-ledger of the chosen accounts for
// a period. For each account a heading, "Balance b/f", its entries with the
// debit or credit amount (optionally the running balance, narration,
// contra account names, reference numbers and bill links), monthly summary
// lines for day-book series when asked, the totals and the closing balance.
//
// Opened by the main window's commands LEDGER_GENERAL ("", 1) and
// LEDGER_SUB ("", 2), which ask for the accounts in the parameter window,
// and by the balance inquiry's print with a ready account list (report
// flag false: the nine options and the period only).
//
// Promises:
//  - The b/f of an account is its opening balance plus its lines before the
//    period; its closing balance is the b/f plus every printed entry.
//  - In account-name mode a voucher's amount that its lines of the other
//    sign do not cover prints as an entry of its own, so the balance never
//    misses a part of the voucher.
//  - The ledger and link tables are closed at the end of each run, however
//    it ends; the account table when the window closes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "accounting/ledger/ledgerlines.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "report/report.h"

namespace quim::accounting::ledger {

class LEDGER : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // passed text, ledger kind (1 general, 2 sub-ledger), report flag,
  // account texts, account rows {code, selected, opening balance, ...}.
  bool EXPOSE(const rt::Usual& passed = {}, const rt::Usual& kind = {}, const rt::Usual& report_flag = {},
              const rt::Usual& accounts = {}, const rt::Usual& rows = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  bool PRINTLEDGERENTRY(const LedgerEntry& entry);
  bool DETAILLINE(rt::Date date, const std::string& voucher, const std::string& prefix, const std::string& text,
                  double debit, double credit, std::optional<double> balance, const std::string& link);
  std::string LINKPART(data::DBFSERVER& ledger, data::DBFSERVER& links);
  bool FILTERACCOUNT();
  bool TBSLEVALID_MSCNAME();
  bool TBSLEVALID_MACNAME();
  bool PBACLIST();

  bool PRINTSUMMARY = false;
  bool PRINTZERO = true;
  bool LPAGESKIP = false;
  bool PRINTNARRATION = true;
  bool PRINTACNAME = false;
  bool PRINTREFNO = false;
  bool PRINTLINK = false;
  bool PRINTLINKED = false;
  bool PRINTBALCOL = false;
  std::string MSCNAME = std::string(40, ' ');
  long MSCISNO = 0;
  std::string MACISNO = std::string(7, ' ');
  std::string MACNAME = std::string(30, ' ');
  std::string P_PASSED;
  long MSELECT = 1;
  long REPACSC = 0;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Array ACARRAY, ACFLGARRAY;
  rt::Ref<report::TBREPORTCOL> DATECOL, VHNOCOL, DESCCOL, DRAMTCOL, CRAMTCOL, BALAMTCOL;
  bool REPFLAG = true;

  LedgerFlags flags() const;

 private:
  void print_rows(const std::vector<LedgerRow>& rows);
  void print_account(std::size_t index, data::accounting::GRLEDGER& gl, data::DBFSERVER* links);
  // The entries of one line in account-name mode; the balance moves by each.
  void named_entries(data::accounting::GRLEDGER& gl, data::DBFSERVER* links, double amount, const std::string& link,
                     double& balance);
  void cash_book_entry(data::accounting::GRLEDGER& gl, double amount, const std::string& link, double& balance);
  std::string account_name(const std::string& code);
  std::string type_name(const std::string& series);
  void close_account();

  std::map<std::string, std::string> names_, types_;
  rt::Ref<data::accounting::ACCOUNT> names_table_;
};

void register_ledger_report_class();

}  // namespace quim::accounting::ledger
