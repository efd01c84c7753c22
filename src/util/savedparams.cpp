#include "util/savedparams.h"

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "util/memfile.h"
#include "util/server_guards.h"
#include "util/tablestate.h"

namespace quim::util {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr std::size_t kMaxParams = 50;
constexpr std::size_t kPiece = 80;

Symbol zparam(std::size_t i) { return Symbol("ZPARAM" + std::to_string(i)); }
Symbol uparam(std::size_t i) { return Symbol("UPARAM" + std::to_string(i)); }

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string user_code() {
  return pad(services().user_code ? services().user_code() : std::string(), 5);
}

std::string user_key(std::string_view key) { return pad(rt::upper_ascii(key.substr(0, 20)), 20); }

// The private variables the table's operations and the memory-variable file
// read: FILENAME, OCLASS, ZPARAM1..50 (the values), UPARAM1..50 (the symbols).
void declare_params(std::string_view key, std::span<const Usual> values,
                    std::span<const Usual> symbols = {}, const Usual& object = Usual()) {
  rt::memvar::declare_private(Symbol("FILENAME"), Usual(key));
  rt::memvar::declare_private(Symbol("OCLASS"), object);
  for (std::size_t i = 1; i <= kMaxParams; ++i) {
    rt::memvar::declare_private(zparam(i), i <= values.size() ? values[i - 1] : Usual());
    rt::memvar::declare_private(uparam(i), i <= symbols.size() ? symbols[i - 1] : Usual());
  }
}

std::string number_text(double v, int dec) {
  // 15 wide as saved; a number too wide for that keeps all its digits.
  std::string s = rt::str_number(v, 15, dec);
  if (s.find('*') != std::string::npos) s = rt::str_number(v, 30, dec);
  std::size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

Usual number_value(std::string_view text, bool is_float) {
  std::string t(text);
  if (is_float) {
    Usual v = Usual::number(std::strtod(t.c_str(), nullptr), 0, 4);
    return v;
  }
  return Usual(static_cast<long long>(std::strtoll(t.c_str(), nullptr, 10)));
}

bool same_kind(const Usual& a, const Usual& b) { return a.type() == b.type(); }

void restore_ivars(rt::Object& object, const Array& values, std::span<const Usual> symbols) {
  std::size_t n = std::min(symbols.size(), values.size());
  for (std::size_t i = 1; i <= n; ++i) {
    const Usual& sym = symbols[i - 1];
    const Usual& v = values[i];
    if (!sym.is_symbol() || v.is_nil()) continue;
    Symbol name = sym.as_symbol();
    if (!object.has_access(name) || !object.has_assign(name)) continue;
    if (same_kind(object.get(name), v)) object.set(name, v);
  }
}

// The company file's values ZPARAM1..50; nothing when there is no file.
std::optional<Array> read_company_file(std::string_view key) {
  auto path = find_file(saved_params_file(key));
  if (!path) return std::nullopt;
  for (std::size_t i = 1; i <= kMaxParams; ++i) rt::memvar::declare_private(zparam(i), Usual());
  _MEMRESTORE(*path, true);
  Array values(kMaxParams);
  for (std::size_t i = 1; i <= kMaxParams; ++i) values[i] = rt::memvar::get(zparam(i));
  return values;
}

// The user's rows of a key: their record numbers and the joined pieces.
struct UserRows {
  std::vector<std::int64_t> recnos;
  std::string list;
};

UserRows read_user_rows(TableServer& t, const std::string& user, const std::string& key) {
  UserRows rows;
  t.SEEK(Usual(user + key), false);
  while (!t.EOF_() && t.FIELDGET(Symbol("URCODE")).as_string() == user &&
         pad(rt::upper_ascii(t.FIELDGET(Symbol("URFILENAME")).as_string()), 20) == key) {
    rows.recnos.push_back(t.RECNO());
    rows.list += pad(t.FIELDGET(Symbol("URDESC")).str(), kPiece);
    t.SKIP(1);
  }
  return rows;
}

rt::Ref<TableServer> open_user_table() {
  if (!services().open_user_param_table) return {};
  return services().open_user_param_table();
}

// The user's value list of a key; nothing when the user has no rows for it
// or the table is not there.
std::optional<Array> read_user_list(std::string_view key) {
  rt::Ref<TableServer> t = open_user_table();
  if (!t) return std::nullopt;
  UserRows rows;
  {
    CloseOnExit closing(t);
    rows = read_user_rows(*t, user_code(), user_key(key));
  }
  if (rows.recnos.empty()) return std::nullopt;
  return decode_user_params(rows.list);
}

}  // namespace

std::optional<Array> user_params_of(std::string_view user, std::string_view key) {
  rt::Ref<TableServer> t = open_user_table();
  if (!t) return std::nullopt;
  UserRows rows;
  {
    CloseOnExit closing(t);
    rows = read_user_rows(*t, pad(std::string(user), 5), user_key(key));
  }
  if (rows.recnos.empty()) return std::nullopt;
  return decode_user_params(rows.list);
}

std::string saved_params_file(std::string_view key) {
  std::string name(key);
  std::size_t slash = name.find_last_of("\\/:");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.find('.') == std::string::npos) name += ".REP";
  return in_default_dir(name);
}

std::string encode_user_params(std::span<const Usual> values) {
  std::string out;
  for (const Usual& v : values) {
    std::string code = "VO", text;
    switch (v.type()) {
      case rt::Type::Logic: code = "LO", text = v.as_logic() ? "T" : "F"; break;
      case rt::Type::String: code = "ST", text = v.str().substr(0, 999); break;
      case rt::Type::Long: code = "LI", text = number_text(static_cast<double>(v.as_long()), 0); break;
      case rt::Type::Float: code = "FL", text = number_text(v.as_double(), 4); break;
      case rt::Type::Date: code = "DT", text = v.as_date().dtos(); break;
      case rt::Type::Symbol: code = "SY", text = v.as_symbol().name(); break;
      case rt::Type::Array: code = "AR"; break;
      case rt::Type::Object: code = "OB"; break;
      case rt::Type::Ptr: code = "PT"; break;
      default: break;
    }
    char len[8];
    std::snprintf(len, sizeof len, "%03zu", text.size());
    out += code + len + text;
  }
  return out;
}

Array decode_user_params(std::string_view list) {
  Array out;
  std::size_t pos = 0;
  while (pos < list.size()) {
    std::string_view code = list.substr(pos, 2);
    std::string len(list.substr(std::min(pos + 2, list.size()), 3));
    long n = std::strtol(len.c_str(), nullptr, 10);
    if (n < 0) n = 0;
    std::string_view text = list.substr(std::min(pos + 5, list.size()), static_cast<std::size_t>(n));
    pos += 5 + static_cast<std::size_t>(n);
    Usual v;
    if (code == "LO") v = Usual(text == "T");
    else if (code == "ST") v = Usual(text);
    else if (code == "LI") v = number_value(text, false);
    else if (code == "FL") v = number_value(text, true);
    else if (code == "DT") v = Usual(rt::Date::stod(text));
    else if (code == "SY") v = Usual(Symbol(text));
    else if (code == "AR") v = Usual(Array());
    else if (code == "PT") v = Usual::pointer(0);
    out.add(v);  // OB (a null object), VO and unknown codes: NIL
  }
  return out;
}

bool SAVEPARAMSREP(std::string_view key, std::span<const Usual> values) {
  rt::memvar::PrivateFrame frame;
  declare_params(key, values.first(std::min(values.size(), kMaxParams)));
  _MEMSAVE(saved_params_file(key), "ZPARAM*", true);
  return true;
}

bool RESTPARAMSREP(std::string_view key, std::span<Usual> variables) {
  rt::memvar::PrivateFrame frame;
  auto values = read_company_file(key);
  if (!values) return false;
  for (std::size_t i = 1; i <= std::min(variables.size(), kMaxParams); ++i)
    variables[i - 1] = (*values)[i];
  return true;
}

bool RESTPARAMSREPOFCLASS(rt::Object& object, std::string_view key, std::span<const Usual> symbols) {
  rt::memvar::PrivateFrame frame;
  auto values = read_company_file(key);
  if (!values) return false;
  restore_ivars(object, *values, symbols.first(std::min(symbols.size(), kMaxParams)));
  return true;
}

bool SAVEPARAMSUSER(std::string_view key, std::span<const Usual> values) {
  rt::memvar::PrivateFrame frame;
  values = values.first(std::min(values.size(), kMaxParams));
  declare_params(key, values);
  rt::Ref<TableServer> t = open_user_table();
  if (!t) return false;
  std::string user = user_code(), ukey = user_key(key);
  std::string list = encode_user_params(values);
  bool ok = true;
  {
    CloseOnExit closing(t);
    UserRows old = read_user_rows(*t, user, ukey);
    std::size_t pieces = (list.size() + kPiece - 1) / kPiece;
    auto piece = [&](std::size_t i) { return pad(list.substr(i * kPiece, kPiece), kPiece); };
    auto put = [&](std::size_t i) {
      return t->write_field(Symbol("URDESCISNO"), Usual(static_cast<long long>(i + 1))) &&
             t->write_field(Symbol("URDESC"), Usual(piece(i)));
    };
    // Rows to add come first: when one cannot be added, those added are
    // taken back and the old list stays as it was.
    std::vector<std::int64_t> added;
    for (std::size_t i = old.recnos.size(); ok && i < pieces; ++i) {
      ok = t->append();
      if (ok) added.push_back(t->RECNO());
      ok = ok && t->write_field(Symbol("URCODE"), Usual(user)) &&
           t->write_field(Symbol("URFILENAME"), Usual(ukey)) && put(i);
    }
    if (!ok) {
      for (std::int64_t r : added) {
        t->GOTO(r);
        t->delete_record();
      }
    }
    for (std::size_t i = 0; ok && i < std::min(pieces, old.recnos.size()); ++i) {
      t->GOTO(old.recnos[i]);
      ok = put(i);
    }
    for (std::size_t i = pieces; ok && i < old.recnos.size(); ++i) {
      t->GOTO(old.recnos[i]);
      ok = t->delete_record();
    }
  }
  return ok;
}

bool RESTPARAMSUSER(std::string_view key, std::span<Usual> variables) {
  rt::memvar::PrivateFrame frame;
  declare_params(key, {});
  if (auto list = read_user_list(key)) {
    std::size_t n = std::min({variables.size(), list->size(), kMaxParams});
    for (std::size_t i = 1; i <= n; ++i) {
      Usual& var = variables[i - 1];
      if (var.is_nil() || same_kind(var, (*list)[i])) var = (*list)[i];
    }
    return true;
  }
  auto values = read_company_file(key);
  if (!values) return false;
  for (std::size_t i = 1; i <= std::min(variables.size(), kMaxParams); ++i)
    variables[i - 1] = (*values)[i];
  return true;
}

bool RESTPARAMSOFCLASSUSER(rt::Object& object, std::string_view key, std::span<const Usual> symbols) {
  rt::memvar::PrivateFrame frame;
  symbols = symbols.first(std::min(symbols.size(), kMaxParams));
  // OCLASS names the object only when it is held by the run time (a Ref).
  declare_params(key, {}, symbols,
                 object.ref_count() > 0 ? Usual(rt::Ref<rt::Object>(&object)) : Usual());
  if (auto list = read_user_list(key)) {
    restore_ivars(object, *list, symbols);
    return true;
  }
  auto values = read_company_file(key);
  if (!values) return false;
  restore_ivars(object, *values, symbols);
  return true;
}

void register_savedparams_functions() {
  // Saving writes a file in the company folder: only the program's own text
  // may call it.
  rt::register_function(
      "SAVEPARAMSREP", 1, 1 + static_cast<int>(kMaxParams),
      [](std::span<Usual> a) -> Usual {
        if (!a[0].is_string()) rt::arg_error("SAVEPARAMSREP", 1, a[0], rt::Type::String);
        return Usual(SAVEPARAMSREP(a[0].as_string(), a.subspan(1)));
      },
      rt::Trust::Program);
  rt::register_function("RESTPARAMSREP", 1, 1 + static_cast<int>(kMaxParams),
                        [](std::span<Usual> a) -> Usual {
                          if (!a[0].is_string())
                            rt::arg_error("RESTPARAMSREP", 1, a[0], rt::Type::String);
                          std::string key = a[0].str();
                          return Usual(RESTPARAMSREP(key, a.subspan(1)));
                        });
}

}  // namespace quim::util
