#include "report/formats/generators.h"

namespace quim::report::formats {

bool CREATEPRFMT(const rt::Usual&) { return false; }

}  // namespace quim::report::formats
