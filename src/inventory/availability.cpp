#include "inventory/availability.h"

#include <cmath>
#include <optional>

#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stkloc.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/tablewalk.h"
#include "platform/runtime/error.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::batch_no_key;
using data::inventory::day;
using data::inventory::num;
using data::inventory::txt;
using rt::Array;
using rt::Symbol;
using rt::Usual;

AvailabilityServices& availability_services() {
  static AvailabilityServices s;
  return s;
}

std::string stock_figure(double v) {
  const double r = money::round(v, 2);
  const bool whole = std::fabs(r - std::round(r)) < 0.005;
  return util::trim(rt::str_number(r, 7, whole ? 0 : 2));
}

namespace {

constexpr const char* kBreak = "\r\n";

std::string pad(std::string_view s, std::size_t w) { return data::inventory::desc::pad(s, w); }
std::string trim(std::string_view s) { return util::trim(s); }

// Two values of a document field compared as the order check needs: as
// numbers when both are numbers, else as trimmed texts.
bool equal_values(const Usual& a, const Usual& b) {
  if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
  const std::string x = a.is_string() ? a.str() : a.is_number() ? rt::str_number(a) : std::string();
  const std::string y = b.is_string() ? b.str() : b.is_number() ? rt::str_number(b) : std::string();
  return trim(x) == trim(y);
}

bool given(const Usual& v) { return !v.is_nil() && !(v.is_string() && trim(v.str()).empty()); }

struct Kinds {
  double checked_new, second_new, third_new, checked_old, second_old, third_old;
};

Kinds kinds_of(const StockLine& l) {
  const LineQuantities& n = l.now;
  const LineQuantities& o = l.before;
  if (l.checked == "C") return {n.charged, n.free, n.replacement, o.charged, o.free, o.replacement};
  if (l.checked == "F") return {n.free, n.charged, n.replacement, o.free, o.charged, o.replacement};
  return {n.replacement, n.charged, n.free, o.replacement, o.charged, o.free};
}

// The quantity of stock on hold (kind "D") of the product.
double hold_quantity(const std::string& product) {
  double h = 0;
  data::OpenedTable<data::inventory::STOCK> stock(for_reading("St_no"));
  if (!stock) return 0;
  util::NotificationPause quiet(*stock);
  for (stock->SEEK(Usual("D"), Usual(true)); !stock->EOF_() && txt(*stock, "STSR") == "D"; stock->SKIP())
    if (trim(txt(*stock, "STPDCODE")) == trim(product)) h += num(*stock, "STQTYIN");
  return h;
}

bool is_entry_window(rt::Object* w) {
  return w && (w->is_instance_of(Symbol("STOCKWINDOW")) || w->is_instance_of(Symbol("PACKINGWINDOW")));
}

bool appending(rt::Object* w) {
  if (!w || !w->has_access(Symbol("ISAPPENDMODE"))) return false;
  const Usual v = w->get(Symbol("ISAPPENDMODE"));
  return v.is_logic() && v.as_logic();
}

}  // namespace

StockVerdict check_stock(StockLine& l, const std::function<void(const ShortageFound&)>& found) {
  StockVerdict verdict;
  auto short_by = [&](Shortage kind, std::string reason) {
    verdict.shortages.push_back({kind, std::move(reason)});
    if (found) found(verdict.shortages.back());
  };
  const settings::SYSCONSTCLASS& sys = settings::sysconst();
  if (l.series.empty()) l.series = "S" + sys.DEFAULTSSR;
  const std::string control = trim(sys.STOCKCTRL);
  if (control == "3" || control == "4" || sys.STFALLOW) return verdict;
  if (l.location.empty()) l.location = "01";
  if (l.document.empty()) l.document = "S";
  bool result = true;
  const rt::Date today = util::working_dates().CURRENTDATE;

  const double hold = sys.SHOWHOLDMSG ? hold_quantity(l.product) : 0;
  const std::string hold_part = hold > 0 ? " Hold Stock is " + stock_figure(hold) : std::string();
  const std::string caption = trim(sys.BTNAME);

  data::OpenedTable<data::inventory::STKLOC> places(for_reading("STK_LC"));
  const std::string product_key = pad(l.product, 12);
  const std::string line_key = l.location + product_key + batch_no_key(l.batch);
  auto at_location = [&](const std::string& key) {
    return places && places->SEEK(Usual(key)) ? num(*places, "CURQTY") : 0.0;
  };
  const Kinds k = kinds_of(l);
  require_class(l.batches, "BATCH", "VALIDQTY", 24);
  require_class(l.products, "PRODUCT", "VALIDQTY", 23);
  DBFSERVER& batches = *l.batches;
  DBFSERVER& products = *l.products;
  const bool same = l.batch == l.old_batch;

  // The customer order's due quantity.
  if (given(l.order_key) && l.orders && l.orders->SEEK(l.order_key)) {
    DBFSERVER& o = *l.orders;
    if (!equal_values(o.FIELDGET(Usual("POINVNO")), l.invoice_no) && txt(o, "POINVSR") != l.series) {
      const double increase =
          given(l.old_order_key) && equal_values(l.order_key, l.old_order_key) ? k.checked_new - k.checked_old
                                                                            : k.checked_new;
      if (increase > num(o, "PODUEQTY")) {
        short_by(Shortage::OrderDue,
                 "Only " + stock_figure(num(o, "PODUEQTY") + k.checked_old) + " Units available on this order.");
        result = false;
      }
    }
  }

  const double R = same ? k.checked_new + std::trunc(k.second_new) + k.third_new - k.checked_old -
                              std::trunc(k.second_old) - k.third_old
                        : k.checked_new + k.second_new + k.third_new;
  const double X1 = k.second_new + k.third_new - k.second_old - k.third_old - k.checked_old;
  const double X = same ? X1 : k.second_new + k.third_new;
  const double F = same ? l.now.free - l.before.free : l.now.free;
  const double W = same ? k.third_new - k.third_old - k.checked_old : k.third_new;
  const double V = same ? k.checked_old : 0;

  auto* batch_table = dynamic_cast<data::inventory::BATCH*>(&batches);
  if (!batch_table) rt::arg_error("VALIDQTY", 24, Usual(rt::Ref<rt::Object>(&batches)));
  batch_table->SEEKBATCH(product_key, l.batch, &products);
  const double case_lot = std::trunc(num(products, "PDCASELOT"));
  const bool automatic = control == "1" && sys.AUTOBATCHSEL && is_entry_window(l.window) && appending(l.window);
  auto expired = [&](rt::Date d) { return sys.USEEXPIRY && !d.empty() && !(d > today); };
  auto offer = [&](const std::string& batch, double wanted) {
    const auto& f = availability_services().offer_transfer;
    return f ? f(l.product, batch, l.location, wanted, l.window) : TransferOffer{};
  };
  auto walk_location = [&](const std::function<void()>& each) {
    if (!places) return;
    for (places->SEEK(Usual(l.location + product_key), Usual(true));
         !places->EOF_() && txt(*places, "LCLOCCODE") == l.location && trim(txt(*places, "LCPDCODE")) == trim(l.product);
         places->SKIP())
      if (num(*places, "CURQTY") > 0 && !expired(day(*places, "LCBHEXPIRY"))) each();
  };

  double A = 0, AF = 0;
  bool transferred = false;
  Array list;
  if (automatic) {
    const Usual kept = l.window->get(Symbol("AUTOBHARRAY"));
    list = kept.is_array() ? kept.as_array() : Array();
    bool location_short = false;
    if (sys.MULTIGODOWN) {
      walk_location([&] { A += num(*places, "CURQTY"); });
      location_short = R > A;
    }
    const bool other_product =
        !list.empty() && (!list[1].is_array() || list[1].as_array().empty() ||
                          trim(list[1].as_array()[1].is_string() ? list[1].as_array()[1].str() : "") != trim(l.product));
    if (list.empty() || other_product || location_short) {
      list = Array();
      const int order = batches.INDEXORD();
      const std::int64_t record = batches.RECNO();
      batches.SETORDER(Usual("BH_PX"));
      batches.SEEK(Usual(product_key), Usual(true));
      long n = 1;
      if (!sys.MULTIGODOWN) {
        for (; !batches.EOF_() && trim(txt(batches, "BHPDCODE")) == trim(l.product); batches.SKIP()) {
          if (!(num(batches, "BHCURQTY") > 0) || expired(day(batches, "BHEXPIRY"))) continue;
          list.add(Usual(Array{Usual(l.product), batches.FIELDGET(Usual("BHNO")), Usual(num(batches, "BHCURQTY")),
                               Usual(num(batches, "BHCURFRQTY")), Usual(0), Usual(0), Usual(0), Usual(n++),
                               Usual(batch_table->GETBHPRICE(l.rate_kind, nullptr, true)),
                               Usual(num(batches, "BHBOXSIZE"))}));
          A += num(batches, "BHCURQTY");
          AF += num(batches, "BHCURFRQTY");
        }
      } else {
        if (R > A) {
          const TransferOffer t = offer(txt(batches, "BHNO"), R);
          if (t.shown) {
            A = t.quantity_now;
            result = !(t.cancelled || R > A);
            transferred = true;
          }
        }
        walk_location([&] {
          list.add(Usual(Array{Usual(l.product), places->FIELDGET(Usual("LCBHNO")), Usual(num(*places, "CURQTY")),
                               Usual(0), Usual(0), Usual(0), Usual(0), Usual(n++), Usual(num(*places, "LCBHMRP")),
                               Usual(num(*places, "LCBBOXSIZE"))}));
        });
      }
      batches.SETORDER(Usual(order));
      batches.GOTO(record);
    } else {
      A = AF = 0;
      for (const Usual& r : list.items()) {
        if (!r.is_array() || r.as_array().size() < 4) continue;
        A += r.as_array()[3].as_double();
        AF += r.as_array()[4].as_double();
      }
    }
  } else {
    A = num(products, "PDCURQTY");
    AF = num(products, "PDCURFRQTY");
  }

  double L = at_location(line_key);
  if (sys.MULTIGODOWN && !automatic && control == "1" && (R > L || R > A)) {
    const TransferOffer t = offer(l.batch, R);
    if (t.shown) {
      A = t.quantity_now;
      result = false;
      transferred = true;
    }
  }

  bool warn_minimum = false;
  if (!transferred) {
    const double B = batches.EOF_() ? 0 : num(batches, "BHCURQTY");
    const double BF = batches.EOF_() ? 0 : num(batches, "BHCURFRQTY");
    L = at_location(line_key);
    bool checks_done = false;
    bool case_lot_chosen = false;
    if (control == "1") {
      const bool line_short = (!automatic && (sys.MULTIGODOWN ? R > L : R > B)) || R > A;
      if (line_short) {
        const std::string batch_part =
            sys.STOCKBYBATCH ? "of this " + caption + " Product Stock is " + stock_figure(A - X) + " Units." : "";
        short_by(Shortage::Line, sys.MULTIGODOWN ? "Not enough Stock in Location, Only " + stock_figure(L - X) + " Units " +
                                              batch_part + kBreak + hold_part
                                        : "Not enough Stock, Only " + stock_figure(B - X) + " Units " + batch_part +
                                              kBreak + hold_part);
        if (R > A && l.report_short && l.window) l.window->send(Symbol("SHORTITEMS"), {Usual(R)});
        result = false;
        checks_done = true;
      }
      const double own = sys.MULTIGODOWN ? L : B;
      if (!(R > A) && sys.STOCKBYBATCH && case_lot > 0 && R >= case_lot && own < case_lot && l.batch != l.old_batch) {
        const int order = batches.INDEXORD();
        const std::int64_t record = batches.RECNO();
        batches.SETORDER(Usual("BH_PX"));
        batches.SEEK(Usual(product_key), Usual(true));
        for (; !batches.EOF_() && trim(txt(batches, "BHPDCODE")) == trim(l.product); batches.SKIP()) {
          const std::string number = txt(batches, "BHNO");
          const double stock =
              sys.MULTIGODOWN ? at_location(l.location + product_key + batch_no_key(number)) : num(batches, "BHCURQTY");
          data::inventory::process_pending_events();
          if (stock >= case_lot) {
            l.batch = number;
            l.rate = batch_table->GETBHPRICE(l.rate_kind, nullptr, false);
            l.amount = money::round(l.rate * l.rate_quantity, 2);
            result = true;
            case_lot_chosen = true;
            break;
          }
        }
        batches.SETORDER(Usual(order));
        if (!case_lot_chosen) batches.GOTO(record);
      }
      if (!(R > A) && sys.STOCKBYBATCH && !case_lot_chosen) l.value1 = l.value2 = 0;
    }
    if (!checks_done) {
      if (control == "2" && R > A) {
        short_by(Shortage::ProductStock, "Not enough Stock. Product Stock is " + stock_figure(A - X1) + " Units." + kBreak + hold_part);
        result = false;
      } else if ((control == "1" || control == "2") && l.min_stock_warning && num(products, "PDMINSTOCK") > 0 &&
                 A - R < num(products, "PDMINSTOCK")) {
        warn_minimum = true;
      }
    }

    // The charged and free parts on their own.
    if (result && sys.BOTHSTKCTRL == 1 && !l.document.empty() && std::string_view("SK").find(l.document) != std::string_view::npos) {
      const std::string charged_part =
          sys.STOCKBYBATCH ? "of this " + caption + "Product Stock is " + stock_figure((A - AF) - W) + " Units." : "";
      const std::string free_part =
          sys.STOCKBYBATCH ? "of this " + caption + "Product Free Stock is " + stock_figure(AF + V) + " Units." : "";
      if (l.checked == "F") {
        if (control == "1") {
          if ((!automatic && (sys.MULTIGODOWN ? R - F > L : R - F > B - BF)) || R - F > A - AF) {
            short_by(Shortage::Charged, sys.MULTIGODOWN ? "Not enough Charged Qty, Only " + stock_figure(L - W) + " Units " +
                                                  charged_part + kBreak + hold_part
                                            : "Not enough Charged Qty, Only " + stock_figure((B - BF) - W) + " Units " +
                                                  charged_part + kBreak + hold_part);
            result = false;
          }
        } else if (control == "2" && R - F > A - AF) {
          short_by(Shortage::Charged, "Not enough Charged Qty,Product Stock is " + stock_figure((A - AF) - W) + " Units" + kBreak +
                          hold_part);
          result = false;
        }
      } else {
        if (control == "1") {
          if ((!automatic && F > BF) || F > AF) {
            short_by(Shortage::Free, "Not enough Free Qty, Only " + stock_figure(BF + V) + " Units " + free_part + kBreak +
                            hold_part);
            result = false;
          }
        } else if (control == "2" && F > AF) {
          short_by(Shortage::Free, "Not enough Free Qty,Product Free Stock is " + stock_figure(AF + V) + " Units." + kBreak +
                          hold_part);
          result = false;
        }
      }
    }
    places.close();
    if (result && warn_minimum)
      verdict.below_minimum =
          "Stock is Below Minimum Level Only " + stock_figure(A - X) + " Units available." + kBreak + hold_part;
  }
  if (automatic) l.window->set(Symbol("AUTOBHARRAY"), Usual(list));
  verdict.ok = result;
  return verdict;
}

bool VALIDQTY(StockLine& l) {
  const StockVerdict v = check_stock(l, [](const ShortageFound& f) { util::error_box(f.reason); });
  if (!v.below_minimum.empty()) util::warning_box("Warning", v.below_minimum);
  return v.ok;
}

}  // namespace quim::inventory
