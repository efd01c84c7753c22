#include "accounting/receivables/linkrules.h"

#include <cmath>

#include "platform/runtime/usual.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

namespace {

// Amounts are kept in cents: a comparison leaves out what binary fractions add.
constexpr double kSlack = 1e-9;

double r2(double v) { return money::round(v, 2); }

std::string amount_text(double v) { return util::ACTTRANS(v, "999999999.99"); }

}  // namespace

double link_amount(double debit, double credit) { return r2(credit - debit); }

double entry_room(double amount, double linked, double link, double own, LinkKind own_kind) {
  // A bill link's amount sits in GLLINK; an account link's was taken off
  // GLAMOUNT, where it is given back.
  return r2(own_kind == LinkKind::Bill ? amount + linked + link - own : amount + own + linked + link);
}

Limit amount_limit(LinkKind kind, Side side, double amount, double room, double bill_open, bool rounded) {
  if (amount == 0) return {};
  if (amount < 0) return {LimitFault::Negative, 0};
  const double bill = rounded ? r2(std::fabs(bill_open)) : std::fabs(bill_open);
  const double line = rounded ? r2(std::fabs(room)) : std::fabs(room);
  if (kind == LinkKind::Bill && amount > bill + kSlack) return {LimitFault::OverBill, bill};
  // A bill link settles the line from the side opposite to its own; an
  // account link moves the line's own side away.
  const bool grows = kind == LinkKind::Bill ? (side == Side::Debit ? room < 0 : room > 0)
                                            : (side == Side::Debit ? room > 0 : room < 0);
  if (grows) return {};
  if (amount > line + kSlack) return {LimitFault::OverSettling, line};
  return {};
}

std::string limit_message(const Limit& l) {
  const std::string shown = util::TRANS(rt::Usual(l.shown), "99999999.999");
  switch (l.fault) {
    case LimitFault::OverBill: return "Available Amount of this voucher is" + shown;
    case LimitFault::OverSettling: return "Maximum Amount for Adjustment is" + shown;
    case LimitFault::None:
    case LimitFault::Negative: break;
  }
  return {};
}

BillAmounts amounts_for_bill(bool adding, double bill_open, double room, double debit_now, double credit_now) {
  BillAmounts out;
  const double open = std::fabs(bill_open);
  if (bill_open < 0) {
    if (adding)
      out.debit = room < 0 ? open : std::min(open, std::fabs(room));
    else
      out.debit = std::min(open, debit_now);
  } else {
    if (adding)
      out.credit = room > 0 ? open : std::min(open, std::fabs(room));
    else
      out.credit = std::min(open, credit_now);
  }
  out.debit = r2(out.debit);
  out.credit = r2(out.credit);
  out.debit_enabled = bill_open < 0;
  out.credit_enabled = bill_open > 0;
  return out;
}

std::string record_fault(const LinkEntry& e) {
  if (!e.bill && !e.account) return "Empty Voucher No";
  if (e.debit == 0 && e.credit == 0) return "Empty Amount";
  const LinkKind kind = e.bill ? LinkKind::Bill : LinkKind::Account;
  const bool debit_ok = static_cast<bool>(amount_limit(kind, Side::Debit, e.debit, e.room, e.bill_open, false));
  const bool credit_ok = static_cast<bool>(amount_limit(kind, Side::Credit, e.credit, e.room, e.bill_open, false));
  bool ok = debit_ok && credit_ok;
  if (e.bill) ok = e.bill_open < 0 ? debit_ok : credit_ok;
  return ok ? std::string() : "Invalid Amount";
}

std::string free_adjustment_line(const std::set<std::string>& used) {
  for (int c = 0x80; c <= 0xfe; ++c) {
    const std::string line{'\xfe', static_cast<char>(c)};
    if (!used.count(line)) return line;
  }
  return {};
}

bool voucher_date_locked(rt::Date voucher, rt::Date lock_date, bool lock_applies) {
  return lock_applies && !lock_date.empty() && !voucher.empty() && voucher <= lock_date;
}

std::string link_list_caption(bool entry_mode, double amount, double link, double linked) {
  const double open = amount + linked + link;
  const double other = entry_mode ? linked : link;
  const double total = entry_mode ? link : linked;
  std::string c = entry_mode ? "Enter Adjstments/Links  " : "View Adjstments/Links  ";
  if (money::significant(other)) c += "Other Adj.:" + amount_text(other) + "  ,  ";
  c += "Total Adj.:" + amount_text(total) + "  ,  ";
  c += "Available :" + amount_text(open);
  return c;
}

std::string linked_ref_text(std::string_view linked_series, std::string_view linked_number) {
  if (util::trim(linked_series).empty()) return "A/c:" + std::string(linked_number.substr(0, 5));
  std::string series(linked_series.substr(0, 3));
  series.resize(3, ' ');
  return series + "-" + std::string(linked_number);
}

}  // namespace quim::accounting::receivables
