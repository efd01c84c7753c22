#include "maintenance/reposting/packrepost.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/inventory/stock/stock.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {


using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {


long whole(data::DBFSERVER& s, const char* field) { return whole_number(s, field); }

bool converted_kind(std::string_view k) { return k == "C" || k == "S" || k == "A" || k == "O"; }

// One stock line as the run's lookups know it.
struct StockRow {
  std::int64_t recno = 0;
  std::string sr, series, chseries;
  long seqno = 0, oseqno = 0, chseqno = 0;
  Date date;
};

using Key4 = std::tuple<std::string, std::string, long, long>;

// The stock lines of a slip in memory: by challan link (series, entry,
// item), by kind and challan link, and by kind and own document; each key
// finds the line of the lowest record number, as an index would.
struct StockLookups {
  std::vector<StockRow> rows;
  std::map<std::tuple<std::string, long, long>, std::int64_t> by_link;
  std::map<Key4, std::int64_t> by_kind_link;
  std::map<Key4, std::int64_t> by_document;

  void add(const StockRow& r) {
    rows.push_back(r);
    by_link.emplace(std::make_tuple(r.chseries, r.chseqno, r.oseqno), r.recno);
    by_kind_link.emplace(Key4{r.sr, r.chseries, r.chseqno, r.oseqno}, r.recno);
    by_document.emplace(Key4{r.sr, r.series, r.seqno, r.oseqno}, r.recno);
  }
  void forget(std::int64_t recno) {
    std::erase_if(by_link, [&](const auto& e) { return e.second == recno; });
    std::erase_if(by_kind_link, [&](const auto& e) { return e.second == recno; });
    std::erase_if(by_document, [&](const auto& e) { return e.second == recno; });
  }
};

StockRow row_of(data::DBFSERVER& st) {
  StockRow r;
  r.recno = st.RECNO();
  r.sr = text_at(st, "STSR");
  r.series = text_at(st, "STSERIES");
  r.chseries = text_at(st, "STCHSERIES");
  r.seqno = whole(st, "STSEQNO");
  r.oseqno = whole(st, "STOSEQNO");
  r.chseqno = whole(st, "STCHSEQNO");
  r.date = date_at(st, "STDATE");
  return r;
}

std::string packing_key(std::string_view series, long seqno, long item) {
  return std::string(series) + zero_filled(seqno) + zero_filled(item);
}

bool link_complete(data::DBFSERVER& pk) {
  return !util::is_blank(text_at(pk, "PKSTSR")) && !util::is_blank(text_at(pk, "PKSTSERIES")) &&
         whole(pk, "PKSTSEQNO") != 0;
}
bool link_any(data::DBFSERVER& pk) {
  return !util::is_blank(text_at(pk, "PKSTSR")) || !util::is_blank(text_at(pk, "PKSTSERIES")) ||
         whole(pk, "PKSTSEQNO") != 0;
}

std::string item_name(data::DBFSERVER& pk) { return "item " + std::to_string(whole(pk, "PKISEQNO")); }
std::string line_name(const StockRow& r) {
  return "stock line " + std::to_string(r.recno) + " (" + r.sr + " " + util::trim(r.series) + "-" +
         std::to_string(r.seqno) + ")";
}

// Fills a new packing line from the stock line (converted: the challan link
// names the slip, and the link is carried).
void fill_packing(data::DBFSERVER& pk, data::DBFSERVER& st, data::DBFSERVER& header, bool converted) {
  auto copy = [&](const char* to, const char* from) { pk.FIELDPUT(Usual(to), st.FIELDGET(Usual(from))); };
  pk.FIELDPUT(Usual("PKSTOCKIST"), header.FIELDGET(Usual("PHSTOCKIST")));
  copy("PKSERIES", converted ? "STCHSERIES" : "STSERIES");
  copy("PKSEQNO", converted ? "STCHSEQNO" : "STSEQNO");
  copy("PKISEQNO", "STOSEQNO");
  if (converted) {
    copy("PKSTSR", "STSR");
    copy("PKSTSERIES", "STSERIES");
    copy("PKSTSEQNO", "STSEQNO");
  }
  for (auto [to, from] : {std::pair{"PKDATE", "STDATE"}, {"PKPDCODE", "STPDCODE"}, {"PKBHNO", "STBHNO"},
                          {"PKRATE", "STRATE"}, {"PKDISCOUNT", "STDISCOUNT"}, {"PKDISCTPR", "STDISCTPR"},
                          {"PKQTY", "STQTYIN"}, {"PKFREEQTY", "STFREEQTY"}, {"PKSCHBASE", "STSCHBASE"},
                          {"PKSCHFREE", "STSCHFREE"}, {"PKREPLQTY", "STREPLQTY"}, {"PKBOXSIZE", "STBOXSIZE"},
                          {"PKTXSEQNO", "STTXSEQNO"}, {"PKSDISCTYP", "STSDISCTYP"}, {"PKSDISCOUN", "STSDISCOUN"},
                          {"PKLOTDISC", "STLOTDISC"}, {"PKMRP", "STMRP"}, {"PKLOCCODE", "STLOCCODE"}})
    copy(to, from);
  if (settings::has_sysconst()) {
    const auto& sc = settings::sysconst();
    if ((!util::trim(sc.DISCTYPE).empty() && std::string("RW").find(util::trim(sc.DISCTYPE)) != std::string::npos) ||
        sc.EDTDISCTYPE)
      copy("PKDISCTYPE", "STDISCTYPE");
    if (sc.INVREMWIDTH > 0) copy("PKPART", "STPART");
    if (sc.CARGOWIDTH > 0) copy("PKCARGO", "STCARGO");
  }
}

void clear_link(data::DBFSERVER& pk) {
  pk.FIELDPUT(Usual("PKSTSR"), Usual(" "));
  pk.FIELDPUT(Usual("PKSTSEQNO"), Usual(0.0));
  pk.FIELDPUT(Usual("PKSTSERIES"), Usual(" "));
}

// A slip (series, entry number) and the rows that belong to it.
using SlipKey = std::pair<std::string, long>;
struct SlipRows {
  std::vector<std::pair<std::int64_t, Date>> packing;  // its packing lines in slip order, with their dates
  std::vector<StockRow> stock;                         // its own "K" lines and the converted lines naming it
};

// The passes over one slip.
struct SlipPasses {
  data::DBFSERVER &pk, &st, &ph;
  data::inventory::STOCK& stock_table;
  Date from, to;
  PackingRepostResult& out;
  DocumentChange& doc;
  StockLookups look;

  bool in_range(Date d) const { return date_in(d, from, to); }
  bool converted_in_run(const StockRow& r) const {
    return converted_kind(r.sr) && r.chseqno != 0 && !util::is_blank(r.chseries) && in_range(r.date);
  }

  void append_packing(data::DBFSERVER& header, bool converted) {
    const StockRow r = row_of(st);
    doc.append(pk);
    doc.write(pk, [&] { fill_packing(pk, st, header, converted); });
    ++out.recreated;
    doc.journal(item_name(pk), "packing line re-created from " + line_name(r));
  }

  void run(const SlipRows& rows) {
    // Held before the first change: the packing lines of the range and the
    // stock lines that may be rewritten or deleted.
    std::vector<std::int64_t> lines, stock_rows;
    for (const auto& [recno, date] : rows.packing)
      if (in_range(date)) lines.push_back(recno);
    for (const StockRow& r : rows.stock)
      if (r.sr != "K" || in_range(r.date)) stock_rows.push_back(r.recno);
    if (!doc.hold_all(pk, lines) || !doc.hold_all(st, stock_rows)) return;
    for (std::int64_t recno : stock_rows) {
      st.GOTO(recno);
      if (!st.DELETED()) look.add(row_of(st));
    }
    std::erase_if(lines, [&](std::int64_t recno) {
      pk.GOTO(recno);
      return pk.DELETED() || !in_range(date_at(pk, "PKDATE"));
    });
    for (const StockRow& r : rows.stock)
      if (r.sr == "K" && !in_range(r.date)) look.add(r);

    restamp(lines);
    relink(lines);
    own_lines(lines);
    own_lines_left();
    recreate();
    recheck();
  }

  // Converted lines restamped and re-dated from their packing line.
  void restamp(const std::vector<std::int64_t>& lines) {
    for (std::int64_t line : lines) {
      pk.GOTO(line);
      const std::string kind = text_at(pk, "PKSTSR");
      if (!link_any(pk)) continue;
      auto f = look.by_kind_link.find(Key4{kind, text_at(pk, "PKSERIES"), whole(pk, "PKSEQNO"), whole(pk, "PKISEQNO")});
      if (f == look.by_kind_link.end()) continue;
      const std::int64_t recno = f->second;
      st.GOTO(recno);
      const long want_no = whole(pk, "PKSTSEQNO");
      const std::string want_series = text_at(pk, "PKSTSERIES");
      const Date want_date = date_at(pk, "PKDATE");
      // A stock line is restamped only when both its entry number and its
      // series differ from the packing line's link. One that differs in one
      // of them is left as the converted document wrote it: the relinking
      // below then gives the packing line that document's number, so a
      // stale link never moves a document's stock line to another document.
      const bool restamp = whole(st, "STSEQNO") != want_no && text_at(st, "STSERIES") != want_series &&
                           (!util::is_blank(kind) || want_no != 0);
      const bool redate = date_at(st, "STDATE") != want_date;
      if (!restamp && !redate) continue;
      const std::string name = line_name(row_of(st));
      doc.write(st, [&] {
        if (restamp) {
          st.FIELDPUT(Usual("STSEQNO"), Usual(double(want_no)));
          st.FIELDPUT(Usual("STSERIES"), Usual(want_series));
        }
        if (redate) st.FIELDPUT(Usual("STDATE"), Usual(want_date));
      });
      doc.journal(name, restamp ? "restamped from its packing line" : "re-dated from its packing line");
      if (restamp) ++out.restamped;
      if (redate) ++out.redated;
      look.forget(recno);
      look.add(row_of(st));
    }
  }

  // Packing lines get the link of their converted stock line back.
  void relink(const std::vector<std::int64_t>& lines) {
    for (std::int64_t line : lines) {
      pk.GOTO(line);
      auto f = look.by_link.find(std::make_tuple(text_at(pk, "PKSERIES"), whole(pk, "PKSEQNO"), whole(pk, "PKISEQNO")));
      if (f == look.by_link.end()) continue;
      st.GOTO(f->second);
      const StockRow r = row_of(st);
      if (!converted_kind(r.sr)) continue;
      if (text_at(pk, "PKSTSR") == r.sr && whole(pk, "PKSTSEQNO") == r.seqno && text_at(pk, "PKSTSERIES") == r.series)
        continue;
      doc.write(pk, [&] {
        pk.FIELDPUT(Usual("PKSTSR"), Usual(r.sr));
        pk.FIELDPUT(Usual("PKSTSEQNO"), Usual(double(r.seqno)));
        pk.FIELDPUT(Usual("PKSTSERIES"), Usual(r.series));
      });
      doc.journal(item_name(pk), "linked to " + line_name(r));
      ++out.relinked;
    }
  }

  // Open packing lines get their own "K" line; a partial link is cleared.
  void own_lines(const std::vector<std::int64_t>& lines) {
    for (std::int64_t line : lines) {
      pk.GOTO(line);
      if (link_complete(pk)) continue;
      const Key4 key{"K", text_at(pk, "PKSERIES"), whole(pk, "PKSEQNO"), whole(pk, "PKISEQNO")};
      if (!look.by_document.count(key)) {
        doc.append(st);
        doc.write(st, [&] { stock_table.UPDATEFROMPK(pk, "K"); });
        look.add(row_of(st));
        ++out.own_lines;
        doc.journal(item_name(pk), "own stock line added");
      }
      if (link_any(pk)) {
        doc.write(pk, [&] { clear_link(pk); });
        doc.journal(item_name(pk), "partial link cleared");
        ++out.cleared;
      }
    }
  }

  // The own "K" lines: redundant beside a converted line, or orphaned.
  // Every one is looked at, a second own line of the same item as well.
  void own_lines_left() {
    std::vector<std::int64_t> recnos;
    for (const StockRow& r : look.rows)
      if (r.sr == "K") recnos.push_back(r.recno);
    std::sort(recnos.begin(), recnos.end());
    recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
    for (std::int64_t recno : recnos) {
      st.GOTO(recno);
      if (st.DELETED()) continue;
      const StockRow r = row_of(st);
      if (r.sr != "K" || !in_range(r.date)) continue;
      if (pk.SEEK(Usual(packing_key(r.series, r.seqno, r.oseqno))) && !pk.DELETED()) {
        if (link_complete(pk)) remove_stock(r, "its packing line was converted");
      } else if (ph.SEEK(Usual(r.series + zero_filled(r.seqno))) && !ph.DELETED()) {
        st.GOTO(r.recno);
        append_packing(ph, false);
      } else {
        remove_stock(r, "neither its packing line nor its slip exists");
      }
    }
  }

  void remove_stock(const StockRow& r, std::string_view why) {
    st.GOTO(r.recno);
    doc.remove(st, line_name(r), why);
    look.forget(r.recno);
    ++out.deleted;
  }

  // Converted lines whose packing line is missing get it back.
  void recreate() {
    const std::vector<StockRow> rows = look.rows;
    for (const StockRow& r : rows) {
      if (!converted_in_run(r) || static_cast<unsigned char>(r.chseries[0]) >= 128) continue;
      st.GOTO(r.recno);
      if (st.DELETED()) continue;
      if (pk.SEEK(Usual(packing_key(r.chseries, r.chseqno, r.oseqno))) && !pk.DELETED()) continue;
      if (ph.SEEK(Usual(r.chseries + zero_filled(r.chseqno))) && !ph.DELETED()) append_packing(ph, true);
    }
  }

  // Everything compared once more; what still disagrees is listed.
  void recheck() {
    std::vector<std::int64_t> recnos;
    for (const StockRow& r : look.rows) recnos.push_back(r.recno);
    std::sort(recnos.begin(), recnos.end());
    recnos.erase(std::unique(recnos.begin(), recnos.end()), recnos.end());
    for (std::int64_t recno : recnos) {
      st.GOTO(recno);
      if (st.DELETED()) continue;
      const StockRow r = row_of(st);
      if (!in_range(r.date)) continue;
      if (converted_in_run(r)) {
        const bool found = pk.SEEK(Usual(packing_key(r.chseries, r.chseqno, r.oseqno))) && !pk.DELETED();
        const bool ok = found && whole(pk, "PKSEQNO") == r.chseqno && text_at(pk, "PKSERIES") == r.chseries &&
                        whole(pk, "PKISEQNO") == r.oseqno && text_at(pk, "PKSTSR") == r.sr &&
                        whole(pk, "PKSTSEQNO") == r.seqno && text_at(pk, "PKPDCODE") == text_at(st, "STPDCODE") &&
                        text_at(pk, "PKBHNO") == text_at(st, "STBHNO") &&
                        number_at(pk, "PKQTY") + std::trunc(number_at(pk, "PKFREEQTY")) + number_at(pk, "PKREPLQTY") ==
                            number_at(st, "STQTYIN") + std::trunc(number_at(st, "STFREEQTY")) + number_at(st, "STREPLQTY");
        if (!ok) out.add_error(r.sr + r.chseries + zero_filled(r.chseqno));
      } else if (r.sr == "K") {
        const bool found = pk.SEEK(Usual(packing_key(r.series, r.seqno, r.oseqno))) && !pk.DELETED();
        if (found && whole(pk, "PKSEQNO") == r.seqno && text_at(pk, "PKSERIES") == r.series &&
            whole(pk, "PKISEQNO") == r.oseqno) {
          if (link_any(pk)) {
            doc.write(pk, [&] { clear_link(pk); });
            doc.journal(item_name(pk), "link cleared beside its own stock line");
            ++out.cleared;
          }
        } else {
          out.add_error("K" + r.series + zero_filled(r.seqno));
        }
      }
    }
  }
};

}  // namespace

PackingRepostResult repost_packing_slips(Date from, Date to, const std::vector<std::string>& series,
                                         RepairLog& log, RunProgress* progress) {
  PackingRepostResult out;
  SlipRun run(log, progress, out, "PACKING", "PK_NO", "PKHDR", "PH_NO");
  run.guarded([&] {
    data::DBFSERVER &pk = run.lines(), &st = run.stock(), &ph = run.headers();
    // Every slip with the rows naming it: its packing lines, its own "K"
    // lines, and the converted lines whose challan link names it.
    std::map<SlipKey, SlipRows> slips;
    show_status("Reading the stock lines. Please Wait..");
    for (st.GOTOP(); !st.EOF_(); st.SKIP(1)) {
      if (st.DELETED()) continue;
      const StockRow r = row_of(st);
      if (r.sr == "K")
        slips[{r.series, r.seqno}].stock.push_back(r);
      else if (r.chseqno != 0 || !util::is_blank(r.chseries))
        slips[{r.chseries, r.chseqno}].stock.push_back(r);
    }
    for (pk.GOTOP(); !pk.EOF_(); pk.SKIP(1))
      if (!pk.DELETED())
        slips[{text_at(pk, "PKSERIES"), whole(pk, "PKSEQNO")}].packing.emplace_back(pk.RECNO(), date_at(pk, "PKDATE"));

    for (const auto& [key, rows] : slips) {
      if (!series_covered(series, key.first)) continue;
      const bool in_range = std::any_of(rows.packing.begin(), rows.packing.end(),
                                        [&](const auto& l) { return date_in(l.second, from, to); }) ||
                            std::any_of(rows.stock.begin(), rows.stock.end(),
                                        [&](const StockRow& r) { return date_in(r.date, from, to); });
      if (!in_range) continue;
      const std::string name = "slip " + util::trim(key.first) + "-" + std::to_string(key.second);
      if (!run.next(name)) break;
      const DocumentOutcome o = change_whole(log, out, name, [&](DocumentChange& doc) {
        SlipPasses{pk, st, ph, run.stock_table(), from, to, out, doc, {}}.run(rows);
      });
      if (o == DocumentOutcome::Stopped) break;
    }
  });
  return out;
}

// ---------------------------------------------------------------- the task

const SlipRepostResult& PACKINGREPOSTING::repost(RepairLog& log, RunProgress& progress) {
  result_ = repost_packing_slips(IDATE, LDATE, chosen_series(), log, &progress);
  return result_;
}

const rt::ClassInfo& PACKINGREPOSTING::klass() {
  static const rt::ClassInfo c = with_slip_members(
      rt::ClassInfo("PACKINGREPOSTING").factory([] { return rt::Ref<rt::Object>(rt::make_ref<PACKINGREPOSTING>()); }));
  return c;
}

void register_packing_reposting() { rt::register_class(PACKINGREPOSTING::klass()); }

}  // namespace quim::maintenance::reposting
