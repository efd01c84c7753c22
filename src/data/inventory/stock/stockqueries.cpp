// The walks of the stock table over many rows: stock and stock value as on
// a date, the negative-stock check of a document, godown breakage per batch
// and the feed of a document's lines into the sales tax calculator.
#include <cmath>

#include "data/inventory/common.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/crdrarray.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

double divisor(double box) { return std::max(box, 1.0); }

// A product code as the keys hold it: 12 characters.
std::string code_key(std::string_view code) {
  std::string c(code);
  if (c.size() < 12) c.resize(12, ' ');
  return c;
}

// Holds and on-hold-replacement rows ("D", "N") never move the stock of a day.
bool counts_for_stock(std::string_view kind) { return !kind_in(kind, "D/N"); }

// Stock quantity of a row: charged + whole free + replacement.
double moved(DBFSERVER& s) {
  return num(s, "STQTYIN") + std::trunc(num(s, "STFREEQTY")) + num(s, "STREPLQTY");
}

bool on_document(DBFSERVER& s, std::string_view kind, long number, std::string_view series) {
  const Usual n = s.FIELDGET(Usual("STSEQNO"));
  return txt(s, "STSR") == kind && n.is_number() && n.as_long() == number && txt(s, "STSERIES") == series;
}

}  // namespace

double STOCK::walk(std::string_view code, std::string_view batch, rt::Date date, bool values) {
  double quantity = 0, value = 0;
  const bool whole_product = batch.empty();
  if (whole_product) {
    SETORDER(Usual("ST_DT"));
    SEEK(Usual(std::string(code)), Usual(true));
  } else {
    SETORDER(Usual("ST_PB"));
    SEEK(Usual(code_key(code) + std::string(batch)), Usual(true));
  }
  for (; !EOF_(); SKIP(), process_pending_events()) {
    if (txt(*this, "STPDCODE") != code && util::rtrim(txt(*this, "STPDCODE")) != util::rtrim(code)) break;
    const rt::Date when = day(*this, "STDATE");
    if (whole_product) {
      if (when > date) break;
    } else {
      if (util::rtrim(txt(*this, "STBHNO")) != util::rtrim(batch)) break;
      // Within a batch the rows sort by kind and series before the date.
      if (when > date) continue;
    }
    const std::string kind = txt(*this, "STSR");
    if (!counts_for_stock(kind)) continue;
    const double sign = is_receipt(kind) ? 1.0 : -1.0;
    quantity += sign * moved(*this);
    if (values)
      value += sign * rt::round_half_away(charged_quantity(num(*this, "STQTYIN"), num(*this, "STFREEQTY")) *
                                               num(*this, "STRATE") / divisor(num(*this, "STBOXSIZE")),
                                           2);
  }
  return values ? value : quantity;
}

double STOCK::STOCKASON(std::string_view code, std::string_view batch, rt::Date date) {
  if (!USED()) return 0;
  KeepOrder keep(*this, true);
  return walk(code, batch, date, false);
}

double STOCK::STOCKAMTASON(std::string_view code, std::string_view batch, rt::Date date) {
  if (!USED()) return 0;
  KeepOrder keep(*this);
  return walk(code, batch, date, true);
}

std::optional<std::string> STOCK::document_stock_refusal(std::string_view kind, long number, DBFSERVER& products,
                                                         DBFSERVER* batches, std::string_view location,
                                                         std::string_view series) {
  const bool have = settings::has_sysconst();
  const std::string control = have ? settings::sysconst().STOCKCTRL : std::string("1");
  if (kind_in(control, "3/4") || (have && settings::sysconst().STFALLOW)) return std::nullopt;
  if (!USED()) return std::nullopt;
  KeepOrder keep(*this, true);
  SETORDER(Usual("ST_NO"));
  SEEK(Usual(document_key(kind, series, number)), Usual(true));
  auto* product = dynamic_cast<PRODUCT*>(&products);
  for (; !EOF_() && on_document(*this, kind, number, series); SKIP(), process_pending_events()) {
    if (kind == "P" && num(*this, "STQTYOUT") != 0) continue;
    const std::string code = txt(*this, "STPDCODE");
    const std::string batch = txt(*this, "STBHNO");
    const double quantity = moved(*this);
    if (product) {
      if (auto refused = product->new_stock_refusal(batches, code, "", batch, "", quantity, 0, location)) return refused;
    } else {
      const Usual args[] = {batches ? Usual(rt::Ref<rt::Object>(batches)) : Usual(), Usual(code), Usual(""),
                            Usual(batch), Usual(""), Usual(quantity), Usual(0.0), Usual(std::string(location))};
      if (!logic_of(products.send(Symbol("CHECKNEWSTOCK"), args))) return std::string();
    }
  }
  return std::nullopt;
}

STOCK& STOCK::GETGDEXPBRKARRAY(DBFSERVER& batches, std::string_view code, std::string_view name, rt::Date from,
                               rt::Date to, Array& list, std::string_view basis) {
  if (!USED()) return *this;
  const std::string wanted = util::trim(code);
  std::string key = from.empty() ? std::string(code) : code_key(code);
  if (!from.empty()) key += from.dtos();
  for (SEEK(Usual(key), Usual(true)); !EOF_(); SKIP()) {
    if (util::trim(txt(*this, "STPDCODE")) != wanted) break;
    if (!to.empty() && day(*this, "STDATE") > to) break;
    if (txt(*this, "STSR") != "B") continue;
    const std::string number = txt(*this, "STBHNO");
    const double quantity = std::trunc(num(*this, "STQTYIN"));
    const double free = num(*this, "STFREEQTY");
    batches.SEEK(Usual(txt(*this, "STPDCODE") + batch_no_key(number)));
    const double mrp = num(batches, "BHMRP");
    double rate, box;
    if (basis == "C") {
      rate = quantity == 0 ? 0 : num(*this, "STRATE") / quantity;
      box = 1;
    } else {
      auto* batch = dynamic_cast<BATCH*>(&batches);
      rate = batch ? batch->GETBHPRICE(basis, nullptr, true) : 0;
      box = divisor(num(batches, "BHBOXSIZE"));
    }
    const double amount = quantity * rate / box;
    CRDRARRAY* entry = nullptr;
    for (std::size_t i = 1; i <= list.size() && !entry; ++i) {
      if (!list[i].is_object()) continue;
      auto* e = dynamic_cast<CRDRARRAY*>(list[i].as_object().get());
      if (e && e->GDEXPBRK && e->PDCODE == code && e->BHNO == number) entry = e;
    }
    if (!entry) {
      auto made = rt::make_ref<CRDRARRAY>();
      made->INITVALUES(code, name, number, day(batches, "BHEXPIRY"), box, rate, true, mrp);
      entry = made.get();
      list.add(Usual(rt::Ref<rt::Object>(made)));
    }
    entry->BRKGQTY += quantity + std::trunc(free);
    entry->BRKGAMT += amount;
  }
  return *this;
}

Array STOCK::SICALCARRAY(double sign) {
  const double box = divisor(num(*this, "STBOXSIZE"));
  return Array{FIELDGET(Usual("STQTYIN")),
               FIELDGET(Usual("STFREEQTY")),
               Usual(num(*this, "STRATE") / box),
               FIELDGET(Usual("STDISCOUNT")),
               Usual(GETDISCTYPE(*this)),
               Usual(GETSCHDISC(*this)),
               Usual(GETSDISCTYPE(*this)),
               FIELDGET(Usual("STPDCODE")),
               FIELDGET(Usual("STBHNO")),
               FIELDGET(Usual("STDATE")),
               Usual(GETLOTDISC(*this)),
               Usual(sign),
               Usual(num(*this, "STMRP") / box),
               Usual(box)};
}

Usual STOCK::CALCITVALUE(rt::Object& calculator, DBFSERVER* taxes, DBFSERVER* batches, double sign) {
  const Usual args[] = {taxes ? Usual(rt::Ref<rt::Object>(taxes)) : Usual(),
                        batches ? Usual(rt::Ref<rt::Object>(batches)) : Usual(), FIELDGET(Usual("STTXSEQNO")),
                        Usual(SICALCARRAY(sign))};
  return calculator.send(Symbol("SCALCITVALUE"), args);
}

bool STOCK::STOCKTOSTAXSYS(rt::Object& calculator, DBFSERVER* taxes, DBFSERVER* batches, std::string_view kind,
                           long number, double sign, bool excise, double& excise_total, std::string_view series) {
  excise_total = 0;
  if (!USED()) return true;
  SEEK(Usual(document_key(kind, series, number)));
  for (; !EOF_() && on_document(*this, kind, number, series); SKIP()) {
    CALCITVALUE(calculator, taxes, batches, sign);
    if (excise && batches && batches->USED()) {
      batches->SEEK(Usual(txt(*this, "STPDCODE") + batch_no_key(txt(*this, "STBHNO"))));
      const double duty = rt::round_half_away(charged_quantity(num(*this, "STQTYIN"), num(*this, "STFREEQTY")) *
                                                  num(*batches, "BHEXDUTY") / divisor(num(*batches, "BHBOXSIZE")),
                                              4);
      excise_total = rt::round_half_away(excise_total + duty, 4);
    }
  }
  return true;
}

}  // namespace quim::data::inventory
