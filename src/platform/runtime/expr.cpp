// Compiling and evaluating stored text.
#include "platform/runtime/expr.h"

#include "platform/runtime/expr_internal.h"

namespace quim::rt {

namespace {

[[noreturn]] void raise_compile_error(const expr::CompileError& ce, std::string_view text) {
  ErrorInfo e;
  e.GENCODE = ce.gencode;
  e.DESCRIPTION = ce.description;
  e.OPERATION = std::string(text);
  raise_fatal(std::move(e));
}

}  // namespace

Expression Expression::compile(std::string_view text, Trust trust) {
  Expression x;
  try {
    x.root_ = expr::parse(text, trust);
  } catch (const expr::CompileError& ce) {
    raise_compile_error(ce, text);
  }
  x.text_ = std::string(text);
  x.trust_ = compile_trust(trust);
  return x;
}

std::optional<Expression> Expression::try_compile(std::string_view text, Trust trust, std::string* error) {
  Expression x;
  try {
    x.root_ = expr::parse(text, trust);
  } catch (const expr::CompileError& ce) {
    if (error) *error = ce.description;
    return std::nullopt;
  }
  x.text_ = std::string(text);
  x.trust_ = compile_trust(trust);
  return x;
}

Usual Expression::eval() const {
  if (trust_ != Trust::Format) return root_->eval(nullptr);
  FormatTrustScope format;
  return root_->eval(nullptr);
}

Usual macro_eval(std::string_view text, Trust trust) { return Expression::compile(text, trust).eval(); }

Usual try_macro_eval(std::string_view text, Trust trust) {
  auto x = Expression::try_compile(text, trust);
  if (!x) return Usual();
  return x->eval();
}

void register_evaluator_functions() { expr::ensure_evaluator_functions(); }

}  // namespace quim::rt
