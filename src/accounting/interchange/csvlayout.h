// The import layouts of suppliers' invoice files: what a layout line may
// map and how, without any window.
//
// A layout (IMCSVHDR) names a file, its separator and whether the file has
// a header record, a heading line and a footer record; each of its lines
// (IMCSVDTL) maps one field of the catalogue to one column of the file by
// the column's position, keeping the column's name for display, with a
// one-letter format id ("Z" when the field has no format).
//
// Promises:
//  - The catalogue and the format lists are fixed tables; a layout stores
//    the names exactly as they stand here, letter case included.
//  - READHEADER never fails loudly: a file that cannot be read, or whose
//    first line names no column, gives an empty list.
//  - Two layouts never share a name, whatever its letter case
//    (layout_name_taken is the check the layout form uses).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/dbfserver.h"

namespace quim::accounting::interchange {

// One entry of a list: the text shown and the value it stands for.
struct LayoutChoice {
  std::string text;
  std::string value;
};

// A column of an import file: its name as listed and its position from 1.
struct FileColumn {
  std::string name;
  long position = 0;
  bool operator==(const FileColumn&) const = default;
};

// The field catalogue of one record kind ("H" header, "T" transaction,
// "F" footer), each name as text and value; no kind gives all three
// sections, header first; any other letter gives nothing.
std::vector<LayoutChoice> GETQUIMINFO(std::string_view kind);
std::vector<LayoutChoice> GETQUIMINFO();

// The formats offered for a field (trimmed, recognised by its exact name),
// as text shown and format id; never empty: a field without formats gets
// the one blank entry "Z".
std::vector<LayoutChoice> GETFORMATID(std::string_view field);

// The column names of an import file's first line: the line ends at CR LF,
// LF or CR (a file without a line end is one line); it is split at the
// separator, a separator inside double quotes belonging to the heading;
// each piece is then cleaned of special characters (CHKSPLCHAR) and
// trimmed. Positions count every piece, empty ones included; an empty
// heading is not listed. Empty when the file cannot be read.
std::vector<FileColumn> READHEADER(const std::string& path, std::string_view separator);
// The same split of a first line already read (the file's text).
std::vector<FileColumn> header_columns(std::string_view text, char separator);

// The 104 spreadsheet column names "Column (A )" .. "Column (CZ)" with
// their positions 1 .. 104.
std::vector<FileColumn> READFROMEXCEL();

// The column list a line form offers for a layout's current values: the
// spreadsheet names for a blank separator or without a heading line, else
// the headings of the file.
std::vector<FileColumn> layout_columns(std::string_view separator, bool col_heading, const std::string& path);

// The format id stored for a choice: "Z" for nothing or a blank value.
std::string stored_format_id(std::string_view chosen);

// Whether a layout other than the record `own_recno` (0: none) has the name,
// letter case and trailing blanks aside. The server (IMCSVHDR) keeps its
// order and record.
bool layout_name_taken(data::DBFSERVER& headers, std::string_view name, std::int64_t own_recno);

// The refusal of a layout line, in the form's order: "Blank Link",
// "Blank Quim Field", "Blank Mapped Field"; empty when the line is whole.
std::string layout_line_refusal(std::string_view link, std::string_view field, std::string_view map_field);

}  // namespace quim::accounting::interchange
