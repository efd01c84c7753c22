#include "inventory/rates.h"

#include <algorithm>
#include <cmath>

#include "data/inventory/common.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/batches/batchrates.h"
#include "inventory/linevalues.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/notelines.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::KeepOrder;
using data::inventory::num;
using data::inventory::txt;

namespace {

bool field_true(DBFSERVER& s, const char* field) {
  const rt::Usual v = s.FIELDGET(rt::Usual(field));
  return v.is_logic() && v.as_logic();
}

double at_least_one(double box) { return std::max(box, 1.0); }

bool cnf_agent() { return settings::has_vxconst() && settings::vxconst().CNFFLAG; }

// The batch's price of a kind; 0 for a table that is no batch table.
double batch_price(DBFSERVER& batch, std::string_view kind, DBFSERVER* product) {
  auto* b = dynamic_cast<data::inventory::BATCH*>(&batch);
  return b ? b->GETBHPRICE(kind, product) : 0.0;
}

}  // namespace

double GETBHNETPURCHRT(DBFSERVER& batch, DBFSERVER& taxtype, double discount, std::string_view tax_code,
                       bool per_box, double* box_size) {
  KeepOrder keep(taxtype, true);
  taxtype.SEEK(rt::Usual(std::string(tax_code)));
  const double price = num(batch, "BHPPRICE");
  double rate = price - price * discount / 100;
  const double box = at_least_one(num(batch, "BHBOXSIZE"));
  if (box_size) *box_size = box;
  double taxable = rate;
  if (field_true(taxtype, "TXMRPFLAG")) {
    const double mrp = num(batch, "BHMRP");
    taxable = mrp;
    if (field_true(batch, "BHLTI") || field_true(taxtype, "TXLTEFLAG"))
      taxable -= mrp * num(taxtype, "TXABATERT") / 100;
  }
  double tax = 0, surcharge = 0, additional = 0;
  data::inventory::TAXTYPE::GETTAXSCAMOUNTNEW(taxable, tax, surcharge, additional, num(taxtype, "TXRSTRATE"),
                                              num(taxtype, "TXSCHRG"), num(taxtype, "TXADSCHRG"),
                                              txt(taxtype, "TXSCON"), txt(taxtype, "TXADSCON"), 5, 5);
  rate += tax + surcharge + additional;
  if (!per_box) rate /= box;
  return rate;
}

ProductPurchaseRate GETPDPURCHRATE(DBFSERVER& product, DBFSERVER& batch, DBFSERVER& taxtype,
                                   std::string_view code, bool show_error, bool use_current) {
  ProductPurchaseRate r;
  KeepOrder keep_product(product, true);
  KeepOrder keep_batch(batch, true);
  std::string stored(code);
  stored.resize(12, ' ');
  product.SETORDER(rt::Usual("PD_CD"));
  product.SEEK(rt::Usual(stored));
  r.valuation = product.FOUND() ? num(product, "PDQZVRATE") : 0.0;

  batch.SETORDER(rt::Usual("BH_PX"));
  const bool on_product = !batch.EOF_() && util::trim(txt(batch, "BHPDCODE")) == util::trim(code);
  if (!(use_current && on_product)) {
    // Past the product's last key, then one back: its batch that comes last.
    std::string after = stored.substr(0, 11);
    after += static_cast<char>(static_cast<unsigned char>(stored[11]) + 1);
    batch.SEEK(rt::Usual(after), rt::Usual(true));
    batch.SKIP(-1);
  }
  if (batch.EOF_() || batch.BOF() || util::trim(txt(batch, "BHPDCODE")) != util::trim(code)) {
    r.rate = 0;
    r.box_size = 1;
    if (show_error) {
      const std::string word =
          settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : "Batch No.";
      util::error_box("No " + word + " found for Product " + std::string(code));
    }
    return r;
  }
  r.box_size = at_least_one(num(batch, "BHBOXSIZE"));
  // The tax code of the batch chosen, not of the one the table stood on.
  const std::string tax_code = txt(batch, "BHPTXSEQNO");
  r.rate = GETBHNETPURCHRT(batch, taxtype, 0, tax_code) / r.box_size;
  return r;
}

NoteLineValue GETCDPRICE(DBFSERVER& line, DBFSERVER& batch, std::string_view kind, bool less_excise,
                         DBFSERVER* product) {
  NoteLineValue r;
  const std::string category = txt(line, "CDTYPE");
  if (kind == "C" || category == "P") {
    r.box_size = at_least_one(num(line, "CDBOXSIZE"));
    const double less = category == "P" ? num(line, "CDLESSBY") : 0.0;
    r.rate = (num(line, "CDPRICE") - less) / r.box_size;
    r.value = num(line, "CDAMOUNT");
    return r;
  }
  if (kind == "M") {
    r.box_size = at_least_one(num(line, "CDBOXSIZE"));
    r.rate = num(line, "CDMRP") / r.box_size;
  } else {
    const std::string code = txt(line, "CDPDCODE");
    const std::string key = batch_key(code, txt(line, "CDBHNO"));
    bool found = false;
    {
      KeepOrder keep(batch);
      batch.SETORDER(rt::Usual("BH_PB"));
      found = batch.SEEK(rt::Usual(key));
    }
    const bool returned_goods = category == "B" || category == "E";
    if (!returned_goods || found) {
      r.box_size = at_least_one(num(batch, "BHBOXSIZE"));
      double price = batch_price(batch, kind, product);
      if (cnf_agent() && less_excise) price -= num(batch, "BHEXDUTY");
      r.rate = price / r.box_size;
    } else {
      // An expired or broken batch no longer in the batch table.
      double price = 0;
      if (kind == "K") {
        if (product && product->USED()) {
          KeepOrder keep(*product, true);
          std::string stored(code);
          stored.resize(12, ' ');
          product->SETORDER(rt::Usual("PD_CD"));
          price = product->SEEK(rt::Usual(stored)) ? num(*product, "PDQZVRATE") : 0.0;
        }
      } else if (kind == "U") {
        rt::Ref<DBFSERVER> expired = data::inventory::open_beside(batch, "EXBATCH");
        if (expired) {
          util::CloseOnExit close(*expired);
          expired->SETORDER(rt::Usual("BH_PB"));
          if (expired->SEEK(rt::Usual(key))) price = batch_price(*expired, kind, product);
        }
      } else {
        // The batch's rates as its product's batches give them for the
        // line's price and box size.
        const double box = at_least_one(num(line, "CDBOXSIZE"));
        batches::BatchRates figures;
        figures.product = product;
        figures.batch = &batch;
        figures.code = code;
        figures.batch_no = txt(line, "CDBHNO");
        figures.mrp = num(line, "CDPRICE");
        figures.unit = box;
        figures.purchase_unit = box;
        batches::GETRATES(figures);
        const double mrp = figures.batch_mrp.value_or(0);
        const KindPrices prices{figures.sales_rate.value_or(0),   figures.trade_rate.value_or(0),
                                figures.institution_rate.value_or(0), figures.new_purchase_rate.value_or(0),
                                figures.net_rate.value_or(0),     mrp};
        price = PRICEBYKIND(kind, prices);
        if (cnf_agent() && less_excise)
          price -= figures.excise_duty.value_or(0) * (mrp == 0 ? 1 : num(line, "CDPRICE") / mrp);
      }
      r.box_size = at_least_one(num(line, "CDBOXSIZE"));
      r.rate = price / r.box_size;
    }
  }
  const double quantity = util::decimal_boxes(num(line, "CDQTY"), num(line, "CDLOWUNIT"));
  const double base = num(line, "CDBASEQTY");
  const double sum = base + num(line, "CDFREEQTY");
  const double share = sum > 0 ? base / sum : 1.0;
  const double charged = money::round(quantity * share, 4);
  r.value = money::round(charged * r.rate, 2);
  return r;
}

double CALCBHNETRT(DBFSERVER& taxtype, const PurchaseNetRateLine& line, const PurchaseLineCalc& calc) {
  PurchaseLineAmounts amounts;
  double value = calc(amounts);
  taxtype.SEEK(rt::Usual(line.tax_code));
  const std::string post_account = txt(taxtype, "TXPOSTAC");
  const bool vat = field_true(taxtype, "TXVATFLAG");
  // An abatement posted to an account of its own stays out of the cost.
  const std::string abatement_account = txt(taxtype, "TXABTAC");
  const bool abatement_kept = num(taxtype, "TXABTRATE") > 0 &&
                              (util::trim(abatement_account).empty() || abatement_account == post_account) &&
                              !vat;
  if (!abatement_kept) value -= amounts.abatement;
  const double tax = amounts.tax + amounts.sc + amounts.adsc;
  const std::string tax_account = txt(taxtype, "TXTAXAC");
  if (num(taxtype, "TXRSTRATE") > 0 && (util::trim(tax_account).empty() || tax_account == post_account) &&
      !vat && line.add_tax)
    value += tax;
  const double net = value + amounts.tpr - amounts.header_disc;
  if (line.quantity + line.free <= 0) return 0;
  if (line.charged) {
    const double charged = line.quantity > 0 ? line.quantity - util::DECPART(line.free) : 0.0;
    return money::round(util::ADVDIV(net * line.box_size, charged), 2);
  }
  const double units = line.quantity + std::trunc(line.free);
  double rate = money::round(util::ADVDIV(net * line.box_size, units), 2);
  if (line.quantity == 0 && line.free > 0 && field_true(taxtype, "TXFQTYFLAG") &&
      field_true(taxtype, "TXMRPFLAG"))
    rate += money::round(util::ADVDIV(tax, units), 2);
  return rate;
}

std::optional<double> GETPINETRT(const rt::Array& tax_items, DBFSERVER& taxtype, PurchaseNetRateLine line,
                                 double fallback_quantity, const PurchaseLineCalc& calc) {
  for (std::size_t i = 1; i <= tax_items.size(); ++i) {
    const rt::Usual& item = tax_items[i];
    if (!item.is_object()) continue;
    const rt::Usual code = item.as_object()->get(rt::Symbol("TAXCD"));
    if (!code.is_string() || code.str() != line.tax_code) continue;
    if (line.quantity == 0) line.quantity = fallback_quantity;
    return CALCBHNETRT(taxtype, line, calc);
  }
  return std::nullopt;
}

double PRICEBYKIND(std::string_view kind, const KindPrices& p) {
  if (kind == "S") return p.S;
  if (kind == "T") return p.T;
  if (kind == "I") return p.I;
  if (kind == "P") return p.P;
  if (kind == "N") return p.N;
  if (kind == "M") return p.M;
  if (kind == "K") return p.K;
  return 0;
}

}  // namespace quim::inventory
