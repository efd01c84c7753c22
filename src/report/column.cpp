#include "report/column.h"

#include <cmath>

#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "platform/runtime/transform.h"
#include "report/report.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::report {

using rt::Symbol;
using rt::Usual;

namespace {
std::string trim(std::string_view s) {
  std::size_t a = 0, e = s.size();
  while (a < e && s[a] == ' ') ++a;
  while (e > a && s[e - 1] == ' ') --e;
  return std::string(s.substr(a, e - a));
}
// A whole number of a division, rounded as a stored decimal is.
long round_half_away(double v) { return static_cast<long>(std::llround(v)); }
}  // namespace

Symbol font_continue() {
  static const Symbol s("FONTCONTINUE");
  return s;
}

// --- TBCAPTION ----------------------------------------------------------------

const rt::ClassInfo& TBCAPTION::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBCAPTION");
  return c;
}

void TBCAPTION::UPDATEWIDTH(long data_width, long print_width) {
  if (print_width != PRNWIDTH) {
    ALIGNMENT = 6;
    UL = true;
  } else {
    UL = false;
  }
  DATAWIDTH = data_width;
  PRNWIDTH = print_width;
}

// --- TBREPORTCOL --------------------------------------------------------------

TBREPORTCOL::TBREPORTCOL() : FONTNAME(font_continue()), SHOWINGRAPH(Symbol("COL")) {}

const rt::ClassInfo& TBREPORTCOL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBREPORTCOL")
                                     .access("SYMNAME", [](rt::Object& o) {
                                       return Usual(static_cast<TBREPORTCOL&>(o).SYMNAME);
                                     })
                                     .access("VALUE", [](rt::Object& o) { return static_cast<TBREPORTCOL&>(o).VALUE(); })
                                     .access("TEXTVALUE", [](rt::Object& o) {
                                       return Usual(static_cast<TBREPORTCOL&>(o).TEXTVALUE());
                                     });
  return c;
}

void TBREPORTCOL::INIT(TBWINREPORT& report, Symbol name, rt::Ref<data::FIELDSPEC> spec, const Options& o) {
  if (!spec) throw std::invalid_argument("TBREPORTCOL: a column needs a field spec");
  std::string n(name.name());
  if (n.size() > 10) {
    n.resize(10);
    util::error_box("SymName can not be more than 10 chr " + n);
  }
  SYMNAME = Symbol(n);
  OTBREPORT = &report;
  OFIELDSPEC = std::move(spec);
  data_width_ = OFIELDSPEC->LENGTH();
  ALIGNMENT = o.alignment.is_number() ? static_cast<long>(o.alignment.as_long()) : 1;
  FONTNAME = o.font.is_symbol() ? o.font.as_symbol() : font_continue();
  LDRAWBAR = o.draw_bar.is_logic() && o.draw_bar.as_logic();
  COLBARCHR = report.BARS.BAR;
  NEXTRASPACE = o.extra_space.is_number() ? static_cast<long>(o.extra_space.as_long()) : (LDRAWBAR ? 0 : 1);
  EXTRASPACE.assign(static_cast<std::size_t>(std::max(0L, NEXTRASPACE)), ' ');
  if (o.width.is_number())
    NWIDTH = static_cast<long>(o.width.as_long()) + NEXTRASPACE + (LDRAWBAR ? 1 : 0);
  else
    SETPRNWIDTH();
  LPRINTABLE = !o.printable.is_logic() || o.printable.as_logic();
  LPRINTTOTAL = o.totals.is_logic() && o.totals.as_logic() && numeric();
  VALBLOCK = o.value_block;
  SHOWINGRAPH = o.graph_role.is_symbol() ? o.graph_role.as_symbol() : Symbol("COL");
  NPRINTORDER = o.print_order.is_number() ? static_cast<long>(o.print_order.as_long()) : 1;
  if (o.picture.is_string())
    CPICTURE = o.picture.str();
  else if (!o.picture.is_nil())
    CBTEXTBLOCK = o.picture;
  PPRINTORDER = NPRINTORDER;
  TOTALARRAY = {};
  INITCAPTION(o.caption);
  CTEXTVALUE.assign(static_cast<std::size_t>(data_width_), ' ');
}

bool TBREPORTCOL::numeric() const {
  // Numbers with decimals carry the type letter "F" in our field specs.
  return OFIELDSPEC->VALTYPE() == "N" || OFIELDSPEC->VALTYPE() == "F";
}

const Usual& TBREPORTCOL::VALUE(const Usual& value) {
  if (value.is_nil()) {
    TEXTVALUE("");
  } else {
    if (LPRINTTOTAL) TOTALARRAY[0] += value.as_double();
    CTEXTVALUE = TRANSFORMVALUE(TRANSFORM(value));
  }
  UVALUE = value;
  return UVALUE;
}

const std::string& TBREPORTCOL::TEXTVALUE(std::string_view text) {
  CTEXTVALUE = TRANSFORMVALUE(text);
  return CTEXTVALUE;
}

std::string TBREPORTCOL::TRANSFORM(const Usual& value) {
  if (!CBTEXTBLOCK.is_nil()) {
    const Usual r = CBTEXTBLOCK.eval({value, Usual(rt::Ref<rt::Object>(this))});
    return r.is_string() ? r.str() : std::string();
  }
  if (!CPICTURE.empty()) return rt::transform(value, CPICTURE);
  return OFIELDSPEC->TRANSFORM(value);
}

std::string TBREPORTCOL::TRANSFORMCAPTION(std::string_view text, long width, long alignment) {
  const std::size_t w = static_cast<std::size_t>(std::max(0L, width));
  if (alignment == 1) {
    std::string r(text.substr(0, w));
    r.resize(w, ' ');
    return r;
  }
  if (alignment == 2) {
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
  }
  return util::NPADC(Usual(text), static_cast<int>(w));
}

std::string TBREPORTCOL::TRANSFORMVALUE(std::string_view text) const {
  return TRANSFORMCAPTION(text, data_width_, ALIGNMENT);
}

long TBREPORTCOL::TOTALDATASPACE() const {
  return static_cast<long>(CTEXTVALUE.size() + EXTRASPACE.size() + BARCHR(true).size());
}

std::string TBREPORTCOL::BARCHR(bool text_path) const {
  if (!LDRAWBAR) return {};
  return text_path ? COLBARCHR : std::string(1, static_cast<char>(196));
}

Symbol TBREPORTCOL::FONTNAMEUL(const Usual& font) const {
  Symbol f = font.is_symbol() && !font.as_symbol().name().empty() ? font.as_symbol() : FONTNAME;
  if (f == font_continue()) f = FONTNAME;
  if (f == font_continue()) return f;
  return Symbol(std::string(f.name()) + "UL");
}

void TBREPORTCOL::SETPRNWIDTH() {
  const bool comp = LCOLCOMPRESS || (OTBREPORT && OTBREPORT->COLCOMPRESS());
  const bool elite = LCOLELITE || (OTBREPORT && OTBREPORT->COLELITE());
  const long cell = data_width_ + NEXTRASPACE + (LDRAWBAR ? 1 : 0);
  NWIDTH = OTBREPORT ? round_half_away(OTBREPORT->GETPRNWIDTH(cell, comp, elite)) : cell;
}

TBCAPTION& TBREPORTCOL::CAPTION(long line) const { return *CAPTIONARRAY.at(static_cast<std::size_t>(line - 1)); }

void TBREPORTCOL::INITCAPTION(const Usual& caption) {
  std::vector<Usual> lines;
  if (caption.is_nil())
    lines.emplace_back("Column");
  else if (caption.is_array())
    for (const Usual& u : caption.as_array().items()) lines.push_back(u);
  else
    lines.push_back(caption);
  CAPTIONARRAY.clear();
  for (const Usual& l : lines) {
    auto c = rt::make_ref<TBCAPTION>();
    c->VALUE = l;
    c->DATAWIDTH = data_width_;
    c->PRNWIDTH = NWIDTH;
    c->ALIGNMENT = ALIGNMENT;
    CAPTIONARRAY.push_back(c);
  }
  TOTCAP = static_cast<long>(CAPTIONARRAY.size());
}

void TBREPORTCOL::REINITCAPTIONS() {
  for (auto& c : CAPTIONARRAY) {
    c->DATAWIDTH = data_width_;
    c->PRNWIDTH = NWIDTH;
    c->ALIGNMENT = ALIGNMENT;
  }
}

namespace {
std::string join_captions(const std::vector<rt::Ref<TBCAPTION>>& lines, std::string_view sep) {
  std::string r;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i]->VALUE.is_nil()) continue;
    r += lines[i]->VALUE.is_string() ? lines[i]->VALUE.str() : lines[i]->VALUE.to_text();
    if (i + 1 < lines.size()) r += sep;
  }
  return r;
}
}  // namespace

std::string TBREPORTCOL::CAPTIONSL() const { return join_captions(CAPTIONARRAY, " "); }
std::string TBREPORTCOL::CAPTIONML() const { return join_captions(CAPTIONARRAY, "\r\n"); }

bool TBREPORTCOL::COLCOMPRESS(bool on) {
  LCOLCOMPRESS = on;
  if (OTBREPORT) std::tie(CCOLFONTON, CCOLFONTOFF) = OTBREPORT->UPDATECOLFONT(LCOLCOMPRESS, LCOLELITE);
  return on;
}

bool TBREPORTCOL::COLELITE(bool on) {
  LCOLELITE = on;
  if (OTBREPORT) std::tie(CCOLFONTON, CCOLFONTOFF) = OTBREPORT->UPDATECOLFONT(LCOLCOMPRESS, LCOLELITE);
  return on;
}

Usual TBREPORTCOL::TOTAL(int level) const { return Usual(total(level)); }

bool TBREPORTCOL::TOTALCHANGED(int level) const {
  return !(UVALUE.is_number() && UVALUE.as_double() == total(level));
}

bool TBREPORTCOL::TOTALISZERO(int level) const { return money::is_zero(total(level)); }

bool TBREPORTCOL::REINITTOTALS(int level) {
  if (level < 1 || level > 5) return true;
  for (int i = 1; i < level; ++i) TOTALARRAY[static_cast<std::size_t>(i - 1)] = 0;
  if (level < 5) TOTALARRAY[static_cast<std::size_t>(level)] += TOTALARRAY[static_cast<std::size_t>(level - 1)];
  TOTALARRAY[static_cast<std::size_t>(level - 1)] = 0;
  return true;
}

// --- Amount columns ----------------------------------------------------------

const rt::ClassInfo& TBREPORTAMTCOL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBREPORTAMTCOL", &TBREPORTCOL::klass());
  return c;
}

Usual TBREPORTAMTCOL::scaled(const Usual& value, bool round) const {
  if (value.is_nil() || !value.is_number() || VALROUNDEDBY >= 0) return value;
  double v = value.as_double() / std::pow(10.0, -VALROUNDEDBY);
  if (round) v = std::round(v * 1000.0) / 1000.0;
  return Usual(v);
}

std::string TBREPORTAMTCOL::TRANSFORM(const Usual& value) {
  if (ZEROASDESH && value.is_number() && value.as_double() == 0)
    return TRANSFORMCAPTION("--", data_width(), 2);
  return TBREPORTCOL::TRANSFORM(scaled(value, true));
}

const rt::ClassInfo& TBREPORTACAMTCOL::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("TBREPORTACAMTCOL", &TBREPORTAMTCOL::klass());
  return c;
}

const Usual& TBREPORTACAMTCOL::VALUE(const Usual& value) {
  if (value.is_array()) {
    const rt::Array a = value.as_array();
    LPRINTCRDR = a.size() >= 2 && a[2].is_logic() && a[2].as_logic();
    return TBREPORTCOL::VALUE(a.size() ? a[1] : Usual());
  }
  if (!value.is_nil()) LPRINTCRDR = true;
  return TBREPORTCOL::VALUE(value);
}

std::string TBREPORTACAMTCOL::TRANSFORM(const Usual& value) {
  if (ZEROASDESH && value.is_number() && value.as_double() == 0)
    return TRANSFORMCAPTION("--", data_width(), 2);
  if (LPRINTCRDR) {
    const Usual v = scaled(value, false);
    if (CRDRPICTURE.empty()) {
      const long dec = field_spec().DECIMALS();
      const long w = data_width();
      if (dec == 0)
        CRDRPICTURE.assign(static_cast<std::size_t>(w), '9');
      else
        CRDRPICTURE = std::string(static_cast<std::size_t>(std::max(0L, w - dec - 1)), '9') + "." +
                      std::string(static_cast<std::size_t>(dec), '9');
    }
    return util::CACTTRAN(v.is_number() ? v.as_double() : 0.0, CRDRPICTURE);
  }
  return TBREPORTAMTCOL::TRANSFORM(value.is_number() ? Usual(std::fabs(value.as_double())) : value);
}

Usual TBREPORTACAMTCOL::TOTAL(int level) const { return Usual(rt::Array{Usual(total(level)), Usual(LTOTALCRDR)}); }

bool TBREPORTACAMTCOL::TOTALCHANGED(int level) const {
  return !(UVALUE.is_number() && UVALUE.as_double() == total(level));
}

bool TBREPORTACAMTCOL::TOTALISZERO(int level) const { return money::is_zero(total(level)); }

TBREPORTCOL::Options column_options(long alignment, const char* font, bool printable, bool totals) {
  TBREPORTCOL::Options o;
  o.alignment = alignment;
  o.font = rt::Usual(rt::Symbol(font));
  o.printable = rt::Usual(printable);
  o.totals = rt::Usual(totals);
  return o;
}

TBREPORTCOL::Options graph_column_options(long alignment, const char* font, const char* role) {
  TBREPORTCOL::Options o = column_options(alignment, font);
  if (role) o.graph_role = rt::Usual(rt::Symbol(role));
  return o;
}

}  // namespace quim::report
