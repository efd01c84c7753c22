#include "platform/runtime/functions.h"

#include <unordered_map>

namespace quim::rt {

namespace {
std::unordered_map<Symbol, FunctionInfo>& table() {
  static std::unordered_map<Symbol, FunctionInfo> t;
  return t;
}
}  // namespace

void register_function(std::string_view name, int min_args, int max_args, BuiltinFn fn, Trust trust) {
  Symbol s(name);
  table()[s] = FunctionInfo{s, min_args, max_args, fn, trust};
}

const FunctionInfo* find_function(Symbol name, Trust trust) {
  register_standard_functions();
  auto it = table().find(name);
  if (it == table().end()) return nullptr;
  if (it->second.trust == Trust::Program && trust != Trust::Program) return nullptr;
  return &it->second;
}

namespace {
thread_local int format_runs = 0;
}  // namespace

FormatTrustScope::FormatTrustScope() { ++format_runs; }
FormatTrustScope::~FormatTrustScope() { --format_runs; }

Trust compile_trust(Trust asked) { return format_runs > 0 ? Trust::Format : asked; }

std::vector<const FunctionInfo*> all_functions() {
  register_standard_functions();
  std::vector<const FunctionInfo*> out;
  for (auto& [k, v] : table()) out.push_back(&v);
  return out;
}

}  // namespace quim::rt
