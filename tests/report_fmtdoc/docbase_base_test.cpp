// The format document base: printer attributes, output primitives, the
// page-fit test, exported variables and the month pick list.
#include <gtest/gtest.h>

#include "docbase_support.h"
#include "report/services.h"

namespace quim {
namespace {

using report::fmtdoc::TBWINFMTREPORT;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using namespace quim::test;

struct AttributeCase {
  const char* name;
  const char* on;
  const char* off;
  const char* font;
};

TEST(FormatAttributes, EachJoinsItsCodesInOrderWithItsPageFont) {
  auto p = rt::make_ref<TBWINFMTREPORT>();
  TBWINFMTREPORT& d = *p;
  d.FONT = format_codes();
  const AttributeCase cases[] = {
      {"_NORMAL", "", "", "FONTNORMAL"},
      {"_UL", "<U>", "</U>", "FONTNORMALUL"},
      {"_NORMAL_UL", "<U>", "</U>", "FONTNORMALUL"},
      {"_EMPH_UL", "<M><U>", "</U></M>", "FONTNORMAL"},
      {"_EMPH_DS_UL", "<MD><U>", "</U></MD>", "FONTNORMAL"},
      {"_ELITE_COMP", "<C><E>", "</E></C>", "FONTVERYSMALL"},
      {"_ELITE_COMP_UL", "<C><E><U>", "</U></E></C>", "FONTVERYSMALLUL"},
      {"_ELITE", "<E>", "</E>", "FONTSMALL"},
      {"_COMPRESS", "<C>", "</C>", "FONTSMALL"},
      {"_EXP", "<X>", "</X>", "FONTLARGE"},
      {"_EXPLARGE", "<X>", "</X>", "FONTVERYLARGE"},
      {"_EXP_COMP", "<X><C>", "</X></C>", "FONTMEDIUM"},
      {"_EXP_COMP_UL", "<X><C><U>", "</U></C></X>", "FONTMEDIUMUL"},
  };
  for (const AttributeCase& c : cases) {
    const std::optional<Array> a = d.attribute(c.name);
    ASSERT_TRUE(a) << c.name;
    EXPECT_EQ((*a)[1].str(), c.on) << c.name;
    EXPECT_EQ((*a)[2].str(), c.off) << c.name;
    EXPECT_EQ((*a)[3].as_symbol().name(), c.font) << c.name;
  }
  EXPECT_FALSE(d.attribute("_NOSUCH"));
  // By name through the object, as a statement line reads OTBR:_EXP.
  EXPECT_EQ(d.get(Symbol("_EXP")).as_array()[1].str(), "<X>");
}

TEST_F(FormatDocTest, OwedOffCodesArePaidAtTheNextLineAndContinuingSendsNone) {
  auto d = document();
  d->blocks = {{"BODY",
                {"ROUT('BIG', 3, 1, _EXP)", "RROUT('MORE', 4, 1, OTBR:_FONTCONTINUE)", "ROUT('plain', 5)",
                 "RROUT('a', 1, 1, _COMPRESS)", "RROUT('b', 1, 1, _COMPRESS)", "ROUT()"}}};
  ASSERT_TRUE(d->DIRECTRUN());
  ASSERT_TRUE(d->reached_end) << d->format_error();
  const auto l = lines();
  ASSERT_GE(l.size(), 3u) << joined_lines(l);
  EXPECT_NE(std::find(l.begin(), l.end(), "<X>BIGMORE</X>"), l.end()) << joined_lines(l);
  EXPECT_NE(std::find(l.begin(), l.end(), "plain<C>ab</C>"), l.end()) << joined_lines(l);
  EXPECT_TRUE(d->PDOSFONTON.empty());
  EXPECT_TRUE(d->PDOSFONTOFF.empty());
}

TEST_F(FormatDocTest, APageFontGivenAsTextPrintsAsTheSymbol) {
  auto d = document();
  d->blocks = {{"BODY", {"OTBR:QOUT('ONE', 3, 1, 'FONTLARGE')", "OTBR:QOUT('TWO', 3, 1, _EXP[3])"}}};
  ASSERT_TRUE(d->DIRECTRUN()) << d->last_run().error << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
  ASSERT_TRUE(d->reached_end) << d->format_error();
  const auto l = lines();
  EXPECT_NE(line_of(l, "ONE"), -1) << joined_lines(l);
  EXPECT_NE(line_of(l, "TWO"), -1) << joined_lines(l);
}

TEST_F(FormatDocTest, SkipLinesWritesEmptyLinesInText) {
  auto d = document();
  d->blocks = {{"BODY", {"ROUT('A', 1)", "OTBR:SKIPLINES(3)", "ROUT('B', 1)"}}};
  ASSERT_TRUE(d->DIRECTRUN());
  ASSERT_TRUE(d->reached_end) << d->format_error();
  const auto l = lines();
  const int a = line_of(l, "A"), b = line_of(l, "B");
  ASSERT_NE(a, -1);
  EXPECT_EQ(b - a, 4) << joined_lines(l);
}

TEST(FormatPaging, ThePageFitTest) {
  auto p = rt::make_ref<TBWINFMTREPORT>();
  TBWINFMTREPORT& d = *p;
  d.DOSBASED = true;
  d.PAGELENGTH = 66;
  d.LINECOUNT = 61;
  EXPECT_TRUE(d.CHECKOUTOFFMTPAGE(4)) << "66 - 5 - 61 = 0";
  d.LINECOUNT = 60;
  EXPECT_FALSE(d.CHECKOUTOFFMTPAGE(4));
}

TEST(FormatPaging, UnderlineIsPlainOnTheScreenAndDoubleStruckOnPaper) {
  auto p = rt::make_ref<TBWINFMTREPORT>();
  TBWINFMTREPORT& d = *p;
  d.FONT = format_codes();
  d.BARS.HZBAR = "-";
  d.PAGEWIDTH = 5;
  d.PRINTOPT = report::kScreen;
  EXPECT_EQ(d.UNDERLINE(), "-----");
  d.PRINTOPT = report::kPrinter;
  EXPECT_EQ(d.UNDERLINE(), "<DS>-----</DS>");
  EXPECT_EQ(d.UNDERLINE(Usual(3L), Usual("="), Usual("["), Usual("]")), "[===]");
}

TEST_F(FormatDocTest, ExportedVariablesAreKeptByNameAndAMissingOneIsSaid) {
  auto p = rt::make_ref<TBWINFMTREPORT>();
  TBWINFMTREPORT& d = *p;
  OneStatement s(d);
  EXPECT_EQ(s.run("OTBR:MYTOTAL := 5").as_long(), 5);
  EXPECT_EQ(s.run("OTBR:MYTOTAL").as_long(), 5);
  s.run("OTBR:MYTOTAL := 7");
  EXPECT_EQ(s.run("OTBR:MYTOTAL").as_long(), 7);
  EXPECT_EQ(d.IVARARRAY.size(), 1u);
  EXPECT_TRUE(s.run("OTBR:NEVERSET").is_nil());
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "No Exported Variable : NEVERSET");
}

TEST(FormatMonths, TheFinancialYearsTwelveMonthsFromItsStart) {
  auto p = rt::make_ref<TBWINFMTREPORT>();
  TBWINFMTREPORT& d = *p;
  d.build_month_rows(rt::Date::from_ymd(2013, 4, 1));
  ASSERT_EQ(d.MNTHRNGARRAY.size(), 12u);
  EXPECT_EQ(d.MNTHARRAY[1].as_array()[1].str(), "APR 2013");
  EXPECT_EQ(d.MNTHARRAY[9].as_array()[1].str(), "DEC 2013");
  EXPECT_EQ(d.MNTHARRAY[10].as_array()[1].str(), "JAN 2014");
  EXPECT_EQ(d.MNTHARRAY[12].as_array()[1].str(), "MAR 2014");
  const Array feb = d.MNTHRNGARRAY[11].as_array();
  EXPECT_EQ(feb[1].str(), "FEB 2014");
  EXPECT_FALSE(feb[2].as_logic());
  EXPECT_EQ(feb[3].as_date(), rt::Date::from_ymd(2014, 2, 1));
  EXPECT_EQ(feb[4].as_date(), rt::Date::from_ymd(2014, 2, 28));

  // Marks made in the list survive a second opening.
  Array mar = d.MNTHRNGARRAY[12].as_array();
  mar[2] = Usual(true);
  d.build_month_rows(rt::Date::from_ymd(2013, 4, 1));
  EXPECT_TRUE(d.MNTHRNGARRAY[12].as_array()[2].as_logic());

  auto jan = rt::make_ref<TBWINFMTREPORT>();
  jan->build_month_rows(rt::Date::from_ymd(2014, 1, 1));
  for (const Usual& r : jan->MNTHARRAY.items()) EXPECT_NE(r.as_array()[1].str().find("2014"), std::string::npos);
}

}  // namespace
}  // namespace quim

namespace quim {
namespace {

using report::fmtdoc::TBWINFMTREPORT;
using rt::Symbol;
using rt::Usual;
using namespace quim::test;

TEST_F(FormatDocTest, TheFormatVariablesAreSnapshotsOfTheDocument) {
  auto saved = report::report_services().company_value;
  report::report_services().company_value = [](std::string_view f) -> std::string {
    if (f == "NAME") return "  ASHA MEDICALS  ";
    if (f == "ADDRESS1") return " 4 MG ROAD ";
    if (f == "PHONE1") return " 2345 ";
    return {};
  };
  auto d = rt::make_ref<TBWINFMTREPORT>();
  d->FONT = format_codes();
  d->BARS.BAR = "|";
  d->NCOPIES = 2;
  {
    rt::memvar::PrivateFrame frame;
    for (const std::string& n : report::fmtdoc::base_format_variable_names()) rt::memvar::declare_private(Symbol(n));
    const long suspended = d->NCHECKPAGESKIP;
    d->UPDATEFORFORMAT();
    d->UPDATEFORDOSFORMAT();
    EXPECT_EQ(rt::memvar::get(Symbol("OTBR")).as_object().get(), d.get());
    EXPECT_EQ(rt::memvar::get(Symbol("MNAME")).str(), "ASHA MEDICALS");
    EXPECT_EQ(rt::memvar::get(Symbol("MADDRESS1")).str(), "4 MG ROAD");
    EXPECT_EQ(rt::memvar::get(Symbol("MPHONE1")).str(), " 2345 ") << "only the name and address are trimmed";
    EXPECT_EQ(rt::memvar::get(Symbol("COPIES")).as_long(), 2);
    EXPECT_EQ(rt::memvar::get(Symbol("_CENTER")).as_long(), 3);
    EXPECT_EQ(rt::memvar::get(Symbol("_BAR")).str(), "|");
    EXPECT_EQ(rt::memvar::get(Symbol("DOSEXP")).str(), "<X>");
    EXPECT_EQ(rt::memvar::get(Symbol("OFONT")).as_object()->get(Symbol("EXP_OFF")).str(), "</X>");
    // The format decides where pages end: no engine page checks, no heading.
    EXPECT_EQ(d->NCHECKPAGESKIP, suspended + 1);
    EXPECT_FALSE(d->LPRINTCOMP);
    EXPECT_FALSE(d->LPRINTLINE);
    // A later change of the codes shows through the access only.
    d->FONT.EXP = "<Y>";
    EXPECT_EQ(rt::memvar::get(Symbol("_EXP")).as_array()[1].str(), "<X>");
    EXPECT_EQ(d->get(Symbol("_EXP")).as_array()[1].str(), "<Y>");
    // With keep-paging the engine's paging stays.
    d->LPRINTCOMP = true;
    d->UPDATEFORFORMAT(true);
    EXPECT_EQ(d->NCHECKPAGESKIP, suspended + 1);
    EXPECT_TRUE(d->LPRINTCOMP);
  }
  EXPECT_FALSE(rt::memvar::exists(Symbol("OTBR")));
  report::report_services().company_value = saved;
}

}  // namespace
}  // namespace quim
