// The figures a schedule walk or a schedule print reads for one run: each
// account's amount and each schedule's own and rolled-up totals, all for
// the run's own date or period. A run builds them from its own balance
// snapshot, so two runs for different periods never read each other's.
#pragma once

#include <functional>

#include "accounting/trialbal/balances.h"

namespace quim::data::accounting {
class ACCOUNT;
}

namespace quim::accounting::finals {

struct RunFigures {
  // The signed amount of the account the server stands on (the report's
  // amount block).
  std::function<double(data::accounting::ACCOUNT&)> account;
  // The total of a schedule's own accounts.
  std::function<double(long schedule)> own;
  // A schedule's total with every schedule below it.
  std::function<double(long schedule)> rolled;
};

// The figures of a snapshot; the snapshot must outlive them.
RunFigures figures_of(const trialbal::BalanceSnapshot& snapshot);

}  // namespace quim::accounting::finals
