// The closing's document steps: pending sales challans, purchase returns,
// order lines still due, customer notes, salespersons' unpaid bills,
// interest notes and issued cheques reach the new company. The old
// company's documents are only read.
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "accounting/yearend/carry_tables.h"
#include "data/accounting/fields.h"
#include "data/inventory/stock/stockrules.h"
#include "platform/runtime/symbol.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::yearend {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::text_at;
using rt::Usual;

namespace {

bool logic_at(data::DBFSERVER& s, const char* f) {
  const Usual v = s.FIELDGET(Usual(f));
  return v.is_logic() && v.as_logic();
}
long long_at(data::DBFSERVER& s, const char* f) { return static_cast<long>(std::llround(number_at(s, f))); }
bool blank(const std::string& s) { return util::trim(s).empty(); }
bool cancelled(data::DBFSERVER& s, const char* f) { return util::trim(text_at(s, f)) == "CANCL"; }

// A record of the new year: the record transfer moves it into the new
// company itself, so it is not carried a second time.
bool moved_by_transfer(const ClosingContext& ctx, rt::Date d) { return d > ctx.MCLOSINGDATE; }

// Customer or supplier notes of the kinds given, open and unsettled, with
// their open lines. `kind_word` names them in the "Close Data" lines.
StepResult carry_notes(ClosingContext& ctx, const char* step, const char* header, const char* header_order,
                       const char* detail, const std::vector<std::string>& kinds, const char* kind_word) {
  CarryTable old_h(ctx, true, header, header_order, true), old_d(ctx, true, detail, nullptr, true);
  if (!old_h.usable()) return open_failed(step, old_h);
  if (!old_d.usable()) return open_failed(step, old_d);
  if (!old_h) return StepResult::success();
  CarryTable new_h(ctx, false, header), new_d(ctx, false, detail);
  if (!new_h) return open_failed(step, new_h);
  if (!new_d) return open_failed(step, new_d);

  // The old lines by kind, sub-series and number, in record order.
  std::map<std::tuple<std::string, std::string, long>, std::vector<std::int64_t>> lines;
  if (old_d)
    for (old_d->GOTOP(); !old_d->EOF_(); old_d->SKIP(1))
      lines[{text_at(*old_d, "CDSERIES"), text_at(*old_d, "CDSSR"), long_at(*old_d, "CDSEQNO")}].push_back(
          old_d->RECNO());
  auto open_line = [](data::DBFSERVER& l) { return long_at(l, "CDSICMNO") == 0 && blank(text_at(l, "CDSICMSERI")); };

  data::DBFSERVER& h = *old_h;
  const bool wider = ctx.options.MTRANSCRNOTE;
  for (const std::string& kind : kinds) {
    for (h.SEEK(Usual(kind), Usual(true)); !h.EOF_() && text_at(h, "CHSERIES") == kind; h.SKIP(1)) {
      const bool posted = logic_at(h, "CHPOSTING"), adjusted = logic_at(h, "CHADJ");
      if (moved_by_transfer(ctx, date_at(h, "CHDATE"))) continue;
      if (cancelled(h, "CHSTOCKIST")) continue;
      if (wider ? posted : !(adjusted && !posted)) continue;
      if (!date_at(h, "CHREPLDATE").empty()) continue;
      const long number = long_at(h, "CHSEQNO");
      if (number > 99999) continue;
      const std::string ssr = text_at(h, "CHSSR");
      auto it = lines.find({kind, ssr, number});
      if (it == lines.end()) continue;
      bool pending = false;
      for (std::int64_t r : it->second) {
        old_d->GOTO(r);
        if (open_line(*old_d)) pending = true;
      }
      if (!pending) continue;
      const rt::Date date = date_at(h, "CHDATE");
      std::string s = ssr;
      if (date < ctx.settings.STARTFY) {
        const std::optional<std::string> coded = year_coded_series(ssr, ctx.settings.STARTFY);
        if (!coded) {
          ctx.close_data_lines.push_back(not_carried_line(ssr, kind_word, number));
          continue;
        }
        s = *coded;
      }
      if (!append_copy(h, *new_h, [&](data::DBFSERVER& r) {
            r.FIELDPUT(Usual("CHSSR"), Usual(s));
            if (number > 0) r.FIELDPUT(Usual("CHSEQNO"), Usual(-number));
          }))
        return StepResult::failed(step, new_h.file(), "a note could not be written");
      const bool this_year = !(date < ctx.settings.STARTFY) && !(date > ctx.settings.ENDFY);
      for (std::int64_t r : it->second) {
        old_d->GOTO(r);
        data::DBFSERVER& l = *old_d;
        if (!this_year && !(blank(text_at(l, "CDSICMSR")) && long_at(l, "CDSICMNO") == 0)) continue;
        const long line_no = long_at(l, "CDSEQNO"), adjusted_no = long_at(l, "CDSICMNO");
        const bool negate_adjusted = adjusted_no >= 1 && adjusted_no <= 99999 && !blank(text_at(l, "CDSICMSERI"));
        if (!append_copy(l, *new_d, [&](data::DBFSERVER& w) {
              w.FIELDPUT(Usual("CDSSR"), Usual(s));
              if (line_no > 0) w.FIELDPUT(Usual("CDSEQNO"), Usual(-line_no));
              if (negate_adjusted) w.FIELDPUT(Usual("CDSICMNO"), Usual(-adjusted_no));
            }))
          return StepResult::failed(step, new_d.file(), "a note line could not be written");
      }
    }
  }
  return StepResult::success();
}

}  // namespace

// ---- pending sales challans --------------------------------------------------------

StepResult TRANSFERPENDINGPKSLIP(ClosingContext& ctx, bool& new_year) {
  const char* step = "TRANSFERPENDINGPKSLIP";
  if (!ctx.options.MTRANSPKSLIP) return StepResult::success();
  CarryTable new_h(ctx, false, "PKHDR");
  if (!new_h) return open_failed(step, new_h);
  new_h->GOTOP();
  if (!new_h->EOF_()) {
    util::info_box("Close Data", "Packing Slip Can Not Transfered");
    return StepResult::success();
  }
  CarryTable new_l(ctx, false, "PACKING"), new_s(ctx, false, "STOCK");
  CarryTable old_h(ctx, true, "PKHDR", "PH_NO"), old_l(ctx, true, "PACKING", "PK_NO", true),
      old_s(ctx, true, "STOCK", "ST_NO", true);
  for (const CarryTable* t : {&new_l, &new_s, &old_h, &old_l, &old_s})
    if (!t->usable()) return open_failed(step, *t);

  data::DBFSERVER& h = *old_h;
  for (h.GOTOP(); !h.EOF_(); h.SKIP(1)) {
    if (moved_by_transfer(ctx, date_at(h, "PHDATE"))) continue;
    if (cancelled(h, "PHSTOCKIST")) continue;
    new_year = true;
    const std::string s = text_at(h, "PHSERIES");
    const long n = long_at(h, "PHSEQNO");
    std::vector<std::int64_t> unbilled;
    if (old_l) {
      data::DBFSERVER& l = *old_l;
      for (l.SEEK(Usual(data::inventory::document_key("", s, n)), Usual(true));
           !l.EOF_() && text_at(l, "PKSERIES") == s && long_at(l, "PKSEQNO") == n; l.SKIP(1))
        if (blank(text_at(l, "PKSTSR")) && long_at(l, "PKSTSEQNO") == 0 && blank(text_at(l, "PKSTSERIES")) &&
            !moved_by_transfer(ctx, date_at(l, "PKDATE")))
          unbilled.push_back(l.RECNO());
    }
    if (unbilled.empty()) continue;
    const std::optional<std::string> coded = year_coded_series(s, ctx.settings.STARTFY);
    const std::string note_ssr = text_at(h, "PHCRDRSSR");
    const bool code_note = !blank(note_ssr) && date_at(h, "PHDATE") < ctx.settings.STARTFY;
    const std::optional<std::string> coded_note =
        code_note ? year_coded_series(note_ssr, ctx.settings.STARTFY) : std::optional<std::string>(note_ssr);
    if (!coded || !coded_note) {
      ctx.close_data_lines.push_back(not_carried_line(coded ? note_ssr : s, "Packing Slip", n));
      continue;
    }
    const long note_no = long_at(h, "PHCRDRNO");
    if (!append_copy(h, *new_h, [&](data::DBFSERVER& r) {
          r.FIELDPUT(Usual("PHSERIES"), Usual(*coded));
          r.FIELDPUT(Usual("PHCRDRSSR"), Usual(*coded_note));
          if (note_no > 0) r.FIELDPUT(Usual("PHCRDRNO"), Usual(-note_no));
          r.FIELDPUT(Usual("PHREMARKS"), Usual("Old PS.NO : " + s + std::to_string(n)));
        }))
      return StepResult::failed(step, new_h.file(), "a packing slip could not be written");
    for (std::int64_t r : unbilled) {
      old_l->GOTO(r);
      if (!append_copy(*old_l, *new_l, [&](data::DBFSERVER& w) { w.FIELDPUT(Usual("PKSERIES"), Usual(*coded)); }))
        return StepResult::failed(step, new_l.file(), "a packing slip line could not be written");
    }
    if (!old_s) continue;
    data::DBFSERVER& st = *old_s;
    for (st.SEEK(Usual(data::inventory::document_key("K", s, n)));
         !st.EOF_() && text_at(st, "STSR") == "K" && text_at(st, "STSERIES") == s && long_at(st, "STSEQNO") == n;
         st.SKIP(1))
      if (!moved_by_transfer(ctx, date_at(st, "STDATE")) &&
          !append_copy(st, *new_s, [&](data::DBFSERVER& w) { w.FIELDPUT(Usual("STSERIES"), Usual(*coded)); }))
        return StepResult::failed(step, new_s.file(), "a packing slip's stock line could not be written");
  }
  return StepResult::success();
}

// ---- purchase documents ------------------------------------------------------------

StepResult TRANSFERPURCHASERETURN(ClosingContext& ctx) {
  if (!ctx.options.MTRANSPRET) return StepResult::success();
  return carry_notes(ctx, "TRANSFERPURCHASERETURN", "CR2HDR", "CH2_NO", "CR2DTL", {"t"}, "Purchase Return");
}

StepResult TRANSFERPENDINGPURCHORD(ClosingContext& ctx) {
  const char* step = "TRANSFERPENDINGPURCHORD";
  CarryTable old_l(ctx, true, "FRFMDTL", nullptr, true);
  if (!old_l.usable()) return open_failed(step, old_l);
  if (!old_l) return StepResult::success();
  CarryTable new_l(ctx, false, "FRFMDTL");
  if (!new_l) return open_failed(step, new_l);
  CarryTable old_h(ctx, true, "FRFMHDR", "FH_NO", true);
  if (!old_h.usable()) return open_failed(step, old_h);
  // The lines of orders the record transfer moves (an order of the new
  // year, or one whose header is gone) are not carried again.
  auto moved = [&](data::DBFSERVER& line) {
    if (!old_h) return false;
    const std::string key = text_at(line, "FDSR") + text_at(line, "FDSERIES") +
                            util::pad_left(std::to_string(std::max(0L, long_at(line, "FDSEQNO"))), 6, '0');
    if (!old_h->SEEK(Usual(key)) || old_h->EOF_() || long_at(*old_h, "FHSEQNO") == 0) return true;
    return moved_by_transfer(ctx, date_at(*old_h, "FHDATE"));
  };
  long count = 0;
  data::DBFSERVER& l = *old_l;
  for (l.GOTOP(); !l.EOF_(); l.SKIP(1)) {
    if (!(number_at(l, "FDDUEQTY") > 0) || moved(l)) continue;
    ++count;
    ctx.STATUS("Genrating Order No " + util::pad_left(std::to_string(count), 6, '0'));
    const long n = long_at(l, "FDSEQNO");
    if (!append_copy(l, *new_l, [&](data::DBFSERVER& w) {
          if (n > 0) w.FIELDPUT(Usual("FDSEQNO"), Usual(-n));
        }))
      return StepResult::failed(step, new_l.file(), "an order line could not be written");
  }
  ctx.STATUS(std::string());
  return StepResult::success();
}

// ---- notes, unpaid bills and cheques -------------------------------------------------

StepResult TRANSFERPENDINGCRNOTE(ClosingContext& ctx) {
  return carry_notes(ctx, "TRANSFERPENDINGCRNOTE", "CRDRHDR", "CH_NO", "CRDRDTL", {"o", "m"}, "Cr/Dr Note");
}

StepResult TRANSFERUNPAIDBILLSOFSALESPERSON(ClosingContext& ctx) {
  const char* step = "TRANSFERUNPAIDBILLSOFSALESPERSON";
  if (!ctx.options.MTRANSUNPAIDBILLS) return StepResult::success();
  CarryTable new_b(ctx, false, "SPOSDTL");
  if (!new_b) return open_failed(step, new_b);
  long c = 1;
  {
    CarryTable old_b(ctx, true, "SPOSDTL", "SPOS_NO", true);
    if (!old_b.usable()) return open_failed(step, old_b);
    if (old_b)
      for (old_b->GOTOP(); !old_b->EOF_(); old_b->SKIP(1)) {
        if (!date_at(*old_b, "SPCASHDT").empty()) continue;
        if (!append_copy(*old_b, *new_b, [&](data::DBFSERVER& w) { w.FIELDPUT(Usual("SPNO"), Usual(c)); }))
          return StepResult::failed(step, new_b.file(), "a salesperson's bill could not be written");
        ++c;
      }
  }
  const std::pair<const char*, const char*> registers[] = {{"CMHDR", "C"}, {"SIHDR", "S"}, {"SI2HDR", "A"}, {"TOHDR", "O"}};
  for (const auto& [table, letter] : registers) {
    CarryTable old_h(ctx, true, table, nullptr, true);
    if (!old_h.usable()) return open_failed(step, old_h);
    if (!old_h) continue;
    data::DBFSERVER& h = *old_h;
    for (h.GOTOP(); !h.EOF_(); h.SKIP(1)) {
      if (moved_by_transfer(ctx, date_at(h, "SIDATE"))) continue;
      if (cancelled(h, "SISTOCKIST") || !date_at(h, "SICASHDT").empty() || blank(text_at(h, "SISPCODE"))) continue;
      const double net = number_at(h, "SINETAMT"), adj = number_at(h, "SIOTHADJ"), cash = number_at(h, "SICASHAMT");
      if (money::paise(net + adj) != money::paise(cash)) continue;
      const bool ok = new_b->APPEND() && [&] {
        data::DBFSERVER& w = *new_b;
        w.FIELDPUT(Usual("SPNO"), Usual(c));
        w.FIELDPUT(Usual("SPSPCODE"), h.FIELDGET(Usual("SISPCODE")));
        w.FIELDPUT(Usual("SPSTOCKIST"), h.FIELDGET(Usual("SISTOCKIST")));
        w.FIELDPUT(Usual("SPSR"), Usual(letter));
        w.FIELDPUT(Usual("SPINVSR"), h.FIELDGET(Usual("SISERIES")));
        w.FIELDPUT(Usual("SPINVNO"), h.FIELDGET(Usual("SINO")));
        w.FIELDPUT(Usual("SPDATE"), h.FIELDGET(Usual("SIDATE")));
        w.FIELDPUT(Usual("SPNETAMT"), Usual(net));
        w.FIELDPUT(Usual("SPCASHAMT"), Usual(cash));
        w.FIELDPUT(Usual("SPOTHADJ"), Usual(adj));
        return w.COMMITANDUNLOCK();
      }();
      if (!ok) return StepResult::failed(step, new_b.file(), "a salesperson's bill could not be written");
      ++c;
    }
  }
  return StepResult::success();
}

StepResult TRANSFERPENDINGINTCRDR(ClosingContext& ctx) {
  const char* step = "TRANSFERPENDINGINTCRDR";
  CarryTable t(ctx, false, "INTCRDR", nullptr, true);
  if (!t.usable()) return open_failed(step, t);
  if (!t) return StepResult::success();
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
    const std::string no = util::trim(text_at(*t, "CRDRNO"));
    if ((no == "00000000" || no == "_NO_INT") && number_at(*t, "DUEAMT") > 0) continue;
    if (!delete_current(*t)) return StepResult::failed(step, t.file(), "an interest note could not be removed");
  }
  t->PACK();
  return StepResult::success();
}

StepResult TRANSFERCHEQUEISSUE(ClosingContext& ctx) {
  const char* step = "TRANSFERCHEQUEISSUE";
  CarryTable t(ctx, false, "CHQISSUE", nullptr, true);
  if (!t.usable()) return open_failed(step, t);
  if (!t) return StepResult::success();
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
    if (blank(text_at(*t, "CHQVHSR")) || blank(text_at(*t, "CHQVHNO"))) continue;
    if (!delete_current(*t)) return StepResult::failed(step, t.file(), "an issued cheque could not be removed");
  }
  t->PACK();
  return StepResult::success();
}

}  // namespace quim::accounting::yearend
