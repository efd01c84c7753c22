// The drawn page model: text lines cut, padded and aligned in their blocks,
// rules and ticks, spaces, grid points, and the spool file that keeps the
// pages of the screen between building and viewing.
#include <gtest/gtest.h>

#include <sstream>

#include "report/pages.h"

namespace {

using namespace quim;
using namespace quim::report;

// The report side of the elements: a left margin and the default font
// names (FONTNORMAL is 10 points, FONTNORMALUL its underlined twin).
class Context : public PageContext {
 public:
  long margin = 0;
  std::vector<std::string> names{"FONTLARGE", "FONTNORMAL", "FONTNORMALUL"};
  long left_margin() const override { return margin; }
  void set_current_font(Plotter& d, std::string_view name) override {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) d.select_font(static_cast<long>(i));
  }
  const std::vector<std::string>& font_names() const override { return names; }
};

// A plotter whose characters are 10 units wide and 30 high in every font.
class Paper : public CapturePlotter {
 public:
  Paper() : CapturePlotter(800, 1000) {
    ADDTBFONT({"FONTLARGE", "Serif", "", 15, true, false, false});
    ADDTBFONT({"FONTNORMAL", "Serif", "", 15, false, false, false});
    ADDTBFONT({"FONTNORMALUL", "Serif", "", 15, false, true, false});
    RCHRWIDTH = 10;
    RLINEHEIGHT = 21;
    RPAGEHEIGHT = 1000;
    select_font(1);
    START();
  }
  std::vector<std::string> drawn() const { return sheets().empty() ? std::vector<std::string>{} : sheets().back(); }
};

TextBlock block(std::string text, long chrs, unsigned long align = 1, std::string font = "FONTCONTINUE",
                std::string bar = "") {
  TextBlock b;
  b.TEXTVALUE = std::move(text);
  b.CHRS = chrs;
  b.ALIGNMENT = align;
  b.FONTNAME = std::move(font);
  b.BARCHR = std::move(bar);
  return b;
}

TEST(DrawnPages, TextBlocksAreCutPaddedAndAlignedInTheirWidth) {
  struct Case {
    const char* text;
    long chrs;
    unsigned long align;
    const char* font;
    const char* drawn;  // "x|text", nothing when no text is drawn
  };
  const Case cases[] = {
      {"ABC", 6, 1, "FONTCONTINUE", "0|ABC"},
      {"ABC", 6, 2, "FONTCONTINUE", "30|ABC"},
      {"ABC", 6, 3, "FONTCONTINUE", "15|ABC"},
      {"ABC", 6, 7, "FONTCONTINUE", "30|ABC"},  // any other code: right
      {"ABCDEFGH", 4, 1, "FONTCONTINUE", "0|ABCD"},
      {"X", 0, 1, "FONTCONTINUE", "0|"},         // one character too wide: nothing left of it
      {"   ABCDEFG", 4, 3, "FONTCONTINUE", "0|  AB"},  // centred: a blank goes before the cut
      {"AB", 6, 4, "FONTNORMALUL", "0|AB   "},     // underlined: padded right, never to the full width
      {"AB", 6, 5, "FONTNORMALUL", "10|   AB"},
      {"AB", 7, 6, "FONTNORMALUL", "5|  AB  "},
      {"AB", 6, 1, "FONTNORMALUL", "0|AB"},      // 1-3 are never padded
      {"AB", 6, 4, "FONTNORMAL", "0|AB"},        // nor a font without underline
      {"   ", 6, 1, "FONTCONTINUE", ""},         // blanks draw nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.chrs) + " align " + std::to_string(c.align));
    Context ctx;
    Paper p;
    TextLine line;
    line.ADDBLOCK(block(c.text, c.chrs, c.align, c.font));
    long row = 999;
    line.DRAW(p, ctx, row);
    EXPECT_EQ(row, 969);  // one line of 30 units
    const auto d = p.drawn();
    if (std::string(c.drawn).empty()) {
      EXPECT_TRUE(d.empty());
      continue;
    }
    ASSERT_EQ(d.size(), 1u);
    std::istringstream in(d[0]);
    std::string kind, x, y, font;
    in >> kind >> x >> y >> font;
    std::string text;
    std::getline(in, text);
    if (!text.empty()) text.erase(0, 1);
    EXPECT_EQ(x + "|" + text, c.drawn);
    EXPECT_EQ(y, "969");
  }
}

TEST(DrawnPages, ColumnBarsLinesWithoutBlocksAndTheMargin) {
  Context ctx;
  ctx.margin = 2;
  Paper p;
  TextLine line;
  line.ADDBLOCK(block("A", 3, 1, "FONTCONTINUE", std::string(1, kSolidBar)));
  line.ADDBLOCK(block(" ", 2, 1, "FONTCONTINUE", "|"));
  line.ADDBLOCK(block("B", 2, 1, "FONTCONTINUE", "  "));  // blanks: no bar
  line.ADDBLOCK(block("C", 0, 1, "FONTCONTINUE", "|"));   // no width: no bar
  long row = 500;
  line.DRAW(p, ctx, row);
  // "C" has no width: cut to nothing, and the block keeps what was drawn.
  EXPECT_EQ(p.drawn(), (std::vector<std::string>{"T 20 470 FONTNORMAL A", "L 48 500 48 470 1 solid",
                                                 "L 68 500 68 470 1 dotted", "T 70 470 FONTNORMAL B",
                                                 "T 90 470 FONTNORMAL "}));
  // A line without blocks is one standard line high and draws nothing;
  // its text rendering writes nothing.
  TextLine empty;
  Paper q;
  EXPECT_EQ(empty.MAXHEIGHT(q, ctx, true), 21);
  struct Sink : TextSink {
    std::vector<std::string> lines;
    void line(std::string_view t) override { lines.emplace_back(t); }
    void append(std::string_view t) override { lines.back() += t; }
    std::string rule(long w, bool dotted) override { return std::string(static_cast<std::size_t>(w), dotted ? '-' : '='); }
  } sink;
  empty.DRAWDOSDATA(sink);
  EXPECT_TRUE(sink.lines.empty());
  line.DRAWDOSDATA(sink);
  RuleLine rule;
  rule.TOTCHRS = 5;
  rule.DRAWDOSDATA(sink);
  VSpace(2, 3).DRAWDOSDATA(sink);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"A B", "=====", "", ""}));
}

TEST(DrawnPages, RuleTicksSitOnTheirColumnBoundaries) {
  Context ctx;
  Paper p;
  p.LASTLINEHEIGHT = 40;
  RuleLine r;
  r.TOTCHRS = 20;
  r.LINEFEEDFLAG = false;
  r.BARPOINTARR = {{0, 1, "BAR"}, {0, 5, "TBAR"}, {0, 14, "INVTBAR"}, {0, 3, std::string(kBlankMark)}};
  long row = 460;
  r.DRAW(p, ctx, row);
  // Drawn over the band of the line before it; the row stays.
  EXPECT_EQ(row, 460);
  EXPECT_EQ(p.drawn(), (std::vector<std::string>{"L 0 500 0 460 1 solid", "L 58 480 58 460 1 solid",
                                                 "L 199 500 199 480 1 solid"}));
  // With a line of its own: the full rule, and an HZBAR point is a tick.
  Paper q;
  RuleLine full;
  full.TOTCHRS = 10;
  full.CHRFROM = 2;
  full.BARPOINTARR = {{0, 4, "HZBAR"}};
  row = 300;
  full.DRAW(q, ctx, row);
  EXPECT_EQ(row, 279);
  EXPECT_EQ(q.drawn(), (std::vector<std::string>{"L 20 289 120 289 1 solid", "L 38 300 38 289 1 solid"}));
  // Segments between ticks when the rule takes no line.
  Paper s;
  s.LASTLINEHEIGHT = 20;
  RuleLine seg;
  seg.TOTCHRS = 10;
  seg.LINEFEEDFLAG = false;
  seg.BARPOINTARR = {{0, 3, "HZBAR"}, {0, 9, "HZBAR"}};
  row = 100;
  seg.DRAW(s, ctx, row);
  EXPECT_EQ(s.drawn(), (std::vector<std::string>{"L 0 110 38 110 1 solid", "L 0 110 99 110 1 solid"}));
  // Without strokes the HZBAR points are upper-half ticks that advance.
  Paper t;
  seg.DRAWLINE = false;
  t.LASTLINEHEIGHT = 20;
  seg.DRAW(t, ctx, row);
  EXPECT_EQ(t.drawn(), (std::vector<std::string>{"L 28 120 28 110 1 solid", "L 118 120 118 110 1 solid"}));
}

TEST(DrawnPages, SpacesJumpToTheFootAndGridPointsFollowThePageLines) {
  Context ctx;
  Paper p;
  p.RFOOTERMARGIN = 30;
  VSpace v(1, 3);
  for (long start : {900L, 50L}) {
    long row = start;
    v.DRAW(p, ctx, row);
    EXPECT_EQ(row, 3 * 21 + 30);
  }
  GridLine g;
  const GridLine::Rows rows{{999, 979}, {979, 939}, {939, 919}};
  EXPECT_EQ(g.GETYPOINT(p, 1, rows), 959);      // the middle of line 2
  EXPECT_EQ(g.GETYPOINT(p, 1.25, rows), 949);   // a quarter of line 2 further down
  EXPECT_EQ(g.GETYPOINT(p, 3, rows), 460);      // the last line: the next edge is 0
  EXPECT_EQ(g.GETYPOINT(p, 7, rows), 842);      // beyond the page's lines: standard lines
}

// --- The spool file -----------------------------------------------------------------------

class Spool : public ::testing::Test {
 protected:
  void SetUp() override {
    set.spool_to([this](std::string_view b) { bytes += b; },
                 [this]() -> std::unique_ptr<std::istream> { return std::make_unique<std::istringstream>(bytes); },
                 "/tmp/R07.PRN");
    set.REINIT(ctx);
    set.ASSIGNFONTS(ctx);
  }
  Context ctx;
  PageSet set;
  std::string bytes;
};

TEST_F(Spool, PagesComeBackAsTheyWereFiled) {
  TextLine l;
  TextBlock money = block("1,23,456.00", 12, 2, "FONTNORMAL", std::string(1, kSolidBar));
  money.VALUE = rt::Usual(123456.0);
  l.ADDBLOCK(money);
  TextBlock yes = block("Y", 1);
  yes.VALUE = rt::Usual(true);
  l.ADDBLOCK(yes);
  TextBlock word = block("Yes", 3, 1, "FONTUNKNOWN");
  word.VALUE = rt::Usual(true);
  l.ADDBLOCK(word);
  set.ADDLINE(l, ctx);
  RuleLine r;
  r.TOTCHRS = 30;
  r.PEN = 12;
  r.DOTTED = true;
  r.BARPOINTARR = {{4, 5, "TBAR"}, {0, 7, std::string(kBlankMark)}};
  set.ADDLINE(r, ctx);
  set.ADDPAGE();
  set.ADDLINE(VSpace(2, 4), ctx);
  Bitmap b;
  b.R1 = 1, b.C1 = 2, b.R2 = 5, b.C2 = 20, b.CRESID = "BMPLOGO";
  set.ADDBITMAP(b);
  GridLine g;
  g.PEN = 2;
  g.BARPOINTARR = {{1, 9, 1.5, 3}};
  set.ADDGRIDLINE(g);
  ASSERT_EQ(set.TOTALPAGE(), 2);
  EXPECT_EQ(bytes.substr(0, 28), "\r\nZZPageNoZZ00001\r\nFONTLIST ");

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "positions kept while writing" : "positions found by scanning");
    const auto kept = set.page_positions();
    if (pass == 1) set.forget_positions();
    EXPECT_EQ(set.CURRENTPAGENO(1, ctx), 1);
    const Page& one = set.current();
    // Found by scanning, a page starts after its tag's line break.
    if (pass == 1) EXPECT_EQ(set.page_positions(), (std::vector<long long>{kept[0] + 2, kept[1] + 2}));
    ASSERT_EQ(one.ALINES.size(), 2u);
    auto* tl = dynamic_cast<TextLine*>(one.ALINES[0].get());
    ASSERT_NE(tl, nullptr);
    ASSERT_EQ(tl->blocks().size(), 3u);
    EXPECT_EQ(tl->blocks()[0].TEXTVALUE, "1,23,456.00");
    EXPECT_EQ(tl->blocks()[0].CHRS, 12);
    EXPECT_EQ(tl->blocks()[0].ALIGNMENT, 2u);
    EXPECT_EQ(tl->blocks()[0].FONTNAME, "FONTNORMAL");
    EXPECT_EQ(tl->blocks()[0].BARCHR, std::string(1, kSolidBar));
    EXPECT_DOUBLE_EQ(tl->blocks()[0].VALUE.as_double(), 1.0);  // rebuilt from its display text
    EXPECT_TRUE(tl->blocks()[1].VALUE.as_logic());
    EXPECT_FALSE(tl->blocks()[2].VALUE.as_logic());
    EXPECT_EQ(tl->blocks()[2].FONTNAME, "FONTCONTINUE");
    auto* hl = dynamic_cast<RuleLine*>(one.ALINES[1].get());
    ASSERT_NE(hl, nullptr);
    EXPECT_EQ(hl->TOTCHRS, 30);
    EXPECT_EQ(hl->PEN, 1u);  // wider than one digit: the default
    EXPECT_TRUE(hl->DOTTED);
    ASSERT_EQ(hl->BARPOINTARR.size(), 2u);
    EXPECT_EQ(hl->BARPOINTARR[0].mark, "TBAR");
    EXPECT_EQ(hl->BARPOINTARR[1].mark, kBlankMark);
    EXPECT_DOUBLE_EQ(hl->BARPOINTARR[1].count, 7);

    set.CURRENTPAGENO(2, ctx);
    const Page& two = set.current();
    ASSERT_EQ(two.ALINES.size(), 1u);
    auto* vs = dynamic_cast<VSpace*>(two.ALINES[0].get());
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(vs->NLINES, 2);
    EXPECT_EQ(vs->BALANCELINES, 4);
    ASSERT_EQ(two.ABITMAPS.size(), 1u);
    EXPECT_EQ(two.ABITMAPS[0].CRESID, "BMPLOGO");
    EXPECT_EQ(two.ABITMAPS[0].C2, 20);
    ASSERT_EQ(two.AGRIDLINES.size(), 1u);
    EXPECT_EQ(two.AGRIDLINES[0].PEN, 2u);
    EXPECT_DOUBLE_EQ(two.AGRIDLINES[0].BARPOINTARR[0].r1, 1.5);
  }
  // A page outside the set selects page 1.
  EXPECT_EQ(set.CURRENTPAGENO(5, ctx), 1);
  EXPECT_EQ(set.current().ALINES.size(), 2u);
}

TEST_F(Spool, ADamagedFileIsNamedWithTheOffsetAndReadsNothingFurther) {
  TextLine l;
  l.ADDBLOCK(block("ABC", 3));
  set.ADDLINE(l, ctx);
  const std::string good = bytes;
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"a text longer than its record",
       [](std::string s) { return s.replace(s.find("3,U,ABC"), 7, "9,U,ABC"); }, "runs past its record"},
      {"more blocks than the record holds",
       [](std::string s) { return s.replace(s.find("TL1,"), 4, "TL99999,"); }, "blocks"},
      {"a page mark without its number",
       [](std::string s) { return s.replace(s.find("ZZPageNoZZ00001"), 15, "ZZPageNoZZ0x001"); }, "page mark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bytes = c.damage(good);
    if (std::string(c.what).find("page mark") != std::string::npos) set.forget_positions();
    try {
      set.CURRENTPAGENO(1, ctx);
      ADD_FAILURE() << "read a damaged page";
    } catch (const SpoolError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("/tmp/R07.PRN"), std::string::npos) << m;
      EXPECT_NE(m.find("byte"), std::string::npos) << m;
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
  }
}

TEST(DrawnPagesEncoding, NumbersPensAndTheReader) {
  EXPECT_EQ(spool_decimal(5, 7), "5.00");
  EXPECT_EQ(spool_decimal(132.5, 7), "132.50");
  EXPECT_EQ(spool_decimal(123456.0, 7), "*******");
  EXPECT_DOUBLE_EQ(spool_number("*******"), 0);
  EXPECT_DOUBLE_EQ(spool_number("  -12.5x"), -12.5);
  EXPECT_EQ(spool_pen(7), "7");
  EXPECT_EQ(spool_pen(12), "*");
}

TEST(DrawnPagesMemory, PagesInMemorySelectByNumber) {
  Context ctx;
  PageSet set;
  set.REINIT(ctx);
  TextLine l;
  l.ADDBLOCK(block("ONE", 3));
  set.ADDLINE(l, ctx);
  set.ADDPAGE();
  set.ADDPAGE();
  EXPECT_EQ(set.TOTALPAGE(), 3);
  EXPECT_EQ(set.CURRENTPAGENO(0, ctx), 1);
  EXPECT_EQ(set.current().ALINES.size(), 1u);
  EXPECT_EQ(set.CURRENTPAGENO(3, ctx), 3);
  EXPECT_TRUE(set.current().empty());
  set.REINIT(ctx);
  EXPECT_EQ(set.TOTALPAGE(), 1);
  EXPECT_EQ(set.CURRENTPAGENO(), 1);
}

}  // namespace
