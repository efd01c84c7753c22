// The rewriting of character-mode format files: the replacing rules, the
// seek rewrite, the user's pairs read as data, and a whole file converted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "report/fmtdoc/fmtconvert.h"
#include "support/format_checks.h"
#include "support/temp_dir.h"
#include "util/formats.h"
#include "util/messages.h"

namespace quim {
namespace {

using report::fmtdoc::FORMATCONVERTWINDOW;
using report::fmtdoc::SEEKTRAN;
using report::fmtdoc::STRTRAN;

void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The fixed pairs of the converter (no field references, no user pairs)
// applied to a text.
std::string converted(const std::string& text) {
  auto c = rt::make_ref<FORMATCONVERTWINDOW>();
  c->MDATA = text;
  c->GETFONTARRAY();
  c->GETBARARRAY();
  c->GETCOMMANARRAY();
  c->apply_pairs();
  return c->MDATA;
}

TEST(FormatConversion, ReplacingResumesBeyondTheInsertedText) {
  EXPECT_EQ(STRTRAN("##", "#", "<>"), "<>#");
  EXPECT_EQ(STRTRAN("a qout( b QOUT(", "QOut(", "_Rout("), "a _ROUT( b _ROUT(");
  EXPECT_EQ(STRTRAN("xyz", "", "q"), "xyz");
}

TEST(FormatConversion, FixedPairsConvertEachNameOnce) {
  struct Case {
    const char* dos;
    const char* windows;
  } cases[] = {
      {"##", "##"},
      {"#", "<>"},
      {"a#b", "a<>b"},
      {"TLC_BAR", "_TLCBAR"},
      {"INVT_BAR+BAR", "_INVTBAR+_BAR"},
      {"T_BAR", "_TBAR"},
      {"UNDERLINE()", "ROUTUNDERLINE()"},
      {"x:=Int(3)", "x:=INTEGER(3)"},
      {"Print(3)", "Print(3)"},
      {"PageWidth:=80", "_USELESS:=80"},
      {"p=10", "p=10"},
      {"_EL_EMPH_UL", "DOSEL_EMPH_UL"},
      {"_EMPH_DS", "DOSEMPH_DS"},
      {"_EXP_OFF", "DOSEXP_OFF"},
      {"QOut(dtoc(d))", "_ROUT(DTOC2(d))"},
  };
  for (const Case& c : cases) EXPECT_EQ(converted(c.dos), c.windows) << c.dos;
}

TEST(FormatConversion, SeeksTakeTheirOwnAlias) {
  EXPECT_EQ(SEEKTRAN("&PRODTBL->(DBSEEK(x))"), "(_DBSEEK(PRODTBL,x))");
  EXPECT_EQ(SEEKTRAN("&PRODTBL->(dbseek(x)).and.&CUSTTBL->(DBSEEK(y))"),
            "(_DBSEEK(PRODTBL,x)).and.(_DBSEEK(CUSTTBL,y))");
  EXPECT_EQ(SEEKTRAN("stock->(DBSEEK(k))"), "(_DBSEEK(STOCK,k))");
  EXPECT_EQ(SEEKTRAN("no seek here"), "no seek here");
}

TEST(FormatConversion, UserPairsAreReadAsData) {
  struct Case {
    const char* statement;
    bool pair;
    const char* search;
    const char* replacement;
  } cases[] = {
      {"{||CSEARCH:=\"OLD\",CREPLACE:=\"NEW\"}", true, "OLD", "NEW"},
      {"{||cReplace:='b' , cSearch:='a'}", true, "a", "b"},
      {"{||CSEARCH:=[x(],CREPLACE:=[y(]}", true, "x(", "y("},
      {"{||CSEARCH:=\"A\",CREPLACE:=\"\"}", false, "", ""},
      {"{||CSEARCH:=\"A\"}", false, "", ""},
      {"{||CSEARCH:=\"A\",CREPLACE:=FERASE(\"x\")}", false, "", ""},
      {"{||CSEARCH:=\"A\",CREPLACE:=\"B\",X:=RUN(\"y\")}", false, "", ""},
      {"{||FERASE(\"FORMAT.DBF\")}", false, "", ""},
      {"{||CSEARCH:=\"A\",CSEARCH:=\"B\"}", false, "", ""},
      {"{|a|CSEARCH:=\"A\",CREPLACE:=\"B\"}", false, "", ""},
  };
  for (const Case& c : cases) {
    std::pair<std::string, std::string> p;
    ASSERT_EQ(report::fmtdoc::conversion_pair_of(c.statement, p), c.pair) << c.statement;
    if (c.pair) {
      EXPECT_EQ(p.first, c.search);
      EXPECT_EQ(p.second, c.replacement);
    }
  }
}

class DosFile : public ::testing::Test {
 protected:
  void SetUp() override { test::register_format_vocabulary(); }
  test::TempDir dir_{"import_dos"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
};

TEST_F(DosFile, IsConvertedIntoAWinFileOutsideTheCompanyFiles) {
  write(dir_ / "INVOICE.DBF",
        "FirstLine:=1,Lines:=2\r\n"
        "QOut(&CUSTTBL->CUDLNO1)\r\n"
        "QOut(&PRODTBL->(DBSEEK(mkey)))\r\n"
        "QOut(OLDNAME)\r\n");
  // The user's pairs: one pair, one statement that must not run.
  write(dir_ / "FMTCONV.TXT",
        "CSEARCH:=\"OLDNAME\",CREPLACE:=\"mName\"\r\n"
        "FERASE(\"INVOICE.DBF\")\r\n");
  util::BoxRecorder boxes;
  auto c = rt::make_ref<FORMATCONVERTWINDOW>();
  rt::Array statements;
  ASSERT_TRUE(c->GETWINFMTARRAY("INVOICE", statements));
  ASSERT_EQ(statements.size(), 4u);
  EXPECT_NE(statements[2].str().find("FV(CUSTTBL,\"CUDLNO1\")"), std::string::npos) << statements[2].str();
  EXPECT_NE(statements[3].str().find("(_DBSEEK(PRODTBL,mkey))"), std::string::npos) << statements[3].str();
  EXPECT_NE(statements[4].str().find("MNAME"), std::string::npos) << statements[4].str();
  // The statement that is no pair was listed, not run.
  EXPECT_TRUE(std::filesystem::exists(dir_ / "INVOICE.DBF"));
  ASSERT_EQ(c->skipped_pairs().size(), 1u);
  EXPECT_NE(c->skipped_pairs()[0].find("FERASE"), std::string::npos);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("FERASE"), std::string::npos);
  // The converted text lies in the temporary folder, named after the file.
  const std::string win = FORMATCONVERTWINDOW::converted_file_name("INVOICE.DBF");
  EXPECT_EQ(std::filesystem::path(win).filename(), "INVOICE.Win");
  EXPECT_TRUE(std::filesystem::exists(win));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "INVOICE.Win"));
}

TEST_F(DosFile, AnEmptyNameIsRefusedWithItsMessage) {
  util::BoxRecorder boxes;
  auto c = rt::make_ref<FORMATCONVERTWINDOW>();
  rt::Array statements;
  EXPECT_FALSE(c->GETWINFMTARRAY("  ", statements));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Empty Dos Format File Name");
  EXPECT_TRUE(statements.empty());
}

}  // namespace
}  // namespace quim
