#include "report/formats/registration.h"

namespace quim::report::formats {

void register_format_store() {}

}  // namespace quim::report::formats
