// The three tables a balance report reads - accounts, the general ledger and
// the schedules - opened read-only together, or not at all.
#pragma once

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "platform/runtime/ref.h"

namespace quim::accounting::trialbal {

// Opens the tables into the three references unless all three are open
// already. When one cannot be opened, says so under `title` ("<title>: the
// ledger table could not be opened.", with the reason), leaves all three
// closed and answers false.
bool open_ledger_tables(const std::string& title, rt::Ref<data::accounting::ACCOUNT>& account,
                        rt::Ref<data::accounting::GRLEDGER>& ledger, rt::Ref<data::accounting::SCHEDULE>& schedule);
// Closes whichever of them is open and lets go of all three.
void close_ledger_tables(rt::Ref<data::accounting::ACCOUNT>& account, rt::Ref<data::accounting::GRLEDGER>& ledger,
                         rt::Ref<data::accounting::SCHEDULE>& schedule);

}  // namespace quim::accounting::trialbal
