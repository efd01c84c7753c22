#include "inventory/batches/registration.h"

namespace quim::inventory::batches {

void register_batch_handling() {
}

}  // namespace quim::inventory::batches
