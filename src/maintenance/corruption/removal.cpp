#include "maintenance/corruption/removal.h"

#include <array>

#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "ui/grid/arrayserver.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::corruption {

using rt::Usual;

namespace {

// The generic bases: they name no table of their own.
constexpr std::array<const char*, 3> kGenericServers = {"DBSERVER", "DBFSERVER", "PDBFSERVER"};

// Two values of one field read at two times: texts compare without their
// trailing blanks (a list column may be narrower or wider than the field).
bool same(const Usual& now, const Usual& seen) {
  if (now.is_string() && seen.is_string()) return util::rtrim(now.as_string()) == util::rtrim(seen.as_string());
  if (now.is_number() && seen.is_number()) return now.as_double() == seen.as_double();
  if (now.is_date() && seen.is_date()) return now.as_date() == seen.as_date();
  if (now.is_logic() && seen.is_logic()) return now.as_logic() == seen.as_logic();
  return now.is_nil() && seen.is_nil();
}

}  // namespace

// The class name as the registry keeps it: trimmed, upper case.
static std::string class_name(std::string_view name) {
  std::string n = util::trim(name);
  for (char& c : n)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return n;
}

bool is_table_class(std::string_view name) {
  const std::string n = class_name(name);
  if (n.empty()) return false;
  for (char c : n)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  for (const char* g : kGenericServers)
    if (n == g) return false;
  return static_cast<bool>(data::create_table(rt::Symbol(n), data::unopened()));
}

std::vector<RemovalRow> removal_rows(const CorruptRows& rows) {
  std::vector<RemovalRow> out;
  out.reserve(rows.size());
  for (const CorruptRow& r : rows) out.push_back({r.SELECTED, r.RECNO, r.key});
  return out;
}

RemovalResult remove_corrupt_records(std::string_view table, const std::vector<RemovalRow>& rows) {
  RemovalResult result;
  const std::string name = class_name(table);
  if (!is_table_class(name)) {
    result.refused = "\"" + name + "\" is not a table of this program; nothing was deleted.";
    return result;
  }
  data::OpenAs how;
  how.order = Usual(0);
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(name), data::unopened()), how);
  if (!t) {
    result.refused = name + " could not be opened" + (t.failure().empty() ? std::string() : ": " + t.failure()) +
                     "; nothing was deleted.";
    return result;
  }
  for (const RemovalRow& row : rows) {
    if (!row.selected) continue;
    auto leave = [&](std::string why) { result.left.push_back({row.record, std::move(why)}); };
    if (row.record < 1 || row.record > t->LASTREC()) {
      leave("no longer in the table");
      continue;
    }
    t->GOTO(row.record);
    if (!t->RLOCK()) {
      leave("locked by another station");
      continue;
    }
    // The lock re-reads the record: judge it as it stands now.
    t->GOTO(row.record);
    bool unchanged = !t->EOF_() && t->RECNO() == row.record;
    for (const auto& [field, value] : row.seen)
      if (unchanged && t->FIELDPOS(Usual(field)) > 0) unchanged = same(t->FIELDGET(Usual(field)), value);
    if (t->DELETED()) {
      t->UNLOCK(row.record);
      continue;  // removed already
    }
    if (!unchanged) {
      t->UNLOCK(row.record);
      leave("changed since the check");
      continue;
    }
    t->DELETE_();
    t->COMMITANDUNLOCK();
    ++result.deleted;
    result.removed.push_back(row.record);
  }
  return result;
}

bool REMOVECORRUPTION(ui::BARRAYSERVER& list, const Usual& table) {
  const std::string name = table.is_string() ? util::trim(table.as_string()) : std::string();
  std::vector<RemovalRow> rows;
  const rt::Symbol selected("SELECTED"), record("RECORD");
  for (list.GOTOP(); !list.EOF_(); list.SKIP()) {
    RemovalRow r;
    r.selected = rt::is_true(list.FIELDGET(Usual(selected)));
    const Usual no = list.FIELDGET(Usual(record));
    r.record = no.is_number() ? no.as_long() : 0;
    for (const auto& c : list.structure()) {
      if (c.name == selected || c.name == record) continue;
      r.seen.emplace_back(c.name.name(), list.FIELDGET(Usual(c.name)));
    }
    rows.push_back(std::move(r));
  }
  const RemovalResult result = remove_corrupt_records(name, rows);
  if (!result.refused.empty()) {
    util::error_box(result.refused);
    return false;
  }
  if (!result.left.empty()) {
    std::string text = "These records were left as they are:";
    for (const LeftRecord& l : result.left) text += "\r\nRecord " + std::to_string(l.record) + ": " + l.reason;
    util::warning_box("Corruption Removal", text);
  }
  return true;
}

}  // namespace quim::maintenance::corruption
