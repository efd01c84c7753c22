// Format-file loader.
//
// Documents are printed from user-editable print formats: text in a small
// statement language, one statement per line or continued over lines with a
// trailing ";". This unit turns such text into the lists that the printing
// code runs and the format editor shows:
//  - from a text file: LOADFORMAT (compiled, or the statement texts for the
//    editor and the importer) and LOADFMT (always compiled), built on the
//    item splitter PARSING and the line rules of LOADFMTLINE;
//  - from the print-format table (class FORMAT, order FMT_CD): LOADONEFORMAT
//    (every block of a format) and LOADONEBLOCK (one block);
//  - for the editor and the importer: MYAT, MYLOADONEEXP, MYFUNNAME,
//    UPDATEMEMVAR and UPDATEFMTFILE.
//
// Line rules (a line is classified as read, before trimming):
//  - a comment: first non-blank "*", or first four non-blank characters
//    "NOTE" in any case, or first two non-blank "&&", or an empty line;
//  - a statement, trimmed: a final ";" is removed and leaves the statement
//    open; otherwise "}" is appended unless it already ends with "}". A line
//    that follows an open statement joins it (directly when compiling, with
//    ";" CR LF between in text mode); any other becomes a new element with
//    "{||" in front unless it begins with "{|".
// The last line of a file that has no CR LF after it follows the same rules.
//
// Statement text is written by users: it is compiled at the print-format
// trust level (the user functions, no method calls) and a statement must
// compile to a code block.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/usual.h"
#include "util/tablestate.h"

namespace quim::util {

// A window that shows progress texts (STATUSMESSAGE with message kind 1).
class StatusWindow {
 public:
  virtual ~StatusWindow() = default;
  virtual void status_message(std::string_view text, int kind) = 0;
};

// The shell window's status line, used when no status window is given
// (none until the shell installs it). Returns the previous one.
StatusWindow* set_shell_status(StatusWindow* w);
StatusWindow* shell_status();

// PARSING without a separator: splits at the first "+", else the first "/".
std::string PARSING(std::string& text);
// PARSING with a separator (a logical value means ";") and an optional
// alternative separator used when the first does not occur. Blank items are
// skipped; the text loses the item and its separator.
std::string PARSING(std::string& text, const rt::Usual& separator,
                    const rt::Usual& alternative = rt::Usual());

// LOADFMTLINE: applies the line rules to every complete line of piece,
// appending to list; an unfinished last line stays in carried unless eof.
// Returns the list's first element, or "" when the list is empty.
rt::Usual LOADFMTLINE(std::string& piece, std::string& carried, rt::Array& list, bool eof,
                      bool compile);

// LOADFORMAT: the number of elements, 0 when the file is missing or a
// statement does not compile (after the syntax-error box).
long LOADFORMAT(std::string_view file, rt::Array& list, StatusWindow* status = nullptr,
                bool compile = true);
// LOADFMT: appends the compiled statements; their number, or 0.
long LOADFMT(std::string_view file, rt::Array& list, StatusWindow* status = nullptr);

// LOADONEFORMAT: {{block name, items}, ...}; empty when a statement does not
// compile. text_block (text, number, block name) makes the text-mode item
// (default: the text). A server passed in must be in the order FMT_CD and
// stays open; otherwise a FORMAT server is opened and closed.
rt::Array LOADONEFORMAT(const rt::Usual& doc_type, long format_id, StatusWindow* status = nullptr,
                        bool compile = true, const rt::Usual& text_block = rt::Usual(),
                        TableServer* server = nullptr);
// LOADONEBLOCK: the items of one block.
rt::Array LOADONEBLOCK(const rt::Usual& doc_type, long format_id, std::string_view block,
                       StatusWindow* status = nullptr, bool compile = true);

// The text of the syntax-error box: the prefix, where (the element number,
// or "number of block"), a blank line and the statement wrapped at 80.
std::string syntax_error_text(std::string_view where, std::string_view statement);

// MYAT: position (1-based) of the first character of text in set, 0 when
// none; found receives that character or "".
long MYAT(std::string_view text, std::string_view set, std::string& found);
// MYLOADONEEXP: splits the next expression off an argument text.
std::string MYLOADONEEXP(std::string& name, std::string& rest, std::string& whole, bool one,
                         std::string& separator, std::string& open, std::string& close);
// MYFUNNAME: the identifier at the end of text; before and delimiter
// receive the text up to and including the delimiter, and the delimiter.
std::string MYFUNNAME(std::string_view text, std::string& before, std::string& delimiter);
// UPDATEMEMVAR: read mode gives the number assigned to the variable (0 when
// none); replace mode gives the statement with the value replaced.
rt::Usual UPDATEMEMVAR(std::string_view name, std::string_view statement, bool replace = false,
                       std::string_view new_value = "");

// Sorts a text-mode statement list into blocks: blocks are triples {name,
// -, count}; the result is {{name, {{number, text}, ...}}, ...} with comments
// as number 0, not counted.
rt::Array format_blocks_from_statements(const rt::Array& blocks, const rt::Array& statements);

// The print-format table's writer (UPDATEFORMAT): stores the block list of a
// format, asking first when ask is set. Installed by the format store.
using UpdateFormatFn =
    std::function<bool(const rt::Usual& doc_type, long format_id, const rt::Array& blocks, bool ask)>;
UpdateFormatFn set_update_format(UpdateFormatFn fn);
// UPDATEFMTFILE: true once handed to the writer (also when the writer's
// question was declined); false only when no writer is installed.
bool UPDATEFMTFILE(const rt::Usual& doc_type, long format_id, const rt::Array& blocks,
                   const rt::Array& statements, bool ask);

void register_formats_functions();

}  // namespace quim::util
