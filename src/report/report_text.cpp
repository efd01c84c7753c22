// Columns, rows, totals and rules, and the text pages they are written on.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "report/report.h"
#include "report/drawn.h"
#include "util/dates.h"
#include "util/money.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::report {

using rt::Symbol;
using rt::Usual;

namespace {

const Symbol& S_DATA() { static const Symbol s("DATA"); return s; }
const Symbol& S_CAPTION() { static const Symbol s("CAPTION"); return s; }
const Symbol& S_FOOTER() { static const Symbol s("FOOTER"); return s; }

std::string trim(std::string_view s) {
  std::size_t a = 0, e = s.size();
  while (a < e && s[a] == ' ') ++a;
  while (e > a && s[e - 1] == ' ') --e;
  return std::string(s.substr(a, e - a));
}
std::string text_of(const Usual& u) {
  if (u.is_nil()) return {};
  if (u.is_string()) return u.str();
  return u.to_text();
}
std::string repeat(std::string_view s, long n) {
  std::string r;
  if (n <= 0) return r;
  r.reserve(s.size() * static_cast<std::size_t>(n));
  for (long i = 0; i < n; ++i) r += s;
  return r;
}
bool sym_is(const Usual& u, const char* name) { return u.is_symbol() && u.as_symbol().name() == name; }
std::string pad_left(std::string s, std::size_t w) {
  if (s.size() < w) s.insert(0, w - s.size(), ' ');
  return s;
}
std::string pad_right(std::string s, std::size_t w) {
  if (s.size() < w) s.append(w - s.size(), ' ');
  return s;
}

}  // namespace

PageChecksOff::PageChecksOff(TBWINREPORT& r) : r_(r) { r_.CHECKINGPAGESTOP(); }
PageChecksOff::~PageChecksOff() { r_.CHECKINGPAGESTART(); }

// --- Columns ---------------------------------------------------------------------

TBREPORTCOL& TBWINREPORT::column(long position) const {
  return static_cast<TBREPORTCOL&>(*COLUMNLIST->at(static_cast<std::size_t>(position - 1)).as_object());
}

rt::Ref<TBREPORTCOL> TBWINREPORT::ADDCOLUMN(Symbol name, const Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                            TBREPORTCOL::Options o, Symbol klass) {
  rt::Ref<TBREPORTCOL> c;
  const std::string_view k = klass.name();
  if (k.empty() || k == "TBREPORTCOL")
    c = rt::make_ref<TBREPORTCOL>();
  else if (k == "TBREPORTAMTCOL")
    c = rt::make_ref<TBREPORTAMTCOL>();
  else if (k == "TBREPORTACAMTCOL")
    c = rt::make_ref<TBREPORTACAMTCOL>();
  else if (const rt::ClassInfo* ci = rt::find_class(klass)) {
    rt::Ref<rt::Object> made = ci->create();
    c = rt::Ref<TBREPORTCOL>(dynamic_cast<TBREPORTCOL*>(made.get()));
  }
  if (!c) throw std::invalid_argument("ADDCOLUMN: " + std::string(k) + " is not a report column class");
  o.caption = caption;
  if (o.print_order.is_nil()) o.print_order = Usual(COLUMNLIST->COUNT());
  c->INIT(*this, name, std::move(spec), o);
  COLUMNLIST->ADD(Usual(rt::Ref<rt::Object>(c)));
  return c;
}

namespace {
rt::Ref<data::FIELDSPEC> amount_spec(const rt::Ref<data::FIELDSPEC>& spec, long rounded_by) {
  if (rounded_by == 2) return spec;
  return rt::make_ref<data::NUMERICFS>(spec->LENGTH(), rounded_by == 0 ? 0 : 2);
}
}  // namespace

rt::Ref<TBREPORTCOL> TBWINREPORT::ADDAMTCOLUMN(Symbol name, const Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                               TBREPORTCOL::Options o) {
  auto c = ADDCOLUMN(name, caption, amount_spec(spec, VALROUNDEDBY), std::move(o), Symbol("TBREPORTAMTCOL"));
  static_cast<TBREPORTAMTCOL&>(*c).VALROUNDEDBY = VALROUNDEDBY;
  return c;
}

rt::Ref<TBREPORTCOL> TBWINREPORT::ADDACAMTCOLUMN(Symbol name, const Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                                 TBREPORTCOL::Options o) {
  auto c = ADDCOLUMN(name, caption, amount_spec(spec, VALROUNDEDBY), std::move(o), Symbol("TBREPORTACAMTCOL"));
  static_cast<TBREPORTAMTCOL&>(*c).VALROUNDEDBY = VALROUNDEDBY;
  return c;
}

rt::Ref<TBREPORTCOL> TBWINREPORT::ADDBOXSIZECOL(const Usual& caption) {
  TBREPORTCOL::Options o;
  o.width = 4;
  o.alignment = 2;
  o.printable = false;
  o.totals = false;
  o.graph_role = Symbol("NO");
  o.extra_space = 0;
  o.draw_bar = false;
  BOXSIZECOL = ADDCOLUMN(Symbol("BOXSIZECOL"), caption, rt::make_ref<data::NUMERICFS>(4), o);
  return BOXSIZECOL;
}

rt::Ref<TBREPORTCOL> TBWINREPORT::ADDCARGOCOL(const Usual& caption, rt::Ref<data::FIELDSPEC> spec, const Usual& width,
                                              const Usual& alignment) {
  TBREPORTCOL::Options o;
  o.width = width;
  o.alignment = alignment;
  o.printable = false;
  o.totals = false;
  o.graph_role = Symbol("NO");
  o.extra_space = 0;
  o.draw_bar = false;
  CARGOCOL = ADDCOLUMN(Symbol("CARGOCOL"), caption, std::move(spec), o);
  return CARGOCOL;
}

TBREPORTCOL* TBWINREPORT::GETCOLUMN(const Usual& which) const {
  long p = 0;
  if (which.is_symbol()) {
    for (long i = 1; i <= COLUMNLIST->COUNT(); ++i)
      if (column(i).SYMNAME == which.as_symbol()) {
        p = i;
        break;
      }
  } else if (which.is_number()) {
    p = static_cast<long>(which.as_long());
  }
  if (p < 1 || p > COLUMNLIST->COUNT()) return nullptr;
  return &column(p);
}

bool TBWINREPORT::CLEARCOLUMNLIST() {
  COLUMNLIST->CLEAR();
  TBREPORTCOL::Options o;
  o.width = 5;
  o.alignment = 1;
  o.font = font_continue();
  o.printable = false;
  o.totals = false;
  o.graph_role = Symbol("NO");
  SPECIALROW = ADDCOLUMN(Symbol("SPECIALROW"), "Special Row", rt::make_ref<data::CHARACTERFS>(5), o);
  SPECIALROW->VALUE(Usual("D"));
  GRIDDATALIST->CLEAR();
  GRIDPROPERTYLIST->CLEAR();
  return true;
}

double TBWINREPORT::GETPRNWIDTH(long data_width, bool compressed, bool elite) const {
  double w = data_width;
  if (compressed) w = static_cast<double>(std::llround(w / 1.7));
  if (elite) w = w / 1.2;
  return w;
}

long TBWINREPORT::COLSPRNWIDTH() const {
  long sum = 0;
  for (long i = 2; i <= COLUMNLIST->COUNT(); ++i)
    if (column(i).LPRINTABLE) sum += column(i).NWIDTH;
  return sum;
}

long TBWINREPORT::COLSDATAWIDTH() const {
  long sum = 0;
  for (long i = 2; i <= COLUMNLIST->COUNT(); ++i)
    if (column(i).LPRINTABLE) sum += column(i).data_width() + column(i).EXTRADATAWIDTH();
  return sum;
}

long TBWINREPORT::COLSPRNWIDTHRESET() {
  for (long i = 2; i <= COLUMNLIST->COUNT(); ++i) column(i).SETPRNWIDTH();
  if (COLUMNLIST->COUNT() > 1) PAGEWIDTH = std::max(79L, COLSPRNWIDTH());
  return COLSPRNWIDTH();
}

TBREPORTCOL* TBWINREPORT::LASTPRINTABLECOL() const {
  for (long i = COLUMNLIST->COUNT(); i >= 2; --i)
    if (column(i).LPRINTABLE) return &column(i);
  return nullptr;
}

bool TBWINREPORT::RESETCAPTIONS() {
  const long n = COLUMNLIST->COUNT();
  if (n < 2) return true;
  const long lines = column(2).TOTCAP;
  // Texts, last column first: a nil line takes the text of the column after it.
  std::vector<std::string> next(static_cast<std::size_t>(lines));
  for (long i = n; i >= 1; --i) {
    TBREPORTCOL& c = column(i);
    c.REINITCAPTIONS();
    if (!c.LPRINTABLE) continue;
    for (long l = 1; l <= lines && l <= c.TOTCAP; ++l) {
      const Usual& v = c.CAPTION(l).VALUE;
      std::string t = !v.is_nil() ? trim(text_of(v)) : (i < n ? next[static_cast<std::size_t>(l - 1)] : std::string());
      next[static_cast<std::size_t>(l - 1)] = t;
      c.COLREMARK += " " + t;
    }
  }
  // Widths: a cell whose value is nil lends its room to the next printable column's.
  for (long l = 1; l <= lines; ++l) {
    long data_sum = 0, print_sum = 0;
    for (long i = 1; i <= n; ++i) {
      TBREPORTCOL& c = column(i);
      if (!c.LPRINTABLE || l > c.TOTCAP) continue;
      TBCAPTION& cap = c.CAPTION(l);
      data_sum += cap.DATAWIDTH + c.EXTRADATAWIDTH();
      print_sum += cap.PRNWIDTH;
      if (cap.VALUE.is_nil()) {
        cap.UPDATEWIDTH(0, 0);
      } else {
        cap.UPDATEWIDTH(data_sum - c.EXTRADATAWIDTH(), print_sum);
        data_sum = print_sum = 0;
      }
    }
  }
  return true;
}

std::pair<std::string, std::string> TBWINREPORT::UPDATECOLFONT(bool compressed, bool elite) const {
  std::string on, off;
  if (compressed) {
    on += FONT.COMPRESS;
    off += FONT.COMP_OFF;
  }
  if (elite) {
    on += FONT.ELITE;
    off += FONT.ELITE_OFF;
  }
  return {on, off};
}

bool TBWINREPORT::COLCOMPRESS(bool on) {
  LCOLCOMPRESS = on;
  std::tie(CCOLSFONTON, CCOLSFONTOFF) = UPDATECOLFONT(LCOLCOMPRESS, LCOLELITE);
  return on;
}

bool TBWINREPORT::COLELITE(bool on) {
  LCOLELITE = on;
  std::tie(CCOLSFONTON, CCOLSFONTOFF) = UPDATECOLFONT(LCOLCOMPRESS, LCOLELITE);
  return on;
}

Usual TBWINREPORT::AMTROUNDEDBY(const Usual& amount) const {
  if (amount.is_number() && VALROUNDEDBY < 0) return Usual(amount.as_double() / std::pow(10.0, -VALROUNDEDBY));
  return amount;
}

// --- Rows ------------------------------------------------------------------------

bool TBWINREPORT::QOUTCOLS(Symbol kind) {
  LLASTLINEISHZLINE = false;
  if (ONGRID() || ONEXPORT()) return GRIDQOUTCOLS(kind);
  if (DOSBASED) return DOSQOUTCOLS(kind);
  return WINQOUTCOLS(kind);
}

bool TBWINREPORT::QOUTROW(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                          const Usual& value, const Usual& bar) {
  Usual t = text, w = width, f = font;
  if (t.is_nil()) {
    t = Usual(" ");
    w = Usual(0);
  } else if (w.is_nil() || (w.is_number() && w.as_long() == 0)) {
    w = Usual(static_cast<long>(text_of(t).size()));
  }
  if (f.is_nil()) f = Usual(Symbol("FONTNORMAL"));
  return QOUT_(t, w, alignment, f, value, bar);
}

bool TBWINREPORT::QQOUTROW(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                           const Usual& value, const Usual& bar) {
  Usual t = text, w = width, f = font;
  if (t.is_nil()) {
    t = Usual(" ");
    w = Usual(0);
  } else if (w.is_nil() || (w.is_number() && w.as_long() == 0)) {
    w = Usual(static_cast<long>(text_of(t).size()));
  }
  if (f.is_nil()) f = Usual(Symbol("FONTNORMAL"));
  return QQOUT_(t, w, alignment, f, value, bar);
}

bool TBWINREPORT::EMPTYALLCOLS() {
  for (long i = 2; i <= COLUMNLIST->COUNT(); ++i) column(i).VALUE(Usual());
  return true;
}

bool TBWINREPORT::EMPTYALLFOOTER() {
  for (long i = 2; i <= COLUMNLIST->COUNT(); ++i) column(i).FOOTER = Usual();
  return true;
}

bool TBWINREPORT::COLVALUEBYEVAL(const Usual& block, bool add_to_totals) {
  for (long i = 1; i <= COLUMNLIST->COUNT(); ++i) {
    TBREPORTCOL& c = column(i);
    const Usual v = block.eval({Usual(rt::Ref<rt::Object>(&c))});
    const bool keep = c.LPRINTTOTAL;
    if (!add_to_totals) c.LPRINTTOTAL = false;
    c.VALUE(v);
    c.LPRINTTOTAL = keep;
  }
  return true;
}

bool TBWINREPORT::COLVALUEBYTOTAL(int level) {
  for (long i = 1; i <= COLUMNLIST->COUNT(); ++i) {
    TBREPORTCOL& c = column(i);
    if (!c.LPRINTTOTAL) continue;
    c.LPRINTTOTAL = false;
    c.VALUE(c.TOTAL(level));
    c.LPRINTTOTAL = true;
  }
  return true;
}

bool TBWINREPORT::COLVALUEAREZERO() const {
  for (long i = 1; i <= COLUMNLIST->COUNT(); ++i) {
    const TBREPORTCOL& c = column(i);
    if (!c.LPRINTABLE || !c.numeric()) continue;
    const Usual& v = c.VALUE();
    if (!v.is_nil() && !(v.is_number() && v.as_double() == 0)) return false;
  }
  return true;
}

bool TBWINREPORT::COLTOTALCHANGED(int level) const {
  for (long i = 1; i <= COLUMNLIST->COUNT(); ++i)
    if (column(i).LPRINTTOTAL && column(i).TOTALCHANGED(level)) return true;
  return false;
}

bool TBWINREPORT::COLTOTALAREZERO(int level) const {
  for (long i = 1; i <= COLUMNLIST->COUNT(); ++i)
    if (column(i).LPRINTTOTAL && !column(i).TOTALISZERO(level)) return false;
  return true;
}

bool TBWINREPORT::PRINTTOTALS_UPDATE(int level, bool with_lines, bool reset) {
  for (long i = 1; i <= COLUMNLIST->COUNT(); ++i) {
    TBREPORTCOL& c = column(i);
    if (c.LPRINTTOTAL) {
      c.LPRINTTOTAL = false;
      c.VALUE(c.TOTAL(level));
      if (reset) c.REINITTOTALS(level);
      c.LPRINTTOTAL = true;
    } else if (with_lines) {
      c.VALUE(Usual());
      if (!c.FOOTER.is_nil() && !c.FOOTER.empty()) {
        const std::string f = text_of(c.FOOTER);
        c.TEXTVALUE(c.ALIGNMENT == 1 || c.ALIGNMENT == 2 ? pad_right(f, static_cast<std::size_t>(c.data_width())) : f);
      } else {
        c.TEXTVALUE("");
      }
    }
  }
  return true;
}

bool TBWINREPORT::PRINTTOTALS(int level, bool with_lines, const Usual& rule_before, const Usual& rule_after,
                              bool reset, const Usual& bar_before, const Usual& bar_after) {
  const bool grid = ONGRID() || ONEXPORT();
  const Usual bb = bar_before.is_nil() ? Usual(Symbol("PLUSBAR")) : bar_before;
  const Usual ba = bar_after.is_nil() ? Usual(Symbol("PLUSBAR")) : bar_after;
  std::optional<PageChecksOff> one_page;
  if (with_lines) {
    one_page.emplace(*this);
    if (!grid) QOUTCOLHZLINE(rule_before.is_nil() ? Usual(Symbol("FULLLINE")) : rule_before, bb);
  }
  PRINTTOTALS_UPDATE(level, with_lines, reset);
  if (with_lines) {
    QOUTCOLS(S_DATA());
    if (!grid) QOUTCOLHZLINE(rule_after.is_nil() ? Usual(Symbol("FULLLINE")) : rule_after, ba);
  }
  return true;
}

bool TBWINREPORT::QOUTCOLHZLINE(const Usual& style_arg, const Usual& bar_kind) {
  const Usual style = style_arg.is_nil() ? Usual(Symbol("FULLLINE")) : style_arg;
  if (sym_is(style, "NONE") || LLASTLINEISHZLINE) return true;
  if (sym_is(style, "FULLLINE") || sym_is(style, "FULLLINEDOTTED")) {
    QOUTHZLINE(Usual(PAGEWIDTH), Usual(sym_is(style, "FULLLINEDOTTED")), {}, {}, Usual(COLBARPOINTS()), bar_kind);
    return false;
  }
  const bool grid = ONGRID() || ONEXPORT();
  const char mark = sym_is(style, "DOUBLE") && !grid ? '=' : '-';
  for (long i = 1; i <= COLUMNLIST->COUNT(); ++i) {
    TBREPORTCOL& c = column(i);
    c.VALUE(Usual());
    c.TEXTVALUE(c.LPRINTTOTAL ? std::string(static_cast<std::size_t>(c.data_width()), mark) : std::string());
  }
  QOUTCOLS(S_DATA());
  return false;
}

bool TBWINREPORT::QOUTHZLINE(const Usual& width, const Usual& dotted, const Usual& pen, const Usual& first,
                             const Usual& bar_points, const Usual& bar_kind) {
  if (LLASTLINEISHZLINE) return true;
  LLASTLINEISHZLINE = true;
  const bool closing = sym_is(bar_kind, "INVTBAR");
  std::optional<PageChecksOff> with_lines_above;  // a closing rule stays with the lines above it
  if (closing) with_lines_above.emplace(*this);
  rt::Array points = bar_points.is_array() ? bar_points.as_array() : COLBARPOINTS();
  if (!points.empty() && !points[1].is_array()) {
    rt::Array pairs;
    for (const Usual& p : points.items()) {
      const long v = static_cast<long>(p.as_long()) - 1;
      pairs.add(Usual(rt::Array{Usual(v), Usual(v)}));
    }
    points = pairs;
  }
  if (!(ONGRID() || ONEXPORT())) {
    if (DOSBASED) {
      const bool dot = dotted.is_logic() && dotted.as_logic();
      DOSQOUT(UNDERLINE_(width, dot ? Usual("-") : Usual(BARS.HZBAR), {}, {}, Usual(points), bar_kind));
    } else {
      WINQOUTHZLINE(width, dotted, pen, first, points, bar_kind);
    }
  }
  return true;
}

std::string TBWINREPORT::UNDERLINE_(const Usual& width_arg, const Usual& character, const Usual& before,
                                    const Usual& after, const Usual& bar_points, const Usual& bar_kind) const {
  const long width = width_arg.is_number() ? static_cast<long>(width_arg.as_long()) : PAGEWIDTH;
  const std::string ch = character.is_string() ? character.str() : BARS.HZBAR;
  const std::string on = before.is_string() ? before.str() : FONT.DS;
  const std::string off = after.is_string() ? after.str() : FONT.DS_OFF;
  const bool no_points = !bar_points.is_array() || bar_points.as_array().empty();
  if (no_points) {
    if (ONSCREEN()) return repeat(ch, width);
    return on + repeat(ch, width) + off;
  }
  std::string sep;
  if (sym_is(bar_kind, "PLUSBAR"))
    sep = BARS.PLUSBAR;
  else if (sym_is(bar_kind, "BAR"))
    sep = BARS.BAR;
  else if (sym_is(bar_kind, "TBAR"))
    sep = BARS.TBAR;
  else
    sep = BARS.INVTBAR;
  std::string text = CCOLSFONTON;
  double used = 0;
  for (const Usual& pair : bar_points.as_array().items()) {
    const rt::Array p = pair.as_array();
    const long n = static_cast<long>(p[1].as_long());
    double w = p[2].as_double();
    std::string c_on, c_off;
    bool matched = false;
    if (CCOLSFONTON.empty()) {
      const double chars = static_cast<double>(n + 1);
      if (std::fabs(chars - w * 1.2) <= money::kTolerance) {
        c_on = FONT.ELITE;
        c_off = FONT.ELITE_OFF;
        matched = true;
      } else if (std::fabs(chars - w * 1.7) <= money::kTolerance) {
        c_on = FONT.COMPRESS;
        c_off = FONT.COMP_OFF;
        matched = true;
      } else if (std::fabs(chars - w * 1.7 * 1.2) <= money::kTolerance) {
        c_on = FONT.COMPRESS + FONT.ELITE;
        c_off = FONT.COMP_OFF + FONT.ELITE_OFF;
        matched = true;
      }
    }
    if (!matched) w = static_cast<double>(n + 1);
    text += c_on + repeat(BARS.HZBAR, n) + sep + c_off;
    used += w;
  }
  const double page = PAGEWIDTH * (LCOLCOMPRESS ? 1.7 : 1.0) * (LCOLELITE ? 1.2 : 1.0);
  text += repeat(BARS.HZBAR, static_cast<long>(std::floor(std::max(page, used) - used)));
  text += CCOLSFONTOFF;
  return text;
}

rt::Array TBWINREPORT::COLBARPOINTS(const Usual& line_arg) const {
  rt::Array out;
  const long n = COLUMNLIST->COUNT();
  if (n < 2) return out;
  const long line = line_arg.is_number() ? static_cast<long>(line_arg.as_long()) : column(2).TOTCAP;
  long data = 0, print = 0;
  for (long i = 1; i <= n; ++i) {
    const TBREPORTCOL& c = column(i);
    if (!c.LPRINTABLE || line < 1 || line > c.TOTCAP) continue;
    const TBCAPTION& cap = c.CAPTION(line);
    if (cap.PRNWIDTH <= 0) continue;
    data += cap.DATAWIDTH + c.EXTRADATAWIDTH();
    long new_print = print + cap.PRNWIDTH;
    if (!cap.VALUE.is_nil() && c.LDRAWBAR) {
      out.add(Usual(rt::Array{Usual(data - c.EXTRADATAWIDTH()), Usual(new_print)}));
      data = 0;
      new_print = 0;
    }
    print = new_print;
  }
  return out;
}

// --- Line primitives ------------------------------------------------------------

bool TBWINREPORT::QOUT_(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                        const Usual& value, const Usual& bar) {
  LLASTLINEISHZLINE = false;
  if (ONGRID() || ONEXPORT()) return GRIDQOUT(text, width, alignment, font, value, bar);
  if (DOSBASED) {
    DOSQOUT(text_of(text));
    if (!bar.is_nil()) DOSQQOUT(text_of(bar));
    return true;
  }
  return WINQOUT(text, width, alignment, font, value, bar);
}

bool TBWINREPORT::QQOUT_(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                         const Usual& value, const Usual& bar) {
  if (ONGRID() || ONEXPORT()) return GRIDQQOUT(text, width, alignment, font, value, bar);
  if (DOSBASED) {
    DOSQQOUT(text_of(text));
    if (!bar.is_nil()) DOSQQOUT(text_of(bar));
    return true;
  }
  return WINQQOUT(text, width, alignment, font, value, bar);
}

bool TBWINREPORT::DOSQOUT(std::string_view text) {
  if (NCHECKPAGESKIP == 0) CHECKPAGE();
  if (LSETPRINTON) {
    std::string line = "\r\n";
    if (LEFTMARGIN > 0) line.append(static_cast<std::size_t>(LEFTMARGIN), ' ');
    line += text;
    write_bytes(line);
  }
  ++LINECOUNT;
  let_events_through();
  return true;
}

bool TBWINREPORT::DOSQQOUT(std::string_view text) {
  if (LSETPRINTON && !text.empty()) write_bytes(text);
  return true;
}

bool TBWINREPORT::DOSQOUTCOLS(Symbol kind) {
  const long n = COLUMNLIST->COUNT();
  if (kind == S_CAPTION()) {
    if (n < 2) return true;
    const long lines = column(2).TOTCAP;
    for (long l = 1; l <= lines; ++l) {
      std::string row = CCOLSFONTON;
      for (long i = 1; i <= n; ++i) {
        const TBREPORTCOL& c = column(i);
        if (!c.LPRINTABLE || l > c.TOTCAP) continue;
        const TBCAPTION& cap = c.CAPTION(l);
        if (cap.PRNWIDTH <= 0) continue;
        row += c.CCOLFONTON;
        if (cap.UL) row += FONT.UL;
        row += TBREPORTCOL::TRANSFORMCAPTION(trim(text_of(cap.VALUE)), cap.DATAWIDTH, cap.ALIGNMENT);
        row += c.EXTRASPACE;
        if (cap.UL) row += FONT.UL_OFF;
        row += c.BARCHR(true);
        row += c.CCOLFONTOFF;
      }
      DOSQOUT(row);
      DOSQQOUT(CCOLSFONTOFF);
    }
    return true;
  }
  std::string row = CCOLSFONTON;
  const bool footer = kind == S_FOOTER();
  for (long i = 1; i <= n; ++i) {
    const TBREPORTCOL& c = column(i);
    if (!c.LPRINTABLE) continue;
    row += c.CCOLFONTON;
    row += footer ? c.TRANSFORMVALUE(text_of(c.FOOTER)) : c.TEXTVALUE();
    row += c.EXTRASPACE;
    if (c.LDRAWBAR) row += c.COLBARCHR;
    row += c.CCOLFONTOFF;
  }
  DOSQOUT(row);
  DOSQQOUT(CCOLSFONTOFF);
  return true;
}

bool TBWINREPORT::SKIPLINES(long lines) {
  PageChecksOff one_page(*this);
  for (long i = 0; i < lines; ++i) QOUT_({}, {}, {}, Usual(Symbol("FONTNORMAL")));
  return true;
}

bool TBWINREPORT::QOUTVSPACE(long lines, long) { return SKIPLINES(lines); }

bool TBWINREPORT::QOUTEMPTYLINE() {
  EMPTYALLCOLS();
  return QOUTCOLS(S_DATA());
}

bool TBWINREPORT::PRINTLASTLINE() { return true; }

// --- Pages ----------------------------------------------------------------------

bool TBWINREPORT::CHECKOUTOFPAGE() const {
  if (drawn_ && drawn_->active && !DOSBASED && !ONGRID() && !ONEXPORT()) {
    // Drawn pages: the same reserve in device units against the space left.
    const long lh = LINEHEIGHT();
    const long margin = PAGEPGMARGIN != 0 ? PAGEPGMARGIN : PGMARGIN;
    const long reserve = std::min(FOOTLINEHEIGHT(), PAGELENGTH - PGMARGIN + lh) + margin * lh;
    return drawn_->RSPACELEFT - drawn_->RFOOTERMARGIN - reserve <= 0;
  }
  const long line_height = 1;
  const long footer = static_cast<long>(FOOTLINE.size());
  const long margin = PAGEPGMARGIN != 0 ? PAGEPGMARGIN : PGMARGIN;
  const long reserve = std::min(footer, PAGELENGTH - PGMARGIN + line_height) + margin * line_height;
  return PAGELENGTH - reserve - LINECOUNT <= 0;
}

bool TBWINREPORT::CHECKPAGE() {
  if (ONEXPORT()) return true;
  if (NCHECKPAGESKIP > 0) return true;
  if (!CHECKOUTOFPAGE()) return true;
  const bool last_was_rule = LLASTLINEISHZLINE;
  {
    PageChecksOff page_change(*this);
    PRINTFOOTLINE_(true);
    SKIPPAGE();
    if (PAGECOUNT == STARTPAGE)
      SETPRINTON();
    else if (PAGECOUNT > ENDPAGE)
      SETPRINTOFF();
    PRINTHEADING();
  }
  LLASTLINEISHZLINE = last_was_rule;
  return false;
}

bool TBWINREPORT::CHECKINGPAGESTOP() {
  ++NCHECKPAGESKIP;
  return true;
}

bool TBWINREPORT::CHECKINGPAGESTART() {
  // A start without its stop leaves the counter at 0: it never wraps.
  if (NCHECKPAGESKIP > 0) --NCHECKPAGESKIP;
  return NCHECKPAGESKIP == 0;
}

bool TBWINREPORT::PAGEBREAK() {
  PRINTFOOTLINE_(false);
  SKIPPAGE();
  if (PAGECOUNT == STARTPAGE)
    SETPRINTON();
  else if (PAGECOUNT > ENDPAGE)
    SETPRINTOFF();
  return true;
}

bool TBWINREPORT::SKIPPAGE() {
  std::optional<PageChecksOff> page_end(std::in_place, *this);
  const bool short_page = LINECOUNT >= 1 && LINECOUNT <= PAGELENGTH - 1;
  if (short_page && VALROUNDEDBY < 0) {
    std::string note = "VALUES ARE IN ";
    if (VALROUNDEDBY == -3) note += "THOUSANDS";
    if (VALROUNDEDBY == -5) note += "LAKHS";
    if (VALROUNDEDBY == -7) note += "CRORES";
    QOUT_(Usual(note), Usual(PAGEWIDTH), Usual(1), Usual(Symbol("FONTNORMAL")));
  }
  if (DOSBASED || ONGRID() || ONEXPORT()) {
    if (LINECOUNT >= 1 && LINECOUNT <= PAGELENGTH - 1) {
      if (PAGESKIP)
        QOUT_(Usual(std::string(1, '\f')));
      else
        while (LINECOUNT < PAGELENGTH) QOUT_();
    }
    if ((ONGRID() || ONEXPORT()) && GRIDDATALIST->COUNT() > 0) {
      Usual last = GRIDDATALIST->LASTITEM();
      if (last.is_array() && !last.as_array().empty()) {
        rt::Array row = last.as_array();
        std::string first = text_of(row[1]).substr(0, 3);
        first.resize(3, ' ');
        row[1] = Usual(first + "P");
      }
    }
  }
  if (drawn_ && drawn_->active && !DOSBASED && !ONGRID() && !ONEXPORT()) {
    end_drawn_line();
    drawn_->ADDPAGE();
    drawn_->RSPACELEFT = drawn_->RPAGEHEIGHT - 1;
  }
  if (device_ && page_has_bytes_) {
    device_->page_end();
    page_has_bytes_ = false;
  }
  page_end.reset();
  LINECOUNT = 0;
  ++PAGECOUNT;
  char msg[64];
  std::snprintf(msg, sizeof msg, "Generating [ Page No. %ld ]", std::min(PAGECOUNT, 99999L));
  STATUSMESSAGE(msg);
  return true;
}

bool TBWINREPORT::PRINTHEADING(const Usual& company) {
  PageChecksOff one_page(*this);
  if (FIRSTPAGE && FOOTLINE.empty()) FOOTLINE = rt::Array{Usual(UNDERLINE_())};
  PRINTCOMPANY(company);
  PRINTTEXTFILE(HEADERFILE);
  PRINTREPONAME();
  PRINTHEADLINE_();
  return true;
}

bool TBWINREPORT::PRINTCOMPANY(const Usual& company_arg) {
  const bool company = company_arg.is_logic() ? company_arg.as_logic() : LPRINTCOMP;
  auto first_page = [&] {
    if (FIRSTPAGE) {
      LPRINTCOMP = FIRSTPAGE = false;
      ++LINECOUNT;
    }
  };
  if (PRINTCOMP) {
    if (!company) return true;
    first_page();
    const bool full = ONSCREEN() || !DOSBASED;
    const long w = full ? PAGEWIDTH : PAGEWIDTH / 2;
    QOUT_(Usual(FONT.DS_EXP + util::NPADC(Usual(trim(COMPANY)), static_cast<int>(w)) + FONT.DS_EXP_OFF),
          Usual(PAGEWIDTH), Usual(3), Usual(Symbol("FONTLARGE")));
    QOUT_(Usual(FONT.DS + util::NPADC(Usual(trim(COADDRESS)), static_cast<int>(PAGEWIDTH)) + FONT.DS_OFF),
          Usual(PAGEWIDTH), Usual(3), Usual(Symbol("FONTNORMAL")));
    QOUT_();
  } else {
    first_page();
    QOUT_();
    QOUT_();
    ++LINECOUNT;
  }
  return true;
}

bool TBWINREPORT::PRINTREPONAME() {
  if (REPONAME.empty()) return true;
  const std::string opt = trim(OPTREPONAME);
  const std::string title = !opt.empty() ? opt : trim(REPONAME);
  const long side = std::max(PRINTPAGE ? 12L : 0L, PRINTDATE ? 11L : 0L);
  long middle = PAGEWIDTH - 2 * side;
  long gap = 0;
  bool compressed = false;
  if (DOSBASED || ONGRID() || ONEXPORT()) {
    const Usual pc = data::global_setting(Symbol("PRINTERCOL"));
    const long printer_col = pc.is_number() ? static_cast<long>(pc.as_long()) : 80;
    const long usable = printer_col <= 80 ? 80 : std::max(PAGEWIDTH, 85L);
    const long space = usable - 2 * side;
    const long len = static_cast<long>(title.size());
    if (len > space) {
      compressed = true;
      gap = std::max(0L, middle - 1 - static_cast<long>(len / 1.7)) / 2;
      middle = static_cast<long>(std::llround(middle / 1.7));
    } else {
      gap = std::max(0L, middle - len) / 2;
      middle -= 2 * gap;
    }
  }
  std::string page_field;
  if (PRINTPAGE) {
    char n[32];
    std::snprintf(n, sizeof n, "%-4ld", PAGECOUNT);
    page_field = std::string("Page No.") + n;
  }
  QOUT_(Usual(pad_right(page_field, static_cast<std::size_t>(side))), Usual(side), Usual(1),
        Usual(Symbol("FONTNORMAL")));
  QQOUT_(Usual(std::string(static_cast<std::size_t>(gap), ' ')));
  if (compressed)
    QQOUT_(Usual(FONT.COMPRESS + FONT.DS_EMPH_UL + title + FONT.D_E_U_OFF + FONT.COMP_OFF), Usual(middle), Usual(3),
           Usual(Symbol("FONTSMALLUL")));
  else
    QQOUT_(Usual(FONT.DS_EMPH_UL + title + FONT.D_E_U_OFF), Usual(middle), Usual(3), Usual(Symbol("FONTNORMALUL")));
  QQOUT_(Usual(std::string(static_cast<std::size_t>(gap), ' ')));
  if (PRINTDATE)
    QQOUT_(Usual(pad_left(util::DTWORDS(CURRENTDATE), static_cast<std::size_t>(side))), Usual(side), Usual(2),
           Usual(Symbol("FONTNORMAL")));
  if (!(ONSCREEN() && DOSBASED)) QOUT_();
  if (LPRINTLINE) QOUTHZLINE();
  return true;
}

std::string TBWINREPORT::expand_file_line(std::string_view line) const {
  // The report variables a header or footer file may name; nothing else is
  // looked up, and no text of the file is ever evaluated.
  auto value_of = [&](const std::string& name) -> std::optional<std::string> {
    if (name == "COMPANY") return trim(COMPANY);
    if (name == "COADDRESS") return trim(COADDRESS);
    if (name == "REPONAME") return trim(REPONAME);
    if (name == "CURRENTDATE") return util::DTWORDS(CURRENTDATE);
    if (name == "DATEFROM") return util::DTWORDS(DATEFROM);
    if (name == "DATEUPTO") return util::DTWORDS(DATEUPTO);
    if (name == "PAGECOUNT" || name == "PAGENO") return std::to_string(PAGECOUNT);
    return std::nullopt;
  };
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '&') {
      std::size_t e = i + 1;
      while (e < line.size() && (std::isalnum(static_cast<unsigned char>(line[e])) || line[e] == '_')) ++e;
      std::string name(line.substr(i + 1, e - i - 1));
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (auto v = value_of(name)) {
        out += *v;
        i = e;
        if (i < line.size() && line[i] == '.') ++i;  // "&NAME." ends a reference
        continue;
      }
    }
    out += line[i++];
  }
  return out;
}

bool TBWINREPORT::PRINTTEXTFILE(std::string_view file) {
  if (trim(file).empty()) return true;
  std::ifstream in(util::DEFAULTDIR(trim(file)), std::ios::binary);
  if (!in) return true;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (text.empty()) return true;
  // Lines of at most PAGEWIDTH characters, broken at blanks where one is near.
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t e = text.find_first_of("\r\n", at);
    std::string para = text.substr(at, e == std::string::npos ? std::string::npos : e - at);
    at = e == std::string::npos ? text.size() : e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
    const std::size_t w = static_cast<std::size_t>(std::max(1L, PAGEWIDTH));
    do {
      if (para.size() <= w) {
        lines.push_back(para);
        break;
      }
      std::size_t cut = para.rfind(' ', w);
      if (cut == std::string::npos || cut == 0) cut = w;
      lines.push_back(para.substr(0, cut));
      para.erase(0, cut);
      if (!para.empty() && para[0] == ' ') para.erase(0, 1);
    } while (!para.empty());
  }
  for (const std::string& l : lines) {
    const std::string x = expand_file_line(l);
    QOUT_(Usual(x), Usual(static_cast<long>(x.size())), Usual(1), Usual(Symbol("FONTNORMAL")));
  }
  return true;
}

bool TBWINREPORT::PRINTHEADLINE_() {
  PageChecksOff one_page(*this);
  if (LDOSBASEDONLY) {
    for (const Usual& e : HEADLINE.items()) QOUT_(Usual(text_of(e)));
  } else {
    PRINTHEADLINE();
  }
  return true;
}

namespace {
rt::Array padded_block(const Usual& b) {
  rt::Array a = b.as_array().copy();
  while (a.size() < 5) a.add(Usual());
  return a;
}
}  // namespace

void TBWINREPORT::write_element(const Usual& e) {
  if (e.is_string()) {
    QOUT_(e, Usual(PAGEWIDTH), Usual(1), Usual(Symbol("FONTNORMAL")));
  } else if (e.is_array() && !e.as_array().empty() && !e.as_array()[1].is_array()) {
    const rt::Array b = padded_block(e);
    QOUT_(b[1], b[2], b[3], b[4], b[1]);
  } else if (e.is_array()) {
    QOUT_();
    for (const Usual& blk : e.as_array().items()) {
      const rt::Array b = padded_block(blk);
      QQOUT_(b[1], b[2], b[3], b[4], b[1]);
    }
  }
}

bool TBWINREPORT::PRINTHEADLINE() {
  for (const Usual& e : HEADLINE.items()) write_element(e);
  if (COLUMNLIST->COUNT() > 1) {
    const bool grid = ONGRID() || ONEXPORT();
    if (!grid) QOUTHZLINE(Usual(PAGEWIDTH), {}, {}, {}, Usual(COLBARPOINTS(Usual(1))), Usual(Symbol("TBAR")));
    QOUTCOLS(S_CAPTION());
    if (!grid) QOUTHZLINE(Usual(PAGEWIDTH), {}, {}, {}, Usual(COLBARPOINTS()), Usual(Symbol("PLUSBAR")));
  }
  return true;
}

bool TBWINREPORT::PRINTGROUPHEADING(bool head_lines, bool full_heading) {
  if (LINECOUNT != 0 && !CHECKPAGE()) head_lines = full_heading = false;
  if (full_heading || FIRSTPAGE) {
    PRINTHEADING();
    head_lines = false;
  }
  if (head_lines) PRINTHEADLINE_();
  return true;
}

bool TBWINREPORT::PRINTFOOTLINE_(bool continued) {
  PageChecksOff one_page(*this);
  if (LDOSBASEDONLY) {
    for (const Usual& e : FOOTLINE.items()) QOUT_(Usual(text_of(e)));
  } else {
    PRINTFOOTLINE();
  }
  if (!CONTINUED) QOUT_(Usual("*****"));
  if (continued && !FOOTLINE.empty()) {
    std::string t = "...Continued";
    if (PRINTPAGE) t += " Page " + std::to_string(PAGECOUNT + 1);
    QOUT_(Usual(pad_left(t, static_cast<std::size_t>(std::max(0L, PAGEWIDTH - 3)))), Usual(PAGEWIDTH - 3), Usual(2),
          Usual(Symbol("FONTNORMAL")));
  }
  return true;
}

bool TBWINREPORT::PRINTFOOTLINE() {
  return QOUTHZLINE(Usual(PAGEWIDTH), {}, {}, {}, Usual(COLBARPOINTS()), Usual(Symbol("INVTBAR")));
}

bool TBWINREPORT::PRINTREPORTFOOTER() {
  for (const Usual& e : REPORTFOOTER.items()) write_element(e);
  return true;
}

}  // namespace quim::report
