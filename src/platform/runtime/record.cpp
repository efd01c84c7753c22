#include "platform/runtime/record.h"

#include <unordered_map>

namespace quim::rt {

namespace {
RecordSource*& current() {
  static RecordSource* r = nullptr;
  return r;
}
std::unordered_map<Symbol, RecordSource*>& aliases() {
  static std::unordered_map<Symbol, RecordSource*> a;
  return a;
}
}  // namespace

RecordSource* current_record() { return current(); }

RecordSource* set_current_record(RecordSource* r) {
  RecordSource* old = current();
  current() = r;
  return old;
}

void register_alias(Symbol alias, RecordSource* r) { aliases()[alias] = r; }

void unregister_alias(Symbol alias, RecordSource* r) {
  auto it = aliases().find(alias);
  if (it != aliases().end() && it->second == r) aliases().erase(it);
}

RecordSource* find_alias(Symbol alias) {
  auto it = aliases().find(alias);
  return it == aliases().end() ? nullptr : it->second;
}

}  // namespace quim::rt
