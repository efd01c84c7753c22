#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/gui/controls.h"
#include "platform/gui/driver.h"
#include "platform/gui/window.h"

namespace {

using namespace quim::gui;
using quim::rt::make_ref;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;

// Records the payload of the events it handles.
class EventWindow : public Window {
 public:
  const quim::rt::ClassInfo& class_info() const override { return Window::klass(); }
  std::vector<std::string> log;

 protected:
  void on_selection_change(const Event& e) override {
    log.push_back("select " + e.control->name().name() + " " + std::to_string(e.index));
  }
  void on_cell_event(const Event& e) override {
    log.push_back(std::string(e.kind == EventKind::CellDoubleClick ? "dblclick " : "click ") +
                  std::to_string(e.row) + "," + std::to_string(e.column));
  }
  void on_key_down(const Event& e) override {
    log.push_back("down " + std::to_string(e.key) + " mods " + std::to_string(e.modifiers));
    Window::on_key_down(e);
  }
  void on_key_up(const Event& e) override {
    log.push_back("up " + std::to_string(e.key) + " mods " + std::to_string(e.modifiers));
  }
  void on_char(const Event& e) override { log.push_back(std::string("char ") + static_cast<char>(e.key)); }
  void on_mouse_down(const Event& e) override {
    log.push_back(std::string("mouse ") + (e.button == MouseButton::Right ? "right " : "left ") +
                  std::to_string(e.x) + "," + std::to_string(e.y));
  }
};

Ref<EventWindow> shown_window() {
  auto w = make_ref<EventWindow>();
  Window::construct(*w, nullptr);
  return w;
}

TEST(TabControl, PagesShowOneWindowAtATime) {
  auto w = shown_window();
  auto tab = make_ref<TabControl>("PAGES");
  w->add_control(tab);
  w->add_control(make_ref<Control>(ControlKind::Edit, "AFTER"));
  std::vector<Ref<Window>> pages;
  const char* names[] = {"GENERAL", "PRINTER", "COLOR"};
  for (const char* n : names) {
    auto p = make_ref<Window>();
    Window::construct(*p, w);
    p->set_window_kind(WindowKind::Dialog);
    tab->append_page(Symbol(n), std::string("&") + n, p);
    pages.push_back(p);
  }
  w->SHOW();
  EXPECT_EQ(tab->current_page(), 0);  // the first page added is shown
  EXPECT_TRUE(pages[0]->visible());
  EXPECT_FALSE(pages[1]->visible());

  w->select(*tab, 2);
  EXPECT_EQ(tab->current()->name, Symbol("COLOR"));
  EXPECT_TRUE(pages[2]->visible());
  EXPECT_FALSE(pages[0]->visible());
  EXPECT_EQ(tab->get(Symbol("CURRENTPAGE")).as_symbol(), Symbol("COLOR"));

  // Ctrl+Tab moves on (wrapping), Ctrl+Shift+Tab back; a plain Tab leaves
  // the control.
  w->key_down(vk::TAB, ModControl);
  EXPECT_EQ(tab->current_page(), 0);
  w->key_down(vk::TAB, ModControl | ModShift);
  EXPECT_EQ(tab->current_page(), 2);
  w->key_down(vk::TAB);
  EXPECT_EQ(w->focused()->name(), Symbol("AFTER"));

  w->select(*tab, 7);  // no such page: nothing changes, no event
  EXPECT_EQ(tab->current_page(), 2);
  EXPECT_EQ(w->log, (std::vector<std::string>{"select PAGES 2", "down 9 mods 2", "select PAGES 0",
                                              "down 9 mods 3", "select PAGES 2", "down 9 mods 0"}));

  // Removing the shown page shows its neighbour.
  EXPECT_TRUE(tab->remove_page(Symbol("COLOR")));
  EXPECT_EQ(tab->current()->name, Symbol("PRINTER"));
  EXPECT_TRUE(pages[1]->visible());
  EXPECT_FALSE(tab->remove_page(Symbol("COLOR")));
  EXPECT_THROW(tab->append_page(Symbol("GENERAL"), "again"), std::invalid_argument);
  // The pages go with the window that holds the tab control.
  w->DESTROY();
  EXPECT_TRUE(pages[0]->destroyed());
  EXPECT_TRUE(pages[1]->destroyed());
  EXPECT_TRUE(tab->pages().empty());
  EXPECT_FALSE(pages[2]->destroyed());  // taken off before: the caller's own
  pages[2]->DESTROY();
}

TEST(TreeView, NodesSelectionAndVisibleOrder) {
  auto w = shown_window();
  auto tree = make_ref<TreeView>("TABLES");
  w->add_control(tree);
  w->SHOW();
  const int data = tree->add_node(0, "Data", Usual("D"));
  const int sales = tree->add_node(data, "SALES.DBF", Usual("SALES"));
  const int stock = tree->add_node(data, "STOCK.DBF", Usual("STOCK"));
  const int misc = tree->add_node(0, "Misc");
  EXPECT_EQ(tree->visible_nodes(), (std::vector<int>{data, misc}));
  w->select(*tree, stock);  // selecting opens the parent
  EXPECT_EQ(tree->selected(), stock);
  EXPECT_EQ(tree->value().as_string(), "STOCK");
  EXPECT_EQ(tree->visible_nodes(), (std::vector<int>{data, sales, stock, misc}));
  EXPECT_EQ(w->log.back(), "select TABLES " + std::to_string(stock));
  EXPECT_TRUE(tree->remove_node(data));
  EXPECT_EQ(tree->selected(), 0);
  EXPECT_EQ(tree->node(sales), nullptr);
  EXPECT_EQ(tree->visible_nodes(), (std::vector<int>{misc}));
  EXPECT_THROW(tree->add_node(sales, "orphan"), std::invalid_argument);
  w->DESTROY();
}

TEST(ListAndProgress, SelectionAndRange) {
  auto w = shown_window();
  auto list = make_ref<Control>(ControlKind::ListBox, "CHOICE");
  list->add_item("Daily", Usual(1L));
  list->add_item("Monthly");
  auto view = make_ref<ListView>("FILES");
  view->add_column("Name", 80);
  view->add_row({"SALES.DBF", "12"}, Usual("S"));
  auto bar = make_ref<ProgressBar>("DONE");
  w->add_control(list);
  w->add_control(view);
  w->add_control(bar);
  w->SHOW();

  Driver d(*w);
  d.set_value("CHOICE", Usual("Monthly"));
  EXPECT_EQ(list->selection(), 1);
  EXPECT_EQ(d.text("CHOICE"), "Monthly");  // an item without a value stands for its text
  d.select("CHOICE", 0);
  EXPECT_EQ(list->value().as_long(), 1);
  EXPECT_THROW(d.set_value("CHOICE", Usual("Yearly")), std::out_of_range);
  d.select("FILES", 0);
  EXPECT_EQ(view->value().as_string(), "S");
  view->set_selection(5);
  EXPECT_EQ(view->selection(), -1);

  bar->set_position(1500);
  EXPECT_EQ(bar->position(), 1000);  // kept inside 0..1000
  bar->set_range(0, 50);
  EXPECT_EQ(bar->position(), 50);
  bar->set_position(-3);
  EXPECT_EQ(bar->value().as_long(), 0);
  // A progress bar never takes the focus.
  w->set_focus(view.get());
  w->key_down(vk::TAB);
  EXPECT_EQ(w->focused(), list.get());
  w->DESTROY();
}

TEST(Keys, PayloadCarriesKeyAndModifiersAtEventTime) {
  auto w = shown_window();
  w->add_control(make_ref<Control>(ControlKind::Edit, "CODE"));
  w->add_control(make_ref<Control>(ControlKind::Edit, "NAME"));
  w->SHOW();
  Driver d(*w);
  d.key(vk::F1, ModAlt).key(vk::of_char('w'), ModControl).chars("a1");
  d.right_click("NAME");
  EXPECT_EQ(w->log, (std::vector<std::string>{"down 112 mods 4", "up 112 mods 4", "down 87 mods 2",
                                              "up 87 mods 2", "char a", "char 1", "mouse right 1,1"}));
  EXPECT_EQ(vk::of_char('7'), 0x37);
  EXPECT_EQ(vk::F12, vk::F1 + 11);
  EXPECT_EQ(vk::NUMPAD1 - vk::NUMPAD0, 1);
  w->DESTROY();
}

// A source of `n` numbered rows that counts what the grid reads.
class CountingSource : public RowSource {
 public:
  explicit CountingSource(long n) : n_(n) {}
  bool go_top() override { return n_ > 0 ? (pos_ = 1, true) : false; }
  bool go_bottom() override { return n_ > 0 ? (pos_ = n_, true) : false; }
  long skip(long k) override {
    const long to = std::clamp(pos_ + k, 1L, std::max(n_, 1L));
    const long moved = to - pos_;
    pos_ = to;
    skipped += std::labs(moved);
    return moved;
  }
  Usual position() override { return Usual(static_cast<long>(pos_)); }
  bool go_to(const Usual& p) override {
    const long r = p.as_long();
    if (r < 1 || r > n_ || r <= gone_below_) return false;
    pos_ = r;
    return true;
  }
  Usual cell(const GridColumn& c) override {
    ++cells;
    if (c.field == Symbol("NO")) return Usual(static_cast<long>(pos_));
    return Usual("R" + std::to_string(pos_));
  }
  // Rows up to `r` disappear (deleted by another station, say).
  void drop_through(long r) { gone_below_ = r; }

  long cells = 0;
  long skipped = 0;

 private:
  long n_;
  long pos_ = 0;
  long gone_below_ = 0;
};

struct GridTest : ::testing::Test {
  void SetUp() override {
    w = shown_window();
    grid = make_ref<Grid>("BROWSE");
    grid->add_column(GridColumn{"No", Symbol("NO"), 60, 1, true, {}});
    grid->add_column(GridColumn{"Name", Symbol("NAME"), 120, 0, true, {}});
    grid->add_column(GridColumn{"Hidden", Symbol("NAME"), 10, 0, false, {}});
    // A caption of 18 and rows of 16 pixels: ten rows fit in 178.
    grid->set_geometry({0, 0}, {300, 178});
    w->add_control(grid);
    w->add_control(make_ref<Control>(ControlKind::Edit, "OTHER"));
    w->SHOW();
  }
  void TearDown() override { w->DESTROY(); }
  long row_no(int i) { return grid->rows().at(static_cast<size_t>(i)).cells.at(0).as_long(); }

  Ref<EventWindow> w;
  Ref<Grid> grid;
};

TEST_F(GridTest, AMillionRowsAreBrowsedReadingOnlyTheRowsShown) {
  CountingSource src(1'000'000);
  grid->set_source(&src);
  ASSERT_EQ(grid->page_rows(), 10);
  ASSERT_EQ(grid->rows().size(), 10u);
  EXPECT_EQ(src.cells, 20);  // ten rows of the two open columns
  EXPECT_EQ(grid->current_row(), 1);
  EXPECT_EQ(grid->rows()[0].cells[1].as_string(), "R1");

  for (int i = 0; i < 9; ++i) grid->down();  // within the page: no reads
  EXPECT_EQ(src.cells, 20);
  EXPECT_EQ(grid->current_row(), 10);
  grid->down();  // scrolls by one row, reading one
  EXPECT_EQ(src.cells, 22);
  EXPECT_EQ(row_no(0), 2);
  EXPECT_EQ(grid->current_position().as_long(), 11);

  src.cells = src.skipped = 0;
  w->set_focus(grid.get());
  w->key_down(vk::END, ModControl);  // the last page, without walking the rows
  EXPECT_EQ(row_no(0), 999'991);
  EXPECT_EQ(row_no(9), 1'000'000);
  EXPECT_EQ(grid->current_row(), 10);
  EXPECT_EQ(src.cells, 20);
  EXPECT_LE(src.skipped, 10);
  EXPECT_FALSE(grid->down());
  EXPECT_FALSE(grid->page_down());

  src.cells = 0;
  w->key_down(vk::PRIOR);
  EXPECT_EQ(row_no(0), 999'981);
  EXPECT_EQ(src.cells, 20);
  w->key_down(vk::HOME, ModControl);
  EXPECT_EQ(row_no(0), 1);
  EXPECT_EQ(grid->current_row(), 1);
  EXPECT_FALSE(grid->up());
  w->key_down(vk::NEXT);
  EXPECT_EQ(row_no(0), 11);
  EXPECT_EQ(Driver(*w).grid_rows("BROWSE")[0], (std::vector<std::string>{"11", "R11"}));

  // A taller grid shows more rows from the same top row.
  src.cells = 0;
  grid->set_geometry({0, 0}, {300, 18 + 16 * 20});
  EXPECT_EQ(grid->rows().size(), 20u);
  EXPECT_EQ(grid->top_position().as_long(), 11);
  EXPECT_EQ(grid->bottom_position().as_long(), 30);
  EXPECT_EQ(src.cells, 40);
  grid->set_source(nullptr);
}

TEST_F(GridTest, ShortAndEmptySourcesAndVanishedTopRow) {
  CountingSource empty(0);
  grid->set_source(&empty);
  EXPECT_TRUE(grid->rows().empty());
  EXPECT_EQ(grid->current_row(), 0);
  EXPECT_TRUE(grid->current_position().is_nil());
  EXPECT_FALSE(grid->down());
  EXPECT_FALSE(grid->page_up());

  CountingSource three(3);
  grid->set_source(&three);
  EXPECT_EQ(grid->rows().size(), 3u);
  EXPECT_TRUE(grid->page_down());  // the bottom row becomes current
  EXPECT_EQ(grid->current_row(), 3);
  EXPECT_FALSE(grid->page_down());

  // Near the end a page is filled from the rows above.
  CountingSource many(25);
  grid->set_source(&many);
  EXPECT_TRUE(grid->go_to(Usual(22L)));
  EXPECT_EQ(row_no(0), 16);
  EXPECT_EQ(grid->current_position().as_long(), 22);

  // The top row vanished: the grid starts again from the first row there is.
  many.drop_through(16);
  grid->refresh();
  EXPECT_EQ(row_no(0), 1);  // go_top of this fake source still finds row 1
  grid->set_source(nullptr);
}

TEST_F(GridTest, AGridWithNoCurrentRowKeepsItsRowsUntilTheUserMoves) {
  CountingSource src(50);
  grid->set_source(&src);
  grid->down();
  grid->down();
  grid->clear_current_row();
  EXPECT_EQ(grid->current_row(), 0);
  EXPECT_TRUE(grid->current_position().is_nil());
  EXPECT_EQ(grid->rows().size(), 10u);
  // A refresh, also one that starts again because the top row vanished,
  // shows the rows again with none current.
  grid->refresh();
  EXPECT_EQ(grid->current_row(), 0);
  src.drop_through(1);
  grid->refresh();
  EXPECT_EQ(grid->current_row(), 0);
  EXPECT_EQ(grid->rows().size(), 10u);
  src.drop_through(0);

  // Down starts from the top row shown, Up from the bottom one, Page Down
  // shows the next page from its first row; a click picks its row.
  struct Way {
    const char* name;
    std::function<void()> move;
    int row;
  };
  const Way ways[] = {
      {"Down", [&] { w->key_down(vk::DOWN); }, 1},
      {"Up", [&] { w->key_down(vk::UP); }, 10},
      {"Page Down", [&] { w->key_down(vk::NEXT); }, 1},
      {"click", [&] { grid->click_cell(4, 1); }, 4},
  };
  for (const Way& way : ways) {
    grid->go_top();
    grid->clear_current_row();
    w->set_focus(grid.get());
    way.move();
    EXPECT_EQ(grid->current_row(), way.row) << way.name;
  }
  grid->set_source(nullptr);
}

TEST_F(GridTest, CellClicksMoveTheCurrentCellAndReachTheWindow) {
  CountingSource src(50);
  grid->set_source(&src);
  EXPECT_TRUE(grid->click_cell(4, 2, true));
  EXPECT_EQ(grid->current_row(), 4);
  EXPECT_EQ(grid->current_column(), 2);
  EXPECT_EQ(w->focused(), grid.get());
  EXPECT_FALSE(grid->click_cell(11, 1));  // not shown
  EXPECT_FALSE(grid->click_cell(1, 3));   // the hidden column is not open
  w->key_down(vk::LEFT);
  EXPECT_EQ(grid->current_column(), 1);
  EXPECT_EQ(w->log.front(), "dblclick 4,2");
  // Columns move as the user drags them; the rows are read again.
  EXPECT_TRUE(grid->move_column(1, 0));
  EXPECT_EQ(grid->rows()[0].cells[0].as_string(), "R1");
  grid->set_source(nullptr);
}

}  // namespace
