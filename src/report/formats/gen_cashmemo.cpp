#include "report/formats/generators.h"

namespace quim::report::formats {

bool CREATECMFMT() { return false; }

}  // namespace quim::report::formats
