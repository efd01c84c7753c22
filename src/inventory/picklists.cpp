#include "inventory/picklists.h"

#include "inventory/tablewalk.h"

#include <algorithm>
#include <set>
#include <vector>

#include "data/fieldspecs.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/masters/productmasters.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/stockrules.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/selectwin.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::num;
using data::inventory::process_pending_events;
using data::inventory::txt;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string pad(std::string_view s, std::size_t w) { return data::inventory::desc::pad(s, w); }
std::string trim(std::string_view s) { return util::trim(s); }

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool flag_of(const Usual& row) {
  if (!row.is_array()) return false;
  const Array a = row.as_array();
  return a.size() >= 2 && a[2].is_logic() && a[2].as_logic();
}
std::string code_of(const Usual& row) {
  if (!row.is_array()) return {};
  const Array a = row.as_array();
  return !a.empty() && a[1].is_string() ? a[1].str() : std::string();
}

bool reports_by_attribute() {
  return settings::has_sysconst() && trim(settings::sysconst().REPPRODLISTOPT) == "ATT";
}

rt::Date working_period_start() {
  const Usual d = data::global_setting(Symbol("IDATE"));
  return d.is_date() ? d.as_date() : rt::Date();
}

// A product discontinued on or before the working period's start.
bool discontinued(DBFSERVER& products) {
  const rt::Date dis = data::inventory::day(products, "PDDISDT");
  return !dis.empty() && !(dis > working_period_start());
}

// A selected row whose code is the given one; codes held padded to their
// field width or not compare alike.
bool selected_code(const Array& list, const std::string& code) {
  const std::string wanted = util::rtrim(code);
  for (const Usual& r : list.items())
    if (flag_of(r) && util::rtrim(code_of(r)) == wanted) return true;
  return false;
}

// The categories the user narrows the products to: the leading blank row
// stands for products without a category. Every call starts with all
// categories selected.
struct Categories {
  Array display, returns;
  bool restricted = false;
  bool window_answer = true;

  bool passes(const std::string& category) const {
    return returns.empty() || !restricted || selected_code(returns, category);
  }
};

Categories category_step(const PickWindow& w) {
  Categories c;
  if (data::OpenedTable<data::inventory::CATMST> cats(for_reading("CT_CD")); cats) {
    util::NotificationPause quiet(*cats);
    c.display.add(Usual(Array{Usual("   ")}));
    c.returns.add(Usual(Array{Usual("   "), Usual(true), Usual("   ")}));
    for (cats->GOTOP(); !cats->EOF_(); cats->SKIP()) {
      const std::string code = pad(txt(*cats, "PDCATCD"), 3);
      const std::string name = txt(*cats, "PDCATNAME");
      c.display.add(Usual(Array{Usual(code + " " + name)}));
      c.returns.add(Usual(Array{Usual(code), Usual(true), Usual(name)}));
    }
  }
  if (w.show) {
    PickWindow cw = w;
    cw.title = "Select Category";
    c.window_answer = show_pick_list(c.display, c.returns, cw);
  }
  for (const Usual& r : c.returns.items()) c.restricted = c.restricted || !flag_of(r);
  return c;
}

// The attribute assignments, opened for the walk when products are told
// apart by attribute.
struct Assignments {
  rt::Ref<DBFSERVER> table;
  std::optional<util::CloseOnExit> close;
  std::optional<util::NotificationPause> quiet;

  Assignments() {
    if (!reports_by_attribute()) return;
    table = open_for_reading<data::inventory::ATLIST>("AL_PDAT");
    if (!table) return;
    close.emplace(*table);
    quiet.emplace(*table);
    table->GOTOP();
  }
};

std::string field_text(DBFSERVER& s, const char* field, std::size_t width) { return pad(txt(s, field), width); }

}  // namespace

void require_class(const DBFSERVER* s, const char* klass, std::string_view func, int argnum) {
  if (!s || !s->is_instance_of(Symbol(klass)))
    rt::arg_error(func, argnum, s ? Usual(rt::Ref<rt::Object>(const_cast<DBFSERVER*>(s))) : Usual());
}

data::OpenAs for_reading(const char* order, bool read_only) {
  return {.access = read_only ? data::Access::ReadOnly : data::Access::Shared,
          .order = order ? Usual(order) : Usual(1),
          .optional = true};
}

Usual default_pick_origin() { return Usual(Array{Usual(200), Usual(15)}); }

bool show_pick_list(Array& display, Array& returns, const PickWindow& w) {
  auto win = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*win, w.owner);
  const Usual origin = w.origin.is_nil() ? default_pick_origin() : w.origin;
  return win->SHOW(Usual(), Usual(display), Usual(returns), Usual(w.title), origin, Usual(w.rows), Usual(w.width));
}

// ---- products ---------------------------------------------------------------------------

std::string product_line_code_first(DBFSERVER& p) {
  return pad(txt(p, "PDCODE"), 5) + " " + field_text(p, "PDNAME", 29) + " " + field_text(p, "PDPACKING", 10);
}

std::string product_line_name_first(DBFSERVER& p) {
  return field_text(p, "PDNAME", 29) + " " + field_text(p, "PDPACKING", 10) + " " + pad(txt(p, "PDCODE"), 5);
}

bool CHKPDFORLIST(DBFSERVER& product, DBFSERVER* assignments, const Array& attributes) {
  const std::string code = pad(txt(product, "PDCODE"), 12);
  if (attributes.empty()) return true;
  if (!reports_by_attribute()) return selected_code(attributes, txt(product, "PDGENCODE"));
  bool found = false;
  for (const Usual& r : attributes.items()) {
    if (!flag_of(r)) continue;
    const std::string att = code_of(r);
    if (assignments && assignments->USED()) {
      if (att == "Others")
        found = !assignments->SEEK(Usual(code));
      else
        found = assignments->SEEK(Usual(code + pad(att, 3)));
    }
    process_pending_events();
    if (found) break;
  }
  return found;
}

bool GETPDLIST(DBFSERVER& products, Array& display, Array& returns, const ProductPick& p) {
  require_class(&products, "PRODUCT", "GETPDLIST", 1);
  const bool code_order = p.order.is_number() && p.order.as_long() == 1;
  if (!display.empty() && !returns.empty() && !p.use_categories)
    return p.window.show ? show_pick_list(display, returns, p.window) : true;

  Assignments atlist;
  Categories cats;
  if (p.use_categories) {
    PickWindow cw = p.window;
    cats = category_step(cw);
  }
  display = Array();
  returns = Array();
  {
    OrderKept order(products);
    products.SETORDER(p.order);
    for (products.GOTOP(); !products.EOF_(); products.SKIP(), process_pending_events()) {
      if (!p.include_discontinued && discontinued(products)) continue;
      if (p.groups) {
        const std::string gp = trim(txt(products, "PDGPCODE"));
        bool in = false;
        for (const Usual& r : p.groups->items()) in = in || (flag_of(r) && trim(code_of(r)) == gp);
        if (!in) continue;
      }
      if (!CHKPDFORLIST(products, atlist.table.get(), p.attributes)) continue;
      if (!p.generics.empty() && !selected_code(p.generics, txt(products, "PDGENCODE"))) continue;
      if (p.use_categories && !cats.passes(pad(txt(products, "PDCATCD"), 3))) continue;
      Usual line;
      if (p.line)
        line = p.line->eval({});
      else
        line = Usual(code_order ? product_line_code_first(products) : product_line_name_first(products));
      display.add(Usual(Array{line}));
      returns.add(Usual(Array{Usual(txt(products, "PDCODE")), Usual(true), Usual(txt(products, "PDGPCODE")),
                              Usual(txt(products, "PDNAME")), Usual(txt(products, "PDGENCODE"))}));
    }
  }
  return p.window.show ? show_pick_list(display, returns, p.window) : true;
}

// ---- customers and suppliers ----------------------------------------------------------------

std::vector<long> schedule_set(long schedule) {
  std::vector<long> set{schedule};
  rt::Ref<DBFSERVER> t =
      data::inventory::desc::open_by_file(rt::settings().default_dir, "SCHEDULE", false, true);
  if (!t) return set;
  util::CloseOnExit close(*t);
  t->SETORDER(Usual(0));
  std::vector<std::pair<long, long>> rows;  // {schedule, parent}
  for (t->GOTOP(); !t->EOF_(); t->SKIP())
    rows.emplace_back(static_cast<long>(num(*t, "SCISNO")), static_cast<long>(num(*t, "SCMISNO")));
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [no, parent] : rows) {
      if (std::find(set.begin(), set.end(), parent) == set.end()) continue;
      if (std::find(set.begin(), set.end(), no) != set.end()) continue;
      set.push_back(no);
      grew = true;
    }
  }
  return set;
}

namespace {

// The party table handed in (walked in its own order), or one opened here
// read-only in name order with its notifications off, closed at the end.
struct PartyTable {
  rt::Ref<DBFSERVER> own;
  DBFSERVER* s = nullptr;
  std::optional<util::CloseOnExit> close;
  std::optional<util::NotificationPause> quiet;

  void take(rt::Ref<DBFSERVER> opened) {
    if (!opened) return;
    own = std::move(opened);
    s = own.get();
    close.emplace(*own);
    quiet.emplace(*own);
  }
};

template <class T>
void open_party(PartyTable& t, DBFSERVER* given, const char* klass, const char* order, std::string_view func) {
  if (given) {
    require_class(given, klass, func, 4);
    t.s = given;
    return;
  }
  t.take(open_for_reading<T>(order));
}

bool in_schedule(const std::vector<long>& set, long schedule, double group) {
  return schedule == 0 || std::find(set.begin(), set.end(), static_cast<long>(group)) != set.end();
}

void customer_row(DBFSERVER& c, bool flag, Array& d, Array& r) {
  d.add(Usual(Array{Usual(field_text(c, "CUNAME", 40) + " " + field_text(c, "CUCODE", 7) + " " +
                          field_text(c, "CUSTATION", 15))}));
  r.add(Usual(Array{Usual(txt(c, "CUCODE")), Usual(flag), Usual(txt(c, "CUNAME")), Usual(txt(c, "CUSTATION"))}));
}

void supplier_row(DBFSERVER& s, bool flag, Array& d, Array& r) {
  d.add(Usual(Array{Usual(field_text(s, "SUNAME", 40) + " " + field_text(s, "SUCODE", 7) + " " +
                          field_text(s, "SUSTATION", 15))}));
  r.add(Usual(Array{Usual(txt(s, "SUCODE")), Usual(flag), Usual(txt(s, "SUNAME")), Usual(txt(s, "SUSTATION")),
                    Usual(txt(s, "SUACISNO"))}));
}

}  // namespace

bool GETSCACCU(Array& display, Array& returns, const PartyPick& p) {
  PickWindow w = p.window;
  if (w.title.empty()) w.title = "CUSTOMER LIST";
  settings::VXCONSTCLASS* cache = settings::has_vxconst() ? &settings::vxconst() : nullptr;
  if (cache) {
    display = cache->CUARRAY;
    returns = cache->CURNGARRAY;
  }
  if (!trim(p.delivery_boy).empty()) {
    display = Array();
    returns = Array();
    PartyTable t;
    open_party<data::inventory::CUSTOMER>(t, p.table, "CUSTOMER", "CU_NM", "GETSCACCU");
    if (t.s) {
      for (t.s->GOTOP(); !t.s->EOF_(); t.s->SKIP(), process_pending_events())
        if (util::rtrim(txt(*t.s, "CUSPCODE")) == util::rtrim(p.delivery_boy)) customer_row(*t.s, true, display, returns);
    }
  } else if (!cache || static_cast<long>(cache->REPSCISNO) != p.schedule || display.empty() || p.cache_key.empty()) {
    display = Array();
    returns = Array();
    const std::vector<long> set = p.schedule ? schedule_set(p.schedule) : std::vector<long>{};
    PartyTable t;
    open_party<data::inventory::CUSTOMER>(t, p.table, "CUSTOMER", "CU_NM", "GETSCACCU");
    if (t.s) {
      for (t.s->GOTOP(); !t.s->EOF_(); t.s->SKIP(), process_pending_events())
        if (in_schedule(set, p.schedule, num(*t.s, "CUSCISNO"))) customer_row(*t.s, false, display, returns);
    }
    if (cache) {
      cache->REPSCISNO = static_cast<std::uint32_t>(std::max(0L, p.schedule));
      cache->CUARRAY = display;
      cache->CURNGARRAY = returns;
    }
  }
  return w.show ? show_pick_list(display, returns, w) : true;
}

bool GETSCACSUP(Array& display, Array& returns, const PartyPick& p) {
  PickWindow w = p.window;
  if (w.title.empty()) w.title = "SUPPLIER LIST";
  PartyTable t;
  open_party<data::inventory::SUPPLIER>(t, p.table, "SUPPLIER", "SU_NM", "GETSCACSUP");
  display = Array();
  returns = Array();
  if (t.s) {
    if (!trim(p.delivery_boy).empty()) {
      for (t.s->GOTOP(); !t.s->EOF_(); t.s->SKIP(), process_pending_events())
        if (util::rtrim(txt(*t.s, "SUSPCODE")) == util::rtrim(p.delivery_boy)) supplier_row(*t.s, true, display, returns);
    } else {
      const std::vector<long> set = p.schedule ? schedule_set(p.schedule) : std::vector<long>{};
      rt::Ref<DBFSERVER> accounts;
      std::optional<util::CloseOnExit> close;
      std::optional<util::NotificationPause> quiet;
      if (p.by_account) {
        accounts = data::inventory::desc::open_by_file(rt::settings().default_dir, "ACCOUNT", false, true);
        if (accounts) {
          close.emplace(*accounts);
          quiet.emplace(*accounts);
          accounts->SETORDER(Usual("AC_SR"));
        }
      }
      for (t.s->GOTOP(); !t.s->EOF_(); t.s->SKIP(), process_pending_events()) {
        if (!in_schedule(set, p.schedule, num(*t.s, "SUSCISNO"))) continue;
        if (!p.by_account) {
          supplier_row(*t.s, false, display, returns);
          continue;
        }
        const std::string ac = txt(*t.s, "SUACISNO");
        bool seen = false;
        for (const Usual& r : returns.items()) seen = seen || code_of(r) == ac;
        if (seen) continue;
        // An account missing from the chart still gets its row under the
        // supplier's account code, so that later suppliers of it join it.
        const bool found = accounts && accounts->SEEK(Usual(ac));
        const std::string name = found ? txt(*accounts, "ACNAME") : std::string();
        const std::string station = found ? txt(*accounts, "ACSTATION") : std::string();
        display.add(Usual(Array{Usual(pad(name, 40) + " " + pad(ac, 7) + " " + pad(station, 20))}));
        returns.add(Usual(Array{Usual(ac), Usual(false), Usual(name), Usual(station), Usual(ac)}));
      }
    }
  }
  return w.show ? show_pick_list(display, returns, w) : true;
}

// ---- sales force -------------------------------------------------------------------------------

bool GETRMDMMRLIST(DBFSERVER* managers, DBFSERVER* representatives, std::string_view level, Array& display,
                   Array& returns, PickWindow w) {
  if (w.title.empty())
    w.title = (settings::has_sysconst() ? trim(settings::sysconst().MSRPRMPT) : std::string("MSR")) + " LIST";
  const bool manager_level = level == "R" || level == "D";
  if (manager_level) require_class(managers, "DM", "GETRMDMMRLIST", 1);
  else require_class(representatives, "MSR", "GETRMDMMRLIST", 2);
  if (display.empty() || returns.empty()) {
    display = Array();
    returns = Array();
    DBFSERVER& t = manager_level ? *managers : *representatives;
    OrderKept order(t);
    t.SETORDER(Usual(manager_level ? "DM_NM" : "MR_NM"));
    for (t.GOTOP(); !t.EOF_(); t.SKIP(), process_pending_events()) {
      if (level == "R") {
        const std::string rm = txt(t, "DMRM");
        bool seen = false;
        for (const Usual& r : returns.items()) seen = seen || upper(code_of(r)) == upper(rm);
        if (seen) continue;
        returns.add(Usual(Array{Usual(rm), Usual(true)}));
        display.add(Usual(Array{Usual(rm)}));
      } else if (level == "D") {
        returns.add(Usual(Array{Usual(txt(t, "DMCODE")), Usual(true)}));
        display.add(Usual(Array{Usual(txt(t, "DMNAME"))}));
      } else {
        returns.add(Usual(Array{Usual(txt(t, "MRCODE")), Usual(true), Usual(txt(t, "MRNAME"))}));
        display.add(Usual(Array{Usual(txt(t, "MRNAME"))}));
      }
    }
    if (level == "R") {
      // Both lists by name ignoring case, kept parallel.
      std::vector<std::size_t> idx(returns.size());
      for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
      std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
        return upper(code_of(returns.at0(a))) < upper(code_of(returns.at0(b)));
      });
      Array d, r;
      for (std::size_t i : idx) {
        d.add(display.at0(i));
        r.add(returns.at0(i));
      }
      display = d;
      returns = r;
    }
  }
  return w.show ? show_pick_list(display, returns, w) : true;
}

// ---- products by master group ------------------------------------------------------------------

bool GETADVPDLIST(DBFSERVER& products, DBFSERVER& group_table, Array& display, Array& returns, Array& groups,
                  const MasterGroupPick& p) {
  require_class(&products, "PRODUCT", "GETADVPDLIST", 1);
  groups = Array();
  OrderKept product_order(products);
  bool answer = true;
  if (!display.empty() && !returns.empty() && !p.use_categories) {
    if (p.products && p.window.show) answer = show_pick_list(display, returns, p.window);
    return answer;
  }
  Assignments atlist;
  display = Array();
  returns = Array();
  products.SETORDER(Usual(p.order == 1 ? "PD_CD" : p.order == 2 ? "PD_NM" : "PD_GP"));
  Categories cats;
  if (p.use_categories) {
    cats = category_step(p.window);
    if (p.window.show) answer = cats.window_answer;
  }
  const rt::Ref<rt::Object> self(&products);
  auto add_product = [&](const std::string& master) {
    if (discontinued(products)) return;
    if (!p.generics.empty() && !selected_code(p.generics, txt(products, "PDGENCODE"))) return;
    if (p.use_categories && !cats.passes(pad(txt(products, "PDCATCD"), 3))) return;
    if (!CHKPDFORLIST(products, atlist.table.get(), p.attributes)) return;
    const Usual args[] = {Usual(self), Usual(master)};
    display.add(Usual(Array{p.line ? p.line->eval(args) : Usual(product_line_name_first(products).substr(0, 40))}));
    if (p.row)
      returns.add(p.row->eval(args));
    else
      returns.add(Usual(Array{Usual(txt(products, "PDCODE")), Usual(p.initial_flag), Usual(master),
                              Usual(txt(products, "PDGPCODE")), Usual(txt(products, "PDGENCODE"))}));
  };
  for (const Usual& mg : p.master_groups.items()) {
    if (!flag_of(mg)) continue;
    const std::string master = code_of(mg);
    // The groups of this master group, in the group table's order.
    std::vector<std::string> codes;
    std::vector<std::string> names;
    {
      OrderKept group_order(group_table);
      for (group_table.GOTOP(); !group_table.EOF_(); group_table.SKIP()) {
        if (trim(txt(group_table, "GPMGPCODE")) != trim(master)) continue;
        codes.push_back(txt(group_table, "GPCODE"));
        names.push_back(txt(group_table, "GPNAME"));
      }
    }
    if (p.order != 1 && p.order != 2) {
      for (std::size_t g = 0; g < codes.size(); ++g, process_pending_events()) {
        if (!p.products) {
          groups.add(Usual(Array{Usual(codes[g]), Usual(names[g]), Usual(0), Usual(0), Usual(0), Usual(0), Usual(""),
                                 Usual("")}));
          continue;
        }
        products.SEEK(Usual(codes[g]), Usual(true));
        for (; !products.EOF_() && trim(txt(products, "PDGPCODE")) == trim(codes[g]);
             products.SKIP(), process_pending_events())
          add_product(master);
      }
    } else {
      std::set<std::string> in;
      for (const std::string& c : codes) in.insert(trim(c));
      for (products.GOTOP(); !products.EOF_(); products.SKIP(), process_pending_events())
        if (in.count(trim(txt(products, "PDGPCODE")))) add_product(master);
    }
  }
  if (p.products && p.window.show) answer = show_pick_list(display, returns, p.window);
  return answer;
}

}  // namespace quim::inventory
