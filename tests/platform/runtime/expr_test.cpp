#include "platform/runtime/expr.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <random>

#include "expr_test_support.h"
#include "platform/runtime/error.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/object.h"
#include "platform/runtime/settings.h"

using namespace quim::rt;
using quim::rt::testing::RowSource;

namespace {

// Same type and value; strings by bytes, floats within a hair.
::testing::AssertionResult same(const Usual& got, const Usual& want) {
  if (got.letter() != want.letter())
    return ::testing::AssertionFailure() << "type " << got.letter() << " (" << got.to_text() << "), want "
                                         << want.letter() << " (" << want.to_text() << ")";
  bool ok = true;
  switch (want.letter()) {
    case 'N':
      ok = std::abs(got.as_double() - want.as_double()) < 1e-9;
      break;
    case 'C':
      ok = got.as_string() == want.as_string();
      break;
    case 'D':
      ok = got.as_date() == want.as_date();
      break;
    case 'L':
      ok = got.as_logic() == want.as_logic();
      break;
    case 'A': {
      Array a = got.as_array(), b = want.as_array();
      ok = a.size() == b.size();
      for (std::size_t i = 1; ok && i <= a.size(); ++i) ok = same(a[i], b[i]);
      break;
    }
    default:
      break;
  }
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got.to_text() << ", want " << want.to_text();
}

Usual run(std::string_view text, Trust trust = Trust::User) {
  return Expression::compile(text, trust).eval();
}

int gencode_of(std::string_view text) {
  try {
    run(text);
  } catch (const RuntimeError& e) {
    return e.info().GENCODE;
  }
  return 0;
}

class ExprTest : public ::testing::Test {
 protected:
  void TearDown() override { memvar::release_all(); }
};

Usual t_bump(std::span<Usual> a) {
  a[0] = Usual(a[0].as_long() + 1);
  return Usual(true);
}
Usual t_count(std::span<Usual> a) { return Usual(static_cast<long long>(a.size())); }
Usual t_args(std::span<Usual> a) {
  Array r;
  for (auto& u : a) r.add(u);
  return Usual(r);
}
int g_side_effects = 0;
Usual t_side(std::span<Usual> a) {
  ++g_side_effects;
  return a.empty() ? Usual() : a[0];
}
Usual t_program_only(std::span<Usual>) { return Usual(42); }

struct Registrations {
  Registrations() {
    register_function("T_BUMP", 1, 1, t_bump);
    register_function("T_COUNT", 0, -1, t_count);
    register_function("T_ARGS", 0, -1, t_args);
    register_function("T_SIDE", 0, 1, t_side);
    register_function("T_PROGRAM", 0, 0, t_program_only, Trust::Program);
    register_function("PAGEWIDTH", 0, 0, [](std::span<Usual>) { return Usual(80); });
  }
};
const Registrations registrations;

}  // namespace

TEST_F(ExprTest, SyntaxTable) {
  memvar::set(Symbol("mrate"), Usual::number(12.5, 5, 2));
  memvar::set(Symbol("cName"), Usual("Sharma  "));
  struct Case {
    const char* text;
    Usual want;
  } cases[] = {
      {"1+2*3", Usual(7)},
      {"(1+2)*3", Usual(9)},
      {"7/2", Usual(3.5)},
      {"8/2", Usual(4)},
      {"7%3", Usual(1)},
      {"-7%3", Usual(-1)},
      {"mrate%1>=0.01", Usual(true)},
      {"5*iif(Len('abcdef')>5,1.7,1)", Usual(8.5)},
      {"-1", Usual(-1)},
      {"- -2", Usual(2)},
      {"+3", Usual(3)},
      {"2-3-4", Usual(-5)},
      {"'ab'+\"cd\"", Usual("abcd")},
      {"cName-'X'", Usual("SharmaX  ")},
      {"'a  '-'b  '", Usual("ab    ")},
      {"'ZZ' $ 'AZZB'", Usual(true)},
      {"'' $ 'abc'", Usual(false)},
      {"'1' $ '234'", Usual(false)},
      {".t. .and. .F.", Usual(false)},
      {".T..or..f.", Usual(true)},
      {".NOT. .f.", Usual(true)},
      {".not.(1=2)", Usual(true)},
      {"!.t.", Usual(false)},
      {"!1=2", Usual(true)},
      {"1<2 .and. 2<=2 .and. 3>2 .and. 3>=3", Usual(true)},
      {"1#2 .and. 1<>2 .and. 1!=2", Usual(true)},
      {"1 == 1.0", Usual(true)},
      {"NIL == NIL", Usual(true)},
      {"Nil = 1", Usual(false)},
      {".f. < .t.", Usual(true)},
      {"STOD('20240301') - STOD('20240201')", Usual(29)},
      {"STOD('20240228') + 2", Usual(Date::from_ymd(2024, 3, 1))},
      {"1 + STOD('20240228')", Usual(Date::from_ymd(2024, 2, 29))},
      {"STOD('20240301') - 1", Usual(Date::from_ymd(2024, 2, 29))},
      {"STOD('20240301') > STOD('20240228')", Usual(true)},
      {"{.t.,}", Usual(Array{Usual(true), Usual()})},
      {"{}", Usual(Array())},
      {"{,}", Usual(Array{Usual(), Usual()})},
      {"{1,{2,'x'}}", Usual(Array{Usual(1), Usual(Array{Usual(2), Usual("x")})})},
      {"{1,2,3}[2]", Usual(2)},
      {"{{1,2},{3,4}}[2,1]", Usual(3)},
      {"T_ARGS(1,,3)", Usual(Array{Usual(1), Usual(), Usual(3)})},
      {"T_COUNT(,)", Usual(2)},
      {"T_COUNT()", Usual(0)},
      {"iif(1>2,'a','b')", Usual("b")},
      {"IF(.t.,'a',NIL)", Usual("a")},
      {"iif(.f.,,5)", Usual(5)},
      {"x := 5, x * 2", Usual(10)},
      {"(y := 3, y + 1)", Usual(4)},
      {"a := b := 7", Usual(7)},
      {"Eval({|a,b| a + b}, 2, 3)", Usual(5)},
      {"Eval({|| })", Usual()},
      {"Eval({|x| x := x * 2, x + 1}, 4)", Usual(9)},
      {"Eval({|x| Eval({|y| x + y}, 10)}, 5)", Usual(15)},
      {"Upper('abc') + Chr(65)", Usual("ABCA")},
      {"upper ( 'x' )", Usual("X")},
      {"PageWidth()-38", Usual(42)},
      {"PageWidth := 79, PageWidth() + PageWidth", Usual(159)},
      {"Left(PDCODE := 'AB', 1) // a comment", Usual("A")},
      {"1 + 1 && the rest is a comment", Usual(2)},
      {"'a // b'", Usual("a // b")},
      {"\"it's\"", Usual("it's")},
      {"'say \"hi\"'", Usual("say \"hi\"")},
      {"M->mrate", Usual::number(12.5, 5, 2)},
      {"MEMVAR->mrate * 2", Usual(25.0)},
      {"ValType({|| 1})", Usual("B")},
      {"ValType(NIL)", Usual("U")},
      {"Type('1+1')", Usual("N")},
      {"Type('undefined_var_zz')", Usual("U")},
      {"Type('1+')", Usual("UE")},
      {"Type('NoSuchFunc()')", Usual("UI")},
      {"Type('1+\"a\"')", Usual("U")},
      {"Type('cName')", Usual("C")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(same(run(c.text), c.want));
  }
}

TEST_F(ExprTest, BytesAboveAsciiPassThrough) {
  std::string text = "Left(PDCODE,2)!= CHR(128)+CHR(128)";
  memvar::set(Symbol("PDCODE"), Usual(std::string("\x80\x80"
                                                  "01",
                                                  4)));
  EXPECT_TRUE(same(run(text), Usual(false)));
  std::string lit = "'\xe9\xff' + \"\x80\"";
  EXPECT_TRUE(same(run(lit), Usual(std::string("\xe9\xff\x80", 3))));
  // Unsigned byte order: CHR(128) sorts after 'z'.
  EXPECT_TRUE(same(run("Chr(128) > 'z'"), Usual(true)));
}

TEST_F(ExprTest, NumberLiteralsKeepWidthAndDecimals) {
  Usual v = run("1.70");
  EXPECT_TRUE(v.is_float());
  EXPECT_EQ(v.decimals(), 2);
  EXPECT_EQ(v.width(), 4);
  EXPECT_EQ(run("-1.70").width(), 5);
  EXPECT_EQ(run(".5").decimals(), 1);
  EXPECT_TRUE(run("12").is_long());
  EXPECT_TRUE(run("99999999999999999999").is_float());
  // Sums keep the larger decimals, products add them.
  EXPECT_EQ(run("1.5 + 2.25").decimals(), 2);
  EXPECT_EQ(run("1.5 * 2.25").decimals(), 3);
  // Whole-number overflow moves to a float instead of wrapping.
  EXPECT_TRUE(same(run("9223372036854775807 + 1"), Usual(9223372036854775808.0)));
}

TEST_F(ExprTest, ExactSettingGovernsTextComparison) {
  struct Case {
    const char* text;
    bool exact_off, exact_on;
  } cases[] = {
      {"'abc' = 'ab'", true, false},     {"'ab' = 'abc'", false, false},   {"'abc' = ''", true, false},
      {"'abc  ' = 'abc'", true, true},   {"'abc' = 'abc  '", false, true}, {"'abc' != 'ab'", false, true},
      {"'abc' <> 'ab'", false, true},    {"'abc' # 'ab'", false, true},    {"'abc' == 'ab'", false, false},
      {"'abc' == 'abc '", false, false}, {"'abc' == 'abc'", true, true},   {"'abd' > 'ab'", false, true},
      {"'abd' >= 'ab'", true, true},     {"'ab' < 'abd'", true, true},     {"'abc' < 'abc '", true, false},
      {"'abc' <= 'abc '", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    {
      SettingGuard g(&RunSettings::exact, false);
      EXPECT_TRUE(same(run(c.text), Usual(c.exact_off))) << "EXACT off";
    }
    {
      SettingGuard g(&RunSettings::exact, true);
      EXPECT_TRUE(same(run(c.text), Usual(c.exact_on))) << "EXACT on";
    }
  }
}

TEST_F(ExprTest, MismatchedTypesRaiseArgumentErrorNamingOperator) {
  struct Case {
    const char* text;
    const char* op;
  } cases[] = {
      {"1 + 'a'", "+"}, {"'a' - 1", "-"}, {"'a' * 2", "*"},         {"1 = 'a'", "="},
      {"1 < .t.", "<"}, {"1 $ 'a'", "$"}, {"1 .and. .t.", ".AND."}, {".f. .or. 1", ".OR."},
      {"!1", ".NOT."},  {"-'a'", "-"},    {"iif(1, 2, 3)", "IIF"},  {"STOD('20240101') + 'x'", "+"},
      {"NIL < 1", "<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      run(c.text);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.info().GENCODE, EG_ARG);
      EXPECT_EQ(e.info().OPERATION, c.op);
    }
  }
  EXPECT_EQ(gencode_of("1/0"), EG_ZERODIV);
  EXPECT_EQ(gencode_of("1%0"), EG_ZERODIV);
  EXPECT_EQ(gencode_of("1.5/0"), EG_ZERODIV);
}

TEST_F(ExprTest, ZeroDivisionTakesTheErrorBlocksSubstitute) {
  ErrorBlockGuard g([](ErrorInfo& e) -> Usual { return e.GENCODE == EG_ZERODIV ? Usual(0) : Usual(false); });
  EXPECT_TRUE(same(run("10/0 + 1"), Usual(1)));
}

TEST_F(ExprTest, ShortCircuitAndChosenBranchOnly) {
  g_side_effects = 0;
  EXPECT_TRUE(same(run(".f. .and. T_SIDE(.t.)"), Usual(false)));
  EXPECT_TRUE(same(run(".t. .or. T_SIDE(.t.)"), Usual(true)));
  EXPECT_TRUE(same(run("iif(.t., 1, T_SIDE(2))"), Usual(1)));
  EXPECT_TRUE(same(run("if(.f., T_SIDE(1), 2)"), Usual(2)));
  EXPECT_EQ(g_side_effects, 0);
  // The branch not taken may even be ill-typed.
  EXPECT_TRUE(same(run("iif(.t., 1, 'a' + 1)"), Usual(1)));
}

TEST_F(ExprTest, BlocksTakeAnyNumberOfArguments) {
  Usual b = run("{|a,b,c| T_ARGS(a,b,c)}");
  ASSERT_TRUE(b.is_block());
  EXPECT_EQ(b.as_block()->text(), "{|a,b,c| T_ARGS(a,b,c)}");
  EXPECT_TRUE(same(b.eval({Usual(1)}), Usual(Array{Usual(1), Usual(), Usual()})));
  EXPECT_TRUE(same(b.eval({Usual(1), Usual(2), Usual(3), Usual(4), Usual(5)}),
                   Usual(Array{Usual(1), Usual(2), Usual(3)})));
  EXPECT_TRUE(same(b.eval(), Usual(Array{Usual(), Usual(), Usual()})));
  // Parameters are case-blind and hide memory variables of the same name.
  memvar::set(Symbol("GRLEDGER"), Usual("memvar"));
  EXPECT_TRUE(same(run("Eval({|grLedger| GRLEDGER + 'x'}, 'param')"), Usual("paramx")));
  EXPECT_TRUE(same(run("GRLEDGER"), Usual("memvar")));
  // A block made inside a block keeps the outer parameter after the outer one returns.
  Usual adder = run("Eval({|n| {|x| x + n}}, 100)");
  EXPECT_TRUE(same(adder.eval({Usual(5)}), Usual(105)));
  // The nested block's text is its own source.
  EXPECT_EQ(run("Eval({|| {|z| z}})").as_block()->text(), "{|z| z}");
}

TEST_F(ExprTest, RunawayRecursionIsAnErrorNotACrash) {
  memvar::set(Symbol("b"), Usual());
  run("b := {|| Eval(b)}");
  EXPECT_EQ(gencode_of("Eval(b)"), EG_COMPLEXITY);
  memvar::set(Symbol("m"), Usual("&m"));
  EXPECT_EQ(gencode_of("&m"), EG_COMPLEXITY);
  memvar::set(Symbol("b"), Usual());  // break the block's cycle through the variable
}

TEST_F(ExprTest, RecursionOnASmallStackStopsBeforeTheStackEnds) {
  // A thread with a small stack: the guard must notice the stack, not only the count.
  memvar::set(Symbol("b"), Usual());
  run("b := {|n| iif(n > 0, Eval(b, n - 1), 0)}");
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 1536 * 1024);
  pthread_t th;
  static int code;
  code = -1;
  auto body = [](void*) -> void* {
    code = gencode_of("Eval(b, 100000)");
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&th, &attr, body, nullptr), 0);
  pthread_join(th, nullptr);
  pthread_attr_destroy(&attr);
  EXPECT_EQ(code, EG_COMPLEXITY);
  EXPECT_TRUE(same(run("Eval(b, 20)"), Usual(0)));  // modest recursion is fine
  memvar::set(Symbol("b"), Usual());
}

TEST_F(ExprTest, ByReferenceCopiesBack) {
  memvar::set(Symbol("n"), Usual(1));
  EXPECT_TRUE(same(run("T_BUMP(@n), T_BUMP(@n), n"), Usual(3)));
  EXPECT_TRUE(same(run("Eval({|k| T_BUMP(@k), k}, 10)"), Usual(11)));
  RowSource rs({"QTY"});
  rs.add({Usual(5)});
  RecordScope scope(&rs);
  run("T_BUMP(@QTY)");
  EXPECT_TRUE(same(rs.field_get(1), Usual(6)));
  // Without @ the variable is left alone.
  run("T_BUMP(n)");
  EXPECT_TRUE(same(memvar::get(Symbol("n")), Usual(3)));
  EXPECT_FALSE(Expression::try_compile("T_BUMP(@1)"));
}

TEST_F(ExprTest, MacroCompilesTheTextItHolds) {
  memvar::set(Symbol("cExpr"), Usual("2 * 21"));
  EXPECT_TRUE(same(run("&cExpr"), Usual(42)));
  EXPECT_TRUE(same(run("&('1' + '+1') * 10"), Usual(20)));
  memvar::set(Symbol("cExpr"), Usual("'changed'"));
  EXPECT_TRUE(same(run("&cExpr"), Usual("changed")));
  memvar::set(Symbol("cExpr"), Usual("{|a| a * 2}"));
  EXPECT_TRUE(same(run("Eval(&cExpr, 4)"), Usual(8)));
  memvar::set(Symbol("cExpr"), Usual("1 +"));
  EXPECT_EQ(gencode_of("&cExpr"), EG_SYNTAX);
  memvar::set(Symbol("cExpr"), Usual(5));
  EXPECT_EQ(gencode_of("&cExpr"), EG_ARG);
  // The macro runs at the trust of the text around it.
  memvar::set(Symbol("cExpr"), Usual("T_PROGRAM()"));
  EXPECT_EQ(gencode_of("&cExpr"), EG_NOFUNC);
  EXPECT_TRUE(same(run("&cExpr", Trust::Program), Usual(42)));
}

TEST_F(ExprTest, FieldsComeBeforeMemvarsAndParametersBeforeBoth) {
  RowSource rs({"PTNAME", "QTY"});
  rs.add({Usual("Field name"), Usual(3)});
  memvar::set(Symbol("PTNAME"), Usual("memvar"));
  memvar::set(Symbol("OTHER"), Usual("other"));
  {
    RecordScope scope(&rs);
    EXPECT_TRUE(same(run("ptname"), Usual("Field name")));
    EXPECT_TRUE(same(run("M->PTNAME"), Usual("memvar")));
    EXPECT_TRUE(same(run("OTHER"), Usual("other")));
    EXPECT_TRUE(same(run("Eval({|ptname| ptname}, 'param')"), Usual("param")));
    EXPECT_TRUE(same(run("_FIELD->QTY>=3 .and. FIELD->QTY<=10"), Usual(true)));
    // Assignment follows the same order: field, then memory variable.
    run("QTY := QTY + 1, NEWVAR := 'made'");
    EXPECT_TRUE(same(rs.field_get(2), Usual(4)));
    EXPECT_TRUE(same(memvar::get(Symbol("NEWVAR")), Usual("made")));
    run("M->QTY := 99");
    EXPECT_TRUE(same(rs.field_get(2), Usual(4)));
    EXPECT_TRUE(same(memvar::get(Symbol("QTY")), Usual(99)));
    EXPECT_EQ(gencode_of("FIELD->NOSUCH"), EG_NOVAR);
  }
  EXPECT_TRUE(same(run("ptname"), Usual("memvar")));
  EXPECT_EQ(gencode_of("no_such_name_anywhere"), EG_NOVAR);
  EXPECT_EQ(gencode_of("FIELD->QTY"), EG_NOVAR);
}

TEST_F(ExprTest, FieldPositionsAreCachedPerSourceAndLayout) {
  RowSource a({"X", "NAME"});
  a.add({Usual(1), Usual("first")});
  RowSource b({"NAME"});
  b.add({Usual("second")});
  Expression e = Expression::compile("NAME");
  {
    RecordScope s(&a);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(same(e.eval(), Usual("first")));
    EXPECT_EQ(a.lookups, 1);
    a.insert_front("Z", Usual(0));  // NAME moves from 2 to 3
    EXPECT_TRUE(same(e.eval(), Usual("first")));
    EXPECT_EQ(a.lookups, 2);
  }
  {
    RecordScope s(&b);
    EXPECT_TRUE(same(e.eval(), Usual("second")));
  }
}

TEST_F(ExprTest, AliasesReachOtherRecords) {
  RowSource cur({"GLDATE"});
  cur.add({Usual(Date::from_ymd(2024, 4, 1))});
  RowSource led({"GLVHNO", "GLAMOUNT"}, "GRLEDGER");
  led.add({Usual("AB12345"), Usual(-50)});
  RecordScope scope(&cur);
  AliasScope alias(Symbol("grledger"), &led);
  EXPECT_TRUE(same(run("Left(GRLEDGER->glvhno,1)+'-'+Right(grledger->GLVHNO,5)"), Usual("A-12345")));
  EXPECT_TRUE(same(run("GRLEDGER->(GLAMOUNT < 0 .and. RecNo() == 1)"), Usual(true)));
  EXPECT_TRUE(same(run("GRLEDGER->(FieldPos('GLAMOUNT')) + FieldPos('GLDATE')"), Usual(3)));
  run("GRLEDGER->GLAMOUNT := 75");
  EXPECT_TRUE(same(led.field_get(2), Usual(75)));
  // After the aliased part the current record is back.
  EXPECT_TRUE(same(run("GRLEDGER->(GLVHNO) + DTOS(GLDATE)"), Usual("AB1234520240401")));
  EXPECT_EQ(gencode_of("NOALIAS->X"), EG_NOALIAS);
  EXPECT_EQ(gencode_of("NOALIAS->(1)"), EG_NOALIAS);
  EXPECT_EQ(gencode_of("GRLEDGER->NOFIELD"), EG_NOVAR);
}

TEST_F(ExprTest, RecordFunctions) {
  EXPECT_TRUE(same(run("{RecNo(), LastRec(), RecCount(), Deleted(), Eof(), Bof(), Found(), FieldGet(1)}"),
                   Usual(Array{Usual(0), Usual(0), Usual(0), Usual(false), Usual(false), Usual(false),
                               Usual(false), Usual()})));
  RowSource rs({"CODE", "AMT"});
  rs.add({Usual("A1"), Usual(10)});
  rs.add({Usual("B2"), Usual(20)}, true);
  rs.go(2);
  RecordScope scope(&rs);
  EXPECT_TRUE(same(run("{RecNo(), LastRec(), RecCount(), Deleted(), Eof()}"),
                   Usual(Array{Usual(2), Usual(2), Usual(2), Usual(true), Usual(false)})));
  EXPECT_TRUE(same(run("FieldGet(2) + FieldGet('amt')"), Usual(40)));
  EXPECT_TRUE(same(run("FieldGet(9)"), Usual()));
  EXPECT_EQ(gencode_of("FieldGet('NOPE')"), EG_NOVAR);
  EXPECT_TRUE(same(run("FieldPut('AMT', 5), FieldPut(1, 'Z9'), CODE + Str(AMT, 2)"), Usual("Z9 5")));
  EXPECT_TRUE(same(run("{FieldPos('code'), FieldPos('x'), FieldName(2), FieldName(3)}"),
                   Usual(Array{Usual(1), Usual(0), Usual("AMT"), Usual("")})));
}

namespace {
class Counter final : public Object {
 public:
  long long value = 0;
  static const ClassInfo& klass() {
    static ClassInfo c = ClassInfo("EXPRCOUNTER")
                             .ivar(
                                 "VALUE", [](Object& o) { return Usual(self(o).value); },
                                 [](Object& o, const Usual& v) { self(o).value = v.as_long(); })
                             .method("ADD",
                                     [](Object& o, std::span<const Usual> a) {
                                       for (auto& v : a) self(o).value += v.as_long();
                                       return Usual(self(o).value);
                                     })
                             .method("FIELDGET", [](Object&, std::span<const Usual> a) {
                               return Usual(upper_ascii(a[0].as_string()));
                             });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  static Counter& self(Object& o) { return static_cast<Counter&>(o); }
};
}  // namespace

TEST_F(ExprTest, MessagesToObjects) {
  auto obj = make_ref<Counter>();
  memvar::set(Symbol("oTBR"), Usual(Ref<Object>(obj)));
  EXPECT_TRUE(same(run("oTBR:Add(2, 3)"), Usual(5)));
  EXPECT_TRUE(same(run("otbr:value"), Usual(5)));
  EXPECT_TRUE(same(run("oTBR:VALUE := 40, oTBR:Value + 2"), Usual(42)));
  EXPECT_EQ(obj->value, 40);
  EXPECT_TRUE(same(run("Eval({|GL| GL:FIELDGET('GlDate')}, oTBR)"), Usual("GLDATE")));
  EXPECT_TRUE(same(run("{oTBR}[1]:Add(1)"), Usual(41)));
  EXPECT_EQ(gencode_of("oTBR:NoSuchMethod()"), EG_NOMETHOD);
  EXPECT_EQ(gencode_of("'text':Add(1)"), EG_NOMETHOD);
  memvar::set(Symbol("oTBR"), Usual());
}

// A user function that compiles its text argument at the user level, as
// CTOB and NEVAL do.
Usual t_compile_user(std::span<Usual> a) { return macro_eval(a[0].as_string(), Trust::User); }

TEST_F(ExprTest, PrintFormatTextReadsObjectsButNeverCallsOrAssignsThem) {
  register_function("T_COMPILE_USER", 1, 1, t_compile_user);
  auto obj = make_ref<Counter>();
  obj->value = 7;
  memvar::set(Symbol("oTBR"), Usual(Ref<Object>(obj)));
  struct Case {
    const char* text;
    bool compiles;
  } cases[] = {
      {"oTBR:VALUE + 1", true},
      {"{|| oTBR:Value}", true},
      {"T_SIDE(1)", true},
      {"oTBR:Add(1)", false},
      {"{|| oTBR:VALUE := 40}", false},
      {"{|| T_ARGS(@oTBR:VALUE)}", false},
      {"{|| T_PROGRAM()}", false},
      {"{|x| x:FIELDGET('A')}", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Expression::try_compile(c.text, Trust::Format).has_value(), c.compiles) << c.text;
    EXPECT_TRUE(Expression::try_compile(c.text, Trust::Program)) << c.text;
  }
  EXPECT_TRUE(same(run("oTBR:VALUE + 1", Trust::Format), Usual(8)));
  // Text a format block has compiled on its behalf is held to the same level,
  // and a macro inside it too.
  Usual block = macro_eval("{|| T_COMPILE_USER('oTBR:Add(1)')}", Trust::Format);
  EXPECT_THROW(block.as_block()->eval({}), RuntimeError);
  memvar::set(Symbol("cText"), Usual("oTBR:Add(1)"));
  EXPECT_THROW(macro_eval("{|| &cText}", Trust::Format).as_block()->eval({}), RuntimeError);
  EXPECT_EQ(obj->value, 7);
  // Outside a format run the same function compiles as its caller asks.
  EXPECT_TRUE(same(macro_eval("T_COMPILE_USER('oTBR:Add(1)')", Trust::User), Usual(8)));
  memvar::set(Symbol("oTBR"), Usual());
}

TEST_F(ExprTest, TrustHidesProgramFunctionsFromUserText) {
  EXPECT_FALSE(Expression::try_compile("T_PROGRAM()"));
  EXPECT_FALSE(Expression::try_compile("{|| T_PROGRAM()}"));
  EXPECT_TRUE(Expression::try_compile("T_PROGRAM()", Trust::Program));
  EXPECT_TRUE(same(run("T_PROGRAM()", Trust::Program), Usual(42)));
  EXPECT_TRUE(same(run("Type('T_PROGRAM()')", Trust::Program), Usual("UI")));
  try {
    Expression::compile("T_PROGRAM()");
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, EG_NOFUNC);
    EXPECT_EQ(e.info().OPERATION, "T_PROGRAM()");
  }
}

TEST_F(ExprTest, BadTextGivesCleanCompileErrors) {
  const char* bad[] = {
      "(1+2",
      "1+2)",
      "{|a| a",
      "{1,2",
      "'open",
      "\"open",
      "1 +",
      "NoSuchFunc()",
      "Upper()",
      "Upper(1,2,3)",
      "iif(.t.,1)",
      "1 := 2",
      "Upper('a') := 1",
      "{|a,a| a}",
      "a b",
      ".x.",
      "&",
      "&1",
      "M->(1)",
      "x->",
      "x:",
      "1..2",
      "{|1| 1}",
      "@x",
      "12abc",
      "a[1",
      "",
      "   ",
      "// nothing",
      "?",
  };
  for (const char* t : bad) {
    SCOPED_TRACE(t);
    std::string why;
    EXPECT_FALSE(Expression::try_compile(t, Trust::User, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(same(try_macro_eval(t), Usual()));
    try {
      Expression::compile(t);
      ADD_FAILURE() << "compiled";
    } catch (const RuntimeError& e) {
      EXPECT_TRUE(e.info().GENCODE == EG_SYNTAX || e.info().GENCODE == EG_NOFUNC ||
                  e.info().GENCODE == EG_ARG);
      EXPECT_EQ(e.info().OPERATION, t);
    }
  }
}

TEST_F(ExprTest, CompileErrorsGoThroughTheErrorBlock) {
  int seen = 0;
  ErrorBlockGuard g([&](ErrorInfo& e) -> Usual {
    ++seen;
    EXPECT_EQ(e.GENCODE, EG_SYNTAX);
    return Usual(false);
  });
  EXPECT_THROW(Expression::compile("(("), RuntimeError);
  EXPECT_EQ(seen, 1);
  // try_compile never bothers the handler.
  EXPECT_FALSE(Expression::try_compile("(("));
  EXPECT_EQ(seen, 1);
}

TEST_F(ExprTest, GarbageNeverCrashes) {
  const std::string alphabet = "ab1.(){}[]|,:=-><!#$%&@+*/'\" \x80\xff.T..AND.->UPPER(iif(NIL_x9";
  std::mt19937 rng(12345);
  ErrorBlockGuard g([](ErrorInfo& e) -> Usual { throw RuntimeError(e); });
  for (int i = 0; i < 4000; ++i) {
    std::string t;
    int len = static_cast<int>(rng() % 24);
    for (int k = 0; k < len; ++k) t += alphabet[rng() % alphabet.size()];
    auto x = Expression::try_compile(t);
    if (!x) continue;
    try {
      x->eval();
    } catch (const RuntimeError&) {
    }
  }
  // Deep nesting is refused, not a stack overflow.
  EXPECT_FALSE(Expression::try_compile(std::string(100000, '(') + "1" + std::string(100000, ')')));
  EXPECT_FALSE(Expression::try_compile(std::string(100000, '-') + "1"));
  EXPECT_FALSE(Expression::try_compile(std::string(100000, '!') + ".t."));
  EXPECT_FALSE(Expression::try_compile(std::string(50000, '{') + std::string(50000, '}')));
  memvar::release_all();
}

TEST_F(ExprTest, FilterTextsAsTheProgramBuildsThem) {
  RowSource rs(
      {"CUNAME", "CUPCODE", "CONAME", "SCISNO", "SCMISNO", "QTY", "GLDATE", "VERWINFLAG", "VERPKFLAG"});
  rs.add({Usual("ABC traders   "), Usual("  "), Usual("### old co"), Usual(3), Usual(7), Usual(5),
          Usual(Date::from_ymd(2024, 4, 1)), Usual(false), Usual("VX")});
  RecordScope scope(&rs);
  struct Case {
    const char* text;
    bool want;
  } cases[] = {
      {"(CUNAME=='ABC')", false},
      {"(CUNAME='ABC')", false},  // EXACT is on while the program runs
      {"( .NOT. ('ABC' $CUNAME))", false},
      {"( .NOT. (QTY =5))", false},
      {"Empty(CUPCODE) .or. '1' $ CUPCODE", true},
      {"'###'<>Left(AllTrim(CONAME),3)", false},
      {"SCISNO=3 .or.  SCMISNO=3", true},
      {"_FIELD->QTY>=5 .and. _FIELD->QTY<=10", true},
      {"'ABC' $ Upper(CUNAME)", true},
      {"GLDATE>=CToD('01/04/2024') .and. GLDATE<=CToD('31/03/2025')", true},
      {"!VERWINFLAG .and. VERPKFLAG='VX'", true},
      {"VERWINFLAG .and. VERPKFLAG='VX'", false},
      {".Not. CUNAME =='ABC traders   '", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(same(run(c.text), Usual(c.want)));
  }
  SettingGuard g(&RunSettings::exact, false);
  EXPECT_TRUE(same(run("(CUNAME='ABC')"), Usual(true)));  // the grid search turns EXACT off
}
