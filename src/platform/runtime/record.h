// The record an evaluation runs on.
//
// Stored expressions name fields by bare name (keys, FOR conditions,
// filters), through `_FIELD->NAME`, or through `ALIAS->NAME`. The evaluator
// resolves a bare name against the current record source first and then
// against the memory variables. Table cursors and array servers implement
// `RecordSource`; `RecordScope` makes one current for the evaluations inside
// its scope, and `AliasScope` (or register_alias) makes one reachable by its
// alias.
#pragma once

#include <cstdint>

#include "platform/runtime/usual.h"

namespace quim::rt {

class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // One-based position of a field, 0 when the source has no such field.
  virtual int field_pos(Symbol name) const = 0;
  virtual int field_count() const = 0;
  virtual Symbol field_name(int pos) const = 0;
  virtual Usual field_get(int pos) = 0;
  virtual void field_put(int pos, const Usual& value) = 0;
  // Changes whenever field positions may have changed; compiled expressions
  // cache field positions per (source, layout).
  virtual std::uint64_t layout_version() const { return 0; }
  virtual std::int64_t recno() const { return 0; }
  virtual std::int64_t lastrec() const { return 0; }
  virtual bool deleted() const { return false; }
  virtual bool eof() const { return false; }
  virtual bool bof() const { return false; }
  virtual bool found() const { return false; }
  virtual Symbol alias() const { return Symbol(); }
};

RecordSource* current_record();
RecordSource* set_current_record(RecordSource* r);  // returns the previous one

class RecordScope {
 public:
  explicit RecordScope(RecordSource* r) : old_(set_current_record(r)) {}
  ~RecordScope() { set_current_record(old_); }
  RecordScope(const RecordScope&) = delete;
  RecordScope& operator=(const RecordScope&) = delete;

 private:
  RecordSource* old_;
};

void register_alias(Symbol alias, RecordSource* r);
void unregister_alias(Symbol alias, RecordSource* r);
RecordSource* find_alias(Symbol alias);

class AliasScope {
 public:
  AliasScope(Symbol alias, RecordSource* r) : alias_(alias), r_(r) { register_alias(alias, r); }
  ~AliasScope() { unregister_alias(alias_, r_); }
  AliasScope(const AliasScope&) = delete;
  AliasScope& operator=(const AliasScope&) = delete;

 private:
  Symbol alias_;
  RecordSource* r_;
};

}  // namespace quim::rt
