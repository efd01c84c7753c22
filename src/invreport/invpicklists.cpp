#include "invreport/invpicklists.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/productmasters.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/grouplist.h"
#include "inventory/picklists.h"
#include "inventory/tablewalk.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/selectwin.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::invreport {

using data::DBFSERVER;
using util::CloseOnExit;
using data::inventory::num;
using data::inventory::process_pending_events;
using data::inventory::txt;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string trim(std::string_view s) { return util::trim(s); }
std::string pad(std::string_view s, std::size_t w) { return data::inventory::desc::pad(s, w); }
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// Codes compare trimmed and without regard to letter case.
bool same_code(std::string_view a, std::string_view b) { return upper(trim(a)) == upper(trim(b)); }

bool flag_of(const Usual& row) {
  if (!row.is_array()) return false;
  const Array a = row.as_array();
  return a.size() >= 2 && a[2].is_logic() && a[2].as_logic();
}
Usual key_of(const Usual& row) {
  if (!row.is_array()) return {};
  const Array a = row.as_array();
  return a.empty() ? Usual() : a[1];
}
std::string code_of(const Usual& row) {
  const Usual k = key_of(row);
  return k.is_string() ? k.str() : std::string();
}

Usual row(std::initializer_list<Usual> items) { return Usual(Array(items)); }

const settings::SYSCONSTCLASS* sys() { return settings::has_sysconst() ? &settings::sysconst() : nullptr; }

bool by_attribute() { return sys() && trim(sys()->REPPRODLISTOPT) == "ATT"; }

// A table kept open for one call and closed on every way out, with its
// notifications off.
struct OwnTable {
  rt::Ref<DBFSERVER> s;
  std::unique_ptr<CloseOnExit> close;
  std::unique_ptr<util::NotificationPause> quiet;
  OwnTable() = default;
  explicit OwnTable(rt::Ref<DBFSERVER> opened) : s(std::move(opened)) {
    if (!s) return;
    close = std::make_unique<CloseOnExit>(*s);
    quiet = std::make_unique<util::NotificationPause>(*s);
  }
  OwnTable(OwnTable&&) = default;
  OwnTable& operator=(OwnTable&& o) noexcept {
    quiet.reset();
    close.reset();
    s = std::move(o.s);
    close = std::move(o.close);
    quiet = std::move(o.quiet);
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(s); }
  DBFSERVER& operator*() const { return *s; }
  DBFSERVER* operator->() const { return s.get(); }
};

template <class T>
OwnTable open_own(const char* order) {
  return OwnTable(inventory::open_for_reading<T>(order));
}

OwnTable open_file(const char* name, const char* order) {
  rt::Ref<DBFSERVER> t = data::inventory::desc::open_by_file(rt::settings().default_dir, name, false, true);
  if (t && order) {
    try {
      t->SETORDER(Usual(order));
    } catch (const std::exception&) {
      // A file without that index is read in record order.
    }
  }
  return OwnTable(t);
}

rt::Date inventory_date() {
  const Usual d = data::global_setting(Symbol("IDATE"));
  return d.is_date() ? d.as_date() : rt::Date();
}

}  // namespace

// --- shared -------------------------------------------------------------------------

bool show_list(Array& display, Array& range, const ListWindow& w) {
  auto win = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*win, w.owner);
  const Usual origin = w.origin.is_nil() ? inventory::default_pick_origin() : w.origin;
  return win->SHOW(Usual(), Usual(display), Usual(range), Usual(w.caption), origin, w.rows, w.width);
}

std::vector<std::string> selected_keys(const Array& range) {
  std::vector<std::string> k;
  for (const Usual& r : range.items())
    if (flag_of(r)) k.push_back(code_of(r));
  return k;
}

bool choice_changed(const Array& a, const Array& b) {
  if (a.size() != b.size()) return true;
  for (std::size_t i = 1; i <= a.size(); ++i)
    if (flag_of(a[i]) != flag_of(b[i])) return true;
  return false;
}

// --- attributes ----------------------------------------------------------------------

bool GETATTRIBLIST(Array& display, Array& range, ListWindow w) {
  if (w.caption.empty()) w.caption = sys() ? sys()->PBATTRIBLISTPROMPT() : std::string("Attributes List");
  if (w.rows.is_nil()) w.rows = Usual(20);
  const bool att = by_attribute();
  if (display.empty() || range.empty()) {
    display = Array();
    range = Array();
    if (w.width.is_nil()) w.width = Usual(att ? 40 : 55);
    if (att) {
      if (OwnTable t = open_own<data::inventory::ATTRIBS>("AT_CD")) {
        for (t->GOTOP(); !t->EOF_(); t->SKIP(), process_pending_events()) {
          display.add(row({Usual(pad(txt(*t, "ATNAME"), 40) + " " + pad(txt(*t, "ATCODE"), 3))}));
          range.add(row({Usual(txt(*t, "ATCODE")), Usual(true)}));
        }
      }
      display.add(row({Usual(pad("Others", 40) + " 000")}));
      range.add(row({Usual("Others"), Usual(true), Usual("000")}));
    } else {
      if (OwnTable t = open_own<data::inventory::GENMAST>("GEN_NM")) {
        for (t->GOTOP(); !t->EOF_(); t->SKIP(), process_pending_events()) {
          display.add(row({Usual(pad(txt(*t, "GENNAME"), 50) + " " + pad(txt(*t, "GENCODE"), 5))}));
          range.add(row({Usual(txt(*t, "GENCODE")), Usual(true)}));
        }
      }
      display.add(row({Usual(pad("Others", 40) + " " + std::string(5, ' '))}));
      range.add(row({Usual(std::string(5, ' ')), Usual(true)}));
    }
  }
  return w.show ? show_list(display, range, w) : true;
}

// --- product and master groups ---------------------------------------------------------

bool GETMGLIST(DBFSERVER& groups, Array& display, Array& range, int kind, ListWindow w, bool initial,
               const std::string& preselected) {
  if (w.caption.empty()) w.caption = "GROUP LIST";
  inventory::GroupPick build;
  build.kind = kind == 2 ? inventory::GroupKind::Master : inventory::GroupKind::Product;
  build.select_all = initial;
  build.chosen = preselected;
  inventory::GETMGLIST(groups, display, range, build);
  return w.show ? show_list(display, range, w) : true;
}

// --- products inside chosen groups -------------------------------------------------------

bool GETADVGROUPPDLIST(DBFSERVER& products, DBFSERVER& group_table, Array& display, Array& range, Array& group_rows,
                       const GroupProductPick& p) {
  inventory::require_class(&products, "PRODUCT", "GETADVGROUPPDLIST", 1);
  inventory::require_class(&group_table, "GROUP", "GETADVGROUPPDLIST", 2);
  bool result = true;
  group_rows = Array();
  display = Array();
  range = Array();
  inventory::OrderKept order(products);

  OwnTable assignments;
  if (by_attribute()) {
    assignments = open_own<data::inventory::ATLIST>("AL_PDAT");
    if (assignments) assignments->GOTOP();
  }
  products.SETORDER(Usual(p.order == 1 ? "PD_CD" : p.order == 2 ? "PD_NM" : "PD_GP"));

  // The category pick: a blank row for products without a category, then
  // every category, all selected.
  Array cat_display, cat_range;
  bool categories_narrowed = false;
  if (p.pick_categories) {
    cat_display.add(row({Usual("   ")}));
    cat_range.add(row({Usual("   "), Usual(true), Usual("   ")}));
    if (OwnTable cats = open_own<data::inventory::CATMST>("CT_CD")) {
      for (cats->GOTOP(); !cats->EOF_(); cats->SKIP()) {
        cat_display.add(row({Usual(txt(*cats, "PDCATCD") + " " + txt(*cats, "PDCATNAME"))}));
        cat_range.add(row({Usual(txt(*cats, "PDCATCD")), Usual(true), Usual(txt(*cats, "PDCATNAME"))}));
      }
    }
    if (p.windows) {
      ListWindow cw = p.window;
      cw.caption = "Select Category";
      result = show_list(cat_display, cat_range, cw);
    }
    for (const Usual& r : cat_range.items()) categories_narrowed = categories_narrowed || !flag_of(r);
  }

  const bool group_wise = p.order != 1 && p.order != 2;
  const rt::Date today = inventory_date();
  const Usual self{rt::Ref<rt::Object>(&products)};
  auto selected_in = [](const Array& list, const std::string& code, bool trimmed) {
    for (const Usual& r : list.items()) {
      if (!flag_of(r)) continue;
      if (trimmed ? same_code(code_of(r), code) : code_of(r) == code) return true;
    }
    return false;
  };
  auto keep = [&](const Usual& group_code) {
    const rt::Date dis = data::inventory::day(products, "PDDISDT");
    if (!dis.empty() && !(dis > today)) return;
    if (!p.generics.empty() && !selected_in(p.generics, txt(products, "PDGENCODE"), false)) return;
    const std::string cat = txt(products, "PDCATCD");
    if (p.pick_categories) {
      if (!cat_range.empty() && categories_narrowed && !selected_in(cat_range, cat, group_wise)) return;
    } else if (!p.categories.empty() && !selected_in(p.categories, cat, group_wise)) {
      return;
    }
    if (!inventory::CHKPDFORLIST(products, assignments.s.get(), p.attributes)) return;
    const Usual args[] = {self, group_code};
    display.add(row({p.text ? p.text->eval(args)
                            : Usual(pad(txt(products, "PDNAME"), 29) + " " + pad(txt(products, "PDPACKING"), 10))}));
    if (p.row)
      range.add(p.row->eval(args));
    else
      range.add(row({Usual(txt(products, "PDCODE")), Usual(p.initial), group_code, Usual(txt(products, "PDGPCODE")),
                     Usual(txt(products, "PDGENCODE")), Usual(cat)}));
  };

  for (const Usual& g : p.groups.items()) {
    if (!flag_of(g)) continue;
    const Usual group_code = key_of(g);
    const std::string c = code_of(g);
    // The groups of the table whose code is the chosen one.
    std::vector<std::pair<std::string, std::string>> matching;
    for (group_table.GOTOP(); !group_table.EOF_(); group_table.SKIP())
      if (same_code(txt(group_table, "GPCODE"), c))
        matching.emplace_back(txt(group_table, "GPCODE"), txt(group_table, "GPNAME"));
    if (group_wise) {
      for (const auto& [code, name] : matching) {
        if (p.show) {
          products.SEEK(Usual(code), Usual(true));
          for (; !products.EOF_() && same_code(txt(products, "PDGPCODE"), code); products.SKIP(), process_pending_events())
            keep(group_code);
        } else {
          group_rows.add(row({Usual(code), Usual(name), Usual(0), Usual(0), Usual(0), Usual(0), Usual(""), Usual(""),
                              Usual(Array())}));
        }
        process_pending_events();
      }
    } else if (!matching.empty()) {
      for (products.GOTOP(); !products.EOF_(); products.SKIP(), process_pending_events())
        if (same_code(txt(products, "PDGPCODE"), c)) keep(group_code);
    }
  }
  if (p.show && p.windows) result = show_list(display, range, p.window);
  return result;
}

// --- shelves, generic names, categories ------------------------------------------------------

bool GETSHELFLIST(Array& display, Array& range, ListWindow w) {
  if (w.caption.empty()) w.caption = "SHELF LIST";
  if (w.rows.is_nil()) w.rows = Usual(20);
  if (w.width.is_nil()) w.width = Usual(40);
  if (OwnTable t = open_own<data::inventory::PRODUCT>(nullptr)) {
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      const std::string shelf = txt(*t, "PDSHELFID");
      bool listed = false;
      for (const Usual& r : range.items()) listed = listed || trim(code_of(r)) == trim(shelf);
      if (listed) continue;
      display.add(row({Usual(shelf)}));
      range.add(row({Usual(shelf), Usual(false)}));
    }
  }
  return w.show ? show_list(display, range, w) : true;
}

bool GETGENLIST(DBFSERVER* generics, Array& display, Array& range, ListWindow w) {
  if (w.caption.empty()) w.caption = "GENRIC LIST";
  if (w.rows.is_nil()) w.rows = Usual(20);
  if (w.width.is_nil()) w.width = Usual(40);
  display = Array();
  range = Array();
  OwnTable own;
  DBFSERVER* t = generics;
  if (t) {
    inventory::require_class(t, "GENMAST", "GETGENLIST", 1);
  } else {
    own = open_own<data::inventory::GENMAST>("GEN_CD");
    t = own.s.get();
  }
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      display.add(row({Usual(txt(*t, "GENNAME") + " " + txt(*t, "GENCODE"))}));
      range.add(row({Usual(txt(*t, "GENCODE")), Usual(true), Usual(txt(*t, "GENNAME"))}));
    }
  return w.show ? show_list(display, range, w) : true;
}

bool GETCATEGORYLIST(Array& display, Array& range, ListWindow w) {
  if (w.caption.empty()) w.caption = "Category List";
  if (w.rows.is_nil()) w.rows = Usual(20);
  if (display.empty() || range.empty()) {
    display = Array();
    range = Array();
    if (w.width.is_nil()) w.width = Usual(40);
    display.add(row({Usual(pad("Others", 30) + " " + std::string(3, ' '))}));
    range.add(row({Usual(""), Usual(true), Usual("Others")}));
    if (OwnTable t = open_own<data::inventory::CATMST>("CT_NM")) {
      for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
        display.add(row({Usual(pad(txt(*t, "PDCATNAME"), 30) + " " + pad(txt(*t, "PDCATCD"), 3))}));
        range.add(row({Usual(txt(*t, "PDCATCD")), Usual(true), Usual(txt(*t, "PDCATNAME"))}));
      }
    }
  }
  return w.show ? show_list(display, range, w) : true;
}

// --- suppliers of a schedule ---------------------------------------------------------------

bool GETSCACSU(long schedule, const std::string& schedule_name, const std::string& sales_person, DBFSERVER* suppliers,
               Array& display, Array& range, ListWindow w) {
  if (w.caption.empty()) w.caption = "SUPPLIER LIST";
  if (w.rows.is_nil()) w.rows = Usual(20);
  if (w.width.is_nil()) w.width = Usual(40);
  settings::VXCONSTCLASS* cache = settings::has_vxconst() ? &settings::vxconst() : nullptr;
  if (cache) {
    display = cache->SUARRAY;
    range = cache->SURNGARRAY;
  }
  auto walk = [&](auto take) {
    OwnTable own;
    DBFSERVER* t = suppliers;
    if (t) {
      inventory::require_class(t, "SUPPLIER", "GETSCACSU", 4);
    } else {
      own = open_own<data::inventory::SUPPLIER>("SU_NM");
      t = own.s.get();
    }
    if (!t) return;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(), process_pending_events()) {
      if (!take(*t)) continue;
      display.add(row({Usual(txt(*t, "SUNAME") + " " + txt(*t, "SUCODE") + " " + txt(*t, "SUSTATION"))}));
      range.add(row({Usual(txt(*t, "SUCODE")), Usual(true), Usual(txt(*t, "SUNAME")), Usual(txt(*t, "SUSTATION"))}));
    }
  };
  if (!trim(sales_person).empty()) {
    display = Array();
    range = Array();
    walk([&](DBFSERVER& t) { return same_code(txt(t, "SUSPCODE"), sales_person); });
  } else if (!cache || static_cast<long>(cache->REPSSCISNO) != schedule || display.empty() ||
             trim(schedule_name).empty()) {
    display = Array();
    range = Array();
    const std::vector<long> set = schedule ? inventory::schedule_set(schedule) : std::vector<long>{};
    walk([&](DBFSERVER& t) {
      const long s = static_cast<long>(num(t, "SUSCISNO"));
      return schedule == 0 || std::find(set.begin(), set.end(), s) != set.end();
    });
    if (cache) {
      cache->REPSSCISNO = static_cast<std::uint32_t>(std::max(0L, schedule));
      cache->SUARRAY = display;
      cache->SURNGARRAY = range;
    }
  }
  return w.show ? show_list(display, range, w) : true;
}

// --- posting accounts ---------------------------------------------------------------------

bool GETCUPOSTAC(long schedule, Array& display, Array& range, ListWindow w) {
  Array ac_display, ac_range;
  {
    OwnTable accounts = open_file("ACCOUNT", "AC_SC");
    OwnTable customers = open_own<data::inventory::CUSTOMER>(nullptr);
    const std::vector<long> set = schedule ? inventory::schedule_set(schedule) : std::vector<long>{};
    // The accounts customers post to, by account number.
    auto first_customer_of = [&](const std::string& account) -> bool {
      if (!customers) return false;
      for (customers->GOTOP(); !customers->EOF_(); customers->SKIP())
        if (same_code(txt(*customers, "CUACISNO"), account)) return true;
      return false;
    };
    if (accounts)
      for (long n : set)
        for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP()) {
          if (static_cast<long>(num(*accounts, "ACSCISNO")) != n) continue;
          const std::string ac = trim(txt(*accounts, "ACISNO"));
          if (!first_customer_of(ac)) continue;
          bool listed = false;
          for (const Usual& r : ac_range.items()) {
            const Array a = r.as_array();
            listed = listed || (a.size() >= 3 && same_code(a[3].is_string() ? a[3].str() : "", ac));
          }
          if (listed) continue;
          ac_display.add(row({Usual(txt(*accounts, "ACNAME") + " " + txt(*accounts, "ACSTATION"))}));
          ac_range.add(row({Usual(ac), Usual(true), Usual(ac)}));
        }
    bool result = w.show ? show_list(ac_display, ac_range, w) : true;
    if (customers)
      for (const Usual& r : ac_range.items()) {
        if (!flag_of(r)) continue;
        const std::string ac = r.as_array()[3].str();
        for (customers->GOTOP(); !customers->EOF_(); customers->SKIP()) {
          if (!same_code(txt(*customers, "CUACISNO"), ac)) continue;
          // A customer already in the lists (an earlier pick) is not added twice.
          const std::string code = txt(*customers, "CUCODE");
          bool listed = false;
          for (const Usual& have : range.items()) listed = listed || same_code(code_of(have), code);
          if (listed) continue;
          display.add(row({Usual(txt(*customers, "CUNAME") + " " + txt(*customers, "CUCODE") + " " +
                                 txt(*customers, "CUSTATION"))}));
          range.add(row({Usual(txt(*customers, "CUCODE")), Usual(true), Usual(txt(*customers, "CUNAME")),
                         Usual(txt(*customers, "CUSTATION"))}));
        }
      }
    return result;
  }
}

// --- document kinds and series -------------------------------------------------------------

namespace {
struct Kind {
  std::string code, window_caption, result_caption;
  bool selected;
};
std::vector<Kind> document_kinds(const SeriesPick& p) {
  std::vector<Kind> k;
  const settings::SYSCONSTCLASS* s = sys();
  auto setting = [&](std::string settings::SYSCONSTCLASS::*f) { return s ? trim(s->*f) : std::string(); };
  if (p.purchase) {
    k.push_back({"P", "Purchase Invoice", "Purchase Invoice", true});
    k.push_back({"I", "Transfer In", "Transfer In", false});
    if (p.challans) k.push_back({"p", "Purchase Challan", "Purchase Challan", false});
    if (p.notes) k.push_back({"t", "Ret. to Sup.", "Ret. To Sup.", false});
    return k;
  }
  k.push_back({"C", setting(&settings::SYSCONSTCLASS::WSALEPRMPT), setting(&settings::SYSCONSTCLASS::WSALEPRMPT), true});
  k.push_back({"S", setting(&settings::SYSCONSTCLASS::DISTPRMPT), setting(&settings::SYSCONSTCLASS::DISTPRMPT), true});
  if (const std::string a = setting(&settings::SYSCONSTCLASS::PKINVNAME); !a.empty()) k.push_back({"A", a, a, true});
  if (const std::string o = setting(&settings::SYSCONSTCLASS::TOINVNAME); !o.empty()) k.push_back({"O", o, o, false});
  if (p.challans) k.push_back({"K", "Packing Slip", "Packing Slip", false});
  if (p.notes) {
    k.push_back({"o", "Cr.Dr Note", "Cr.Dr.Note", false});
    k.push_back({"m", "Repl. Note", "Repl.Note", false});
  }
  return k;
}
}  // namespace

bool GETINVSERIES(DBFSERVER* series, Array& display, Array& range, const SeriesPick& p) {
  display = Array();
  range = Array();
  if (!p.build) return true;
  OwnTable own;
  DBFSERVER* t = series;
  if (t) {
    inventory::require_class(t, "SERIES", "GETINVSERIES", 1);
  } else {
    own = open_own<data::inventory::SERIES>("SR_SR");
    t = own.s.get();
  }
  const std::vector<Kind> kinds = document_kinds(p);
  Array kind_display, kind_range;
  for (const Kind& k : kinds) {
    kind_display.add(row({Usual(k.window_caption), Usual(k.code)}));
    kind_range.add(row({Usual(k.code), Usual(k.selected)}));
  }
  // Exit in either window gives up the whole pick.
  if (p.window.show && !show_list(kind_display, kind_range, p.window)) return false;
  Array letter_display, letter_range;
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      const std::string letter = txt(*t, "SRSERIES");
      bool listed = false;
      for (const Usual& r : letter_display.items()) listed = listed || r.as_array()[1].str() == letter;
      if (listed) continue;
      letter_display.add(row({Usual(letter)}));
      letter_range.add(row({Usual(letter), Usual(true)}));
    }
  const bool multi = sys() && sys()->MULTISERIES;
  if (p.window.show && multi && !show_list(letter_display, letter_range, p.window)) return false;
  std::string series_text;
  for (const std::string& l : selected_keys(letter_range)) series_text += l + "/";
  std::vector<std::pair<std::string, std::string>> keys;  // key, result caption
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (!flag_of(kind_range.at0(i))) continue;
    for (const std::string& l : selected_keys(letter_range)) keys.emplace_back(kinds[i].code + l, kinds[i].result_caption);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [key, caption] : keys) {
    range.add(row({Usual(key), Usual(true), Usual(series_text)}));
    display.add(row({Usual(pad(caption, 30) + "(" + key.substr(key.size() - 1) + ")"), Usual(key.substr(0, 1))}));
  }
  return true;
}

// --- months, note types, valuation rates ------------------------------------------------------------

void month_list(rt::Date start, Array& display, Array& range) {
  static const char* const kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  display = Array();
  range = Array();
  if (start.empty()) return;
  const int m0 = start.month() - 1;
  const int y0 = start.year();
  for (int i = 1; i <= 12; ++i) {
    const int n = ((m0 + i - 1) % 12) + 1;
    const int year = y0 + (n <= m0 ? 1 : 0);
    const rt::Date first = rt::Date::from_ymd(year, n, 1);
    const rt::Date next = n == 12 ? rt::Date::from_ymd(year + 1, 1, 1) : rt::Date::from_ymd(year, n + 1, 1);
    const std::string label = std::string(kNames[n - 1]) + " " + std::to_string(year);
    display.add(row({Usual(label)}));
    range.add(row({Usual(label), Usual(false), Usual(first), Usual(next - 1)}));
  }
}

namespace {
const std::vector<std::string>& two_letter_types() {
  static const std::vector<std::string> t{"CN", "DN"};
  return t;
}
}  // namespace

std::vector<std::string> note_type_codes(std::string_view text) {
  std::vector<std::string> codes;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '/') {
      ++i;
      continue;
    }
    const std::string two(text.substr(i, 2));
    if (std::find(two_letter_types().begin(), two_letter_types().end(), two) != two_letter_types().end()) {
      codes.push_back(two);
      i += 2;
    } else {
      codes.emplace_back(1, text[i]);
      ++i;
    }
  }
  return codes;
}

bool note_type_chosen(std::string_view text, std::string_view code) {
  const std::vector<std::string> codes = note_type_codes(text);
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

void note_type_list(const NoteTypes& t, const std::vector<std::string>& chosen, Array& display, Array& range) {
  display = Array();
  range = Array();
  auto add = [&](const char* text, const char* code, bool offered) {
    if (!offered) return;
    display.add(row({Usual(text)}));
    range.add(row({Usual(code), Usual(std::find(chosen.begin(), chosen.end(), code) != chosen.end())}));
  };
  add("Purchase Return", "N", t.purchase);
  add("Sales Return", "R", !t.purchase);
  add("Expiry      ", "E", t.expiry);
  add("Breakage    ", "B", true);
  add("Price Diff. ", "P", true);
  add("Repl.Received", "T", t.purchase);
  add("Replacement ", "M", !t.purchase);
  add("Credit      ", "C", t.credit_debit);
  add("Debit       ", "D", t.credit_debit);
  add("Credit Note(A/c)", "CN", t.account_notes);
  add("Debit Note(A/c) ", "DN", t.account_notes);
}

Array valuation_rates(const std::string& name, const std::string& code) {
  Array a;
  auto pair = [&](std::string caption, std::string c) { a.add(row({Usual(caption), Usual(c)})); };
  if (!name.empty() || !code.empty()) pair(name, code);
  const settings::SYSCONSTCLASS* s = sys();
  pair(s ? trim(s->SALEPRMPT) : "Sale Rate", "S");
  pair(s ? trim(s->TRADEPRMPT) : "Trade Rate", "T");
  pair("M.R.P.", "M");
  pair("Purchase Rate", "P");
  pair("Net Rate", "N");
  pair((s ? s->MSRRT : std::string("MSR")) + " Rate", "K");
  pair((s ? s->OTHPRICE : std::string("INST.")) + " Rate", "I");
  if (s && !s->REPUSERRATECB.empty()) pair(s->REPUSERRATEPROMPT, "U");
  return a;
}

}  // namespace quim::invreport
