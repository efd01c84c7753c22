// The window host of the desktop program: message boxes, modal windows and
// the status bar drawn with Qt Widgets.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/host.h"

class QMainWindow;
class QMessageBox;
class QWidget;

namespace quim::qt {

class QtHost : public gui::Host {
 public:
  // `shell` carries the status bar; may be null (no status text shown).
  explicit QtHost(QMainWindow* shell = nullptr) : shell_(shell) {}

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

  const std::string& current_status() const { return status_; }

 private:
  QMainWindow* shell_;
  std::string status_;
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
