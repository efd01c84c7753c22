// DUEBILLS: the bill-wise outstanding report. The ledger lines of party
// accounts still open as on a date (not fully settled by bill links), with
// their due dates, for one account or for every account of a schedule, in
// four variants: due including overdue, due excluding overdue (falling due
// on the date), overdue only, and the total outstanding.
//
// The figures of a line (its open amount, its due date, whether the variant
// lists it) are plain functions below, callable without a window; the
// class adds the parameter window, the walks, the rows and the drill-down.
//
// Promises:
//  - What a line has open as on the date counts only the settlements made
//    by lines dated on or before it; the part settled by post-dated
//    cheques counts back in for the same settlements only, so a line never
//    shows more open than its own amount.
//  - Nothing is written to the data tables; only the user's saved
//    parameters change.
//  - The report's tables are open from POSTINIT to DESTROY.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "platform/runtime/date.h"
#include "report/report.h"

namespace quim::accounting::receivables {

// ---- the figures of one line ------------------------------------------------------

enum class DueVariant { IncludingOverdue, ExcludingOverdue, Overdue, Total };

DueVariant due_variant(bool due, bool overdue);
// The window's caption of the variant.
std::string due_caption(DueVariant v);
// The report's title as on the date.
std::string due_title(DueVariant v, rt::Date as_on);
// Does the variant list a line due on `due` as on `as_on`?
bool due_passes(DueVariant v, rt::Date due, rt::Date as_on);
// The stored due date, or the bill date plus the series' credit days.
rt::Date bill_due_date(rt::Date bill_date, rt::Date stored_due, double credit_days);

// What a line amounts to: its own amount, what it settles of other lines
// (own links), what others settled of it as on the date (settled) and the
// share of that made by post-dated cheques (pdc); all signed.
struct LineFigures {
  double amount = 0, own_links = 0, settled = 0, pdc = 0;
  double open() const { return amount + own_links + settled + pdc; }
  double net() const { return amount + own_links; }
};
// An open amount is listed when its size is above the epsilon (0.01).
bool open_enough(double open);

// The series chosen: each code trimmed and followed by "/".
bool series_chosen(std::string_view series, std::string_view chosen);

// The ledger's fields by position: the run reads them for every line.
struct LedgerFieldsAt {
  rt::Usual account, series, voucher, item, date, due, amount, own, settled, reference;
  explicit LedgerFieldsAt(data::DBFSERVER& ledger);
};

// The figures of the ledger's current line as on the date: what other
// lines settled of it and the post-dated cheques' part of that. The links
// are in LINKD_SR, `settling` is a ledger in GL_SR for the settling lines'
// dates. `dated`: the account has lines after the date, so only settling
// lines dated on or before it count; else the stored GLLINKED stands and
// every post-dated cheque against the line counts.
LineFigures line_figures(data::DBFSERVER& ledger, data::DBFSERVER& links, data::DBFSERVER& settling, rt::Date as_on,
                         bool dated);
LineFigures line_figures(data::DBFSERVER& ledger, const LedgerFieldsAt& fields, data::DBFSERVER& links,
                         data::DBFSERVER& settling, rt::Date as_on, bool dated);

// ---- the report -------------------------------------------------------------------

class DUEBILLS : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  ~DUEBILLS() override;

  // due flag, overdue flag, extra-heading block, filter block.
  bool EXPOSE(const rt::Usual& due = {}, const rt::Usual& overdue = {}, const rt::Usual& heading = {},
              const rt::Usual& filter = {}, const rt::Usual& = {}, const rt::Usual& = {}) override;
  bool DRAWWINDOW(const rt::Usual& row = {}, const rt::Usual& col = {}) override;
  bool POSTINIT(ui::ParamWindowBase* window) override;
  rt::Usual UPDATEPARAM(ui::ParamWindowBase* window) override;
  bool DEFINECOLUMNS() override;
  bool START() override;
  bool GRIDCELLDOUBLECLICK(util::TableServer& server) override;
  bool DESTROY(ui::ParamWindowBase* window) override;

  bool PBSERIES();
  bool TBSLEVALID_MSCNAME(const rt::Usual& value = {});
  bool TBSLEVALID_MACISNO(const rt::Usual& value = {});
  bool TBSLEVALID_MACNAME(const rt::Usual& value = {});
  bool DETAILLINE(const rt::Ref<report::TBREPORTCOL>& sno, const rt::Ref<report::TBREPORTCOL>& vhno,
                  const rt::Ref<report::TBREPORTCOL>& date, const rt::Ref<report::TBREPORTCOL>& party,
                  const rt::Ref<report::TBREPORTCOL>& dueon, const rt::Ref<report::TBREPORTCOL>& netamt,
                  const rt::Ref<report::TBREPORTCOL>& dueamt);
  // Opens the report's four tables (POSTINIT does; a caller without a
  // window may). False, with a message, when one cannot be opened.
  bool OPENDB();

  bool LDUE = false, LOVERDUE = false, LTOTAL = true;
  rt::Usual CBEXTRAHEAD, CBFILTER;
  rt::Date LDATE, FRDATE, FDATE;
  long MSCISNO = 0;
  std::string MSCNAME;
  std::string MACISNO = std::string(7, ' ');
  std::string MACNAME;
  bool DATEWISE = false, PRINTCUADDRESS = false, CONSPDC = false, PRINTDISCOUNT = false;
  std::string CSERIES;
  rt::Array ASERIES;
  rt::Ref<data::accounting::GRLEDGER> GRLEDGER;
  rt::Ref<data::accounting::ACCOUNT> ACCOUNT;
  rt::Ref<data::DBFSERVER> ACADDRES;
  rt::Ref<data::DBFSERVER> LINK;
  rt::Ref<report::TBREPORTCOL> SNOCOL, VHNOCOL, DATECOL, PARTYCOL, DUEONCOL, NETAMTCOL, DUEAMTCOL, TRANSIDCOL,
      TVHNOCOL, TVTSRCOL, TISNOCOL, PDCAMTCOL, DISCCOL;

  DueVariant variant() const { return due_variant(LDUE, LOVERDUE); }
  bool date_wise_layout() const { return MACNAME.empty() && DATEWISE; }

 private:
  struct SeriesEntry {
    double credit_days = 0;
    std::string name;
  };
  struct Candidate {
    LineFigures figures;
    rt::Date due;
    const SeriesEntry* series = nullptr;
  };
  void close_tables();
  void focus_on(rt::Symbol name);
  void set_shown(rt::Symbol name, const std::string& text);
  std::string shown(rt::Symbol name) const;
  bool candidate(Candidate& c);
  void bill_values(const Candidate& c);
  void party_walk();
  void date_walk();
  bool account_has_later_lines(const std::string& code);
  std::set<long> schedule_list() const;

  std::map<std::string, SeriesEntry> series_;
  rt::Ref<data::accounting::GRLEDGER> settling_;  // the run's look-up of settling lines, in GL_SR
  std::unique_ptr<LedgerFieldsAt> fields_;
  std::map<std::string, bool> later_;
  long running_ = 0;
};

void register_duebills_class();

}  // namespace quim::accounting::receivables
