#include "accounting/inquiry/balrules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "accounting/postingtools.h"
#include "platform/runtime/usual.h"
#include "util/strings.h"

namespace quim::accounting::inquiry {

namespace {

bool given(double bound) { return round2(bound) != 0; }

std::string folded(const std::string& s) { return rt::upper_ascii(util::trim(s)); }

// A typed bound as a number; blank or not a number: none.
double typed_amount(const std::string& text) {
  const std::string t = util::trim(text);
  if (t.empty()) return 0;
  return std::atof(t.c_str());
}

std::string padded_bound(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%13.2f", round2(v));
  return b;
}

// "Caption :" with ">=" and the lower bound, "<=" and the upper bound, for
// the bounds given.
std::string bounds(const char* caption, const std::string& from, const std::string& upto) {
  const double lo = typed_amount(from), hi = typed_amount(upto);
  if (!given(lo) && !given(hi)) return {};
  std::string s = caption;
  if (given(lo)) s += ">=" + padded_bound(lo);
  if (given(hi)) s += "<=" + padded_bound(hi);
  return s;
}

}  // namespace

bool BalanceQuery::any() const {
  return !util::trim(account).empty() || given(dr_from) || given(dr_upto) || given(cr_from) || given(cr_upto) ||
         given(drop_from) || given(drop_upto) || given(crop_from) || given(crop_upto) || schedule != 0 ||
         !util::trim(station).empty();
}

std::string BalanceQuery::describe() const {
  std::string s;
  auto add = [&s](const std::string& part) {
    if (!s.empty()) s += " .AND. ";
    s += part;
  };
  auto bound = [&](const char* what, double v) {
    if (given(v)) add(std::string(what) + " " + padded_bound(v).substr(padded_bound(v).find_first_not_of(' ')));
  };
  if (!util::trim(account).empty()) add("account " + util::trim(account));
  bound("debit balance >=", dr_from);
  bound("debit balance <=", dr_upto);
  bound("credit balance >=", cr_from);
  bound("credit balance <=", cr_upto);
  bound("debit opening >=", drop_from);
  bound("debit opening <=", drop_upto);
  bound("credit opening >=", crop_from);
  bound("credit opening <=", crop_upto);
  if (schedule != 0) add("schedule " + std::to_string(schedule));
  if (!util::trim(station).empty()) add("station " + util::trim(station));
  return s;
}

bool account_listed(const BalanceQuery& q, const AccountFigures& a) {
  if (!util::trim(q.account).empty() && util::rtrim(a.code) != util::rtrim(q.account)) return false;
  const double cur = round2(a.current), op = round2(a.opening);
  // A debit bound takes debit balances only and compares their size; a
  // credit bound takes zero and credit balances.
  auto debit_ok = [](double v, double from, double upto) {
    if (given(from) && !(v < 0 && std::fabs(v) >= round2(from))) return false;
    if (given(upto) && !(v < 0 && std::fabs(v) <= round2(upto))) return false;
    return true;
  };
  auto credit_ok = [](double v, double from, double upto) {
    if (given(from) && !(v >= 0 && v >= round2(from))) return false;
    if (given(upto) && !(v >= 0 && v <= round2(upto))) return false;
    return true;
  };
  if (!debit_ok(cur, q.dr_from, q.dr_upto) || !credit_ok(cur, q.cr_from, q.cr_upto)) return false;
  if (!debit_ok(op, q.drop_from, q.drop_upto) || !credit_ok(op, q.crop_from, q.crop_upto)) return false;
  if (q.schedule != 0 && a.schedule != q.schedule) return false;
  if (!util::trim(q.station).empty() && folded(a.station) != folded(q.station)) return false;
  return true;
}

void BalanceTotals::add(double current, double opening) {
  ++count;
  if (current < 0)
    dr_current += std::fabs(current);
  else
    cr_current += current;
  if (opening < 0)
    dr_opening += std::fabs(opening);
  else
    cr_opening += opening;
}

std::string count_footer(long count) {
  char b[32];
  std::snprintf(b, sizeof b, "%5ld", count);
  return std::string("Total : ") + b;
}

std::string amount_footer(double amount) {
  char b[64];
  std::snprintf(b, sizeof b, "%15.2f", round2(amount));
  return b;
}

std::string balance_heading(const HeadingFields& f) {
  std::string s;
  if (!util::trim(f.account_code).empty()) s += "Account :" + util::rtrim(f.account_name);
  s += bounds("Dr. Balance :", f.dr_from, f.dr_upto);
  s += bounds("Cr. Balance :", f.cr_from, f.cr_upto);
  if (!util::trim(f.station).empty()) s += "Station :" + util::rtrim(f.station);
  if (f.schedule != 0) s += "Schedule :" + util::rtrim(f.schedule_name);
  s += bounds("Dr. Op.Balance :", f.drop_from, f.drop_upto);
  s += bounds("Cr. Op.Balance :", f.crop_from, f.crop_upto);
  return s.empty() ? s : "For " + s;
}

std::string ledger_display_name(const std::string& print_name, const std::string& station) {
  std::string name = util::trim(print_name.substr(0, std::min<std::size_t>(30, print_name.size())));
  if (!util::trim(station).empty()) name += "," + station;
  return name;
}

}  // namespace quim::accounting::inquiry
