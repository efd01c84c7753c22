// The framework's windows drawn with Qt under the offscreen platform: each
// window kind is built through the framework as the program builds it, and
// the widget tree must match the model: one widget of the right kind per
// control, captions and values, geometry flipped from the model's lower-left
// origin, enabled and visible state, masked entries, grid rows drawn.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/text_fit.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "settings/dialogs/oldconst.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "ui/browse/table.h"
#include "ui/controls/calendar.h"
#include "ui/controls/edits.h"
#include "ui/controls/listpicker.h"
#include "ui/dialogs/choicewin.h"
#include "ui/dialogs/inputbox.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/multiprogress.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/passworddlg.h"
#include "ui/dialogs/progresswin.h"
#include "ui/dialogs/selectwin.h"
#include "ui/dialogs/splash.h"
#include "ui/dialogs/waitwin.h"
#include "ui/forms/form.h"
#include "ui/grid/gridcolour.h"
#include "ui/grid_test_support.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dialogwindow.h"
#include "ui/windows/navigation.h"

namespace {

using namespace quim;
using gui::Control;
using gui::ControlKind;
using gui::Driver;
using gui::HostGuard;
using gui::ScriptedHost;
using gui::Window;
using qt::QtHost;
using qt::WindowView;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

const char* qt_class_of(ControlKind k) {
  switch (k) {
    case ControlKind::FixedText: return "QLabel";
    case ControlKind::Edit:
    case ControlKind::ButtonEdit: return "QLineEdit";
    case ControlKind::MultiLineEdit: return "QPlainTextEdit";
    case ControlKind::RichEdit: return "QTextEdit";
    case ControlKind::ComboBox: return "QComboBox";
    case ControlKind::ListBox: return "QListWidget";
    case ControlKind::CheckBox: return "QCheckBox";
    case ControlKind::RadioButton: return "QRadioButton";
    case ControlKind::PushButton: return "QPushButton";
    case ControlKind::RadioGroup:
    case ControlKind::GroupBox: return "QGroupBox";
    case ControlKind::TabControl: return "QTabWidget";
    case ControlKind::TreeView:
    case ControlKind::ListView: return "QTreeWidget";
    case ControlKind::ProgressBar: return "QProgressBar";
    case ControlKind::Grid: return "QWidget";
  }
  return "";
}

QString q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Checks every control of `w` against the widget `v` draws for it; returns
// how many controls were checked.
int expect_matches(WindowView& v, Window& w) {
  v.sync();
  EXPECT_EQ(v.widget()->windowTitle(), q(w.caption()));
  EXPECT_EQ(v.widget()->size(), QSize(w.size().width, w.size().height));
  const int canvas = w.size().height;
  int n = 0;
  for (const Ref<Control>& c : w.controls()) {
    SCOPED_TRACE(c->name().name());
    QWidget* widget = v.widget_for(*c);
    if (widget == nullptr) {
      ADD_FAILURE() << "no widget";
      continue;
    }
    ++n;
    // The grid's widget is a plain QWidget to Qt's type system.
    if (c->kind() == ControlKind::Grid)
      EXPECT_NE(dynamic_cast<qt::GridView*>(widget), nullptr);
    else
      EXPECT_TRUE(widget->inherits(qt_class_of(c->kind()))) << widget->metaObject()->className();
    const gui::Point o = c->origin();
    const gui::Dimension s = c->size();
    EXPECT_EQ(widget->geometry(), QRect(o.x, canvas - o.y - s.height, s.width, s.height));
    EXPECT_EQ(!widget->testAttribute(Qt::WA_Disabled), c->enabled());
    EXPECT_EQ(!widget->isHidden(), c->visible());
    const std::string shown = Driver::shown(c->value());
    if (auto* l = qobject_cast<QLabel*>(widget)) {
      EXPECT_EQ(l->text(), q(c->value().is_nil() ? c->caption() : shown));
    } else if (auto* e = qobject_cast<QLineEdit*>(widget)) {
      EXPECT_EQ(e->text(), q(shown));
      EXPECT_EQ(e->echoMode() == QLineEdit::Password, c->password());
    } else if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
      EXPECT_EQ(b->text(), q(c->caption()));
    } else if (auto* g = qobject_cast<QGroupBox*>(widget)) {
      EXPECT_EQ(g->title(), q(c->caption()));
    } else if (auto* l = qobject_cast<QListWidget*>(widget)) {
      EXPECT_EQ(l->count(), static_cast<int>(c->items().size()));
      EXPECT_EQ(l->currentRow(), c->selection());
    } else if (auto* grid = dynamic_cast<qt::GridView*>(widget)) {
      grid->grab();  // paints
      EXPECT_EQ(grid->painted_rows(), static_cast<int>(grid->grid().rows().size()));
    }
    // A control with a font of its own is drawn in that style and size.
    if (const auto& f = c->font()) {
      const QFont got = widget->font();
      EXPECT_EQ(got.bold(), f->bold);
      EXPECT_EQ(got.italic(), f->italic);
      EXPECT_EQ(got.underline(), f->underline);
      if (f->point_size > 0) EXPECT_EQ(got.pointSize(), f->point_size);
    }
    // A control with colours of its own is given them.
    if (const auto& b = c->background_colour()) {
      EXPECT_EQ(widget->palette().color(QPalette::Window), QColor(b->red, b->green, b->blue));
      EXPECT_EQ(widget->palette().color(QPalette::Base), QColor(b->red, b->green, b->blue));
    }
    if (const auto& t = c->text_colour()) {
      EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(t->red, t->green, t->blue));
    }
    // A text placed across its width by the model is placed so on screen.
    if (c->alignment() != gui::TextAlignment::Default) {
      Qt::Alignment across = Qt::AlignLeft;
      if (c->alignment() == gui::TextAlignment::Right) across = Qt::AlignRight;
      if (c->alignment() == gui::TextAlignment::Centre) across = Qt::AlignHCenter;
      if (auto* l = qobject_cast<QLabel*>(widget))
        EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, across);
      else if (auto* e = qobject_cast<QLineEdit*>(widget))
        EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, across);
    }
  }
  return n;
}

class UiQtTest : public quim::test::QtAppTest<> {
 protected:
  // The framework's classes and its pictures, as the program sets them up.
  static void SetUpTestSuite() { ui::register_framework_classes(); }

  // Answers the next modal window by drawing it and checking the widgets;
  // `then` works it to its end (nothing: it is left to close on its own).
  void check_next_modal(ScriptedHost& host, int* checked, std::function<void(Window&)> then = {}) {
    host.answer_modal([checked, then](Window& w) {
      {
        WindowView view{Ref<Window>(&w)};
        *checked = expect_matches(view, w);
      }
      if (then) then(w);
      return Usual();
    });
  }
};

TEST_F(UiQtTest, DataWindowWithToolbarIsDrawnByTheHostWhenShown) {
  QtHost host;
  HostGuard guard{host};
  auto owner = make_ref<Window>();
  owner->set_geometry({0, 0}, {640, 480});
  auto w = make_ref<ui::TBDATAWINDOW>();
  Window::construct(*w, owner);
  w->set_caption("Items");
  w->set_geometry({10, 10}, {401, 300});
  w->add_control(make_ref<Control>(ControlKind::Edit, "CODE")).set_geometry({10, 250}, {80, 20});
  w->TBTOOLBARADD("&Ok", Symbol("TBOK"));
  w->TBTOOLBARADD("&Cancel", Symbol("TBCANCEL"));
  w->TBTOOLBARADDGAP();
  w->TBTOOLBARADD("&Find", Symbol("TBSEARCH"));
  w->TBTOOLBARSHOW();
  w->SHOW();
  // The model's show reached the host, which drew the window on its own.
  WindowView* view = host.window_view(*w);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->widget()->isVisible());
  EXPECT_EQ(expect_matches(*view, *w), static_cast<int>(w->controls().size()));
  // The row along the bottom: y 2 in the model is 300 - 2 - 20 from the top.
  // "Cancel" takes the room it needs in the font Qt draws it in (more than
  // 45 pixels in the usual faces); the row stays centred around it.
  const int cancel = view->widget_for(*w->TBTOOLBARCONTROL(Symbol("TBCANCEL")))->width();
  EXPECT_EQ(cancel, std::max(45, gui::text_room(*w, *w->TBTOOLBARCONTROL(Symbol("TBCANCEL")))));
  const int x = (401 - 8 - (45 + cancel + 45)) / 2 - 10;
  EXPECT_EQ(view->widget_for(*w->TBTOOLBARCONTROL(Symbol("TBOK")))->geometry(), QRect(x, 278, 45, 20));
  EXPECT_EQ(view->widget_for(*w->TBTOOLBARCONTROL(Symbol("TBCANCEL")))->geometry(), QRect(x + 46, 278, cancel, 20));
  // A change later reaches the widgets.
  w->TBTOOLBARCONTROL(Symbol("TBSEARCH"))->set_enabled(false);
  EXPECT_FALSE(view->widget_for(*w->TBTOOLBARCONTROL(Symbol("TBSEARCH")))->isEnabled());
  w->DESTROY();
  owner->DESTROY();
}

// What the program switches off on a window's frame is drawn so: no
// border and caption (a compact form over its list), no close box (the
// settings dialog on first set-up), run modally as a dialog.
TEST_F(UiQtTest, FramesDropWhatTheModelSwitchesOff) {
  ScriptedHost host;
  HostGuard guard{host};
  struct Case {
    const char* what;
    std::function<Ref<Window>()> make;
    bool frameless, close_box;
  };
  auto data_window = [] {
    auto w = make_ref<ui::TBDATAWINDOW>();
    Window::construct(*w, make_ref<Window>());
    return w;
  };
  auto dialog = [] {
    auto w = make_ref<ui::TBDIALOGWINDOW>();
    Window::construct(*w, nullptr);
    return w;
  };
  const std::vector<Case> cases = {
      {"an ordinary window", [&] { return Ref<Window>(data_window()); }, false, true},
      {"a window without system menu", [&] {
         auto w = data_window();
         w->ENABLESYSTEMMENU(false);
         return Ref<Window>(w);
       }, false, false},
      {"a window without border", [&] {
         auto w = data_window();
         w->ENABLESYSTEMMENU(false);
         w->ENABLEBORDER(0);
         return Ref<Window>(w);
       }, true, false},
      {"a dialog", [&] { return Ref<Window>(dialog()); }, false, true},
      {"a dialog without system menu", [&] {
         auto w = dialog();
         ui::ENABLESYSTEMMENU(*w, false);
         return Ref<Window>(w);
       }, false, false},
      {"a dialog without border", [&] {
         auto w = dialog();
         ui::ENABLEBORDER(*w, 0);
         return Ref<Window>(w);
       }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Ref<Window> w = c.make();
    WindowView view{w};
    const Qt::WindowFlags f = view.widget()->windowFlags();
    EXPECT_EQ(f.testFlag(Qt::FramelessWindowHint), c.frameless);
    if (!c.frameless) {
      const bool customised = f.testFlag(Qt::CustomizeWindowHint);
      EXPECT_EQ(!customised || f.testFlag(Qt::WindowCloseButtonHint), c.close_box);
    }
    // A switch after the window is drawn reaches it too.
    w->set_frame_style(gui::FrameStyle{false, false});
    EXPECT_TRUE(view.widget()->windowFlags().testFlag(Qt::FramelessWindowHint));
    w->DESTROY();
  }
}

// A dialog of its own keeps the size the program gives it, so the window
// manager draws no sizing handle under its buttons; when the program
// resizes it, the size follows. An ordinary window stays resizable.
TEST_F(UiQtTest, ADialogKeepsItsSizeAndAWindowMayBeResized) {
  ScriptedHost host;
  HostGuard guard{host};
  auto d = make_ref<ui::TBDIALOGWINDOW>();
  Window::construct(*d, nullptr);
  d->set_geometry({0, 0}, {270, 76});
  {
    WindowView view{Ref<Window>(d.get())};
    QWidget* w = view.widget();
    EXPECT_EQ(w->minimumSize(), QSize(270, 76));
    EXPECT_EQ(w->maximumSize(), QSize(270, 76));
    d->set_geometry({0, 0}, {340, 90});
    view.sync();
    EXPECT_EQ(w->size(), QSize(340, 90));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
  }
  d->DESTROY();

  auto owner = make_ref<Window>();
  auto data = make_ref<ui::TBDATAWINDOW>();
  Window::construct(*data, owner);
  data->set_geometry({0, 0}, {400, 300});
  {
    WindowView view{Ref<Window>(data.get())};
    EXPECT_NE(view.widget()->minimumSize(), view.widget()->maximumSize());
  }
  data->DESTROY();
  owner->DESTROY();
}

TEST_F(UiQtTest, DataWindowWithoutARowShowsCancelAsAPicture) {
  QtHost host;
  HostGuard guard{host};
  auto w = make_ref<ui::TBDATAWINDOW>();
  Window::construct(*w, make_ref<Window>());
  w->set_geometry({0, 0}, {401, 300});
  w->TBTBHEIGHT = 0;
  w->TBTOOLBARADD("&Cancel", Symbol("TBCANCEL"));
  w->TBTOOLBARSHOW();
  w->SHOW();
  WindowView* view = host.window_view(*w);
  ASSERT_NE(view, nullptr);
  expect_matches(*view, *w);
  auto* b = qobject_cast<QAbstractButton*>(view->widget_for(*w->TBTOOLBARCONTROL(Symbol("TBCANCEL"))));
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->icon().isNull());
  w->DESTROY();
}

TEST_F(UiQtTest, ParameterWindow) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = make_ref<ui::PARAMETERWINDOW>();
  Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "From Date", 15, Symbol("IDATE"), 10, "01/04/2015");
  w->ADDPARAM(2, 2, "To Date", 15, Symbol("LDATE"), 10, "31/03/2016");
  // The bold dialog font on the captions and buttons.
  ASSERT_TRUE(w->DRAWPARAM("Period", {}, {}, {}, {}, {}, Usual(true)));
  int checked = 0;
  check_next_modal(host, &checked, [](Window& win) { win.end_dialog(); });
  w->SHOW({});
  EXPECT_GE(checked, 5);  // two captions, two fields, the buttons
}

// Measured in the real fonts: captions given too few columns, in the bold
// dialog font, are drawn whole.
TEST_F(UiQtTest, ParameterWindowCaptionsAreNeverCut) {
  QtHost host;
  HostGuard guard{host};
  auto w = make_ref<ui::PARAMETERWINDOW>();
  Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "Name of the account holder", 8, Symbol("MNAME"), 10);
  w->ADDPARAM(2, 2, "Case Sensitive ", 12, Symbol("LSENSITIVE"), 1, Usual(false), {}, Symbol("TBCHECKBOX"));
  w->ADDPARAM(2, 18, "Search from the First", 12, Symbol("LGOTOP"), 1, Usual(true), {}, Symbol("TBCHECKBOX"));
  ASSERT_TRUE(w->DRAWPARAM("Search", {}, {}, {}, {}, {}, Usual(true)));
  WindowView v(w);
  expect_matches(v, *w);
  QStyle* style = v.widget()->style();
  const int box = style->pixelMetric(QStyle::PM_IndicatorWidth) + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
  int texts = 0;
  for (const Ref<Control>& c : w->controls()) {
    SCOPED_TRACE(c->name().name());
    QWidget* widget = v.widget_for(*c);
    ASSERT_NE(widget, nullptr);
    EXPECT_GT(widget->width(), 0);
    EXPECT_GT(widget->height(), 0);
    EXPECT_LE(widget->geometry().right(), v.widget()->width());
    const QFontMetrics m(widget->font());
    if (auto* l = qobject_cast<QLabel*>(widget)) {
      EXPECT_GE(l->width(), m.horizontalAdvance(l->text()));
      ++texts;
    } else if (auto* b = qobject_cast<QCheckBox*>(widget)) {
      EXPECT_GE(b->width(), m.horizontalAdvance(b->text().trimmed()) + box);
      ++texts;
    }
  }
  EXPECT_EQ(texts, 3);
  w->DESTROY();
}

void selection_rows(Array& display, Array& marks) {
  for (const char* t : {"Mumbai", "Pune", "Nagpur"}) {
    display.add(Usual(Array{t}));
    marks.add(Usual(Array{Usual(static_cast<long>(marks.size() + 1)), Usual(false), Usual(t)}));
  }
}

TEST_F(UiQtTest, SelectionWindow) {
  ScriptedHost host;
  HostGuard guard{host};
  Array display, marks;
  selection_rows(display, marks);
  auto w = make_ref<ui::SELECTIONWINDOW>();
  Window::construct(*w, nullptr);
  int checked = 0;
  check_next_modal(host, &checked, [](Window& win) { win.end_dialog(); });
  w->SHOW({}, Usual(display), Usual(marks), "Pick");
  EXPECT_GT(checked, 0);
}

TEST_F(UiQtTest, ChoiceWindow) {
  ScriptedHost host;
  HostGuard guard{host};
  Array rows;
  for (const char* t : {"one", "two", "three"}) rows.add(Usual(Array{t}));
  auto w = make_ref<ui::CHOICEWINDOW>();
  Window::construct(*w, nullptr);
  ASSERT_TRUE(w->USEARRAY(Usual(rows), "Choose", {}, {}, 10));
  int checked = 0;
  check_next_modal(host, &checked, [](Window& win) { win.end_dialog(); });
  w->SHOW({});
  EXPECT_GT(checked, 0);
}

// A list of single texts paints them in a fixed-pitch face so that they
// line up; a list of whole rows keeps the grid's font.
TEST_F(UiQtTest, ChoiceListOfSingleTextsPaintsFixedPitch) {
  ScriptedHost host;
  HostGuard guard{host};
  const Array texts{Usual(Array{"iiii"}), Usual(Array{"MMMM"})};
  const Array rows{Usual(Array{"iiii", 1}), Usual(Array{"MMMM", 2})};
  for (const Array* items : {&texts, &rows}) {
    const bool single = items == &texts;
    SCOPED_TRACE(single ? "single texts" : "whole rows");
    auto w = make_ref<ui::CHOICEWINDOW>();
    Window::construct(*w, nullptr);
    ASSERT_TRUE(w->USEARRAY(Usual(*items), "Choose", {}, {}, 10));
    QFont painted;
    host.answer_modal([&](Window& win) {
      WindowView view{Ref<Window>(&win)};
      expect_matches(view, win);
      auto* drawn = dynamic_cast<qt::GridView*>(view.widget_for(w->list()));
      if (drawn) {
        drawn->grab();
        painted = drawn->painted_font(1);
      }
      win.end_dialog();
      return Usual();
    });
    w->SHOW({});
    // Fixed pitch is told by equal advances: a monospaced face need not
    // call itself fixed-pitch.
    const QFontMetrics m(painted);
    EXPECT_EQ(m.horizontalAdvance("iiii") == m.horizontalAdvance("MMMM"), single);
    if (single) EXPECT_EQ(painted.pointSize(), 8);
  }
}

TEST_F(UiQtTest, ProgressWindowIsDrawnModelessAndFollowsTheRun) {
  QtHost host;
  HostGuard guard{host};
  auto owner = make_ref<ui::TBDATAWINDOW>();
  Window::construct(*owner, nullptr);
  auto w = make_ref<ui::SCROLLBARPROCESS>();
  Window::construct(*w, owner);
  w->CAPTION("Exporting");
  w->SHOW({}, {});
  WindowView* view = host.window_view(*w);
  ASSERT_NE(view, nullptr);
  expect_matches(*view, *w);
  // OK stays disabled until the caller says the run is finished.
  Control& ok = w->control_or_throw(Symbol("OK"));
  EXPECT_EQ(view->widget_for(ok)->isEnabled(), ok.enabled());
  w->DESTROY();
  owner->DESTROY();
}

TEST_F(UiQtTest, WaitWindowIsDrawnModeless) {
  QtHost host;
  HostGuard guard{host};
  auto w = make_ref<ui::WAITWINDOW>();
  Window::construct(*w, nullptr);
  w->SHOW();
  WindowView* view = host.window_view(*w);
  ASSERT_NE(view, nullptr);
  expect_matches(*view, *w);
  w->MESSAGE1("Generating records");
  expect_matches(*view, *w);
  w->DESTROY();
}

TEST_F(UiQtTest, MultiBarProgressAndSplashDrawTheirCentredLines) {
  ScriptedHost host;
  HostGuard guard{host};
  const Ref<Window> windows[] = {ui::MULTISCROLLBARWINDOW::make(nullptr), ui::SPLASHSCREEN::make(nullptr)};
  for (const Ref<Window>& w : windows) {
    SCOPED_TRACE(w->class_name().name());
    WindowView view{w};
    EXPECT_EQ(expect_matches(view, *w), static_cast<int>(w->controls().size()));
    w->DESTROY();
  }
}

TEST_F(UiQtTest, PasswordDialogMasksTheEntry) {
  ScriptedHost host;
  HostGuard guard{host};
  auto d = make_ref<ui::PASSWORDDIALOG>();
  Window::construct(*d, nullptr);
  d->set_passwords("secret", "other");
  host.answer_modal([](Window& win) {
    WindowView view{Ref<Window>(&win)};
    expect_matches(view, win);
    Driver(win).type("MPASSWORD", "secret");
    view.sync();
    auto* e = qobject_cast<QLineEdit*>(view.widget_for(win.control_or_throw(Symbol("MPASSWORD"))));
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    EXPECT_EQ(e->displayText(), QString(6, QChar(static_cast<char16_t>(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter)))));
    Driver(win).click("OK");
    return Usual();
  });
  EXPECT_TRUE(d->SHOW(Usual()));
}

TEST_F(UiQtTest, MessageBox) {
  ScriptedHost host;
  HostGuard guard{host};
  auto b = ui::TBINFOBOX::make(nullptr, Usual("Error"), Usual("Hello"));
  int checked = 0;
  check_next_modal(host, &checked, [](Window& win) { Driver(win).click("PBYES"); });
  EXPECT_TRUE(b->SHOWMODAL());
  EXPECT_GT(checked, 0);
}

TEST_F(UiQtTest, InputBox) {
  ScriptedHost host;
  HostGuard guard{host};
  auto box = ui::INPUTBOX::make(nullptr);
  int checked = 0;
  check_next_modal(host, &checked, [](Window& win) { Driver(win).type("CONTROL", "12").click("PBOK"); });
  const Usual v =
      box->SHOWMODAL("Page No", make_ref<data::FIELDSPEC>(data::make_label(Symbol("VALUE"), "Value"), "N", 5, 0));
  EXPECT_EQ(v.as_long(), 12);
  EXPECT_GT(checked, 0);
}

TEST_F(UiQtTest, ListPickerWindow) {
  ScriptedHost host;
  HostGuard guard{host};
  auto owner = make_ref<Window>();
  Window::construct(*owner, nullptr);
  owner->set_geometry({0, 0}, {600, 400});
  Control& field = owner->add_control(make_ref<Control>(ControlKind::Edit, "MTYPE"));
  field.set_geometry({100, 200}, {120, 21});
  field.set_value(Usual("CHALLAN"));
  auto w = ui::TBLISTWINDOW::make(owner);
  int checked = 0;
  int shown_lines = 0;
  check_next_modal(host, &checked, [&shown_lines](Window& win) {
    WindowView view{Ref<Window>(&win)};
    auto* list = qobject_cast<QListWidget*>(view.widget_for(win.control_or_throw(Symbol("CHOICELIST"))));
    if (list) shown_lines = list->count();
    win.end_dialog();
  });
  w->SHOWMODAL(Array{"INVOICE", "CHALLAN", "VAT INVOICE"}, std::nullopt, field);
  EXPECT_GT(checked, 0);
  EXPECT_EQ(shown_lines, 3);
  owner->DESTROY();
}

TEST_F(UiQtTest, ControlsPaintTheirOwnColoursUntilTheyAreTakenAway) {
  ScriptedHost host;
  HostGuard guard{host};
  Ref<ui::SPLASHSCREEN> w = ui::SPLASHSCREEN::make(nullptr);
  auto edit = make_ref<Control>(ControlKind::Edit, "EDIT");
  edit->set_geometry({10, 10}, {120, 24});
  w->add_control(edit);
  WindowView view{w};
  auto* text = qobject_cast<QLabel*>(view.widget_for(*w->SPLASHTEXT));
  auto* line = qobject_cast<QLineEdit*>(view.widget_for(*edit));
  ASSERT_TRUE(text && line);
  const QColor cyan(0, 255, 255);
  // A corner of the band under the picture, clear of the centred text, as
  // the whole window paints it.
  const QPoint corner = text->geometry().topLeft() + QPoint(2, 2);
  EXPECT_EQ(view.widget()->grab().toImage().pixelColor(corner), cyan);
  EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(64, 0, 64));
  // An edit fills its entry area (the focus colour, for one).
  const QColor grey(214, 214, 214);
  const QPoint inside(line->width() / 2, line->height() / 2);
  EXPECT_NE(line->grab().toImage().pixelColor(inside), grey);
  edit->set_background_colour(gui::Colour{214, 214, 214});
  EXPECT_EQ(line->grab().toImage().pixelColor(inside), grey);
  edit->set_background_colour(std::nullopt);
  EXPECT_NE(line->grab().toImage().pixelColor(inside), grey);
  // Taken away, the text draws as the window around it does again.
  w->SPLASHTEXT->set_background_colour(std::nullopt);
  w->SPLASHTEXT->set_text_colour(std::nullopt);
  EXPECT_NE(view.widget()->grab().toImage().pixelColor(corner), cyan);
  EXPECT_EQ(text->palette().color(QPalette::WindowText), view.widget()->palette().color(QPalette::WindowText));
  EXPECT_FALSE(text->autoFillBackground());
  w->DESTROY();
}

TEST_F(UiQtTest, FixedTextsDrawTheirOwnFontAndAlignment) {
  ScriptedHost host;
  HostGuard guard{host};
  // The old-constants difference window: bold underlined headings, rows in
  // a fixed-pitch face (none of those Windows faces is on this machine).
  Ref<Window> w = ui::make_difference_window(nullptr, {{"Use Batch No.", "T", "F"}});
  WindowView view{w};
  EXPECT_EQ(expect_matches(view, *w), static_cast<int>(w->controls().size()));
  auto* heading = qobject_cast<QLabel*>(view.widget_for(w->control_or_throw(Symbol("HEADING1"))));
  auto* row = qobject_cast<QLabel*>(view.widget_for(w->control_or_throw(Symbol("Diff11"))));
  ASSERT_TRUE(heading && row);
  EXPECT_TRUE(heading->font().bold());
  EXPECT_TRUE(heading->font().underline());
  const auto monospaced = [](const QFont& f) {
    const QFontMetrics m(f);
    return m.horizontalAdvance("iiii") == m.horizontalAdvance("MMMM");
  };
  EXPECT_FALSE(monospaced(heading->font()));
  EXPECT_FALSE(row->font().bold());
  EXPECT_TRUE(monospaced(row->font()));
  // Centred and back; a font taken away gives the window's own again.
  Control& text = w->control_or_throw(Symbol("Diff12"));
  auto* label = qobject_cast<QLabel*>(view.widget_for(text));
  text.set_alignment(gui::TextAlignment::Centre);
  EXPECT_TRUE(label->alignment() & Qt::AlignHCenter);
  text.set_alignment(gui::TextAlignment::Right);
  EXPECT_TRUE(label->alignment() & Qt::AlignRight);
  w->control_or_throw(Symbol("HEADING1")).set_font(std::nullopt);
  EXPECT_FALSE(heading->font().bold());
  EXPECT_FALSE(heading->font().underline());
  EXPECT_EQ(heading->font(), view.widget()->font());
  w->DESTROY();
}

// ---- the entry form over a small table ------------------------------------

rt::Date ymd(int y, int m, int d) { return rt::Date::from_ymd(y, m, d); }

// The company's dates, as far as the form asks them.
class FormGlobals final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("FORMGLOBALS")
            .access("LOCKDATE", [](rt::Object&) { return Usual(ymd(2024, 6, 30)); })
            .access("STARTFY", [](rt::Object&) { return Usual(ymd(2024, 4, 1)); })
            .access("ENDFY", [](rt::Object&) { return Usual(ymd(2025, 3, 31)); })
            .access("SUPERUSER", [](rt::Object&) { return Usual(false); })
            .access("ALLOWALL", [](rt::Object&) { return Usual(false); })
            .access("CUSERCODE", [](rt::Object&) { return Usual("OPER"); })
            .access("CURRENTDATE", [](rt::Object&) { return Usual(ymd(2024, 7, 15)); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

class QTFORMTABLE final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<QTFORMTABLE>("QTFORMTABLE");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    return Array{Usual(Array{Symbol("CODE"), "CODE", spec(make_ref<data::CHARACTER6>()), "Code"}),
                 Usual(Array{Symbol("NAME"), "NAME", spec(make_ref<data::CHARACTER20>()), "Name"}),
                 Usual(Array{Symbol("EDATE"), "EDATE", spec(make_ref<data::DATEFS>()), "Date"})};
  }
  Array INDEXLIST() const override {
    Array tag{"QF_CD", true, true, "CODE", "", data::key_block("CODE")};
    return Array{Usual(Array{"QTFORMTABLE.CDX", "", Usual(Array{Usual(tag)})})};
  }
};

// A form of a caption, three fields and a button, laid out as a template
// would place them.
class QTFORM final : public ui::TBFORM {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("QTFORM", &ui::TBFORM::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    auto put = [&](Ref<Control> c, gui::Point at, gui::Dimension size) {
      c->set_geometry(at, size);
      add_control(std::move(c));
    };
    put(make_ref<Control>(ControlKind::FixedText, "SC_CODE", "Code"), {8, 160}, {60, 18});
    auto edit = [](const char* name, Ref<data::FIELDSPEC> s) {
      auto e = make_ref<ui::TBSINGLELINEEDIT>(name);
      e->FIELDSPEC(std::move(s));
      return Ref<Control>(e.get());
    };
    put(edit("CODE", make_ref<data::CHARACTER6>()), {80, 160}, {60, 20});
    put(edit("NAME", make_ref<data::CHARACTER20>()), {80, 130}, {160, 20});
    put(edit("EDATE", make_ref<data::DATEFS>()), {80, 100}, {80, 20});
    put(make_ref<Control>(ControlKind::PushButton, "TBOK", "&Ok"), {80, 10}, {60, 24});
  }
  void TBINIT() override {
    for (const char* f : {"CODE", "NAME"}) control(Symbol(f))->set_value(Usual(""));
    control(Symbol("EDATE"))->set_value(Usual(rt::Date()));
  }
  void TBREAD() override {
    for (const char* f : {"CODE", "NAME", "EDATE"}) control(Symbol(f))->set_value(SERVER()->FIELDGET(Usual(f)));
  }
};

// The form's table in a folder of its own, with one record, and the
// company's dates; the folder and the dates go with it.
struct FormTable {
  explicit FormTable(const char* folder) : dir{folder} {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    settings::set_globalconst(Ref<rt::Object>(make_ref<FormGlobals>()));
  }
  ~FormTable() {
    settings::set_globalconst({});
    data::server_services().lock_pause = nullptr;
  }
  // Creates the table with one record of `fields`, and notes its number.
  void create(std::initializer_list<std::pair<const char*, Usual>> fields) {
    {
      data::InitArgs closed;
      closed.open_mode = Usual(false);
      auto t = data::open_table<QTFORMTABLE>(closed);
      ASSERT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));
    }
    auto t = data::open_table<QTFORMTABLE>();
    ASSERT_TRUE(t->APPEND());
    for (const auto& [field, value] : fields) t->FIELDPUT(Usual(field), value);
    t->COMMITANDUNLOCK();
    rec = t->RECNO();
  }
  // The form over the table, on the record, to modify it.
  Ref<QTFORM> open_form() {
    owner = make_ref<Window>();
    owner->set_geometry({0, 0}, {800, 600});
    server = data::open_table<QTFORMTABLE>();
    auto form = make_ref<QTFORM>();
    form->set_geometry({0, 0}, {300, 200});
    ui::TBFORM::construct(*form, owner, Usual(), server, Usual());
    form->TBDISPLAY(false, false, rec, false);
    return form;
  }

  quim::test::TempDir dir;
  rt::SettingGuard<std::string> dir_guard{&rt::RunSettings::default_dir, dir.path() + "/"};
  std::int64_t rec = 0;
  Ref<Window> owner;
  Ref<QTFORMTABLE> server;
};

TEST_F(UiQtTest, EntryFormIsDrawnAsItsModelAndFollowsIt) {
  ScriptedHost host;
  HostGuard guard{host};
  FormTable table{"qtform"};
  ASSERT_NO_FATAL_FAILURE(
      table.create({{"CODE", Usual("M1")}, {"NAME", Usual("Paracetamol")}, {"EDATE", Usual(ymd(2024, 8, 1))}}));
  auto form = table.open_form();
  {
    WindowView view{Ref<Window>(form.get())};
    EXPECT_EQ(expect_matches(view, *form), static_cast<int>(form->controls().size()));
    auto* name = qobject_cast<QLineEdit*>(view.widget_for(*form->control(Symbol("NAME"))));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().trimmed(), "Paracetamol");
    // The view follows the model, and typing reaches the model.
    form->control(Symbol("CODE"))->set_enabled(false);
    form->control(Symbol("NAME"))->set_value(Usual("Aspirin"));
    name->setFocus();
    name->selectAll();
    name->insert("Ibuprofen");
    EXPECT_EQ(form->control(Symbol("NAME"))->value().str(), "Ibuprofen");
    expect_matches(view, *form);
  }
  form->DESTROY();
  table.server->CLOSE();
}

TEST_F(UiQtTest, EscOnTheEntryFormAsksQuitOnceAndEscInTheBoxQuits) {
  QtHost host;
  HostGuard guard{host};
  FormTable table{"qtquit"};
  ASSERT_NO_FATAL_FAILURE(table.create({{"CODE", Usual("M1")}}));
  auto form = table.open_form();
  WindowView* view = host.window_view(*form);
  ASSERT_NE(view, nullptr);
  QWidget* name = view->widget_for(*form->control(Symbol("NAME")));
  form->set_focus(form->control(Symbol("NAME")));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 2000));
  // Each box that comes up is answered with Esc, pressed in the box and
  // released wherever the keyboard is once the box has gone.
  QStringList asked;
  QTimer boxes;
  QObject::connect(&boxes, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    asked << box->text();
    // Pressed in the box itself: under load the keyboard may not have
    // reached it yet, and a press elsewhere would leave it up for good.
    QTest::keyPress(box->focusWidget() ? box->focusWidget() : static_cast<QWidget*>(box), Qt::Key_Escape);
    QTimer::singleShot(0, [] {
      if (QWidget* now = QApplication::focusWidget()) QTest::keyRelease(now, Qt::Key_Escape);
    });
  });
  boxes.start(5);
  QTest::keyPress(name, Qt::Key_Escape);
  QTest::keyRelease(name, Qt::Key_Escape);
  QTest::qWaitFor([&] { return !form->visible(); }, 5000);
  QTest::qWait(150);
  boxes.stop();
  // Asked once; Esc in the box answers Yes, so the entry is given up.
  EXPECT_EQ(asked, QStringList{"Quit"});
  EXPECT_FALSE(form->visible());
  form->DESTROY();
  table.server->CLOSE();
}

TEST_F(UiQtTest, CalendarWindowIsDrawnModeless) {
  QtHost host;
  HostGuard guard{host};
  auto owner = make_ref<Window>();
  owner->set_geometry({0, 0}, {640, 480});
  ui::register_calendar_classes();
  Ref<ui::CALENDARWINDOW> w = ui::CALENDARWINDOW::open(owner);
  ASSERT_TRUE(w);
  EXPECT_EQ(host.window_view(*w), nullptr);  // nothing drawn before it is shown
  w->SHOW();
  WindowView* view = host.window_view(*w);
  ASSERT_NE(view, nullptr);
  expect_matches(*view, *w);
  w->DESTROY();
  owner->DESTROY();
}

class UiQtGridTest : public quim::test::QtAppTest<ui::testing::GridFixture> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  // The first item's name as the table stores it.
  std::string stored_name() {
    auto t = open_items();
    t->GOTOP();
    return ui::testing::trimmed(t->FIELDGET(Usual("NAME")).str());
  }
};

TEST_F(UiQtGridTest, BrowseTable) {
  fill_items(40);
  auto l = make_ref<ui::testing::ItemList>();
  ui::TBTABLE::construct(*l, window_, Usual(), {}, Usual());
  l->SHOW();
  {
    WindowView view{Ref<Window>(l.get())};
    EXPECT_EQ(expect_matches(view, *l), static_cast<int>(l->controls().size()));
    auto* drawn = dynamic_cast<qt::GridView*>(view.widget_for(*l->ODCBROWSER));
    ASSERT_NE(drawn, nullptr);
    EXPECT_GT(drawn->painted_rows(), 0);
    EXPECT_LT(drawn->painted_rows(), 40);
    // The grid and its vertical scroll bar lie inside the window's client
    // area, as set up and after the user widens and heightens the window.
    for (const QSize grown : {QSize(0, 0), QSize(120, 80)}) {
      SCOPED_TRACE(grown.width());
      if (!grown.isEmpty()) {
        l->resize({l->size().width + grown.width(), l->size().height + grown.height()});
        view.sync();
      }
      const QRect client = view.widget()->rect();
      EXPECT_TRUE(client.contains(drawn->geometry())) << drawn->geometry().x() << "," << drawn->geometry().y() << " "
                                                      << drawn->width() << "x" << drawn->height() << " in "
                                                      << client.width() << "x" << client.height();
      ASSERT_NE(drawn->scroll_bar(), nullptr);
      EXPECT_TRUE(drawn->scroll_bar()->isVisible());
      const QRect bar(drawn->scroll_bar()->mapTo(view.widget(), QPoint(0, 0)), drawn->scroll_bar()->size());
      EXPECT_TRUE(client.contains(bar));
    }
  }
  l->ODCBROWSER->USEWITHFS(nullptr);
  l->DESTROY();
}

TEST_F(UiQtGridTest, F2OpensALineEditOverTheCellAndEnterWritesTheRecord) {
  fill_items(5);
  auto l = make_ref<ui::testing::ItemList>();
  l->name_editable = true;
  ui::TBTABLE::construct(*l, window_, Usual(), {}, Usual());
  l->SHOW();
  {
    WindowView view{Ref<Window>(l.get())};
    auto* drawn = dynamic_cast<qt::GridView*>(view.widget_for(*l->ODCBROWSER));
    ASSERT_NE(drawn, nullptr);
    drawn->resize(drawn->size());
    auto press = [](QWidget* to, int key, const QString& text = {}, bool release_too = true) {
      QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
      QApplication::sendEvent(to, &down);
      if (!release_too) return;
      QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
      QApplication::sendEvent(to, &up);
    };
    l->ODCBROWSER->go_top();
    l->ODCBROWSER->set_current_column(2);
    EXPECT_TRUE(drawn->cell_editor() == nullptr || drawn->cell_editor()->isHidden());

    press(drawn, Qt::Key_F2);
    QLineEdit* editor = drawn->cell_editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_FALSE(editor->isHidden());
    EXPECT_TRUE(l->cell_edit().active);
    EXPECT_EQ(editor->text(), QString("ITEM 1"));
    EXPECT_EQ(editor->maxLength(), 20);
    // Over the current row's name cell.
    const auto [row, col] = drawn->cell_at(editor->geometry().center());
    EXPECT_EQ(row, l->ODCBROWSER->current_row());
    EXPECT_EQ(col, 2);

    // Typing goes to the editor, not to the list's typed search.
    editor->selectAll();
    for (QChar ch : QString("Renamed")) press(editor, ch.toUpper().unicode(), QString(ch));
    EXPECT_EQ(editor->text(), QString("Renamed"));
    EXPECT_EQ(stored_name(), "ITEM 1");
    press(editor, Qt::Key_Return, "\r", false);
    press(drawn, Qt::Key_Return, "\r", false);  // the release reaches the grid
    EXPECT_TRUE(editor->isHidden());
    EXPECT_FALSE(l->cell_edit().active);
    EXPECT_EQ(stored_name(), "Renamed");

    // Escape abandons an edit; its release does not close the list.
    press(drawn, Qt::Key_F2);
    ASSERT_FALSE(editor->isHidden());
    press(editor, Qt::Key_X, "x");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &esc);
    QKeyEvent esc_up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(drawn, &esc_up);
    EXPECT_TRUE(editor->isHidden());
    EXPECT_FALSE(l->cell_edit().active);
    EXPECT_FALSE(l->destroyed());
    EXPECT_EQ(stored_name(), "Renamed");

    // Down offers the text and then moves to the next row as it would
    // without an editor.
    const int first = l->ODCBROWSER->current_row();
    press(drawn, Qt::Key_F2);
    ASSERT_FALSE(editor->isHidden());
    editor->selectAll();
    press(editor, Qt::Key_Z, "Z");
    press(editor, Qt::Key_Down);
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(stored_name(), "Z");
    EXPECT_EQ(l->ODCBROWSER->current_row(), first + 1);
  }
  l->ODCBROWSER->USEWITHFS(nullptr);
  l->DESTROY();
}

TEST_F(UiQtGridTest, AColumnWithAValueListIsEditedThroughADropDownList) {
  fill_items(5);
  auto l = make_ref<ui::testing::ItemList>();
  l->name_editable = true;
  ui::TBTABLE::construct(*l, window_, Usual(), {}, Usual());
  ASSERT_NE(l->ODCBROWSER->GETOPENCOLUMN(2), nullptr);
  l->ODCBROWSER->GETOPENCOLUMN(2)->set_value_list({"", "ALPHA", "BETA", "ITEM 1"});
  l->SHOW();
  {
    WindowView view{Ref<Window>(l.get())};
    auto* drawn = dynamic_cast<qt::GridView*>(view.widget_for(*l->ODCBROWSER));
    ASSERT_NE(drawn, nullptr);
    drawn->resize(drawn->size());
    auto press = [](QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
      QKeyEvent down(QEvent::KeyPress, key, mods);
      QApplication::sendEvent(to, &down);
      QKeyEvent up(QEvent::KeyRelease, key, mods);
      QApplication::sendEvent(to, &up);
    };
    l->ODCBROWSER->go_top();
    l->ODCBROWSER->set_current_column(2);
    press(drawn, Qt::Key_F2);
    QComboBox* box = drawn->cell_choices();
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(box->isHidden());
    EXPECT_TRUE(drawn->cell_editor() == nullptr || drawn->cell_editor()->isHidden());
    // The list's entries, the cell's own chosen; over the current cell.
    QStringList entries;
    for (int i = 0; i < box->count(); ++i) entries << box->itemText(i);
    EXPECT_EQ(entries, (QStringList{"", "ALPHA", "BETA", "ITEM 1"}));
    EXPECT_EQ(box->currentText(), QString("ITEM 1"));
    EXPECT_EQ(drawn->cell_at(box->geometry().center()), std::make_pair(l->ODCBROWSER->current_row(), 2));

    // Up moves through the entries and writes nothing; Enter takes the entry.
    press(box, Qt::Key_Up);
    press(box, Qt::Key_Up);
    EXPECT_EQ(box->currentText(), QString("ALPHA"));
    EXPECT_TRUE(l->cell_edit().active);
    EXPECT_EQ(stored_name(), "ITEM 1");
    press(box, Qt::Key_Return);
    EXPECT_TRUE(box->isHidden());
    EXPECT_FALSE(l->cell_edit().active);
    EXPECT_EQ(stored_name(), "ALPHA");

    // Escape abandons the choice.
    press(drawn, Qt::Key_F2);
    ASSERT_FALSE(box->isHidden());
    EXPECT_EQ(box->currentText(), QString("ALPHA"));
    press(box, Qt::Key_Down);
    press(box, Qt::Key_Escape);
    EXPECT_TRUE(box->isHidden());
    EXPECT_FALSE(l->destroyed());
    EXPECT_EQ(stored_name(), "ALPHA");

    // Tab takes it and goes on to the grid.
    press(drawn, Qt::Key_F2);
    press(box, Qt::Key_Down);
    press(box, Qt::Key_Tab);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(stored_name(), "BETA");

    // A pick in the opened list takes the entry at once.
    press(drawn, Qt::Key_F2);
    ASSERT_FALSE(box->isHidden());
    box->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->view()->isVisible(); }, 2000));
    const QModelIndex alpha = box->model()->index(1, 0);
    QTest::mouseClick(box->view()->viewport(), Qt::LeftButton, {}, box->view()->visualRect(alpha).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l->cell_edit().active; }, 2000));
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(stored_name(), "ALPHA");
  }
  l->ODCBROWSER->USEWITHFS(nullptr);
  l->DESTROY();
}

TEST_F(UiQtGridTest, GridBrowserDrawsOnlyTheRowsTheModelHolds) {
  fill_items(60);
  auto t = open_items();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {},
               Array{Usual(Array{"Code", Symbol("CODE"), 10}), Usual(Array{"Name", Symbol("NAME"), 20})});
  window_->SHOW();
  WindowView view{Ref<Window>(window_.get())};
  expect_matches(view, *window_);
  auto* drawn = dynamic_cast<qt::GridView*>(view.widget_for(*g));
  ASSERT_NE(drawn, nullptr);
  const auto rows = g->rows().size();
  EXPECT_GT(rows, 0u);
  EXPECT_LT(rows, 60u);  // a page, never the table
  EXPECT_EQ(drawn->painted_rows(), static_cast<int>(rows));
  g->page_down();
  view.sync();
  drawn->grab();
  EXPECT_EQ(drawn->painted_rows(), static_cast<int>(g->rows().size()));
  g->USEWITHFS(nullptr);
}

TEST_F(UiQtGridTest, ColourConditionsPaintTheirCells) {
  struct Case {
    Usual given;
    QColor drawn;
  } cases[] = {{Usual(0x0000FFL), QColor(255, 0, 0)}, {Usual(0xFF0000L), QColor(0, 0, 255)},
               {Usual("green"), QColor(0, 128, 0)}, {Usual(), QColor()}, {Usual(true), QColor()}};
  for (const Case& c : cases) EXPECT_EQ(qt::GridView::colour_of(c.given), c.drawn) << c.given.str();

  fill_items(10);
  auto t = open_items();
  auto g = make_grid();
  g->USEWITHFS(t, {}, {}, {},
               Array{Usual(Array{"Code", Symbol("CODE"), 10}), Usual(Array{"Name", Symbol("NAME"), 20})});
  // Quantity 2 is the second row: a blue background (colour number 0x00BBGGRR).
  g->add_colour_condition(
      make_ref<ui::BCOLORCONDITION>(Usual("QTY == 2"), Ref<rt::Object>(), Usual(), Usual(0xFF0000L)));
  g->go_top();
  window_->SHOW();
  WindowView view{Ref<Window>(window_.get())};
  auto* drawn = dynamic_cast<qt::GridView*>(view.widget_for(*g));
  ASSERT_NE(drawn, nullptr);
  const QImage image = drawn->grab().toImage();
  const int x = 3, row_h = g->row_height(), top = g->caption_height();
  // Just inside each row's top edge, clear of the text.
  EXPECT_EQ(image.pixelColor(x, top + row_h + 1), QColor(0, 0, 255));
  EXPECT_NE(image.pixelColor(x, top + 2 * row_h + 1), QColor(0, 0, 255));
  g->USEWITHFS(nullptr);
}

}  // namespace
