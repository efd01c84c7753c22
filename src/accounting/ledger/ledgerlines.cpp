#include "accounting/ledger/ledgerlines.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime/functions.h"
#include "platform/runtime/usual.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::ledger {

namespace {

std::string pad(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(width, text.size())));
  s.resize(width, ' ');
  return s;
}

rt::Usual call(const char* name, std::vector<rt::Usual> args) {
  const rt::FunctionInfo* f = rt::find_function(rt::Symbol(name), rt::Trust::Program);
  return f ? f->fn(args) : rt::Usual();
}

// A continuation row: only the particulars.
LedgerRow text_row(std::string text) {
  LedgerRow r;
  r.particulars = std::move(text);
  return r;
}

std::string amount_text(double amount) { return util::trim(util::TRANS(rt::Usual(std::fabs(amount)), "99999999.99")); }

std::string join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += ", ";
    out += p;
  }
  return out;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

}  // namespace

int particulars_width(bool balance_column) { return balance_column ? 70 : 31; }

std::vector<std::string> text_lines(std::string_view text, int width) {
  std::vector<std::string> out;
  if (util::trim(text).empty()) return out;
  // One line as it stands: most narrations fit.
  const std::string kept = util::rtrim(text);
  if (kept.size() <= static_cast<std::size_t>(width) && kept.find_first_of("\r\n\t") == std::string::npos) {
    out.push_back(pad(kept, static_cast<std::size_t>(width)));
    return out;
  }
  const rt::Usual t{std::string(text)};
  const rt::Usual count = call("MLCOUNT", {t, rt::Usual(static_cast<long long>(width))});
  const long long n = count.is_number() ? count.as_long() : 0;
  for (long long i = 1; i <= n; ++i) {
    const rt::Usual line = call("MEMOLINE", {t, rt::Usual(static_cast<long long>(width)), rt::Usual(i)});
    out.push_back(pad(line.is_string() ? line.str() : std::string(), static_cast<std::size_t>(width)));
  }
  return out;
}

std::vector<LedgerRow> ledger_entry_rows(const LedgerEntry& e, const LedgerFlags& f) {
  const int w = particulars_width(f.balance_column) - 3;
  std::size_t start = 1, indent = 0;
  std::string narration = e.narration;
  std::string text;
  bool reference_used = false;
  if (f.balance_column) {
    text = e.prefix + "  " + pad(e.particulars, 30);
    narration = "(" + util::trim(narration) + ")";
    indent = 6;
  } else {
    text = e.prefix;
    if (f.account_names) {
      text += " " + pad(e.particulars, 30);
      if (util::trim(e.particulars) == util::trim(narration))
        start = 2;
      else
        narration = util::trim(narration).empty() ? std::string() : "(" + util::trim(narration) + ")";
    } else if (f.narration) {
      const std::vector<std::string> lines = text_lines(narration, w);
      text += " " + pad(lines.empty() ? std::string() : lines.front(), static_cast<std::size_t>(w));
      start = 2;
    } else if (f.reference && !util::trim(e.reference).empty()) {
      text += " REF. No.: " + pad(e.reference, 30);
      reference_used = true;
    } else {
      // The voucher type text the run hands over, where blanks stood before.
      text += " " + pad(e.particulars, 30);
    }
  }
  std::vector<LedgerRow> rows;
  LedgerRow main;
  main.date = e.date;
  main.voucher = e.voucher;
  main.particulars = text;
  main.main = true;
  main.debit = e.debit;
  main.credit = e.credit;
  main.balance = e.balance;
  rows.push_back(main);

  const std::string blanks(indent, ' ');
  if (f.narration) {
    const std::string n = util::trim(narration);
    if (n != "()") {
      const std::vector<std::string> lines = text_lines(n, w);
      for (std::size_t i = start; i <= lines.size(); ++i)
        if (!util::trim(lines[i - 1]).empty()) rows.push_back(text_row(blanks + lines[i - 1]));
    }
  }
  const bool continued = f.account_names || f.narration;
  if (f.reference && !reference_used && continued && !util::trim(e.reference).empty())
    rows.push_back(text_row(blanks + "REF. No.: " + e.reference));
  if ((f.link || f.linked) && continued)
    for (const std::string& l : text_lines(e.link, w))
      if (!util::trim(l).empty()) rows.push_back(text_row(blanks + l));
  return rows;
}

std::vector<LedgerRow> compact_entry_rows(rt::Date date, std::string_view voucher, std::string_view prefix,
                                          std::string_view text, double debit, double credit,
                                          std::optional<double> balance, std::string_view link,
                                          const LedgerFlags& f) {
  const std::vector<std::string> lines = text_lines(text, 51);
  std::vector<LedgerRow> rows;
  LedgerRow main;
  main.date = date;
  main.voucher = std::string(voucher);
  main.particulars = " " + std::string(prefix) + "  " + (lines.empty() ? std::string() : lines[0]);
  main.main = true;
  main.debit = debit;
  main.credit = credit;
  main.balance = balance;
  rows.push_back(main);
  if (lines.size() > 1 && !util::trim(lines[1]).empty()) rows.push_back(text_row("     " + lines[1]));
  if ((f.link || f.linked) && !util::trim(link).empty()) {
    const std::vector<std::string> l = text_lines(link, 51);
    if (!l.empty()) rows.push_back(text_row("     " + l[0]));
  }
  return rows;
}

std::string balance_text(double balance) { return util::ACTTRANS(balance, "@Z 9999999999.99"); }

double balance_value(std::string_view text) {
  const std::string t = util::trim(text);
  const double n = std::atof(t.c_str());
  return t.size() >= 2 && t.substr(t.size() - 2) == "Cr" ? -n : n;
}

std::string account_list_text(std::string_view print_name, std::string_view station) {
  std::string text = util::trim(print_name.substr(0, std::min<std::size_t>(30, print_name.size())));
  if (!util::trim(station).empty()) text += "," + std::string(station);
  return text;
}

std::string ledger_title(std::string_view schedule, rt::Date from, rt::Date to) {
  std::string t = "Ledger";
  if (!util::trim(schedule).empty()) t += " : " + util::trim(schedule);
  return t + " (From " + from.dtoc() + " Upto " + to.dtoc() + ")";
}

std::string link_particulars(const std::vector<LinkRef>& adjusted_in, const std::vector<LinkRef>& adjusted_by) {
  std::vector<std::string> in, by;
  for (const LinkRef& l : adjusted_in) {
    if (util::trim(l.series).empty())
      in.push_back(util::trim(l.remark) + " (" + amount_text(l.amount) + ")");
    else
      in.push_back(l.series + l.voucher + " (" + amount_text(l.amount) + ")");
  }
  for (const LinkRef& l : adjusted_by) by.push_back(l.series + l.voucher + " (" + amount_text(l.amount) + ")");
  std::string first = in.empty() ? std::string() : "Adjusted in : " + join(in);
  std::string second = by.empty() ? std::string() : "Adjusted by : " + join(by);
  if (!first.empty() && !second.empty()) second = " " + second;
  return first + second;
}

Shared share_over_lines(double amount, const std::vector<VoucherLine>& lines, double epsilon) {
  Shared out;
  double remaining = amount;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (money::is_zero(remaining)) break;
    const double a = lines[i].amount;
    if (a == 0 || (a < 0) == (remaining < 0)) continue;
    const double part = std::copysign(std::min(std::fabs(remaining), std::fabs(a)), remaining);
    out.shares.push_back({i, part});
    remaining = money::round(remaining - part, 2);
  }
  out.remainder = std::fabs(remaining) >= epsilon ? remaining : 0;
  return out;
}

std::string summary_text(rt::Date month, std::string_view type_name) {
  const int m = month.empty() ? 0 : month.month();
  const std::string name = m >= 1 && m <= 12 ? std::string(kMonths[m - 1]).substr(0, 3) : std::string();
  return pad(name + " : " + util::trim(type_name), 30);
}

int summary_series_index(std::string_view series, const std::vector<std::string>& summary) {
  const std::string s = util::trim(series);
  for (std::size_t i = 0; i < summary.size(); ++i)
    if (!s.empty() && util::trim(summary[i]) == s) return static_cast<int>(i);
  return -1;
}

std::string check_list_account(std::string_view code, std::string_view print_name, std::string_view station,
                               bool with_codes) {
  std::string text = with_codes ? "(" + std::string(code) + ")" : std::string();
  text += util::trim(print_name);
  if (!util::trim(station).empty()) text += "," + std::string(station);
  return text;
}

std::vector<std::string> check_list_narration(std::string_view narration) {
  std::vector<std::string> out;
  for (const std::string& l : text_lines(narration, 79))
    if (!util::trim(l).empty()) out.push_back(l);
  return out;
}

}  // namespace quim::accounting::ledger
