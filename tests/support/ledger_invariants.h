// The ledger's invariants (accounting/engine/invariants.h), as the tests
// call them after posting:
//
//   EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
#pragma once

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accounting/billlinks.h"
#include "accounting/ledgerfaults.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::test {

inline std::vector<std::string> ledger_faults(bool check_vouchers = true) {
  return accounting::ledger_faults(check_vouchers);
}

}  // namespace quim::test
