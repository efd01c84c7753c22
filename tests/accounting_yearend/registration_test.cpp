#include <gtest/gtest.h>

#include "accounting/datatransfer/registration.h"
#include "accounting/yearend/registration.h"

namespace quim::accounting {
namespace {

TEST(YearEndRegistration, RegisteringTwiceIsHarmless) {
  yearend::register_yearend_classes();
  yearend::register_yearend_classes();
  datatransfer::register_datatransfer_classes();
  datatransfer::register_datatransfer_classes();
  SUCCEED();
}

}  // namespace
}  // namespace quim::accounting
