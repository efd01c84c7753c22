// The grid's search, order and filter windows.
#include "ui/grid/gridwindows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "platform/runtime/date.h"
#include "platform/runtime/symbol.h"
#include "ui/grid/arrayserver.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {


using util::trim;

bool checked(const ParamWindowBase& w, const char* name) {
  const Usual v = w.GETPARAMVALUE(Symbol(name));
  return v.is_logic() && v.as_logic();
}

Usual logic_spec() { return Usual(Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())); }

// Alt+O runs the window's own OK (the late-bound one), not the plain
// parameter window's.
bool own_ok_key(Window& w, const gui::Event& e) {
  if (!(e.modifiers & gui::ModAlt) || (e.modifiers & (gui::ModShift | gui::ModControl))) return false;
  if (e.key != gui::vk::of_char('O')) return false;
  Ref<Window> keep(&w);
  w.send(Symbol("PUSHOKBUTTON"));
  return true;
}

// A typed value as a value of the column's type; nil when it cannot be one.
Usual typed_value(const Usual& v, const std::string& type) {
  if (!v.is_string()) return v;
  const std::string t = trim(v.str());
  if (type == "N" || type == "F") return t.empty() ? Usual(0L) : Usual(std::strtod(t.c_str(), nullptr));
  if (type == "D") return Usual(rt::Date::ctod(t));
  if (type == "L") {
    std::string u = rt::upper_ascii(t);
    return Usual(u == "T" || u == "Y" || u == ".T." || u == ".Y.");
  }
  return v;
}

std::string number_text(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", d);
  return buf;
}

}  // namespace

std::string text_literal(std::string_view text) {
  if (text.find('\'') == std::string_view::npos) return "'" + std::string(text) + "'";
  if (text.find('"') == std::string_view::npos) return "\"" + std::string(text) + "\"";
  // Both quote characters: single-quoted pieces joined with "'".
  std::string out = "(";
  std::size_t start = 0;
  bool first = true;
  for (;;) {
    std::size_t q = text.find('\'', start);
    std::string_view piece = text.substr(start, q == std::string_view::npos ? std::string_view::npos : q - start);
    if (!first) out += " + ";
    out += "'" + std::string(piece) + "'";
    first = false;
    if (q == std::string_view::npos) break;
    out += " + \"'\"";
    start = q + 1;
  }
  return out + ")";
}

std::string PREPCONDITION(std::string_view name, const Usual& value, bool case_sensitive, bool exact,
                          std::string_view type, std::string_view op, bool array_server) {
  const std::string f =
      array_server ? "Server:FIELDGET('" + std::string(name) + "')" : "_FIELD->" + std::string(name);
  if (type == "C") {
    std::string v = value.is_string() ? value.str() : value.to_text();
    if (exact && case_sensitive) return f + std::string(op) + text_literal(v);
    if (exact) return "Upper(" + f + ")" + std::string(op) + text_literal(rt::upper_ascii(v));
    if (case_sensitive) return text_literal(trim(v)) + " $ " + f;
    return text_literal(rt::upper_ascii(trim(v))) + " $ Upper(" + f + ")";
  }
  // Numbers of either kind (a wide or decimal field spec answers "F").
  if (type == "N" || type == "F") return f + std::string(op) + number_text(value.is_number() ? value.as_double() : 0);
  if (type == "D") return f + std::string(op) + "STOD('" + (value.is_date() ? value.as_date().dtos() : std::string()) + "')";
  if (type == "L") return f + std::string(op) + (value.is_logic() && value.as_logic() ? ".t." : ".f.");
  return {};
}

// ---- search ----------------------------------------------------------------------------

const rt::ClassInfo& BROWSERSEARCHWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BROWSERSEARCHWINDOW", &PARAMETERWINDOW::klass())
          .method("PUSHOKBUTTON",
                  [](rt::Object& o, std::span<const Usual>) {
                    return Usual(static_cast<BROWSERSEARCHWINDOW&>(o).PUSHOKBUTTON());
                  })
          .method("UPDATEPARAM",
                  [](rt::Object& o, std::span<const Usual>) {
                    return Usual(static_cast<BROWSERSEARCHWINDOW&>(o).UPDATEPARAM());
                  })
          .method("SETVALUE", [](rt::Object& o, std::span<const Usual> a) {
            auto at = [&](std::size_t i) { return i < a.size() ? a[i] : Usual(); };
            return Usual(static_cast<BROWSERSEARCHWINDOW&>(o).SETVALUE(at(0), at(1), at(2), at(3)));
          });
  return c;
}

Ref<BROWSERSEARCHWINDOW> BROWSERSEARCHWINDOW::open(Window& owner, TBBROWSER& grid) {
  if (grid.COLUMNOPENCOUNT() == 0) return {};
  auto w = rt::make_ref<BROWSERSEARCHWINDOW>();
  w->OTBBROWSER = &grid;
  Window::construct(*w, Ref<Window>(&owner));
  TBDATACOLUMN* col = grid.current_data_column();
  auto fs = grid.FIELDSPECOFTHECOLUMN();
  const std::string caption = col ? col->CAPTIONASTEXT() : std::string();
  const long len = fs ? fs->LENGTH() : 20;
  const double width = std::max(48.0, static_cast<double>(caption.size()) + static_cast<double>(std::min(len, 70L)));
  const Usual spec = fs ? Usual(Ref<rt::Object>(fs)) : Usual();
  w->ADDPARAM(1, 2, Usual(caption), static_cast<long>(caption.size()), Symbol("UVALUE"), std::min(len + 1, 70L), {},
              spec, Symbol("TBSINGLELINEEDIT"), Usual(false));
  w->ADDPARAM(2, 2, "Case Sensitive ", 12, Symbol("LSENSITIVE"), 1, Usual(false), logic_spec(), Symbol("TBCHECKBOX"));
  w->ADDPARAM(2, 2 + width / 3, "Exact Search   ", 12, Symbol("LEXACT"), 1, Usual(true), logic_spec(),
              Symbol("TBCHECKBOX"));
  w->ADDPARAM(2, 2 + 2 * width / 3, "Search from First", 12, Symbol("LGOTOP"), 1, Usual(true), logic_spec(),
              Symbol("TBCHECKBOX"));
  w->ADDPARAM(3, 2, "", width, Symbol("CTEXT"), 1, "", {}, Symbol("TBFIXEDTEXT"));
  w->DRAWPARAM("Search", Usual(Array{Usual(0L), Usual(0L)}), {}, Usual(true), {}, {}, Usual(true));
  if (Control* text = w->GETCONTROL(Symbol("CTEXT"))) {
    text->set_alignment(gui::TextAlignment::Centre);
    text->set_font(kStatusFont);
    text->set_caption("");
    text->set_visible(false);
  }
  return w;
}

void BROWSERSEARCHWINDOW::on_key_down(const gui::Event& e) {
  if (own_ok_key(*this, e)) return;
  PARAMETERWINDOW::on_key_down(e);
}

Usual BROWSERSEARCHWINDOW::RUN() {
  Ref<Window> keep(this);
  PARAMETERWINDOW::SHOW(Usual());
  return Usual(LRETURNVAL);
}

bool BROWSERSEARCHWINDOW::SETVALUE(const Usual& value, const Usual& case_sensitive, const Usual& exact,
                                   const Usual& from_first) {
  auto put = [&](const char* name, const Usual& v) {
    if (Control* c = GETCONTROL(Symbol(name))) c->set_value(v);
  };
  put("UVALUE", value);
  if (!case_sensitive.is_nil()) put("LSENSITIVE", case_sensitive);
  if (!exact.is_nil()) put("LEXACT", exact);
  if (!from_first.is_nil()) put("LGOTOP", from_first);
  if (Control* c = GETCONTROL(Symbol("CTEXT"))) c->set_caption("");
  return true;
}

bool BROWSERSEARCHWINDOW::UPDATEPARAM() {
  if (!OTBBROWSER || !OTBBROWSER->SERVER()) return true;
  TBBROWSER& g = *OTBBROWSER;
  util::TableServer& s = *g.SERVER();
  Control* status = GETCONTROL(Symbol("CTEXT"));
  if (!status) return true;
  Usual value = GETPARAMVALUE(Symbol("UVALUE"));
  TBDATACOLUMN* col = g.current_data_column();
  if (col) value = typed_value(value, col->VALTYPE());
  // The edit holds text as wide as the column, as its field spec does.
  if (col && value.is_string() && col->VALTYPE() == "C") {
    std::string v = value.str();
    if (v.size() < static_cast<std::size_t>(col->LENGTH())) v.resize(static_cast<std::size_t>(col->LENGTH()), ' ');
    value = Usual(v);
  }
  bool numbers = false;
  if (value.is_string()) {
    std::string t = value.str();
    while (!t.empty() && t.back() == ' ') t.pop_back();
    numbers = !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  }
  if (value.empty()) return false;
  const std::string said = status->caption();
  const std::int64_t saved = s.RECNO();
  if (!said.empty() && said != "Search Next Value") return true;
  const bool first = said.empty();
  if (first) {
    if (checked(*this, "LGOTOP")) s.GOTOP();
    for (const char* n : {"UVALUE", "LSENSITIVE", "LEXACT", "LGOTOP"})
      if (Control* c = GETCONTROL(Symbol(n))) c->set_enabled(false);
    status->set_visible(true);
  } else {
    s.SKIP(1);
  }
  const bool found = g.SEEKCOLVALUE(value, {}, Usual(true), Usual(checked(*this, "LSENSITIVE")),
                                    Usual(checked(*this, "LEXACT")), Usual(numbers));
  if (found) {
    status->set_caption("Search Next Value");
  } else if (first) {
    status->set_caption("Search Value Not found");
    s.GOTO(saved);
    g.FOLLOWSERVER();
  } else {
    status->set_caption("No More Search Value found");
    s.SKIP(-1);
    g.FOLLOWSERVER();
  }
  return false;
}

bool BROWSERSEARCHWINDOW::PUSHOKBUTTON() {
  Ref<Window> keep(this);
  LRETURNVAL = UPDATEPARAM();
  if (LRETURNVAL) DESTROY();
  return true;
}

// ---- order ------------------------------------------------------------------------------

const rt::ClassInfo& BROWSERORDERWINDOW::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("BROWSERORDERWINDOW", &PARAMETERWINDOW::klass());
  return c;
}

Ref<BROWSERORDERWINDOW> BROWSERORDERWINDOW::open(Window& owner) {
  auto w = rt::make_ref<BROWSERORDERWINDOW>();
  Window::construct(*w, Ref<Window>(&owner));
  return w;
}

bool BROWSERORDERWINDOW::SHOW(util::TableServer& server, std::string& order_text, TBBROWSER* grid) {
  Ref<Window> keep(this);
  auto* table = dynamic_cast<data::DBFSERVER*>(&server);
  auto* array = dynamic_cast<BARRAYSERVER*>(&server);
  // The server's orders: {tag, description}.
  std::vector<std::pair<std::string, std::string>> list;
  if (array) {
    Array l = array->INDEXLISTARRAY();
    for (std::size_t i = 1; i <= l.size(); ++i) list.emplace_back(l[i].as_array()[1].str(), l[i].as_array()[2].str());
  } else if (server.has_method(Symbol("INDEXLISTARRAY"))) {
    Array l = server.send(Symbol("INDEXLISTARRAY"), {Usual(), Usual(true)}).as_array();
    for (std::size_t i = 1; i <= l.size(); ++i) list.emplace_back(l[i].as_array()[1].str(), l[i].as_array()[2].str());
  } else if (table && table->USED()) {
    list = table->order_list();
  }
  const std::size_t n = list.size();
  // Orders on the current field column.
  bool columns_offered = false;
  std::string name;
  if (TBDATACOLUMN* col = grid ? grid->current_data_column() : nullptr; col && col->is_field_column()) {
    name = rt::upper_ascii(trim(col->NAMESYM().name()));
    const bool taken = std::any_of(list.begin(), list.end(), [&](auto& e) { return rt::upper_ascii(trim(e.first)) == name; });
    if (!taken) {
      list.emplace_back(name + "1", col->CAPTIONASTEXT() + " Ascending");
      list.emplace_back(name + "2", col->CAPTIONASTEXT() + " Descending");
      columns_offered = true;
    }
  }
  std::size_t cur = static_cast<std::size_t>(std::max(0, server.INDEXORD()));
  if (cur > n || (table && table->USED() && cur > 0 && rt::upper_ascii(trim(list[cur - 1].first)) != rt::upper_ascii(trim(table->ORDERINFO(5).str())))) {
    std::string current = table && table->USED() ? rt::upper_ascii(trim(table->ORDERINFO(5).str())) : std::string();
    cur = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!current.empty() && rt::upper_ascii(trim(list[i].first)) == current) cur = i + 1;
    if (cur == 0 && !order_text.empty())
      for (std::size_t i = 0; i < list.size(); ++i)
        if (rt::upper_ascii(trim(list[i].first)) == rt::upper_ascii(trim(order_text))) cur = i + 1;
  }
  if (list.empty()) {
    DESTROY();
    return false;
  }
  std::string dflt;
  Array items;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string item = list[i].first + " => " + list[i].second;
    const std::string tag = trim(list[i].first);
    if (i + 1 == cur) {
      dflt = tag;
      if (order_text.empty()) {
        order_text = dflt;
        item += " (DEFAULT ORDER)";
      } else if (order_text == tag) {
        item += " (DEFAULT ORDER)";
      }
    } else if (!order_text.empty() && order_text == tag) {
      item += " (DEFAULT ORDER)";
    }
    longest = std::max(longest, item.size());
    items.add(Usual(Array{Usual(item), Usual(list[i].first)}));
  }
  std::string padded = dflt;
  padded.resize(std::max<std::size_t>(15, padded.size()), ' ');
  ADDPARAM(1, 2, "New Order", 10, Symbol("NEWORDER"), static_cast<long>(std::min<std::size_t>(longest, 80)),
           Usual(padded), Usual(Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(15))), Symbol("TBCOMBOBOX"),
           Usual(items));
  DRAWPARAM("Select Order", Usual(Array{Usual(0L), Usual(0L)}), {}, {}, {}, {}, Usual(true));
  Control* combo = GETCONTROL(Symbol("NEWORDER"));
  if (combo)
    for (std::size_t i = 0; i < combo->items().size(); ++i)
      if (trim(combo->items()[i].value.str()) == dflt) combo->set_selection(static_cast<int>(i));

  if (!PARAMETERWINDOW::SHOW(Usual()) || !combo) {
    if (order_text == dflt) order_text.clear();
    return false;
  }
  Usual chosen = combo->value();
  if (combo->selection() >= 0) chosen = combo->items()[static_cast<std::size_t>(combo->selection())].value;
  const std::string next = trim(chosen.is_string() ? chosen.str() : std::string());
  if (next != dflt && !next.empty()) {
    const bool column_entry = columns_offered && (next == name + "1" || next == name + "2");
    const bool descending = column_entry && next == name + "2";
    if (array) {
      int number = 0;
      if (column_entry) {
        const std::string key = "Server:FieldGet('" + name + "')";
        const std::string want = rt::upper_ascii(key) + (descending ? "DESCENDING" : "ASCENDING");
        Array l = array->INDEXLISTARRAY();
        for (std::size_t i = 1; i <= l.size(); ++i)
          if (rt::upper_ascii(l[i].as_array()[2].str()) == want) number = static_cast<int>(i);
        if (number == 0) number = array->CREATEORDER(Usual(key), {}, {}, Usual(descending));
      } else {
        number = std::atoi(next.c_str());
      }
      array->SETORDER(Usual(number));
      array->GOTOP();
      array->REFRESH();
    } else if (table && column_entry) {
      // A temporary order of this station: built in the temporary folder and
      // gone when the table closes; the company folder is not touched.
      try {
        data::OrderSpec spec;
        spec.tag = next;
        spec.key = name;
        spec.descending = descending;
        spec.temporary = true;
        table->CREATEORDER(spec);
      } catch (const std::exception& e) {
        util::error_box(std::string("The order could not be made: ") + e.what());
        return false;
      }
    } else {
      server.SETORDER(Usual(next));
    }
    if (grid) {
      if (array)
        grid->go_top();
      else
        grid->FOLLOWSERVER();
    }
  }
  if (order_text == next) order_text.clear();
  return true;
}

// ---- filter -------------------------------------------------------------------------------

const rt::ClassInfo& BROWSERFILTERWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BROWSERFILTERWINDOW", &PARAMETERWINDOW::klass())
          .method("PUSHOKBUTTON", [](rt::Object& o, std::span<const Usual>) {
            return Usual(static_cast<BROWSERFILTERWINDOW&>(o).PUSHOKBUTTON());
          });
  return c;
}

Ref<BROWSERFILTERWINDOW> BROWSERFILTERWINDOW::open(Window& owner, TBBROWSER& grid) {
  TBDATACOLUMN* col = grid.current_data_column();
  if (!col || !col->is_field_column()) {
    util::info_box("Filter", "Filter Not Possible on this column");
    return {};
  }
  auto w = rt::make_ref<BROWSERFILTERWINDOW>();
  w->OTBBROWSER = &grid;
  Window::construct(*w, Ref<Window>(&owner));
  auto fs = grid.FIELDSPECOFTHECOLUMN();
  const std::string caption = col->CAPTIONASTEXT();
  const long len = fs ? fs->LENGTH() : 20;
  const double width = std::max(32.0, static_cast<double>(caption.size()) + 3 + static_cast<double>(std::min(len, 70L)));
  const long cw = static_cast<long>(caption.size()) + 3;
  const Usual spec = fs ? Usual(Ref<rt::Object>(fs)) : Usual();
  w->ADDPARAM(1, 2, Usual(caption + " >="), cw, Symbol("UVALUE1"), std::min(len + 1, 70L), {}, spec,
              Symbol("TBSINGLELINEEDIT"), Usual(false));
  w->ADDPARAM(2, 2, Usual(caption + " <="), cw, Symbol("UVALUE2"), std::min(len + 1, 70L), {}, spec,
              Symbol("TBSINGLELINEEDIT"), Usual(false));
  w->ADDPARAM(3, 2, "Case Sensitive ", 12, Symbol("LSENSITIVE"), 1, Usual(false), logic_spec(), Symbol("TBCHECKBOX"));
  w->ADDPARAM(3, 2 + width / 2, "Exact", 12, Symbol("LEXACT"), 1, Usual(true), logic_spec(), Symbol("TBCHECKBOX"));
  w->DRAWPARAM("Filter", Usual(Array{Usual(0L), Usual(0L)}), {}, Usual(true), {}, {}, Usual(true));
  return w;
}

void BROWSERFILTERWINDOW::on_key_down(const gui::Event& e) {
  if (own_ok_key(*this, e)) return;
  PARAMETERWINDOW::on_key_down(e);
}

Usual BROWSERFILTERWINDOW::RUN() {
  Ref<Window> keep(this);
  return Usual(PARAMETERWINDOW::SHOW(Usual()));
}

bool BROWSERFILTERWINDOW::PUSHOKBUTTON() {
  Ref<Window> keep(this);
  if (!OTBBROWSER || !OTBBROWSER->SERVER()) {
    DESTROY();
    return true;
  }
  TBBROWSER& g = *OTBBROWSER;
  util::TableServer& s = *g.SERVER();
  TBDATACOLUMN* col = g.current_data_column();
  const bool array = dynamic_cast<BARRAYSERVER*>(&s) != nullptr;
  auto fs = g.FIELDSPECOFTHECOLUMN();
  const std::string type = fs ? fs->VALTYPE() : (col ? col->VALTYPE() : std::string());
  const Usual from = typed_value(GETPARAMVALUE(Symbol("UVALUE1")), type);
  const Usual to = typed_value(GETPARAMVALUE(Symbol("UVALUE2")), type);
  const bool cs = checked(*this, "LSENSITIVE");
  const bool exact = checked(*this, "LEXACT") || !to.empty();
  const std::string name = col ? rt::upper_ascii(trim(col->NAMESYM().name())) : std::string();
  std::string cond;
  if (!from.empty() && !to.empty() && rt::same_value(from, to)) {
    cond = PREPCONDITION(name, from, cs, exact, type, "==", array);
  } else {
    std::string first = from.empty() ? std::string() : PREPCONDITION(name, from, cs, exact, type, ">=", array);
    std::string second = to.empty() ? std::string() : PREPCONDITION(name, to, cs, exact, type, "<=", array);
    cond = first + (!first.empty() && !second.empty() ? " .and. " : "") + second;
  }
  try {
    if (cond.empty()) {
      if (auto* d = dynamic_cast<data::DBFSERVER*>(&s))
        d->CLEARFILTER();
      else if (auto* a = dynamic_cast<BARRAYSERVER*>(&s))
        a->CLEARFILTER();
      else
        s.set_filter("");
    } else {
      s.set_filter(cond);
      s.GOTOP();
      s.SKIP(0);
    }
  } catch (const std::exception& e) {
    // The server keeps the filter it had; the window stays for another try.
    util::error_box(std::string("The filter could not be set: ") + e.what());
    return true;
  }
  g.go_top();
  LRETURNVAL = true;
  DESTROY();
  return true;
}

}  // namespace quim::ui
