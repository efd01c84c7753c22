#include "accounting/masters/masters.h"

#include "accounting/masters/narrations.h"
#include "accounting/masters/places.h"

namespace quim::accounting::masters {

void register_master_classes() {
  register_place_classes();
  register_narration_classes();
}

}  // namespace quim::accounting::masters
