// TBWINFMTREPORT: the base of every document printed from a print format.
//
// A print format is blocks of statement lines that users write; a document
// class loads its format's blocks (util::LOADONEFORMAT) and evaluates them at
// the points of its run (RUNFMTBLOCK). Before the first block runs,
// UPDATEFORFORMAT and UPDATEFORDOSFORMAT give the memory variables that the
// lines name their values: the document itself (OTBR), the settings and
// company objects, the company's details, the alignments, the printer
// attributes, the box-drawing characters and the raw printer codes.
//
// A printer attribute is {on codes, off codes, page font}. The statement set
// (statements.h) sends a value's on codes before it and owes the off codes
// until the attribute changes or the line ends: the next line start
// (QOUT_, which the engine's QOUTROW calls) pays them first.
//
// Statement lines are user text, compiled at the print-format trust level. What they
// may read of tables goes through FV and _DBSEEK, and only for the tables
// the document published under their aliases (publish_table); CV reads and
// writes the document and only reads the settings objects the document
// handed to the format (readable_object).
//
// The document prints no column rows: it has one dummy column and its
// printable width is the page width.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/report.h"

namespace quim::report::fmtdoc {

// Attribute names the document answers, in the order of UPDATEFORFORMAT.
const std::vector<const char*>& attribute_names();

// The box-drawing names the format sees (_TLCBAR ...) and the raw printer
// code names (DOSELITE ...) with the printer field each one carries.
struct CodeName {
  const char* variable;
  const char* field;
};
const std::vector<CodeName>& dos_code_names();
// The printer field of that name ("EXP", "UL_OFF", ...); empty when unknown.
std::string printer_field(const PrinterCodes& f, std::string_view name);

// The names UPDATEFORFORMAT and UPDATEFORDOSFORMAT assign.
const std::vector<std::string>& base_format_variable_names();

// The text of a financial-year month row: "APR 2013".
std::string month_row_text(rt::Date first_day);

class TBWINFMTREPORT : public TBWINREPORT {
 public:
  TBWINFMTREPORT();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // --- Fields ------------------------------------------------------------------
  rt::Array IVARARRAY;       // exported variables {name symbol, value}, in order of creation
  bool DEBUG = false;        // show every printed value in the status line and a box
  rt::Array ABARPOINTS;      // bar-layout records of the row being built
  bool WITHBARS = false;     // the row being built has bar fields
  std::string PDOSFONTON;    // on codes of the attribute in force on the line
  std::string PDOSFONTOFF;   // its off codes, owed until it changes or the line ends
  rt::Array MNTHARRAY;       // month pick list: {text} per month
  rt::Array MNTHRNGARRAY;    // {text, selected, first day, last day} per month

  // --- Width and columns ---------------------------------------------------------
  long COLSPRNWIDTHRESET() { return PAGEWIDTH; }
  long COLSPRNWIDTH() const { return PAGEWIDTH; }
  bool DEFINECOLUMNS() override;

  // --- Attributes ----------------------------------------------------------------
  // The attribute access of that name (_NORMAL, _EXP_COMP_UL, _FONTCONTINUE,
  // ...), built from the codes in FONT now; nothing for any other name.
  virtual std::optional<rt::Array> attribute(std::string_view name) const;
  rt::Array _FONTCONTINUE() const;

  // --- Output --------------------------------------------------------------------
  bool QOUT_(const rt::Usual& text = {}, const rt::Usual& width = {}, const rt::Usual& alignment = {},
             const rt::Usual& font = {}, const rt::Usual& value = {}, const rt::Usual& bar = {}) override;
  // The page font may be given by its name as text.
  bool QOUT(const rt::Usual& text = {}, const rt::Usual& width = {}, const rt::Usual& alignment = {},
            const rt::Usual& font = {}, const rt::Usual& value = {}, const rt::Usual& bar = {});
  bool QQOUT(const rt::Usual& text = {}, const rt::Usual& width = {}, const rt::Usual& alignment = {},
             const rt::Usual& font = {}, const rt::Usual& value = {}, const rt::Usual& bar = {});
  // n lines of vertical space.
  bool SKIPLINES(long lines);
  // True when n more lines, plus one, do not fit on the current page.
  bool CHECKOUTOFFMTPAGE(long lines);
  // A line of the character (default HZBAR, PAGEWIDTH long), wrapped in the
  // codes (default double strike) unless it is shown on the screen.
  std::string UNDERLINE(const rt::Usual& length = {}, const rt::Usual& character = {}, const rt::Usual& on = {},
                        const rt::Usual& off = {}) const;
  // Registers a page font of a drawn run under the name (the engine's font
  // table: family, size, face, bold, underlined).
  bool ADDTBFONT(rt::Symbol name, const std::string& family, long size, const std::string& face, bool bold = false,
                 bool underline = false);
  // The vertical bars of a finished row: segments {column, width, kind}.
  virtual bool RLINE_(const rt::Array& segments, bool dotted, rt::Symbol kind, bool with_rule);

  // --- Format variables ------------------------------------------------------------
  // The run's body: START with the format's names declared for it alone.
  bool STARTPRINTING() override;
  virtual bool UPDATEFORFORMAT(bool keep_paging = false);
  bool UPDATEFORDOSFORMAT();

  // --- Exported variables ------------------------------------------------------------
  rt::Usual NOIVARPUT(rt::Symbol name, const rt::Usual& value);
  rt::Usual NOIVARGET(rt::Symbol name);
  rt::Usual no_ivar_get(rt::Symbol name) override;
  void no_ivar_put(rt::Symbol name, const rt::Usual& value) override;

  // --- Month pick list -----------------------------------------------------------------
  // Builds the twelve month rows of the financial year starting at `start`
  // unless they are there already.
  void build_month_rows(rt::Date start);
  bool PBMONTHLIST();

  // --- What the format may reach -------------------------------------------------------
  // A table the format reads with FV and _DBSEEK, under its alias.
  void publish_table(std::string_view alias, rt::Ref<rt::Object> server);
  void withdraw_tables() { tables_.clear(); }
  // The published table: the object itself or its alias; null otherwise.
  rt::Object* published_table(const rt::Usual& server) const;
  // Objects CV may read (the settings and company objects handed to the
  // format); the document itself is always readable and writable.
  void readable_object(rt::Ref<rt::Object> o);
  bool may_read(const rt::Object& o) const;

  // --- Running blocks -------------------------------------------------------------------
  // Evaluates the compiled statements of a block in order. A statement that
  // fails stops the document: a box names the format, the block and the
  // statement's line, and the result is false (the run ends there).
  bool RUNFMTBLOCK(const rt::Array& items, std::string_view format, std::string_view block);
  // The items of the block of that name in a LOADONEFORMAT result; empty when absent.
  static rt::Array format_block(const rt::Array& format, std::string_view block);
  // Set when a statement stopped the document.
  bool format_failed() const { return format_failed_; }
  const std::string& format_error() const { return format_error_; }

 protected:
  std::vector<std::pair<std::string, rt::Ref<rt::Object>>> tables_;
  std::vector<rt::Ref<rt::Object>> readable_;
  bool format_failed_ = false;
  std::string format_error_;
};

// The running document the statement set prints through: OTBR, which must
// be a TBWINFMTREPORT (otherwise the run time's wrong-class error).
TBWINFMTREPORT& running_document(std::string_view function);

}  // namespace quim::report::fmtdoc
