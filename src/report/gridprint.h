// The grid window's printing: a redirected report (TBREPORTREDIRECTION,
// module "GridReportPrinting") whose lines are the grid's rows as they
// stand, in the grid's column order and with only its shown columns.
//
//   "&Print"      print option 2 (printer), drawn unless the user picks a
//                 text printer, through the report's printing dialog;
//   "&Text File"  print option 3 into the chosen file, text mode;
//   "E&mail"      print option 3 into the report engine's default file.
//
// Text and rule rows print from their pieces, their widths scaled from the
// grid report's line width to the printing report's; a text or rule row
// whose code carries the page mark "P" in fourth place is followed by a new
// page. Detail, caption and footer rows print as column lines of the texts
// the grid shows. Text output runs without page checks, so only those marks
// break its pages; drawn pages also break when a sheet is full.
#pragma once

#include <string>

namespace quim::report {

class GRIDWINDOW;
class TBWINREPORT;

// Runs the redirected report (print option, text mode, output file) over
// the window's rows; the report's output file name afterwards, empty when
// nothing was written.
std::string redirect_grid_data(GRIDWINDOW& window, long print_option, bool text_mode, const std::string& file);

// Prints every grid row into the printing report (its start step).
bool print_grid_rows(GRIDWINDOW& window, TBWINREPORT& printing);

// A piece or rule width scaled from one line width to another, as a whole
// number (truncated).
long scaled_width(long width, long to_line, long from_line);

}  // namespace quim::report
