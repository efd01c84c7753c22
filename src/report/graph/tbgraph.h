// TBGRAPH: the request behind every chart. Rows are handed over one at a
// time (captions and one value per value column); SHOW asks for the chart
// options in the "Graph Options" window, where two pick lists narrow the
// value columns and the rows, and OK opens the chart window over exactly
// the marked rows and columns once they pass the limits of the chart type.
//
//   auto g = rt::make_ref<TBGRAPH>(owner, "Stock", value_columns, captions, "Rs.");
//   g->ADDDATAINGRAPH(Usual("P0001"), Usual(rt::Array{Usual(120.0)}));
//   g->SHOW();
#pragma once

#include <string>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"
#include "report/graph/graphwindow.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::report::graph {

// Why a chart of the chosen data is refused, as the user is told.
struct GraphRefusal {
  bool refused = false;
  bool error = false;  // an error box; otherwise an information box
  std::string caption;
  std::string text;
};

// The limits of the chart types on the chosen data: `rows` of `values`
// each (one per chosen column), drawn by `drawer`; `first_caption` names
// the rows in the pie's message.
GraphRefusal check_graph_limits(rt::Symbol drawer, const rt::Array& rows, long columns,
                                const std::string& first_caption);

// The drawing method of a chart type letter: "C" column, "B" bar, "L" line,
// any other a pie.
rt::Symbol drawer_of(const std::string& letter);

class TBGRAPH : public rt::Object {
 public:
  // Owner of the options and chart windows, the chart's caption ("Graph"
  // when empty), the value columns ({name, mark} each), the caption names
  // (a list or one name; "Unit" when none) and the values' unit ("Unit"
  // when empty).
  TBGRAPH(rt::Ref<gui::Window> owner, std::string caption, const rt::Usual& value_columns,
          const rt::Usual& caption_names, std::string unit);
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // One row: its captions (one value becomes a list) and its values (a list
  // cut or padded to the value columns; a single value only when there is
  // one value column).
  void ADDDATAINGRAPH(const rt::Usual& captions, const rt::Usual& values);
  // The options window; "Graph is not possible for this data." without
  // rows or values.
  bool SHOW();
  TBGRAPH& SHOWGRAPHOPTIONWIN();
  bool SELECTVALUES();
  bool SELECTRECORD();
  void UPDATEPARAM();
  bool PBOK();
  void PBDESTROY();
  // Checks the marked data and opens the chart window; false when refused.
  bool SHOWGRAPHWINDOW();

  // The texts the options window and the pick lists show.
  std::string first_caption_name() const;
  std::string record_list_caption() const;
  // The chart window the last OK opened.
  const rt::Ref<GRAPHWINDOW>& chart() const { return chart_; }

  rt::Ref<gui::Window> OOWNERWINDOW;
  std::string CGRAPHCAPTION = "Graph";
  rt::Array AGRAPHROWS;
  rt::Array ACHOSENROWS;
  rt::Array AVALUECOLUMNS;
  rt::Array ACHOSENCOLUMNS;
  std::string GRAPHOPT = "C";
  rt::Array AROWPICKLIST;
  rt::Array ACOLUMNPICKLIST;
  rt::Symbol SYMGRAPHTYPE{"DRAWCOLUMN"};
  rt::Array ACAPTIONNAMES;
  std::string CVALUEUNIT = "Unit";
  bool LSHOWROWCAPTION1 = true;
  bool LSHOWROWCAPTION2 = true;
  rt::Ref<ui::PARAMETERWINDOW> PARAMWINDOW;

 private:
  void close_options();
  rt::Ref<GRAPHWINDOW> chart_;
};

}  // namespace quim::report::graph
