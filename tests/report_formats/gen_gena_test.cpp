// The default formats of the receipt, VAT summary, cheque, stock-location
// transfer and sales invoice: what each writes, block by block, and how wide
// its rows come out on a page of a given width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/expr.h"
#include "report/formats/format.h"
#include "report/formats/gen_context.h"
#include "report/formats/gen_sales.h"
#include "report/formats/generators.h"
#include "report/formats/registration.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "support/company.h"
#include "support/format_checks.h"
#include "util/formats.h"
#include "util/messages.h"

namespace quim {
namespace {

namespace fm = report::formats;
using rt::Array;
using rt::Usual;

// ---- reading a generated format ---------------------------------------------

struct Block {
  std::string name;
  std::vector<std::string> lines;  // stored texts, line ends kept
};

std::vector<Block> blocks_of(const Array& fmt) {
  std::vector<Block> out;
  for (std::size_t b = 1; b <= fmt.size(); ++b) {
    const Array block = fmt[b].as_array();
    Block x{block[1].str(), {}};
    const Array lines = block[2].as_array();
    for (std::size_t l = 1; l <= lines.size(); ++l) {
      EXPECT_EQ(lines[l].as_array()[1].as_long(), static_cast<long>(l)) << x.name;
      x.lines.push_back(lines[l].as_array()[2].str());
    }
    out.push_back(std::move(x));
  }
  return out;
}

const Block& block(const std::vector<Block>& bs, std::string_view name) {
  for (const Block& b : bs)
    if (b.name == name) return b;
  static const Block none;
  ADD_FAILURE() << "no block " << name;
  return none;
}

bool is_comment(const std::string& line) { return !line.empty() && line.front() == '*'; }

std::size_t statements(const Block& b) {
  std::size_t n = 0;
  for (const auto& l : b.lines) n += !is_comment(l);
  return n;
}

std::vector<std::string> failing(const Array& fmt) { return test::statements_failing_at_user_trust(fmt); }

// ---- widths of printed rows --------------------------------------------------

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The top-level arguments of the call whose "(" is at open.
std::vector<std::string> arguments(const std::string& s, std::size_t open, std::size_t* end) {
  std::vector<std::string> args;
  std::string cur;
  int depth = 0;
  char quote = 0;
  for (std::size_t i = open + 1; i < s.size(); ++i) {
    const char c = s[i];
    if (quote) {
      cur += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c, cur += c;
    } else if (c == '[' && trimmed(cur).empty()) {
      quote = ']', cur += c;
    } else if (c == '(' || c == '{' || c == '[') {
      ++depth, cur += c;
    } else if ((c == ')' || c == '}' || c == ']') && depth > 0) {
      --depth, cur += c;
    } else if (c == ')') {
      args.push_back(cur);
      *end = i;
      return args;
    } else if (c == ',' && depth == 0) {
      args.push_back(cur), cur.clear();
    } else {
      cur += c;
    }
  }
  *end = s.size();
  return args;
}

// A width expression with the page width put in.
double width_value(std::string expr, int page) {
  std::string l = lower(expr);
  for (std::size_t at; (at = l.find("pagewidth()")) != std::string::npos;) {
    expr.replace(at, 11, std::to_string(page));
    l.replace(at, 11, std::to_string(page));
  }
  try {
    return rt::macro_eval(expr).as_double();
  } catch (const std::exception&) {
    return std::nan("");  // reads the document's variables
  }
}

// Columns one ROut / RROut / BarOut item takes on the page: expanded items
// two per character, compressed ones 1/1.7.
double item_columns(const std::string& fn, const std::vector<std::string>& a, int page) {
  const auto arg = [&](std::size_t i) { return i < a.size() ? trimmed(a[i]) : std::string(); };
  if (fn == "routunderline") return page;  // a rule across the page
  if (fn == "barout") return arg(1).empty() || arg(1) == "NIL" ? 1 : width_value(arg(1), page);
  double w;
  const std::string text = arg(0), width = arg(1);
  if (width.empty() || width == "NIL") {
    if (text.empty()) return 0;
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nan("");
    w = static_cast<double>(text.size() - 2);
  } else if (width == "iif(mqtyfont=_NORMAL,10,17)") {
    return 10;  // the quantity in the normal attribute
  } else {
    w = width_value(width, page);
  }
  const std::string attr = lower(arg(3));
  if (attr.rfind("_exp", 0) == 0) return w * 2;
  if (attr.rfind("_comp", 0) == 0) return w / 1.7;
  return w;
}

// The width of every printed row of the block's statements: a statement that
// starts with ROut starts a row, any other adds to the row before it.
std::vector<double> row_widths(const Block& b, int page) {
  std::vector<double> rows;
  for (const std::string& raw : b.lines) {
    if (is_comment(raw)) continue;
    const std::string s = test::statement_of(raw);
    const std::string l = lower(s);
    bool first = true;
    double sum = 0;
    bool starts_row = false;
    for (std::size_t i = 0; i < s.size();) {
      std::string fn;
      for (const char* name : {"routunderline(", "rrout(", "rout(", "barout("})
        if (l.compare(i, std::strlen(name), name) == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(l[i - 1])))) {
          fn = std::string(name, std::strlen(name) - 1);
          break;
        }
      if (fn.empty()) {
        if (s[i] == '"' && (i = s.find('"', i + 1)) == std::string::npos) break;  // skip literals
        ++i;
        continue;
      }
      std::size_t end = 0;
      const auto a = arguments(s, i + fn.size(), &end);
      if (first) starts_row = fn == "rout" || fn == "routunderline";
      first = false;
      sum += item_columns(fn, a, page);
      i = end + 1;
    }
    if (first) continue;  // prints nothing ({||.t.})
    if (starts_row || rows.empty())
      rows.push_back(sum);
    else
      rows.back() += sum;
  }
  return rows;
}

void expect_widths(const Block& b, int page, double want, std::vector<std::size_t> rows_1based = {}) {
  const std::vector<double> w = row_widths(b, page);
  if (rows_1based.empty())
    for (std::size_t i = 1; i <= w.size(); ++i) rows_1based.push_back(i);
  for (std::size_t r : rows_1based) {
    ASSERT_LE(r, w.size()) << b.name;
    EXPECT_NEAR(w[r - 1], want, 0.5) << b.name << " row " << r << " at page width " << page;
  }
}

// ---- the formats ------------------------------------------------------------

// n rows of the summary: amounts "SIpost01", "SIpost02" ... (8 characters),
// particulars "Row 1" ... with the second one filled out to the given width.
Array vs_rows(std::size_t n, std::size_t particulars_width = 10) {
  Array rows;
  for (std::size_t i = 1; i <= n; ++i) {
    const std::string amount = std::string(i < 10 ? "SIpost0" : "SIpost") + std::to_string(i);
    std::string particulars = "Row " + std::to_string(i);
    if (i == 2) particulars.resize(particulars_width, 'x');
    rows.add(Usual(Array{Usual(amount), Usual(particulars)}));
  }
  return rows;
}

Array generated(const std::function<bool()>& g) { return test::generated_format(g); }

Array sales(fm::SalesInvoiceLayout l) {
  return generated([&] {
    fm::write_sales_invoice_format(l);
    return true;
  });
}

struct Named {
  std::string name;
  std::function<bool()> gen;
};

std::vector<Named> every_generator_and_kind() {
  std::vector<Named> all = {
      {"RC", [] { return fm::CREATERCFMT(); }},
      {"CH", [] { return fm::CREATECHQUEFMT(); }},
      {"LC", [] { return fm::CREATESTKLOCFMT(); }},
      {"VS 12 rows", [] { return fm::CREATEVSFMT(Usual(vs_rows(12))); }},
      {"VS 9 rows", [] { return fm::CREATEVSFMT(Usual(vs_rows(9))); }},
  };
  for (char sale : {'S', 'O'})
    for (char kind : {'I', 'V', 'M'})
      for (bool pre : {false, true})
        for (bool multi : {false, true})
          for (bool medical : {false, true}) {
            fm::SalesInvoiceLayout l{sale, kind, pre, multi, medical};
            all.push_back({std::string("SI ") + sale + kind + (pre ? " pre-printed" : " plain") + (multi ? " multi" : "") +
                               (medical ? " medical" : ""),
                           [l] {
                             fm::write_sales_invoice_format(l);
                             return true;
                           }});
          }
  return all;
}

TEST(DefaultFormatsOfReceiptsAndInvoices, EveryStatementCompilesAtTheUserLevel) {
  test::register_format_vocabulary();
  for (const Named& g : every_generator_and_kind()) {
    const Array fmt = generated(g.gen);
    EXPECT_FALSE(fmt.empty()) << g.name;
    for (const std::string& f : failing(fmt)) ADD_FAILURE() << g.name << ": " << f;
  }
}

TEST(DefaultFormatsOfReceiptsAndInvoices, EveryTextEndsItsLineAndNoStatementIsLeftOpen) {
  for (const Named& g : every_generator_and_kind()) {
    const auto bs = blocks_of(generated(g.gen));
    for (const Block& b : bs)
      for (std::size_t i = 0; i < b.lines.size(); ++i) {
        const std::string& t = b.lines[i];
        const bool last_of_grid = b.name == "GridLine" && i + 1 == b.lines.size();
        if (last_of_grid) {
          EXPECT_EQ(t, "* end of file") << g.name;
          continue;
        }
        ASSERT_GE(t.size(), 2u);
        EXPECT_EQ(t.substr(t.size() - 2), "\r\n") << g.name << " " << b.name << " " << i + 1;
        EXPECT_NE(t.substr(t.size() - 3), ";\r\n") << g.name << " " << b.name << " " << i + 1;
        // A line end inside a stored line only where a continued text was joined.
        for (std::size_t at = t.find("\r\n"); at + 2 < t.size(); at = t.find("\r\n", at + 2))
          EXPECT_EQ(t[at - 1], ';') << g.name << " " << b.name << " " << i + 1;
      }
  }
}

// Blocks in order with their stored line counts (comments included).
using Shape = std::vector<std::pair<std::string, std::size_t>>;

Shape shape_of(const Array& fmt) {
  Shape s;
  for (const Block& b : blocks_of(fmt)) s.emplace_back(b.name, b.lines.size());
  return s;
}

TEST(DefaultFormatsOfReceiptsAndInvoices, ReceiptChequeAndStockLocationBlocks) {
  struct Case {
    const char* name;
    std::function<bool()> gen;
    Shape shape;
    std::string first_line;
  } cases[] = {
      {"RC", [] { return fm::CREATERCFMT(); }, {{"FirstLine", 1}, {"Lines", 29}}, "{||Lines := 28,PageLength(36)}\r\n"},
      {"CH", [] { return fm::CREATECHQUEFMT(); }, {{"FirstLine", 1}, {"Lines", 10}}, "{||Lines := 9}\r\n"},
      {"LC",
       [] { return fm::CREATESTKLOCFMT(); },
       {{"FirstLine", 2}, {"PageHeader", 8}, {"DetailLine", 2}, {"PageFooter", 8}},
       "{||PageHeader:=8,DetailLine:=1,PageFooter:=6,PageWidth:=79,PageLength:=36}\r\n"},
  };
  for (const Case& c : cases) {
    bool answer = false;
    const Array fmt = generated([&] { return answer = c.gen(); });
    EXPECT_TRUE(answer) << c.name;
    EXPECT_EQ(shape_of(fmt), c.shape) << c.name;
    const auto bs = blocks_of(fmt);
    EXPECT_EQ(bs.front().lines.back(), c.first_line) << c.name;
    EXPECT_EQ(bs.back().lines.back(), "***End Of File\r\n") << c.name;
  }
  const auto lc = blocks_of(generated([] { return fm::CREATESTKLOCFMT(); }));
  EXPECT_EQ(block(lc, "FirstLine").lines[0], "* Header Part : Stock Location Transfer\r\n");
  EXPECT_EQ(block(lc, "DetailLine").lines[0], "* Detail Line **mamt:=mrp*tfrqty\r\n");
  EXPECT_EQ(block(lc, "PageFooter").lines[0], "* Footer Part\r\n");
  for (std::size_t rule : {3u, 5u, 7u}) EXPECT_EQ(block(lc, "PageHeader").lines[rule], "{||ROutUnderLine()}\r\n");
}

TEST(DefaultFormatsOfReceiptsAndInvoices, TheReceiptsNumberLineIsOneStoredLineOfFiveTexts) {
  const auto rc = blocks_of(generated([] { return fm::CREATERCFMT(); }));
  const Block& lines = block(rc, "Lines");
  // 28 statements for the 28 lines the first line declares, then the comment.
  EXPECT_EQ(statements(lines), 28u);
  const std::string& no = lines.lines[5];
  std::size_t joins = 0;
  for (std::size_t at = 0; (at = no.find(";\r\n", at)) != std::string::npos; ++at) ++joins;
  EXPECT_EQ(joins, 4u);
  EXPECT_EQ(no.rfind("{||ROut(\"No. : \",6),;\r\n", 0), 0u);
  EXPECT_EQ(no.substr(no.size() - 27), "   RROut(DToC(mdate),10)}\r\n");
  // Texts other than the number, the thanks, the sum, the mode, the cheque
  // and the amounts are single texts.
  for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 6u, 8u, 9u, 10u, 12u, 14u, 15u, 16u, 18u, 23u, 24u, 25u, 26u, 27u, 28u})
    EXPECT_EQ(lines.lines[i].find(";\r\n"), std::string::npos) << "line " << i + 1;
  for (std::size_t i : {7u, 11u, 13u, 17u, 19u, 20u, 21u, 22u})
    EXPECT_NE(lines.lines[i].find(";\r\n"), std::string::npos) << "line " << i + 1;
  EXPECT_EQ(lines.lines[24], "{||ROutUnderline()}\r\n");
}

TEST(DefaultFormatsOfReceiptsAndInvoices, RowsFillThePageWidth) {
  const auto rc = blocks_of(generated([] { return fm::CREATERCFMT(); }));
  const auto ch = blocks_of(generated([] { return fm::CREATECHQUEFMT(); }));
  const auto lc = blocks_of(generated([] { return fm::CREATESTKLOCFMT(); }));
  for (int p : {80, 96, 136}) {
    // Receipt rows by their place among the printed rows.
    const auto w = row_widths(block(rc, "Lines"), p);
    EXPECT_NEAR(w[0], p, 0.5);
    EXPECT_NEAR(w[5], p, 0.5);   // number and date
    EXPECT_NEAR(w[7], 79, 0.5);  // received with thanks
    ASSERT_EQ(w.size(), 28u);
    for (std::size_t r : {19u, 21u}) EXPECT_NEAR(w[r], p, 0.5) << "receipt row " << r + 1;
    EXPECT_NEAR(row_widths(block(ch, "Lines"), p)[0], p, 0.5);
    expect_widths(block(lc, "PageHeader"), p, p, {1, 2, 3, 5});
    EXPECT_NEAR(row_widths(block(lc, "PageHeader"), p)[6], 74, 0.5);  // the captions
  }
}

// ---- VAT summary --------------------------------------------------------------

TEST(DefaultVatSummaryFormat, WithoutRowsItWritesNothingAndSaysWhy) {
  for (const Usual& rows : {Usual(), Usual(Array()), Usual("not rows")}) {
    util::BoxRecorder boxes;
    bool answer = true;
    const Array fmt = generated([&] { return answer = fm::CREATEVSFMT(rows); });
    EXPECT_FALSE(answer);
    EXPECT_TRUE(fmt.empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "InSufficient Data To Create Format\r\nUse 'Print VAT SUMMARY' Report");
  }
}

TEST(DefaultVatSummaryFormat, RowLinesAndTheRuleBeforeTheLastNine) {
  struct Case {
    std::size_t rows;
    std::size_t head_lines;
    long rule_before_row;  // 0: no rule among the rows
  } cases[] = {{12, 40, 4}, {10, 38, 2}, {9, 36, 0}, {5, 32, 0}, {1, 28, 0}};
  for (const Case& c : cases) {
    const Array fmt = generated([&] { return fm::CREATEVSFMT(Usual(vs_rows(c.rows))); });
    const auto bs = blocks_of(fmt);
    ASSERT_EQ(bs.size(), 2u);
    EXPECT_EQ(bs[0].name, "FirstLine");
    EXPECT_EQ(bs[0].lines, std::vector<std::string>{"{|| lCheckPage:=.t.,HeadLines:=8}\r\n"});
    const Block& h = bs[1];
    EXPECT_EQ(h.name, "HeadLines");
    EXPECT_EQ(h.lines.size(), c.head_lines) << c.rows << " rows";
    EXPECT_EQ(h.lines[0], "{|| ROut(AllTrim(mName)           ,PageWidth()/2 ,_CENTER,_EXP)}\r\n");
    EXPECT_EQ(h.lines[1], "{|| RROut(AllTrim(mAddress)       ,PageWidth(),_CENTER,_NORMAL)}\r\n");
    // The row lines and the rule among them, after the eight heading lines.
    std::vector<std::string> body(h.lines.begin() + 8, h.lines.end() - 19);
    std::size_t row = 0;
    long rule_at = 0;
    for (const std::string& l : body) {
      if (l == "ROutUnderLine()\r\n") {
        rule_at = static_cast<long>(row) + 1;
        continue;
      }
      ++row;
      EXPECT_EQ(l.rfind("{|| Rout(\"Row " + std::to_string(row), 0), 0u) << l;
    }
    EXPECT_EQ(row, c.rows);
    EXPECT_EQ(rule_at, c.rule_before_row) << c.rows << " rows";
    std::size_t rules = 0;
    for (const std::string& l : h.lines) rules += l == "ROutUnderLine()\r\n";
    EXPECT_EQ(rules, c.rule_before_row ? 4u : 3u);
    EXPECT_EQ(h.lines[h.lines.size() - 19], "ROutUnderLine()\r\n");
    EXPECT_EQ(h.lines[h.lines.size() - 18], "* EndofFile\r\n");
    EXPECT_EQ(h.lines.back(), "* End of File\r\n");
  }
}

TEST(DefaultVatSummaryFormat, RowLinesLineUpOnTheWidestEntries) {
  const Array fmt = generated([] { return fm::CREATEVSFMT(Usual(vs_rows(9, 21))); });
  const auto bs = blocks_of(fmt);
  const Block& h = bs[1];
  for (std::size_t i = 8; i < 17; ++i) {
    const std::string& l = h.lines[i];
    const std::string head = "{|| Rout(\"";
    ASSERT_EQ(l.rfind(head, 0), 0u) << l;
    const std::size_t close = l.find("\",PageWidth()-30,_LEFT,_NORMAL),RROut(Trans(");
    ASSERT_NE(close, std::string::npos) << l;
    EXPECT_EQ(close - head.size(), 21u) << l;
    const std::size_t expr = close + std::string("\",PageWidth()-30,_LEFT,_NORMAL),RROut(Trans(").size();
    const std::size_t tail = l.find(",\"99999999999.99\"),20,_RIGHT,_NORMAL)}\r\n");
    ASSERT_NE(tail, std::string::npos) << l;
    EXPECT_EQ(tail - expr, 8u) << l;
    EXPECT_EQ(tail + std::string(",\"99999999999.99\"),20,_RIGHT,_NORMAL)}\r\n").size(), l.size());
  }
  EXPECT_EQ(h.lines[9].substr(0, 32), "{|| Rout(\"Row 2xxxxxxxxxxxxxxxx\"");
  EXPECT_EQ(h.lines[8].substr(0, 32), "{|| Rout(\"Row 1                \"");
}

// What a row's particulars print as: the first argument of its Rout,
// evaluated as the literal it is.
std::string printed_particulars(const std::string& line) {
  std::size_t end = 0;
  const auto args = arguments(line, line.find('('), &end);
  return rt::macro_eval(args.at(0)).str();
}

TEST(DefaultVatSummaryFormat, ParticularsStayInsideTheirLiteral) {
  struct Case {
    std::string particulars;
    std::string printed;
  } cases[] = {
      {"Sales @ 4%", "Sales @ 4%"},
      {"Tax \"A\" 5%", "Tax \"A\" 5%"},
      {"it's \"x\"", "it's 'x'"},
      {"a\"b'c]d", "a'b'c]d"},
      {"tab\there\r\nnext\x01", "tabherenext"},
      {"x\"+FErase(\"data.dbf\")+\"", "x\"+FErase(\"data.dbf\")+\""},
      {"x\",ROut(FOpen('f')),[\"]", "x',ROut(FOpen('f')),[']"},
      {"x',FErase('y'),'", "x',FErase('y'),'"},
  };
  test::register_format_vocabulary();
  for (const Case& c : cases) {
    Array rows = vs_rows(9);
    rows[3] = Usual(Array{Usual("SItaxamt"), Usual(c.particulars)});
    const Array fmt = generated([&] { return fm::CREATEVSFMT(Usual(rows)); });
    EXPECT_TRUE(failing(fmt).empty()) << c.particulars;
    const auto bs = blocks_of(fmt);
  const Block& h = bs[1];
    ASSERT_EQ(h.lines.size(), 36u);
    const std::string line = test::statement_of(h.lines[10]);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(trimmed(printed_particulars(line)), c.printed) << line;
    // The row keeps its shape: the particulars, then the amount.
    std::size_t end = 0;
    const auto args = arguments(line, line.find('('), &end);
    EXPECT_EQ(args.size(), 4u) << line;
    EXPECT_EQ(line.substr(end), "),RROut(Trans(SItaxamt,\"99999999999.99\"),20,_RIGHT,_NORMAL)}") << line;
  }
}

// ---- sales invoice ------------------------------------------------------------

const std::vector<std::string> kSalesBlocks = {
    "FirstLine", "TopLine",     "ItemLine",    "CFLine",      "BFLine",   "SiRetHLine", "SiRetDtl",
    "SiRetFLine", "CNLINE",     "discline",    "taxDline",    "taxFline", "frtline",    "replHline",
    "replDline", "crHline",     "crDline",     "crFline",     "netline",  "bottomline", "msgline",
    "POrderHLine", "POrderDLine", "POrderFLine", "GridLine"};

TEST(DefaultSalesInvoiceFormat, BlocksStatementsAndDeclaredLines) {
  // Statements per block for plain paper, sale kind "S", no principals.
  const std::map<std::string, std::pair<std::size_t, std::size_t>> fixed = {
      // block: {statements, comments}
      {"FirstLine", {1, 4}}, {"ItemLine", {1, 1}}, {"CFLine", {2, 1}},   {"BFLine", {1, 1}},   {"SiRetHLine", {0, 3}},
      {"SiRetDtl", {0, 3}},  {"SiRetFLine", {0, 1}}, {"CNLINE", {7, 1}}, {"discline", {7, 1}}, {"taxDline", {3, 1}},
      {"taxFline", {2, 0}},  {"frtline", {6, 1}},  {"replHline", {2, 1}}, {"replDline", {1, 0}}, {"crHline", {4, 1}},
      {"crDline", {1, 0}},   {"crFline", {3, 0}},  {"netline", {6, 1}}, {"msgline", {2, 2}},  {"POrderHLine", {0, 4}},
      {"POrderDLine", {0, 1}}, {"POrderFLine", {0, 1}}, {"GridLine", {1, 2}}};
  struct Case {
    char sale;
    bool pre, multi;
    std::size_t top, bottom;
    const char* topline;
    const char* bottomline;
  } cases[] = {
      {'S', false, false, 19, 14, "18", "14"}, {'S', false, true, 20, 14, "19", "14"},
      {'O', false, false, 19, 2, "18", "2"},   {'O', true, true, 19, 2, "19", "2"},
      {'S', true, false, 18, 14, "18", "14"},  {'x', false, false, 19, 14, "18", "14"},
  };
  for (const Case& c : cases) {
    const auto bs = blocks_of(sales({c.sale, 'I', c.pre, c.multi, false}));
    std::vector<std::string> names;
    for (const Block& b : bs) names.push_back(b.name);
    EXPECT_EQ(names, kSalesBlocks);
    for (const Block& b : bs) {
      std::size_t comments = b.lines.size() - statements(b);
      if (b.name == "TopLine") {
        EXPECT_EQ(statements(b), c.top) << c.sale << c.pre << c.multi;
        EXPECT_EQ(comments, 1u);
      } else if (b.name == "bottomline") {
        EXPECT_EQ(statements(b), c.bottom) << c.sale << c.pre;
        EXPECT_EQ(comments, 1u);
      } else {
        EXPECT_EQ(std::make_pair(statements(b), comments), fixed.at(b.name)) << b.name;
      }
    }
    const std::string first = block(bs, "FirstLine").lines[4];
    EXPECT_EQ(first, std::string("{||topline:=") + c.topline +
                         ",itemline:=1,CFline:=2,BFLine:=1,sireturn:=0,SiRetDtl:=0,SiRepl:=0,CnLine:=7,DiscLine:=7,"
                         "taxline:=5,frtline:=6,;\r\n replline:=3,crline:=8,netline:=6,GridLine:=1,bottomline:=" +
                         c.bottomline + ",msgline:=2,SortedItems:=.f.,PrintAllPendingOrder:=.f.,POrderLine:=6}\r\n");
    // The note's closing comment, written last, stays in its block; the
    // grid's last comment has no line end.
    EXPECT_EQ(block(bs, "msgline").lines.back(), "*End of File\r\n");
    EXPECT_EQ(block(bs, "GridLine").lines, (std::vector<std::string>{"* Grid Lines\r\n",
                                                                     "{||AAdd(BarPoints,{60,70,46,52}  )}\r\n",
                                                                     "* end of file"}));
  }
}

// The declared line counts agree with the printed rows the blocks hold.
TEST(DefaultSalesInvoiceFormat, DeclaredCountsMatchThePrintedRows) {
  for (bool pre : {false, true})
    for (bool multi : {false, true})
      for (char sale : {'S', 'O'}) {
        const auto bs = blocks_of(sales({sale, 'V', pre, multi, true}));
        const auto rows = [&](std::initializer_list<const char*> names) {
          std::size_t n = 0;
          for (const char* name : names) n += row_widths(block(bs, name), 100).size();
          return n;
        };
        EXPECT_EQ(rows({"TopLine"}), multi ? 19u : 18u);
        EXPECT_EQ(rows({"CFLine"}), 2u);
        EXPECT_EQ(rows({"BFLine"}), 1u);
        EXPECT_EQ(rows({"CNLINE"}), 7u);
        EXPECT_EQ(rows({"discline"}), 7u);
        EXPECT_EQ(rows({"taxDline", "taxFline"}), 5u);
        EXPECT_EQ(rows({"frtline"}), 6u);
        // The empty statement closing the block counts as a line.
        EXPECT_EQ(statements(block(bs, "crHline")) + statements(block(bs, "crDline")) +
                      statements(block(bs, "crFline")),
                  8u);
        EXPECT_EQ(statements(block(bs, "replHline")) + statements(block(bs, "replDline")), 3u);
        EXPECT_EQ(rows({"netline"}), 6u);
        EXPECT_EQ(rows({"bottomline"}), sale == 'O' ? 2u : 14u);
        EXPECT_EQ(rows({"msgline"}), 2u);
        EXPECT_EQ(rows({"GridLine"}), 0u);  // the grid statement prints nothing
      }
}

TEST(DefaultSalesInvoiceFormat, FramedRowsFillThePageAndTotalsEndOneColumnShort) {
  for (int p : {80, 100, 136})
    for (char kind : {'I', 'V'})
      for (char sale : {'S', 'O'})
        for (bool multi : {false, true})
          for (bool medical : {false, true}) {
            const auto bs = blocks_of(sales({sale, kind, false, multi, medical}));
            expect_widths(block(bs, "TopLine"), p, p);
            if (sale == 'S') {
              expect_widths(block(bs, "bottomline"), p, p);
              expect_widths(block(bs, "msgline"), p, p);
            } else {
              expect_widths(block(bs, "bottomline"), p, p, {2});
            }
            for (const char* name : {"ItemLine", "CFLine", "BFLine", "CNLINE", "discline", "taxDline", "taxFline",
                                     "frtline", "crFline"})
              expect_widths(block(bs, name), p, p - 1);
            expect_widths(block(bs, "netline"), p, p - 1, {1, 2, 3, 4});
          }
  // Pre-printed stationery prints the same columns without the frame.
  for (bool medical : {false, true}) {
    const auto bs = blocks_of(sales({'S', 'I', true, false, medical}));
    const auto w = row_widths(block(bs, "TopLine"), 100);
    EXPECT_NEAR(w[8], 100 - 42 + 5 + 13 + 23, 0.5);  // the party's name and the number
    EXPECT_NEAR(w[11], 100 - 66 + 10 + 7 + 13 + 36, 0.5);
  }
}

std::string top_row(const std::vector<Block>& bs, std::size_t statement) {
  return block(bs, "TopLine").lines.at(statement);  // line 0 is the comment
}

TEST(DefaultSalesInvoiceFormat, InvoiceAndSaleKindsOnPlainPaper) {
  struct Case {
    char sale, kind;
    std::vector<std::string> row2, row3, row9, row12;
    std::vector<std::string> absent;
  } cases[] = {
      {'S', 'I', {"RROut(\"C.S.T.  : \"+mcstno,Pagewidth()-55,_LEFT)", "\" JURISDICTION\",41,_CENTER,_COMP_UL)"},
       {"PadR(Alltrim(RSTPRMPT)+\" No:\",8)+mrstno"}, {"RROut(\"Invoice No. \",12,_LEFT,_EMPH_DS)"},
       {"\"S.T.No \""}, {"PrintDuplicate", "INVHEADING", "TRANSFER INVOICE", "TIN No"}},
      {'S', 'V', {"{||PrintDuplicate:=.t.,ROut(\"\")", "RROut(INVHEADING,Pagewidth()-55,_LEFT)", "JURISDICTION"},
       {"RROut(\"TIN No: \"+mrstno,Pagewidth()-55)"}, {"RROut(\"No. \",12,_LEFT,_EMPH_DS)"}, {"\"TIN No \""},
       {"C.S.T.", "RSTPRMPT", "Invoice No.", "S.T.No", "TRANSFER INVOICE"}},
      {'S', 'M', {"PrintDuplicate:=.t.", "INVHEADING"}, {"\"TIN No: \""}, {"\"No. \""}, {"\"TIN No \""}, {"C.S.T."}},
      {'O', 'I', {"RROut(\"\",6),RROut(\"TRANSFER INVOICE\",18,_CENTER,_UL),RROut(\"\",6)", "C.S.T."},
       {"RSTPRMPT"}, {"RROut(\"No. \",12,_LEFT,_EMPH_DS)"}, {"\"S.T.No \""}, {"JURISDICTION", "Invoice No."}},
  };
  for (const Case& c : cases) {
    const auto bs = blocks_of(sales({c.sale, c.kind, false, false, false}));
    const auto has_all = [&](std::size_t stmt, const std::vector<std::string>& parts) {
      for (const std::string& p : parts) EXPECT_NE(top_row(bs, stmt).find(p), std::string::npos) << c.sale << c.kind << ": " << p;
    };
    has_all(2, c.row2);
    has_all(3, c.row3);
    has_all(9, c.row9);
    has_all(13, c.row12);
    std::string top;
    for (const std::string& l : block(bs, "TopLine").lines) top += l;
    for (const std::string& p : c.absent) EXPECT_EQ(top.find(p), std::string::npos) << c.sale << c.kind << ": " << p;
    EXPECT_EQ(top_row(bs, 10), "{||BarOut(_BAR)}\r\n");
  }
  // The transfer's bottom and note: a rule and the signature, the note
  // without the box.
  const auto o = blocks_of(sales({'O', 'I', false, false, false}));
  EXPECT_EQ(block(o, "bottomline").lines[1], "{||ROutUnderLine()}\r\n");
  EXPECT_EQ(block(o, "bottomline").lines[2], "{||ROut(\"For \"+alltrim(mname)+\"  \",Pagewidth(),_RIGHT,_EMPH_DS)}\r\n");
  EXPECT_EQ(block(o, "msgline").lines[1], "{||ROut(\"  \"+padr(FV(NTTBL,\"NTnote\"),Pagewidth()-3))}\r\n");
  const auto s = blocks_of(sales({'S', 'I', false, false, false}));
  EXPECT_EQ(block(s, "msgline").lines[2], "{||ROut(\"\"),BarOut(_BLCBAR),BarOut(_HZBAR,Pagewidth()-2),BarOut(_BRCBAR)}\r\n");
  EXPECT_EQ(block(s, "netline").lines.back(), "{||ROutUnderLine()}\r\n");
}

TEST(DefaultSalesInvoiceFormat, PrePrintedStationeryPrintsValuesOnly) {
  const auto reference = blocks_of(sales({'S', 'I', true, false, false}));
  for (char sale : {'S', 'O'})
    for (char kind : {'I', 'V', 'M'}) {
      const auto bs = blocks_of(sales({sale, kind, true, false, false}));
      EXPECT_EQ(block(bs, "TopLine").lines, block(reference, "TopLine").lines) << sale << kind;
      for (const std::string& l : block(bs, "TopLine").lines) EXPECT_EQ(l.find("BarOut"), std::string::npos) << l;
      for (std::size_t i = 1; i < block(bs, "bottomline").lines.size(); ++i)
        EXPECT_EQ(block(bs, "bottomline").lines[i], "{||ROut()}\r\n");
      EXPECT_EQ(block(bs, "netline").lines.back(), "{||ROut()}\r\n");
      EXPECT_EQ(block(bs, "msgline").lines[1], "{||ROut(\"  \"+padr(FV(NTTBL,\"NTnote\"),Pagewidth()-3))}\r\n");
    }
  // Principals add the remarks row in the header on either stationery.
  for (bool pre : {false, true}) {
    const auto with = blocks_of(sales({'S', 'I', pre, true, false}));
    const auto without = blocks_of(sales({'S', 'I', pre, false, false}));
    std::string a, b;
    for (const auto& l : block(with, "TopLine").lines) a += l;
    for (const auto& l : block(without, "TopLine").lines) b += l;
    EXPECT_NE(a.find("AllTrim(premarks)"), std::string::npos);
    EXPECT_EQ(b.find("premarks"), std::string::npos);
  }
}

TEST(DefaultSalesInvoiceFormat, MedicalTradeNamesTheRepresentative) {
  for (bool pre : {false, true}) {
    const auto med = blocks_of(sales({'S', 'I', pre, false, true}));
    const auto plain = blocks_of(sales({'S', 'I', pre, false, false}));
    const std::size_t row12 = pre ? 12 : 13;
    EXPECT_NE(top_row(med, row12).find("MRName(INVCUCODE),26)"), std::string::npos) << top_row(med, row12);
    EXPECT_EQ(top_row(plain, row12).find("MRName"), std::string::npos);
    EXPECT_NE(top_row(plain, row12).find(pre ? "RROut(\"\",36)" : "RROut(\"\",35)"), std::string::npos)
        << top_row(plain, row12);
  }
}

// ---- the generator as CREATEFMT runs it ---------------------------------------

struct Sysconst {
  bool had = settings::has_sysconst();
  rt::Ref<settings::SYSCONSTCLASS> prev;
  Sysconst(bool multi, bool medical) {
    if (had) prev = rt::Ref<settings::SYSCONSTCLASS>(&settings::sysconst());
    auto s = rt::make_ref<settings::SYSCONSTCLASS>();
    s->MULTIPCOMP = multi;
    s->MEDICAL = medical;
    settings::set_sysconst(s);
  }
  ~Sysconst() { settings::set_sysconst(prev); }
};

TEST(DefaultSalesInvoiceFormat, TheGeneratorAsksTheInvoiceKindAndReadsTheSettings) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  // pick: the entry chosen before Ok (-1: the box is closed without Ok).
  struct Case {
    int pick;
    const char* sale;
    long stationery;
    bool multi, medical;
    fm::SalesInvoiceLayout expected;
  } cases[] = {
      {2, "S", 0, false, false, {'S', 'M', false, false, false}},
      {-1, "S", 0, true, false, {'S', 'I', false, true, false}},
      {1, "O", 3, false, true, {'O', 'V', true, false, true}},
      {1, "o", 0, false, false, {'S', 'V', false, false, false}},
      {0, "", 0, false, false, {'S', 'I', false, false, false}},
  };
  for (const Case& c : cases) {
    Sysconst sys(c.multi, c.medical);
    host.answer_modal([&](gui::Window& w) {
      gui::Driver d(w);
      EXPECT_EQ(w.caption(), "Invoice Format");
      EXPECT_EQ(d.caption("CTEXT"), "Invoice Type");
      EXPECT_EQ(d.control("CONTROL").selection(), 0);
      EXPECT_EQ(d.control("CONTROL").items().size(), 3u);
      if (c.pick < 0) {
        w.CLOSE();
      } else {
        d.select("CONTROL", c.pick);
        d.click("PBOK");
      }
      return Usual();
    });
    fm::GeneratedFormat stationery(c.stationery);
    const Array got = generated([&] { return fm::CREATESIFMT(Usual(c.sale)); });
    EXPECT_EQ(blocks_of(got).size(), kSalesBlocks.size());
    const Array want = sales(c.expected);
    EXPECT_EQ(shape_of(got), shape_of(want)) << c.pick << c.sale;
    const auto g = blocks_of(got), x = blocks_of(want);
    for (std::size_t i = 0; i < g.size() && i < x.size(); ++i) EXPECT_EQ(g[i].lines, x[i].lines) << g[i].name;
  }
  EXPECT_EQ(fm::generated_stationery(), 0);
}


// ---- stored through CREATEFMT and read back --------------------------------------


using Lines = std::vector<std::pair<std::string, std::vector<std::string>>>;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string without_fill(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// The format as the loader reads it back, uncompiled.
Lines read_back(long id) {
  Lines out;
  const Array fmt = util::LOADONEFORMAT(Usual(), id, nullptr, false);
  for (std::size_t b = 1; b <= fmt.size(); ++b) {
    const Array block = fmt[b].as_array();
    std::vector<std::string> lines;
    for (std::size_t l = 1; l <= block[2].as_array().size(); ++l) lines.push_back(without_fill(block[2].as_array()[l].str()));
    out.emplace_back(without_fill(block[1].str()), lines);
  }
  return out;
}

// The generated lines in the order the loader gives them: blocks by name
// without regard to case.
Lines as_stored(const Array& fmt) {
  Lines out;
  for (const Block& b : blocks_of(fmt)) {
    std::vector<std::string> lines;
    for (const std::string& l : b.lines) lines.push_back(without_fill(l));
    out.emplace_back(b.name, lines);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return upper(a.first) < upper(b.first); });
  return out;
}

class StoredDefaultFormat : public ::testing::Test {
 protected:
  StoredDefaultFormat() {
    fm::register_format_store();
    co_.make({"FORMAT"});
    old_ = fm::set_kind_question([this](const fm::KindQuestion& q) {
      asked_.push_back(q.caption);
      return q.caption == "Invoice Format" ? invoice_kind_ : document_kind_;
    });
  }
  ~StoredDefaultFormat() override { fm::set_kind_question(std::move(old_)); }

  long create(const char* type, long stationery, const Usual& argument = {}) {
    data::OpenedTable<fm::FORMAT> t;
    const long id = t->APPENDRECORD(type, "Default", "", stationery);
    // What CREATEFMT's caller-side scope gives the generator: the row's stationery.
    fm::GeneratedFormat paper(stationery);
    t->CREATEFMT(argument);
    return id;
  }

  test::Company co_;
  fm::AskKind old_;
  std::vector<std::string> asked_;
  std::string document_kind_, invoice_kind_;
};

TEST_F(StoredDefaultFormat, EveryFormatReadsBackAsGenerated) {
  struct Case {
    const char* type;
    std::string document_kind, invoice_kind;
    long stationery;
    Usual argument;
    std::function<bool()> gen;
  };
  const std::vector<Case> cases = {
      {"RC", "", "", 0, {}, [] { return fm::CREATERCFMT(); }},
      {"CH", "", "", 0, {}, [] { return fm::CREATECHQUEFMT(); }},
      {"LC", "", "", 0, {}, [] { return fm::CREATESTKLOCFMT(); }},
      {"VS", "", "", 0, Usual(vs_rows(14)), [] { return fm::CREATEVSFMT(Usual(vs_rows(14))); }},
      {"SI", "S", "V", 0, {}, [] { fm::write_sales_invoice_format({'S', 'V', false, false, false}); return true; }},
      {"SI", "S", "I", 1, {}, [] { fm::write_sales_invoice_format({'S', 'I', true, false, false}); return true; }},
      {"SI", "O", "M", 0, {}, [] { fm::write_sales_invoice_format({'O', 'M', false, false, false}); return true; }},
      {"SI", "O", "", 2, {}, [] { fm::write_sales_invoice_format({'O', 'V', true, false, false}); return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.document_kind + c.invoice_kind);
    document_kind_ = c.document_kind, invoice_kind_ = c.invoice_kind;
    asked_.clear();
    const long id = create(c.type, c.stationery, c.argument);
    ASSERT_GT(id, 0);
    EXPECT_EQ(read_back(id), as_stored(generated(c.gen)));
    if (std::string(c.type) == "SI")
      EXPECT_EQ(asked_, (std::vector<std::string>{"Default Format", "Invoice Format"}));
  }
}

TEST_F(StoredDefaultFormat, AVatSummaryWithoutRowsLeavesTheFormatAsItWas) {
  const long id = create("VS", 0, Usual(vs_rows(10)));
  const Lines before = read_back(id);
  ASSERT_FALSE(before.empty());
  util::BoxRecorder boxes;
  {
    data::OpenedTable<fm::FORMAT> t({.order = Usual("FMT_MST")});
    ASSERT_TRUE(t->SEEK(Usual(fm::format_key(id))));
    t->CREATEFMT(Usual(Array()));
  }
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(read_back(id), before);
}

}  // namespace
}  // namespace quim
