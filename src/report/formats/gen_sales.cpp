#include "report/formats/generators.h"

namespace quim::report::formats {

bool CREATESIFMT(const rt::Usual&) { return false; }

}  // namespace quim::report::formats
