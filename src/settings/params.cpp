#include "settings/params.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/functions.h"
#include "settings/constants.h"
#include "settings/sysparams.h"
#include "util/paths.h"
#include "util/scramble.h"
#include "util/strings.h"

namespace quim::settings {

namespace {

std::string fit(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, std::min(text.size(), width)));
  s.append(width - s.size(), ' ');
  return s;
}

std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// VAL() of the run time: the number at the start of the text with the width
// and decimals written.
rt::Usual val(std::string_view text) {
  const rt::FunctionInfo* f = rt::find_function(rt::Symbol("VAL"), rt::Trust::Program);
  std::vector<rt::Usual> args{rt::Usual(text)};
  return f->fn(args);
}

}  // namespace

std::string param_key(std::string_view code, std::string_view name) {
  return fit(code, kCodeWidth) + fit(upper(name), kNameWidth);
}

bool key_matches(const ParamRecord& record, std::string_view whole_key) {
  return fit(record.PPCODE, kCodeWidth) + fit(record.PNAME, kNameWidth) == whole_key;
}

bool seek_param(ParamTable& table, std::string_view code, std::string_view name) {
  std::string key = param_key(code, name);
  return table.seek(key) && key_matches(table.current(), key);
}

bool seek_principal(ParamTable& table, std::string_view code) { return table.seek(fit(code, kCodeWidth)); }

std::string param_text(const rt::Usual& value, std::string_view type_letter) {
  std::string text = util::CONVERTINTOSTR(value, type_letter);
  if (text.size() > kValueWidth) text = util::trim(std::string_view(text).substr(0, kValueWidth));
  return text;
}

std::optional<std::string> scramble_param(std::string_view plain) {
  std::string stored = util::ENCRYPT2(plain, true);
  if (unscramble_param(stored) != plain) return std::nullopt;
  return stored;
}

std::string unscramble_param(std::string_view pvalue) { return util::ENCRYPT2(util::trim(pvalue), false); }

rt::Usual param_value(std::string_view plain, FieldKind kind) {
  switch (kind) {
    case FieldKind::Logical:
      return rt::Usual(plain == "T");
    case FieldKind::Integer:
    case FieldKind::Unsigned: {
      double n = std::trunc(util::read_number(plain));
      if (!std::isfinite(n)) n = 0;
      double lo = kind == FieldKind::Integer ? std::numeric_limits<std::int32_t>::min() : 0.0;
      double hi = kind == FieldKind::Integer ? std::numeric_limits<std::int32_t>::max()
                                             : std::numeric_limits<std::uint32_t>::max();
      return rt::Usual(static_cast<long long>(std::clamp(n, lo, hi)));
    }
    case FieldKind::Decimal: {
      rt::Usual n = val(plain);
      return rt::Usual::number(n.as_double(), n.width(), n.decimals());
    }
    case FieldKind::Single: {
      double n = util::read_number(plain);
      return rt::Usual(static_cast<double>(static_cast<float>(std::isfinite(n) ? n : 0.0)));
    }
    case FieldKind::Date:
      return rt::Usual(rt::Date::ctod(plain));
    case FieldKind::Text:
    case FieldKind::Array:
      break;
  }
  return rt::Usual(plain);
}

std::string current_principal_code() { return sysconst().MULTIPCOMP ? vxconst().PCOMP : "1"; }
std::string multi_principal_prefix() { return sysconst().MULTIPCOMP ? vxconst().PCOMP : ""; }

namespace {

// Stores one loaded plain text into the field or fields of its parameter.
void apply_setting(const ParamDef& def, std::string_view plain) {
  SYSCONSTCLASS& sys = sysconst();
  if (def.name == "SINVPDFOCUS") {
    sys.ITEMBYCODE = plain == "C";
    return;
  }
  if (def.name == "MULTISERIES") {
    sys.MULTISERIES = plain == "T" || sys.MULTIGODOWN;
    return;
  }
  if (def.name == "VATINVTXSEQNO") {
    sys.VATINVTXSEQNO = plain.empty() ? std::string(kDefaultVatSeries) : std::string(plain);
    return;
  }
  if (def.name == "FIRSTLOTNO") {
    sys.FIRSTLOTNO = Decimal(util::read_number(plain), 15, 0);
    return;
  }
  rt::Symbol field(def.field);
  if (def.home == ParamHome::GlobalOnly) {
    globalconst().set(field, param_value(plain, def.global_kind));
    return;
  }
  FieldKind kind = FieldKind::Text;
  SYSCONSTCLASS::field_kind(field, kind);
  rt::Usual v = param_value(plain, kind);
  sys.set(field, v);
  if (def.home == ParamHome::Both) globalconst().set(field, v);
}

}  // namespace

LoadResult load_parameters(ParamTable& table) {
  SYSCONSTCLASS& sys = sysconst();
  LoadResult result;
  if (seek_param(table, "1", "MULTIPCOMP")) {
    result.main_row_found = true;
    sys.MULTIPCOMP = unscramble_param(table.current().PVALUE) == "T";
    result.principal = sys.MULTIPCOMP ? vxconst().PCOMP : "1";
  } else {
    // Without the main principal's row nothing says whose rows to read:
    // those of the main principal are read, never rows without a code.
    result.principal = "1";
    result.notes.push_back(
        "The parameter table has no row 1MULTIPCOMP; the settings of principal 1 were loaded");
  }
  for (const ParamDef& def : all_params()) {
    if (def.name == "MULTIPCOMP") continue;
    if (seek_param(table, result.principal, def.name)) {
      apply_setting(def, unscramble_param(table.current().PVALUE));
      ++result.loaded;
    } else if (def.name == "MULTISERIES") {
      sys.MULTISERIES = sys.MULTIGODOWN;
    }
  }
  return result;
}

std::string invoice_message_file() {
  std::string prefix = sysconst().MULTIPCOMP ? util::trim(vxconst().PCOMP) : std::string();
  return util::data_path(prefix + "MSG.DBF");
}

bool load_invoice_message() {
  SYSCONSTCLASS& sys = sysconst();
  std::string path = invoice_message_file();
  std::optional<std::string> text;
  if (os::exists_ci(path)) {
    text = os::read_file(path);
    if (!text) return false;  // there, but unreadable: keep the message
  }
  if (vxconst().WITHSTOCK) {
    sys.STD_MSG = text ? fit(*text, 80) : std::string(80, ' ');
  } else {
    sys.STD_MSG = text ? *text : std::string();
  }
  return true;
}

void store_param_row(ParamTable& table, rt::Array& row, std::string_view code, std::string_view file,
                     bool carried, bool update, StoreResult& result) {
  std::string name = upper(row[1].as_string());
  std::string type = row[5].is_string() ? row[5].str() : std::string();
  if (seek_param(table, code, name)) {
    ++result.found;
    row[4] = rt::Usual(unscramble_param(table.current().PVALUE));
    if (update) {
      std::optional<std::string> stored = scramble_param(param_text(row[3], type));
      if (!stored || !table.replace_value(*stored)) result.failed.push_back(name);
    }
    return;
  }
  std::string plain = param_text(row[carried ? 2 : 3], type);
  std::optional<std::string> stored = scramble_param(plain);
  ParamRecord rec{fit(file, kFileWidth), fit(code, kCodeWidth), fit(name, kNameWidth),
                  stored ? fit(*stored, kValueWidth) : std::string()};
  if (!stored || !table.append(rec)) {
    result.failed.push_back(name);
    return;
  }
  ++result.added;
  row[4] = rt::Usual(plain);
}

StoreResult update_filled_table(ParamTable& table, rt::Array& rows, bool update) {
  const VXCONSTCLASS& vx = vxconst();
  if (rows.empty()) {
    ADDSYSPARAMETERS();
    rt::Array all = globalconst().get(rt::Symbol("SYSCONSTARRAY")).as_array();
    for (const rt::Usual& r : all.items()) {
      rt::Array copy = r.as_array().copy();
      copy[6] = rt::Usual(vx.PCOMP);
      copy[7] = rt::Usual(vx.CONSTDBF);
      rows.add(rt::Usual(copy));
    }
  }
  std::string code = current_principal_code();
  bool carried = os::exists_ci(util::data_path(multi_principal_prefix() + "WVCONST.DBF"));
  StoreResult result;
  for (rt::Usual& r : rows.items()) {
    rt::Array row = r.as_array();
    store_param_row(table, row, code, vx.CONSTDBF, carried, update, result);
  }
  return result;
}

StoreResult save_parameters(ParamTable& table) {
  StoreResult all;
  auto merge = [&all](const StoreResult& r) {
    all.found += r.found;
    all.added += r.added;
    all.failed.insert(all.failed.end(), r.failed.begin(), r.failed.end());
  };
  for (rt::Array (*build)() : {&SYSTEMTABARRAY, &DEFAULTTABARRAY, &EDITTABARRAY, &POSTINGTABARRAY,
                               &PROMPTTABARRAY, &OTHERSTABARRAY, &PRAXVXTABARRAY}) {
    rt::Array rows = build();
    merge(update_filled_table(table, rows, true));
  }
  rt::Array own = build_param_rows(extra_params());
  merge(update_filled_table(table, own, true));
  return all;
}

}  // namespace quim::settings
