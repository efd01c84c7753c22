#include "ui/dialogs/selectwin.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/host.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const Symbol kDispItem("DISPITEM");
const Symbol kSelectionFlag("SELECTIONFLAG");

using rt::arg;

int whole(double v) { return static_cast<int>(std::floor(v + 1e-9)); }

Array default_fields() { return Array{Usual(Array{"DISPITEM", "C", 254, 0})}; }

// The text of a number as STR() shows it, trimmed.
std::string number_text(const Usual& v) { return util::trim(rt::str_number(v)); }

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

using util::rtrim;

}  // namespace

// ---- MULTISELECTIONSERVER ------------------------------------------------------

MULTISELECTIONSERVER::MULTISELECTIONSERVER(Array field_desc, Array display, Array returns)
    : ARETURN(std::move(returns)), fields_(std::move(field_desc)), display_(std::move(display)) {
  recno_ = 0;
  go_top();
}

const rt::ClassInfo& MULTISELECTIONSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("MULTISELECTIONSERVER")
          .access("RECNO", [](rt::Object& o) { return Usual(static_cast<MULTISELECTIONSERVER&>(o).RECNO()); })
          .access("SELECTIONFLAG",
                  [](rt::Object& o) { return Usual(static_cast<MULTISELECTIONSERVER&>(o).SELECTIONFLAG()); })
          .access("DATA", [](rt::Object& o) { return Usual(static_cast<MULTISELECTIONSERVER&>(o).DATA()); })
          .access("DBSTRUCT", [](rt::Object& o) { return Usual(static_cast<MULTISELECTIONSERVER&>(o).DBSTRUCT()); })
          .method("FIELDGET", [](rt::Object& o, std::span<const Usual> a) {
            return static_cast<MULTISELECTIONSERVER&>(o).FIELDGET(arg(a, 0));
          });
  return c;
}

bool MULTISELECTIONSERVER::keeps(long n) const {
  if (n < 1 || n > static_cast<long>(display_.size())) return false;
  if (filter_ == Filter::All) return true;
  bool mark = false;
  if (n <= static_cast<long>(ARETURN.size())) {
    const Usual& row = ARETURN[static_cast<std::size_t>(n)];
    if (row.is_array() && row.as_array().size() >= 2 && row.as_array()[2].is_logic()) mark = row.as_array()[2].as_logic();
  }
  return filter_ == Filter::Marked ? mark : !mark;
}

bool MULTISELECTIONSERVER::GOTO(long n) {
  if (!keeps(n)) return false;
  recno_ = n;
  return true;
}

bool MULTISELECTIONSERVER::go_top() {
  for (long n = 1; n <= static_cast<long>(display_.size()); ++n)
    if (keeps(n)) {
      recno_ = n;
      return true;
    }
  recno_ = 0;
  return false;
}

bool MULTISELECTIONSERVER::go_bottom() {
  for (long n = static_cast<long>(display_.size()); n >= 1; --n)
    if (keeps(n)) {
      recno_ = n;
      return true;
    }
  recno_ = 0;
  return false;
}

long MULTISELECTIONSERVER::skip(long n) {
  if (recno_ == 0) return 0;
  long moved = 0;
  const long step = n < 0 ? -1 : 1;
  long at = recno_;
  while (moved != n) {
    long next = at + step;
    while (next >= 1 && next <= static_cast<long>(display_.size()) && !keeps(next)) next += step;
    if (next < 1 || next > static_cast<long>(display_.size())) break;
    at = next;
    moved += step;
  }
  recno_ = at;
  return moved;
}

bool MULTISELECTIONSERVER::go_to(const Usual& pos) { return pos.is_number() && GOTO(static_cast<long>(pos.as_long())); }

bool MULTISELECTIONSERVER::SELECTIONFLAG() const {
  if (recno_ <= 0 || recno_ > static_cast<long>(ARETURN.size())) return false;
  const Usual& row = ARETURN[static_cast<std::size_t>(recno_)];
  if (!row.is_array() || row.as_array().size() < 2) return false;
  const Usual mark = row.as_array()[2];
  return mark.is_logic() && mark.as_logic();
}

std::size_t MULTISELECTIONSERVER::FIELDPOS(Symbol name) const {
  for (std::size_t i = 1; i <= fields_.size(); ++i) {
    const Usual& f = fields_[i];
    if (f.is_array() && !f.as_array().empty() && f.as_array()[1].is_string() &&
        Symbol(util::trim(f.as_array()[1].as_string())) == name)
      return i;
  }
  return 0;
}

Usual MULTISELECTIONSERVER::field_type(std::size_t pos) const {
  if (pos < 1 || pos > fields_.size() || !fields_[pos].is_array() || fields_[pos].as_array().size() < 2) return {};
  return fields_[pos].as_array()[2];
}

Usual MULTISELECTIONSERVER::FIELDGET(const Usual& field) const {
  if (recno_ <= 0 || recno_ > static_cast<long>(display_.size())) return {};
  std::size_t pos = 0;
  if (field.is_number())
    pos = static_cast<std::size_t>(field.as_long());
  else if (field.is_symbol())
    pos = FIELDPOS(field.as_symbol());
  else if (field.is_string())
    pos = FIELDPOS(Symbol(field.as_string()));
  if (pos == 0) return {};
  const Usual& row = display_[static_cast<std::size_t>(recno_)];
  if (row.is_array()) return pos <= row.as_array().size() ? row.as_array()[pos] : Usual();
  return pos == 1 ? row : Usual();  // a plain text row is its only field
}

Usual MULTISELECTIONSERVER::cell(const gui::GridColumn& column) {
  if (column.field == kSelectionFlag) return Usual(SELECTIONFLAG());
  return FIELDGET(Usual(column.field));
}

// ---- MULTISELECTIONBROWSER -----------------------------------------------------

MULTISELECTIONBROWSER::MULTISELECTIONBROWSER(std::string_view name) : gui::Grid(name) { set_caption_height(0); }

const rt::ClassInfo& MULTISELECTIONBROWSER::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> MULTISELECTIONBROWSER& { return static_cast<MULTISELECTIONBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("MULTISELECTIONBROWSER", &gui::Grid::klass())
          .method("PBSELECT", [self](rt::Object& o, Args) { self(o).PBSELECT(); return Usual(); })
          .method("PBSELECTALL", [self](rt::Object& o, Args) { self(o).PBSELECTALL(); return Usual(); })
          .method("PBDESELECTALL", [self](rt::Object& o, Args) { self(o).PBDESELECTALL(); return Usual(); })
          .method("PBINVERTALL", [self](rt::Object& o, Args) { self(o).PBINVERTALL(); return Usual(); })
          .access("ISSELECTED", [self](rt::Object& o) { return Usual(self(o).ISSELECTED()); })
          .access("CURRENTRETURN", [self](rt::Object& o) { return self(o).CURRENTRETURN(); })
          .ivar("CURRENTDISPLAY", [self](rt::Object& o) { return self(o).CURRENTDISPLAY(); },
                [self](rt::Object& o, const Usual& v) { self(o).CURRENTDISPLAY(v); })
          .access("NTOTALREC", [self](rt::Object& o) { return Usual(self(o).NTOTALREC); })
          // Asked by the renderer for each shown cell (row, open column).
          .method("CELLCOLOURS", [self](rt::Object& o, Args a) {
            const Usual r = arg(a, 0);
            if (!r.is_number() || r.as_long() < 1) return Usual();
            return self(o).row_colours(static_cast<std::size_t>(r.as_long()));
          });
  return c;
}

void MULTISELECTIONBROWSER::set_row_colour(const Usual& condition, const Usual& background) {
  row_colour_ = condition.is_nil() ? Ref<BCOLORCONDITION>()
                                   : rt::make_ref<BCOLORCONDITION>(condition, Ref<rt::Object>(), Usual(), background);
}

Usual MULTISELECTIONBROWSER::row_colours(std::size_t row) {
  if (!row_colour_ || !server_ || row == 0 || row > rows().size()) return {};
  const Usual pos = rows()[row - 1].position;
  if (!pos.is_number()) return {};
  MULTISELECTIONSERVER& s = *server_;
  const long saved = s.RECNO();
  struct Back {
    MULTISELECTIONSERVER& s;
    long recno;
    ~Back() {
      if (recno > 0) s.GOTO(recno);
    }
  } back{s, saved};
  if (!s.GOTO(static_cast<long>(pos.as_long()))) return {};
  const Usual holds = row_colour_->EVAL(Usual(Ref<rt::Object>(server_)), Usual());
  if (!(holds.is_logic() && holds.as_logic())) return {};
  Array out;
  for (int k = 0; k < CellColours::Count; ++k) out.add(row_colour_->colour(static_cast<CellColours::Kind>(k)));
  return Usual(out);
}

void MULTISELECTIONBROWSER::INIT(gui::Window& owner) {
  set_caption_height(0);
  LFIRECELLDOUBLECLICK = owner.has_method(Symbol("CELLDOUBLECLICK"));
}

bool MULTISELECTIONBROWSER::USEARRAY(Array display, Array returns, int width, const Usual& field_desc,
                                     const Usual& column_desc) {
  width = std::max(width, 30);
  const Array fields = field_desc.is_array() ? field_desc.as_array() : default_fields();
  clear_columns();
  gui::GridColumn marks{"*", kSelectionFlag, whole(3 * 7.5), 2};
  marks.ticks = true;
  add_column(marks);
  if (column_desc.is_array()) {
    for (const Usual& d : column_desc.as_array().items()) {
      if (!d.is_array() || d.as_array().size() < 2) continue;
      const Array c = d.as_array();
      gui::GridColumn col;
      col.caption = c[1].is_string() ? c[1].str() : std::string();
      col.field = c[2].is_symbol() ? c[2].as_symbol() : Symbol(c[2].is_string() ? c[2].as_string() : "");
      col.width = c.size() >= 3 && c[3].is_number() ? whole(c[3].as_double() * 7.5) : 0;
      col.alignment = c.size() >= 4 && c[4].is_number() ? static_cast<int>(c[4].as_long()) : 0;
      add_column(std::move(col));
    }
  } else {
    add_column(gui::GridColumn{"List", kDispItem, whole(width * 7.5), 0});
  }
  ADISPLAY = display;
  ARETURN = returns;
  NTOTALREC = static_cast<long>(ARETURN.size());
  server_ = rt::make_ref<MULTISELECTIONSERVER>(fields, ADISPLAY, ARETURN);
  set_source(server_.get());
  if (columns().size() == 2) {
    set_column_font(1, list_font());
    set_caption_height(0);
  } else {
    set_caption_height(20);
  }
  set_frozen_columns(1);
  return true;
}

bool MULTISELECTIONBROWSER::use_single_column(Array display, Array returns, int width, std::string_view caption) {
  clear_columns();
  add_column(gui::GridColumn{std::string(caption), kDispItem, whole(width * 7.5), 0});
  ADISPLAY = display;
  ARETURN = returns;
  NTOTALREC = static_cast<long>(ARETURN.size());
  server_ = rt::make_ref<MULTISELECTIONSERVER>(default_fields(), ADISPLAY, ARETURN);
  set_source(server_.get());
  set_column_font(0, list_font());
  set_frozen_columns(1);
  return true;
}

long MULTISELECTIONBROWSER::recno() const {
  const Usual p = current_position();
  return p.is_number() ? static_cast<long>(p.as_long()) : 0;
}

bool MULTISELECTIONBROWSER::go_record(long n) {
  if (!server_ || !server_->keeps(n)) return false;
  // Keep the row where it is shown when it is in view.
  for (std::size_t i = 0; i < rows().size(); ++i)
    if (rows()[i].position.is_number() && rows()[i].position.as_long() == n) {
      set_current_row(static_cast<int>(i) + 1);
      server_->GOTO(n);
      return true;
    }
  const bool ok = go_to(Usual(n));
  server_->GOTO(n);
  return ok;
}

void MULTISELECTIONBROWSER::PBSELECT() {
  const long n = recno();
  if (n != 0 && NTOTALREC >= n) {
    Usual& row = ARETURN[static_cast<std::size_t>(n)];
    if (row.is_array() && row.as_array().size() >= 2) {
      Array r = row.as_array();
      r[2] = Usual(!(r[2].is_logic() && r[2].as_logic()));
    }
  }
  refresh();
  // One row on, staying on the last row at the end.
  down();
  if (server_) server_->GOTO(recno());
}

namespace {
void set_marks(Array& returns, int how) {  // 1 all, 0 none, -1 invert
  for (Usual& row : returns.items()) {
    if (!row.is_array() || row.as_array().size() < 2) continue;
    Array r = row.as_array();
    const bool was = r[2].is_logic() && r[2].as_logic();
    r[2] = Usual(how < 0 ? !was : how > 0);
  }
}
}  // namespace

void MULTISELECTIONBROWSER::PBSELECTALL() {
  set_marks(ARETURN, 1);
  refresh();
}

void MULTISELECTIONBROWSER::PBDESELECTALL() {
  set_marks(ARETURN, 0);
  refresh();
}

void MULTISELECTIONBROWSER::PBINVERTALL() {
  set_marks(ARETURN, -1);
  refresh();
}

bool MULTISELECTIONBROWSER::ISSELECTED() const {
  const long n = recno();
  if (n < 1 || n > static_cast<long>(ARETURN.size())) return false;
  const Usual& row = ARETURN[static_cast<std::size_t>(n)];
  return row.is_array() && row.as_array().size() >= 2 && row.as_array()[2].is_logic() && row.as_array()[2].as_logic();
}

Usual MULTISELECTIONBROWSER::CURRENTDISPLAY() const {
  const long n = recno();
  if (n < 1 || n > static_cast<long>(ADISPLAY.size())) return Usual("");
  const Usual& row = ADISPLAY[static_cast<std::size_t>(n)];
  if (row.is_array()) return row.as_array().empty() ? Usual("") : row.as_array()[1];
  return row;
}

void MULTISELECTIONBROWSER::CURRENTDISPLAY(const Usual& v) {
  const long n = recno();
  if (n < 1 || n > static_cast<long>(ADISPLAY.size())) return;
  Usual& row = ADISPLAY[static_cast<std::size_t>(n)];
  if (row.is_array() && !row.as_array().empty()) {
    Array r = row.as_array();
    r[1] = v;
  } else {
    row = v;
  }
  refresh();
}

Usual MULTISELECTIONBROWSER::CURRENTRETURN() const {
  const long n = recno();
  if (n >= 1 && n <= static_cast<long>(ARETURN.size())) return ARETURN[static_cast<std::size_t>(n)];
  Array fresh(9);
  fresh[2] = Usual(false);
  return Usual(fresh);
}

void MULTISELECTIONBROWSER::CELLDOUBLECLICK() {
  editing_ = false;
  gui::Window* w = owner();
  if (!w) return;
  Ref<gui::Window> keep(w);
  const Symbol m(LFIRECELLDOUBLECLICK ? "CELLDOUBLECLICK" : "PBSELECT");
  if (w->has_method(m)) w->send(m);
}

// ---- search -----------------------------------------------------------------------

bool selection_search(gui::Window& owner, MULTISELECTIONBROWSER& list, std::string_view typed, bool& from_top) {
  MULTISELECTIONSERVER* s = list.server();
  if (!s) return false;
  const std::string text = rt::upper_ascii(rtrim(typed));
  const long start = list.recno();
  const std::size_t disp = s->FIELDPOS(kDispItem);
  bool more = from_top ? s->go_top() : (s->GOTO(start) && s->skip(1) == 1);
  long found = 0;
  while (more) {
    bool match = false;
    if (disp != 0) {
      const Usual v = s->FIELDGET(Usual(static_cast<long>(disp)));
      match = v.is_string() && starts_with(rt::upper_ascii(v.as_string()), text);
    } else {
      const Usual v = s->FIELDGET(Usual(1L));
      if (v.is_string())
        match = starts_with(rt::upper_ascii(v.as_string()), text);
      else if (v.is_number())
        match = starts_with(number_text(v), util::trim(text));
    }
    if (match) {
      found = s->RECNO();
      break;
    }
    more = s->skip(1) == 1;
  }
  if (found != 0) {
    from_top = false;
    list.go_record(found);
    return true;
  }
  from_top = true;
  boxes::info(&owner, "Search", "No Search String Found");
  if (start != 0) list.go_record(start);
  return false;
}

// ---- helpers -------------------------------------------------------------------------

gui::Point selection_origin(const gui::Window& w, const Usual& origin, bool& given) {
  gui::Point p{0, 0};
  given = false;
  if (origin.is_array() && origin.as_array().size() >= 2) {
    const Array a = origin.as_array();
    p = {static_cast<int>(a[1].as_long()), static_cast<int>(a[2].as_long())};
    given = true;
  } else if (origin.is_object() && origin.as_object()->has_access(Symbol("X"))) {
    p = {static_cast<int>(origin.as_object()->get(Symbol("X")).as_long()),
         static_cast<int>(origin.as_object()->get(Symbol("Y")).as_long())};
    given = true;
  }
  if (!w.owner()) p = {p.x + 2, p.y + 50};
  return p;
}

void fit_caption(const gui::Window& w, Control& text) {
  const std::optional<gui::Font>& f = text.font() ? text.font() : w.font();
  const int need = gui::text_extent(f ? *f : dialog_font(), text.caption()).width;
  if (need > text.size().width) text.set_geometry(text.origin(), {need, text.size().height});
}

// ---- SELECTIONWINDOW -------------------------------------------------------------

namespace {

using gui::ControlTemplate;
namespace tpl = gui::tpl;

// The window's template; SHOW moves most controls, their sizes stay.
const ControlTemplate kSelectionControls[] = {
    {"MULTISELECTIONBROWSER", "SELECTIONLIST", "", {2, 1, 148, 77}},
    {"TBPUSHBUTTON", "PBSELECTALL", "Select &All", {5, 127, 45, 15}, 0, 0, -1, &bold_label_font()},
    {"TBPUSHBUTTON", "PBINVERTALL", "&Invert All", {51, 127, 43, 15}, 0, 0, -1, &bold_label_font()},
    {"TBPUSHBUTTON", "PBDESELECTALL", "&Deselect All", {95, 127, 50, 15}, 0, 0, -1, &bold_label_font()},
    {"TBPUSHBUTTON", "PBSELECT", "&Select", {5, 143, 35, 15}, 0, 0, -1, &bold_label_font()},
    {"TBPUSHBUTTON", "PBFIND", "&Find", {40, 143, 35, 15}, 0, 0, -1, &bold_label_font()},
    {"TBPUSHBUTTON", "PBOK", "&Ok", {76, 143, 34, 15}, 0, 0, -1, &bold_label_font()},
    {"TBPUSHBUTTON", "PBEXIT", "&Cancel", {110, 143, 35, 15}, 0, 0, -1, &bold_label_font()},
    {"TBGROUPBOX", "COMMANDGROUP", "", {1, 120, 149, 40}, tpl::NoTabStop},
    {"TBPUSHBUTTON", "SEARCH", "Search", {40, 87, 70, 15}, tpl::Hidden | tpl::Disabled, 0, -1, &bold_label_font()},
    {"TBSINGLELINEEDIT", "SEARCHFIELD", "", {41, 102, 105, 13}, tpl::Hidden, 0, 4},
    {"TBFIXEDTEXT", "SEARCHCAPTION", "Search for:", {4, 105, 36, 8}, tpl::Hidden, 0, -1, &bold_label_font()},
};

const gui::DialogTemplate& selection_template() {
  static const gui::DialogTemplate t{"SelectionWindow", 152, 158, dialog_font(), "Selection Window",
                                     kSelectionControls};
  return t;
}

}  // namespace

SELECTIONWINDOW::SELECTIONWINDOW() { register_selection_classes(); }

Control& SELECTIONWINDOW::ctl(const char* name) const { return control_or_throw(Symbol(name)); }

void SELECTIONWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  build_template(*this, selection_template(), [this](const ControlTemplate& t) -> Ref<Control> {
    if (t.klass != "MULTISELECTIONBROWSER") return {};
    list_ = rt::make_ref<MULTISELECTIONBROWSER>(t.name);
    return list_;
  });
  list_->INIT(*this);
  fit_caption(*this, ctl("SEARCHCAPTION"));
}

bool SELECTIONWINDOW::SHOW(const Usual&, const Usual& data, const Usual& returns, const Usual& caption,
                           const Usual& origin, const Usual& rows, const Usual& width, const Usual& field_desc,
                           const Usual& column_desc, const Usual&, const Usual&, const Usual& edit) {
  Ref<gui::Window> keep(this);
  // 1-2. The edit flag and the data.
  LCEDIT = edit.is_logic() && edit.as_logic();
  Array display;
  Usual fields = field_desc;
  Usual ret = returns;
  if (data.is_array()) {
    display = data.as_array();
  } else if (data.is_object()) {
    Ref<rt::Object> server = data.as_object();
    const Usual d = server->get(Symbol("DATA"));
    if (d.is_array()) display = d.as_array();
    fields = server->get(Symbol("DBSTRUCT"));
    if (!ret.is_array()) ret = Usual(display);
  }
  // 3. Nothing to choose from.
  if (display.empty()) {
    boxes::info(owner().get(), "Selection", "No Item Exist");
    DESTROY();
    return false;
  }
  // The window reads and writes only rows the return array has; without one
  // every row is unmarked and stays so.
  Array marks = ret.is_array() ? ret.as_array() : Array();
  // 4-6. Rows and width.
  LOKPRESSED = false;
  const long len = static_cast<long>(display.size());
  long n_rows = rows.is_number() ? static_cast<long>(rows.as_long()) : 12;
  if (n_rows < 12) n_rows = 12;
  if (n_rows == len)
    n_rows = len + 1;
  else if (n_rows > len + 1)
    n_rows = std::max(len + 1, 12L);
  int n_width = width.is_number() ? static_cast<int>(width.as_long()) : 30;
  if (n_width < 30) n_width = 30;
  // 7. Title and data.
  set_caption(caption.is_string() ? caption.as_string() : std::string_view());
  list_->USEARRAY(display, marks, n_width, fields, column_desc);
  if (!row_condition_.is_nil()) list_->set_row_colour(row_condition_, row_background_);
  // 8. Placement.
  bool given = false;
  gui::Point at = selection_origin(*this, origin, given);
  // 9. Layout.
  const gui::Dimension screen = screen_area();
  const int H = std::min(whole(static_cast<double>(n_rows) * 17.33) + 101, screen.height - 96);
  const int W = whole((n_width + 3) * 7.5 + 20);
  set_geometry(at, {W, H});
  list_->set_geometry({5, 68}, {W - 18, H - 100});
  Control& group = ctl("COMMANDGROUP");
  const int a = whole((W - group.size().width) / 2.0) - 2;
  auto place = [&](const char* name, int x, int y) {
    Control& c = ctl(name);
    c.set_geometry({x, y}, c.size());
  };
  place("COMMANDGROUP", a - 1, 2);
  place("PBSELECTALL", a + 4, 32);
  place("PBINVERTALL", a + 76, 32);
  place("PBDESELECTALL", a + 149, 32);
  place("SEARCHCAPTION", a + 4, 34);
  // The field follows the caption (at a + 58 with the template's sizes).
  place("SEARCHFIELD", std::max(a + 58, a + 4 + ctl("SEARCHCAPTION").size().width), 32);
  place("PBSELECT", a + 4, 6);
  place("PBFIND", a + 58, 6);
  place("PBOK", a + 112, 6);
  place("PBEXIT", a + 165, 6);
  place("SEARCH", a + 58, 6);
  // 10. Not past the right edge of the screen, nor past its top or bottom.
  if (at.x >= screen.width - W) at.x = screen.width - W - 5;
  at.y = std::max(0, std::min(at.y, screen.height - H));
  set_geometry(at, size());
  // 11. Modal run.
  set_focus(list_.get());
  show_modal();
  return LOKPRESSED;
}

void SELECTIONWINDOW::PBSELECT() { list_->PBSELECT(); }
void SELECTIONWINDOW::PBSELECTALL() { list_->PBSELECTALL(); }
void SELECTIONWINDOW::PBINVERTALL() { list_->PBINVERTALL(); }
void SELECTIONWINDOW::PBDESELECTALL() { list_->PBDESELECTALL(); }

void SELECTIONWINDOW::PBOK() {
  LOKPRESSED = true;
  DESTROY();
}

void SELECTIONWINDOW::PBEXIT() {
  if (ctl("PBFIND").visible()) {
    LOKPRESSED = false;
    DESTROY();
  } else {
    SEARCHCLOSE();
  }
}

void SELECTIONWINDOW::PBFIND() {
  ctl("SEARCH").set_enabled(false);
  SEARCHOPEN();
}

void SELECTIONWINDOW::SEARCHOPEN() {
  LSEARCHFROMTOP = true;
  Control& field = ctl("SEARCHFIELD");
  field.set_value(Usual(""));
  for (const char* n : {"SEARCHFIELD", "SEARCHCAPTION", "SEARCH"}) ctl(n).set_visible(true);
  for (const char* n : {"PBSELECTALL", "PBINVERTALL", "PBDESELECTALL", "PBFIND", "PBOK"}) ctl(n).set_visible(false);
  ctl("SEARCH").set_default_button(true);
  set_focus(&field);
}

void SELECTIONWINDOW::SEARCHCLOSE() {
  for (const char* n : {"SEARCHCAPTION", "SEARCHFIELD", "SEARCH"}) ctl(n).set_visible(false);
  for (const char* n : {"PBSELECTALL", "PBINVERTALL", "PBDESELECTALL", "PBFIND", "PBOK"}) ctl(n).set_visible(true);
  ctl("SEARCH").set_default_button(false);
}

void SELECTIONWINDOW::SEARCH() {
  Control& field = ctl("SEARCHFIELD");
  const std::string text = field.value().is_string() ? field.value().str() : std::string();
  selection_search(*this, *list_, text, LSEARCHFROMTOP);
  if (!destroyed()) set_focus(&field);
}

void SELECTIONWINDOW::on_button_click(Control& c) {
  Ref<gui::Window> keep(this);
  const Symbol n = c.name();
  if (n == Symbol("PBSELECT")) return PBSELECT();
  if (n == Symbol("PBSELECTALL")) return PBSELECTALL();
  if (n == Symbol("PBINVERTALL")) return PBINVERTALL();
  if (n == Symbol("PBDESELECTALL")) return PBDESELECTALL();
  if (n == Symbol("PBOK")) return PBOK();
  if (n == Symbol("PBEXIT")) return PBEXIT();
  if (n == Symbol("PBFIND")) return PBFIND();
  if (n == Symbol("SEARCH")) return SEARCH();
  TBDIALOGWINDOW::on_button_click(c);
}

void SELECTIONWINDOW::on_char(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  Control& field = ctl("SEARCHFIELD");
  const char ch = static_cast<char>(e.key);
  if (e.control == &field) {
    // The search field takes what is typed in it.
    if (static_cast<unsigned char>(ch) >= 32) field.set_value(Usual(field.value().str() + ch));
    return;
  }
  if (static_cast<unsigned char>(ch) < 32) return;
  if (ch == ' ') ctl("SEARCH").set_enabled(false);
  SEARCHOPEN();
  // The character becomes the first of the search text.
  post([this, ch] {
    Control& f = ctl("SEARCHFIELD");
    f.set_value(Usual(f.value().str() + ch));
  });
}

void SELECTIONWINDOW::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  Control& field = ctl("SEARCHFIELD");
  if (!(e.modifiers & (gui::ModAlt | gui::ModControl))) {
    if (e.key == gui::vk::ESCAPE) return PBOK();  // Esc confirms, as OK does
    if (e.control == &field) {
      if (e.key == gui::vk::RETURN) return SEARCH();
      if (e.key > 32) {
        ctl("SEARCH").set_enabled(true);
        LSEARCHFROMTOP = true;
        return TBDIALOGWINDOW::on_key_up(e);
      }
      return;
    }
  }
  TBDIALOGWINDOW::on_key_up(e);
}

void SELECTIONWINDOW::on_key_down(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  TBDIALOGWINDOW::on_key_down(e);
  if (destroyed()) return;
  Control& field = ctl("SEARCHFIELD");
  if (e.control == &field && field.value().is_string() && field.value().as_string().empty()) {
    ctl("SEARCH").set_enabled(false);
    return;
  }
  if (LCEDIT && e.key == gui::vk::F2) list_->set_editing(true);
}

void SELECTIONWINDOW::on_cell_event(const gui::Event& e) {
  if (e.kind == gui::EventKind::CellDoubleClick && e.control == list_.get()) {
    Ref<gui::Window> keep(this);
    list_->CELLDOUBLECLICK();
    return;
  }
  TBDIALOGWINDOW::on_cell_event(e);
}

const rt::ClassInfo& SELECTIONWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SELECTIONWINDOW& { return static_cast<SELECTIONWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("SELECTIONWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SELECTIONWINDOW>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).SHOW(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3), arg(a, 4), arg(a, 5),
                                              arg(a, 6), arg(a, 7), arg(a, 8), arg(a, 9), arg(a, 10), arg(a, 11)));
                  })
          .method("PBSELECT", [self](rt::Object& o, Args) { self(o).PBSELECT(); return Usual(); })
          .method("PBOK", [self](rt::Object& o, Args) { self(o).PBOK(); return Usual(); })
          .method("PBEXIT", [self](rt::Object& o, Args) { self(o).PBEXIT(); return Usual(); })
          .ivar("LCEDIT", [self](rt::Object& o) { return Usual(self(o).LCEDIT); },
                [self](rt::Object& o, const Usual& v) { self(o).LCEDIT = v.is_logic() && v.as_logic(); });
  return c;
}

void register_selection_classes() {
  static const bool once = [] {
    rt::register_class(SELECTIONWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::ui
