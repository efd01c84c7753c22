#pragma once

namespace quim::accounting::receivables {

// The bill-by-bill reports' classes, created by name.
void register_receivables_classes();

}  // namespace quim::accounting::receivables
