#include "inventory/seriespick.h"

#include "data/inventory/masters/location.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/tablewalk.h"
#include "settings/constants.h"
#include "ui/dialogs/selectwin.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::txt;
using rt::Array;
using rt::Usual;

namespace {

// The five other invoice letters of each invoice kind.
std::string_view others_of(std::string_view kind) {
  if (kind == "C") return "SAOPI";
  if (kind == "S") return "CAOPI";
  if (kind == "O") return "SACPI";
  if (kind == "A") return "SCOPI";
  if (kind == "P") return "SACOI";
  if (kind == "I") return "SAOPC";
  return {};
}

bool contained(std::string_view text, std::string_view set) { return set.find(text) != std::string_view::npos; }
// Is the series letter one of the letters of the set?
bool one_of(std::string_view letter, std::string_view set) { return letter.size() == 1 && contained(letter, set); }

}  // namespace

bool series_listed(std::string_view letter, std::string_view kind, bool multi, std::string_view default_series) {
  if (util::trim(kind).empty()) return !one_of(letter, "SCOPI");
  const std::string_view others = others_of(kind);
  if (others.empty()) return false;
  if (!multi) return letter == kind;
  return letter == default_series || letter == kind || !one_of(letter, others);
}

bool GETSERIESLIST(Array& display, Array& returns, bool by_location, PickWindow w, std::string_view kind) {
  if (w.title.empty() && w.show) w.title = "Series LIST";
  const bool multi = settings::has_sysconst() && settings::sysconst().MULTISERIES;
  const std::string default_series = settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : std::string("A");
  {
    if (data::OpenedTable<data::inventory::SERIES> series(for_reading(nullptr)); series) {
      for (series->GOTOP(); !series->EOF_(); series->SKIP()) {
        const std::string letter = txt(*series, "SRSERIES");
        const std::string location = txt(*series, "SRLOCCODE");
        if (!series_listed(letter, kind, multi, default_series)) continue;
        bool dup = false;
        for (const Usual& r : returns.items()) {
          if (!r.is_array() || r.as_array().size() < 3) continue;
          const Array a = r.as_array();
          const std::string l = a[1].is_string() ? a[1].str() : std::string();
          const std::string loc = a[3].is_string() ? a[3].str() : std::string();
          dup = dup || (util::trim(l) == util::trim(letter) && (!by_location || loc == location));
        }
        if (dup) continue;
        display.add(Usual(Array{Usual(by_location ? letter + " " + location : letter)}));
        returns.add(Usual(Array{Usual(letter), Usual(true), Usual(location)}));
      }
    }
  }
  return w.show && multi ? show_pick_list(display, returns, w) : true;
}

bool GETSERIES(std::string_view sides, std::string& letters, Array& returns, bool& all, rt::Ref<gui::Window> owner,
               const Usual& title, const Usual& origin) {
  returns = Array();
  Array display;
  if (sides.empty()) sides = "B";
  const auto row = [&](const std::string& description, const std::string& code) {
    display.add(Usual(Array{Usual(description), Usual(code)}));
    returns.add(Usual(Array{Usual(code), Usual(false)}));
  };
  const settings::SYSCONSTCLASS* sys = settings::has_sysconst() ? &settings::sysconst() : nullptr;
  auto setting = [&](std::string settings::SYSCONSTCLASS::*m, const char* fallback) {
    return sys ? sys->*m : std::string(fallback);
  };
  using V = settings::VXCONSTCLASS;
  if (!sides.empty() && contained(sides, "SB")) {
    row(setting(&settings::SYSCONSTCLASS::DISTPRMPT, "Distribution"), "S");
    row(setting(&settings::SYSCONSTCLASS::WSALEPRMPT, "Wholesale"), "C");
    const std::string pk = setting(&settings::SYSCONSTCLASS::PKINVNAME, "");
    if (!util::trim(pk).empty()) row(pk, "A");
    row("Packing Slip", "K");
    const std::string to = setting(&settings::SYSCONSTCLASS::TOINVNAME, "");
    row(util::trim(to).empty() ? std::string("Transfer Out") : to, "O");
    row("Shortage", "H");
    row("Godown Breakage", "B");
    row("Samples Distribution", "L");
    row("Hold", "D");
    row("Purchase Return", V::PRETSERIES());
    row("Repl. Against Sales Return", V::REPLISUSERIES());
  }
  if (!sides.empty() && contained(sides, "PB")) {
    row("Purchase Invoice", "P");
    row("Purchase Challan", "p");
    row("Transfer In", "I");
    row("Surplus", "U");
    row("Sales Return", V::SRETSERIES());
    row("Repl. Against Purch.Return", V::REPLRECDSERIES());
  }
  letters.clear();
  all = true;
  auto win = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*win, owner);
  win->SHOW(Usual(), Usual(display), Usual(returns), title, origin, Usual(12), Usual(1));
  for (const Usual& r : returns.items()) {
    const Array a = r.as_array();
    if (a[2].is_logic() && a[2].as_logic())
      letters += a[1].str();
    else
      all = false;
  }
  return true;
}

}  // namespace quim::inventory
