#include "accounting/edition/pymtcomm.h"

#include <algorithm>

#include "accounting/posting/dayvoucher.h"
#include "data/accounting/fields.h"
#include "data/inventory/common.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/object.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::accounting::edition {

using data::DBFSERVER;
using data::accounting::padded;
using rt::Usual;

namespace {

std::string text_at(DBFSERVER& s, const char* f) {
  const Usual v = s.FIELDGET(Usual(f));
  return v.is_string() ? v.str() : std::string();
}
double number_at(DBFSERVER& s, const char* f) {
  const Usual v = s.FIELDGET(Usual(f));
  return v.is_number() ? v.as_double() : 0.0;
}

std::string six_digits(long n) {
  std::string s = std::to_string(n < 0 ? -n : n);
  return s.size() >= 6 ? s.substr(s.size() - 6) : std::string(6 - s.size(), '0') + s;
}

double percentage(const CommissionBill& b, long days) {
  if (days <= b.limit[0]) return b.percent[0];
  if (days <= b.limit[1]) return b.percent[1];
  if (days <= b.limit[2]) return b.percent[2];
  return b.percent[3];
}

std::string memo_voucher_key(const CommissionBill& b) {
  return padded(day_voucher_series(b.company, b.series), 3) + day_voucher_number(b.date);
}

}  // namespace

std::optional<std::string> commission_line_key(const CommissionBill& b, std::string* why) {
  const std::string digits = six_digits(b.number);
  if (b.kind == "C") {
    const std::string serial = memo_line_serial(b.number, b.memo_serial_plus_100);
    if (serial.empty()) {
      if (why) *why = "Cash memo " + digits + " has no line number of its own in the day's posting.";
      return std::nullopt;
    }
    return memo_voucher_key(b) + serial;
  }
  return b.company + b.kind + b.series + digits + "\x80\x81";
}

std::optional<std::string> memo_line_in_ledger(DBFSERVER& ledger, const CommissionBill& b) {
  const std::string reference = memo_bill_reference(memo_bill_prefix(b.company), b.series, b.number);
  auto carries_memo = [&] { return util::trim(text_at(ledger, "GLREFVNO")) == reference; };
  auto key_here = [&] { return text_at(ledger, "GLVTSERIES") + text_at(ledger, "GLVHNO") + text_at(ledger, "GLISNO"); };
  if (const std::optional<std::string> asked = commission_line_key(b); asked && ledger.SEEK(Usual(*asked)) && carries_memo())
    return asked;
  const std::string voucher = memo_voucher_key(b);
  ledger.SEEK(Usual(voucher), Usual(true));
  for (; !ledger.EOF_() && key_here().substr(0, voucher.size()) == voucher; ledger.SKIP(1))
    if (carries_memo()) return key_here();
  return std::nullopt;
}

std::optional<double> GETPYMTCOMM(DBFSERVER& links, DBFSERVER& ledger, const CommissionBill& b, std::string* why) {
  std::optional<std::string> key;
  if (b.kind == "C") {
    // A memo without a customer line (paid at the counter, or not posted)
    // has nothing linked to it: the whole bill is unpaid.
    key = memo_line_in_ledger(ledger, b);
    if (!key) key = commission_line_key(b);
    if (!key) return b.amount * b.percent[3] / 100;
  } else {
    key = commission_line_key(b, why);
    if (!key) return std::nullopt;
  }
  const rt::Date base = b.from_bill_date || b.due.empty() || b.due < b.date ? b.date : b.due;
  double commission = 0, collected = 0;
  links.SETORDER(Usual("LINKD_SR"));
  links.SEEK(Usual(*key));
  while (!links.EOF_() && text_at(links, "LINKEDGLSR") + text_at(links, "LINKEDGLVN") + text_at(links, "LINKEDGLIS") == *key) {
    const std::string paid_by = text_at(links, "LINKGLSR") + text_at(links, "LINKGLVN") + text_at(links, "LINKGLIS");
    // A link whose payment line is gone counts as unpaid.
    if (ledger.SEEK(Usual(paid_by))) {
      const Usual d = ledger.FIELDGET(Usual("GLDATE"));
      const long days = d.is_date() && !d.as_date().empty() ? d.as_date() - base : 0;
      const double amount = -number_at(links, "LINKAMOUNT");
      commission += amount * percentage(b, days) / 100;
      collected += amount;
    }
    links.SKIP(1);
  }
  double remainder = std::max(b.amount - collected, 0.0);
  if (remainder > 0) {
    links.SETORDER(Usual("LINK_SR"));
    links.SEEK(Usual(*key));
    while (!links.EOF_() && text_at(links, "LINKGLSR") + text_at(links, "LINKGLVN") + text_at(links, "LINKGLIS") == *key) {
      const double amount = number_at(links, "LINKAMOUNT");
      commission += amount * b.percent[0] / 100;
      collected += amount;
      links.SKIP(1);
    }
    links.SETORDER(Usual("LINKD_SR"));
    remainder = std::max(b.amount - collected, 0.0);
  }
  return commission + remainder * b.percent[3] / 100;
}

namespace {

Usual fn_getpymtcomm(std::span<Usual> a) {
  auto* links = rt::arg(a, 0).is_object() ? dynamic_cast<DBFSERVER*>(rt::arg(a, 0).as_object().get()) : nullptr;
  auto* ledger = rt::arg(a, 1).is_object() ? dynamic_cast<DBFSERVER*>(rt::arg(a, 1).as_object().get()) : nullptr;
  auto num = [&](std::size_t i) { return rt::arg(a, i).is_number() ? rt::arg(a, i).as_double() : 0.0; };
  auto text = [&](std::size_t i) { return rt::arg(a, i).is_string() ? rt::arg(a, i).str() : std::string(); };
  auto date = [&](std::size_t i) { return rt::arg(a, i).is_date() ? rt::arg(a, i).as_date() : rt::Date(); };
  CommissionBill b;
  b.company = settings::has_vxconst() ? settings::vxconst().PCOMP : std::string();
  b.kind = text(2);
  b.number = static_cast<long>(num(3));
  b.amount = num(5);
  b.from_bill_date = rt::arg(a, 6).is_logic() && rt::arg(a, 6).as_logic();
  b.date = date(7);
  b.due = date(8);
  for (int i = 0; i < 3; ++i) b.limit[i] = num(9 + i);
  for (int i = 0; i < 4; ++i) b.percent[i] = num(12 + i);
  b.memo_serial_plus_100 = rt::arg(a, 16).is_logic() && rt::arg(a, 16).as_logic();
  b.series = text(17);
  if (!links || !ledger) return Usual(b.amount * b.percent[3] / 100);
  std::string why;
  const std::optional<double> c = GETPYMTCOMM(*links, *ledger, b, &why);
  if (!c) {
    data::inventory::log_line("GETPYMTCOMM: " + why);
    return Usual(0.0);
  }
  return Usual(*c);
}

}  // namespace

void register_commission_function() { rt::register_function("GETPYMTCOMM", 0, 18, fn_getpymtcomm); }

}  // namespace quim::accounting::edition
