#include "inventory/stockfunctions.h"

#include <span>

#include "data/inventory/stock/stockrules.h"
#include "inventory/availability.h"
#include "inventory/nearexpiry.h"
#include "inventory/picklists.h"
#include "inventory/seriespick.h"
#include "inventory/stockqueries.h"
#include "inventory/tablewalk.h"
#include "platform/runtime/functions.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::server_in;
using rt::arg;
using rt::Array;
using rt::Usual;

namespace {

// ---- the arguments of a call from stored text -------------------------------------------------

using Args = std::span<Usual>;

bool present(Args a, std::size_t i) { return i < a.size() && !a[i].is_nil(); }
double number(Args a, std::size_t i, double fallback = 0) {
  return present(a, i) && a[i].is_number() ? a[i].as_double() : fallback;
}
bool logic(Args a, std::size_t i, bool fallback) { return present(a, i) && a[i].is_logic() ? a[i].as_logic() : fallback; }
std::string text(Args a, std::size_t i, const std::string& fallback = {}) {
  return present(a, i) && a[i].is_string() ? a[i].str() : fallback;
}
rt::Date date(Args a, std::size_t i) { return present(a, i) && a[i].is_date() ? a[i].as_date() : rt::Date(); }
Array array(Args a, std::size_t i) { return present(a, i) && a[i].is_array() ? a[i].as_array() : Array(); }
DBFSERVER* server(Args a, std::size_t i) { return i < a.size() ? server_in(a[i]) : nullptr; }
rt::Ref<rt::CodeBlock> block(Args a, std::size_t i) {
  return present(a, i) && a[i].is_block() ? a[i].as_block() : rt::Ref<rt::CodeBlock>();
}
rt::Ref<gui::Window> window(Args a, std::size_t i) {
  return present(a, i) && a[i].is_object() ? rt::ref_cast<gui::Window>(a[i].as_object()) : rt::Ref<gui::Window>();
}
// Gives a value back through an argument passed by reference.
void give_back(Args a, std::size_t i, const Usual& v) {
  if (i < a.size()) a[i] = v;
}

// Window arguments from position `first` on: title, origin, rows, width, owner.
PickWindow pick_window(Args a, bool show, std::size_t first, const std::string& title) {
  PickWindow w;
  w.show = show;
  w.title = text(a, first, title);
  w.origin = present(a, first + 1) ? a[first + 1] : default_pick_origin();
  w.rows = static_cast<int>(number(a, first + 2, 20));
  w.width = static_cast<int>(number(a, first + 3, 40));
  w.owner = window(a, first + 4);
  return w;
}

DBFSERVER& required(Args a, std::size_t i, const char* klass, std::string_view func) {
  DBFSERVER* s = server(a, i);
  require_class(s, klass, func, static_cast<int>(i + 1));
  return *s;
}

// ---- the functions --------------------------------------------------------------------------

Usual validqty(Args a) {
  StockLine l;
  if (present(a, 0) && a[0].is_object()) l.window = a[0].as_object().get();
  l.checked = text(a, 1);
  l.report_short = logic(a, 2, false);
  l.amount = number(a, 3);
  l.rate = number(a, 4);
  l.value1 = number(a, 5);
  l.value2 = number(a, 6);
  l.document = text(a, 7, "S");
  l.rate_kind = text(a, 8);
  l.product = text(a, 9);
  l.batch = text(a, 10);
  l.old_batch = text(a, 11);
  l.now = {number(a, 12), number(a, 13), number(a, 14)};
  l.before = {number(a, 15), number(a, 16), number(a, 17)};
  l.rate_quantity = number(a, 18);
  l.order_key = arg(a, 19);
  l.old_order_key = arg(a, 20);
  l.invoice_no = arg(a, 21);
  l.products = server(a, 22);
  l.batches = server(a, 23);
  l.orders = present(a, 19) ? server(a, 24) : nullptr;
  l.min_stock_warning = logic(a, 25, false);
  l.location = text(a, 26, "01");
  l.series = text(a, 27);
  const StockLine given = l;
  const bool ok = VALIDQTY(l);
  // Only what the check changed goes back to the caller's variables.
  if (l.batch != given.batch) {
    give_back(a, 3, Usual(l.amount));
    give_back(a, 4, Usual(l.rate));
    give_back(a, 10, Usual(l.batch));
  }
  if (l.value1 != given.value1) give_back(a, 5, Usual(l.value1));
  if (l.value2 != given.value2) give_back(a, 6, Usual(l.value2));
  return Usual(ok);
}

Usual getlasttrans(Args a) {
  DBFSERVER& stock = required(a, 0, "STOCK", "GETLASTTRANS");
  const Movements m = GETLASTTRANS(stock, text(a, 1), text(a, 2), text(a, 3), date(a, 4), date(a, 5), date(a, 8),
                                   text(a, 10));
  give_back(a, 6, Usual(m.issues));
  give_back(a, 7, Usual(m.receipts));
  give_back(a, 9, Usual(m.recent_issues));
  give_back(a, 11, Usual(m.breakage));
  return Usual(true);
}

Usual getbhcurqty(Args a) {
  DBFSERVER& batch = required(a, 0, "BATCH", "GETBHCURQTY");
  DBFSERVER& stock = required(a, 1, "STOCK", "GETBHCURQTY");
  double quantity = 0, free = 0;
  GETBHCURQTY(batch, stock, date(a, 2), quantity, free, date(a, 5));
  give_back(a, 3, Usual(quantity));
  give_back(a, 4, Usual(free));
  return Usual(quantity);
}

Usual sslist(Args a) {
  return Usual(SSLIST(required(a, 0, "PRODUCT", "SSLIST"), required(a, 1, "GROUP", "SSLIST"),
                      required(a, 2, "MSGROUP", "SSLIST"), date(a, 3), date(a, 4)));
}

Usual mrname(Args a) {
  Manager m;
  const bool with_manager = present(a, 4);
  const std::string name =
      MRNAME(text(a, 0), text(a, 1), text(a, 2), static_cast<int>(number(a, 3, 1)), with_manager ? &m : nullptr);
  if (m.assigned) {
    give_back(a, 4, Usual(m.name));
    give_back(a, 5, Usual(m.region));
    give_back(a, 6, Usual(m.regional_manager));
  }
  return Usual(name);
}

Usual advint(Args a) { return Usual(ADVINT(number(a, 0))); }

Usual getnearexp(Args a) { return Usual(GETNEAREXP(static_cast<long>(number(a, 0)), logic(a, 1, true))); }

Usual histlock(Args a) { return Usual(HISTLOCK(date(a, 0), logic(a, 1, false))); }

Usual getpdlist(Args a) {
  DBFSERVER& products = required(a, 0, "PRODUCT", "GETPDLIST");
  Array display = array(a, 1), returns = array(a, 2);
  ProductPick p;
  p.order = present(a, 3) ? a[3] : Usual(1);
  if (present(a, 4) && a[4].is_array()) p.groups = a[4].as_array();
  p.attributes = array(a, 5);
  p.line = block(a, 6);
  p.window = pick_window(a, logic(a, 7, false), 8, "PRODUCT LIST");
  p.include_discontinued = logic(a, 13, false);
  p.generics = array(a, 14);
  p.use_categories = logic(a, 15, true);
  const bool ok = GETPDLIST(products, display, returns, p);
  give_back(a, 1, Usual(display));
  give_back(a, 2, Usual(returns));
  return Usual(ok);
}

Usual chkpdforlist(Args a) {
  DBFSERVER& product = required(a, 0, "PRODUCT", "CHKPDFORLIST");
  return Usual(CHKPDFORLIST(product, server(a, 1), array(a, 2)));
}

PartyPick party(Args a) {
  PartyPick p;
  p.schedule = static_cast<long>(number(a, 0));
  p.cache_key = text(a, 1);
  p.delivery_boy = text(a, 2);
  p.table = server(a, 3);
  return p;
}

Usual getscaccu(Args a) {
  PartyPick p = party(a);
  p.window = pick_window(a, logic(a, 6, true), 7, "CUSTOMER LIST");
  Array display = array(a, 4), returns = array(a, 5);
  const bool ok = GETSCACCU(display, returns, p);
  give_back(a, 4, Usual(display));
  give_back(a, 5, Usual(returns));
  return Usual(ok);
}

Usual getscacsup(Args a) {
  PartyPick p = party(a);
  p.by_account = logic(a, 7, false);
  p.window = pick_window(a, logic(a, 6, true), 8, "SUPPLIER LIST");
  Array display = array(a, 4), returns = array(a, 5);
  const bool ok = GETSCACSUP(display, returns, p);
  give_back(a, 4, Usual(display));
  give_back(a, 5, Usual(returns));
  return Usual(ok);
}

Usual getrmdmmrlist(Args a) {
  Array display = array(a, 3), returns = array(a, 4);
  const bool ok = GETRMDMMRLIST(server(a, 0), server(a, 1), text(a, 2, "M"), display, returns,
                                pick_window(a, logic(a, 5, false), 6, ""));
  give_back(a, 3, Usual(display));
  give_back(a, 4, Usual(returns));
  return Usual(ok);
}

Usual getadvpdlist(Args a) {
  DBFSERVER& products = required(a, 0, "PRODUCT", "GETADVPDLIST");
  DBFSERVER& groups_table = required(a, 1, "GROUP", "GETADVPDLIST");
  MasterGroupPick p;
  p.master_groups = array(a, 2);
  p.attributes = array(a, 3);
  p.products = logic(a, 6, true);
  p.initial_flag = logic(a, 8, false);
  p.order = static_cast<int>(number(a, 9, 3));
  p.line = block(a, 11);
  p.window = pick_window(a, logic(a, 10, true), 12, "PRODUCT LIST");
  p.row = block(a, 17);
  p.generics = array(a, 18);
  p.use_categories = logic(a, 19, true);
  Array display = array(a, 4), returns = array(a, 5), groups;
  const bool ok = GETADVPDLIST(products, groups_table, display, returns, groups, p);
  give_back(a, 4, Usual(display));
  give_back(a, 5, Usual(returns));
  give_back(a, 7, Usual(groups));
  return Usual(ok);
}

Usual getserieslist(Args a) {
  // Rows are appended to the arrays given.
  Array display = array(a, 0), returns = array(a, 1);
  PickWindow w = pick_window(a, logic(a, 3, true), 4, "Series LIST");
  const bool ok = GETSERIESLIST(display, returns, logic(a, 2, false), w, text(a, 9));
  give_back(a, 0, Usual(display));
  give_back(a, 1, Usual(returns));
  return Usual(ok);
}

Usual getseries(Args a) {
  std::string letters;
  Array returns;
  bool all = true;
  GETSERIES(text(a, 0, "B"), letters, returns, all, window(a, 4), arg(a, 5), arg(a, 6));
  give_back(a, 1, Usual(letters));
  give_back(a, 2, Usual(returns));
  give_back(a, 3, Usual(all));
  return Usual(true);
}

}  // namespace

void register_stock_and_pick_functions() {
  struct Entry {
    const char* name;
    int declared;
    rt::BuiltinFn fn;
  };
  static constexpr Entry kEntries[] = {
      {"VALIDQTY", 28, validqty},       {"GETLASTTRANS", 12, getlasttrans}, {"GETBHCURQTY", 6, getbhcurqty},
      {"SSLIST", 5, sslist},            {"MRNAME", 7, mrname},             {"ADVINT", 1, advint},
      {"GETNEAREXP", 2, getnearexp},    {"HISTLOCK", 2, histlock},         {"GETPDLIST", 16, getpdlist},
      {"CHKPDFORLIST", 3, chkpdforlist}, {"GETSCACCU", 12, getscaccu},      {"GETSCACSUP", 13, getscacsup},
      {"GETRMDMMRLIST", 11, getrmdmmrlist}, {"GETADVPDLIST", 20, getadvpdlist}, {"GETSERIES", 7, getseries},
      {"GETSERIESLIST", 10, getserieslist},
  };
  for (const Entry& e : kEntries) rt::register_function(e.name, 0, e.declared, e.fn, rt::Trust::User);
}

}  // namespace quim::inventory
