#include "accounting/vouchers/renumbering.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "accounting/billlinks.h"
#include "accounting/postingtools.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/opened_table.h"
#include "data/plaintable.h"
#include "util/paths.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

using data::DBFSERVER;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

Posted fail(std::string why) { return Posted::failed(std::move(why)); }

void tell(const RenumberProgress& p, int step, int steps, const std::string& message) {
  if (p) p(step, steps, message);
}

rt::Ref<DBFSERVER> declared(const char* name) { return data::create_table(Symbol(name), data::unopened()); }

// A table read for a check: shared, read-only, quiet; a missing file is
// an empty table.
struct ReadTable {
  data::OpenedTable<DBFSERVER> t;
  ReadTable(const char* name, const char* order)
      : t(declared(name), [order] {
          data::OpenAs how = open_in(order, data::Access::ReadOnly, true);
          how.quiet = true;
          return how;
        }()) {}
};

// Where a table keeps the number of a voucher: its series and number
// fields (a link row has two such pairs).
struct NumberField {
  const char* series;
  const char* number;
};
struct Target {
  const char* table;
  std::vector<NumberField> fields;
  bool link_copies = false;  // GLLINK: the packed pieces name linked vouchers too
};
const std::vector<Target>& targets() {
  static const std::vector<Target> t = {
      {"VHEADER", {{"VHVTSERIES", "VHNO"}}},
      {"GRLEDGER", {{"GLVTSERIES", "GLVHNO"}}},
      {"GLPART", {{"GPVTSERIES", "GPVHNO"}}},
      {"LINK", {{"LINKGLSR", "LINKGLVN"}, {"LINKEDGLSR", "LINKEDGLVN"}}},
      {"GLLINK", {{"GLVHSR", "GLVHNO"}}, true},
      {"PDCHDR", {{"PDCGLVTSR", "PDCGLVHNO"}}},
      {"PDCDTL", {{"PD2BILLSR", "PD2GLVHNO"}}},
      {"CHQISSUE", {{"CHQVHSR", "CHQVHNO"}}},
      {"TDSDTL", {{"TDSVHVTSR", "TDSVHNO"}}},
  };
  return t;
}

// The tables of one run, each held for this station alone (promise 2).
class HeldTables {
 public:
  // Opens every table named, exclusively; a missing file is an empty
  // table. Empty, or the reason one could not be had.
  std::string hold(const std::vector<std::string>& names) {
    for (const std::string& n : names) {
      if (tables_.count(n)) continue;
      data::OpenAs how = open_in("", data::Access::Exclusive, true);
      how.order = Usual(0L);
      how.quiet = true;
      const auto it = tables_.try_emplace(n, declared(n.c_str()), how).first;
      const data::OpenedTable<DBFSERVER>& t = it->second;
      if (!t && !t.missing()) {
        const std::string file = t.get() ? rt::upper_ascii(t.get()->CNAMEWITHOUTEXT()) : n;
        tables_.erase(it);
        return "The table " + file + ".DBF is in use at another station or in another window. Close it there and "
               "try again; nothing was changed.";
      }
    }
    return {};
  }
  // The open table; null when its file is missing.
  DBFSERVER* get(const std::string& name) const {
    auto it = tables_.find(name);
    return it != tables_.end() && it->second ? it->second.get() : nullptr;
  }

 private:
  std::map<std::string, data::OpenedTable<DBFSERVER>> tables_;
};

std::vector<std::string> target_names() {
  std::vector<std::string> v;
  for (const Target& t : targets()) v.push_back(t.table);
  return v;
}

std::string record_of(DBFSERVER& s) { return rt::upper_ascii(s.CNAMEWITHOUTEXT()) + ".DBF record " + std::to_string(s.RECNO()); }

// Writes the current row through `fill`. The tables of a run are held
// alone for its whole length, which stands in for each row's lock.
Posted write_here(DBFSERVER& s, const std::function<void()>& fill) {
  data::RefusalWatch watch(s);
  fill();
  if (watch.refusal() || !s.COMMIT()) {
    s.REFRESH();
    return fail("The run stopped at " + record_of(s) + ", which could not be written" +
                (watch.refusal() ? " (" + watch.refusal()->reason + ")." : "."));
  }
  return {};
}

std::string date_text(rt::Date d) { return d.dtoc(); }

// ---- the checks ---------------------------------------------------------------------------

struct TypeRow {
  bool found = false;
  std::string name;
  bool own_window = false;
};
TypeRow type_of(std::string_view series) {
  TypeRow r;
  ReadTable vt("VNTYPE", "VT_SR");
  if (!vt.t) return r;
  if (!vt.t->SEEK(Usual(series_key(series))) || vt.t->EOF_()) return r;
  r.found = true;
  r.name = util::trim(text_at(*vt.t, "VTNAME"));
  r.own_window = !util::trim(text_at(*vt.t, "VTWBLOCK")).empty();
  return r;
}

std::string series_refusal_of(const TypeRow& t) {
  if (!t.own_window) return {};
  return "The vouchers of " + t.name + " are numbered in their own window; their numbers can not be changed here.";
}

bool lock_holds(rt::Date d, const data::PeriodLock& lock) { return lock.lock_used() && !(lock.lock < d); }

// The header of the voucher in `headers` (order VH_SR); true when found.
bool seek_header(DBFSERVER& headers, const std::string& series, const std::string& number) {
  headers.SETORDER(Usual("VH_SR"));
  return headers.SEEK(Usual(series + number)) && !headers.EOF_();
}

std::string doesnt_exist(std::string_view typed) { return "Voucher No." + std::string(typed) + " Doesn't Exists"; }

// The copy's and change's check against the headers given.
std::string refusal_with(DBFSERVER* headers, const std::string& series, std::string_view typed_old,
                         std::string_view typed_new, const data::PeriodLock& lock) {
  const std::string old_no = typed_voucher_number(typed_old);
  if (old_no.empty() || !headers || !seek_header(*headers, series, old_no)) return doesnt_exist(typed_old);
  const rt::Date date = date_at(*headers, "VHDATE");
  const std::string new_no = typed_voucher_number(typed_new);
  if (new_no.empty() || new_no == old_no) return "Invalid New Voucher No.";
  if (seek_header(*headers, series, new_no)) return "Voucher No. Already Exists";
  if (lock_holds(date, lock)) return "Invalid Date.  Date <= Data Lock Date.";
  return {};
}

// ---- rewriting numbers --------------------------------------------------------------------

// Every record of the held tables naming a voucher of the series whose
// number the map changes takes the new number. Tables are walked in record
// order, so writing a number (part of their keys) does not move the walk.
Posted rewrite_numbers(HeldTables& held, const std::string& series, const Renumbering& numbers,
                       const RenumberProgress& progress, int first_step, int steps) {
  auto changed = [&](const std::string& number) -> const std::string* {
    auto it = numbers.find(number);
    return it == numbers.end() || it->second == number ? nullptr : &it->second;
  };
  int step = first_step;
  for (const Target& target : targets()) {
    tell(progress, step++, steps, std::string("Changing Voucher No. in ") + target.table);
    DBFSERVER* s = held.get(target.table);
    if (!s) continue;
    s->SETORDER(Usual(0L));
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) {
      std::vector<std::pair<const char*, std::string>> puts;
      for (const NumberField& f : target.fields) {
        if (padded(text_at(*s, f.series), 3) != series) continue;
        if (const std::string* to = changed(padded(text_at(*s, f.number), 6))) puts.emplace_back(f.number, *to);
      }
      std::string pieces;
      if (target.link_copies) {
        const std::string packed = text_at(*s, "GLLINKDATA");
        std::vector<LinkPiece> links = unpack_links(packed);
        bool any = false;
        for (LinkPiece& p : links)
          if (padded(p.series, 3) == series)
            if (const std::string* to = changed(padded(p.number, 6))) {
              p.number = *to;
              any = true;
            }
        if (any) pieces = pack_links(links, kLinkCopyWidth);
      }
      if (puts.empty() && pieces.empty()) continue;
      if (Posted p = write_here(*s, [&] {
            for (const auto& [field, value] : puts) s->FIELDPUT(Usual(field), Usual(value));
            if (!pieces.empty()) s->FIELDPUT(Usual("GLLINKDATA"), Usual(pieces));
          });
          !p)
        return p;
    }
  }
  return {};
}

// ---- the resequencing plan --------------------------------------------------------------------

struct Plan {
  ResequencePlan result;
  std::vector<std::pair<std::string, rt::Date>> lines;  // per ledger line: its number and its voucher's date
};

// The numbers a table keeps for the series in an order on series + number,
// in key order.
template <class F>
void each_number(DBFSERVER& s, const char* order, const std::string& series, const char* series_field,
                 const char* number_field, F&& f) {
  s.SETORDER(Usual(order));
  for (s.SEEK(Usual(series), Usual(true)); !s.EOF_() && padded(text_at(s, series_field), 3) == series; s.SKIP(1))
    f(padded(text_at(s, number_field), 6));
}

Plan plan_with(DBFSERVER* headers, DBFSERVER* ledger, DBFSERVER* parts, DBFSERVER* links, const std::string& series,
               const data::PeriodLock& lock) {
  Plan plan;
  ResequencePlan& r = plan.result;
  std::map<std::string, rt::Date> dated;  // header number -> its date
  if (headers) {
    headers->SETORDER(Usual("VH_SR"));
    for (headers->SEEK(Usual(series), Usual(true));
         !headers->EOF_() && padded(text_at(*headers, "VHVTSERIES"), 3) == series; headers->SKIP(1))
      dated.emplace(padded(text_at(*headers, "VHNO"), 6), date_at(*headers, "VHDATE"));
  }
  std::set<std::string> carried;  // numbers some ledger line carries
  if (ledger) {
    each_number(*ledger, "GL_SR", series, "GLVTSERIES", "GLVHNO", [&](const std::string& n) {
      if (static_cast<unsigned char>(n[0]) <= ' ') return;  // lines without a number take no part
      carried.insert(n);
      auto it = dated.find(n);
      plan.lines.emplace_back(n, it == dated.end() ? rt::Date() : it->second);
    });
  }
  for (const std::string& n : carried)
    if (!dated.count(n)) {
      r.refusal = kNoHeaderText;
      return plan;
    }
  for (const auto& [n, d] : dated)
    if (!carried.count(n)) {
      r.refusal = "Voucher No. " + n + " of the Selected Series has no Entries in the Ledger.";
      return plan;
    }
  if (parts) {
    each_number(*parts, "GP_SR", series, "GPVTSERIES", "GPVHNO", [&](const std::string& n) {
      if (r.refusal.empty() && !carried.count(n))
        r.refusal = "A narration names Voucher No. " + n + ", which has no Entries in the Ledger.";
    });
    if (!r.refusal.empty()) return plan;
  }
  if (links) {
    auto side = [&](const char* order, const char* sr, const char* vn) {
      each_number(*links, order, series, sr, vn, [&](const std::string& n) {
        if (r.refusal.empty() && !carried.count(n))
          r.refusal = "A bill link names Voucher No. " + n + ", which has no Entries in the Ledger.";
      });
    };
    side("LINK_SR", "LINKGLSR", "LINKGLVN");
    side("LINKD_SR", "LINKEDGLSR", "LINKEDGLVN");
    if (!r.refusal.empty()) return plan;
  }
  std::vector<std::pair<rt::Date, std::string>> order;
  order.reserve(dated.size());
  for (const auto& [n, d] : dated) order.emplace_back(d, n);
  std::sort(order.begin(), order.end());
  long next = 0;
  for (const auto& [d, n] : order) {
    const std::string to = number_text(++next);
    r.numbers.emplace(n, to);
    if (to == n) continue;
    if (lock_holds(d, lock)) {
      r.refusal = "Voucher No. " + n + " dated " + date_text(d) +
                  " lies on or before the Data Lock Date; its number can not be changed.";
      r.numbers.clear();
      r.changed = 0;
      return plan;
    }
    ++r.changed;
  }
  return plan;
}

// The work table: one row per ledger line, its voucher's date, old and new
// number, with its two tags; made anew.
void write_work_table(const std::string& series, const Plan& plan) {
  const rt::Array structure{Usual(rt::Array{"GLVTSERIES", "C", 3L, 0L}), Usual(rt::Array{"GLDATE", "D", 8L, 0L}),
                            Usual(rt::Array{"GLVHNO", "C", 6L, 0L}), Usual(rt::Array{"GLNEWVHNO", "C", 6L, 0L})};
  const std::string path = util::DEFAULTDIR(kWorkTable);
  const std::string made = data::create_plain_table(path, structure);
  std::vector<std::string> rows;
  rows.reserve(plan.lines.size());
  for (const auto& [n, d] : plan.lines) {
    auto it = plan.result.numbers.find(n);
    std::string date = d.empty() ? std::string(8, ' ') : d.dtos();
    rows.push_back(" " + series + date + n + (it == plan.result.numbers.end() ? std::string(6, ' ') : it->second));
  }
  data::append_record_images(made, rows);
  data::create_plain_orders(made, {{"VT_DT", "GLVTSERIES+DToS(GLDATE)+GLVHNO"}, {"VT_SR", "GLVTSERIES+GLVHNO"}});
}

}  // namespace

// ============================================================ checks

std::string typed_voucher_number(std::string_view typed) {
  const std::string t = util::trim(typed);
  if (t.empty() || t.size() > 6 || t.find_first_not_of("0123456789") != std::string::npos) return {};
  const long n = std::stol(t);
  return n < 1 ? std::string() : number_text(n);
}

std::string series_refusal(std::string_view series) { return series_refusal_of(type_of(series)); }

std::string old_number_refusal(std::string_view series, std::string_view typed_old) {
  const std::string number = typed_voucher_number(typed_old);
  ReadTable h("VHEADER", "VH_SR");
  if (number.empty() || !h.t || !seek_header(*h.t, series_key(series), number)) return doesnt_exist(typed_old);
  return {};
}

std::string number_change_refusal(std::string_view series, std::string_view typed_old, std::string_view typed_new,
                                  const data::PeriodLock& lock) {
  if (std::string why = series_refusal(series); !why.empty()) return why;
  ReadTable h("VHEADER", "VH_SR");
  return refusal_with(h.t ? h.t.get() : nullptr, series_key(series), typed_old, typed_new, lock);
}

// ============================================================ copy

Posted copy_voucher_number(std::string_view series_in, std::string_view typed_old, std::string_view typed_new,
                           const RenumberProgress& progress, const data::PeriodLock& lock) {
  const std::string series = series_key(series_in);
  if (std::string why = series_refusal(series); !why.empty()) return fail(why);
  HeldTables held;
  if (std::string why = held.hold({"VHEADER", "GRLEDGER", "GLPART", "ACCOUNT"}); !why.empty()) return fail(why);
  DBFSERVER* headers = held.get("VHEADER");
  DBFSERVER* ledger = held.get("GRLEDGER");
  auto* parts = dynamic_cast<data::accounting::GLPART*>(held.get("GLPART"));
  DBFSERVER* accounts = held.get("ACCOUNT");
  if (std::string why = refusal_with(headers, series, typed_old, typed_new, lock); !why.empty()) return fail(why);
  if (!ledger || !accounts) return fail("The ledger or the account table of the company is missing.");
  const std::string old_no = typed_voucher_number(typed_old), new_no = typed_voucher_number(typed_new);

  tell(progress, 1, 2, "Copying Voucher No. in Voucher");
  seek_header(*headers, series, old_no);
  std::vector<std::pair<const char*, Usual>> header;
  for (const char* f : {"VHDATE", "VHVTSERIES", "VHACISNO", "VHREFVNO", "VHAMOUNT", "VHREFDATE"})
    header.emplace_back(f, headers->FIELDGET(Usual(f)));
  const std::string narration = parts ? parts->GETPART(series, old_no, "  ", false, true) : std::string();

  // The lines, read whole before any is appended.
  struct Line {
    std::vector<std::pair<const char*, Usual>> values;
    std::string item, account, narration;
    double amount = 0;
  };
  std::vector<Line> lines;
  ledger->SETORDER(Usual("GL_SR"));
  for (ledger->SEEK(Usual(series + old_no), Usual(true));
       !ledger->EOF_() && padded(text_at(*ledger, "GLVTSERIES"), 3) == series &&
       padded(text_at(*ledger, "GLVHNO"), 6) == old_no;
       ledger->SKIP(1)) {
    Line l;
    for (const char* f : {"GLVTSERIES", "GLISNO", "GLDATE", "GLACISNO", "GLAMOUNT", "GLREFVNO", "GLDUEDATE"})
      l.values.emplace_back(f, ledger->FIELDGET(Usual(f)));
    l.item = padded(text_at(*ledger, "GLISNO"), 2);
    l.account = padded(text_at(*ledger, "GLACISNO"), 7);
    l.amount = number_at(*ledger, "GLAMOUNT");
    if (parts) l.narration = parts->GETPART(series, old_no, l.item, false, true);
    lines.push_back(std::move(l));
  }

  if (!data::accounting::append_row(
          *headers, "Copying a voucher: no header row could be appended",
          [&] {
            for (const auto& [f, v] : header) headers->FIELDPUT(Usual(f), v);
            headers->FIELDPUT(Usual("VHNO"), Usual(new_no));
          },
          "Copying a voucher"))
    return fail("The header of the copy could not be written; nothing was copied.");
  if (parts && !narration.empty() && !parts->PUTPART(series, new_no, "  ", narration))
    return fail("The narration of the copy could not be written.");

  tell(progress, 2, 2, "Copying Voucher No. in GrLedger and Account");
  accounts->SETORDER(Usual("AC_SR"));
  for (const Line& l : lines) {
    if (!data::accounting::append_row(
            *ledger, "Copying a voucher: no ledger row could be appended",
            [&] {
              for (const auto& [f, v] : l.values) ledger->FIELDPUT(Usual(f), v);
              ledger->FIELDPUT(Usual("GLVHNO"), Usual(new_no));
              ledger->FIELDPUT(Usual("GLLINK"), Usual(0.0));
              ledger->FIELDPUT(Usual("GLLINKED"), Usual(0.0));
              ledger->FIELDPUT(Usual("GLEXPORTED"), Usual(""));
            },
            "Copying a voucher"))
      return fail("The copy stopped at a ledger line of account " + util::trim(l.account) + ", which could not be written.");
    if (parts && !l.narration.empty()) parts->PUTPART(series, new_no, l.item, l.narration);
    if (accounts->SEEK(Usual(l.account)) && !accounts->EOF_()) {
      const double balance = number_at(*accounts, "ACCURBAL") + l.amount;
      if (Posted p = write_here(*accounts, [&] { accounts->FIELDPUT(Usual("ACCURBAL"), Usual(balance)); }); !p)
        return p;
    }
  }
  return {};
}

// ============================================================ change

Posted change_voucher_number(std::string_view series_in, std::string_view typed_old, std::string_view typed_new,
                             const RenumberProgress& progress, const data::PeriodLock& lock) {
  const std::string series = series_key(series_in);
  if (std::string why = series_refusal(series); !why.empty()) return fail(why);
  HeldTables held;
  if (std::string why = held.hold(target_names()); !why.empty()) return fail(why);
  if (std::string why = refusal_with(held.get("VHEADER"), series, typed_old, typed_new, lock); !why.empty())
    return fail(why);
  const Renumbering one{{typed_voucher_number(typed_old), typed_voucher_number(typed_new)}};
  const int steps = static_cast<int>(targets().size());
  return rewrite_numbers(held, series, one, progress, 1, steps);
}

// ============================================================ resequencing

ResequencePlan plan_resequence(std::string_view series_in, const data::PeriodLock& lock) {
  const std::string series = series_key(series_in);
  ResequencePlan r;
  if (r.refusal = series_refusal(series); !r.refusal.empty()) return r;
  ReadTable h("VHEADER", "VH_SR"), g("GRLEDGER", "GL_SR"), p("GLPART", "GP_SR"), l("LINK", "LINK_SR");
  return plan_with(h.t ? h.t.get() : nullptr, g.t ? g.t.get() : nullptr, p.t ? p.t.get() : nullptr,
                   l.t ? l.t.get() : nullptr, series, lock)
      .result;
}

Posted resequence_voucher_numbers(std::string_view series_in, const RenumberProgress& progress,
                                  const data::PeriodLock& lock) {
  const std::string series = series_key(series_in);
  if (std::string why = series_refusal(series); !why.empty()) return fail(std::string(kResequenceRefused) + ": " + why);
  HeldTables held;
  if (std::string why = held.hold(target_names()); !why.empty()) return fail(why);
  const int steps = 2 + static_cast<int>(targets().size());
  tell(progress, 1, steps, "Numbering the vouchers by date");
  const Plan plan =
      plan_with(held.get("VHEADER"), held.get("GRLEDGER"), held.get("GLPART"), held.get("LINK"), series, lock);
  if (!plan.result.refusal.empty()) return fail(std::string(kResequenceRefused) + ": " + plan.result.refusal);
  tell(progress, 2, steps, "Writing the work table");
  try {
    write_work_table(series, plan);
  } catch (const rt::RuntimeError& e) {
    return fail(std::string("The work table ") + kWorkTable + " could not be written; nothing was changed. " + e.what());
  }
  if (plan.result.changed == 0) return {};
  return rewrite_numbers(held, series, plan.result.numbers, progress, 3, steps);
}

}  // namespace quim::accounting::vouchers
