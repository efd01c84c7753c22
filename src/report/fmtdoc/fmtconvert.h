// Text print formats into the format table.
//
// A print format also travels as a text file of statements: the format files
// of the character-mode edition (kind "D") and text files in this system's
// own layout (kind "W", what the text export writes). IMPORTTEXTFORMATVX
// reads such a file, rewrites a character-mode file into the present
// statement vocabulary first (FORMATCONVERTWINDOW), divides the statements
// into the blocks of the document type's catalogue by the line counts of the
// file's settings statement, checks every statement at the print-format trust level
// and stores the result under a format number.
//
// Promises:
//  - Nothing is stored unless every statement compiles at the print-format trust level; a
//    refusal names the block and the line.
//  - "FMTCONV.TXT" is read as data, never run: only statements holding the
//    two assignments CSEARCH:=<literal> and CREPLACE:=<literal> give a pair.
//  - The printer-control, box-character and command names are replaced as
//    whole names, so that each converts once.
//  - The converted ".Win" text goes to the program's temporary folder, never
//    beside (or over) a file of the company.
//  - The division never drops a statement silently: the last block takes
//    what remains, a count that contradicts its block's rule refuses the
//    import, and statements no block covers are listed.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::report::fmtdoc {

// Replaces every occurrence of search (any case) by the replacement in upper
// case; the search resumes one character beyond the inserted text. With
// whole_names, an occurrence whose first or last character is part of a
// longer name (letters, digits, "_") is passed over.
std::string STRTRAN(std::string_view text, std::string_view search, std::string_view replacement,
                    bool whole_names = false);
// Rewrites ALIAS->(DBSEEK( into (_DBSEEK(ALIAS, for every alias.
std::string SEEKTRAN(std::string_view text);

// One statement of "FMTCONV.TXT" read as data: {search, replacement} when
// it holds exactly CSEARCH:=<literal> and CREPLACE:=<literal> (either
// order, comma-separated, "..." '...' or [...]) and both are non-empty.
bool conversion_pair_of(std::string_view statement, std::pair<std::string, std::string>& pair);

struct ReplacementPair {
  std::string search;
  std::string replacement;
  bool whole_names = false;
};

// The rewriting of a character-mode format file. Created without being
// shown; one object converts one file.
class FORMATCONVERTWINDOW final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool GETFIELDSARRAY();
  bool GETFONTARRAY();
  bool GETBARARRAY();
  bool GETCOMMANARRAY();
  bool GETEXTRAARRAY();
  // The user's pairs of "FMTCONV.TXT" in the default folder; statements
  // that are not pairs are listed in skipped_pairs() (and in one box).
  bool GETOTHERARRAY();
  // Every pair of the list over MDATA, then SEEKTRAN.
  void apply_pairs();
  // Reads the file (completed with the default folder and ".DBF"; a missing
  // file reads as empty text) into MDATA, builds the list afresh and
  // applies it.
  void convert(std::string_view dos_file);
  // Converts the file (completed with the default folder and ".DBF") and
  // loads the statements of its ".Win" text; false for an empty name (after
  // the box) or when the converted text could not be written.
  bool GETWINFMTARRAY(std::string_view dos_file, rt::Array& statements);

  // The converted file of a DOS file name: the name up to its first "."
  // with ".Win", in the program's temporary folder.
  static std::string converted_file_name(std::string_view dos_file);
  const std::vector<std::string>& skipped_pairs() const { return skipped_; }

  std::vector<ReplacementPair> MREPLSTRARR;
  std::string MDATA;

 private:
  void add(std::string_view search, std::string_view replacement, bool whole = false);
  std::vector<std::string> skipped_;
};

// The conversion the "Format File Conversion" dialog runs: the names are
// checked (nothing is written when one fails), the converted text is written
// to the new file (default folder, ".DBF") and loaded back; a text that does
// not load stays written and the message names its first failing statement.
enum class FileConversion { Converted, NotConverted, Refused, NotWritten };
struct FileConversionResult {
  FileConversion outcome = FileConversion::Refused;
  std::string message;  // the box to show
  std::string written;  // the file written, if any
};
FileConversionResult convert_format_file(std::string_view old_file, std::string_view new_file);

// The blocks of a text format: {{block name, {{line number, text}, ...}},
// ...} ready for the store, or the reason it cannot be stored.
struct TextDivision {
  rt::Array blocks;
  std::vector<std::string> uncovered;  // "statement 12: {||...}"
  std::string refusal;                 // a count contradicting its rule, naming the block
  bool settings_found = false;         // false: every statement was a comment
};

// Divides the statements (text-mode, in file order) by the settings
// statement's counts over the catalogue {{caption, variable}, ...} of the
// type. Start lines count only statements that are not comments; a comment
// joins the block of the statement before it with line number 0.
TextDivision divide_text_format(std::string_view type, const rt::Array& statements, const rt::Array& catalogue);

// The first statement of a format array that does not compile at the user
// level, as "Block <name>, line <n>: <reason>"; empty when all do.
std::string untrusted_statement(const rt::Array& blocks);

enum class TextImport { Stored, NoStatements, OnlyComments, Refused, Declined };
struct TextImportResult {
  TextImport outcome = TextImport::NoStatements;
  std::string message;  // the box shown, if any
};

// The import proper; the boxes are shown here.
TextImportResult import_text_format(std::string_view type, long format_id, std::string_view file, bool ask,
                                    std::string_view kind);
// The free function as the documents call it: always true.
bool IMPORTTEXTFORMATVX(std::string_view type, long format_id, std::string_view file, bool ask = false,
                        std::string_view kind = "W");

void register_format_conversion();

}  // namespace quim::report::fmtdoc
