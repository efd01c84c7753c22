#include "report/graph/chooser.h"

#include <cstdlib>

#include "report/column.h"
#include "report/graph/tbgraph.h"
#include "report/gridwindow.h"
#include "report/report.h"
#include "report/tbarray.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::report::graph {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& arrow_font() {
  static const gui::Font f{"MS Sans Serif", 10, true};
  return f;
}
const gui::Font& button_font() {
  static const gui::Font f{"Microsoft Sans Serif", 8, true};
  return f;
}
const gui::Font& shell_font() {
  static const gui::Font f{"MS Shell Dlg", 8};
  return f;
}

// The two-character arrows need a few units more than the four arrow
// buttons were given: those buttons are widened into the gap beside them.
const gui::ControlTemplate kControls[] = {
    {"TBBROWSER", "CAPBROWSER", "", {5, 3, 123, 125}},
    {"TBPUSHBUTTON", "PBSELECTALLCOL", ">>", {132, 31, 16, 12}, 0, 0, -1, &arrow_font(), {}, {}, nullptr, "Select All"},
    {"TBPUSHBUTTON", "PBDESELECTALLCOL", "<<", {132, 48, 16, 12}, 0, 0, -1, &arrow_font(), {}, {}, nullptr,
     "Deselect All"},
    {"TBPUSHBUTTON", "PBSELECTCOL", ">", {132, 63, 13, 12}, 0, 0, -1, &arrow_font(), {}, {}, nullptr, "Select"},
    {"TBPUSHBUTTON", "PBDESELECTCOL", "<", {132, 79, 13, 12}, 0, 0, -1, &arrow_font(), {}, {}, nullptr, "DeSelect"},
    {"TBBROWSER", "COLBROWSER", "", {149, 3, 123, 125}},
    {"TBPUSHBUTTON", "PBSELECTALLVAL", ">>", {276, 31, 15, 12}, 0, 0, -1, &arrow_font(), {}, {}, nullptr, "Select All"},
    {"TBPUSHBUTTON", "PBDESELECTALLVAL", "<<", {276, 48, 15, 12}, 0, 0, -1, &arrow_font(), {}, {}, nullptr,
     "Deselect All"},
    {"TBPUSHBUTTON", "PBSELECTVAL", ">", {276, 63, 14, 12}, 0, 0, -1, &arrow_font(), {}, {}, nullptr, "Select"},
    {"TBPUSHBUTTON", "PBDESELECTVAL", "<", {276, 79, 14, 12}, 0, 0, -1, &arrow_font(), {}, {}, nullptr, "DeSelect"},
    {"TBBROWSER", "VALBROWSER", "", {292, 3, 124, 125}},
    {"TBSINGLELINEEDIT", "MUNIT", "Unit", {99, 132, 94, 13}},
    {"TBPUSHBUTTON", "PBOK", "&Ok", {324, 132, 36, 13}, 0, 0, -1, &button_font()},
    {"TBPUSHBUTTON", "HIDE", "E&xit", {363, 132, 37, 13}, 0, 0, -1, &button_font()},
    {"TBFIXEDTEXT", "TXTMUNIT", "Unit prompt for values:", {8, 134, 90, 13}, 0, 0, -1, &button_font()},
};

const gui::DialogTemplate& chooser_template() {
  static const gui::DialogTemplate t{"SelectColumn", 424, 150, shell_font(), "", kControls};
  return t;
}

const Symbol kFlag("FLAG"), kColName("COLNAME"), kSymName("SYMNAME"), kValBlock("VALBLOCK");

Array chooser_fields() {
  return Array{Usual(Array{Usual("FLAG"), Usual("C"), Usual(3L), Usual(0L)}),
               Usual(Array{Usual("ColName"), Usual("C"), Usual(30L), Usual(0L)}),
               Usual(Array{Usual("SymName"), Usual("C"), Usual(30L), Usual(0L)}),
               Usual(Array{Usual("ValBlock"), Usual("C"), Usual(5L), Usual(0L)})};
}

std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return rt::str_number(v);
  if (v.is_date()) return v.as_date().dtoc();
  if (v.is_logic()) return v.as_logic() ? ".T." : ".F.";
  if (v.is_symbol()) return v.as_symbol().name();
  return {};
}

// A notification pause and the record of a server, both given back on
// every way out.
class ServerHold {
 public:
  explicit ServerHold(util::TableServer& s) : s_(s), record_(s.RECNO()) { s_.SUSPENDNOTIFICATION(); }
  ~ServerHold() {
    s_.GOTO(record_);
    s_.RESETNOTIFICATION();
  }
  ServerHold(const ServerHold&) = delete;
  ServerHold& operator=(const ServerHold&) = delete;

 private:
  util::TableServer& s_;
  std::int64_t record_;
};

}  // namespace

double chart_value(const Usual& value_block, const Usual& typed, const std::string& text) {
  Usual v = value_block.is_block() ? value_block.eval({typed}) : typed;
  if (v.is_number()) return v.as_double();
  std::string t = v.is_string() ? v.str() : text;
  std::string digits;
  for (char c : t)
    if (c != ',') digits += c;
  const char* p = digits.c_str();
  while (*p == ' ') ++p;
  char* end = nullptr;
  const double n = std::strtod(p, &end);
  return end == p ? 0 : n;
}

SELECTCOLUMN::SELECTCOLUMN() = default;

const rt::ClassInfo& SELECTCOLUMN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SELECTCOLUMN& { return static_cast<SELECTCOLUMN&>(o); };
  auto run = [self](void (SELECTCOLUMN::*m)()) {
    return [self, m](rt::Object& o, Args) {
      (self(o).*m)();
      return Usual(true);
    };
  };
  static const rt::ClassInfo c = rt::ClassInfo("SELECTCOLUMN", &ui::TBDATAWINDOW::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<SELECTCOLUMN>()); })
                                     .method("PBSELECTALLCOL", run(&SELECTCOLUMN::PBSELECTALLCOL))
                                     .method("PBDESELECTALLCOL", run(&SELECTCOLUMN::PBDESELECTALLCOL))
                                     .method("PBSELECTCOL", run(&SELECTCOLUMN::PBSELECTCOL))
                                     .method("PBDESELECTCOL", run(&SELECTCOLUMN::PBDESELECTCOL))
                                     .method("PBSELECTALLVAL", run(&SELECTCOLUMN::PBSELECTALLVAL))
                                     .method("PBDESELECTALLVAL", run(&SELECTCOLUMN::PBDESELECTALLVAL))
                                     .method("PBSELECTVAL", run(&SELECTCOLUMN::PBSELECTVAL))
                                     .method("PBDESELECTVAL", run(&SELECTCOLUMN::PBDESELECTVAL))
                                     .method("HIDE", run(&SELECTCOLUMN::HIDE))
                                     .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); });
  return c;
}

void register_graph_classes() {
  rt::register_class(SELECTCOLUMN::klass());
  rt::register_class(TBGRAPH::klass());
  rt::register_class(GRAPHWINDOW::klass());
}

void SELECTCOLUMN::INIT() {
  TBDATAWINDOW::INIT();
  ui::build_template(*this, chooser_template(), [this](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass != "TBBROWSER") return {};
    auto b = rt::make_ref<ui::TBBROWSER>(t.name);
    if (t.name == "CAPBROWSER") ODCCAPBROWSER = b;
    if (t.name == "COLBROWSER") ODCCOLBROWSER = b;
    if (t.name == "VALBROWSER") ODCVALBROWSER = b;
    return b;
  });
  for (ui::TBBROWSER* b : {ODCCAPBROWSER.get(), ODCCOLBROWSER.get(), ODCVALBROWSER.get()}) {
    b->INIT(*this, b->origin(), b->size());
    b->VERTICALSCROLLBARMODE = Symbol("NONE");
  }
  set_caption("");
}

void SELECTCOLUMN::POSTINIT(GRIDWINDOW& grid) {
  OGRIDWINDOW = &grid;
  set_geometry(grid.origin(), size());
  set_caption("Select Columns For Graph");
  TBWINREPORT* r = grid.report();
  if (gui::Control* unit = control(Symbol("MUNIT")); unit && r) unit->set_value(Usual(r->UNITFORGRAPH));
  rows_ = Array();
  const long n = r && r->COLUMNLIST ? r->COLUMNLIST->COUNT() : 0;
  for (long i = 1; i <= n; ++i) {
    const TBREPORTCOL& c = r->column(i);
    rows_.add(Usual(Array{Usual(c.SHOWINGRAPH.name()), Usual(c.CAPTIONSL()), Usual(c.SYMNAME.name()), c.VALBLOCK}));
  }
  auto server = [this](const char* flag) {
    auto s = rt::make_ref<ui::BARRAYSERVER>(chooser_fields());
    s->USE(rows_);
    s->SETFILTER(Usual(std::string("FLAG == \"") + flag + "\""));
    return s;
  };
  OCOLSERVER = server("COL");
  OVALSERVER = server("VAL");
  OCAPSERVER = server("CAP");
  auto show = [](ui::TBBROWSER& list, const Ref<ui::BARRAYSERVER>& s, const char* title) {
    list.USEWITHFS(s, {}, {}, {}, Usual(Array{Usual(Array{Usual(title), Usual(kColName), Usual(30L)})}));
  };
  show(*ODCCOLBROWSER, OCOLSERVER, "Column list of Report");
  show(*ODCCAPBROWSER, OCAPSERVER, "Caption List for Graph");
  show(*ODCVALBROWSER, OVALSERVER, "Value List for Graph");
  // Rows can be dragged out of each list and dropped onto another.
  for (ui::TBBROWSER* list : {ODCCOLBROWSER.get(), ODCVALBROWSER.get(), ODCCAPBROWSER.get()}) {
    list->drag_drop_mode = 3;
    list->on_row_drag = [this, list](bool started, gui::Point at) {
      CELLDRAGDROP(started ? DragMode::Start : DragMode::Drop, *list, at);
    };
  }
  TBDATAWINDOW::POSTINIT();
}

void SELECTCOLUMN::SHOW() {
  if (destroyed()) return;
  TBDATAWINDOW::SHOW();
  set_focus(ODCCOLBROWSER.get());
}

void SELECTCOLUMN::HIDE() { TBDATAWINDOW::HIDE(); }

void SELECTCOLUMN::refresh_lists() {
  for (ui::TBBROWSER* b : {ODCCAPBROWSER.get(), ODCCOLBROWSER.get(), ODCVALBROWSER.get()}) b->FOLLOWSERVER();
}

void SELECTCOLUMN::move_all(ui::BARRAYSERVER& source, ui::BARRAYSERVER& target, ui::TBBROWSER& source_list,
                            ui::TBBROWSER& target_list, const char* flag) {
  if (!source.EOF_()) {
    // The rows to move are taken first: each one leaves the source as its
    // flag changes.
    std::vector<std::int64_t> records;
    for (source.GOTOP(); !source.EOF_(); source.SKIP(1)) records.push_back(source.RECNO());
    for (std::int64_t r : records) rows_[static_cast<std::size_t>(r)].as_array()[1] = Usual(std::string(flag));
    source.REFRESH();
    source.GOTOP();
  }
  target.REFRESH();
  target.GOTOP();
  source_list.FOLLOWSERVER();
  target_list.FOLLOWSERVER();
}

void SELECTCOLUMN::move_current(ui::BARRAYSERVER& source, ui::BARRAYSERVER& target, ui::TBBROWSER& source_list,
                                ui::TBBROWSER& target_list, const char* flag) {
  const std::int64_t record = source.RECNO();
  if (source.EOF_()) return;
  source.FIELDPUT(Usual(kFlag), Usual(std::string(flag)));
  REFRESHSERVER(source, target, source_list, target_list, record);
}

void SELECTCOLUMN::REFRESHSERVER(ui::BARRAYSERVER& source, ui::BARRAYSERVER& target, ui::TBBROWSER& source_list,
                                 ui::TBBROWSER& target_list, std::int64_t record) {
  // One row forward and one back: the source rests on a row that is still
  // its own.
  source.SKIP(1);
  source.SKIP(-1);
  if (source.EOF_()) source.GOTOP();
  target.REFRESH();
  target.GOTO(record);
  source_list.FOLLOWSERVER();
  target_list.FOLLOWSERVER();
}

void SELECTCOLUMN::PBSELECTALLCOL() { move_all(*OCAPSERVER, *OCOLSERVER, *ODCCAPBROWSER, *ODCCOLBROWSER, "COL"); }
void SELECTCOLUMN::PBDESELECTALLCOL() { move_all(*OCOLSERVER, *OCAPSERVER, *ODCCOLBROWSER, *ODCCAPBROWSER, "CAP"); }
void SELECTCOLUMN::PBSELECTCOL() { move_current(*OCAPSERVER, *OCOLSERVER, *ODCCAPBROWSER, *ODCCOLBROWSER, "COL"); }
void SELECTCOLUMN::PBDESELECTCOL() {
  move_current(*OCOLSERVER, *OCAPSERVER, *ODCCOLBROWSER, *ODCCAPBROWSER, "CAP");
}
void SELECTCOLUMN::PBSELECTALLVAL() { move_all(*OCOLSERVER, *OVALSERVER, *ODCCOLBROWSER, *ODCVALBROWSER, "VAL"); }
void SELECTCOLUMN::PBDESELECTALLVAL() { move_all(*OVALSERVER, *OCOLSERVER, *ODCVALBROWSER, *ODCCOLBROWSER, "COL"); }
void SELECTCOLUMN::PBSELECTVAL() { move_current(*OCOLSERVER, *OVALSERVER, *ODCCOLBROWSER, *ODCVALBROWSER, "VAL"); }
void SELECTCOLUMN::PBDESELECTVAL() {
  move_current(*OVALSERVER, *OCOLSERVER, *ODCVALBROWSER, *ODCCOLBROWSER, "COL");
}

void SELECTCOLUMN::CELLDRAGDROP(DragMode mode, ui::TBBROWSER& owner, gui::Point cursor) {
  auto* source = dynamic_cast<ui::BARRAYSERVER*>(owner.SERVER().get());
  if (!source) return;
  if (mode == DragMode::Start) {
    NDRAGROW = static_cast<long>(source->RECNO());
    return;
  }
  auto inside_x = [&](const ui::TBBROWSER& l) {
    return cursor.x > l.origin().x && cursor.x < l.origin().x + l.size().width;
  };
  const ui::TBBROWSER& band = *ODCCOLBROWSER;
  const bool in_band = cursor.y > band.origin().y && cursor.y < band.origin().y + band.size().height;
  if (!in_band || NDRAGROW <= 0) return;
  // Only a drop over one of the three lists moves the row; a drop between
  // them (over the arrow buttons) leaves it where it was.
  const char* flag = inside_x(*ODCCAPBROWSER)   ? "CAP"
                     : inside_x(*ODCCOLBROWSER) ? "COL"
                     : inside_x(*ODCVALBROWSER) ? "VAL"
                                                : nullptr;
  if (!flag || static_cast<std::size_t>(NDRAGROW) > rows_.size()) return;
  rows_[static_cast<std::size_t>(NDRAGROW)].as_array()[1] = Usual(std::string(flag));
  for (ui::BARRAYSERVER* s : {OCAPSERVER.get(), OCOLSERVER.get(), OVALSERVER.get()}) {
    const std::int64_t at = s->RECNO();
    s->REFRESH();
    if (s->EOF_() || s->RECNO() != at) s->GOTOP();
  }
  if (ui::BARRAYSERVER* target = std::string(flag) == "CAP"   ? OCAPSERVER.get()
                                 : std::string(flag) == "COL" ? OCOLSERVER.get()
                                                              : OVALSERVER.get())
    target->GOTO(NDRAGROW);
  refresh_lists();
}

std::vector<std::string> SELECTCOLUMN::names_in(ui::BARRAYSERVER& server) {
  std::vector<std::string> names;
  const std::int64_t at = server.RECNO();
  for (server.GOTOP(); !server.EOF_(); server.SKIP(1)) names.push_back(util::trim(text_of(server.FIELDGET(Usual(kColName)))));
  server.GOTO(at);
  return names;
}

bool SELECTCOLUMN::PBOK() {
  Ref<gui::Window> keep(this);
  if (!OGRIDWINDOW || !OGRIDWINDOW->report() || !OGRIDWINDOW->server()) return false;
  ServerHold caps_hold(*OCAPSERVER), vals_hold(*OVALSERVER);
  OCAPSERVER->GOTOP();
  OVALSERVER->GOTOP();
  if (OCAPSERVER->EOF_() || OVALSERVER->EOF_()) {
    util::error_box("Select atleast one Caption and one Value to show graph.");
    return false;
  }
  struct Pick {
    std::string name;
    Symbol field;
    Usual block;
    long column = 0;  // place among the report's columns
  };
  auto picks = [this](ui::BARRAYSERVER& s) {
    std::vector<Pick> out;
    for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
      const long rec = static_cast<long>(s.RECNO());
      const Array row = rows_[static_cast<std::size_t>(rec)].as_array();
      out.push_back({util::trim(text_of(row[2])), Symbol(util::trim(text_of(row[3]))), row[4], rec});
    }
    return out;
  };
  const std::vector<Pick> captions = picks(*OCAPSERVER);
  if (captions.size() > 2) {
    util::error_box("You can select only 2 Caption");
    return false;
  }
  const std::vector<Pick> values = picks(*OVALSERVER);
  Array caption_names, value_columns;
  for (const Pick& p : captions) caption_names.add(Usual(p.name));
  for (const Pick& p : values) value_columns.add(Usual(Array{Usual(p.name), Usual(true)}));

  TBWINREPORT& report = *OGRIDWINDOW->report();
  ui::BARRAYSERVER& grid = *OGRIDWINDOW->server();
  const gui::Control* unit = control(Symbol("MUNIT"));
  auto g = rt::make_ref<TBGRAPH>(owner(), OGRIDWINDOW->caption(), Usual(value_columns), Usual(caption_names),
                                 unit ? util::trim(text_of(unit->value())) : std::string());
  {
    ServerHold grid_hold(grid);
    for (grid.GOTOP(); !grid.EOF_(); grid.SKIP(1)) {
      const Usual code = grid.FIELDGET(Usual(Symbol("SPECIALROW")));
      if (!code.is_string() || code.str() != "D") continue;
      // The typed values of the row sit at the same place in the report's
      // property rows, one per report column.
      const Usual props = report.GRIDPROPERTYLIST ? report.GRIDPROPERTYLIST->GET(static_cast<long>(grid.RECNO())) : Usual();
      const Array typed = props.is_array() ? props.as_array() : Array();
      Array caps, vals;
      for (const Pick& p : captions) caps.add(grid.FIELDGET(Usual(p.field)));
      for (const Pick& p : values) {
        const Usual cell = grid.FIELDGET(Usual(p.field));
        const Usual t = p.column >= 1 && static_cast<std::size_t>(p.column) <= typed.size()
                            ? typed[static_cast<std::size_t>(p.column)]
                            : cell;
        vals.add(Usual(chart_value(p.block, t, text_of(cell))));
      }
      g->ADDDATAINGRAPH(Usual(caps), Usual(vals));
    }
  }
  graph_ = g;
  g->SHOW();
  return true;
}

void SELECTCOLUMN::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  TBDATAWINDOW::on_key_up(e);
  if (destroyed() || e.key != 27) return;
  if (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) return;
  HIDE();
}

}  // namespace quim::report::graph
