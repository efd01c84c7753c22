// The seam between the window model and the outside world: message boxes,
// modal loops, the status bar and the clock. The program installs the
// rendering host; tests install a ScriptedHost, which answers from a script
// and records everything shown.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/shell_window.h"
#include "platform/gui/window.h"
#include "platform/runtime/usual.h"

namespace quim::gui {

// Standard dialogs: what is asked and what is chosen. A cancelled dialog
// answers an empty optional.
struct FileFilter {
  std::string name;     // "Print files (*.PRN)"
  std::string pattern;  // "*.PRN"; several separated by ";"
};
struct FileDialogRequest {
  std::string title;
  std::vector<FileFilter> filters;
  std::string folder;     // the folder shown first; empty: the current one
  std::string file_name;  // the name proposed
  std::size_t filter = 0;  // the filter selected when the dialog opens
  // Open: only a file that exists can be chosen. Off where the caller
  // completes the name and looks for the file itself.
  bool must_exist = true;
  // Save: the dialog asks before a file that exists is chosen. Off where
  // the caller asks its own question.
  bool confirm_overwrite = true;
  // Open: several files may be chosen at once (FileChoice::paths).
  bool multiple = false;
};
// The user's choice in a file dialog: the full path as typed or picked,
// and the filter selected when it was confirmed.
struct FileChoice {
  std::string path;
  std::size_t filter = 0;
  // Every file chosen in a dialog that allows several, in order (`path` is
  // the first); empty otherwise.
  std::vector<std::string> paths = {};
  friend bool operator==(const FileChoice&, const FileChoice&) = default;
};
struct FolderDialogRequest {
  std::string title;
  std::string folder;
};
struct FontChoice {
  std::string family;
  int point_size = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  friend bool operator==(const FontChoice&, const FontChoice&) = default;
};
struct PrintChoice {
  std::string printer;
  int copies = 1;
  // Pages to print: all when both are 0.
  int from_page = 0;
  int to_page = 0;
  bool selection = false;  // only the selected part
  friend bool operator==(const PrintChoice&, const PrintChoice&) = default;
};
struct PrinterSetup {
  std::string printer;
  std::string paper;  // paper name, e.g. "A4"
  bool landscape = false;
  friend bool operator==(const PrinterSetup&, const PrinterSetup&) = default;
};

enum class DialogKind { FileOpen, FileSave, Folder, Font, Print, PrinterSetup, Colour };
const char* dialog_kind_name(DialogKind k);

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
  // answer (id::...). Esc answers the Cancel button, or OK on a box with
  // OK alone; on a box without either (Yes and No) it answers id::CANCEL,
  // and the caller decides what that means.
  virtual int message_box(Window* owner, std::string_view text, std::string_view caption, int style) = 0;
  // Runs `w` modally until it closes; returns its result.
  virtual rt::Usual run_modal(Window& w) = 0;
  virtual void status_text(std::string_view text) = 0;
  virtual Clock::time_point now() const = 0;

  // Standard dialogs. The defaults answer "cancelled".
  virtual std::optional<FileChoice> file_open_dialog(Window* owner, const FileDialogRequest& r);
  virtual std::optional<FileChoice> file_save_dialog(Window* owner, const FileDialogRequest& r);
  virtual std::optional<std::string> folder_dialog(Window* owner, const FolderDialogRequest& r);
  virtual std::optional<FontChoice> font_dialog(Window* owner, const FontChoice& initial);
  // The standard colour chooser, opened on `initial`; nothing when cancelled.
  virtual std::optional<Colour> colour_dialog(Window* owner, const Colour& initial);
  virtual std::optional<PrintChoice> print_dialog(Window* owner, const PrintChoice& initial);
  virtual std::optional<PrinterSetup> printer_setup_dialog(Window* owner, const PrinterSetup& initial);

  // The primary screen's size in pixels, read afresh at each call; the
  // default is the 800 x 600 screen the program's layouts were designed for.
  virtual int screen_width() const { return 800; }
  virtual int screen_height() const { return 600; }
  // Drops the keyboard input typed ahead and not yet handled (characters,
  // key presses and releases, system keys) without handling it. The
  // default has none waiting.
  virtual void flush_key_input() {}
  // The average character width and the height in pixels of `f`: what a
  // dialog unit of a template in that font is measured from. The default
  // is fixed_base_units.
  virtual Dimension font_base_units(const Font& f) const { return fixed_base_units(f); }
  // The width and height in pixels of one line of `text` drawn in `f`; the
  // default is fixed_text_extent.
  virtual Dimension text_extent(const Font& f, std::string_view text) const { return fixed_text_extent(f, text); }
  // Metrics that depend on no installed font: the 8-point dialog font's 6
  // by 13 pixels a character, scaled to the font's point size (8 when it
  // names none); a bold character is a pixel wider.
  static Dimension fixed_base_units(const Font& f);
  static Dimension fixed_text_extent(const Font& f, std::string_view text);
  // Handles the window events waiting, so long runs repaint and their Quit
  // buttons work. The default has none to handle.
  virtual void process_events() {}
  // Repaints the windows without taking the user's input, for waits in the
  // middle of an operation that a click must not enter again.
  virtual void process_paint_events() {}
  // Starts the desktop calculator; false when it could not be started.
  virtual bool start_calculator() { return false; }
  // Shows a saved document (a workbook, say) in the desktop's program for
  // its kind, without waiting for it; false when none could be started.
  // The default shows nothing.
  virtual bool open_document(const std::string& path) { return false; }
  // Shows the wait pointer over `w` (the whole program when null) or the
  // ordinary one again.
  virtual void wait_pointer(Window* w, bool on) {}
  // `w` became the program's current window (null: none).
  virtual void current_window(Window* w) {}
  // A timer of the model started or stopped; the host calls fire_timer(id)
  // each interval. The defaults schedule nothing.
  virtual void timer_started(int id, std::chrono::milliseconds interval) {}
  virtual void timer_stopped(int id) {}
  // A window not run modally was shown (a child of the shell, a modeless
  // dialog, a pop-up): the host draws it until the model destroys it.
  virtual void show_window(Window& w) {}
  // The shell's children are to be arranged in its client area.
  virtual void arrange_children(ShellWindow& shell, Arrangement how) {}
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
  // user would and returns the window's result (nil: the result the window
  // ended with).
  ScriptedHost& answer_modal(ModalScript script);
  // Queues the answer to the next standard dialog, which must be of that
  // kind. An empty answer is "cancelled".
  // A file dialog's answer keeps the filter it was opened with unless
  // `filter` says the user selected another.
  ScriptedHost& answer_file_open(std::optional<std::string> path, std::optional<std::size_t> filter = {});
  // The answer to an open dialog that allows several files: these chosen.
  ScriptedHost& answer_file_open_many(std::vector<std::string> paths);
  ScriptedHost& answer_file_save(std::optional<std::string> path, std::optional<std::size_t> filter = {});
  ScriptedHost& answer_folder(std::optional<std::string> path);
  ScriptedHost& answer_font(std::optional<FontChoice> font);
  ScriptedHost& answer_colour(std::optional<Colour> colour);
  ScriptedHost& answer_print(std::optional<PrintChoice> choice);
  ScriptedHost& answer_printer_setup(std::optional<PrinterSetup> setup);

  int message_box(Window* owner, std::string_view text, std::string_view caption, int style) override;
  rt::Usual run_modal(Window& w) override;
  void status_text(std::string_view text) override;
  Clock::time_point now() const override { return now_; }
  std::optional<FileChoice> file_open_dialog(Window* owner, const FileDialogRequest& r) override;
  std::optional<FileChoice> file_save_dialog(Window* owner, const FileDialogRequest& r) override;
  std::optional<std::string> folder_dialog(Window* owner, const FolderDialogRequest& r) override;
  std::optional<FontChoice> font_dialog(Window* owner, const FontChoice& initial) override;
  std::optional<Colour> colour_dialog(Window* owner, const Colour& initial) override;
  std::optional<PrintChoice> print_dialog(Window* owner, const PrintChoice& initial) override;
  std::optional<PrinterSetup> printer_setup_dialog(Window* owner, const PrinterSetup& initial) override;
  int screen_width() const override { return screen_w_; }
  int screen_height() const override { return screen_h_; }
  // The scripted host queues no keys: it counts the flushes asked.
  void flush_key_input() override { ++key_flushes_; }
  void process_events() override;
  bool start_calculator() override;
  // Records the document and answers that it is shown.
  bool open_document(const std::string& path) override;
  void wait_pointer(Window* w, bool on) override;
  void current_window(Window* w) override;
  void timer_started(int id, std::chrono::milliseconds interval) override;
  void timer_stopped(int id) override;
  void show_window(Window& w) override;
  void arrange_children(ShellWindow& shell, Arrangement how) override;

  // Settings of the scripted screen (800 x 600 unless set) and calculator.
  void set_screen_size(int w, int h) { screen_w_ = w, screen_h_ = h; }
  void set_calculator_available(bool on) { calculator_ok_ = on; }
  // Work run at the next process_events call (a user clicking Quit during a
  // long run, say), once each, in order.
  ScriptedHost& on_process_events(std::function<void()> work);
  // Moves the clock on and fires every timer that falls due meanwhile, in
  // time order; returns how many fired.
  int advance(std::chrono::milliseconds d);
  // Fires every live timer once; returns how many fired.
  int fire_timers();

  void set_now(Clock::time_point t) { now_ = t; }
  const std::vector<Box>& boxes() const { return boxes_; }
  const std::vector<std::string>& status_texts() const { return status_; }
  std::string current_status() const { return status_.empty() ? std::string() : status_.back(); }
  // Script entries not yet used.
  std::size_t pending() const { return box_script_.size() + modal_script_.size() + dialog_script_.size(); }

  // Standard dialogs asked so far: kind and title.
  struct DialogAsked {
    DialogKind kind;
    std::string title;
    FileDialogRequest file;  // file dialogs: the whole request
  };
  const std::vector<DialogAsked>& dialogs() const { return dialogs_; }
  int events_processed() const { return pumps_; }
  int key_flushes() const { return key_flushes_; }
  int calculators_started() const { return calculators_; }
  // The documents shown in their desktop program, in order.
  const std::vector<std::string>& documents_opened() const { return documents_; }
  // Whether the wait pointer is on over `w` (null: the whole program).
  bool wait_pointer_on(const Window* w) const;
  Window* current() const { return current_.lock(); }
  // Windows shown without a modal run, in the order shown (a window shown
  // again after hiding appears again).
  const std::vector<WeakWindow>& windows_shown() const { return shown_; }
  // Like a real screen, keep every window shown without a modal run alive
  // until the host goes (off by default: most tests hold their windows).
  void keep_shown_windows() { keep_shown_ = true; }
  // Arrangements asked of the shell's children, in order.
  const std::vector<Arrangement>& arrangements() const { return arrangements_; }

 private:
  struct DialogAnswer {
    DialogKind kind;
    std::optional<std::string> path;
    std::optional<std::size_t> filter;  // file dialogs: the filter the user selected
    std::optional<FontChoice> font;
    std::optional<PrintChoice> print;
    std::optional<PrinterSetup> setup;
    std::optional<Colour> colour = {};
  };
  DialogAnswer next_dialog(DialogKind k, std::string_view title, const FileDialogRequest* file);
  std::deque<DialogAnswer> dialog_script_;
  std::vector<WeakWindow> shown_;
  bool keep_shown_ = false;
  std::vector<rt::Ref<Window>> kept_;
  std::vector<Arrangement> arrangements_;
  std::vector<DialogAsked> dialogs_;
  std::deque<std::function<void()>> pump_work_;
  int pumps_ = 0;
  int calculators_ = 0;
  std::vector<std::string> documents_;
  bool calculator_ok_ = true;
  int key_flushes_ = 0;
  int screen_w_ = 800;
  int screen_h_ = 600;
  std::map<const Window*, bool> wait_;
  WeakWindow current_;
  struct Due {
    int id;
    std::chrono::milliseconds interval;
    Clock::time_point next;
  };
  std::vector<Due> due_;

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
