#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gui/event_fault.h"
#include "platform/gui/window.h"
#include "platform/runtime/error.h"

namespace {

using namespace quim::gui;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

// A window whose BOOM button runs whatever the test gives it and whose OK
// button counts its clicks.
class FaultWindow : public Window {
 public:
  static const quim::rt::ClassInfo& klass() {
    static const quim::rt::ClassInfo c =
        quim::rt::ClassInfo("FAULTWINDOW", &Window::klass())
            .factory([] { return Ref<quim::rt::Object>(make_ref<FaultWindow>()); })
            .method("BOOM",
                    [](quim::rt::Object& o, std::span<const Usual>) {
                      auto& w = static_cast<FaultWindow&>(o);
                      // Work posted before the fault still runs.
                      w.post([&w] { ++w.posted_runs; });
                      w.boom();
                      return Usual();
                    })
            .method("OK", [](quim::rt::Object& o, std::span<const Usual>) {
              ++static_cast<FaultWindow&>(o).ok_clicks;
              return Usual();
            });
    return c;
  }
  const quim::rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    add_control(make_ref<Control>(ControlKind::Edit, "CODE"));
    add_control(make_ref<Control>(ControlKind::PushButton, "BOOM", "Boom"));
    add_control(make_ref<Control>(ControlKind::PushButton, "OK", "OK"));
  }
  std::function<void()> boom;
  int ok_clicks = 0;
  int posted_runs = 0;
};

std::string what_of(std::exception_ptr p) {
  try {
    std::rethrow_exception(p);
  } catch (const quim::rt::RuntimeError& e) {
    return "runtime:" + e.info().DESCRIPTION;
  } catch (const std::exception& e) {
    return std::string("std:") + e.what();
  }
}

TEST(EventFault, AnExceptionLeavingAHandlerReachesTheHookAndTheWindowGoesOn) {
  quim::rt::register_class(FaultWindow::klass());
  auto w = quim::rt::ref_cast<FaultWindow>(Window::create(Symbol("FaultWindow"), nullptr));
  ASSERT_TRUE(w);
  w->SHOW();
  std::vector<std::string> seen;
  EventFaultHookGuard guard([&](std::exception_ptr p) { seen.push_back(what_of(p)); });

  const std::vector<std::pair<std::function<void()>, std::string>> faults = {
      {[] { throw std::runtime_error("thrown directly"); }, "std:thrown directly"},
      {[] {
         quim::rt::ErrorInfo e;
         e.DESCRIPTION = "a run-time error";
         throw quim::rt::RuntimeError(e);
       },
       "runtime:a run-time error"},
  };
  int round = 0;
  for (const auto& [fault, expected] : faults) {
    ++round;
    w->boom = fault;
    EXPECT_FALSE(run_event([&] { w->click(w->control_or_throw(Symbol("BOOM"))); }));
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(round));
    EXPECT_EQ(seen.back(), expected);
    // The window stays usable: the next click runs its handler and the
    // work posted before the fault runs after it.
    EXPECT_TRUE(run_event([&] { w->click(w->control_or_throw(Symbol("OK"))); }));
    EXPECT_EQ(w->ok_clicks, round);
    EXPECT_EQ(w->posted_runs, round);
    EXPECT_FALSE(w->destroyed());
  }
  w->DESTROY();
}

TEST(EventFault, WithoutAHookTheExceptionTravelsOn) {
  ASSERT_FALSE(event_fault_hook());
  EXPECT_THROW(run_event([] { throw std::runtime_error("x"); }), std::runtime_error);
}

}  // namespace
