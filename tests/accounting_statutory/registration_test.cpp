#include <gtest/gtest.h>

#include "accounting/statutory/registration.h"

TEST(StatutoryClasses, RegisterTwiceWithoutFault) {
  quim::accounting::statutory::register_statutory_classes();
  quim::accounting::statutory::register_statutory_classes();
}
