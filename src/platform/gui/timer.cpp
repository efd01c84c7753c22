#include "platform/gui/timer.h"

#include <algorithm>

#include "platform/gui/host.h"

namespace quim::gui {

namespace {
struct Entry {
  TimerInfo info;
  TimerCallback cb;
};
std::vector<Entry>& table() {
  static std::vector<Entry> t;
  return t;
}
int& last_id() {
  static int n = 0;
  return n;
}
Entry* find(int id) {
  for (auto& e : table())
    if (e.info.id == id) return &e;
  return nullptr;
}
void drop(int id) {
  std::erase_if(table(), [id](const Entry& e) { return e.info.id == id; });
  if (has_host()) host().timer_stopped(id);
}
}  // namespace

int start_timer(Window& owner, std::chrono::milliseconds interval, TimerCallback cb, bool repeat) {
  const int id = ++last_id();
  table().push_back({TimerInfo{id, interval, repeat, owner.weak()}, std::move(cb)});
  if (has_host()) host().timer_started(id, interval);
  return id;
}

bool stop_timer(int id) {
  if (!find(id)) return false;
  drop(id);
  return true;
}

bool fire_timer(int id) {
  Entry* e = find(id);
  if (!e) return false;
  Window* w = e->info.owner.lock();
  if (!w) {
    drop(id);
    return false;
  }
  // The callback may stop this or other timers: run a copy.
  TimerCallback cb = e->cb;
  if (!e->info.repeat) drop(id);
  rt::Ref<Window> keep(w);
  Event ev{EventKind::Timer};
  ev.id = id;
  w->dispatch(ev);
  if (cb && !w->destroyed()) cb(*w);
  w->drain_posted();
  return true;
}

std::vector<TimerInfo> timers() {
  std::vector<TimerInfo> out;
  for (auto& e : table()) out.push_back(e.info);
  return out;
}

void stop_timers_of(const Window& w) {
  std::vector<int> ids;
  for (auto& e : table())
    if (e.info.owner.peek() == &w || !e.info.owner.peek()) ids.push_back(e.info.id);
  for (int id : ids) drop(id);
}

}  // namespace quim::gui
