// Timers of the window model. A timer belongs to a window and calls its
// callback every interval (or once); it holds the window weakly, so a timer
// whose window is gone or destroyed stops itself instead of calling into it.
// The host schedules them: the Qt host with real timers, the scripted host
// only when a test fires them or advances its clock.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "platform/gui/window.h"

namespace quim::gui {

using TimerCallback = std::function<void(Window&)>;

struct TimerInfo {
  int id = 0;
  std::chrono::milliseconds interval{0};
  bool repeat = true;
  WeakWindow owner;
};

// Starts a timer for `owner`; returns its id (never 0). The callback runs
// through the window's event dispatch, so posted work drains after it.
int start_timer(Window& owner, std::chrono::milliseconds interval, TimerCallback cb, bool repeat = true);
// Stops a timer; false when there is no such timer.
bool stop_timer(int id);
// Runs a timer's callback now, as its interval elapsing would. Returns false
// (and drops the timer) when its window is gone; a one-shot timer is dropped
// after it fires.
bool fire_timer(int id);
// The live timers, oldest first.
std::vector<TimerInfo> timers();
// Stops every timer of a window (its destruction does this too).
void stop_timers_of(const Window& w);

}  // namespace quim::gui
