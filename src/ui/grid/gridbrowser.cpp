#include "ui/grid/gridbrowser.h"

#include <span>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/symbol.h"

namespace quim::ui {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol& special_row() {
  static const Symbol s("SPECIALROW");
  return s;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string ltrim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Suspends the server's notifications and puts it back on its record when
// it goes, whatever happened meanwhile.
class ServerVisit {
 public:
  explicit ServerVisit(util::TableServer& s) : s_(s), recno_(s.RECNO()) { s_.SUSPENDNOTIFICATION(); }
  ~ServerVisit() {
    s_.GOTO(recno_);
    s_.RESETNOTIFICATION();
  }
  ServerVisit(const ServerVisit&) = delete;
  ServerVisit& operator=(const ServerVisit&) = delete;

 private:
  util::TableServer& s_;
  std::int64_t recno_;
};

}  // namespace

GridRowKind grid_row_kind(std::string_view code) {
  std::string c(code);
  if (c.size() < 3) c.resize(3, ' ');
  GridRowKind k;
  k.full_width = c[0] == 'R';
  if (k.full_width) {
    k.alignment = c[1];
    k.rule = c[2] == 'H';
  }
  return k;
}

const rt::ClassInfo& GRIDBROWSERARRAYSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("GRIDBROWSERARRAYSERVER", &BARRAYSERVER::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<GRIDBROWSERARRAYSERVER>()); })
          .method("GETSPECIALROWTEXT", [](rt::Object&, std::span<const Usual>) { return Usual(""); });
  return c;
}

const rt::ClassInfo& TBGRIDBROWSER::klass() {
  auto self = [](rt::Object& o) -> TBGRIDBROWSER& { return static_cast<TBGRIDBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBGRIDBROWSER", &TBBROWSER::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<TBGRIDBROWSER>()); })
          .method("TBBROWSERSETCOLUMNS", [self](rt::Object& o, std::span<const Usual>) {
            return self(o).TBBROWSERSETCOLUMNS();
          })
          .method("SEEKCOLCOND", [self](rt::Object& o, std::span<const Usual> a) {
            const Usual cs = rt::arg(a, 0), ex = rt::arg(a, 1);
            return self(o).SEEKCOLCOND(cs.is_logic() && cs.as_logic(), ex.is_logic() && ex.as_logic());
          });
  return c;
}

void register_grid_browser_classes() {
  rt::register_class(TBGRIDBROWSER::klass());
  rt::register_class(GRIDBROWSERARRAYSERVER::klass());
}

std::string TBGRIDBROWSER::code_of_record(const Usual& record) {
  const Ref<util::TableServer>& s = SERVER();
  if (!s || !record.is_number()) return {};
  ServerVisit visit(*s);
  s->GOTO(record.as_long());
  const Usual code = s->FIELDGET(Usual(special_row()));
  return code.is_string() ? code.str() : std::string();
}

std::optional<gui::Grid::FullWidthRow> TBGRIDBROWSER::full_width_row(std::size_t row) {
  const auto& shown = rows();
  if (row < 1 || row > shown.size()) return std::nullopt;
  const Ref<util::TableServer>& s = SERVER();
  if (!s) return std::nullopt;
  const Usual& record = shown[row - 1].position;
  if (!record.is_number()) return std::nullopt;
  FullWidthRow out;
  {
    ServerVisit visit(*s);
    s->GOTO(record.as_long());
    const Usual code = s->FIELDGET(Usual(special_row()));
    const GridRowKind kind = grid_row_kind(code.is_string() ? code.str() : std::string());
    if (!kind.full_width) return std::nullopt;
    out.alignment = kind.alignment == 'R' ? 1 : kind.alignment == 'C' ? 2 : 0;
    if (kind.rule) {
      const auto& cells = shown[row - 1].cells;
      out.text = !cells.empty() && cells.front().is_string() ? cells.front().str() : std::string();
    } else if (gui::Window* w = owner(); w && w->has_method(Symbol("GETROWVALUE"))) {
      // The owner answers for the record on which the server now stands.
      const Usual text = w->send(Symbol("GETROWVALUE"));
      out.text = text.is_string() ? text.str() : std::string();
    }
  }
  return out;
}

bool TBGRIDBROWSER::GETCELLRECT(long column, long row, const Usual& record, GridCellRect* rect) {
  const std::vector<const gui::GridColumn*> open = open_columns();
  if (column < 1 || column > static_cast<long>(open.size())) return false;
  bool full = false;
  const auto& shown = rows();
  bool on_screen = false;
  for (const Row& r : shown)
    if (rt::same_value(r.position, record)) on_screen = true;
  if (on_screen) full = grid_row_kind(code_of_record(record)).full_width;
  GridCellRect out;
  if (full) {
    out.left = 0;
    out.right = data_area_width();
  } else {
    int x = 0;
    for (long i = 1; i < column; ++i) x += open[static_cast<std::size_t>(i - 1)]->width;
    out.left = x;
    out.right = x + open[static_cast<std::size_t>(column - 1)]->width;
  }
  out.top = static_cast<int>(row - 1) * row_height();
  out.bottom = out.top + row_height();
  if (rect) *rect = out;
  return true;
}

bool TBGRIDBROWSER::grid_seek_matches(const Usual& sought, const Usual& value, int alignment, bool case_sensitive,
                                      bool exact) {
  if (exact || !sought.is_string() || !value.is_string() || alignment <= 1)
    return seek_matches(sought, value, case_sensitive, exact);
  return seek_matches(sought, Usual(ltrim(value.str())), case_sensitive, exact);
}

bool TBGRIDBROWSER::column_value_matches(const TBDATACOLUMN& column, const Usual& sought, const Usual& value,
                                         bool case_sensitive, bool exact) const {
  return grid_seek_matches(sought, value, column.ALIGNMENT(), case_sensitive, exact);
}

Usual TBGRIDBROWSER::SEEKCOLCOND(bool case_sensitive, bool exact) const {
  return Usual(rt::make_block([case_sensitive, exact](std::span<const Usual> a) {
    if (a.size() < 2 || !a[1].is_object()) return Usual(false);
    auto* c = dynamic_cast<TBDATACOLUMN*>(a[1].as_object().get());
    return Usual(c && grid_seek_matches(a[0], c->VALUE(), c->ALIGNMENT(), case_sensitive, exact));
  }));
}

bool TBGRIDBROWSER::resize_column(std::size_t pos, int width) {
  TBBROWSER::resize_column(pos, width);
  changed(gui::ChangeKind::Items);
  return true;
}

Usual TBGRIDBROWSER::TBBROWSERSETCOLUMNS() {
  gui::Window* w = owner();
  if (!w || !w->has_method(Symbol("PBCOLUMN"))) return Usual(false);
  Ref<gui::Window> keep(w);
  return w->send(Symbol("PBCOLUMN"));
}

std::string TBGRIDBROWSER::refine_section_name(std::string base) const {
  gui::Window* w = owner();
  if (!w || !w->has_access(Symbol("OTBWINREPORT"))) return base;
  const Usual report = w->get(Symbol("OTBWINREPORT"));
  if (!report.is_object() || !report.as_object()) return base;
  rt::Object& r = *report.as_object();
  const Usual name = r.has_access(Symbol("REPONAME")) ? r.get(Symbol("REPONAME")) : Usual("");
  return rt::upper_ascii(r.class_name().name()) + "_" + trim(name.is_string() ? name.str() : std::string()) + base;
}

}  // namespace quim::ui
