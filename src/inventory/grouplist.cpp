#include "inventory/grouplist.h"

#include <algorithm>
#include <vector>

#include "data/inventory/stock/stockrules.h"
#include "inventory/tablewalk.h"

namespace quim::inventory {

using rt::Array;
using rt::Usual;

namespace {

std::string stored_text(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_string() ? v.str() : std::string();
}

}  // namespace

bool GETMGLIST(data::DBFSERVER& groups, Array& display, Array& rows, const GroupPick& p) {
  const bool master = p.kind == GroupKind::Master;
  if (display.empty() || rows.empty()) {
    display = Array();
    rows = Array();
    require_class(&groups, master ? "MSGROUP" : "GROUP", "GETMGLIST", 1);
    const char* code_field = master ? "MGCODE" : "GPCODE";
    const char* name_field = master ? "MGNAME" : "GPNAME";
    struct Row {
      std::string code, name;
      bool selected;
    };
    std::vector<Row> found;
    for (groups.GOTOP(); !groups.EOF_(); groups.SKIP()) {
      const std::string code = stored_text(groups, code_field);
      const bool selected =
          p.chosen.empty() ? p.select_all : p.chosen.find("/" + code + "/") != std::string::npos;
      found.push_back({code, stored_text(groups, name_field), selected});
      data::inventory::process_pending_events();
    }
    std::stable_sort(found.begin(), found.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
    for (const Row& r : found) {
      rows.add(Usual(Array{Usual(r.code), Usual(r.selected), Usual(r.name)}));
      display.add(Usual(Array{Usual(r.name)}));
    }
  }
  if (!p.window.show) return true;
  return show_pick_list(display, rows, p.window);
}

}  // namespace quim::inventory
