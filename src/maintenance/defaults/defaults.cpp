#include "maintenance/defaults/defaults.h"

namespace quim::maintenance::defaults {

// TODO: being built.
bool CREATEVXDATA(bool show_message) {
  (void)show_message;
  return true;
}

bool CREATEPDCATAGORY() { return true; }

bool CREATEQUIMFORMAT() { return true; }

bool UPDATESERIESLOCATION() { return true; }

}  // namespace quim::maintenance::defaults
