// Vouchers made from a daily-expense template.
//
// A template (DLYEXHDR with its lines in DLYEXDTL) names one account and a
// list of expense accounts with their amounts. Each voucher made from it
// puts the template's total on the template's account and each line's
// amount on the line's account, on opposite sides: flag "C" credits the
// template's account and debits the lines, any other flag the reverse.
// The vouchers fall on each day of a range except Sundays and the three
// national holidays (basis Daily), or on one day of each ticked month of
// the financial year, moved back off Sundays and holidays (basis Monthly).
// A typed amount is spread over the lines in the template's proportions,
// the last line taking what the others leave.
//
// The rules here are plain functions; the run writes every voucher through
// the one writer of the program's own vouchers (vouchers/generated.h).
//
// Promises:
//  1. Nothing is written when the request is refused: no voucher type, a
//     day outside 1 to 31, an empty or reversed date range, a template
//     that is missing, has no lines or more than 127, whose total differs
//     from its lines, or a typed amount over a template whose total is 0.
//  2. Item numbers: the template's account takes Chr(128)+Chr(128) in
//     every voucher; the expense lines take Chr(128)+Chr(n) with a counter
//     n that starts at 129 once per run and runs on across its vouchers; a
//     voucher whose lines would take it past 255 starts again at 129, so
//     the items of each voucher are distinct and sort after its first line.
//  3. Every voucher balances: the template's account line is the sum of
//     the expense lines with the sign turned.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounting/vouchers/generated.h"
#include "platform/runtime/date.h"

namespace quim::accounting::statutory {

// ---- dates ----------------------------------------------------------------

// 26/01, 15/08 and 02/10 of any year.
bool is_national_holiday(rt::Date d);
bool is_sunday(rt::Date d);

// One month of the financial year as the Month List shows it.
struct MonthRow {
  std::string label;  // "APR 2008"
  bool ticked = true;
  rt::Date first, last;
  int month = 0, year = 0;
};
// The twelve months from the month of the year's first day, all ticked.
std::vector<MonthRow> financial_year_months(rt::Date start_fy);
// The first three letters of the month's English name, upper case, a blank
// and the year.
std::string month_label(rt::Date d);

// The voucher date of one month: `day` (lowered to the month's last day),
// one day back when a Sunday; a holiday one day back, and one more when
// that is a Sunday.
rt::Date monthly_voucher_date(int day, rt::Date last_of_month);
// The dates of the ticked months, in their order.
std::vector<rt::Date> monthly_dates(int day, const std::vector<MonthRow>& months);
// Every day from `from` to `upto` but Sundays and holidays.
std::vector<rt::Date> daily_dates(rt::Date from, rt::Date upto);

// The working date of the company (CURRENTDATE), else the machine's date.
rt::Date working_date();

// ---- the template -----------------------------------------------------------

struct TemplateLine {
  std::string account;  // EXACISNO
  double amount = 0;    // EXAMOUNT
  std::string remark;   // EXREMARK
};

struct DailyTemplate {
  long number = 0;       // DLYENTRYNO
  std::string account;   // DLYACISNO
  double total = 0;      // DLYTOTAMT
  std::string remark;    // DLYREMARK
  std::string crdr;      // DLYCRDR: "C" or "D"
  std::vector<TemplateLine> lines;  // in DEX_NO order
};

// The six-digit key of a template number (DLY_NO, DEX_NO): 57 -> "000057".
std::string template_key(long number);
// The voucher's reference to its template: "ACV-000057".
std::string template_reference(long number);

// The template and its lines; nullopt when there is no such template. A
// table that cannot be read leaves `failure` set.
std::optional<DailyTemplate> read_template(long number, std::string* failure = nullptr);

// The lines with `amount` spread in the template's proportions: each line
// but the last gets the whole part of its share, the last the remainder.
std::vector<TemplateLine> split_amount(double amount, double total, const std::vector<TemplateLine>& lines);

// ---- the request ------------------------------------------------------------

struct GenerationRequest {
  std::string series;  // VTSERIES of the chosen voucher type
  std::string basis = "M";  // "M" monthly, "D" daily
  int day = 0;              // monthly
  std::vector<MonthRow> months;  // monthly; empty: the list was never opened
  rt::Date from, upto;           // daily
  double amount = 0;             // 0 or less: the template's own amounts
};

// A refusal: the message and the dialog field the focus goes to.
struct Refusal {
  std::string message;
  std::string field;  // control name; empty: none
  explicit operator bool() const { return !message.empty(); }
};

// The request's own checks, before any template is read.
Refusal check_request(const GenerationRequest& r);
// The template's checks for this request.
Refusal check_template(const std::optional<DailyTemplate>& t, long number, const GenerationRequest& r);

// The vouchers the request makes, in date order (the template and request
// already checked). Each refers to the template ("ACV-" + number).
std::vector<vouchers::GeneratedVoucher> plan_vouchers(const DailyTemplate& t, const GenerationRequest& r);

// ---- the run ------------------------------------------------------------------

struct GenerationResult {
  Refusal refused;                   // set when nothing was tried
  std::vector<std::string> written;  // "JV -000042" per voucher, in order
  std::string failure;               // the voucher that could not be written, and why
};

// Checks, reads the template and writes its vouchers one by one; the first
// voucher that cannot be written stops the run (the ones before it stay,
// each complete). `progress` (may be empty) is told each voucher's date.
GenerationResult generate_vouchers(long number, const GenerationRequest& r,
                                   const std::function<void(rt::Date)>& progress = {});

}  // namespace quim::accounting::statutory
