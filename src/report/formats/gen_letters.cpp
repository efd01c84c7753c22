#include "report/formats/generators.h"

namespace quim::report::formats {

bool CREATEFMTSCH() { return false; }
bool CREATEREMLETFMT() { return false; }

}  // namespace quim::report::formats
