#include "data/accounting/vntype.h"

#include <algorithm>
#include <cctype>

#include "data/accounting/tables.h"
#include "data/fieldspecs.h"
#include "data/table_guards.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/symbol.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using inventory::logic_of;
using inventory::number_of;
using inventory::text_of;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {
VNTYPE& self(rt::Object& o) { return static_cast<VNTYPE&>(o); }
}  // namespace

long old_width(const Usual& structure, std::string_view name) {
  if (!structure.is_array()) return 0;
  const Array rows = structure.as_array();
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    if (!rows[i].is_array() || rows[i].as_array().size() < 3) continue;
    Array r = rows[i].as_array();
    std::string n = util::trim(text_of(r[1]));
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (n == name) return static_cast<long>(number_of(r[3]));
  }
  return 0;
}

bool widen_series_columns(DBFSERVER& s, std::optional<bool>& share_mode, const Usual& old_structure,
                          std::initializer_list<const char*> columns, bool returns_first,
                          const std::function<void(std::string_view, const std::string&, const std::string&)>& also) {
  if (columns.size() == 0 || old_width(old_structure, *columns.begin()) != 2) return true;
  HeldAlone held(s, share_mode, Usual(0));
  if (!held.ok()) {
    log_line(s.full_name() + ": the table could not be held alone to widen its series");
    return false;
  }
  const std::string documents = text_of(global_setting(Symbol("TRANSERIES")));
  const std::string returns = text_of(global_setting(Symbol("TRANRETSR")));
  bool all = true;
  for (s.GOTOP(); !s.EOF_(); s.SKIP(1)) {
    for (const char* column : columns) {
      const std::string old = util::trim(text_of(s.FIELDGET(Usual(column))));
      std::string wide = returns_first ? widened_series(old, "", returns) : std::string();
      if (wide.empty()) wide = widened_series(old, documents, returns_first ? "" : returns);
      if (wide.empty()) continue;
      all &= inventory::write_row(
          s,
          [&] {
            s.FIELDPUT(Usual(column), Usual(wide));
            if (also) also(column, old, wide);
          },
          "Widening the series " + old);
    }
  }
  return all;
}

std::vector<std::string> backslash_codes(std::string_view list) {
  std::vector<std::string> codes;
  for (const std::string& item : util::STRARRAYFROMSTRING(list, "\\")) {
    std::string t = util::trim(item);
    if (!t.empty()) codes.push_back(t);
  }
  return codes;
}

Usual stored_block(std::string_view text, std::string_view where) {
  if (util::trim(text).empty()) return {};
  std::string error;
  std::optional<rt::Expression> e = rt::Expression::try_compile(text, rt::Trust::User, &error);
  if (!e) {
    log_line(std::string(where) + ": the code block \"" + util::trim(text) + "\" does not compile (" + error +
             "); it is not run");
    return {};
  }
  Usual block = rt::try_macro_eval(text, rt::Trust::User);
  if (block.is_nil()) log_line(std::string(where) + ": the code block \"" + util::trim(text) + "\" gave nothing");
  return block;
}

std::optional<Symbol> window_command(std::string_view block_text, std::string_view where) {
  std::string text = util::trim(block_text);
  if (text.empty()) return std::nullopt;
  auto ident = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::string name;
  if (text.front() == '{') {
    // The block's body: what follows the parameter list.
    std::size_t bar = text.find('|');
    std::size_t end = bar == std::string::npos ? std::string::npos : text.find('|', bar + 1);
    std::size_t at = end == std::string::npos ? 1 : end + 1;
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t stop = at;
    while (stop < text.size() && ident(text[stop])) ++stop;
    if (stop < text.size() && (text[stop] == '{' || text[stop] == '(')) name = text.substr(at, stop - at);
    // OpenBrowser('Class', ...) names its window in its first argument.
    if (rt::upper_ascii(name) == "OPENBROWSER" && text[stop] == '(') {
      std::size_t q = stop + 1;
      while (q < text.size() && text[q] == ' ') ++q;
      name.clear();
      if (q < text.size() && (text[q] == '\'' || text[q] == '"')) {
        const std::size_t close = text.find(text[q], q + 1);
        if (close != std::string::npos) name = text.substr(q + 1, close - q - 1);
        if (!std::all_of(name.begin(), name.end(), ident)) name.clear();
      }
    }
  } else if (std::all_of(text.begin(), text.end(), ident)) {
    name = text;
  }
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (!name.empty() && rt::find_class(Symbol(name))) return Symbol(name);
  log_line(std::string(where) + ": the window block \"" + text + "\" names no window of the program; it is not run");
  return std::nullopt;
}

std::string widened_series(std::string_view series, std::string_view documents, std::string_view returns) {
  const std::string s = util::trim(series);
  if (s.empty()) return {};
  for (const std::string& c : backslash_codes(documents))
    if (c == s) return s.substr(0, 2) + s.substr(1, 1);
  for (const std::string& c : backslash_codes(returns))
    if (c == s) return s + "A";
  return {};
}

const rt::ClassInfo& VNTYPE::klass() {
  using Args = std::span<const Usual>;
  using rt::arg;
  static const rt::ClassInfo c = table_class<VNTYPE>("VNTYPE").method("APPENDRECORD", [](rt::Object& o, Args a) {
    VoucherTypeArgs v;
    v.series = text_of(arg(a, 0));
    v.name = text_of(arg(a, 1));
    auto flag = [&](std::size_t i, bool def) { return arg(a, i).is_logic() ? arg(a, i).as_logic() : def; };
    auto text = [&](std::size_t i) { return arg(a, i).is_nil() ? std::optional<std::string>() : text_of(arg(a, i)); };
    auto num = [&](std::size_t i) {
      return arg(a, i).is_nil() ? std::optional<long>() : static_cast<long>(number_of(arg(a, i)));
    };
    v.debit_master = flag(2, true);
    v.edit_master = flag(3, true);
    v.carry_narration = flag(4, true);
    v.print_narration = flag(5, true);
    v.block = text(6);
    if (arg(a, 7).is_string()) v.prompt = arg(a, 7).str();
    if (arg(a, 8).is_string()) v.reference_type = arg(a, 8).str();
    v.tally_id = text(9);
    v.reference_decimals = num(10);
    v.master_account = text(11);
    v.day_book = text(12);
    v.credit_days = num(13);
    v.print_block = text(14);
    if (arg(a, 15).is_logic()) v.print_entry_narration = arg(a, 15).as_logic();
    v.entry_narration = text(16);
    v.narration = text(17);
    v.window_block = text(18);
    v.window_print_block = text(19);
    return Usual(self(o).APPENDRECORD(v));
  });
  return c;
}

Array VNTYPE::FIELDDESC() const { return field_desc(table_decl("VNTYPE")); }
Array VNTYPE::INDEXLIST() const { return index_list(table_decl("VNTYPE")); }

bool VNTYPE::APPENDRECORD(const VoucherTypeArgs& a) {
  util::PreservedServer keep(*this);
  SETORDER(Usual("VT_SR"));
  const std::string what = "Voucher type " + a.series;
  if (SEEK(Usual(a.series))) {
    const bool fill_block = util::trim(text_of(FIELDGET(Usual("VTBLOCK")))).empty();
    const bool fill_window =
        util::trim(text_of(FIELDGET(Usual("VTWBLOCK")))).empty() && a.window_block && !a.window_block->empty();
    if (fill_block || fill_window)
      inventory::write_row(
          *this,
          [&] {
            if (fill_block) {
              FIELDPUT(Usual("VTBLOCK"), Usual(a.block.value_or("")));
              if (a.rename_existing) FIELDPUT(Usual("VTNAME"), Usual(a.name));
            }
            if (fill_window) FIELDPUT(Usual("VTWBLOCK"), Usual(*a.window_block));
          },
          "Completing " + what);
    return true;
  }
  if (!APPEND()) {
    log_line("VNTYPE: " + what + " could not be appended");
    return false;
  }
  inventory::write_row(
      *this,
      [&] {
        FIELDPUT(Usual("VTSERIES"), Usual(a.series));
        FIELDPUT(Usual("VTNAME"), Usual(a.name));
        FIELDPUT(Usual("VTACDRCRFL"), Usual(a.debit_master));
        FIELDPUT(Usual("VTACEDITFL"), Usual(a.edit_master));
        FIELDPUT(Usual("VTPARTCONT"), Usual(a.carry_narration));
        FIELDPUT(Usual("VTPRNPART"), Usual(a.print_narration));
        FIELDPUT(Usual("VTRVPROMPT"), Usual(a.prompt));
        FIELDPUT(Usual("VTRVTYPE"), Usual(a.reference_type));
        auto put = [&](const char* field, const std::optional<std::string>& v) {
          if (v) FIELDPUT(Usual(field), Usual(*v));
        };
        put("VTTALLYID", a.tally_id);
        put("VTACISNO", a.master_account);
        put("VTBKCODE", a.day_book);
        if (a.credit_days) FIELDPUT(Usual("VTCREDITDY"), Usual(*a.credit_days));
        put("VTBLOCK", a.block);
        put("VTPRNBLOCK", a.print_block);
        if (a.print_entry_narration) FIELDPUT(Usual("VTPRNEPART"), Usual(*a.print_entry_narration));
        if (a.reference_decimals) FIELDPUT(Usual("VTRVDEC"), Usual(*a.reference_decimals));
        put("VTSTDEPART", a.entry_narration);
        put("VTSTDPART", a.narration);
        put("VTWBLOCK", a.window_block);
        put("VTWPRNBLOC", a.window_print_block);
      },
      "Appending " + what, false);
  return false;
}

bool VNTYPE::POSTCHANGE(const Usual& old_structure, const Usual&) {
  return widen_series_columns(*this, UDBFSHARED, old_structure, {"VTSERIES"});
}

}  // namespace quim::data::accounting
