// SELECTCOLUMN: the grid window's choice of what to chart. Every column of
// the report sits in one of three lists by its flag: the caption list
// ("CAP": the texts that name each data point), the column list ("COL":
// not used) and the value list ("VAL": charted as series). Arrow buttons
// and drag and drop move columns between the lists; OK hands each data row
// of the grid to a new graph request (TBGRAPH) and shows it.
//
// The three lists are array servers over one shared row array, each
// filtered on its flag, so a row's record number is the same in all three
// and moving a row is writing its flag.
#pragma once

#include <string>

#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"

namespace quim::report {
class GRIDWINDOW;
}

namespace quim::report::graph {

class TBGRAPH;

// The value a chart takes from a grid cell: the column's value block (when
// it has one) given the row's typed value; a result that is not a number
// is read from its text, thousands separators and all.
double chart_value(const rt::Usual& value_block, const rt::Usual& typed, const std::string& text);

class SELECTCOLUMN : public ui::TBDATAWINDOW {
 public:
  SELECTCOLUMN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Takes the grid window: the window stands at its origin, the unit and
  // the rows come from its report.
  void POSTINIT(GRIDWINDOW& grid);
  using ui::TBDATAWINDOW::POSTINIT;
  // Shows the window with the focus on the column list.
  void SHOW() override;

  void PBSELECTALLCOL();
  void PBDESELECTALLCOL();
  void PBSELECTCOL();
  void PBDESELECTCOL();
  void PBSELECTALLVAL();
  void PBDESELECTALLVAL();
  void PBSELECTVAL();
  void PBDESELECTVAL();
  void REFRESHSERVER(ui::BARRAYSERVER& source, ui::BARRAYSERVER& target, ui::TBBROWSER& source_list,
                     ui::TBBROWSER& target_list, std::int64_t record);
  // A row dragged out of one list (start) and dropped at a point of the
  // window's client area (lower-left origin): over the caption, column or
  // value list it joins that list; anywhere else nothing changes.
  enum class DragMode { Start = 6, Drop = 3 };
  void CELLDRAGDROP(DragMode mode, ui::TBBROWSER& owner, gui::Point cursor = {});
  // Builds and shows the graph; false after an error box.
  bool PBOK();
  void HIDE() override;

  // The graph the last OK built.
  const rt::Ref<TBGRAPH>& graph() const { return graph_; }
  ui::TBBROWSER& caption_list() const { return *ODCCAPBROWSER; }
  ui::TBBROWSER& column_list() const { return *ODCCOLBROWSER; }
  ui::TBBROWSER& value_list() const { return *ODCVALBROWSER; }
  ui::BARRAYSERVER& caption_server() const { return *OCAPSERVER; }
  ui::BARRAYSERVER& column_server() const { return *OCOLSERVER; }
  ui::BARRAYSERVER& value_server() const { return *OVALSERVER; }
  // The "ColName" of every row of a server, in list order.
  static std::vector<std::string> names_in(ui::BARRAYSERVER& server);

  rt::Ref<ui::TBBROWSER> ODCCAPBROWSER, ODCCOLBROWSER, ODCVALBROWSER;
  long NDRAGROW = 0;
  rt::Ref<ui::BARRAYSERVER> OCAPSERVER, OVALSERVER, OCOLSERVER;
  GRIDWINDOW* OGRIDWINDOW = nullptr;

 protected:
  void on_key_up(const gui::Event& e) override;

 private:
  void move_all(ui::BARRAYSERVER& source, ui::BARRAYSERVER& target, ui::TBBROWSER& source_list,
                ui::TBBROWSER& target_list, const char* flag);
  void move_current(ui::BARRAYSERVER& source, ui::BARRAYSERVER& target, ui::TBBROWSER& source_list,
                    ui::TBBROWSER& target_list, const char* flag);
  void refresh_lists();
  rt::Array rows_;
  rt::Ref<TBGRAPH> graph_;
};

void register_graph_classes();

}  // namespace quim::report::graph
