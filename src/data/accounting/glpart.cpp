#include "data/accounting/glpart.h"

#include <cstdio>

#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "platform/dbf/table.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/record.h"
#include "platform/runtime/symbol.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using inventory::text_of;
using rt::Symbol;
using rt::Usual;

namespace {

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string seqno(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// Trailing blanks off and every carriage-return and line-feed pair out.
std::string stored_form(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    s += text[i];
  }
  return util::rtrim(s);
}

// Locks the rows, each with a few tries; on failure the locks taken are
// given back and false returned.
bool lock_rows(DBFSERVER& s, const std::vector<std::int64_t>& rows) {
  if (!s.SHARED()) return true;
  std::vector<std::int64_t> held;
  for (std::int64_t r : rows) {
    bool ok = false;
    for (int attempt = 0; attempt < 5 && !(ok = s.RLOCK(r)); ++attempt) pause_for_lock(std::chrono::seconds(1));
    if (!ok) {
      for (std::int64_t h : held) s.UNLOCK(h);
      return false;
    }
    held.push_back(r);
  }
  return true;
}

}  // namespace

std::string line_key(std::string_view series, std::string_view voucher, std::string_view item) {
  return padded(series, 3) + padded(voucher, 6) + (item.data() ? padded(item, 2) : std::string());
}

const rt::ClassInfo& GLPART::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      table_class<GLPART>("GLPART")
          .method("GETPART",
                  [](rt::Object& o, Args a) {
                    return Usual(static_cast<GLPART&>(o).GETPART(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)),
                                                                 text_of(rt::arg(a, 2)),
                                                                 inventory::logic_of(rt::arg(a, 3)),
                                                                 inventory::logic_of(rt::arg(a, 4))));
                  })
          .method("PUTPART",
                  [](rt::Object& o, Args a) {
                    std::string text = text_of(rt::arg(a, 3));
                    bool ok = static_cast<GLPART&>(o).PUTPART(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)),
                                                              text_of(rt::arg(a, 2)), text);
                    // The remainder of the text that was not stored.
                    return Usual(ok ? std::string() : text);
                  })
          .method("CHANGEVOUCHERNO",
                  [](rt::Object& o, Args a) {
                    return Usual(static_cast<GLPART&>(o).CHANGEVOUCHERNO(
                        text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), text_of(rt::arg(a, 2))));
                  })
          .method("DELETEPART", [](rt::Object& o, Args a) {
            Usual flag = rt::arg(a, 3);
            return Usual(static_cast<GLPART&>(o).DELETEPART(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)),
                                                            text_of(rt::arg(a, 2)),
                                                            flag.is_nil() ? true : inventory::logic_of(flag)));
          });
  return c;
}

rt::Array GLPART::FIELDDESC() const { return field_desc(table_decl("GLPART")); }
rt::Array GLPART::INDEXLIST() const { return index_list(table_decl("GLPART")); }

std::vector<std::int64_t> GLPART::rows_of(const std::string& key) {
  std::vector<std::int64_t> rows;
  SEEK(Usual(key), Usual(true));
  while (!EOF_()) {
    std::string k = line_key(text_of(FIELDGET(Usual("GPVTSERIES"))), text_of(FIELDGET(Usual("GPVHNO"))),
                             key.size() > 9 ? text_of(FIELDGET(Usual("GPISNO"))) : std::string_view());
    if (k != key) break;
    if (!DELETED()) rows.push_back(RECNO());
    SKIP(1);
  }
  return rows;
}

std::string GLPART::GETPART(std::string_view series, std::string_view voucher, std::string_view item, bool fallback,
                            bool whole) {
  util::NotificationPause pause(*this);
  SETORDER(Usual("GP_SR"));
  std::string text;
  for (std::int64_t r : rows_of(line_key(series, voucher, item))) {
    GOTO(r);
    text += padded(text_of(FIELDGET(Usual("GPPART"))), 40);
  }
  if (text.empty() && fallback && padded(item, 2) != "  ") return GETPART(series, voucher, "  ", false, whole);
  if (!whole) {
    auto cut = text.find('\x1a');
    if (cut != std::string::npos) text.resize(cut);
  }
  return text;
}

bool GLPART::PUTPART(std::string_view series, std::string_view voucher, std::string_view item,
                     std::string_view text) {
  const std::string key = line_key(series, voucher, item);
  std::string rest = stored_form(text);
  if (rest.size() > kNarrationLimit) {
    log_line("GLPART: the narration of " + key + " is " + std::to_string(rest.size()) +
             " characters long, more than the " + std::to_string(kNarrationLimit) + " that can be stored; kept as it was");
    return false;
  }
  util::NotificationPause pause(*this);
  SETORDER(Usual("GP_SR"));
  const std::vector<std::int64_t> rows = rows_of(key);
  if (!lock_rows(*this, rows)) {
    log_line("GLPART: the narration of " + key + " is in use at another station; kept as it was");
    return false;
  }
  int counter = 1;
  for (std::int64_t r : rows) {
    GOTO(r);
    if (rest.empty()) {
      DELETE_();
    } else {
      FIELDPUT(Usual("GPPART"), Usual(rest.substr(0, 40)));
      FIELDPUT(Usual("GPSEQNO"), Usual(seqno(counter++)));
      rest.erase(0, std::min<std::size_t>(40, rest.size()));
    }
    if (!COMMIT()) {
      for (std::int64_t held : rows) UNLOCK(held);
      log_line("GLPART: the narration of " + key + " could not be written");
      return false;
    }
  }
  for (std::int64_t r : rows) UNLOCK(r);
  while (!rest.empty()) {
    if (!APPEND()) {
      log_line("GLPART: a piece of the narration of " + key + " could not be appended");
      return false;
    }
    FIELDPUT(Usual("GPVTSERIES"), Usual(key.substr(0, 3)));
    FIELDPUT(Usual("GPVHNO"), Usual(key.substr(3, 6)));
    FIELDPUT(Usual("GPISNO"), Usual(key.substr(9, 2)));
    FIELDPUT(Usual("GPSEQNO"), Usual(seqno(counter++)));
    FIELDPUT(Usual("GPPART"), Usual(rest.substr(0, 40)));
    if (!COMMITANDUNLOCK()) {
      log_line("GLPART: a piece of the narration of " + key + " could not be written");
      return false;
    }
    rest.erase(0, std::min<std::size_t>(40, rest.size()));
  }
  return true;
}

bool GLPART::CHANGEVOUCHERNO(std::string_view series, std::string_view old_voucher, std::string_view new_voucher) {
  const std::string key = line_key(series, old_voucher, std::string_view());
  util::NotificationPause pause(*this);
  SETORDER(Usual("GP_SR"));
  const std::vector<std::int64_t> rows = rows_of(key);
  if (!lock_rows(*this, rows)) {
    log_line("GLPART: the narrations of voucher " + key + " are in use at another station; not renumbered");
    return false;
  }
  for (std::int64_t r : rows) {
    GOTO(r);
    FIELDPUT(Usual("GPVHNO"), Usual(std::string(new_voucher)));
    COMMIT();
  }
  for (std::int64_t r : rows) UNLOCK(r);
  return true;
}

bool GLPART::DELETEPART(std::string_view series, std::string_view voucher, std::string_view item, bool voucher_too) {
  util::NotificationPause pause(*this);
  SETORDER(Usual("GP_SR"));
  auto delete_rows = [this](const std::vector<std::int64_t>& rows) {
    if (!lock_rows(*this, rows)) return false;
    for (std::int64_t r : rows) {
      GOTO(r);
      DELETE_();
      COMMIT();
    }
    for (std::int64_t r : rows) UNLOCK(r);
    return true;
  };
  const std::string key = line_key(series, voucher, item);
  if (!delete_rows(rows_of(key))) {
    log_line("GLPART: the narration of " + key + " is in use at another station; not deleted");
    return false;
  }
  if (!voucher_too) return true;
  for (std::int64_t r : rows_of(line_key(series, voucher, std::string_view()))) {
    GOTO(r);
    if (padded(text_of(FIELDGET(Usual("GPISNO"))), 2) != "  ") return true;  // another item keeps it
  }
  if (!delete_rows(rows_of(line_key(series, voucher, "  ")))) {
    log_line("GLPART: the common narration of voucher " + line_key(series, voucher, std::string_view()) +
             " is in use at another station; not deleted");
    return false;
  }
  return true;
}

namespace {

// The pieces of a key in an open narration work area, which is put back on
// its record afterwards.
std::string pieces_in(dbf::Table& t, const std::string& key) {
  const std::int64_t where = t.recno();
  std::string text;
  if (t.seek(Usual(key), true)) {
    for (; !t.eof(); t.skip(1)) {
      const std::string k = line_key(text_of(t.field_get("GPVTSERIES")), text_of(t.field_get("GPVHNO")),
                                     text_of(t.field_get("GPISNO")));
      if (k != key) break;
      text += padded(text_of(t.field_get("GPPART")), 40);
    }
  }
  t.go_to(where);
  return text;
}

Usual narration_function(std::span<Usual> args) {
  const Usual& area = rt::arg(args, 0);
  const std::string series = text_of(rt::arg(args, 1));
  const std::string voucher = text_of(rt::arg(args, 2));
  const std::string item = text_of(rt::arg(args, 3));
  if (area.is_object()) {
    if (auto* ledger = dynamic_cast<GRLEDGER*>(area.as_object().get()))
      return Usual(ledger->GETNARRATION(series, voucher, item, true));
    return Usual("");
  }
  auto* table = dynamic_cast<dbf::Table*>(rt::find_alias(Symbol(util::trim(text_of(area)))));
  if (!table || !table->used()) return Usual("");
  std::string text = pieces_in(*table, line_key(series, voucher, item));
  if (text.empty() && padded(item, 2) != "  ") text = pieces_in(*table, line_key(series, voucher, "  "));
  return Usual(text);
}

}  // namespace

void register_narration_function() { rt::register_function("GETNARRATION", 4, 4, narration_function); }

}  // namespace quim::data::accounting
