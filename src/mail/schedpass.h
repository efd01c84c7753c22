// The scheduled mailing that runs each time a company's data is prepared:
// every report entry of the mail schedule that is due today is run once
// per recipient into a comma-separated file in the company folder, and one
// e-mail with the file attached (or one SMS with the entry's message) is
// queued for that recipient.
//
// Each schedule entry is worked under its record lock, and its last-run
// date is read again under the lock, so two stations preparing the same
// company at once queue nothing twice. A message is queued only when its
// report wrote the file; what could not be run is said in the error log,
// and the entry is then tried again at the next preparation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::mail {

// What a scheduled report is run with: the file to write (a bare name,
// written in the current default folder), the period, the party's code
// and, for the sales reports, the representative's group codes.
struct ScheduledRun {
  std::string code;  // the report code ("3324", ...)
  std::string file;
  rt::Date from, to;
  std::string party;
  std::string group_codes;
};
// Runs one report into its file; false (and `error`) when it did not.
using ScheduledReport = std::function<bool(const ScheduledRun& run, std::string& error)>;
// The reports register themselves by code as they are built into the
// program; a code without one is logged and its entry kept for later.
void register_scheduled_report(std::string code, ScheduledReport report);
void unregister_scheduled_report(const std::string& code);

// The report period of an entry on `today` (GETREPORTDATE).
struct Period {
  rt::Date from, to;
};
Period GETREPORTDATE(std::string_view from_day, std::string_view to_day, std::string_view option, rt::Date today);

// Whether an entry is due on `today`.
bool report_due(std::string_view option, std::string_view day_name, std::string_view day, rt::Date last_run,
                rt::Date today);

// The addresses (";" after each e-mail address, "," after each mobile
// number) of the parties of a kind that an entry names in its party list,
// or of every party of the kind for list mode "A". "" for an unknown kind.
std::string GETPARTYEMAIL(std::int64_t entry, std::string_view kind, std::string_view list_mode,
                          std::string_view mail_flag, data::DBFSERVER* links);

// The attachment file name of a report for a party: the party's whole
// trimmed code, every character other than a letter, digit, "-" or "_"
// replaced by "_", then the report's ending ("_AG.CSV", ...). Empty for a
// code not in the catalogue.
std::string attachment_name(std::string_view report_code, std::string_view party_code);

// The two passes; both answer true. Greetings queue nothing.
bool INSERTWISHESINTOQUIMMAIL();
bool INSERTREPORTSINTOQUIMMAIL();

// The preparation's step: both passes, each when the mailing switch
// (ENABLEMAIL) is on and the tables are there.
void run_scheduled_mailing();

}  // namespace quim::mail
