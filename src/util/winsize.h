// Window sizing and small UI helpers.
//
// Windows are designed for a screen of 800 by 600 pixels; with scaling on
// they are stretched in proportion to the real screen and their controls get
// a font size that follows the screen width. Beside the sizing: the nearest
// owner that is not a data window, flushing typed-ahead keys, millimetres to
// twips, colours as 9-digit texts, opening a browse window by class name,
// the cancelled-document test, waiting, and the error box with a call trace.
//
// The window framework shows its windows and controls as `UiWindow` and
// `UiControl` (ui/sizing.h); the program fills `ui_services()` (screen
// size, key flush, call stack) from its window host at start
// (app/ui_services.h). Fractions of scaled sizes are rounded half away from
// zero.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::util {

struct Dimension {
  long width = 0;
  long height = 0;
  friend bool operator==(const Dimension&, const Dimension&) = default;
};

struct Point {
  long x = 0;
  long y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Font {
  std::string typeface;
  int size = 0;
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

struct Color {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

class UiControl {
 public:
  virtual ~UiControl() = default;
  virtual void set_owner_alignment(int code) = 0;
  virtual void set_font(const Font& font) = 0;
  // The largest size, at most the font's, at which the control's caption
  // shows whole in that font (no smaller than the size it was laid out for).
  virtual int fitting_size(const Font& font) const { return font.size; }
};

class UiWindow {
 public:
  virtual ~UiWindow() = default;
  virtual Dimension size() const = 0;
  virtual void set_size(Dimension d) = 0;
  virtual Point origin() const = 0;
  virtual void set_origin(Point p) = 0;
  virtual bool is_data_window() const = 0;
  virtual UiWindow* owner() const = 0;
  virtual std::vector<UiControl*> data_controls() = 0;
  virtual std::vector<UiControl*> other_controls() = 0;
};

// The scaling settings of the global constants (LSETRESOLUTION, SCREENWIDTH,
// SCREENHEIGHT), set when that object is created (the screen's size read
// then) and whenever the program changes one of them.
struct ScreenScaling {
  bool LSETRESOLUTION = true;
  long SCREENWIDTH = 800;
  long SCREENHEIGHT = 600;
};
ScreenScaling& screen_scaling();

struct UiServices {
  // The primary screen's size in pixels, read at each call. Unset: 800 x 600.
  std::function<Dimension()> screen_size;
  // Discards waiting character, key and system-key messages.
  std::function<void()> remove_key_messages;
  // The caller's routines with line numbers, nearest first (name, line); an
  // empty list when the caller has no line numbers.
  std::function<std::vector<std::pair<std::string, long>>()> call_stack;
  // Repaints the program's windows without taking user input (unset: no
  // repaint). A wait asked for by stored text calls it as it waits.
  std::function<void()> repaint;
};
UiServices& ui_services();

Dimension FULLWINSIZE();
// The size of a window designed at `designed` on this screen.
Dimension scaled_size(Dimension designed, const ScreenScaling& s);
bool MYWINDOWSIZE(UiWindow* window = nullptr);
// The font size that follows the screen width.
int screen_font_size(long screen_width);
bool SETCONTROLSIZE(UiWindow* window, bool unused = false, bool screen_font = false);
UiWindow* NONDATAWINDOWOWNER(UiWindow* window);
bool REMOVEKEYDOWN();
long MMTOTWIPS(double millimetres);
std::string COLORSTRING(const Color& c);
Color COLOROBJECT(std::string_view text);
// OPENBROWSER: creates the class (INIT with a1..a4), seeks the key, shows it
// (TBVIEW) and, given a window, takes its place. True also when no class of
// that name exists.
bool OPENBROWSER(rt::Symbol class_name, const rt::Usual& a1, const rt::Usual& a2,
                 const rt::Usual& a3, const rt::Usual& a4, const rt::Usual& key = rt::Usual(),
                 UiWindow* place = nullptr);
bool CANCELED(std::string_view status, std::string_view message = "");
bool WAITSECONDS(double seconds = 0);
// The longest wait stored text gets from WAITSECONDS: a stored expression
// (a filter, a format, a script) can never hold the program for longer, and
// the windows are repainted while it waits.
inline constexpr double kStoredTextWaitSeconds = 3;
// The text SHOWERROR shows: the message, a line break and the call trace.
std::string show_error_text(std::string_view message,
                            const std::vector<std::pair<std::string, long>>& stack);
// SHOWERROR: with brk, leaves by the run time's error (a RuntimeError) to
// the caller's recovery point after the box.
bool SHOWERROR(std::string_view message = "", bool brk = true);

void register_winsize_functions();

}  // namespace quim::util
