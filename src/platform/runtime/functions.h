// The function vocabulary of stored expression text.
//
// Stored text (index keys, filters, format statements, designer scripts) can
// call a function only when it is registered here by name with its argument
// counts. Registration is explicit: each library has a registering function
// that the program calls once at start (the run time's own standard functions
// are registered on the first lookup).
//
// Trust: text written by users is compiled with `Trust::User` and sees only
// functions registered for users. Functions that start programs, write or
// delete files, or otherwise reach outside the books are registered with
// `Trust::Program`: only text that the program itself builds may call them.
// Print-format statements (written by users, imported from other
// installations and run while a document prints) are compiled with
// `Trust::Format`: the functions registered for users, and no message send
// that calls a method or assigns an instance variable (obj:NAME(...),
// obj:NAME := v); reading an instance variable stays. The statement set
// reaches the document and its tables through its own checked functions.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::rt {

enum class Trust : unsigned char { User, Program, Format };

// A built-in receives its arguments as passed (fewer than declared: the
// missing ones are absent, not nil; use arg()). An argument passed by
// reference (@var) is copied in, and whatever the function leaves in its
// element is copied back to the variable after the call.
using BuiltinFn = Usual (*)(std::span<Usual> args);

struct FunctionInfo {
  Symbol name;
  int min_args = 0;
  int max_args = 0;  // -1: any number
  BuiltinFn fn = nullptr;
  Trust trust = Trust::User;
};

// Registers (or replaces) a function. Names are case-insensitive.
void register_function(std::string_view name, int min_args, int max_args, BuiltinFn fn,
                       Trust trust = Trust::User);
// The function of that name callable at the given trust, or null.
const FunctionInfo* find_function(Symbol name, Trust trust = Trust::User);

// While a code block compiled at Trust::Format runs, text compiled on its
// behalf (by CTOB, NEVAL, a macro) is compiled at Trust::Format as well,
// whatever trust the compiling function asks for.
class FormatTrustScope {
 public:
  FormatTrustScope();
  ~FormatTrustScope();
  FormatTrustScope(const FormatTrustScope&) = delete;
  FormatTrustScope& operator=(const FormatTrustScope&) = delete;
};
// The trust text is compiled at when `asked` is requested now.
Trust compile_trust(Trust asked);
std::vector<const FunctionInfo*> all_functions();

// The i-th argument (zero-based), nil when absent.
inline const Usual& arg(std::span<Usual> args, std::size_t i) {
  static const Usual nil;
  return i < args.size() ? args[i] : nil;
}

// Registers the run time's standard xBase functions (UPPER, SUBSTR, STR,
// DTOS, TRANSFORM ...). Idempotent; called by find_function() on first use.
void register_standard_functions();

}  // namespace quim::rt
