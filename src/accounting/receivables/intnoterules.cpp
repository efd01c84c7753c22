#include "accounting/receivables/intnoterules.h"

#include <cstdio>

#include "accounting/postingtools.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

double CALCINTAMT(double amount, long days, double rate) {
  const double product = money::round(amount * static_cast<double>(days), 0);
  return money::round(product / 365.0 * rate / 100.0, 2);
}

ChequeReference cheque_from_narration(std::string_view narration) {
  ChequeReference out;
  constexpr std::string_view kNumber = "Cheque No.";
  const std::size_t p = narration.find(kNumber);
  if (p == std::string_view::npos) return out;
  const std::size_t from = p + kNumber.size();
  const std::size_t dt = narration.find("Dt.", from);
  if (dt == std::string_view::npos) return out;
  const std::size_t of = narration.find("of", dt + 3);
  if (of == std::string_view::npos) return out;
  out.number = std::string(narration.substr(from, dt - from));
  out.date = rt::Date::ctod(util::trim(narration.substr(dt + 3, of - dt - 3)));
  return out;
}

long late_days(rt::Date from, rt::Date to) {
  if (from.empty() || to.empty()) return 0;
  const std::int64_t d = to - from;
  return d > 0 ? static_cast<long>(d) : 0;
}

namespace {

std::string right(double v, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

}  // namespace

std::string debit_note_text(const InterestRow& row) {
  return "Interest for payment delayed by " + right(static_cast<double>(row.days), 4, 0) + " days Of Invoice No. " +
         row.invoice + " dated " + row.invoice_date.dtoc() + " Recd. Rs. " + right(row.received, 13, 2) +
         " Amount Due Rs." + right(row.due, 13, 2);
}

vouchers::GeneratedVoucher debit_note_voucher(const InterestRow& row, std::string_view series,
                                              std::string_view interest_account, rt::Date today) {
  char entry[16];
  std::snprintf(entry, sizeof entry, "%06ld", row.entry);
  const std::string text = debit_note_text(row);
  vouchers::GeneratedVoucher v;
  v.series = std::string(series);
  v.date = today;
  v.reference = std::string("INT-") + entry;
  v.reference_date = today;
  v.amount = round2(row.interest);
  v.narration = text;
  vouchers::GeneratedLine debit;
  debit.account = row.customer;
  debit.amount = -round2(row.interest);
  debit.narration = text;
  debit.reference = entry;
  debit.due = today;
  debit.item = std::string{'\x80', '\x80'};
  vouchers::GeneratedLine credit = debit;
  credit.account = std::string(interest_account);
  credit.amount = round2(row.interest);
  credit.item = std::string{'\x80', '\x81'};
  v.lines = {debit, credit};
  return v;
}

std::string debit_note_refusal(std::string_view series, std::string_view interest_account,
                               bool (*account_exists)(std::string_view code)) {
  if (util::trim(series).empty()) return "Debit Note Voucher Type Empty";
  const std::string code = util::trim(interest_account);
  if (code.empty()) return "Interest A/c Empty";
  if (account_exists && !account_exists(code)) return "Interest A/c " + code + " Not Found in Account Master";
  return {};
}

bool note_open(std::string_view crdrno) {
  const std::string t = util::trim(crdrno);
  return t == kUndecided || t == kNoInterest;
}

}  // namespace quim::accounting::receivables
