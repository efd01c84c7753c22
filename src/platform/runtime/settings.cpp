#include "platform/runtime/settings.h"

namespace quim::rt {

RunSettings& settings() {
  static RunSettings s;
  return s;
}

std::string RunSettings::effective_date_format() const {
  std::string f = date_format;
  auto pos = f.find("YYYY");
  if (century) {
    if (pos == std::string::npos) {
      pos = f.find("YY");
      if (pos != std::string::npos) f.replace(pos, 2, "YYYY");
    }
  } else if (pos != std::string::npos) {
    f.replace(pos, 4, "YY");
  }
  return f;
}

}  // namespace quim::rt
