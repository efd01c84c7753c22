// The window host of the desktop program: message boxes, modal windows and
// the status bar drawn with Qt Widgets.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/host.h"

class QMainWindow;
class QMessageBox;
class QTimer;
class QWidget;

namespace quim::qt {

class ShellView;
class WindowView;

class QtHost : public gui::Host {
 public:
  // `shell` carries the status bar; may be null (no status text shown).
  explicit QtHost(QMainWindow* shell = nullptr);
  ~QtHost() override;
  QtHost(const QtHost&) = delete;
  QtHost& operator=(const QtHost&) = delete;

  int message_box(gui::Window* owner, std::string_view text, std::string_view caption, int style) override;
  // As message_box, with the two buttons of a two-button style relabelled
  // (empty keeps the standard label).
  int message_box(gui::Window* owner, std::string_view text, std::string_view caption, int style,
                  std::string_view first_label, std::string_view second_label);
  // Shows `w` as an application-modal window and runs Qt's events until the
  // model destroys it. The window model carries no result of its own, so
  // the answer is nil.
  rt::Usual run_modal(gui::Window& w) override;
  void status_text(std::string_view text) override;
  Clock::time_point now() const override { return Clock::now(); }

  // Standard dialogs drawn by Qt, owned by the window's widget (or the
  // active window).
  std::optional<gui::FileChoice> file_open_dialog(gui::Window* owner, const gui::FileDialogRequest& r) override;
  std::optional<gui::FileChoice> file_save_dialog(gui::Window* owner, const gui::FileDialogRequest& r) override;
  std::optional<std::string> folder_dialog(gui::Window* owner, const gui::FolderDialogRequest& r) override;
  std::optional<gui::FontChoice> font_dialog(gui::Window* owner, const gui::FontChoice& initial) override;
  std::optional<gui::Colour> colour_dialog(gui::Window* owner, const gui::Colour& initial) override;
  std::optional<gui::PrintChoice> print_dialog(gui::Window* owner, const gui::PrintChoice& initial) override;
  std::optional<gui::PrinterSetup> printer_setup_dialog(gui::Window* owner,
                                                        const gui::PrinterSetup& initial) override;
  // Measured with the face that draws the font on this machine.
  gui::Dimension font_base_units(const gui::Font& f) const override;
  gui::Dimension text_extent(const gui::Font& f, std::string_view text) const override;
  // The primary screen's size.
  int screen_width() const override;
  int screen_height() const override;
  // Removes the key events waiting in Qt's queue without delivering them;
  // mouse, paint and timer events stay queued.
  void flush_key_input() override;
  void process_events() override;
  void process_paint_events() override;
  // Starts the configured calculator command (see os::outside_commands),
  // unless a launcher was set.
  bool start_calculator() override;
  // The configured document viewer (os::outside_commands()); under the
  // offscreen platform nothing is started and the document counts as shown.
  bool open_document(const std::string& path) override;
  void set_calculator_launcher(std::function<bool()> f) { calculator_ = std::move(f); }
  void wait_pointer(gui::Window* w, bool on) override;
  // A child of the shell that becomes current is shown in the shell's
  // client area.
  void current_window(gui::Window* w) override;
  // Model timers run on Qt timers, firing through gui::fire_timer.
  void timer_started(int id, std::chrono::milliseconds interval) override;
  void timer_stopped(int id) override;
  std::size_t running_timers() const { return timers_.size(); }

  // Draws a window shown without a modal run: a child of the shell in the
  // shell's client area, any other as a window of its own (a modeless
  // dialog, a pop-up) kept until the model destroys it.
  void show_window(gui::Window& w) override;
  // Arranges the shell view's children; nothing without a shell view.
  void arrange_children(gui::ShellWindow& shell, gui::Arrangement how) override;
  // The view drawing a window shown by show_window; null when none.
  WindowView* window_view(const gui::Window& w) const {
    auto it = shown_.find(&w);
    return it == shown_.end() ? nullptr : it->second.get();
  }

  // The frame whose status bar shows the status texts; may be null.
  void set_shell(QMainWindow* shell) { shell_ = shell; }

  // The shell view that draws the shell model's children; may be null.
  void set_shell_view(ShellView* v) { shell_view_ = v; }
  ShellView* shell_view() const { return shell_view_; }

  const std::string& current_status() const { return status_; }

 private:
  QWidget* parent_for(gui::Window* owner) const;

  QMainWindow* shell_;
  ShellView* shell_view_ = nullptr;
  std::string status_;
  std::function<bool()> calculator_;
  std::map<const gui::Window*, std::unique_ptr<WindowView>> shown_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
  std::vector<std::unique_ptr<QTimer>> retired_;
  int firing_ = 0;
  // Gone with the host, so work queued for later sees that it is.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Windows with the wait pointer on, for the nesting of calls per window.
  std::map<const gui::Window*, int> waits_;
};

// Builds the box for a style (buttons, icon, texts) without showing it;
// the caller owns it. Each button carries the answer id it stands for in
// its "answer" property.
QMessageBox* make_message_box(QWidget* parent, std::string_view text, std::string_view caption, int style);
// The answer id of the button the user chose on a box from make_message_box;
// closing a box without a button answers Cancel when it has one, else the
// box's only or last answer.
int answer_of(const QMessageBox& box);

}  // namespace quim::qt
