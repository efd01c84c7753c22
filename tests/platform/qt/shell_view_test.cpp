#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScrollBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <functional>

#include "platform/gui/controls.h"
#include "platform/gui/menu.h"
#include "platform/gui/shell_window.h"
#include "platform/gui/timer.h"
#include "platform/os/process.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/shell_view.h"

namespace {

using namespace quim::gui;
using quim::qt::GridView;
using quim::qt::QtHost;
using quim::qt::ShellView;
using quim::qt::WindowView;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

// Rows 1..n of a pretend table: a code and an amount. Counts what the grid
// reads, so a test sees that only the rows on screen are fetched.
class CountingSource : public RowSource {
 public:
  explicit CountingSource(long n) : n_(n) {}
  bool go_top() override { return n_ > 0 && (pos_ = 1, true); }
  bool go_bottom() override { return n_ > 0 && (pos_ = n_, true); }
  long skip(long k) override {
    const long to = std::clamp(pos_ + k, 1L, n_);
    const long moved = to - pos_;
    pos_ = to;
    return moved < 0 ? -moved : moved;
  }
  Usual position() override { return Usual(static_cast<long long>(pos_)); }
  bool go_to(const Usual& p) override {
    pos_ = static_cast<long>(p.as_long());
    return pos_ >= 1 && pos_ <= n_;
  }
  Usual cell(const GridColumn& c) override {
    ++reads;
    if (c.field == Symbol("CODE")) return Usual("C" + std::to_string(pos_));
    return Usual(static_cast<long long>(pos_ * 10));
  }
  long reads = 0;

 private:
  long n_;
  long pos_ = 1;
};

// A child data window of 400 x 300 with one control of each richer kind,
// recording the events the model gets.
class ChildWindow : public Window {
 public:
  static const quim::rt::ClassInfo& klass() {
    static const quim::rt::ClassInfo c =
        quim::rt::ClassInfo("QTCHILDWINDOW", &Window::klass()).method("CUT", [](quim::rt::Object& o, std::span<const Usual>) {
          ++static_cast<ChildWindow&>(o).cuts;
          return Usual();
        });
    return c;
  }
  const quim::rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override {
    set_caption("Accounts");
    set_geometry({10, 20}, {400, 300});
    auto add = [&](Ref<Control> c, Point o, Dimension s) -> Control& {
      Control& r = add_control(std::move(c));
      r.set_geometry(o, s);
      return r;
    };
    add(make_ref<Control>(ControlKind::FixedText, "LBL", "&Name"), {10, 270}, {60, 20});
    Control& name = add(make_ref<Control>(ControlKind::Edit, "NAME"), {80, 270}, {150, 20});
    name.set_value(Usual("Ravi"));
    auto menu = make_ref<Menu>();
    menu->append(14462, Symbol("CUT"), "Cu&t");
    name.set_context_menu(menu);
    add(make_ref<Control>(ControlKind::ButtonEdit, "FOLDER"), {240, 240}, {150, 20});
    Control& kind = add(make_ref<Control>(ControlKind::ComboBox, "KIND"), {330, 270}, {60, 20});
    kind.set_editable(true);  // a drop-down combo: its edit takes typing
    kind.add_item("Debit");
    kind.add_item("Credit");
    Control& chk = add(make_ref<Control>(ControlKind::CheckBox, "ACTIVE", "Active"), {240, 270}, {80, 20});
    chk.set_value(Usual(true));
    chk.set_enabled(false);
    auto tabs = make_ref<TabControl>("TABS");
    tabs->append_page(Symbol("SYSTEM"), "System");
    tabs->append_page(Symbol("PRINTER"), "Printer");
    add(tabs, {10, 200}, {180, 60});
    auto tree = make_ref<TreeView>("TREE");
    const int root = tree->add_node(0, "Tables");
    tree->add_node(root, "ACMAST");
    tree->add_node(root, "VOUCHER");
    add(tree, {200, 200}, {190, 60});
    auto list = make_ref<ListView>("FILES");
    list->add_column("File", 80);
    list->add_column("Records", 60);
    list->add_row({"ACMAST", "12"});
    add(list, {10, 140}, {180, 50});
    add(make_ref<Control>(ControlKind::RichEdit, "BODY"), {200, 140}, {190, 50}).set_value(Usual("Dear Sir"));
    auto bar = make_ref<ProgressBar>("BAR");
    bar->set_position(250);
    add(bar, {10, 120}, {380, 12});
    auto grid = make_ref<Grid>("GRID");
    grid->add_column({"Code", Symbol("CODE"), 80});
    grid->add_column({"Amount", Symbol("AMT"), 80, 1});
    // Caption 18 and ten rows of 16.
    add(grid, {10, 2}, {200, 18 + 16 * 10});
  }

  struct Key {
    EventKind kind;
    int key;
    unsigned mods;
  };
  std::vector<Key> keys;
  std::vector<std::pair<long, int>> cells;
  int cuts = 0;
  std::vector<Event> presses;
  bool refuse_close = false;
  bool QUERYCLOSE() override { return !refuse_close; }

 protected:
  void on_key_down(const Event& e) override {
    keys.push_back({e.kind, e.key, e.modifiers});
    Window::on_key_down(e);
  }
  void on_key_up(const Event& e) override { keys.push_back({e.kind, e.key, e.modifiers}); }
  void on_char(const Event& e) override { keys.push_back({e.kind, e.key, e.modifiers}); }
  void on_cell_event(const Event& e) override { cells.emplace_back(e.row, e.column); }
  void on_mouse_down(const Event& e) override { presses.push_back(e); }
  void on_button_click(Control& c) override {
    // A button that takes itself off the window.
    if (c.name() == Symbol("ONCE"))
      remove_control(c);
    else
      Window::on_button_click(c);
  }
};

// The shell: a menu bar with a File pull-down, a toolbar and a status item.
class TestShell : public ShellWindow {
 public:
  static const quim::rt::ClassInfo& klass() {
    static const quim::rt::ClassInfo c =
        quim::rt::ClassInfo("QTTESTSHELL", &ShellWindow::klass())
            .method("OPENFILE", [](quim::rt::Object& o, std::span<const Usual>) {
              ++static_cast<TestShell&>(o).opened;
              return Usual();
            })
            .method("ADDREC", [](quim::rt::Object& o, std::span<const Usual>) {
              ++static_cast<TestShell&>(o).added;
              return Usual();
            });
    return c;
  }
  const quim::rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    set_caption("Application : Quim");
    set_geometry({0, 0}, {800, 600});
    auto file = make_ref<Menu>();
    file->append(101, Symbol("OPENFILE"), "&Open", "Opens a company");
    file->append(102, Symbol("SHOWGRID"), "Show &Grid").checked = true;
    file->append_separator();
    file->append(103, Symbol("EXIT"), "E&xit").enabled = false;
    auto bar = make_ref<Menu>();
    bar->append_submenu(file, "&File");
    bar->append_submenu(make_ref<Menu>(), "&Window");
    set_menu(bar);
    auto tools = make_ref<Toolbar>();
    tools->append(Symbol("ADDREC"), "Add", {}, "Adds a record");
    set_toolbar(tools);
    add_status_item(Symbol("SBUSER"), 64);
    set_status_item(Symbol("SBUSER"), "ADMIN");
  }
  int opened = 0;
  int added = 0;
};

class QtShellTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
  void SetUp() override {
    app_ = std::make_unique<QApplication>(argc_, argv_);
    shell_ = make_ref<TestShell>();
    Window::construct(*shell_, {});
    shell_->SHOW();
    view_ = std::make_unique<ShellView>(shell_);
    host_ = std::make_unique<QtHost>(view_->main_window());
    host_->set_shell_view(view_.get());
    guard_ = std::make_unique<HostGuard>(*host_);
    view_->main_window()->show();
    child_ = make_ref<ChildWindow>();
    Window::construct(*child_, Ref<Window>(shell_.get()));
    source_ = std::make_unique<CountingSource>(100000);
    static_cast<Grid&>(child_->control_or_throw(Symbol("GRID"))).set_source(source_.get());
    child_->SHOW();
    // The program makes a child the current window; the host shows it.
    shell_->activate_child(*child_);
  }
  void TearDown() override {
    if (!shell_->destroyed()) shell_->DESTROY();
    guard_.reset();
    host_.reset();
    view_.reset();
    app_.reset();
  }
  WindowView& child_view() { return *view_->child_view(*child_); }
  template <class W>
  W* widget(const char* name) {
    return dynamic_cast<W*>(child_view().widget_for(child_->control_or_throw(Symbol(name))));
  }
  Grid& grid() { return static_cast<Grid&>(child_->control_or_throw(Symbol("GRID"))); }
  static void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, m, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, m, text);
    QApplication::sendEvent(w, &release);
  }

  int argc_ = 1;
  char name_[5] = "quim";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
  Ref<TestShell> shell_;
  std::unique_ptr<ShellView> view_;
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<HostGuard> guard_;
  Ref<ChildWindow> child_;
  std::unique_ptr<CountingSource> source_;
};

QAction* action(QWidget* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

TEST_F(QtShellTest, ShellAndChildWidgetsMatchTheModel) {
  QMainWindow* main = view_->main_window();
  EXPECT_EQ(main->windowTitle(), "Application : Quim");

  // Menu bar: pull-downs with their mnemonics; items with check marks and
  // enabled state; the description as status help.
  QMenuBar* bar = main->menuBar();
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
  EXPECT_EQ(bar->actions()[1]->text(), "&Window");
  QMenu* file = bar->actions()[0]->menu();
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(file->actions().size(), 4);
  EXPECT_TRUE(file->actions()[2]->isSeparator());
  QAction* open = action(file, "&Open");
  QAction* grid_item = action(file, "Show &Grid");
  QAction* exit = action(file, "E&xit");
  ASSERT_TRUE(open && grid_item && exit);
  EXPECT_TRUE(open->isEnabled());
  EXPECT_EQ(open->statusTip(), "Opens a company");
  EXPECT_TRUE(grid_item->isChecked());
  EXPECT_FALSE(open->isChecked());
  EXPECT_FALSE(exit->isEnabled());

  auto* tools = main->findChild<QToolBar*>("toolbar");
  ASSERT_NE(tools, nullptr);
  ASSERT_EQ(tools->actions().size(), 1);
  EXPECT_EQ(tools->actions()[0]->text(), "Add");
  EXPECT_EQ(tools->actions()[0]->toolTip(), "Adds a record");
  auto* user = main->statusBar()->findChild<QLabel*>("SBUSER");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->text(), "ADMIN");
  EXPECT_EQ(user->width(), 64);
  // A panel grows to its text where its own width would cut it, and keeps
  // the larger width it was given otherwise.
  shell_->set_status_item(Symbol("SBUSER"), "Thu, Dec 17, 2026 and a long user name");
  QApplication::processEvents();
  EXPECT_GE(user->contentsRect().width(), user->fontMetrics().horizontalAdvance(user->text()));
  shell_->set_status_item(Symbol("SBUSER"), "ADMIN");
  QApplication::processEvents();
  EXPECT_EQ(user->width(), 64);
  // The shell's status text leaves the bar when it is emptied; a text the
  // bar shows from elsewhere stays.
  shell_->set_status_message_text("Creating Format");
  QApplication::processEvents();
  EXPECT_EQ(main->statusBar()->currentMessage(), "Creating Format");
  shell_->set_status_message_text("");
  QApplication::processEvents();
  EXPECT_EQ(main->statusBar()->currentMessage(), "");
  shell_->set_status_message_text("Exporting");
  QApplication::processEvents();
  main->statusBar()->showMessage("Opens a company");
  shell_->set_status_message_text("");
  QApplication::processEvents();
  EXPECT_EQ(main->statusBar()->currentMessage(), "Opens a company");
  // A wide panel with nothing in it leaves its room to the bar's messages.
  shell_->add_status_item(Symbol("SBTXTITEM"), 600);
  shell_->set_status_message_text("Posting Invoice No. A  1780 Please Wait....");
  QApplication::processEvents();
  auto* ticker = main->statusBar()->findChild<QLabel*>("SBTXTITEM");
  ASSERT_NE(ticker, nullptr);
  EXPECT_FALSE(ticker->isVisible());
  shell_->set_status_item(Symbol("SBTXTITEM"), "2 batches expire this month");
  QApplication::processEvents();
  EXPECT_TRUE(ticker->isVisible());
  EXPECT_EQ(ticker->width(), 600);
  shell_->set_status_message_text("");

  // The child is a sub-window of the client area, placed from the lower
  // left of the area.
  QMdiArea* area = view_->client_area();
  ASSERT_EQ(area->subWindowList().size(), 1);
  QMdiSubWindow* sub = view_->sub_window(*child_);
  ASSERT_EQ(area->subWindowList().front(), sub);
  EXPECT_EQ(sub->windowTitle(), "Accounts");
  EXPECT_EQ(child_view().widget()->size(), QSize(400, 300));
  EXPECT_EQ(sub->geometry().left(), 10);
  EXPECT_EQ(sub->geometry().bottom() + 1, area->height() - 20);

  struct Expect {
    const char* name;
    const char* qt_class;
    QRect rect;  // Qt's top-left coordinates in the 400 x 300 window
    bool enabled;
  };
  const Expect expect[] = {
      {"LBL", "QLabel", {10, 10, 60, 20}, true},
      {"NAME", "QLineEdit", {80, 10, 150, 20}, true},
      {"ACTIVE", "QCheckBox", {240, 10, 80, 20}, false},
      {"TABS", "QTabWidget", {10, 40, 180, 60}, true},
      {"TREE", "QTreeWidget", {200, 40, 190, 60}, true},
      {"FILES", "QTreeWidget", {10, 110, 180, 50}, true},
      {"BODY", "QTextEdit", {200, 110, 190, 50}, true},
      {"BAR", "QProgressBar", {10, 168, 380, 12}, true},
      {"GRID", "quim::qt::GridView", {10, 120, 200, 178}, true},
  };
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.name);
    QWidget* w = child_view().widget_for(child_->control_or_throw(Symbol(e.name)));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), child_view().widget());
    if (std::string(e.qt_class).find("::") == std::string::npos)
      EXPECT_STREQ(w->metaObject()->className(), e.qt_class);
    else
      EXPECT_NE(dynamic_cast<GridView*>(w), nullptr);
    EXPECT_EQ(w->geometry(), e.rect);
    EXPECT_EQ(w->isEnabled(), e.enabled);
  }
  EXPECT_EQ(widget<QLabel>("LBL")->text(), "&Name");
  EXPECT_EQ(widget<QLineEdit>("NAME")->text(), "Ravi");
  EXPECT_TRUE(widget<QCheckBox>("ACTIVE")->isChecked());
  QTabWidget* tabs = widget<QTabWidget>("TABS");
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(1), "Printer");
  EXPECT_EQ(tabs->currentIndex(), 0);
  QTreeWidget* tree = widget<QTreeWidget>("TREE");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), "Tables");
  EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
  QTreeWidget* files = widget<QTreeWidget>("FILES");
  EXPECT_EQ(files->headerItem()->text(1), "Records");
  EXPECT_EQ(files->topLevelItem(0)->text(0), "ACMAST");
  EXPECT_EQ(widget<QTextEdit>("BODY")->toPlainText(), "Dear Sir");
  EXPECT_EQ(widget<QProgressBar>("BAR")->maximum(), 1000);
  EXPECT_EQ(widget<QProgressBar>("BAR")->value(), 250);
}

TEST_F(QtShellTest, MenuToolbarAndSelectionsGoToTheModel) {
  QMenu* file = view_->main_window()->menuBar()->actions()[0]->menu();
  action(file, "&Open")->trigger();
  EXPECT_EQ(shell_->opened, 1);
  // A disabled item sends nothing even when Qt is made to trigger it.
  action(file, "E&xit")->setEnabled(true);
  action(file, "E&xit")->trigger();
  view_->main_window()->findChild<QToolBar*>("toolbar")->actions()[0]->trigger();
  EXPECT_EQ(shell_->added, 1);

  // Menu state set by the program is drawn once the event is over.
  shell_->menu()->check_item(102, false);
  shell_->menu()->enable_item(101, false);
  QApplication::processEvents();
  file = view_->main_window()->menuBar()->actions()[0]->menu();
  EXPECT_FALSE(action(file, "Show &Grid")->isChecked());
  EXPECT_FALSE(action(file, "&Open")->isEnabled());

  // Tab pages and tree nodes chosen in Qt are chosen in the model.
  widget<QTabWidget>("TABS")->setCurrentIndex(1);
  EXPECT_EQ(static_cast<TabControl&>(child_->control_or_throw(Symbol("TABS"))).current_page(), 1);
  QTreeWidget* tree = widget<QTreeWidget>("TREE");
  tree->setCurrentItem(tree->topLevelItem(0)->child(1));
  auto& model_tree = static_cast<TreeView&>(child_->control_or_throw(Symbol("TREE")));
  ASSERT_NE(model_tree.node(model_tree.selected()), nullptr);
  EXPECT_EQ(model_tree.node(model_tree.selected())->caption, "VOUCHER");
}

TEST_F(QtShellTest, KeysReachTheModelWithVirtualKeysAndModifiers) {
  QLineEdit* name = widget<QLineEdit>("NAME");
  child_->set_focus(&child_->control_or_throw(Symbol("NAME")));
  child_->keys.clear();
  key(name, Qt::Key_F2, Qt::AltModifier);
  key(name, Qt::Key_A, Qt::ShiftModifier, "A");
  key(name, Qt::Key_1, Qt::KeypadModifier, "1");
  using K = EventKind;
  const std::vector<std::tuple<K, int, unsigned>> want = {
      {K::KeyDown, vk::F2, ModAlt},       {K::KeyUp, vk::F2, ModAlt},
      {K::KeyDown, vk::KEY_A, ModShift},  {K::Char, 'A', ModShift},
      {K::KeyUp, vk::KEY_A, ModShift},    {K::KeyDown, vk::NUMPAD1, ModNone},
      {K::Char, '1', ModNone},            {K::KeyUp, vk::NUMPAD1, ModNone},
  };
  ASSERT_EQ(child_->keys.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(child_->keys[i].kind, std::get<0>(want[i]));
    EXPECT_EQ(child_->keys[i].key, std::get<1>(want[i]));
    EXPECT_EQ(child_->keys[i].mods, std::get<2>(want[i]));
  }
  EXPECT_EQ(name->text(), "RaviA1");
  EXPECT_EQ(child_->control_or_throw(Symbol("NAME")).value().as_string(), "RaviA1");

  // A key the inner edit of a combo box leaves unused reaches the model once.
  auto* kind = widget<QComboBox>("KIND");
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->count(), 2);
  child_->keys.clear();
  key(kind->lineEdit(), Qt::Key_F9, Qt::ControlModifier);
  ASSERT_EQ(child_->keys.size(), 2u);
  EXPECT_EQ(child_->keys[0].key, vk::F9);
  EXPECT_EQ(child_->keys[0].mods, ModControl);
  EXPECT_EQ(child_->focused(), &child_->control_or_throw(Symbol("KIND")));
}

TEST_F(QtShellTest, ModelChangesReachTheWidgetsWithoutASync) {
  Control& name = child_->control_or_throw(Symbol("NAME"));
  name.set_value(Usual("Ravi Traders"));
  name.set_geometry({80, 240}, {200, 24});
  Control& active = child_->control_or_throw(Symbol("ACTIVE"));
  active.set_enabled(true);
  active.set_value(Usual(false));
  child_->control_or_throw(Symbol("LBL")).set_visible(false);
  static_cast<ProgressBar&>(child_->control_or_throw(Symbol("BAR"))).set_position(900);
  auto& tree = static_cast<TreeView&>(child_->control_or_throw(Symbol("TREE")));
  tree.add_node(0, "Reports");
  child_->set_caption("Accounts - Modify");
  Control& added = child_->add_control(make_ref<Control>(ControlKind::PushButton, "SAVE", "&Save"));
  added.set_geometry({300, 10}, {80, 25});

  EXPECT_EQ(widget<QLineEdit>("NAME")->text(), "Ravi Traders");
  EXPECT_EQ(widget<QLineEdit>("NAME")->geometry(), QRect(80, 36, 200, 24));
  EXPECT_TRUE(widget<QCheckBox>("ACTIVE")->isEnabled());
  EXPECT_FALSE(widget<QCheckBox>("ACTIVE")->isChecked());
  EXPECT_TRUE(widget<QLabel>("LBL")->isHidden());
  EXPECT_EQ(widget<QProgressBar>("BAR")->value(), 900);
  EXPECT_EQ(widget<QTreeWidget>("TREE")->topLevelItemCount(), 2);
  EXPECT_EQ(view_->sub_window(*child_)->windowTitle(), "Accounts - Modify");
  auto* save = widget<QAbstractButton>("SAVE");
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->text(), "&Save");
  EXPECT_EQ(save->geometry(), QRect(300, 265, 80, 25));

  // A child the model destroys leaves the client area.
  child_->DESTROY();
  QApplication::processEvents();
  EXPECT_TRUE(view_->client_area()->subWindowList().isEmpty());
  EXPECT_EQ(view_->child_view(*child_), nullptr);
}

TEST_F(QtShellTest, GridNamesAColumnCutOffAtItsRightEdgeAndMayShowNoCurrentRow) {
  auto* g = widget<GridView>("GRID");
  ASSERT_NE(g, nullptr);
  // The second column, far wider than what is left of the grid, keeps its
  // caption in view over the part of it that is shown.
  ASSERT_TRUE(grid().resize_column(1, 600));
  (void)g->grab();
  const int view_right = g->scroll_bar()->isVisible() ? g->width() - g->scroll_bar()->width() : g->width();
  std::map<int, QRect> captions(g->painted_captions().begin(), g->painted_captions().end());
  ASSERT_EQ(captions.count(2), 1u);
  EXPECT_FALSE(captions[2].isEmpty());
  EXPECT_GE(captions[2].left(), 80);
  EXPECT_LE(captions[2].right(), view_right);
  EXPECT_GE(captions[2].width(), g->fontMetrics().horizontalAdvance("Amount"));

  // Rows shown with none current: none is marked.
  EXPECT_EQ(g->painted_current_row(), 1);
  grid().clear_current_row();
  (void)g->grab();
  // The columns no longer fit: a sideways bar at the foot, the rows that
  // fit above it.
  EXPECT_TRUE(g->columns_bar()->isVisible());
  EXPECT_EQ(grid().foot_height(), g->columns_bar()->height());
  EXPECT_EQ(g->painted_rows(), 9);
  EXPECT_EQ(g->painted_current_row(), 0);
  grid().down();
  (void)g->grab();
  EXPECT_EQ(g->painted_current_row(), 1);
}

TEST_F(QtShellTest, GridDrawsOnlyTheRowsOnScreen) {
  auto* g = widget<GridView>("GRID");
  ASSERT_NE(g, nullptr);
  g->repaint();
  (void)g->grab();
  // A hundred thousand rows behind it; ten fit, and only those were read.
  EXPECT_EQ(grid().rows().size(), 10u);
  EXPECT_EQ(g->painted_rows(), 10);
  EXPECT_LE(source_->reads, 10 * 2);
  EXPECT_EQ(GridView::cell_text(grid().rows()[0].cells[0]), "C1");

  const long before = source_->reads;
  child_->set_focus(&grid());
  key(g, Qt::Key_PageDown);
  EXPECT_EQ(GridView::cell_text(grid().rows()[0].cells[0]), "C11");
  EXPECT_LE(source_->reads - before, 10 * 2);
  (void)g->grab();
  EXPECT_EQ(g->painted_rows(), 10);

  // A click on the third row makes it current and reaches the window.
  const QPoint third(20, grid().caption_height() + 2 * grid().row_height() + 3);
  QMouseEvent press(QEvent::MouseButtonPress, third, g->mapToGlobal(third), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(g, &press);
  EXPECT_EQ(grid().current_row(), 3);
  ASSERT_FALSE(child_->cells.empty());
  EXPECT_EQ(child_->cells.back(), (std::pair<long, int>(3, 1)));
  // Numbers show as STR() shows them, without the leading blanks.
  EXPECT_EQ(GridView::cell_text(Usual(12.5)), "12.50");
}

TEST_F(QtShellTest, ModelTimersRunOnQtTimers) {
  int fired = 0;
  start_timer(*child_, std::chrono::milliseconds(5), [&](Window&) { ++fired; }, false);
  EXPECT_EQ(host_->running_timers(), 1u);
  QElapsedTimer clock;
  clock.start();
  while (fired == 0 && clock.elapsed() < 2000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_EQ(fired, 1);
  QApplication::processEvents();
  EXPECT_EQ(host_->running_timers(), 0u);

  // A repeating timer stops with its window.
  const int id = start_timer(*child_, std::chrono::milliseconds(5), [&](Window&) { ++fired; });
  EXPECT_NE(id, 0);
  child_->DESTROY();
  EXPECT_EQ(host_->running_timers(), 0u);
}

}  // namespace

namespace {

TEST_F(QtShellTest, ModelessAndModalWindowsOfTheirOwn) {
  struct Case {
    WindowKind kind;
    Qt::WindowType flag;
  };
  for (const Case& c : {Case{WindowKind::Dialog, Qt::Dialog}, Case{WindowKind::BorderlessPopup, Qt::FramelessWindowHint}}) {
    auto w = make_ref<Window>();
    w->set_window_kind(c.kind);
    Window::construct(*w, {});
    w->set_caption("Find");
    w->set_geometry({100, 100}, {200, 100});
    w->SHOW();
    host_->show_window(*w);
    WindowView* v = host_->window_view(*w);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->widget()->isWindow());
    EXPECT_TRUE(v->widget()->windowFlags().testFlag(c.flag));
    EXPECT_TRUE(v->widget()->isVisible());
    EXPECT_EQ(v->widget()->windowTitle(), "Find");
    // Placed from the screen's lower-left corner.
    const int screen_h = QGuiApplication::primaryScreen()->geometry().height();
    EXPECT_EQ(v->widget()->frameGeometry().topLeft(), QPoint(100, screen_h - 100 - 100));
    EXPECT_EQ(v->widget()->size(), QSize(200, 100));
    w->DESTROY();
    QApplication::processEvents();
    EXPECT_EQ(host_->window_view(*w), nullptr);
  }

  // A child of the shell shown this way goes into the client area.
  auto second = make_ref<ChildWindow>();
  Window::construct(*second, Ref<Window>(shell_.get()));
  second->SHOW();
  host_->show_window(*second);
  EXPECT_EQ(view_->client_area()->subWindowList().size(), 2);

  // A modal run answers the result the dialog ended with.
  auto dialog = make_ref<Window>();
  dialog->set_window_kind(WindowKind::Dialog);
  Window::construct(*dialog, {});
  dialog->set_geometry({0, 0}, {100, 50});
  QTimer::singleShot(0, [&] {
    EXPECT_NE(QApplication::activeModalWidget(), nullptr);
    dialog->end_dialog(Usual(7LL));
  });
  EXPECT_EQ(dialog->show_modal().as_long(), 7);
}

}  // namespace

namespace {

TEST_F(QtShellTest, ContextMenuAndPickerButtonAskTheModel) {
  QLineEdit* name = widget<QLineEdit>("NAME");
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->actions().size(), 1);
    shown = popup->actions()[0]->text();
    popup->actions()[0]->trigger();
    popup->close();
  });
  QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(5, 5), name->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(name, &menu_event);
  EXPECT_EQ(shown, "Cu&t");
  EXPECT_EQ(child_->cuts, 1);

  // The picker button of a button edit is a press at the field's right end,
  // where the model keeps the button (150 x 20 field).
  child_->presses.clear();
  QLineEdit* folder = widget<QLineEdit>("FOLDER");
  auto* pick = folder->findChild<QAction*>("picker");
  ASSERT_NE(pick, nullptr);
  pick->trigger();
  ASSERT_EQ(child_->presses.size(), 1u);
  const Event& press = child_->presses[0];
  EXPECT_EQ(press.control, &child_->control_or_throw(Symbol("FOLDER")));
  EXPECT_EQ(press.button, MouseButton::Left);
  EXPECT_EQ(press.x, 142);
  EXPECT_EQ(press.y, 10);

  // A press on a field reaches the model in the field's own pixels, y up.
  QMouseEvent down(QEvent::MouseButtonPress, QPointF(4, 3), folder->mapToGlobal(QPointF(4, 3)), Qt::RightButton,
                   Qt::RightButton, Qt::ShiftModifier);
  QApplication::sendEvent(folder, &down);
  ASSERT_EQ(child_->presses.size(), 2u);
  EXPECT_EQ(child_->presses[1].x, 4);
  EXPECT_EQ(child_->presses[1].y, 16);
  EXPECT_EQ(child_->presses[1].button, MouseButton::Right);
  EXPECT_EQ(child_->presses[1].modifiers, ModShift);
}

TEST_F(QtShellTest, CalculatorStartsTheConfiguredCommand) {
  auto& calc = quim::os::outside_commands().calculator;
  const auto saved = calc;
  struct Case {
    std::vector<std::string> argv;
    bool started;
  };
  for (const Case& c : {Case{{"true"}, true}, Case{{"/nonexistent/calculator"}, false}, Case{{}, false}}) {
    calc = c.argv;
    EXPECT_EQ(host_->start_calculator(), c.started) << (c.argv.empty() ? "none" : c.argv[0]);
  }
  calc = saved;
  int launched = 0;
  host_->set_calculator_launcher([&] { return ++launched, true; });
  EXPECT_TRUE(host_->start_calculator());
  EXPECT_EQ(launched, 1);
}

}  // namespace

namespace {

TEST_F(QtShellTest, ClosingAChildFrameAsksTheModel) {
  QMdiSubWindow* sub = view_->sub_window(*child_);
  ASSERT_NE(sub, nullptr);
  child_->refuse_close = true;
  EXPECT_FALSE(sub->close());
  EXPECT_FALSE(child_->destroyed());
  EXPECT_TRUE(sub->isVisible());
  child_->refuse_close = false;
  sub->close();
  EXPECT_TRUE(child_->destroyed());
  QApplication::processEvents();
  EXPECT_TRUE(view_->client_area()->subWindowList().isEmpty());
  EXPECT_TRUE(shell_->children().empty());
}

}  // namespace

namespace {

TEST_F(QtShellTest, TabPageWindowsAndAButtonRemovingItself) {
  auto page = make_ref<Window>();
  page->set_window_kind(WindowKind::Dialog);
  Window::construct(*page, {});
  page->set_geometry({0, 0}, {170, 30});
  page->add_control(make_ref<Control>(ControlKind::Edit, "PORT")).set_geometry({5, 5}, {100, 20});
  auto& tabs = static_cast<TabControl&>(child_->control_or_throw(Symbol("TABS")));
  tabs.append_page(Symbol("OTHERS"), "Others", page);
  tabs.select_page(2);
  QTabWidget* qtabs = widget<QTabWidget>("TABS");
  ASSERT_EQ(qtabs->count(), 3);
  EXPECT_EQ(qtabs->currentIndex(), 2);
  WindowView* pv = child_view().page_view(*page);
  ASSERT_NE(pv, nullptr);
  auto* port = qobject_cast<QLineEdit*>(pv->widget_for(page->control_or_throw(Symbol("PORT"))));
  ASSERT_NE(port, nullptr);
  EXPECT_TRUE(qtabs->isAncestorOf(port));
  port->setText("LPT1");
  emit port->textEdited("LPT1");
  EXPECT_EQ(page->control_or_throw(Symbol("PORT")).value().as_string(), "LPT1");
  // Pages removed by the model leave the tab control.
  tabs.remove_page(Symbol("OTHERS"));
  EXPECT_EQ(qtabs->count(), 2);
  QApplication::processEvents();
  EXPECT_EQ(child_view().page_view(*page), nullptr);

  Control& once = child_->add_control(make_ref<Control>(ControlKind::PushButton, "ONCE", "Once"));
  once.set_geometry({300, 10}, {80, 25});
  auto* button = widget<QPushButton>("ONCE");
  ASSERT_NE(button, nullptr);
  QPointer<QPushButton> watch(button);
  button->click();
  EXPECT_EQ(child_->control(Symbol("ONCE")), nullptr);
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

}  // namespace

namespace {

TEST_F(QtShellTest, FramesAreMeasuredFromTheLowerEdgeOfTheClientArea) {
  QMdiSubWindow* sub = view_->sub_window(*child_);
  QMdiArea* area = view_->client_area();
  // The user drags the frame: the model hears of its new place.
  sub->move(50, 30);
  EXPECT_EQ(child_->origin(), (Point{50, area->viewport()->height() - 30 - sub->height()}));
  const int gap = area->viewport()->height() - sub->geometry().bottom();
  // The shell grows: the model has its size, and the child keeps its
  // distance from the lower edge.
  view_->main_window()->resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(shell_->size(), (Dimension{900, 700}));
  EXPECT_EQ(area->viewport()->height() - sub->geometry().bottom(), gap);
  EXPECT_EQ(sub->x(), 50);
}

}  // namespace

namespace {

// A grid that knows its source's size, and so offers a scroll bar of one
// step per row.
class ScaledGrid : public Grid {
 public:
  explicit ScaledGrid(long rows) : Grid("SCALED"), rows_(rows) {}
  ScrollBar scroll_bar() override {
    if (rows().empty()) return {};
    return {rows_, rows().front().position.as_long() - 1, 1};
  }
  bool scroll_to(long position) override { return go_to(Usual(static_cast<long long>(position + 1))); }

 private:
  long rows_;
};

TEST_F(QtShellTest, GridScrollBarFrozenColumnsAndColumnDrags) {
  CountingSource source(500);
  auto scaled = make_ref<ScaledGrid>(500);
  // Five columns of 60 in a 200-wide grid: only some fit.
  for (const char* name : {"CODE", "A1", "A2", "A3", "A4"}) scaled->add_column({name, Symbol(name), 60});
  scaled->set_frozen_columns(1);
  Control& c = child_->add_control(scaled);
  c.set_geometry({200, 2}, {200, 18 + 16 * 6});
  scaled->set_source(&source);
  auto* g = widget<GridView>("SCALED");
  ASSERT_NE(g, nullptr);

  // The bar is the grid's own scale; paging through it moves the rows.
  ASSERT_FALSE(g->scroll_bar()->isHidden());
  EXPECT_EQ(g->scroll_bar()->maximum(), 499);
  EXPECT_EQ(g->scroll_bar()->value(), 0);
  g->scroll_bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  const long top = scaled->rows().front().position.as_long();
  EXPECT_GT(top, 1);
  EXPECT_EQ(g->scroll_bar()->value(), top - 1);
  g->scroll_bar()->setSliderPosition(250);
  g->scroll_bar()->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_EQ(scaled->rows().front().position.as_long(), 251);

  // The current column moved to the last: the frozen code column stays at
  // the left, the ones between scroll away.
  child_->set_focus(scaled.get());
  scaled->set_current_column(5);
  EXPECT_EQ(g->cell_at(QPoint(5, 30)).second, 1);
  EXPECT_NE(g->cell_at(QPoint(65, 30)).second, 2);
  bool last_shown = false;
  for (int x = 0; x < 200; x += 10) last_shown = last_shown || g->cell_at(QPoint(x, 30)).second == 5;
  EXPECT_TRUE(last_shown);
  // Back on the first scrolled column, the view scrolls back to it.
  scaled->set_current_column(2);
  EXPECT_EQ(g->cell_at(QPoint(65, 30)).second, 2);

  // Dragging the first caption's right edge widens the column in the model;
  // dragging a caption onto another moves it there.
  auto drag = [&](QPoint from, QPoint to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, g->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(g, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, to, g->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(g, &release);
  };
  drag(QPoint(60, 5), QPoint(80, 5));
  EXPECT_EQ(scaled->columns()[0].width, 80);
  drag(QPoint(100, 5), QPoint(150, 5));
  EXPECT_EQ(scaled->columns()[1].caption, "A2");
  EXPECT_EQ(scaled->columns()[2].caption, "A1");
}

}  // namespace

namespace {

TEST_F(QtShellTest, AnActiveChildWithItsOwnMenuShowsItInTheFrame) {
  auto menu = make_ref<Menu>();
  auto tools = make_ref<Menu>();
  tools->append(14462, Symbol("CUT"), "Cu&t");
  menu->append_submenu(tools, "&Tools");
  child_->set_menu(menu);
  QApplication::processEvents();
  QMenuBar* bar = view_->main_window()->menuBar();
  ASSERT_EQ(bar->actions().size(), 1);
  EXPECT_EQ(bar->actions()[0]->text(), "&Tools");
  // Its commands go to the child.
  action(bar->actions()[0]->menu(), "Cu&t")->trigger();
  EXPECT_EQ(child_->cuts, 1);
  // Without the child the shell's own menu is back.
  child_->DESTROY();
  QApplication::processEvents();
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), "&File");
}

// A view window: a field, an "E&xit" button and an "E&xit" menu item, both
// running the window's own DESTROY.
class ViewWindow : public Window {
 public:
  void INIT() override {
    set_caption("View");
    set_geometry({20, 20}, {300, 120});
    add_control(make_ref<Control>(ControlKind::Edit, "CODE")).set_geometry({10, 80}, {100, 20});
    add_control(make_ref<Control>(ControlKind::PushButton, "DESTROY", "E&xit")).set_geometry({10, 10}, {60, 24});
    auto file = make_ref<Menu>();
    file->append(24184, Symbol("DESTROY"), "E&xit");
    auto bar = make_ref<Menu>();
    bar->append_submenu(file, "&File");
    set_menu(bar);
  }
};

bool wait_for(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return done();
}

TEST_F(QtShellTest, AViewWindowTakesTheKeyboardAndItsExitClosesItNotTheProgram) {
  for (const char* how : {"menu", "button", "alt"}) {
    SCOPED_TRACE(how);
    // The frame is the active window, as the desktop keeps it.
    view_->main_window()->activateWindow();
    ASSERT_TRUE(wait_for([&] { return QApplication::activeWindow() == view_->main_window(); }));
    auto v = make_ref<ViewWindow>();
    Window::construct(*v, Ref<Window>(shell_.get()));
    v->SHOW();
    // Shown, it is the active child and its first field has the keyboard.
    EXPECT_EQ(shell_->active_child(), v.get());
    WindowView* view = view_->child_view(*v);
    ASSERT_NE(view, nullptr);
    QWidget* code = view->widget_for(v->control_or_throw(Symbol("CODE")));
    EXPECT_TRUE(wait_for([&] { return QApplication::focusWidget() == code; }));
    const std::string h = how;
    if (h == "menu") {
      QApplication::processEvents();
      QMenuBar* bar = view_->main_window()->menuBar();
      ASSERT_FALSE(bar->actions().isEmpty());
      QAction* exit = action(bar->actions()[0]->menu(), "E&xit");
      ASSERT_NE(exit, nullptr);
      exit->trigger();
    } else if (h == "button") {
      qobject_cast<QPushButton*>(view->widget_for(v->control_or_throw(Symbol("DESTROY"))))->click();
    } else {
      key(code, Qt::Key_X, Qt::AltModifier, "x");
    }
    EXPECT_TRUE(v->destroyed());
    EXPECT_FALSE(shell_->destroyed());
    EXPECT_FALSE(child_->destroyed());
    QApplication::processEvents();
  }
}

}  // namespace

namespace {

TEST_F(QtShellTest, DialogsOpenCentredOnTheirOwnerAndStayOnTheScreen) {
  QWidget* area = view_->client_area();
  const QRect usable = QGuiApplication::primaryScreen()->availableGeometry();
  auto open = [&](Ref<Window> owner, Point at, bool place) {
    auto w = make_ref<Window>();
    w->set_window_kind(WindowKind::Dialog);
    Window::construct(*w, owner);
    w->set_geometry(place ? at : w->origin(), {200, 100});
    w->SHOW();
    host_->show_window(*w);
    return w;
  };
  // The frame's margins are the window system's and known only once it is
  // shown: centres are compared within them.
  auto frame = [&](Window& w) { return host_->window_view(w)->widget()->frameGeometry(); };
  auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 6; };

  // Never placed: the middle of the owner's client area, or of the screen.
  Ref<Window> owned = open(Ref<Window>(shell_.get()), {}, false);
  EXPECT_FALSE(owned->placed());
  EXPECT_TRUE(near(frame(*owned).center(), QRect(area->mapToGlobal(QPoint(0, 0)), area->size()).center()));
  Ref<Window> alone = open({}, {}, false);
  EXPECT_TRUE(near(frame(*alone).center(), usable.center()));

  // Placed by the program: from the lower-left corner of the owner's area.
  Ref<Window> placed = open(Ref<Window>(shell_.get()), {10, 20}, true);
  EXPECT_TRUE(placed->placed());
  EXPECT_EQ(frame(*placed).topLeft(), area->mapToGlobal(QPoint(10, area->height() - 20 - 100)));

  // Placed off the screen: moved back onto it, whole.
  Ref<Window> far = open({}, {5000, -3000}, true);
  EXPECT_TRUE(usable.contains(frame(*far)));

  for (Window* w : {owned.get(), alone.get(), placed.get(), far.get()}) w->DESTROY();
  QApplication::processEvents();
}

TEST_F(QtShellTest, ChildrenAreDrawnInsideTheClientArea) {
  QMdiArea* area = view_->client_area();
  QMdiSubWindow* sub = view_->sub_window(*child_);
  // Beyond the right and the lower edge: drawn inside, the model's place
  // kept for when the area grows.
  child_->set_geometry({5000, -400}, child_->size());
  QApplication::processEvents();
  EXPECT_TRUE(QRect(QPoint(0, 0), area->size()).contains(sub->geometry()));
  EXPECT_EQ(child_->origin(), (Point{5000, -400}));
}

}  // namespace
