#include "accounting/statutory/dailyvouchers.h"

#include <cmath>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::accounting::statutory {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

// Lines of one voucher at most: the second byte of an item runs from 129
// to 255.
constexpr std::size_t kMostLines = 127;
constexpr int kFirstItem = 129;
constexpr int kLastItem = 255;

bool blank(std::string_view s) { return util::trim(s).empty(); }

std::string item(int second) { return std::string{'\x80', static_cast<char>(static_cast<unsigned char>(second))}; }

// The whole part of a share; a share that floating point leaves a hair
// below a whole number counts as that number.
double whole_part(double v) { return std::trunc(v + (v >= 0 ? 1e-7 : -1e-7)); }

}  // namespace

// ============================================================ dates

bool is_national_holiday(Date d) {
  if (d.empty()) return false;
  const int m = d.month(), day = d.day();
  return (m == 1 && day == 26) || (m == 8 && day == 15) || (m == 10 && day == 2);
}

bool is_sunday(Date d) { return d.dow() == 1; }

std::string month_label(Date d) {
  static const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (d.empty()) return {};
  return std::string(names[d.month() - 1]) + " " + std::to_string(d.year());
}

std::vector<MonthRow> financial_year_months(Date start_fy) {
  std::vector<MonthRow> out;
  if (start_fy.empty()) return out;
  const int s = start_fy.month() - 1;
  for (int i = 1; i <= 12; ++i) {
    const int m = ((s + i - 1) % 12) + 1;
    const int year = start_fy.year() + (m <= s ? 1 : 0);
    const Date first = Date::from_ymd(year, m, 1);
    out.push_back({month_label(first), true, first, Date::from_ymd(year, m, Date::days_in_month(year, m)), m, year});
  }
  return out;
}

Date monthly_voucher_date(int day, Date last) {
  if (last.empty() || day < 1) return {};
  Date d = Date::from_ymd(last.year(), last.month(), std::min(day, last.day()));
  if (is_sunday(d)) d = d - 1;
  if (is_national_holiday(d)) {
    d = d - 1;
    if (is_sunday(d)) d = d - 1;
  }
  return d;
}

std::vector<Date> monthly_dates(int day, const std::vector<MonthRow>& months) {
  std::vector<Date> out;
  for (const MonthRow& m : months)
    if (m.ticked)
      if (const Date d = monthly_voucher_date(day, m.last); !d.empty()) out.push_back(d);
  return out;
}

std::vector<Date> daily_dates(Date from, Date upto) {
  std::vector<Date> out;
  if (from.empty() || upto.empty()) return out;
  for (Date d = from; d <= upto; d = d + 1)
    if (!is_sunday(d) && !is_national_holiday(d)) out.push_back(d);
  return out;
}

Date working_date() {
  const Date set = util::working_dates().CURRENTDATE;
  return settings::global_date("CURRENTDATE", set.empty() ? Date::today() : set);
}

// ============================================================ the template

std::string template_key(long number) { return util::pad_left(std::to_string(number), 6, '0'); }

std::string template_reference(long number) { return "ACV-" + template_key(number); }

std::optional<DailyTemplate> read_template(long number, std::string* failure) {
  data::OpenedTable<data::DBFSERVER> headers(data::create_table(Symbol("DLYEXHDR"), data::unopened()),
                                             [] {
                                               data::OpenAs a = open_in("DLY_NO", data::Access::ReadOnly, true);
                                               a.quiet = true;
                                               return a;
                                             }());
  if (!headers) {
    if (failure && !headers.failure().empty()) *failure = "The templates (DLYEXHDR) could not be read. " + headers.failure();
    return std::nullopt;
  }
  const std::string key = template_key(number);
  if (number <= 0 || !headers->SEEK(Usual(key), Usual(false))) return std::nullopt;
  DailyTemplate t;
  t.number = number;
  t.account = padded(text_at(*headers, "DLYACISNO"), 7);
  t.total = number_at(*headers, "DLYTOTAMT");
  t.remark = util::rtrim(text_at(*headers, "DLYREMARK"));
  t.crdr = util::trim(text_at(*headers, "DLYCRDR"));
  data::OpenAs how = open_in("DEX_NO", data::Access::ReadOnly, true);
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> lines(data::create_table(Symbol("DLYEXDTL"), data::unopened()), how);
  if (!lines) {
    if (failure && !lines.failure().empty()) *failure = "The template lines (DLYEXDTL) could not be read. " + lines.failure();
    if (!lines.failure().empty()) return std::nullopt;
    return t;
  }
  lines->SEEK(Usual(key), Usual(false));
  for (; !lines->EOF_() && static_cast<long>(number_at(*lines, "EXENTRYNO")) == number; lines->SKIP(1))
    t.lines.push_back({padded(text_at(*lines, "EXACISNO"), 7), number_at(*lines, "EXAMOUNT"),
                       util::rtrim(text_at(*lines, "EXREMARK"))});
  return t;
}

std::vector<TemplateLine> split_amount(double amount, double total, const std::vector<TemplateLine>& lines) {
  std::vector<TemplateLine> out = lines;
  double given = 0;
  for (std::size_t j = 0; j < out.size(); ++j) {
    if (j + 1 == out.size()) {
      out[j].amount = round2(amount - given);
    } else {
      const double p = total == 0 ? 0 : lines[j].amount / total * 100;
      out[j].amount = whole_part(amount * p / 100);
      given += out[j].amount;
    }
  }
  return out;
}

// ============================================================ checks

Refusal check_request(const GenerationRequest& r) {
  const bool monthly = r.basis == "M";
  if (monthly && (r.day < 1 || r.day > 31)) return {"Days Should Be 1 to 31", "MDAY"};
  if (blank(r.series)) return {"Select Voucher Type", "MVHVTNAME"};
  if (!monthly && (r.from.empty() || r.upto.empty() || r.from > r.upto)) return {"Invalid Date Range", "MDATEFROM"};
  return {};
}

Refusal check_template(const std::optional<DailyTemplate>& t, long number, const GenerationRequest& r) {
  if (!t) return {"Template No. " + std::to_string(number) + " Not Found", ""};
  if (t->lines.empty()) return {"Template Has No Lines", ""};
  if (t->lines.size() > kMostLines) return {"Template Has More Than 127 Lines", ""};
  double sum = 0;
  for (const TemplateLine& l : t->lines) sum += l.amount;
  if (r.amount > 0) {
    if (round2(t->total) == 0) return {"Template Total is 0", "MAMOUNT"};
  } else if (round2(sum) != round2(t->total)) {
    // A voucher from these amounts would not balance.
    return {"Template Total Does Not Match Its Lines; Open the Template and Save it Again", ""};
  }
  return {};
}

// ============================================================ the vouchers

std::vector<vouchers::GeneratedVoucher> plan_vouchers(const DailyTemplate& t, const GenerationRequest& r) {
  const std::vector<Date> dates = r.basis == "M" ? monthly_dates(r.day, r.months) : daily_dates(r.from, r.upto);
  const bool typed = r.amount > 0;
  const std::vector<TemplateLine> lines = typed ? split_amount(r.amount, t.total, t.lines) : t.lines;
  const double sign = t.crdr == "C" ? 1 : -1;
  double total = 0;
  for (const TemplateLine& l : lines) total += l.amount;
  total = round2(total);

  std::vector<vouchers::GeneratedVoucher> out;
  int counter = kFirstItem;
  for (const Date& d : dates) {
    vouchers::GeneratedVoucher v;
    v.series = r.series;
    v.date = d;
    v.reference = template_reference(t.number);
    v.amount = total;
    v.narration = t.remark;
    v.lines.push_back({t.account, total * sign, t.remark, "", {}, item(128)});
    if (counter + static_cast<int>(lines.size()) - 1 > kLastItem) counter = kFirstItem;
    for (const TemplateLine& l : lines) v.lines.push_back({l.account, -l.amount * sign, l.remark, "", {}, item(counter++)});
    out.push_back(std::move(v));
  }
  return out;
}

GenerationResult generate_vouchers(long number, const GenerationRequest& r,
                                   const std::function<void(Date)>& progress) {
  GenerationResult out;
  if ((out.refused = check_request(r))) return out;
  std::string failure;
  const std::optional<DailyTemplate> t = read_template(number, &failure);
  if (!failure.empty()) {
    out.refused = {failure, ""};
    return out;
  }
  if ((out.refused = check_template(t, number, r))) return out;
  for (const vouchers::GeneratedVoucher& v : plan_vouchers(*t, r)) {
    if (progress) progress(v.date);
    const vouchers::WrittenVoucher w = vouchers::write_generated_voucher(v);
    if (!w) {
      out.failure = "The voucher of " + v.date.dtoc() + " could not be written: " + w.reason;
      break;
    }
    out.written.push_back(w.series + "-" + w.number);
  }
  return out;
}

}  // namespace quim::accounting::statutory
