#include "platform/gui/controls.h"

#include <algorithm>
#include <stdexcept>

namespace quim::gui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

// ---- Tab control ------------------------------------------------------------

TabControl::TabControl(std::string_view name) : Control(ControlKind::TabControl, name) {}

const rt::ClassInfo& TabControl::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TABCONTROL", &Control::klass()).access("CURRENTPAGE", [](rt::Object& o) {
        auto& t = static_cast<TabControl&>(o);
        const Page* p = t.current();
        return p ? Usual(p->name) : Usual();
      });
  return c;
}

void TabControl::append_page(Symbol name, std::string_view caption, Ref<Window> window) {
  if (page(name)) throw std::invalid_argument("the tab control has a page named " + name.name() + " already");
  if (window) window->set_embedded(true);
  pages_.push_back({name, std::string(caption), std::move(window)});
  changed(ChangeKind::Items);
  if (current_ < 0) {
    select_page(0);
  } else if (pages_.back().window) {
    pages_.back().window->HIDE();
  }
}

bool TabControl::remove_page(Symbol name) {
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i].name != name) continue;
    const int idx = static_cast<int>(i);
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i));
    if (pages_.empty()) {
      current_ = -1;
      store_selection(-1);
    } else if (idx == current_) {
      current_ = -1;
      select_page(std::min(idx, static_cast<int>(pages_.size()) - 1));
    } else if (idx < current_) {
      store_selection(--current_);
    }
    changed(ChangeKind::Items);
    return true;
  }
  return false;
}

const TabControl::Page* TabControl::page(Symbol name) const {
  for (auto& p : pages_)
    if (p.name == name) return &p;
  return nullptr;
}

const TabControl::Page* TabControl::current() const {
  return current_ >= 0 ? &pages_[static_cast<std::size_t>(current_)] : nullptr;
}

bool TabControl::select_page(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
  current_ = index;
  store_selection(index);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    Window* w = pages_[i].window.get();
    if (!w) continue;
    if (static_cast<int>(i) == index)
      w->SHOW();
    else
      w->HIDE();
  }
  changed(ChangeKind::Items);
  return true;
}

bool TabControl::select_page(Symbol name) {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].name == name) return select_page(static_cast<int>(i));
  return false;
}

void TabControl::owner_destroyed() {
  std::vector<Page> gone = std::move(pages_);
  pages_.clear();
  current_ = -1;
  store_selection(-1);
  for (auto& p : gone)
    if (p.window) p.window->DESTROY();
}

bool TabControl::handle_key(const Event& e) {
  if (e.key != vk::TAB || !(e.modifiers & ModControl) || pages_.empty() || !owner()) return false;
  const int n = static_cast<int>(pages_.size());
  const int next = ((current_ + ((e.modifiers & ModShift) ? -1 : 1)) % n + n) % n;
  owner()->select(*this, next);
  return true;
}

// ---- Tree view --------------------------------------------------------------

TreeView::TreeView(std::string_view name) : Control(ControlKind::TreeView, name) {}

const rt::ClassInfo& TreeView::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TREEVIEW", &Control::klass());
  return c;
}

int TreeView::add_node(int parent, std::string_view caption, Usual value) {
  if (parent != 0 && !node(parent))
    throw std::invalid_argument("add_node: no parent node " + std::to_string(parent));
  const int id = static_cast<int>(nodes_.size()) + 1;
  nodes_.push_back(Node{id, std::string(caption), std::move(value), parent, false, {}});
  if (parent == 0)
    roots_.push_back(id);
  else
    nodes_[static_cast<std::size_t>(parent - 1)].children.push_back(id);
  changed(ChangeKind::Items);
  return id;
}

bool TreeView::remove_node(int id) {
  const Node* n = node(id);
  if (!n) return false;
  std::vector<int> stack{id};
  while (!stack.empty()) {
    const int k = stack.back();
    stack.pop_back();
    Node& x = nodes_[static_cast<std::size_t>(k - 1)];
    for (int ch : x.children) stack.push_back(ch);
    if (selected_ == k) {
      selected_ = 0;
      store_selection(0);
    }
    x = Node{};
  }
  std::erase(roots_, id);
  for (auto& x : nodes_) std::erase(x.children, id);
  changed(ChangeKind::Items);
  return true;
}

void TreeView::clear() {
  nodes_.clear();
  roots_.clear();
  selected_ = 0;
  store_selection(0);
  changed(ChangeKind::Items);
}

const TreeView::Node* TreeView::node(int id) const {
  if (id <= 0 || id > static_cast<int>(nodes_.size())) return nullptr;
  const Node& n = nodes_[static_cast<std::size_t>(id - 1)];
  return n.id == 0 ? nullptr : &n;
}

void TreeView::expand(int id, bool on) {
  if (!node(id)) return;
  nodes_[static_cast<std::size_t>(id - 1)].expanded = on;
  changed(ChangeKind::Items);
}

bool TreeView::select_node(int id) {
  if (id != 0 && !node(id)) return false;
  selected_ = id;
  store_selection(id);
  // The node's ancestors open so that it is shown.
  for (int p = id ? node(id)->parent : 0; p; p = node(p)->parent)
    nodes_[static_cast<std::size_t>(p - 1)].expanded = true;
  set_value(id ? node(id)->value : Usual());
  changed(ChangeKind::Items);
  return true;
}

std::vector<int> TreeView::visible_nodes() const {
  std::vector<int> out;
  std::vector<int> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const int k = stack.back();
    stack.pop_back();
    out.push_back(k);
    const Node& n = *node(k);
    if (n.expanded) stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
  }
  return out;
}

// ---- List view --------------------------------------------------------------

ListView::ListView(std::string_view name) : Control(ControlKind::ListView, name) {}

const rt::ClassInfo& ListView::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("LISTVIEW", &Control::klass());
  return c;
}

void ListView::add_column(std::string_view caption, int width) {
  columns_.push_back({std::string(caption), width});
  changed(ChangeKind::Items);
}

int ListView::add_row(std::vector<std::string> cells, Usual value) {
  rows_.push_back({std::move(cells), std::move(value)});
  changed(ChangeKind::Items);
  return static_cast<int>(rows_.size()) - 1;
}

void ListView::clear_rows() {
  rows_.clear();
  store_selection(-1);
  changed(ChangeKind::Items);
}

void ListView::set_selection(int index) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) index = -1;
  store_selection(index);
  set_value(index < 0 ? Usual() : rows_[static_cast<std::size_t>(index)].value);
  changed(ChangeKind::Items);
}

// ---- Page canvas -------------------------------------------------------------

PageCanvas::PageCanvas(std::string_view name) : Control(ControlKind::PageCanvas, name) {}

const rt::ClassInfo& PageCanvas::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("PAGECANVAS", &Control::klass());
  return c;
}

void PageCanvas::begin_page(long width, long height) {
  strokes_.clear();
  width_ = std::max(0L, width);
  height_ = std::max(0L, height);
  scroll_to(sx_, sy_);
}

void PageCanvas::scroll_to(long x, long y) {
  const long max_x = std::max(0L, width_ - static_cast<long>(size().width));
  const long max_y = std::max(0L, height_ - static_cast<long>(size().height));
  const long nx = std::clamp(x, 0L, max_x), ny = std::clamp(y, 0L, max_y);
  if (nx == sx_ && ny == sy_) return;
  sx_ = nx;
  sy_ = ny;
  changed(ChangeKind::Items);
}

bool PageCanvas::scroll_by(long dx, long dy) {
  const long x = sx_, y = sy_;
  scroll_to(sx_ + dx, sy_ + dy);
  return x != sx_ || y != sy_;
}

// ---- Progress bar -----------------------------------------------------------

ProgressBar::ProgressBar(std::string_view name) : Control(ControlKind::ProgressBar, name) {
  set_value(Usual(0L));
}

const rt::ClassInfo& ProgressBar::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("PROGRESSBAR", &Control::klass());
  return c;
}

void ProgressBar::set_range(long low, long high) {
  if (high < low) std::swap(low, high);
  low_ = low;
  high_ = high;
  set_position(position_);
}

void ProgressBar::set_position(long p) {
  position_ = std::clamp(p, low_, high_);
  set_value(Usual(position_));
}

// ---- Grid -------------------------------------------------------------------

Grid::Grid(std::string_view name) : Control(ControlKind::Grid, name) {}

const rt::ClassInfo& Grid::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("GRID", &Control::klass())
          .access("CURRENTROW",
                  [](rt::Object& o) { return Usual(static_cast<long>(static_cast<Grid&>(o).current_row())); })
          .access(
              "CURRENTCOLUMN",
              [](rt::Object& o) { return Usual(static_cast<long>(static_cast<Grid&>(o).current_column())); })
          .method("REFRESH", [](rt::Object& o, std::span<const Usual>) {
            static_cast<Grid&>(o).refresh();
            return Usual();
          });
  return c;
}

void Grid::rows_changed() { changed(ChangeKind::Items); }

void Grid::add_column(GridColumn c) { insert_column(columns_.size(), std::move(c)); }

void Grid::insert_column(std::size_t pos, GridColumn c) {
  pos = std::min(pos, columns_.size());
  columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(c));
  refresh();
}

bool Grid::remove_column(std::size_t pos) {
  if (pos >= columns_.size()) return false;
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(pos));
  refresh();
  return true;
}

void Grid::clear_columns() {
  columns_.clear();
  current_column_ = 1;
  refresh();
}

bool Grid::move_column(std::size_t from, std::size_t to) {
  if (from >= columns_.size() || to >= columns_.size()) return false;
  GridColumn c = std::move(columns_[from]);
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(from));
  columns_.insert(columns_.begin() + static_cast<std::ptrdiff_t>(to), std::move(c));
  refresh();
  return true;
}

bool Grid::resize_column(std::size_t pos, int width) {
  if (pos >= columns_.size()) return false;
  columns_[pos].width = std::max(1, width);
  rows_changed();
  return true;
}

bool Grid::set_column_font(std::size_t pos, std::optional<Font> f) {
  if (pos >= columns_.size()) return false;
  if (columns_[pos].font == f) return true;
  columns_[pos].font = std::move(f);
  rows_changed();
  return true;
}

void Grid::set_frozen_columns(int n) {
  frozen_ = std::max(0, n);
  rows_changed();
}

std::vector<const GridColumn*> Grid::open_columns() const {
  std::vector<const GridColumn*> out;
  for (auto& c : columns_)
    if (c.visible) out.push_back(&c);
  return out;
}

void Grid::set_source(RowSource* src) {
  source_ = src;
  rows_.clear();
  current_row_ = 0;
  if (source_ && source_->go_top()) {
    fill_from_current();
    current_row_ = rows_.empty() ? 0 : 1;
  }
  rows_changed();
}

void Grid::set_row_height(int h) {
  row_height_ = std::max(1, h);
  refresh();
}

void Grid::set_caption_height(int h) {
  caption_height_ = std::max(0, h);
  refresh();
}

int Grid::page_rows() const { return std::max(1, (size().height - caption_height_ - foot_height_) / row_height_); }

void Grid::set_foot_height(int px) {
  px = std::max(0, px);
  if (px == foot_height_) return;
  foot_height_ = px;
  // The first row shown stays; the page grows or shrinks at its end, and
  // the current row stays on it.
  if (!source_) return rows_changed();
  const int keep = current_row_;
  refresh();
  if (keep > page_rows() && !rows_.empty()) {
    current_row_ = static_cast<int>(rows_.size());
    rows_changed();
  }
}

void Grid::read_row(Row& r) {
  r.position = source_->position();
  r.cells.clear();
  for (const GridColumn* c : open_columns()) r.cells.push_back(source_->cell(*c));
}

void Grid::fill_from_current() {
  rows_.clear();
  const int page = page_rows();
  rows_.emplace_back();
  read_row(rows_.back());
  while (static_cast<int>(rows_.size()) < page && source_->skip(1) == 1) {
    rows_.emplace_back();
    read_row(rows_.back());
  }
  // Near the end the page is topped up with the rows above it.
  if (static_cast<int>(rows_.size()) < page && source_->go_to(rows_.front().position)) {
    while (static_cast<int>(rows_.size()) < page && source_->skip(-1) == -1) {
      rows_.insert(rows_.begin(), Row{});
      read_row(rows_.front());
      ++current_row_;
    }
  }
}

Usual Grid::current_position() const {
  if (current_row_ < 1 || current_row_ > static_cast<int>(rows_.size())) return {};
  return rows_[static_cast<std::size_t>(current_row_ - 1)].position;
}

bool Grid::set_current_column(int col) {
  const int n = static_cast<int>(open_columns().size());
  if (col < 1 || col > n) return false;
  current_column_ = col;
  rows_changed();
  return true;
}

void Grid::clear_current_row() {
  if (current_row_ == 0) return;
  current_row_ = 0;
  rows_changed();
}

bool Grid::set_current_row(int row) {
  if (row < 1 || row > static_cast<int>(rows_.size())) return false;
  current_row_ = row;
  rows_changed();
  return true;
}

bool Grid::down() {
  if (rows_.empty()) return false;
  if (current_row_ < static_cast<int>(rows_.size())) {
    // With no row current the top one shown becomes current.
    ++current_row_;
    rows_changed();
    return true;
  }
  if (!source_ || !source_->go_to(rows_.back().position) || source_->skip(1) != 1) return false;
  Row r;
  read_row(r);
  rows_.push_back(std::move(r));
  if (static_cast<int>(rows_.size()) > page_rows()) rows_.erase(rows_.begin());
  current_row_ = static_cast<int>(rows_.size());
  rows_changed();
  return true;
}

bool Grid::up() {
  if (rows_.empty()) return false;
  if (current_row_ == 0) {
    current_row_ = static_cast<int>(rows_.size());
    rows_changed();
    return true;
  }
  if (current_row_ > 1) {
    --current_row_;
    rows_changed();
    return true;
  }
  if (!source_ || !source_->go_to(rows_.front().position) || source_->skip(-1) != -1) return false;
  Row r;
  read_row(r);
  rows_.insert(rows_.begin(), std::move(r));
  if (static_cast<int>(rows_.size()) > page_rows()) rows_.pop_back();
  current_row_ = 1;
  rows_changed();
  return true;
}

bool Grid::page_down() {
  if (rows_.empty() || !source_) return false;
  const int keep_row = current_row_;
  if (!source_->go_to(rows_.back().position) || source_->skip(1) != 1) {
    // The last rows are shown: the bottom one becomes current.
    if (current_row_ == static_cast<int>(rows_.size())) return false;
    current_row_ = static_cast<int>(rows_.size());
    rows_changed();
    return true;
  }
  current_row_ = 0;
  fill_from_current();
  current_row_ = std::clamp(keep_row, 1, static_cast<int>(rows_.size()));
  rows_changed();
  return true;
}

bool Grid::page_up() {
  if (rows_.empty() || !source_) return false;
  const int keep_row = current_row_;
  if (!source_->go_to(rows_.front().position)) return false;
  const long moved = source_->skip(-static_cast<long>(page_rows()));
  if (moved == 0) {
    if (current_row_ == 1) return false;
    current_row_ = 1;
    rows_changed();
    return true;
  }
  current_row_ = 0;
  fill_from_current();
  current_row_ = std::clamp(keep_row, 1, static_cast<int>(rows_.size()));
  rows_changed();
  return true;
}

bool Grid::go_top() {
  if (!source_) return false;
  rows_.clear();
  current_row_ = 0;
  if (source_->go_top()) {
    fill_from_current();
    current_row_ = 1;
  }
  rows_changed();
  return !rows_.empty();
}

bool Grid::go_bottom() {
  if (!source_) return false;
  rows_.clear();
  current_row_ = 0;
  if (source_->go_bottom()) {
    const int page = page_rows();
    rows_.emplace_back();
    read_row(rows_.back());
    while (static_cast<int>(rows_.size()) < page && source_->skip(-1) == -1) {
      rows_.insert(rows_.begin(), Row{});
      read_row(rows_.front());
    }
    current_row_ = static_cast<int>(rows_.size());
  }
  rows_changed();
  return !rows_.empty();
}

void Grid::refresh() {
  if (!source_) {
    rows_changed();
    return;
  }
  if (rows_.empty() || !source_->go_to_shown(rows_.front().position)) {
    const int keep = current_row_;
    const bool none_current = keep == 0 && !rows_.empty();
    go_top();
    if (keep > 0) current_row_ = std::clamp(keep, 1, std::max(1, static_cast<int>(rows_.size())));
    if (rows_.empty()) current_row_ = 0;
    if (none_current) clear_current_row();
    return;
  }
  const int keep = current_row_;
  current_row_ = 0;
  fill_from_current();
  if (rows_.empty() || keep == 0)
    current_row_ = 0;  // none current stays so
  else
    current_row_ = std::clamp(keep + current_row_, 1, static_cast<int>(rows_.size()));
  const int cols = static_cast<int>(open_columns().size());
  if (current_column_ > cols) current_column_ = std::max(1, cols);
  rows_changed();
}

bool Grid::go_to(const Usual& pos) {
  if (!source_ || !source_->go_to(pos)) return false;
  current_row_ = 1;
  fill_from_current();
  rows_changed();
  return true;
}

bool Grid::handle_key(const Event& e) {
  const bool ctrl = e.modifiers & ModControl;
  // While a cell is being edited the current cell stays where the editor
  // is; the keys that would move it are taken and do nothing.
  if (editor_.active) {
    switch (e.key) {
      case vk::DOWN:
      case vk::UP:
      case vk::NEXT:
      case vk::PRIOR:
      case vk::HOME:
      case vk::END:
      case vk::LEFT:
      case vk::RIGHT:
        return true;
      default:
        return false;
    }
  }
  switch (e.key) {
    case vk::DOWN:
      down();
      return true;
    case vk::UP:
      up();
      return true;
    case vk::NEXT:
      page_down();
      return true;
    case vk::PRIOR:
      page_up();
      return true;
    case vk::HOME:
      if (ctrl)
        go_top();
      else
        set_current_column(1);
      return true;
    case vk::END:
      if (ctrl)
        go_bottom();
      else
        set_current_column(static_cast<int>(open_columns().size()));
      return true;
    case vk::LEFT:
      set_current_column(current_column_ - 1);
      return true;
    case vk::RIGHT:
      set_current_column(current_column_ + 1);
      return true;
    default:
      return false;
  }
}

bool Grid::click_cell(int row, int column, bool double_click) {
  if (row < 1 || row > static_cast<int>(rows_.size())) return false;
  if (column < 1 || column > static_cast<int>(open_columns().size())) return false;
  Window* w = owner();
  if (!w || !enabled() || !visible()) return false;
  Ref<Window> keep(w);
  w->set_focus(this);
  if (w->focused() != this) {
    w->drain_posted();
    return false;
  }
  current_row_ = row;
  current_column_ = column;
  rows_changed();
  Event e{double_click ? EventKind::CellDoubleClick : EventKind::CellClick, this};
  e.row = row;
  e.column = column;
  w->dispatch(e);
  return true;
}

// ---- Cell editor ------------------------------------------------------------

bool Grid::open_cell_editor(CellEditor e) {
  if (e.row < 1 || e.row > static_cast<int>(rows_.size())) return false;
  if (e.column < 1 || e.column > static_cast<int>(open_columns().size())) return false;
  if (e.position.is_nil()) e.position = rows_[static_cast<std::size_t>(e.row - 1)].position;
  e.active = true;
  e.message.clear();
  editor_ = std::move(e);
  rows_changed();
  return true;
}

void Grid::close_cell_editor() {
  if (!editor_.active) return;
  editor_ = {};
  rows_changed();
}

void Grid::refuse_cell_text(std::string_view message) {
  if (!editor_.active) return;
  editor_.message = message.empty() ? std::string("Invalid value") : std::string(message);
  rows_changed();
}

bool Grid::finish_cell_edit(std::string_view, bool) {
  close_cell_editor();
  return false;
}

}  // namespace quim::gui
