#include "platform/gui/host.h"

#include "platform/gui/window.h"

namespace quim::gui {

namespace {
Host*& current() {
  static Host* h = nullptr;
  return h;
}
}  // namespace

Host& host() {
  if (!current()) throw std::logic_error("no window host is installed");
  return *current();
}
bool has_host() { return current() != nullptr; }
Host* set_host(Host* h) { return std::exchange(current(), h); }

ScriptedHost& ScriptedHost::answer_box(int answer, std::string expect) {
  box_script_.push_back({answer, std::move(expect)});
  return *this;
}

ScriptedHost& ScriptedHost::answer_modal(ModalScript script) {
  modal_script_.push_back(std::move(script));
  return *this;
}

int ScriptedHost::message_box(Window*, std::string_view text, std::string_view caption, int style) {
  if (box_script_.empty())
    throw UnscriptedModal("unscripted message box \"" + std::string(caption) + "\": " + std::string(text));
  BoxAnswer a = std::move(box_script_.front());
  box_script_.pop_front();
  if (!a.expect.empty() && text.find(a.expect) == std::string_view::npos)
    throw UnscriptedModal("message box \"" + std::string(text) + "\" where the script expects one saying \"" +
                          a.expect + "\"");
  boxes_.push_back({std::string(text), std::string(caption), style, a.answer});
  return a.answer;
}

rt::Usual ScriptedHost::run_modal(Window& w) {
  rt::Ref<Window> keep(&w);
  if (modal_script_.empty()) {
    // Nobody would ever close it: take it down and fail the caller.
    w.DESTROY();
    throw UnscriptedModal("unscripted modal window \"" + w.caption() + "\"");
  }
  ModalScript script = std::move(modal_script_.front());
  modal_script_.pop_front();
  w.SHOW();
  rt::Usual result = script(w);
  if (!w.destroyed()) w.DESTROY();
  return result;
}

void ScriptedHost::status_text(std::string_view text) { status_.emplace_back(text); }

}  // namespace quim::gui
