// What the grid window writes out: the DBF table of its detail and footer
// rows, and the ordering both the DBF export and the printing share.
//
// The DBF table has one field per shown report column, in the grid's
// on-screen order, typed as the column's field spec, then "SpecialRow" (the
// row code) and "RowData" (the text of every value that did not go into its
// own field, each followed by ","). Field names are the column symbols cut
// to ten characters and made unique. A value goes into its field when it is
// not nil, is of the field's type and fits the field's width; 0, false and
// the empty date are values like any other. "RowData" holds at most 254
// characters: rows cut there are counted.
//
// The file is written whole under a temporary name beside the chosen one
// and renamed over it only when complete, so an old file of that name stays
// as it was when the export fails.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/symbol.h"
#include "platform/runtime/usual.h"

namespace quim::ui {
class TBBROWSER;
}

namespace quim::report {

class GRIDWINDOW;
class TBWINREPORT;

// SPECIALROW, the grid's open columns in on-screen order, then its other
// columns in column order, each once.
std::vector<rt::Symbol> grid_display_order(const ui::TBBROWSER& grid);

// DBF field names for the symbols, in order: each cut to ten characters and
// upper-cased, a name already taken (by an earlier one or by `reserved`)
// ending instead in the smallest number that makes it unique.
std::vector<std::string> dbf_field_names(const std::vector<std::string>& symbols,
                                         const std::vector<std::string>& reserved = {"SPECIALROW", "ROWDATA"});

// Whether a value goes into a field of that type letter, width and
// decimals: not nil, of that type, and short enough (a text of at most
// `width` characters once its trailing blanks are dropped, a number whose
// text at those decimals fits the width).
bool value_fits_field(const rt::Usual& value, std::string_view type, long width, long decimals);

// The text form of a value in "RowData": numbers as the run time writes
// them, dates in the run's date format, logicals .T. and .F.
std::string value_text(const rt::Usual& value);

struct DbfExportOutcome {
  bool written = false;
  long records = 0;
  long cut_rows = 0;   // rows whose "RowData" lost characters past 254
  std::string error;   // why nothing was written
};

// Writes the window's grid to a DBF file at `path` (Algorithms above). The
// report's columns keep the printable flags the grid shows; their print
// positions and order are as before. The grid stays on its row.
DbfExportOutcome export_grid_to_dbf(GRIDWINDOW& window, const std::string& path);

// The report's column list sorted by working print position (by_working)
// or by fixed position; equal positions keep their order.
void sort_report_columns(TBWINREPORT& report, bool by_working);

// Sets each grid column's working print position to its place in the grid's
// display order and its printable flag to the window's shown flag; the
// print positions, and the column order they give, are put back when the
// guard goes.
class ColumnOrderGuard {
 public:
  explicit ColumnOrderGuard(GRIDWINDOW& window);
  ~ColumnOrderGuard();
  ColumnOrderGuard(const ColumnOrderGuard&) = delete;
  ColumnOrderGuard& operator=(const ColumnOrderGuard&) = delete;

 private:
  TBWINREPORT& report_;
};

}  // namespace quim::report
