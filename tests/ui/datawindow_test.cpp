#include <gtest/gtest.h>

#include "ui/datawindow.h"

namespace {
using namespace quim::ui;
TEST(DataWindow, Builds) {
  auto w = quim::rt::make_ref<TBDATAWINDOW>();
  Window::construct(*w, nullptr);
  EXPECT_TRUE(w->LWINDOWHIDDEN());
  w->DESTROY();
}
}  // namespace
