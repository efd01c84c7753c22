#include "accounting/lookups.h"

#include "accounting/postingtools.h"

#include <algorithm>
#include <set>

#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data/accounting/vntype.h"
#include "data/inventory/common.h"
#include "data/opened_table.h"
#include "inventory/picklists.h"
#include "inventory/taxset.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/symbol.h"
#include "ui/dialogs/selectwin.h"
#include "util/strings.h"

namespace quim::accounting {

using data::DBFSERVER;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

data::OpenAs reading(const char* order) { return open_in(order, data::Access::ReadOnly, true); }

rt::Ref<DBFSERVER> declared(const char* name) { return data::create_table(Symbol(name), data::unopened()); }

bool logic_at(DBFSERVER& s, const char* field) {
  Usual v = s.FIELDGET(Usual(field));
  return v.is_logic() && v.as_logic();
}
long long_at(DBFSERVER& s, const char* field) { return static_cast<long>(number_at(s, field)); }

Usual row(std::initializer_list<Usual> items) { return Usual(Array(items)); }

bool show_pick_list(Array& display, Array& items, const PickWindow& w, const char* caption, Usual origin, long rows,
                    long width) {
  auto win = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*win, w.owner);
  return win->SHOW(Usual(), Usual(display), Usual(items), Usual(w.caption.empty() ? std::string(caption) : w.caption),
                   w.origin.is_nil() ? origin : w.origin, w.rows.is_nil() ? Usual(rows) : w.rows,
                   w.width.is_nil() ? Usual(width) : w.width);
}

Usual point(long x, long y) { return Usual(Array{Usual(x), Usual(y)}); }

void walk_children(DBFSERVER& s, long number, bool pairs, Array& out, std::set<long>& seen, std::string* cycle) {
  s.SEEK(Usual(number));
  while (!s.EOF_() && long_at(s, "SCMISNO") == number) {
    const long child = long_at(s, "SCISNO");
    const std::int64_t here = s.RECNO();
    if (!seen.insert(child).second) {
      const std::string why = "The schedule master cycle at " + std::to_string(child) + " is walked once.";
      data::inventory::log_line(why);
      if (cycle && cycle->empty()) *cycle = why;
    } else {
      out.add(pairs ? row({Usual(child), Usual(true)}) : Usual(child));
      walk_children(s, child, pairs, out, seen, cycle);
      s.GOTO(here);
    }
    s.SKIP(1);
  }
}

}  // namespace

std::string ACCOUNTNAME(std::string_view code, std::string* station) {
  data::OpenedTable<data::accounting::ACCOUNT> a(reading("AC_SR"));
  if (!a) {
    if (station) *station = std::string(20, ' ');
    return std::string(40, ' ');
  }
  a->SEEK(Usual(padded(code, 7)));  // not found: at the end, every field blank
  if (station) *station = text_at(*a, "ACSTATION");
  return text_at(*a, "ACNAME");
}

std::string VNTYPENAME(std::string_view series, VoucherTypeRow* row) {
  data::OpenedTable<data::accounting::VNTYPE> t(reading("VT_SR"));
  if (!t) return std::string(20, ' ');
  t->SEEK(Usual(padded(series, 3)));
  if (row) {
    row->account = text_at(*t, "VTACISNO");
    row->print_narration = logic_at(*t, "VTPRNPART");
    row->print_line_narration = logic_at(*t, "VTPRNEPART");
    row->reference_prompt = text_at(*t, "VTRVPROMPT");
    row->window_block = text_at(*t, "VTWBLOCK");
  }
  return text_at(*t, "VTNAME");
}

std::string SCHEDULENAME(long number) {
  data::OpenedTable<data::accounting::SCHEDULE> s(reading("SC_SR"));
  if (!s) return {};
  s->SEEK(Usual(number));
  return util::CHKSPLCHAR(util::trim(text_at(*s, "SCNAME")));
}

Array SCHEDULEARRAY(long number, bool children, const ScheduleItem& item) {
  Array out;
  data::OpenedTable<data::accounting::SCHEDULE> s(reading("SC_SR"));
  if (!s) return out;
  s->SETORDER(Usual(0L));  // record order
  for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) {
    if (long_at(*s, "SCISNO") == number || (children && long_at(*s, "SCMISNO") == number))
      out.add(item ? item(*s) : row({Usual(text_at(*s, "SCNAME")), Usual(long_at(*s, "SCISNO"))}));
  }
  return out;
}

Array POPSCHEDULE(long number, bool pairs, std::string* cycle) {
  Array out;
  data::OpenedTable<data::accounting::SCHEDULE> s(reading("SC_SC"));
  if (s) {
    std::set<long> seen{number};
    walk_children(*s, number, pairs, out, seen, cycle);
  }
  out.add(pairs ? row({Usual(number), Usual(true)}) : Usual(number));
  return out;
}

std::vector<std::string> DEFMVTSR(std::string_view code) {
  std::vector<std::string> out;
  const std::string account = padded(code, 7);
  std::vector<std::string> every;  // every series, in name order
  {
    data::OpenedTable<data::accounting::VNTYPE> t(reading("VT_NM"));
    if (t)
      for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) every.push_back(padded(text_at(*t, "VTSERIES"), 3));
  }
  data::OpenedTable<DBFSERVER> books(declared("BKTYPE"), reading("BK_SR"));
  data::OpenedTable<DBFSERVER> details(declared("BKDETAIL"), reading("BD_SR"));
  if (books && details) {
    for (details->GOTOP(); !details->EOF_(); details->SKIP(1)) {
      if (padded(text_at(*details, "BDACISNO"), 7) != account) continue;
      if (!books->SEEK(Usual(padded(text_at(*details, "BDBKISNO"), 2)))) continue;
      const std::string list = text_at(*books, "BKVTSERIES");
      if (util::trim(list).empty()) continue;
      if (util::trim(list).size() > 3) {
        for (const std::string& series : every)
          if (list.find(series) != std::string::npos) out.push_back(series);
      } else {
        out.push_back(util::trim(list));
      }
    }
  }
  if (out.empty()) out = every;
  return out;
}

bool build_account_list(Array& display, Array& items, const AccountList& how) {
  if (how.loaded && *how.loaded == how.schedule && !display.empty() && how.general_ledger) return false;
  display = Array();
  items = Array();
  data::OpenedTable<data::accounting::SCHEDULE> s(reading("SC_SR"));
  data::OpenedTable<data::accounting::ACCOUNT> a(reading("AC_NM"));
  auto list = [&] {
    if (how.filter && !how.filter(*a)) return;
    std::string text = util::trim(text_at(*a, "ACPNAME").substr(0, 30));
    const std::string station = text_at(*a, "ACSTATION");
    if (!util::trim(station).empty()) text += ",";
    display.add(row({Usual(text + station)}));
    items.add(row({Usual(text_at(*a, "ACISNO")), Usual(how.initial_tick), Usual(number_at(*a, "ACOPBAL"))}));
  };
  if (a) {
    if (how.schedule == 0) {
      for (a->GOTOP(); !a->EOF_(); a->SKIP(1)) {
        const bool in_ledger = s && s->SEEK(Usual(long_at(*a, "ACSCISNO"))) && logic_at(*s, "SCGLFLAG");
        if (!how.general_ledger || in_ledger) list();
      }
    } else {
      a->SETORDER(Usual("AC_SC"));
      const std::string n = std::to_string(how.schedule);
      a->SEEK(Usual(std::string(n.size() < 3 ? 3 - n.size() : 0, '0') + n), Usual(true));
      for (; !a->EOF_() && long_at(*a, "ACSCISNO") == how.schedule; a->SKIP(1)) list();
    }
  }
  if (how.loaded) *how.loaded = how.schedule;
  return true;
}

bool LOADACARRAY(Array& display, Array& items, const AccountList& how, bool show, PickWindow window) {
  if (!build_account_list(display, items, how)) return true;
  if (!show) return true;
  return show_pick_list(display, items, window, "ACCOUNT LIST", point(200, 15), 20, 40);
}

void build_series_list(Array& display, Array& items, const SeriesList& how, std::string_view selected) {
  display = Array();
  items = Array();
  const bool everything = !how.leader || how.mode == "A";
  const bool invert = how.invert && !everything;
  std::set<std::string> ticked;
  for (const std::string& e : util::STRARRAYFROMSTRING(selected, "/"))
    if (!util::trim(e).empty()) ticked.insert(util::trim(e));
  static const std::vector<std::pair<std::string, std::string>> kinds = {
      {"S", "SCAOomu"}, {"P", "PIti"}, {"SI", "SCAO"}, {"PI", "PI"}, {"SR", "omu"}, {"PR", "ti"}};
  data::OpenedTable<data::accounting::VNTYPE> t(reading("VT_NM"));
  if (!t) return;
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
    const std::string code = padded(text_at(*t, "VTSERIES"), 3);
    bool passes = true;
    if (!everything) {
      passes = how.mode == "C" ? !how.leader->empty() && code[0] == (*how.leader)[0]
                               : !util::trim(text_at(*t, "VTWBLOCK")).empty();
      for (const auto& [kind, seconds] : kinds)
        if (kind == how.kind) passes = passes && seconds.find(code[1]) != std::string::npos;
      passes = passes && (*how.leader == "1" ? code[0] == '1' : code[0] != '1');
      const std::string trimmed = util::trim(code);
      if (how.notes && (trimmed == "CN" || trimmed == "DN")) passes = true;
    }
    if (passes == invert) continue;
    const std::string name = text_at(*t, "VTNAME");
    display.add(row({Usual(name + " " + code)}));
    items.add(row({Usual(code), Usual(ticked.count(util::trim(code)) > 0), Usual(long_at(*t, "VTCREDITDY")),
                   Usual(name)}));
  }
}

std::string ticked_series(const Array& items) {
  std::string text;
  for (const Usual& item : items.items()) {
    if (!item.is_array()) continue;
    const Array& r = item.as_array();
    if (r.size() >= 2 && r[2].is_logic() && r[2].as_logic()) text += util::trim(r[1].str()) + "/";
  }
  return text;
}

PickWindow pick_window_beside(gui::Window* beside, std::string caption) {
  PickWindow w;
  w.caption = std::move(caption);
  if (beside) {
    w.origin = Usual(Array{Usual(static_cast<long>(beside->size().width)), Usual(0L)});
    w.owner = rt::Ref<gui::Window>(beside);
  }
  return w;
}

bool GETVTSERIES(std::string& selected, Array& items, const SeriesList& how, PickWindow window) {
  Array display;
  build_series_list(display, items, how, selected);
  const bool ok = show_pick_list(display, items, window, "SELECT SERIES", point(0, 0), 12, 30);
  if (ok) selected = ticked_series(items);
  return ok;
}

// ---- small services ------------------------------------------------------------------

std::string GETGLISNO(rt::Date date, std::string_view serial) {
  const std::string s = padded(serial, 2);
  const int first = static_cast<unsigned char>(s[0]);
  if (first <= 127) return s;
  const int month = date.month();
  const int year = month == 0 ? 0 : (month >= 4 ? date.year() : date.year() - 1);
  const int digit = month == 0 ? 0 : year % 10;
  return std::string(1, static_cast<char>(first - 100 - digit)) + s[1];
}

bool CHKCONTRAACEXIST(std::string_view series, std::string_view number, std::string_view account) {
  data::OpenedTable<data::accounting::GRLEDGER> g(reading("GL_SR"));
  if (!g) return true;
  const std::string key = padded(series, 3) + padded(number, 6);
  const std::string code = padded(account, 7);
  g->SEEK(Usual(key), Usual(true));
  for (; !g->EOF_() && padded(text_at(*g, "GLVTSERIES"), 3) + padded(text_at(*g, "GLVHNO"), 6) == key; g->SKIP(1))
    if (padded(text_at(*g, "GLACISNO"), 7) == code) return false;
  return true;
}

bool GETACLIST(DBFSERVER& accounts, Array& display, Array& items, const AccountPick& how) {
  if (display.empty() || items.empty()) {
    struct Row {
      std::string code, name;
      bool ticked;
    };
    std::vector<Row> rows;
    for (accounts.GOTOP(); !accounts.EOF_(); accounts.SKIP(1)) {
      const std::string code = text_at(accounts, "ACISNO");
      const bool ticked = how.preselection.empty()
                              ? how.ticked
                              : how.preselection.find("/" + code + "/") != std::string::npos;
      rows.push_back({code, text_at(accounts, "ACNAME"), ticked});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    display = Array();
    items = Array();
    for (const Row& r : rows) {
      items.add(row({Usual(r.code), Usual(r.ticked), Usual(r.name)}));
      display.add(row({Usual(r.name)}));
    }
  }
  if (!how.show) return true;
  return show_pick_list(display, items, how.window, "Account List", point(200, 15), 20, 40);
}

// ---- by name ------------------------------------------------------------------------

namespace {

using data::inventory::logic_of;
using data::inventory::text_of;

long long_of(const Usual& v) { return v.is_number() ? v.as_long() : 0; }

rt::Ref<gui::Window> window_of(const Usual& v) {
  if (!v.is_object()) return {};
  auto* w = dynamic_cast<gui::Window*>(v.as_object().get());
  return rt::Ref<gui::Window>(w);
}

Usual fn_accountname(std::span<Usual> a) {
  std::string station;
  Usual name(ACCOUNTNAME(text_of(rt::arg(a, 0)), &station));
  if (a.size() > 1) a[1] = Usual(station);
  return name;
}

Usual fn_vntypename(std::span<Usual> a) {
  VoucherTypeRow r;
  Usual name(VNTYPENAME(text_of(rt::arg(a, 0)), &r));
  const Usual out[] = {Usual(r.account), Usual(r.print_narration), Usual(r.print_line_narration),
                       Usual(r.reference_prompt), Usual(r.window_block)};
  for (std::size_t i = 1; i < a.size() && i <= 5; ++i) a[i] = out[i - 1];
  return name;
}

Usual fn_schedulename(std::span<Usual> a) { return Usual(SCHEDULENAME(long_of(rt::arg(a, 0)))); }

Usual fn_schedulearray(std::span<Usual> a) {
  const bool children = rt::arg(a, 1).is_nil() || logic_of(rt::arg(a, 1));
  ScheduleItem item;
  if (rt::arg(a, 2).is_block()) {
    rt::Ref<rt::CodeBlock> block = rt::arg(a, 2).as_block();
    item = [block](DBFSERVER& s) {
      const Usual server{rt::Ref<rt::Object>(&s)};
      return block->eval(std::span<const Usual>(&server, 1));
    };
  }
  return Usual(SCHEDULEARRAY(long_of(rt::arg(a, 0)), children, item));
}

Usual fn_popschedule(std::span<Usual> a) {
  Array out = POPSCHEDULE(long_of(rt::arg(a, 0)), logic_of(rt::arg(a, 2)));
  if (a.size() > 1) a[1] = Usual(out);
  return Usual(out);
}

Usual fn_defmvtsr(std::span<Usual> a) {
  Array series, counters;
  for (const std::string& s : DEFMVTSR(text_of(rt::arg(a, 0)))) {
    series.add(Usual(s));
    counters.add(Usual(0L));
  }
  if (a.size() > 1) a[1] = Usual(series);
  if (a.size() > 2) a[2] = Usual(counters);
  return Usual(series);
}

Usual fn_loadacarray(std::span<Usual> a) {
  Array display = rt::arg(a, 0).is_array() ? rt::arg(a, 0).as_array() : Array();
  Array items = rt::arg(a, 1).is_array() ? rt::arg(a, 1).as_array() : Array();
  std::optional<long> loaded;
  if (rt::arg(a, 3).is_number()) loaded = rt::arg(a, 3).as_long();
  AccountList how;
  how.schedule = long_of(rt::arg(a, 2));
  how.loaded = &loaded;
  if (rt::arg(a, 4).is_block()) {
    rt::Ref<rt::CodeBlock> block = rt::arg(a, 4).as_block();
    how.filter = [block](DBFSERVER& s) {
      const Usual server{rt::Ref<rt::Object>(&s)};
      return logic_of(block->eval(std::span<const Usual>(&server, 1)));
    };
  }
  how.general_ledger = rt::arg(a, 5).is_nil() || logic_of(rt::arg(a, 5));
  how.initial_tick = logic_of(rt::arg(a, 12));
  const bool show = rt::arg(a, 6).is_nil() || logic_of(rt::arg(a, 6));
  PickWindow w{text_of(rt::arg(a, 7)), rt::arg(a, 8), rt::arg(a, 9), rt::arg(a, 10), window_of(rt::arg(a, 11))};
  const bool ok = LOADACARRAY(display, items, how, show, std::move(w));
  if (a.size() > 0) a[0] = Usual(display);
  if (a.size() > 1) a[1] = Usual(items);
  if (a.size() > 3 && loaded) a[3] = Usual(*loaded);
  return Usual(ok);
}

Usual fn_getvtseries(std::span<Usual> a) {
  const bool text = rt::arg(a, 0).is_string() || rt::arg(a, 0).is_nil();
  std::string selected = text_of(rt::arg(a, 0));
  SeriesList how;
  if (rt::arg(a, 5).is_string()) how.leader = rt::arg(a, 5).as_string();
  if (rt::arg(a, 6).is_string()) how.mode = rt::arg(a, 6).as_string();
  how.invert = logic_of(rt::arg(a, 8));
  if (rt::arg(a, 9).is_string()) how.kind = rt::arg(a, 9).as_string();
  how.notes = logic_of(rt::arg(a, 11));
  PickWindow w{text_of(rt::arg(a, 10)), rt::arg(a, 2), rt::arg(a, 3), rt::arg(a, 4), window_of(rt::arg(a, 7))};
  Array items;
  const bool ok = GETVTSERIES(selected, items, how, std::move(w));
  if (a.size() > 0 && text) a[0] = Usual(selected);
  if (a.size() > 1) a[1] = Usual(items);
  return Usual(ok);
}

Usual fn_getreducemrp(std::span<Usual> a) {
  return Usual(inventory::GETREDUCEMRP(data::inventory::number_of(rt::arg(a, 0))));
}
Usual fn_getglisno(std::span<Usual> a) {
  return Usual(GETGLISNO(data::accounting::date_of(rt::arg(a, 0)), text_of(rt::arg(a, 1))));
}
Usual fn_chkcontraacexist(std::span<Usual> a) {
  return Usual(CHKCONTRAACEXIST(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), text_of(rt::arg(a, 2))));
}
Usual fn_getaclist(std::span<Usual> a) {
  const Usual& t = rt::arg(a, 0);
  DBFSERVER* accounts = t.is_object() ? dynamic_cast<DBFSERVER*>(t.as_object().get()) : nullptr;
  if (!accounts) return Usual(false);
  Array display = rt::arg(a, 1).is_array() ? rt::arg(a, 1).as_array() : Array();
  Array items = rt::arg(a, 2).is_array() ? rt::arg(a, 2).as_array() : Array();
  AccountPick how;
  how.show = logic_of(rt::arg(a, 4));
  how.ticked = logic_of(rt::arg(a, 9));
  how.preselection = text_of(rt::arg(a, 10));
  how.window = PickWindow{text_of(rt::arg(a, 3)), rt::arg(a, 5), rt::arg(a, 6), rt::arg(a, 7), window_of(rt::arg(a, 8))};
  const bool ok = GETACLIST(*accounts, display, items, how);
  if (a.size() > 1) a[1] = Usual(display);
  if (a.size() > 2) a[2] = Usual(items);
  return Usual(ok);
}

}  // namespace

void register_lookup_functions() {
  rt::register_function("GETREDUCEMRP", 1, 1, fn_getreducemrp);
  rt::register_function("GETGLISNO", 2, 2, fn_getglisno);
  rt::register_function("CHKCONTRAACEXIST", 3, 3, fn_chkcontraacexist);
  rt::register_function("GETACLIST", 3, 11, fn_getaclist);
  rt::register_function("ACCOUNTNAME", 1, 2, fn_accountname);
  rt::register_function("VNTYPENAME", 1, 6, fn_vntypename);
  rt::register_function("SCHEDULENAME", 1, 1, fn_schedulename);
  rt::register_function("SCHEDULEARRAY", 1, 3, fn_schedulearray);
  rt::register_function("POPSCHEDULE", 1, 4, fn_popschedule);
  rt::register_function("DEFMVTSR", 1, 3, fn_defmvtsr);
  rt::register_function("LOADACARRAY", 2, 13, fn_loadacarray);
  rt::register_function("GETVTSERIES", 0, 12, fn_getvtseries);
}

}  // namespace quim::accounting
