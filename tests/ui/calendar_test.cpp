#include "ui/controls/calendar.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "ui/controls/pickedits.h"

namespace {

using namespace quim::ui;
using quim::gui::Driver;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::rt::Date;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
namespace vk = quim::gui::vk;
using quim::gui::EventKind;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

struct Fixture {
  ScriptedHost host;
  HostGuard guard{host};
  Ref<Window> owner = make_ref<Window>();
  Ref<CALENDARWINDOW> win;
  Fixture() {
    owner->set_geometry({0, 0}, {640, 480});
    register_calendar_classes();
    win = CALENDARWINDOW::open(owner);
  }
  ~Fixture() {
    if (!win->destroyed()) win->DESTROY();
    owner->DESTROY();
  }
  CALENDARCONTROL& cal() { return *win->OCALENDAR; }
  // A press at a cell (row 1..6, column 1..7) in the window model's
  // coordinates (origin lower-left).
  void press(int row, int col, bool twice = false) {
    CALENDARCONTROL& c = cal();
    const int x = static_cast<int>(c.column_width() * (col - 1) + 5);
    const int y_down = static_cast<int>(25 + c.row_height() * row + 5);
    win->mouse_down(&c, x, c.size().height - y_down);
    if (twice) {
      quim::gui::Event e{EventKind::MouseDoubleClick, &c};
      e.x = x;
      e.y = c.size().height - y_down;
      win->dispatch(e);
    }
  }
};

TEST(Calendar, WindowLayoutAndNewControlShowsTodayWithFourDigitYear) {
  const bool century = quim::rt::settings().century;
  Fixture f;
  EXPECT_EQ(f.win->caption(), "Month Calendar ");
  EXPECT_EQ(f.win->size(), (quim::gui::Dimension{246, 177}));  // 164 x 109 dialog units
  CALENDARCONTROL& c = f.cal();
  EXPECT_EQ(c.size(), (quim::gui::Dimension{249, 180}));  // 166 x 111 dialog units
  EXPECT_EQ(c.NGRIDWIDTH, 245);
  EXPECT_EQ(c.NGRIDHEIGHT, 150);  // (180 - 25) rounded down to a multiple of 6
  EXPECT_EQ(c.NGRIDBOTTOM, 175);
  EXPECT_EQ(c.CURRENTDATE(), Date::today());
  // The calendar formats its own title and leaves the run-wide century alone.
  EXPECT_EQ(quim::rt::settings().century, century);
  c.CURRENTDATE(ymd(1996, 10, 7));
  EXPECT_EQ(c.title(), "October 1996");
  EXPECT_EQ(Window::create(Symbol("CALENDARWINDOW"), f.owner)->caption(), "Month Calendar ");
}

TEST(Calendar, GridMeasuresFollowTheControlSize) {
  Fixture f;
  auto c = make_ref<CALENDARCONTROL>("C2");
  c->INIT(*f.owner, {0, 0}, {200, 150});
  EXPECT_EQ(c->NGRIDHEIGHT, 120);
  EXPECT_EQ(c->row_height(), 17);
  EXPECT_EQ(c->NGRIDWIDTH, 196);
  EXPECT_EQ(c->column_width(), 28);
  const PixelRect r = c->cell_rect(1, 2);
  EXPECT_EQ(r, (PixelRect{28 + 3, 25 + 17 + 2, 28 + 3 + 28 - 5, 25 + 17 + 2 + 17 - 3}));
}

TEST(Calendar, MonthRowsForFebruary2015AndSeptember2024) {
  Fixture f;
  CALENDARCONTROL& c = f.cal();
  c.CURRENTDATE(ymd(2015, 2, 10));
  EXPECT_EQ(c.DMONTHFIRST, ymd(2015, 2, 1));
  EXPECT_EQ(c.DMONTHLAST, ymd(2015, 2, 28));
  EXPECT_EQ(c.title(), "February 2015");
  using Row = std::vector<std::string>;
  EXPECT_EQ(c.row_texts(0), (Row{"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"}));
  EXPECT_EQ(c.row_texts(1), (Row{" 1", " 2", " 3", " 4", " 5", " 6", " 7"}));
  EXPECT_EQ(c.row_texts(4), (Row{"22", "23", "24", "25", "26", "27", "28"}));
  EXPECT_EQ(c.row_texts(5), (Row{" 1", " 2", " 3", " 4", " 5", " 6", " 7"}));
  EXPECT_EQ(c.row_texts(6), (Row{" 8", " 9", "10", "11", "12", "13", "14"}));
  EXPECT_TRUE(c.row_texts(7).empty());
  // Next month's days are grey, weekend names red, the 10th highlighted.
  int grey = 0, highlighted = 0;
  for (const DrawOp& op : c.drawing()) {
    if (op.kind != DrawOp::Kind::Text) continue;
    if (op.row >= 5 && op.colour == kOtherMonthGrey) ++grey;
    if (op.row == 0 && (op.column == 1 || op.column == 7)) EXPECT_EQ(op.colour, kDayRed);
    if (op.brush == SystemColour::ActiveCaption) {
      ++highlighted;
      EXPECT_EQ(op.text, "10");
      EXPECT_EQ(op.row, 2);
      EXPECT_EQ(op.column, 3);
    }
  }
  EXPECT_EQ(grey, 14);
  EXPECT_EQ(highlighted, 1);

  c.CURRENTDATE(ymd(2024, 9, 15));  // the 1st is a Sunday too
  EXPECT_EQ(c.row_texts(1).front(), " 1");
  // October 2024 starts on a Tuesday: two grey days of September first.
  c.CURRENTDATE(ymd(2024, 10, 1));
  EXPECT_EQ(c.row_texts(1), (Row{"29", "30", " 1", " 2", " 3", " 4", " 5"}));
}

TEST(Calendar, MovesByDayWeekAndMonthClipToTheMonthEnd) {
  Fixture f;
  CALENDARCONTROL& c = f.cal();
  struct Case {
    Date from;
    int key;
    Date to;
  } cases[] = {
      {ymd(2015, 1, 31), vk::NEXT, ymd(2015, 2, 28)},  {ymd(2016, 1, 31), vk::NEXT, ymd(2016, 2, 29)},
      {ymd(2015, 3, 31), vk::PRIOR, ymd(2015, 2, 28)}, {ymd(2015, 12, 17), vk::NEXT, ymd(2016, 1, 17)},
      {ymd(2015, 1, 31), vk::PRIOR, ymd(2014, 12, 31)}, {ymd(2015, 3, 1), vk::LEFT, ymd(2015, 2, 28)},
      {ymd(2015, 3, 4), vk::UP, ymd(2015, 2, 25)},     {ymd(2015, 3, 4), vk::DOWN, ymd(2015, 3, 11)},
      {ymd(2015, 3, 4), vk::RIGHT, ymd(2015, 3, 5)},
  };
  f.win->SHOW();
  for (const Case& k : cases) {
    c.CURRENTDATE(k.from);
    f.win->key_down(k.key);
    EXPECT_EQ(c.CURRENTDATE(), k.to) << k.from.dtos() << " key " << k.key;
  }
  // Inside the month only the highlight moves; leaving it repaints.
  c.CURRENTDATE(ymd(2015, 3, 4));
  const int paints = c.paints();
  f.win->key_down(vk::RIGHT);
  EXPECT_EQ(c.paints(), paints);
  c.CURRENTDATE(ymd(2015, 3, 1));
  f.win->key_down(vk::LEFT);
  EXPECT_EQ(c.paints(), paints + 1);
  EXPECT_EQ(c.DMONTHFIRST, ymd(2015, 2, 1));
  // An empty date means today; Esc and other keys do nothing.
  c.CURRENTDATE(Date());
  EXPECT_EQ(c.CURRENTDATE(), Date::today());
  f.win->key_down(vk::ESCAPE);
  f.win->key_up(vk::ESCAPE);
  EXPECT_FALSE(f.win->destroyed());
}

TEST(Calendar, ClicksPickDaysAndTheTitleArrowsChangeTheMonth) {
  Fixture f;
  f.win->SHOW();
  CALENDARCONTROL& c = f.cal();
  c.CURRENTDATE(ymd(2024, 10, 15));  // October 2024: Tue 1st
  f.press(1, 1);                     // grey Sunday 29 September
  EXPECT_EQ(c.CURRENTDATE(), ymd(2024, 9, 29));
  EXPECT_EQ(c.DMONTHFIRST, ymd(2024, 9, 1));  // that month is shown now
  c.CURRENTDATE(ymd(2024, 10, 15));
  f.press(3, 5);
  EXPECT_EQ(c.CURRENTDATE(), ymd(2024, 10, 17));
  const int h = c.size().height;
  f.win->mouse_down(&c, 10, h - 10);  // left arrow
  EXPECT_EQ(c.CURRENTDATE(), ymd(2024, 9, 17));
  f.win->mouse_down(&c, static_cast<int>(c.NGRIDRIGHT) - 10, h - 10);  // right arrow
  EXPECT_EQ(c.CURRENTDATE(), ymd(2024, 10, 17));
  f.win->mouse_down(&c, 100, h - 10);  // the title itself
  EXPECT_EQ(c.CURRENTDATE(), ymd(2024, 10, 17));
  // The margin right of the grid picks nothing.
  f.win->mouse_down(&c, static_cast<int>(c.NGRIDRIGHT) + 2, h - 60);
  EXPECT_EQ(c.CURRENTDATE(), ymd(2024, 10, 17));
}

TEST(Calendar, EnterAndDoubleClickCloseTheWindowAndTheDateFieldTakesIt) {
  {
    Fixture f;
    f.host.answer_modal([](Window& w) {
      w.key_down(vk::RIGHT);
      w.key_down(vk::RETURN);
      return Usual();
    });
    f.win->CURRENTDATE(ymd(2015, 2, 10));
    f.win->show_modal();
    EXPECT_TRUE(f.win->destroyed());
    EXPECT_TRUE(f.win->SELECTBYENTER);
    EXPECT_EQ(f.win->CURRENTDATE(), ymd(2015, 2, 11));
  }
  {
    Fixture f;
    f.host.answer_modal([&](Window&) {
      f.press(5, 2, true);
      return Usual();
    });
    f.win->CURRENTDATE(ymd(2015, 2, 10));
    f.win->show_modal();
    EXPECT_TRUE(f.win->destroyed());
    EXPECT_FALSE(f.win->SELECTBYENTER);
    EXPECT_EQ(f.win->CURRENTDATE(), ymd(2015, 3, 2));
  }
  {
    // The date field opens the calendar by name and takes the date back.
    Fixture f;
    install_control_rules();
    auto& when = static_cast<TBMONTHCALENDARSLE&>(f.owner->add_control(make_ref<TBMONTHCALENDARSLE>("WHEN")));
    when.set_geometry({10, 300}, {100, 20});
    when.VALUE(Usual(ymd(2015, 2, 10)));
    f.owner->SHOW();
    f.host.answer_modal([](Window& w) {
      w.key_down(vk::NEXT);
      w.dispatch(quim::gui::Event{EventKind::Close});
      return Usual();
    });
    Driver d(*f.owner);
    d.focus("WHEN").key(vk::F4);
    EXPECT_EQ(when.VALUE().as_date(), ymd(2015, 3, 10));
    quim::gui::set_control_rules(nullptr);
  }
}

}  // namespace
