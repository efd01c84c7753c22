#include "accounting/commonbooks/commondaybook.h"

#include "accounting/commonbooks/booktext.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "ui/dialogs/paramwindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::commonbooks {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kIncludeCash("INCLUDECASH");
const Symbol kPageBreak("MPAGEBREAK");

// The width of the narration lines printed under a voucher.
constexpr std::size_t kNarrationWidth = 51;
// What stands in the date and number columns after a voucher's first row.
const std::string kNoDate(6, ' ');
const std::string kNoNumber(10, ' ');

bool logic(const Usual& v) { return v.is_logic() && v.as_logic(); }

struct Entry {
  std::string name;
  double amount;
};

}  // namespace

// ---------------------------------------------------------------- the reader

DayBookReader::DayBookReader(data::accounting::ACCOUNT& accounts, data::accounting::GRLEDGER& ledger,
                             data::accounting::VNTYPE& types, DayBookOptions options, Date from, Date upto)
    : accounts_(accounts), ledger_(ledger), types_(types), options_(std::move(options)), upto_(upto) {
  options_.cash = padded(options_.cash, 7);
  if (options_.include_cash) {
    // The cash account's own opening balance, whether or not it has lines.
    {
      util::PreservedServer keep(accounts_);
      accounts_.SETORDER(Usual("AC_SR"));
      if (accounts_.SEEK(Usual(options_.cash))) cash_ = number_at(accounts_, "ACOPBAL");
    }
    ledger_.SETORDER(Usual("GL_AC"));
    add_cash(ledger_.GETREPBAL(options_.cash, from - 1));
  }
  ledger_.SETORDER(Usual("GL_DV"));
  ledger_.SEEK(Usual(from.dtos()), Usual(true));
}

bool DayBookReader::more() {
  if (ledger_.EOF_()) return false;
  const Date d = date_at(ledger_, "GLDATE");
  return !d.empty() && !(d > upto_);
}

bool DayBookReader::next(DayBookDate& out) {
  if (!more()) return false;
  const Date day = date_at(ledger_, "GLDATE");
  out.day = day;
  out.rows.clear();
  auto balance_row = [&](const char* text) {
    out.rows.push_back({DayBookRow::Entry, short_day(day), std::string(), text, util::ABSIFNEGATIVE(cash_),
                        util::ABSIFPOSITIVE(cash_)});
  };
  if (options_.include_cash) balance_row("TO Cash Balance b/f");
  while (!ledger_.EOF_() && date_at(ledger_, "GLDATE") == day) take_line(day, out.rows);
  if (options_.include_cash) balance_row("By Cash Balance c/f");
  return true;
}

bool DayBookReader::window_block(const std::string& series) {
  auto it = blocks_.find(series);
  if (it != blocks_.end()) return it->second;
  bool block = false;
  {
    util::PreservedServer keep(types_);
    types_.SETORDER(Usual("VT_SR"));
    if (types_.SEEK(Usual(series))) block = !util::trim(text_at(types_, "VTWBLOCK")).empty();
  }
  blocks_[series] = block;
  return block;
}

std::string DayBookReader::party(const std::string& code) {
  auto it = parties_.find(code);
  if (it != parties_.end()) return it->second;
  std::string name;
  {
    util::PreservedServer keep(accounts_);
    accounts_.SETORDER(Usual("AC_SR"));
    if (accounts_.SEEK(Usual(code))) {
      name = util::trim(text_at(accounts_, "ACPNAME"));
      const std::string station = util::trim(text_at(accounts_, "ACSTATION"));
      if (!station.empty()) name += "," + station;
    }
  }
  parties_[code] = name;
  return name;
}

void DayBookReader::take_line(Date day, std::vector<DayBookRow>& rows) {
  const std::string series = padded(text_at(ledger_, "GLVTSERIES"), 3);
  const std::string number = padded(text_at(ledger_, "GLVHNO"), 6);
  const bool cash_book = series == kCashBookSeries;
  // Opening-bill lines (their number begins with a blank) and vouchers that
  // another module shows stay out; the cash book's lines always count.
  const bool taken = cash_book || (static_cast<unsigned char>(number[0]) > ' ' && !window_block(series));
  if (!taken) {
    // A voucher another module shows is not printed, but its cash still
    // moves the balance carried, as it moves the cash account's.
    if (options_.include_cash && static_cast<unsigned char>(number[0]) > ' ' &&
        padded(text_at(ledger_, "GLACISNO"), 7) == options_.cash)
      add_cash(number_at(ledger_, "GLAMOUNT"));
    ledger_.SKIP(1);
    return;
  }
  std::string date = short_day(day);
  std::string shown = options_.print_vno ? series + "-" + number + " " : text_at(ledger_, "GLREFVNO");
  auto entry = [&](const std::string& particulars, std::optional<double> dr, std::optional<double> cr) {
    rows.push_back({DayBookRow::Entry, date, shown, particulars, dr, cr});
    date = kNoDate;
    shown = kNoNumber;
  };
  std::vector<Entry> debits, credits;
  std::string narration = ledger_.GLNARRATION();
  bool on_cash = false;
  if (!cash_book) {
    while (!ledger_.EOF_() && padded(text_at(ledger_, "GLVTSERIES"), 3) == series &&
           padded(text_at(ledger_, "GLVHNO"), 6) == number && date_at(ledger_, "GLDATE") == day) {
      const std::string account = padded(text_at(ledger_, "GLACISNO"), 7);
      const double amount = number_at(ledger_, "GLAMOUNT");
      if (account != options_.cash) {
        (amount < 0 ? debits : credits).push_back({party(account), amount});
      } else {
        add_cash(amount);
        on_cash = true;
      }
      ledger_.SKIP(1);
    }
  } else {
    const std::string account = padded(text_at(ledger_, "GLACISNO"), 7);
    const double amount = number_at(ledger_, "GLAMOUNT");
    if (!options_.include_cash) {
      narration.clear();
      on_cash = true;
    } else if (account != options_.cash) {
      entry(std::string(amount < 0 ? "By" : "To") + " " + party(account), util::ABSIFNEGATIVE(amount),
            util::ABSIFPOSITIVE(amount));
    } else {
      add_cash(amount);
      narration.clear();
    }
    ledger_.SKIP(1);
  }
  if (on_cash && !options_.include_cash) return;
  for (const Entry& e : debits) entry((on_cash ? "By " : "") + e.name, util::ABSIFNEGATIVE(e.amount), std::nullopt);
  for (const Entry& e : credits) entry("To " + e.name, std::nullopt, util::ABSIFPOSITIVE(e.amount));
  if (!util::trim(narration).empty()) {
    const std::vector<std::string> lines = wrap_words(narration, kNarrationWidth);
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (i == 0 || !lines[i].empty()) rows.push_back({DayBookRow::Narration, {}, {}, "[ " + lines[i] + "]", {}, {}});
  }
  if (options_.standard) rows.push_back({DayBookRow::Blank, {}, {}, {}, {}, {}});
}

// ---------------------------------------------------------------- the report

bool DBPRINT::EXPOSE(const Usual&, const Usual&, const Usual&, const Usual&, const Usual&, const Usual&) {
  PAGEWIDTH = book_printer_columns() <= 80 ? 79 : 85;
  return report::TBWINREPORT::EXPOSE(Usual("Common Day Book"));
}

bool DBPRINT::DRAWWINDOW(const Usual& row, const Usual& col) {
  LGETDATERANGE = true;
  const Usual logic_spec(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>()));
  ADDPARAM(1, 2, "All Transactions Except Cash Book", 34, kIncludeCash, 1, Usual(!include_cash), logic_spec,
           Symbol("TBCHECKBOX"), {}, {}, {}, {}, Usual("Report Parameters, All transactions except Cash Book"));
  ADDPARAM(2, 2, "Page Skip After Each Date", 34, kPageBreak, 1, Usual(!page_break), logic_spec, Symbol("TBCHECKBOX"),
           {}, {}, {}, {}, Usual("Report Parameters, Page Skip After Each Date"));
  return report::TBWINREPORT::DRAWWINDOW(row, col);
}

bool DBPRINT::POSTINIT(ui::ParamWindowBase* window) {
  types_.open(open_in("VT_SR", data::Access::ReadOnly));
  accounts_.open(open_in("AC_SR", data::Access::ReadOnly));
  ledger_.open(open_in("GL_DT", data::Access::ReadOnly));
  return report::TBWINREPORT::POSTINIT(window);
}

bool DBPRINT::tables_open() const { return types_ && accounts_ && ledger_; }

Usual DBPRINT::UPDATEPARAM(ui::ParamWindowBase* window) {
  include_cash = !logic(GETPARAMVALUE(kIncludeCash));
  page_break = logic(GETPARAMVALUE(kPageBreak));
  if (!tables_open()) {
    std::string why;
    for (const std::string* f : {&types_.failure(), &accounts_.failure(), &ledger_.failure()})
      if (!f->empty()) why += "\r\n" + *f;
    util::error_box("Common Day Book: the voucher types, accounts or ledger of the company could not be opened." + why);
    return Usual(false);
  }
  return report::TBWINREPORT::UPDATEPARAM(window);
}

bool DBPRINT::DEFINECOLUMNS() {
  COLCOMPRESS(true);
  DATECOL = ADDCOLUMN(Symbol("DATECOL"), "Date", rt::make_ref<data::CHARACTERFS>(8),
                      report::graph_column_options(1, "FONTSMALL", "COL"));
  VHNOCOL = ADDCOLUMN(Symbol("VHNOCOL"), "V.No.", rt::make_ref<data::CHARACTERFS>(12),
                      report::graph_column_options(1, "FONTCONTINUE", "CAP"));
  DESCCOL = ADDCOLUMN(Symbol("DESCCOL"), "     Particulars", rt::make_ref<data::CHARACTERFS>(80),
                      report::graph_column_options(1, "FONTCONTINUE", "CAP"));
  auto amount = report::column_options(2, "FONTCONTINUE");
  amount.picture = Usual("#########.##");
  amount.totals = Usual(true);
  DRAMTCOL = ADDCOLUMN(Symbol("DRAMTCOL"), "Dr./Receipts", rt::make_ref<data::NUMERICFS>(14, 2), amount);
  CRAMTCOL = ADDCOLUMN(Symbol("CRAMTCOL"), "Cr./Payments", rt::make_ref<data::NUMERICFS>(14, 2), amount);
  return true;
}

bool DBPRINT::DETAILLINE(const std::string& date, const std::string& number, const std::string& particulars,
                         std::optional<double> dr, std::optional<double> cr) {
  DATECOL->VALUE(Usual(date));
  VHNOCOL->VALUE(Usual(number));
  DESCCOL->VALUE(Usual(particulars));
  DRAMTCOL->VALUE(dr ? Usual(*dr) : Usual());
  CRAMTCOL->VALUE(cr ? Usual(*cr) : Usual());
  return QOUTCOLS(Symbol("DATA"));
}

void DBPRINT::print_row(const DayBookRow& row) {
  switch (row.kind) {
    case DayBookRow::Entry:
      DETAILLINE(row.date, row.number, row.particulars, row.dr, row.cr);
      break;
    case DayBookRow::Narration:
      DETAILLINE(std::string(), std::string(), row.particulars);
      break;
    case DayBookRow::Blank:
      QOUTROW();
      break;
  }
}

bool DBPRINT::START() {
  PAGESKIP = PRINTMODE == "S";
  REPONAME = "DAY BOOK (From " + DATEFROM.dtoc() + " Upto " + DATEUPTO.dtoc() + ")";
  if (!tables_open()) {
    PRINTOFF(false, Usual(true), false);
    return true;
  }
  DayBookOptions o;
  o.include_cash = include_cash;
  o.print_vno = book_print_vno();
  o.standard = PRINTMODE == "S";
  o.cash = book_cash_code();
  const double epsilon = money::kTolerance;
  util::PreservedServer keep_ledger(*ledger_);
  DayBookReader reader(*accounts_, *ledger_, *types_, o, DATEFROM, DATEUPTO);
  bool heading_due = true;
  DayBookDate day;
  while (CONTINUED && reader.next(day)) {
    if (heading_due) {
      if (PAGESKIP || DATEFROM == DATEUPTO)
        REPONAME = "DAY BOOK for " + weekday_name(day.day) + ", " + util::DTWORDS(day.day);
      PRINTHEADING();
    }
    for (const DayBookRow& row : day.rows) print_row(row);
    if (DRAMTCOL->total(1) > epsilon || CRAMTCOL->total(1) > epsilon) {
      DESCCOL->FOOTER = Usual("Total for date " + day.day.dtoc());
      PRINTTOTALS(1);
    }
    heading_due = CONTINUED && reader.more() && PAGESKIP;
    if (heading_due) PAGEBREAK();
    // The page-break box: a new page for the next date (none after the
    // last, so that the book does not end on an empty page).
    if (page_break && !heading_due && CONTINUED && reader.more()) {
      PAGEBREAK();
      heading_due = true;
    }
  }
  const bool two_months = DATEFROM.month() != DATEUPTO.month() || DATEFROM.year() != DATEUPTO.year();
  if (!page_break && (DRAMTCOL->total(2) != 0 || CRAMTCOL->total(2) != 0) && two_months) {
    DESCCOL->FOOTER = Usual("Grand Total ");
    PRINTTOTALS(2);
  }
  PRINTOFF(!heading_due, Usual(true), false);
  return true;
}

bool DBPRINT::DESTROY(ui::ParamWindowBase* window) {
  accounts_.reset();
  ledger_.reset();
  types_.reset();
  return report::TBWINREPORT::DESTROY(window);
}

const rt::ClassInfo& DBPRINT::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("DBPRINT", &report::TBWINREPORT::klass()).factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<DBPRINT>());
  });
  return c;
}

void register_common_day_book() { rt::register_class(DBPRINT::klass()); }

}  // namespace quim::accounting::commonbooks
