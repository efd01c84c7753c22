// A fixture whose tests each run with a QApplication of their own, drawn on
// Qt's offscreen platform so that no display is needed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace quim::test {

// `Base` is the fixture beneath (::testing::Test or one with tables and
// folders of its own); the application is made in SetUp and gone by the
// end of TearDown, before the fixture's own members.
template <class Base = ::testing::Test>
class QtAppTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override {
    app_.reset();
    Base::TearDown();
  }

 private:
  int argc_ = 1;
  char name_[5] = "quim";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

}  // namespace quim::test
