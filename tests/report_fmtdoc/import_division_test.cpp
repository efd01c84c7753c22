// The division of a text format into the blocks of its document type, and
// the trust check every imported statement passes before it is stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/fmtdoc/fmtconvert.h"
#include "support/format_checks.h"

namespace quim {
namespace {

using report::fmtdoc::divide_text_format;
using report::fmtdoc::TextDivision;
using rt::Array;
using rt::Usual;

Array catalogue(std::initializer_list<const char*> variables) {
  Array c;
  for (const char* v : variables) c.add(Usual(Array{Usual(std::string(v) + " caption"), Usual(v)}));
  return c;
}

const Array& packing_slip() {
  static const Array c = catalogue({"FirstLine", "Lines", "PKFooter", "PkDetail", "PkRtn"});
  return c;
}

Array statements(std::initializer_list<std::string> texts) {
  Array a;
  for (const std::string& t : texts) a.add(Usual(t));
  return a;
}

// "block:n,n,n" for each block, the line numbers it holds, followed by
// the texts' first characters where they matter.
std::vector<std::string> shape(const TextDivision& d) {
  std::vector<std::string> out;
  for (const Usual& b : d.blocks.items()) {
    std::string s = b.as_array()[1].str() + ":";
    for (const Usual& l : b.as_array()[2].as_array().items()) {
      s += std::to_string(l.as_array()[1].as_long()) + "=" + l.as_array()[2].str() + " ";
    }
    out.push_back(s);
  }
  return out;
}

TEST(TextFormatDivision, TheLastBlockTakesEveryRemainingStatement) {
  Array st = statements({"{||FirstLine:=1,Lines:=3,PKFooter:=2,PkDetail:=1}"});
  for (int i = 2; i <= 12; ++i) st.add(Usual("s" + std::to_string(i)));
  const TextDivision d = divide_text_format("PK", st, packing_slip());
  ASSERT_TRUE(d.refusal.empty()) << d.refusal;
  EXPECT_TRUE(d.uncovered.empty());
  const std::vector<std::string> want = {
      "FirstLine:1={||FirstLine:=1,Lines:=3,PKFooter:=2,PkDetail:=1} ",
      "Lines:1=s2 2=s3 3=s4 ",
      "PKFooter:1=s5 2=s6 ",
      "PkDetail:1=s7 ",
      "PKRTNHEADER:1=s8 2=s9 ",
      "PKRTNDETAIL:1=s10 2=s11 3=s12 ",
  };
  EXPECT_EQ(shape(d), want);
}

TEST(TextFormatDivision, CommentsJoinTheBlockOfTheStatementBefore) {
  const Array st = statements({"* made elsewhere", "{||FirstLine:=1,Lines:=2,PKFooter:=1,PkDetail:=1,PkRtn:=2}",
                               "h1", "* between", "h2", "* after the header", "f1", "d1", "r1", "r2"});
  const TextDivision d = divide_text_format("PK", st, packing_slip());
  ASSERT_TRUE(d.refusal.empty()) << d.refusal;
  const std::vector<std::string> want = {
      "FirstLine:0=* made elsewhere 1={||FirstLine:=1,Lines:=2,PKFooter:=1,PkDetail:=1,PkRtn:=2} ",
      "Lines:1=h1 0=* between 2=h2 0=* after the header ",
      "PKFooter:1=f1 ",
      "PkDetail:1=d1 ",
      "PKRTNHEADER:1=r1 2=r2 ",
      "PKRTNDETAIL:",
  };
  EXPECT_EQ(shape(d), want);
}

TEST(TextFormatDivision, OnlyCommentsFindNoSettings) {
  const TextDivision d = divide_text_format("PK", statements({"* one", "* two"}), packing_slip());
  EXPECT_FALSE(d.settings_found);
  EXPECT_TRUE(d.blocks.empty());
}

TEST(TextFormatDivision, RulesOfTheInvoiceBlocks) {
  struct Case {
    const char* settings;
    Array catalogue;
    std::vector<std::string> names_counts;  // "name count"
  } cases[] = {
      // The cash-memo catalogue renames its blocks.
      {"{||FirstLine:=1,Lines:=1,CMFOOTER:=1,CmBlank:=1}",
       catalogue({"FirstLine", "Lines", "CMFOOTER", "CmBlank"}),
       {"FirstLine 1", "TopLine 1", "BottomLine 1", "blnkline 1"}},
      // A sales return of five lines without its detail count.
      {"{||FirstLine:=1,SiReturn:=5,ItemLine:=1}", catalogue({"FirstLine", "SiReturn", "ItemLine"}),
       {"FirstLine 1", "SiRetHLine 2", "SiRetDtl 1", "SiRetFLine 1", "ItemLine 1"}},
      // ... and with none: all three empty.
      {"{||FirstLine:=1,SiReturn:=0,ItemLine:=1}", catalogue({"FirstLine", "SiReturn", "ItemLine"}),
       {"FirstLine 1", "SiRetHLine 0", "SiRetDtl 0", "SiRetFLine 0", "ItemLine 1"}},
      {"{||FirstLine:=1,taxline:=3,msgline:=1}", catalogue({"FirstLine", "taxline", "msgline"}),
       {"FirstLine 1", "TaxDLine 1", "TaxFLine 2", "msgline 1"}},
      {"{||FirstLine:=1,crline:=5,msgline:=1}", catalogue({"FirstLine", "crline", "msgline"}),
       {"FirstLine 1", "CrHLine 1", "CrDLine 1", "CrFLine 3", "msgline 1"}},
  };
  for (Case& c : cases) {
    Array st = statements({c.settings});
    for (int i = 0; i < 10; ++i) st.add(Usual("x" + std::to_string(i)));
    const TextDivision d = divide_text_format("SI", st, c.catalogue);
    ASSERT_TRUE(d.refusal.empty()) << c.settings << ": " << d.refusal;
    std::vector<std::string> got;
    for (const Usual& b : d.blocks.items())
      got.push_back(b.as_array()[1].str() + " " + std::to_string(b.as_array()[2].as_array().size()));
    EXPECT_EQ(got, c.names_counts) << c.settings;
  }
}

TEST(TextFormatDivision, ACountAgainstItsRuleIsRefusedNamingTheBlock) {
  Array st = statements({"{||FirstLine:=1,crline:=2,msgline:=1}", "a", "b", "c"});
  const TextDivision d = divide_text_format("SI", st, catalogue({"FirstLine", "crline", "msgline"}));
  EXPECT_NE(d.refusal.find("crline"), std::string::npos) << d.refusal;
  EXPECT_TRUE(d.blocks.empty());
}

TEST(TextFormatDivision, StatementsNoBlockCoversAreListed) {
  // The purchase invoice's Cr/Dr rule leaves its detail line out.
  Array st = statements({"{||FirstLine:=1,CrLine:=5,PiFooter:=1}", "c1", "c2", "c3", "c4", "c5", "f1"});
  const TextDivision d =
      divide_text_format("PI", st, catalogue({"FirstLine", "CrLine", "PiFooter"}));
  ASSERT_TRUE(d.refusal.empty()) << d.refusal;
  ASSERT_EQ(d.uncovered.size(), 1u);
  EXPECT_NE(d.uncovered[0].find("c2"), std::string::npos) << d.uncovered[0];
  const std::vector<std::string> want = {"FirstLine:1={||FirstLine:=1,CrLine:=5,PiFooter:=1} ", "CrHLine:1=c1 ",
                                         "CrFLine:1=c3 2=c4 3=c5 ", "PiFooter:1=f1 "};
  EXPECT_EQ(shape(d), want);
}

TEST(TextFormatTrust, ALineCallingAFileOrProcessFunctionIsNamed) {
  test::register_format_vocabulary();
  const Array ok{Usual(Array{Usual("Lines"), Usual(Array{Usual(Array{Usual(1L), Usual("{||ROut()}")}),
                                                          Usual(Array{Usual(0L), Usual("* note")})})})};
  EXPECT_EQ(report::fmtdoc::untrusted_statement(ok), "");
  for (const char* bad : {"{||FErase(\"FORMAT.DBF\")}", "{||Run(\"rm -rf x\")}", "{||MemoWrit(\"a\",\"b\")}"}) {
    const Array blocks{Usual(Array{Usual("Lines"), Usual(Array{Usual(Array{Usual(1L), Usual("{||ROut()}")}),
                                                              Usual(Array{Usual(2L), Usual(bad)})})})};
    const std::string why = report::fmtdoc::untrusted_statement(blocks);
    EXPECT_EQ(why.rfind("Block Lines, line 2:", 0), 0u) << bad << " -> " << why;
  }
}

}  // namespace
}  // namespace quim
