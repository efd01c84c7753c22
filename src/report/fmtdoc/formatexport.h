// Exporting a print format to a folder: as the table "EXFORMAT.DBF" (the
// format's detail rows, every part of every line, which the import of
// Windows formats reads back) or as a text file in the older text layout (a
// header of layout variables whose values are the line counts of the
// sections that follow).
//
// Promises:
//  - A file is written whole or not at all: it is built under a temporary
//    name beside the target and renamed over it once complete, so a failed
//    export never leaves a half-written file looking complete.
//  - "Completed" is said only after the file is in place; a folder that
//    cannot be made or a file that cannot be written is an error box and
//    the export dialog stays open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"
#include "util/tablestate.h"

namespace quim::report::fmtdoc {

// One detail row of a format as stored.
struct StoredRow {
  std::string type;   // FMTSR
  long id = 0;        // FMTID
  std::string block;  // FMTBLOCK
  long line = 0;      // FMTLINENO
  long part = 0;      // FMTLINEINO
  std::string text;   // FMTLINE
  bool active = false;
};

// The detail rows of format `id` in storage order (the server's FMT_DTL
// order); order, filter and position of the server are given back.
std::vector<StoredRow> read_detail_rows(util::TableServer& formats, long id);

// GETBLOCKID: the stored blocks behind a layout variable (the variable
// itself when the table lists none for it).
std::vector<std::string> GETBLOCKID(std::string_view type, std::string_view variable);

// The stored lines of a block (any case), in line-number order: the parts
// of one line number joined in storage order, each part 255 characters
// with its trailing blanks.
std::vector<std::string> stored_lines(const std::vector<StoredRow>& rows, std::string_view block);

// GETONEBLOCK: appends the lines of a layout variable's section to `text`
// (each with CR LF) and adds its statement lines (not beginning with "*")
// to `count`.
void GETONEBLOCK(const std::vector<StoredRow>& rows, std::string_view type, std::string_view variable,
                 std::string& text, long& count);

// How the text file's sections follow its header: the type's text layout
// (each layout variable a section of one or more blocks), or the type's
// block list (each block after FirstLine a section of its own, named by the
// block).
enum class ExportLayout { Sections, Blocks };

// The text file of a format: comment part, an empty line, the variable
// part with every layout variable's count, an empty line, the sections.
std::string export_text(std::string_view type, const std::vector<StoredRow>& rows,
                        ExportLayout layout = ExportLayout::Sections);

// The structure of "EXFORMAT.DBF" (that of the format table).
rt::Array export_table_structure();

// The folder as the export writes into it: trimmed, with a final "\".
std::string export_folder(std::string_view path);
// The text file's name: trimmed, ".PRN" when it has no extension.
std::string export_file_name(std::string_view name);

// Writes bytes to the file at a program path whole, through a temporary
// file renamed into place; empty when done, else why not (the file's name
// and the system's reason).
std::string write_whole_file(const std::string& path, std::string_view bytes);
// Writes "EXFORMAT.DBF" into the folder from the rows, whole; empty when
// done, else why not.
std::string write_export_table(const std::string& folder, const std::vector<StoredRow>& rows);

// The export of format `id` of the current company into `path`: the table
// when `file_name` is blank, else the text file, which must be a plain name
// in that folder (util::plain_file_name_fault; a name that would leave the
// folder writes nothing). Empty when done, else the message to show (the
// name refused, the folder that could not be made, the file that could not
// be written); `reported` tells that the box was shown already.
std::string export_format(util::TableServer& formats, std::string_view type, long id, std::string_view path,
                          std::string_view file_name, bool* reported = nullptr,
                          ExportLayout layout = ExportLayout::Sections);

}  // namespace quim::report::fmtdoc
