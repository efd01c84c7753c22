// A lookup field and its list through the real Qt widgets, offscreen: the
// user types into the field, the list opens beside it and takes the keys
// that follow, and the pick comes back into the field. A field that accepts
// new values takes a text that matches no record, with no row of the list
// picked; Backspace after a completion goes back to the text as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "platform/gui/host.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/navigation.h"

#include "support/qt_app.h"
#include "ui/grid_test_support.h"

namespace {

using namespace quim;
using gui::HostGuard;
using gui::Window;
using qt::QtHost;
using qt::WindowView;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

class LookupQt : public test::QtAppTest<ui::testing::GridFixture> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  void SetUp() override {
    QtAppTest::SetUp();
    rules_before_ = gui::control_rules();
    ui::install_control_rules();
    auto t = open_items();
    for (const char* code : {"ABC10", "ABC20", "ABD05", "ABE01"}) {
      t->APPEND();
      t->FIELDPUT(Usual("CODE"), Usual(code));
      t->FIELDPUT(Usual("NAME"), Usual(std::string("Item ") + code));
    }
    t->COMMIT();
    t->CLOSE();
  }
  void TearDown() override {
    close();
    gui::set_control_rules(rules_before_);
    QtAppTest::TearDown();
  }

  // A window with the code field, its list over the items by code, and a
  // second field to leave it for; drawn by `host`.
  void open(QtHost& host, bool allow_new) {
    owner_ = make_ref<Window>();
    Window::construct(*owner_, nullptr);
    owner_->set_geometry({100, 100}, {400, 300});
    field_ = make_ref<ui::EMPTYTBTABLESLE>("CODE");
    field_->FIELDSPEC(make_ref<data::CHARACTER6>());
    field_->TBINDEXORD(Usual("GT_CODE"));
    ui::TBTABLESLE::construct(*field_, *owner_, {20, 240}, {120, 21});
    owner_->add_control(make_ref<ui::TBSINGLELINEEDIT>("OTHER")).set_geometry({20, 200}, {120, 21});
    list_ = make_ref<ui::testing::ItemList>();
    ui::TBTABLE::construct(*list_, owner_, Usual(), {},
                           Usual(Array{Usual(true), Usual(true), Usual(Ref<rt::Object>(field_.get())), Usual("GT_CODE")}));
    field_->CREATETABLE(Ref<Window>(list_.get()));
    field_->ALLOWNEW = allow_new;
    owner_->SHOW();
    view_ = host.window_view(*owner_);
    ASSERT_NE(view_, nullptr);
    edit_ = qobject_cast<QLineEdit*>(view_->widget_for(*field_));
    ASSERT_NE(edit_, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit_; }, 2000));
  }
  // Closes the windows while the host that draws them is still there.
  void close() {
    if (field_) field_->DESTROY();
    if (owner_ && !owner_->destroyed()) owner_->DESTROY();
    field_ = nullptr;
    owner_ = nullptr;
  }
  // Types one key into whatever widget has the keyboard.
  static void key(int qt_key, char text = 0, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    if (text)
      QTest::keyClick(to, text, mods);
    else
      QTest::keyClick(to, static_cast<Qt::Key>(qt_key), mods);
    QTest::qWait(20);
  }
  bool list_up() { return QTest::qWaitFor([&] { return list_->visible(); }, 2000); }
  bool list_down() { return QTest::qWaitFor([&] { return !list_->visible(); }, 2000); }
  qt::GridView* grid(QtHost& host) {
    WindowView* v = host.window_view(*list_);
    return v ? dynamic_cast<qt::GridView*>(v->widget_for(*list_->ODCBROWSER)) : nullptr;
  }
  std::string code_at() { return ui::testing::trimmed(list_->items->FIELDGET(Usual("CODE")).str()); }

  gui::ControlRules* rules_before_ = nullptr;
  Ref<Window> owner_;
  Ref<ui::EMPTYTBTABLESLE> field_;
  Ref<ui::testing::ItemList> list_;
  WindowView* view_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

TEST_F(LookupQt, ANewValueTypedIntoAFieldThatAcceptsOneIsPickedWithNoRowOfTheListPicked) {
  QtHost host;
  HostGuard guard{host};
  open(host, true);
  key(0, 'a');
  ASSERT_TRUE(list_up());
  EXPECT_EQ(code_at(), "ABC10");
  // The keys now reach the list, which shows what is typed in the field.
  key(0, 'z');
  EXPECT_EQ(list_->SEARCHVALUE(), "az");
  EXPECT_TRUE(list_->items->EOF_());
  EXPECT_EQ(edit_->text().trimmed(), "az_");
  // The rows stay on screen, none of them marked as picked.
  qt::GridView* drawn = grid(host);
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(list_->ODCBROWSER->current_row(), 0);
  drawn->grab();
  EXPECT_GT(drawn->painted_rows(), 0);
  EXPECT_EQ(drawn->painted_current_row(), 0);

  // The pick hands the typed value back, not a record of the list.
  key(Qt::Key_S, 0, Qt::AltModifier);
  ASSERT_TRUE(list_down());
  EXPECT_EQ(edit_->text().trimmed(), "az");
  EXPECT_TRUE(list_->items->EOF_());
  close();
}

TEST_F(LookupQt, BackspaceAfterACompletionTypedInLowerCaseGoesBackToTheTypedText) {
  QtHost host;
  HostGuard guard{host};
  open(host, false);
  key(0, 'a');
  ASSERT_TRUE(list_up());
  key(0, 'b');
  EXPECT_EQ(edit_->text().trimmed(), "ab_");
  // One key begins with ABD: the text completes to it, and its row is picked.
  key(0, 'd');
  EXPECT_EQ(list_->SEARCHVALUE(), "ABD05");
  EXPECT_EQ(edit_->text().trimmed(), "ABD05_");
  EXPECT_EQ(code_at(), "ABD05");
  qt::GridView* drawn = grid(host);
  ASSERT_NE(drawn, nullptr);
  drawn->grab();
  EXPECT_GE(drawn->painted_current_row(), 1);

  key(Qt::Key_Backspace);
  EXPECT_EQ(list_->SEARCHVALUE(), "abd");
  EXPECT_EQ(edit_->text().trimmed(), "abd_");
  EXPECT_EQ(code_at(), "ABD05");
  key(Qt::Key_Backspace);
  EXPECT_EQ(list_->SEARCHVALUE(), "ab");
  EXPECT_EQ(code_at(), "ABC10");

  // A row moved to and picked gives the field its key.
  key(Qt::Key_Down);
  EXPECT_EQ(code_at(), "ABC20");
  key(Qt::Key_S, 0, Qt::AltModifier);
  ASSERT_TRUE(list_down());
  EXPECT_EQ(edit_->text().trimmed(), "ABC20");
  close();
}

}  // namespace
