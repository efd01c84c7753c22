// The grid path of a report: every text line, column row, caption row,
// footer row and rule becomes a row of the report's two parallel lists, the
// data rows the grid shows (a row code, then one text per column) and the
// property rows behind them (the raw values, or the text pieces of a line).
#include "report/report.h"
#include "util/messages.h"

namespace quim::report {

using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const Usual& v) {
  if (v.is_string()) return v.str();
  if (v.is_number()) return rt::str_number(v);
  if (v.is_nil()) return {};
  if (v.is_logic()) return v.as_logic() ? ".T." : ".F.";
  if (v.is_date()) return v.as_date().dtoc();
  if (v.is_symbol()) return v.as_symbol().name();
  return {};
}

bool empty_usual(const Usual& v) {
  if (v.is_nil()) return true;
  if (v.is_number()) return v.as_double() == 0;
  if (v.is_string()) return v.str().find_first_not_of(" \t\r\n") == std::string::npos;
  if (v.is_symbol()) return v.as_symbol().empty();
  return false;
}

}  // namespace

namespace {
// The six arguments of a text line after their defaults.
rt::Array grid_piece(const TBWINREPORT& r, const Usual& text, const Usual& width, const Usual& alignment,
                     const Usual& font, const Usual& value, const Usual& bar) {
  const Usual t = text.is_nil() ? Usual("") : text;
  const Usual w = empty_usual(width) ? Usual(r.GETPRNWIDTH(static_cast<long>(text_of(t).size()), r.COLCOMPRESS(),
                                                          r.COLELITE()))
                                     : width;
  const Usual a = empty_usual(alignment) ? Usual(1L) : alignment;
  const Usual f = empty_usual(font) ? Usual(Symbol("FONTCONTINUE")) : font;
  const Usual v = value.is_nil() ? t : value;
  return rt::Array{t, w, a, f, v, bar};
}
}  // namespace

bool TBWINREPORT::GRIDQOUT(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                           const Usual& value, const Usual& bar) {
  if (NCHECKPAGESKIP == 0) CHECKPAGE();
  if (LSETPRINTON) {
    const rt::Array piece = grid_piece(*this, text, width, alignment, font, value, bar);
    const long a = piece[3].is_number() ? static_cast<long>(piece[3].as_long()) : 1;
    rt::Array data{Usual(std::string("R") + (a == 2 ? "R" : a == 3 ? "C" : "L"))};
    for (long i = 2; i <= COLUMNLIST->COUNT(); ++i) data.add(Usual(""));
    GRIDDATALIST->ADD(Usual(data));
    GRIDPROPERTYLIST->ADD(Usual(rt::Array{Usual(piece)}));
  }
  ++LINECOUNT;
  return true;
}

bool TBWINREPORT::GRIDQQOUT(const Usual& text, const Usual& width, const Usual& alignment, const Usual& font,
                            const Usual& value, const Usual& bar) {
  if (!LSETPRINTON) return true;
  const rt::Array piece = grid_piece(*this, text, width, alignment, font, value, bar);
  const Usual last = GRIDPROPERTYLIST->COUNT() > 0 ? GRIDPROPERTYLIST->LASTITEM() : Usual();
  if (!last.is_array() || last.as_array().empty()) {
    util::info_box("To Programmer", "_QQoutGridRow is called after adding different row (not added by _QoutGridRow)");
    return true;
  }
  rt::Array row = last.as_array();
  row.add(Usual(piece));
  return true;
}

bool TBWINREPORT::GRIDQOUTCOLS(Symbol kind) {
  if (NCHECKPAGESKIP == 0) CHECKPAGE();
  if (LSETPRINTON) {
    const long n = COLUMNLIST->COUNT();
    if (kind == Symbol("DATA")) {
      rt::Array data{Usual("D")}, props{Usual("D")};
      for (long i = 2; i <= n; ++i) {
        data.add(Usual(column(i).TEXTVALUE()));
        props.add(column(i).VALUE());
      }
      GRIDDATALIST->ADD(Usual(data));
      GRIDPROPERTYLIST->ADD(Usual(props));
    } else if (kind == Symbol("CAPTION")) {
      const long lines = n >= 2 ? column(2).TOTCAP : 0;
      for (long l = 1; l <= lines; ++l) {
        rt::Array data{Usual("C")}, props{Usual("C")};
        for (long i = 2; i <= n; ++i) {
          const TBREPORTCOL& c = column(i);
          const Usual v = l <= c.TOTCAP ? c.CAPTION(l).VALUE : Usual();
          data.add(v);
          props.add(v);
        }
        GRIDDATALIST->ADD(Usual(data));
        GRIDPROPERTYLIST->ADD(Usual(props));
      }
    } else if (kind == Symbol("FOOTER")) {
      rt::Array data{Usual("F")}, props{Usual("F")};
      for (long i = 2; i <= n; ++i) {
        data.add(Usual(text_of(column(i).FOOTER)));
        props.add(Usual(text_of(column(i).FOOTER)));
      }
      GRIDDATALIST->ADD(Usual(data));
      GRIDPROPERTYLIST->ADD(Usual(props));
    }
  }
  ++LINECOUNT;
  return true;
}

bool TBWINREPORT::GRIDQOUTHZLINE(const Usual& width_arg, const Usual& dotted_arg, const Usual& a3, const Usual& a4,
                                 const Usual& a5, const Usual& a6) {
  if (NCHECKPAGESKIP == 0) CHECKPAGE();
  if (LSETPRINTON) {
    const Usual dotted = dotted_arg.is_logic() ? dotted_arg : Usual(false);
    const Usual width = width_arg.is_number() ? width_arg : Usual(PAGEWIDTH);
    const std::string once = UNDERLINE_(width, dotted.as_logic() ? Usual("-") : Usual(BARS.HZBAR));
    std::string rule;
    for (int i = 0, times = PAGEWIDTH < 80 ? 3 : 7; i < times; ++i) rule += once;
    rt::Array data{Usual("RLH")};
    for (long i = 2; i <= COLUMNLIST->COUNT(); ++i) data.add(Usual(rule));
    GRIDDATALIST->ADD(Usual(data));
    GRIDPROPERTYLIST->ADD(Usual(rt::Array{Usual(rt::Array{width, dotted, a3, a4, a5, a6})}));
  }
  ++LINECOUNT;
  return true;
}

}  // namespace quim::report
