// The inventory master tables as classes the program creates by name: the
// file catalogue, the company's start-up preparation and stored text reach
// them through their class names.
#pragma once

namespace quim::data::inventory {

// Registers every master table class for creation by name. Idempotent.
void register_master_tables();

}  // namespace quim::data::inventory
