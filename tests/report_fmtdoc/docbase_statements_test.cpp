// The statement set of format lines: fields and their widths per font, bar
// fields, the reach of FV, CV and _DBSEEK, and a statement that fails while
// the document prints.
#include <gtest/gtest.h>

#include <cmath>

#include "docbase_support.h"
#include "report/fmtdoc/statements.h"

namespace quim {
namespace {

using report::fmtdoc::TBWINFMTREPORT;
using rt::Array;
using rt::Symbol;
using rt::Usual;
using namespace quim::test;

TEST(FormatFieldSize, WidthsFollowTheFontOfTheField) {
  struct Case {
    const char* font;
    double count_from_4;    // columns of a 4-character field
    double columns_from_4;  // characters of a 4-column field
  };
  const Case cases[] = {
      {"FONTNORMAL", 4, 4},          {"FONTEMPH_DS", 4, 4},           {"FONTSMALL", 4 / 1.7, 4 * 1.7},
      {"FONTVERYSMALLUL", 4 / 1.7 / 1.2, 4 * 1.7 * 1.2},          {"FONTELSMALL", 4 / 1.2, 4 * 1.2},
      {"FONTLARGE", 8, 2},           {"FONTVERYLARGEUL", 8, 2},       {"FONTMEDIUM", 8 / 1.7, 4 / 2.0 * 1.7},
      {"ZIPBARFONT", 4, 4},
  };
  for (const Case& c : cases) {
    const auto dos = report::fmtdoc::field_size(Symbol(c.font), 4, true);
    EXPECT_DOUBLE_EQ(dos.count, 4) << c.font;
    EXPECT_NEAR(dos.columns, c.count_from_4, 1e-9) << c.font;
    const auto win = report::fmtdoc::field_size(Symbol(c.font), 4, false);
    EXPECT_DOUBLE_EQ(win.columns, 4) << c.font;
    EXPECT_NEAR(win.count, c.columns_from_4, 1e-9) << c.font;
  }
  EXPECT_EQ(report::fmtdoc::field_alignment(Usual("Right")), 2);
  EXPECT_EQ(report::fmtdoc::field_alignment(Usual("center")), 3);
  EXPECT_EQ(report::fmtdoc::field_alignment(Usual("left")), 1);
  EXPECT_EQ(report::fmtdoc::field_alignment(Usual()), 1);
}

TEST_F(FormatDocTest, FieldsArePaddedAlignedAndCodedOnce) {
  auto d = document();
  d->blocks = {{"BODY",
                {"ROUT('Total', 10, 'right')", "ROUT('AB', 4, , _COMPRESS)", "RROUT('CD', 2, , _COMPRESS)",
                 "ROUT('mid', 7, _CENTER)", "ROUT('toolongtext', 4)", "ROUT(125)", "ROUT()", "BAROUT('||', 3)",
                 "ROUT()"}}};
  ASSERT_TRUE(d->DIRECTRUN()) << d->last_run().error;
  ASSERT_TRUE(d->reached_end) << d->format_error();
  const auto l = lines();
  for (const char* want : {"     Total", "<C>AB  CD</C>", "  mid", "tool", "|||"})
    EXPECT_NE(line_of(l, want), -1) << want << "\n" << joined_lines(l);
  EXPECT_EQ(line_of(l, "<C>AB  <C>"), -1) << "the same font twice sends its codes once";
  EXPECT_NE(line_of(l, "Please Contect Quillmere (India) Pvt. Ltd."), -1) << joined_lines(l);
  std::vector<std::string> said;
  for (const auto& b : boxes.boxes()) said.push_back(b.text);
  EXPECT_NE(std::find(said.begin(), said.end(), "Argument Error in RROut in line 5"), said.end())
      << (said.empty() ? "" : said[0]);
  EXPECT_NE(std::find(said.begin(), said.end(),
                      "Syntex Error:\r\nDO Not Use Replicate Function in Bar Out\r\nUse Length (Second Param)"),
            said.end());
}

TEST_F(FormatDocTest, AnUnusableFontPrintsNothingAndSaysSo) {
  auto d = document();
  OneStatement s(*d);
  d->DOSBASED = true;
  EXPECT_FALSE(s.run("RROUT('x', 1, 1, 12)").as_logic());
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().text, "Argument Error In QOut\r\n of x");
}

TEST_F(FormatDocTest, FieldsOnDrawnPagesLeaveBarRecords) {
  auto d = document(report::kScreen);
  d->DOSBASED = false;
  OneStatement s(*d);
  d->ABARPOINTS.clear();
  report::fmtdoc::RROUT(*d);
  ASSERT_EQ(d->ABARPOINTS.size(), 1u);
  EXPECT_EQ(d->ABARPOINTS[1].as_array()[1].as_double(), 0);
  EXPECT_EQ(d->ABARPOINTS[1].as_array()[3].str(), "");

  d->ABARPOINTS.clear();
  rt::memvar::declare_private(Symbol("USEDOSLENGTH"), Usual(false));
  report::fmtdoc::RROUT(*d, Usual("AB"), Usual(4L), {}, Usual(Symbol("_COMPRESS")));
  const Array rec = d->ABARPOINTS[1].as_array();
  EXPECT_NEAR(rec[1].as_double(), 6.8, 1e-9);
  EXPECT_DOUBLE_EQ(rec[2].as_double(), 4);
  EXPECT_EQ(rec[3].str(), std::string(6, ' '));
}

TEST_F(FormatDocTest, PageStatementsReadAndSetTheDocument) {
  auto d = document();
  OneStatement s(*d);
  d->PAGEWIDTH = 80;
  EXPECT_EQ(s.run("PAGEWIDTH()").as_long(), 80);
  EXPECT_EQ(s.run("PAGEWIDTH(136)").as_long(), 136);
  EXPECT_EQ(d->PAGEWIDTH, 136);
  EXPECT_EQ(s.run("PAGELENGTH(66)").as_long(), 66);
  EXPECT_EQ(s.run("CV(OTBR, 'PAGELENGTH')").as_long(), 66);
  EXPECT_EQ(s.run("CV(OTBR, 'PAGELENGTH', 72)").as_long(), 72);
  EXPECT_EQ(d->PAGELENGTH, 72);
}

// A table the document opened for its format.
class FakeTable final : public util::TableServer {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("FAKETABLE");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool SUSPENDNOTIFICATION() override { return true; }
  bool RESETNOTIFICATION() override { return true; }
  std::string filter_text() const override { return {}; }
  void set_filter(std::string_view) override {}
  int INDEXORD() const override { return 1; }
  bool SETORDER(const Usual&, const Usual&) override { return true; }
  std::int64_t RECNO() const override { return 1; }
  bool GOTO(std::int64_t) override { return true; }
  bool GOTOP() override { return true; }
  bool GOBOTTOM() override { return true; }
  bool SKIP(std::int64_t) override { return true; }
  bool SEEK(const Usual& key, const Usual&, bool) override {
    sought = rt::text_or_empty(key);
    return sought == "C001";
  }
  bool EOF_() const override { return false; }
  bool BOF() const override { return false; }
  Usual FIELDGET(const Usual& f) override {
    return f.is_symbol() && f.as_symbol().name() == "CUNAME" ? Usual("ASHA MEDICALS") : Usual();
  }
  bool write_field(Symbol, const Usual&) override { return false; }
  bool append() override { return false; }
  bool delete_record() override { return false; }
  bool CLOSE() override { return true; }
  std::string sought;
};

TEST_F(FormatDocTest, FormatsReadOnlyWhatTheDocumentPublished) {
  auto d = document();
  auto t = rt::make_ref<FakeTable>();
  d->table = t;
  d->blocks = {{"BODY", {"ROUT(FV('CUSTTBL', 'CUNAME'), 20)", "ROUT(IIF(_DBSEEK('CUSTTBL', 'C001'), 'found', 'no'), 5)",
                         "ROUT(CV(GCONST, 'NOSUCH'), 5)"}}};
  ASSERT_TRUE(d->DIRECTRUN()) << d->last_run().error;
  const auto l = lines();
  EXPECT_NE(line_of(l, "ASHA MEDICALS"), -1) << joined_lines(l);
  EXPECT_NE(line_of(l, "found"), -1) << joined_lines(l);
  EXPECT_EQ(t->sought, "C001");

  // Another table, a table object it did not publish, a write through CV
  // to a settings object: each stops the document and names the place.
  const char* refused[] = {"ROUT(FV('ACCOUNT', 'ACNAME'), 20)", "_DBSEEK('PRODUCT', 'X')",
                           "CV(GCONST, 'STARTFY', CTOD(''))", "CV(ARRAY(1), 'X')"};
  for (const char* line : refused) {
    auto other = document();
    other->table = t;
    other->blocks = {{"HEADER", {"ROUT('first', 5)"}}, {"BODY", {"ROUT('ok', 2)", line, "ROUT('never', 5)"}}};
    other->DIRECTRUN();
    EXPECT_TRUE(other->format_failed()) << line;
    EXPECT_NE(other->format_error().find("Format TEST FORMAT, block BODY, line 2"), std::string::npos)
        << line << ": " << other->format_error();
  }
}

TEST_F(FormatDocTest, AFailingStatementStopsTheDocumentAndTheProgramGoesOn) {
  auto d = document();
  d->blocks = {{"HEADER", {"ROUT('head', 4)"}},
               {"DETAIL", {"ROUT('one', 3)", "ROUT(NOSUCHVARIABLE, 5)", "ROUT('two', 3)"}},
               {"FOOTER", {"ROUT('foot', 4)"}}};
  d->DIRECTRUN();
  EXPECT_TRUE(d->format_failed());
  EXPECT_FALSE(d->reached_end);
  ASSERT_FALSE(boxes.boxes().empty());
  const std::string said = boxes.boxes().front().text;
  EXPECT_NE(said.find("Format TEST FORMAT, block DETAIL, line 2"), std::string::npos) << said;
  const auto l = lines();
  EXPECT_NE(line_of(l, "one"), -1);
  EXPECT_EQ(line_of(l, "two"), -1);
  EXPECT_EQ(line_of(l, "foot"), -1);

  // The next document prints in full.
  capture = std::make_shared<report::CaptureDevice>();
  auto next = document();
  next->blocks = {{"DETAIL", {"ROUT('again', 5)"}}};
  EXPECT_TRUE(next->DIRECTRUN());
  EXPECT_TRUE(next->reached_end);
}

}  // namespace
}  // namespace quim

namespace quim {
namespace {

using rt::Array;
using rt::Symbol;
using rt::Usual;

// A document that keeps the bar segments it is handed.
class BarDocument final : public report::fmtdoc::TBWINFMTREPORT {
 public:
  bool RLINE_(const Array& s, bool, Symbol kind, bool rule) override {
    segments = s;
    last_kind = kind.name();
    with_rule = rule;
    return true;
  }
  Array segments;
  std::string last_kind;
  bool with_rule = false;
};

TEST(FormatBars, AFinishedRowHandsItsBarSegmentsToTheEngine) {
  auto d = rt::make_ref<BarDocument>();
  rt::memvar::PrivateFrame frame;
  const std::pair<const char*, const char*> bars[] = {{"_BAR", "|"},     {"_TBAR", "T"},    {"_TLCBAR", "F"},
                                                      {"_TRCBAR", "7"},  {"_PLUSBAR", "+"}, {"_LMCONNECT", "["},
                                                      {"_RMCONNECT", "]"}, {"_BLCBAR", "L"}, {"_INVTBAR", "^"},
                                                      {"_BRCBAR", "J"},  {"_HZBAR", "-"}};
  for (const auto& [n, v] : bars) rt::memvar::declare_private(Symbol(n), Usual(v));
  auto rec = [](double count, double width, const char* text) {
    return Usual(Array{Usual(count), Usual(width), Usual(text)});
  };
  d->DOSBASED = false;
  d->WITHBARS = true;
  d->ABARPOINTS = Array{rec(1, 1, "|"), rec(10, 10, "          "), rec(1, 1, "^"), rec(4, 2, "-")};
  report::fmtdoc::PRINTRLINE(*d);
  ASSERT_EQ(d->segments.size(), 3u);
  auto seg = [&](std::size_t i) {
    const Array a = d->segments[i].as_array();
    return std::tuple{a[1].as_double(), a[2].as_double(), a[3].as_symbol().name()};
  };
  EXPECT_EQ(seg(1), std::tuple(0.0, 1.0, std::string("BAR")));
  EXPECT_EQ(seg(2), std::tuple(10.0, 11.0, std::string("INVTBAR")));
  EXPECT_EQ(seg(3), std::tuple(2.0, 2.0, std::string("HZBAR")));
  EXPECT_EQ(d->last_kind, "INVTBAR");
  EXPECT_TRUE(d->with_rule);
  EXPECT_TRUE(d->LLASTLINEISHZLINE);

  // A row without bar fields draws nothing; text rows only note the rule.
  auto t = rt::make_ref<BarDocument>();
  t->DOSBASED = true;
  t->WITHBARS = true;
  report::fmtdoc::PRINTRLINE(*t);
  EXPECT_TRUE(t->segments.empty());
  EXPECT_TRUE(t->LLASTLINEISHZLINE);
  auto none = rt::make_ref<BarDocument>();
  none->ABARPOINTS = Array{rec(1, 1, "|")};
  report::fmtdoc::PRINTRLINE(*none);
  EXPECT_TRUE(none->segments.empty());
  EXPECT_FALSE(none->LLASTLINEISHZLINE);
}

}  // namespace
}  // namespace quim

namespace quim {
namespace {

TEST(FormatStatements, OutsideAPrintingDocumentTheyFailWithTheWrongClass) {
  test::register_format_vocabulary();
  rt::memvar::PrivateFrame frame;
  for (const char* line : {"ROUT('x', 1)", "RROUT('x')", "PAGEWIDTH()", "FV('CUSTTBL', 'X')"}) {
    try {
      rt::macro_eval(line, rt::Trust::User);
      ADD_FAILURE() << line << " ran without a document";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.info().GENCODE, rt::EG_DATATYPE) << line;
    }
  }
  rt::memvar::declare_private(rt::Symbol("OTBR"), rt::Usual("not a document"));
  EXPECT_THROW(rt::macro_eval("ROUT()", rt::Trust::User), rt::RuntimeError);
}

}  // namespace
}  // namespace quim
