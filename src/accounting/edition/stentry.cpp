#include "accounting/edition/stentry.h"

#include <cmath>

#include "data/accounting/fields.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/object.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::edition {

using rt::Symbol;
using rt::Usual;

namespace {

std::string pad(std::string_view t, std::size_t n) { return data::accounting::padded(t, n); }
bool starts(std::string_view t, std::string_view with) { return t.substr(0, with.size()) == with; }

}  // namespace

std::string statement_entry_number(const StatementEntry& e, bool print_voucher_numbers) {
  const std::string reference = e.reference.empty() ? pad(e.number, 10) : e.reference;
  const bool cash_series = e.series.size() >= 2 && e.series[1] == 'C';
  const bool day_voucher = !print_voucher_numbers || e.number == e.date.dtos().substr(2);
  const bool cash_sale = starts(e.narration, "Sales Invoice No. C") ||
                         util::trim(e.narration) == "Sales Invoice Dated " + util::DTWORDS(e.date) ||
                         starts(e.narration, "Cash Sales");
  if (cash_series && day_voucher && cash_sale) {
    const bool seventh = reference.size() > 6 && reference[6] != ' ';
    return seventh ? reference.substr(1, 6) : reference.substr(0, 6);
  }
  return e.number.substr(0, 6);
}

std::vector<std::string> statement_entry_lines(const StatementEntry& e, bool on_screen, bool print_voucher_numbers,
                                               const std::string& compress, const std::string& compress_off) {
  std::vector<std::string> out;
  if (money::is_zero(e.amount)) return out;
  const bool debit = e.amount < 0;
  const std::string number = statement_entry_number(e, print_voucher_numbers);
  const double amount = std::fabs(e.amount);
  if (on_screen) {
    std::string l = util::DTOC2(e.date) + " " + number + " " + (debit ? "To" : "By") + " " + pad(e.narration, 22);
    if (!debit) l += std::string(11, ' ');
    l += " " + util::TRAN(Usual(amount), "########.##") + " ";
    if (debit) l += std::string(11, ' ');
    l += " " + util::ACTTRANS(e.balance, "99999999.99");
    out.push_back(l);
    // The rest of the narration beyond the 22 characters shown.
    const std::string rest = pad(e.narration, 80).substr(22);
    if (!util::trim(rest).empty()) out.push_back(std::string(18, ' ') + rest);
    return out;
  }
  const bool dash = !util::trim(e.series).empty() && !util::trim(number).empty();
  std::string l = compress + e.date.dtoc() + " " + e.series + (dash ? "-" : " ") + number + (debit ? "  To " : "  By ") +
                  pad(util::NMEMOLINE(e.narration, 51, 1), 51) + std::string(5, ' ');
  if (!debit) l += std::string(17, ' ');
  l += " " + util::TRAN(Usual(amount), "    ##########.##");
  if (debit) l += std::string(17, ' ');
  l += " " + util::ACTTRANS(e.balance, "  9999999999.99") + compress_off;
  out.push_back(l);
  const std::string second = util::NMEMOLINE(e.narration, 51, 2);
  if (!util::trim(second).empty()) out.push_back(compress + std::string(23, ' ') + second + compress_off);
  return out;
}

namespace {

Usual fn_printstentry(std::span<Usual> a) {
  const Usual& r = rt::arg(a, 0);
  if (!r.is_object()) return Usual();
  rt::Ref<rt::Object> report = r.as_object();
  StatementEntry e;
  e.date = rt::arg(a, 1).is_date() ? rt::arg(a, 1).as_date() : rt::Date();
  e.series = rt::text_or_empty(rt::arg(a, 2));
  e.number = rt::text_or_empty(rt::arg(a, 3));
  e.narration = rt::text_or_empty(rt::arg(a, 4));
  e.amount = rt::arg(a, 5).is_number() ? rt::arg(a, 5).as_double() : 0.0;
  e.balance = rt::arg(a, 6).is_number() ? rt::arg(a, 6).as_double() : 0.0;
  e.reference = rt::text_or_empty(rt::arg(a, 7));
  const Usual screen = report->get(Symbol("ONSCREEN"));
  std::string compress, off;
  if (const Usual f = report->get(Symbol("FONT")); f.is_object()) {
    compress = rt::text_or_empty(f.as_object()->get(Symbol("COMPRESS")));
    off = rt::text_or_empty(f.as_object()->get(Symbol("COMP_OFF")));
  }
  for (const std::string& line : statement_entry_lines(e, screen.is_logic() && screen.as_logic(),
                                                       settings::global_logic("PRINTVNO"), compress, off))
    report->send(Symbol("QOUT"), {Usual(line)});
  return Usual();
}

}  // namespace

void register_statement_entry_function() { rt::register_function("PRINTSTENTRY", 0, 8, fn_printstentry); }

}  // namespace quim::accounting::edition
