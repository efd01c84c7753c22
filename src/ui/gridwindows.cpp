// The grid's search, order and filter windows.
#include "ui/gridwindows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "ui/arrayserver.h"
#include "util/messages.h"

namespace quim::ui {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string trim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

Ref<Control> make_control(gui::ControlKind kind, std::string_view name, std::string_view caption, int col, int row,
                          int width_chars) {
  auto c = rt::make_ref<Control>(kind, name, caption);
  // Parameter-row units: 7.5 pixels a character, rows of 20 pixels from the top.
  c->set_geometry({static_cast<int>(col * 7.5), 100 - row * 20}, {static_cast<int>(width_chars * 7.5), 18});
  return c;
}

void add_buttons(Window& w) {
  w.add_control(make_control(gui::ControlKind::PushButton, "PUSHOKBUTTON", "&OK", 2, 5, 10));
  w.add_control(make_control(gui::ControlKind::PushButton, "PUSHEXITBUTTON", "E&xit", 14, 5, 10));
}

bool checked(Window& w, const char* name) {
  Control* c = w.control(Symbol(name));
  return c && c->value().is_logic() && c->value().as_logic();
}

// A typed value as a value of the column's type; nil when it cannot be one.
Usual typed_value(const Usual& v, const std::string& type) {
  if (!v.is_string()) return v;
  const std::string t = trim(v.str());
  if (type == "N") return t.empty() ? Usual(0L) : Usual(std::strtod(t.c_str(), nullptr));
  if (type == "D") return Usual(rt::Date::ctod(t));
  if (type == "L") {
    std::string u = upper(t);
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
    if (exact) return "Upper(" + f + ")" + std::string(op) + text_literal(upper(v));
    if (case_sensitive) return text_literal(trim(v)) + " $ " + f;
    return text_literal(upper(trim(v))) + " $ Upper(" + f + ")";
  }
  if (type == "N") return f + std::string(op) + number_text(value.is_number() ? value.as_double() : 0);
  if (type == "D") return f + std::string(op) + "STOD('" + (value.is_date() ? value.as_date().dtos() : std::string()) + "')";
  if (type == "L") return f + std::string(op) + (value.is_logic() && value.as_logic() ? ".t." : ".f.");
  return {};
}

// ---- search ----------------------------------------------------------------------------

const rt::ClassInfo& BROWSERSEARCHWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BROWSERSEARCHWINDOW", &TBDIALOGWINDOW::klass())
          .method("PUSHOKBUTTON",
                  [](rt::Object& o, std::span<const Usual>) {
                    return Usual(static_cast<BROWSERSEARCHWINDOW&>(o).PUSHOKBUTTON());
                  })
          .method("PUSHEXITBUTTON", [](rt::Object& o, std::span<const Usual>) {
            static_cast<BROWSERSEARCHWINDOW&>(o).end_dialog(Usual(false));
            return Usual(true);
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
  const int len = fs ? static_cast<int>(std::min<long>(fs->LENGTH(), 70)) : 20;
  const double width = std::max(48.0, static_cast<double>(caption.size()) + len);
  w->set_caption("Search");
  w->add_control(make_control(gui::ControlKind::FixedText, "UVALUE_LABEL", caption, 2, 1, static_cast<int>(caption.size())));
  w->add_control(make_control(gui::ControlKind::Edit, "UVALUE", "", 2 + static_cast<int>(caption.size()), 1, len + 1));
  auto cs = make_control(gui::ControlKind::CheckBox, "LSENSITIVE", "Case Sensitive ", 2, 2, 12);
  cs->set_value(Usual(false));
  w->add_control(cs);
  auto ex = make_control(gui::ControlKind::CheckBox, "LEXACT", "Exact Search   ", 2 + static_cast<int>(width / 3), 2, 12);
  ex->set_value(Usual(true));
  w->add_control(ex);
  auto top = make_control(gui::ControlKind::CheckBox, "LGOTOP", "Search from First", 2 + static_cast<int>(2 * width / 3), 2, 12);
  top->set_value(Usual(true));
  w->add_control(top);
  auto text = make_control(gui::ControlKind::FixedText, "CTEXT", "", 2, 3, static_cast<int>(width));
  text->set_visible(false);
  w->add_control(text);
  add_buttons(*w);
  w->set_geometry({0, 0}, {static_cast<int>((width + 4) * 7.5), 130});
  return w;
}

Usual BROWSERSEARCHWINDOW::RUN() {
  show_modal();
  return LRETURNVAL;
}

bool BROWSERSEARCHWINDOW::SETVALUE(const Usual& value, const Usual& case_sensitive, const Usual& exact,
                                   const Usual& from_first) {
  control_or_throw(Symbol("UVALUE")).set_value(value);
  if (!case_sensitive.is_nil()) control_or_throw(Symbol("LSENSITIVE")).set_value(case_sensitive);
  if (!exact.is_nil()) control_or_throw(Symbol("LEXACT")).set_value(exact);
  if (!from_first.is_nil()) control_or_throw(Symbol("LGOTOP")).set_value(from_first);
  control_or_throw(Symbol("CTEXT")).set_caption("");
  return true;
}

bool BROWSERSEARCHWINDOW::UPDATEPARAM() {
  TBBROWSER& g = *OTBBROWSER;
  util::TableServer& s = *g.SERVER();
  Usual value = control_or_throw(Symbol("UVALUE")).value();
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
    std::string t = trim(value.str());
    numbers = !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
  }
  if (value.empty()) return false;
  Control& status = control_or_throw(Symbol("CTEXT"));
  const std::string said = status.caption();
  const std::int64_t saved = s.recno();
  if (!said.empty() && said != "Search Next Value") return true;
  const bool first = said.empty();
  if (first) {
    if (checked(*this, "LGOTOP")) s.go_top();
    for (const char* n : {"UVALUE", "LSENSITIVE", "LEXACT", "LGOTOP"}) control_or_throw(Symbol(n)).set_enabled(false);
    status.set_visible(true);
  } else {
    s.skip(1);
  }
  const bool found = g.SEEKCOLVALUE(value, {}, Usual(true), Usual(checked(*this, "LSENSITIVE")),
                                    Usual(checked(*this, "LEXACT")), Usual(numbers));
  if (found) {
    status.set_caption("Search Next Value");
  } else if (first) {
    status.set_caption("Search Value Not found");
    s.go_to(saved);
    g.FOLLOWSERVER();
  } else {
    status.set_caption("No More Search Value found");
    s.skip(-1);
    g.FOLLOWSERVER();
  }
  return false;
}

bool BROWSERSEARCHWINDOW::PUSHOKBUTTON() {
  LRETURNVAL = Usual(UPDATEPARAM());
  if (LRETURNVAL.as_logic()) end_dialog(LRETURNVAL);
  return true;
}

// ---- order ------------------------------------------------------------------------------

const rt::ClassInfo& BROWSERORDERWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("BROWSERORDERWINDOW", &TBDIALOGWINDOW::klass())
          .method("PUSHOKBUTTON",
                  [](rt::Object& o, std::span<const Usual>) {
                    return Usual(static_cast<BROWSERORDERWINDOW&>(o).PUSHOKBUTTON());
                  })
          .method("PUSHEXITBUTTON", [](rt::Object& o, std::span<const Usual>) {
            static_cast<BROWSERORDERWINDOW&>(o).end_dialog(Usual(false));
            return Usual(true);
          });
  return c;
}

Ref<BROWSERORDERWINDOW> BROWSERORDERWINDOW::open(Window& owner) {
  auto w = rt::make_ref<BROWSERORDERWINDOW>();
  Window::construct(*w, Ref<Window>(&owner));
  return w;
}

bool BROWSERORDERWINDOW::PUSHOKBUTTON() {
  end_dialog(Usual(true));
  return true;
}

bool BROWSERORDERWINDOW::SHOW(util::TableServer& server, std::string& order_text, TBBROWSER* grid) {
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
    for (int i = 1; i <= table->table().order_count(); ++i)
      list.emplace_back(table->table().order_name(i), table->table().order_key(i));
  }
  const std::size_t n = list.size();
  // Orders on the current field column.
  bool columns_offered = false;
  std::string name;
  if (TBDATACOLUMN* col = grid ? grid->current_data_column() : nullptr; col && col->is_field_column()) {
    name = upper(trim(col->NAMESYM().name()));
    const bool taken = std::any_of(list.begin(), list.end(), [&](auto& e) { return upper(trim(e.first)) == name; });
    if (!taken) {
      list.emplace_back(name + "1", col->CAPTIONASTEXT() + " Ascending");
      list.emplace_back(name + "2", col->CAPTIONASTEXT() + " Descending");
      columns_offered = true;
    }
  }
  std::size_t cur = static_cast<std::size_t>(std::max(0, server.order_number()));
  if (cur > n || (table && table->USED() && cur > 0 && upper(trim(list[cur - 1].first)) != upper(trim(table->table().order_name(0))))) {
    std::string current = table && table->USED() ? upper(trim(table->table().order_name(0))) : std::string();
    cur = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
      if (!current.empty() && upper(trim(list[i].first)) == current) cur = i + 1;
    if (cur == 0 && !order_text.empty())
      for (std::size_t i = 0; i < list.size(); ++i)
        if (upper(trim(list[i].first)) == upper(trim(order_text))) cur = i + 1;
  }
  if (list.empty()) {
    DESTROY();
    return false;
  }
  std::string dflt;
  auto combo = make_control(gui::ControlKind::ComboBox, "NEWORDER", "New Order", 12, 1, 15);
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
    combo->add_item(item, Usual(list[i].first));
  }
  combo->set_geometry(combo->origin(), {static_cast<int>(static_cast<double>(std::min<std::size_t>(longest, 80)) * 7.5), 18});
  for (std::size_t i = 0; i < combo->items().size(); ++i)
    if (trim(combo->items()[i].value.str()) == dflt) combo->set_selection(static_cast<int>(i));
  std::string padded = dflt;
  padded.resize(std::max<std::size_t>(15, padded.size()), ' ');
  combo->set_value(Usual(padded));
  set_caption("Select Order");
  add_control(make_control(gui::ControlKind::FixedText, "NEWORDER_LABEL", "New Order", 2, 1, 10));
  add_control(combo);
  add_buttons(*this);
  set_geometry({0, 0}, {static_cast<int>((std::min<std::size_t>(longest, 80) + 16) * 7.5), 100});

  Ref<Window> keep(this);
  Usual r = show_modal();
  if (!(r.is_logic() && r.as_logic())) {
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
        const std::string want = upper(key) + (descending ? "DESCENDING" : "ASCENDING");
        Array l = array->INDEXLISTARRAY();
        for (std::size_t i = 1; i <= l.size(); ++i)
          if (upper(l[i].as_array()[2].str()) == want) number = static_cast<int>(i);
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
        dbf::Table::OrderSpec spec;
        spec.tag = next;
        spec.key = name;
        spec.descending = descending;
        spec.temporary = true;
        table->table().create_order(spec);
      } catch (const std::exception& e) {
        util::error_box(std::string("The order could not be made: ") + e.what());
        return false;
      }
    } else {
      server.set_order(Usual(next));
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
      rt::ClassInfo("BROWSERFILTERWINDOW", &TBDIALOGWINDOW::klass())
          .method("PUSHOKBUTTON",
                  [](rt::Object& o, std::span<const Usual>) {
                    return Usual(static_cast<BROWSERFILTERWINDOW&>(o).PUSHOKBUTTON());
                  })
          .method("PUSHEXITBUTTON", [](rt::Object& o, std::span<const Usual>) {
            static_cast<BROWSERFILTERWINDOW&>(o).end_dialog(Usual(false));
            return Usual(true);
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
  const int len = fs ? static_cast<int>(std::min<long>(fs->LENGTH(), 70)) : 20;
  const double width = std::max(32.0, static_cast<double>(caption.size()) + 3 + len);
  const int cw = static_cast<int>(caption.size()) + 3;
  w->set_caption("Filter");
  w->add_control(make_control(gui::ControlKind::FixedText, "UVALUE1_LABEL", caption + " >=", 2, 1, cw));
  w->add_control(make_control(gui::ControlKind::Edit, "UVALUE1", "", 2 + cw, 1, len + 1));
  w->add_control(make_control(gui::ControlKind::FixedText, "UVALUE2_LABEL", caption + " <=", 2, 2, cw));
  w->add_control(make_control(gui::ControlKind::Edit, "UVALUE2", "", 2 + cw, 2, len + 1));
  auto cs = make_control(gui::ControlKind::CheckBox, "LSENSITIVE", "Case Sensitive ", 2, 3, 12);
  cs->set_value(Usual(false));
  w->add_control(cs);
  auto ex = make_control(gui::ControlKind::CheckBox, "LEXACT", "Exact", 2 + static_cast<int>(width / 2), 3, 12);
  ex->set_value(Usual(true));
  w->add_control(ex);
  add_buttons(*w);
  w->set_geometry({0, 0}, {static_cast<int>((width + 4) * 7.5), 130});
  return w;
}

Usual BROWSERFILTERWINDOW::RUN() { return show_modal(); }

bool BROWSERFILTERWINDOW::PUSHOKBUTTON() {
  TBBROWSER& g = *OTBBROWSER;
  util::TableServer& s = *g.SERVER();
  TBDATACOLUMN* col = g.current_data_column();
  const bool array = dynamic_cast<BARRAYSERVER*>(&s) != nullptr;
  auto fs = g.FIELDSPECOFTHECOLUMN();
  const std::string type = fs ? fs->VALTYPE() : col->VALTYPE();
  const Usual from = typed_value(control_or_throw(Symbol("UVALUE1")).value(), type);
  const Usual to = typed_value(control_or_throw(Symbol("UVALUE2")).value(), type);
  const bool cs = checked(*this, "LSENSITIVE");
  const bool exact = checked(*this, "LEXACT") || !to.empty();
  const std::string name = upper(trim(col->NAMESYM().name()));
  std::string cond;
  if (!from.empty() && !to.empty() && rt::same_value(from, to)) {
    cond = PREPCONDITION(name, from, cs, exact, type, "==", array);
  } else {
    std::string first = from.empty() ? std::string() : PREPCONDITION(name, from, cs, exact, type, ">=", array);
    std::string second = to.empty() ? std::string() : PREPCONDITION(name, to, cs, exact, type, "<=", array);
    cond = first + (!first.empty() && !second.empty() ? " .and. " : "") + second;
  }
  if (cond.empty()) {
    if (auto* d = dynamic_cast<data::DBFSERVER*>(&s))
      d->CLEARFILTER();
    else if (auto* a = dynamic_cast<BARRAYSERVER*>(&s))
      a->CLEARFILTER();
  } else {
    s.set_filter(cond);
    s.go_top();
    s.skip(0);
  }
  g.go_top();
  end_dialog(Usual(true));
  return true;
}

}  // namespace quim::ui
