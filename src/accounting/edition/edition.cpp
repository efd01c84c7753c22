#include "accounting/edition/edition.h"

#include "accounting/edition/mainmenu.h"
#include "accounting/edition/pymtcomm.h"
#include "accounting/edition/schedprint.h"
#include "accounting/edition/stentry.h"
#include "accounting/postingtools.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "platform/runtime/functions.h"

namespace quim::accounting::edition {

namespace {

// The accounting function set, in its order. Each is registered by the
// module that holds it (look-ups, postings, links, interest, the schedule
// prints here).
constexpr const char* kFunctionSet[] = {
    "SCHEDULENAME", "SCHEDULEARRAY", "LEDGERPOSTSIR", "LINKLEDPOST", "LEDGERPOST", "LINKLEDDEL",
    "DELLINKS",     "LEDGERDEL",     "ACNAMEPOST",    "GETVTSERIES", "ACCOUNTNAME", "LOADACARRAY",
    "INTERESTAMT",  "MDAYS",         "SCRPRINT",      "SCPRINT",     "PRSCHEDULE",  "POPSCHEDULE",
    "VNTYPENAME",   "PRSCRPRINT",    "GETCURBAL",     "DEFMVTSR",
};

rt::Usual fn_accountpname(std::span<rt::Usual> a) {
  std::string station;
  const rt::Usual& code = rt::arg(a, 0);
  rt::Usual name(ACCOUNTPNAME(code.is_string() ? code.str() : std::string(), &station));
  if (a.size() > 1) a[1] = rt::Usual(station);
  return name;
}

}  // namespace

std::string ACCOUNTPNAME(std::string_view code, std::string* station) {
  data::OpenedTable<data::accounting::ACCOUNT> t(open_in("AC_SR", data::Access::ReadOnly, true));
  if (!t || !t->SEEK(rt::Usual(data::accounting::padded(code, 7)))) {
    if (station) *station = std::string(20, ' ');
    return std::string(40, ' ');
  }
  if (station) *station = data::accounting::text_at(*t, "ACSTATION");
  return data::accounting::text_at(*t, "ACPNAME");
}

const char* const* accounting_function_set(int* count) {
  if (count) *count = static_cast<int>(std::size(kFunctionSet));
  return kFunctionSet;
}

bool _ACSYSEXTERNALS() {
  register_edition();
  return true;
}

void register_edition() {
  register_edition_menu_classes();
  register_schedule_print_functions();
  register_statement_entry_function();
  register_commission_function();
  rt::register_function("ACCOUNTPNAME", 1, 2, fn_accountpname);
  rt::register_function("_ACSYSEXTERNALS", 0, 0, [](std::span<rt::Usual>) { return rt::Usual(true); });
}

}  // namespace quim::accounting::edition
