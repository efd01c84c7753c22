#include "report/fmtdoc/fmtreport.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "data/fieldspec.h"
#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/memvar.h"
#include "report/drawn.h"
#include "report/fmtdoc/services.h"
#include "report/services.h"
#include "settings/constants.h"
#include "ui/dialogs/selectwin.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::report::fmtdoc {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const Usual& u) {
  if (u.is_nil()) return {};
  if (u.is_string()) return u.str();
  return u.to_text();
}

using util::trim;

Array attr(std::string on, std::string off, const char* font) {
  return Array{Usual(std::move(on)), Usual(std::move(off)), Usual(Symbol(font))};
}

struct AttributeRow {
  const char* name;
  std::vector<const char*> on, off;
  const char* font;
};

// The attributes: the printer fields joined for the on and off codes, in
// this order, and the page font that stands for them.
const std::vector<AttributeRow>& attribute_rows() {
  static const std::vector<AttributeRow> rows = {
      {"_NORMAL", {}, {}, "FONTNORMAL"},
      {"_NORMAL_UL", {"UL"}, {"UL_OFF"}, "FONTNORMALUL"},
      {"_UL", {"UL"}, {"UL_OFF"}, "FONTNORMALUL"},
      {"_DS", {"DS"}, {"DS_OFF"}, "FONTNORMAL"},
      {"_EMPH", {"EMPH"}, {"EMPH_OFF"}, "FONTNORMAL"},
      {"_EMPH_UL", {"EMPH", "UL"}, {"UL_OFF", "EMPH_OFF"}, "FONTNORMAL"},
      {"_EMPH_DS", {"EMPH_DS"}, {"EM_DS_OFF"}, "FONTNORMAL"},
      {"_EMPH_DS_UL", {"EMPH_DS", "UL"}, {"UL_OFF", "EM_DS_OFF"}, "FONTNORMAL"},
      {"_ELITE", {"ELITE"}, {"ELITE_OFF"}, "FONTSMALL"},
      {"_ELITE_UL", {"ELITE", "UL"}, {"UL_OFF", "ELITE_OFF"}, "FONTSMALLUL"},
      {"_ELITE_COMP", {"COMPRESS", "ELITE"}, {"ELITE_OFF", "COMP_OFF"}, "FONTVERYSMALL"},
      {"_ELITE_COMP_UL", {"COMPRESS", "ELITE", "UL"}, {"UL_OFF", "ELITE_OFF", "COMP_OFF"}, "FONTVERYSMALLUL"},
      {"_COMPRESS", {"COMPRESS"}, {"COMP_OFF"}, "FONTSMALL"},
      {"_COMP_UL", {"COMPRESS", "UL"}, {"UL_OFF", "COMP_OFF"}, "FONTSMALLUL"},
      {"_EXP", {"EXP"}, {"EXP_OFF"}, "FONTLARGE"},
      {"_EXP_UL", {"EXP", "UL"}, {"UL_OFF", "EXP_OFF"}, "FONTLARGEUL"},
      {"_EXP_COMP", {"EXP", "COMPRESS"}, {"EXP_OFF", "COMP_OFF"}, "FONTMEDIUM"},
      {"_EXP_COMP_UL", {"EXP", "COMPRESS", "UL"}, {"UL_OFF", "COMP_OFF", "EXP_OFF"}, "FONTMEDIUMUL"},
      {"_EXPLARGE", {"EXP"}, {"EXP_OFF"}, "FONTVERYLARGE"},
      {"_EXPLARGE_UL", {"EXP", "UL"}, {"UL_OFF", "EXP_OFF"}, "FONTVERYLARGEUL"},
  };
  return rows;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The company details the format sees, each from the company field of the
// name without its leading M.
constexpr const char* kCompanyVariables[] = {"MSTATION", "MNAME",   "MADDRESS", "MADDRESS1", "MADDRESS2", "MPHONE1",
                                             "MPHONE2",  "MTELEX",  "MFAX",     "MSIGNAUTH", "MRSTNO",    "MCSTNO",
                                             "MLICNO",   "MLICNO2", "MMOBILE",  "MEMAIL",    "MRESPHONE", "MPIN"};

// The printer codes as an object, for statement lines that read OFONT:EXP.
class FmtFontCodes final : public rt::Object {
 public:
  explicit FmtFontCodes(PrinterCodes c) : codes(std::move(c)) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = [] {
      rt::ClassInfo k("FONTCONSTCLASS");
      for (const char* f : {"DS",      "DS_OFF",    "DS_EXP",     "DS_EXP_OFF", "ELITE",      "ELITE_OFF",
                            "COMPRESS", "COMP_OFF", "UL",         "UL_OFF",     "DS_EMPH_UL", "D_E_U_OFF",
                            "EXP",     "EXP_OFF",   "EMPH",       "EMPH_OFF",   "EMPH_DS",    "EM_DS_OFF",
                            "EXP_COMP", "EXP_C_OFF", "NLQ_ON",    "NLQ_OFF",    "EL_EMPH_UL", "E_EM_U_OFF",
                            "NORMAL"}) {
        const std::string name = f;
        std::move(k).access(name, [name](rt::Object& o) {
          return Usual(printer_field(static_cast<FmtFontCodes&>(o).codes, name));
        });
      }
      return k;
    }();
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  PrinterCodes codes;
};

}  // namespace

const std::vector<const char*>& attribute_names() {
  static const std::vector<const char*> names = {
      "_FONTCONTINUE", "_COMP_UL", "_COMPRESS", "_ELITE",     "_ELITE_COMP", "_ELITE_COMP_UL", "_ELITE_UL",
      "_EMPH",         "_EMPH_DS", "_EMPH_UL",  "_EMPH_DS_UL", "_EXP",       "_EXP_COMP",      "_EXP_COMP_UL",
      "_EXP_UL",       "_EXPLARGE", "_EXPLARGE_UL", "_NORMAL", "_NORMAL_UL", "_DS",            "_UL"};
  return names;
}

const std::vector<CodeName>& dos_code_names() {
  static const std::vector<CodeName> names = {
      {"DOSELITE", "ELITE"},          {"DOSELITE_OFF", "ELITE_OFF"},   {"DOSDS", "DS"},
      {"DOSDS_OFF", "DS_OFF"},        {"DOSEXP", "EXP"},               {"DOSEXP_OFF", "EXP_OFF"},
      {"DOSCOMPRESS", "COMPRESS"},    {"DOSCOMP_OFF", "COMP_OFF"},     {"DOSUL", "UL"},
      {"DOSUL_OFF", "UL_OFF"},        {"DOSEXP_COMP", "EXP_COMP"},     {"DOSEXP_C_OFF", "EXP_C_OFF"},
      {"DOSDS_EXP", "DS_EXP"},        {"DOSDS_EXP_OFF", "DS_EXP_OFF"}, {"DOSNLQ_ON", "NLQ_ON"},
      {"DOSNLQ_OFF", "NLQ_OFF"},      {"DOSEMPH_DS", "EMPH_DS"},       {"DOSEM_DS_OFF", "EM_DS_OFF"},
      {"DOSEL_EMPH_UL", "EL_EMPH_UL"}, {"DOSE_EM_U_OFF", "E_EM_U_OFF"}, {"DOSDS_EMPH_UL", "DS_EMPH_UL"},
      {"DOSD_E_U_OFF", "D_E_U_OFF"},  {"DOSEMPH", "EMPH"},             {"DOSEMPH_OFF", "EMPH_OFF"},
      {"DOSNORMAL", "NORMAL"},
  };
  return names;
}

std::string printer_field(const PrinterCodes& f, std::string_view n) {
  const std::pair<const char*, const std::string*> fields[] = {
      {"DS", &f.DS},           {"DS_OFF", &f.DS_OFF},       {"DS_EXP", &f.DS_EXP},         {"DS_EXP_OFF", &f.DS_EXP_OFF},
      {"ELITE", &f.ELITE},     {"ELITE_OFF", &f.ELITE_OFF}, {"COMPRESS", &f.COMPRESS},     {"COMP_OFF", &f.COMP_OFF},
      {"UL", &f.UL},           {"UL_OFF", &f.UL_OFF},       {"DS_EMPH_UL", &f.DS_EMPH_UL}, {"D_E_U_OFF", &f.D_E_U_OFF},
      {"EXP", &f.EXP},         {"EXP_OFF", &f.EXP_OFF},     {"EMPH", &f.EMPH},             {"EMPH_OFF", &f.EMPH_OFF},
      {"EMPH_DS", &f.EMPH_DS}, {"EM_DS_OFF", &f.EM_DS_OFF}, {"EXP_COMP", &f.EXP_COMP},     {"EXP_C_OFF", &f.EXP_C_OFF},
      {"NLQ_ON", &f.NLQ_ON},   {"NLQ_OFF", &f.NLQ_OFF},     {"EL_EMPH_UL", &f.EL_EMPH_UL}, {"E_EM_U_OFF", &f.E_EM_U_OFF},
      {"NORMAL", &f.NORMAL},
  };
  for (const auto& [name, value] : fields)
    if (same_name(name, n)) return *value;
  return {};
}

std::string month_row_text(rt::Date d) {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  if (d.empty()) return {};
  std::string year = std::to_string(d.year());
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return std::string(kMonths[d.month() - 1]) + " " + year;
}

const std::vector<std::string>& base_format_variable_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n = {"OTBR", "GCONST", "CCOMPANY"};
    for (const char* v : kCompanyVariables) n.emplace_back(v);
    for (const char* v : {"OFONT", "COPIES", "LDOSBASED", "_LEFT", "_RIGHT", "_CENTER"}) n.emplace_back(v);
    for (const char* v : attribute_names()) n.emplace_back(v);
    for (const char* v : {"_TLCBAR", "_HZBAR", "_TBAR", "_TRCBAR", "_BAR", "_LMCONNECT", "_PLUSBAR", "_RMCONNECT",
                          "_BLCBAR", "_INVTBAR", "_BRCBAR"})
      n.emplace_back(v);
    for (const CodeName& c : dos_code_names()) n.emplace_back(c.variable);
    return n;
  }();
  return names;
}

FmtDocServices& fmtdoc_services() {
  static FmtDocServices s;
  return s;
}

// --- The class ------------------------------------------------------------------------

TBWINFMTREPORT::TBWINFMTREPORT() = default;

bool TBWINFMTREPORT::DEFINECOLUMNS() {
  ADDCOLUMN(Symbol("USELESS"), Usual(std::string()),
            rt::make_ref<data::FIELDSPEC>(rt::make_ref<data::HyperLabel>(Symbol("CHARACTERFS"), ""), "C", 1, 0));
  CHANGEPAGEWIDTH = false;
  return true;
}

std::optional<Array> TBWINFMTREPORT::attribute(std::string_view name) const {
  if (same_name(name, "_FONTCONTINUE")) return _FONTCONTINUE();
  for (const AttributeRow& r : attribute_rows()) {
    if (!same_name(name, r.name)) continue;
    std::string on, off;
    for (const char* f : r.on) on += printer_field(FONT, f);
    for (const char* f : r.off) off += printer_field(FONT, f);
    return attr(std::move(on), std::move(off), r.font);
  }
  return std::nullopt;
}

Array TBWINFMTREPORT::_FONTCONTINUE() const { return attr(PDOSFONTON, PDOSFONTOFF, "FONTCONTINUE"); }

bool TBWINFMTREPORT::QOUT_(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                           const Usual& value, const Usual& bar) {
  if (!PDOSFONTOFF.empty()) {
    const std::string owed = PDOSFONTOFF;
    PDOSFONTON.clear();
    PDOSFONTOFF.clear();
    // Only the text path carries codes; the drawn and grid rows take none.
    if (DOSBASED && !ONGRID() && !ONEXPORT()) QQOUT_(Usual(owed));
  }
  return TBWINREPORT::QOUT_(text, width, alignment, font, value, bar);
}

namespace {
Usual font_symbol(const Usual& font) { return font.is_string() ? Usual(Symbol(trim(font.str()))) : font; }
}  // namespace

bool TBWINFMTREPORT::QOUT(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                          const Usual& value, const Usual& bar) {
  return QOUTROW(text, width, alignment, font_symbol(font), value, bar);
}

bool TBWINFMTREPORT::QQOUT(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                           const Usual& value, const Usual& bar) {
  return QQOUTROW(text, width, alignment, font_symbol(font), value, bar);
}

bool TBWINFMTREPORT::SKIPLINES(long lines) {
  const long left = std::max(PAGELENGTH - LINECOUNT - lines, 0L);
  if (!DOSBASED && !ONGRID()) LINECOUNT += lines;
  return QOUTVSPACE(lines, left);
}

bool TBWINFMTREPORT::CHECKOUTOFFMTPAGE(long lines) {
  const bool drawn_page = !DOSBASED && !ONGRID() && !ONEXPORT() && drawn().active;
  const long height = drawn_page ? LINEHEIGHT() : 1;
  const long need = (lines + 1) * height;
  long rest;
  if (drawn_page)
    rest = drawn().RSPACELEFT - need - height - drawn().RFOOTERMARGIN;
  else
    rest = PAGELENGTH - need - LINECOUNT;
  return rest <= 0;
}

std::string TBWINFMTREPORT::UNDERLINE(const Usual& length, const Usual& character, const Usual& on,
                                      const Usual& off) const {
  const long n = length.is_number() ? std::max<long>(0, static_cast<long>(length.as_long())) : PAGEWIDTH;
  const std::string ch = character.is_string() ? character.str() : BARS.HZBAR;
  std::string line;
  line.reserve(ch.size() * static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) line += ch;
  if (ONSCREEN()) return line;
  const std::string before = on.is_string() ? on.str() : FONT.DS;
  const std::string after = off.is_string() ? off.str() : FONT.DS_OFF;
  return before + line + after;
}

bool TBWINFMTREPORT::ADDTBFONT(Symbol name, const std::string& family, long size, const std::string& face,
                               bool bold, bool underline) {
  drawn().ADDTBFONT(name.name(), family, static_cast<int>(size), face, bold, underline, false);
  return true;
}

bool TBWINFMTREPORT::RLINE_(const Array& segments, bool dotted, Symbol kind, bool with_rule) {
  if (DOSBASED || ONGRID() || ONEXPORT()) return true;
  // The bars stand over the row just filed: each segment's column is
  // counted from the bar before it, as the engine's bar points are.
  Array points;
  for (const Usual& s : segments.items()) {
    if (!s.is_array()) continue;
    const Array seg = s.as_array();
    if (seg.size() < 3 || !seg[3].is_symbol()) continue;
    points.add(Usual(Array{seg[1], seg[2]}));
  }
  if (points.empty()) return true;
  return WINQQOUTBARS(Usual(PAGEWIDTH), Usual(dotted), Usual(1L), Usual(), points, Usual(kind), with_rule);
}

bool TBWINFMTREPORT::STARTPRINTING() {
  rt::memvar::PrivateFrame frame;
  for (const std::string& n : base_format_variable_names()) rt::memvar::declare_private(Symbol(n));
  return START();
}

bool TBWINFMTREPORT::UPDATEFORDOSFORMAT() {
  for (const CodeName& c : dos_code_names()) rt::memvar::set(Symbol(c.variable), Usual(printer_field(FONT, c.field)));
  return true;
}

bool TBWINFMTREPORT::UPDATEFORFORMAT(bool keep_paging) {
  using rt::memvar::set;
  set(Symbol("OTBR"), Usual(rt::Ref<rt::Object>(this)));
  FmtDocServices& svc = fmtdoc_services();
  rt::Ref<rt::Object> gconst = settings::has_globalconst() ? rt::Ref<rt::Object>(&settings::globalconst()) : nullptr;
  rt::Ref<rt::Object> company = svc.company ? svc.company() : nullptr;
  set(Symbol("GCONST"), gconst ? Usual(gconst) : Usual());
  set(Symbol("CCOMPANY"), company ? Usual(company) : Usual());
  if (gconst) readable_object(gconst);
  if (company) readable_object(company);

  const auto& read = report_services().company_value;
  for (const char* v : kCompanyVariables) {
    std::string value = read ? read(std::string_view(v).substr(1)) : std::string();
    const std::string_view n = v;
    if (n == "MNAME" || n == "MADDRESS" || n == "MADDRESS1" || n == "MADDRESS2") value = trim(value);
    if (n == "MNAME" && value.empty()) value = trim(COMPANY);
    set(Symbol(v), Usual(value));
  }

  set(Symbol("OFONT"), Usual(rt::Ref<rt::Object>(rt::make_ref<FmtFontCodes>(FONT))));
  set(Symbol("COPIES"), Usual(NCOPIES));
  set(Symbol("LDOSBASED"), Usual(DOSBASED));
  set(Symbol("_CENTER"), Usual(3L));
  set(Symbol("_LEFT"), Usual(1L));
  set(Symbol("_RIGHT"), Usual(2L));
  for (const char* a : attribute_names()) set(Symbol(a), Usual(*attribute(a)));
  const std::pair<const char*, const std::string*> bars[] = {
      {"_TLCBAR", &BARS.TLCBAR}, {"_HZBAR", &BARS.HZBAR},         {"_TBAR", &BARS.TBAR},
      {"_TRCBAR", &BARS.TRCBAR}, {"_BAR", &BARS.BAR},             {"_LMCONNECT", &BARS.LMCONNECT},
      {"_PLUSBAR", &BARS.PLUSBAR}, {"_RMCONNECT", &BARS.RMCONNECT}, {"_BLCBAR", &BARS.BLCBAR},
      {"_INVTBAR", &BARS.INVTBAR}, {"_BRCBAR", &BARS.BRCBAR}};
  for (const auto& [name, value] : bars) set(Symbol(name), Usual(*value));
  if (!keep_paging) {
    CHECKINGPAGESTOP();
    LPRINTCOMP = false;
    LPRINTLINE = false;
    PAGEPGMARGIN = 0;
  }
  return true;
}

Usual TBWINFMTREPORT::NOIVARPUT(Symbol name, const Usual& value) {
  for (Usual& e : IVARARRAY.items()) {
    Array pair = e.as_array();
    if (pair[1].as_symbol() == name) {
      pair[2] = value;
      return value;
    }
  }
  IVARARRAY.add(Usual(Array{Usual(name), value}));
  return value;
}

Usual TBWINFMTREPORT::NOIVARGET(Symbol name) {
  for (const Usual& e : IVARARRAY.items()) {
    const Array pair = e.as_array();
    if (pair[1].as_symbol() == name) return pair[2];
  }
  util::error_box("No Exported Variable : " + name.name());
  return Usual();
}

Usual TBWINFMTREPORT::no_ivar_get(Symbol name) { return NOIVARGET(name); }
void TBWINFMTREPORT::no_ivar_put(Symbol name, const Usual& value) { NOIVARPUT(name, value); }

void TBWINFMTREPORT::build_month_rows(rt::Date start) {
  if (!MNTHARRAY.empty() && MNTHARRAY.size() == MNTHRNGARRAY.size()) return;
  MNTHARRAY.clear();
  MNTHRNGARRAY.clear();
  if (start.empty()) return;
  const int s = start.month() - 1;
  for (int i = 1; i <= 12; ++i) {
    const int m = ((s + i - 1) % 12) + 1;
    const int y = start.year() + (m <= s ? 1 : 0);
    const rt::Date d = rt::Date::from_ymd(y, m, 1);
    const rt::Date later = d + 32;
    const rt::Date last = later - later.day();
    const std::string text = month_row_text(d);
    MNTHARRAY.add(Usual(Array{Usual(text)}));
    MNTHRNGARRAY.add(Usual(Array{Usual(text), Usual(false), Usual(d), Usual(last)}));
  }
}

bool TBWINFMTREPORT::PBMONTHLIST() {
  rt::Date start;
  if (settings::has_globalconst() && settings::globalconst().has_access(Symbol("STARTFY"))) {
    const Usual v = settings::globalconst().get(Symbol("STARTFY"));
    if (v.is_date()) start = v.as_date();
  }
  build_month_rows(start);
  if (MNTHARRAY.empty()) {
    util::error_box("The financial year has no start date");
    return true;
  }
  gui::Window* owner = param_window_as_window();
  const long x = owner ? owner->size().width : 0;
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window::construct(*list, owner ? rt::Ref<gui::Window>(owner) : OOWNER);
  // Wide enough for the month texts to show whole.
  list->SHOW(Usual(), Usual(MNTHARRAY), Usual(MNTHRNGARRAY), Usual(" Month "), Usual(Array{Usual(x), Usual(0L)}),
             Usual(12L), Usual(12L));
  return true;
}

void TBWINFMTREPORT::publish_table(std::string_view alias, rt::Ref<rt::Object> server) {
  for (auto& [name, s] : tables_)
    if (same_name(name, alias)) {
      s = std::move(server);
      return;
    }
  tables_.emplace_back(trim(alias), std::move(server));
}

rt::Object* TBWINFMTREPORT::published_table(const Usual& server) const {
  if (server.is_object()) {
    const rt::Ref<rt::Object> o = server.as_object();
    for (const auto& [name, s] : tables_)
      if (s.get() == o.get()) return s.get();
    return nullptr;
  }
  if (server.is_string() || server.is_symbol()) {
    const std::string alias = trim(server.is_string() ? server.str() : server.as_symbol().name());
    for (const auto& [name, s] : tables_)
      if (same_name(name, alias)) return s.get();
  }
  return nullptr;
}

void TBWINFMTREPORT::readable_object(rt::Ref<rt::Object> o) {
  if (!o) return;
  for (const auto& r : readable_)
    if (r.get() == o.get()) return;
  readable_.push_back(std::move(o));
}

bool TBWINFMTREPORT::may_read(const rt::Object& o) const {
  if (&o == this) return true;
  return std::any_of(readable_.begin(), readable_.end(), [&](const auto& r) { return r.get() == &o; });
}

Array TBWINFMTREPORT::format_block(const Array& format, std::string_view block) {
  for (const Usual& e : format.items()) {
    if (!e.is_array()) continue;
    const Array b = e.as_array();
    if (b.size() >= 2 && b[1].is_string() && same_name(trim(b[1].str()), trim(block)) && b[2].is_array())
      return b[2].as_array();
  }
  return Array();
}

bool TBWINFMTREPORT::RUNFMTBLOCK(const Array& items, std::string_view format, std::string_view block) {
  if (format_failed_) return false;
  long line = 0;
  for (const Usual& item : items.items()) {
    ++line;
    if (!item.is_block()) continue;
    std::string why;
    try {
      // A fault inside the statement comes back here rather than through
      // the program's error handler: the document stops, the program goes on.
      rt::ErrorBlockGuard guard([](rt::ErrorInfo& e) -> Usual { throw rt::RuntimeError(e); });
      item.as_block()->eval({});
      continue;
    } catch (const rt::RuntimeError& e) {
      why = e.info().summary();
      if (!e.info().DESCRIPTION.empty() && why.find(e.info().DESCRIPTION) == std::string::npos)
        why += ": " + e.info().DESCRIPTION;
    } catch (const std::exception& e) {
      why = e.what();
    }
    format_failed_ = true;
    format_error_ = "Format " + trim(format) + ", block " + trim(block) + ", line " + std::to_string(line) +
                    ":\r\n" + why;
    util::error_box("The document stopped.\r\n" + format_error_);
    CONTINUED = false;
    return false;
  }
  return true;
}

TBWINFMTREPORT& running_document(std::string_view function) {
  const std::optional<Usual> v = rt::memvar::find(Symbol("OTBR"));
  if (v && v->is_object()) {
    const rt::Ref<rt::Object> o = v->as_object();
    if (auto* d = dynamic_cast<TBWINFMTREPORT*>(o.get())) return *d;
  }
  rt::ErrorInfo e;
  e.GENCODE = rt::EG_DATATYPE;
  e.DESCRIPTION = "Wrong class: no format document is printing";
  e.OPERATION = std::string(function);
  e.FUNCSYM = Symbol(function);
  rt::raise_fatal(std::move(e));
}

// --- Class table --------------------------------------------------------------------------

const rt::ClassInfo& TBWINFMTREPORT::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TBWINFMTREPORT& { return static_cast<TBWINFMTREPORT&>(o); };
  static const rt::ClassInfo c = [self] {
    rt::ClassInfo k("TBWINFMTREPORT", &TBWINREPORT::klass());
    auto ivar_long = [&](const char* name, long TBWINREPORT::*field) {
      std::move(k).ivar(
          name, [self, field](rt::Object& o) { return Usual(self(o).*field); },
          [self, field](rt::Object& o, const Usual& v) { self(o).*field = static_cast<long>(v.as_long()); });
    };
    ivar_long("PAGEWIDTH", &TBWINREPORT::PAGEWIDTH);
    ivar_long("PAGELENGTH", &TBWINREPORT::PAGELENGTH);
    ivar_long("LINECOUNT", &TBWINREPORT::LINECOUNT);
    ivar_long("PAGECOUNT", &TBWINREPORT::PAGECOUNT);
    ivar_long("NCOPIES", &TBWINREPORT::NCOPIES);
    std::move(k)
            .ivar("DOSBASED", [self](rt::Object& o) { return Usual(self(o).DOSBASED); },
                  [self](rt::Object& o, const Usual& v) { self(o).DOSBASED = v.as_logic(); })
            .ivar("DEBUG", [self](rt::Object& o) { return Usual(self(o).DEBUG); },
                  [self](rt::Object& o, const Usual& v) { self(o).DEBUG = v.as_logic(); })
            .ivar("WITHBARS", [self](rt::Object& o) { return Usual(self(o).WITHBARS); },
                  [self](rt::Object& o, const Usual& v) { self(o).WITHBARS = v.as_logic(); })
            .ivar("PDOSFONTON", [self](rt::Object& o) { return Usual(self(o).PDOSFONTON); },
                  [self](rt::Object& o, const Usual& v) { self(o).PDOSFONTON = rt::text_or_empty(v); })
            .ivar("PDOSFONTOFF", [self](rt::Object& o) { return Usual(self(o).PDOSFONTOFF); },
                  [self](rt::Object& o, const Usual& v) { self(o).PDOSFONTOFF = rt::text_or_empty(v); })
            .access("IVARARRAY", [self](rt::Object& o) { return Usual(self(o).IVARARRAY); })
            .access("ABARPOINTS", [self](rt::Object& o) { return Usual(self(o).ABARPOINTS); })
            .access("ONSCREEN", [self](rt::Object& o) { return Usual(self(o).ONSCREEN()); })
            .access("ONGRID", [self](rt::Object& o) { return Usual(self(o).ONGRID()); })
            .access("COLSPRNWIDTH", [self](rt::Object& o) { return Usual(self(o).COLSPRNWIDTH()); })
            .method("QOUT",
                    [self](rt::Object& o, Args a) {
                      return Usual(self(o).QOUT(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3),
                                                rt::arg(a, 4), rt::arg(a, 5)));
                    })
            .method("QQOUT",
                    [self](rt::Object& o, Args a) {
                      return Usual(self(o).QQOUT(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3),
                                                 rt::arg(a, 4), rt::arg(a, 5)));
                    })
            .method("SKIPLINES",
                    [self](rt::Object& o, Args a) {
                      return Usual(self(o).SKIPLINES(static_cast<long>(rt::number_or_zero(rt::arg(a, 0)))));
                    })
            .method("CHECKOUTOFFMTPAGE",
                    [self](rt::Object& o, Args a) {
                      return Usual(
                          self(o).CHECKOUTOFFMTPAGE(static_cast<long>(rt::number_or_zero(rt::arg(a, 0)))));
                    })
            .method("UNDERLINE",
                    [self](rt::Object& o, Args a) {
                      return Usual(self(o).UNDERLINE(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3)));
                    })
            .method("NOIVARPUT",
                    [self](rt::Object& o, Args a) {
                      const Usual n = rt::arg(a, 0);
                      const Symbol s = n.is_symbol() ? n.as_symbol() : Symbol(trim(rt::text_or_empty(n)));
                      return self(o).NOIVARPUT(s, rt::arg(a, 1));
                    })
            .method("NOIVARGET",
                    [self](rt::Object& o, Args a) {
                      const Usual n = rt::arg(a, 0);
                      return self(o).NOIVARGET(n.is_symbol() ? n.as_symbol() : Symbol(trim(rt::text_or_empty(n))));
                    })
            .method("UPDATEFORDOSFORMAT", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEFORDOSFORMAT()); })
            .method("PBMONTHLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBMONTHLIST()); });
    for (const char* name : attribute_names()) {
      const std::string n = name;
      std::move(k).access(n, [self, n](rt::Object& o) { return Usual(*self(o).attribute(n)); });
    }
    return k;
  }();
  return c;
}

}  // namespace quim::report::fmtdoc
