// Column layouts of grids saved per window in the settings file: one entry
// "COLS001".."COLS200" per column (name in 25, width in 5, "T" shown or "F"
// hidden) and "FREEZECOLS" with the frozen count, in a section named after
// the owner's caption (cut before "AS ON" and "FROM" so report dates do not
// matter), the column count, the grid's caption and its name.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/runtime/symbol.h"
#include "ui/dialogs/selectwin.h"
#include "ui/grid/grid.h"
#include "util/strings.h"

namespace quim::ui {

using rt::Symbol;
using rt::Usual;

namespace {

constexpr int kEntries = 200;

using util::trim;


std::string key_of(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "COLS%03d", n);
  return buf;
}

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string right(long v, std::size_t n) {
  std::string s = std::to_string(v);
  if (s.size() > n) s = s.substr(s.size() - n);
  return std::string(n - s.size(), ' ') + s;
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The settings file: reads come back with exactly the default's length.
std::string ini_get(const std::string& section, const std::string& key, const std::string& dflt) {
  rt::Object* f = grid_services().settings_file ? grid_services().settings_file() : nullptr;
  if (!f) return std::string(dflt.size(), ' ');
  Usual v = f->send(Symbol("GETSTRING"), {Usual(section), Usual(key), Usual(dflt)});
  return pad(v.is_string() ? v.str() : std::string(), dflt.size());
}

bool ini_put(const std::string& section, const std::string& key, const std::string& value) {
  rt::Object* f = grid_services().settings_file ? grid_services().settings_file() : nullptr;
  if (!f) return false;
  Usual r = f->send(Symbol("WRITESTRING"), {Usual(section), Usual(key), Usual(value)});
  return r.is_logic() && r.as_logic();
}

// The text before the first "AS ON" / "FROM", searched without regard to case.
std::string cut_at(std::string s, const char* word) {
  std::size_t at = rt::upper_ascii(s).find(word);
  return at == std::string::npos ? s : s.substr(0, at);
}

}  // namespace

std::string TBBROWSER::INISECTIONNAME() const {
  std::string owner_caption = owner() ? trim(owner()->caption()) : std::string();
  char count[16];
  std::snprintf(count, sizeof count, "%03zu", COLUMNCOUNT());
  std::string s = owner_caption + "_" + count + "_" + trim(caption()) + "_" + trim(name().name());
  std::replace(s.begin(), s.end(), ' ', '_');
  return refine_section_name(std::move(s));
}

std::string TBBROWSER::CSECTIONNAME() const {
  std::string owner_caption = owner() ? trim(owner()->caption()) : std::string();
  owner_caption = cut_at(cut_at(owner_caption, "AS ON"), "FROM");
  char count[16];
  std::snprintf(count, sizeof count, "%03zu", COLUMNCOUNT());
  std::string s = owner_caption + "_" + count + "_" + trim(caption()) + "_" + trim(name().name());
  std::replace(s.begin(), s.end(), ' ', '_');
  return s;
}

bool TBBROWSER::ISCOLUMNPOSSAVED() const {
  const std::string dflt(31, ' ');
  if (!blank(ini_get(CSECTIONNAME(), key_of(1), dflt))) return true;
  return !blank(ini_get(INISECTIONNAME(), key_of(1), dflt));
}

bool TBBROWSER::COLUMNPOSWIDTHSAVE(bool clear, int frozen) {
  const std::string section = CSECTIONNAME();
  int n = 0;
  if (!clear) {
    auto entry = [&](const TBDATACOLUMN& c, char mark) {
      ini_put(section, key_of(++n), pad(c.NAMESYM().name(), 25) + right(c.WIDTH(), 5) + mark);
    };
    for (TBDATACOLUMN* c : COLUMNOPENLIST()) entry(*c, 'T');
    for (auto& c : all_)
      if (open_position(*c) == 0) entry(*c, 'F');
  }
  const std::string blanks(31, ' ');
  for (int i = clear ? 1 : static_cast<int>(COLUMNCOUNT()) + 1; i <= kEntries; ++i)
    if (!blank(ini_get(section, key_of(i), blanks))) ini_put(section, key_of(i), blanks);
  char fz[32];
  std::snprintf(fz, sizeof fz, "FREEZECOLS%05d", std::max(0, frozen));
  ini_put(section, "FREEZECOLS", fz);
  return true;
}

bool TBBROWSER::COLUMNPOSWIDTHRESTORE(int* frozen) {
  const std::string section = CSECTIONNAME();
  const std::string fz = ini_get(section, "FREEZECOLS", std::string(16, ' '));
  const int count = blank(fz) ? 0 : std::atoi(fz.substr(10, 5).c_str());
  if (frozen) *frozen = count;
  std::vector<TBDATACOLUMN*> show;
  for (int i = 1; i <= kEntries; ++i) {
    const std::string e = ini_get(section, key_of(i), std::string(31, ' '));
    if (blank(e)) break;
    TBDATACOLUMN* c = GETCOLUMN(Symbol(trim(e.substr(0, 25))));
    if (!c) return false;
    if (e[30] != 'F') {
      c->WIDTH(std::atoi(trim(e.substr(25, 5)).c_str()));
      sync(*c);
      show.push_back(c);
    }
  }
  if (!show.empty()) {
    const int fcols = frozen_columns();
    const std::size_t open = COLUMNOPENCOUNT();
    for (std::size_t i = static_cast<std::size_t>(fcols); i < open; ++i) CLOSECOLUMN(static_cast<std::size_t>(fcols) + 1);
    for (TBDATACOLUMN* c : show)
      if (open_position(*c) == 0) OPENCOLUMN(*c, 0);
  }
  return true;
}

namespace {

// The "Select Columns" selection window over the display rows: one row per
// column, its entry {name, shown, frozen}; the ticks come back as shown.
bool select_columns_window(TBBROWSER& grid, const std::vector<std::string>& display,
                           std::vector<ColumnChoice>& entries) {
  rt::Array rows;
  rt::Array marks;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    rows.add(Usual(rt::Array{Usual(i < display.size() ? display[i] : std::string())}));
    marks.add(Usual(rt::Array{Usual(entries[i].name), Usual(entries[i].shown), Usual(entries[i].frozen)}));
  }
  auto w = rt::make_ref<SELECTIONWINDOW>();
  Window::construct(*w, rt::Ref<Window>(grid.owner()));
  const bool ok = w->SHOW(Usual(), Usual(rows), Usual(marks), Usual("Select Columns"),
                          Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(12L), Usual(20L));
  if (!ok) return false;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const rt::Array m = marks[i + 1].as_array();
    entries[i].shown = m[2].is_logic() && m[2].as_logic();
    entries[i].frozen = m[3].is_logic() && m[3].as_logic();
  }
  return true;
}

}  // namespace

bool TBBROWSER::COLUMNPOSWIDTHSELECT() {
  // The dialogs layer may put its own window in place of the selection
  // window (grid_services().select_columns).
  if (!owner()) return true;
  const std::string section = CSECTIONNAME();
  std::vector<std::string> display;
  std::vector<ColumnChoice> entries;
  for (int i = 1; i <= kEntries; ++i) {
    const std::string e = ini_get(section, key_of(i), std::string(31, ' '));
    if (blank(e)) continue;
    TBDATACOLUMN* c = GETCOLUMN(Symbol(trim(e.substr(0, 25))));
    if (!c) continue;
    const std::size_t p = open_position(*c);
    display.push_back(c->CAPTIONASTEXT());
    entries.push_back({c->NAMESYM(), e[30] != 'F', frozen_columns() > 0 && p > 0 && p <= static_cast<std::size_t>(frozen_columns())});
  }
  if (entries.empty()) {
    std::size_t n = 0;
    for (auto& c : all_) {
      ++n;
      display.push_back(c->CAPTIONASTEXT());
      entries.push_back({c->NAMESYM(), open_position(*c) != 0, n <= static_cast<std::size_t>(frozen_columns())});
    }
  }
  const bool ok = grid_services().select_columns ? grid_services().select_columns(*this, display, entries)
                                                 : select_columns_window(*this, display, entries);
  if (!ok) return true;
  std::vector<TBDATACOLUMN*> chosen;
  for (auto& e : entries)
    if (e.shown || e.frozen)
      if (TBDATACOLUMN* c = GETCOLUMN(e.name)) chosen.push_back(c);
  if (chosen.empty()) return true;
  const int fcols = frozen_columns();
  const std::size_t open = COLUMNOPENCOUNT();
  for (std::size_t i = static_cast<std::size_t>(fcols); i < open; ++i) CLOSECOLUMN(static_cast<std::size_t>(fcols) + 1);
  for (TBDATACOLUMN* c : chosen)
    if (open_position(*c) == 0) OPENCOLUMN(*c, 0);
  COLUMNPOSWIDTHSAVE(false, static_cast<int>(NFCOLS));
  return true;
}

bool TBBROWSER::SETDEFAULTCOLUMNPOSOLS(bool restore) {
  std::string s = (owner() ? trim(owner()->caption()) : std::string());
  char count[16];
  std::snprintf(count, sizeof count, "_%03zu_", COLUMNOPENCOUNT());
  s += count + trim(name().name());
  std::replace(s.begin(), s.end(), ' ', '_');
  const std::string blanks(30, ' ');
  if (restore) {
    std::vector<TBDATACOLUMN*> list;
    for (int i = 1; i <= kEntries; ++i) {
      const std::string e = ini_get(s, key_of(i), blanks);
      if (blank(e)) break;
      TBDATACOLUMN* c = GETOPENCOLUMN(Symbol(trim(e.substr(0, 25))));
      if (!c) return false;
      c->WIDTH(std::atoi(trim(e.substr(25, 5)).c_str()));
      sync(*c);
      list.push_back(c);
    }
    if (!list.empty()) {
      for (TBDATACOLUMN* c : COLUMNOPENLIST())
        if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
      const std::size_t open = COLUMNOPENCOUNT();
      for (std::size_t i = 0; i < open; ++i) CLOSECOLUMN(1);
      for (TBDATACOLUMN* c : list) OPENCOLUMN(*c, 0);
    }
    return true;
  }
  int n = 0;
  for (TBDATACOLUMN* c : COLUMNOPENLIST()) ini_put(s, key_of(++n), pad(c->NAMESYM().name(), 25) + right(c->WIDTH(), 5));
  for (int i = n + 1; i <= kEntries; ++i)
    if (!blank(ini_get(s, key_of(i), blanks))) ini_put(s, key_of(i), blanks);
  return true;
}

}  // namespace quim::ui
