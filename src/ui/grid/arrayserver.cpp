// Array servers: rows in memory with orders and a filter, the record-number
// array over a table server and the array of copied records.
#include "ui/grid/arrayserver.h"

#include <algorithm>
#include <cstdio>

#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "platform/runtime/symbol.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using rt::arg;

std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_symbol()) return v.as_symbol().name();
  if (v.is_nil()) return {};
  return v.to_text();
}


// Order of two key values of one order: texts by bytes, numbers, dates and
// logicals by value; nil first.
int compare_keys(const Usual& a, const Usual& b) {
  if (a.is_string() && b.is_string()) {
    int c = a.as_string().compare(b.as_string());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  if (a.is_number() && b.is_number()) return a.as_double() < b.as_double() ? -1 : a.as_double() > b.as_double();
  if (a.is_date() && b.is_date()) {
    auto x = a.as_date().julian(), y = b.as_date().julian();
    return x < y ? -1 : x > y;
  }
  if (a.is_logic() && b.is_logic()) return static_cast<int>(a.as_logic()) - static_cast<int>(b.as_logic());
  if (a.is_nil() != b.is_nil()) return a.is_nil() ? -1 : 1;
  return 0;
}

BARRAYSERVER& arr(rt::Object& o) { return static_cast<BARRAYSERVER&>(o); }

[[noreturn]] void fault(std::string operation, std::string description,
                        rt::SourceLocation where = rt::SourceLocation::current()) {
  rt::ErrorInfo e = rt::fault(rt::EG_ARG, std::move(description), std::move(operation), where);
  e.SUBSYSTEM = "QUIM";
  rt::raise_fatal(std::move(e));
}

}  // namespace

BARRAYSERVER::BARRAYSERVER(const Array& structure) { set_structure(structure); }

void BARRAYSERVER::set_structure(const Array& structure) {
  columns_.clear();
  for (std::size_t i = 1; i <= structure.size(); ++i) {
    if (!structure[i].is_array()) continue;
    Array e = structure[i].as_array();
    Column c;
    c.name = Symbol(text_of(e.size() >= 1 ? e[1] : Usual()));
    c.type = e.size() >= 2 ? rt::upper_ascii(text_of(e[2])) : "C";
    c.length = e.size() >= 3 && e[3].is_number() ? static_cast<int>(e[3].as_long()) : 0;
    c.decimals = e.size() >= 4 && e[4].is_number() ? static_cast<int>(e[4].as_long()) : 0;
    columns_.push_back(c);
  }
}

const rt::ClassInfo& BARRAYSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BARRAYSERVER")
          .method("GOTOP", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).GOTOP()); })
          .method("GOBOTTOM", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).GOBOTTOM()); })
          .method("GOTO",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(arr(o).GOTO(arg(a, 0).as_long())); })
          .method("SKIP",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual n = arg(a, 0);
                    return Usual(arr(o).SKIP(n.is_number() ? n.as_long() : 1));
                  })
          .method("FIELDGET", [](rt::Object& o, std::span<const Usual> a) { return arr(o).FIELDGET(arg(a, 0)); })
          .method("FIELDPUT",
                  [](rt::Object& o, std::span<const Usual> a) { return arr(o).FIELDPUT(arg(a, 0), arg(a, 1)); })
          .method("FIELDPOS",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(arr(o).FIELDPOS(arg(a, 0))); })
          .method("CREATEORDER",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(arr(o).CREATEORDER(arg(a, 0), arg(a, 1), arg(a, 2), arg(a, 3)));
                  })
          .method("SETORDER",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(arr(o).SETORDER(arg(a, 0), arg(a, 1))); })
          .method("CLEARORDER",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(arr(o).CLEARORDER(arg(a, 0))); })
          .method("ORDERINFO",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return arr(o).ORDERINFO(static_cast<int>(arg(a, 0).as_long()), arg(a, 1), arg(a, 2));
                  })
          .method("SETFILTER", [](rt::Object& o, std::span<const Usual> a) { return Usual(arr(o).SETFILTER(arg(a, 0))); })
          .method("CLEARFILTER", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).CLEARFILTER()); })
          .method("REFRESH", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).REFRESH()); })
          .method("USE",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual r = arg(a, 0);
                    return Usual(arr(o).USE(r.is_array() ? r.as_array() : Array()));
                  })
          .method("INDEXLISTARRAY", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).INDEXLISTARRAY()); })
          .method("COUNT", [](rt::Object& o, std::span<const Usual>) { return Usual(static_cast<long long>(arr(o).COUNT())); })
          .method("CLOSE", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).CLOSE()); })
          .method("APPEND", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).APPEND()); })
          .method("DELETE", [](rt::Object& o, std::span<const Usual> a) { return Usual(arr(o).DELETE_(arg(a, 0))); })
          .method("COMMIT", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).COMMIT()); })
          .method("COMMITANDUNLOCK", [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).COMMITANDUNLOCK()); })
          .method("SUSPENDNOTIFICATION",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).SUSPENDNOTIFICATION()); })
          .method("RESETNOTIFICATION",
                  [](rt::Object& o, std::span<const Usual>) { return Usual(arr(o).RESETNOTIFICATION()); })
          .assign("RECNO", [](rt::Object& o, const Usual& v) { arr(o).GOTO(v.is_number() ? v.as_long() : 0); })
          .assign("FILTER", [](rt::Object& o, const Usual& v) { arr(o).SETFILTER(v); })
          .access("EOF", [](rt::Object& o) { return Usual(arr(o).EOF_()); })
          .access("BOF", [](rt::Object& o) { return Usual(arr(o).BOF()); })
          .access("RECNO", [](rt::Object& o) { return Usual(static_cast<long long>(arr(o).RECNO())); })
          .access("RECCOUNT", [](rt::Object& o) { return Usual(static_cast<long long>(arr(o).RECCOUNT())); })
          .access("LASTREC", [](rt::Object& o) { return Usual(static_cast<long long>(arr(o).LASTREC())); })
          .access("INDEXORD", [](rt::Object& o) { return Usual(arr(o).INDEXORD()); })
          .access("FILTER", [](rt::Object& o) { return Usual(arr(o).FILTER()); })
          .access("FILTERUSUAL", [](rt::Object& o) { return arr(o).FILTERUSUAL(); })
          .access("DBSTRUCT", [](rt::Object& o) { return Usual(arr(o).DBSTRUCT()); });
  return c;
}

Array BARRAYSERVER::DBSTRUCT() const {
  Array out;
  for (auto& c : columns_)
    out.add(Usual(Array{Usual(c.name.name()), Usual(c.type), Usual(c.length), Usual(c.decimals)}));
  return out;
}

Usual BARRAYSERVER::blank(std::size_t col) const {
  const Column& c = columns_.at(col);
  if (c.type == "C") return Usual(std::string(static_cast<std::size_t>(std::max(0, c.length)), ' '));
  if (c.type.empty()) return {};
  return rt::empty_of(c.type[0]);
}

// The caller may change the array behind the server's back: a row that is
// gone or no longer an array reads as empty until the next refresh.
Array BARRAYSERVER::row_at(std::size_t i) const {
  if (i >= rows_.size() || !rows_.at0(i).is_array()) return Array(columns_.size());
  return rows_.at0(i).as_array();
}

bool BARRAYSERVER::USE(const Array& rows) {
  rows_ = rows.empty() ? Array() : rows;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (!rows_.at0(i).is_array()) rows_.at0(i) = Usual(Array(columns_.size()));
  between_ = transient_ = dirty_ = false;
  rebuild_view();
  return GOTOP();
}

Ref<rt::CodeBlock> BARRAYSERVER::compile_block(std::string_view text) const {
  Usual b = rt::macro_eval("{|Server| " + std::string(text) + "}", rt::Trust::User);
  if (!b.is_block()) throw std::invalid_argument("not a condition: " + std::string(text));
  return b.as_block();
}

Usual BARRAYSERVER::eval_on_row(rt::CodeBlock& block, std::size_t row) {
  auto saved = looking_at_;
  looking_at_ = row;
  struct Restore {
    BARRAYSERVER* s;
    std::optional<std::size_t> v;
    ~Restore() { s->looking_at_ = v; }
  } restore{this, saved};
  rt::RecordScope scope(this);
  Usual self{Ref<rt::Object>(this)};
  return block.eval(std::span<const Usual>(&self, 1));
}

void BARRAYSERVER::rebuild_view(std::optional<std::size_t> also) {
  std::vector<std::size_t> v;
  v.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (filter_ && i != also) {
      if (!passes(i)) continue;
    }
    v.push_back(i);
  }
  if (order_ >= 1 && order_ <= static_cast<int>(orders_.size())) {
    Order& o = orders_[static_cast<std::size_t>(order_ - 1)];
    std::vector<Usual> keys(rows_.size());
    for (std::size_t i : v) keys[i] = eval_on_row(*o.key, i);
    std::stable_sort(v.begin(), v.end(), [&](std::size_t a, std::size_t b) {
      int c = compare_keys(keys[a], keys[b]);
      return o.descending ? c > 0 : c < 0;
    });
  }
  view_ = std::move(v);
}

bool BARRAYSERVER::REFRESH() {
  std::optional<std::size_t> cur = current_index();
  if (between_ && pos_ < view_.size()) cur = view_[pos_];
  between_ = transient_ = dirty_ = false;
  rebuild_view();
  pos_ = view_.size();
  if (cur)
    for (std::size_t i = 0; i < view_.size(); ++i)
      if (view_[i] == *cur) pos_ = i;
  bof_ = false;
  return true;
}

void BARRAYSERVER::rebuild_keeping(std::optional<std::size_t> keep) {
  between_ = transient_ = dirty_ = false;
  // A row the filter hides is still placed, in its order, while current.
  transient_ = keep && filter_ && !passes(*keep);
  rebuild_view(keep);
  bof_ = false;
  pos_ = view_.size();
  if (!keep) return;
  auto it = std::find(view_.begin(), view_.end(), *keep);
  if (it != view_.end()) pos_ = static_cast<std::size_t>(it - view_.begin());
}

bool BARRAYSERVER::passes(std::size_t row) {
  if (!filter_) return true;
  Usual ok = eval_on_row(*filter_, row);
  return ok.is_logic() && ok.as_logic();
}

bool BARRAYSERVER::settle() {
  // A changed row takes its place when the server moves off it.
  if (dirty_) {
    dirty_ = false;
    if (!between_) rebuild_keeping(current_index());
  }
  if (transient_) {
    // The hidden row leaves the view; the place stays between its neighbours.
    if (pos_ < view_.size()) view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(pos_));
    transient_ = false;
    between_ = true;
  }
  const bool was = between_;
  between_ = false;
  return was;
}

bool BARRAYSERVER::APPEND() {
  settle();
  Array row(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) row.at0(i) = blank(i);
  rows_.add(Usual(row));
  rebuild_keeping(rows_.size() - 1);
  return true;
}

bool BARRAYSERVER::DELETE_(const Usual&) {
  auto cur = current_index();
  if (!cur || looking_at_) return false;
  const std::size_t gone = *cur;
  rows_.erase(gone + 1);
  view_.erase(view_.begin() + static_cast<std::ptrdiff_t>(pos_));
  for (auto& i : view_)
    if (i > gone) --i;
  transient_ = dirty_ = false;
  between_ = true;  // pos_ now names the row that followed
  bof_ = false;
  return true;
}

bool BARRAYSERVER::COMMIT() {
  dirty_ = false;
  if (between_ || looking_at_) return true;
  rebuild_keeping(current_index());
  return true;
}

std::optional<std::size_t> BARRAYSERVER::current_index() const {
  if (looking_at_) return looking_at_;
  if (between_ || pos_ >= view_.size() || view_[pos_] >= rows_.size()) return std::nullopt;
  return view_[pos_];
}

bool BARRAYSERVER::GOTOP() {
  settle();
  pos_ = 0;
  bof_ = view_.empty();
  return true;
}

bool BARRAYSERVER::GOBOTTOM() {
  settle();
  pos_ = view_.empty() ? 0 : view_.size() - 1;
  bof_ = view_.empty();
  return true;
}

bool BARRAYSERVER::GOTO(std::int64_t row) {
  settle();
  bof_ = false;
  pos_ = view_.size();
  if (row >= 1)
    for (std::size_t i = 0; i < view_.size(); ++i)
      if (view_[i] == static_cast<std::size_t>(row - 1)) pos_ = i;
  return true;
}

bool BARRAYSERVER::SKIP(std::int64_t n) {
  const bool between = settle();
  bof_ = false;
  if (view_.empty()) {
    bof_ = n < 0;
    return true;
  }
  const auto size = static_cast<std::int64_t>(view_.size());
  // Between rows the place counts as the first step forward.
  std::int64_t p = static_cast<std::int64_t>(pos_) + (between && n > 0 ? n - 1 : n);
  if (p < 0) {
    p = 0;
    bof_ = true;
  }
  if (p > size) p = size;
  pos_ = static_cast<std::size_t>(p);
  return true;
}

std::int64_t BARRAYSERVER::RECNO() const {
  auto i = current_index();
  return i ? static_cast<std::int64_t>(*i) + 1 : LASTREC() + 1;
}

int BARRAYSERVER::FIELDPOS(const Usual& field) const {
  if (field.is_number()) {
    auto n = field.as_long();
    return n >= 1 && n <= static_cast<std::int64_t>(columns_.size()) ? static_cast<int>(n) : 0;
  }
  Symbol s = field.is_symbol() ? field.as_symbol() : Symbol(text_of(field));
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].name == s) return static_cast<int>(i + 1);
  return 0;
}

Usual BARRAYSERVER::FIELDGET(const Usual& field) {
  int p = FIELDPOS(field);
  if (p == 0) {
    fault("FIELDGET", "No such column: " + text_of(field));
  }
  return field_get(p);
}

Usual BARRAYSERVER::FIELDPUT(const Usual& field, const Usual& value) {
  int p = FIELDPOS(field);
  if (p == 0 || !current_index()) return {};
  field_put(p, value);
  return value;
}

Array BARRAYSERVER::current_row() const {
  Array out;
  auto i = current_index();
  if (!i) return out;
  Array r = row_at(*i);
  for (std::size_t c = 1; c <= columns_.size(); ++c) out.add(c <= r.size() ? r[c] : Usual());
  return out;
}

int BARRAYSERVER::field_pos(Symbol name) const { return FIELDPOS(Usual(name)); }

Symbol BARRAYSERVER::field_name(int pos) const {
  return pos >= 1 && pos <= static_cast<int>(columns_.size()) ? columns_[static_cast<std::size_t>(pos - 1)].name
                                                                : Symbol();
}

Usual BARRAYSERVER::field_get(int pos) {
  if (pos < 1 || pos > static_cast<int>(columns_.size())) return {};
  auto i = current_index();
  if (!i) return blank(static_cast<std::size_t>(pos - 1));
  Array r = row_at(*i);
  return static_cast<std::size_t>(pos) <= r.size() ? r[static_cast<std::size_t>(pos)] : Usual();
}

void BARRAYSERVER::field_put(int pos, const Usual& value) {
  auto i = current_index();
  if (pos < 1 || pos > static_cast<int>(columns_.size()) || !i) return;
  Array r = row_at(*i);
  if (r.size() < static_cast<std::size_t>(pos)) r.resize(static_cast<std::size_t>(pos));
  r[static_cast<std::size_t>(pos)] = value;
  if (!looking_at_) dirty_ = true;
}

bool BARRAYSERVER::write_field(Symbol field, const Usual& value) {
  int p = FIELDPOS(Usual(field));
  if (p == 0 || !current_index()) return false;
  field_put(p, value);
  return true;
}

bool BARRAYSERVER::SEEK(const Usual& key, const Usual& soft_arg, bool) {
  const bool soft = soft_arg.is_logic() && soft_arg.as_logic();
  settle();
  if (order_ < 1 || order_ > static_cast<int>(orders_.size())) return false;
  Order& o = orders_[static_cast<std::size_t>(order_ - 1)];
  for (std::size_t i = 0; i < view_.size(); ++i) {
    Usual k = eval_on_row(*o.key, view_[i]);
    bool hit = false;
    if (k.is_string() && key.is_string())
      hit = k.as_string().substr(0, key.as_string().size()) == key.as_string();
    else
      hit = compare_keys(k, key) == 0;
    const int c = compare_keys(k, key);
    if (hit || (soft && (o.descending ? c < 0 : c > 0))) {
      pos_ = i;
      bof_ = false;
      return hit;
    }
  }
  pos_ = view_.size();
  return false;
}

int BARRAYSERVER::CREATEORDER(const Usual& key_text, const Usual&, const Usual&, const Usual& descending) {
  Order o;
  o.descending = descending.is_logic() && descending.as_logic();
  if (key_text.is_block()) {
    o.key = key_text.as_block();
  } else {
    o.key_text = text_of(key_text);
    o.key = compile_block(o.key_text);
  }
  orders_.push_back(std::move(o));
  order_ = static_cast<int>(orders_.size());
  REFRESH();
  return order_;
}

bool BARRAYSERVER::SETORDER(const Usual& order, const Usual&) {
  int n = -1;
  if (order.is_number()) n = static_cast<int>(order.as_long());
  else if (order.is_string() && !order.str().empty()) n = std::atoi(order.str().c_str());
  if (n < 0 || n > static_cast<int>(orders_.size())) return false;
  order_ = n;
  REFRESH();
  return true;
}

bool BARRAYSERVER::CLEARORDER(const Usual& order) {
  if (order.is_nil()) {
    orders_.clear();
    order_ = 0;
  } else {
    int n = static_cast<int>(order.as_long());
    if (n < 1 || n > static_cast<int>(orders_.size())) return false;
    orders_.erase(orders_.begin() + (n - 1));
    if (order_ == n) order_ = 0;
    else if (order_ > n) --order_;
  }
  REFRESH();
  return true;
}

std::string BARRAYSERVER::order_key(int order) const {
  return order >= 1 && order <= static_cast<int>(orders_.size()) ? orders_[static_cast<std::size_t>(order - 1)].key_text
                                                                 : std::string();
}

bool BARRAYSERVER::order_descending(int order) const {
  return order >= 1 && order <= static_cast<int>(orders_.size()) &&
         orders_[static_cast<std::size_t>(order - 1)].descending;
}

Usual BARRAYSERVER::ORDERINFO(int kind, const Usual&, const Usual& order) const {
  int n = order.is_number() ? static_cast<int>(order.as_long()) : order_;
  switch (kind) {
    case 22:
      return Usual(order_descending(n));
    case 5:
      return n >= 1 && n <= static_cast<int>(orders_.size()) ? Usual(Order3(n)) : Usual("");
    default:
      return {};
  }
}

Array BARRAYSERVER::INDEXLISTARRAY() const {
  Array out;
  for (int i = 1; i <= static_cast<int>(orders_.size()); ++i)
    out.add(Usual(Array{Usual(Order3(i)), Usual(order_key(i) + (order_descending(i) ? "Descending" : "Ascending"))}));
  return out;
}

std::string BARRAYSERVER::Order3(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

bool BARRAYSERVER::SETFILTER(const Usual& condition) {
  if (condition.is_block()) {
    filter_ = condition.as_block();
    filter_text_.clear();
  } else {
    std::string t = text_of(condition);
    std::string trimmed = t;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    if (trimmed.empty()) return CLEARFILTER();
    filter_ = compile_block(t);  // raises on bad text; the old filter stays
    filter_text_ = t;
  }
  filter_given_ = condition;
  between_ = transient_ = dirty_ = false;
  rebuild_view();
  return GOTOP();
}

bool BARRAYSERVER::CLEARFILTER() {
  filter_ = {};
  filter_text_.clear();
  filter_given_ = {};
  REFRESH();
  return true;
}

bool BARRAYSERVER::CLOSE() {
  rows_ = Array();
  between_ = transient_ = dirty_ = false;
  view_.clear();
  pos_ = 0;
  return true;
}

// ---- TBARRAYSERVER ------------------------------------------------------------------

TBARRAYSERVER::TBARRAYSERVER(Ref<data::DBFSERVER> attached)
    : BARRAYSERVER(Array{Usual(Array{"NRECNO", "N", 7, 0})}), attached_(std::move(attached)) {
  if (!attached_) {
    fault("INIT", "TBARRAYSERVER needs a table server");
  }
}

namespace {
TBARRAYSERVER& tba(rt::Object& o) { return static_cast<TBARRAYSERVER&>(o); }
}  // namespace

const rt::ClassInfo& TBARRAYSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBARRAYSERVER", &BARRAYSERVER::klass())
          .method("GOTOP", [](rt::Object& o, std::span<const Usual>) { return Usual(tba(o).GOTOP()); })
          .method("GOBOTTOM", [](rt::Object& o, std::span<const Usual>) { return Usual(tba(o).GOBOTTOM()); })
          .method("GOTO", [](rt::Object& o, std::span<const Usual> a) { return Usual(tba(o).GOTO(arg(a, 0).as_long())); })
          .method("SKIP",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual n = arg(a, 0);
                    return Usual(tba(o).SKIP(n.is_number() ? n.as_long() : 1));
                  })
          .method("FIELDGET", [](rt::Object& o, std::span<const Usual> a) { return tba(o).FIELDGET(arg(a, 0)); })
          .method("POSITIONSERVER", [](rt::Object& o, std::span<const Usual>) { return Usual(tba(o).POSITIONSERVER()); })
          .method("SEEK",
                  [](rt::Object& o, std::span<const Usual> a) {
                    Usual l = arg(a, 2);
                    return Usual(tba(o).SEEK(arg(a, 0), arg(a, 1), l.is_logic() && l.as_logic()));
                  })
          .method("CLEAR", [](rt::Object& o, std::span<const Usual>) { return Usual(tba(o).CLEAR()); })
          .method("SETORDER",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(tba(o).SETORDER(arg(a, 0), arg(a, 1))); })
          .access("INDEXORD", [](rt::Object& o) { return Usual(tba(o).INDEXORD()); })
          .access("ATTECHEDSERVER", [](rt::Object& o) { return Usual(Ref<rt::Object>(tba(o).ATTECHEDSERVER())); })
          .access("ATTECHEDRECNO", [](rt::Object& o) { return Usual(static_cast<long long>(tba(o).ATTECHEDRECNO())); })
          .assign("ATTECHEDRECNO", [](rt::Object& o, const Usual& v) { tba(o).ATTECHEDRECNO(v.as_long()); })
          .access("ORDERKEYVAL", [](rt::Object& o) { return tba(o).ATTECHEDSERVER()->ORDERKEYVAL(); })
          .access("INDEXLIST", [](rt::Object& o) { return Usual(tba(o).ATTECHEDSERVER()->INDEXLIST()); })
          .access("FIELDDESC", [](rt::Object& o) { return Usual(tba(o).ATTECHEDSERVER()->FIELDDESC()); });
  return c;
}

bool TBARRAYSERVER::FILL(const Usual& seek_value, const Usual& while_block, const Usual& for_block,
                         const std::vector<Usual>& extra) {
  Array rows;
  USE();
  std::vector<Usual> a(6);
  for (std::size_t i = 0; i < extra.size() && i < 6; ++i) a[i] = extra[i];
  Usual self_server{Ref<rt::Object>(attached_)};
  if (seek_value.is_nil())
    attached_->GOTOP();
  else
    attached_->SEEK(seek_value, Usual(true));
  std::int64_t previous = 0;
  for (;;) {
    bool go_on;
    if (while_block.is_block()) {
      Usual w = while_block.eval({self_server, a[0], a[1], a[2], a[3], a[4], a[5], Usual(static_cast<long long>(previous))});
      go_on = w.is_logic() && w.as_logic();
    } else {
      go_on = !attached_->EOF_() && attached_->RECNO() != previous;
    }
    if (!go_on) break;
    bool take = true;
    if (for_block.is_block()) {
      Usual f = for_block.eval({self_server, a[0], a[1], a[2], a[3], a[4], a[5]});
      take = f.is_logic() && f.as_logic();
    }
    if (take) rows.add(Usual(Array{Usual(static_cast<long long>(attached_->RECNO()))}));
    previous = attached_->RECNO();
    attached_->SKIP(1);
  }
  BARRAYSERVER::USE(rows);
  attached_->GOTO(BARRAYSERVER::FIELDGET(Usual(Symbol("NRECNO"))).as_long());
  return true;
}

bool TBARRAYSERVER::POSITIONSERVER() {
  Usual n = BARRAYSERVER::FIELDGET(Usual(Symbol("NRECNO")));
  if (n.is_number() && n.as_long() > 0)
    attached_->GOTO(n.as_long());
  else
    attached_->GOTO(attached_->LASTREC() + 1);
  return true;
}

bool TBARRAYSERVER::GOTOP() {
  BARRAYSERVER::GOTOP();
  return POSITIONSERVER();
}
bool TBARRAYSERVER::GOBOTTOM() {
  BARRAYSERVER::GOBOTTOM();
  return POSITIONSERVER();
}
bool TBARRAYSERVER::GOTO(std::int64_t row) {
  BARRAYSERVER::GOTO(row);
  return POSITIONSERVER();
}
bool TBARRAYSERVER::SKIP(std::int64_t n) {
  BARRAYSERVER::SKIP(n);
  return POSITIONSERVER();
}

bool TBARRAYSERVER::SEEK(const Usual& key, const Usual& soft, bool last) {
  attached_->SEEK(key, soft, last);
  if (attached_->EOF_()) {
    GOBOTTOM();
    return false;
  }
  return true;
}

std::int64_t TBARRAYSERVER::ATTECHEDRECNO() {
  Usual n = BARRAYSERVER::FIELDGET(Usual(Symbol("NRECNO")));
  return n.is_number() ? n.as_long() : 0;
}

std::int64_t TBARRAYSERVER::ATTECHEDRECNO(std::int64_t recno) {
  BARRAYSERVER::GOTOP();
  while (!EOF_()) {
    if (ATTECHEDRECNO() == recno) {
      POSITIONSERVER();
      return recno;
    }
    BARRAYSERVER::SKIP(1);
  }
  GOBOTTOM();
  return recno;
}

Usual TBARRAYSERVER::FIELDGET(const Usual& field) {
  if (field.is_symbol() && FIELDPOS(field) == 0 &&
      (attached_->FIELDPOS(field) > 0 || attached_->has_access(field.as_symbol())))
    return attached_->FIELDGET(field);
  return BARRAYSERVER::FIELDGET(field);
}

bool TBARRAYSERVER::SETORDER(const Usual& order, const Usual& file) { return attached_->SETORDER(order, file); }

Usual TBARRAYSERVER::no_ivar_get(Symbol name) { return attached_->FIELDGET(Usual(name)); }

void TBARRAYSERVER::no_ivar_put(Symbol name, const Usual& value) { attached_->FIELDPUT(Usual(name), value); }

// ---- FILTERARRAYSERVER ----------------------------------------------------------------

FILTERARRAYSERVER::FILTERARRAYSERVER(Ref<data::DBFSERVER> source) : source_(std::move(source)) {
  if (!source_) {
    fault("INIT", "FILTERARRAYSERVER needs a table server");
  }
  astru_ = source_->FIELDDESCSTRUCT();
  astru_.add(Usual(Array{"REC_OF_DS", "N", 7, 0}));
  Array fd = source_->FIELDDESC();
  for (std::size_t i = 1; i <= fd.size(); ++i) afields_.push_back(fd[i].as_array()[1].as_symbol());
  fcount_ = fd.size();
  afields_.emplace_back("REC_OF_DS");
  set_structure(astru_);
}

namespace {
FILTERARRAYSERVER& fas(rt::Object& o) { return static_cast<FILTERARRAYSERVER&>(o); }
}  // namespace

const rt::ClassInfo& FILTERARRAYSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("FILTERARRAYSERVER", &BARRAYSERVER::klass())
          .method("ADDREC", [](rt::Object& o, std::span<const Usual>) { return Usual(fas(o).ADDREC()); })
          .method("USEREC", [](rt::Object& o, std::span<const Usual>) { return Usual(fas(o).USEREC()); })
          .method("CLEAR", [](rt::Object& o, std::span<const Usual>) { return Usual(fas(o).CLEAR()); })
          .method("CLOSE", [](rt::Object& o, std::span<const Usual>) { return Usual(fas(o).CLOSE()); })
          .method("ORDERSCOPE", [](rt::Object&, std::span<const Usual>) { return Usual(true); })
          .method("POSITIONSERVER", [](rt::Object& o, std::span<const Usual>) { return Usual(fas(o).POSITIONSERVER()); })
          .access("RECNOOFSERVER", [](rt::Object& o) { return Usual(static_cast<long long>(fas(o).RECNOOFSERVER())); })
          .access("OSERVER", [](rt::Object& o) { return Usual(Ref<rt::Object>(fas(o).OSERVER())); });
  return c;
}

bool FILTERARRAYSERVER::ADDREC() {
  Array row;
  for (std::size_t i = 0; i < fcount_; ++i) row.add(source_->FIELDGET(Usual(afields_[i])));
  row.add(Usual(static_cast<long long>(source_->RECNO())));
  datarec_.add(Usual(row));
  return true;
}

bool FILTERARRAYSERVER::CLEAR() {
  datarec_ = Array();
  CLEARORDER();
  return true;
}

bool FILTERARRAYSERVER::CLOSE() {
  source_->CLOSE();
  return BARRAYSERVER::CLOSE();
}

std::int64_t FILTERARRAYSERVER::RECNOOFSERVER() {
  Usual n = FIELDGET(Usual(Symbol("REC_OF_DS")));
  return n.is_number() ? n.as_long() : 0;
}

bool FILTERARRAYSERVER::POSITIONSERVER() {
  std::int64_t n = RECNOOFSERVER();
  if (n > 0)
    source_->GOTO(n);
  else
    source_->GOTO(source_->LASTREC() + 1);
  return true;
}

}  // namespace quim::ui
