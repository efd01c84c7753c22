// The bill-by-bill reports register their classes with the accounting
// vocabulary.
#include <gtest/gtest.h>

#include "accounting/receivables/registration.h"

TEST(ReceivablesRegistration, CanBeCalledTwice) {
  quim::accounting::receivables::register_receivables_classes();
  quim::accounting::receivables::register_receivables_classes();
  SUCCEED();
}
