#include "inventory/reporthelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/inventory/documents/note.h"
#include "data/inventory/masters/productmasters.h"
#include "data_inventory/inventory_support.h"
#include "inventory/vocabulary.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "util/dates.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using test::add;
using test::in_order;
using test::ymd;

// A text report that keeps what it is told to print: every QOUT starts a
// line, QQOUT adds to the last one; the profit-line options are set by name.
class CaptureReport final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = [] {
      rt::ClassInfo i("CAPTUREREPORT");
      auto self = [](rt::Object& o) -> CaptureReport& { return static_cast<CaptureReport&>(o); };
      return std::move(i)
          .method("QOUT",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    self(o).lines.push_back(a.empty() ? std::string() : a[0].str());
                    return Usual();
                  })
          .method("QQOUT",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    if (self(o).lines.empty()) self(o).lines.emplace_back();
                    self(o).lines.back() += a[0].str();
                    return Usual();
                  })
          .method("PRINTHEADLINE",
                  [self](rt::Object& o, std::span<const Usual>) {
                    ++self(o).headings;
                    return Usual();
                  })
          .method("GRAPHQOUT",
                  [self](rt::Object& o, std::span<const Usual> a) {
                    self(o).chart.push_back(a[0].as_array()[1].str());
                    return Usual();
                  })
          .access("CONTINUED", [self](rt::Object& o) { return Usual(self(o).continued); })
          .access("FONT", [self](rt::Object& o) { return self(o).font; })
          .assign("HEADLINE", [self](rt::Object& o, const Usual& v) { self(o).headline = v.as_array(); })
          .access("PRINTBLNO", [self](rt::Object& o) { return Usual(self(o).options.count("BLNO") > 0); })
          .access("PRINTDT", [self](rt::Object& o) { return Usual(self(o).options.count("DT") > 0); })
          .access("PRINTCU", [self](rt::Object& o) { return Usual(self(o).options.count("CU") > 0); })
          .access("PRINTSN", [self](rt::Object& o) { return Usual(self(o).options.count("SN") > 0); })
          .access("PRINTBLVAL", [self](rt::Object& o) { return Usual(self(o).options.count("BLVAL") > 0); })
          .access("PRINTSLVAL", [self](rt::Object& o) { return Usual(self(o).options.count("SLVAL") > 0); })
          .access("PRINTCSVAL", [self](rt::Object& o) { return Usual(self(o).options.count("CSVAL") > 0); })
          .access("PRINTMARGIN", [self](rt::Object& o) { return Usual(self(o).options.count("MARGIN") > 0); })
          .access("PRINTPERMARGIN", [self](rt::Object& o) { return Usual(self(o).options.count("PER") > 0); })
          .access("BLWIDTH", [](rt::Object&) { return Usual(10); })
          .access("DTWIDTH", [](rt::Object&) { return Usual(9); })
          .access("CUWIDTH", [](rt::Object&) { return Usual(12); })
          .access("SNWIDTH", [](rt::Object&) { return Usual(8); });
    }();
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<std::string> lines;
  std::vector<std::string> chart;
  std::set<std::string> options;
  Array headline;
  int headings = 0;
  bool continued = true;
  Usual font;
};

// Printer codes that show where they go.
class Codes final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CODES")
                                       .access("COMPRESS", [](rt::Object&) { return Usual("<c>"); })
                                       .access("COMP_OFF", [](rt::Object&) { return Usual("</c>"); })
                                       .access("UL", [](rt::Object&) { return Usual("<u>"); })
                                       .access("UL_OFF", [](rt::Object&) { return Usual("</u>"); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

Usual row(const char* label, double base) {
  Array r{Usual(label)};
  for (int i = 0; i < 9; ++i) r.add(Usual(base + i));
  return Usual(r);
}

TEST(ReportBottom, SummaryRowsFollowTheCountOfElements) {
  struct Case {
    int elements;
    std::vector<std::string> marks;  // the summary rows printed, by their start
  } cases[] = {
      {1, {}},
      {3, {"<c>(1) ", "(2) "}},
      {4, {"<c>(1) ", "(2) ", "TOTAL (1)+(2)", "(3) "}},
      {5, {"<c>(1) ", "(2) ", "TOTAL (1)+(2)", "(3) ", "(4) "}},
  };
  for (const auto& c : cases) {
    auto report = rt::make_ref<CaptureReport>();
    Codes font;
    Array rows;
    for (int i = 1; i < c.elements; ++i) rows.add(row("Row", 10.0 * i));
    rows.add(Usual(Array{Usual("closing line")}));
    PRINTBOTTOM(*report, font, rows, Array{Usual("listed")}, {1, 2, 3, 4});
    ASSERT_EQ(report->lines.size(), c.marks.size() + 3) << c.elements;
    for (std::size_t i = 0; i < c.marks.size(); ++i)
      EXPECT_EQ(report->lines[i].substr(0, c.marks[i].size()), c.marks[i]) << c.elements;
    const std::string& expired = report->lines[c.marks.size()];
    EXPECT_EQ(expired.substr(0, 17), "<c>EXP/RTD      |") << expired;
    EXPECT_NE(expired.find("-1|"), std::string::npos) << expired;  // the first amount negated
    EXPECT_NE(expired.find("-3|"), std::string::npos) << expired;  // the first two summed
    EXPECT_EQ(expired.substr(expired.size() - 4), "</c>");
    EXPECT_EQ(report->lines[c.marks.size() + 1], "closing line");
    EXPECT_EQ(report->lines.back(), "<c>listed</c>");
    EXPECT_EQ(report->headings, 1);
    ASSERT_EQ(report->headline.size(), 5u);
    EXPECT_EQ(report->headline[1].str(), "<c>" + std::string(145, '_'));
  }
}

TEST(ReportBottom, TheTotalRowSumsTheFirstTwoAndItsPercentageNeverDividesByZero) {
  auto report = rt::make_ref<CaptureReport>();
  Codes font;
  Array zero{Usual("Zero")};
  for (int i = 0; i < 9; ++i) zero.add(Usual(i == 2 ? 0.0 : 5.0));  // the fourth numbers are 0
  const Array rows{Usual(zero), Usual(zero), Usual(zero), Usual(Array{Usual("end")})};
  PRINTBOTTOM(*report, font, rows, Array{}, {});
  const std::string& total = report->lines[2];
  EXPECT_EQ(total.substr(0, 13), "TOTAL (1)+(2)");
  // Number 5 of the row carries the percentage: 0, not a division by 0.
  EXPECT_NE(total.find("|           0.00          |"), std::string::npos) << total;
  EXPECT_NE(total.find("|        10"), std::string::npos) << total;

  // A stopped report prints no listing line.
  report->continued = false;
  report->lines.clear();
  PRINTBOTTOM(*report, font, Array{Usual(Array{Usual("end")})}, Array{Usual("a"), Usual("b")}, {});
  EXPECT_EQ(report->lines.size(), 2u);
}

TEST(ReportLines, ProfitLineColumnsAndChart) {
  auto report = rt::make_ref<CaptureReport>();
  report->options = {"BLNO", "CU", "SN", "SLVAL", "CSVAL", "PER"};
  ProfitLine p;
  p.series = Usual("S");
  p.entry_no = Usual(42);
  p.customer = "Rao Medicals";
  p.salesman = "Mohan";
  p.sale = 150;
  p.cost = 0;
  PRINTPFDTL(*report, p);
  ASSERT_EQ(report->lines.size(), 1u);
  EXPECT_EQ(report->lines[0], "S-000042 Rao Medical Mohan        150.00        0.00 NetRt.=0");
  ASSERT_EQ(report->chart.size(), 1u);
  EXPECT_EQ(report->chart[0], "Rao Medicals(Mohan)");

  report->lines.clear();
  report->options = {"PER"};
  p.cost = 120;
  p.total = true;
  p.series = Usual("Total");
  PRINTPFDTL(*report, p);
  EXPECT_EQ(report->lines[0], std::string(34, ' ') + "Total" + " 20.00 %");
  EXPECT_EQ(report->chart.size(), 1u) << "no labels, nothing for the chart";
}

TEST(ReportLines, LongTextsInIndentedLinesOfFifty) {
  auto report = rt::make_ref<CaptureReport>();
  report->font = Usual(rt::Ref<rt::Object>(rt::make_ref<Codes>()));
  const std::string text = std::string(30, 'a') + " " + std::string(30, 'b');
  PRINTDESC(*report, text, true);
  ASSERT_EQ(report->lines.size(), 2u);
  EXPECT_EQ(report->lines[0].substr(0, 16), std::string(13, ' ') + "<c>");
  EXPECT_NE(report->lines[1].find(std::string(30, 'b')), std::string::npos);
  report->lines.clear();
  PRINTDESC(*report, "", false);
  EXPECT_TRUE(report->lines.empty());
}

class LookUps : public ::testing::Test {
 protected:
  test::InventoryFolder folder;
};

TEST_F(LookUps, FreeQuantitiesUpToADateAndDescriptionLines) {
  folder.check({"FREE", "PRODDTL"});
  auto free = data::open_table<data::inventory::FREE>(in_order(Usual("FR_PD")));
  add(*free, {{"FRPDCODE", Usual("A1")}, {"FRDATE", Usual(ymd(2014, 3, 1))}, {"FRQTY", Usual(5.0)}});
  add(*free, {{"FRPDCODE", Usual("A1")}, {"FRDATE", Usual(ymd(2014, 3, 15))}, {"FRQTY", Usual(2.0)}});
  add(*free, {{"FRPDCODE", Usual("A1")}, {"FRDATE", Usual(ymd(2014, 3, 16))}, {"FRQTY", Usual(9.0)}});
  add(*free, {{"FRPDCODE", Usual("A12")}, {"FRDATE", Usual(ymd(2014, 3, 1))}, {"FRQTY", Usual(40.0)}});
  EXPECT_EQ(GETFQTY(*free, "A1", ymd(2014, 3, 15)), 7);  // the day itself counts, the next does not
  EXPECT_EQ(GETFQTY(*free, "A1", ymd(2014, 2, 1)), 0);
  EXPECT_EQ(GETFQTY(*free, "Z9", ymd(2014, 3, 31)), 0);

  auto lines = data::open_table<data::inventory::PRODDTL>(in_order(Usual("Pl_cd")));
  add(*lines, {{"PLPDCODE", Usual("A1")}, {"PLCD", Usual("1")}, {"PLPDDESC", Usual("Tablets ")}});
  add(*lines, {{"PLPDCODE", Usual("A1")}, {"PLCD", Usual("2")}, {"PLPDDESC", Usual("of ten")}});
  const std::string description = GETPDDESC(*lines, "A1");
  EXPECT_EQ(description.substr(0, 8), "Tablets ");
  EXPECT_NE(description.find("of ten"), std::string::npos);
  EXPECT_EQ(GETPDDESC(*lines, "B7"), "");
}

TEST(SmallLookUps, PaddingMonthsAndPairs) {
  EXPECT_EQ(EPADL(Usual(""), 5), "    -");
  EXPECT_EQ(EPADL(Usual(0), 4), "   -");
  EXPECT_EQ(EPADL(Usual(""), 4, Usual("nil")), " nil");
  EXPECT_EQ(EPADL(Usual("ab"), 4), "  ab");
  for (const char* t : {"000", "   ", "", "0.00"}) EXPECT_TRUE(ZEROVAL(t)) << t;
  for (const char* t : {"0010", "9", "-1"}) EXPECT_FALSE(ZEROVAL(t)) << t;
  EXPECT_EQ(CHKMONTH(ymd(2008, 2, 15), ymd(2007, 4, 1)), 14);
  EXPECT_EQ(CHKMONTH(ymd(2007, 5, 15), ymd(2007, 4, 1)), 5);
  const Array pairs{Usual(Array{Usual("A"), Usual(1)}), Usual(Array{Usual("AB"), Usual(2)}),
                    Usual(Array{Usual("AB"), Usual(3)})};
  EXPECT_EQ(RATIOSCAN(pairs, Usual("AB")).as_double(), 2);
  EXPECT_EQ(RATIOSCAN(pairs, Usual("A ")).as_double(), 0) << "exactly equal only";
  EXPECT_EQ(RATIOSCAN(pairs, Usual("Z")).as_double(), 0);
}

TEST(ExpiryText, MonthAndYearOrBlanks) {
  test::InventoryFolder folder;
  const rt::Date d = ymd(2014, 3, 15);
  EXPECT_EQ(EXPIRYPRINT(d), "Mar 14");
  EXPECT_EQ(EXPIRYPRINT(d, 2), "03/14");
  {
    rt::SettingGuard<bool> century(&rt::RunSettings::century, true);
    EXPECT_EQ(EXPIRYPRINT(d), "Mar 14");
    EXPECT_EQ(EXPIRYPRINT(d, 2), "03/2014");
  }
  EXPECT_EQ(EXPIRYPRINT(rt::Date()), "      ");
  EXPECT_EQ(EXPIRYPRINT(rt::Date(), 2), "     ");
  folder.sys().USEEXPIRY = false;
  EXPECT_EQ(EXPIRYPRINT(d), "      ");
  EXPECT_EQ(EXPIRYPRINT(d, 3), "     ");
}

}  // namespace
