// What becomes of an exception that leaves an event handler.
//
// Events enter the model from outside (the renderer's input, its timers and
// menus) through `run_event`. An exception that leaves the event goes to the
// installed fault hook, which reports it (the program installs its error
// handler), and the event loop goes on with the next event. With no hook
// installed the exception travels on to the caller, as in tests that drive
// the model directly.
#pragma once

#include <exception>
#include <functional>

namespace quim::gui {

using EventFaultHook = std::function<void(std::exception_ptr)>;

// Installs a hook and returns the previous one.
EventFaultHook set_event_fault_hook(EventFaultHook hook);
const EventFaultHook& event_fault_hook();

// Runs one event from outside the model. Returns false when an exception
// left it and went to the hook.
bool run_event(const std::function<void()>& event);

// Installs a fault hook for a scope and restores the previous one.
class EventFaultHookGuard {
 public:
  explicit EventFaultHookGuard(EventFaultHook hook) : old_(set_event_fault_hook(std::move(hook))) {}
  ~EventFaultHookGuard() { set_event_fault_hook(std::move(old_)); }
  EventFaultHookGuard(const EventFaultHookGuard&) = delete;
  EventFaultHookGuard& operator=(const EventFaultHookGuard&) = delete;

 private:
  EventFaultHook old_;
};

}  // namespace quim::gui
