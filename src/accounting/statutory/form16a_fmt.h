// TBWINFMTREPORT: the report base of the certificate and register prints.
//
// On top of TBWINREPORT's column tables it offers free text lines in the
// manner of a print format: ROUT starts a line, RROUT adds a piece to the
// line, each piece cut or padded to a width in characters of its font and
// aligned left, right or centred in it, with the printer codes of its font
// (compressed, expanded) around it. The current company's details are
// read once per run (UPDATEFORFORMAT) for the lines that print them.
//
// These prints are written as text (dot-matrix printers, the screen
// preview and print files); they have no drawn-page form.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "report/report.h"

namespace quim::accounting::statutory {

class TBWINFMTREPORT : public report::TBWINREPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  enum Alignment : long { _LEFT = 1, _RIGHT = 2, _CENTER = 3 };
  enum class Print { Normal, Compress, Expanded };

  bool drawn_output_available() const override { return false; }

  // A new, empty line.
  bool ROUT();
  // A new line holding the piece.
  bool ROUT(std::string_view text, double width, Alignment a = _LEFT, Print p = Print::Normal);
  // The piece added to the current line.
  bool RROUT(std::string_view text, double width, Alignment a = _LEFT, Print p = Print::Normal);

  // Reads the company's details for the run's lines.
  bool UPDATEFORFORMAT();
  // A detail of the current company by its name (NAME, ADDRESS1, ADDRESS2,
  // STATION, STATE, PIN, TDSACNO, PANNO...); empty when unknown.
  std::string company_value(std::string_view field) const;

  // The piece as it is written: cut or padded to the width, aligned, with
  // the font's codes around it.
  std::string piece(std::string_view text, double width, Alignment a, Print p) const;

 private:
  std::map<std::string, std::string, std::less<>> company_;
};

// The text cut or padded to the width, centred (the extra blank on the
// right), as PadC does.
std::string padc(std::string_view text, std::size_t width);

}  // namespace quim::accounting::statutory
