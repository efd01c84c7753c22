#include "accounting/pdc/pdcrules.h"
#include "accounting/postingtools.h"

#include <cmath>
#include <cstdio>

#include "platform/runtime/symbol.h"
#include "platform/runtime/usual.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::pdc {

namespace {

std::string money(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.2f", round2(v));
  return buf;
}

}  // namespace

bool is_receipt(std::string_view series) { return util::trim(series) == "Rp"; }

int factor_of(std::string_view series) { return is_receipt(series) ? 1 : -1; }

std::string entry_key(long entry_no) {
  std::string digits = std::to_string(entry_no < 0 ? -entry_no : entry_no);
  if (entry_no < 0) digits = "-" + digits;
  if (digits.size() >= 6) return digits.substr(digits.size() - 6);
  return std::string(6 - digits.size(), '0') + digits;
}

bool is_cancelled(std::string_view account) { return rt::upper_ascii(util::trim(account)) == "CANCL"; }

std::string printable_bill_number(std::string_view series, std::string_view reference, std::string_view number) {
  std::string text(util::is_blank(reference) ? number : reference);
  const std::string trimmed = util::trim(text);
  if (trimmed.size() >= 7) text = trimmed.substr(trimmed.size() - 6);
  std::string out = std::string(series) + "-" + text;
  out.resize(13, ' ');
  return out;
}

double allocation_of(double received, double rebate, double interest, int factor) {
  return round2((received + rebate - interest) * factor);
}

LineAmounts line_amounts(bool receipt, bool credit_item, double entered, double rebate, double interest) {
  if (receipt && credit_item) return {-entered, -rebate, interest};
  return {entered, rebate, interest};
}

bool saved_as_credit_item(bool receipt, double saved_received) { return receipt && saved_received < 0; }

double proposed_amount(bool receipt, double due, double left) {
  const double smaller = std::min(left, std::fabs(due));
  if (receipt) return due < 0 ? smaller : due;
  return std::fabs(smaller);
}

bool interest_accepted(bool receipt, double d, double a, double i, double r) {
  if (receipt && round2(std::fabs(d) - a + i - r) >= 0) return true;
  return round2(d - a + i - r) >= 0;
}

bool rebate_accepted(bool receipt, double d, double a, double i, double r) {
  if (receipt) return true;
  return round2(d - a + i - r) >= 0;
}

EntryFault entry_fault(const ChequeEntry& e) {
  if (e.date.empty()) return {"Empty Date", "PDCDATE"};
  if (util::is_blank(e.account)) return {"Empty Account", "PDCACISNO"};
  if (round2(e.amount) == 0) return {"Empty Amount Received", "PDCAMTRECD"};
  if (util::is_blank(e.cheque_no)) return {"Empty Cheque No.", "PDCCHQNO"};
  if (e.cheque_date.empty()) return {"Empty Cheque Date", "PDCCHQDT"};
  if (util::is_blank(e.bank)) return {"Empty Bank Name", "PDCBANK"};
  if (round2(e.credited) < 0) return {"Amount Credited can't be negative", "PDCAMTRECD"};
  return {};
}

bool over_allocated(double amount_received, double allocated) {
  return round2(allocated) > round2(amount_received) + money::kTolerance + 1e-9;
}

std::string over_allocation_message(double amount_received, double allocated) {
  return "Amount allocated to bills (" + money(allocated) + ") exceeds the Amount Received (" +
         money(amount_received) + ")";
}

std::string excess_text(double amount_received, double allocated) {
  const double excess = round2(amount_received - allocated);
  if (excess <= 0) return {};
  return "Excess Receipt of Rs. " + money(excess);
}

}  // namespace quim::accounting::pdc
