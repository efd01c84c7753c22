// The richer controls of the window model: tab control, tree view, list
// view, progress bar and the grid. Rich edits are plain Control objects of
// kind RichEdit whose value is their text.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gui/window.h"

namespace quim::gui {

// A tab control: pages with captions, each shown by a window of its own
// (a dialog built for the page); selecting a page shows its window and
// hides the others.
class TabControl : public Control {
 public:
  struct Page {
    rt::Symbol name;
    std::string caption;
    rt::Ref<Window> window;  // may be empty (a page without contents)
  };
  explicit TabControl(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Appends a page; the first page appended becomes the selected one.
  void append_page(rt::Symbol name, std::string_view caption, rt::Ref<Window> window = nullptr);
  bool remove_page(rt::Symbol name);
  const std::vector<Page>& pages() const { return pages_; }
  const Page* page(rt::Symbol name) const;
  // 0-based index of the selected page; -1 when there are no pages.
  int current_page() const { return current_; }
  const Page* current() const;
  // Shows page `index` and hides the others; false when out of range. The
  // window's SelectionChange event follows when the user does it (Window::select).
  bool select_page(int index);
  bool select_page(rt::Symbol name);
  void set_selection(int index) override { select_page(index); }
  void owner_destroyed() override;           // destroys the page windows
  bool handle_key(const Event& e) override;  // Ctrl+Tab / Ctrl+Shift+Tab move between pages

 private:
  std::vector<Page> pages_;
  int current_ = -1;
};

// A tree view: nodes with captions and values, children in order.
class TreeView : public Control {
 public:
  struct Node {
    int id = 0;  // unique in the tree, never 0
    std::string caption;
    rt::Usual value;
    int parent = 0;  // 0: a root
    bool expanded = false;
    std::vector<int> children;
  };
  explicit TreeView(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Adds a node under `parent` (0: a root); returns its id.
  int add_node(int parent, std::string_view caption, rt::Usual value = {});
  // Removes a node and everything under it.
  bool remove_node(int id);
  void clear();
  const Node* node(int id) const;
  const std::vector<int>& roots() const { return roots_; }
  void expand(int id, bool on = true);
  // The selected node; 0 when none.
  int selected() const { return selected_; }
  bool select_node(int id);
  // For a tree the selection is a node id.
  void set_selection(int id) override { select_node(id); }
  // Nodes shown, top to bottom (children of collapsed nodes hidden).
  std::vector<int> visible_nodes() const;

 private:
  std::vector<Node> nodes_;  // index id - 1; removed nodes have id 0
  std::vector<int> roots_;
  int selected_ = 0;
};

// A list view in report style: columns and rows of texts.
class ListView : public Control {
 public:
  struct Column {
    std::string caption;
    int width = 0;  // pixels
  };
  explicit ListView(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void add_column(std::string_view caption, int width);
  const std::vector<Column>& columns() const { return columns_; }
  // Appends a row; returns its 0-based index.
  int add_row(std::vector<std::string> cells, rt::Usual value = {});
  void clear_rows();
  std::size_t row_count() const { return rows_.size(); }
  const std::vector<std::string>& row(std::size_t i) const { return rows_.at(i).cells; }
  const rt::Usual& row_value(std::size_t i) const { return rows_.at(i).value; }
  // Selects a row (0-based; -1 or out of range: none); Control::selection()
  // answers it.
  void set_selection(int index) override;

 private:
  struct Row {
    std::vector<std::string> cells;
    rt::Usual value;
  };
  std::vector<Column> columns_;
  std::vector<Row> rows_;
};

// A progress bar over a range (0 to 1000 unless set); its value is the
// position, kept inside the range.
class ProgressBar : public Control {
 public:
  explicit ProgressBar(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void set_range(long low, long high);
  long low() const { return low_; }
  long high() const { return high_; }
  long position() const { return position_; }
  void set_position(long p);
  void step(long by = 1) { set_position(position_ + by); }

 private:
  long low_ = 0;
  long high_ = 1000;
  long position_ = 0;
};

// ---- A drawn page -----------------------------------------------------------

// A point of a page, in pixels from its top-left corner.
struct PagePoint {
  long x = 0, y = 0;
  friend bool operator==(const PagePoint&, const PagePoint&) = default;
};

// One drawing of a page canvas, in pixels of the page counted from its
// top-left corner.
//   Text      at (x1, y1), its top-left; turned by `angle` about that point
//   Line      from (x1, y1) to (x2, y2)
//   Picture   the picture named `text` stretched over the rectangle
//   Rect      the rectangle (x1, y1)-(x2, y2), outlined in the pen's colour
//             and filled with the brush when there is one
//   Polyline  open lines through `points`
//   Polygon   the closed shape through `points`, outlined and filled
//   Pie       a slice of the ellipse inside the rectangle: from
//             `start_angle`, `span_angle` degrees on, both counted
//             counter-clockwise from three o'clock; outlined and filled
//   Ellipse   the ellipse inside the rectangle, outlined and filled
struct PageStroke {
  enum Kind { Text, Line, Picture, Rect, Polyline, Polygon, Pie, Ellipse } kind = Text;
  long x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text: its top-left; picture: its rectangle
  std::string text;                     // the text, or the picture's name
  Font font;                            // of a text
  int pen = 1;                          // width in pixels; 0: no outline
  bool dotted = false;
  Colour pen_colour{};                  // lines, outlines and texts
  std::optional<Colour> brush{};        // the fill of a shape; none: hollow
  std::vector<PagePoint> points{};      // of a polyline or polygon
  double start_angle = 0, span_angle = 0;  // of a pie slice, in degrees
  double angle = 0;                     // of a text, degrees counter-clockwise
};

// The pointer moved over the canvas to (x, y), in the page's pixels (the
// scroll position counted in); the window that owns the canvas decides what
// it does.
using PagePointerHandler = std::function<void(long x, long y)>;

// A page drawn by the program: a list of strokes on a white page of a given
// size, shown scrolled inside the control.
class PageCanvas : public Control {
 public:
  explicit PageCanvas(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Starts a new drawing of a page of `width` x `height` pixels.
  void begin_page(long width, long height);
  void add(PageStroke s) { strokes_.push_back(std::move(s)); }
  // The drawing is complete: the renderer paints it.
  void end_page() { changed(ChangeKind::Items); }
  const std::vector<PageStroke>& strokes() const { return strokes_; }
  long page_width() const { return width_; }
  long page_height() const { return height_; }

  // The scroll position: the page's pixel at the control's top-left corner.
  long scroll_x() const { return sx_; }
  long scroll_y() const { return sy_; }
  // Moves the scroll position by an amount, within the page; true when it
  // moved.
  bool scroll_by(long dx, long dy);
  void scroll_to(long x, long y);
  // The mouse wheel over the canvas (positive: turned away from the user);
  // the window that owns the canvas decides what it does.
  std::function<void(int delta)> on_wheel;
  PagePointerHandler on_pointer_move;
  // The pointer left the canvas (for another control or outside the window).
  std::function<void()> on_pointer_leave;

 private:
  std::vector<PageStroke> strokes_;
  long width_ = 0, height_ = 0, sx_ = 0, sy_ = 0;
};

// ---- The grid -------------------------------------------------------------

struct GridColumn {
  std::string caption;  // may hold CR LF for a two-line caption
  rt::Symbol field;     // the field or access the column shows
  int width = 0;        // pixels
  int alignment = 0;    // 0 left, 1 right, 2 centre
  bool visible = true;  // open (shown) or only defined
  rt::Usual tag{};      // whatever the owner keeps with the column
  // The font the column's cells are drawn in; none: the grid's own.
  std::optional<Font> font{};
  // A column of marks: a true cell is drawn as a tick, a false one blank.
  bool ticks = false;
};

// Where a grid's rows come from: a cursor over an ordered set of rows (a
// table in its current order, an array) that the grid moves by skipping.
// The grid never asks how many rows there are: it reads only the rows it
// shows, starting from a remembered position.
class RowSource {
 public:
  virtual ~RowSource() = default;
  // Positions on the first or last row; false when there are no rows.
  virtual bool go_top() = 0;
  virtual bool go_bottom() = 0;
  // Moves by `n` rows (negative: back); returns how many rows it moved,
  // which is fewer than |n| at either end. The position stays on a row.
  virtual long skip(long n) = 0;
  // A token for the current row that go_to() returns to (a record number).
  virtual rt::Usual position() = 0;
  // Returns to a row given by position(); false when it is gone.
  virtual bool go_to(const rt::Usual& pos) = 0;
  // Goes back to a row for a refresh: like go_to(), but a source whose
  // rows can disappear (deleted, filtered out) settles on the nearest row
  // still shown instead.
  virtual bool go_to_shown(const rt::Usual& pos) { return go_to(pos); }
  // The value of a column at the current row.
  virtual rt::Usual cell(const GridColumn& column) = 0;
};

class Grid : public Control {
 public:
  explicit Grid(std::string_view name);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Rows dragged out of the grid: with mode 3 the user may drag the current
  // row and drop it anywhere on the window; the owner hears the start and
  // the drop, with the point in the window's pixels (lower-left origin).
  int drag_drop_mode = 0;
  std::function<void(bool started, Point at)> on_row_drag;

  // Columns in display order.
  void add_column(GridColumn c);
  void insert_column(std::size_t pos, GridColumn c);
  bool remove_column(std::size_t pos);
  void clear_columns();
  const std::vector<GridColumn>& columns() const { return columns_; }
  GridColumn& column(std::size_t pos) { return columns_.at(pos); }
  // Moves a column from one position to another (the user dragging it).
  // Subclasses that remember layouts override it and call the base.
  virtual bool move_column(std::size_t from, std::size_t to);
  // The user dragged a column's edge: its width in pixels (at least 1).
  // False when there is no such column. Subclasses override as above.
  virtual bool resize_column(std::size_t pos, int width);
  // Gives a column the font its cells are drawn in (none: the grid's own);
  // false when there is no such column.
  bool set_column_font(std::size_t pos, std::optional<Font> f);
  // The leftmost open columns that do not scroll sideways; 0 when none.
  int frozen_columns() const { return frozen_; }
  void set_frozen_columns(int n);
  // The open (visible) columns, in order; `current_column` counts these.
  std::vector<const GridColumn*> open_columns() const;

  // Binds the grid to a source (not owned; null unbinds) and shows its
  // first rows.
  void set_source(RowSource* src);
  RowSource* source() const { return source_; }

  // Height of a row and of the caption in pixels; the rows shown are what
  // fits below the caption.
  void set_row_height(int h);
  int row_height() const { return row_height_; }
  void set_caption_height(int h);
  int caption_height() const { return caption_height_; }
  // Pixels at the grid's foot that hold no rows (where the view draws a
  // sideways scroll bar); the rows are read again to fill what is left.
  int foot_height() const { return foot_height_; }
  void set_foot_height(int px);
  // Rows that fit in the control's height; at least 1.
  int page_rows() const;

  // The rows shown, as read from the source: the values of the open
  // columns, top row first. Never more than page_rows().
  struct Row {
    rt::Usual position;
    std::vector<rt::Usual> cells;
  };
  const std::vector<Row>& rows() const { return rows_; }
  // Source positions of the top and bottom rows shown; nil when empty.
  rt::Usual top_position() const { return rows_.empty() ? rt::Usual() : rows_.front().position; }
  rt::Usual bottom_position() const { return rows_.empty() ? rt::Usual() : rows_.back().position; }
  // The current row, 1-based among the rows shown; 0 when the grid is
  // empty or no row is current.
  int current_row() const { return current_row_; }
  // The source position of the current row; nil when there is none.
  rt::Usual current_position() const;
  // Keeps the rows shown but makes none of them current, for a source that
  // stands on no row (a lookup list on a value that is not in its table
  // yet). A refresh keeps it so; a move, a click or making a row current
  // ends it: Down starts from the top row shown, Up from the bottom one.
  void clear_current_row();
  int current_column() const { return current_column_; }  // 1-based open column
  bool set_current_column(int col);
  // Makes a shown row current (1-based); false when out of range.
  bool set_current_row(int row);

  // Moves as the keys do; each reads the source only for the rows that come
  // into view. They answer false when the grid could not move.
  bool down();
  bool up();
  bool page_down();
  bool page_up();
  bool go_top();
  bool go_bottom();
  // Shows the rows again from the current top row (after the source changed),
  // keeping the current row where it can.
  void refresh();
  // Makes the source's row at `pos` the current one, as the top row.
  bool go_to(const rt::Usual& pos);

  // A new height shows more or fewer rows.
  void geometry_changed() override { refresh(); }
  // Arrows, Page Up/Down, Ctrl+Home/End move the current cell.
  bool handle_key(const Event& e) override;
  // The user clicking a shown cell (1-based row and open column): the cell
  // becomes current and the window gets a CellClick or CellDoubleClick
  // event. False when the cell is not shown.
  bool click_cell(int row, int column, bool double_click = false);
  // The vertical scroll bar. The grid never counts its rows, so a grid
  // over a large source maps the bar through a scale: `range` thumb
  // positions (0 when the grid offers no bar), the top row at `position`,
  // each step standing for `scale` rows. The base grid offers none; grids
  // that know their source override both.
  struct ScrollBar {
    long range = 0;
    long position = 0;
    long scale = 1;
  };
  virtual ScrollBar scroll_bar() { return {}; }
  // The user dragged the thumb to `position`; false when nothing moved.
  virtual bool scroll_to(long /*position*/) { return false; }
  // A row drawn as one cell across the whole width of the data area: its
  // text and its alignment (0 left, 1 right, 2 centre). A renderer asks for
  // every shown row (1-based) before painting it; nothing for a row drawn
  // cell by cell, which is every row of the base grid.
  struct FullWidthRow {
    std::string text;
    int alignment = 0;
  };
  virtual std::optional<FullWidthRow> full_width_row(std::size_t /*row*/) { return std::nullopt; }
  // The info text shown in place of rows when there are none.
  const std::string& empty_text() const { return empty_text_; }
  void set_empty_text(std::string_view t) { empty_text_ = t; }

  // ---- editing a cell in place ----------------------------------------------
  // A cell being edited: what a renderer needs to put an editor over it.
  // The grid's owner opens it (F2 in a browse table); the renderer shows a
  // one-line editor with `text`, at most `length` characters long, over
  // the cell at `row` and `column` while `active`, and hands what the user
  // typed to finish_cell_edit().
  struct CellEditor {
    bool active = false;
    int row = 0;          // 1-based among the rows shown when it opened
    int column = 0;       // 1-based open column
    rt::Usual position;   // the source position of the row being edited
    std::string text;     // the text the editor starts with
    char type = 'C';      // the value's kind: C text, N number, D date, L logical
    int length = 0;       // characters the value holds; 0: no limit
    int decimals = 0;     // digits after the point of a number
    std::string picture;  // the column's display picture; may be empty
    int alignment = 0;    // as the column's: 0 left, 1 right, 2 centre
    // The texts the value is chosen among, as a drop-down list, when the
    // column offers a list of values; empty: the value is typed.
    std::vector<std::string> choices;
    // Why the text last offered was refused; empty when none was.
    std::string message;
  };
  const CellEditor& cell_editor() const { return editor_; }
  // Opens the editor (the row and column are those given) and tells the
  // window's observers; false when the cell is not shown.
  bool open_cell_editor(CellEditor e);
  // Closes the editor, if open, and tells the observers.
  void close_cell_editor();
  // The user is done with the editor: `accept` offers the typed text,
  // otherwise the edit is abandoned. Grids that store values override it;
  // a text they refuse leaves the editor open with its `message`. The
  // base grid stores nothing and closes the editor. True when a value was
  // stored.
  virtual bool finish_cell_edit(std::string_view text, bool accept);

 private:
  // Reads up to page_rows() rows from the source's current position down.
  void fill_from_current();
  void read_row(Row& r);

 protected:
  // The shown rows, the current cell or the columns changed; tells the
  // window's observers. Subclasses that keep their source on the current
  // row override it and call the base.
  virtual void rows_changed();
  // Records why a typed text was refused; the editor stays open and the
  // observers are told.
  void refuse_cell_text(std::string_view message);

 private:

  std::vector<GridColumn> columns_;
  RowSource* source_ = nullptr;
  int row_height_ = 16;
  int caption_height_ = 18;
  int foot_height_ = 0;
  std::vector<Row> rows_;
  int current_row_ = 0;
  int current_column_ = 1;
  std::string empty_text_;
  int frozen_ = 0;
  CellEditor editor_;
};

}  // namespace quim::gui
