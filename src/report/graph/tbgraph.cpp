#include "report/graph/tbgraph.h"

#include <algorithm>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "ui/dialogs/selectwin.h"
#include "util/arrays.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::report::graph {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return rt::str_number(v);
  if (v.is_date()) return v.as_date().dtoc();
  if (v.is_logic()) return v.as_logic() ? ".T." : ".F.";
  if (v.is_symbol()) return v.as_symbol().name();
  return {};
}

bool marked(const Usual& entry) {
  if (!entry.is_array() || entry.as_array().size() < 2) return false;
  const Usual& m = entry.as_array()[2];
  return m.is_logic() && m.as_logic();
}

const Usual& at(const Array& a, std::size_t one_based) {
  static const Usual nil;
  return one_based >= 1 && one_based <= a.size() ? a[one_based] : nil;
}

Array as_list(const Usual& v) { return v.is_array() ? v.as_array() : Array{v}; }

Array values_of(const Usual& row) {
  const Usual& v = row.is_array() ? at(row.as_array(), 2) : Usual();
  return v.is_array() ? v.as_array() : Array();
}

}  // namespace

Symbol drawer_of(const std::string& letter) {
  if (letter == "C") return Symbol("DRAWCOLUMN");
  if (letter == "B") return Symbol("DRAWBAR");
  if (letter == "L") return Symbol("DRAWLINE");
  return Symbol("DRAWPIE");
}

GraphRefusal check_graph_limits(Symbol drawer, const Array& rows, long columns, const std::string& first_caption) {
  const long n = static_cast<long>(rows.size());
  const long c = n * columns;
  const bool pie = drawer == Symbol("DRAWPIE");
  auto refuse = [](bool error, std::string caption, std::string text) {
    return GraphRefusal{true, error, std::move(caption), std::move(text)};
  };
  if (c > 250) return refuse(false, "Graph", "Select less data for Graph");
  if (pie && c > 20) return refuse(false, "Pie Graph", "Select less data for Graph");
  if (drawer == Symbol("DRAWLINE") && n == 1) return refuse(false, "Line Graph", "Data not sufficient for Line Graph.");
  if (pie && n > 1 && columns > 1)
    return refuse(false, "Pie Graph", "Select single " + first_caption + " or single Values for pie graph.");
  if (pie) {
    for (const Usual& row : rows.items()) {
      const Array values = values_of(row);  // kept: the loop reads its items
      for (const Usual& v : values.items())
        if (v.is_number() && v.as_double() < 0) return refuse(true, "", "Negative data not suitable for Pie Graph.");
    }
  }
  return {};
}

TBGRAPH::TBGRAPH(Ref<gui::Window> owner, std::string caption, const Usual& value_columns,
                 const Usual& caption_names, std::string unit)
    : OOWNERWINDOW(std::move(owner)) {
  if (!caption.empty()) CGRAPHCAPTION = std::move(caption);
  // A value column given alone stands for a list of one.
  if (value_columns.is_array()) {
    AVALUECOLUMNS = value_columns.as_array();
  } else if (!value_columns.is_nil()) {
    AVALUECOLUMNS = Array{Usual(Array{value_columns, Usual(true)})};
  }
  if (caption_names.is_array() && !caption_names.as_array().empty())
    ACAPTIONNAMES = caption_names.as_array();
  else if (!caption_names.is_nil())
    ACAPTIONNAMES = Array{caption_names};
  else
    ACAPTIONNAMES = Array{Usual("Unit")};
  if (!unit.empty()) CVALUEUNIT = std::move(unit);
}

const rt::ClassInfo& TBGRAPH::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TBGRAPH& { return static_cast<TBGRAPH&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBGRAPH")
          .method("ADDDATAINGRAPH",
                  [self](rt::Object& o, Args a) {
                    self(o).ADDDATAINGRAPH(rt::arg(a, 0), rt::arg(a, 1));
                    return Usual();
                  })
          .method("SHOW", [self](rt::Object& o, Args) { return Usual(self(o).SHOW()); })
          .method("SELECTVALUES", [self](rt::Object& o, Args) { return Usual(self(o).SELECTVALUES()); })
          .method("SELECTRECORD", [self](rt::Object& o, Args) { return Usual(self(o).SELECTRECORD()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBDESTROY",
                  [self](rt::Object& o, Args) {
                    self(o).PBDESTROY();
                    return Usual(true);
                  })
          .method("SHOWGRAPHWINDOW", [self](rt::Object& o, Args) { return Usual(self(o).SHOWGRAPHWINDOW()); });
  return c;
}

void TBGRAPH::ADDDATAINGRAPH(const Usual& captions, const Usual& values) {
  const Array caps = as_list(captions);
  const std::size_t n = AVALUECOLUMNS.size();
  if (values.is_array()) {
    Array v = values.as_array();
    v.resize(n);
    AGRAPHROWS.add(Usual(Array{Usual(caps), Usual(v)}));
    return;
  }
  // A single value makes a row only for a single value column.
  if (n == 1) AGRAPHROWS.add(Usual(Array{Usual(caps), Usual(Array{values})}));
}

std::string TBGRAPH::first_caption_name() const { return text_of(at(ACAPTIONNAMES, 1)); }

std::string TBGRAPH::record_list_caption() const {
  std::string c = "Select " + first_caption_name();
  if (ACAPTIONNAMES.size() >= 2) c += " " + text_of(ACAPTIONNAMES[2]) + " Wise";
  return c;
}

bool TBGRAPH::SHOW() {
  if (AGRAPHROWS.empty() || values_of(AGRAPHROWS[1]).empty()) {
    util::error_box("Graph is not possible for this data.");
    return true;
  }
  if (AROWPICKLIST.empty()) {
    for (const Usual& row : AGRAPHROWS.items()) {
      const Array caps = row.is_array() && at(row.as_array(), 1).is_array() ? row.as_array()[1].as_array() : Array();
      std::string text = text_of(at(caps, 1));
      if (caps.size() >= 2) text += "," + text_of(caps[2]);
      AROWPICKLIST.add(Usual(Array{Usual(text), Usual(true)}));
    }
  }
  if (ACOLUMNPICKLIST.empty()) ACOLUMNPICKLIST = AVALUECOLUMNS.clone();
  SHOWGRAPHOPTIONWIN();
  return true;
}

TBGRAPH& TBGRAPH::SHOWGRAPHOPTIONWIN() {
  Ref<TBGRAPH> keep(this);
  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*w, OOWNERWINDOW);
  PARAMWINDOW = w;
  const double r = ACAPTIONNAMES.size() >= 2 ? 1 : 0;
  const std::string first = first_caption_name();
  const Usual logic(Ref<rt::Object>(rt::make_ref<data::LOGICALFS>()));
  const Usual letter(Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(1)));
  const Symbol check("TBCHECKBOX"), radio("TBRADIOBUTTON"), group("TBRADIOBUTTONGROUP"), push("TBPUSHBUTTON");
  w->ADDPARAM(1.5, 2, "Display All " + first + " Name", 20, Symbol("LSHOWROWCAPTION1"), {}, Usual(LSHOWROWCAPTION1),
              logic, check);
  if (r == 1)
    w->ADDPARAM(2.5, 2, "Display All " + text_of(ACAPTIONNAMES[2]) + " Name", 20, Symbol("LSHOWROWCAPTION2"), {},
                Usual(LSHOWROWCAPTION2), logic, check);
  w->ADDPARAM(3.5 + r, 2, "Bar", 5, Symbol("LBAR"), {}, Usual(GRAPHOPT == "B"), logic, radio);
  w->ADDPARAM(3.5 + r, 8, "Column", 8, Symbol("LCOLUMN"), {}, Usual(GRAPHOPT == "C"), {}, radio);
  w->ADDPARAM(3.5 + r, 16, "Line", 6, Symbol("LLINE"), {}, Usual(GRAPHOPT == "L"), {}, radio);
  w->ADDPARAM(3.5 + r, 23, "Pie", 5, Symbol("LPIE"), {}, Usual(GRAPHOPT == "P"), {}, radio);
  w->ADDPARAM(2.5 + r, 1, "Graph Type", 10, Symbol("GRAPHOPT"), 19, Usual(GRAPHOPT), letter, group,
              Usual(Array{Usual("B"), Usual("C"), Usual("L"), Usual("P")}), 1);
  w->ADDPARAM(4.5 + r, 1, "&Values", 8, Symbol("SELECTVALUES"), {}, {}, {}, push);
  w->ADDPARAM(4.5 + r, 9, "&" + (first.empty() ? std::string("Rows") : first), 10, Symbol("SELECTRECORD"), {}, {}, {},
              push);
  w->ADDPARAM(4.5 + r, 19, "&Ok", 5, Symbol("PBOK"), {}, {}, {}, push);
  w->ADDPARAM(4.5 + r, 24, "&Exit", 6, Symbol("PBDESTROY"), {}, {}, {}, push);
  if (w->DRAWPARAM(Usual("Graph Options"), Usual(Array{Usual(0L), Usual(0L)}), Usual(Ref<rt::Object>(this)),
                   Usual(false)))
    w->SHOW(Usual());
  return *this;
}

bool TBGRAPH::SELECTVALUES() {
  Ref<TBGRAPH> keep(this);
  Array display, marks = ACOLUMNPICKLIST.clone();
  std::size_t widest = 0;
  for (const Usual& e : marks.items()) {
    const std::string name = e.is_array() ? text_of(at(e.as_array(), 1)) : std::string();
    widest = std::max(widest, name.size());
    display.add(Usual(Array{Usual(name)}));
  }
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*list, PARAMWINDOW ? Ref<gui::Window>(PARAMWINDOW.get()) : OOWNERWINDOW);
  // The names must show whole: the list is as wide as the longest.
  list->SHOW(Usual(), Usual(display), Usual(marks), Usual("Select values."), Usual(Array{Usual(0L), Usual(0L)}),
             Usual(5L), Usual(static_cast<long>(std::max<std::size_t>(2, widest + 5))));
  ACOLUMNPICKLIST = marks;
  return true;
}

bool TBGRAPH::SELECTRECORD() {
  Ref<TBGRAPH> keep(this);
  Array display, marks = AROWPICKLIST.clone();
  for (const Usual& e : marks.items())
    display.add(Usual(Array{Usual(e.is_array() ? text_of(at(e.as_array(), 1)) : std::string())}));
  const std::size_t first = display.empty() ? 0 : text_of(display[1].as_array()[1]).size();
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*list, PARAMWINDOW ? Ref<gui::Window>(PARAMWINDOW.get()) : OOWNERWINDOW);
  list->SHOW(Usual(), Usual(display), Usual(marks), Usual(record_list_caption()), Usual(Array{Usual(0L), Usual(0L)}),
             Usual(5L), Usual(static_cast<long>(first + 5)));
  AROWPICKLIST = marks;
  return true;
}

void TBGRAPH::UPDATEPARAM() {
  if (!PARAMWINDOW) return;
  const Usual opt = PARAMWINDOW->GETPARAMVALUE(Symbol("GRAPHOPT"));
  if (opt.is_string() && !opt.str().empty()) GRAPHOPT = util::trim(opt.str());
  const Usual one = PARAMWINDOW->GETPARAMVALUE(Symbol("LSHOWROWCAPTION1"));
  if (one.is_logic()) LSHOWROWCAPTION1 = one.as_logic();
  if (ACAPTIONNAMES.size() >= 2) {
    const Usual two = PARAMWINDOW->GETPARAMVALUE(Symbol("LSHOWROWCAPTION2"));
    if (two.is_logic()) LSHOWROWCAPTION2 = two.as_logic();
  }
  SYMGRAPHTYPE = drawer_of(GRAPHOPT);
}

void TBGRAPH::close_options() {
  if (Ref<ui::PARAMETERWINDOW> w = std::move(PARAMWINDOW); w && !w->destroyed()) w->DESTROY();
}

bool TBGRAPH::PBOK() {
  Ref<TBGRAPH> keep(this);
  UPDATEPARAM();
  close_options();
  return SHOWGRAPHWINDOW();
}

void TBGRAPH::PBDESTROY() {
  Ref<TBGRAPH> keep(this);
  close_options();
}

bool TBGRAPH::SHOWGRAPHWINDOW() {
  Ref<TBGRAPH> keep(this);
  // The marks by position, before the lists are reduced to what is marked.
  std::vector<bool> column_marked, row_marked;
  for (const Usual& e : ACOLUMNPICKLIST.items()) column_marked.push_back(marked(e));
  for (const Usual& e : AROWPICKLIST.items()) row_marked.push_back(marked(e));
  Usual columns(ACOLUMNPICKLIST);
  const Array chosen_columns = util::REMOVE_UNSELECTED(columns);
  ACOLUMNPICKLIST = chosen_columns;
  if (chosen_columns.empty()) return false;
  Usual rows(AROWPICKLIST);
  const Array chosen_rows = util::REMOVE_UNSELECTED(rows);
  AROWPICKLIST = chosen_rows;
  if (chosen_rows.empty()) return false;

  ACHOSENROWS = Array();
  for (std::size_t i = 1; i <= AGRAPHROWS.size(); ++i) {
    if (i > row_marked.size() || !row_marked[i - 1]) continue;
    const Array row = AGRAPHROWS[i].as_array();
    const Array values = values_of(AGRAPHROWS[i]);
    Array kept;
    for (std::size_t j = 1; j <= values.size() && j <= column_marked.size(); ++j)
      if (column_marked[j - 1]) kept.add(values[j]);
    ACHOSENROWS.add(Usual(Array{at(row, 1), Usual(kept)}));
  }
  ACHOSENCOLUMNS = chosen_columns;

  const GraphRefusal why = check_graph_limits(SYMGRAPHTYPE, ACHOSENROWS, static_cast<long>(ACHOSENCOLUMNS.size()),
                                              first_caption_name());
  if (why.refused) {
    if (why.error)
      util::error_box(why.text);
    else
      util::info_box(why.caption, why.text);
    return false;
  }
  chart_ = GRAPHWINDOW::open(OOWNERWINDOW, SYMGRAPHTYPE, CGRAPHCAPTION, ACHOSENCOLUMNS, ACHOSENROWS, ACAPTIONNAMES,
                             CVALUEUNIT, LSHOWROWCAPTION1, LSHOWROWCAPTION2);
  return true;
}

}  // namespace quim::report::graph
