#include "ui/controls/calendar.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/runtime/functions.h"
#include "ui/windows/dlgtemplate.h"

namespace quim::ui {

using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;
CALENDARCONTROL& cal(rt::Object& o) { return static_cast<CALENDARCONTROL&>(o); }
CALENDARWINDOW& calwin(rt::Object& o) { return static_cast<CALENDARWINDOW&>(o); }

constexpr unsigned kCellText = 0x11;   // centred, word break
constexpr unsigned kTitleText = 0x25;  // single line, centred both ways

// A name of the date run time (CMONTH, CDOW) for a date.
std::string date_name(const char* function, Date d) {
  const rt::FunctionInfo* f = rt::find_function(Symbol(function));
  if (!f || d.empty()) return {};
  Usual arg(d);
  Usual r = f->fn(std::span<Usual>(&arg, 1));
  return r.is_string() ? r.str() : std::string();
}

std::string two_digits(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%2d", n);
  return buf;
}

Date first_of_month(Date d) { return Date::from_ymd(d.year(), d.month(), 1); }
Date last_of_month(Date d) { return Date::from_ymd(d.year(), d.month(), Date::days_in_month(d.year(), d.month())); }

// The date y-m-dd, or `fallback` when that day does not exist.
Date date_or(int y, int m, int dd, Date fallback) {
  Date d = Date::from_ymd(y, m, dd);
  return d.empty() ? fallback : d;
}

Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : Date(); }

}  // namespace

bool MOVETO(gui::Point& position, int x, int y) {
  position = {x, y};
  return true;
}

bool SHIFTRECT(PixelRect& r, int dx, int dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return true;
}

// ---- CALENDARCONTROL ------------------------------------------------------------------------

CALENDARCONTROL::CALENDARCONTROL(std::string_view name) : Control(gui::ControlKind::ListView, name) {}

const rt::ClassInfo& CALENDARCONTROL::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CALENDARCONTROL", &Control::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<CALENDARCONTROL>()); })
          .ivar(
              "CURRENTDATE", [](rt::Object& o) { return Usual(cal(o).CURRENTDATE()); },
              [](rt::Object& o, const Usual& v) { cal(o).CURRENTDATE(date_of(v)); })
          .access("DMONTHFIRST", [](rt::Object& o) { return Usual(cal(o).DMONTHFIRST); })
          .access("DMONTHLAST", [](rt::Object& o) { return Usual(cal(o).DMONTHLAST); })
          .access("NGRIDHEIGHT", [](rt::Object& o) { return Usual(cal(o).NGRIDHEIGHT); })
          .access("NGRIDWIDTH", [](rt::Object& o) { return Usual(cal(o).NGRIDWIDTH); })
          .method("MOVEDAYS",
                  [](rt::Object& o, Args a) {
                    cal(o).MOVEDAYS(a.empty() ? 0 : static_cast<long>(a[0].as_long()));
                    return Usual();
                  })
          .method("MOVEMONTHS",
                  [](rt::Object& o, Args a) {
                    cal(o).MOVEMONTHS(a.empty() ? 0 : static_cast<long>(a[0].as_long()));
                    return Usual();
                  })
          .method("FDOW", [](rt::Object&, Args a) {
            return Usual(static_cast<long>(CALENDARCONTROL::FDOW(a.empty() ? Date() : date_of(a[0]))));
          });
  return c;
}

CALENDARCONTROL& CALENDARCONTROL::INIT(Window& owner, gui::Point origin, gui::Dimension size) {
  // The title shows a four-digit year by its own formatting: the run-wide
  // century switch stays as it is.
  set_geometry(origin, size);
  if (owner.control(name()) != this) owner.add_control(Ref<Control>(this));
  NCTLLEFT = 0;
  NCTLTOP = 0;
  NCTLRIGHT = size.width;
  NCTLBOTTOM = size.height;
  NTITLEHEIGHT = 25;
  PGREY = true;
  NGRIDTOP = 25;
  NGRIDLEFT = 0;
  NGRIDWIDTH = size.width / 7 * 7;
  NGRIDRIGHT = NGRIDLEFT + NGRIDWIDTH;
  NGRIDHEIGHT = std::max(0, size.height - 25) / 6 * 6;
  NGRIDBOTTOM = NGRIDTOP + NGRIDHEIGHT;
  CURRENTDATE(Date::today());
  return *this;
}

int CALENDARCONTROL::FDOW(Date d) { return d.empty() ? 0 : first_of_month(d).dow(); }

void CALENDARCONTROL::CURRENTDATE(Date d) {
  if (d.empty()) d = Date::today();
  if (d == DCURRENT) return;
  if (!DMONTHFIRST.empty() && DMONTHFIRST <= d && d <= DMONTHLAST) {
    UNHIGHLIGHTDAY();
    DCURRENT = d;
    HIGHLIGHTDAY();
    changed(gui::ChangeKind::Value);
    return;
  }
  DCURRENT = d;
  invalidate();
}

void CALENDARCONTROL::MOVEDAYS(long n) { CURRENTDATE(DCURRENT + n); }

void CALENDARCONTROL::MOVEMONTHS(long n) {
  const Date cur = DCURRENT.empty() ? Date::today() : DCURRENT;
  const int y = cur.year(), dd = cur.day();
  const long m = cur.month() + n;
  Date d;
  if (m < 1)
    d = date_or(y - 1, 12, dd, Date::from_ymd(y - 1, 12, 31));
  else if (m > 12)
    d = date_or(y + 1, 1, dd, Date::from_ymd(y + 1, 1, 31));
  else
    d = date_or(y, static_cast<int>(m), dd, last_of_month(Date::from_ymd(y, static_cast<int>(m), 1)));
  CURRENTDATE(d);
  invalidate();
}

void CALENDARCONTROL::invalidate() {
  // The model paints at once where the platform would paint after the
  // current message: nothing between the two could see the difference.
  if (owner() && !owner()->destroyed())
    EXPOSE();
  else
    DMONTHFIRST = DMONTHLAST = Date();
}

bool CALENDARCONTROL::handle_key(const gui::Event& e) {
  KEYDOWN(e.key);
  return true;
}

bool CALENDARCONTROL::KEYDOWN(int key) {
  Ref<Control> keep(this);
  switch (key) {
    case gui::vk::RETURN:
      if (Window* w = owner(); w && w->has_method(Symbol("SELECT"))) w->send(Symbol("SELECT"), {Usual(true)});
      break;
    case gui::vk::PRIOR:
      MOVEMONTHS(-1);
      break;
    case gui::vk::NEXT:
      MOVEMONTHS(1);
      break;
    case gui::vk::LEFT:
      MOVEDAYS(-1);
      break;
    case gui::vk::UP:
      MOVEDAYS(-7);
      break;
    case gui::vk::RIGHT:
      MOVEDAYS(1);
      break;
    case gui::vk::DOWN:
      MOVEDAYS(7);
      break;
    default:
      break;
  }
  return true;
}

void CALENDARCONTROL::MOUSEBUTTONDOWN(int x, int event_y) {
  Ref<Control> keep(this);
  if (Window* w = owner(); w && w->focused() != this) w->set_focus(this);
  const int y = size().height - event_y;
  const long w = column_width(), h = row_height();
  if (y <= 25) {
    if (x < 20)
      MOVEMONTHS(-1);
    else if (x > NGRIDRIGHT - 20)
      MOVEMONTHS(1);
    return;
  }
  if (w <= 0 || h <= 0) return;
  const long row = (y - 25) / h, col = x / w + 1;
  // Only the 42 day cells pick a date; the margin beyond the grid does not.
  if (row >= 1 && row <= 6 && col >= 1 && col <= 7)
    CURRENTDATE(first_of_month(DCURRENT) + 7 * (row - 1) + (col - FDOW(DCURRENT)));
}

void CALENDARCONTROL::MOUSEBUTTONDOUBLECLICK(int x, int event_y) {
  Ref<Control> keep(this);
  const int y = size().height - event_y;
  const long w = column_width(), h = row_height();
  if (y <= 25 || w <= 0 || h <= 0) return;
  const long row = (y - 25) / h, col = x / w + 1;
  if (row >= 1 && row <= 6 && col >= 1 && col <= 7)
    if (Window* win = owner(); win && win->has_method(Symbol("SELECT"))) win->send(Symbol("SELECT"), {Usual(false)});
}

// ---- painting -----------------------------------------------------------------------------

void CALENDARCONTROL::line(int x1, int y1, int x2, int y2, Rgb pen) {
  if (pos_ != gui::Point{x1, y1}) MOVETO(pos_, x1, y1);
  DrawOp op;
  op.kind = DrawOp::Kind::Line;
  op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2;
  op.pen = pen;
  drawing_.push_back(op);
  pos_ = {x2, y2};
}

void CALENDARCONTROL::EXPOSE() {
  drawing_.clear();
  text_colour_ = kBlack;
  variable_font_ = false;
  ++paints_;
  DRAWOUTLINE();
  DRAWARROWS();
  DRAWDAYS();
  DMONTHFIRST = first_of_month(DCURRENT);
  DMONTHLAST = last_of_month(DCURRENT);
  HIGHLIGHTDAY();
  changed(gui::ChangeKind::Items);
}

void CALENDARCONTROL::DRAWBOX(int top, int left, int bottom, int right) {
  DrawOp op;
  op.kind = DrawOp::Kind::Box;
  op.rect = {left, top, right, bottom};
  drawing_.push_back(op);
}

void CALENDARCONTROL::DRAW3DBOX(int left, int top, int right, int bottom) {
  MOVETO(pos_, left, bottom);
  line(left, bottom, left, top, kWhite);
  line(left, top, right, top, kWhite);
  line(right, top, right, bottom, kPenGrey);
  line(right, bottom, left, bottom, kPenGrey);
}

void CALENDARCONTROL::DRAWOUTLINE() {
  const int top = static_cast<int>(NGRIDTOP), left = static_cast<int>(NGRIDLEFT);
  const int right = static_cast<int>(NGRIDRIGHT), bottom = static_cast<int>(NGRIDBOTTOM);
  DRAWBOX(0, 0, bottom + 2, right + 2);
  DRAW3DBOX(0, 0, right, top - 1);
  DRAW3DBOX(left, top, right, bottom);
  const int h = static_cast<int>(row_height()), w = static_cast<int>(column_width());
  for (int i = 1; i <= 6; ++i) {
    const int y = top + i * h;
    line(left, y, right, y, kWhite);
    line(left, y + 2, right, y + 2, kPenGrey);
  }
  for (int i = 1; i <= 6; ++i) {
    const int x = left + i * w;
    line(x, top, x, bottom, kWhite);
    line(x + 2, top, x + 2, bottom, kPenGrey);
  }
}

void CALENDARCONTROL::DRAWARROWS() {
  auto button = [&](PixelRect r) {
    DrawOp op;
    op.kind = DrawOp::Kind::FrameRect;
    op.rect = r;
    op.brush = SystemColour::StockGrey;
    drawing_.push_back(op);
    SHIFTRECT(r, 1, 1);
    op.rect = r;
    op.brush = SystemColour::StockWhite;
    drawing_.push_back(op);
  };
  const int right = static_cast<int>(NGRIDRIGHT);
  button({2, 3, 21, 22});
  button({right - 23, 3, right - 4, 22});
  DrawOp left_tri;
  left_tri.kind = DrawOp::Kind::Polygon;
  left_tri.brush = SystemColour::StockBlack;
  left_tri.points = {{10, 13}, {14, 9}, {14, 17}};
  drawing_.push_back(left_tri);
  DrawOp right_tri = left_tri;
  right_tri.points = {{right - 10, 13}, {right - 14, 9}, {right - 14, 17}};
  drawing_.push_back(right_tri);
}

std::string CALENDARCONTROL::title() const {
  if (DCURRENT.empty()) return {};
  char year[8];
  std::snprintf(year, sizeof year, "%4d", DCURRENT.year() % 10000);
  return date_name("CMONTH", DCURRENT) + " " + year;
}

void CALENDARCONTROL::DRAWDAYS() {
  const Date first = first_of_month(DCURRENT);
  const Date last = last_of_month(DCURRENT);
  const long days = last - first + 1;
  text_into(title(), {static_cast<int>(NCTLLEFT), 0, static_cast<int>(NCTLRIGHT), static_cast<int>(NTITLEHEIGHT)},
            kTitleText, text_colour_, SystemColour::None, false, SystemColour::None, -1, 0);
  variable_font_ = true;
  const Date reference = Date::from_ymd(1996, 10, 20);  // a Sunday
  for (int i = 1; i <= 7; ++i) {
    text_colour_ = (i == 1 || i == 7) ? kDayRed : kBlack;
    DRAWTEXT(date_name("CDOW", reference + (i - 1)).substr(0, 2), 0, i, SystemColour::None);
  }
  int col = first.dow(), row = 1, cells = 0;
  text_colour_ = kOtherMonthGrey;
  for (int i = 1; i <= col - 1; ++i) {
    DRAWTEXT(two_digits((first - col + i).day()), 1, i, SystemColour::None);
    ++cells;
  }
  auto advance = [&] {
    if (col == 7) {
      col = 0;
      ++row;
    }
    ++col;
    ++cells;
  };
  text_colour_ = kBlack;
  for (int d = 1; d <= days; ++d) {
    DRAWTEXT(two_digits(d), row, col, SystemColour::None);
    advance();
  }
  text_colour_ = kOtherMonthGrey;
  for (int d = 1; cells < 42; ++d) {
    DRAWTEXT(two_digits(d), row, col, SystemColour::None);
    advance();
  }
  text_colour_ = kBlack;
}

PixelRect CALENDARCONTROL::cell_rect(int row, int column) const {
  const int w = static_cast<int>(column_width()), h = static_cast<int>(row_height());
  PixelRect r;
  r.left = static_cast<int>(NGRIDLEFT) + w * (column - 1) + 3;
  r.top = static_cast<int>(NGRIDTOP) + h * row + 2;
  r.right = r.left + w - 5;
  r.bottom = r.top + h - 3;
  return r;
}

std::pair<int, int> CALENDARCONTROL::cell_of(Date d) const {
  if (d.empty()) return {0, 0};
  return {(d.day() + FDOW(d) - 2) / 7 + 1, d.dow()};
}

void CALENDARCONTROL::text_into(const std::string& text, PixelRect r, unsigned format, Rgb colour,
                                SystemColour text_colour, bool variable_font, SystemColour brush, int row,
                                int column) {
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.text = text;
  op.rect = r;
  op.format = format;
  op.colour = colour;
  op.text_colour = text_colour;
  op.variable_font = variable_font;
  op.brush = brush;
  op.row = row;
  op.column = column;
  drawing_.push_back(std::move(op));
}

bool CALENDARCONTROL::DRAWTEXT(const std::string& text, int row, int column, SystemColour brush) {
  text_into(text, cell_rect(row, column), kCellText, text_colour_, SystemColour::None, variable_font_, brush, row,
            column);
  return true;
}

void CALENDARCONTROL::HIGHLIGHTDAY() {
  if (DCURRENT.empty()) return;
  const auto [row, col] = cell_of(DCURRENT);
  text_into(two_digits(DCURRENT.day()), cell_rect(row, col), kCellText, kBlack, SystemColour::CaptionText, true,
            SystemColour::ActiveCaption, row, col);
}

void CALENDARCONTROL::UNHIGHLIGHTDAY() {
  if (DCURRENT.empty()) return;
  const auto [row, col] = cell_of(DCURRENT);
  // A fresh context draws in black.
  text_into(two_digits(DCURRENT.day()), cell_rect(row, col), kCellText, kBlack, SystemColour::None, true,
            SystemColour::ButtonFace, row, col);
}

void CALENDARCONTROL::CLOSE() { PGREY = false; }

std::vector<std::string> CALENDARCONTROL::row_texts(int row) const {
  std::map<int, std::string> by_column;
  for (const DrawOp& op : drawing_)
    if (op.kind == DrawOp::Kind::Text && op.row == row) by_column[op.column] = op.text;
  std::vector<std::string> out;
  for (auto& [c, t] : by_column) out.push_back(t);
  return out;
}

// ---- CALENDARWINDOW -----------------------------------------------------------------------

CALENDARWINDOW::CALENDARWINDOW() { set_window_kind(gui::WindowKind::Dialog); }

const rt::ClassInfo& CALENDARWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CALENDARWINDOW", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<CALENDARWINDOW>()); })
          .ivar(
              "CURRENTDATE", [](rt::Object& o) { return Usual(calwin(o).CURRENTDATE()); },
              [](rt::Object& o, const Usual& v) { calwin(o).CURRENTDATE(date_of(v)); })
          .ivar(
              "SELECTBYENTER", [](rt::Object& o) { return Usual(calwin(o).SELECTBYENTER); },
              [](rt::Object& o, const Usual& v) { calwin(o).SELECTBYENTER = v.is_logic() && v.as_logic(); })
          .access("OCALENDAR",
                  [](rt::Object& o) {
                    auto& w = calwin(o);
                    return w.OCALENDAR ? Usual(Ref<rt::Object>(w.OCALENDAR)) : Usual();
                  })
          .method("SELECT", [](rt::Object& o, Args a) {
            calwin(o).SELECT(!a.empty() && a[0].is_logic() && a[0].as_logic());
            return Usual();
          });
  return c;
}

namespace {

// The dialog: the calendar fills it from the top-left corner (its template
// gives it two units more each way than the window, as the dialog had).
const gui::ControlTemplate kCalendarControls[] = {
    {"CALENDARCONTROL", "CALENDAR", "", {0, 0, 166, 111}},
};

const gui::DialogTemplate& calendar_template() {
  static const gui::DialogTemplate t{"CalendarWindow", 164, 109, gui::Font{"MS Sans Serif", 8}, "Month Calendar ",
                                     kCalendarControls};
  return t;
}

}  // namespace

Ref<CALENDARWINDOW> CALENDARWINDOW::open(Ref<Window> owner) {
  auto w = rt::make_ref<CALENDARWINDOW>();
  Window::construct(*w, std::move(owner));
  return w;
}

void CALENDARWINDOW::INIT() {
  build_template(*this, calendar_template(), [this](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass != "CALENDARCONTROL") return {};
    OCALENDAR = rt::make_ref<CALENDARCONTROL>(t.name);
    return OCALENDAR;
  });
  // The title strip and the day grid over the template's rectangle.
  OCALENDAR->INIT(*this, OCALENDAR->origin(), OCALENDAR->size());
}

void CALENDARWINDOW::SHOW() {
  Window::SHOW();
  if (OCALENDAR && !destroyed()) {
    OCALENDAR->EXPOSE();
    if (focused() != OCALENDAR.get()) set_focus(OCALENDAR.get());
  }
}

void CALENDARWINDOW::SELECT(bool by_enter) {
  Ref<Window> keep(this);
  if (!destroyed()) end_dialog();
  SELECTBYENTER = by_enter;
}

void CALENDARWINDOW::on_mouse_down(const gui::Event& e) {
  Window::on_mouse_down(e);
  if (!OCALENDAR || e.control != OCALENDAR.get() || e.button != gui::MouseButton::Left) return;
  if (e.kind == gui::EventKind::MouseDoubleClick)
    OCALENDAR->MOUSEBUTTONDOUBLECLICK(e.x, e.y);
  else
    OCALENDAR->MOUSEBUTTONDOWN(e.x, e.y);
}

void register_calendar_classes() {
  rt::register_class(CALENDARCONTROL::klass());
  rt::register_class(CALENDARWINDOW::klass());
}

}  // namespace quim::ui
