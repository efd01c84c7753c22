// PPP: how promptly the parties paid the bills of one voucher series. For
// every bill of the period each payment linked to it, with its date, the
// days between the bill's due date and the payment, the product of the
// amount and those days and the interest on it at the rate and basis asked;
// on request the unpaid part of each bill, overdue at the end of the period,
// with its own interest. The parties are the accounts of a schedule (with
// those below it when asked) or one account.
//
// Opened by the main window's PPP.
//
// Promises:
//  - A link whose paying line is no longer in the ledger is left out: no
//    row is printed for it with a date it does not have.
//  - The account list of the window is filtered by comparing schedule
//    numbers as values; no text of the window becomes part of a filter.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/accounting/account.h"
#include "platform/runtime/date.h"
#include "report/report.h"

namespace quim::accounting::receivables {

// ---- the rules, without a window ------------------------------------------------

// What the user asked for.
struct PppOptions {
  bool due = false;          // INCLUDEDUE: bills still due, with their unpaid part
  bool interest_due = false; // INTDUE: interest on the overdue unpaid part
  bool late = true;          // INCLUDELATE
  bool on_time = false;      // INCLUDEONTIME
  std::string basis = "M";   // "A" annual, otherwise monthly
  double rate = 0;           // per cent a year ("A") or a month
  bool annual() const { return basis != "M"; }
};

// The caption of the interest column: "Int.@ 2%" style, 12 characters.
std::string ppp_interest_caption(double rate);

// Which bills a run takes, chosen once from the options.
enum class PppBills { Every, Unpaid, Settled, SettledThroughLinks };
PppBills ppp_bill_selector(const PppOptions& o);
// Whether a bill with the absolute amount `due` still due and its linked
// total `linked` is taken.
bool ppp_bill_taken(PppBills selector, double due, double linked, double epsilon = 0.01);

// A bill's due date: its own, else its date and the series' credit days.
rt::Date ppp_due_date(rt::Date own_due, rt::Date date, long credit_days);

// The figures of one payment or of the overdue part: signed days (payment
// or period end less due date), signed product and interest.
struct PppFigures {
  long days = 0;
  double product = 0;
  double interest = 0;
};
// A payment of `amount` on `paid` against a bill due on `due`; the monthly
// basis counts 30-day months.
PppFigures ppp_payment_figures(double amount, rt::Date paid, rt::Date due, const PppOptions& o);
// The balance `balance` overdue at `upto`; the monthly basis counts
// calendar days over 30.
PppFigures ppp_overdue_figures(double balance, rt::Date upto, rt::Date due, const PppOptions& o);

// Whether a payment on `paid` against a bill due on `due` gets a row.
bool ppp_payment_shown(const PppOptions& o, rt::Date paid, rt::Date due);

// One bill as the report reads it.
struct PppPayment {
  std::string voucher;  // LINKGLSR + "-" + LINKGLVN
  rt::Date date;        // the paying line's due date, else its date
  double amount = 0;    // LINKAMOUNT, signed as the bill
};
struct PppBill {
  std::string number;   // GLREFVNO, else series-number
  rt::Date date;
  rt::Date due;
  double net = 0;       // GLAMOUNT
  double paid = 0;      // GLLINK + GLLINKED
  std::vector<PppPayment> payments;
  double balance() const { return net + paid; }
};

// One printed row of a bill.
struct PppRow {
  bool bill_columns = false;  // the bill's number, date, amounts and due date start here
  bool payment = false;       // a payment row (else the unpaid part)
  std::string voucher;
  rt::Date date;
  std::optional<double> amount;
  std::optional<long> days;      // shown without sign
  std::optional<double> product; // absolute
  bool overdue_text = false;     // "Over Due" under Product
  std::optional<double> interest;
};
// The rows of one bill for a period ending on `upto`.
std::vector<PppRow> ppp_bill_rows(const PppBill& bill, const PppOptions& o, rt::Date upto);

// ---- the report ------------------------------------------------------------------

class PPP : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The title hook, the bill condition and the after-run hook, each
  // optional.
  bool EXPOSE(const rt::Usual& title = {}, const rt::Usual& bill = {}, const rt::Usual& after = {},
              const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DEFINECOLUMNS() override;
  bool BUTTONCLICK(gui::Control* control, ui::ParamWindowBase* window) override;
  bool TBSLEVALID_MVTNAME();
  bool DESTROY(ui::ParamWindowBase* window) override;
  bool FILTERACCOUNT();
  bool TBSLEVALID_MACISNO();
  bool START() override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool TBSLEVALID_MSCNAME();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool TBSLEVALID_MACNAME();

  std::string MVTSERIES = "   ";
  bool INCLUDEDUE = false;
  bool INTDUE = false;
  bool INCLUDELATE = true;
  bool INCLUDEONTIME = false;
  std::string MINTBASIS = "M";
  double MINTRATE = 0;
  long MSCISNO = 0;
  std::string MACISNO = std::string(7, ' ');
  bool INCLSUBSCH = false;

  std::string CSERIESNAME, CSCHEDULENAME, CACCOUNTNAME;
  long NCREDITDAYS = 0;
  std::string CSCHEDULELIST = " ";
  rt::Usual CBTITLE, CBBILLFILTER, CBAFTERRUN;
  rt::Ref<report::TBREPORTCOL> BILLNOCOL, BILLDTCOL, NETAMTCOL, AMTPAIDCOL, DUEBALCOL, DUEONCOL, PVHNOCOL, TRANDTCOL,
      AMTCOL, DAYSCOL, PRODUCTCOL, INTRESTCOL;

  PppOptions options() const;

 private:
  long credit_days_of(const std::string& series) const;
  void filter_accounts(bool below);
  void print_rows(const PppBill& bill, const std::vector<PppRow>& rows, data::accounting::ACCOUNT& account);
  bool one_account_ = false;
};

void register_ppp_class();

}  // namespace quim::accounting::receivables
