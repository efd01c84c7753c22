// The ledger checker and pending cheques: a cheque settles its bills before
// it has a ledger line, so its links stand for its bill rows; a link left
// by a cheque whose bill row is gone is still a fault.
#include <gtest/gtest.h>

#include "accounting_pdcrun/cheque_books.h"

namespace {

using namespace quim;
using namespace quim::test;

class PendingChequeLinks : public ChequeBooks {};

TEST_F(PendingChequeLinks, StandForTheChequesBillRowsAndNothingElse) {
  const std::string b1 = bill("000001", "R12", 600), b2 = bill("000002", "R12", 400);
  cheque("Rp ", 7, "R12", 1000, {{b1, 600}, {b2, 400}});
  cheque("Ip ", 3, "R12", 250, {{b2, 0, 0, 0}});
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});

  // The second bill row of the received cheque removed: its link has
  // nothing left to stand for.
  auto d = data::accounting::open_declared("PDCDTL");
  for (d->GOTOP(); !d->EOF_(); d->SKIP(1))
    if (text(*d, "PD2SR") == "Rp " && text(*d, "PD2ISNO") == L1) {
      ASSERT_TRUE(d->RLOCK());
      d->DELETE_();
      d->UNLOCK();
    }
  d->CLOSE();
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{"L7 link from missing cheque line Rp 000007" + L1});
}

}  // namespace
