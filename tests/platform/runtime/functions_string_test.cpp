#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "call_support.h"
#include "platform/runtime/settings.h"

using namespace quim::rt;

namespace {

using quim::rt::testing::call;

std::string text(const char* name, std::vector<Usual> args) { return call(name, std::move(args)).str(); }

struct TextCase {
  const char* fn;
  std::vector<Usual> args;
  std::string want;
};

}  // namespace

TEST(StdString, Table) {
  const std::string high = "\x80\xE9z";
  const TextCase cases[] = {
      {"UPPER", {"abc Xy1"}, "ABC XY1"},
      {"UPPER", {high}, "\x80\xE9Z"},  // bytes above 127 are left alone
      {"LOWER", {"ABC xY\x8E"}, "abc xy\x8E"},
      {"TRIM", {"  ab  "}, "  ab"},
      {"RTRIM", {"ab \t "}, "ab \t"},
      {"LTRIM", {" \t ab "}, "ab "},
      {"ALLTRIM", {"  a b  "}, "a b"},
      {"ALLTRIM", {"   "}, ""},
      {"PADL", {"ab", 5}, "   ab"},
      {"PADL", {"ab", 5, "0"}, "000ab"},
      {"PADL", {"abcdef", 3}, "abc"},  // a longer text keeps its start
      {"PADL", {7, 6, "0"}, "000007"},
      {"PADL", {Usual::number(12.5, 6, 2), 8, "0"}, "00012.50"},
      {"PADL", {-5, 4, "0"}, "00-5"},
      {"PADL", {"ab", 0}, ""},
      {"PADL", {"ab", -3}, ""},
      {"PADL", {"ab", 4, ""}, "  ab"},  // an empty fill pads with blanks
      {"PADR", {"ab", 5, "*"}, "ab***"},
      {"PADR", {123, 5}, "123  "},
      {"PADC", {"ab", 5}, " ab  "},  // the odd blank goes to the right
      {"PADC", {"abc", 6, "-"}, "-abc--"},
      {"PADC", {"abcdef", 4}, "abcd"},
      {"PADR", {Usual(), 3}, "   "},
      {"LEFT", {"abcdef", 2}, "ab"},
      {"LEFT", {"ab", 9}, "ab"},
      {"LEFT", {"ab", -1}, ""},
      {"RIGHT", {"abcdef", 2}, "ef"},
      {"RIGHT", {"ab", 9}, "ab"},
      {"RIGHT", {"ab", 0}, ""},
      {"SUBSTR", {"abcdef", 2, 3}, "bcd"},
      {"SUBSTR", {"abcdef", 3}, "cdef"},
      {"SUBSTR", {"abcdef", 0, 2}, "ab"},
      {"SUBSTR", {"abcdef", -2}, "ef"},
      {"SUBSTR", {"abcdef", -3, 2}, "de"},
      {"SUBSTR", {"abcdef", -10, 2}, "ab"},
      {"SUBSTR", {"abcdef", 7}, ""},
      {"SUBSTR", {"abcdef", 5, 10}, "ef"},
      {"SUBSTR", {"abcdef", 2, 0}, ""},
      {"SUBSTR", {"abcdef", 2, -1}, ""},
      {"SUBSTR", {"abcdef", 2.9, 1.9}, "b"},
      {"CHR", {65}, "A"},
      {"CHR", {128}, "\x80"},
      {"CHR", {256 + 66}, "B"},
      {"SPACE", {3}, "   "},
      {"SPACE", {-1}, ""},
      {"REPLICATE", {"ab", 3}, "ababab"},
      {"REPLICATE", {"ab", 0}, ""},
      {"STRTRAN", {"a.b.c", "."}, "abc"},
      {"STRTRAN", {"a.b.c", ".", "--"}, "a--b--c"},
      {"STRTRAN", {"aaaa", "a", "b", 2}, "abbb"},
      {"STRTRAN", {"aaaa", "a", "b", 2, 1}, "abaa"},
      {"STRTRAN", {"aaaa", "aa", "a"}, "aa"},
      {"STRTRAN", {"abc", "", "x"}, "abc"},
      {"STUFF", {"abcdef", 2, 3, "XY"}, "aXYef"},
      {"STUFF", {"abc", 4, 0, "d"}, "abcd"},
      {"STUFF", {"abc", 9, 5, "d"}, "abcd"},
      {"STUFF", {"abc", 2, 99, ""}, "a"},
      {"STUFF", {"abc", 0, 1, "X"}, "Xbc"},
      {"HARDCR", {std::string("a\x8D\nb")}, "a\r\nb"},
  };
  for (const auto& c : cases) {
    std::vector<Usual> args = c.args;
    EXPECT_EQ(text(c.fn, args), c.want) << c.fn << " case " << (&c - cases);
  }
}

TEST(StdString, SearchLengthAndCharacterClasses) {
  EXPECT_EQ(call("AT", {"cd", "abcdcd"}).as_long(), 3);
  EXPECT_EQ(call("RAT", {"cd", "abcdcd"}).as_long(), 5);
  EXPECT_EQ(call("AT", {"x", "abc"}).as_long(), 0);
  EXPECT_EQ(call("AT", {"", "abc"}).as_long(), 0);
  EXPECT_EQ(call("LEN", {"abc"}).as_long(), 3);
  EXPECT_EQ(call("LEN", {Array{Usual(1), Usual(2)}}).as_long(), 2);
  EXPECT_EQ(call("ASC", {"\xF0x"}).as_long(), 240);
  EXPECT_EQ(call("ASC", {""}).as_long(), 0);
  EXPECT_TRUE(call("EMPTY", {"  "}).as_logic());
  EXPECT_TRUE(call("EMPTY", {Usual(Date())}).as_logic());
  EXPECT_FALSE(call("EMPTY", {"a"}).as_logic());
  struct {
    const char* fn;
    const char* s;
    bool want;
  } cls[] = {{"ISALPHA", "a1", true},    {"ISALPHA", "1a", false}, {"ISALPHA", "", false},
             {"ISALPHA", "\xE9", false}, {"ISDIGIT", "7x", true},  {"ISDIGIT", " 7", false},
             {"ISUPPER", "Ab", true},    {"ISUPPER", "aB", false}, {"ISLOWER", "aB", true},
             {"ISLOWER", "1", false}};
  for (auto& c : cls) EXPECT_EQ(call(c.fn, {c.s}).as_logic(), c.want) << c.fn << " " << c.s;
}

TEST(StdString, DescendReversesOrder) {
  std::string a = call("DESCEND", {"AB"}).str(), b = call("DESCEND", {"AC"}).str();
  EXPECT_GT(a, b);
  EXPECT_EQ(static_cast<unsigned char>(a[0]), 256 - 'A');
  EXPECT_EQ(call("DESCEND", {5}).as_long(), -5);
  EXPECT_EQ(call("DESCEND", {true}).as_logic(), false);
  Usual d1 = call("DESCEND", {Usual(Date::from_ymd(2020, 1, 1))});
  Usual d2 = call("DESCEND", {Usual(Date::from_ymd(2020, 1, 2))});
  EXPECT_GT(d1.as_long(), d2.as_long());
}

TEST(StdString, MemoLines) {
  std::string t = "The quick brown fox jumps\r\nover";
  // Width 10, word wrap: "The quick" / "brown fox" / "jumps" / "over".
  EXPECT_EQ(text("MEMOLINE", {t, 10, 1}), "The quick ");
  EXPECT_EQ(text("MEMOLINE", {t, 10, 2}), "brown fox ");
  EXPECT_EQ(text("MEMOLINE", {t, 10, 3}), "jumps     ");
  EXPECT_EQ(text("MEMOLINE", {t, 10, 4}), "over      ");
  EXPECT_EQ(text("MEMOLINE", {t, 10, 5}), "");  // beyond the last line
  EXPECT_EQ(text("MEMOLINE", {t, 10, 0}), "");
  EXPECT_EQ(call("MLCOUNT", {t, 10}).as_long(), 4);
  // A word longer than the line is cut at the line length.
  EXPECT_EQ(text("MEMOLINE", {"abcdefghijkl", 5, 1}), "abcde");
  EXPECT_EQ(text("MEMOLINE", {"abcdefghijkl", 5, 3}), "kl   ");
  // Without word wrap lines are cut at the length.
  EXPECT_EQ(text("MEMOLINE", {"ab cdefg", 5, 2, 4, false}), "efg  ");
  // Tabs move to the next stop; soft line ends break too.
  EXPECT_EQ(text("MEMOLINE", {"a\tb", 10, 1, 4}), "a   b     ");
  EXPECT_EQ(text("MEMOLINE", {std::string("ab\x8D\ncd"), 10, 2}), "cd        ");
  EXPECT_EQ(call("MLCOUNT", {""}).as_long(), 0);
  EXPECT_EQ(call("MLCOUNT", {"a\r\n\r\nb", 10}).as_long(), 3);  // an empty line counts
}

TEST(StdString, WrongArgumentTypesRaiseArgumentErrorsNamingTheFunction) {
  const TextCase bad[] = {
      {"UPPER", {5}, "UPPER"},
      {"LEFT", {"a", "b"}, "LEFT"},
      {"SUBSTR", {Usual(), 1}, "SUBSTR"},
      {"LEN", {5}, "LEN"},
      {"AT", {"a", 1}, "AT"},
      {"PADL", {"a", "3"}, "PADL"},
      {"CHR", {"A"}, "CHR"},
      {"ALLTRIM", {Usual(Date())}, "ALLTRIM"},
      {"REPLICATE", {"a", Usual()}, "REPLICATE"},
      {"MEMOLINE", {"a", 10, 1, 4, "Y"}, "MEMOLINE"},
  };
  for (const auto& c : bad) {
    std::vector<Usual> args = c.args;
    try {
      call(c.fn, args);
      ADD_FAILURE() << c.fn << " accepted a wrong argument";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.info().GENCODE, EG_ARG) << c.fn;
      EXPECT_EQ(e.info().OPERATION, c.want);
    }
  }
}

TEST(StdString, HugeLengthsRaiseStringOverflow) {
  for (auto* fn : {"SPACE", "REPLICATE"}) {
    std::vector<Usual> args = std::string(fn) == "SPACE" ? std::vector<Usual>{Usual(1e12)}
                                                         : std::vector<Usual>{Usual("ab"), Usual(1e12)};
    try {
      call(fn, args);
      ADD_FAILURE() << fn;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.info().GENCODE, EG_STROVERFLOW) << fn;
    }
  }
  try {
    call("PADL", {"a", 1e12});
    ADD_FAILURE();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.info().GENCODE, EG_STROVERFLOW);
  }
}

TEST(StdString, UserTextSeesNoFileOrProgramFunctions) {
  for (auto* name : {"FILE", "FERASE", "RUN", "MEMOWRIT", "FOPEN", "FCREATE", "MEMOREAD"})
    EXPECT_EQ(find_function(Symbol(name), Trust::User), nullptr) << name;
}
