#include "accounting/masters/masters.h"

namespace quim::accounting::masters {

void register_master_classes() {}

}  // namespace quim::accounting::masters
