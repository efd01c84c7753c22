// REMINDER, "Outstanding Statement": for one account, or each account of a
// schedule, its postings of the chosen voucher series dated within the
// period and still open on the "outstanding as on" date, debit and credit
// alike, with the days each is overdue and the account's total. Each
// account's statement ends with a page break on a page of 36 lines when it
// ended before line 36, else of 72.
//
// Opened by the main window's REMINDER.
//
// Promises:
//  - A one-account run prints that account and stops, whatever its name.
//  - Nothing is written to any table.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/date.h"
#include "report/report.h"

namespace quim::accounting::receivables {

// ---- the rules, without a window ------------------------------------------------

// Whether a ledger line's series (as stored, three characters) is one of
// the chosen codes of a selection text "RC/SS/" (trailing blanks removed).
bool statement_series_chosen(std::string_view series, std::string_view selection);
// The due date shown and counted from: the line's own, else its date.
rt::Date statement_due_date(rt::Date due, rt::Date date);
// "  21 days" when the as-on date is after the due date, else empty.
std::string statement_overdue_text(rt::Date as_on, rt::Date due);
// The page length the break after a statement uses, from the line the
// statement ended on.
long statement_page_length(long line);

// ---- the report ------------------------------------------------------------------

class REMINDER : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The heading block (an extra heading line per account) and the filter
  // block (a posting is listed only when it gives true), both optional.
  bool EXPOSE(const rt::Usual& heading = {}, const rt::Usual& filter = {}, const rt::Usual& = {},
              const rt::Usual& = {}, const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  bool PBSERIES();
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool DETAILLINE(long serial, rt::Date date, const std::string& particulars, rt::Date as_on, rt::Date due,
                  double amount, double link, double linked);
  bool START() override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  std::string MVTSERIES;
  rt::Array SERIESLIST;  // {code as stored, chosen, credit days, name}
  rt::Date FDATE;
  long MSCISNO = 0;
  std::string MSCNAME = std::string(40, ' ');
  std::string MACISNO = std::string(7, ' ');
  std::string MACNAME = std::string(30, ' ');
  rt::Usual HEADINGBLOCK, FILTERBLOCK;
  rt::Ref<report::TBREPORTCOL> SNOCOL, DATECOL, DESCCOL, DUEONCOL, DUEDAYSCOL, DUEAMTCOL;
};

void register_ostatement_class();

}  // namespace quim::accounting::receivables
