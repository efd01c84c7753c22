// TRANSFORM(): a value formatted by an xBase picture ("@Z 999,999.99",
// "@! XXXX", "@E", "@B", "@R", "@(" ...). Used by reports, formats and the
// utility library as well as by stored text.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/usual.h"

namespace quim::rt {

std::string transform(const Usual& value, std::string_view picture);

}  // namespace quim::rt
