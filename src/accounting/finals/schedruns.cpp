#include "accounting/finals/schedruns.h"

#include <string>

#include "accounting/finals/schedprint.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using data::DBFSERVER;
using data::accounting::number_at;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol& data_row() {
  static const Symbol s("DATA");
  return s;
}

long setting_long(const char* name) {
  const Usual v = data::global_setting(Symbol(name));
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

// The day before the financial year starts: the date of the opening
// stock's rows.
rt::Date opening_stock_date() {
  const Usual v = data::global_setting(Symbol("STARTFY"));
  return v.is_date() && !v.as_date().empty() ? v.as_date() - 1 : rt::Date();
}

// A table this run only reads, in `order`; a missing or damaged file is
// the run's error, named with the file.
data::OpenAs reading(const char* order, bool optional = false) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual(order);
  how.optional = optional;
  return how;
}

rt::Ref<DBFSERVER> declared(const char* name) { return data::create_table(Symbol(name), data::unopened()); }

bool logic_at(DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_logic() && v.as_logic();
}
long long_at(DBFSERVER& s, const char* field) { return static_cast<long>(number_at(s, field)); }

std::string three_digits(long n) { return util::pad_left(std::to_string(n), 3, '0'); }

std::string text_field(report::TBWINREPORT& r, const char* name) {
  const Symbol s(name);
  if (!r.has_access(s)) return {};
  const Usual v = r.get(s);
  return v.is_string() ? std::string(v.as_string()) : std::string();
}

// One heading line centred over the page, in the heading style.
Usual heading_line(const report::TBWINREPORT& r, const std::string& text) {
  return Usual(rt::Array{Usual(util::NPADC(Usual(text), static_cast<int>(r.PAGEWIDTH))), Usual(r.PAGEWIDTH), Usual(3L),
                         Usual(Symbol("FONTNORMAL"))});
}

// The columns a schedule listing writes; a report without one of them
// leaves that part of the line out.
struct ListingColumns {
  report::TBREPORTCOL* name;
  report::TBREPORTCOL* amount;
  report::TBREPORTCOL* account;
  explicit ListingColumns(report::TBWINREPORT& r)
      : name(r.GETCOLUMN(Usual(Symbol("NAMECOL")))),
        amount(r.GETCOLUMN(Usual(Symbol("AMTCOL")))),
        account(r.GETCOLUMN(Usual(Symbol("ACISNOCOL")))) {}
};

// One account line of the all-schedules listing: its printed name and
// place, its signed amount and its code.
void account_line(report::TBWINREPORT& r, const ListingColumns& c, data::accounting::ACCOUNT& account,
                  double amount) {
  if (r.PRINTMODE == "S") r.QOUTROW();
  r.EMPTYALLCOLS();
  std::string name = util::trim(text_at(account, "ACPNAME"));
  const std::string place = util::trim(text_at(account, "ACSTATION"));
  if (!place.empty()) name += ", " + place;
  if (c.name) c.name->VALUE(Usual(name));
  if (c.amount) c.amount->VALUE(Usual(amount));
  if (c.account) c.account->VALUE(Usual(text_at(account, "ACISNO")));
  r.QOUTCOLS(data_row());
}

// The stock accounts (those of the opening-stock schedule) that have a
// stock row on `date`, each with the value stored there.
void stock_lines(report::TBWINREPORT& r, const ListingColumns& c, data::accounting::ACCOUNT& accounts,
                 DBFSERVER* stock, long opening_schedule, rt::Date date) {
  if (!stock || !stock->USED() || opening_schedule == 0 || date.empty()) return;
  accounts.SEEK(Usual(three_digits(opening_schedule)), Usual(true));
  for (; !accounts.EOF_() && r.CONTINUED && long_at(accounts, "ACSCISNO") == opening_schedule; accounts.SKIP()) {
    if (!stock->SEEK(Usual(date.dtos() + text_at(accounts, "ACISNO")))) continue;
    account_line(r, c, accounts, number_at(*stock, "ACBAL"));
  }
}

}  // namespace

bool PRSCHEDULEWIN(report::TBWINREPORT& report, long number, std::string_view, const RunFigures& figures,
                   rt::Date stock_date, double closing_stock, std::string_view type, double opening_stock) {
  report.CONTINUED = true;
  data::OpenedTable<data::accounting::SCHEDULE> schedules(reading("SC_SR"));
  data::OpenedTable<data::accounting::ACCOUNT> accounts(reading("AC_SC"));
  data::OpenedTable<DBFSERVER> stock(declared("CLDTL"), reading("CL_DT", true));
  const long closing_schedule = setting_long("CLSTKSNO");
  const long opening_schedule = setting_long("OPSTKSNO");
  const ListingColumns columns(report);

  if (number != 0) {
    // One schedule as a block with its sub-schedules, in detail.
    if (schedules->SEEK(Usual(number))) {
      report.PRINTHEADING();
      report.QOUTHZLINE();
      const double value = number == opening_schedule ? opening_stock : closing_stock;
      SCRPRINTWIN(report, *schedules, number, figures, stock_date, value, type, true);
      report.QOUTHZLINE();
    }
  } else {
    // Every schedule on a page of its own, with its accounts and a total.
    const rt::Date opening_date = opening_stock_date();
    for (schedules->GOTOP(); !schedules->EOF_() && report.CONTINUED; schedules->SKIP()) {
      const long n = long_at(*schedules, "SCISNO");
      std::string title = util::trim(text_at(*schedules, "SCNAME"));
      if (report.REPONAME.empty()) title = "Schedule No. " + util::pad_left(std::to_string(n), 3) + " : " + title;
      report.HEADLINE = rt::Array{heading_line(report, title)};
      report.PRINTHEADING(Usual(true));
      report.QOUTHZLINE();
      if (n != 0 && n == closing_schedule) {
        stock_lines(report, columns, *accounts, stock.get(), opening_schedule, stock_date);
      } else if (n != 0 && n == opening_schedule) {
        // The opening stock is always the year's, whatever date was asked.
        stock_lines(report, columns, *accounts, stock.get(), opening_schedule, opening_date);
      } else {
        accounts->SEEK(Usual(three_digits(n)), Usual(true));
        for (; !accounts->EOF_() && report.CONTINUED && long_at(*accounts, "ACSCISNO") == n; accounts->SKIP())
          account_line(report, columns, *accounts, figures.account ? figures.account(*accounts) : 0.0);
      }
      if (columns.name)
        columns.name->FOOTER = Usual(std::string(20, ' ') + " " + data::accounting::padded("Total", 29) + " ");
      report.PRINTTOTALS(1, true, Usual(Symbol("SINGLE")), Usual(Symbol("SINGLE")));
      report.QOUTROW();
      report.PAGEBREAK();
    }
  }
  stock.close();
  accounts.close();
  schedules.close();
  report.PRINTOFF(true, Usual(true), false);
  return true;
}

std::vector<long> statement_schedules(data::accounting::SCHEDULE& schedules, std::string_view code,
                                      const RunFigures& figures) {
  const long closing_schedule = setting_long("CLSTKSNO");
  const long opening_schedule = setting_long("OPSTKSNO");
  std::vector<long> out;
  schedules.SETORDER(Usual("SC_SR"));
  for (schedules.GOTOP(); !schedules.EOF_(); schedules.SKIP()) {
    const long n = long_at(schedules, "SCISNO");
    const bool stock_schedule = n != 0 && (n == closing_schedule || n == opening_schedule);
    if (long_at(schedules, "SCMISNO") != 0) continue;
    if (text_at(schedules, "SCCODE") != code) continue;
    if (logic_at(schedules, "SCSDFLAG")) continue;
    const double rolled = figures.rolled ? figures.rolled(n) : 0.0;
    if (rolled == 0 && !stock_schedule) continue;
    out.push_back(n);
  }
  return out;
}

rt::Date one_schedule_stock_date(long schedule, rt::Date statement_date, rt::Date period_start) {
  if (schedule == 0 || schedule != setting_long("OPSTKSNO")) return statement_date;
  const Usual first = data::global_setting(Symbol("STARTFY"));
  const rt::Date start = !period_start.empty() ? period_start : first.is_date() ? first.as_date() : rt::Date();
  return start.empty() ? statement_date : start - 1;
}

bool PRSCRPRINTWIN(report::TBWINREPORT& report, std::string_view code, const RunFigures& figures,
                   rt::Date stock_date, double closing_stock, std::string_view type, double opening_stock) {
  report.LINECOUNT = 0;
  report.CONTINUED = true;
  report.PAGECOUNT = 1;
  data::OpenedTable<data::accounting::SCHEDULE> schedules(reading("SC_SR"));
  const long opening_schedule = setting_long("OPSTKSNO");
  const std::vector<long> chosen = statement_schedules(*schedules, code, figures);
  if (!chosen.empty()) {
    report.HEADLINE = rt::Array{heading_line(report, text_field(report, "HEAD1")),
                                heading_line(report, text_field(report, "HEAD2"))};
    report.PRINTHEADING();
    report.QOUTHZLINE();
  }
  // Blocks follow each other with no page break.
  for (long n : chosen) {
    if (!report.CONTINUED) break;
    const bool opening = n == opening_schedule;
    SCRPRINTWIN(report, *schedules, n, figures, opening ? opening_stock_date() : stock_date,
                opening ? opening_stock : closing_stock, type, true);
  }
  schedules.close();
  report.PRINTOFF(true, Usual(true));
  return true;
}

}  // namespace quim::accounting::finals
