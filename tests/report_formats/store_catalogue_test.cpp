#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/opened_table.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"

#include "support/company.h"

namespace quim {
namespace {

using report::formats::FORMAT;
using report::formats::format_blocks;
using report::formats::GETFMTLAYOUT;
using rt::Array;
using rt::Usual;

std::vector<std::string> column(const Array& pairs, std::size_t at) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= pairs.size(); ++i) out.push_back(pairs[i].as_array()[at].str());
  return out;
}

TEST(FormatCatalogue, TwelveDocumentTypesInTheirOrder) {
  const Array types = FORMAT::GETFMTSR();
  EXPECT_EQ(column(types, 2),
            (std::vector<std::string>{"SI", "PK", "PI", "OF", "SH", "PR", "SR", "RC", "VS", "RL", "CH", "LC"}));
  EXPECT_EQ(types[1].as_array()[1].str(), "Sales Invoice");
  EXPECT_EQ(types[12].as_array()[1].str(), "Stock Location");
  // A new array each call: a caller's change does not reach the next.
  Array changed = FORMAT::GETFMTSR();
  changed.add(Usual("x"));
  EXPECT_EQ(FORMAT::GETFMTSR().size(), 12u);
}

TEST(FormatCatalogue, BlockListsOfEveryType) {
  struct Case {
    const char* type;
    std::size_t count;
    const char* first_name;
    const char* last_caption;
    const char* last_name;
  };
  for (const Case& c : {Case{"SI", 31, "FirstLine", "Grid Lines", "GridLine"},
                        Case{"PK", 6, "FirstLine", "Return Detail Lines", "PkRtnDetail"},
                        Case{"PR", 13, "FirstLine", "Footer Lines", "FooterLines"},
                        Case{"SR", 13, "FirstLine", "Footer Lines", "FooterLines"},
                        Case{"PI", 9, "FirstLine", "Footer Lines", "PiFooter"},
                        Case{"RC", 2, "FirstLine", "Detail Lines", "Lines"},
                        Case{"OF", 9, "FirstLine", "Footer Lines", "FooterLine"},
                        Case{"SH", 9, "FirstLine", "Footer Lines", "FooterLine"},
                        Case{"RL", 4, "FirstLine", "Detail Lines", "ItemLines"},
                        Case{"VS", 2, "FirstLine", "Header Lines", "HeadLines"},
                        Case{"CH", 2, "FirstLine", "Lines", "Lines"},
                        Case{"LC", 4, "FirstLine", "Detail Lines", "DetailLine"}}) {
    const Array blocks = format_blocks(c.type);
    ASSERT_EQ(blocks.size(), c.count) << c.type;
    EXPECT_EQ(blocks[1].as_array()[2].str(), c.first_name) << c.type;
    EXPECT_EQ(blocks[c.count].as_array()[1].str(), c.last_caption) << c.type;
    EXPECT_EQ(blocks[c.count].as_array()[2].str(), c.last_name) << c.type;
  }
  EXPECT_EQ(column(format_blocks("SR"), 2), column(format_blocks("PR"), 2));
  EXPECT_EQ(column(format_blocks("OF"), 1), column(format_blocks("SH"), 1));
  const std::vector<std::string> si = column(format_blocks("SI"), 2);
  EXPECT_EQ(si[1], "Topline");
  EXPECT_EQ(si[8], "cnline");
  EXPECT_EQ(si[28], "blnkline");
  for (const char* outside : {"XX", "si", "", "S", "SI "}) EXPECT_TRUE(format_blocks(outside).empty()) << outside;
  // Only the receipt code is matched trimmed.
  EXPECT_EQ(format_blocks(" RC ").size(), 2u);
}

TEST(FormatCatalogue, BlocksOfTheCurrentRowsType) {
  test::Company co;
  report::formats::register_format_store();
  co.make({"FORMAT"});
  data::OpenedTable<FORMAT> t;
  ASSERT_EQ(t->APPENDRECORD("CH", "Cheque", "", 0), 1);
  const Array blocks = t->GETFMTBLOCKS();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(column(blocks, 1), (std::vector<std::string>{"First Line", "Lines"}));
  EXPECT_EQ(column(blocks, 2), (std::vector<std::string>{"FirstLine", "Lines"}));
  EXPECT_EQ(t->GETFMTBLOCKS("VS").size(), 2u);
}

TEST(FormatCatalogue, TextLayoutSectionsByGroupAndPrincipal) {
  data::server_services().principal = [] { return std::string("A"); };
  struct Case {
    const char* type;
    long variant;
    std::size_t count;
  };
  for (const Case& c : {Case{"SI", 0, 22}, Case{"SI", 1, 7}, Case{"AS", 0, 22}, Case{"AC", 5, 7}, Case{"PK", 0, 5},
                        Case{"PK", 3, 5}, Case{"AK", 0, 5}, Case{"SR", 0, 10}, Case{"At", 0, 10}, Case{"Am", 0, 10},
                        Case{"AT", 0, 0}, Case{"PI", 0, 7}, Case{"AI", 0, 7}, Case{"RC", 0, 2}, Case{"AR", 0, 2},
                        Case{"OF", 0, 9}, Case{"AH", 0, 9}, Case{"RL", 0, 4}, Case{"VS", 0, 2}, Case{"AV", 0, 2},
                        Case{"CH", 0, 2}, Case{"AQ", 0, 2}, Case{"LC", 0, 4}, Case{"AX", 0, 4}, Case{"", 0, 0},
                        Case{"BS", 0, 0}, Case{"ZZ", 0, 0}}) {
    const Array layout = GETFMTLAYOUT(c.type, c.variant);
    ASSERT_EQ(layout.size(), c.count) << c.type << " " << c.variant;
    if (c.count) EXPECT_EQ(column(layout, 1)[0] + column(layout, 2)[0], "First LineFirstLine") << c.type;
  }
  data::server_services().principal = nullptr;

  // Both layouts name "Replacement Line" and "Sales Return " with their own sections.
  const std::vector<std::string> invoice_names = column(GETFMTLAYOUT("SI", 0), 1);
  const std::vector<std::string> invoice_sections = column(GETFMTLAYOUT("SI", 0), 2);
  const std::vector<std::string> memo_names = column(GETFMTLAYOUT("SI", 1), 1);
  const std::vector<std::string> memo_sections = column(GETFMTLAYOUT("SI", 1), 2);
  EXPECT_EQ(invoice_names[6], "Sales Return ");
  EXPECT_EQ(invoice_sections[6], "SiReturn");
  EXPECT_EQ(memo_names[3], "Sales Return ");
  EXPECT_EQ(memo_sections[3], "CmReturn");
  EXPECT_EQ(invoice_sections[7], "SiRepl");
  EXPECT_EQ(invoice_sections[14], "Replline");
  EXPECT_EQ(memo_sections[4], "CmRepl");
  EXPECT_EQ(memo_sections, (std::vector<std::string>{"FirstLine", "Lines", "CMFOOTER", "CmReturn", "CmRepl",
                                                      "CmBlank", "ItemLine"}));
}

}  // namespace
}  // namespace quim
