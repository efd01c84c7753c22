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
#include "maintenance/reposting/packrepost.h"
#include "platform/gui/host.h"
#include "platform/os/files.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using accounting::open_in;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

using Table = data::OpenedTable<data::DBFSERVER>;

long whole(data::DBFSERVER& s, const char* f) { return std::lround(std::trunc(number_at(s, f))); }
bool in_range(Date d, Date from, Date to) { return !(d < from) && !(to < d); }
bool covers(const std::vector<std::string>& series, std::string_view s) {
  return series.empty() || std::find(series.begin(), series.end(), util::trim(s)) != series.end();
}

struct ChallanLine {
  std::int64_t recno = 0;
  std::string series, product, batch;
  long seqno = 0, item = 0;
};

std::string stock_name(data::DBFSERVER& st) {
  return "stock line " + std::to_string(st.RECNO()) + " (" + text_at(st, "STSR") + " " +
         util::trim(text_at(st, "STSERIES")) + "-" + std::to_string(whole(st, "STSEQNO")) + ")";
}
std::string challan_name(data::DBFSERVER& ld) {
  return "challan " + util::trim(text_at(ld, "LDSERIES")) + "-" + std::to_string(whole(ld, "LDSEQNO")) + " item " +
         std::to_string(whole(ld, "LDISEQNO"));
}

// Writes the current row of `t` under its lock; journaled either way.
bool write_row(data::DBFSERVER& t, const std::string& name, RepairLog& log, int& skipped,
               const std::function<void()>& fill, std::string_view what) {
  DocumentLock lock;
  if (!lock.hold(t)) {
    ++skipped;
    log.skipped(name, lock.refusal());
    return false;
  }
  if (!write_held(t, fill)) {
    ++skipped;
    log.skipped(name, "could not be written");
    return false;
  }
  log.changed(name, what);
  return true;
}

}  // namespace

ChallanRepostResult repost_purchase_challans(Date from, Date to, const std::vector<std::string>& series,
                                             RepairLog& log, RunProgress* progress) {
  ChallanRepostResult out;
  Table lines(data::create_table(Symbol("CHLNDTL"), data::unopened()), open_in("LD_NO"));
  Table stock(data::create_table(Symbol("STOCK"), data::unopened()), open_in("ST_NO"));
  Table header(data::create_table(Symbol("CHLNHDR"), data::unopened()), open_in("LH_NO", data::Access::ReadOnly));
  for (Table* t : {&lines, &stock, &header})
    if (!*t) {
      out.stopped = "A table of the run could not be opened. " + t->failure();
      log.refused("", out.stopped);
      return out;
    }
  data::DBFSERVER &ld = *lines, &st = *stock, &lh = *header;
  long asked = 0;
  auto stop = [&] {
    if (progress && progress->quit_requested()) {
      out.quitted = true;
      log.note("stopped by the user");
      return true;
    }
    return false;
  };
  auto add_error = [&](const std::string& e) {
    if (std::find(out.errors.begin(), out.errors.end(), e) == out.errors.end()) out.errors.push_back(e);
  };
  auto delete_stock = [&](std::string_view why) {
    DocumentLock lock;
    const std::string name = stock_name(st);
    if (!lock.hold(st)) {
      ++out.skipped;
      log.skipped(name, lock.refusal());
      return;
    }
    log.changed(name, std::string("deleted: ") + std::string(why));
    st.DELETE_();
    ++out.deleted;
  };

  // The challans' lines in line order, and the stock lines in memory.
  std::map<std::pair<std::string, long>, std::vector<ChallanLine>> challans;
  for (ld.GOTOP(); !ld.EOF_(); ld.SKIP(1))
    if (!ld.DELETED())
      challans[{text_at(ld, "LDSERIES"), whole(ld, "LDSEQNO")}].push_back(
          {ld.RECNO(), text_at(ld, "LDSERIES"), text_at(ld, "LDPDCODE"), text_at(ld, "LDBHNO"), whole(ld, "LDSEQNO"),
           whole(ld, "LDISEQNO")});
  std::vector<std::int64_t> purchase_lines;
  std::set<std::tuple<std::string, long, long>> own_lines;
  for (st.GOTOP(); !st.EOF_(); st.SKIP(1)) {
    if (st.DELETED()) continue;
    if (text_at(st, "STSR") == "P" && whole(st, "STOSEQNO") != 0) purchase_lines.push_back(st.RECNO());
    if (text_at(st, "STSR") == "p") own_lines.emplace(text_at(st, "STSERIES"), whole(st, "STSEQNO"), whole(st, "STOSEQNO"));
  }

  // Each purchase line with the first free line of its challan of the same
  // product and batch.
  std::map<std::int64_t, std::int64_t> pair_of, bill_of;  // stock -> challan line, challan line -> stock
  for (std::int64_t recno : purchase_lines) {
    st.GOTO(recno);
    if (!covers(series, text_at(st, "STOSERIES"))) continue;
    auto c = challans.find({text_at(st, "STOSERIES"), whole(st, "STOSEQNO")});
    const ChallanLine* match = nullptr;
    if (c != challans.end())
      for (const ChallanLine& l : c->second)
        if (!bill_of.count(l.recno) && l.product == text_at(st, "STPDCODE") && l.batch == text_at(st, "STBHNO")) {
          match = &l;
          break;
        }
    if (!match) {
      ++out.unpaired;
      log.note(stock_name(st) + ": no line of its challan to pair with; left as it is");
      add_error("P" + text_at(st, "STSERIES") + zero_filled(whole(st, "STSEQNO")));
      continue;
    }
    pair_of[recno] = match->recno;
    bill_of[match->recno] = recno;
  }

  // Purchase lines restamped and re-dated from their challan line.
  for (const auto& [recno, line] : pair_of) {
    if (stop()) return out;
    if (progress) progress->document("purchase line " + std::to_string(recno), ++asked);
    st.GOTO(recno);
    ld.GOTO(line);
    const long bill = whole(ld, "LDPSEQNO");
    if (bill == 0) continue;
    const std::string bill_series = text_at(ld, "LDPSERIES");
    const Date date = date_at(ld, "LDDATE");
    const bool restamp = whole(st, "STSEQNO") != bill || text_at(st, "STSERIES") != bill_series;
    const bool redate = date_at(st, "STDATE") != date && in_range(date, from, to);
    if (!restamp && !redate) continue;
    if (write_row(st, stock_name(st), log, out.skipped, [&] {
          if (restamp) {
            st.FIELDPUT(Usual("STSEQNO"), Usual(double(bill)));
            st.FIELDPUT(Usual("STSERIES"), Usual(bill_series));
          }
          if (redate) st.FIELDPUT(Usual("STDATE"), Usual(date));
        }, restamp ? "restamped from its challan line" : "re-dated from its challan line")) {
      out.restamped += restamp;
      out.redated += redate;
    }
  }

  // Challan lines of the range get the link of their purchase line back.
  for (const auto& [line, recno] : bill_of) {
    if (stop()) return out;
    ld.GOTO(line);
    if (!in_range(date_at(ld, "LDDATE"), from, to)) continue;
    st.GOTO(recno);
    const long bill = whole(st, "STSEQNO");
    const std::string bill_series = text_at(st, "STSERIES");
    if (whole(ld, "LDPSEQNO") == bill && text_at(ld, "LDPSERIES") == bill_series) continue;
    if (write_row(ld, challan_name(ld), log, out.skipped, [&] {
          ld.FIELDPUT(Usual("LDPSEQNO"), Usual(double(bill)));
          ld.FIELDPUT(Usual("LDPSERIES"), Usual(bill_series));
        }, "linked to its purchase line"))
      ++out.relinked;
  }

  // Unbilled challan lines of the range get their own "p" line.
  for (ld.GOTOP(); !ld.EOF_(); ld.SKIP(1)) {
    if (ld.DELETED() || whole(ld, "LDPSEQNO") != 0 || !in_range(date_at(ld, "LDDATE"), from, to) ||
        !covers(series, text_at(ld, "LDSERIES")))
      continue;
    if (stop()) return out;
    const auto key = std::make_tuple(text_at(ld, "LDSERIES"), whole(ld, "LDSEQNO"), whole(ld, "LDISEQNO"));
    if (own_lines.count(key)) continue;
    DocumentLock lock;
    if (!lock.hold(ld)) {
      ++out.skipped;
      log.skipped(challan_name(ld), lock.refusal());
      continue;
    }
    auto* stock_table = dynamic_cast<data::inventory::STOCK*>(&st);
    if (!st.APPEND() || !stock_table || !stock_table->UPDATEFROMPCHLN(ld, "p")) {
      ++out.skipped;
      log.skipped(challan_name(ld), "its stock line could not be written");
      if (st.RECNO() > 0 && text_at(st, "STSR") != "p") st.DELETE_();
      continue;
    }
    st.UNLOCK();
    own_lines.insert(key);
    ++out.own_lines;
    log.changed(challan_name(ld), "own stock line added");
    if (!util::is_blank(text_at(ld, "LDPSERIES")))
      write_held(ld, [&] {
        ld.FIELDPUT(Usual("LDPSEQNO"), Usual(0.0));
        ld.FIELDPUT(Usual("LDPSERIES"), Usual(" "));
      });
  }

  // The own "p" lines: redundant beside a bill, or orphaned.
  std::vector<std::int64_t> own;
  for (st.GOTOP(); !st.EOF_(); st.SKIP(1))
    if (!st.DELETED() && text_at(st, "STSR") == "p") own.push_back(st.RECNO());
  for (std::int64_t recno : own) {
    st.GOTO(recno);
    if (!in_range(date_at(st, "STDATE"), from, to) || !covers(series, text_at(st, "STSERIES"))) continue;
    if (stop()) return out;
    const std::string s = text_at(st, "STSERIES");
    if (ld.SEEK(Usual(s + zero_filled(whole(st, "STSEQNO")) + zero_filled(whole(st, "STOSEQNO")))) && !ld.DELETED()) {
      if (whole(ld, "LDPSEQNO") != 0) delete_stock("its challan line is billed");
    } else if (lh.SEEK(Usual(s + zero_filled(whole(st, "STSEQNO")))) && !lh.DELETED()) {
      if (!ld.APPEND() || !write_held(ld, [&] {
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
          })) {
        ++out.skipped;
        log.skipped(stock_name(st), "its challan line could not be re-created");
        continue;
      }
      ld.UNLOCK();
      ++out.recreated;
      log.changed(challan_name(ld), "challan line re-created from " + stock_name(st));
    } else {
      delete_stock("neither its challan line nor its challan exists");
    }
  }

  // Everything compared once more; what still disagrees is listed.
  for (const auto& [recno, line] : pair_of) {
    st.GOTO(recno);
    if (st.DELETED() || !in_range(date_at(st, "STDATE"), from, to)) continue;
    ld.GOTO(line);
    const bool ok = whole(ld, "LDSEQNO") == whole(st, "STOSEQNO") && whole(ld, "LDPSEQNO") == whole(st, "STSEQNO") &&
                    text_at(ld, "LDPDCODE") == text_at(st, "STPDCODE") && text_at(ld, "LDBHNO") == text_at(st, "STBHNO") &&
                    number_at(ld, "LDQTY") + std::trunc(number_at(ld, "LDFREEQTY")) ==
                        number_at(st, "STQTYIN") + std::trunc(number_at(st, "STFREEQTY"));
    if (!ok) add_error("P" + text_at(st, "STSERIES") + zero_filled(whole(st, "STSEQNO")));
  }
  for (st.GOTOP(); !st.EOF_(); st.SKIP(1)) {
    if (st.DELETED() || text_at(st, "STSR") != "p" || !in_range(date_at(st, "STDATE"), from, to) ||
        !covers(series, text_at(st, "STSERIES")))
      continue;
    const std::string s = text_at(st, "STSERIES");
    const bool found =
        ld.SEEK(Usual(s + zero_filled(whole(st, "STSEQNO")) + zero_filled(whole(st, "STOSEQNO")))) && !ld.DELETED();
    if (!found || whole(ld, "LDSEQNO") != whole(st, "STSEQNO") || whole(ld, "LDISEQNO") != whole(st, "STOSEQNO"))
      add_error("p" + s + zero_filled(whole(st, "STSEQNO")));
  }
  for (const std::string& e : out.errors) log.note("to check: " + e);
  show_status("");
  return out;
}

// ---------------------------------------------------------------- the task

bool PCHALLANREPOSTING::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  if (owner.is_object())
    if (auto* w = dynamic_cast<gui::Window*>(owner.as_object().get())) set_owner(rt::Ref<gui::Window>(w));
  LDIRECTFLAG = false;
  IDATE = financial_year_start();
  LDATE = financial_year_end();
  begin_window(2, 24);
  if (several_series()) add_series_button();
  add_fixed_text("REPOST", " ");
  return show_window("Repost Purchase Challan");
}

bool PCHALLANREPOSTING::PBOK(const Usual& from, const Usual& to, const Usual& series) {
  take_direct_range(from, to, series);
  return UPDATEPARAM();
}

bool PCHALLANREPOSTING::DISPAERROR(const rt::Array& entries) { return show_entries_to_check(entries); }

bool PCHALLANREPOSTING::run(std::string& why) {
  if (gui::has_host() &&
      !util::ok_cancel_box("Warning!!", "This Process Will take Quiet some Time\r\n\r\nPlease Take Backup before\r\n"
                                        "Running this option\r\n\r\nPress <OK> to Continue\r\nor  <Cancel> TO QUIT")) {
    why.clear();
    last_refusal_ = "cancelled";
    return false;
  }
  show_status("Updating Stock");
  RepairLog log(run_name());
  log.note("from " + IDATE.dtoc() + " to " + LDATE.dtoc());
  RunProgress progress(!LDIRECTFLAG, owner(), "Update P.Challan and Stock Please Wait..");
  result_ = repost_purchase_challans(IDATE, LDATE, chosen_series(), log, &progress);
  progress.close();
  log.close(class_info().name().name(), nullptr, IDATE.dtos() + "-" + LDATE.dtos());
  if (!result_) {
    why = result_.stopped;
    return false;
  }
  AERR = rt::Array{};
  for (const std::string& e : result_.errors) AERR.add(Usual(e));
  if (AERR.size() > 0) DISPAERROR(AERR);
  std::string text = std::string("Completed") + (result_.quitted ? " (stopped by the user)" : "");
  text += "\r\n" + log.counts_text();
  if (result_.skipped > 0 || result_.unpaired > 0) text += "\r\nSee " + log.path();
  tell("Information", text);
  return true;
}

const rt::ClassInfo& PCHALLANREPOSTING::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PCHALLANREPOSTING& { return static_cast<PCHALLANREPOSTING&>(o); };
  static const rt::ClassInfo c = with_task_members(
      rt::ClassInfo("PCHALLANREPOSTING")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PCHALLANREPOSTING>()); })
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
          .method("PBOK",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBOK(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2)));
                  })
          .method("DISPAERROR", [self](rt::Object& o, Args a) {
            return Usual(self(o).DISPAERROR(rt::arg(a, 0).is_array() ? rt::arg(a, 0).as_array() : rt::Array{}));
          }));
  return c;
}

void register_challan_reposting() { rt::register_class(PCHALLANREPOSTING::klass()); }

}  // namespace quim::maintenance::reposting
