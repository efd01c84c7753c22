// The run time's standard xBase functions.
#include "platform/runtime/functions.h"

namespace quim::rt {

void register_standard_functions() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace quim::rt
