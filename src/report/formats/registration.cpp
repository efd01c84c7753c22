#include "report/formats/registration.h"

#include "report/formats/format.h"

namespace quim::report::formats {

void register_format_store() { rt::register_class(FORMAT::klass()); }

}  // namespace quim::report::formats
