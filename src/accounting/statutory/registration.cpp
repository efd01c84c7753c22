#include "accounting/statutory/registration.h"

#include "accounting/statutory/depprint.h"
#include "accounting/statutory/depwindows.h"

namespace quim::accounting::statutory {

void register_statutory_classes() {
  register_depreciation_windows();
  register_depreciation_print();
}

}  // namespace quim::accounting::statutory
