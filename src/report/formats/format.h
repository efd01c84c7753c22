// The print-format table FORMAT.DBF (index FORMATS.CDX) of the company
// folder: one master row per format (FMTLINENO -1: description, document
// type, text-file name, stationery) and its detail rows, the statement lines
// of the format's blocks cut into pieces of 255 characters.
//
// Every user opens its own FORMAT object, shared, and closes it when done.
// UPDATEFORMAT is the one writer of detail rows; CREATEFMT stores the default
// format of the current master row's document type.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"

namespace quim::report::formats {

// Format numbers have three digits.
inline constexpr long kLastFormatNumber = 999;

class FORMAT final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The master row of a new format; its number, or 0 when no number is left
  // (after the box saying so).
  long APPENDRECORD(std::string_view type, std::string_view description, std::string_view file, long stationery);
  std::string FMTDESC() const;
  std::string FMTFILE() const;
  std::string FMTTYPEDESC() const;
  rt::Array INDEXLIST() const override;
  // Whether the format has at least one detail row; position, order and
  // filter are kept.
  bool ISFORMATEXIST(long format_id);
  rt::Array FIELDDESC() const override;

  // {{block caption, block name}, ...} of the type (empty or absent: the
  // current row's FMTSR); empty for a type outside the twelve.
  rt::Array GETFMTBLOCKS(std::string_view type = {}) const;
  // The twelve {description, code} pairs of the document types.
  static rt::Array GETFMTSR();

  // A company folder without the table gets it (empty, with its tags, the
  // older installation's formats carried over) when it is first opened.
  bool OPEN(const rt::Usual& order = {}, const rt::Usual& shared = {}, const rt::Usual& read_only = {}) override;

  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
  bool POSTCHANGENEWDBF(const rt::Usual& progress) override;

  // The default format of the current master row's type, stored under its
  // number (only when the generator wrote lines).
  bool CREATEFMT(const rt::Usual& argument = {});
};

// The next format number (highest master number + 1; 1 in an empty table).
long GEN_FMTID();

// Stores the format array {{block name, {{line number, text}, ...}}, ...} as
// the detail rows of the format; false only when ask is set and the user
// declined to overwrite.
bool UPDATEFORMAT(std::string_view type, long format_id, const rt::Array& blocks, bool ask = false);

// GETFMTBLOCKS of a type code, without a table.
rt::Array format_blocks(std::string_view code);

// A format number as every key holds it: three digits, leading zeros.
std::string format_key(long format_id);

// The question CREATEFMT asks for the kind of document: caption, prompt,
// the prompt's width, the choices {text, kind} and the first choice; the
// answer is a kind (the first when the box was left without Ok). The
// program's question is the drop-down box of the main window; tests answer
// it themselves. Returns the previous one; an empty one restores the box.
struct KindQuestion {
  std::string caption;
  std::string prompt;
  int prompt_width = 80;
  std::vector<std::pair<std::string, std::string>> choices;
};
using AskKind = std::function<std::string(const KindQuestion&)>;
AskKind set_kind_question(AskKind ask);

// Carries the format descriptions of an older installation into the table
// (the task TRANSFERFORMATDESC, when the program has it); false when there
// is no such task.
bool run_format_transfer();

// The sections of a type's text layout, {{display name, section name}, ...}
// in print order; variant matters only for the invoice group (0 invoice,
// other cash memo). Empty for a type of no group.
rt::Array GETFMTLAYOUT(std::string_view type, long variant = 0);

}  // namespace quim::report::formats
