#include "settings/dialogs/sysparampage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "data/repconst.h"
#include "data/settings_store.h"
#include "settings/constants.h"
#include "settings/params.h"
#include "settings/repparams.h"
#include "settings/sysparams.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "ui/dialogs/selectwin.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dlgtemplate.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::ui {

using gui::Control;
using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
namespace tpl = gui::tpl;

namespace {


std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The leading number of a text; 0 when it has none.
double leading_number(const std::string& text) { return std::atof(util::trim(text).c_str()); }

// Names made at run time for the laid-out templates live as long as the program.
std::string_view keep_name(std::string s) {
  static std::deque<std::string> names;
  names.push_back(std::move(s));
  return names.back();
}

std::vector<std::pair<std::string, std::string>> parse_items(const char* items) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!items) return out;
  std::string_view all(items);
  while (!all.empty()) {
    const auto bar = all.find('|');
    std::string_view one = all.substr(0, bar);
    const auto eq = one.find('=');
    out.emplace_back(std::string(one.substr(0, eq)), eq == std::string_view::npos ? std::string(one)
                                                                                   : std::string(one.substr(eq + 1)));
    if (bar == std::string_view::npos) break;
    all.remove_prefix(bar + 1);
  }
  return out;
}

// A table of the company folder opened shared and read-only for a list.
std::vector<std::pair<std::string, Usual>> table_items(const char* spec, bool numeric) {
  std::vector<std::pair<std::string, Usual>> rows;
  std::string s(spec);
  const auto c1 = s.find(','), c2 = s.rfind(',');
  const std::string file = s.substr(0, c1), text = s.substr(c1 + 1, c2 - c1 - 1), code = s.substr(c2 + 1);
  if (!util::find_file(util::in_default_dir(file + ".DBF")).has_value()) return rows;
  data::InitArgs a;
  a.file = Usual(file);
  data::OpenedTable<data::DBFSERVER> t({.access = data::Access::ReadOnly, .quiet = true}, a);
  if (!t) return rows;
  rows.emplace_back(std::string(), numeric ? Usual(0LL) : Usual(std::string()));
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    const Usual v = t->FIELDGET(Usual(code));
    rows.emplace_back(util::trim(rt::text_or_empty(t->FIELDGET(Usual(text)))),
                      numeric ? Usual(static_cast<long long>(v.is_number() ? v.as_long() : 0))
                              : Usual(util::trim(rt::text_or_empty(v))));
  }
  std::stable_sort(rows.begin() + 1, rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return rows;
}

rt::Object* settings_object(settings::ParamHome home, bool global) {
  if (global) return settings::has_globalconst() ? &settings::globalconst() : nullptr;
  (void)home;
  return settings::has_sysconst() ? &settings::sysconst() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------ layout

namespace {

// One row of a laid-out page: one binding, two half-width ones, or a hidden
// one (no room of its own).
struct LayoutRow {
  std::vector<const ParamBinding*> parts;
  int height = 0;
};

// What is kept together in one column: a group with its rows, or one row.
struct LayoutBlock {
  const ParamBinding* group = nullptr;
  std::vector<LayoutRow> rows;
};

constexpr int kNoteHeight = 20;   // two lines of text
constexpr int kCheckPitch = 13;   // a check box is drawn taller than a field
constexpr int kGroupTitled = 13;  // a group's top edge to its first row, below its title and frame
constexpr int kGroupPlain = 4;    // the same without one
constexpr int kGroupBottom = 2;
constexpr int kGroupInset = 4;

int text_width(std::string_view text) { return static_cast<int>(text.size()) * 5 + 8; }

// A field with its own button whose label would leave it little room has
// its label on a line of its own above it.
bool label_above(const ParamBinding& b) { return b.button && text_width(b.caption) > 120; }

std::vector<LayoutBlock> layout_blocks(std::span<const ParamBinding> bindings, int pitch) {
  std::vector<LayoutBlock> blocks;
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t open = kNone;  // the block whose last row has room for a second half
  auto add_row = [&](std::size_t at, const ParamBinding& b) {
    LayoutBlock& block = blocks[at];
    if (b.styles & tpl::Hidden) {
      block.rows.push_back({{&b}, 0});
      return;
    }
    const bool check = b.shown == ParamShown::Check || b.shown == ParamShown::Flag;
    const int row_pitch = check ? std::max(pitch, kCheckPitch) : pitch;
    if (b.half && open == at) {
      for (auto r = block.rows.rbegin(); r != block.rows.rend(); ++r)
        if (r->height > 0) {
          r->parts.push_back(&b);
          r->height = std::max(r->height, row_pitch);
          break;
        }
      open = kNone;
      return;
    }
    const int h = b.shown == ParamShown::Note ? kNoteHeight : label_above(b) ? 2 * pitch : row_pitch;
    block.rows.push_back({{&b}, h});
    open = b.half ? at : kNone;
  };
  for (std::size_t i = 0; i < bindings.size(); ++i) {
    const ParamBinding& b = bindings[i];
    if (b.shown == ParamShown::Group) {
      blocks.push_back({&b, {}});
      open = kNone;
      const std::size_t end = std::min(bindings.size(), i + 1 + static_cast<std::size_t>(std::max(b.limit, 0)));
      for (; i + 1 < end; ++i) add_row(blocks.size() - 1, bindings[i + 1]);
      open = kNone;
      continue;
    }
    if (b.half && open != kNone && !(b.styles & tpl::Hidden)) {
      add_row(open, b);
      continue;
    }
    blocks.emplace_back();
    add_row(blocks.size() - 1, b);
  }
  return blocks;
}

int block_height(const LayoutBlock& block) {
  int h = 0;
  for (const LayoutRow& r : block.rows) h += r.height;
  if (block.group) h += (*block.group->caption ? kGroupTitled : kGroupPlain) + kGroupBottom;
  return h;
}

}  // namespace

gui::DialogTemplate layout_page(const char* name, std::span<const ParamBinding> bindings,
                                std::span<const ControlTemplate> extra, int first_column, int pitch) {
  constexpr int kWidth = 380, kHeight = 262, kTop = 4;
  const gui::Font* bold = &bold_label_font();
  // Kept for the program's life with the template that points at them.
  static std::deque<std::vector<ControlTemplate>> kept;
  auto* controls = &kept.emplace_back();

  // A control with its label. Inside a group box the label is a fixed
  // text of its own that starts at the row's left, inside the box.
  auto add_labelled = [&](ControlTemplate ct, bool boxed, int row_x) {
    if (boxed && !ct.label.empty()) {
      controls->push_back({"TBFIXEDTEXT", ct.label_name, ct.label,
                           {row_x, ct.rect.top, std::max(1, ct.rect.left - row_x - 3), ct.rect.height},
                           ct.styles & tpl::Hidden, 0, -1, ct.label_font});
      ct.description = ct.label;
      ct.label = {};
      ct.label_name = {};
    }
    controls->push_back(ct);
  };

  // One binding's controls in a row at (x, y), `width` wide; `boxed` inside
  // a group box.
  auto place = [&](const ParamBinding& b, int x, int y, int width, bool boxed) {
    // A half-width edit keeps just its digits; the label takes the rest.
    const bool short_edit = b.shown == ParamShown::Whole && b.limit > 0 && b.limit <= 3;
    int label_w = b.half ? (short_edit ? width - 22 : width * 2 / 3) : width * 11 / 20;
    // A field with its own button, or a note after it, keeps a short label
    // to leave the rest room.
    if (b.button || b.note) label_w = std::min(label_w, text_width(b.caption));
    // A half-width list leaves its short label the room it needs, no more.
    const bool list = b.shown == ParamShown::Code || b.shown == ParamShown::NumCode;
    if (b.half && list) label_w = std::min(label_w, text_width(b.caption));
    const std::string_view label_name = keep_name(std::string("FT") + b.control);
    switch (b.shown) {
      case ParamShown::Check:
      case ParamShown::Flag:
        controls->push_back({"TBCHECKBOX", b.control, b.caption, {x, y, width - 6, 11}, b.styles, 0, -1, bold});
        break;
      case ParamShown::Code:
      case ParamShown::NumCode:
        add_labelled({"TBCOMBOBOX", b.control, "", {x + label_w, y, width - label_w - 6, 11}, b.styles, 0, -1,
                      nullptr, b.caption, label_name, bold},
                     boxed, x);
        break;
      case ParamShown::Account: {
        const int code_w = 40;
        add_labelled({"TBSINGLELINEEDIT", b.control, "", {x + 60, y, code_w, 11}, b.styles | tpl::UpperCase, b.limit,
                      -1, nullptr, b.caption, label_name, bold},
                     boxed, x);
        controls->push_back({"TBCOMBOBOX", keep_name(std::string(b.control) + "NAME"), "",
                             {x + 62 + code_w, y, width - 70 - code_w, 11}, b.styles});
        break;
      }
      case ParamShown::Note:
        controls->push_back({"TBFIXEDTEXT", b.control, b.caption, {x, y, width - 6, kNoteHeight - 2}, b.styles});
        break;
      case ParamShown::Group: break;
      default: {
        std::string_view label = b.caption;
        if (label_above(b)) {
          controls->push_back({"TBFIXEDTEXT", label_name, b.caption, {x, y, width - 6, 11}, b.styles, 0, -1, bold});
          y += pitch;
          label_w = 0;  // the field takes the whole row below
          label = {};
        }
        const int chars = b.limit > 0 ? std::min(b.limit, 40) : 10;
        const int room = width - label_w - 6 - (b.button ? 22 : 0);
        const int w = b.button ? room : std::min(room, std::max(16, chars * 4 + 6));
        add_labelled({b.shown == ParamShown::Date ? "TBDATESLE" : "TBSINGLELINEEDIT", b.control, "",
                      {x + label_w, y, w, 11}, b.styles, b.limit, -1, nullptr, label,
                      label.empty() ? std::string_view() : label_name, bold},
                     boxed, x);
        if (b.button)
          controls->push_back({"TBPUSHBUTTON", b.button, "....", {x + label_w + w + 2, y, 20, 11}, 0, 0, -1, bold});
        if (b.note) {
          const int at = x + label_w + w + 4;
          controls->push_back({"TBFIXEDTEXT", keep_name(std::string("NT") + b.control), b.note,
                               {at, y, std::max(1, x + width - 2 - at), 11}, b.styles & tpl::Hidden});
        }
        break;
      }
    }
  };

  // The fewest columns that hold every block; a block that fits no column
  // whole is placed all the same (and shows as clipped in the screen audit).
  for (int cols = 1;; ++cols) {
    const int even = (kWidth - 4) / cols;
    auto column_x = [&](int col) {
      return 4 + (col == 0 || first_column <= 0 ? col * even : first_column + (col - 1) * even);
    };
    auto column_width = [&](int col) {
      if (first_column <= 0 || cols < 2) return even;
      return col == 0 ? first_column : (kWidth - 4 - first_column) / (cols - 1);
    };
    controls->clear();
    int col = 0, y = kTop;
    bool fits = true;
    for (const LayoutBlock& block : layout_blocks(bindings, pitch)) {
      const int h = block_height(block);
      if (h > 0 && y + h > kHeight && y > kTop) {
        ++col;
        y = kTop;
      }
      if (col >= cols || y + h > kHeight) fits = false;
      const int cw = column_width(col);
      int x = column_x(col), width = cw;
      int row_y = y;
      if (block.group) {
        controls->push_back({"TBGROUPBOX", block.group->control, block.group->caption, {x, y, cw - 4, h}, 0, 0, -1});
        x += kGroupInset;
        width -= 2 * kGroupInset + 2;
        row_y += *block.group->caption ? kGroupTitled : kGroupPlain;
      }
      for (const LayoutRow& r : block.rows) {
        if (r.height == 0) {  // hidden: at the page's first row
          place(*r.parts.front(), column_x(0), kTop, column_width(0), false);
          continue;
        }
        const bool halves = r.parts.size() > 1 || r.parts.front()->half;
        for (std::size_t k = 0; k < r.parts.size(); ++k)
          place(*r.parts[k], x + (k ? width / 2 : 0), row_y, halves ? width / 2 : width, block.group != nullptr);
        row_y += r.height;
      }
      y += h;
    }
    if (fits || cols >= 4) break;
  }
  for (const ControlTemplate& e : extra) controls->push_back(e);
  return gui::DialogTemplate{name, kWidth, kHeight, dialog_font(), "", *controls};
}

// ------------------------------------------------------------------ the page

SYSPARAMPAGE::SYSPARAMPAGE() = default;

void SYSPARAMPAGE::INIT() {
  const std::span<const ParamBinding> bs = bindings();
  build_template(*this, page_template(), [bs](const ControlTemplate& t) -> Ref<Control> {
    for (const ParamBinding& b : bs) {
      if (t.name != b.control) continue;
      Ref<data::FIELDSPEC> spec;
      if (b.shown == ParamShown::Whole) spec = rt::make_ref<data::NUMERICFS>(b.limit > 0 ? b.limit : 10);
      if (b.shown == ParamShown::Number) spec = rt::make_ref<data::NUMERICFS>(b.limit > 0 ? b.limit : 7, 2);
      if (!spec) return {};
      auto e = rt::make_ref<TBSINGLELINEEDIT>(t.name);
      e->FIELDSPEC(spec);
      if (t.text_limit > 0) e->TEXTLIMIT(t.text_limit);
      return e;
    }
    return {};
  });
  for (const ParamBinding& b : bs) {
    if (b.shown == ParamShown::Date)
      if (auto* e = dynamic_cast<TEXTCONTROL*>(control(Symbol(b.control)))) e->FIELDSPEC(rt::make_ref<data::DATEFS>());
    if (b.shown == ParamShown::Check || b.shown == ParamShown::Flag)
      if (Control* c = control(Symbol(b.control))) c->set_value(Usual(false));
  }
}

void SYSPARAMPAGE::fill_lists() {
  for (const ParamBinding& b : bindings()) {
    const bool numeric = b.shown == ParamShown::NumCode;
    if (b.shown == ParamShown::Account) {
      auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol(std::string(b.control) + "NAME")));
      if (!box) continue;
      const auto rows = table_items("ACCOUNT,ACNAME,ACISNO", false);
      box->set_enabled(!rows.empty());
      if (!rows.empty()) box->fill(rows);
      continue;
    }
    if (b.shown != ParamShown::Code && !numeric) continue;
    auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol(b.control)));
    if (!box) continue;
    if (b.table) {
      box->fill(table_items(b.table, numeric));
      continue;
    }
    std::vector<std::pair<std::string, Usual>> items;
    for (auto& [code, text] : parse_items(b.items))
      items.emplace_back(text, numeric ? Usual(static_cast<long long>(std::atol(code.c_str()))) : Usual(code));
    if (!items.empty()) box->fill(items);
  }
}

Usual SYSPARAMPAGE::read(const char* name) const {
  Control* c = const_cast<SYSPARAMPAGE*>(this)->control(Symbol(name));
  if (!c) return {};
  if (auto* t = dynamic_cast<TEXTCONTROL*>(c)) return t->VALUE();
  return c->value();
}

void SYSPARAMPAGE::write(const char* name, const Usual& v) {
  Control* c = control(Symbol(name));
  if (!c) return;
  if (auto* t = dynamic_cast<TEXTCONTROL*>(c))
    t->VALUE(v);
  else
    c->set_value(v);
}

std::optional<std::string> SYSPARAMPAGE::loaded_text(const char* row) const {
  auto it = loaded_.find(row);
  if (it == loaded_.end()) return std::nullopt;
  return it->second;
}

void SYSPARAMPAGE::POSTINIT() {
  Window::POSTINIT();
  if (!settings::has_sysconst() || !settings::has_vxconst() || !settings::has_globalconst()) return;
  fill_lists();
  prepare();
  rt::Array rows = build_rows();
  read_rows(rows);
  for (const Usual& r : rows.items()) {
    const rt::Array row = r.as_array();
    const std::string name = rtrim(rt::text_or_empty(row[1]));
    if (!loaded_.count(name)) loaded_[name] = rt::text_or_empty(row[4]);
  }
  for (const ParamBinding& b : bindings()) {
    auto found = loaded_.find(b.row);
    if (found == loaded_.end()) continue;
    const std::string text = shown_text(b, found->second);
    switch (b.shown) {
      case ParamShown::Check: write(b.control, Usual(text == "T")); break;
      case ParamShown::Flag: write(b.control, Usual(leading_number(text) == 1)); break;
      case ParamShown::Whole: write(b.control, Usual(static_cast<long long>(leading_number(text)))); break;
      case ParamShown::Number: write(b.control, Usual(leading_number(text))); break;
      case ParamShown::Date: write(b.control, settings::param_value(text, settings::FieldKind::Date)); break;
      case ParamShown::NumCode: write(b.control, Usual(static_cast<long long>(leading_number(text)))); break;
      case ParamShown::Account:
        write(b.control, Usual(text));
        write((std::string(b.control) + "NAME").c_str(), Usual(text));
        break;
      default: write(b.control, Usual(text)); break;
    }
  }
  after_fill();
  filled_ = true;
}

Usual SYSPARAMPAGE::saved_value(const ParamBinding& b) {
  const Usual v = read(b.control);
  switch (b.shown) {
    case ParamShown::Check: return Usual(v.is_logic() && v.as_logic());
    case ParamShown::Flag: return Usual(static_cast<long long>(v.is_logic() && v.as_logic() ? 1 : 0));
    case ParamShown::Whole: return Usual(static_cast<long long>(v.is_number() ? std::trunc(v.as_double()) : 0));
    case ParamShown::Number: return Usual(v.is_number() ? v.as_double() : 0.0);
    case ParamShown::Date: return Usual(v.is_date() ? v.as_date() : rt::Date());
    case ParamShown::Code:
    case ParamShown::NumCode: {
      // A list without a chosen entry (its table missing, or the stored code
      // gone from it) keeps the value it was filled with.
      auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol(b.control)));
      const bool chosen =
          box && box->selection() >= 0 && box->selection() < static_cast<int>(box->items().size());
      const bool numeric = b.shown == ParamShown::NumCode;
      if (chosen) {
        const Usual code = box->items()[static_cast<std::size_t>(box->selection())].value;
        if (numeric) return Usual(static_cast<long long>(code.is_number() ? code.as_long() : 0));
        return Usual(code.is_string() ? code.str() : rt::text_or_empty(code));
      }
      const std::string kept = loaded_text(b.row).value_or(std::string());
      if (numeric) return Usual(static_cast<long long>(leading_number(kept)));
      return Usual(kept);
    }
    default: return Usual(rt::text_or_empty(v));
  }
}

void SYSPARAMPAGE::read_rows(rt::Array& rows) { data::READSYSPARAMETERS(rows); }

void SYSPARAMPAGE::put(const ParamBinding& b, const Usual& v) {
  const settings::ParamDef* def = settings::find_param(b.row);
  if (!def) return;
  const Symbol field(def->field);
  if (def->home != settings::ParamHome::GlobalOnly)
    if (rt::Object* o = settings_object(def->home, false)) o->set(field, v);
  if (def->home != settings::ParamHome::System)
    if (rt::Object* o = settings_object(def->home, true); o && o->has_access(field)) o->set(field, v);
}

void SYSPARAMPAGE::store_rows(rt::Array& rows) { data::UPDATESYSPARAMETERS(rows, true); }

bool SYSPARAMPAGE::SCSAVETAB() {
  if (!filled_) return true;
  for (const ParamBinding& b : bindings()) {
    if (b.row[0] == '#') continue;  // handled by the page itself
    const Usual v = saved_value(b);
    if (!v.is_nil()) put(b, v);
  }
  before_store();
  rt::Array rows = build_rows();
  store_rows(rows);
  after_store();
  return true;
}

Control* SYSPARAMPAGE::sibling(const char* page_class, const char* name) const {
  Window* dialog = owner().get();
  if (!dialog || !dialog->has_method(Symbol("PAGECONTROL"))) return nullptr;
  const Usual v = dialog->send(Symbol("PAGECONTROL"), {Usual(page_class), Usual(name)});
  if (!v.is_object()) return nullptr;
  return dynamic_cast<Control*>(v.as_object().get());
}

void SYSPARAMPAGE::enable(const char* name, bool on) {
  if (Control* c = control(Symbol(name))) c->set_enabled(on);
}

void SYSPARAMPAGE::on_focus_lost(Control& c) {
  Ref<Window> keep(this);
  Window::on_focus_lost(c);
  if (!destroyed()) on_leave(std::string(c.name().name()));
}

void SYSPARAMPAGE::on_selection_change(const gui::Event& e) {
  Ref<Window> keep(this);
  Window::on_selection_change(e);
  if (destroyed() || !e.control) return;
  const std::string name(e.control->name().name());
  // A picked account name puts its code into the field beside it.
  for (const ParamBinding& b : bindings()) {
    if (b.shown != ParamShown::Account || name != std::string(b.control) + "NAME") continue;
    if (auto* box = dynamic_cast<TBCOMBOBOX*>(e.control)) {
      const int i = box->selection();
      const bool chosen = i >= 0 && i < static_cast<int>(box->items().size());
      write(b.control, Usual(chosen ? rt::text_or_empty(box->items()[static_cast<std::size_t>(i)].value) : std::string()));
    }
  }
  on_select(name);
}

void SYSPARAMPAGE::on_button_click(Control& c) {
  Ref<Window> keep(this);
  Window::on_button_click(c);
  if (!destroyed()) on_click(std::string(c.name().name()));
}

void SYSPARAMPAGE::on_key_up(const gui::Event& e) {
  Ref<Window> keep(this);
  Window::on_key_up(e);
  if (destroyed() || e.key != gui::vk::ESCAPE || (e.modifiers & (gui::ModAlt | gui::ModControl | gui::ModShift)))
    return;
  if (Window* dialog = owner().get(); dialog && dialog->has_method(Symbol("CANCELVXCONST")))
    dialog->send(Symbol("CANCELVXCONST"));
}

// ------------------------------------------------------------------ code lists

std::string pick_codes(gui::Window& owner, const char* caption, const std::vector<std::pair<std::string, std::string>>& items,
                       const std::string& current) {
  rt::Array display, marks;
  for (const auto& [code, text] : items) {
    display.add(Usual(rt::Array{Usual(text)}));
    const bool on = current.find("/" + code + "/") != std::string::npos;
    marks.add(Usual(rt::Array{Usual(code), Usual(on)}));
  }
  auto list = rt::make_ref<SELECTIONWINDOW>();
  Window::construct(*list, Ref<Window>(&owner));
  // The marks are taken as they stand however the list is closed.
  list->SHOW(Usual(), Usual(display), Usual(marks), Usual(caption), Usual(rt::Array{Usual(400), Usual(0)}), Usual(10),
             Usual(30));
  std::string text = "/";
  for (const Usual& m : marks.items()) {
    const rt::Array row = m.as_array();
    if (row.size() >= 2 && row[2].is_logic() && row[2].as_logic()) text += rt::text_or_empty(row[1]) + "/";
  }
  return text;
}

// ------------------------------------------------------------------ report constants

namespace {

constexpr ParamBinding kReport[] = {
    {"REPCULSTOPT", "CUSTLISTOPT", "Customer Selection By:", ParamShown::Code, 0,
     "AR=Area|LC=Locality|MR=MSR|RG=Region|SP=Sales Person|SC=Schedule|SN=Station|UD=User Defined"},
    {"REPAGEBYDT", "AGEINGBYDATE", "Outstanding/Ageing From:", ParamShown::Code, 0, "GLDATE=Bill Date|GLDUEDATE=Due Date"},
    {"REPPRODLISTOPT", "PRODLISTOPT", "Product Selection By:", ParamShown::Code, 0, "ATT=Attributes|GEN=Generic Names"},
    {"#USERRATE", "GBUSERRATE", "User Defined Rate", ParamShown::Group, 2},
    {"REPUSERRT", "USERRATEPROMPT", "Prompt:", ParamShown::Text, 10},
    {"REPUSERRTCB", "USERRATECB", "Code Block:", ParamShown::Text, 250},
    {"INCLCHLNQTY", "MINCLCHLNQTY", "Include Challan Qty", ParamShown::Check},
    {"INCLFREEQTY", "MINCLFREEQTY", "Include Free Qty", ParamShown::Check},
    {"INCLRPLQTY", "MINCLRPLQTY", "Include Repl Qty", ParamShown::Check},
    {"ADDTAX", "MADDTAX", "Add Tax And Sc", ParamShown::Check},
    {"ADDABT", "MADDABT", "Add l.Charges", ParamShown::Check},
    {"LESSDISC", "MLESSDISC", "Less Discount", ParamShown::Check},
    {"LESSRTN", "MLESSRTN", "Less Returns", ParamShown::Check},
    {"LESSEXPBRK", "MLESSEXPBRK", "Less Expiry/Breakage", ParamShown::Check},
    {"PRINTZEROQTY", "MPRINTZEROQTY", "Print Zero Qty Product", ParamShown::Check},
    {"PRINTFREEQTY", "MPRINTFREEQTY", "Print Free Qty", ParamShown::Check},
    {"PRINTREPLQTY", "MPRINTREPLQTY", "Print Repl Qty", ParamShown::Check},
    {"NILTRANPROD", "MNILTRANPROD", "Nil Transaction Products", ParamShown::Check},
};

const settings::RepDef* report_def(std::string_view row) {
  for (const settings::RepDef& d : settings::report_params())
    if (d.name == row) return &d;
  return nullptr;
}

DEFREPCONST& report_dialog(rt::Object& o) { return static_cast<DEFREPCONST&>(o); }

}  // namespace

DEFREPCONST::DEFREPCONST() { set_window_kind(gui::WindowKind::Dialog); }

std::span<const ParamBinding> DEFREPCONST::bindings() const { return kReport; }
rt::Array DEFREPCONST::build_rows() const { return settings::REPORTTABARRAY(); }

const gui::DialogTemplate& DEFREPCONST::page_template() const {
  static const ControlTemplate buttons[] = {
      {"TBPUSHBUTTON", "PBOK", "&Ok", {250, 246, 56, 13}, 0, 0, -1, &bold_label_font()},
      {"TBPUSHBUTTON", "PBCANCEL", "&Cancel", {312, 246, 56, 13}, 0, 0, -1, &bold_label_font()},
  };
  static const gui::DialogTemplate t = [] {
    gui::DialogTemplate d = layout_page("DefRepConst", kReport, buttons);
    d.caption = "Report Constants";
    return d;
  }();
  return t;
}

void DEFREPCONST::INIT() {
  SYSPARAMPAGE::INIT();
  set_caption("Report Constants");
}

void DEFREPCONST::read_rows(rt::Array& rows) {
  data::RESVXREPCONST();
  data::READREPPARAMETERS(rows);
}

void DEFREPCONST::put(const ParamBinding& b, const Usual& v) {
  const settings::RepDef* d = report_def(b.row);
  if (!d) return;
  // Texts belong to the system constants, flags to the global constants.
  rt::Object* o = d->type == 'S' ? settings_object(settings::ParamHome::System, false)
                                 : settings_object(settings::ParamHome::GlobalOnly, true);
  if (o && o->has_access(Symbol(d->field))) o->set(Symbol(d->field), v);
}

void DEFREPCONST::store_rows(rt::Array& rows) {
  data::SAVEVXREPCONST();
  stored_ = data::UPDATEREPPARAMETERS(rows, true);
}

bool DEFREPCONST::SHOWMODAL() {
  if (destroyed()) return stored_;
  Ref<Window> keep(this);
  const gui::Dimension area = screen_area();
  const gui::Dimension me = size();
  set_geometry({std::max(area.width - me.width, 0) / 2, std::max(area.height - me.height, 0) / 2}, me);
  show_modal();
  return stored_;
}

void DEFREPCONST::SHOW() {
  // The modal loop shows the window itself through this.
  if (modal() || destroyed())
    SYSPARAMPAGE::SHOW();
  else
    SHOWMODAL();
}

void DEFREPCONST::PBOK() {
  Ref<Window> keep(this);
  SCSAVETAB();
  if (!stored_)
    TBERRORBOX::make(Ref<Window>(this), Usual("The report constants could not be stored; see the error log."))
        ->SHOWMODAL();
  if (!destroyed()) end_dialog(Usual(stored_));
}

void DEFREPCONST::PBCANCEL() {
  if (!destroyed()) end_dialog(Usual(false));
}

void DEFREPCONST::on_key_up(const gui::Event& e) {
  Ref<Window> keep(this);
  Window::on_key_up(e);
  if (!destroyed() && e.key == gui::vk::ESCAPE && !(e.modifiers & (gui::ModAlt | gui::ModControl | gui::ModShift)))
    PBCANCEL();
}

const rt::ClassInfo& DEFREPCONST::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DEFREPCONST", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DEFREPCONST>()); })
          .method("SHOW", [](rt::Object& o, std::span<const Usual>) { return Usual(report_dialog(o).SHOWMODAL()); })
          .method("PBOK", [](rt::Object& o, std::span<const Usual>) {
            report_dialog(o).PBOK();
            return Usual();
          })
          .method("PBCANCEL", [](rt::Object& o, std::span<const Usual>) {
            report_dialog(o).PBCANCEL();
            return Usual();
          });
  return c;
}

// ------------------------------------------------------------------ locations

bool for_each_record(const std::string& file, const std::function<void(const FieldReader&)>& fn) {
  if (!util::find_file(util::in_default_dir(file + ".DBF")).has_value()) return false;
  data::InitArgs a;
  a.file = Usual(file);
  try {
    data::OpenedTable<data::DBFSERVER> t({.access = data::Access::ReadOnly}, a);
    if (!t) return false;
    const FieldReader field = [&t](const char* name) { return t->FIELDGET(Usual(name)); };
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) fn(field);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::string GETLOCNAME(const std::string& code) {
  if (!util::find_file(util::in_default_dir("LOCATION.DBF")).has_value()) return {};
  data::InitArgs a;
  a.file = Usual("LOCATION");
  std::string name;
  try {
    data::OpenedTable<data::DBFSERVER> t({.access = data::Access::ReadOnly}, a);
    if (!t) return {};
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      if (util::trim(rt::text_or_empty(t->FIELDGET(Usual("LOCCODE")))) == util::trim(code)) {
        name = rt::text_or_empty(t->FIELDGET(Usual("LOCNAME")));
        break;
      }
    }
  } catch (const std::exception&) {
    return {};
  }
  return name;
}

std::vector<std::string> FILLSERIESLOCATION() {
  std::vector<std::string> out;
  if (!util::find_file(util::in_default_dir("SERIES.DBF")).has_value()) return out;
  data::InitArgs a;
  a.file = Usual("SERIES");
  std::vector<std::pair<std::string, std::string>> rows;
  try {
    data::OpenedTable<data::DBFSERVER> t({.access = data::Access::ReadOnly}, a);
    if (!t) return out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP())
      rows.emplace_back(rt::text_or_empty(t->FIELDGET(Usual("SRSERIES"))), rt::text_or_empty(t->FIELDGET(Usual("SRLOCCODE"))));
  } catch (const std::exception&) {
    return out;
  }
  std::sort(rows.begin(), rows.end());
  for (auto& [series, loc] : rows) {
    const std::string s = series.substr(0, 1);
    if (s.empty() || std::string_view("SCOPI").find(s) != std::string_view::npos) continue;
    out.push_back(s + "/" + loc + "-" + util::trim(GETLOCNAME(loc)));
  }
  return out;
}

}  // namespace quim::ui
