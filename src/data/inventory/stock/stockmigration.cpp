// The stock table's migration after a change of its structure: series
// letters, locations and challan links on every change; M.R.P., party codes
// and bar codes once, when their column is new.
#include <cmath>
#include <memory>
#include <optional>

#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Usual;

namespace {

// The series letter each kind of row belongs to; kinds of no series take
// the default series.
std::string series_of_kind(std::string_view kind, const std::string& fallback) {
  static const struct {
    const char* kinds;
    const char* series;
  } passes[] = {{"Cc", "C"}, {"Ss", "S"}, {"Aa", "A"}, {"Ou", "O"}, {"Pe", "P"}, {"Ii", "I"}};
  for (const auto& p : passes)
    if (kind_in(kind, p.kinds)) return p.series;
  return fallback;
}

bool blank(DBFSERVER& s, const char* field) { return util::trim(txt(s, field)).empty(); }

// A table beside the stock table in one of its orders; empty when its file
// is missing (nothing is made). A table there without that order is logged
// and counts as missing: `failed` is set, since its rows cannot be read.
rt::Ref<DBFSERVER> beside_in_order(const DBFSERVER& owner, const char* name, const char* order, bool& failed) {
  if (file_beside(owner, name).empty()) return {};
  rt::Ref<DBFSERVER> s = open_beside(owner, name, true);
  if (!s) {
    log_line("Stock migration: " + std::string(name) + " beside " + owner.full_name() + " could not be opened");
    failed = true;
    return {};
  }
  bool ordered = false;
  try {
    ordered = s->SETORDER(Usual(order));
  } catch (const rt::RuntimeError&) {
    ordered = false;
  }
  if (!ordered) {
    log_line("Stock migration: " + s->full_name() + " has no order " + order + "; its rows are not read");
    s->CLOSE();
    failed = true;
    return {};
  }
  return s;
}

// The tables the migration reads, each open for the run and closed at its
// end.
struct Sources {
  struct Header {
    const char* kinds;   // the stock kinds whose party this header holds
    const char* prefix;  // put before series and number in its key
    const char* table;
    const char* order;
    const char* party;
    rt::Ref<DBFSERVER> server;
  };
  rt::Ref<DBFSERVER> products;
  rt::Ref<DBFSERVER> batches;
  // In the order the party rules are tried; the invoice headers share
  // SISTOCKIST.
  Header headers[11] = {
      {"Ccw", "", "CMHDR", "CM_NO", "SISTOCKIST", {}},    {"Ssd", "", "SIHDR", "SI_NO", "SISTOCKIST", {}},
      {"Aab", "", "SI2HDR", "S2_NO", "SISTOCKIST", {}},   {"Ouv", "", "TOHDR", "TO_NO", "SISTOCKIST", {}},
      {"Kkl", "", "PKHDR", "PH_NO", "PHSTOCKIST", {}},    {"Pet", "", "PIHDR", "PI_NO", "PISPCD", {}},
      {"Iij", "", "TIHDR", "TI_NO", "PISPCD", {}},        {"p", "", "CHLNHDR", "LH_NO", "LHSPCD", {}},
      {"or", "o", "CRDRHDR", "CH_NO", "CHSTOCKIST", {}},  {"Mm", "m", "CRDRHDR", "CH_NO", "CHSTOCKIST", {}},
      {"ET", "t", "CR2HDR", "CH2_NO", "CHSTOCKIST", {}}};

  ~Sources() {
    std::vector<DBFSERVER*> closed;
    auto close = [&](rt::Ref<DBFSERVER>& s) {
      if (!s) return;
      for (DBFSERVER* c : closed)
        if (c == s.get()) return;
      closed.push_back(s.get());
      s->CLOSE();
    };
    close(products);
    close(batches);
    for (Header& h : headers) close(h.server);
  }
};

// The party of a row by the header of its document: the first rule whose
// kinds hold the row's kind and whose header is there.
std::string party_of(Sources& src, std::string_view kind, const std::string& series, long number,
                     bool product_found) {
  for (std::size_t i = 0; i < std::size(src.headers); ++i) {
    const Sources::Header& h = src.headers[i];
    if (!h.server || !kind_in(kind, h.kinds)) continue;
    if (i == 0 && !product_found) continue;  // a counter sale of an unknown product has no party
    if (h.server->SEEK(Usual(document_key(h.prefix, series, number)))) return txt(*h.server, h.party);
  }
  return {};
}

}  // namespace

bool STOCK::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool link_challans = !has_old_field(old_structure, "STCHSERIES");
  const bool fill_mrp = !has_old_field(old_structure, "STMRP");
  const bool fill_party = !has_old_field(old_structure, "STSTOCKIST");
  const bool fill_lot = !has_old_field(old_structure, "STLOTNO");
  const bool have_sys = settings::has_sysconst();
  const std::string default_series = have_sys ? settings::sysconst().DEFAULTSSR : std::string("A");
  const std::string default_location = have_sys ? settings::sysconst().DEFLOCATION : std::string("01");
  const bool multi_series = have_sys && settings::sysconst().MULTISERIES;

  // Party codes are part of the key of St_St: the walk goes in record order.
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Stock migration: " + full_name() + " could not be had exclusively; its new columns are not filled");
    return false;
  }
  KeepOrder keep(*this, true);  // for a server that was open already
  SETORDER(Usual(0));

  bool all = true;
  Sources src;
  if (fill_mrp || fill_party) src.products = beside_in_order(*this, "PRODUCT", "PD_CD", all);
  if (fill_mrp || fill_lot) src.batches = beside_in_order(*this, "BATCH", "BH_PB", all);
  if (fill_party) {
    for (Sources::Header& h : src.headers) {
      for (const Sources::Header& other : src.headers)
        if (&other != &h && other.server && std::string_view(other.table) == h.table) h.server = other.server;
      if (!h.server) h.server = beside_in_order(*this, h.table, h.order, all);
    }
  }

  desc::status("Updating Stock Series Please Wait.....");
  for (GOTOP(); !EOF_(); SKIP()) {
    const std::string kind = txt(*this, "STSR");
    const long number = std::lround(num(*this, "STSEQNO"));
    const std::string row_name = kind + "-" + document_key("", "", number);

    std::string series = txt(*this, "STSERIES");
    if (link_challans || (!multi_series && blank(*this, "STSERIES"))) series = series_of_kind(kind, default_series);
    if (util::trim(series).empty()) series = default_series;
    const bool new_location = blank(*this, "STLOCCODE");

    // Old sales and purchase rows kept their challan's number elsewhere.
    const char* challan_from = nullptr;
    if (link_challans && kind_in(kind, "CASO") && num(*this, "STEXTDON") != 0) challan_from = "STEXTDON";
    else if (link_challans && kind_in(kind, "PI") && num(*this, "STOSEQNO") != 0) challan_from = "STOSEQNO";

    std::optional<double> mrp;
    std::optional<std::string> party;
    std::optional<double> lot;
    const std::string code = txt(*this, "STPDCODE");
    bool batch_found = false;
    if ((fill_mrp || fill_lot) && src.batches)
      batch_found = src.batches->SEEK(Usual(code + batch_no_key(txt(*this, "STBHNO"))));
    const bool product_found = src.products && src.products->SEEK(Usual(code));
    if (fill_mrp || fill_party || fill_lot)
      desc::status(std::string(fill_mrp ? "Updating Mrp" : fill_party ? "Updating Stockist" : "Updating Lot") +
                   " of Stock No. " + row_name);
    if (fill_mrp) {
      const double box = num(*this, "STBOXSIZE");
      const double batch_box = batch_found ? num(*src.batches, "BHBOXSIZE") : 0;
      const double batch_mrp = batch_found ? num(*src.batches, "BHMRP") : 0;
      if (product_found && box > 1 && batch_box == 1) mrp = batch_mrp * num(*src.products, "PDBOXSIZE");
      else if (box == 1 && batch_box > 1) mrp = util::ADVDIV(batch_mrp, batch_box);
      else mrp = batch_mrp;
    }
    if (fill_party) {
      party = party_of(src, kind, series, number, product_found);
    }
    if (fill_lot) {
      lot = batch_found ? num(*src.batches, "LOTNO") : 0.0;
    }

    const bool changes = series != txt(*this, "STSERIES") || new_location || challan_from || mrp || party || lot;
    if (!changes) continue;
    all &= write_row(
        *this,
        [&] {
          FIELDPUT(Usual("STSERIES"), Usual(series));
          if (new_location) FIELDPUT(Usual("STLOCCODE"), Usual(default_location));
          if (challan_from) {
            FIELDPUT(Usual("STCHSERIES"), Usual(default_series));
            FIELDPUT(Usual("STCHSEQNO"), FIELDGET(Usual(challan_from)));
            FIELDPUT(Usual(challan_from), Usual(0));
          }
          if (mrp) FIELDPUT(Usual("STMRP"), Usual(*mrp));
          if (party) FIELDPUT(Usual("STSTOCKIST"), Usual(*party));
          if (lot) FIELDPUT(Usual("STLOTNO"), Usual(*lot));
        },
        "Stock migration: filling series, locations, challan links, M.R.P., parties and bar codes of " + row_name);
  }
  desc::status("");
  return all;
}

}  // namespace quim::data::inventory
