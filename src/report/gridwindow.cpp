#include "report/gridwindow.h"

#include <algorithm>

#include "platform/gui/host.h"
#include "report/column.h"
#include "report/graph/chooser.h"
#include "report/report.h"
#include "report/tbarray.h"
#include "ui/grid/gridcolour.h"
#include "ui/grid/gridwindows.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::Font& grid_font() {
  static const gui::Font f{"Courier New", 8};
  return f;
}

// The commands not offered from this window yet are shown greyed. Buttons
// that would overlap their right-hand neighbour by one unit end one short.
constexpr unsigned kOff = gui::tpl::Disabled;

const gui::ControlTemplate kGridControls[] = {
    {"TBBROWSER", "GRIDBROWSER", "", {5, 1, 505, 252}, 0, 0, -1, &grid_font()},
    {"TBGROUPBOX", "GROUPBOX1", "Export To", {1, 254, 130, 22}},
    {"TBPUSHBUTTON", "PBEXPORTTOEXCEL", "&Excel File", {3, 262, 42, 13}, kOff, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBEXPORTTOTEXTFILE", "&Text File", {45, 262, 42, 13}, kOff, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBEXPORTTODBFFILE", "&DBF File", {87, 262, 43, 13}, kOff, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBSEARCH", "&Find", {132, 262, 56, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBCOLUMN", "&Select Column", {188, 262, 56, 13}, kOff, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBFREEZECOL", "Freeze Cols", {245, 262, 48, 13}, kOff, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PBSHOWGRAPH", "S&how Graph", {293, 262, 57, 13}, 0, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "EMAILREP", "E&mail", {350, 262, 56, 13}, kOff, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "PRINTREPORT", "&Print", {406, 262, 56, 13}, kOff, 0, -1, &ui::bold_label_font()},
    {"TBPUSHBUTTON", "DESTROY", "E&xit", {462, 262, 48, 13}, 0, 0, -1, &ui::bold_label_font()},
};

const gui::DialogTemplate& grid_template() {
  static const gui::DialogTemplate t{"GridWindow", 510, 276, ui::dialog_font(), "Report", kGridControls};
  return t;
}


const Usual& element(const rt::Array& a, std::size_t one_based) {
  static const Usual nil;
  return one_based >= 1 && one_based <= a.size() ? a[one_based] : nil;
}

std::string code_of(const rt::Array& row) { return rt::text_or_empty(element(row, 1)); }

bool is_text_row(std::string_view code) { return !code.empty() && code[0] == 'R'; }
bool is_rule_row(std::string_view code) { return is_text_row(code) && code.size() >= 3 && code[2] == 'H'; }

}  // namespace

std::string grid_row_text(std::string_view code, const Usual& properties) {
  if (!is_text_row(code) || !properties.is_array()) return {};
  const rt::Array pieces = properties.as_array();
  if (is_rule_row(code)) {
    const Usual& first = element(pieces, 1);
    const Usual width = first.is_array() ? element(first.as_array(), 1) : Usual();
    const long times = width.is_number() ? std::clamp<long>(static_cast<long>(width.as_long()), 0, 10000) : 0;
    std::string rule;
    for (long i = 0; i < times; ++i) rule += "---";
    return rule;
  }
  std::string text;
  for (const Usual& piece : pieces.items())
    if (piece.is_array()) text += rt::text_or_empty(element(piece.as_array(), 1));
  return text;
}

GRIDWINDOW::GRIDWINDOW() = default;

const rt::ClassInfo& GRIDWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> GRIDWINDOW& { return static_cast<GRIDWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("GRIDWINDOW", &ui::TBDATAWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<GRIDWINDOW>()); })
          .method("CREATEGRIDBROWSER", [self](rt::Object& o, Args) { return Usual(self(o).CREATEGRIDBROWSER()); })
          .method("CELLDOUBLECLICK", [self](rt::Object& o, Args) { return Usual(self(o).CELLDOUBLECLICK()); })
          .method("GETROWVALUE", [self](rt::Object& o, Args) { return Usual(self(o).GETROWVALUE()); })
          .method("PBSEARCH", [self](rt::Object& o, Args) { return self(o).PBSEARCH(); })
          .method("PBSHOWGRAPH", [self](rt::Object& o, Args) { return Usual(self(o).PBSHOWGRAPH()); })
          // The grid offers its keys here first: they are left to it, but
          // Esc closes the window.
          .method("KEYDOWN", [](rt::Object&, Args) { return Usual(); })
          .method("KEYUP",
                  [self](rt::Object& o, Args a) {
                    const Usual key = rt::arg(a, 0), mods = rt::arg(a, 1);
                    const bool plain = !mods.is_number() || mods.as_long() == 0;
                    if (!key.is_number() || key.as_long() != 27 || !plain) return Usual();
                    self(o).DESTROY();
                    return Usual(0L);
                  })
          .method("DESTROY", [self](rt::Object& o, Args) {
            self(o).DESTROY();
            return Usual(true);
          });
  return c;
}

void register_grid_window() { rt::register_class(GRIDWINDOW::klass()); }

void GRIDWINDOW::INIT() {
  TBDATAWINDOW::INIT();
  ui::build_template(*this, grid_template(), [this](const gui::ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass != "TBBROWSER") return {};
    ODCGRIDBROWSER = rt::make_ref<ui::TBBROWSER>(t.name);
    return ODCGRIDBROWSER;
  });
  ODCGRIDBROWSER->INIT(*this, ODCGRIDBROWSER->origin(), ODCGRIDBROWSER->size());
  set_caption("Report");
}

bool GRIDWINDOW::POSTINIT(TBWINREPORT& report) {
  OTBWINREPORT = Ref<TBWINREPORT>(&report);
  set_caption(report.REPONAME);
  const bool built = CREATEGRIDBROWSER();
  ODCGRIDBROWSER->set_caption_height(std::max(ODCGRIDBROWSER->caption_height(), ODCGRIDBROWSER->row_height()));
  ODCGRIDBROWSER->FREEZE(static_cast<int>(ODCGRIDBROWSER->NFCOLS));
  TBDATAWINDOW::POSTINIT();
  return built;
}

bool GRIDWINDOW::CREATEGRIDBROWSER() {
  TBWINREPORT& r = *OTBWINREPORT;
  if (!r.GRIDDATALIST || r.GRIDDATALIST->COUNT() == 0) {
    util::info_box("Information", "No data exist to browse.");
    return false;
  }
  rt::Array fields, specs;
  const long n = r.COLUMNLIST->COUNT();
  for (long i = 1; i <= n; ++i) {
    const TBREPORTCOL& c = r.column(i);
    const long length = c.OFIELDSPEC ? c.OFIELDSPEC->LENGTH() : 10;
    fields.add(Usual(rt::Array{Usual(c.SYMNAME.name()), Usual("C"), Usual(length), Usual(0L)}));
    specs.add(Usual(rt::Array{Usual(c.CAPTIONSL()), Usual(c.SYMNAME), Usual(length + std::max(2L, length / 5)),
                              Usual(c.ALIGNMENT)}));
  }
  server_ = rt::make_ref<ui::BARRAYSERVER>(fields);
  ODCGRIDBROWSER->USEWITHFS(server_, {}, {}, {}, Usual(specs));
  for (const Usual& cond : r.COLORCONDITIONLIST().LIST().items()) {
    auto* c = cond.is_object() ? dynamic_cast<ui::BCOLORCONDITION*>(cond.as_object().get()) : nullptr;
    if (!c) continue;
    c->SERVER(Ref<rt::Object>(server_));
    ODCGRIDBROWSER->add_colour_condition(Ref<ui::BCOLORCONDITION>(c));
  }
  auto close_named = [this](Symbol name) {
    if (ui::TBDATACOLUMN* c = ODCGRIDBROWSER->GETOPENCOLUMN(name))
      ODCGRIDBROWSER->CLOSECOLUMN(ODCGRIDBROWSER->open_position(*c));
  };
  close_named(Symbol("SPECIALROW"));
  const bool saved = ODCGRIDBROWSER->ISCOLUMNPOSSAVED();
  ACOLUMNSTATE = rt::Array();
  for (long i = 2; i <= n; ++i) {
    const TBREPORTCOL& c = r.column(i);
    const bool shown = saved ? ODCGRIDBROWSER->GETOPENCOLUMN(c.SYMNAME) != nullptr : c.LPRINTABLE;
    ACOLUMNSTATE.add(Usual(rt::Array{Usual(c.SYMNAME), Usual(shown), Usual(c.CAPTIONSL())}));
    if (!shown) close_named(c.SYMNAME);
  }
  // The rows are the report's own; only a free-text row is shown through a
  // row of its own, its joined text in the first data column.
  const rt::Array rows = r.GRIDDATALIST->LIST();
  rt::Array shown_rows;
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    const Usual& row = rows[i];
    const rt::Array cells = row.is_array() ? row.as_array() : rt::Array();
    const std::string code = code_of(cells);
    if (is_text_row(code) && !is_rule_row(code) && n >= 2) {
      rt::Array text_row(static_cast<std::size_t>(n));
      text_row[1] = Usual(code);
      for (long k = 2; k <= n; ++k) text_row[static_cast<std::size_t>(k)] = Usual("");
      text_row[2] = Usual(grid_row_text(code, r.GRIDPROPERTYLIST->GET(static_cast<long>(i))));
      shown_rows.add(Usual(text_row));
    } else {
      shown_rows.add(row);
    }
  }
  server_->USE(shown_rows);
  ODCGRIDBROWSER->FOLLOWSERVER();
  return true;
}

void GRIDWINDOW::SHOW(bool export_mode) {
  if (destroyed()) return;
  // Printing from the grid is not offered yet: Print stays greyed in
  // either mode.
  (void)export_mode;
  SHOWINCENTER();
  TBDATAWINDOW::SHOW();
  set_focus(ODCGRIDBROWSER.get());
}

bool GRIDWINDOW::CELLDOUBLECLICK() {
  if (!server_ || !OTBWINREPORT || server_->EOF_()) return true;
  const Usual code = server_->FIELDGET(Symbol("SPECIALROW"));
  if (!code.is_string() || code.str() != "D") return true;
  Ref<gui::Window> keep(this);
  OTBWINREPORT->GRIDCELLDOUBLECLICK(*server_);
  return true;
}

std::string GRIDWINDOW::GETROWVALUE() const {
  if (!server_ || !OTBWINREPORT || server_->EOF_()) return {};
  const Usual code = server_->FIELDGET(Symbol("SPECIALROW"));
  const long row = static_cast<long>(server_->RECNO());
  if (!code.is_string() || row < 1) return {};
  return grid_row_text(code.str(), OTBWINREPORT->GRIDPROPERTYLIST->GET(row));
}

Usual GRIDWINDOW::PBSEARCH() {
  Window& w = owner() ? *owner() : static_cast<Window&>(*this);
  auto s = ui::BROWSERSEARCHWINDOW::open(w, *ODCGRIDBROWSER);
  if (!s) return Usual(false);
  return s->RUN();
}

bool GRIDWINDOW::PBSHOWGRAPH() {
  // The chooser is made once and keeps its lists between openings.
  if (!graph_chooser_ || graph_chooser_->destroyed()) {
    auto c = rt::make_ref<graph::SELECTCOLUMN>();
    gui::Window::construct(*c, owner());
    c->POSTINIT(*this);
    graph_chooser_ = c;
  }
  graph_chooser_->SHOW();
  return true;
}

void GRIDWINDOW::DESTROY() {
  if (closing_ || destroyed()) return;
  Ref<gui::Window> keep(this);
  closing_ = true;
  if (Ref<gui::Window> c = std::move(graph_chooser_); c && !c->destroyed()) c->DESTROY();
  if (ODCGRIDBROWSER && server_) ODCGRIDBROWSER->COLUMNPOSWIDTHSAVE(false, static_cast<int>(ODCGRIDBROWSER->NFCOLS));
  TBDATAWINDOW::DESTROY();
  Ref<TBWINREPORT> r = std::move(OTBWINREPORT);
  if (r) r->PREVIEWDESTROY();
}

void GRIDWINDOW::on_cell_event(const gui::Event& e) {
  TBDATAWINDOW::on_cell_event(e);
  if (ODCGRIDBROWSER && e.control == ODCGRIDBROWSER.get() && e.kind == gui::EventKind::CellDoubleClick)
    CELLDOUBLECLICK();
}

void GRIDWINDOW::on_key_up(const gui::Event& e) {
  Ref<gui::Window> keep(this);
  TBDATAWINDOW::on_key_up(e);
  if (destroyed() || e.key != 27) return;
  if (e.modifiers & (gui::ModShift | gui::ModControl | gui::ModAlt)) return;
  DESTROY();
}

}  // namespace quim::report
