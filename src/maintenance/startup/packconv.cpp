#include "maintenance/startup/packconv.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "data/catalog.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/crdrhdr.h"
#include "data/inventory/documents/packing.h"
#include "data/inventory/stock/stock.h"
#include "data/opened_table.h"
#include "data/table_guards.h"
#include "maintenance/repairs/launchers.h"
#include "maintenance/startup/principals.h"
#include "settings/constants.h"
#include "ui/dialogs/param_boxes.h"
#include "util/notelines.h"
#include "platform/runtime/error.h"
#include "util/strings.h"

namespace quim::maintenance::startup {

using rt::Usual;
using data::DBFSERVER;

namespace {

using Recno = std::int64_t;

std::string text(DBFSERVER& t, const char* field) { return rt::text_or_empty(t.FIELDGET(Usual(field))); }
// A one-letter field as stored: a blank letter stays " ", as the keys hold it.
std::string letter(DBFSERVER& t, const char* field) {
  std::string v = text(t, field);
  v.resize(1, ' ');
  return v;
}
Recno number(DBFSERVER& t, const char* field) { return static_cast<Recno>(util::field_number(t.FIELDGET(Usual(field)))); }
rt::Date date(DBFSERVER& t, const char* field) {
  const Usual v = t.FIELDGET(Usual(field));
  return v.is_date() ? v.as_date() : rt::Date();
}
std::string padl6(Recno n) { return util::note_key("", "", n); }

// The records a key holds in the table's controlling order.
std::vector<Recno> records_of(DBFSERVER& t, const std::string& key) {
  std::vector<Recno> out;
  if (!t.SEEK(Usual(key))) return out;
  for (; !t.EOF_(); t.SKIP()) {
    const std::string k = rt::text_or_empty(t.ORDERKEYVAL());
    if (k.compare(0, key.size(), key) != 0) break;
    out.push_back(t.RECNO());
  }
  return out;
}

// The replacement stock code of a note series: the second code of its pair.
std::string replacement_code(const std::string& series) {
  static const std::map<std::string, std::string> pairs = {
      {"o", "r"}, {"m", "M"}, {"c", "w"}, {"s", "d"}, {"a", "b"}};
  auto it = pairs.find(series);
  return it == pairs.end() ? std::string() : it->second;
}

// The note header as the note-amount functions read it.
class HeaderCursor final : public util::NoteHeaderTable {
 public:
  explicit HeaderCursor(DBFSERVER& t) : t_(t) {}
  std::string CHSERIES() override { return letter(t_, "CHSERIES"); }
  std::int64_t CHSEQNO() override { return number(t_, "CHSEQNO"); }
  rt::Date CHDATE() override { return date(t_, "CHDATE"); }
  bool seek(std::string_view key) override { return t_.SEEK(Usual(key)); }
  std::int64_t recno() override { return t_.RECNO(); }
  void go_to(std::int64_t recno) override { t_.GOTO(recno); }

 private:
  DBFSERVER& t_;
};

// The records of one note, locked together before any is written; what is
// still locked at the end of the scope is let go unchanged.
class DocumentLocks {
 public:
  ~DocumentLocks() {
    for (auto& [t, r] : held_) t->UNLOCK(r);
  }
  bool take(DBFSERVER& t, Recno r) {
    for (auto& [h, n] : held_)
      if (h == &t && n == r) return true;
    if (!t.RLOCK(r)) return false;
    held_.emplace_back(&t, r);
    return true;
  }
  // Written and released.
  void done(DBFSERVER& t, Recno r) {
    held_.erase(std::remove(held_.begin(), held_.end(), std::make_pair(&t, r)), held_.end());
  }

 private:
  std::vector<std::pair<DBFSERVER*, Recno>> held_;
};

// One change of a record: its fields and their values.
struct Change {
  DBFSERVER* table;
  Recno recno;
  std::vector<std::pair<const char*, Usual>> fields;
};

struct Conversion {
  DBFSERVER& hdr;
  DBFSERVER& dtl;
  DBFSERVER& stock;
  DBFSERVER& slips;
  PackConversion& result;
  // The highest number of series "o" per sub-series, as handed out so far.
  std::map<std::string, Recno> last_o;
  // Stock lines already given to a line of this run.
  std::set<Recno> claimed_stock;

  Recno next_number(const std::string& ssr) {
    auto it = last_o.find(ssr);
    if (it == last_o.end()) {
      Recno top = 0;
      for (Recno r : records_of(hdr, "o" + ssr)) {
        hdr.GOTO(r);
        top = std::max(top, number(hdr, "CHSEQNO"));
      }
      it = last_o.emplace(ssr, top).first;
    }
    return ++it->second;
  }

  // The first stock line under `key` not yet given to another line.
  std::optional<Recno> stock_line(const std::string& key) {
    stock.SETORDER(Usual("ST_NO"));
    for (Recno r : records_of(stock, key))
      if (!claimed_stock.count(r)) {
        claimed_stock.insert(r);
        return r;
      }
    return std::nullopt;
  }

  std::optional<Recno> slip(const std::string& key) {
    slips.SETORDER(Usual("PH_NO"));
    std::vector<Recno> r = records_of(slips, key);
    if (r.empty()) return std::nullopt;
    return r.front();
  }

  // Locks every record of the changes; false (nothing written) when one
  // could not be locked.
  static bool lock_all(DocumentLocks& locks, const std::vector<Change>& changes) {
    for (const Change& c : changes)
      if (!locks.take(*c.table, c.recno)) return false;
    return true;
  }

  static void write(DocumentLocks& locks, const Change& c, bool keep_lock = false) {
    c.table->GOTO(c.recno);
    for (const auto& [f, v] : c.fields) c.table->FIELDPUT(Usual(f), v);
    if (keep_lock) {
      c.table->COMMIT();
      return;
    }
    c.table->COMMITANDUNLOCK();
    locks.done(*c.table, c.recno);
  }

  // The header's own change is written last: its key fields first, then its
  // amounts over the lines that now carry the new number.
  void finish_header(DocumentLocks& locks, Change header, const std::string& name, const std::string& ssr, Recno n) {
    write(locks, header, true);
    if (util::NoteServices* services = util::note_services()) {
      try {
        HeaderCursor cursor(hdr);
        data::inventory::NoteLineCursor lines(dtl);
        double replacement = 0;
        const double net = util::UPDATECHNETAMT(cursor, lines, "o", n, replacement, ssr, *services);
        hdr.GOTO(header.recno);
        hdr.FIELDPUT(Usual("CHNETAMT"), Usual(net));
        hdr.FIELDPUT(Usual("CHREPLBAL"), Usual(replacement));
      } catch (const rt::RuntimeError& e) {
        // The note is converted; only its amounts keep their old values.
        result.skipped.push_back(name + " was converted, but its amount could not be worked out: " + e.what());
      }
    }
    hdr.GOTO(header.recno);
    hdr.COMMITANDUNLOCK();
    locks.done(hdr, header.recno);
  }

  // Writes a note whose every record could be locked; false (nothing
  // written, the note named) otherwise.
  bool apply(const std::string& name, Change header, const std::vector<Change>& others, const std::string& ssr,
             Recno n, bool amounts) {
    DocumentLocks locks;
    std::vector<Change> all(others);
    all.push_back(header);
    if (!lock_all(locks, all)) {
      result.skipped.push_back(name);
      return false;
    }
    for (const Change& c : others) write(locks, c);
    if (amounts)
      finish_header(locks, std::move(header), name, ssr, n);
    else
      write(locks, header);
    return true;
  }

  std::string header_name(Recno r) {
    hdr.GOTO(r);
    return "Cr/Dr note " + util::trim(text(hdr, "CHSERIES")) + util::trim(text(hdr, "CHSSR")) + " " +
           std::to_string(number(hdr, "CHSEQNO")) + " (record " + std::to_string(r) + ")";
  }

  // Headers of one series, by record number.
  std::vector<Recno> headers_of(const std::string& series) {
    hdr.SETORDER(Usual("CH_NO"));
    return records_of(hdr, series);
  }

  // Phase A: the "k" notes.
  void k_notes() {
    for (Recno h : headers_of("k")) {
      hdr.GOTO(h);
      if (letter(hdr, "CHSERIES") != "k") continue;
      const std::string ssr = letter(hdr, "CHSSR");
      const Recno old_no = number(hdr, "CHSEQNO");
      const rt::Date note_date = date(hdr, "CHDATE");
      const std::string name = header_name(h);
      dtl.SETORDER(Usual("CD_NO"));
      const std::vector<Recno> lines = records_of(dtl, util::note_key("k", ssr, old_no));
      if (lines.empty()) {
        if (apply(name, Change{&hdr, h, {{"CHSERIES", Usual("K")}}}, {}, ssr, 0, false)) ++result.marked;
        continue;
      }
      const Recno n = next_number(ssr);
      std::vector<Change> changes;
      bool replacement = false;
      for (Recno l : lines) {
        dtl.GOTO(l);
        const std::string type = letter(dtl, "CDTYPE");
        const std::string line_no = padl6(number(dtl, "CDSEQNO"));
        if (type == "R") {
          if (auto s = stock_line("k" + ssr + line_no))
            changes.push_back({&stock, *s, {{"STSR", Usual("o")}, {"STSEQNO", Usual(n)}, {"STSERIES", Usual(ssr)}}});
        } else if (type == "M") {
          replacement = true;
          if (auto s = stock_line("l" + ssr + line_no))
            changes.push_back({&stock, *s, {{"STSR", Usual("r")}, {"STSEQNO", Usual(n)}, {"STSERIES", Usual(ssr)}}});
        }
        changes.push_back({&dtl, l,
                           {{"CDSICMSR", Usual(" ")}, {"CDSICMNO", Usual(0)}, {"CDSERIES", Usual("o")},
                            {"CDSSR", Usual(ssr)}, {"CDSEQNO", Usual(n)}}});
      }
      if (auto p = slip(ssr + padl6(old_no)))
        changes.push_back(
            {&slips, *p, {{"PHCRDRSR", Usual("o")}, {"PHCRDRNO", Usual(n)}, {"PHCRDRSSR", Usual(ssr)}}});
      Change header{&hdr, h, {}};
      if (replacement) header.fields.emplace_back("CHREPLDATE", Usual(note_date));
      header.fields.insert(header.fields.end(),
                           {{"CHREFDATE", Usual(note_date)},
                            {"CHREFNO", Usual("Challan No. " + std::to_string(old_no))},
                            {"CHADJ", Usual(true)},
                            {"CHPOSTING", Usual(false)},
                            {"CHSERIES", Usual("o")},
                            {"CHSEQNO", Usual(n)}});
      if (apply(name, std::move(header), changes, ssr, n, true)) ++result.converted;
    }
  }

  // The lines made from a packing slip's challan: (CDPHSSR, CDPHSEQNO) -> lines.
  std::map<std::pair<std::string, Recno>, std::vector<Recno>> challan_lines() {
    std::map<std::pair<std::string, Recno>, std::vector<Recno>> m;
    const Recno last = dtl.LASTREC();
    for (Recno r = 1; r <= last; ++r) {
      if (!dtl.GOTO(r) || dtl.EOF_() || dtl.DELETED()) continue;
      const Recno challan = number(dtl, "CDPHSEQNO");
      if (challan != 0) m[{letter(dtl, "CDPHSSR"), challan}].push_back(r);
    }
    return m;
  }

  // The stock line of a line made from a challan.
  void challan_stock(Recno line, Recno n, const std::string& ssr, std::vector<Change>& changes, bool& replacement) {
    dtl.GOTO(line);
    const std::string type = letter(dtl, "CDTYPE");
    const std::string code = util::GETCDSR(util::trim(text(dtl, "CDSICMSR")));
    const std::string key_tail = letter(dtl, "CDSICMSERI") + padl6(number(dtl, "CDSEQNO"));
    if (type == "R") {
      if (auto s = stock_line(code + key_tail))
        changes.push_back({&stock, *s, {{"STSR", Usual("o")}, {"STSEQNO", Usual(n)}, {"STSERIES", Usual(ssr)}}});
    } else if (type == "M") {
      replacement = true;
      const std::string repl = replacement_code(code);
      if (!repl.empty())
        if (auto s = stock_line(repl + key_tail))
          changes.push_back({&stock, *s, {{"STSR", Usual("r")}, {"STSEQNO", Usual(n)}, {"STSERIES", Usual(ssr)}}});
    }
  }

  struct Kept {
    std::string series, ssr;
    Recno number;
    rt::Date date;
    std::string party;
  };
  std::vector<Kept> kept;

  // Phase B: the notes linked to a challan.
  void linked_notes() {
    std::vector<Recno> linked;
    const Recno last = hdr.LASTREC();
    for (Recno r = 1; r <= last; ++r) {
      if (!hdr.GOTO(r) || hdr.EOF_() || hdr.DELETED()) continue;
      if (number(hdr, "CHPHSEQNO") != 0) linked.push_back(r);
    }
    if (linked.empty()) return;
    auto challans = challan_lines();
    for (Recno h : linked) {
      hdr.GOTO(h);
      const Recno challan = number(hdr, "CHPHSEQNO");
      if (challan == 0) continue;
      const std::string series = letter(hdr, "CHSERIES"), ssr = letter(hdr, "CHSSR"),
                        challan_ssr = letter(hdr, "CHPHSSR");
      const Recno own_no = number(hdr, "CHSEQNO");
      const rt::Date note_date = date(hdr, "CHDATE");
      const std::string name = header_name(h);
      // The note's own lines keep a header of their old number.
      std::vector<Kept> own;
      dtl.SETORDER(Usual("CD_NO"));
      for (Recno l : records_of(dtl, util::note_key(series, ssr, own_no))) {
        dtl.GOTO(l);
        if (number(dtl, "CDPHSEQNO") != 0) continue;
        Kept k{letter(dtl, "CDSERIES"), letter(dtl, "CDSSR"), number(dtl, "CDSEQNO"), date(dtl, "CDDATE"),
               text(dtl, "CDSTOCKIST")};
        own.push_back(std::move(k));
      }
      const Recno n = next_number(ssr);
      std::vector<Change> changes;
      bool replacement = false;
      for (Recno l : challans[{challan_ssr, challan}]) {
        challan_stock(l, n, ssr, changes, replacement);
        changes.push_back({&dtl, l, {{"CDSERIES", Usual("o")}, {"CDSEQNO", Usual(n)}, {"CDPHSEQNO", Usual(0)}}});
      }
      if (auto p = slip(challan_ssr + padl6(challan)))
        changes.push_back({&slips, *p, {{"PHCRDRSR", Usual("o")}, {"PHCRDRNO", Usual(n)}}});
      Change header{&hdr, h, {}};
      if (replacement) header.fields.emplace_back("CHREPLDATE", Usual(note_date));
      header.fields.insert(header.fields.end(),
                           {{"CHREFDATE", Usual(note_date)},
                            {"CHREFNO", Usual("Challan No. " + std::to_string(challan))},
                            {"CHADJ", Usual(true)},
                            {"CHPOSTING", Usual(false)},
                            {"CHSERIES", Usual("o")},
                            {"CHSEQNO", Usual(n)},
                            {"CHPHSEQNO", Usual(0)}});
      if (!apply(name, std::move(header), changes, ssr, n, true)) continue;
      ++result.converted;
      challans.erase({challan_ssr, challan});
      for (Kept& k : own) {
        const bool known = std::any_of(kept.begin(), kept.end(), [&k](const Kept& o) {
          return o.series == k.series && o.number == k.number && o.ssr == k.ssr;
        });
        if (!known) kept.push_back(std::move(k));
      }
    }
  }

  // Phase C: the "K" notes, by the lines made from their packing slip.
  void marked_notes() {
    const std::vector<Recno> notes = headers_of("K");
    if (notes.empty()) return;
    auto challans = challan_lines();
    for (Recno h : notes) {
      hdr.GOTO(h);
      if (letter(hdr, "CHSERIES") != "K") continue;
      const std::string ssr = letter(hdr, "CHSSR");
      const Recno old_no = number(hdr, "CHSEQNO");
      const rt::Date note_date = date(hdr, "CHDATE");
      const std::string name = header_name(h);
      const auto it = challans.find({ssr, old_no});
      if (it == challans.end() || it->second.empty()) {
        if (apply(name, Change{&hdr, h, {{"CHSERIES", Usual("k")}}}, {}, ssr, 0, false)) ++result.unmarked;
        continue;
      }
      const Recno n = next_number(ssr);
      std::vector<Change> changes;
      bool replacement = false;
      std::string line_series;
      for (Recno l : it->second) {
        dtl.GOTO(l);
        line_series = letter(dtl, "CDSERIES");
        challan_stock(l, n, ssr, changes, replacement);
        changes.push_back({&dtl, l, {{"CDSERIES", Usual("o")}, {"CDSEQNO", Usual(n)}}});
      }
      if (auto p = slip(ssr + padl6(old_no)))
        changes.push_back({&slips, *p, {{"PHCRDRSR", Usual("o")}, {"PHCRDRNO", Usual(n)}}});
      Change header{&hdr, h, {}};
      if (replacement) header.fields.emplace_back("CHREPLDATE", Usual(note_date));
      header.fields.insert(header.fields.end(),
                           {{"CHREFDATE", Usual(note_date)},
                            {"CHREFNO", Usual(("Inv.No. " + util::trim(line_series) + padl6(old_no)).substr(0, 20))},
                            {"CHADJ", Usual(true)},
                            {"CHPOSTING", Usual(false)},
                            {"CHSERIES", Usual("o")},
                            {"CHSEQNO", Usual(n)}});
      if (apply(name, std::move(header), changes, ssr, n, true)) {
        ++result.converted;
        challans.erase(it);
      }
    }
  }

  // Phase D: a header for the lines a linked note had of its own.
  void kept_headers() {
    if (kept.empty()) return;
    hdr.SETORDER(Usual("CH_NO"));
    data::FileLock lock(hdr);
    if (!lock.ok()) {
      for (const Kept& k : kept)
        result.skipped.push_back("the header of note " + util::trim(k.series) + util::trim(k.ssr) + " " +
                                 std::to_string(k.number) + " (the note table could not be locked)");
      return;
    }
    for (const Kept& k : kept) {
      if (hdr.SEEK(Usual(util::note_key(k.series, k.ssr, k.number)))) continue;
      if (!hdr.APPEND()) {
        result.skipped.push_back("the header of note " + util::trim(k.series) + util::trim(k.ssr) + " " +
                                 std::to_string(k.number));
        continue;
      }
      hdr.FIELDPUT(Usual("CHSERIES"), Usual(k.series));
      hdr.FIELDPUT(Usual("CHSSR"), Usual(k.ssr));
      hdr.FIELDPUT(Usual("CHSEQNO"), Usual(k.number));
      hdr.FIELDPUT(Usual("CHDATE"), Usual(k.date));
      hdr.FIELDPUT(Usual("CHSTOCKIST"), Usual(k.party));
      hdr.COMMITANDUNLOCK();
      ++result.headers_added;
    }
  }
};

void reindex(const std::vector<std::pair<std::string, std::string>>& entries) {
  rt::Array list;
  for (const auto& [table, code] : entries) list.add(data::catalogue_entry(table, code));
  data::TBFILESYSTEM catalogue{Usual(list)};
  catalogue.RUN(Usual("I"), Usual(list));
}

}  // namespace

PackConversion convert_packing_notes() {
  PackConversion result;
  data::OpenedTable<data::inventory::CRDRHDR> hdr({.order = Usual("CH_NO"), .optional = true, .quiet = true});
  data::OpenedTable<data::inventory::CRDRDTL> dtl({.order = Usual("CD_NO"), .optional = true, .quiet = true});
  data::OpenedTable<data::inventory::STOCK> stock({.order = Usual("ST_NO"), .optional = true, .quiet = true});
  data::OpenedTable<data::inventory::PKHDR> slips({.order = Usual("PH_NO"), .optional = true, .quiet = true});
  if (!hdr || !dtl || !stock || !slips) {
    // A principal without its note or slip tables has nothing to convert;
    // one whose tables are there but cannot be opened is named.
    if ((!hdr && !hdr.missing()) || (!dtl && !dtl.missing()) || (!stock && !stock.missing()) ||
        (!slips && !slips.missing()))
      result.skipped.push_back("the notes of principal " + (settings::has_vxconst() ? settings::vxconst().PCOMP : "1") +
                               " (their tables could not be opened)");
    return result;
  }
  Conversion c{*hdr, *dtl, *stock, *slips, result, {}, {}, {}};
  c.k_notes();
  c.linked_notes();
  c.marked_notes();
  c.kept_headers();
  return result;
}

bool CONVERTPACKINGCRDREXIST(gui::Window& shell) {
  ui::boxes::info(&shell, "Packing Slip Conversion", "All Packing Slip Cr/Dr Note(F5) Entries Converted to Cr/Dr Note");
  PrincipalSwitch principal(false);
  const bool multi = settings::has_sysconst() && settings::sysconst().MULTIPCOMP;
  reindex({{"PCOMPANY", ""}});
  std::vector<std::string> codes = multi ? all_principal_codes() : std::vector<std::string>{principal.saved()};
  std::vector<std::string> skipped;
  for (const std::string& code : codes) {
    if (shell.destroyed()) break;
    if (multi) principal.to(code);
    const std::string prefix = multi ? code : std::string();
    reindex({{"STOCK", prefix}, {"CRDRHDR", prefix}, {"CRDRDTL", prefix}, {"TaxType", prefix}});
    PackConversion r = convert_packing_notes();
    for (std::string& s : r.skipped) skipped.push_back(multi ? "Principal " + code + ": " + s : s);
    const rt::Usual args[] = {Usual(true)};
    repairs::PACKINGREPOST(shell, args);
  }
  if (!skipped.empty()) {
    std::string text = std::to_string(skipped.size()) +
                       " Cr/Dr note(s) were left unchanged because a record was in use:";
    for (const std::string& s : skipped) text += "\r\n" + s;
    text += "\r\nRun \"Convert Packing Slip Cr/Dr Entries\" again when they are free.";
    ui::boxes::error(&shell, text);
  }
  return true;
}

}  // namespace quim::maintenance::startup
