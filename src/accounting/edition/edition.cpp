#include "accounting/edition/edition.h"

#include "accounting/edition/mainmenu.h"
#include "accounting/edition/pymtcomm.h"
#include "accounting/edition/schedprint.h"
#include "accounting/edition/stentry.h"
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

}  // namespace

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
  rt::register_function("_ACSYSEXTERNALS", 0, 0, [](std::span<rt::Usual>) { return rt::Usual(true); });
}

}  // namespace quim::accounting::edition
