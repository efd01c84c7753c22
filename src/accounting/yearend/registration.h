#pragma once

namespace quim::accounting::yearend {

// Registers this folder's window and task classes (called by the
// accounting vocabulary).
void register_yearend_classes();

}  // namespace quim::accounting::yearend
