// GRIDWINDOW: a report's collected rows shown as a grid instead of pages.
//
// A report whose output is the grid collects its lines (report_grid.cpp)
// into GRIDDATALIST, one row per line: the row code ("D" detail, "C"
// caption, "F" footer, "R..." free text, "RLH" rule) followed by the texts
// of the report's columns 2 to n; GRIDPROPERTYLIST holds, at the same
// index, the typed values or the text pieces of each row. The window shows
// one grid column per report column, the code column hidden, over an array
// server. A double click on a detail row hands the row to the report's
// GRIDCELLDOUBLECLICK; closing the window tells the report PREVIEWDESTROY.
#pragma once
#include <string>

#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"

namespace quim::report {

class TBWINREPORT;

// The single text of a free-text or rule row, as the grid shows it: the
// text pieces of a text row joined as they are; a rule row's "---" as many
// times as the rule's width in characters; empty for any other row.
std::string grid_row_text(std::string_view code, const rt::Usual& properties);

class GRIDWINDOW : public ui::TBDATAWINDOW {
 public:
  GRIDWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Takes the report: its name as the caption, the grid built over its rows.
  bool POSTINIT(TBWINREPORT& report);
  // Builds the grid over the report's rows; false (after saying so) when the
  // report collected none.
  bool CREATEGRIDBROWSER();
  using ui::TBDATAWINDOW::SHOW;
  // Shows the window centred; in export mode Print is disabled.
  void SHOW(bool export_mode);
  // A detail row is handed to the report with the server standing on it.
  bool CELLDOUBLECLICK();
  // The text of the current row when it is a free-text or rule row.
  std::string GETROWVALUE() const;
  // The grid's Find dialog.
  rt::Usual PBSEARCH();
  // The graph column chooser, made on the first press and shown again.
  bool PBSHOWGRAPH();
  // Saves the column layout, closes, and tells the report.
  void DESTROY() override;

  ui::TBBROWSER* grid() const { return ODCGRIDBROWSER.get(); }
  const rt::Ref<ui::BARRAYSERVER>& server() const { return server_; }
  TBWINREPORT* report() const { return OTBWINREPORT.get(); }

  rt::Ref<ui::TBBROWSER> ODCGRIDBROWSER;
  // {column symbol, shown flag, caption} per report column from the second.
  rt::Array ACOLUMNSTATE;

 protected:
  void on_cell_event(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  rt::Ref<TBWINREPORT> OTBWINREPORT;
  rt::Ref<ui::BARRAYSERVER> server_;
  bool closing_ = false;
  rt::Ref<gui::Window> graph_chooser_;
};

void register_grid_window();

}  // namespace quim::report
