#include "util/strings.h"

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"

namespace {

using quim::rt::Usual;
using namespace quim::util;

TEST(Strings, REPL) {
  EXPECT_THROW(REPL("ab", 1LL << 40), quim::rt::RuntimeError);  // refused, not built
  EXPECT_EQ(REPL("ab", 3), "ababab");
  EXPECT_EQ(REPL("ab", 0), "");
  EXPECT_EQ(REPL("ab", -2), "");
  EXPECT_EQ(REPL("", 5), "");
}

TEST(Strings, ACCRDRPROMPTBySign) {
  EXPECT_EQ(ACCRDRPROMPT(0), "Cr");
  EXPECT_EQ(ACCRDRPROMPT(-0.01), "Dr");
  EXPECT_EQ(ACCRDRPROMPT(5), "Cr");
}

TEST(Strings, MODULOTakesTheDivisorsSign) {
  struct Case { double a, b, want; } cases[] = {
      {-7, 3, 2}, {7, -3, -2}, {7, 0, 7}, {7, 3, 1}, {-7, -3, -1}, {6, 3, 0}, {-6, 3, 0}, {7.5, 2, 1.5},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(MODULO(c.a, c.b), c.want) << c.a << " mod " << c.b;
    EXPECT_DOUBLE_EQ(NMOD(c.a, c.b), c.want);
  }
}

TEST(Strings, AbsIfNegativeAndPositive) {
  EXPECT_EQ(ABSIFNEGATIVE(-5.5), 5.5);
  EXPECT_EQ(ABSIFNEGATIVE(5.5), 0);
  EXPECT_EQ(ABSIFNEGATIVE(0), 0);
  EXPECT_EQ(ABSIFPOSITIVE(5.5), 5.5);
  EXPECT_EQ(ABSIFPOSITIVE(-5.5), 0);
  EXPECT_EQ(ABSIFPOSITIVE(0), 0);
}

TEST(Strings, NPROPER) {
  EXPECT_EQ(NPROPER("hELLO wORLD"), "Hello World");
  EXPECT_EQ(NPROPER("ram-kumar  sHARMA"), "Ram-Kumar  Sharma");
  EXPECT_EQ(NPROPER("1st floor"), "1st Floor");
  EXPECT_EQ(NPROPER(""), "");
  // Bytes above 127 are left as they are.
  EXPECT_EQ(NPROPER("\x82t\xe9"), "\x82T\xe9");
}

TEST(Strings, NTOCDEC) {
  struct Case { double n; const char* want; } cases[] = {
      {12.50, "12.5"}, {12.00, "12"}, {100, "100"}, {0.5, "0.5"}, {12.34, "12.34"},
      {0, "0"}, {-3.10, "-3.1"}, {12.345, "12.35"},
  };
  for (const auto& c : cases) EXPECT_EQ(NTOCDEC(c.n), c.want) << c.n;
}

TEST(Strings, CONVERTINTOSTR) {
  EXPECT_EQ(CONVERTINTOSTR(Usual(true), "L"), "T");
  EXPECT_EQ(CONVERTINTOSTR(Usual(false), "L"), "F");
  EXPECT_EQ(CONVERTINTOSTR(Usual(42), "N"), "42");
  EXPECT_EQ(CONVERTINTOSTR(Usual(1.5), "N"), "1.50");
  EXPECT_EQ(CONVERTINTOSTR(Usual("  abc  "), "S"), "abc");
  EXPECT_EQ(CONVERTINTOSTR(Usual(quim::rt::Date::from_ymd(2013, 10, 7)), "D"), "07/10/13");
  EXPECT_EQ(CONVERTINTOSTR(Usual("abc"), "C"), "");  // texts use "S"
  EXPECT_EQ(CONVERTINTOSTR(Usual(1), "X"), "");
}

TEST(Strings, NPADC) {
  EXPECT_EQ(NPADC(Usual("abc"), 7, "*"), "**abc**");
  EXPECT_EQ(NPADC(Usual("ab"), 7, "-"), "--ab---");
  EXPECT_EQ(NPADC(Usual("  ab  "), 6), "  ab  ");
  EXPECT_EQ(NPADC(Usual("abcdefgh"), 4), "abcd");  // cut to the width
  EXPECT_EQ(NPADC(Usual(123), 7, "0"), "0012300");
  EXPECT_EQ(NPADC(Usual("x"), 0), "");
}

TEST(Strings, DW2I) {
  struct Case { double n; int want; } cases[] = {
      {65535, -1}, {70000, 4464}, {0, 0}, {32767, 32767}, {32768, -32768}, {-1, -1}, {4294967295.0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(DW2I(c.n), c.want) << c.n;
}

TEST(Strings, DECPARTAndADVDIV) {
  EXPECT_DOUBLE_EQ(DECPART(12.345), 0.35);
  EXPECT_DOUBLE_EQ(DECPART(-12.25), -0.25);
  EXPECT_DOUBLE_EQ(DECPART(7), 0);
  // The fraction of the decimal written, not of its binary neighbour.
  EXPECT_DOUBLE_EQ(DECPART(2.505), 0.51);
  EXPECT_DOUBLE_EQ(DECPART(-2.505), -0.51);
  EXPECT_DOUBLE_EQ(DECPART(1.005), 0.01);
  EXPECT_DOUBLE_EQ(ADVDIV(10, 4), 2.5);
  EXPECT_DOUBLE_EQ(ADVDIV(10, 0), 0);
}

TEST(Strings, RVAL) {
  struct Case { const char* text; double want; } cases[] = {
      {"ABC-12", -12}, {"ABC12X", 0}, {"INV/2013/45.5  ", 45.5}, {"  123", 123},
      {"", 0}, {"-", 0}, {"A 7", 7}, {"12-34", -34},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RVAL(c.text), c.want) << c.text;
}

TEST(Strings, ISDIGITALL) {
  EXPECT_TRUE(ISDIGITALL("12.5   "));
  EXPECT_TRUE(ISDIGITALL(""));
  EXPECT_FALSE(ISDIGITALL("1,250"));
  EXPECT_FALSE(ISDIGITALL("  12"));
  EXPECT_FALSE(ISDIGITALL("-12"));
}

TEST(Strings, CHKSPLCHARKeepsCommaPointAndBlanks) {
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  std::string kept = CHKSPLCHAR(all);
  std::string kept2 = CHKSPLCHARWITHCOMMA(all);
  for (int c = 1; c < 256; ++c) {
    bool removed = (c >= 33 && c <= 47 && c != ',' && c != '.') || (c >= 58 && c <= 64) ||
                   (c >= 91 && c <= 96) || (c >= 123 && c <= 126) || c == 26;
    bool removed2 = removed || c == ',';
    EXPECT_EQ(kept.find(static_cast<char>(c)) == std::string::npos, removed) << c;
    EXPECT_EQ(kept2.find(static_cast<char>(c)) == std::string::npos, removed2) << c;
  }
  EXPECT_EQ(CHKSPLCHAR("M/s. A&B, Ltd."), "Ms. AB, Ltd.");
  EXPECT_EQ(CHKSPLCHARWITHCOMMA("M/s. A&B, Ltd."), "Ms. AB Ltd.");
  EXPECT_EQ(CHKSPLCHAR(std::string("a\x1a" "b", 3)), "ab");
}

TEST(Strings, STRARRAYFROMSTRING) {
  using V = std::vector<std::string>;
  EXPECT_EQ(STRARRAYFROMSTRING("a,,b"), (V{"a", "", "b"}));
  EXPECT_EQ(STRARRAYFROMSTRING("a,b,"), (V{"a", "b"}));
  EXPECT_EQ(STRARRAYFROMSTRING("a,b,  "), (V{"a", "b"}));
  EXPECT_EQ(STRARRAYFROMSTRING(""), V{});
  EXPECT_EQ(STRARRAYFROMSTRING("a; b", "; "), (V{"a", "b"}));
  EXPECT_EQ(STRARRAYFROMSTRING(",a"), (V{"", "a"}));
  EXPECT_EQ(STRARRAYFROMSTRING("abc", ""), V{"abc"});  // no separator: one piece, no endless loop
}

TEST(Strings, INCHRSTR) {
  EXPECT_TRUE(INCHRSTR("xyz", "abcz"));
  EXPECT_FALSE(INCHRSTR("xyz", "abc"));
  EXPECT_FALSE(INCHRSTR("", "abc"));
}

TEST(Strings, EMPTYDEFAULT) {
  Usual nil;
  EXPECT_TRUE(EMPTYDEFAULT(nil, Usual(5)));
  EXPECT_EQ(nil.as_long(), 5);
  Usual blank("   ");
  EMPTYDEFAULT(blank, Usual("x"));
  EXPECT_EQ(blank.str(), "x");
  Usual zero(0);
  EMPTYDEFAULT(zero, Usual(9));
  EXPECT_EQ(zero.as_long(), 9);
  Usual set(3);
  EXPECT_TRUE(EMPTYDEFAULT(set, Usual(9)));
  EXPECT_EQ(set.as_long(), 3);
}

TEST(Strings, NMEMOLINEWrapsAtWords) {
  const char* text = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(NMEMOLINE(text, 10, 1), "The quick ");
  EXPECT_EQ(NMEMOLINE(text, 10, 2), "brown fox ");
  EXPECT_EQ(NMEMOLINE(text, 10, 3), "jumps over");
  EXPECT_EQ(NMEMOLINE(text, 10, 4), "the lazy  ");
  EXPECT_EQ(NMEMOLINE(text, 10, 5), "dog       ");
  EXPECT_EQ(NMEMOLINE(text, 10, 6), "");
  // Without word wrap the text is cut at the line length.
  EXPECT_EQ(NMEMOLINE(text, 8, 1, 4, false), "The quic");
  EXPECT_EQ(NMEMOLINE(text, 8, 2, 4, false), "k brown ");
  EXPECT_EQ(NMEMOLINE(text, 8, 3, 4, false), "fox jump");
  // A word longer than the line is cut.
  EXPECT_EQ(NMEMOLINE("abcdefghijkl mn", 5, 1), "abcde");
  EXPECT_EQ(NMEMOLINE("abcdefghijkl mn", 5, 2), "fghij");
  EXPECT_EQ(NMEMOLINE("abcdefghijkl mn", 5, 3), "kl mn");
  EXPECT_EQ(NMEMOLINE("abcdefghijkl mn", 5, 4), "");
  EXPECT_EQ(NMEMOLINE("abcdefghijkl mno", 5, 3), "kl   ");
  EXPECT_EQ(NMEMOLINE("abcdefghijkl mno", 5, 4), "mno  ");
}

TEST(Strings, NMEMOLINEHardBreaksAndTabs) {
  EXPECT_EQ(NMEMOLINE("ab\r\ncd", 5, 1), "ab   ");
  EXPECT_EQ(NMEMOLINE("ab\r\ncd", 5, 2), "cd   ");
  EXPECT_EQ(NMEMOLINE("ab\r\n\r\ncd", 5, 2), "     ");
  EXPECT_EQ(NMEMOLINE("ab\r\n\r\ncd", 5, 3), "cd   ");
  EXPECT_EQ(NMEMOLINE("a\tb", 10, 1, 4), "a   b     ");
  EXPECT_EQ(NMEMOLINE("", 4, 1), "");  // an empty text has no lines
}

TEST(Strings, RegisteredForStoredText) {
  register_strings_functions();
  for (const char* name : {"REPL", "TRAN", "TRANS", "ADVDIV", "DECPART", "RVAL", "TRANSFORMZ",
                           "TRANSFORMN", "CACTTRAN", "NMEMOLINE", "EMPTYDEFAULT", "ACCRDRPROMPT",
                           "ACTTRANS", "AMTSTR", "DW2I", "NPADC", "ABSIFNEGATIVE", "ABSIFPOSITIVE",
                           "NMOD", "NPROPER", "NTOCDEC"}) {
    EXPECT_NE(quim::rt::find_function(quim::rt::Symbol(name)), nullptr) << name;
  }
  const auto* nmod = quim::rt::find_function(quim::rt::Symbol("NMOD"));
  std::vector<Usual> args{Usual(-7), Usual(3)};
  Usual r = nmod->fn(args);
  EXPECT_TRUE(r.is_long());
  EXPECT_EQ(r.as_long(), 2);
  // EMPTYDEFAULT changes its first argument (copied back to a by-reference variable).
  const auto* ed = quim::rt::find_function(quim::rt::Symbol("EMPTYDEFAULT"));
  std::vector<Usual> args2{Usual(), Usual("dflt")};
  EXPECT_TRUE(ed->fn(args2).as_logic());
  EXPECT_EQ(args2[0].str(), "dflt");
}

}  // namespace
