// ACST: the account statement of one account (or of a list of accounts)
// over a period, in the form it is sent to a party: the balance brought
// forward, the entries (or one line per month) with the running balance,
// the totals and the closing balance.
//
// Opened in several ways (EXPOSE's arguments): the single-account
// statement, the series-wise one, the grid (an account browser, month-wise
// lines in the grid, a month drilling down to its detailed statement and
// an entry to its voucher), the list of accounts handed in by the balance
// inquiry's print, and a fixed account. Callers that need no window set the
// fields (MACISNO, REPORTFLAG, PRINTOPT, DATEFROM, DATEUPTO ...), send
// OPENDB and DIRECTRUN (SHOWACGSTATEMENT does so for the grid's months).
//
// The lines come from statementlines.h; this class adds the headings,
// totals, footers and the windows.
#pragma once

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/accounting/grledger.h"
#include "report/report.h"

namespace quim::data::accounting {
class LINK;
}
namespace quim::ui {
class TBBROWSER;
}

namespace quim::accounting::statement {

class ACST : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~ACST() override;

  // (account code, grid-based, report flag, account rows, series-wise).
  bool EXPOSE(const rt::Usual& account = {}, const rt::Usual& grid = {}, const rt::Usual& report_flag = {},
              const rt::Usual& rows = {}, const rt::Usual& series_wise = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool SETDEFAULTVALUES(bool first_time) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool EDITFOCUSCHANGE(ui::ParamWindowBase* window, gui::Control* control, bool got_focus) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool GRIDCELLDOUBLECLICK(util::TableServer& server) override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  bool TBSLEVALID_MACISNO();
  bool TBSLEVALID_MACNAME();
  bool PBSERIES();
  bool PBCDATE();
  bool PBTRIALBAL();
  bool PBSEARCH();
  bool TBVALID_ZZDATEFROM();
  bool TBVALID_ZZDATEUPTO();
  bool CELLDOUBLECLICK();
  bool OPENDB();
  void GETDATA(const std::string& code);
  bool DETAILLINE(rt::Date date, const std::string& voucher, const std::string& prefix,
                  const std::string& particulars, const rt::Usual& debit, const rt::Usual& credit,
                  const rt::Usual& balance, const std::string& gl_number = {}, const std::string& gl_series = {},
                  const std::string& gl_item = {}, rt::Date month_start = {}, const std::string& month_account = {});
  // " Against " and each settled bill's series and number, each followed
  // by ","; empty when the voucher settled nothing.
  std::string CREATEPART(const std::string& series, const std::string& number, data::DBFSERVER& links);

  bool GRIDBASED = false;
  std::string MACISNO;
  std::string MACNAME;
  std::string CACISNO;
  rt::Date PDATEFROM, PDATEUPTO;
  bool PRINTVAR = false;
  bool MPRINTACINFO = false;
  rt::Ref<report::TBREPORTCOL> DATECOL, DATE1COL, VHNOCOL, VHNO1COL, DESCCOL, DRAMTCOL, CRAMTCOL, BALAMTCOL,
      GLVHNOCOL, GLVTSRCOL, GLISNOCOL;
  bool REPORTFLAG = true;
  bool LMONTHWISE = false;
  rt::Array ACARRAY;
  bool HALFPAGE = false, FULLPAGE = false;
  std::string PAGESIZE = "H";
  bool MPRINTADJDTL = false;
  bool LSERIESWISE = false;

  // The series selection (tests and the series pick list).
  const std::string& series_selection() const { return CSERIES; }
  void series_selection(std::string selection, rt::Array rows = {}) {
    CSERIES = std::move(selection);
    ASERIES = std::move(rows);
  }
  ui::TBBROWSER* account_browser() const;
  data::accounting::ACCOUNT* account_server() const { return OACCOUNT.get(); }

 private:
  void close_tables();
  void focus_on(rt::Symbol name);
  void heading_lines();
  void footer_lines(double balance);
  // Shows the report balances to the end date instead of the current ones,
  // recomputing them when the dates changed since the last time.
  void date_changed();
  void show_balance_columns(bool report_balances);

  rt::Ref<data::accounting::GRLEDGER> OGRLEDGER;
  rt::Ref<data::accounting::ACCOUNT> OACCOUNT;
  rt::Ref<data::DBFSERVER> OACADDRES;
  std::string CSERIES;
  rt::Array ASERIES;
};

// A detailed statement of the account from `first` to `last` in a grid of
// its own, owned by the window; its entries open their vouchers.
rt::Ref<ACST> SHOWACGSTATEMENT(gui::Window* owner, const std::string& code, rt::Date first, rt::Date last);

void register_acst_class();

}  // namespace quim::accounting::statement
