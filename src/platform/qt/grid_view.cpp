#include "platform/qt/grid_view.h"

#include "platform/gui/event_fault.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include "platform/qt/grid_choice_box.h"
#include "platform/qt/latin1.h"
#include "platform/qt/window_view.h"
#include "platform/runtime/date.h"

namespace quim::qt {

namespace {

Qt::Alignment align_of(int a) {
  switch (a) {
    case 1: return Qt::AlignRight | Qt::AlignVCenter;
    case 2: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// How near a caption edge the mouse must be to drag it.
constexpr int kEdgeGrip = 3;


bool is_enter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
// Keys that end an edit and then go on to the grid as keys.
bool is_leaving(int key) {
  return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Up || key == Qt::Key_Down;
}
}  // namespace

// The line edit over the cell being edited. It keeps every key it gets
// from the window and the grid: the keys that end the edit are handled
// here, the others edit the text.
class GridView::CellLineEdit : public QLineEdit {
 public:
  explicit CellLineEdit(GridView& grid) : QLineEdit(&grid), grid_(grid) {
    setObjectName("cell editor");
    setFrame(false);
    hide();
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      // The ending keys belong to the editor, not to a shortcut of the window.
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (is_enter(k) || k == Qt::Key_Escape || is_leaving(k)) {
        e->accept();
        return true;
      }
    }
    // Tab would move Qt's focus before reaching keyPressEvent.
    if (e->type() == QEvent::KeyPress) {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
      }
    }
    return QLineEdit::event(e);
  }

  void keyPressEvent(QKeyEvent* e) override {
    const int k = e->key();
    e->accept();
    if (is_enter(k) || k == Qt::Key_Escape) {
      QPointer<GridView> g(&grid_);
      if (grid_.finish_editor(!(k == Qt::Key_Escape)) && g) g->eat_release_ = k;
      return;
    }
    if (is_leaving(k)) {
      QPointer<GridView> g(&grid_);
      if (!grid_.finish_editor(true) || !g) return;
      g->pass_on_after_edit(k, e->modifiers());
      return;
    }
    QLineEdit::keyPressEvent(e);
    e->accept();  // nothing reaches the grid while it is being edited
  }

  void keyReleaseEvent(QKeyEvent* e) override {
    QLineEdit::keyReleaseEvent(e);
    e->accept();
  }

  void focusOutEvent(QFocusEvent* e) override {
    QLineEdit::focusOutEvent(e);
    // Another window coming up (a box, a menu) leaves the edit open; the
    // focus going elsewhere in the window offers what was typed, once the
    // focus has settled.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    if (isHidden()) return;
    QTimer::singleShot(0, this, [this] {
      if (!isHidden() && !hasFocus() && grid_.editing_) grid_.finish_editor(true);
    });
  }

 private:
  GridView& grid_;
};

GridView::GridView(gui::Grid& grid, WindowView& view, QWidget* parent)
    : QWidget(parent), grid_(&grid), view_(view) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setObjectName("rows");
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->hide();
  QObject::connect(bar_, &QScrollBar::actionTriggered, this, [this](int a) { bar_action(a); });
  QObject::connect(bar_, &QScrollBar::sliderReleased, this, [this] { bar_action(QAbstractSlider::SliderMove); });
  columns_bar_ = new QScrollBar(Qt::Horizontal, this);
  columns_bar_->setObjectName("columns");
  columns_bar_->setFocusPolicy(Qt::NoFocus);
  columns_bar_->hide();
  QObject::connect(columns_bar_, &QScrollBar::valueChanged, this, [this](int v) {
    if (!bar_syncing_) columns_bar_moved(v);
  });
}

QString GridView::cell_text(const rt::Usual& v) {
  if (v.is_string()) return to_q(v.as_string());
  if (v.is_number()) return to_q(rt::str_number(v)).trimmed();
  if (v.is_date()) return to_q(v.as_date().dtoc());
  if (v.is_logic()) return v.as_logic() ? QStringLiteral(".T.") : QStringLiteral(".F.");
  return {};
}

int GridView::rows_width() const { return bar_->isHidden() ? width() : width() - bar_->width(); }

int GridView::caption_width(std::string_view caption) const {
  QString text = to_q(caption);
  text.replace("\r\n", "\n");
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, fontMetrics().horizontalAdvance(line.trimmed()));
  // The caption is drawn 2 pixels in from either side of its cell, whose
  // right edge is the cell's frame.
  return widest == 0 ? 0 : widest + 5;
}

int GridView::drawn_width(const gui::GridColumn& c) const { return std::max(c.width, caption_width(c.caption)); }

std::vector<GridView::Drawn> GridView::layout() const {
  std::vector<Drawn> out;
  const auto& cols = grid_->columns();
  const int frozen = grid_->frozen_columns();
  int open = 0, x = 0;
  for (std::size_t pos = 0; pos < cols.size(); ++pos) {
    if (!cols[pos].visible) continue;
    // Columns between the frozen ones and the first scrolled one are off
    // to the left.
    if (open >= frozen && open < frozen + first_scrolled_) {
      ++open;
      continue;
    }
    const int width = drawn_width(cols[pos]);
    out.push_back({open, pos, x, width});
    x += width;
    ++open;
  }
  return out;
}

void GridView::keep_current_in_view() {
  const int frozen = grid_->frozen_columns();
  const int cur = grid_->current_column() - 1;
  const int open_count = static_cast<int>(grid_->open_columns().size());
  first_scrolled_ = std::clamp(first_scrolled_, 0, std::max(0, open_count - frozen - 1));
  if (cur < frozen) return;
  if (cur < frozen + first_scrolled_) {
    first_scrolled_ = cur - frozen;
    return;
  }
  // Scroll on until the current column's right edge is in view (or it is
  // the only scrolled column shown).
  for (;;) {
    int right = -1;
    for (const Drawn& d : layout())
      if (d.open == cur) right = d.x + d.width;
    if (right >= 0 && (right <= rows_width() || first_scrolled_ >= cur - frozen)) return;
    if (right < 0 && first_scrolled_ >= cur - frozen) return;
    ++first_scrolled_;
  }
}

QLineEdit* GridView::cell_editor() const { return editor_; }

QComboBox* GridView::cell_choices() const { return choices_; }

QWidget* GridView::active_editor() const {
  if (!grid_->cell_editor().choices.empty()) return choices_;
  return editor_;
}

void GridView::pass_on_after_edit(int k, Qt::KeyboardModifiers qmods) {
  QPointer<GridView> self(this);
  unsigned mods = gui::ModNone;
  if (k == Qt::Key_Backtab || (qmods & Qt::ShiftModifier)) mods |= gui::ModShift;
  if (qmods & Qt::ControlModifier) mods |= gui::ModControl;
  const int vk = k == Qt::Key_Backtab ? gui::vk::TAB : virtual_key(k);
  rt::Ref<gui::Window> w(&view_.model());
  view_.from_user([&] { w->key_down(vk, mods); });
  if (self) refresh();
}

void GridView::sync_editor() {
  const gui::Grid::CellEditor& ed = grid_->cell_editor();
  if (!ed.active) {
    for (QWidget* w : {static_cast<QWidget*>(editor_), static_cast<QWidget*>(choices_)}) {
      if (w && !w->isHidden()) {
        // The grid keeps the focus the editor had.
        editing_ = false;
        if (w->hasFocus()) setFocus(Qt::OtherFocusReason);
        w->hide();
      }
    }
    editing_ = false;
    return;
  }
  const bool choosing = !ed.choices.empty();
  if (choosing && !choices_) {
    QPointer<GridView> self(this);
    choices_ = new CellChoiceBox(
        this, {[self](bool accept, int key) {
                 if (!self) return true;
                 const bool closed = self->finish_editor(accept);
                 // The release of the key that ended it is the editor's.
                 if (closed && self && key != 0) self->eat_release_ = key;
                 return closed;
               },
               [self](int k, Qt::KeyboardModifiers m) {
                 if (self) self->pass_on_after_edit(k, m);
               },
               [self] { return self && self->editing_; }});
  }
  if (!choosing && !editor_) editor_ = new CellLineEdit(*this);
  const bool opening = !editing_;
  if (opening && choosing) {
    editing_ = true;
    choices_->start(ed.choices, ed.text);
    installEventFilter(this);
  } else if (opening) {
    editing_ = true;
    editor_->setMaxLength(ed.length > 0 ? ed.length : 32767);
    editor_->setAlignment(align_of(ed.alignment));
    // Only what the field can hold can be typed; the model checks again.
    QString pattern;
    if (ed.type == 'N')
      pattern = ed.decimals > 0 ? QStringLiteral(" *[-+]?[0-9]*(\\.[0-9]{0,%1})? *").arg(ed.decimals)
                                : QStringLiteral(" *[-+]?[0-9]* *");
    else if (ed.type == 'L')
      pattern = QStringLiteral("[TtFfYyNn ]?");
    delete editor_->validator();
    editor_->setValidator(pattern.isEmpty() ? nullptr
                                            : new QRegularExpressionValidator(QRegularExpression(pattern), editor_));
    editor_->setText(to_q(ed.text));
    editor_->selectAll();
    // The release of the key that ends the edit must not reach the
    // window's own key handling: this filter is asked before it.
    installEventFilter(this);
  }
  // Over the row being edited, found by its place in the source.
  int row = 0;
  const auto& rows = grid_->rows();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rt::same_value(rows[r].position, ed.position)) row = static_cast<int>(r) + 1;
  QRect cell;
  if (row > 0)
    for (const Drawn& d : layout())
      if (d.open + 1 == ed.column)
        cell = QRect(d.x, grid_->caption_height() + (row - 1) * grid_->row_height(), d.width, grid_->row_height());
  cell = cell.intersected(QRect(0, 0, rows_width(), height()));
  QWidget* shown = active_editor();
  if (cell.isEmpty()) {
    shown->hide();  // scrolled out of sight; the edit stays open
    return;
  }
  shown->setGeometry(cell);
  const QString why = to_q(ed.message);
  shown->setToolTip(why);
  shown->setStatusTip(why);
  if (shown->isHidden()) shown->show();
  shown->raise();
  if (opening) shown->setFocus(Qt::OtherFocusReason);
  if (!why.isEmpty()) QToolTip::showText(shown->mapToGlobal(QPoint(0, shown->height())), why, shown);
}

bool GridView::finish_editor(bool accept) {
  if (!grid_->cell_editor().active) return true;
  rt::Ref<gui::Grid> g = grid_;
  QPointer<GridView> self(this);
  std::string text = g->cell_editor().text;
  if (!g->cell_editor().choices.empty()) {
    if (choices_) text = choices_->chosen();
  } else if (editor_) {
    text = from_q(editor_->text());
  }
  view_.from_user([&] { g->finish_cell_edit(text, accept); });
  if (self) refresh();
  return !g->cell_editor().active;
}

bool GridView::editor_settled() {
  if (!grid_->cell_editor().active) return true;
  if (finish_editor(true)) return true;
  if (QWidget* w = active_editor(); w && !w->isHidden()) w->setFocus(Qt::OtherFocusReason);
  return false;
}

bool GridView::eventFilter(QObject* o, QEvent* e) {
  if (o == this && eat_release_ != 0) {
    if (e->type() == QEvent::KeyRelease) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (!k->isAutoRepeat() && k->key() == eat_release_) {
        eat_release_ = 0;
        return true;
      }
    } else if (e->type() == QEvent::KeyPress) {
      eat_release_ = 0;
    }
  }
  return QWidget::eventFilter(o, e);
}

void GridView::refresh() {
  // A click that closed the grid's window (a double click choosing a row)
  // leaves nothing to draw: its table is closed.
  if (view_.closed() || view_.model().destroyed() || grid_->owner() != &view_.model()) return;
  // Reading the rows may fail (a damaged table): the fault goes to the
  // program's error handler, never through Qt's event loop.
  gui::run_event([this] { refresh_now(); });
}

void GridView::sync_columns_bar() {
  const int frozen = grid_->frozen_columns();
  const int open_count = static_cast<int>(grid_->open_columns().size());
  int all = 0;
  for (const gui::GridColumn* c : grid_->open_columns()) all += drawn_width(*c);
  // Measured on the model's width, which the widget takes once placed.
  const int room = grid_->size().width - (bar_->isHidden() ? 0 : bar_->width());
  const bool wanted = open_count - frozen > 1 && all > room;
  const int h = columns_bar_->sizeHint().height();
  bar_syncing_ = true;
  if (wanted) {
    columns_bar_->setRange(0, open_count - frozen - 1);
    columns_bar_->setPageStep(1);
    columns_bar_->setValue(first_scrolled_);
    columns_bar_->setGeometry(0, height() - h, rows_width(), h);
    columns_bar_->show();
    if (!bar_->isHidden()) bar_->setGeometry(bar_->x(), 0, bar_->width(), height() - h);
  } else {
    columns_bar_->hide();
  }
  bar_syncing_ = false;
  // No row lies under the bar: the model reads the rows that fit above it.
  if (grid_->foot_height() != (wanted ? h : 0)) grid_->set_foot_height(wanted ? h : 0);
}

void GridView::columns_bar_moved(int first) {
  first_scrolled_ = first;
  // The current column comes along when the bar leaves it out of sight,
  // so that the rows keep this place when they move.
  const int frozen = grid_->frozen_columns();
  const int cur = grid_->current_column() - 1;
  bool in_view = cur < frozen;
  for (const Drawn& d : layout())
    if (d.open == cur) in_view = d.x + d.width <= rows_width() || d.open == frozen + first_scrolled_;
  if (!in_view) {
    rt::Ref<gui::Grid> g = grid_;
    const int to = frozen + first_scrolled_ + 1;
    view_.from_user([&] { g->set_current_column(to); });
  }
  refresh();
}

void GridView::refresh_now() {
  const gui::Grid::ScrollBar sb = grid_->scroll_bar();
  bar_syncing_ = true;
  if (sb.range > 0) {
    const int foot = columns_bar_->isHidden() ? 0 : columns_bar_->height();
    bar_->setGeometry(width() - bar_->sizeHint().width(), 0, bar_->sizeHint().width(), height() - foot);
    const int top = static_cast<int>(std::min<long>(sb.range - 1, INT32_MAX));
    bar_->setRange(0, top);
    bar_->setPageStep(std::max(1, grid_->page_rows()));
    bar_->setValue(static_cast<int>(std::clamp<long>(sb.position, 0, top)));
    bar_->show();
  } else {
    bar_->hide();
  }
  bar_syncing_ = false;
  keep_current_in_view();
  sync_columns_bar();
  sync_editor();
  update();
}

void GridView::bar_action(int action) {
  if (bar_syncing_) return;
  if (!editor_settled()) {
    refresh();  // the bar goes back to the rows shown
    return;
  }
  rt::Ref<gui::Grid> g = grid_;
  const int target = bar_->sliderPosition();
  view_.from_user([&] {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: g->down(); break;
      case QAbstractSlider::SliderSingleStepSub: g->up(); break;
      case QAbstractSlider::SliderPageStepAdd: g->page_down(); break;
      case QAbstractSlider::SliderPageStepSub: g->page_up(); break;
      case QAbstractSlider::SliderToMinimum: g->go_top(); break;
      case QAbstractSlider::SliderToMaximum: g->go_bottom(); break;
      case QAbstractSlider::SliderMove: g->scroll_to(target); break;
      default: break;
    }
  });
  refresh();
}

std::pair<int, int> GridView::cell_at(QPoint p) const {
  const int top = grid_->caption_height();
  int row = 0;
  if (p.y() >= top && grid_->row_height() > 0) {
    row = (p.y() - top) / grid_->row_height() + 1;
    if (row > static_cast<int>(grid_->rows().size())) return {0, 0};
  }
  for (const Drawn& d : layout())
    if (p.x() >= d.x && p.x() < d.x + d.width && p.x() < rows_width()) return {row, d.open + 1};
  return {row, 0};
}

QColor GridView::colour_of(const rt::Usual& v) {
  if (v.is_number()) {
    const auto n = static_cast<std::uint32_t>(v.as_long());
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF));
  }
  if (v.is_string()) return QColor::fromString(QString::fromStdString(std::string(v.as_string())));
  return QColor();
}

void GridView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.base());
  p.setClipRect(0, 0, rows_width(), height());
  const std::vector<Drawn> cols = layout();
  const auto& all = grid_->columns();
  const int cap_h = grid_->caption_height();
  const int row_h = grid_->row_height();
  // Caption row.
  p.setPen(pal.color(QPalette::ButtonText));
  painted_captions_.clear();
  for (const Drawn& d : cols) {
    const QRect r(d.x, 0, d.width, cap_h);
    p.fillRect(r, pal.button());
    p.drawRect(r.adjusted(0, 0, -1, -1));
    QString caption = to_q(all[d.pos].caption);
    caption.replace("\r\n", "\n");
    // A column cut off at the right edge has its caption centred over the
    // part in view, so that it is never left unnamed; a caption wider
    // than that part shows its beginning.
    const QRect shown = r.intersected(QRect(0, 0, rows_width(), cap_h)).adjusted(2, 0, -2, 0);
    if (shown.width() <= 0) continue;
    const int wide = p.fontMetrics().boundingRect(shown, Qt::AlignCenter | Qt::TextWordWrap, caption).width();
    const Qt::Alignment across = wide > shown.width() ? Qt::AlignLeft : Qt::AlignHCenter;
    QRect drawn;
    p.drawText(shown, across | Qt::AlignVCenter | Qt::TextWordWrap, caption, &drawn);
    painted_captions_.push_back({d.open + 1, drawn.intersected(shown)});
  }
  // Rows: only those the model read.
  const auto& rows = grid_->rows();
  painted_rows_ = 0;
  painted_full_rows_ = 0;
  painted_current_ = 0;
  // Each column's cells in its own font, when it has one.
  painted_fonts_.clear();
  for (const Drawn& d : cols)
    painted_fonts_.emplace_back(d.open, all[d.pos].font ? font_for(*all[d.pos].font, font()) : font());
  if (rows.empty()) {
    p.setPen(pal.color(QPalette::Text));
    p.drawText(QRect(0, cap_h, rows_width(), height() - cap_h), Qt::AlignCenter, to_q(grid_->empty_text()));
    return;
  }
  const bool focused = view_.model().focused() == grid_.get();
  const bool coloured = grid_->has_method(rt::Symbol("CELLCOLOURS"));
  int y = cap_h;
  for (std::size_t r = 0; r < rows.size() && y < height(); ++r, y += row_h) {
    const bool current = static_cast<int>(r) + 1 == grid_->current_row();
    if (current) painted_current_ = static_cast<int>(r) + 1;
    // A full-width row: one text across the whole data area in the first
    // column's font and colours, whatever the column boundaries.
    if (const auto full = grid_->full_width_row(r + 1); full && !cols.empty()) {
      const QRect cell(0, y, rows_width(), row_h);
      const rt::Usual given = !coloured ? rt::Usual() : grid_->send(rt::Symbol("CELLCOLOURS"), {rt::Usual(static_cast<std::int64_t>(r) + 1),
                                                                       rt::Usual(static_cast<std::int64_t>(cols.front().open) + 1)});
      const rt::Array colours = given.is_array() ? given.as_array() : rt::Array();
      auto colour = [&](std::size_t i, const QColor& otherwise) {
        if (i < colours.size()) {
          const QColor c = colour_of(colours[i + 1]);
          if (c.isValid()) return c;
        }
        return otherwise;
      };
      if (current) {
        const bool selected = focused;
        p.fillRect(cell, colour(selected ? 4 : 2, selected ? pal.highlight().color() : pal.alternateBase().color()));
        p.setPen(colour(selected ? 5 : 3, selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text)));
      } else {
        const QColor back = colour(0, QColor());
        if (back.isValid()) p.fillRect(cell, back);
        p.setPen(colour(1, pal.color(QPalette::Text)));
      }
      p.setFont(painted_fonts_.front().second);
      if (!full->text.empty()) p.drawText(cell, align_of(full->alignment), to_q(full->text));
      ++painted_rows_;
      ++painted_full_rows_;
      continue;
    }
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const Drawn& d = cols[i];
      const QRect cell(d.x, y, d.width, row_h);
      const bool current_cell = current && d.open + 1 == grid_->current_column();
      // The colours the grid's colour conditions give this cell (nil: none
      // apply): background, text, then the inactive and active selection's.
      const rt::Usual given = !coloured ? rt::Usual() : grid_->send(rt::Symbol("CELLCOLOURS"), {rt::Usual(static_cast<std::int64_t>(r) + 1),
                                                                       rt::Usual(static_cast<std::int64_t>(d.open) + 1)});
      const rt::Array colours = given.is_array() ? given.as_array() : rt::Array();
      auto colour = [&](std::size_t i, const QColor& otherwise) {  // i: 0-based kind
        if (i < colours.size()) {
          const QColor c = colour_of(colours[i + 1]);
          if (c.isValid()) return c;
        }
        return otherwise;
      };
      if (current) {
        const bool selected = current_cell && focused;
        p.fillRect(cell, colour(selected ? 4 : 2, selected ? pal.highlight().color() : pal.alternateBase().color()));
        p.setPen(colour(selected ? 5 : 3, selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text)));
      } else {
        const QColor back = colour(0, QColor());
        if (back.isValid()) p.fillRect(cell, back);
        p.setPen(colour(1, pal.color(QPalette::Text)));
      }
      const auto ci = static_cast<std::size_t>(d.open);
      QString text = ci < rows[r].cells.size() ? cell_text(rows[r].cells[ci]) : QString();
      if (all[d.pos].ticks && ci < rows[r].cells.size() && rows[r].cells[ci].is_logic())
        text = rows[r].cells[ci].as_logic() ? QString(QChar(0x2713)) : QString();
      p.setFont(painted_fonts_[i].second);
      // A cell is one line: line ends in the text (a statement spread over
      // lines) show as blanks.
      p.drawText(cell.adjusted(2, 0, -2, 0), static_cast<int>(align_of(all[d.pos].alignment)) | Qt::TextSingleLine, text);
      p.setPen(pal.color(QPalette::Mid));
      p.drawLine(cell.topRight(), cell.bottomRight());
    }
    ++painted_rows_;
  }
}

QFont GridView::painted_font(int open_column) const {
  for (const auto& [open, f] : painted_fonts_)
    if (open + 1 == open_column) return f;
  return font();
}

void GridView::cell_event(QMouseEvent* e, bool twice) {
  const auto [row, col] = cell_at(e->position().toPoint());
  if (row == 0 || col == 0 || e->button() != Qt::LeftButton) return;
  if (!editor_settled()) return;
  rt::Ref<gui::Grid> g = grid_;
  // The model moves the focus (checking the field left), the current cell
  // and tells the window.
  view_.from_user([&] { g->click_cell(row, col, twice); });
  refresh();
}

void GridView::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton && at.y() < grid_->caption_height()) {
    for (const Drawn& d : layout()) {
      if (std::abs(at.x() - (d.x + d.width)) <= kEdgeGrip) {
        drag_ = Drag::Edge;
        dragged_ = d;
        drag_from_x_ = at.x();
        return;
      }
      if (at.x() >= d.x && at.x() < d.x + d.width) {
        drag_ = Drag::Column;
        dragged_ = d;
        drag_from_x_ = at.x();
        return;
      }
    }
    return;
  }
  row_press_ = e->button() == Qt::LeftButton ? at : QPoint(-1, -1);
  row_dragging_ = false;
  cell_event(e, false);
}

namespace {
// A point of the grid's widget in its window's pixels, lower-left origin.
gui::Point in_window(const gui::Grid& g, QPoint at) {
  return {g.origin().x + at.x(), g.origin().y + g.size().height - at.y()};
}
}  // namespace

void GridView::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (drag_ == Drag::None && !row_dragging_ && row_press_.x() >= 0 && (e->buttons() & Qt::LeftButton) &&
      grid_->drag_drop_mode == 3 && grid_->on_row_drag &&
      (at - row_press_).manhattanLength() >= QApplication::startDragDistance()) {
    row_dragging_ = true;
    rt::Ref<gui::Grid> g = grid_;
    const gui::Point from = in_window(*g, row_press_);
    view_.from_user([&] { g->on_row_drag(true, from); });
    setCursor(Qt::DragMoveCursor);
    return;
  }
  if (row_dragging_) return;
  if (drag_ == Drag::None) {
    bool edge = false;
    if (at.y() < grid_->caption_height())
      for (const Drawn& d : layout()) edge = edge || std::abs(at.x() - (d.x + d.width)) <= kEdgeGrip;
    setCursor(edge ? Qt::SplitHCursor : Qt::ArrowCursor);
  }
}

void GridView::mouseReleaseEvent(QMouseEvent* e) {
  row_press_ = QPoint(-1, -1);
  if (std::exchange(row_dragging_, false)) {
    setCursor(Qt::ArrowCursor);
    rt::Ref<gui::Grid> g = grid_;
    const gui::Point to = in_window(*g, e->position().toPoint());
    if (g->on_row_drag) view_.from_user([&] { g->on_row_drag(false, to); });
    refresh();
    return;
  }
  const Drag drag = std::exchange(drag_, Drag::None);
  if (drag == Drag::None || e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  rt::Ref<gui::Grid> g = grid_;
  if (drag == Drag::Edge) {
    const int width = dragged_.width + (at.x() - drag_from_x_);
    if (width != dragged_.width) view_.from_user([&] { g->resize_column(dragged_.pos, std::max(1, width)); });
  } else if (std::abs(at.x() - drag_from_x_) > kEdgeGrip) {
    // Dropped on another column: it takes that column's place.
    for (const Drawn& d : layout())
      if (at.x() >= d.x && at.x() < d.x + d.width && d.pos != dragged_.pos) {
        view_.from_user([&] { g->move_column(dragged_.pos, d.pos); });
        break;
      }
  }
  refresh();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->position().y() < grid_->caption_height()) return;
  cell_event(e, true);
}

void GridView::wheelEvent(QWheelEvent* e) {
  const int steps = e->angleDelta().y() / 120;
  if (steps == 0 || !editor_settled()) return;
  rt::Ref<gui::Grid> g = grid_;
  view_.from_user([&] {
    for (int i = 0; i < 3 * std::abs(steps); ++i)
      if (!(steps > 0 ? g->up() : g->down())) break;
  });
  refresh();
}

void GridView::resizeEvent(QResizeEvent*) { refresh(); }

}  // namespace quim::qt
