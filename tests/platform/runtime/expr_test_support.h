// A small record source over rows held in memory, for the expression tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/record.h"
#include "platform/runtime/usual.h"

namespace quim::rt::testing {

class RowSource : public RecordSource {
 public:
  explicit RowSource(std::vector<std::string> names, std::string alias = {}) : alias_(alias) {
    for (auto& n : names) names_.push_back(Symbol(n));
  }
  void add(std::vector<Usual> row, bool deleted = false) {
    rows_.push_back(std::move(row));
    deleted_.push_back(deleted);
  }
  void go(std::size_t recno) { pos_ = recno; }
  std::size_t count() const { return rows_.size(); }
  // Puts a new field in front of the others: every position moves.
  void insert_front(std::string name, Usual value) {
    names_.insert(names_.begin(), Symbol(name));
    for (auto& r : rows_) r.insert(r.begin(), value);
    ++layout_;
  }
  int lookups = 0;  // field_pos calls, to see the position cache work

  int field_pos(Symbol name) const override {
    ++const_cast<RowSource*>(this)->lookups;
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i + 1);
    return 0;
  }
  int field_count() const override { return static_cast<int>(names_.size()); }
  Symbol field_name(int pos) const override { return names_[static_cast<std::size_t>(pos - 1)]; }
  Usual field_get(int pos) override { return rows_[pos_ - 1][static_cast<std::size_t>(pos - 1)]; }
  void field_put(int pos, const Usual& v) override { rows_[pos_ - 1][static_cast<std::size_t>(pos - 1)] = v; }
  std::uint64_t layout_version() const override { return layout_; }
  std::int64_t recno() const override { return static_cast<std::int64_t>(pos_); }
  std::int64_t lastrec() const override { return static_cast<std::int64_t>(rows_.size()); }
  bool deleted() const override { return deleted_[pos_ - 1]; }
  bool eof() const override { return pos_ > rows_.size(); }
  Symbol alias() const override { return Symbol(alias_); }

 private:
  std::vector<Symbol> names_;
  std::vector<std::vector<Usual>> rows_;
  std::vector<bool> deleted_;
  std::size_t pos_ = 1;
  std::uint64_t layout_ = 1;
  std::string alias_;
};

}  // namespace quim::rt::testing
