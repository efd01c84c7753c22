#include "accounting/finals/figures.h"

#include "data/accounting/account.h"
#include "util/strings.h"

namespace quim::accounting::finals {

RunFigures figures_of(const trialbal::BalanceSnapshot& snapshot) {
  const trialbal::BalanceSnapshot* s = &snapshot;
  RunFigures f;
  f.account = [s](data::accounting::ACCOUNT& server) {
    const rt::Usual code = server.FIELDGET(rt::Usual("ACISNO"));
    const auto* a = s->find(code.is_string() ? code.as_string() : std::string_view());
    return a ? a->amount : 0.0;
  };
  f.own = [s](long schedule) { return s->schedule_total(schedule); };
  f.rolled = [s](long schedule) { return s->rolled_total(schedule); };
  return f;
}

}  // namespace quim::accounting::finals
