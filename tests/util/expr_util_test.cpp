#include "util/expr_util.h"

#include <gtest/gtest.h>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/record.h"

using namespace quim;
using rt::Usual;

namespace {

// One record of named text fields.
class OneRecord : public rt::RecordSource {
 public:
  OneRecord(std::vector<std::string> names, std::vector<Usual> values) : values_(std::move(values)) {
    for (auto& n : names) names_.push_back(rt::Symbol(n));
  }
  int field_pos(rt::Symbol name) const override {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return static_cast<int>(i + 1);
    return 0;
  }
  int field_count() const override { return static_cast<int>(names_.size()); }
  rt::Symbol field_name(int pos) const override { return names_[static_cast<std::size_t>(pos - 1)]; }
  Usual field_get(int pos) override { return values_[static_cast<std::size_t>(pos - 1)]; }
  void field_put(int pos, const Usual& v) override { values_[static_cast<std::size_t>(pos - 1)] = v; }

 private:
  std::vector<rt::Symbol> names_;
  std::vector<Usual> values_;
};

int g_calls = 0;
std::vector<Usual> g_last_args;
Usual t_note(std::span<Usual> a) {
  ++g_calls;
  g_last_args.assign(a.begin(), a.end());
  return Usual(true);
}

class ExprUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    util::register_expr_functions();
    rt::register_function("T_NOTE", 0, -1, t_note);
    g_calls = 0;
  }
  void TearDown() override { rt::memvar::release_all(); }
};

}  // namespace

TEST_F(ExprUtilTest, CtobWrapsPlainTextInANineParameterBlock) {
  Usual b = util::CTOB("x1+x2");
  ASSERT_TRUE(b.is_block());
  EXPECT_EQ(b.as_block()->text(), "{|x1,x2,x3,x4,x5,x6,x7,x8,x9| x1+x2}");
  EXPECT_EQ(b.eval({Usual(2), Usual(3)}).as_long(), 5);
  EXPECT_TRUE(b.eval({Usual(2), Usual(3)}).is_long());
  EXPECT_TRUE(util::CTOB("x9").eval({Usual(1)}).is_nil());

  Usual own = util::CTOB("{|a| a * 2}");
  ASSERT_TRUE(own.is_block());
  EXPECT_EQ(own.as_block()->text(), "{|a| a * 2}");
  EXPECT_EQ(own.eval({Usual(21)}).as_long(), 42);

  for (const char* bad : {"x1 +", "NoSuchFunction(x1)", "{|a| a", "{|| 1} + 1", "{|| 1}:x"})
    EXPECT_TRUE(util::CTOB(bad).is_nil()) << bad;
}

TEST_F(ExprUtilTest, NevalCountsEvaluationsAndPassesTenValues) {
  Usual b = util::CTOB("T_NOTE(x1, x9)");
  EXPECT_EQ(util::NEVAL(Usual(0), b), 0);
  EXPECT_EQ(util::NEVAL(Usual(-3), b), 0);
  EXPECT_EQ(g_calls, 0);
  EXPECT_EQ(util::NEVAL(Usual(3), b), 3);
  EXPECT_EQ(g_calls, 3);
  EXPECT_EQ(util::NEVAL(Usual(2.5), b), 2);
  EXPECT_EQ(g_calls, 5);

  // Ten values reach the block, the counter does not.
  Usual count_args = rt::macro_eval("{|a,b,c,d,e,f,g,h,i,j,k| T_NOTE(a,j,k)}");
  std::vector<Usual> values;
  for (int i = 1; i <= 10; ++i) values.push_back(Usual(i * 10));
  util::NEVAL(Usual(1), count_args, Usual(), values);
  ASSERT_EQ(g_last_args.size(), 3u);
  EXPECT_EQ(g_last_args[0].as_long(), 10);
  EXPECT_EQ(g_last_args[1].as_long(), 100);
  EXPECT_TRUE(g_last_args[2].is_nil());

  // From stored text, with the compile flag: the text is compiled each pass.
  rt::memvar::set(rt::Symbol("nSum"), Usual(0));
  EXPECT_EQ(rt::macro_eval("NEVAL(4, 'nSum := nSum + x1', .T., 5)").as_long(), 4);
  EXPECT_EQ(rt::memvar::get(rt::Symbol("nSum")).as_long(), 20);

  // A text used as a block without the flag, or one that does not compile,
  // is a clear error rather than a crash.
  EXPECT_THROW(util::NEVAL(Usual(1), Usual("x1")), rt::RuntimeError);
  EXPECT_THROW(util::NEVAL(Usual(1), Usual("x1 +"), Usual(true)), rt::RuntimeError);
  EXPECT_EQ(util::NEVAL(Usual(0), Usual("x1 +"), Usual(true)), 0);
  EXPECT_THROW(util::NEVAL(Usual("3"), b), rt::RuntimeError);
}

TEST_F(ExprUtilTest, FieldgetSymbolRewrite) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  } cases[] = {
      {"FIELDGET(#PDNAME)", "FIELDGET(\"PDNAME\")"},
      {"Upper(fieldGet(#pdname))+FIELDGET(#PDCODE)", "Upper(FIELDGET(\"pdname\"))+FIELDGET(\"PDCODE\")"},
      {"no reference", "no reference"},
      {"FIELDGET( #X)", "FIELDGET( #X)"},
      {"FIELDGET(#A\"B)", "FIELDGET('A\"B')"},
      {"FIELDGET(#A'B)", "FIELDGET(\"A'B\")"},
      {"FIELDGET(#A'\"B)", std::nullopt},
      {"FIELDGET(#PDNAME", std::nullopt},
      {"FIELDGET(#FIELDGET(#X))", "FIELDGET(\"FIELDGET(#X\"))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(util::rewrite_fieldget_symbols(c.in), c.out);
  }
}

TEST_F(ExprUtilTest, NevaluateReadsFieldsOfTheCurrentRecord) {
  OneRecord rec({"PDNAME", "PDCODE"}, {Usual("Crocin 500"), Usual("P01")});
  rt::RecordScope scope(&rec);
  EXPECT_EQ(util::NEVALUATE("FIELDGET(#PDNAME)").str(), "Crocin 500");
  EXPECT_EQ(util::NEVALUATE("fieldget(#pdcode) + '/' + FieldGet(#PdName)").str(), "P01/Crocin 500");
  EXPECT_EQ(util::NEVALUATE("1 + 2").as_long(), 3);
  EXPECT_TRUE(util::NEVALUATE("FIELDGET(#PDNAME").is_nil());
  EXPECT_TRUE(util::NEVALUATE("1 +").is_nil());
  // A quote in the name cannot reach code: the text stays one literal or is refused.
  g_calls = 0;
  // (Spliced in as written, FIELDGET(#X"+T_NOTE(")) would call T_NOTE.)
  EXPECT_EQ(util::rewrite_fieldget_symbols("FIELDGET(#X\"+T_NOTE(\"))"), "FIELDGET('X\"+T_NOTE(\"'))");
  EXPECT_TRUE(util::NEVALUATE("FIELDGET(#X\"+T_NOTE(\"))").is_nil());  // one ")" too many now
  try {
    util::NEVALUATE("FIELDGET(#X\"+T_NOTE(\")");
    ADD_FAILURE() << "no error";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, rt::EG_NOVAR);  // a field named X"+T_NOTE(" does not exist
  }
  EXPECT_TRUE(util::NEVALUATE("FIELDGET(#X'+T_NOTE(\"))").is_nil());
  EXPECT_EQ(g_calls, 0);
  // Through stored text.
  EXPECT_EQ(rt::macro_eval("NEVALUATE('FIELDGET(#PDCODE)')").str(), "P01");
  EXPECT_EQ(rt::macro_eval("Eval(CTOB('x1 * 3'), 7)").as_long(), 21);
}

TEST_F(ExprUtilTest, TheUtilityVocabularyIsCallableByName) {
  EXPECT_TRUE(util::_WINSYSEXTERNALS());
  const char* names[] = {
      "LOADFMT",     "LOADFORMAT",    "PARSING",       "CTOB",        "NEVAL",         "NEVALUATE",
      "REPL",        "TRAN",          "TRANS",         "ADVDIV",      "DECPART",       "RVAL",
      "TRANSFORMZ",  "TRANSFORMN",    "CACTTRAN",      "NMEMOLINE",   "EMPTYDEFAULT",  "ACCRDRPROMPT",
      "ACTTRANS",    "AMTSTR",        "DW2I",          "NPADC",       "ABSIFNEGATIVE", "ABSIFPOSITIVE",
      "NMOD",        "NPROPER",       "NTOCDEC",       "AMTW",        "NTOW",          "CHECKDIR",
      "DEFAULTDIR",  "EXTENSION",     "MAKEDIR",       "ISDIREXIST",  "FILEPATH",      "GETWINDIR",
      "DBFINFO",     "DOSEXEC",       "CALCDISPLAY",   "DTOC2",       "VALIDDATE",     "SESSION",
      "DTWORDS",     "NOOFDAYS",      "ARRAYCREATE2D", "AEVALRANGE",  "AEVAL2D",       "COMPARRAYS",
      "SAVEARRAY",   "RESTARRAY",     "ARRAYADD",      "GENSEQNO",    "NEXTISNO",      "UNIQUECHECKNEW",
      "CHECKCODE",   "EAN13",         "CANCELED",      "WAITSECONDS", "COLORSTRING",   "COLOROBJECT",
      "FULLWINSIZE", "OPENBROWSER",   "GETPWD",        "OPENIT",      "CLOSEIT",       "FILLUSINGCOMPANY",
      "GETMAINMENU", "SAVEPARAMSREP", "RESTPARAMSREP", "ENCRYPT",
  };
  EXPECT_EQ(std::size(names), 70u);
  for (const char* n : names) EXPECT_NE(rt::find_function(rt::Symbol(n), rt::Trust::Program), nullptr) << n;
}
