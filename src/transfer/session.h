// What the transfer windows share during a run: the package code of the
// data source, the stockist code with the collector, the file-naming flags
// the menu commands set, and the services the program provides to them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/window.h"
#include "platform/os/media.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::transfer {

// The package codes of the three data sources, and the code that ends the
// run at the package choice.
inline constexpr std::string_view kVxPackage = "U";
inline constexpr std::string_view kZorinPackage = "C";
inline constexpr std::string_view kVendraPackage = "R";
inline constexpr std::string_view kExitCode = "E";

// The program-wide values of the transfer commands.
struct TransferState {
  // The stockist's code with the collector, 15 characters blank-padded.
  std::string CURSTKCODE = std::string(15, ' ');
  // Set by the menu commands for the kind of data chosen last. The file
  // names follow one rule for every kind (see naming.h), so nothing reads
  // them to name a file.
  bool SALEFILEFLAG = true;
  bool PURCHFILEFLAG = false;
};
TransferState& transfer_state();
// Back to the start values (a new run).
void reset_transfer_state();
// CURSTKCODE trimmed.
std::string stockist_code();
void set_stockist_code(std::string_view code);

// The e-mail a transfer opens: the composer's title part, subject and the
// archive attached.
struct MailRequest {
  gui::Window* owner = nullptr;
  std::string title;       // "Sales Data Export"
  std::string subject;     // "Sales Data for Stockist: 12K for the month of April"
  std::string attachment;  // the archive; empty for a mail without one
};

struct TransferServices {
  // Opens the e-mail composer; false when it could not be opened (it said
  // why). Unset: a box says that e-mail is not available.
  std::function<bool(const MailRequest&)> compose_mail;
  // The removable media offered as destinations. Unset: the mounted
  // writable removable disks of this machine.
  std::function<std::vector<os::Medium>()> removable_media;
  // The stockist code kept for the current company, and keeping a new one.
  // Unset: the code lives for the run only.
  std::function<std::string()> load_stockist_code;
  std::function<bool(const std::string&)> save_stockist_code;
  // The current company's state, written into the customer rows.
  std::function<std::string()> company_state;
};
TransferServices& transfer_services();

// The folder of the transfer files: the company's data folder (the run's
// default folder while a company is current).
std::string transfer_folder();
// The working date the transfer windows propose their months from: the
// company's working date kept inside its books' year (a date after the
// year's end gives its last day, one before its start its first day);
// today when no company dates are set.
rt::Date working_date();
// The same rule on given dates (an empty start or end does not bound).
rt::Date date_within_books(rt::Date working, rt::Date year_start, rt::Date year_end);
// The field spec of a month entry: month and four-digit year (seven
// characters) while the expiry fields take MM/YYYY, else a whole date of
// which only the month counts.
rt::Usual month_spec();
// Shows a date in a month entry in the entry's own form (MM/YYYY).
void show_month(gui::Control* entry, rt::Date d);
// The month a month entry holds, as its first day; empty when it holds none
// (or an impossible month). The entry keeps what was typed.
rt::Date month_value(gui::Control* entry);
// What a month entry holds: the month, or why there is none.
struct MonthEntry {
  rt::Date month;     // the first day of the month; empty when none
  std::string typed;  // the text as it stands in the entry
  bool empty = true;  // nothing typed
};
MonthEntry read_month(gui::Control* entry);
// Reads a typed month: "MM/YYYY" (or a whole date "DD/MM/YYYY") with a
// month 1 to 12 and a year 1900 to 2999.
MonthEntry read_month_text(std::string_view typed);
// The message for a month that cannot be used: `empty_message` when
// nothing was typed, else that the month typed is invalid; empty when the
// entry holds a month.
std::string month_problem(const MonthEntry& m, std::string_view empty_message);
// The month of an entry, or the empty date after an error box saying why
// (`empty_message` for an empty entry); the entry keeps the text typed and
// gets the focus.
rt::Date checked_month(gui::Window& window, gui::Control* entry, std::string_view empty_message);
// The name of a month in English ("April").
std::string month_name(int month);

}  // namespace quim::transfer
