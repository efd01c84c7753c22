// The import layouts' rules: the field catalogue, the formats of a field,
// the column names of an import file's first line and of a spreadsheet,
// the refusals of a line and the one name per layout.
#include <gtest/gtest.h>

#include <fstream>

#include "accounting/interchange/csvlayout.h"
#include "data/inventory/masters/imcsv.h"
#include "support/company.h"

namespace {

using namespace quim;
using namespace quim::accounting::interchange;
using rt::Usual;

std::vector<std::string> names(const std::vector<FileColumn>& columns) {
  std::vector<std::string> out;
  for (const FileColumn& c : columns) out.push_back(c.name + "@" + std::to_string(c.position));
  return out;
}

TEST(LayoutCatalogue, SectionsHoldTheirFieldsInOrder) {
  struct Case {
    const char* kind;
    std::size_t count;
    const char* first;
    const char* last;
  };
  const Case cases[] = {{"H", 17, "Type Of Record H", "Un Used"},
                        {"T", 28, "Type of Record T", "Un Used"},
                        {"F", 25, "Type of Record F", "Un Used"}};
  for (const Case& c : cases) {
    const std::vector<LayoutChoice> got = GETQUIMINFO(c.kind);
    ASSERT_EQ(got.size(), c.count) << c.kind;
    EXPECT_EQ(got.front().text, c.first);
    EXPECT_EQ(got.back().text, c.last);
    for (const LayoutChoice& e : got) EXPECT_EQ(e.text, e.value);
  }
  const std::vector<LayoutChoice> all = GETQUIMINFO();
  ASSERT_EQ(all.size(), 70u);
  EXPECT_EQ(all[17].text, "Type of Record T");
  EXPECT_EQ(all[45].text, "Type of Record F");
  EXPECT_TRUE(GETQUIMINFO("X").empty());
  EXPECT_TRUE(GETQUIMINFO("h").empty());
  EXPECT_EQ(GETQUIMINFO("T")[9].text, "Expiry date");
}

TEST(LayoutCatalogue, FormatsOfAFieldByItsExactName) {
  auto ids = [](std::string_view field) {
    std::string s;
    for (const LayoutChoice& c : GETFORMATID(field)) s += c.value;
    return s;
  };
  EXPECT_EQ(ids("Expiry date"), "ABCDEFGH");
  EXPECT_EQ(ids("  Invoice Date "), "ABCDEFGH");
  EXPECT_EQ(ids("LR Date"), "ABCDEFGH");
  EXPECT_EQ(ids("Payment"), "KLMN");
  EXPECT_EQ(ids("VAT Applied On"), "VX");
  EXPECT_EQ(ids("VAT On Free Qty"), "Z");
  EXPECT_EQ(ids("expiry date"), "Z");  // letter case counts
  EXPECT_EQ(ids(""), "Z");
  EXPECT_EQ(GETFORMATID("Expiry date").front().text, "ddmmyyyy");
  EXPECT_EQ(GETFORMATID("Payment").front().text, "0/1  ->Cash/Credit");
  EXPECT_EQ(GETFORMATID("Batch").front().text, " ");
}

TEST(LayoutColumns, SpreadsheetNamesRunFromAToCZ) {
  const std::vector<FileColumn> c = READFROMEXCEL();
  ASSERT_EQ(c.size(), 104u);
  EXPECT_EQ(c[0], (FileColumn{"Column (A )", 1}));
  EXPECT_EQ(c[25], (FileColumn{"Column (Z )", 26}));
  EXPECT_EQ(c[26], (FileColumn{"Column (AA)", 27}));
  EXPECT_EQ(c[103], (FileColumn{"Column (CZ)", 104}));
}

TEST(LayoutColumns, FirstLineSplitAtTheSeparatorHonouringQuotes) {
  struct Case {
    const char* text;
    char separator;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"Invoice,Date,Qty\r\n1,2,3\r\n", ',', {"Invoice@1", "Date@2", "Qty@3"}},
      {"Invoice,Date,Qty\n1,2,3\n", ',', {"Invoice@1", "Date@2", "Qty@3"}},
      {"Invoice,Date\r1,2\r", ',', {"Invoice@1", "Date@2"}},
      {"Invoice,Date", ',', {"Invoice@1", "Date@2"}},
      {"Invoice;Date;Qty\r\n", ';', {"Invoice@1", "Date@2", "Qty@3"}},
      {"Code,,Name\r\n", ',', {"Code@1", "Name@3"}},
      {"\"Batch No\",\"Qty, Free\",Rate\r\n", ',', {"Batch No@1", "Qty, Free@2", "Rate@3"}},
      {"\"Say \"\"Hi\"\"\",Next\n", ',', {"Say Hi@1", "Next@2"}},
      {"Exp-Date,Pack/Size,[MRP],Net_Amt\n", ',', {"ExpDate@1", "PackSize@2", "MRP@3", "NetAmt@4"}},
      {"  Code  , Name ,\r\n", ',', {"Code@1", "Name@2"}},
      {"Code\tName\n", '\t', {"Code@1", "Name@2"}},
      {"\r\nCode,Name\r\n", ',', {}},
      {"", ',', {}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(header_columns(c.text, c.separator)), c.want) << c.text;
}

TEST(LayoutColumns, ReadFromRealHeaderFiles) {
  test::TempDir dir{"layout_files"};
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return dir / name;
  };
  const std::string crlf = write("crlf.csv", "Invoice No,Batch,Quantity\r\nA1,B1,10\r\n");
  const std::string lf = write("lf.CSV", "Invoice No,Batch,Quantity\nA1,B1,10\n");
  const std::string semi = write("semi.csv", "\"Invoice No\";\"Batch; Lot\";Quantity\r\nA1;B1;10\r\n");
  const std::vector<std::string> want{"Invoice No@1", "Batch@2", "Quantity@3"};
  EXPECT_EQ(names(READHEADER(crlf, ",")), want);
  EXPECT_EQ(names(READHEADER(lf, ",")), want);
  EXPECT_EQ(names(READHEADER(dir / "LF.csv", ",")), want);  // found whatever its letter case
  EXPECT_EQ(names(READHEADER(semi, ";")), (std::vector<std::string>{"Invoice No@1", "Batch Lot@2", "Quantity@3"}));
  EXPECT_TRUE(READHEADER(dir / "missing.csv", ",").empty());
  EXPECT_TRUE(READHEADER(dir.path(), ",").empty());
  EXPECT_TRUE(READHEADER(crlf, "").empty());
  // Without a heading line, or without a separator, the spreadsheet names.
  EXPECT_EQ(layout_columns(",", false, crlf).size(), 104u);
  EXPECT_EQ(layout_columns(" ", true, crlf).size(), 104u);
  EXPECT_EQ(names(layout_columns(",", true, crlf)), want);
  EXPECT_TRUE(layout_columns(",", true, dir / "missing.csv").empty());
}

TEST(LayoutLines, RefusalsInTheFormsOrderAndTheStoredFormat) {
  EXPECT_EQ(layout_line_refusal("", "", ""), "Blank Link");
  EXPECT_EQ(layout_line_refusal("T", " ", "Column (A )"), "Blank Quim Field");
  EXPECT_EQ(layout_line_refusal("T", "Batch", ""), "Blank Mapped Field");
  EXPECT_EQ(layout_line_refusal("T", "Batch", "Column (A )"), "");
  EXPECT_EQ(stored_format_id(""), "Z");
  EXPECT_EQ(stored_format_id(" "), "Z");
  EXPECT_EQ(stored_format_id("E"), "E");
}

TEST(LayoutNames, ASecondLayoutOfTheSameNameInAnyCaseIsTaken) {
  test::Company co;
  co.make({"IMCSVHDR"});
  co.rows<data::inventory::IMCSVHDR>({{{"FNAME", Usual("Alpha Pharma")}}, {{"FNAME", Usual("BETA")}}});
  auto headers = co.open<data::inventory::IMCSVHDR>("ICH_FS");
  headers->GOTOP();
  const std::int64_t before = headers->RECNO();
  EXPECT_TRUE(layout_name_taken(*headers, "ALPHA PHARMA", 0));
  EXPECT_TRUE(layout_name_taken(*headers, "  alpha pharma ", 0));
  EXPECT_FALSE(layout_name_taken(*headers, "ALPHA", 0));
  EXPECT_FALSE(layout_name_taken(*headers, "ALPHA PHARMA 2", 0));
  EXPECT_FALSE(layout_name_taken(*headers, "", 0));
  // The layout's own record does not take its name from it.
  headers->SEEK(Usual("BETA"));
  const std::int64_t beta = headers->RECNO();
  headers->GOTO(before);
  EXPECT_FALSE(layout_name_taken(*headers, "Beta", beta));
  EXPECT_EQ(headers->RECNO(), before);
  headers->CLOSE();
}

}  // namespace
