#include "util/seqno.h"

#include <deque>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/record.h"
#include "util/messages.h"

namespace quim::util {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

void apply_filter_and_order(TableServer& s, const Usual& order, const Usual& filter) {
  s.set_filter(filter.is_string() ? filter.as_string() : std::string_view());
  if (!order.is_nil()) s.SETORDER(order);
}

Usual at_least_one(Usual v) {
  if (v.is_number() && v.as_double() < 1) return Usual(1);
  return v;
}

Usual plus_one(const Usual& v) {
  if (v.is_long()) return Usual(static_cast<long long>(v.as_long() + 1));
  if (v.is_float()) return Usual(v.as_double() + 1);
  return Usual();
}

std::string next_counter(std::string_view counter, unsigned low) {
  std::string s(counter);
  unsigned carry = 1;
  for (std::size_t i = s.size(); i-- > 0;) {
    unsigned c = static_cast<unsigned char>(s[i]);
    unsigned v = c < low ? low : c + carry;
    carry = 0;
    if (v > 254) {
      v = low;
      carry = 1;
    }
    s[i] = static_cast<char>(v);
  }
  return s;
}

}  // namespace

Usual GENSEQNO(TableServer& server, const Usual& expr, const Usual& order, const Usual& filter) {
  if (expr.empty()) return Usual();
  PreservedServer keep(server);
  apply_filter_and_order(server, order, filter);
  server.GOBOTTOM();
  Usual result;
  if (expr.is_block()) {
    result = expr.eval({Usual(Ref<rt::Object>(&server))});
  } else if (expr.is_string()) {
    rt::RecordScope on_last(server.record_source() ? server.record_source() : rt::current_record());
    result = plus_one(rt::try_macro_eval(expr.as_string(), rt::Trust::User));
  }
  keep.restore();
  return at_least_one(result);
}

std::optional<std::string> key_after_prefix(std::string_view prefix) {
  std::string k(prefix);
  while (!k.empty() && static_cast<unsigned char>(k.back()) == 255) k.pop_back();
  if (k.empty()) return std::nullopt;
  k.back() = static_cast<char>(static_cast<unsigned char>(k.back()) + 1);
  return k;
}

Usual GENSEQNONEW(TableServer& server, const Usual& order, const Usual& filter,
                  std::string_view group_key, Symbol group_field, Symbol number_field,
                  std::string_view key_prefix) {
  PreservedServer keep(server);
  apply_filter_and_order(server, order, filter);
  // Land just after the group's last record, then step back onto it. A group
  // key with no following key (all Chr(255)) is the table's last group.
  if (auto after = key_after_prefix(group_key)) {
    server.SEEK(Usual(std::string(key_prefix) + *after), true);
    server.SKIP(-1);
  } else {
    server.GOBOTTOM();
  }
  Usual result(1);
  if (!server.BOF() && !server.EOF_()) {
    Usual g = server.FIELDGET(group_field);
    if (g.is_string() && g.as_string() == group_key) result = plus_one(server.FIELDGET(number_field));
  }
  keep.restore();
  return at_least_one(result);
}

std::string NEXTISNO(std::string_view counter) { return next_counter(counter, 128); }
std::string NEXTOPISNO(std::string_view counter) { return next_counter(counter, 127); }

bool UNIQUECHECKNEW(const Usual& value, const EntryControl& control, TableServer& server,
                    const Usual& order, bool show) {
  if (value.empty()) {
    if (show) error_box("Empty " + control.caption() + "\r\n" + " Not Allowed");
    return false;
  }
  // The related tables follow the seek: they stay quiet and go back to
  // their records.
  std::vector<Ref<TableServer>> children = server.related_children();
  std::vector<std::int64_t> child_recnos;
  std::deque<NotificationPause> quiet_children;
  for (auto& c : children) {
    quiet_children.emplace_back(*c);
    child_recnos.push_back(c->RECNO());
  }
  bool duplicate = false;
  {
    PreservedServer keep(server);
    if (!keep.filter().empty()) server.set_filter("");
    if (!order.is_nil()) server.SETORDER(order);
    if (server.SEEK(value))
      duplicate = control.owner_appending() || server.RECNO() != keep.recno();
    keep.restore();
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    quiet_children[i].end();
    children[i]->GOTO(child_recnos[i]);
  }
  if (duplicate && show) error_box("Duplicate " + control.caption() + "\r\n" + "Not Allowed");
  return !duplicate;
}

bool CHECKCODE(TableServer& server, const Usual& order, const Usual& key, bool stay) {
  int old_order = server.INDEXORD();
  std::int64_t old_recno = server.RECNO();
  server.SETORDER(order);
  bool found = server.SEEK(key);
  server.SETORDER(Usual(old_order));
  if (!found || !stay) server.GOTO(old_recno);
  return found;
}

bool CHECKACCODE(EntryControl& code, EntryControl& target) {
  if (!find_file(in_default_dir("Account.dbf"))) return true;
  Usual value = code.value();
  if (value.empty()) {
    target.set_value(Usual(""));
    return true;
  }
  Ref<TableServer> accounts = open_table_class(Symbol("ACCOUNT"));
  if (!accounts) return true;
  bool found = false;
  {
    CloseOnExit closing(accounts);
    found = CHECKCODE(*accounts, Usual("AC_SR"), value);
  }
  if (found) {
    target.set_value(value);
  } else {
    error_box("Account Code Doesn't Exist");
    code.set_value(Usual(""));
    target.set_value(Usual(""));
  }
  return true;
}

namespace {

TableServer& server_arg(std::span<Usual> a, std::size_t i, const char* fn) {
  TableServer* s = as_table_server(rt::arg(a, i));
  if (s == nullptr) rt::arg_error(fn, static_cast<int>(i + 1), rt::arg(a, i), rt::Type::Object);
  return *s;
}

bool logic_or(const Usual& v, bool dflt) { return v.is_logic() ? v.as_logic() : dflt; }

}  // namespace

void register_seqno_functions() {
  using rt::register_function;
  register_function("GENSEQNO", 2, 4, [](std::span<Usual> a) -> Usual {
    return GENSEQNO(server_arg(a, 0, "GENSEQNO"), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3));
  });
  register_function("NEXTISNO", 1, 1, [](std::span<Usual> a) -> Usual {
    const Usual& c = rt::arg(a, 0);
    if (!c.is_string()) rt::arg_error("NEXTISNO", 1, c, rt::Type::String);
    return NEXTISNO(c.as_string());
  });
  register_function("UNIQUECHECKNEW", 3, 5, [](std::span<Usual> a) -> Usual {
    const Usual& c = rt::arg(a, 1);
    auto* ctl = c.is_object() ? dynamic_cast<EntryControl*>(c.as_object().get()) : nullptr;
    if (ctl == nullptr) rt::arg_error("UNIQUECHECKNEW", 2, c, rt::Type::Object);
    return UNIQUECHECKNEW(rt::arg(a, 0), *ctl, server_arg(a, 2, "UNIQUECHECKNEW"), rt::arg(a, 3),
                          logic_or(rt::arg(a, 4), false));
  });
  register_function("CHECKCODE", 3, 4, [](std::span<Usual> a) -> Usual {
    return CHECKCODE(server_arg(a, 0, "CHECKCODE"), rt::arg(a, 1), rt::arg(a, 2),
                     logic_or(rt::arg(a, 3), false));
  });
}

}  // namespace quim::util
