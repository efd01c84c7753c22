#include "report/formats/generators.h"

namespace quim::report::formats {

bool CREATERCFMT() { return false; }
bool CREATEVSFMT(const rt::Usual&) { return false; }
bool CREATECHQUEFMT() { return false; }
bool CREATESTKLOCFMT() { return false; }

}  // namespace quim::report::formats
