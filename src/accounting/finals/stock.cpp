#include "accounting/finals/stock.h"

#include <cmath>
#include <map>

#include "accounting/finals/statement.h"
#include "accounting/finals/stockwindow.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

// ---- the rules ---------------------------------------------------------------------

std::optional<double> closing_value(const std::vector<StockRow>& rows, Date end) {
  const StockRow* latest = nullptr;
  for (const StockRow& r : rows)
    if (!r.date.empty() && r.date <= end && (!latest || r.date >= latest->date)) latest = &r;
  if (!latest) return std::nullopt;
  return std::fabs(latest->amount);
}

OpeningValue opening_value(const std::vector<StockRow>& rows, Date start, Date year_start, double account_opening) {
  const Date before = start - 1;
  const StockRow* exact = nullptr;
  const StockRow* earlier = nullptr;
  for (const StockRow& r : rows) {
    if (r.date.empty()) continue;
    if (r.date == before) exact = &r;
    if (r.date < before && (!earlier || r.date >= earlier->date)) earlier = &r;
  }
  // The first day of the company's year opens with the account's own
  // opening balance: that is what the books carried forward.
  if (!year_start.empty() && start == year_start) return {std::fabs(account_opening), exact == nullptr};
  if (exact) return {std::fabs(exact->amount), false};
  return {earlier ? std::fabs(earlier->amount) : std::fabs(account_opening), true};
}

// ---- the table -----------------------------------------------------------------------

std::vector<StockRow> stock_rows(data::DBFSERVER& cldtl, const std::string& account) {
  std::vector<StockRow> rows;
  const std::string key = padded(account, 7);
  cldtl.SETORDER(Usual("CL_AC"));
  cldtl.SEEK(Usual(key), Usual(true));
  for (; !cldtl.EOF_(); cldtl.SKIP(1)) {
    if (padded(text_at(cldtl, "ACISNO"), 7) != key) break;
    rows.push_back({date_at(cldtl, "ACDATE"), number_at(cldtl, "ACBAL")});
  }
  return rows;
}

namespace {

bool seek_row(data::DBFSERVER& cldtl, const std::string& account, Date date) {
  cldtl.SETORDER(Usual("CL_DT"));
  return cldtl.SEEK(Usual(date.dtos() + padded(account, 7)));
}

bool write_new_row(data::DBFSERVER& cldtl, const std::string& account, Date date, double amount) {
  if (!cldtl.APPEND()) return false;
  cldtl.FIELDPUT(Usual("ACDATE"), Usual(date));
  cldtl.FIELDPUT(Usual("ACISNO"), Usual(padded(account, 7)));
  cldtl.FIELDPUT(Usual("ACBAL"), Usual(amount));
  return cldtl.COMMITANDUNLOCK();
}

}  // namespace

bool store_stock_row(data::DBFSERVER& cldtl, const std::string& account, Date date, double amount,
                     std::string* why) {
  if (date.empty()) {
    if (why) *why = "the date is empty";
    return false;
  }
  if (!seek_row(cldtl, account, date)) {
    if (write_new_row(cldtl, account, date, amount)) return true;
    if (why) *why = "the row could not be added";
    return false;
  }
  if (!cldtl.RECLOCK()) {
    if (why) *why = "the row is locked by another user";
    return false;
  }
  cldtl.FIELDPUT(Usual("ACBAL"), Usual(amount));
  if (cldtl.COMMITANDUNLOCK()) return true;
  cldtl.UNLOCK();
  if (why) *why = "the row could not be written";
  return false;
}

bool add_stock_row(data::DBFSERVER& cldtl, const std::string& account, Date date, double amount) {
  if (date.empty()) return false;
  if (seek_row(cldtl, account, date)) return true;
  return write_new_row(cldtl, account, date, amount);
}

// ---- where last year's company is ------------------------------------------------------

namespace {

LastYearFinder& finder() {
  static LastYearFinder f;
  return f;
}

}  // namespace

std::optional<LastYearCompany> find_last_year_company(std::string* reason) {
  if (finder()) return finder()(reason);
  return last_year_company(reason);
}

LastYearFinderOverride::LastYearFinderOverride(LastYearFinder f) : previous_(std::move(finder())) {
  finder() = std::move(f);
}
LastYearFinderOverride::~LastYearFinderOverride() { finder() = std::move(previous_); }

// ---- the report's stock values ---------------------------------------------------------

namespace {

std::string three_digits(long n) {
  std::string s = std::to_string(n);
  return s.size() >= 3 ? s : std::string(3 - s.size(), '0') + s;
}

// The opening-stock schedule's accounts of `accounts`, by name; the
// server's order is given back.
std::vector<StockAccount> accounts_of(data::accounting::ACCOUNT& accounts, long schedule) {
  std::vector<StockAccount> out;
  if (schedule == 0 || !accounts.USED()) return out;
  data::accounting::OrderKept keep(accounts);
  accounts.SETORDER(Usual("AC_SC"));
  accounts.SEEK(Usual(three_digits(schedule)), Usual(true));
  for (; !accounts.EOF_(); accounts.SKIP(1)) {
    if (static_cast<long>(number_at(accounts, "ACSCISNO")) != schedule) break;
    out.push_back({util::trim(text_at(accounts, "ACISNO")), util::trim(text_at(accounts, "ACNAME")),
                   std::fabs(number_at(accounts, "ACOPBAL"))});
  }
  return out;
}

// The opening balances of the codes in last year's company, read only; a
// code missing there has none.
std::map<std::string, double> last_year_openings(const LastYearCompany& company,
                                                 const std::vector<StockAccount>& stock) {
  std::map<std::string, double> out;
  data::InitArgs args;
  args.folder = Usual(company.folder);
  data::OpenedTable<data::accounting::ACCOUNT> last(
      {.access = data::Access::ReadOnly, .order = Usual("AC_SR"), .quiet = true}, args);
  for (const StockAccount& a : stock) {
    double v = 0;
    if (last && last->SEEK(Usual(padded(a.code, 7)))) v = std::fabs(number_at(*last, "ACOPBAL"));
    out[a.code] = v;
  }
  return out;
}

// The report's account server, or one opened for this piece of work when
// the report has none open.
class ReportAccounts {
 public:
  explicit ReportAccounts(const rt::Ref<data::accounting::ACCOUNT>& report) {
    if (report && report->USED()) {
      s_ = report.get();
      return;
    }
    if (own_.open(data::OpenAs{.access = data::Access::ReadOnly, .order = Usual("AC_SR"), .quiet = true}))
      s_ = own_.get();
  }
  data::accounting::ACCOUNT* get() const { return s_; }

 private:
  data::OpenedTable<data::accounting::ACCOUNT> own_{data::closed_table};
  data::accounting::ACCOUNT* s_ = nullptr;
};

// CLDTL opened for the stock values; an error box and nothing open when it
// cannot be.
class StockTable {
 public:
  explicit StockTable(const char* order)
      : t_(data::create_table(Symbol("CLDTL"), data::unopened()), {.order = Usual(order), .quiet = true}) {
    if (!t_) util::error_box("The stock values table (CLDTL) could not be opened." +
                             (t_.failure().empty() ? std::string() : "\r\n" + t_.failure()));
  }
  explicit operator bool() const { return t_.used(); }
  data::DBFSERVER& operator*() const { return *t_; }

 private:
  data::OpenedTable<data::DBFSERVER> t_;
};

}  // namespace

std::vector<StockAccount> stock_accounts_of(data::accounting::ACCOUNT& accounts) {
  return accounts_of(accounts, data::global_setting_long("OPSTKSNO"));
}

void STATEMENT::decide_last_year(bool tell) {
  std::string reason;
  const auto company = find_last_year_company(&reason);
  LFOUND = company.has_value();
  last_year_start_ = company ? company->start : Date();
  last_year_folder_ = company ? company->folder : std::string();
  if (!LFOUND && tell) util::info_box("Information", "Path For Last Year Company Not Found");
  if (LFOUND) {
    MLASTDATEFROM = previous_year_start(MDATEFROM);
    MLASTDATEUPTO = previous_year_end(MDATEUPTO);
  }
}

bool STATEMENT::PBCOLLECT(const std::string& account, double& opening, bool last_year, double* last_opening) {
  ReportAccounts accounts(ACCOUNT);
  if (data::accounting::ACCOUNT* a = accounts.get()) {
    data::accounting::OrderKept keep(*a);
    a->SETORDER(Usual("AC_SR"));
    if (a->SEEK(Usual(padded(account, 7)))) opening = std::fabs(number_at(*a, "ACOPBAL"));
  }
  if (!last_year) return true;
  const auto company = find_last_year_company();
  MLASTOPBAL = 0;
  if (company) {
    const auto found = last_year_openings(*company, {StockAccount{account, {}, 0}});
    MLASTOPBAL = found.at(account);
  }
  if (last_opening) *last_opening = MLASTOPBAL;
  return true;
}

bool STATEMENT::PBCOLLECTDIRECT() {
  COPBAL = CCLBAL = CLASTOPBAL = CLASTCLBAL = 0;
  decide_last_year(false);
  const bool comparing = LFOUND && (LLASTFLAG || COMPLASTYEAR);
  ReportAccounts accounts(ACCOUNT);
  if (!accounts.get()) return true;
  const std::vector<StockAccount> stock = stock_accounts_of(*accounts.get());
  if (stock.empty()) return true;
  StockTable cldtl("CL_AC");
  if (!cldtl) return false;
  std::map<std::string, double> last_openings;
  if (comparing) last_openings = last_year_openings({last_year_folder_, last_year_start_, {}}, stock);
  const Date year_start = data::global_setting_date("STARTFY");
  for (const StockAccount& a : stock) {
    const std::vector<StockRow> rows = stock_rows(*cldtl, a.code);
    CCLBAL += closing_value(rows, MDATEUPTO).value_or(0);
    const OpeningValue open = opening_value(rows, MDATEFROM, year_start, a.opening);
    COPBAL += open.value;
    if (open.add_row) add_stock_row(*cldtl, a.code, MDATEFROM - 1, -open.value);
    if (!comparing) continue;
    if (MLASTDATEUPTO == MDATEFROM - 1)
      CLASTCLBAL += a.opening;
    else
      CLASTCLBAL += closing_value(rows, MLASTDATEUPTO).value_or(0);
    const OpeningValue last = opening_value(rows, MLASTDATEFROM, last_year_start_, last_openings[a.code]);
    CLASTOPBAL += last.value;
    if (last.add_row) add_stock_row(*cldtl, a.code, MLASTDATEFROM - 1, -last.value);
  }
  return true;
}

bool STATEMENT::PBCLOSINGSTOCK() {
  take_period();
  if (MDATEUPTO.empty() || MDATEFROM.empty() || MDATEFROM > MDATEUPTO) {
    util::info_box("Enter Stock Value", "Enter the statement's period before its stock values.");
    return true;
  }
  if (LLASTFLAG) decide_last_year(true);
  const bool with_last = LLASTFLAG && LFOUND;
  if (FSELECT == 0) return true;
  ReportAccounts accounts(ACCOUNT);
  if (!accounts.get()) return true;
  const std::vector<StockAccount> stock = stock_accounts_of(*accounts.get());
  if (stock.empty()) return true;
  StockEntry entry;
  entry.from = MDATEFROM;
  entry.upto = MDATEUPTO;
  entry.with_last_year = with_last;
  entry.last_from = MLASTDATEFROM;
  entry.last_upto = MLASTDATEUPTO;
  entry.lock_openings = MDATEFROM == data::global_setting_date("STARTFY");
  {
    StockTable cldtl("CL_AC");
    if (!cldtl) return true;
    std::map<std::string, double> last_openings;
    if (with_last) last_openings = last_year_openings({last_year_folder_, last_year_start_, {}}, stock);
    const Date year_start = data::global_setting_date("STARTFY");
    for (const StockAccount& a : stock) {
      const std::vector<StockRow> rows = stock_rows(*cldtl, a.code);
      StockEntry::Line line{a, opening_value(rows, MDATEFROM, year_start, a.opening).value,
                            closing_value(rows, MDATEUPTO).value_or(0), 0, 0};
      if (with_last) {
        line.last_opening = opening_value(rows, MLASTDATEFROM, last_year_start_, last_openings[a.code]).value;
        line.last_closing = MLASTDATEUPTO == MDATEFROM - 1 ? a.opening
                                                           : closing_value(rows, MLASTDATEUPTO).value_or(0);
        MLASTOPBAL = line.last_opening;
        MLASTCLBAL = line.last_closing;
      }
      entry.lines.push_back(std::move(line));
    }
  }
  show_stock_window(*this, entry);
  make_opening_stock_schedule_top_level();
  return true;
}

void STATEMENT::make_opening_stock_schedule_top_level() {
  const long number = data::global_setting_long("OPSTKSNO");
  if (number == 0) return;
  data::OpenedTable<data::accounting::SCHEDULE> schedules({.order = Usual("SC_SR"), .quiet = true});
  if (!schedules || !schedules->SEEK(Usual(static_cast<std::int64_t>(number)))) return;
  if (static_cast<long>(number_at(*schedules, "SCMISNO")) == 0) return;
  if (!schedules->RECLOCK()) return;
  schedules->FIELDPUT(Usual("SCMISNO"), Usual(0L));
  if (!schedules->COMMITANDUNLOCK()) schedules->UNLOCK();
}

bool STATEMENT::CLSTKUPDATEPARAM(ui::ParamWindowBase* window) {
  if (!window) return true;
  ReportAccounts accounts(ACCOUNT);
  if (!accounts.get()) return true;
  const std::vector<StockAccount> stock = stock_accounts_of(*accounts.get());
  StockTable cldtl("CL_DT");
  if (!cldtl) return false;
  COPBAL = CCLBAL = CLASTOPBAL = CLASTCLBAL = 0;
  const bool with_last = LLASTFLAG && LFOUND;
  bool all_saved = true;
  auto save = [&](const StockAccount& a, const std::string& control, Date date, double& total) {
    const Usual v = window->GETPARAMVALUE(Symbol(control));
    if (v.is_nil()) return;  // the window has no line for this account
    const double value = v.is_number() ? v.as_double() : 0;
    if (store_stock_row(*cldtl, a.code, date, -value)) {
      total += value;
      return;
    }
    all_saved = false;
    util::error_box("Stock value of " + a.name + " not saved");
  };
  for (const StockAccount& a : stock) {
    save(a, stock_control_name("", a.code), MDATEUPTO, CCLBAL);
    if (with_last) save(a, stock_control_name("LASTCL", a.code), MLASTDATEUPTO, CLASTCLBAL);
  }
  for (const StockAccount& a : stock) {
    save(a, stock_control_name("Op", a.code), MDATEFROM - 1, COPBAL);
    if (with_last) save(a, stock_control_name("LASTOP", a.code), MLASTDATEFROM - 1, CLASTOPBAL);
  }
  return all_saved;
}

}  // namespace quim::accounting::finals
