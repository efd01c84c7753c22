#include "inventory/batches/batchrates.h"

#include <cmath>
#include <span>
#include <vector>

#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "platform/runtime/functions.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory::batches {

using data::DBFSERVER;
using data::inventory::KeepOrder;
using data::inventory::QuietTable;
using rt::Usual;

namespace {

// a ÷ b, and 0 when b is 0.
double div0(double a, double b) { return b == 0 ? 0 : a / b; }
double field(DBFSERVER& s, const char* name) { return data::inventory::num(s, name); }
std::string text(DBFSERVER& s, const char* name) { return data::inventory::txt(s, name); }

int purchase_rate_decimals() {
  const Usual v = settings::global_value("PR3DECIMAL", Usual(2.0));
  return v.is_number() ? static_cast<int>(v.as_double()) : 2;
}

// The rows of the product in BH_PX order (latest expiry last), read within
// the product's own key range so that a longer code sharing its first
// characters is never taken for it.
std::vector<std::int64_t> product_batches(DBFSERVER& batch, const std::string& code) {
  std::vector<std::int64_t> rows;
  const std::string wanted = util::trim(code);
  batch.SETORDER(Usual("BH_PX"));
  batch.SEEK(Usual(data::inventory::desc::pad(wanted, 12)), Usual(true));
  for (; !batch.EOF_() && util::trim(text(batch, "BHPDCODE")) == wanted; batch.SKIP())
    rows.push_back(batch.RECNO());
  return rows;
}

// The batch MRP converted to a pack of `unit` units.
double converted_mrp(DBFSERVER& batch, double unit) {
  return money::round(div0(field(batch, "BHMRP") * unit, field(batch, "BHBOXSIZE")), 2);
}

// LTI, group and bar code from the product row of the code; the product
// table's order, record and notifications are put back.
void product_lookup(BatchRates& r) {
  DBFSERVER& p = *r.product;
  KeepOrder keep(p, true);
  QuietTable quiet(p);
  const bool found = p.SEEK(Usual(r.code));
  // A product the table lacks reads as a blank row.
  r.local_tax = found && data::inventory::logic_of(p.FIELDGET(Usual("PDLTI"))) ? "I" : "E";
  r.group = found ? text(p, "PDGPCODE") : std::string();
  r.bar_code = found ? field(p, "LOTNO") : 0.0;
}

}  // namespace

bool GETRATES(BatchRates& r) {
  const bool in_boxes =
      r.side == "P" ? settings::global_logic("PURCHINBOX") : settings::global_logic("SALESINBOX");
  const double unit = in_boxes && r.unit ? *r.unit : 1;
  const double p_unit = in_boxes && r.purchase_unit ? *r.purchase_unit : 1;
  const double old_unit = r.old_unit ? *r.old_unit : unit;
  const double old_p_unit = r.old_purchase_unit ? *r.old_purchase_unit : p_unit;
  const bool batch_given = r.batch_no && !util::trim(*r.batch_no).empty();

  if (r.code == r.old_code && (!batch_given || *r.batch_no == r.old_batch_no.value_or(std::string())) &&
      p_unit == old_p_unit && unit == old_unit)
    return true;
  if (!r.batch || !r.batch->USED()) return true;
  DBFSERVER& batch = *r.batch;
  const bool has_product = r.product && r.product->USED();
  const bool mrp_given = r.mrp && *r.mrp != 0;

  bool fallback = true, mrp_matched = true;
  {
    KeepOrder keep(batch, true);
    if (batch_given) {
      fallback = false;
      batch.SETORDER(Usual("BH_PB"));
      if (!batch.SEEK(
              Usual(data::inventory::desc::pad(r.code, 12) + data::inventory::batch_no_key(*r.batch_no)))) {
        fallback = true;
        const std::vector<std::int64_t> rows = product_batches(batch, r.code);
        if (rows.empty()) {
          batch.GOBOTTOM();
          batch.SKIP();  // end of file: no batch of the product
        } else {
          batch.GOTO(rows.back());
          if (mrp_given) {
            mrp_matched = false;
            for (auto it = rows.rbegin(); it != rows.rend() && !mrp_matched; ++it) {
              batch.GOTO(*it);
              mrp_matched = money::round(std::abs(converted_mrp(batch, unit) - *r.mrp), 2) < 0.01;
            }
            if (!mrp_matched) batch.GOTO(rows.back());
          }
        }
      }
    } else {
      const std::vector<std::int64_t> rows = product_batches(batch, r.code);
      if (rows.empty()) {
        batch.GOBOTTOM();
        batch.SKIP();
      } else {
        batch.GOTO(rows.back());
      }
    }

    const bool found = !batch.EOF_() && util::trim(text(batch, "BHPDCODE")) == util::trim(r.code);
    if (found) {
      const double box = field(batch, "BHBOXSIZE");
      if (!fallback) {
        r.expiry = data::inventory::day(batch, "BHEXPIRY");
        r.manufactured = data::inventory::day(batch, "BHMFG");
        r.group = text(batch, "BHMFGCD");
        r.bar_code = field(batch, "LOTNO");
      }
      double scale = 1;
      if (mrp_given && !mrp_matched)
        scale = div0(*r.mrp * box, field(batch, "BHMRP") * unit);
      else
        r.batch_mrp = converted_mrp(batch, unit);
      auto sale_rate = [&](const char* price, double markup) {
        if (markup > 0 && fallback)
          return money::round(div0(r.purchase_rate + r.purchase_rate * markup / 100 * scale * unit, box), 2);
        return money::round(div0(field(batch, price) * scale * unit, box), 2);
      };
      r.trade_rate = sale_rate("BHTPRICE", r.trade_markup);
      r.sales_rate = sale_rate("BHSPRICE", r.sales_markup);
      r.institution_rate = sale_rate("BHIPRICE", r.institution_markup);
      r.net_rate = money::round(div0(field(batch, "BHNPRICE") * scale * unit, box), 2);
      const double share = r.net_of_free && r.quantity > 0 && r.free_quantity > 0
                               ? r.quantity / (r.quantity + r.free_quantity)
                               : 1;
      r.new_purchase_rate =
          money::round(div0(field(batch, "BHPPRICE") * scale * p_unit, box) * share, purchase_rate_decimals());
      r.excise_duty = money::round(div0(field(batch, "BHEXDUTY") * p_unit, box), 4);
      r.tpr = money::round(div0(field(batch, "BHTPR") * p_unit, box), 2);
      if (!fallback || !has_product)
        r.local_tax = data::inventory::logic_of(batch.FIELDGET(Usual("BHLTI"))) ? "I" : "E";
      else
        product_lookup(r);
    } else if (has_product) {
      product_lookup(r);
      auto marked_up = [&](double markup) {
        return money::round(r.purchase_rate + r.purchase_rate * markup / 100, 2);
      };
      if (r.trade_markup > 0) r.trade_rate = marked_up(r.trade_markup);
      if (r.sales_markup > 0) r.sales_rate = marked_up(r.sales_markup);
      if (r.institution_markup > 0) r.institution_rate = marked_up(r.institution_markup);
    }
  }
  return true;
}

PackMultipliers ASSIGNBOXSIZE(DBFSERVER* product, DBFSERVER* batch, bool simple, bool given, double size1,
                              double size2, std::string_view flag1, std::string_view flag2, double count) {
  PackMultipliers m;
  const bool sales = settings::has_sysconst() && settings::sysconst().SALESINBOX;
  const bool purchases = settings::has_sysconst() && settings::sysconst().PURCHINBOX;
  if (!sales && !purchases) return m;
  DBFSERVER* master = !sales && purchases ? product : batch;
  const char* box_field = !sales && purchases ? "PDBOXSIZE" : "BHBOXSIZE";
  const double b = master && master->USED() && !master->EOF_() ? field(*master, box_field) : 1;
  const bool box1 = flag1 == "B", loose1 = flag1 == "L", box2 = flag2 == "B", loose2 = flag2 == "L";
  if (simple && given) {
    m.first = box1 ? size1 : 1;
    m.second = box2 ? size1 : 1;
  } else if (simple) {
    m.first = box1 ? (b == 1 ? size1 : b) : 1;
    m.second = b;
  } else if (given) {
    m.first = box1 && count == 1 ? size1 : loose1 ? 1 : size2;
    m.second = loose2 ? 1 : box1 && count > 1 ? size2 : size1;
  } else {
    m.first = box1 && count == 1 ? b : loose1 ? 1 : size2;
    m.second = b;
  }
  return m;
}

std::string GETPRNQTYREP(double q1, double q2, double q3, double width1, double width2, double width3,
                         std::string_view separator) {
  if (width3 == 0) q2 += q3;
  const double fraction = q2 - std::trunc(q2);
  auto picture = [&](double width) {
    if (width <= 2) return std::string("99");
    return util::REPL("9", static_cast<std::int64_t>(width) - 2) + (fraction == 0 ? "99" : ".9");
  };
  const double first = q1 > 0 ? q1 - fraction : 0;
  std::string out = util::TRANS(Usual(first), picture(width1)) + std::string(separator) +
                    util::TRANS(Usual(q2), picture(width2));
  if (width3 > 0)
    out +=
        std::string(separator) + util::TRANS(Usual(q3), util::REPL("9", static_cast<std::int64_t>(width3)));
  return out;
}

// ---- stored text ------------------------------------------------------------------------------

namespace {

bool given(std::span<Usual> a, std::size_t i) { return i < a.size() && !a[i].is_nil(); }
double number_at(std::span<Usual> a, std::size_t i, double fallback = 0) {
  return given(a, i) && a[i].is_number() ? a[i].as_double() : fallback;
}
std::optional<double> optional_number(std::span<Usual> a, std::size_t i) {
  if (!given(a, i) || !a[i].is_number()) return std::nullopt;
  return a[i].as_double();
}
std::string text_at(std::span<Usual> a, std::size_t i, std::string fallback = {}) {
  return given(a, i) && a[i].is_string() ? a[i].str() : fallback;
}
template <class T>
void put(std::span<Usual> a, std::size_t i, const std::optional<T>& v) {
  if (i < a.size() && v) a[i] = Usual(*v);
}

Usual fn_getrates(std::span<Usual> a) {
  BatchRates r;
  r.product = data::inventory::server_in(rt::arg(a, 0));
  r.batch = data::inventory::server_in(rt::arg(a, 1));
  r.code = text_at(a, 2);
  r.old_code = text_at(a, 3);
  r.purchase_rate = number_at(a, 4);
  r.mrp = optional_number(a, 5);
  if (given(a, 13) && a[13].is_string()) r.batch_no = a[13].str();
  if (given(a, 14) && a[14].is_string()) r.old_batch_no = a[14].str();
  r.purchase_unit = optional_number(a, 18);
  r.old_purchase_unit = optional_number(a, 19);
  r.unit = optional_number(a, 20);
  r.old_unit = optional_number(a, 21);
  r.quantity = number_at(a, 22);
  r.free_quantity = number_at(a, 23);
  r.net_of_free = given(a, 24) && a[24].is_logic() && a[24].as_logic();
  r.side = text_at(a, 25, "S");
  r.sales_markup = number_at(a, 26);
  r.trade_markup = number_at(a, 27);
  r.institution_markup = number_at(a, 28);
  GETRATES(r);
  put(a, 4, r.new_purchase_rate);
  put(a, 6, r.batch_mrp);
  put(a, 7, r.trade_rate);
  put(a, 8, r.sales_rate);
  put(a, 9, r.institution_rate);
  put(a, 10, r.net_rate);
  put(a, 11, r.expiry);
  put(a, 12, r.manufactured);
  put(a, 15, r.local_tax);
  put(a, 16, r.excise_duty);
  put(a, 17, r.tpr);
  put(a, 29, r.group);
  put(a, 30, r.bar_code);
  return Usual(true);
}

Usual fn_assignboxsize(std::span<Usual> a) {
  const PackMultipliers m = ASSIGNBOXSIZE(
      data::inventory::server_in(rt::arg(a, 0)), data::inventory::server_in(rt::arg(a, 1)),
      given(a, 2) && a[2].is_logic() && a[2].as_logic(), given(a, 3) && a[3].is_logic() && a[3].as_logic(),
      number_at(a, 4), number_at(a, 5), text_at(a, 6), text_at(a, 7), number_at(a, 9));
  put(a, 8, std::optional<double>(m.first));
  put(a, 10, std::optional<double>(m.second));
  return Usual(true);
}

Usual fn_getprnqtyrep(std::span<Usual> a) {
  const double w2 = number_at(a, 4), w3 = number_at(a, 5);
  return Usual(GETPRNQTYREP(number_at(a, 0), number_at(a, 1), number_at(a, 2), number_at(a, 3, 5),
                            w2 == 0 ? 5 : w2, w3, text_at(a, 6)));
}

}  // namespace

void register_batch_rate_functions() {
  rt::register_function("GETRATES", 3, 31, fn_getrates);
  rt::register_function("ASSIGNBOXSIZE", 0, 11, fn_assignboxsize);
  rt::register_function("GETPRNQTYREP", 1, 7, fn_getprnqtyrep);
}

}  // namespace quim::inventory::batches
