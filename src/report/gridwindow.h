// GRIDWINDOW: a report's collected rows shown as a grid instead of pages.
//
// A report whose output is the grid collects its lines (report_grid.cpp)
// into GRIDDATALIST, one row per line: the row code ("D" detail, "C"
// caption, "F" footer, "R..." free text, "RLH" rule) followed by the texts
// of the report's columns 2 to n; GRIDPROPERTYLIST holds, at the same
// index, the typed values or the text pieces of each row. The window shows
// one grid column per report column, the code column hidden, over an array
// server working on the report's rows themselves; free-text and rule rows
// are drawn across the whole grid (TBGRIDBROWSER). A double click on a
// detail row hands the row to the report's GRIDCELLDOUBLECLICK; closing the
// window tells the report PREVIEWDESTROY.
//
// The buttons: a workbook, text or DBF export (gridexport.h), Find, the
// column chooser, frozen columns, e-mail of the printout and printing
// (gridprint.h). The workbook and DBF exports are offered for a report run
// with the output "Export", printing for one run to the grid.
#pragma once
#include <string>

#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridbrowser.h"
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
  // Shows the window centred.
  // In export mode the workbook and DBF exports are offered and printing
  // is not; in grid mode the reverse. The text export is always offered.
  void SHOW(bool export_mode);
  // A detail row is handed to the report with the server standing on it.
  bool CELLDOUBLECLICK();
  // The text of the current row when it is a free-text or rule row.
  std::string GETROWVALUE() const;
  // The grid's Find dialog.
  rt::Usual PBSEARCH();
  // The graph column chooser, made on the first press and shown again.
  bool PBSHOWGRAPH();
  // The column chooser: refused while columns are frozen; the chosen
  // columns shown in report order and the layout saved.
  rt::Usual PBCOLUMN();
  // The "Select Columns" window over the column state list; true when the
  // list changed.
  bool SELECTFIELDWIN();
  // Asks how many columns stay in place at the left (at most the shown
  // columns less one) and shows the chosen columns again with them.
  bool PBFREEZECOL();
  // The exports: a workbook, the text pages, a DBF table. Each asks for the
  // file in the program's temporary folder and offers to e-mail it; false
  // when the user cancelled or nothing was written.
  bool PBEXPORTTOEXCEL();
  bool PBEXPORTTOTEXTFILE();
  bool PBEXPORTTODBFFILE();
  // Prints the grid through the report's printing dialog.
  bool PRINTREPORT();
  // The grid printed as text into the default output file and e-mailed.
  bool EMAILREP();
  // The e-mail composer with the file attached, titled with the report.
  bool EMAILFILE(const std::string& file);
  // The redirected report over the grid (print option, text mode, file):
  // the file written, empty when none.
  std::string REDIRECTDATA(long print_option, bool text_mode, const std::string& file);
  // The redirected report's hooks: no columns of its own; the grid's rows.
  bool GRIDREPORTPRINTINGDEFINECOLUMNS(TBWINREPORT& printing);
  bool GRIDREPORTPRINTINGSTART(TBWINREPORT& printing);
  // The program's temporary folder the exports start in ("QUIMTEMP").
  static std::string export_folder();
  // Saves the column layout, closes, and tells the report.
  void DESTROY() override;

  ui::TBGRIDBROWSER* grid() const { return ODCGRIDBROWSER.get(); }
  const rt::Ref<ui::GRIDBROWSERARRAYSERVER>& server() const { return server_; }
  TBWINREPORT* report() const { return OTBWINREPORT.get(); }

  rt::Ref<ui::TBGRIDBROWSER> ODCGRIDBROWSER;
  // {column symbol, shown flag, caption} per report column from the second.
  rt::Array ACOLUMNSTATE;

 protected:
  void on_cell_event(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  rt::Ref<TBWINREPORT> OTBWINREPORT;
  rt::Ref<ui::GRIDBROWSERARRAYSERVER> server_;
  bool closing_ = false;
  rt::Ref<gui::Window> graph_chooser_;
  // Shows, in state-list order, the columns marked shown; all others closed.
  void reopen_shown_columns();
};

void register_grid_window();

}  // namespace quim::report
