// The expression compiler (the run time's macro compiler).
//
// Turns stored text (index keys, FOR and filter conditions, code-block texts,
// format statements, designer scripts) into a tree that is compiled once and
// evaluated many times against the current record (record.h) and the memory
// variables (memvar.h), with xBase semantics. Function calls resolve through
// the vocabulary (functions.h) at the compile's trust level.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/usual.h"

namespace quim::rt {

struct ExprNode;

class Expression {
 public:
  // Compiles text; bad text raises the run time's syntax error (GENCODE
  // EG_SYNTAX, DESCRIPTION saying what is wrong, OPERATION the text).
  static Expression compile(std::string_view text, Trust trust = Trust::User);
  // The same, without raising: nothing on bad text, the reason in *error.
  static std::optional<Expression> try_compile(std::string_view text, Trust trust = Trust::User,
                                               std::string* error = nullptr);

  // Evaluates against the current record and the memory variables.
  Usual eval() const;
  const std::string& text() const { return text_; }

 private:
  std::shared_ptr<const ExprNode> root_;
  std::string text_;
  Trust trust_ = Trust::User;
};

// Compiles and evaluates a text at once (the macro operator &). A text in
// code-block form ("{|a| ...}") gives the code block. Raises the syntax error
// on bad text.
Usual macro_eval(std::string_view text, Trust trust = Trust::User);
// The same, giving NIL when the text does not compile.
Usual try_macro_eval(std::string_view text, Trust trust = Trust::User);

// Registers the functions that belong to the evaluator (EVAL, FIELDGET,
// FIELDPUT, FIELDPOS, FIELDNAME, RECNO, LASTREC, RECCOUNT, DELETED, EOF, BOF,
// FOUND, TYPE, VALTYPE) where no function of that name is registered yet.
// Compiling does this on first use; idempotent.
void register_evaluator_functions();

// TYPE(): the type letter of what a text evaluates to, compiled at user
// trust and evaluated with errors caught: "UE" when the text does not
// compile, "UI" when it calls a function not available to it, "U" when the
// evaluation fails or gives nil.
std::string type_of_text(std::string_view text);

}  // namespace quim::rt
