// Standard array functions.
#include "platform/runtime/functions_std_internal.h"

namespace quim::rt::stdfn {

void register_array_functions() {}

}  // namespace quim::rt::stdfn
