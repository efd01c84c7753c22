// The statement set of print formats: the functions that format lines call
// by name (ROUT, RROUT, BAROUT, ...), registered for user-written text.
//
// They print through the running document, found in the memory variable
// OTBR (a TBWINFMTREPORT). One statement line usually starts a row with ROUT
// and adds fields with RROUT and BAROUT; each field is cut or padded to its
// width in characters of its font, preceded by the codes of its attribute
// when the attribute changes. With drawn output the fields also leave
// bar-layout records from which the row's vertical bars are drawn when the
// next row starts (__PRINTRLINE).
#pragma once

#include <optional>
#include <span>

#include "platform/runtime/usual.h"

namespace quim::report::fmtdoc {

class TBWINFMTREPORT;

void register_statement_set();

// 1 left, 2 right, 3 centre; a text naming CENTER or RIGHT gives those.
long field_alignment(const rt::Usual& alignment);
// A field's size: the characters of its font and the page columns it takes.
struct FieldSize {
  double count = 0;
  double columns = 0;
};
// `given` is the count when dos_length is set, else the columns.
FieldSize field_size(rt::Symbol font, double given, bool dos_length);
// The attribute {on, off, font symbol} a font argument stands for; nothing
// when it is not usable.
std::optional<rt::Array> font_descriptor(const TBWINFMTREPORT& doc, const rt::Usual& font);

// The statements themselves, callable from C++ on a document.
bool RROUT(TBWINFMTREPORT& doc, const rt::Usual& text = {}, const rt::Usual& width = {},
           const rt::Usual& alignment = {}, const rt::Usual& font = {}, const rt::Usual& value = {},
           const rt::Usual& bar = {}, const rt::Usual& blank_bar = {});
bool ROUT(TBWINFMTREPORT& doc, std::span<const rt::Usual> args = {});
bool BAROUT(TBWINFMTREPORT& doc, const rt::Usual& bar = {}, const rt::Usual& length = {},
            const rt::Usual& alignment = {}, const rt::Usual& font = {}, const rt::Usual& value = {},
            const rt::Usual& bar2 = {});
bool PRINTRLINE(TBWINFMTREPORT& doc);

}  // namespace quim::report::fmtdoc
