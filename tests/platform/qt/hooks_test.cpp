// The model's hooks the renderer relies on: windows shown without a modal
// run reach the host, shell children joining and leaving reach the shell
// view, arrangements reach the client area, keys the model used stay away
// from the widgets, pictures by name, masked entries.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

#include "platform/gui/bitmap.h"
#include "platform/gui/controls.h"
#include "platform/gui/host.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"
#include "platform/qt/menus.h"
#include "platform/qt/pictures.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/shell_view.h"
#include "platform/qt/window_view.h"

namespace {

using namespace quim::gui;
using quim::qt::QtHost;
using quim::qt::ShellView;
using quim::qt::WindowView;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

class HooksTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override {
    set_bitmap_provider({});
    app_.reset();
  }
  int argc_ = 1;
  char name_[5] = "quim";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

Ref<Window> small_window(WindowKind kind, Ref<Window> owner, const char* caption) {
  auto w = make_ref<Window>();
  w->set_window_kind(kind);
  Window::construct(*w, std::move(owner));
  w->set_caption(caption);
  w->set_geometry({0, 0}, {200, 100});
  w->add_control(make_ref<Control>(ControlKind::Edit, "CODE")).set_geometry({10, 60}, {80, 20});
  return w;
}

TEST_F(HooksTest, ScriptedHostRecordsWindowsShownWithoutAModalRun) {
  ScriptedHost host;
  HostGuard guard{host};
  auto popup = small_window(WindowKind::Popup, nullptr, "Pop");
  popup->SHOW();
  popup->SHOW();  // already shown: not again
  auto dialog = small_window(WindowKind::Dialog, nullptr, "Modal");
  host.answer_modal([](Window& w) {
    w.end_dialog();
    return Usual();
  });
  dialog->show_modal();
  // A tab page is drawn by its control, never on its own.
  auto owner = small_window(WindowKind::Dialog, nullptr, "Pages");
  auto tabs = make_ref<TabControl>("TABS");
  owner->add_control(tabs);
  tabs->append_page(Symbol("ONE"), "One", small_window(WindowKind::Child, owner, "Page"));
  ASSERT_EQ(host.windows_shown().size(), 1u);
  EXPECT_EQ(host.windows_shown()[0].peek(), popup.get());
  popup->HIDE();
  popup->SHOW();
  EXPECT_EQ(host.windows_shown().size(), 2u);
  owner->DESTROY();
  popup->DESTROY();
}

TEST_F(HooksTest, QtHostDrawsModelessWindowsAndDropsThemWhenDestroyed) {
  QtHost host;
  HostGuard guard{host};
  auto popup = small_window(WindowKind::Popup, nullptr, "Totals");
  popup->SHOW();
  WindowView* v = host.window_view(*popup);
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->widget()->isVisible());
  EXPECT_EQ(v->widget()->windowTitle(), "Totals");
  popup->DESTROY();
  EXPECT_TRUE(v->closed());
  QApplication::processEvents();
  EXPECT_EQ(host.window_view(*popup), nullptr);
}

TEST_F(HooksTest, ShellChildrenJoinAndLeaveTheClientAreaAndAreArranged) {
  QtHost host;
  HostGuard guard{host};
  auto shell = make_ref<ShellWindow>();
  Window::construct(*shell, nullptr);
  shell->set_geometry({0, 0}, {800, 600});
  ShellView view(shell);
  host.set_shell_view(&view);
  view.main_window()->show();
  auto a = small_window(WindowKind::Child, shell, "A");
  auto b = small_window(WindowKind::Child, shell, "B");
  EXPECT_EQ(view.sub_window(*a), nullptr);  // not shown yet
  a->SHOW();
  b->SHOW();
  ASSERT_NE(view.sub_window(*a), nullptr);
  ASSERT_NE(view.sub_window(*b), nullptr);

  const QRect area = view.client_area()->viewport()->rect();
  shell->send(Symbol("WINDOWTILEVERTICAL"));
  EXPECT_EQ(view.sub_window(*a)->geometry(), QRect(0, 0, area.width() / 2, area.height()));
  EXPECT_EQ(view.sub_window(*b)->geometry().left(), area.width() / 2);
  // The model hears of the new place and size (inside the frame), and a
  // later sync from the model keeps the frames where they were put.
  const QMargins m = view.sub_window(*a)->contentsMargins();
  EXPECT_EQ(a->origin(), (quim::gui::Point{0, 0}));
  EXPECT_EQ(a->size(), (quim::gui::Dimension{area.width() / 2 - m.left() - m.right(), area.height() - m.top() - m.bottom()}));
  QApplication::processEvents();
  EXPECT_EQ(view.sub_window(*a)->geometry(), QRect(0, 0, area.width() / 2, area.height()));
  shell->send(Symbol("WINDOWTILEHORIZONTAL"));
  EXPECT_EQ(view.sub_window(*a)->geometry(), QRect(0, 0, area.width(), area.height() / 2));
  EXPECT_EQ(view.sub_window(*b)->geometry().top(), area.height() / 2);
  EXPECT_EQ(a->origin().y, area.height() - area.height() / 2);  // the upper half, from the lower edge
  shell->send(Symbol("WINDOWCASCADE"));
  EXPECT_NE(view.sub_window(*a)->geometry().topLeft(), view.sub_window(*b)->geometry().topLeft());

  // Leaving: the frame goes once the event is over.
  a->DESTROY();
  EXPECT_FALSE(view.sub_window(*a) && view.sub_window(*a)->isVisible());
  QApplication::processEvents();
  EXPECT_EQ(view.sub_window(*a), nullptr);
  EXPECT_NE(view.sub_window(*b), nullptr);
  host.set_shell_view(nullptr);
  shell->DESTROY();
}

// Down in a combo box moves on to the next field when the program's rules
// say so; the combo box must then not change its selection as well.
class DownMovesOn : public ControlRules {
 public:
  bool key_down(Window& w, Control&, const Event& e) override {
    if (e.key != vk::DOWN) return false;
    w.focus_next();
    return true;
  }
  void key_up(Window&, Control&, const Event&) override {}
  void focus_changed(Window&, Control&, bool) override {}
  void mouse_down(Window&, Control&, const Event&) override {}
};

TEST_F(HooksTest, AKeyTheModelUsedDoesNotReachTheWidget) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {200, 100});
  Control& combo = w->add_control(make_ref<Control>(ControlKind::ComboBox, "KIND"));
  combo.set_geometry({10, 60}, {100, 20});
  combo.add_item("Cash");
  combo.add_item("Credit");
  combo.set_selection(0);
  combo.set_value(Usual("Cash"));
  w->add_control(make_ref<Control>(ControlKind::Edit, "NAME")).set_geometry({10, 30}, {100, 20});
  w->SHOW();

  // The model's own answers.
  DownMovesOn rules;
  ControlRules* before = set_control_rules(&rules);
  EXPECT_TRUE(w->key_down(vk::DOWN));  // moved the focus
  EXPECT_EQ(w->focused(), w->control(Symbol("NAME")));
  EXPECT_FALSE(w->key_down(vk::KEY_A));  // left to the field
  EXPECT_TRUE(w->key_down(vk::TAB));

  w->set_focus(&combo);
  WindowView view(w);
  auto* qc = qobject_cast<QComboBox*>(view.widget_for(combo));
  ASSERT_NE(qc, nullptr);
  view.widget()->show();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(qc, &press);
  EXPECT_EQ(w->focused(), w->control(Symbol("NAME")));
  EXPECT_EQ(qc->currentIndex(), 0);
  EXPECT_EQ(combo.value().as_string(), "Cash");
  set_control_rules(before);
  w->DESTROY();
}

// A 2 x 2 four-bit picture: red, green / blue, white (rows stored bottom up).
std::vector<std::uint8_t> tiny_dib() {
  std::vector<std::uint8_t> b(40, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, 40), put32(4, 2), put32(8, 2);
  b[12] = 1, b[14] = 4;
  put32(32, 4);
  const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  for (std::uint32_t c : colours) {
    b.push_back(c & 0xFF), b.push_back((c >> 8) & 0xFF), b.push_back((c >> 16) & 0xFF), b.push_back(0);
  }
  // Bottom row first: blue, white; then red, green. Each row padded to 4 bytes.
  for (std::uint8_t row : {std::uint8_t(0x23), std::uint8_t(0x01)}) {
    b.push_back(row), b.push_back(0), b.push_back(0), b.push_back(0);
  }
  return b;
}

TEST_F(HooksTest, PicturesComeFromTheProviderByName) {
  static const std::vector<std::uint8_t> dib = tiny_dib();
  const QImage img = quim::qt::dib_image(dib);
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), QSize(2, 2));
  EXPECT_EQ(img.pixelColor(0, 0), QColor(0xFF, 0, 0));
  EXPECT_EQ(img.pixelColor(1, 1), QColor(0xFF, 0xFF, 0xFF));
  // Damaged pictures are refused, never read past their bytes.
  std::vector<std::uint8_t> cut(dib.begin(), dib.end() - 4);
  EXPECT_TRUE(quim::qt::dib_image(cut).isNull());
  std::vector<std::uint8_t> huge = dib;
  huge[8] = 0xFF, huge[9] = 0xFF;
  EXPECT_TRUE(quim::qt::dib_image(huge).isNull());
  EXPECT_TRUE(quim::qt::dib_image({}).isNull());

  EXPECT_TRUE(quim::qt::picture("TINY").isNull());  // no provider
  set_bitmap_provider([](std::string_view n) { return n == "TINY" ? BitmapBytes(dib) : BitmapBytes(); });
  EXPECT_FALSE(quim::qt::picture("TINY").isNull());
  EXPECT_TRUE(quim::qt::picture("OTHER").isNull());

  // Toolbar buttons and check marks draw them.
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  auto bar = make_ref<Toolbar>();
  bar->append(Symbol("TBADD"), "Add", "TINY");
  bar->append(Symbol("TBDEL"), "Delete");
  QToolBar qbar;
  quim::qt::fill_toolbar(qbar, *bar);
  ASSERT_EQ(qbar.actions().size(), 2);
  EXPECT_FALSE(qbar.actions()[0]->icon().isNull());
  EXPECT_TRUE(qbar.actions()[1]->icon().isNull());

  auto menu = make_ref<Menu>();
  MenuItem& marked = menu->append(1, Symbol("ONE"), "&One");
  marked.checked = true;
  marked.check_bitmap = "TINY";
  menu->append(2, Symbol("TWO"), "&Two").checked = true;
  menu->append(3, Symbol("THREE"), "T&hree").check_bitmap = "TINY";  // unchecked: no mark
  QMenu qm;
  quim::qt::fill_menu(qm, *menu);
  ASSERT_EQ(qm.actions().size(), 3);
  EXPECT_FALSE(qm.actions()[0]->icon().isNull());
  EXPECT_FALSE(qm.actions()[0]->isCheckable());
  EXPECT_TRUE(qm.actions()[1]->isChecked());
  EXPECT_TRUE(qm.actions()[1]->icon().isNull());
  EXPECT_TRUE(qm.actions()[2]->icon().isNull());
  w->DESTROY();
}

TEST_F(HooksTest, AMaskedEntryIsAPasswordLineEdit) {
  auto w = make_ref<Window>();
  Window::construct(*w, nullptr);
  w->set_geometry({0, 0}, {200, 100});
  Control& pw = w->add_control(make_ref<Control>(ControlKind::Edit, "PW"));
  pw.set_geometry({10, 60}, {80, 20});
  pw.set_password(true);
  pw.set_value(Usual("abc"));
  WindowView view(w);
  auto* e = qobject_cast<QLineEdit*>(view.widget_for(pw));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  EXPECT_EQ(e->text(), "abc");
  EXPECT_NE(e->displayText(), "abc");
  pw.set_password(false);
  EXPECT_EQ(e->echoMode(), QLineEdit::Normal);
  w->DESTROY();
}

}  // namespace
