#include "accounting/finals/schedlines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using data::accounting::number_at;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

namespace schedule_parts {

namespace {


}  // namespace

StockSchedules stock_schedules() {
  return {data::global_setting_long("CLSTKSNO"), data::global_setting_long("OPSTKSNO")};
}

Date financial_year_start() { return data::global_setting_date("STARTFY"); }

bool enter_schedule(data::accounting::SCHEDULE& schedules, std::set<long>& path, long number,
                    bool& has_subs) {
  if (!path.insert(number).second) return false;  // already on the path: a cycle
  schedules.SETORDER(Usual("SC_SC"));
  has_subs = number != 0 && schedules.SEEK(Usual(number));
  schedules.SETORDER(Usual("SC_SR"));
  if (!schedules.SEEK(Usual(number))) {
    schedules.SETORDER(Usual("SC_SC"));
    path.erase(number);
    return false;
  }
  return true;
}

std::vector<long> sub_schedules(data::accounting::SCHEDULE& schedules, long number) {
  std::vector<long> subs;
  schedules.SETORDER(Usual("SC_SC"));
  for (schedules.SEEK(Usual(number));
       !schedules.EOF_() && static_cast<long>(number_at(schedules, "SCMISNO")) == number; schedules.SKIP(1))
    subs.push_back(static_cast<long>(number_at(schedules, "SCISNO")));
  return subs;
}

std::string three_digits(long number) { return util::pad_left(std::to_string(number), 3, '0'); }

std::string particulars(data::DBFSERVER& accounts) {
  std::string s = "    " + util::trim(text_at(accounts, "ACPNAME"));
  const std::string station = util::trim(text_at(accounts, "ACSTATION"));
  if (!station.empty()) s += ", " + station;
  return s;
}

std::vector<AccountRow> collect_accounts(data::accounting::ACCOUNT& accounts, long number, const RunFigures& figures,
                                         double multiplier, const StockSchedules& stock,
                                         const std::function<bool()>& go_on) {
  std::vector<AccountRow> rows;
  if (stock.is_stock(number)) return rows;
  accounts.SETORDER(Usual("AC_SC"));
  accounts.SEEK(Usual(three_digits(number)), Usual(true));
  for (; !accounts.EOF_() && static_cast<long>(number_at(accounts, "ACSCISNO")) == number; accounts.SKIP(1)) {
    if (go_on && !go_on()) break;
    const double amount = figures.account ? money::round2(figures.account(accounts)) : 0.0;
    if (amount == 0) continue;
    rows.push_back({particulars(accounts), money::round2(amount * multiplier), text_at(accounts, "ACISNO")});
  }
  return rows;
}

SplitAccounts split_accounts(std::vector<AccountRow> rows) {
  double credit = 0, debit = 0;
  for (const AccountRow& r : rows) (r.amount > 0 ? credit : debit) += r.amount;
  const bool credit_leads = std::fabs(credit) > std::fabs(debit);
  std::stable_sort(rows.begin(), rows.end(), [credit_leads](const AccountRow& a, const AccountRow& b) {
    return credit_leads ? a.amount > b.amount : a.amount < b.amount;
  });
  SplitAccounts s;
  bool other_side = false;
  for (AccountRow& r : rows) {
    if (!other_side && !s.main.empty() && (r.amount > 0) != (s.main.front().amount > 0)) other_side = true;
    (other_side ? s.less : s.main).push_back(std::move(r));
  }
  auto by_name = [](const AccountRow& a, const AccountRow& b) { return a.name < b.name; };
  std::stable_sort(s.main.begin(), s.main.end(), by_name);
  std::stable_sort(s.less.begin(), s.less.end(), by_name);
  return s;
}

bool stock_on(data::DBFSERVER& stock, const std::string& account, Date date, double& value) {
  if (date.empty()) return false;
  if (!stock.SEEK(Usual(date.dtos() + data::accounting::padded(account, 7)))) return false;
  value = std::fabs(number_at(stock, "ACBAL"));
  return true;
}

double opening_stock_of(data::DBFSERVER& stock, data::DBFSERVER& accounts, const std::string& account, Date from,
                        Date year_start) {
  const double opening = std::fabs(number_at(accounts, "ACOPBAL"));
  if (from.empty()) return opening;
  const std::string code = data::accounting::padded(account, 7);
  const Date before = from - 1;
  stock.SEEK(Usual(code + before.dtos()), Usual(true));
  if (!stock.EOF_() && text_at(stock, "ACISNO") == code && data::accounting::date_at(stock, "ACDATE") == before)
    return from == year_start ? opening : std::fabs(number_at(stock, "ACBAL"));
  if (stock.EOF_())
    stock.GOBOTTOM();
  else
    stock.SKIP(-1);
  if (stock.BOF() || stock.EOF_() || text_at(stock, "ACISNO") != code) return opening;
  return std::fabs(number_at(stock, "ACBAL"));
}

}  // namespace schedule_parts

namespace {

using namespace schedule_parts;

// The plain form of an amount: two decimals, no blanks; stars when it is
// wider than the amount column.
Amount plain(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", std::fabs(v));
  std::string s(buf);
  if (s.size() > 16) s = std::string(16, '*');
  return {s, std::fabs(v)};
}

// The picture form: sixteen characters, right-aligned.
Amount pictured(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%16.2f", std::fabs(v));
  std::string s(buf);
  if (s.size() > 16) s = std::string(16, '*');
  return {s, std::fabs(v)};
}

Amount absolute(double v) { return Amount::of(std::fabs(v)); }

class Walk {
 public:
  Walk(data::accounting::SCHEDULE& schedules, const RunFigures& figures, SCACARRAYSERVER& lines, Date stock_date,
       double stock_value, std::string_view output, Date opening_from, Date year_start)
      : sc_(schedules),
        f_(figures),
        lines_(lines),
        stock_date_(stock_date),
        stock_value_(stock_value),
        screen_(output == "D"),
        opening_from_(opening_from),
        year_start_(year_start),
        stock_(stock_schedules()) {
    if (year_start_.empty()) year_start_ = financial_year_start();
    if (opening_from_.empty()) opening_from_ = year_start_;
    accounts_ = rt::ref_cast<data::accounting::ACCOUNT>(
        data::accounting::open_existing(sc_, "ACCOUNT", Usual("AC_SC"), true));
    closing_ = data::accounting::open_existing(sc_, "CLDTL", Usual("CL_DT"), true);
    opening_ = data::accounting::open_existing(sc_, "CLDTL", Usual("CL_AC"), true);
  }
  ~Walk() {
    for (data::DBFSERVER* t : {static_cast<data::DBFSERVER*>(accounts_.get()), closing_.get(), opening_.get()})
      if (t && t->USED()) {
        try {
          t->CLOSE();
        } catch (...) {
        }
      }
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  void schedule(long number, const std::string& code) {
    bool has_subs = false;
    if (!enter_schedule(sc_, path_, number, has_subs)) return;
    const long master = static_cast<long>(number_at(sc_, "SCMISNO"));
    const bool detail = sc_.FIELDGET(Usual("SCSDFLAG")).is_logic() && sc_.FIELDGET(Usual("SCSDFLAG")).as_logic();
    const bool top = master == 0;
    block(number, master, top && !has_subs, detail, code.empty() ? "B" : code);
    sc_.SETORDER(Usual("SC_SC"));
    if (detail && has_subs) {
      for (long sub : sub_schedules(sc_, number))
        if (f_.rolled && f_.rolled(sub) != 0) schedule(sub, "");
      StatementLine total;
      if (!screen_) total.total = absolute(stock_.is_stock(number) ? stock_value_ : rolled(number));
      lines_.add(total);
      lines_.add({});
      sc_.SETORDER(Usual("SC_SC"));
    }
    path_.erase(number);
  }

 private:
  double rolled(long number) const { return f_.rolled ? f_.rolled(number) : 0.0; }
  double own(long number) const { return f_.own ? f_.own(number) : 0.0; }

  // 1 when the schedule's rolled-up balance is above zero, else -1; a
  // schedule that is not there counts as -1.
  int sign_of(long number) {
    util::PreservedServer keep(sc_);
    sc_.SETORDER(Usual("SC_SR"));
    if (!sc_.SEEK(Usual(number))) return -1;
    return rolled(number) > 0 ? 1 : -1;
  }

  void block(long number, long master, bool leaf, bool detail, const std::string& code) {
    const bool stock = stock_.is_stock(number);
    const bool top = master == 0;
    auto value_or = [&](double balance) { return absolute(stock ? stock_value_ : balance); };

    StatementLine head;
    head.schedule = std::to_string(number);
    const std::string name = util::rtrim(text_at(sc_, "SCNAME"));
    head.text = number == 1 ? name : "  " + name;
    if (top && !detail) {
      // Completed by the walk whatever the output: the schedule's whole balance.
      head.total = value_or(rolled(number));
    } else if (leaf) {
      if (screen_) head.total = value_or(own(number));
    } else if (top) {
      if (screen_) head.total = value_or(rolled(number));
    } else if (detail) {
      if (screen_) {
        if (stock) {
          head.amount = absolute(stock_value_);
        } else {
          const double r = rolled(number);
          const bool agree = sign_of(master) == (r > 0 ? 1 : -1);
          head.amount = Amount::of(agree ? std::fabs(r) : -std::fabs(r));
        }
      }
    } else {
      head.amount = value_or(rolled(number));
    }
    lines_.add(head);
    if (!detail) return;

    if (accounts_) {
      const StockSchedules& s = stock_;
      const double multiplier =
          code == "B" && s.closing != 0 && (number == s.closing || master == s.closing) ? -1.0 : 1.0;
      const SplitAccounts split = split_accounts(collect_accounts(*accounts_, number, f_, multiplier, s));
      for (const AccountRow& r : split.main) lines_.add({"", r.name, plain(r.amount), {}, r.code, 1});
      if (!split.less.empty()) {
        lines_.add({});
        StatementLine caption;
        caption.text = "Less:";
        lines_.add(caption);
        for (const AccountRow& r : split.less) lines_.add({"", r.name, pictured(r.amount), {}, r.code, -1});
      }
      if (number == s.closing || number == s.opening) stock_lines(number == s.opening);
    }

    if ((own(number) != 0 || stock) && !screen_) {
      StatementLine rule;
      rule.amount = Amount::rule();
      lines_.add(rule);
      StatementLine total;
      (leaf ? total.total : total.amount) = value_or(own(number));
      lines_.add(total);
    }
    lines_.add({});
  }

  // The stock accounts (the opening-stock schedule's) with their values:
  // on the stock date for the closing stock, as opening values for the
  // opening stock.
  void stock_lines(bool opening) {
    if (stock_.opening == 0) return;
    data::DBFSERVER* rows = opening ? opening_.get() : closing_.get();
    if (!rows) return;
    util::PreservedServer keep(*accounts_);
    accounts_->SETORDER(Usual("AC_SC"));
    accounts_->SEEK(Usual(three_digits(stock_.opening)), Usual(true));
    for (; !accounts_->EOF_() && static_cast<long>(number_at(*accounts_, "ACSCISNO")) == stock_.opening;
         accounts_->SKIP(1)) {
      const std::string code = text_at(*accounts_, "ACISNO");
      double value = 0;
      if (opening) {
        value = opening_stock_of(*rows, *accounts_, code, opening_from_, year_start_);
        if (value == 0) continue;
      } else if (!stock_on(*rows, code, stock_date_, value)) {
        continue;
      }
      lines_.add({"", particulars(*accounts_), absolute(value), {}, code, 0});
    }
  }

  data::accounting::SCHEDULE& sc_;
  const RunFigures& f_;
  SCACARRAYSERVER& lines_;
  Date stock_date_;
  double stock_value_;
  bool screen_;
  Date opening_from_, year_start_;
  StockSchedules stock_;
  rt::Ref<data::accounting::ACCOUNT> accounts_;
  rt::Ref<data::DBFSERVER> closing_, opening_;
  std::set<long> path_;
};

}  // namespace

bool SCRTPRINTWIN(data::accounting::SCHEDULE& schedules, long number, const std::string& code,
                  const RunFigures& figures, SCACARRAYSERVER& lines, Date stock_date, double stock_value,
                  std::string_view output, Date opening_from, Date year_start) {
  if (!schedules.USED()) return true;
  Walk walk(schedules, figures, lines, stock_date, stock_value, output, opening_from, year_start);
  walk.schedule(number, code);
  schedules.SETORDER(Usual("SC_SC"));
  return true;
}

}  // namespace quim::accounting::finals
