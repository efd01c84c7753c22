// One way to say what went wrong, where, and while doing what.
//
// A fault is raised with the place in our source that saw it:
//
//   rt::raise_fatal(rt::fault(rt::EG_NOVAR, "The settings object SYSCONSTCLASS does not exist", "SYSCONSTCLASS"));
//
// and an error passing up through a piece of work gains a line saying what
// that work was, so the report reads as a stack of situations:
//
//   rt::with_context("opening " + path, [&] { table.open(path); });
//
// Both fill ErrorInfo's own fields (`source`, `context`); nothing else of
// the error changes, so the error block, its retry answers and every test
// of GENCODE and DESCRIPTION see the error as before.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/runtime/error.h"

namespace quim::rt {

// A place in the source, as std::source_location gives it. The clang of the
// fuzzing build reads a library that lacks it; there the compiler's own
// builtins give the same file and line.
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
struct SourceLocation {
  static constexpr SourceLocation current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) noexcept {
    return SourceLocation{file, line};
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }
  const char* file_ = "";
  unsigned line_ = 0;
};
#endif

// "file.cpp:123" of a place in the source.
std::string source_place(const SourceLocation& where);

// An error of the base subsystem with its code, description, operation and
// the place that raised it. Set other fields on the result before raising.
ErrorInfo fault(int gencode, std::string description, std::string operation = {},
                SourceLocation where = SourceLocation::current());

// Runs f; a RuntimeError passing out of it gains `what` as its outermost
// line of context so far. Anything else passes untouched. `what` is a text,
// or a function giving one, called only when an error passes (for work done
// often, where building the text each time would cost).
template <class W, class F>
decltype(auto) with_context(const W& what, F&& f) {
  try {
    return std::forward<F>(f)();
  } catch (RuntimeError& e) {
    if constexpr (std::is_invocable_v<const W&>)
      e.info().context.emplace_back(what());
    else
      e.info().context.emplace_back(std::string_view(what));
    throw;
  }
}

}  // namespace quim::rt
