#include "settings/praxparams.h"

#include <array>
#include <cmath>
#include <optional>

#include "platform/runtime/date.h"
#include "settings/constants.h"
#include "settings/sysparams.h"
#include "util/dates.h"
#include "util/strings.h"

namespace quim::settings {

namespace {

using rt::Symbol;
using rt::Usual;

constexpr PraxDef text(std::string_view name, std::string_view dflt, std::size_t width = 0,
                       std::string_view field = {}) {
  return {name, 'S', field.empty() ? name : field, FieldKind::Text, dflt, width};
}
constexpr PraxDef whole(std::string_view name, std::string_view dflt, std::string_view field = {}) {
  return {name, 'N', field.empty() ? name : field, FieldKind::Integer, dflt};
}
constexpr PraxDef number(std::string_view name, std::string_view dflt, std::string_view field) {
  return {name, 'N', field, FieldKind::Decimal, dflt};
}
constexpr PraxDef logic(std::string_view name, bool dflt, std::string_view field = {}) {
  return {name, 'L', field.empty() ? name : field, FieldKind::Logical, dflt ? "T" : "F"};
}
constexpr PraxDef date(std::string_view name, std::string_view dflt) {
  return {name, 'D', name, FieldKind::Date, dflt};
}
constexpr PraxDef printer_text(std::string_view name, std::string_view field, std::string_view dflt) {
  return {name, 'C', field, FieldKind::Text, dflt};
}

constexpr char kUnderline[] = "\xC4";  // the box-drawing line of the printers' character set

constexpr std::array kPrax = {
    text("SOUND", "ON "),
    whole("MSG_TIME", "5"),
    text("HELPFILE", "PRAX\\READ.ME", 20),
    date("SDATE", "TODAY"),
    text("CASH", "CASH", 7),
    text("SUSOB", "ZZZZZZZ"),
    whole("CLSTKSNO", "15"),
    whole("OPSTKSNO", "14"),
    whole("PURCHSNO", "12"),
    whole("SALESNO", "13"),
    whole("EXPSNO", "16"),
    date("LOCKDATE", ""),
    whole("LOCKDAYS", "0"),
    logic("WITHCODES", false),
    text("REBATEAC", "REBATE "),
    text("INTRAC", "INTREST"),
    text("EDUCESSAC", "EDUCAC"),
    text("HEDUCESSAC", "HECAC"),
    logic("DIRECTADDMODE", true),
    text("LASTYEARCOIS", "", 5),
    text("LAST2YEARCOIS", "", 5, "SECLASTYEARCOIS"),
    text("LAST3YEARCOIS", "", 5, "THILASTYEARCOIS"),
    text("LAST4YEARCOIS", "", 5, "FOULASTYEARCOIS"),
    text("LAST5YEARCOIS", "", 5, "FIVLASTYEARCOIS"),
    text("SLASTYEARCO", "", 10),
    text("SSECLASTYEARCO", "", 10),
    text("STHILASTYEARCO", "", 10),
    text("SFOULASTYEARCO", "", 10),
    text("SFIVLASTYEARCO", "", 10),
    logic("SHOWCASHBOOK", false),
    number("TXRATE1", "1", "TAXRATE1"),
    number("TXRATE4", "4", "TAXRATE4"),
    number("TXRATE12", "12.5", "TAXRATE12"),
    logic("ENABLEMAIL", false),
    logic("SHOWMAILWIN", false),
    logic("COMDATAVXZN", false),
    whole("GPCDWIDTH", "7"),
    whole("PDCDWIDTH", "7"),
    whole("BHNOWIDTH", "10"),
    logic("SALESINBOX", false),
    logic("PURCHINBOX", false),
    whole("STQTYWIDTH", "5"),
    whole("PDBOXWIDTH", "3"),
    whole("DISCWIDTH", "0"),
    whole("INVREMWIDTH", "0"),
    whole("CARGOWIDTH", "0"),
    text("DISCTYPE", "%"),
    logic("EDTDISCTYPE", false),
    whole("STRATEWIDTH", "8"),
    text("DELLPTPORT", "", 80),
    text("ADDLPTPORT", "", 80),
    text("ACTRNLOGSR", "", 20),
    logic("LSETRESOLUTION", true),
    logic("EVORANFLAG", true),
    logic("SHOWOPBALDIFF", false),
    printer_text("UNDERCHAR", "UNDERCHAR", kUnderline),
    logic("MSP_IBM", false),
    logic("DESKJET", false),
    logic("ISMASTER", true),
    printer_text("_PRINTMODE", "PRINTMODE", "D"),
    logic("BUBBLEJET", false),
    whole("PRINTERCOL", "132"),
    logic("CHECKPRINTER", true),
    printer_text("_PRINTERTYPE", "PRINTERTYPE", "D"),
    printer_text("_PRNSETUPSTR", "PRNSETUPSTR", ""),
    printer_text("_PRNRESETSTR", "PRNRESETSTR", ""),
    printer_text("_PRINTERPORT", "PRINTERPORT", ""),
    logic("lUSEDOTMATRIX", true, "LUSEDOTMATRIX"),
    date("IDATE", "TODAY"),
    logic("_PRINTVNO", false, "PRINTVNO"),
    number("_INTRATE", "24", "INTRATE"),
    text("_COMMODITY", "Drugs and Medicines", 0, "COMMODITY"),
    text("_VATSCHNAME", "", 10, "VATSCHNAME"),
    text("_VATSCHSRNO", "", 10, "VATSCHSRNO"),
    logic("UIDASMACHID", false, "USERCODEASMACHINEID"),
    whole("ACTXCDDWIDTH", "7", "TXCDWIDTH"),
    whole("PARTYNMWIDTH", "35", "PARTYNAMEWIDTH"),
};
static_assert(kPrax.size() == 77);

std::string upper(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// The letter the value text is made by: a printer text is text.
std::string_view text_letter(char type) {
  static constexpr char letters[] = "SNDLC";
  if (type == 'C') return "S";
  const char* p = std::char_traits<char>::find(letters, 5, type);
  return p ? std::string_view(p, 1) : std::string_view("S");
}

// The company-constant parameter that also loads a field into the global
// constants, or null.
const ParamDef* company_param_of(std::string_view field) {
  for (const ParamDef& d : all_params())
    if (d.home != ParamHome::System && d.field == field) return &d;
  return nullptr;
}

std::optional<std::string> stored_plain(ParamTable& table, std::string_view code, std::string_view name) {
  if (!seek_param(table, code, name)) return std::nullopt;
  return unscramble_param(table.current().PVALUE);
}

}  // namespace

std::span<const PraxDef> prax_params() { return kPrax; }

const PraxDef* find_prax_param(std::string_view name) {
  const std::string u = upper(name);
  for (const PraxDef& d : kPrax)
    if (upper(d.name) == u) return &d;
  return nullptr;
}

namespace {

// "Today" for a company's constants is a day of its books: the clock's day
// when it falls inside them, else the books' first or last day, so that a
// company opened after its year has ended is labelled with its own year.
rt::Date books_today() {
  const rt::Date d = rt::Date::today();
  const util::WorkingDates& books = util::working_dates();
  if (books.STARTFY.empty() || books.ENDFY.empty() || books.ENDFY < books.STARTFY) return d;
  if (d < books.STARTFY) return books.STARTFY;
  if (books.ENDFY < d) return books.ENDFY;
  return d;
}

}  // namespace

Usual prax_default(const PraxDef& def) {
  if (def.kind == FieldKind::Date) return Usual(def.default_text == "TODAY" ? books_today() : rt::Date());
  if (def.kind == FieldKind::Text) {
    std::string t(def.default_text);
    if (t.size() < def.width) t.resize(def.width, ' ');
    return Usual(t);
  }
  return param_value(def.default_text, def.kind);
}

rt::Array PRAXTABARRAY() {
  rt::Object& g = globalconst();
  rt::Array rows;
  for (const PraxDef& d : kPrax) {
    const Usual v = g.get(Symbol(d.field));
    rows.add(Usual(rt::Array{Usual(d.name), v, v, v, Usual(std::string_view(&d.type, 1)), Usual(kPraxCode),
                             Usual(kPraxFile)}));
  }
  return rows;
}

bool ADDPRAXPARAMETERS() {
  rt::Array list;
  const rt::Array rows = PRAXTABARRAY();
  for (const Usual& row : rows.items()) list.add(Usual(row.as_array().copy()));
  globalconst().set(Symbol("SYSCONSTARRAY"), Usual(list));
  return true;
}

PraxLoadResult load_prax_params(ParamTable& table, std::string_view company_code) {
  rt::Object& g = globalconst();
  PraxLoadResult result;
  for (const PraxDef& d : kPrax) {
    if (d.name == "IDATE") continue;  // a working date: stored, never brought back
    if (std::optional<std::string> plain = stored_plain(table, kPraxCode, d.name)) {
      g.set(Symbol(d.field), param_value(*plain, d.kind));
      ++result.loaded;
      continue;
    }
    if (const ParamDef* shared = company_param_of(d.field)) {
      if (std::optional<std::string> plain = stored_plain(table, company_code, shared->name)) {
        g.set(Symbol(d.field), param_value(*plain, d.kind));
        ++result.from_company;
        continue;
      }
    }
    g.set(Symbol(d.field), prax_default(d));
    ++result.defaulted;
  }
  return result;
}

StoreResult store_prax_rows(ParamTable& table, rt::Array& rows, bool update) {
  StoreResult result;
  for (Usual& r : rows.items()) {
    rt::Array row = r.as_array();
    const std::string name = upper(row[1].as_string());
    const std::string type = row[5].is_string() ? row[5].str() : std::string("S");
    const std::string plain = param_text(row[3], text_letter(type.empty() ? 'S' : type[0]));
    if (seek_param(table, kPraxCode, name)) {
      ++result.found;
      row[4] = Usual(unscramble_param(table.current().PVALUE));
      if (update) {
        std::optional<std::string> stored = scramble_param(plain);
        if (!stored || !table.replace_value(*stored)) result.failed.push_back(name);
      }
      continue;
    }
    std::optional<std::string> stored = scramble_param(plain);
    std::string pname = name;
    pname.resize(kNameWidth, ' ');
    std::string file = kPraxFile;
    file.resize(kFileWidth, ' ');
    if (!stored || !table.append(ParamRecord{file, kPraxCode, pname, *stored})) {
      result.failed.push_back(name);
      continue;
    }
    ++result.added;
    row[4] = Usual(plain);
  }
  return result;
}

void read_prax_rows(ParamTable* table, rt::Array& rows) {
  for (Usual& r : rows.items()) {
    rt::Array row = r.as_array();
    const std::string type = row[5].is_string() ? row[5].str() : std::string("S");
    std::optional<std::string> plain;
    if (table) plain = stored_plain(*table, kPraxCode, row[1].as_string());
    if (plain)
      row[4] = Usual(*plain);
    else
      row[4] = Usual(param_text(row[3], text_letter(type.empty() ? 'S' : type[0])));
  }
}

int load_praxvx_copies(ParamTable& table, std::string_view company_code) {
  rt::Object& g = globalconst();
  int loaded = 0;
  for (const ParamDef& d : praxvx_params()) {
    std::optional<std::string> plain = stored_plain(table, company_code, d.name);
    if (!plain) continue;
    const PraxDef* prax = find_prax_param(d.name);
    const FieldKind kind = prax ? prax->kind : FieldKind::Text;
    g.set(Symbol(d.field), param_value(*plain, kind));
    ++loaded;
  }
  return loaded;
}

// ------------------------------------------------------------ the older file

namespace {

struct Taker {
  rt::Object& g;
  const std::vector<Usual>& v;

  const Usual& at(int n) const {
    static const Usual nil;
    return n >= 0 && static_cast<std::size_t>(n) < v.size() ? v[static_cast<std::size_t>(n)] : nil;
  }
  void put(const char* field, Usual value) const { g.set(Symbol(field), std::move(value)); }
  bool field_empty(const char* field) const {
    const Usual f = g.get(Symbol(field));
    return !f.is_string() || util::trim(f.str()).empty();
  }

  // Taken unchanged in the field's kind; anything else leaves the field.
  void as_whole(int n, const char* field) const {
    if (at(n).is_number()) put(field, Usual(static_cast<long long>(std::trunc(at(n).as_double()))));
  }
  void as_number(int n, const char* field) const {
    if (at(n).is_number()) put(field, Usual(at(n).as_double()));
  }
  void as_text(int n, const char* field, std::size_t width = 0) const {
    if (!at(n).is_string()) return;
    std::string t = at(n).str();
    if (width && t.size() < width) t.resize(width, ' ');
    put(field, Usual(t));
  }
  void as_logic(int n, const char* field) const {
    if (at(n).is_logic()) put(field, at(n));
  }
  void as_date(int n, const char* field) const {
    if (at(n).is_date()) put(field, at(n));
  }
  // A whole number, `fallback` when missing or 0 (or missing only).
  void whole_or(int n, const char* field, long long fallback, bool zero_too = true) const {
    const Usual& x = at(n);
    const bool missing = !x.is_number() || (zero_too && x.as_double() == 0);
    put(field, Usual(missing ? fallback : static_cast<long long>(std::trunc(x.as_double()))));
  }
  void number_or(int n, const char* field, double fallback) const {
    put(field, Usual(at(n).is_number() ? at(n).as_double() : fallback));
  }
  void logic_or(int n, const char* field, bool fallback) const {
    put(field, Usual(at(n).is_logic() ? at(n).as_logic() : fallback));
  }
  void text_or(int n, const char* field, std::string_view fallback) const {
    put(field, Usual(at(n).is_string() ? at(n).str() : std::string(fallback)));
  }
  // Only into an empty field: the text (padded), else the fallback.
  void into_empty(int n, const char* field, std::string_view fallback, std::size_t width) const {
    if (!field_empty(field)) return;
    std::string t = at(n).is_string() && !util::trim(at(n).str()).empty() ? at(n).str() : std::string(fallback);
    if (t.size() < width) t.resize(width, ' ');
    put(field, Usual(t));
  }
};

}  // namespace

void take_older_prax_values(const std::vector<Usual>& mconst) {
  // What the older file does not carry starts from its default, as in a
  // folder that never had the company's constants.
  static constexpr std::string_view kNotCarried[] = {"SOUND", "SDATE", "_PRINTMODE", "UNDERCHAR", "MSP_IBM",
                                                     "DESKJET", "ISMASTER", "BUBBLEJET", "PRINTERCOL",
                                                     "CHECKPRINTER", "_PRINTERTYPE", "_PRNSETUPSTR",
                                                     "_PRNRESETSTR", "_PRINTERPORT", "lUSEDOTMATRIX"};
  for (std::string_view name : kNotCarried)
    if (const PraxDef* d = find_prax_param(name)) globalconst().set(Symbol(d->field), prax_default(*d));
  const Taker t{globalconst(), mconst};
  t.as_whole(2, "MSG_TIME");
  t.as_text(3, "HELPFILE");
  t.as_text(13, "CASH", 7);
  t.as_text(14, "SUSOB", 7);
  t.whole_or(15, "CLSTKSNO", 15);
  t.as_logic(16, "PRINTVNO");
  t.as_number(17, "INTRATE");
  t.as_date(18, "LOCKDATE");
  t.as_whole(20, "LOCKDAYS");
  {
    rt::Object& g = globalconst();
    const long long days = g.get(Symbol("LOCKDAYS")).as_long();
    const rt::Date lock = g.get(Symbol("LOCKDATE")).as_date();
    const rt::Date today = g.get(Symbol("CURRENTDATE")).as_date();
    if (days >= 1 && lock + days < today) t.put("LOCKDATE", Usual(today - days));
  }
  t.as_logic(22, "WITHCODES");
  t.logic_or(30, "DIRECTADDMODE", false);
  t.logic_or(33, "USERCODEASMACHINEID", false);
  t.as_text(34, "COMMODITY");
  t.into_empty(35, "REBATEAC", "REBATE ", 7);
  t.into_empty(36, "INTRAC", "INTREST", 7);
  const char* codes[] = {"LASTYEARCOIS", "SECLASTYEARCOIS", "THILASTYEARCOIS", "FOULASTYEARCOIS", "FIVLASTYEARCOIS"};
  const char* labels[] = {"SLASTYEARCO", "SSECLASTYEARCO", "STHILASTYEARCO", "SFOULASTYEARCO", "SFIVLASTYEARCO"};
  for (int i = 0; i < 5; ++i) t.into_empty(37 + i, codes[i], "", 5);
  for (int i = 0; i < 5; ++i) t.into_empty(42 + i, labels[i], "", 10);
  t.whole_or(47, "OPSTKSNO", 14);
  t.text_or(48, "F2PRINTERPORT", "");
  t.logic_or(49, "SHOWCASHBOOK", false);
  t.text_or(50, "VATSCHNAME", std::string(10, ' '));
  t.text_or(51, "VATSCHSRNO", std::string(10, ' '));
  t.into_empty(52, "EDUCESSAC", "EDUCAC ", 7);
  t.into_empty(53, "HEDUCESSAC", "HECAC  ", 7);
  t.number_or(56, "TAXRATE12", 12.5);
  t.number_or(57, "TAXRATE1", 1);
  t.number_or(58, "TAXRATE4", 4);
  t.logic_or(59, "ENABLEMAIL", false);
  t.logic_or(60, "SHOWMAILWIN", false);
  t.whole_or(61, "GPCDWIDTH", 7);
  t.whole_or(62, "TXCDWIDTH", 7);
  t.whole_or(63, "PDCDWIDTH", 7);
  t.whole_or(64, "PARTYNAMEWIDTH", 35);
  t.whole_or(65, "BHNOWIDTH", 10, false);
  t.logic_or(66, "COMDATAVXZN", false);
  t.logic_or(67, "SALESINBOX", false);
  t.logic_or(68, "PURCHINBOX", false);
  t.whole_or(69, "STQTYWIDTH", 5, false);
  t.whole_or(70, "PDBOXWIDTH", 3, false);
  t.whole_or(71, "DISCWIDTH", 0, false);
  t.whole_or(72, "INVREMWIDTH", 0, false);
  t.whole_or(73, "CARGOWIDTH", 0, false);
  t.text_or(74, "DISCTYPE", "%");
  t.logic_or(75, "EDTDISCTYPE", false);
  t.whole_or(76, "PURCHSNO", 12);
  t.whole_or(77, "SALESNO", 13);
  t.whole_or(78, "EXPSNO", 16);
  t.whole_or(79, "STRATEWIDTH", 8);
  t.text_or(80, "DELLPTPORT", std::string(80, ' '));
  t.text_or(81, "ADDLPTPORT", std::string(80, ' '));
  t.text_or(82, "ACTRNLOGSR", std::string(20, ' '));
  t.logic_or(83, "LSETRESOLUTION", true);
  t.logic_or(84, "EVORANFLAG", true);
  t.logic_or(85, "SHOWOPBALDIFF", false);
}

}  // namespace quim::settings
