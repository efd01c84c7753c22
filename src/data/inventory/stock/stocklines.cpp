// Stock rows found by document line, named by kind, and filled from the
// lines of purchase challans, packing slips and credit/debit notes.
#include <cmath>

#include "data/inventory/common.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Usual;

namespace {

long whole(DBFSERVER& s, const char* field) { return std::lround(num(s, field)); }

// The optional remark and cargo columns are filled only while in use.
bool remarks_used() { return settings::has_sysconst() && settings::sysconst().INVREMWIDTH > 0; }
bool cargo_used() { return settings::has_sysconst() && settings::sysconst().CARGOWIDTH > 0; }

// Discounts by rate (DISCTYPE "R" or "W") or of a type chosen per line.
bool discount_type_kept() {
  if (!settings::has_sysconst()) return false;
  const std::string& type = settings::sysconst().DISCTYPE;
  return (!type.empty() && std::string_view("RW").find(type) != std::string_view::npos) ||
         settings::sysconst().EDTDISCTYPE;
}

}  // namespace

bool STOCK::SEEKOSEQNO(std::string_view kind, long number, long detail, std::string_view series) {
  if (!USED()) return false;
  SEEK(Usual(document_key(kind, series, number)));
  for (; !EOF_() && txt(*this, "STSR") == kind && whole(*this, "STSEQNO") == number &&
         txt(*this, "STSERIES") == series;
       SKIP())
    if (whole(*this, "STOSEQNO") == detail) return true;
  return false;
}

std::string STOCK::STTRNTYPE() {
  if (!settings::has_sysconst()) return kind_word(txt(*this, "STSR"));
  const auto& c = settings::sysconst();
  return kind_name(txt(*this, "STSR"),
                   {c.WSALEPRMPT, c.DISTPRMPT, c.PKINVNAME, c.PURPRMPT, c.TRNINPRMPT, c.TOINVNAME});
}

bool STOCK::UPDATEFROMPCHLN(DBFSERVER& line, std::string_view kind) {
  auto from = [&](const char* field) { return line.FIELDGET(Usual(field)); };
  auto put = [&](const char* field, const Usual& v) { FIELDPUT(Usual(field), v); };
  put("STSR", Usual(std::string(kind)));
  put("STSEQNO", from("LDSEQNO"));
  put("STOSEQNO", from("LDISEQNO"));
  put("STQTYOUT", Usual(num(line, "LDQTY") + num(line, "LDFREEQTY")));
  put("STDATE", from("LDDATE"));
  put("STPDCODE", from("LDPDCODE"));
  put("STBHNO", Usual(util::trim(txt(line, "LDBHNO"))));
  put("STQTYIN", from("LDQTY"));
  put("STFREEQTY", from("LDFREEQTY"));
  put("STSERIES", from("LDSERIES"));
  put("STBOXSIZE", from("LDBOXSIZE"));
  if (remarks_used()) put("STPART", from("LDPART"));
  if (cargo_used()) put("STCARGO", from("LDCARGO"));
  put("STMRP", from("LDMRP"));
  put("STSTOCKIST", from("LDSPCODE"));
  put("STLOCCODE", from("LDLOCCODE"));
  return true;
}

bool STOCK::UPDATEFROMPK(DBFSERVER& line, std::string_view kind) {
  auto from = [&](const char* field) { return line.FIELDGET(Usual(field)); };
  auto put = [&](const char* field, const Usual& v) { FIELDPUT(Usual(field), v); };
  put("STSR", Usual(std::string(kind)));
  put("STSEQNO", from("PKSEQNO"));
  put("STOSEQNO", from("PKISEQNO"));
  put("STDATE", from("PKDATE"));
  put("STPDCODE", from("PKPDCODE"));
  put("STBHNO", Usual(util::trim(txt(line, "PKBHNO"))));
  put("STRATE", from("PKRATE"));
  put("STDISCOUNT", from("PKDISCOUNT"));
  put("STDISCTPR", from("PKDISCTPR"));
  if (discount_type_kept()) put("STDISCTYPE", from("PKDISCTYPE"));
  put("STQTYIN", from("PKQTY"));
  put("STFREEQTY", from("PKFREEQTY"));
  put("STSCHBASE", from("PKSCHBASE"));
  put("STSCHFREE", from("PKSCHFREE"));
  put("STREPLQTY", from("PKREPLQTY"));
  put("STBOXSIZE", from("PKBOXSIZE"));
  put("STTXSEQNO", from("PKTXSEQNO"));
  put("STSDISCTYP", from("PKSDISCTYP"));
  put("STSDISCOUN", from("PKSDISCOUN"));
  put("STLOTDISC", from("PKLOTDISC"));
  if (remarks_used()) put("STPART", from("PKPART"));
  if (cargo_used()) put("STCARGO", from("PKCARGO"));
  put("STMRP", from("PKMRP"));
  put("STSTOCKIST", from("PKSTOCKIST"));
  put("STLOCCODE", from("PKLOCCODE"));
  put("STSERIES", from("PKSERIES"));
  return true;
}

bool STOCK::UPDATESTCD(DBFSERVER& lines, std::string_view series, long number,
                       const std::vector<std::int64_t>* records, std::size_t& position, std::string_view sub_series) {
  if (!USED() || !lines.USED()) return false;
  const auto [back_kind, replacement_kind] = kinds_of_note_series(series);
  const bool rate_wise = discount_type_kept();
  const bool remarks = remarks_used();
  bool all = true;
  lines.SEEK(Usual(std::string(series) + std::string(sub_series) + document_key("", "", number)), Usual(true));
  for (; !lines.EOF_() && txt(lines, "CDSERIES") == series && whole(lines, "CDSEQNO") == number &&
         txt(lines, "CDSSR") == sub_series;
       lines.SKIP()) {
    const std::string type = txt(lines, "CDTYPE");
    const bool goods_back = kind_in(type, "RN");
    if (!((goods_back && whole(lines, "CDSEQNO") > 0) || kind_in(type, "MT"))) continue;
    if (back_kind.empty()) continue;  // no stock kinds for this series

    bool appended = false;
    if (records && position >= 1 && position <= records->size()) {
      const std::int64_t r = (*records)[position - 1];
      ++position;
      if (r < 1 || r > LASTREC() || !GOTO(r)) {
        log_line("Rewriting the stock rows of note " + std::string(series) + document_key("", sub_series, number) +
                 ": record " + std::to_string(r) + " of " + full_name() + " does not exist");
        all = false;
        continue;
      }
    } else if (APPEND()) {
      appended = true;
    } else {
      log_line("Rewriting the stock rows of note " + std::string(series) + document_key("", sub_series, number) +
               ": no row could be added to " + full_name());
      all = false;
      continue;
    }

    const double quantity = num(lines, "CDQTY");
    const double base = num(lines, "CDBASEQTY");
    const double free_given = num(lines, "CDFREEQTY");
    const double free = free_given == 0 ? 0.0 : rt::round_half_away(util::ADVDIV(quantity * free_given, base + free_given), 2);
    const double moved = free_given == 0 ? quantity : quantity - std::trunc(free);
    all &= write_row(
        *this,
        [&] {
          auto from = [&](const char* field) { return lines.FIELDGET(Usual(field)); };
          auto put = [&](const char* field, const Usual& v) { FIELDPUT(Usual(field), v); };
          put("STSR", Usual(goods_back ? back_kind : replacement_kind));
          put("STSEQNO", from("CDSEQNO"));
          put("STDATE", from("CDDATE"));
          put("STPDCODE", from("CDPDCODE"));
          put("STBHNO", Usual(util::trim(txt(lines, "CDBHNO"))));
          put("STRATE", from("CDPRICE"));
          put("STDISCOUNT", from("CDDISCOUNT"));
          put("STDISCTPR", from("CDDISCOUNT"));
          put("STFREEQTY", Usual(free));
          put("STQTYIN", Usual(goods_back ? moved : 0.0));
          put("STREPLQTY", Usual(goods_back ? 0.0 : moved));
          put("STSCHBASE", from("CDBASEQTY"));
          put("STSCHFREE", from("CDFREEQTY"));
          put("STQTYOUT", from("CDQTY"));
          put("STTXSEQNO", from("CDTXSEQNO"));
          put("STBOXSIZE", from("CDBOXSIZE"));
          if (remarks) put("STPART", from("CDPART"));
          put("STLOTDISC", from("CDLOTDISC"));
          if (rate_wise) put("STDISCTYPE", Usual("%"));
          put("STSDISCOUN", from("CDSDISCOUN"));
          put("STSDISCTYP", from("CDSDISCTYP"));
          put("STSTOCKIST", from("CDSTOCKIST"));
          put("STMRP", from("CDMRP"));
          put("STLOCCODE", from("CDLOCCODE"));
          put("STSERIES", from("CDSSR"));
          put("STLOTNO", from("CDLOTNO"));
        },
        "Rewriting the stock rows of note " + std::string(series) + document_key("", sub_series, number), !appended);
  }
  return all;
}

}  // namespace quim::data::inventory
