// Fuzzes the expression compiler and evaluator at user trust: the input is
// the text of a stored key, filter or format, compiled as the program
// compiles such text and, when it compiles, evaluated with no table open.
//
// Every function registered above user trust is replaced by a trap before
// the first input, so reaching one from stored text (through a macro, a
// code block, TYPE() or a function that compiles text of its own) is a
// finding, named in the report.
//
// Findings: anything but the run time's own error escaping, a sanitizer
// report, a hang, or a trap. Leaks are not looked for: text may build an
// array that contains itself (AADD(a, a)), which the run time, counting
// references, never frees.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_util.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "util/expr_util.h"

namespace rt = quim::rt;

namespace {

constexpr std::size_t kTraps = 512;
std::array<std::string, kTraps> trapped;

template <std::size_t I>
rt::Usual trap(std::span<rt::Usual>) {
  std::fprintf(stderr, "fuzz finding: %s (above user trust) called from stored text\n", trapped[I].c_str());
  std::abort();
}

template <std::size_t... I>
constexpr std::array<rt::BuiltinFn, kTraps> make_traps(std::index_sequence<I...>) {
  return {&trap<I>...};
}

void setup() {
  // The vocabulary stored text sees in the program: the run time's own and
  // the utility library's.
  rt::register_standard_functions();
  rt::register_evaluator_functions();
  quim::util::_WINSYSEXTERNALS();

  static constexpr auto traps = make_traps(std::make_index_sequence<kTraps>{});
  std::size_t n = 0;
  for (const rt::FunctionInfo* f : rt::all_functions()) {
    if (f->trust == rt::Trust::User) continue;
    if (n == kTraps) quim::fuzz::finding("more functions above user trust than traps");
    trapped[n] = f->name.name();
    rt::register_function(f->name.name(), f->min_args, f->max_args, traps[n], rt::Trust::Program);
    ++n;
  }
  std::fprintf(stderr, "%zu functions above user trust are traps\n", n);
}

}  // namespace

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (setup(), true);
  (void)ready;
  if (size > 512) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Variables such text names in the program: a number, a text, a date, a
  // logical and an array of them.
  namespace mv = rt::memvar;
  mv::declare_public(rt::Symbol("X"), rt::Usual::number(1234.56, 10, 2));
  mv::declare_public(rt::Symbol("S"), rt::Usual(std::string("CROCIN 500 TAB")));
  mv::declare_public(rt::Symbol("D"), rt::Usual(rt::Date::from_ymd(2026, 4, 1)));
  mv::declare_public(rt::Symbol("L"), rt::Usual(true));
  mv::declare_public(rt::Symbol("A"), rt::Usual(rt::Array{mv::get(rt::Symbol("X")), mv::get(rt::Symbol("S")),
                                                          mv::get(rt::Symbol("D")), rt::Usual()}));
  try {
    if (auto x = rt::Expression::try_compile(text, rt::Trust::User)) {
      rt::Usual v = x->eval();
      if (v.is_block()) (void)v.eval({});
    }
    (void)rt::type_of_text(text);
  } catch (const rt::RuntimeError&) {
  }
  rt::memvar::release_all();
  return 0;
}
