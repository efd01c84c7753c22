#pragma once

namespace quim::report::formats {

// The print-format table class and the store's functions callable by name.
void register_format_store();

}  // namespace quim::report::formats
