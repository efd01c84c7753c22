#include "maintenance/corruption/walk.h"

#include <algorithm>

#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "util/strings.h"

namespace quim::maintenance::corruption {

using rt::Usual;

std::string raw(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return util::trim(rt::str_number(v));
  return {};
}

std::string trimmed(const Usual& v) {
  if (v.is_string()) return util::trim(v.as_string());
  if (v.is_number()) return util::trim(rt::str_number(v));
  return {};
}

std::string number_text(const Usual& v) { return v.is_string() || v.is_number() ? trimmed(v) : std::string(); }

bool blank(const Usual& v) {
  if (v.is_string()) return util::trim(v.as_string()).empty();
  if (v.is_date()) return v.as_date().empty();
  return v.is_nil();
}

bool CHECKSTRCURR(std::string_view text) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code > 125) return true;
  }
  return false;
}

const Usual& Record::operator()(std::string_view field) const {
  for (std::size_t i = 0; i < names_->size(); ++i)
    if ((*names_)[i] == field) return values_[i];
  static const Usual nil;
  return nil;
}

bool party_missing(const MasterCodes& parties, const Usual& code) {
  return trimmed(code) != "CANCL" && !parties.holds(raw(code));
}

namespace {

// The fields the check reads that the table lacks.
std::vector<std::string> missing_fields(data::DBFSERVER& t, const TableCheck& check, std::vector<int>& pos) {
  std::vector<std::string> missing;
  for (const std::string& f : check.fields) {
    const int p = t.USED() ? t.FIELDPOS(Usual(f)) : 0;
    pos.push_back(p);
    const bool optional = std::find(check.optional.begin(), check.optional.end(), f) != check.optional.end();
    if (p == 0 && !optional) missing.push_back(f);
  }
  return missing;
}

}  // namespace

bool walk(data::DBFSERVER& table, const TableCheck& check, std::string& text, CorruptRows& rows, bool& flag) {
  std::vector<int> pos;
  const std::vector<std::string> missing = table.USED() ? missing_fields(table, check, pos) : std::vector<std::string>{};
  if (!missing.empty()) {
    // No record can be judged: the table is reported, none of its records is offered for removal.
    std::string list;
    for (const std::string& f : missing) list += (list.empty() ? "" : ", ") + f;
    text += std::string(kLineBreak) + check.table + " lacks the field" + (missing.size() > 1 ? "s " : " ") + list;
    flag = true;
  } else if (table.USED()) {
    Record r;
    r.names_ = &check.fields;
    r.values_.resize(check.fields.size());
    std::int64_t recno = 0;
    try {
      for (; !table.EOF_(); table.SKIP()) {
        recno = table.RECNO();
        for (std::size_t i = 0; i < pos.size(); ++i) r.values_[i] = pos[i] ? table.FIELDGET(Usual(pos[i])) : Usual();
        const std::optional<Fault> fault = check.rules(r);
        if (!fault) continue;
        text += std::string(kLineBreak) + fault->lead + " " + fault->message;
        flag = true;
        const RowKey key = check.key(r);
        CorruptRow row;
        row.TABLE = check.table;
        row.CODE1 = key.code1;
        row.NAME1 = key.name1;
        row.REMARK = fault->row_keeps_space ? " " + fault->message : fault->message;
        row.RECNO = recno;
        for (const std::string& f : check.key_fields) row.key.emplace_back(f, r(f));
        rows.push_back(std::move(row));
      }
    } catch (const rt::RuntimeError& e) {
      // A record the driver cannot read ends this table's walk, not the run.
      text += std::string(kLineBreak) + check.table + " could not be read after record " + std::to_string(recno) +
              ": " + e.info().summary();
      flag = true;
    }
  }
  text += std::string(kLineBreak) + (flag ? check.faulty_summary : check.clean_summary);
  return flag;
}

MasterCodes MasterCodes::load(data::DBFSERVER& master, std::string_view field) {
  MasterCodes m;
  if (!master.USED()) return m;
  const int p = master.FIELDPOS(Usual(field));
  if (p == 0) return m;
  for (master.GOTOP(); !master.EOF_(); master.SKIP()) m.add(raw(master.FIELDGET(Usual(p))));
  return m;
}

bool MasterCodes::holds(std::string_view code) const { return codes_.count(util::rtrim(code)) > 0; }

void MasterCodes::add(std::string_view code) { codes_.insert(util::rtrim(code)); }

rt::Array CorruptRow::as_array() const {
  return rt::Array{Usual(SELECTED), Usual(TABLE), Usual(CODE1), Usual(NAME1), Usual(REMARK),
                   Usual(static_cast<long long>(RECNO))};
}

CheckedTable open_for_check(std::string_view name) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = rt::Usual(0);
  how.optional = true;
  how.quiet = true;
  rt::Ref<data::DBFSERVER> s;
  if (name.find('.') == std::string_view::npos) {
    s = data::create_table(rt::Symbol(name), data::unopened());
  } else {
    s = rt::make_ref<data::DBFSERVER>();
    data::InitArgs args;
    args.file = rt::Usual(name);
    s->INIT(data::unopened(args));
  }
  return std::make_unique<data::OpenedTable<data::DBFSERVER>>(s, how);
}

std::string open_problem(const data::OpenedTable<data::DBFSERVER>& t, std::string_view name) {
  if (t || t.missing()) return {};
  if (!t.get()) return std::string(name) + " is not a table of this program";
  if (!t.failure().empty()) return std::string(name) + " could not be opened: " + t.failure();
  return std::string(name) + " could not be opened: another station holds it";
}

}  // namespace quim::maintenance::corruption
