// The next year's company: its id, its folder, its row in the company list,
// the old company's new name, the chain of earlier-year companies and the
// new company's own settings and indexes.
//
// The new company is built in a temporary folder of the data root (named
// "_YECLOSE_" and the id; the company list never shows it and nothing in it
// records it). Only a complete build is given its real name and its row.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/yearend/closing.h"
#include "platform/runtime/date.h"

namespace quim::accounting::yearend {

// The id of the n-th candidate: the id letter (the first letter A-Z of the
// trimmed name, upper-cased; else the first character of the old id), n as
// two digits and the closing year's last two digits, all upper case.
std::string company_id_letter(std::string_view name, std::string_view old_id);
std::string candidate_id(std::string_view name, std::string_view old_id, rt::Date closing, int n);

// The old company's name after the closing: trimmed, a blank, the start
// year's last two digits.
std::string closed_company_name(std::string_view name, rt::Date start);
// "2008-2009".
std::string year_text(rt::Date start, rt::Date end);
// The last day of the new year: the closing date's day and month a year on.
rt::Date new_year_end(rt::Date closing);

// What the company list and the data root hold about one candidate.
struct CandidateState {
  bool row = false;          // a company row has the id
  rt::Date row_start;        // that row's start date
  bool folder = false;       // the candidate's folder exists
  bool folder_empty = true;  // and holds no file
};
enum class CandidateVerdict { Take, TakeExistingRow, Next, WrongStart };
// The rule for one candidate: a free id (no row, no folder) is taken; a row
// whose folder holds no file is taken when it starts the day after the
// closing, else the run stops (WrongStart); anything else goes on to the
// next number.
CandidateVerdict judge_candidate(const CandidateState& s, rt::Date closing);

// The old company as the company list holds it.
struct CompanyRow {
  std::string id, name, dir;
  rt::Date start, end;
};

// The chain of five earlier-year companies: {id, year text} for 1 to 5 years back.
using YearChain = std::vector<std::pair<std::string, std::string>>;
// The new company's chain from the old company's (1 to 5 years back) and
// the old company itself.
YearChain next_year_chain(const YearChain& old_chain, const std::string& old_id, rt::Date start,
                          rt::Date end);
YearChain current_year_chain();

// The data root (where the company folders lie) and the temporary folder
// of a new id.
std::string data_root();
std::string temporary_folder(const std::string& id);
// Removes the temporary folders an earlier run left behind.
void remove_leftover_folders();
// Removes a folder and everything in it; 0 or errno.
int remove_tree(const std::string& folder);

// The outcome of choosing the new id.
struct NewCompanyChoice {
  std::string id;
  std::string final_dir;
  bool existing_row = false;
  CompanyRow old_row;
  StepResult result;
};
// Reads the company list and the data root; writes nothing. On a failure the
// result names the step, and the boxes the user must see have been shown.
NewCompanyChoice choose_new_company(const std::string& old_id, rt::Date closing);

// Gives the finished temporary folder its real name and writes the rows:
// under the company list's lock, the new row (fields of the old row, the new
// dates, the old row's passwords as stored) and the old row's new name. An
// accepted row's empty folder is removed just before the rename. On a
// failure nothing of it is left: the folder goes back to its temporary name.
StepResult register_new_company(ClosingContext& ctx, const NewCompanyChoice& choice);

// The new company's settings: restored from the new folder, the chain
// written in, saved there; its indexes made; its stock balances rebuilt when
// asked. The program's settings objects are read back from the old company
// by the run when it ends.
StepResult REFRESHNEWCOMPANY(ClosingContext& ctx, const YearChain& chain);

// Reads the program's settings objects back from the old company's folder.
void restore_settings_from(const std::string& folder, const std::string& pcomp);

}  // namespace quim::accounting::yearend
