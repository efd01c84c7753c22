#include "report/fmtdoc/statements.h"

#include "platform/runtime/functions.h"

namespace quim::report::fmtdoc {

namespace {

rt::Usual nothing(std::span<rt::Usual>) { return rt::Usual(); }

}  // namespace

void register_statement_set() {
  struct Entry {
    const char* name;
    int min, max;
  };
  static constexpr Entry kStatements[] = {
      {"ROUT", 0, 6},     {"RROUT", 0, 7},    {"BAROUT", 0, 6},    {"ROUTUNDERLINE", 0, 6}, {"__PRINTRLINE", 0, 0},
      {"PAGEWIDTH", 0, 1}, {"PAGELENGTH", 0, 1}, {"PAGECOUNT", 0, 1}, {"_ROUT", 0, -1},       {"_RROUT", 0, -1},
      {"FV", 2, 2},       {"CV", 2, 3},       {"_DBSEEK", 2, 3},
  };
  for (const Entry& e : kStatements)
    if (!rt::find_function(rt::Symbol(e.name))) rt::register_function(e.name, e.min, e.max, nothing);
}

}  // namespace quim::report::fmtdoc
