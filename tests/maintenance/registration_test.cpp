#include <gtest/gtest.h>

#include "maintenance/registration.h"
#include "platform/runtime/object.h"

namespace quim::maintenance {
namespace {

TEST(MaintenanceRegistration, RegisteringTwiceIsHarmless) {
  register_maintenance_classes();
  register_maintenance_classes();
  static const rt::ClassInfo shell("MAINTENANCETESTSHELL");
  add_maintenance_commands(shell);
  SUCCEED();
}

}  // namespace
}  // namespace quim::maintenance
