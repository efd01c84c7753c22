// Expression text with the program's conventions: text made into code blocks
// of nine parameters, blocks evaluated a number of times, and text evaluated
// at once with field references written as FIELDGET(#NAME).
//
//   CTOB("x1+x2").eval({1, 2})               == 3
//   NEVALUATE("Upper(FIELDGET(#PDNAME))")     the upper-cased PDNAME field
//
// Text is compiled at the trust given (user text by default): stored text
// that calls these functions compiles its own text at user trust.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/functions.h"
#include "platform/runtime/usual.h"

namespace quim::util {

// The code block of a text; a text not in block form ("{|" ...) becomes
// "{|x1,x2,x3,x4,x5,x6,x7,x8,x9| " + text + "}". NIL when the text does not
// compile or does not give a block.
rt::Usual CTOB(std::string_view text, rt::Trust trust = rt::Trust::User);

// Evaluates `block` `count` times with `values` (up to ten, missing ones NIL)
// and returns the number of evaluations. With `compile` true a text in
// `block` is made into a block anew for every pass. A block that is not one
// (or a text that does not compile) raises the argument error.
std::int64_t NEVAL(const rt::Usual& count, const rt::Usual& block, const rt::Usual& compile = rt::Usual(),
                   std::span<const rt::Usual> values = {}, rt::Trust trust = rt::Trust::User);

// The value of an expression text, after FIELDGET(#NAME) references were
// rewritten to FIELDGET("NAME"); NIL when the text does not compile.
rt::Usual NEVALUATE(std::string_view text, rt::Trust trust = rt::Trust::User);

// The FIELDGET(#NAME) rewrite of NEVALUATE. The name becomes one text
// literal; nothing when it cannot be one (it holds both kinds of quote) or
// when no ")" closes the reference.
std::optional<std::string> rewrite_fieldget_symbols(std::string_view text);

// Registers CTOB, NEVAL and NEVALUATE for stored text.
void register_expr_functions();

// Registers the whole vocabulary of the utility library (format loader,
// expressions, strings and numbers, amounts in words, paths, dates, arrays,
// sequence numbers, EAN-13 text, window helpers, table state, saved
// parameters, scramblers) so stored text can call it by name. Called once
// during the run-wide set-up; returns true.
bool _WINSYSEXTERNALS();

}  // namespace quim::util
