#pragma once

namespace quim::accounting::finals {

// The final statements' classes, created by name.
void register_final_accounts_classes();

}  // namespace quim::accounting::finals
