#include "accounting/vouchers/voucherrules.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime/usual.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

namespace {


}  // namespace

void VoucherTotals::add(double amount) {
  if (amount > 0)
    credit = std::fabs(credit + amount);
  else
    debit = std::fabs(debit + std::fabs(amount));
}

void VoucherTotals::take(double amount) {
  if (amount > 0)
    credit = std::fabs(credit - amount);
  else
    debit = std::fabs(debit - std::fabs(amount));
}

MasterRow master_row(const VoucherTotals& t, bool has_master, bool master_on_debit) {
  MasterRow r;
  if (!has_master) {
    r.footer_debit = t.debit;
    r.footer_credit = t.credit;
    return r;
  }
  r.balancing = money::round2(t.credit - t.debit);
  const double side_total = master_on_debit ? t.credit : t.debit;
  r.footer_debit = r.footer_credit = side_total;
  if (master_on_debit)
    r.master_debit = std::fabs(r.balancing);
  else
    r.master_credit = std::fabs(r.balancing);
  return r;
}

std::string balance_refusal(const VoucherTotals& t, bool has_master, bool master_on_debit) {
  const double net = money::round2(t.credit - t.debit);
  double off = net;
  if (has_master) off = money::round2(net + master_row(t, true, master_on_debit).signed_amount());
  if (money::is_zero(off)) return {};
  return "Voucher is UnBalanced by " + util::trim(util::ACTTRANS(off, "999999999.99"));
}

LineProposal proposed_line(const VoucherTotals& t) {
  LineProposal p;
  if (t.debit < t.credit)
    p.debit = money::round2(t.credit - t.debit);
  else
    p.credit = money::round2(t.debit - t.credit);
  return p;
}

rt::Date line_due_date(int account_days, int type_days, rt::Date voucher_date, rt::Date current) {
  if (account_days <= 0) return {};
  if (!current.empty()) return current;
  if (voucher_date.empty()) return {};
  return type_days > 0 ? voucher_date + account_days : voucher_date;
}

double reference_number(std::string_view reference) {
  const std::string t = util::trim(reference);
  if (t.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  return end == t.c_str() ? 0 : v;
}

std::string master_reference_text(bool numeric, double sum, std::string_view picture) {
  if (!numeric) return {};
  return util::TRANS(rt::Usual(sum), picture);
}

}  // namespace quim::accounting::vouchers
