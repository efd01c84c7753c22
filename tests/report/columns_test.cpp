// The growable collection and the columns: positions, defaults, widths,
// amounts and captions.
#include <gtest/gtest.h>

#include "platform/runtime/codeblock.h"
#include "report_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

TEST(Collection, PositionsOutsideTheCountAreRefused) {
  report::TBARRAY a;
  a.ADD(Usual("A"));
  a.ADD(Usual("B"));
  a.ADD(Usual("C"));
  const rt::Array seen = a.LIST();  // the collection's own array
  for (long p : {0L, 4L, -1L}) {
    EXPECT_TRUE(a.GET(p).is_nil()) << p;
    EXPECT_FALSE(a.PUT(p, Usual("X"))) << p;
    EXPECT_FALSE(a.DEL(Usual(p))) << p;
  }
  EXPECT_EQ(a.COUNT(), 3);
  EXPECT_FALSE(a.DEL(Usual("Z")));
  EXPECT_TRUE(a.DEL(Usual("C")));
  EXPECT_EQ(a.COUNT(), 2);
  EXPECT_EQ(a.GET(2).str(), "B");
  a.ADD(Usual("D"));
  EXPECT_EQ(seen.size(), 3u);  // additions show through LIST
  EXPECT_EQ(a.SCAN(Usual("D")), 3);
  EXPECT_EQ(a.LASTITEM().str(), "D");
  a.CLEAR();
  EXPECT_EQ(a.TOTALITEMS(), 0);
  EXPECT_EQ(seen.size(), 3u);  // no longer the collection's array
}

using Columns = ReportTest;

TEST_F(Columns, DefaultsWidthsAndTheSpecialRow) {
  auto r = headless();
  ASSERT_EQ(r->column_count(), 1);
  EXPECT_EQ(r->column(1).SYMNAME, Symbol("SPECIALROW"));
  EXPECT_FALSE(r->column(1).LPRINTABLE);
  EXPECT_EQ(r->LASTPRINTABLECOL(), nullptr);
  EXPECT_EQ(r->COLBARPOINTS().size(), 0u);
  auto c = r->ADDCOLUMN(Symbol("NAME"), {}, rt::make_ref<data::CHARACTERFS>(10));
  EXPECT_EQ(c->CAPTION(1).VALUE.str(), "Column");
  EXPECT_EQ(c->ALIGNMENT, 1);
  EXPECT_EQ(c->NWIDTH, 11);
  EXPECT_TRUE(c->LPRINTABLE);
  EXPECT_EQ(c->NPRINTORDER, 1);
  // Totals only on numbers.
  report::TBREPORTCOL::Options tot;
  tot.totals = true;
  EXPECT_FALSE(r->ADDCOLUMN(Symbol("TEXT"), {}, rt::make_ref<data::CHARACTERFS>(4), tot)->LPRINTTOTAL);
  // A nil value blanks the cell and adds nothing.
  auto n = r->ADDCOLUMN(Symbol("NUM"), {}, rt::make_ref<data::NUMERICFS>(6), tot);
  n->VALUE(Usual(7));
  n->VALUE(Usual());
  EXPECT_EQ(n->TEXTVALUE(), "      ");
  EXPECT_EQ(n->total(1), 7);
  // A long name is cut and said.
  r->ADDCOLUMN(Symbol("VERYLONGNAME"), {}, rt::make_ref<data::CHARACTERFS>(2));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "SymName can not be more than 10 chr VERYLONGNA");
  EXPECT_NE(r->GETCOLUMN(Usual(Symbol("VERYLONGNA"))), nullptr);
  EXPECT_EQ(r->GETCOLUMN(Usual(Symbol("NOSUCH"))), nullptr);
  EXPECT_EQ(r->GETCOLUMN(Usual(99)), nullptr);
  // Compressed and elite print widths.
  report::TBREPORTCOL::Options bar;
  bar.draw_bar = true;
  bar.extra_space = 0;
  auto amount = r->ADDCOLUMN(Symbol("AMT"), {}, rt::make_ref<data::NUMERICFS>(16, 2), bar);
  EXPECT_EQ(amount->NWIDTH, 17);
  amount->COLCOMPRESS(true);
  amount->SETPRNWIDTH();
  EXPECT_EQ(amount->NWIDTH, 10);
  auto eleven = r->ADDCOLUMN(Symbol("E11"), {}, rt::make_ref<data::CHARACTERFS>(11), bar);
  eleven->COLELITE(true);
  eleven->SETPRNWIDTH();
  EXPECT_EQ(eleven->NWIDTH, 10);
  // Sixty print characters still give the usual page width.
  EXPECT_EQ(r->COLSPRNWIDTHRESET(), 11 + 5 + 7 + 3 + 10 + 10);
  EXPECT_EQ(r->PAGEWIDTH, 79);
}

TEST_F(Columns, AmountsDashesScalesAndDrCr) {
  auto r = headless();
  r->VALROUNDEDBY = -5;
  report::TBREPORTCOL::Options tot;
  tot.totals = true;
  tot.alignment = 2;
  auto a = r->ADDAMTCOLUMN(Symbol("AMT"), {}, rt::make_ref<data::NUMERICFS>(12, 2), tot);
  a->VALUE(Usual(1234567.89));
  EXPECT_EQ(a->TEXTVALUE(), "       12.35");
  EXPECT_DOUBLE_EQ(a->total(1), 1234567.89);
  static_cast<report::TBREPORTAMTCOL&>(*a).ZEROASDESH = true;
  a->VALUE(Usual(0));
  EXPECT_EQ(a->TEXTVALUE(), "          --");
  r->VALROUNDEDBY = 2;
  auto dc = r->ADDACAMTCOLUMN(Symbol("BAL"), {}, rt::make_ref<data::NUMERICFS>(12, 2), tot);
  struct Case {
    Usual value;
    const char* text;
  };
  const Case cases[] = {
      {Usual(rt::Array{Usual(-500), Usual(false)}), "      500.00"},
      {Usual(-500), "    500.00Dr"},
      {Usual(500), "    500.00Cr"},
  };
  for (const Case& c : cases) {
    dc->VALUE(c.value);
    EXPECT_EQ(dc->TEXTVALUE(), c.text) << c.value.to_text();
  }
}

TEST_F(Columns, CaptionsSpanningColumnsCoverTheirRun) {
  auto r = headless();
  report::TBREPORTCOL::Options bar;
  bar.draw_bar = true;
  auto col = [&](const char* name, Usual caption) {
    return r->ADDCOLUMN(Symbol(name), caption, rt::make_ref<data::CHARACTERFS>(10), bar);
  };
  auto a = col("OPEN", Usual(rt::Array{Usual(), Usual("Opening")}));
  auto b = col("RCPT", Usual(rt::Array{Usual(), Usual("Receipts")}));
  auto c = col("ISSUE", Usual(rt::Array{Usual("Quantity"), Usual("Issues")}));
  r->RESETCAPTIONS();
  EXPECT_EQ(a->CAPTION(1).PRNWIDTH, 0);
  EXPECT_EQ(b->CAPTION(1).PRNWIDTH, 0);
  EXPECT_EQ(c->CAPTION(1).PRNWIDTH, 33);
  EXPECT_EQ(c->CAPTION(1).DATAWIDTH, 32);
  EXPECT_TRUE(c->CAPTION(1).UL);
  EXPECT_EQ(c->CAPTION(1).ALIGNMENT, 6);
  EXPECT_FALSE(c->CAPTION(2).UL);
  // Bar points: one per column on the last line; on the first, the run of
  // three ends in one point.
  const rt::Array last = r->COLBARPOINTS();
  ASSERT_EQ(last.size(), 3u);
  for (std::size_t i = 1; i <= 3; ++i) {
    EXPECT_EQ(last[i].as_array()[1].as_long(), 10);
    EXPECT_EQ(last[i].as_array()[2].as_long(), 11);
  }
  const rt::Array first = r->COLBARPOINTS(Usual(1));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[1].as_array()[1].as_long(), 32);
  EXPECT_EQ(first[1].as_array()[2].as_long(), 33);
  // A nil middle caption on the last line joins it to the column after it.
  b->CAPTION(2).VALUE = Usual();
  r->RESETCAPTIONS();
  const rt::Array joined = r->COLBARPOINTS();
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined[2].as_array()[1].as_long(), 21);
  EXPECT_EQ(joined[2].as_array()[2].as_long(), 22);
}

}  // namespace
