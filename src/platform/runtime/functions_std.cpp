// The run time's standard xBase functions, registered for stored text.
// Each group lives in its own file (functions_std_*.cpp).
#include "platform/runtime/functions.h"
#include "platform/runtime/functions_std_internal.h"

namespace quim::rt {

void register_standard_functions() {
  static bool done = false;
  if (done) return;
  done = true;
  stdfn::register_string_functions();
  stdfn::register_number_functions();
  stdfn::register_date_functions();
  stdfn::register_array_functions();
}

}  // namespace quim::rt
