#include "settings/repparams.h"

#include <array>
#include <optional>
#include <string>

#include "settings/constants.h"

namespace quim::settings {

namespace {

using rt::Symbol;
using rt::Usual;

constexpr std::array<RepDef, 17> kRep = {{
    {"REPCULSTOPT", 'S', "REPCUSTLISTOPT", false},
    {"REPPRODLISTOPT", 'S', "REPPRODLISTOPT", false},
    {"REPAGEBYDT", 'S', "REPAGEINGBYDATE", false},
    {"REPUSERRT", 'S', "REPUSERRATEPROMPT", false},
    {"REPUSERRTCB", 'S', "REPUSERRATECB", false},
    {"INCLCHLNQTY", 'L', "INCLCHLNQTY", true},
    {"INCLFREEQTY", 'L', "INCLFREEQTY", true},
    {"INCLRPLQTY", 'L', "INCLRPLQTY", true},
    {"ADDTAX", 'L', "ADDTAX", false},
    {"ADDABT", 'L', "ADDABT", false},
    {"LESSRTN", 'L', "LESSRTN", false},
    {"LESSEXPBRK", 'L', "LESSEXPBRK", false},
    {"LESSDISC", 'L', "LESSDISC", true},
    {"PRINTZEROQTY", 'L', "PRINTZEROQTY", false},
    {"PRINTFREEQTY", 'L', "PRINTFREEQTY", false},
    {"PRINTREPLQTY", 'L', "PRINTREPLQTY", false},
    {"NILTRANPROD", 'L', "NILTRANPROD", false},
}};

constexpr std::array<std::string_view, 18> kUserFields = {
    "REPCUSTLISTOPT", "REPAGEINGBYDATE", "REPUSERRATEPROMPT", "REPUSERRATECB", "REPPRODLISTOPT", "REPSUPLISTOPT",
    "INCLCHLNQTY",    "INCLFREEQTY",     "INCLRPLQTY",        "ADDTAX",        "ADDABT",         "LESSRTN",
    "LESSEXPBRK",     "LESSDISC",        "PRINTZEROQTY",      "PRINTFREEQTY",  "PRINTREPLQTY",   "NILTRANPROD"};

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

std::optional<std::string> stored_plain(ParamTable& table, std::string_view code, std::string_view name) {
  if (!seek_param(table, code, name)) return std::nullopt;
  return unscramble_param(table.current().PVALUE);
}

std::string letter(const rt::Array& row) {
  return row[5].is_string() && !row[5].str().empty() ? row[5].str().substr(0, 1) : std::string("S");
}

}  // namespace

std::span<const RepDef> report_params() { return kRep; }
std::span<const std::string_view> report_user_fields() { return kUserFields; }
std::string report_user_key() { return vxconst().PCOMP + "REPCONS.REP"; }

rt::Array REPORTTABARRAY() {
  rt::Array rows;
  for (const RepDef& d : kRep) {
    const Usual v = d.type == 'L' ? globalconst().get(Symbol(d.field)) : sysconst().get(Symbol(d.field));
    rows.add(Usual(rt::Array{Usual(d.name), v, v, v, Usual(std::string_view(&d.type, 1)), Usual(vxconst().PCOMP),
                             Usual("REPCONS.REP")}));
  }
  return rows;
}

bool ADDREPPARAMETERS() {
  rt::Array list;
  const rt::Array rows = REPORTTABARRAY();
  for (const Usual& r : rows.items()) list.add(Usual(r.as_array().copy()));
  globalconst().set(Symbol("SYSCONSTARRAY"), Usual(list));
  return true;
}

int load_report_params(ParamTable& table, std::string_view code) {
  SYSCONSTCLASS& sys = sysconst();
  sys.INITREPCONST();
  int found = 0;
  for (const RepDef& d : kRep) {
    const std::optional<std::string> plain = stored_plain(table, code, d.name);
    if (plain) ++found;
    if (d.type == 'S') {
      if (plain) sys.set(Symbol(d.field), Usual(*plain));
      continue;
    }
    const bool on = plain ? *plain == "T" : d.flag_default;
    sys.set(Symbol(d.field), Usual(on));
    globalconst().set(Symbol(d.field), Usual(on));
  }
  return found;
}

StoreResult store_report_rows(ParamTable& table, rt::Array& rows, std::string_view code, std::string_view file,
                              bool carried, bool update) {
  StoreResult result;
  for (Usual& r : rows.items()) {
    rt::Array row = r.as_array();
    const std::string name = upper(row[1].as_string());
    if (seek_param(table, code, name)) {
      ++result.found;
      row[4] = Usual(unscramble_param(table.current().PVALUE));
      if (update) {
        std::optional<std::string> stored = scramble_param(param_text(row[3], letter(row)));
        if (!stored || !table.replace_value(*stored)) result.failed.push_back(name);
      }
      continue;
    }
    const std::string plain = param_text(row[carried ? 2 : 3], letter(row));
    std::optional<std::string> stored = scramble_param(plain);
    std::string f(file), c(code), n(name);
    f.resize(kFileWidth, ' ');
    c.resize(kCodeWidth, ' ');
    n.resize(kNameWidth, ' ');
    if (!stored || !table.append(ParamRecord{f, c, n, *stored})) {
      result.failed.push_back(name);
      continue;
    }
    ++result.added;
    row[4] = Usual(plain);
  }
  return result;
}

void read_report_rows(ParamTable* table, rt::Array& rows, std::string_view code) {
  for (Usual& r : rows.items()) {
    rt::Array row = r.as_array();
    std::optional<std::string> plain;
    if (table) plain = stored_plain(*table, code, row[1].as_string());
    row[4] = Usual(plain ? *plain : param_text(row[3], letter(row)));
  }
}

}  // namespace quim::settings
