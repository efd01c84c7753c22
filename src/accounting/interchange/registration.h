// Data interchange with outside systems: the import files of the outside
// accounting product, the order-exchange hand-over and the import layouts
// of suppliers' files.
#pragma once

namespace quim::accounting::interchange {

// Registers the windows of this folder by their class names.
void register_interchange_classes();

}  // namespace quim::accounting::interchange
