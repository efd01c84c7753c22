#include "maintenance/reposting/chlnrepost.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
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


long whole(data::DBFSERVER& s, const char* f) { return whole_number(s, f); }

struct ChallanLine {
  std::int64_t recno = 0;
  std::string series, product, batch;
  long seqno = 0, item = 0;
  Date date;
};

std::string stock_name(data::DBFSERVER& st) {
  return "stock line " + std::to_string(st.RECNO()) + " (" + text_at(st, "STSR") + " " +
         util::trim(text_at(st, "STSERIES")) + "-" + std::to_string(whole(st, "STSEQNO")) + ")";
}
std::string item_name(data::DBFSERVER& ld) { return "item " + std::to_string(whole(ld, "LDISEQNO")); }

// A challan (series, entry number) and the rows that belong to it.
using ChallanKey = std::pair<std::string, long>;
struct ChallanRows {
  std::vector<ChallanLine> lines;  // in challan line order
  std::map<std::int64_t, std::int64_t> pair_of, bill_of;  // purchase line -> challan line, and back
  std::vector<std::pair<std::int64_t, Date>> own;          // its own "p" lines, with their dates
};

// The passes over one challan.
struct ChallanPasses {
  data::DBFSERVER &ld, &st, &lh;
  data::inventory::STOCK& stock_table;
  Date from, to;
  std::set<std::tuple<std::string, long, long>>& own_lines;
  ChallanRepostResult& out;
  DocumentChange& doc;

  bool in_range(Date d) const { return date_in(d, from, to); }

  void run(const ChallanRows& rows) {
    // Held before the first change: the purchase lines paired with the
    // challan, its lines of the range and its own lines of the range.
    std::vector<std::int64_t> purchase, lines, own;
    for (const auto& [recno, line] : rows.pair_of) purchase.push_back(recno);
    for (const ChallanLine& l : rows.lines)
      if (in_range(l.date)) lines.push_back(l.recno);
    for (const auto& [recno, date] : rows.own)
      if (in_range(date)) own.push_back(recno);
    if (!doc.hold_all(st, purchase) || !doc.hold_all(ld, lines) || !doc.hold_all(st, own)) return;

    restamp(rows);
    relink(rows);
    add_own_lines(rows, own);
    own_lines_left(own);
    recheck(rows, own);
  }

  // Purchase lines restamped and re-dated from their challan line.
  void restamp(const ChallanRows& rows) {
    for (const auto& [recno, line] : rows.pair_of) {
      st.GOTO(recno);
      ld.GOTO(line);
      const long bill = whole(ld, "LDPSEQNO");
      if (bill == 0) continue;
      const std::string bill_series = text_at(ld, "LDPSERIES");
      const Date date = date_at(ld, "LDDATE");
      const bool restamp = whole(st, "STSEQNO") != bill || text_at(st, "STSERIES") != bill_series;
      const bool redate = date_at(st, "STDATE") != date && in_range(date);
      if (!restamp && !redate) continue;
      const std::string name = stock_name(st);
      doc.write(st, [&] {
        if (restamp) {
          st.FIELDPUT(Usual("STSEQNO"), Usual(double(bill)));
          st.FIELDPUT(Usual("STSERIES"), Usual(bill_series));
        }
        if (redate) st.FIELDPUT(Usual("STDATE"), Usual(date));
      });
      doc.journal(name, restamp ? "restamped from its challan line" : "re-dated from its challan line");
      out.restamped += restamp;
      out.redated += redate;
    }
  }

  // Challan lines of the range get the link of their purchase line back.
  void relink(const ChallanRows& rows) {
    for (const auto& [line, recno] : rows.bill_of) {
      ld.GOTO(line);
      if (!in_range(date_at(ld, "LDDATE"))) continue;
      st.GOTO(recno);
      const long bill = whole(st, "STSEQNO");
      const std::string bill_series = text_at(st, "STSERIES");
      if (whole(ld, "LDPSEQNO") == bill && text_at(ld, "LDPSERIES") == bill_series) continue;
      doc.write(ld, [&] {
        ld.FIELDPUT(Usual("LDPSEQNO"), Usual(double(bill)));
        ld.FIELDPUT(Usual("LDPSERIES"), Usual(bill_series));
      });
      doc.journal(item_name(ld), "linked to its purchase line");
      ++out.relinked;
    }
  }

  // Unbilled challan lines of the range get their own "p" line.
  void add_own_lines(const ChallanRows& rows, std::vector<std::int64_t>& own) {
    for (const ChallanLine& l : rows.lines) {
      ld.GOTO(l.recno);
      if (ld.DELETED() || whole(ld, "LDPSEQNO") != 0 || !in_range(date_at(ld, "LDDATE"))) continue;
      const auto key = std::make_tuple(text_at(ld, "LDSERIES"), whole(ld, "LDSEQNO"), whole(ld, "LDISEQNO"));
      if (own_lines.count(key)) continue;
      // The stray bill series goes first: a run cut short between the two
      // leaves a line the next run gives its own line.
      if (!util::is_blank(text_at(ld, "LDPSERIES"))) {
        doc.write(ld, [&] {
          ld.FIELDPUT(Usual("LDPSEQNO"), Usual(0.0));
          ld.FIELDPUT(Usual("LDPSERIES"), Usual(" "));
        });
        doc.journal(item_name(ld), "bill link blanked");
      }
      doc.append(st);
      doc.write(st, [&] { stock_table.UPDATEFROMPCHLN(ld, "p"); });
      own.push_back(st.RECNO());
      own_lines.insert(key);
      ++out.own_lines;
      doc.journal(item_name(ld), "own stock line added");
    }
  }

  // The own "p" lines: redundant beside a bill, or orphaned.
  void own_lines_left(const std::vector<std::int64_t>& own) {
    for (std::int64_t recno : own) {
      st.GOTO(recno);
      if (st.DELETED() || !in_range(date_at(st, "STDATE"))) continue;
      const std::string s = text_at(st, "STSERIES");
      if (ld.SEEK(Usual(s + zero_filled(whole(st, "STSEQNO")) + zero_filled(whole(st, "STOSEQNO")))) && !ld.DELETED()) {
        if (whole(ld, "LDPSEQNO") != 0) remove_stock("its challan line is billed");
      } else if (lh.SEEK(Usual(s + zero_filled(whole(st, "STSEQNO")))) && !lh.DELETED()) {
        const std::string from_line = stock_name(st);
        doc.append(ld);
        doc.write(ld, [&] {
          auto copy = [&](const char* to, const char* from) { ld.FIELDPUT(Usual(to), st.FIELDGET(Usual(from))); };
          ld.FIELDPUT(Usual("LDSPCODE"), lh.FIELDGET(Usual("LHSPCD")));
          for (auto [to, from] : {std::pair{"LDSERIES", "STSERIES"}, {"LDSEQNO", "STSEQNO"}, {"LDISEQNO", "STOSEQNO"},
                                  {"LDDATE", "STDATE"}, {"LDPDCODE", "STPDCODE"}, {"LDBHNO", "STBHNO"},
                                  {"LDQTY", "STQTYIN"}, {"LDFREEQTY", "STFREEQTY"}, {"LDSCHBASE", "STSCHBASE"},
                                  {"LDSCHFREE", "STSCHFREE"}, {"LDBOXSIZE", "STBOXSIZE"}, {"LDMRP", "STMRP"},
                                  {"LDLOCCODE", "STLOCCODE"}})
            copy(to, from);
          if (settings::has_sysconst() && settings::sysconst().INVREMWIDTH > 0) copy("LDPART", "STPART");
          if (settings::has_sysconst() && settings::sysconst().CARGOWIDTH > 0) copy("LDCARGO", "STCARGO");
        });
        ++out.recreated;
        doc.journal(item_name(ld), "challan line re-created from " + from_line);
      } else {
        remove_stock("neither its challan line nor its challan exists");
      }
    }
  }

  void remove_stock(std::string_view why) {
    doc.remove(st, stock_name(st), why);
    ++out.deleted;
  }

  // Everything compared once more; what still disagrees is listed.
  void recheck(const ChallanRows& rows, const std::vector<std::int64_t>& own) {
    for (const auto& [recno, line] : rows.pair_of) {
      st.GOTO(recno);
      if (st.DELETED() || !in_range(date_at(st, "STDATE"))) continue;
      ld.GOTO(line);
      const bool ok = whole(ld, "LDSEQNO") == whole(st, "STOSEQNO") && whole(ld, "LDPSEQNO") == whole(st, "STSEQNO") &&
                      text_at(ld, "LDPDCODE") == text_at(st, "STPDCODE") &&
                      text_at(ld, "LDBHNO") == text_at(st, "STBHNO") &&
                      number_at(ld, "LDQTY") + std::trunc(number_at(ld, "LDFREEQTY")) ==
                          number_at(st, "STQTYIN") + std::trunc(number_at(st, "STFREEQTY"));
      if (!ok) out.add_error("P" + text_at(st, "STSERIES") + zero_filled(whole(st, "STSEQNO")));
    }
    for (std::int64_t recno : own) {
      st.GOTO(recno);
      if (st.DELETED() || !in_range(date_at(st, "STDATE"))) continue;
      const std::string s = text_at(st, "STSERIES");
      const bool found =
          ld.SEEK(Usual(s + zero_filled(whole(st, "STSEQNO")) + zero_filled(whole(st, "STOSEQNO")))) && !ld.DELETED();
      if (!found || whole(ld, "LDSEQNO") != whole(st, "STSEQNO") || whole(ld, "LDISEQNO") != whole(st, "STOSEQNO"))
        out.add_error("p" + s + zero_filled(whole(st, "STSEQNO")));
    }
  }
};

}  // namespace

ChallanRepostResult repost_purchase_challans(Date from, Date to, const std::vector<std::string>& series,
                                             RepairLog& log, RunProgress* progress) {
  ChallanRepostResult out;
  SlipRun run(log, progress, out, "CHLNDTL", "LD_NO", "CHLNHDR", "LH_NO");
  run.guarded([&] {
    data::DBFSERVER &ld = run.lines(), &st = run.stock(), &lh = run.headers();
    // The challans' lines in line order, and the stock lines in memory.
    std::map<ChallanKey, ChallanRows> challans;
    for (ld.GOTOP(); !ld.EOF_(); ld.SKIP(1))
      if (!ld.DELETED())
        challans[{text_at(ld, "LDSERIES"), whole(ld, "LDSEQNO")}].lines.push_back(
            {ld.RECNO(), text_at(ld, "LDSERIES"), text_at(ld, "LDPDCODE"), text_at(ld, "LDBHNO"),
             whole(ld, "LDSEQNO"), whole(ld, "LDISEQNO"), date_at(ld, "LDDATE")});
    std::vector<std::int64_t> purchase_lines;
    std::set<std::tuple<std::string, long, long>> own_lines;
    for (st.GOTOP(); !st.EOF_(); st.SKIP(1)) {
      if (st.DELETED()) continue;
      if (text_at(st, "STSR") == "P" && whole(st, "STOSEQNO") != 0) purchase_lines.push_back(st.RECNO());
      if (text_at(st, "STSR") == "p") {
        own_lines.emplace(text_at(st, "STSERIES"), whole(st, "STSEQNO"), whole(st, "STOSEQNO"));
        challans[{text_at(st, "STSERIES"), whole(st, "STSEQNO")}].own.emplace_back(st.RECNO(), date_at(st, "STDATE"));
      }
    }

    // Each purchase line with the first free line of its challan of the
    // same product and batch.
    for (std::int64_t recno : purchase_lines) {
      st.GOTO(recno);
      if (!series_covered(series, text_at(st, "STOSERIES"))) continue;
      auto c = challans.find({text_at(st, "STOSERIES"), whole(st, "STOSEQNO")});
      const ChallanLine* match = nullptr;
      if (c != challans.end())
        for (const ChallanLine& l : c->second.lines)
          if (!c->second.bill_of.count(l.recno) && l.product == text_at(st, "STPDCODE") &&
              l.batch == text_at(st, "STBHNO")) {
            match = &l;
            break;
          }
      if (!match) {
        ++out.unpaired;
        log.note(stock_name(st) + ": no line of its challan to pair with; left as it is");
        out.add_error("P" + text_at(st, "STSERIES") + zero_filled(whole(st, "STSEQNO")));
        continue;
      }
      c->second.pair_of[recno] = match->recno;
      c->second.bill_of[match->recno] = recno;
    }

    for (const auto& [key, rows] : challans) {
      if (!series_covered(series, key.first)) continue;
      const bool to_do = !rows.pair_of.empty() ||
                         std::any_of(rows.lines.begin(), rows.lines.end(),
                                     [&](const ChallanLine& l) { return date_in(l.date, from, to); }) ||
                         std::any_of(rows.own.begin(), rows.own.end(),
                                     [&](const auto& o) { return date_in(o.second, from, to); });
      if (!to_do) continue;
      const std::string name = "challan " + util::trim(key.first) + "-" + std::to_string(key.second);
      if (!run.next(name)) break;
      const DocumentOutcome o = change_whole(log, out, name, [&](DocumentChange& doc) {
        ChallanPasses{ld, st, lh, run.stock_table(), from, to, own_lines, out, doc}.run(rows);
      });
      if (o == DocumentOutcome::Stopped) break;
    }
  });
  return out;
}

// ---------------------------------------------------------------- the task

const SlipRepostResult& PCHALLANREPOSTING::repost(RepairLog& log, RunProgress& progress) {
  result_ = repost_purchase_challans(IDATE, LDATE, chosen_series(), log, &progress);
  return result_;
}

const rt::ClassInfo& PCHALLANREPOSTING::klass() {
  static const rt::ClassInfo c = with_slip_members(
      rt::ClassInfo("PCHALLANREPOSTING").factory([] { return rt::Ref<rt::Object>(rt::make_ref<PCHALLANREPOSTING>()); }));
  return c;
}

void register_challan_reposting() { rt::register_class(PCHALLANREPOSTING::klass()); }

}  // namespace quim::maintenance::reposting
