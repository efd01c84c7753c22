// The grid drawn with Qt: a plain widget that paints the caption row and
// the rows the model's grid holds, which are only the rows that fit on the
// screen as read from its row source. No Qt item model stands behind it,
// so nothing ever asks how many rows the source has. The vertical scroll
// bar is the grid's own scale, when it offers one; frozen columns stay at
// the left while the others scroll sideways to keep the current column in
// view; caption edges and captions dragged with the mouse resize and move
// columns through the model. While the model's grid edits a cell (F2 in a
// browse table) a line edit lies over that cell: Enter offers what was
// typed to the model, Escape abandons the edit, Tab, Up and Down offer it
// and then go on to the grid as keys, and the focus leaving the editor
// offers it too. A text the model refuses keeps the editor open with the
// model's reason as its tool tip; the model closing the edit removes it.
// A column that offers a list of values is edited through a drop-down list
// of them instead (grid_choice_box.h).
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QWidget>

#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui/controls.h"

class QComboBox;
class QLineEdit;
class QScrollBar;

namespace quim::qt {

class CellChoiceBox;
class WindowView;

class GridView : public QWidget {
 public:
  GridView(gui::Grid& grid, WindowView& view, QWidget* parent);

  gui::Grid& grid() const { return *grid_; }
  // Brings the scroll bar and sideways position in line with the model
  // and repaints; nothing once the grid's window is gone.
  void refresh();
  QScrollBar* scroll_bar() const { return bar_; }
  // The sideways bar, shown while the open columns are wider than the grid.
  QScrollBar* columns_bar() const { return columns_bar_; }
  // The rows drawn by the last paint (for checks of what is on screen).
  int painted_rows() const { return painted_rows_; }
  // Of those, the rows drawn as one cell across the whole width.
  int painted_full_rows() const { return painted_full_rows_; }
  // Where the last paint drew each open column's caption (1-based open
  // column, the part of the text inside the caption row that is in view).
  const std::vector<std::pair<int, QRect>>& painted_captions() const { return painted_captions_; }
  // The width in pixels a column's caption needs to be read whole in the
  // grid's font (the widest of its lines, with the caption's margins).
  int caption_width(std::string_view caption) const;
  // The width a column is drawn: its own, or its caption's when wider.
  int drawn_width(const gui::GridColumn& c) const;
  // The row the last paint marked as current (1-based); 0 when it marked
  // none (an empty grid, or one whose model has no current row).
  int painted_current_row() const { return painted_current_; }
  // The font the last paint drew the cells of an open column in (1-based,
  // as the grid counts them); the widget's font for a column not drawn.
  QFont painted_font(int open_column) const;
  // The 1-based row and open column under a point of the widget; row 0
  // over the caption, column 0 past the last column.
  std::pair<int, int> cell_at(QPoint p) const;
  // The text a cell shows for a value.
  static QString cell_text(const rt::Usual& v);
  // A colour the grid's model gives for a cell: a colour number
  // (0x00BBGGRR) or a colour name; invalid for nil or anything else.
  static QColor colour_of(const rt::Usual& v);
  // The line edit over the cell being edited; null or hidden when no cell
  // is being edited.
  QLineEdit* cell_editor() const;
  // The drop-down list over the cell being edited when its column offers
  // a list of values; null or hidden otherwise.
  QComboBox* cell_choices() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void refresh_now();
  // An open column as drawn: its index among the open columns (0-based),
  // its position in the grid's column list, and where it is drawn.
  struct Drawn {
    int open;
    std::size_t pos;
    int x;
    int width;
  };
  std::vector<Drawn> layout() const;
  int rows_width() const;
  void cell_event(QMouseEvent* e, bool twice);
  void keep_current_in_view();
  void bar_action(int action);
  // The sideways bar in line with the columns: shown, with room kept for
  // it at the grid's foot, while the open columns do not all fit.
  void sync_columns_bar();
  void columns_bar_moved(int first);
  // The cell editor follows the model's: shown, placed, filled, hidden.
  void sync_editor();
  // Offers the editor's text to the model (accept) or abandons the edit;
  // true when no edit is open afterwards.
  bool finish_editor(bool accept);
  // True when the grid may move: no edit is open, or the open one was
  // accepted.
  bool editor_settled();
  // The widget showing the model's edit: the drop-down list when the edit
  // offers choices, else the line edit; null before the first edit.
  QWidget* active_editor() const;
  // A key that ended an accepted edit goes on to the grid as it would
  // without an editor.
  void pass_on_after_edit(int qt_key, Qt::KeyboardModifiers mods);

  class CellLineEdit;
  friend class CellLineEdit;

  rt::Ref<gui::Grid> grid_;
  WindowView& view_;
  QScrollBar* bar_ = nullptr;
  QScrollBar* columns_bar_ = nullptr;
  int painted_rows_ = 0;
  int painted_full_rows_ = 0;
  int painted_current_ = 0;
  std::vector<std::pair<int, QRect>> painted_captions_;
  std::vector<std::pair<int, QFont>> painted_fonts_;  // open column (0-based), font
  int first_scrolled_ = 0;  // first non-frozen open column shown
  bool bar_syncing_ = false;
  // A caption edge or caption being dragged.
  enum class Drag { None, Edge, Column } drag_ = Drag::None;
  Drawn dragged_{};
  int drag_from_x_ = 0;
  // A row dragged out of the grid (its drag-and-drop mode allows it).
  QPoint row_press_{-1, -1};
  bool row_dragging_ = false;
  CellLineEdit* editor_ = nullptr;  // made at the first edit
  CellChoiceBox* choices_ = nullptr;  // made at the first edit with choices
  bool editing_ = false;            // the editor is showing an edit
  int eat_release_ = 0;             // Qt key whose release the editor took
};

}  // namespace quim::qt
