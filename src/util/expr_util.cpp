#include "util/expr_util.h"

#include <array>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/symbol.h"
#include "util/arrays.h"
#include "util/dates.h"
#include "util/ean13.h"
#include "util/formats.h"
#include "util/paths.h"
#include "util/savedparams.h"
#include "util/scramble.h"
#include "util/seqno.h"
#include "util/strings.h"
#include "util/tablestate.h"
#include "util/winsize.h"
#include "util/words.h"

namespace quim::util {

namespace {

constexpr std::string_view kBlockHead = "{|x1,x2,x3,x4,x5,x6,x7,x8,x9| ";
constexpr std::string_view kFieldGetSymbol = "FIELDGET(#";

}  // namespace

rt::Usual CTOB(std::string_view text, rt::Trust trust) {
  std::string source;
  if (text.substr(0, 2) == "{|") {
    source = std::string(text);
  } else {
    source.reserve(kBlockHead.size() + text.size() + 1);
    source.append(kBlockHead).append(text).append("}");
  }
  auto compiled = rt::Expression::try_compile(source, trust);
  if (!compiled) return rt::Usual();
  // Block text only makes the block; anything a stray tail of the text
  // does wrong answers NIL like text that does not compile.
  rt::ErrorBlockGuard quiet([](rt::ErrorInfo& e) -> rt::Usual { throw rt::RuntimeError(e); });
  try {
    rt::Usual v = compiled->eval();
    return v.is_block() ? v : rt::Usual();
  } catch (const rt::RuntimeError&) {
    return rt::Usual();
  }
}

std::int64_t NEVAL(const rt::Usual& count, const rt::Usual& block, const rt::Usual& compile,
                   std::span<const rt::Usual> values, rt::Trust trust) {
  if (!count.is_number()) rt::arg_error("NEVAL", 1, count, rt::Type::Long);
  std::array<rt::Usual, 10> args;
  for (std::size_t i = 0; i < values.size() && i < args.size(); ++i) args[i] = values[i];
  bool recompile = compile.is_logic() && compile.as_logic();
  double limit = count.as_double();
  std::int64_t counter = 1;
  for (; static_cast<double>(counter) <= limit; ++counter) {
    rt::Usual b = block;
    if (recompile && block.is_string()) b = CTOB(block.as_string(), trust);
    if (!b.is_block()) rt::arg_error("NEVAL", 2, block, rt::Type::CodeBlock);
    b.as_block()->eval(args);
  }
  return counter - 1;
}

std::optional<std::string> rewrite_fieldget_symbols(std::string_view text) {
  std::string upper = rt::upper_ascii(text);
  std::string out;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = upper.find(kFieldGetSymbol, from);
    if (at == std::string::npos) break;
    out.append(text.substr(from, at - from));
    std::size_t name_start = at + kFieldGetSymbol.size();
    std::size_t close = text.find(')', name_start);
    if (close == std::string_view::npos) return std::nullopt;  // the reference is never closed
    std::string_view name = text.substr(name_start, close - name_start);
    // The name must stay one literal: pick a quote it does not hold.
    char quote = name.find('"') == std::string_view::npos ? '"' : '\'';
    if (name.find(quote) != std::string_view::npos) return std::nullopt;
    out.append("FIELDGET(").append(1, quote).append(name).append(1, quote);
    from = close;  // the ")" and what follows stay as they are
  }
  out.append(text.substr(from));
  return out;
}

rt::Usual NEVALUATE(std::string_view text, rt::Trust trust) {
  std::optional<std::string> rewritten = rewrite_fieldget_symbols(text);
  if (!rewritten) return rt::Usual();
  auto compiled = rt::Expression::try_compile(*rewritten, trust);
  if (!compiled) return rt::Usual();
  return compiled->eval();
}

void register_expr_functions() {
  using Args = std::span<rt::Usual>;
  rt::register_function("CTOB", 1, 1, [](Args a) -> rt::Usual {
    if (!a[0].is_string()) rt::arg_error("CTOB", 1, a[0], rt::Type::String);
    return CTOB(a[0].as_string());
  });
  rt::register_function("NEVAL", 2, 13, [](Args a) -> rt::Usual {
    std::span<const rt::Usual> values;
    if (a.size() > 3) values = std::span<const rt::Usual>(a.data() + 3, a.size() - 3);
    return rt::Usual(static_cast<long long>(NEVAL(a[0], a[1], rt::arg(a, 2), values)));
  });
  rt::register_function("NEVALUATE", 1, 1, [](Args a) -> rt::Usual {
    if (!a[0].is_string()) rt::arg_error("NEVALUATE", 1, a[0], rt::Type::String);
    return NEVALUATE(a[0].as_string());
  });
}

bool _WINSYSEXTERNALS() {
  register_formats_functions();
  register_expr_functions();
  register_strings_functions();
  register_words_functions();
  register_paths_functions();
  register_dates_functions();
  register_arrays_functions();
  register_seqno_functions();
  register_ean13_functions();
  register_winsize_functions();
  register_tablestate_functions();
  register_savedparams_functions();
  register_scramble_functions();
  return true;
}

}  // namespace quim::util
