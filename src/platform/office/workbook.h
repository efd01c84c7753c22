// Spreadsheet workbooks written in-process (libxlsxwriter).
//
// A Workbook is built row by row into a temporary file beside the file it is
// to become, and takes that file's name only when finish() has written it
// whole: an export that fails half-way leaves the old file as it was and no
// half-written workbook under its name.
//
//   office::Workbook book("/data/ledger.xls");
//   book.write_row(0, {office::cell_of_text("Code"), office::cell_of_text("Amount")});
//   book.write_row(1, {office::cell_of_text("A001"), office::Cell::number(12.5)});
//   if (!book.finish()) show(book.error());
//
// Every written cell is in the workbook's font (default "Courier New" 10).
// A text is always stored as text, never as a formula: "=SUM(A1)" shows as
// those characters. Texts are the program's bytes as the screen shows them
// (each byte one character, Latin-1) and are stored as UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quim::office {

// The sheet's name of a column number: 1 "A" ... 26 "Z", 27 "AA" ... 702
// "ZZ" (two letters at most; 0 gives "").
std::string EXCELCOLUMN(unsigned long column);

// One cell's content.
struct Cell {
  enum class Kind { Empty, Text, Number, Date, Logical };
  Kind kind = Kind::Empty;
  std::string text;   // Text
  double value = 0;                  // Number
  int decimals = -1;                 // Number: shown with this many decimals (-1: as it stands)
  bool grouped = false;              // Number: shown with thousands separators
  int year = 0, month = 0, day = 0;  // Date, shown as DD/MM/YYYY
  bool logical = false;              // Logical

  static Cell empty() { return {}; }
  static Cell of_text(std::string t) {
    Cell c;
    c.kind = Kind::Text;
    c.text = std::move(t);
    return c;
  }
  static Cell number(double v) {
    Cell c;
    c.kind = Kind::Number;
    c.value = v;
    return c;
  }
  static Cell date(int y, int m, int d) {
    Cell c;
    c.kind = Kind::Date;
    c.year = y, c.month = m, c.day = d;
    return c;
  }
  static Cell boolean(bool b) {
    Cell c;
    c.kind = Kind::Logical;
    c.logical = b;
    return c;
  }
};

// The number a typed text stands for, when it stands for one as a
// spreadsheet reads typing: blanks around it, an optional sign, digits
// (optionally grouped by commas in threes), an optional decimal point and
// fraction. No leading zero may stand before another digit ("00123", "0123"
// are codes, not numbers) and at most 15 significant digits are allowed (a
// longer run of digits would lose its last ones).
bool reads_as_number(std::string_view text, double* value = nullptr);

// The cell a text becomes: empty for "", a number when it reads as one
// (shown with the decimals and separators it was typed with), else the text
// as it stands.
Cell cell_of_text(std::string_view text);

struct WorkbookFont {
  std::string name = "Courier New";
  double size = 10;
};

class Workbook {
 public:
  // A new workbook with one worksheet, to be written to `target` (a native
  // path). A failure to start it is kept for error().
  explicit Workbook(std::string target, WorkbookFont font = {});
  ~Workbook();  // an unfinished workbook leaves no file behind
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // Cells from column A of a sheet row (0-based); rows come top to bottom.
  // False once anything has failed.
  bool write_row(std::uint32_t row, const std::vector<Cell>& cells);
  // Writes the file and puts it in place of any file of the target's name.
  // False with error() set when it could not; the old file is then as it
  // was.
  bool finish();
  bool ok() const { return error_.empty(); }
  // What failed, with the file's name.
  const std::string& error() const { return error_; }
  const std::string& target() const { return target_; }

 private:
  struct State;
  void fail(std::string what);
  std::unique_ptr<State> s_;
  std::string target_;
  std::string temp_;
  std::string error_;
  bool finished_ = false;
};

}  // namespace quim::office
