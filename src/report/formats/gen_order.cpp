#include "report/formats/generators.h"

namespace quim::report::formats {

bool CREATEFMTORD() { return false; }

}  // namespace quim::report::formats
