// A virtual screen with a window manager on it, for the tests that must see
// what a user's desktop does with the program's windows: whether a window
// shown is mapped, stacked on top and given the keyboard focus. Xvfb and
// openbox are started for the test and ended with it; a machine without
// them skips the test (scripts/setup installs both).
//
// The window manager's own view of the screen is read from the root
// window's properties (_NET_ACTIVE_WINDOW, _NET_CLIENT_LIST_STACKING), not
// from Qt's, which is what the program believes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace quim::test {

class WindowManagerScreen {
 public:
  WindowManagerScreen() = default;
  ~WindowManagerScreen() { stop(); }
  WindowManagerScreen(const WindowManagerScreen&) = delete;
  WindowManagerScreen& operator=(const WindowManagerScreen&) = delete;

  // Whether both programs are on this machine.
  static bool available() { return found("Xvfb") && found("openbox"); }

  // Starts the screen (1280 x 800, as the screen tool's) and the window
  // manager; false with the reason in error() when either does not come up.
  bool start() {
    int fds[2];
    if (pipe(fds) != 0) return fail("no pipe");
    const std::string fd = std::to_string(fds[1]);
    // Xvfb picks a free display and writes its number into the pipe.
    xvfb_ = spawn({"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, {});
    close(fds[1]);
    if (xvfb_ <= 0) return close(fds[0]), fail("Xvfb did not start");
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return fail("Xvfb gave no display number");
    display_ = ":" + number;
    wm_ = spawn({"openbox"}, {"DISPLAY=" + display_});
    if (wm_ <= 0) return fail("openbox did not start");
    conn_ = xcb_connect(display_.c_str(), nullptr);
    if (!conn_ || xcb_connection_has_error(conn_)) return fail("no connection to " + display_);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
    // The manager is up once it names itself on the root window.
    for (int i = 0; i < 100; ++i) {
      if (!windows("_NET_SUPPORTING_WM_CHECK").empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fail("openbox did not take the screen");
  }

  void stop() {
    if (conn_) xcb_disconnect(conn_);
    conn_ = nullptr;
    for (pid_t* p : {&wm_, &xvfb_}) {
      if (*p <= 0) continue;
      kill(*p, SIGTERM);
      waitpid(*p, nullptr, 0);
      *p = 0;
    }
  }

  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }

  // The client window the manager has given the focus; 0 when none.
  std::uint32_t active_window() const {
    const auto w = windows("_NET_ACTIVE_WINDOW");
    return w.empty() ? 0 : w.front();
  }
  // The managed client windows, bottom to top.
  std::vector<std::uint32_t> stacking() const { return windows("_NET_CLIENT_LIST_STACKING"); }
  // Whether the manager has `w` mapped as a normal (not withdrawn, not
  // iconic) window: ICCCM's WM_STATE is NormalState.
  bool normal_state(std::uint32_t w) const {
    const auto v = property(w, "WM_STATE");
    return !v.empty() && v.front() == 1;
  }

 private:
  static bool found(const char* program) {
    const char* path = std::getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    for (std::size_t at = 0; at <= all.size();) {
      const std::size_t end = all.find(':', at);
      const std::string dir = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
      if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return false;
  }
  bool fail(std::string why) {
    error_ = std::move(why);
    stop();
    return false;
  }
  // Starts a program that ends with the test process however that ends (a
  // stuck script leaves with _Exit, past every destructor).
  static pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e) env_text.emplace_back(*e);
    for (const std::string& e : extra_env) env_text.push_back(e);
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // The child: only calls that are safe between fork and exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    // Their own output would only clutter the test's.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    execvpe(args[0], args.data(), env.data());
    _exit(127);
  }
  xcb_atom_t atom(const char* name) const {
    const auto length = static_cast<std::uint16_t>(std::string(name).size());
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, length, name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
  }
  std::vector<std::uint32_t> property(std::uint32_t window, const char* name) const {
    std::vector<std::uint32_t> out;
    if (!conn_) return out;
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, window, atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    if (r && r->format == 32) {
      const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(r));
      out.assign(v, v + xcb_get_property_value_length(r) / 4);
    }
    std::free(r);
    return out;
  }
  std::vector<std::uint32_t> windows(const char* name) const {
    std::vector<std::uint32_t> out;
    for (std::uint32_t w : property(root_, name))
      if (w != 0) out.push_back(w);
    return out;
  }

  pid_t xvfb_ = 0;
  pid_t wm_ = 0;
  std::string display_;
  std::string error_;
  xcb_connection_t* conn_ = nullptr;
  xcb_window_t root_ = 0;
};

}  // namespace quim::test
