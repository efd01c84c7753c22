// The keyboard through the real Qt widgets, offscreen: a window that
// appears takes the keyboard on its first field; dates are typed key by
// key; Enter and Esc answer the program's own message boxes; Alt and a
// marked letter, Tab and the arrows move as the model says, once; the
// release of a key that closed a box never reaches the window behind it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "settings/dialogs/oldconst.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dialogwindow.h"
#include "ui/windows/navigation.h"

#include "support/qt_app.h"

namespace {

using namespace quim;
using gui::Control;
using gui::ControlKind;
using gui::HostGuard;
using gui::Window;
using qt::QtHost;
using qt::WindowView;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

// A modeless dialog of a label, a date, a name, two radio buttons (the
// second checked), and an Ok button; it counts the clicks of each control.
class EntryDialog : public ui::TBDIALOGWINDOW {
 public:
  void INIT() override {
    auto put = [&](Ref<Control> c, gui::Point at, gui::Dimension size) {
      c->set_geometry(at, size);
      add_control(std::move(c));
    };
    set_geometry({100, 100}, {300, 200});
    put(make_ref<Control>(ControlKind::FixedText, "SC_WHEN", "&Date"), {8, 160}, {60, 20});
    put(make_ref<ui::TBDATESLE>("WHEN"), {80, 160}, {90, 20});
    put(make_ref<Control>(ControlKind::FixedText, "SC_NAME", "&Name"), {8, 130}, {60, 20});
    put(make_ref<ui::TBSINGLELINEEDIT>("NAME"), {80, 130}, {160, 20});
    put(make_ref<Control>(ControlKind::RadioButton, "RBCASH", "Cash"), {80, 100}, {80, 20});
    put(make_ref<Control>(ControlKind::RadioButton, "RBCREDIT", "Credit"), {160, 100}, {80, 20});
    put(make_ref<ui::TBPUSHBUTTON>("PBOK", "&Ok"), {80, 10}, {60, 24});
    control(Symbol("RBCREDIT"))->set_value(Usual(true));
  }
  std::map<std::string, int> clicks;

 protected:
  void on_button_click(Control& c) override {
    ++clicks[c.name().name()];
    if (c.kind() == ControlKind::RadioButton)
      for (const char* n : {"RBCASH", "RBCREDIT"}) control(Symbol(n))->set_value(Usual(control(Symbol(n)) == &c));
  }
};

class KeysQt : public test::QtAppTest<> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  void SetUp() override {
    QtAppTest::SetUp();
    rules_before_ = gui::control_rules();
    ui::install_control_rules();
  }
  void TearDown() override {
    gui::set_control_rules(rules_before_);
    QtAppTest::TearDown();
  }
  static bool focus_is(QWidget* w) {
    return QTest::qWaitFor([w] { return w && QApplication::focusWidget() == w; }, 2000);
  }

  Ref<EntryDialog> open(QtHost& host, WindowView*& view) {
    auto d = make_ref<EntryDialog>();
    Window::construct(*d, nullptr);
    d->SHOW();
    view = host.window_view(*d);
    return d;
  }
  QWidget* widget(WindowView* v, const char* name) { return v->widget_for(v->model().control_or_throw(Symbol(name))); }

  gui::ControlRules* rules_before_ = nullptr;
};

TEST_F(KeysQt, AShownDialogTakesTheKeyboardAndADateTypedKeyByKeyIsKept) {
  QtHost host;
  HostGuard guard{host};
  WindowView* view = nullptr;
  auto d = open(host, view);
  ASSERT_NE(view, nullptr);
  // The model's first field has the keyboard, in the model and on screen.
  EXPECT_EQ(d->focused()->name(), Symbol("WHEN"));
  auto* when = qobject_cast<QLineEdit*>(widget(view, "WHEN"));
  ASSERT_TRUE(focus_is(when));
  EXPECT_TRUE(view->widget()->isActiveWindow());

  // Typed key by key into the real line edit: each key stays as typed, in
  // the places of the date's mask.
  when->clear();
  const QString date = "01/04/2026";
  for (int n = 1; n <= date.size(); ++n) {
    QTest::keyClick(QApplication::focusWidget(), date[n - 1].toLatin1());
    EXPECT_EQ(when->displayText().left(n), date.left(n));
  }
  // Leaving the field takes the date; the field shows it in the date format.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(d->focused()->name(), Symbol("NAME"));
  EXPECT_EQ(d->control(Symbol("WHEN"))->value().as_date(), rt::Date::from_ymd(2026, 4, 1));
  EXPECT_EQ(when->text().toStdString(), rt::Date::from_ymd(2026, 4, 1).dtoc());
  EXPECT_TRUE(focus_is(widget(view, "NAME")));
  d->DESTROY();
}

TEST_F(KeysQt, TabEntersTheRadioGroupAtItsChoiceAndTheArrowsMoveIt) {
  QtHost host;
  HostGuard guard{host};
  WindowView* view = nullptr;
  auto d = open(host, view);
  d->set_focus(d->control(Symbol("NAME")));
  ASSERT_TRUE(focus_is(widget(view, "NAME")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  auto* cash = qobject_cast<QRadioButton*>(widget(view, "RBCASH"));
  auto* credit = qobject_cast<QRadioButton*>(widget(view, "RBCREDIT"));
  EXPECT_TRUE(focus_is(credit));
  QTest::keyClick(credit, Qt::Key_Left);
  EXPECT_TRUE(focus_is(cash));
  EXPECT_TRUE(cash->isChecked());
  EXPECT_FALSE(credit->isChecked());
  EXPECT_EQ(d->clicks["RBCASH"], 1);  // once: Qt's own arrow handling does not act as well
  // The group is one stop: Tab leaves it for the button.
  QTest::keyClick(cash, Qt::Key_Tab);
  EXPECT_TRUE(focus_is(widget(view, "PBOK")));
  // Enter on the focused button presses it, once.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(d->clicks["PBOK"], 1);
  d->DESTROY();
}

// The model moves the focus, not Qt: the window must still be told that
// the keyboard moved it, or a button or check box reached by a key draws
// no focus frame.
TEST_F(KeysQt, AFocusMovedByAKeyIsShownAsKeyboardFocus) {
  QtHost host;
  HostGuard guard{host};
  WindowView* view = nullptr;
  auto d = open(host, view);
  d->set_focus(d->control(Symbol("RBCREDIT")));
  QWidget* credit = widget(view, "RBCREDIT");
  ASSERT_TRUE(focus_is(credit));
  QWidget* top = view->widget()->window();
  top->setAttribute(Qt::WA_KeyboardFocusChange, false);
  QTest::keyClick(credit, Qt::Key_Tab);
  ASSERT_TRUE(focus_is(widget(view, "PBOK")));
  EXPECT_TRUE(top->testAttribute(Qt::WA_KeyboardFocusChange));
  // A key that moves nothing leaves the mark as it was.
  top->setAttribute(Qt::WA_KeyboardFocusChange, false);
  QTest::keyClick(widget(view, "PBOK"), Qt::Key_Shift);
  EXPECT_FALSE(top->testAttribute(Qt::WA_KeyboardFocusChange));
  d->DESTROY();
}

TEST_F(KeysQt, AltAndAMarkedLetterActsOnceThroughTheModel) {
  QtHost host;
  HostGuard guard{host};
  WindowView* view = nullptr;
  auto d = open(host, view);
  ASSERT_TRUE(focus_is(widget(view, "WHEN")));
  // The labels show their letters: Qt draws the mark on a label that leads
  // to a field.
  auto* label = qobject_cast<QLabel*>(widget(view, "SC_NAME"));
  EXPECT_EQ(label->buddy(), widget(view, "NAME"));
  EXPECT_EQ(qobject_cast<QPushButton*>(widget(view, "PBOK"))->text(), "&Ok");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
  EXPECT_EQ(d->focused()->name(), Symbol("NAME"));
  EXPECT_TRUE(focus_is(widget(view, "NAME")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
  QApplication::processEvents();
  EXPECT_EQ(d->clicks["PBOK"], 1);
  d->DESTROY();
}

// Runs `act` on the focused widget of the next modal window, once it is up.
void when_modal_is_up(std::function<void(QWidget*)> act) {
  auto* t = new QTimer;
  QObject::connect(t, &QTimer::timeout, [t, act] {
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* focus = QApplication::focusWidget();
    if (!modal || !focus || !modal->isAncestorOf(focus)) return;
    t->stop();
    t->deleteLater();
    act(focus);
  });
  t->start(5);
}

TEST_F(KeysQt, TheProgramsYesNoBoxTakesTheKeyboardAndAnswersEnterAndEsc) {
  QtHost host;
  HostGuard guard{host};
  struct Case {
    bool esc_is_yes;
    Qt::Key key;
    bool answer;
  };
  for (const Case& c : {Case{true, Qt::Key_Escape, true}, Case{false, Qt::Key_Escape, false},
                        Case{false, Qt::Key_Return, true}}) {
    auto box = ui::TBYESNOBOX::make(nullptr, Usual("Sales"), Usual("Quit"), c.esc_is_yes);
    QString focused;
    when_modal_is_up([&](QWidget* f) {
      focused = f->objectName();  // the first button has the keyboard
      QTest::keyClick(f, c.key);
    });
    EXPECT_EQ(box->SHOWMODAL(), c.answer) << c.esc_is_yes << " " << c.key;
    EXPECT_EQ(focused, "PBYES");
  }
}

// A window that asks a Yes/No question through the host when Esc is
// released on it, as an entry form asks "Accept", and stays open.
class AskingWindow : public ui::TBDIALOGWINDOW {
 public:
  void INIT() override {
    set_geometry({100, 100}, {200, 100});
    add_control(make_ref<ui::TBSINGLELINEEDIT>("NAME")).set_geometry({10, 50}, {100, 20});
  }
  int KEYUP(int key, unsigned) override {
    if (key != gui::vk::ESCAPE) return 1;
    ++asked;
    const int a = gui::host().message_box(this, "Quit", "Sales", gui::mb::YESNO | gui::mb::ICONQUESTION);
    answers.push_back(a);
    return 0;
  }
  int asked = 0;
  std::vector<int> answers;
};

TEST_F(KeysQt, EscInAHostYesNoBoxAnswersCancelAndItsReleaseStaysInTheBox) {
  QtHost host;
  HostGuard guard{host};
  auto w = make_ref<AskingWindow>();
  Window::construct(*w, nullptr);
  w->SHOW();
  WindowView* view = host.window_view(*w);
  ASSERT_NE(view, nullptr);
  QWidget* name = view->widget_for(w->control_or_throw(Symbol("NAME")));
  ASSERT_TRUE(focus_is(name));
  // Esc in the box closes it on the press; the release then arrives at the
  // window behind, which must not take it for an Esc of its own.
  when_modal_is_up([](QWidget* f) {
    QTest::keyPress(f, Qt::Key_Escape);
    QTimer::singleShot(0, [] {
      if (QWidget* now = QApplication::focusWidget()) QTest::keyRelease(now, Qt::Key_Escape);
    });
  });
  QTest::keyPress(name, Qt::Key_Escape);
  QTest::keyRelease(name, Qt::Key_Escape);
  QTest::qWait(100);
  EXPECT_EQ(w->asked, 1);
  EXPECT_EQ(w->answers, (std::vector<int>{gui::id::CANCEL}));
  w->DESTROY();
}

}  // namespace

// A line form of one field, opened by Alt+A on the window below.
class LineDialog : public ui::TBDIALOGWINDOW {
 public:
  void INIT() override {
    set_geometry({120, 80}, {260, 80});
    auto code = make_ref<ui::TBSINGLELINEEDIT>("CODE");
    code->set_geometry({10, 40}, {120, 20});
    add_control(std::move(code));
  }
};

class OpeningDialog : public EntryDialog {
 public:
  Ref<LineDialog> line;

 protected:
  void on_key_down(const gui::Event& e) override {
    if (e.key == 'A' && (e.modifiers & gui::ModAlt) && !line) {
      line = make_ref<LineDialog>();
      Window::construct(*line, nullptr);
      line->SHOW();
      use_key();
      return;
    }
    EntryDialog::on_key_down(e);
  }
};

TEST_F(KeysQt, AnAltKeyThatOpensAWindowIsNotTypedIntoItsFirstField) {
  QtHost host;
  HostGuard guard{host};
  auto d = make_ref<OpeningDialog>();
  Window::construct(*d, nullptr);
  d->SHOW();
  WindowView* view = host.window_view(*d);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(focus_is(widget(view, "WHEN")));
  // As the platform delivers it: the shortcut check goes to the focused
  // widget, the press that follows to the widget that has the keyboard once
  // the check is over, here the new window's field.
  constexpr quint64 at = 4242;
  QKeyEvent over(QEvent::ShortcutOverride, Qt::Key_A, Qt::AltModifier, "a");
  over.setTimestamp(at);
  QApplication::sendEvent(widget(view, "WHEN"), &over);
  ASSERT_TRUE(d->line);
  WindowView* line_view = host.window_view(*d->line);
  ASSERT_NE(line_view, nullptr);
  auto* code = qobject_cast<QLineEdit*>(line_view->widget_for(d->line->control_or_throw(Symbol("CODE"))));
  ASSERT_NE(code, nullptr);
  ASSERT_TRUE(focus_is(code));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier, "a");
  press.setTimestamp(at);
  QApplication::sendEvent(code, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::AltModifier, "a");
  release.setTimestamp(at + 1);
  QApplication::sendEvent(code, &release);
  QApplication::processEvents();
  EXPECT_EQ(code->text(), "");
  const Usual typed = d->line->control_or_throw(Symbol("CODE")).value();
  EXPECT_TRUE(!typed.is_string() || typed.as_string().find_first_of("aA") == std::string::npos);
  // Typing goes on as usual in the new field.
  QTest::keyClicks(code, "C00006");
  EXPECT_EQ(code->text(), "C00006");
  d->line->DESTROY();
  d->DESTROY();
}

TEST_F(KeysQt, AnAltLetterNothingTakesLeavesTheFieldAsItWas) {
  QtHost host;
  HostGuard guard{host};
  WindowView* view = nullptr;
  auto d = open(host, view);
  auto* name = qobject_cast<QLineEdit*>(widget(view, "NAME"));
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(focus_is(widget(view, "WHEN")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
  ASSERT_TRUE(focus_is(name));
  QTest::keyClicks(name, "Lal");
  // Alt+Z marks nothing on the dialog; Alt+D leads to the date field.
  QTest::keyClick(name, Qt::Key_Z, Qt::AltModifier);
  EXPECT_EQ(name->text(), "Lal");
  QTest::keyClick(name, Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(d->focused()->name(), Symbol("WHEN"));
  EXPECT_EQ(name->text(), "Lal");
  d->DESTROY();
}
