#include "report/formats/generators.h"

namespace quim::report::formats {

bool CREATECNFMT(const rt::Usual&) { return false; }

}  // namespace quim::report::formats
