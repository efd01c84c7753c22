// The functions that belong to the evaluator itself: block evaluation, the
// current record's fields and state, and the type of a value or a text.
#include "platform/runtime/expr.h"
#include "platform/runtime/expr_internal.h"

namespace quim::rt {

namespace {

// A field position from a number or a name; 0 when there is none.
int field_position(RecordSource* r, const Usual& which, const char* func) {
  if (which.is_number()) {
    std::int64_t n = which.as_long();
    return n >= 1 && n <= r->field_count() ? static_cast<int>(n) : 0;
  }
  if (which.is_string()) return r->field_pos(Symbol(which.as_string()));
  if (which.is_symbol()) return r->field_pos(which.as_symbol());
  arg_error(func, 1, which, Type::Long);
}

[[noreturn]] void unknown_field(const char* func, const Usual& which) {
  ErrorInfo e;
  e.GENCODE = EG_NOVAR;
  e.DESCRIPTION = "Field does not exist";
  e.OPERATION = func;
  e.ARG = which;
  e.ARGNUM = 1;
  raise_fatal(std::move(e));
}

Usual fn_eval(std::span<Usual> a) {
  if (!a[0].is_block()) arg_error("EVAL", 1, a[0], Type::CodeBlock);
  return a[0].as_block()->eval(std::span<const Usual>(a.data() + 1, a.size() - 1));
}

// FIELDGET(n | name): nil for a position outside the record; an unknown
// name is an error, as a bare unknown name is.
Usual fn_fieldget(std::span<Usual> a) {
  RecordSource* r = current_record();
  if (!r) return Usual();
  int p = field_position(r, a[0], "FIELDGET");
  if (!p) {
    if (a[0].is_number()) return Usual();
    unknown_field("FIELDGET", a[0]);
  }
  return r->field_get(p);
}

Usual fn_fieldput(std::span<Usual> a) {
  RecordSource* r = current_record();
  if (!r) return Usual();
  int p = field_position(r, a[0], "FIELDPUT");
  if (!p) {
    if (a[0].is_number()) return Usual();
    unknown_field("FIELDPUT", a[0]);
  }
  r->field_put(p, a[1]);
  return a[1];
}

Usual fn_fieldpos(std::span<Usual> a) {
  RecordSource* r = current_record();
  if (!r) return Usual(0);
  if (!a[0].is_string() && !a[0].is_symbol()) arg_error("FIELDPOS", 1, a[0], Type::String);
  return Usual(field_position(r, a[0], "FIELDPOS"));
}

Usual fn_fieldname(std::span<Usual> a) {
  RecordSource* r = current_record();
  if (!a[0].is_number()) arg_error("FIELDNAME", 1, a[0], Type::Long);
  std::int64_t n = a[0].as_long();
  if (!r || n < 1 || n > r->field_count()) return Usual("");
  return Usual(r->field_name(static_cast<int>(n)).name());
}

Usual fn_recno(std::span<Usual>) {
  RecordSource* r = current_record();
  return Usual(static_cast<long long>(r ? r->recno() : 0));
}
Usual fn_lastrec(std::span<Usual>) {
  RecordSource* r = current_record();
  return Usual(static_cast<long long>(r ? r->lastrec() : 0));
}
Usual fn_deleted(std::span<Usual>) {
  RecordSource* r = current_record();
  return Usual(r ? r->deleted() : false);
}
Usual fn_eof(std::span<Usual>) {
  RecordSource* r = current_record();
  return Usual(r ? r->eof() : false);
}
Usual fn_bof(std::span<Usual>) {
  RecordSource* r = current_record();
  return Usual(r ? r->bof() : false);
}
Usual fn_found(std::span<Usual>) {
  RecordSource* r = current_record();
  return Usual(r ? r->found() : false);
}

Usual fn_valtype(std::span<Usual> a) { return Usual(std::string(1, arg(a, 0).letter())); }

Usual fn_type(std::span<Usual> a) {
  if (!a[0].is_string()) arg_error("TYPE", 1, a[0], Type::String);
  return Usual(type_of_text(a[0].as_string()));
}

}  // namespace

std::string type_of_text(std::string_view text) {
  std::string why;
  std::shared_ptr<const ExprNode> tree;
  try {
    tree = expr::parse(text, Trust::User);
  } catch (const expr::CompileError& ce) {
    return ce.gencode == EG_NOFUNC ? "UI" : "UE";
  }
  // Faults while evaluating answer "U" and never reach the program's error
  // handler.
  ErrorBlockGuard guard([](ErrorInfo& e) -> Usual { throw RuntimeError(e); });
  try {
    Usual v = tree->eval(nullptr);
    return std::string(1, v.letter());
  } catch (const std::exception&) {
    return "U";
  }
}

namespace expr {

void ensure_evaluator_functions() {
  static bool done = false;
  if (done) return;
  done = true;
  struct Entry {
    const char* name;
    int min, max;
    BuiltinFn fn;
  };
  static const Entry entries[] = {
      {"EVAL", 1, -1, fn_eval},
      {"FIELDGET", 1, 1, fn_fieldget},
      {"FIELDPUT", 2, 2, fn_fieldput},
      {"FIELDPOS", 1, 1, fn_fieldpos},
      {"FIELDNAME", 1, 1, fn_fieldname},
      {"RECNO", 0, 0, fn_recno},
      {"LASTREC", 0, 0, fn_lastrec},
      {"RECCOUNT", 0, 0, fn_lastrec},
      {"DELETED", 0, 0, fn_deleted},
      {"EOF", 0, 0, fn_eof},
      {"BOF", 0, 0, fn_bof},
      {"FOUND", 0, 0, fn_found},
      {"TYPE", 1, 1, fn_type},
      {"VALTYPE", 1, 1, fn_valtype},
  };
  for (const Entry& e : entries)
    if (!find_function(Symbol(e.name), Trust::Program)) register_function(e.name, e.min, e.max, e.fn);
}

}  // namespace expr
}  // namespace quim::rt
