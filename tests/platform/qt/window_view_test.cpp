#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "platform/gui/window.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "support/field_rules.h"

namespace {

using namespace quim::gui;
using quim::qt::QtHost;
using quim::qt::WindowView;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

// A 300 x 200 form: a label, a code edit refusing "XX", a name edit, a
// disabled check box, a frame and a Save button. Save counts its clicks;
// Close closes the window unless `refuse_close` is set.
class FormWindow : public Window {
 public:
  static const quim::rt::ClassInfo& klass() {
    static const quim::rt::ClassInfo c =
        quim::rt::ClassInfo("QTFORMWINDOW", &Window::klass())
            .method("VALID_CODE",
                    [](quim::rt::Object& o, std::span<const Usual> a) {
                      ++static_cast<FormWindow&>(o).code_checks;
                      return Usual(a[0].as_string() != "XX");
                    })
            .method("SAVE", [](quim::rt::Object& o, std::span<const Usual>) {
              ++static_cast<FormWindow&>(o).saves;
              return Usual();
            });
    return c;
  }
  const quim::rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override {
    set_caption("Party");
    set_geometry({40, 30}, {300, 200});
    auto add = [&](ControlKind k, const char* name, const char* caption, Point o, Dimension s) -> Control& {
      Control& c = add_control(make_ref<Control>(k, name, caption));
      c.set_geometry(o, s);
      return c;
    };
    add(ControlKind::FixedText, "LBL", "&Code", {10, 160}, {60, 20});
    add(ControlKind::Edit, "CODE", "", {80, 160}, {100, 20}).set_value(Usual("AB"));
    add(ControlKind::Edit, "NAME", "", {80, 130}, {200, 20});
    Control& active = add(ControlKind::CheckBox, "ACTIVE", "Active", {10, 100}, {100, 20});
    active.set_value(Usual(true));
    active.set_enabled(false);
    add(ControlKind::GroupBox, "FRAME", "Details", {5, 90}, {290, 100});
    add(ControlKind::PushButton, "SAVE", "&Save", {10, 10}, {80, 25});
    add(ControlKind::PushButton, "CLOSEBTN", "Close", {100, 10}, {80, 25});
  }
  bool QUERYCLOSE() override { return !refuse_close; }

  int saves = 0;
  int edits = 0;
  int code_checks = 0;
  bool refuse_close = false;

 protected:
  void on_edit_change(Control&) override { ++edits; }
  void on_button_click(Control& c) override {
    if (c.name() == Symbol("CLOSEBTN"))
      CLOSE();
    else
      Window::on_button_click(c);
  }
};

class QtWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
  void SetUp() override {
    app_ = std::make_unique<QApplication>(argc_, argv_);
    model_ = make_ref<FormWindow>();
    Window::construct(*model_, {});
    model_->SHOW();
  }
  void TearDown() override {
    model_->DESTROY();
    app_.reset();
  }
  template <class W>
  W* widget(WindowView& v, const char* name) {
    QWidget* w = v.widget_for(model_->control_or_throw(Symbol(name)));
    return qobject_cast<W*>(w);
  }
  static void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(w, &release);
  }

  int argc_ = 1;
  char name_[5] = "quim";
  char* argv_[2] = {name_, nullptr};
  quim::test::InstalledFieldRules rules_;
  std::unique_ptr<QApplication> app_;
  Ref<FormWindow> model_;
};

TEST_F(QtWindowTest, WidgetTreeMatchesTheModel) {
  WindowView view(model_);
  QWidget* top = view.widget();
  EXPECT_EQ(top->windowTitle(), "Party");
  EXPECT_EQ(top->size(), QSize(300, 200));

  struct Expect {
    const char* name;
    const char* qt_class;
    QString text;
    QRect rect;  // Qt's top-left coordinates
    bool enabled;
  };
  const Expect expect[] = {
      {"LBL", "QLabel", "&Code", {10, 20, 60, 20}, true},
      {"CODE", "QLineEdit", "AB", {80, 20, 100, 20}, true},
      {"NAME", "QLineEdit", "", {80, 50, 200, 20}, true},
      {"ACTIVE", "QCheckBox", "Active", {10, 80, 100, 20}, false},
      {"FRAME", "QGroupBox", "Details", {5, 10, 290, 100}, true},
      {"SAVE", "QPushButton", "&Save", {10, 165, 80, 25}, true},
      {"CLOSEBTN", "QPushButton", "Close", {100, 165, 80, 25}, true},
  };
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.name);
    QWidget* w = view.widget_for(model_->control_or_throw(Symbol(e.name)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), top);
    EXPECT_STREQ(w->metaObject()->className(), e.qt_class);
    EXPECT_EQ(w->objectName(), e.name);
    EXPECT_EQ(w->geometry(), e.rect);
    EXPECT_EQ(w->isEnabled(), e.enabled);
    QString text;
    if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
    if (auto* l = qobject_cast<QLineEdit*>(w)) text = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
    EXPECT_EQ(text, e.text);
    // The pointer passing over a control puts nothing of its own in the
    // shell's status line: the model says what goes there.
    model_->control_or_throw(Symbol(e.name)).set_description("internal name");
    view.sync();
    EXPECT_TRUE(w->statusTip().isEmpty());
  }
  EXPECT_TRUE(widget<QCheckBox>(view, "ACTIVE")->isChecked());
  // The model put its focus on the first edit when shown.
  EXPECT_EQ(top->focusWidget(), widget<QLineEdit>(view, "CODE"));
  EXPECT_EQ(top->children().size(), 7u);
}

TEST_F(QtWindowTest, ModelChangesReachTheWidgetsOnSync) {
  WindowView view(model_);
  Control& name = model_->control_or_throw(Symbol("NAME"));
  name.set_value(Usual("Ravi Traders"));
  model_->control_or_throw(Symbol("ACTIVE")).set_enabled(true);
  model_->control_or_throw(Symbol("ACTIVE")).set_value(Usual(false));
  model_->control_or_throw(Symbol("SAVE")).set_visible(false);
  model_->set_focus(&name);
  view.sync();
  EXPECT_EQ(widget<QLineEdit>(view, "NAME")->text(), "Ravi Traders");
  EXPECT_TRUE(widget<QCheckBox>(view, "ACTIVE")->isEnabled());
  EXPECT_FALSE(widget<QCheckBox>(view, "ACTIVE")->isChecked());
  EXPECT_TRUE(widget<QPushButton>(view, "SAVE")->isHidden());
  EXPECT_EQ(view.widget()->focusWidget(), widget<QLineEdit>(view, "NAME"));
}

// A button switched off while its window is disabled (a form under the
// line form it opened) stays off when the window is enabled again.
TEST_F(QtWindowTest, AControlSwitchedOffUnderADisabledWindowStaysOff) {
  WindowView view(model_);
  Control& save = model_->control_or_throw(Symbol("SAVE"));
  // Each change reaches the widgets as it is made, not by a full sync.
  model_->set_enabled(false);
  QApplication::processEvents();
  save.set_enabled(false);
  QApplication::processEvents();
  model_->set_enabled(true);
  QApplication::processEvents();
  EXPECT_TRUE(view.widget()->isEnabled());
  EXPECT_FALSE(widget<QPushButton>(view, "SAVE")->isEnabled());
  save.set_enabled(true);
  QApplication::processEvents();
  EXPECT_TRUE(widget<QPushButton>(view, "SAVE")->isEnabled());
}

TEST_F(QtWindowTest, TypingAndClickingReachTheModel) {
  WindowView view(model_);
  QLineEdit* name = widget<QLineEdit>(view, "NAME");
  key(name, Qt::Key_R, Qt::ShiftModifier, "R");
  key(name, Qt::Key_A, Qt::NoModifier, "a");
  EXPECT_EQ(model_->control_or_throw(Symbol("NAME")).value().as_string(), "Ra");
  EXPECT_EQ(model_->focused(), &model_->control_or_throw(Symbol("NAME")));
  EXPECT_EQ(model_->edits, 2);

  widget<QPushButton>(view, "SAVE")->click();
  EXPECT_EQ(model_->saves, 1);
  // A disabled check box ignores clicks; enabled, the click sets the value.
  QCheckBox* active = widget<QCheckBox>(view, "ACTIVE");
  model_->control_or_throw(Symbol("ACTIVE")).set_enabled(true);
  view.sync();
  active->click();
  EXPECT_FALSE(model_->control_or_throw(Symbol("ACTIVE")).value().as_logic());
  EXPECT_FALSE(active->isChecked());
}

TEST_F(QtWindowTest, TabIsTheModelsAndARefusedFieldKeepsTheFocus) {
  WindowView view(model_);
  QLineEdit* code = widget<QLineEdit>(view, "CODE");
  code->selectAll();
  key(code, Qt::Key_X, Qt::ShiftModifier, "X");
  key(code, Qt::Key_X, Qt::ShiftModifier, "X");
  ASSERT_EQ(model_->control_or_throw(Symbol("CODE")).value().as_string(), "XX");
  key(code, Qt::Key_Tab);
  EXPECT_EQ(model_->focused(), &model_->control_or_throw(Symbol("CODE")));
  EXPECT_EQ(view.widget()->focusWidget(), code);

  key(code, Qt::Key_Backspace);
  key(code, Qt::Key_Y, Qt::ShiftModifier, "Y");
  key(code, Qt::Key_Tab);
  EXPECT_EQ(model_->focused(), &model_->control_or_throw(Symbol("NAME")));
  EXPECT_EQ(view.widget()->focusWidget(), widget<QLineEdit>(view, "NAME"));
  key(widget<QLineEdit>(view, "NAME"), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(model_->focused(), &model_->control_or_throw(Symbol("CODE")));
}

TEST_F(QtWindowTest, MouseOnAButtonChecksTheFieldLeftOnce) {
  WindowView view(model_);
  // The window shown is activated first, as on a desktop.
  QApplication::processEvents();
  QLineEdit* code = widget<QLineEdit>(view, "CODE");
  code->selectAll();
  key(code, Qt::Key_X, Qt::ShiftModifier, "X");
  key(code, Qt::Key_X, Qt::ShiftModifier, "X");
  QPushButton* save = widget<QPushButton>(view, "SAVE");
  // Qt focuses the button on the mouse press, then reports the click.
  QFocusEvent focus_in(QEvent::FocusIn, Qt::MouseFocusReason);
  QApplication::sendEvent(save, &focus_in);
  save->click();
  EXPECT_EQ(model_->code_checks, 1);
  EXPECT_EQ(model_->focused(), &model_->control_or_throw(Symbol("CODE")));
  EXPECT_EQ(view.widget()->focusWidget(), code);

  // A press that ends without a click gives the focus back to the model's control.
  QApplication::sendEvent(save, &focus_in);
  save->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  EXPECT_EQ(view.widget()->focusWidget(), code);
  EXPECT_EQ(model_->code_checks, 1);
}

TEST_F(QtWindowTest, ClosingAsksTheModel) {
  WindowView view(model_);
  view.widget()->show();
  int closed = 0;
  view.set_on_closed([&] { ++closed; });
  model_->refuse_close = true;
  EXPECT_FALSE(view.widget()->close());
  EXPECT_FALSE(model_->destroyed());
  EXPECT_TRUE(view.widget()->isVisible());
  model_->refuse_close = false;
  EXPECT_TRUE(view.widget()->close());
  EXPECT_TRUE(model_->destroyed());
  EXPECT_FALSE(view.widget()->isVisible());
  EXPECT_EQ(closed, 1);
}

// Presses the button answering `answer` on the box that is up.
void answer_box_later(int answer, QString* seen_text = nullptr, QStringList* labels = nullptr) {
  QTimer::singleShot(0, [=] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    if (seen_text) *seen_text = box->windowTitle() + "|" + box->text();
    if (labels)
      for (QAbstractButton* b : box->buttons()) labels->append(b->text());
    for (QAbstractButton* b : box->buttons()) {
      if (b->property("answer").toInt() == answer) {
        b->click();
        return;
      }
    }
    ADD_FAILURE() << "no button for answer " << answer;
    box->reject();
  });
}

TEST_F(QtWindowTest, MessageBoxesAnswerTheModelsIds) {
  QtHost host;
  struct Case {
    int style;
    int press;
  };
  const Case cases[] = {
      {mb::OK | mb::ICONSTOP, id::OK},           {mb::YESNO | mb::ICONQUESTION, id::NO},
      {mb::YESNOCANCEL, id::CANCEL},             {mb::OKCANCEL, id::OK},
      {mb::RETRYCANCEL | mb::ICONEXCLAMATION, id::RETRY}, {mb::ABORTRETRYIGNORE, id::IGNORE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    QString seen;
    answer_box_later(c.press, &seen);
    EXPECT_EQ(host.message_box(nullptr, "Record is in use", "Error", c.style), c.press);
    EXPECT_EQ(seen, "Error|Record is in use");
  }
  // Escape on a box with Cancel answers Cancel; on a lone OK it answers OK.
  for (int style : {mb::YESNOCANCEL, mb::OK}) {
    QTimer::singleShot(0, [] {
      key(QApplication::activeModalWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(host.message_box(nullptr, "t", "c", style), style == mb::OK ? id::OK : id::CANCEL);
  }
  QStringList labels;
  answer_box_later(id::YES, nullptr, &labels);
  EXPECT_EQ(host.message_box(nullptr, "Save?", "Party", mb::YESNO, "&Save", "&Discard"), id::YES);
  EXPECT_TRUE(labels.contains("&Save") && labels.contains("&Discard")) << labels.join(",").toStdString();
}

// A box is sized by its text; a short text must not leave its title cut.
TEST_F(QtWindowTest, AMessageBoxIsWideEnoughForItsTitle) {
  for (const char* caption : {"Information", "Posting of other dates are pending.."}) {
    SCOPED_TRACE(caption);
    std::unique_ptr<QMessageBox> box(quim::qt::make_message_box(nullptr, "Completed", caption, mb::OK | mb::ICONINFORMATION));
    box->adjustSize();
    QFont title = box->font();
    title.setBold(true);
    EXPECT_GE(box->width(), QFontMetrics(title).horizontalAdvance(QString::fromUtf8(caption)) + 100);
  }
}

TEST_F(QtWindowTest, ModalRunsUntilTheModelCloses) {
  QtHost host;
  HostGuard guard(host);
  auto dialog = make_ref<FormWindow>();
  Window::construct(*dialog, {});
  bool shown = false;
  QTimer::singleShot(0, [&] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    shown = w->isVisible() && w->windowTitle() == "Party";
    // The close button refused by the model leaves the window up.
    dialog->refuse_close = true;
    w->close();
    EXPECT_TRUE(w->isVisible());
    dialog->refuse_close = false;
    w->findChild<QPushButton*>("CLOSEBTN")->click();
  });
  EXPECT_TRUE(dialog->show_modal().is_nil());
  EXPECT_TRUE(shown);
  EXPECT_TRUE(dialog->destroyed());
}

TEST_F(QtWindowTest, StatusTextGoesToTheHostsRecord) {
  QtHost host;
  host.status_text("Saving...");
  EXPECT_EQ(host.current_status(), "Saving...");
  EXPECT_LE(host.now() - QtHost::Clock::now(), std::chrono::seconds(1));
}

}  // namespace
