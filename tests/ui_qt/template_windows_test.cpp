// The pick lists, progress and wait windows, the list picker, the calendar
// and the browse table drawn by Qt as their templates build them: every
// caption fits its control in the face Qt draws it in, and the window is
// its template's size in that face's dialog units.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/gui/dialog_template.h"
#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "ui/controls/calendar.h"
#include "ui/controls/listpicker.h"
#include "ui/dialogs/choicewin.h"
#include "ui/dialogs/multiprogress.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/selectwin.h"
#include "ui/dialogs/twolist.h"
#include "ui/dialogs/waitwin.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"

#include "support/qt_app.h"

namespace {

using namespace quim;
using gui::Window;
using rt::make_ref;
using rt::Ref;

template <class W>
Ref<Window> built() {
  auto w = make_ref<W>();
  Window::construct(*w, nullptr);
  return w;
}

QString shown_text(const std::string& s) {
  QString t = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  return t.remove('&');
}

// A button's or a label's caption fits the widget that draws it, in the
// face Qt draws it in; buttons keep a few pixels of frame either side.
void expect_caption_fits(const gui::Control& ctl, const QWidget& widget) {
  const QFontMetrics m(widget.font());
  if (qobject_cast<const QAbstractButton*>(&widget) != nullptr && !ctl.caption().empty())
    EXPECT_LE(m.horizontalAdvance(shown_text(ctl.caption())) + 4, widget.width());
  if (auto* l = qobject_cast<const QLabel*>(&widget)) EXPECT_LE(m.horizontalAdvance(l->text()), widget.width());
}

class TemplateWindowsQtTest : public test::QtAppTest<> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
};

TEST_F(TemplateWindowsQtTest, EveryCaptionFitsItsControlAndTheWindowIsItsTemplatesSize) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  struct Case {
    const char* window;
    std::function<Ref<Window>()> make;
    int width_du, height_du;
  };
  const Case cases[] = {
      {"SELECTIONWINDOW", built<ui::SELECTIONWINDOW>, 152, 158},
      {"CHOICEWINDOW", built<ui::CHOICEWINDOW>, 154, 119},
      {"SELECTIONWITHSELECTEDWINDOW", built<ui::SELECTIONWITHSELECTEDWINDOW>, 169, 117},
      {"SCROLLBARPROCESS", built<ui::SCROLLBARPROCESS>, 244, 74},
      {"WAITWINDOW", built<ui::WAITWINDOW>, 279, 64},
      {"MULTISCROLLBARWINDOW", [] { return Ref<Window>(ui::MULTISCROLLBARWINDOW::make(nullptr)); }, 245, 110},
      {"TBLISTWINDOW", [] { return Ref<Window>(ui::TBLISTWINDOW::make(nullptr)); }, 25, 17},
      {"CALENDARWINDOW", [] { return Ref<Window>(ui::CALENDARWINDOW::open(nullptr)); }, 164, 109},
  };
  const char* shots = std::getenv("QUIM_SCREEN_DIR");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    Ref<Window> w = c.make();
    ASSERT_TRUE(w->font().has_value());
    EXPECT_EQ(w->size(), gui::dialog_units(*w->font()).size(c.width_du, c.height_du));
    qt::WindowView view{w};
    view.sync();
    EXPECT_EQ(view.widget()->size(), QSize(w->size().width, w->size().height));
    for (const Ref<gui::Control>& ctl : w->controls()) {
      SCOPED_TRACE(ctl->name().name());
      QWidget* widget = view.widget_for(*ctl);
      ASSERT_NE(widget, nullptr);
      expect_caption_fits(*ctl, *widget);
      if (auto* l = qobject_cast<QLabel*>(widget)) EXPECT_LE(QFontMetrics(l->font()).height(), l->height() + 2);
    }
    if (shots) view.widget()->grab().save(QString::fromUtf8(shots) + "/" + c.window + ".png");
    w->DESTROY();
  }
}

// After SHOW lays the pick lists out for their rows, with the search line
// open: every caption still fits and every visible control lies inside the
// window.
TEST_F(TemplateWindowsQtTest, PickListsLaidOutForTheirRowsKeepEveryCaptionWhole) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  rt::Array display, marks;
  for (const char* t : {"ANTACIDS", "BANDAGES", "CAPSULES"}) {
    display.add(rt::Usual(rt::Array{t}));
    marks.add(rt::Usual(rt::Array{rt::Usual(t), rt::Usual(false)}));
  }
  const char* shots = std::getenv("QUIM_SCREEN_DIR");
  int checked = 0;
  auto check = [&](Window& w, const char* name) {
    qt::WindowView view{Ref<Window>(&w)};
    view.sync();
    for (const Ref<gui::Control>& ctl : w.controls()) {
      if (!ctl->visible()) continue;
      SCOPED_TRACE(ctl->name().name());
      QWidget* widget = view.widget_for(*ctl);
      ASSERT_NE(widget, nullptr);
      expect_caption_fits(*ctl, *widget);
      EXPECT_GE(ctl->origin().x, 0);
      EXPECT_GE(ctl->origin().y, 0);
      EXPECT_LE(ctl->origin().x + ctl->size().width, w.size().width);
      EXPECT_LE(ctl->origin().y + ctl->size().height, w.size().height);
      ++checked;
    }
    if (shots) view.widget()->grab().save(QString::fromUtf8(shots) + "/" + name + ".png");
  };
  // Checked as shown, then again with the search line open.
  auto shown_and_searched = [&](auto w, const std::string& name) {
    Window::construct(*w, nullptr);
    host.answer_modal([&](Window& win) {
      check(win, (name + "-shown").c_str());
      w->PBFIND();
      check(win, (name + "-search").c_str());
      win.end_dialog();
      return rt::Usual();
    });
    w->SHOW({}, rt::Usual(display), rt::Usual(marks), "Groups");
  };
  shown_and_searched(make_ref<ui::SELECTIONWINDOW>(), "SELECTIONWINDOW");
  shown_and_searched(make_ref<ui::SELECTIONWITHSELECTEDWINDOW>(), "SELECTIONWITHSELECTEDWINDOW");
  EXPECT_GT(checked, 20);
}

}  // namespace
