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
#include "platform/os/files.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/dialogs/paramwindow.h"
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

long whole(data::DBFSERVER& s, const char* field) { return std::lround(std::trunc(number_at(s, field))); }

bool converted_kind(std::string_view k) { return k == "C" || k == "S" || k == "A" || k == "O"; }

bool in_range(Date d, Date from, Date to) { return !(d < from) && !(to < d); }

bool covers(const std::vector<std::string>& series, std::string_view s) {
  if (series.empty()) return true;
  const std::string t = util::trim(s);
  return std::find(series.begin(), series.end(), t) != series.end();
}

// One stock line as the run's lookups know it.
struct StockRow {
  std::int64_t recno = 0;
  std::string sr, series, chseries;
  long seqno = 0, oseqno = 0, chseqno = 0;
  Date date;
};

using Key4 = std::tuple<std::string, std::string, long, long>;

// The stock lines in memory: by challan link (series, entry, item), by kind
// and challan link, and by kind and own document; each key finds the line
// of the lowest record number, as an index would.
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

std::string slip_name(data::DBFSERVER& pk) {
  return "slip " + util::trim(text_at(pk, "PKSERIES")) + "-" + std::to_string(whole(pk, "PKSEQNO")) + " item " +
         std::to_string(whole(pk, "PKISEQNO"));
}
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

// The run's state: the tables, the lookups, the journal and the result.
struct Run {
  data::DBFSERVER &pk, &st, &ph;
  Date from, to;
  const std::vector<std::string>& series;
  RepairLog& log;
  RunProgress* progress;
  PackingRepostResult& out;
  StockLookups look;
  long asked = 0;

  bool stop() {
    if (progress && progress->quit_requested()) {
      out.quitted = true;
      log.note("stopped by the user");
      return true;
    }
    return false;
  }

  // Writes the current packing line under its lock.
  bool write_packing(const std::function<void()>& fill, std::string_view what) {
    DocumentLock lock;
    if (!lock.hold(pk)) {
      ++out.skipped;
      log.skipped(slip_name(pk), lock.refusal());
      return false;
    }
    if (!write_held(pk, fill)) {
      ++out.skipped;
      log.skipped(slip_name(pk), "could not be written");
      return false;
    }
    log.changed(slip_name(pk), what);
    return true;
  }

  bool write_stock(std::int64_t recno, const std::function<void()>& fill, std::string_view what) {
    st.GOTO(recno);
    DocumentLock lock;
    const std::string name = line_name(row_of(st));
    if (!lock.hold(st)) {
      ++out.skipped;
      log.skipped(name, lock.refusal());
      return false;
    }
    if (!write_held(st, fill)) {
      ++out.skipped;
      log.skipped(name, "could not be written");
      return false;
    }
    log.changed(name, what);
    return true;
  }

  bool delete_stock(std::int64_t recno, std::string_view why) {
    st.GOTO(recno);
    const StockRow r = row_of(st);
    DocumentLock lock;
    if (!lock.hold(st)) {
      ++out.skipped;
      log.skipped(line_name(r), lock.refusal());
      return false;
    }
    log.changed(line_name(r), std::string("deleted: ") + std::string(why));
    st.DELETE_();
    look.forget(recno);
    ++out.deleted;
    return true;
  }

  // The packing lines of the range and series, in slip order.
  template <class F>
  bool each_packing(F&& f) {
    for (pk.GOTOP(); !pk.EOF_(); pk.SKIP(1)) {
      if (pk.DELETED() || !in_range(date_at(pk, "PKDATE"), from, to) || !covers(series, text_at(pk, "PKSERIES")))
        continue;
      if (stop()) return false;
      if (progress) progress->document(slip_name(pk), ++asked);
      f();
    }
    return true;
  }

  void append_packing(data::DBFSERVER& header, bool converted) {
    const StockRow r = row_of(st);
    if (!pk.APPEND()) {
      ++out.skipped;
      log.skipped(line_name(r), "no packing line could be added");
      return;
    }
    if (!write_held(pk, [&] { fill_packing(pk, st, header, converted); })) {
      ++out.skipped;
      log.skipped(line_name(r), "the packing line could not be written");
      return;
    }
    pk.UNLOCK();
    ++out.recreated;
    log.changed(slip_name(pk), "packing line re-created from " + line_name(r));
  }

  void add_error(const std::string& e) {
    if (std::find(out.errors.begin(), out.errors.end(), e) == out.errors.end()) out.errors.push_back(e);
  }
};

}  // namespace

std::string packing_error_text(const std::vector<std::string>& entries) {
  std::string t = "Please Check Following Entries\r\n" + std::string(30, '-') + "\r\n";
  for (const std::string& e : entries) t += e + "\r\n";
  return t;
}

PackingRepostResult repost_packing_slips(Date from, Date to, const std::vector<std::string>& series,
                                         RepairLog& log, RunProgress* progress) {
  PackingRepostResult out;
  Table packing(data::create_table(Symbol("PACKING"), data::unopened()), open_in("PK_NO"));
  Table stock(data::create_table(Symbol("STOCK"), data::unopened()), open_in("ST_NO"));
  Table header(data::create_table(Symbol("PKHDR"), data::unopened()), open_in("PH_NO", data::Access::ReadOnly));
  for (Table* t : {&packing, &stock, &header})
    if (!*t) {
      out.stopped = "A table of the run could not be opened. " + t->failure();
      log.refused("", out.stopped);
      return out;
    }
  data::DBFSERVER &pk = *packing, &st = *stock, &ph = *header;
  Run run{pk, st, ph, from, to, series, log, progress, out, {}};
  show_status("Reading the stock lines. Please Wait..");
  for (st.GOTOP(); !st.EOF_(); st.SKIP(1))
    if (!st.DELETED()) run.look.add(row_of(st));

  // Converted lines restamped and re-dated from their packing line.
  bool going = run.each_packing([&] {
    const std::string kind = text_at(pk, "PKSTSR");
    if (!link_any(pk)) return;
    auto f = run.look.by_kind_link.find(
        Key4{kind, text_at(pk, "PKSERIES"), whole(pk, "PKSEQNO"), whole(pk, "PKISEQNO")});
    if (f == run.look.by_kind_link.end()) return;
    st.GOTO(f->second);
    const long want_no = whole(pk, "PKSTSEQNO");
    const std::string want_series = text_at(pk, "PKSTSERIES");
    const Date want_date = date_at(pk, "PKDATE");
    const bool restamp = (whole(st, "STSEQNO") != want_no || text_at(st, "STSERIES") != want_series) &&
                         (!util::is_blank(kind) || want_no != 0);
    const bool redate = date_at(st, "STDATE") != want_date;
    if (!restamp && !redate) return;
    if (run.write_stock(f->second, [&] {
          if (restamp) {
            st.FIELDPUT(Usual("STSEQNO"), Usual(double(want_no)));
            st.FIELDPUT(Usual("STSERIES"), Usual(want_series));
          }
          if (redate) st.FIELDPUT(Usual("STDATE"), Usual(want_date));
        }, restamp ? "restamped from its packing line" : "re-dated from its packing line")) {
      if (restamp) ++out.restamped;
      if (redate) ++out.redated;
      st.GOTO(f->second);
      run.look.forget(f->second);
      run.look.add(row_of(st));
    }
  });

  // Packing lines get the link of their converted stock line back.
  going = going && run.each_packing([&] {
    auto f = run.look.by_link.find(std::make_tuple(text_at(pk, "PKSERIES"), whole(pk, "PKSEQNO"), whole(pk, "PKISEQNO")));
    if (f == run.look.by_link.end()) return;
    st.GOTO(f->second);
    const StockRow r = row_of(st);
    if (!converted_kind(r.sr)) return;
    if (text_at(pk, "PKSTSR") == r.sr && whole(pk, "PKSTSEQNO") == r.seqno && text_at(pk, "PKSTSERIES") == r.series)
      return;
    if (run.write_packing([&] {
          pk.FIELDPUT(Usual("PKSTSR"), Usual(r.sr));
          pk.FIELDPUT(Usual("PKSTSEQNO"), Usual(double(r.seqno)));
          pk.FIELDPUT(Usual("PKSTSERIES"), Usual(r.series));
        }, "linked to " + line_name(r)))
      ++out.relinked;
  });

  // Open packing lines get their own "K" line; a partial link is cleared.
  going = going && run.each_packing([&] {
    if (link_complete(pk)) return;
    const Key4 key{"K", text_at(pk, "PKSERIES"), whole(pk, "PKSEQNO"), whole(pk, "PKISEQNO")};
    if (!run.look.by_document.count(key)) {
      DocumentLock lock;
      if (!lock.hold(pk)) {
        ++out.skipped;
        log.skipped(slip_name(pk), lock.refusal());
        return;
      }
      if (!st.APPEND()) {
        ++out.skipped;
        log.skipped(slip_name(pk), "no stock line could be added");
        return;
      }
      auto* stock_table = dynamic_cast<data::inventory::STOCK*>(&st);
      if (!stock_table || !stock_table->UPDATEFROMPK(pk, "K")) {
        ++out.skipped;
        log.skipped(slip_name(pk), "its stock line could not be written");
        st.DELETE_();
        st.UNLOCK();
        return;
      }
      st.UNLOCK();
      run.look.add(row_of(st));
      ++out.own_lines;
      log.changed(slip_name(pk), "own stock line added");
    }
    if (link_any(pk) && run.write_packing([&] {
          pk.FIELDPUT(Usual("PKSTSR"), Usual(" "));
          pk.FIELDPUT(Usual("PKSTSEQNO"), Usual(0.0));
          pk.FIELDPUT(Usual("PKSTSERIES"), Usual(" "));
        }, "partial link cleared"))
      ++out.cleared;
  });

  // The own "K" lines: redundant beside a converted line, or orphaned.
  if (going) {
    std::vector<StockRow> own;
    for (const auto& [key, recno] : run.look.by_document)
      if (std::get<0>(key) == "K") {
        st.GOTO(recno);
        own.push_back(row_of(st));
      }
    for (const StockRow& r : own) {
      if (!in_range(r.date, from, to) || !covers(series, r.series)) continue;
      if (run.stop()) {
        going = false;
        break;
      }
      if (progress) progress->document(line_name(r), ++run.asked);
      if (pk.SEEK(Usual(packing_key(r.series, r.seqno, r.oseqno))) && !pk.DELETED()) {
        if (link_complete(pk)) run.delete_stock(r.recno, "its packing line was converted");
      } else if (ph.SEEK(Usual(r.series + zero_filled(r.seqno))) && !ph.DELETED()) {
        st.GOTO(r.recno);
        run.append_packing(ph, false);
      } else {
        run.delete_stock(r.recno, "neither its packing line nor its slip exists");
      }
    }
  }

  // Converted lines whose packing line is missing get it back.
  auto converted_in_run = [&](const StockRow& r) {
    return converted_kind(r.sr) && r.chseqno != 0 && !util::is_blank(r.chseries) && in_range(r.date, from, to) &&
           covers(series, r.chseries);
  };
  if (going) {
    const std::vector<StockRow> rows = run.look.rows;
    for (const StockRow& r : rows) {
      if (!converted_in_run(r) || static_cast<unsigned char>(r.chseries[0]) >= 128) continue;
      if (run.stop()) {
        going = false;
        break;
      }
      st.GOTO(r.recno);
      if (st.DELETED()) continue;
      if (pk.SEEK(Usual(packing_key(r.chseries, r.chseqno, r.oseqno))) && !pk.DELETED()) continue;
      if (ph.SEEK(Usual(r.chseries + zero_filled(r.chseqno))) && !ph.DELETED()) run.append_packing(ph, true);
    }
  }

  // Everything compared once more; what still disagrees is listed.
  if (going) {
    for (st.GOTOP(); !st.EOF_(); st.SKIP(1)) {
      if (st.DELETED()) continue;
      const StockRow r = row_of(st);
      if (!in_range(r.date, from, to)) continue;
      if (converted_in_run(r)) {
        const bool found = pk.SEEK(Usual(packing_key(r.chseries, r.chseqno, r.oseqno))) && !pk.DELETED();
        const bool ok = found && whole(pk, "PKSEQNO") == r.chseqno && text_at(pk, "PKSERIES") == r.chseries &&
                        whole(pk, "PKISEQNO") == r.oseqno && text_at(pk, "PKSTSR") == r.sr &&
                        whole(pk, "PKSTSEQNO") == r.seqno && text_at(pk, "PKPDCODE") == text_at(st, "STPDCODE") &&
                        text_at(pk, "PKBHNO") == text_at(st, "STBHNO") &&
                        number_at(pk, "PKQTY") + std::trunc(number_at(pk, "PKFREEQTY")) + number_at(pk, "PKREPLQTY") ==
                            number_at(st, "STQTYIN") + std::trunc(number_at(st, "STFREEQTY")) + number_at(st, "STREPLQTY");
        if (!ok) run.add_error(r.sr + r.chseries + zero_filled(r.chseqno));
      } else if (r.sr == "K" && covers(series, r.series)) {
        const bool found = pk.SEEK(Usual(packing_key(r.series, r.seqno, r.oseqno))) && !pk.DELETED();
        if (found && whole(pk, "PKSEQNO") == r.seqno && text_at(pk, "PKSERIES") == r.series &&
            whole(pk, "PKISEQNO") == r.oseqno) {
          if (link_any(pk) && run.write_packing([&] {
                pk.FIELDPUT(Usual("PKSTSR"), Usual(" "));
                pk.FIELDPUT(Usual("PKSTSEQNO"), Usual(0.0));
                pk.FIELDPUT(Usual("PKSTSERIES"), Usual(" "));
              }, "link cleared beside its own stock line"))
            ++out.cleared;
        } else {
          run.add_error("K" + r.series + zero_filled(r.seqno));
        }
      }
    }
  }
  for (const std::string& e : out.errors) log.note("to check: " + e);
  show_status("");
  return out;
}

// ---------------------------------------------------------------- the task

bool PACKINGREPOSTING::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  if (owner.is_object())
    if (auto* w = dynamic_cast<gui::Window*>(owner.as_object().get())) set_owner(rt::Ref<gui::Window>(w));
  LDIRECTFLAG = false;
  IDATE = financial_year_start();
  LDATE = financial_year_end();
  begin_window(2, 24);
  if (several_series()) add_series_button();
  add_fixed_text("REPOST", " ");
  return show_window("Repost Packing Slip");
}

bool PACKINGREPOSTING::PBOK(const Usual& from, const Usual& to, const Usual& series) {
  take_direct_range(from, to, series);
  return UPDATEPARAM();
}

bool show_entries_to_check(const rt::Array& entries) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].is_string()) list.push_back(entries[i].str());
  const std::string path = util::DEFAULTDIR("ChkPkST.PRN");
  if (os::write_file_atomic(os::native_path(path), packing_error_text(list)) != 0) {
    if (gui::has_host()) util::error_box("The list of entries to check could not be written to " + path);
    return false;
  }
  if (gui::has_host()) util::NOTEPADDISPLAY(path);
  return true;
}

bool PACKINGREPOSTING::DISPAERROR(const rt::Array& entries) { return show_entries_to_check(entries); }

bool PACKINGREPOSTING::run(std::string& why) {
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
  RunProgress progress(!LDIRECTFLAG, owner(), "Update Packing and Stock Please Wait..");
  result_ = repost_packing_slips(IDATE, LDATE, chosen_series(), log, &progress);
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
  if (result_.skipped > 0) text += "\r\nSee " + log.path();
  tell("Information", text);
  return true;
}

const rt::ClassInfo& PACKINGREPOSTING::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> PACKINGREPOSTING& { return static_cast<PACKINGREPOSTING&>(o); };
  static const rt::ClassInfo c = with_task_members(
      rt::ClassInfo("PACKINGREPOSTING")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PACKINGREPOSTING>()); })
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

void register_packing_reposting() { rt::register_class(PACKINGREPOSTING::klass()); }

}  // namespace quim::maintenance::reposting
