#include "platform/gui/event_fault.h"

#include <utility>

namespace quim::gui {

namespace {
EventFaultHook& hook() {
  static EventFaultHook h;
  return h;
}
}  // namespace

EventFaultHook set_event_fault_hook(EventFaultHook h) { return std::exchange(hook(), std::move(h)); }

const EventFaultHook& event_fault_hook() { return hook(); }

bool run_event(const std::function<void()>& event) {
  if (!hook()) {
    event();
    return true;
  }
  try {
    event();
    return true;
  } catch (...) {
    // Copy the hook: the one that reports may install another while it runs.
    EventFaultHook report = hook();
    report(std::current_exception());
    return false;
  }
}

}  // namespace quim::gui
