#include "report/gridprint.h"

#include "report/column.h"
#include "report/gridexport.h"
#include "report/gridwindow.h"
#include "report/redirect.h"
#include "report/report.h"
#include "report/tbarray.h"

namespace quim::report {

using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const Usual& element(const rt::Array& a, std::size_t one_based) {
  static const Usual nil;
  return one_based >= 1 && one_based <= a.size() ? a[one_based] : nil;
}

long number_or(const Usual& v, long otherwise) { return v.is_number() ? static_cast<long>(v.as_long()) : otherwise; }

}  // namespace

long scaled_width(long width, long to_line, long from_line) {
  if (from_line <= 0) return width;
  return width * to_line / from_line;
}

std::string redirect_grid_data(GRIDWINDOW& w, long print_option, bool text_mode, const std::string& file) {
  TBWINREPORT* grid_report = w.report();
  if (!grid_report) return {};
  gui::Window* shell = &w;
  while (shell->owner()) shell = shell->owner().get();
  auto red = rt::make_ref<TBREPORTREDIRECTION>();
  Ref<gui::Window> keep(&w);
  red->INIT(shell == &w ? nullptr : shell, true, true, print_option == kPrinter);
  red->REPONAME = grid_report->REPONAME;
  red->EXPOSE_REDIRECTED(Usual(grid_report->REPONAME), Ref<rt::Object>(&w), "GridReportPrinting", print_option,
                         text_mode, false, file);
  if (red->last_run().failed) return {};
  return red->OUTPUTFILE;
}

bool print_grid_rows(GRIDWINDOW& w, TBWINREPORT& printing) {
  TBWINREPORT* r = w.report();
  if (!r || !w.grid()) return true;
  // Drawn pages break when a sheet is full; text output runs on without
  // page checks, breaking only where the grid's rows say so.
  if (!printing.DOSBASED) printing.CHECKINGPAGESTART();
  ColumnOrderGuard order(w);
  // The printing report prints the grid report's own columns, in the
  // grid's order.
  auto columns = rt::make_ref<TBARRAY>();
  for (long i = 1; i <= r->COLUMNLIST->COUNT(); ++i) columns->ADD(r->COLUMNLIST->GET(i));
  printing.COLUMNLIST = columns;
  printing.REPONAME = r->REPONAME;
  printing.COLCOMPRESS(r->COLCOMPRESS());
  printing.COLELITE(r->COLELITE());
  printing.COLSPRNWIDTHRESET();

  const long to_line = printing.PAGEWIDTH, from_line = r->PAGEWIDTH;
  const rt::Array rows = r->GRIDDATALIST->LIST();
  const rt::Array props = r->GRIDPROPERTYLIST->LIST();
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    const rt::Array cells = rows[i].is_array() ? rows[i].as_array() : rt::Array();
    std::string code = element(cells, 1).is_string() ? element(cells, 1).str() : std::string();
    if (code.size() < 4) code.resize(4, ' ');
    const rt::Array pieces = element(props, i).is_array() ? element(props, i).as_array() : rt::Array();
    if (code[0] == 'R') {
      if (code[2] == 'H') {
        const Usual& first = element(pieces, 1);
        const rt::Array rule = first.is_array() ? first.as_array() : rt::Array();
        const long width = scaled_width(number_or(element(rule, 1), from_line), to_line, from_line);
        const Usual& plain_flag = element(rule, 2);
        const bool plain = printing.ONFILE() || (plain_flag.is_logic() && plain_flag.as_logic());
        const Usual third = element(rule, 3).is_nil() ? Usual(1L) : element(rule, 3);
        const long fourth = scaled_width(number_or(element(rule, 4), 0), to_line, from_line);
        printing.QOUTHZLINE(Usual(width), Usual(plain), third, Usual(fourth));
      } else {
        printing.QOUTROW();
        for (const Usual& piece : pieces.items()) {
          const rt::Array p = piece.is_array() ? piece.as_array() : rt::Array();
          const Usual& width = element(p, 2);
          printing.QQOUTROW(element(p, 1),
                            width.is_number() ? Usual(scaled_width(number_or(width, 0), to_line, from_line)) : width,
                            element(p, 3), element(p, 4));
        }
      }
      if (code[3] == 'P') printing.SKIPPAGE();
      continue;
    }
    for (long c = 2; c <= printing.column_count(); ++c) {
      TBREPORTCOL& col = printing.column(c);
      const Usual& text = element(cells, static_cast<std::size_t>(col.NPRINTORDER) + 1);
      col.TEXTVALUE(text.is_string() ? text.str() : value_text(text));
    }
    printing.QOUTCOLS(Symbol("DATA"));
  }
  return true;
}

}  // namespace quim::report
