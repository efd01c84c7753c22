// Message boxes raised by the utility library.
//
// The boxes belong to the window layer, which sits above this library. The
// window layer installs a handler at start; until it does (and in tests that
// install their own), boxes are written to the standard error stream and
// questions are answered "no".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quim::util {

enum class BoxKind { Error, Info, Warning, YesNo, OkCancel, RetryCancel };

struct Box {
  BoxKind kind;
  std::string caption;
  std::string text;
  std::string yes_label;  // question boxes: the first button ("&Yes" unless given)
  std::string no_label;   // question boxes: the second button ("&No" unless given)
};

// Returns true for the first button of a question box ("Yes", "OK", "Retry");
// plain boxes return true when closed.
using BoxHandler = std::function<bool(const Box&)>;

// Installs a handler and returns the previous one.
BoxHandler set_box_handler(BoxHandler h);

// Shows a box as it is given, through the installed handler.
bool show_box(const Box& b);

// TBERRORBOX: caption "Error".
void error_box(std::string_view text);
// TBINFOBOX / TBWARNINGBOX.
void info_box(std::string_view caption, std::string_view text);
void warning_box(std::string_view caption, std::string_view text);
// TBYESNOBOX: true when the first button is chosen.
bool yes_no_box(std::string_view caption, std::string_view text, std::string_view yes = "&Yes",
                std::string_view no = "&No");
bool ok_cancel_box(std::string_view caption, std::string_view text);
bool retry_cancel_box(std::string_view caption, std::string_view text);

// Records every box shown while it lives and answers questions from a list
// (true = first button); for tests.
class BoxRecorder {
 public:
  explicit BoxRecorder(std::vector<bool> answers = {});
  ~BoxRecorder();
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;
  const std::vector<Box>& boxes() const { return boxes_; }

 private:
  std::vector<Box> boxes_;
  std::vector<bool> answers_;
  std::size_t next_ = 0;
  BoxHandler old_;
};

}  // namespace quim::util
