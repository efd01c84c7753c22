#include "report/formats/generators.h"

namespace quim::report::formats {

bool CREATEPKFMT() { return false; }

}  // namespace quim::report::formats
