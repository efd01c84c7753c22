// What the opening-balance windows of a new year share: the previous
// year's company as the company list names it, its folder, the tables of
// either year opened for one piece of work, and the runs every update
// ends with (the account balance validation, the trial balance's mark).
//
// The previous year is a company of the list whose year ends the day
// before the current accounts start (SDATE) and which is not the current
// company; the current company is the row of the list whose folder is the
// folder the program works in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::accounting::yearend {

// One row of the company list.
struct CompanyRow {
  std::string code;    // COISNO, trimmed
  std::string name;    // CONAME, trimmed
  std::string folder;  // CODIR made absolute, with a trailing separator
  rt::Date start, end;
};

// Every company of the list (in its own order); empty when the list
// cannot be opened.
std::vector<CompanyRow> company_rows();
// The company whose code is `code` (compared trimmed, upper case).
std::optional<CompanyRow> company_by_code(std::string_view code);
// The current company: the row whose folder is the default folder.
std::optional<CompanyRow> current_company_row();
// A company folder as stored (CODIR) made absolute against the program
// folder, with a trailing separator: a stored drive is dropped and "\"
// read as "/".
std::string absolute_company_folder(std::string_view stored);

// The first day of the current accounts: the current company's start
// date, else the year's first day (STARTFY).
rt::Date accounts_start(const std::optional<CompanyRow>& current);

// Whether a company of the list is a previous year of the current one:
// its year ends the day before `sdate` and it is not `current` (by code
// when `by_code`, else by name).
bool is_previous_year(const CompanyRow& row, rt::Date sdate, const std::optional<CompanyRow>& current,
                      bool by_code);

// The previous years as a company box's items: {text, code} each, the text
// CONAME, a blank and the two years (compared by code or by name).
rt::Array previous_year_items(bool by_code);

// Opens a table class in `folder` (empty: the current company's) for one
// piece of work. Errors while opening leave it closed with failure() set.
data::OpenedTable<data::DBFSERVER> open_year_table(const char* table, const std::string& folder, const char* order,
                                                   data::Access access = data::Access::Shared,
                                                   bool optional = false);

// A file of the folder, its name matched without regard to letter case.
bool folder_has_file(const std::string& folder, std::string_view file);

// The account balance validation without its question, as the shell runs
// it (BAL_VALID with true); nothing when the program has none.
void validate_balances();
// The link reposting (BAL_VALIDUPDLINK) on the shell; nothing when the
// program has none.
void repost_links();
// Tells the trial balance to recompute its report balances.
void mark_balances_changed();

// Amounts equal within EPSILON (0.01).
bool same_amount(double a, double b);

}  // namespace quim::accounting::yearend
