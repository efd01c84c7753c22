// An in-memory table server for the utility tests: rows of named fields,
// orders given as key functions, filters given as predicates by their text,
// xBase navigation (eof phantom record, bof on skipping back over the top,
// partial-key and soft seeks). It counts notification suspends and records
// the calls the checks care about.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/record.h"
#include "util/tablestate.h"

namespace quim::util::testing {

class FakeTable : public TableServer, public rt::RecordSource {
 public:
  using Row = std::vector<rt::Usual>;
  struct Order {
    std::string name;
    std::function<std::string(const Row&)> key;
  };

  FakeTable(std::vector<std::string> field_names, std::vector<rt::Usual> blanks)
      : blanks_(std::move(blanks)) {
    for (auto& n : field_names) fields_.push_back(rt::Symbol(n));
  }

  const rt::ClassInfo& class_info() const override {
    static rt::ClassInfo c("FAKETABLE");
    return c;
  }

  // Set-up
  void add_row(Row r) { rows_.push_back(std::move(r)), deleted_.push_back(false); }
  void add_order(std::string name, std::function<std::string(const Row&)> key) {
    orders_.push_back({std::move(name), std::move(key)});
  }
  void add_filter(std::string text, std::function<bool(const Row&)> pred) {
    filters_[std::move(text)] = std::move(pred);
  }
  int field_index(rt::Symbol s) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i] == s) return static_cast<int>(i);
    return -1;
  }
  rt::Usual value(std::int64_t recno, const char* field) const {
    return rows_.at(recno - 1).at(field_index(rt::Symbol(field)));
  }
  std::size_t live_rows() const { return std::count(deleted_.begin(), deleted_.end(), false); }

  // Observations
  int suspended = 0;  // suspends not yet reset
  int suspends_total = 0;
  bool closed = false;

  // TableServer
  bool SUSPENDNOTIFICATION() override { return ++suspended, ++suspends_total, true; }
  bool RESETNOTIFICATION() override { return --suspended, true; }
  std::string filter_text() const override { return filter_; }
  void set_filter(std::string_view text) override { filter_ = std::string(text); }
  int INDEXORD() const override { return order_; }
  bool SETORDER(const rt::Usual& order, const rt::Usual& = {}) override {
    if (order.is_number()) {
      order_ = static_cast<int>(order.as_long());
      return true;
    }
    for (std::size_t i = 0; i < orders_.size(); ++i)
      if (rt::iequals(orders_[i].name, order.as_string())) order_ = static_cast<int>(i + 1);
    return true;
  }
  std::int64_t RECNO() const override { return pos_ == 0 ? static_cast<std::int64_t>(rows_.size()) + 1 : pos_; }
  bool GOTO(std::int64_t n) override {
    pos_ = (n >= 1 && n <= static_cast<std::int64_t>(rows_.size())) ? n : 0;
    bof_ = false;
    return true;
  }
  bool GOTOP() override {
    auto v = visible();
    pos_ = v.empty() ? 0 : v.front();
    bof_ = v.empty();
    return true;
  }
  bool GOBOTTOM() override {
    auto v = visible();
    pos_ = v.empty() ? 0 : v.back();
    bof_ = v.empty();
    return true;
  }
  bool SKIP(std::int64_t n = 1) override {
    auto v = visible();
    bof_ = false;
    std::int64_t idx;
    if (pos_ == 0) {
      if (n >= 0) return true;
      idx = static_cast<std::int64_t>(v.size());
    } else {
      auto it = std::find(v.begin(), v.end(), pos_);
      idx = it - v.begin();
    }
    idx += n;
    if (idx < 0) {
      pos_ = v.empty() ? 0 : v.front();
      bof_ = true;
    } else if (idx >= static_cast<std::int64_t>(v.size())) {
      pos_ = 0;
    } else {
      pos_ = v[idx];
    }
    return true;
  }
  bool SEEK(const rt::Usual& key, const rt::Usual& soft_arg = {}, bool = false) override {
    const bool soft = soft_arg.is_logic() && soft_arg.as_logic();
    ++seeks;
    std::string k = key.is_string() ? key.str() : key.to_text();
    auto v = visible();
    bof_ = false;
    for (std::int64_t r : v) {
      std::string rk = key_of(r);
      if (rk >= k) {
        bool found = rk.compare(0, k.size(), k) == 0;
        pos_ = (found || soft) ? r : 0;
        return found;
      }
    }
    pos_ = 0;
    return false;
  }
  bool EOF_() const override { return pos_ == 0; }
  bool BOF() const override { return bof_; }
  rt::Usual FIELDGET(const rt::Usual& field) override {
    return field_get(field.is_symbol() ? field.as_symbol() : rt::Symbol(field.str()));
  }
  rt::Usual field_get(rt::Symbol f) {
    int i = field_index(f);
    if (i < 0) return rt::Usual();
    return pos_ == 0 ? blanks_.at(i) : rows_.at(pos_ - 1).at(i);
  }
  bool write_field(rt::Symbol f, const rt::Usual& v) override {
    int i = field_index(f);
    if (i < 0 || pos_ == 0) return false;
    rows_.at(pos_ - 1).at(i) = v;
    return true;
  }
  bool append() override {
    if (fail_append) return false;
    add_row(blanks_);
    pos_ = static_cast<std::int64_t>(rows_.size());
    return true;
  }
  bool delete_record() override {
    if (pos_ == 0) return false;
    deleted_.at(pos_ - 1) = true;
    return true;
  }
  bool CLOSE() override { return closed = true; }
  std::vector<rt::Ref<TableServer>> related_children() override { return children; }
  rt::RecordSource* record_source() override { return this; }

  // RecordSource
  int field_pos(rt::Symbol name) const override { return field_index(name) + 1; }
  int field_count() const override { return static_cast<int>(fields_.size()); }
  rt::Symbol field_name(int pos) const override { return fields_.at(pos - 1); }
  rt::Usual field_get(int pos) override { return field_get(fields_.at(pos - 1)); }
  void field_put(int pos, const rt::Usual& v) override { write_field(fields_.at(pos - 1), v); }
  std::int64_t lastrec() const override { return static_cast<std::int64_t>(rows_.size()); }
  std::int64_t recno() const override { return RECNO(); }
  bool eof() const override { return EOF_(); }
  bool bof() const override { return BOF(); }

  std::vector<rt::Ref<TableServer>> children;
  bool fail_append = false;
  int seeks = 0;

 private:
  std::string key_of(std::int64_t r) const {
    if (order_ == 0 || order_ > static_cast<int>(orders_.size())) return std::to_string(r);
    return orders_[order_ - 1].key(rows_[r - 1]);
  }
  std::vector<std::int64_t> visible() const {
    std::vector<std::int64_t> v;
    auto f = filters_.find(filter_);
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (deleted_[i]) continue;
      if (!filter_.empty() && f != filters_.end() && !f->second(rows_[i])) continue;
      v.push_back(static_cast<std::int64_t>(i + 1));
    }
    if (order_ > 0 && order_ <= static_cast<int>(orders_.size()))
      std::stable_sort(v.begin(), v.end(),
                       [this](std::int64_t a, std::int64_t b) { return key_of(a) < key_of(b); });
    return v;
  }

  std::vector<rt::Symbol> fields_;
  std::vector<rt::Usual> blanks_;
  std::vector<Row> rows_;
  std::vector<bool> deleted_;
  std::vector<Order> orders_;
  std::map<std::string, std::function<bool(const Row&)>> filters_;
  std::string filter_;
  int order_ = 0;
  std::int64_t pos_ = 0;
  bool bof_ = false;
};

}  // namespace quim::util::testing
