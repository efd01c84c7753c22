#pragma once

namespace quim::accounting::datatransfer {

// Registers this folder's window and task classes (called by the
// accounting vocabulary).
void register_datatransfer_classes();

}  // namespace quim::accounting::datatransfer
