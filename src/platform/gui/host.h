// The seam between the window model and the outside world: message boxes,
// modal loops, the status bar and the clock. The program installs the
// rendering host; tests install a ScriptedHost, which answers from a script
// and records everything shown.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::gui {

class Window;

// Message-box styles and answers, numbered as the program's callers pass
// and compare them.
namespace mb {
inline constexpr int OK = 0x0;
inline constexpr int OKCANCEL = 0x1;
inline constexpr int ABORTRETRYIGNORE = 0x2;
inline constexpr int YESNOCANCEL = 0x3;
inline constexpr int YESNO = 0x4;
inline constexpr int RETRYCANCEL = 0x5;
inline constexpr int ICONSTOP = 0x10;
inline constexpr int ICONQUESTION = 0x20;
inline constexpr int ICONEXCLAMATION = 0x30;
inline constexpr int ICONINFORMATION = 0x40;
}  // namespace mb
namespace id {
inline constexpr int OK = 1;
inline constexpr int CANCEL = 2;
inline constexpr int ABORT = 3;
inline constexpr int RETRY = 4;
inline constexpr int IGNORE = 5;
inline constexpr int YES = 6;
inline constexpr int NO = 7;
}  // namespace id

class Host {
 public:
  using Clock = std::chrono::system_clock;
  virtual ~Host() = default;

  // Shows a message box owned by `owner` (may be null) and returns the
  // answer (id::...).
  virtual int message_box(Window* owner, std::string_view text, std::string_view caption,
                          int style) = 0;
  // Runs `w` modally until it closes; returns its result.
  virtual rt::Usual run_modal(Window& w) = 0;
  virtual void status_text(std::string_view text) = 0;
  virtual Clock::time_point now() const = 0;
};

// The installed host. Throws std::logic_error when none is installed.
Host& host();
bool has_host();
// Installs `h` (may be null); returns the one it replaces.
Host* set_host(Host* h);

// Installs a host for a scope and restores the previous one.
class HostGuard {
 public:
  explicit HostGuard(Host& h) : prev_(set_host(&h)) {}
  ~HostGuard() { set_host(prev_); }
  HostGuard(const HostGuard&) = delete;
  HostGuard& operator=(const HostGuard&) = delete;

 private:
  Host* prev_;
};

// Raised when a box or modal window appears that the script did not expect,
// so a test fails at once instead of waiting for a user.
class UnscriptedModal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedHost : public Host {
 public:
  struct Box {
    std::string text;
    std::string caption;
    int style;
    int answer;
  };
  using ModalScript = std::function<rt::Usual(Window&)>;

  // Queues the answer to the next message box. With a non-empty `expect`, the
  // box's text must contain it, or the box fails as unscripted.
  ScriptedHost& answer_box(int answer, std::string expect = {});
  // Queues the driver of the next modal window: it works the window as a
  // user would and returns the window's result.
  ScriptedHost& answer_modal(ModalScript script);

  int message_box(Window* owner, std::string_view text, std::string_view caption,
                  int style) override;
  rt::Usual run_modal(Window& w) override;
  void status_text(std::string_view text) override;
  Clock::time_point now() const override { return now_; }

  void set_now(Clock::time_point t) { now_ = t; }
  const std::vector<Box>& boxes() const { return boxes_; }
  const std::vector<std::string>& status_texts() const { return status_; }
  std::string current_status() const { return status_.empty() ? std::string() : status_.back(); }
  // Script entries not yet used.
  std::size_t pending() const { return box_script_.size() + modal_script_.size(); }

 private:
  struct BoxAnswer {
    int answer;
    std::string expect;
  };
  std::deque<BoxAnswer> box_script_;
  std::deque<ModalScript> modal_script_;
  std::vector<Box> boxes_;
  std::vector<std::string> status_;
  Clock::time_point now_ = Clock::time_point{};
};

}  // namespace quim::gui
