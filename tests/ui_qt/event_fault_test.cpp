// An exception that leaves a handler run by a click on the real Qt widget
// goes to the installed fault hook, and the window goes on taking clicks.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gui/event_fault.h"
#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "support/qt_app.h"

namespace {

using namespace quim;
using rt::make_ref;
using rt::Ref;
using rt::Usual;

// BOOM throws what the test gives it; OK counts its clicks.
class ThrowingWindow : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("THROWINGWINDOW", &gui::Window::klass())
            .method("BOOM",
                    [](rt::Object& o, std::span<const Usual>) {
                      static_cast<ThrowingWindow&>(o).boom();
                      return Usual();
                    })
            .method("OK", [](rt::Object& o, std::span<const Usual>) {
              ++static_cast<ThrowingWindow&>(o).ok_clicks;
              return Usual();
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    auto boom_button = make_ref<gui::Control>(gui::ControlKind::PushButton, "BOOM", "Boom");
    boom_button->set_geometry({10, 10}, {80, 24});
    add_control(boom_button);
    auto ok = make_ref<gui::Control>(gui::ControlKind::PushButton, "OK", "OK");
    ok->set_geometry({100, 10}, {80, 24});
    add_control(ok);
    set_geometry({0, 0}, {200, 50});
  }
  std::function<void()> boom;
  int ok_clicks = 0;
};

using EventFaultQt = test::QtAppTest<>;

TEST_F(EventFaultQt, AHandlerThatThrowsReachesTheHookAndTheWindowGoesOn) {
  qt::QtHost host;
  gui::HostGuard host_guard{host};
  std::vector<std::string> reported;
  gui::EventFaultHookGuard hook([&](std::exception_ptr p) {
    try {
      std::rethrow_exception(p);
    } catch (const std::exception& e) {
      reported.push_back(e.what());
    }
  });
  auto w = make_ref<ThrowingWindow>();
  gui::Window::construct(*w, nullptr);
  qt::WindowView view(w);
  view.widget()->show();
  auto* boom = view.widget()->findChild<QPushButton*>("BOOM");
  auto* ok = view.widget()->findChild<QPushButton*>("OK");
  ASSERT_NE(boom, nullptr);
  ASSERT_NE(ok, nullptr);

  struct Case {
    const char* what;
    std::function<void()> fault;
  };
  const Case cases[] = {
      {"a standard exception", [] { throw std::runtime_error("disk gone"); }},
      {"an error of the standard library", [] { throw std::out_of_range("past the end"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = reported.size();
    w->boom = c.fault;
    QTest::mouseClick(boom, Qt::LeftButton);
    EXPECT_EQ(reported.size(), before + 1);
    // The window is still there and its other button still works.
    const int clicks = w->ok_clicks;
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(w->ok_clicks, clicks + 1);
    EXPECT_FALSE(w->destroyed());
  }
  EXPECT_EQ(reported, (std::vector<std::string>{"disk gone", "past the end"}));
  w->DESTROY();
}

}  // namespace
