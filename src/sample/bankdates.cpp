#include "sample/bankdates.h"

#include <stdexcept>

#include "accounting/bank/reconcile.h"
#include "data/accounting/fields.h"
#include "sample/sample.h"

namespace quim::sample {

using data::accounting::date_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

long write_bank_dates(rt::Date start, rt::Date end, std::uint64_t seed) {
  Random rng(seed ^ 0xb4dda7e5ULL);
  auto bank = accounting::bank::open_bank_ledger("BGL_AC", false);
  if (!bank || !bank->USED()) throw std::runtime_error("the bank ledger: the table could not be opened");
  const std::string account = padded("BANK", 7);
  const accounting::bank::SyncOutcome sync = accounting::bank::update_bank_ledger(*bank, account, start, end, start);
  if (!sync.ok()) {
    bank->CLOSE();
    throw std::runtime_error("the bank ledger: " +
                             (sync.failure.empty() ? std::string("some lines could not be written") : sync.failure));
  }
  long cleared = 0;
  bank->SETORDER(Usual("BGL_AC"));
  bank->SEEK(Usual(account), Usual(true));
  for (; !bank->EOF_() && padded(text_at(*bank, "GLACISNO"), 7) == account; bank->SKIP(1)) {
    const rt::Date booked = date_at(*bank, "GLDATE");
    const rt::Date on = booked + rng.between(1, 5);
    if (booked.empty() || on > end || rng.chance(1.0 / 12)) continue;
    if (!bank->RECLOCK(Usual(1L))) throw std::runtime_error("the bank ledger: a line could not be locked");
    bank->FIELDPUT(Usual("GLBDATE"), Usual(on));
    if (!bank->COMMITANDUNLOCK()) throw std::runtime_error("the bank ledger: a bank date could not be written");
    ++cleared;
  }
  bank->CLOSE();
  return cleared;
}

}  // namespace quim::sample
