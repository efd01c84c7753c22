// Text pages written into the capture device: headings, rows, totals at
// each level, rules, page breaks and printer codes.
#include <gtest/gtest.h>

#include <fstream>

#include "report_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;
using Lines = std::vector<std::string>;

using Pages = ReportTest;

std::string rule(std::size_t n = 79) { return std::string(n, '-'); }

TEST_F(Pages, StockListOnTheScreenPageByPage) {
  auto r = headless();
  r->PAGELENGTH = 20;
  EXPECT_TRUE(r->DIRECTRUN());
  EXPECT_TRUE(boxes.boxes().empty());
  ASSERT_EQ(capture->pages().size(), 2u);
  // Page 1: company block (first page only), the name line with page and
  // date, rules around the captions, group totals with the footer text in
  // the name column, and the page footer once 17 lines are counted (20
  // lines less the one-line footer and the margin of 2).
  const Lines p1 = {
      "                               KAVYADHARA PHARMA                               ",
      "                             12 MARKET ROAD, PUNE                              ",
      "",
      "Page No.1                         Stock List                       Jan  5,2013",
      rule(),
      "Code  Product               Qty        Value ",
      rule(),
      "ANTIBIOTIC",
      "P0001 AMOXY 250 CAP         120      2400.50 ",
      "P0002 AZITH 500 TAB          30      1950.00 ",
      rule(),
      "      Total                 150      4350.50 ",
      "ANALGESIC",
      "P0010 PARA 500 TAB         1000       850.25 ",
      "P0011 IBU 400 TAB             0         0.00 ",
      rule(),
      "      Total                1000       850.25 ",
      rule(),
      "                                                         ...Continued Page 2",
  };
  EXPECT_EQ(page(0), p1);
  // Page 2: no company block; the grand total (level 2) gathers the three
  // group totals; the page's closing rule follows, and the screen's file
  // ends with a line break.
  const Lines p2 = {
      "Page No.2                         Stock List                       Jan  5,2013",
      rule(),
      "Code  Product               Qty        Value ",
      rule(),
      "VITAMIN",
      "P0020 B-COMPLEX SYRUP        45      1125.00 ",
      rule(),
      "      Total                  45      1125.00 ",
      rule(),
      "      Total                1195      6325.75 ",
      rule(),
      "",
  };
  EXPECT_EQ(page(1), p2);
}

TEST_F(Pages, PrinterPagesEndWithAFormFeedOrAreFilledToTheirLength) {
  CodeLoaderScope codes;
  for (const bool skip : {false, true}) {
    settings["PRINTERTYPE"] = Usual(skip ? "H" : "D");  // an ink jet takes form feeds
    auto r = headless(report::kPrinter);
    r->PRINTERPORT = "LPT1";
    r->PAGELENGTH = 20;
    r->rows.clear();
    for (int i = 0; i < 10; ++i) r->rows.push_back({"G", "P" + std::to_string(i), "ITEM", 1, 1});
    ASSERT_TRUE(r->DIRECTRUN());
    EXPECT_EQ(r->PAGESKIP, skip);
    // Two pages, then the paper is fed one line on past the last one.
    ASSERT_EQ(capture->pages().size(), 3u);
    EXPECT_EQ(capture->pages()[2], "\r\n");
    // Page 1: 17 lines counted (the first page counts one it does not
    // write), the footer's rule and "...Continued", then one line more: the
    // form feed, or an empty line.
    const Lines p1 = page(0);
    ASSERT_EQ(p1.size(), 19u);
    EXPECT_EQ(p1[16], "<DS>" + rule() + "</DS>");
    EXPECT_EQ(p1[17], "                                                         ...Continued Page 2");
    EXPECT_EQ(p1[18], skip ? "\f" : "");
    // The last page is ended the same way, after the closing rule.
    const Lines p2 = page(1);
    if (skip) {
      EXPECT_EQ(p2.back(), "\f");
    } else {
      EXPECT_EQ(p2.size(), 20u);
      EXPECT_EQ(p2.back(), "");
    }
  }
}

TEST_F(Pages, PrinterCodesReachOnlyThePrinterAndFilesThatAskForThem) {
  CodeLoaderScope codes;
  settings["PRNSETUPSTR"] = Usual("<SETUP>");
  settings["PRNRESETSTR"] = Usual("<RESET>");
  struct Case {
    long option;
    const char* port;  // LPT1: the station's own printer; PRN: its default queue
    bool file_codes;
    bool codes;
  };
  for (const Case c : {Case{report::kScreen, "", false, false}, Case{report::kPrinter, "LPT1", false, true},
                       Case{report::kPrinter, "PRN", false, false}, Case{report::kFile, "", false, false},
                       Case{report::kFile, "", true, true}}) {
    auto r = headless(c.option);
    r->PRINTERPORT = c.port;
    r->PRINTPRINTERCODES = c.file_codes;
    ASSERT_TRUE(r->DIRECTRUN());
    const std::string& all = capture->bytes();
    const std::string which = std::to_string(c.option) + c.port + (c.file_codes ? " with codes" : "");
    EXPECT_EQ(all.find('<') != std::string::npos, c.codes) << which;
    EXPECT_EQ(all.find("<SETUP>") != std::string::npos, c.codes) << which;
    EXPECT_EQ(all.find("<RESET>") != std::string::npos, c.codes) << which;
    if (!c.codes) continue;
    const Lines p1 = page(0);
    // The set-up string opens the file; the company line is centred in half
    // the width between the double-width codes; the title is emphasised; a
    // plain rule prints double-struck.
    EXPECT_EQ(p1[0], "<SETUP>");
    EXPECT_EQ(p1[1], "<DX>           KAVYADHARA PHARMA           </DX>");
    EXPECT_EQ(p1[4], "Page No.1                         <T>Stock List</T>                       Jan  5,2013");
    EXPECT_EQ(p1[5], "");
    EXPECT_EQ(p1[6], "<DS>" + rule() + "</DS>");
  }
}

TEST_F(Pages, TotalsMoveOutwardLevelByLevel) {
  auto r = headless();
  r->DEFINECOLUMNS();
  auto& q = *r->qty;
  for (double v : {10.0, 20.0, 30.0}) q.VALUE(Usual(v));
  r->PRINTTOTALS(1, false);
  EXPECT_EQ(q.TEXTVALUE(), "      60");
  EXPECT_EQ(q.total(1), 0);
  EXPECT_EQ(q.total(2), 60);
  r->PRINTTOTALS(2, false);
  EXPECT_EQ(q.TEXTVALUE(), "      60");
  EXPECT_EQ(q.total(2), 0);
  EXPECT_EQ(q.total(3), 60);
  // Values given after the last level-1 reset are dropped by an outer reset.
  q.VALUE(Usual(5));
  r->PRINTTOTALS(3, false);
  EXPECT_EQ(q.total(1), 0);
  EXPECT_EQ(q.total(4), 60);
  // Level 5 is reset without being carried.
  q.VALUE(Usual(1));
  r->PRINTTOTALS(1, false);
  r->PRINTTOTALS(5, false);
  EXPECT_EQ(q.TEXTVALUE(), "       0");
  // Without lines the other columns keep their texts.
  r->name->VALUE(Usual("KEEP ME"));
  r->PRINTTOTALS(1, false);
  EXPECT_EQ(r->name->TEXTVALUE(), "KEEP ME         ");
  // Zero tests use the epsilon.
  q.TOTALARRAY = {0.004, 0, 0, 0, 0};
  r->value->TOTALARRAY = {-0.004, 0, 0, 0, 0};
  EXPECT_TRUE(r->COLTOTALAREZERO(1));
  q.TOTALARRAY[0] = 0.01;
  EXPECT_FALSE(r->COLTOTALAREZERO(1));
}

TEST_F(Pages, RulesNeverFollowEachOtherAndDoubleMarksGoUnderTheTotals) {
  auto r = headless();
  r->DEFINECOLUMNS();
  r->RESETCAPTIONS();
  r->PRINTON();
  r->QOUTHZLINE();
  r->QOUTHZLINE();
  r->code->VALUE(Usual("P1"));
  r->QOUTCOLS(Symbol("DATA"));
  r->QOUTHZLINE();
  r->QOUTCOLHZLINE(Usual(Symbol("DOUBLE")));
  r->LLASTLINEISHZLINE = false;
  r->QOUTCOLHZLINE(Usual(Symbol("DOUBLE")));
  r->QOUTROW();
  r->PRINTOFF();
  const Lines expected = {rule(), "P1" + std::string(43, ' '), rule(),
                          std::string(23, ' ') + "======== ============ ", " ", rule(), ""};
  EXPECT_EQ(page(0), expected);
}

TEST_F(Pages, BarsJoinTheRulesAndSpanningCaptionsAreCentredAndUnderlined) {
  CodeLoaderScope codes;
  settings["UNDERCHAR"] = Usual(std::string(1, report::kBoxHorizontal));
  auto r = headless(report::kPrinter);
  r->PRINTERPORT = "LPT1";
  r->draw_bars = true;
  r->DEFINECOLUMNS();
  r->code->INITCAPTION(Usual(rt::Array{Usual("Item"), Usual("Code")}));
  r->name->INITCAPTION(Usual(rt::Array{Usual(), Usual("Name")}));
  r->qty->INITCAPTION(Usual(rt::Array{Usual("Stock"), Usual("Qty")}));
  r->value->INITCAPTION(Usual(rt::Array{Usual(), Usual("Value")}));
  r->RESETCAPTIONS();
  // Line 1: "Stock" spans the quantity column alone, "Item" its own cell,
  // and "Value"'s empty first line lends nothing to a later column.
  const rt::Array line2 = r->COLBARPOINTS();
  ASSERT_EQ(line2.size(), 4u);
  EXPECT_EQ(line2[1].as_array()[1].as_long(), 5);
  EXPECT_EQ(line2[1].as_array()[2].as_long(), 6);
  const rt::Array line1 = r->COLBARPOINTS(Usual(1));
  ASSERT_EQ(line1.size(), 2u);
  EXPECT_EQ(line1[1].as_array()[1].as_long(), 5);
  // "Stock" covers name and quantity: 16 + 1 + 8 characters, 26 printed.
  EXPECT_EQ(line1[2].as_array()[1].as_long(), 25);
  EXPECT_EQ(line1[2].as_array()[2].as_long(), 26);
  EXPECT_TRUE(r->qty->CAPTION(1).UL);
  EXPECT_EQ(r->qty->CAPTION(1).ALIGNMENT, 6);
  EXPECT_FALSE(r->code->CAPTION(1).UL);
  r->PRINTON();
  r->QOUTCOLS(Symbol("CAPTION"));
  r->QOUTHZLINE(Usual(79L), {}, {}, {}, Usual(r->COLBARPOINTS()), Usual(Symbol("PLUSBAR")));
  r->PRINTOFF(false);
  const std::string bar(1, static_cast<char>(179)), h(1, static_cast<char>(196)), plus(1, static_cast<char>(197));
  auto hz = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += h;
    return s;
  };
  const Lines p = page(0);
  ASSERT_GE(p.size(), 3u);
  EXPECT_EQ(p[0], "Item " + bar + "<U>          Stock          </U>" + bar);
  EXPECT_EQ(p[1], "Code " + bar + "Name            " + bar + "     Qty" + bar + "       Value" + bar);
  EXPECT_EQ(p[2], hz(5) + plus + hz(16) + plus + hz(8) + plus + hz(12) + plus + hz(79 - 45));
}

TEST_F(Pages, PageChecksSuspendedByAStartWithoutItsStopNeverWrap) {
  auto r = headless();
  EXPECT_TRUE(r->CHECKINGPAGESTART());
  EXPECT_EQ(r->NCHECKPAGESKIP, 0);
  r->CHECKINGPAGESTOP();
  r->CHECKINGPAGESTOP();
  EXPECT_FALSE(r->CHECKINGPAGESTART());
  EXPECT_TRUE(r->CHECKINGPAGESTART());
  EXPECT_TRUE(r->CHECKINGPAGESTART());
  EXPECT_EQ(r->NCHECKPAGESKIP, 0);
  // A unit of lines ended by a fault gives the page checks back.
  try {
    report::PageChecksOff unit(*r);
    EXPECT_EQ(r->NCHECKPAGESKIP, 1);
    throw std::runtime_error("a value that cannot be shown");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(r->NCHECKPAGESKIP, 0);
}

TEST_F(Pages, TheFootReserveAtTheUsualPageLength) {
  auto r = headless(report::kPrinter);
  r->rows.clear();
  for (int i = 0; i < 80; ++i) r->rows.push_back({"G", "P" + std::to_string(i), "ITEM", 1, 1});
  ASSERT_TRUE(r->DIRECTRUN());
  ASSERT_GE(capture->pages().size(), 2u);
  // 72 lines a page; the footer's rule and "...Continued" come once 69 are
  // counted, and one empty line fills the page.
  const Lines p1 = page(0);
  EXPECT_EQ(p1.size(), 71u);  // the first page counts one line it does not write
  EXPECT_EQ(p1[68], rule());
  EXPECT_EQ(p1[69], "                                                         ...Continued Page 2");
  EXPECT_EQ(p1[70], "");
  EXPECT_EQ(page(1).size(), 72u);
}

TEST_F(Pages, OnlyTheChosenPagesReachTheOutput) {
  auto r = headless(report::kPrinter);
  r->PAGELENGTH = 20;
  r->STARTPAGE = 2;
  r->rows.clear();
  for (int i = 0; i < 40; ++i) r->rows.push_back({"G", "P" + std::to_string(i), "ITEM", 1, 1});
  ASSERT_TRUE(r->DIRECTRUN());
  ASSERT_FALSE(capture->pages().empty());
  EXPECT_EQ(page(0)[0], "Page No.2                         Stock List                       Jan  5,2013");
}

TEST_F(Pages, ScaledAmountsCarryTheirNoteAndKeepTheirTotals) {
  auto r = headless(report::kPrinter);
  r->VALROUNDEDBY = -5;
  r->PAGELENGTH = 20;
  r->rows = {{"G", "P1", "BIG", 1, 1234567.89}, {"G", "P2", "BIG", 1, 1234567.89}};
  ASSERT_TRUE(r->DIRECTRUN());
  const Lines p = page(0);
  EXPECT_NE(std::find(p.begin(), p.end(), "P1    BIG                     1        12.35 "), p.end());
  EXPECT_NE(std::find(p.begin(), p.end(), "      Total                   2        24.69 "), p.end());
  EXPECT_NE(std::find(p.begin(), p.end(), "VALUES ARE IN LAKHS"), p.end());
}

TEST_F(Pages, HeaderFilesNameOnlyReportVariables) {
  {
    std::ofstream f(dir / "HEAD.PRN");
    f << "Statement of &company. for &DATEFROM\r\n&(FERASE(\"X\")) &MACHINEID stays\r\n";
  }
  auto r = headless();
  r->HEADERFILE = "HEAD";
  r->DATEFROM = rt::Date::from_ymd(2012, 4, 1);
  ASSERT_TRUE(r->DIRECTRUN());
  const Lines p = page(0);
  EXPECT_EQ(p[3], "Statement of KAVYADHARA PHARMA for Apr  1,2012");
  EXPECT_EQ(p[4], "&(FERASE(\"X\")) &MACHINEID stays");
}

TEST_F(Pages, StoppedRunsAndEmptyCompanySettings) {
  settings["PRINTCOMP"] = Usual(false);
  auto r = headless();
  r->PAGELENGTH = 30;
  r->on_row = [](STOCKLIST& s) { s.CONTINUED = false; };
  ASSERT_TRUE(r->DIRECTRUN());
  const Lines p = page(0);
  // Two empty lines instead of the company block.
  EXPECT_EQ(p[0], "");
  EXPECT_EQ(p[1], "");
  EXPECT_EQ(p[2].substr(0, 9), "Page No.1");
}

}  // namespace
