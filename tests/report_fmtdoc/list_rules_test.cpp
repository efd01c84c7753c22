// The rules of the format list, the block editor, the line editor and the
// export, without a window: splitting a statement into pieces and joining
// them back, the lines refused when a format is stored, the order lines are
// stored in, the description of a copy, and the text layout of an export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/fmtdoc/formatdesc.h"
#include "report/fmtdoc/formateditor.h"
#include "report/fmtdoc/formatexport.h"
#include "report/fmtdoc/lineeditor.h"
#include "report/formats/format.h"

#include "support/format_checks.h"

namespace quim {
namespace {

using namespace quim::report::fmtdoc;
using rt::Array;
using rt::Usual;

struct RowText {
  std::string type, statement, exp, separator;
};

std::vector<RowText> texts(const std::vector<LineRow>& rows) {
  std::vector<RowText> out;
  for (const LineRow& r : rows) out.push_back({r.type, r.statement, r.exp, r.separator});
  return out;
}

bool operator==(const RowText& a, const RowText& b) {
  return a.type == b.type && a.statement == b.statement && a.exp == b.exp && a.separator == b.separator;
}

void PrintTo(const RowText& r, std::ostream* os) {
  *os << "{" << r.type << " / " << r.statement << " / " << r.exp << " / " << r.separator << "}";
}

TEST(LineEditorSplit, GivesThePiecesOfTheExamples) {
  struct Case {
    const char* text;
    const char* type;
    std::vector<RowText> rows;
  };
  const Case cases[] = {
      {"ROUT(1,2)", "ARG", {{"ROUT", "1,2", "(1,2)", ""}}},
      {"1,2", "ROUT", {{"Arg.", "1", "1", ","}, {"Arg.", "2", "2", ""}}},
      {"a + f(x), 3", "ARG", {{"Exp.", "a + ", "a + ", ""}, {"f", "x", "(x)", ","}, {"Exp.", " 3", " 3", ""}}},
      {"x:=1", "ARG", {}},
      {"f(x)", "ROUT", {}},
      // An argument that is itself a call shows as the whole call.
      {"1,f(x)", "ROUT", {{"Arg.", "1", "1", ","}, {"Arg.", "f(x)", "f(x)", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " as " + c.type);
    EXPECT_EQ(texts(UPDDATAARRAY(c.text, c.type)), c.rows);
  }
}

TEST(LineEditorSplit, JoiningGivesTheTextBack) {
  const char* lines[] = {
      "ROUT(1,2)",
      "ROUT(MNAME,_CENTER,_EXP),RROUT('Page '+Str(PAGECOUNT(),3),_RIGHT)",
      "ROUTUNDERLINE(1,2,3,4,5,6),x:=1",  // a name longer than the type column's ten characters
      "a + f(x), 3",
      "ROUT(\"a,b\",IIF(x>1,[one],[two]))",
      "lCheckPage:=.t.,HeadLines:=8",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const auto rows = UPDDATAARRAY(line, "ARG");
    if (rows.empty()) continue;
    EXPECT_EQ(join_rows(rows), line);
    // Each call row's argument list splits and joins back the same way.
    for (const LineRow& r : rows) {
      if (plain_row_type(r.type)) continue;
      const auto inner = UPDDATAARRAY(r.statement, r.type);
      if (!inner.empty()) EXPECT_EQ(join_rows(inner), r.statement) << r.type;
    }
  }
}

TEST(LineEditorSplit, AnEditedArgumentGoesBackIntoItsCall) {
  std::vector<LineRow> rows = UPDDATAARRAY("ROUT(1,2),RROUT(3)", "ARG");
  ASSERT_EQ(rows.size(), 2u);
  std::vector<LineRow> args = UPDDATAARRAY(rows[0].statement, rows[0].type);
  ASSERT_EQ(args.size(), 2u);
  take_into_row(args[1], "  20\r");
  EXPECT_EQ(args[1].exp, "20");
  take_into_row(rows[0], join_rows(args));
  EXPECT_EQ(rows[0].exp, "(1,20)");
  EXPECT_EQ(rows[0].statement, "1,20");
  EXPECT_EQ(join_rows(rows), "ROUT(1,20),RROUT(3)");
}

TEST(LineEditorSplit, AStoredCodeBlockKeepsItsBracesAfterEditing) {
  bool braced = false;
  EXPECT_EQ(line_for_editing("  {||ROUT(1,2)}  ", &braced), "ROUT(1,2)");
  EXPECT_TRUE(braced);
  EXPECT_EQ(line_after_editing("ROUT(1,3)", braced), "{||ROUT(1,3)}");
  EXPECT_EQ(line_for_editing("*** Item Line ***", &braced), "*** Item Line ***");
  EXPECT_FALSE(braced);
  EXPECT_EQ(line_after_editing("ROUT(1)\r", false), "ROUT(1)");
}

// ---- the block editor ----------------------------------------------------------------

Array format_of(std::initializer_list<std::pair<const char*, std::vector<std::pair<long, std::string>>>> blocks) {
  Array f;
  for (const auto& [name, lines] : blocks) {
    Array l;
    for (const auto& [n, t] : lines) l.add(Usual(Array{Usual(static_cast<std::int64_t>(n)), Usual(t)}));
    f.add(Usual(Array{Usual(name), Usual(l)}));
  }
  return f;
}

std::vector<std::pair<long, std::string>> lines_of(const Array& f, std::size_t block) {
  std::vector<std::pair<long, std::string>> out;
  for (const Usual& l : f[block].as_array()[2].as_array().items())
    out.emplace_back(static_cast<long>(l.as_array()[1].as_long()), l.as_array()[2].str());
  return out;
}

TEST(FormatEditorRules, LinesAreStoredInNumberOrderEqualNumbersKeepingTheirOrder) {
  const Array f = format_of({{"ItemLine", {{20, "c"}, {5, "a"}, {10, "b1"}, {10, "b2"}, {10, "b3"}}},
                             {"FirstLine", {{3, "x"}}}});
  const Array stored = sorted_for_storing(f);
  using L = std::vector<std::pair<long, std::string>>;
  EXPECT_EQ(lines_of(stored, 1), (L{{1, "a"}, {2, "b1"}, {3, "b2"}, {4, "b3"}, {5, "c"}}));
  EXPECT_EQ(lines_of(stored, 2), (L{{1, "x"}}));
  EXPECT_EQ(lines_of(f, 1).front().first, 20) << "the editor's own array is not changed";
}

TEST(FormatEditorRules, ALineCallingWhatUsersMayNotCallIsRefusedWithBlockAndLine) {
  test::register_format_vocabulary();
  struct Case {
    const char* text;
    bool refused;
  };
  const Case cases[] = {
      {"{||ROUT(1,2)}", false},
      {"* a comment naming NOSUCHFUNCTION()", false},
      {"{||NOSUCHFUNCTION(1)}", true},
      {"{||MAKEDIR('C:\\TEMP')}", true},  // registered, but not for users
      {"{||ROUT(1,}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Array f = format_of({{"FirstLine", {{1, "{||x:=1}"}}}, {"ItemLine", {{1, "* items"}, {7, c.text}}}});
    const auto r = refused_line(f);
    ASSERT_EQ(r.has_value(), c.refused);
    if (!r) continue;
    EXPECT_EQ(r->block, "ItemLine");
    EXPECT_EQ(r->line, 7);
    const std::string message = refused_line_message(*r);
    EXPECT_NE(message.find("ItemLine"), std::string::npos);
    EXPECT_NE(message.find("line 7"), std::string::npos);
  }
}

TEST(FormatEditorRules, ATypedLineIsCheckedAsTheLoaderReadsIt) {
  test::register_format_vocabulary();
  EXPECT_EQ(line_source("ROUT(1,2)"), "{||ROUT(1,2)}");
  EXPECT_EQ(line_source("* comment"), "");
  EXPECT_EQ(line_refusal("ROUT(1,2)"), "");
  EXPECT_EQ(line_refusal("{||ROUT(1,2)}"), "");
  EXPECT_EQ(line_refusal("* anything (goes"), "");
  EXPECT_EQ(line_refusal("ROUT(1,"), "Syntex Error");
  EXPECT_EQ(line_refusal("NOSUCHFUNCTION(2)"), "Syntex Error");
}

TEST(FormatEditorRules, ABlockTheFormatLacksStartsWithItsCaptionLine) {
  Array f = format_of({{"FirstLine", {{1, "{||x:=1}"}}}});
  EXPECT_EQ(find_block(f, " firstline "), 1u);
  EXPECT_EQ(find_block(f, "ItemLine"), 0u);
  const std::size_t at = add_block(f, "ItemLine", "Item Line");
  EXPECT_EQ(find_block(f, "ITEMLINE"), at);
  EXPECT_EQ(lines_of(f, at), (std::vector<std::pair<long, std::string>>{{1, "***Item Line***"}}));
}

TEST(FormatEditorRules, AllBlocksShowsCataloguedBlocksInCatalogueOrderEachNumberedFromOne) {
  Array f = format_of({{"ItemLine", {{9, "i2"}, {4, "i1"}}}, {"Unlisted", {{1, "u"}}}, {"FirstLine", {{2, "f"}}}});
  const Array catalogue{Usual(Array{Usual("First Line"), Usual("FirstLine")}),
                        Usual(Array{Usual("Header Line"), Usual("Topline")}),
                        Usual(Array{Usual("Item Line"), Usual("ItemLine")})};
  const Array view = all_blocks_view(f, catalogue);
  std::vector<std::pair<long, std::string>> shown;
  for (const Usual& l : view.items()) shown.emplace_back(static_cast<long>(l.as_array()[1].as_long()), l.as_array()[2].str());
  EXPECT_EQ(shown, (std::vector<std::pair<long, std::string>>{{1, "f"}, {1, "i1"}, {2, "i2"}}));
  // The block's lines were sorted in place.
  EXPECT_EQ(lines_of(f, 1).front().second, "i1");
}

// ---- the list --------------------------------------------------------------------------

TEST(FormatListRules, ACopyIsNamedAfterTheStoredDescription) {
  EXPECT_EQ(copy_description("SALES BILL"), "Copy of SALES BILL                      ");
  const std::string full(40, 'D');
  EXPECT_EQ(copy_description(full), "Copy of " + std::string(32, 'D'));
  EXPECT_EQ(copy_description(full).size(), 40u);
}

TEST(FormatListRules, ADescriptionNeedsASeriesThenADescription) {
  struct Case {
    const char* series;
    const char* description;
    const char* message;
  };
  const Case cases[] = {{"  ", "BILL", "Blank Format Series"},
                        {"", "", "Blank Format Series"},
                        {"PK", "   ", "Blank Format Description"},
                        {"PK", "PACKING", ""}};
  for (const Case& c : cases) EXPECT_EQ(desc_refusal(c.series, c.description).message, c.message) << c.series;
}

// ---- the export ------------------------------------------------------------------------

TEST(FormatExportRules, LayoutVariablesStandForTheirStoredBlocks) {
  using V = std::vector<std::string>;
  struct Case {
    const char* type;
    const char* variable;
    V blocks;
  };
  const Case cases[] = {
      {"SI", "CMFOOTER", {"BottomLine"}},
      {"SI", "LINES", {"TopLine"}},
      {"SI", "CMRETURN", {"SiRetHLine", "SiRetDtl", "SiRetFLine"}},
      {"SI", "TAXLINE", {"TaxDLine", "TaxFLine"}},
      {"PK", "PKRTN", {"PKRTNHEADER", "PKRTNDETAIL"}},
      {"SR", "CRLINE", {"CRHLine", "CRDLine", "CRFLine"}},
      {"PI", "CRLINE", {"CrHLine", "CrDLine", "CrFLine"}},
      {"PK", "CRLINE", {"CRLINE"}},   // a series the table does not list
      {"SI", "lines", {"lines"}},     // names are compared exactly
      {"PK", "PKDETAIL", {"PKDETAIL"}},
  };
  for (const Case& c : cases) EXPECT_EQ(GETBLOCKID(c.type, c.variable), c.blocks) << c.type << " " << c.variable;
}

StoredRow row(const char* block, long line, std::string text, long part = 1) {
  return {"PK", 4, block, line, part, std::move(text), false};
}

TEST(FormatExportRules, ASectionCountsItsStatementsAndKeepsItsComments) {
  const std::vector<StoredRow> rows = {row("PkDetail", 1, "* detail"), row("PkDetail", 2, "{||ROUT(1)}"),
                                       row("PkDetail", 3, "{||ROUT(2)}"), row("PkDetail", 4, "* more"),
                                       row("PkDetail", 5, "{||ROUT(3)}"), row("PkDetail", 6, "{||ROUT(4)}"),
                                       row("PkDetail", 7, "{||ROUT(5)}"), row("Other", 1, "{||x}")};
  std::string text;
  long count = 0;
  GETONEBLOCK(rows, "PK", "PKDETAIL", text, count);
  EXPECT_EQ(count, 5);
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 7u);
}

TEST(FormatExportRules, AStoredLineJoinsItsPartsWithTheirBlanks) {
  const std::string long_line(600, 'x');
  const std::vector<StoredRow> rows = {row("ItemLine", 2, long_line.substr(0, 255), 1),
                                       row("ItemLine", 2, long_line.substr(255, 255), 2),
                                       row("ItemLine", 2, long_line.substr(510), 3), row("itemline", 1, "first")};
  const auto lines = stored_lines(rows, "ITEMLINE");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "first" + std::string(250, ' '));
  EXPECT_EQ(lines[1], long_line + std::string(165, ' '));
}

TEST(FormatExportRules, NamesAndFolders) {
  EXPECT_EQ(export_file_name(" PACK "), "PACK.PRN");
  EXPECT_EQ(export_file_name("PACK.TXT"), "PACK.TXT");
  EXPECT_EQ(export_folder(" /tmp/out "), "/tmp/out\\");
  EXPECT_EQ(export_folder("/tmp/out\\"), "/tmp/out\\");
}

}  // namespace
}  // namespace quim
