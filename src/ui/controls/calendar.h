// The month calendar: a control that draws one month itself, and the small
// modal dialog "Month Calendar " that holds one for the date fields.
//
// CALENDARCONTROL keeps what it shows as a list of drawing operations in its
// own pixels (origin top-left, y downward, as a paint context has it): the
// outline and grid lines, the two arrow buttons, the title, the weekday row,
// the 42 day cells and the highlighted day. A renderer replays drawing()
// whenever the control reports a change; the model decides everything.
//
//   auto cal = CALENDARWINDOW::open(owner);      // or Window::create by name
//   cal->CURRENTDATE(some_date);
//   cal->show_modal();
//   rt::Date chosen = cal->CURRENTDATE();        // SELECTBYENTER: closed by Enter
//
// The title is formatted here ("February 2015"); the run-wide date settings
// (the century switch among them) are never changed by the calendar.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gui/window.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"

namespace quim::ui {

using gui::Window;

// A colour as red, green and blue.
struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kPenGrey{128, 128, 128};
inline constexpr Rgb kDayRed{255, 0, 0};
inline constexpr Rgb kOtherMonthGrey{123, 123, 123};

// A rectangle in the control's pixels (right and bottom excluded).
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Colours the platform's system colours stand for in the drawing list.
enum class SystemColour { None, ActiveCaption, CaptionText, ButtonFace, StockGrey, StockWhite, StockBlack };

// One drawing operation of the calendar.
struct DrawOp {
  enum class Kind {
    Box,        // an unfilled rectangle in the current pen (black)
    Line,       // from (x1, y1) to (x2, y2), end point excluded
    FrameRect,  // a one-pixel frame of `rect` in `brush`
    Polygon,    // filled black triangle of `points`
    Text,       // `text` in `rect`, filled first with `brush` unless None
  };
  Kind kind = Kind::Line;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Rgb pen = kBlack;
  PixelRect rect;
  SystemColour brush = SystemColour::None;
  std::vector<std::pair<int, int>> points;
  std::string text;
  unsigned format = 0;  // 0x11 centred, word break; 0x25 single line, centred both ways
  Rgb colour = kBlack;
  SystemColour text_colour = SystemColour::None;  // when set, replaces `colour`
  bool variable_font = false;                     // the stock variable-pitch font
  int row = -1, column = 0;                       // grid cell of a text; -1 for none
};

// MOVETO: moves a drawing position (the context's current point); true.
bool MOVETO(gui::Point& position, int x, int y);
// SHIFTRECT: moves a rectangle by (dx, dy); true.
bool SHIFTRECT(PixelRect& r, int dx, int dy);

class CALENDARCONTROL : public gui::Control {
 public:
  explicit CALENDARCONTROL(std::string_view name = "CALENDAR");
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Places the control on `owner` at `origin` with `size` (pixels) and lays
  // out the title strip and the day grid; the current date becomes today.
  CALENDARCONTROL& INIT(Window& owner, gui::Point origin, gui::Dimension size);

  rt::Date CURRENTDATE() const { return DCURRENT; }
  // An empty date means today. Inside the month shown only the highlight
  // moves; any other date repaints the control with its month.
  void CURRENTDATE(rt::Date d);
  void MOVEDAYS(long n);
  // The same day n months away, clipped to that month's end; repaints.
  void MOVEMONTHS(long n);
  // Weekday of the first day of the date's month: 1 Sunday .. 7 Saturday.
  static int FDOW(rt::Date d);

  // Keys (virtual-key codes); every key is the control's own (Enter and Esc
  // included). True.
  bool KEYDOWN(int key);
  // Mouse presses at (x, y) in the control's pixels from its lower-left
  // corner, as the window model reports them.
  void MOUSEBUTTONDOWN(int x, int y);
  void MOUSEBUTTONDOUBLECLICK(int x, int y);

  // Paints the whole control: outline, arrows, days, then the highlight.
  void EXPOSE();
  void DRAWOUTLINE();
  void DRAWARROWS();
  void DRAWDAYS();
  void HIGHLIGHTDAY();
  void UNHIGHLIGHTDAY();
  void DRAW3DBOX(int left, int top, int right, int bottom);
  void DRAWBOX(int top, int left, int bottom, int right);
  virtual bool DRAWTEXT(const std::string& text, int row, int column, SystemColour brush);
  void CLOSE();

  // The cell rectangle of a grid row (0..6) and column (1..7).
  PixelRect cell_rect(int row, int column) const;
  // The grid cell of a date of the month shown: {row 1..6, column 1..7}.
  std::pair<int, int> cell_of(rt::Date d) const;
  // The title as drawn: month name, a blank, the four-digit year.
  std::string title() const;

  // What a renderer draws: the last paint followed by any highlight moves.
  const std::vector<DrawOp>& drawing() const { return drawing_; }
  // The texts of the day cells of row 1..6 as last painted (2 characters each).
  std::vector<std::string> row_texts(int row) const;
  int paints() const { return paints_; }
  bool handle_key(const gui::Event& e) override;

  // ---- the layout ------------------------------------------------------------
  long NGRIDTOP = 25;
  long NGRIDLEFT = 0;
  long NGRIDBOTTOM = 0;
  long NGRIDRIGHT = 0;
  long NCTLLEFT = 0;
  long NCTLRIGHT = 0;
  long NCTLTOP = 0;
  long NCTLBOTTOM = 0;
  long NGRIDHEIGHT = 0;
  long NGRIDWIDTH = 0;
  rt::Date DCURRENT;
  rt::Date DMONTHFIRST;
  rt::Date DMONTHLAST;
  long NTITLEHEIGHT = 25;
  bool PGREY = false;  // the grey pen exists (made by INIT, dropped by CLOSE)

  long column_width() const { return NGRIDWIDTH / 7; }
  long row_height() const { return NGRIDHEIGHT / 7; }

 private:
  // The whole control needs painting again.
  void invalidate();
  void text_into(const std::string& text, PixelRect r, unsigned format, Rgb colour, SystemColour text_colour,
                 bool variable_font, SystemColour brush, int row, int column);
  void line(int x1, int y1, int x2, int y2, Rgb pen);
  std::vector<DrawOp> drawing_;
  gui::Point pos_;
  Rgb text_colour_ = kBlack;
  bool variable_font_ = false;
  int paints_ = 0;
};

class CALENDARWINDOW : public Window {
 public:
  CALENDARWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Creates and builds a calendar window over `owner`.
  static rt::Ref<CALENDARWINDOW> open(rt::Ref<Window> owner);

  void INIT() override;
  void SHOW() override;
  rt::Date CURRENTDATE() const { return OCALENDAR ? OCALENDAR->CURRENTDATE() : rt::Date(); }
  void CURRENTDATE(rt::Date d) {
    if (OCALENDAR) OCALENDAR->CURRENTDATE(d);
  }
  // Closes the window; then SELECTBYENTER := by_enter.
  void SELECT(bool by_enter);

  rt::Ref<CALENDARCONTROL> OCALENDAR;
  bool SELECTBYENTER = false;

 protected:
  void on_mouse_down(const gui::Event& e) override;
};

// Registers the calendar classes for creation by name ("CALENDARWINDOW" is
// what the date field with a picker button asks for).
void register_calendar_classes();

}  // namespace quim::ui
