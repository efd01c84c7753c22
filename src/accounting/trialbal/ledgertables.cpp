#include "accounting/trialbal/ledgertables.h"

#include <tuple>

#include "accounting/postingtools.h"
#include "data/opened_table.h"
#include "util/messages.h"

namespace quim::accounting::trialbal {

bool open_ledger_tables(const std::string& title, rt::Ref<data::accounting::ACCOUNT>& account,
                        rt::Ref<data::accounting::GRLEDGER>& ledger, rt::Ref<data::accounting::SCHEDULE>& schedule) {
  if (account && account->USED() && ledger && ledger->USED() && schedule && schedule->USED()) return true;
  close_ledger_tables(account, ledger, schedule);
  data::OpenedTable<data::accounting::ACCOUNT> a(open_in("AC_SR", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::GRLEDGER> gl(open_in("GL_DV", data::Access::ReadOnly));
  data::OpenedTable<data::accounting::SCHEDULE> sc(open_in("SC_SR", data::Access::ReadOnly));
  for (const auto& [ok, what, why] : {std::tuple{a.used(), "account", a.failure()},
                                      std::tuple{gl.used(), "ledger", gl.failure()},
                                      std::tuple{sc.used(), "schedule", sc.failure()}}) {
    if (!ok) {
      util::error_box(title + ": the " + what + " table could not be opened." +
                      (why.empty() ? std::string() : "\r\n" + why));
      return false;
    }
  }
  account = a.release();
  ledger = gl.release();
  schedule = sc.release();
  return true;
}

void close_ledger_tables(rt::Ref<data::accounting::ACCOUNT>& account, rt::Ref<data::accounting::GRLEDGER>& ledger,
                         rt::Ref<data::accounting::SCHEDULE>& schedule) {
  for (data::DBFSERVER* s : {static_cast<data::DBFSERVER*>(ledger.get()), static_cast<data::DBFSERVER*>(account.get()),
                             static_cast<data::DBFSERVER*>(schedule.get())})
    if (s && s->USED()) s->CLOSE();
  ledger = {};
  account = {};
  schedule = {};
}

}  // namespace quim::accounting::trialbal
