#include "accounting/daybook/bookrules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "util/strings.h"

namespace quim::accounting::daybook {

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string month_abbreviation(rt::Date d) { return d.empty() ? std::string("   ") : kMonths[d.month() - 1]; }

std::string two_digits(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return b;
}

bool all_digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string padded_to(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.resize(width, ' ');
  return s;
}

}  // namespace

std::string book_series_list(std::string_view list) {
  std::string s = util::rtrim(list);
  // A leading blank is part of the first unit (" S" is a code), so only the
  // right end is trimmed.
  if (s.size() % 2 != 0) s += ' ';
  return s;
}

std::vector<std::string> series_units(std::string_view list) {
  const std::string s = book_series_list(list);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size(); i += 2) {
    std::string unit = util::trim(s.substr(i, 2));
    if (!unit.empty()) out.push_back(unit);
  }
  return out;
}

bool book_takes_series(std::string_view ledger_series, std::string_view list) {
  const std::vector<std::string> units = series_units(list);
  if (units.empty()) return true;
  const std::string s = util::trim(ledger_series);
  return std::find(units.begin(), units.end(), s) != units.end();
}

std::string series_key(std::string_view code) { return padded_to(util::trim(code), 3); }

std::string centred_book_name(std::string_view name) {
  const std::string t = util::trim(name);
  if (t.size() >= 30) return t.substr(0, 30);
  const std::size_t left = (30 - t.size()) / 2;
  return std::string(left, ' ') + t + std::string(30 - t.size() - left, ' ');
}

std::pair<std::string, std::string> caption_lines(std::string_view heading, long width) {
  const std::string h(heading);
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  if (util::rtrim(h).size() <= w) return {h, std::string()};
  const std::size_t first = w > 0 ? w - 1 : 0;
  return {h.substr(0, first) + "-", h.substr(first)};
}

std::string day_text(rt::Date date) {
  if (date.empty()) return std::string(6, ' ');
  return month_abbreviation(date) + " " + two_digits(date.day());
}

std::string month_label(rt::Date date) {
  if (date.empty()) return std::string(6, ' ');
  return month_abbreviation(date) + " " + two_digits(date.year());
}

std::string shown_voucher_number(std::string_view list, std::string_view series, std::string_view number) {
  if (book_series_list(list).size() == 2) return std::string(number);
  const std::string n(number);
  return util::trim(series) + (n.size() > 4 ? n.substr(n.size() - 4) : n);
}

std::vector<std::string> bracketed_narration(std::string_view narration, int width) {
  std::vector<std::string> out;
  for (int line = 1; line <= 2; ++line) {
    const std::string l = util::NMEMOLINE(narration, width, line);
    if (util::trim(l).empty()) continue;
    out.push_back("[ " + l + "]");
  }
  return out;
}

bool adjacent_is_contra(const LedgerSide& master, const LedgerSide& adjacent) {
  return adjacent.series == master.series && adjacent.voucher == master.voucher && master.amount * adjacent.amount < 0;
}

std::optional<std::size_t> first_other_side(const LedgerSide& master, std::span<const LedgerSide> voucher) {
  for (std::size_t i = 0; i < voucher.size(); ++i)
    if (voucher[i].series == master.series && voucher[i].voucher == master.voucher &&
        master.amount * voucher[i].amount < 0)
      return i;
  return std::nullopt;
}

std::string journal_particulars(std::string_view name, double, double credit, std::string_view credit_prefix,
                                std::string_view credit_suffix, int width) {
  const bool cr = credit > 0;
  return (cr ? std::string(credit_prefix) : std::string()) + padded_to(name, static_cast<std::size_t>(width)) +
         (cr ? std::string(credit_suffix) : std::string("Dr."));
}

bool takes_by_schedule(std::span<const DesignColumn> design) {
  bool by_schedule = false;
  for (const DesignColumn& c : design) {
    if (c.type == "S" || (c.type == "R" && c.account.empty()))
      by_schedule = true;
    else if (c.type == "A" || c.type == "C")
      by_schedule = false;
  }
  return by_schedule;
}

VoucherSums sum_voucher(std::span<const DesignColumn> design, std::span<const BookLine> lines, bool by_schedule,
                        bool print_account_name, bool include_others) {
  VoucherSums v;
  v.amounts.assign(design.size(), 0.0);
  v.block_values.assign(design.size(), rt::Usual());
  for (const BookLine& line : lines) {
    std::optional<std::size_t> matching;
    for (std::size_t i = 0; i < design.size(); ++i) {
      const DesignColumn& c = design[i];
      if (c.type == "C") {
        // The voucher's last line decides a block column's value.
        v.block_values[i] = i < line.block_values.size() ? line.block_values[i] : rt::Usual();
        continue;
      }
      const bool by_account = (c.type == "A" || c.type == "R") && !c.account.empty();
      const bool key = by_account ? c.account == line.account : c.schedule == line.schedule;
      const std::string& flag = line.amount < 0 ? c.debit_flag : c.credit_flag;
      if (!key || flag == "N") continue;
      v.amounts[i] += c.type == "R" ? util::read_number(util::trim(line.reference)) : line.amount;
      v.matched = true;
      matching = i;
    }
    const RowEntry entry{line.account, line.amount, line.narration, line.reference};
    if (matching) {
      const DesignColumn& m = design[*matching];
      const bool opens = (print_account_name && (m.type == "S" || (m.type == "R" && m.schedule != 0))) ||
                         ((m.type == "S" || m.type == "A") && by_schedule);
      if (v.rows.empty() && opens) v.rows.push_back(entry);
    } else if (!by_schedule) {
      if ((print_account_name && include_others) || v.rows.empty())
        v.rows.push_back(entry);
      else
        v.rows.front().amount += line.amount;
    }
  }
  if (v.matched && v.rows.empty()) v.rows.push_back({std::string(7, ' '), 0.0, std::string(), std::string()});
  return v;
}

bool bracketed_net(double amount, bool credit_in_brackets, std::size_t rows_of_voucher) {
  if (rows_of_voucher <= 1) return false;
  return credit_in_brackets ? amount > 0 : amount < 0;
}

std::vector<std::string> bill_list_rows(std::span<const BillLine> lines) {
  struct Entry {
    std::string series, start, end, finished;
  };
  std::vector<Entry> entries;
  std::string last_series, last_bill;
  bool first = true;
  for (const BillLine& l : lines) {
    const std::string t = util::trim(l.reference);
    const std::string bill = t.size() > 6 ? t.substr(t.size() - 6) : t;
    if (!first && l.series == last_series && bill == last_bill) continue;
    first = false;
    last_series = l.series;
    last_bill = bill;
    auto e = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.series == l.series; });
    if (e == entries.end()) {
      entries.push_back({l.series, bill, bill, std::string()});
      continue;
    }
    const bool follows = all_digits(util::trim(bill)) && all_digits(util::trim(e->end)) &&
                         std::atoll(util::trim(bill).c_str()) == std::atoll(util::trim(e->end).c_str()) + 1;
    if (follows) {
      e->end = bill;
      continue;
    }
    if (!util::trim(e->finished).empty()) e->finished += ",";
    e->finished += e->start + "-" + e->end;
    e->start = e->end = bill;
  }
  std::vector<std::string> rows;
  for (const Entry& e : entries) {
    std::string text = "Bills For Series (" + e.series + ")  Are:" + e.finished;
    if (!util::trim(e.finished).empty()) text += ",";
    text += e.start == e.end ? e.start : e.start + "-" + e.end;
    for (std::size_t at = 0; at < text.size(); at += 75) rows.push_back(text.substr(at, 75));
  }
  return rows;
}

}  // namespace quim::accounting::daybook
