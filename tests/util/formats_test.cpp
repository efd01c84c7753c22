#include "util/formats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "tablestate_fake.h"
#include "util/messages.h"

namespace {

using namespace quim;
using quim::rt::Array;
using quim::rt::Usual;
using quim::util::testing::FakeTable;
namespace fs = std::filesystem;

class Status : public util::StatusWindow {
 public:
  void status_message(std::string_view text, int kind) override {
    texts.emplace_back(text);
    kinds.push_back(kind);
  }
  std::vector<std::string> texts;
  std::vector<int> kinds;
};

class FormatFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quim_formats_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  std::vector<std::string> texts(const Array& list) {
    std::vector<std::string> out;
    for (const Usual& e : list.items()) out.push_back(e.is_string() ? e.str() : "<" + std::string(1, e.letter()) + ">");
    return out;
  }
  fs::path dir_;
};

TEST(Parsing, SplitsAndSkipsBlankItems) {
  struct Case {
    std::string text;
    Usual sep;
    Usual alt;
    bool with_sep;
    std::vector<std::string> items;
  } cases[] = {
      {"a;;b", Usual(";"), Usual(), true, {"a", "b"}},
      {"a,,b", Usual(","), Usual(), true, {"a", "b"}},
      {"a;b", Usual(true), Usual(), true, {"a", "b"}},  // a logical means ";"
      {"X+Y", Usual(), Usual(), false, {"X", "Y"}},
      {"D/M", Usual(), Usual(), false, {"D", "M"}},
      {"A+B/C", Usual(), Usual(), false, {"A", "B", "C"}},
      {"a|b", Usual(";"), Usual("|"), true, {"a", "b"}},
      {"L1\r\n\r\n  \r\nL2", Usual("\r\n"), Usual(), true, {"L1", "L2"}},
      {"abc", Usual(""), Usual(), true, {"abc"}},  // an empty separator never occurs
      {" ; ;", Usual(";"), Usual(), true, {" "}},  // a blank item when nothing follows
  };
  for (auto& c : cases) {
    std::string t = c.text;
    std::vector<std::string> got;
    do got.push_back(c.with_sep ? util::PARSING(t, c.sep, c.alt) : util::PARSING(t));
    while (!t.empty());
    EXPECT_EQ(got, c.items) << c.text;
  }
  std::string t = "X+Y";
  EXPECT_EQ(util::PARSING(t), "X");
  EXPECT_EQ(t, "Y");
}

TEST_F(FormatFiles, TextModeKeepsCommentsAndContinuations) {
  std::string f = write("A.FMT",
                        "* heading\r\n"
                        "  note lower case\r\n"
                        "  && ampersands\r\n"
                        "NOTEPAD line\r\n"
                        "lines := 13,;\r\n"
                        "* inside an open statement\r\n"
                        "cols := 80\r\n"
                        "RoutUnderLine()\r\n"
                        "{|a| a + 1}\r\n"
                        "  \r\n"
                        "x := {1,2}\r\n\r\n");
  Array list;
  Status st;
  EXPECT_EQ(util::LOADFORMAT(f, list, &st, false), 9);
  EXPECT_EQ(texts(list), (std::vector<std::string>{
                             "** heading", "*  note lower case", "*  && ampersands", "*NOTEPAD line",
                             "{||lines := 13,;\r\ncols := 80}", "{||RoutUnderLine()}", "{|a| a + 1}",
                             "{||x := {1,2}", "*"}));
  // The last "*" stands for the blank line at the end (CR LF CR LF).
  EXPECT_EQ(st.texts.front(), "Please wait ... Loading Format");
  EXPECT_EQ(st.texts.back(), "");
  EXPECT_EQ(st.kinds.back(), 1);
}

TEST_F(FormatFiles, TrailingBlankLineAfterAnOpenStatementAddsNothing) {
  std::string f = write("B.FMT", "a := 1,;\r\n\r\n");
  Array list;
  EXPECT_EQ(util::LOADFORMAT(f, list, nullptr, false), 1);
  EXPECT_EQ(texts(list), std::vector<std::string>{"{||a := 1,"});
}

TEST_F(FormatFiles, CompileModeJoinsAndCompiles) {
  std::string f = write("C.FMT",
                        "* set up\r\n"
                        "FmtA := 2,;\r\n"
                        "FmtB := FmtA * 3\r\n"
                        "{|n| n * 10}\r\n");
  rt::memvar::PrivateFrame frame;
  Array list;
  ASSERT_EQ(util::LOADFORMAT(f, list), 2);
  ASSERT_TRUE(list[1].is_block());
  ASSERT_TRUE(list[2].is_block());
  list[1].eval({});
  EXPECT_EQ(rt::memvar::get(rt::Symbol("FMTB")).as_long(), 6);
  EXPECT_EQ(list[2].eval({Usual(4)}).as_long(), 40);
}

TEST_F(FormatFiles, StatementEndingInAnArrayIsASyntaxError) {
  std::string f = write("D.FMT", "a := 1\r\nx := {1,2}\r\nb := 2\r\n");
  util::BoxRecorder boxes;
  Array list;
  EXPECT_EQ(util::LOADFORMAT(f, list), 0);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, util::BoxKind::Error);
  EXPECT_EQ(boxes.boxes()[0].text, "Syntex Error : Line No.    2\r\n\r\n{||x := {1,2}\r\n");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_TRUE(list[1].is_block());  // compiled before the error
  EXPECT_TRUE(list[3].is_string());
}

TEST_F(FormatFiles, StatementsCannotReachFunctionsOfTheProgram) {
  // Only functions registered for user text compile in a format.
  rt::register_function("TESTONLYWRITEFILE", 0, 0, [](std::span<Usual>) { return Usual(true); },
                        rt::Trust::Program);
  std::string f = write("E.FMT", "TESTONLYWRITEFILE()\r\n");
  util::BoxRecorder boxes;
  Array list;
  EXPECT_EQ(util::LOADFORMAT(f, list), 0);
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(FormatFiles, MissingFileOrNoArray) {
  Array list;
  EXPECT_EQ(util::LOADFORMAT((dir_ / "NONE.FMT").string(), list), 0);
  EXPECT_EQ(util::LOADFMT((dir_ / "NONE.FMT").string(), list), 0);
  EXPECT_TRUE(list.empty());
  rt::Trust t = rt::Trust::User;
  util::register_formats_functions();
  const rt::FunctionInfo* fn = rt::find_function(rt::Symbol("LOADFORMAT"), t);
  ASSERT_NE(fn, nullptr);
  Usual args[] = {Usual(write("F.FMT", "a()\r\n")), Usual("not an array")};
  EXPECT_EQ(fn->fn(std::span<Usual>(args)).as_long(), 0);
}

TEST_F(FormatFiles, FileFoundInTheDefaultFolderWhateverItsCase) {
  write("LOWER.fmt", "a := 1\r\n");
  rt::SettingGuard in_dir(&rt::RunSettings::default_dir, dir_.string());
  Array list;
  EXPECT_EQ(util::LOADFORMAT("LOWER.FMT", list, nullptr, false), 1);
}

TEST_F(FormatFiles, PiecesJoinLinesSplitAcrossReads) {
  // Lines of varying length so that piece boundaries fall inside lines, at
  // line ends and between CR and LF.
  std::string body;
  std::vector<std::string> want;
  for (int i = 0; body.size() < 3 * 20480; ++i) {
    std::string stmt = "v" + std::to_string(i) + " := " + std::string(i % 37, '7');
    if (i % 37 == 0) stmt += "0";
    body += stmt + "\r\n";
    want.push_back("{||" + stmt + "}");
  }
  Array list;
  EXPECT_EQ(util::LOADFORMAT(write("G.FMT", body), list, nullptr, false),
            static_cast<long>(want.size()));
  EXPECT_EQ(texts(list), want);

  // Exactly one piece, the last line ending at its end.
  std::string exact;
  std::vector<std::string> want2;
  while (exact.size() < 20480 - 40) {
    exact += "a := 1\r\n";
    want2.push_back("{||a := 1}");
  }
  std::string last = "b := " + std::string(20480 - exact.size() - 7, '2') + "\r\n";
  exact += last;
  want2.push_back("{||" + last.substr(0, last.size() - 2) + "}");
  ASSERT_EQ(exact.size(), 20480u);
  Array list2;
  util::LOADFORMAT(write("H.FMT", exact + "c := 3\r\n"), list2, nullptr, false);
  want2.push_back("{||c := 3}");
  EXPECT_EQ(texts(list2), want2);

  // A piece that ends between CR and LF.
  std::string split = exact.substr(0, exact.size() - 2) + "2\r\nd := 4\r\n";
  ASSERT_EQ(split[20479], '\r');
  ASSERT_EQ(split[20480], '\n');
  Array list3;
  util::LOADFORMAT(write("S.FMT", split), list3, nullptr, false);
  ASSERT_EQ(list3.size(), want2.size());
  EXPECT_EQ(list3[list3.size() - 1].str(), "{||" + last.substr(0, last.size() - 2) + "2}");
  EXPECT_EQ(list3[list3.size()].str(), "{||d := 4}");
}

TEST_F(FormatFiles, LastLineWithoutLineEndFollowsTheRules) {
  std::string f = write("I.FMT", "a := 1\r\nRoutUnderLine()\x1a\x1a");
  Array text;
  EXPECT_EQ(util::LOADFORMAT(f, text, nullptr, false), 2);
  EXPECT_EQ(texts(text), (std::vector<std::string>{"{||a := 1}", "{||RoutUnderLine()}"}));

  // Compiled by both loaders, and counted.
  Array compiled;
  EXPECT_EQ(util::LOADFMT(write("J.FMT", "a := 1\r\nb := 2"), compiled), 2);
  EXPECT_TRUE(compiled[2].is_block());

  // Only Chr(26) after the last line end: nothing more.
  Array eof_only;
  EXPECT_EQ(util::LOADFORMAT(write("K.FMT", "a := 1\r\n\x1a"), eof_only, nullptr, false), 1);
}

TEST_F(FormatFiles, LoadfmtAppendsToTheCallersList) {
  Array list{Usual("kept")};
  EXPECT_EQ(util::LOADFMT(write("L.FMT", "* c\r\na := 1\r\nb := 2\r\n"), list), 2);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1].str(), "kept");
  EXPECT_TRUE(list[2].is_block());
}

TEST(Loadfmtline, EditorValidatesOneStatement) {
  std::string piece = "RoutUnderLine()\r\n", carried;
  Array list;
  Usual first = util::LOADFMTLINE(piece, carried, list, true, true);
  EXPECT_EQ(first.str(), "{||RoutUnderLine()}");
  Array empty;
  std::string blank = "", c2;
  EXPECT_EQ(util::LOADFMTLINE(blank, c2, empty, true, true).str(), "");
  // An unfinished line stays carried until the next piece.
  std::string part = "a := 1\r\nb :=", carry;
  Array l2;
  util::LOADFMTLINE(part, carry, l2, false, false);
  EXPECT_EQ(carry, "b :=");
  std::string more = carry + " 2\r\n";
  util::LOADFMTLINE(more, carry, l2, true, false);
  ASSERT_EQ(l2.size(), 2u);
  EXPECT_EQ(l2[2].str(), "{||b := 2}");
}

// The print-format table: FMTID, FMTBLOCK, FMTLINENO, FMTLINE in the order FMT_CD.
rt::Ref<FakeTable> format_table() {
  auto t = rt::make_ref<FakeTable>(
      std::vector<std::string>{"FMTID", "FMTBLOCK", "FMTLINENO", "FMTLINE"},
      std::vector<Usual>{Usual(0), Usual(std::string(40, ' ')), Usual(0), Usual("")});
  t->add_order("FMT_CD", [](const FakeTable::Row& r) {
    auto padl = [](long long n) {
      std::string s = std::to_string(n);
      return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
    };
    std::string b = rt::upper_ascii(r[1].as_string());
    b.resize(40, ' ');
    return padl(r[0].as_long()) + b + padl(r[2].as_long());
  });
  t->SETORDER(Usual("FMT_CD"));
  auto row = [&](int id, const char* block, int no, const char* line) {
    std::string b = block;
    b.resize(40, ' ');
    t->add_row({Usual(id), Usual(b), Usual(no), Usual(line)});
  };
  row(7, "ItemLine", 1, "{||RoutItem(),;\r\n");
  row(7, "ItemLine", 1, "RoutNext()}");
  row(7, "Topline", 2, "{||Top2()}");
  row(7, "Topline", 1, "{||Top1()}");
  row(7, "Topline", 3, "* a note");
  row(7, "Invoice", -1, "{||Master()}");
  row(8, "Topline", 1, "{||Other()}");
  row(6, "Topline", 1, "{||Before()}");
  return t;
}

TEST(Loadoneformat, BlocksInKeyOrderWithTheirStatements) {
  auto t = format_table();
  Status st;
  Array text = util::LOADONEFORMAT(Usual("SI"), 7, &st, false, Usual(), t.get());
  ASSERT_EQ(text.size(), 3u);
  auto name = [&](std::size_t i) { return text[i].as_array()[1].str(); };
  auto items = [&](std::size_t i) { return text[i].as_array()[2].as_array(); };
  EXPECT_EQ(name(1), "Invoice" + std::string(33, ' '));  // block names kept as stored
  EXPECT_EQ(name(2), "ItemLine" + std::string(32, ' '));
  EXPECT_EQ(name(3), "Topline" + std::string(33, ' '));
  EXPECT_EQ(items(1)[1].str(), "{||Master()}");
  EXPECT_EQ(items(2)[1].str(), "{||RoutItem(),;\r\nRoutNext()}");
  ASSERT_EQ(items(3).size(), 3u);
  EXPECT_EQ(items(3)[1].str(), "{||Top1()}");
  EXPECT_EQ(items(3)[3].str(), "* a note");
  EXPECT_FALSE(t->closed);  // a server passed in stays open
  EXPECT_EQ(st.texts.back(), "");

  // A text block of the caller makes the items.
  auto tb = rt::make_block([](std::span<const Usual> a) {
    return Usual(std::to_string(a[1].as_long()) + ":" + a[0].str());
  });
  Array custom = util::LOADONEFORMAT(Usual("SI"), 7, &st, false, Usual(tb), t.get());
  EXPECT_EQ(custom[1].as_array()[2].as_array()[1].str(), "-1:{||Master()}");

  // A format without records.
  Status st2;
  EXPECT_TRUE(util::LOADONEFORMAT(Usual("SI"), 99, &st2, false, Usual(), t.get()).empty());
  ASSERT_FALSE(st2.texts.empty());
  EXPECT_EQ(st2.texts.back(), "");
}

class FormatServices : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = format_table();
    util::services().open_table = [this](rt::Symbol c) -> rt::Ref<util::TableServer> {
      if (c != rt::Symbol("FORMAT")) return nullptr;
      table_->closed = false;
      return rt::Ref<util::TableServer>(table_);
    };
    for (const char* f : {"ROUTITEM", "ROUTNEXT", "TOP1", "TOP2", "MASTER"})
      rt::register_function(f, 0, 0, [](std::span<Usual>) { return Usual(true); });
  }
  void TearDown() override { util::services().open_table = nullptr; }
  rt::Ref<FakeTable> table_;
};

TEST_F(FormatServices, CompiledFormatsAndBlocks) {
  Status st;
  Array blocks = util::LOADONEFORMAT(Usual("SI"), 7, &st, true);
  ASSERT_EQ(blocks.size(), 3u);
  Array top = blocks[3].as_array()[2].as_array();
  ASSERT_EQ(top.size(), 2u);  // the comment is skipped
  EXPECT_TRUE(top[1].is_block());
  EXPECT_TRUE(table_->closed);
  EXPECT_NE(std::find(st.texts.begin(), st.texts.end(), "ItemLine 1"), st.texts.end());

  Array item = util::LOADONEBLOCK(Usual("SI"), 7, "itemline", &st, true);
  ASSERT_EQ(item.size(), 1u);
  EXPECT_TRUE(item[1].is_block());
  EXPECT_TRUE(table_->closed);
  Array item_text = util::LOADONEBLOCK(Usual("SI"), 7, "Topline", &st, false);
  EXPECT_EQ(item_text.size(), 3u);
  EXPECT_TRUE(util::LOADONEBLOCK(Usual("SI"), 7, "Nothing", &st, true).empty());
}

TEST_F(FormatServices, SyntaxErrorsNameTheBlock) {
  std::string b = "Topline";
  b.resize(40, ' ');
  table_->add_row({Usual(9), Usual(b), Usual(12), Usual("{||Top1(}")});
  {
    util::BoxRecorder boxes;
    EXPECT_TRUE(util::LOADONEFORMAT(Usual("SI"), 9).empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Syntex Error : Line No.   12 of Topline\r\n\r\n{||Top1(}\r\n");
    EXPECT_TRUE(table_->closed);
  }
  {
    util::BoxRecorder boxes;
    EXPECT_TRUE(util::LOADONEBLOCK(Usual("SI"), 9, "Topline").empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Syntex Error : Line No. 12 of Topline\r\n\r\n{||Top1(}\r\n");
    EXPECT_TRUE(table_->closed);
  }
}

TEST(SyntaxErrorText, WrapsAtEightyColumns) {
  std::string words;
  for (int i = 0; i < 30; ++i) words += "word" + std::to_string(i) + " ";
  std::string t = util::syntax_error_text("   1", words);
  std::size_t start = t.find("\r\n\r\n") + 4;
  for (std::size_t p = start; p < t.size();) {
    std::size_t e = t.find("\r\n", p);
    EXPECT_LE(e - p, 80u);
    p = e + 2;
  }
  std::string solid(200, 'x');
  EXPECT_EQ(util::syntax_error_text("1", solid),
            "Syntex Error : Line No. 1\r\n\r\n" + std::string(80, 'x') + "\r\n" +
                std::string(80, 'x') + "\r\n" + std::string(40, 'x') + "\r\n");
}

TEST(EditorHelpers, MyatMyfunnameMyloadoneexp) {
  std::string found;
  EXPECT_EQ(util::MYAT("abc(d", "([", found), 4);
  EXPECT_EQ(found, "(");
  EXPECT_EQ(util::MYAT("abc", "([", found), 0);
  EXPECT_EQ(found, "");

  std::string before, delim;
  EXPECT_EQ(util::MYFUNNAME("x := Rout_Line2", before, delim), "Rout_Line2");
  EXPECT_EQ(before, "x := ");
  EXPECT_EQ(delim, " ");
  EXPECT_EQ(util::MYFUNNAME("obj.Name", before, delim), "Name");
  EXPECT_EQ(delim, ".");
  EXPECT_EQ(util::MYFUNNAME("Whole", before, delim), "Whole");
  EXPECT_EQ(before, "");
  EXPECT_EQ(delim, "");

  struct Case {
    std::string text;
    bool one;
    std::string result, name, whole, sep, rest, open, close;
  } cases[] = {
      {"ROUT(1,2),X", false, "1,2", "ROUT", "(1,2)", ",", "X", "(", ")"},
      {"ROUT(1,2),X", true, "1,2", "ROUT", "(1,2)", "", "X", "(", ")"},
      {"A,B", false, "A", "", "A", ",", "B", "", ""},
      {"ALONE", false, "ALONE", "", "ALONE", "", "", "", ""},
      {"F('a,b')", false, "'a,b'", "F", "('a,b')", "", "", "(", ")"},
      {"P(1)[2],Y", false, "1)[2", "P", "(1)[2]", ",", "Y", "(", "]"},
  };
  for (auto& c : cases) {
    std::string name, rest = c.text, whole, sep, open, close;
    EXPECT_EQ(util::MYLOADONEEXP(name, rest, whole, c.one, sep, open, close), c.result) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(whole, c.whole) << c.text;
    EXPECT_EQ(sep, c.sep) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
    EXPECT_EQ(open, c.open) << c.text;
    EXPECT_EQ(close, c.close) << c.text;
  }
}

TEST(Updatememvar, ReadsAndReplacesAssignments) {
  const char* st = "{||lines:=13,cols:=80}";
  EXPECT_EQ(util::UPDATEMEMVAR("LINES", st).as_long(), 13);
  EXPECT_EQ(util::UPDATEMEMVAR("LINES", st, true, "15").str(), "{||lines:=15,cols:=80}");
  EXPECT_EQ(util::UPDATEMEMVAR("cols", st).as_long(), 80);
  // The last assignment keeps the closing brace.
  EXPECT_EQ(util::UPDATEMEMVAR("cols", st, true, "96").str(), "{||lines:=13,cols:=96}");
  // The first occurrence ends a longer name: the next one counts.
  const char* tot = "{||totlines:=5,lines:=66,;\r\ncmfooter:=4}";
  EXPECT_EQ(util::UPDATEMEMVAR("LINES", tot).as_long(), 66);
  EXPECT_EQ(util::UPDATEMEMVAR("LINES", tot, true, "70").str(),
            "{||totlines:=5,lines:=70,;\r\ncmfooter:=4}");
  EXPECT_EQ(util::UPDATEMEMVAR("CMFOOTER", tot).as_long(), 4);
  // Absent names and names without an assignment.
  EXPECT_EQ(util::UPDATEMEMVAR("CMBLANK", tot).as_long(), 0);
  EXPECT_EQ(util::UPDATEMEMVAR("CMBLANK", tot, true, "1").str(), tot);
  EXPECT_EQ(util::UPDATEMEMVAR("LINES", "{||Rout(lines)}").as_long(), 0);
  EXPECT_EQ(util::UPDATEMEMVAR("X", "{||x := 2.5}").as_double(), 2.5);
}

TEST(Updatefmtfile, SortsStatementsIntoBlocks) {
  Array blocks{Usual(Array{Usual("Topline"), Usual(), Usual(2)}),
               Usual(Array{Usual("ItemLine"), Usual(), Usual(1)}),
               Usual(Array{Usual("Footer"), Usual(), Usual(1)})};
  Array statements{Usual("{||A()}"), Usual("*comment"), Usual("{||B()}"), Usual("{||C()}")};
  Array stored;
  bool asked = false;
  auto old = util::set_update_format([&](const Usual& doc, long id, const Array& b, bool ask) {
    EXPECT_EQ(doc.str(), "SI");
    EXPECT_EQ(id, 5);
    stored = b;
    asked = ask;
    return false;  // declined
  });
  EXPECT_TRUE(util::UPDATEFMTFILE(Usual("SI"), 5, blocks, statements, true));
  EXPECT_TRUE(asked);
  ASSERT_EQ(stored.size(), 3u);
  auto pairs = [&](std::size_t i) {
    std::vector<std::string> out;
    for (const Usual& p : stored[i].as_array()[2].as_array().items())
      out.push_back(std::to_string(p.as_array()[1].as_long()) + " " + p.as_array()[2].str());
    return out;
  };
  EXPECT_EQ(pairs(1), (std::vector<std::string>{"1 {||A()}", "0 *comment", "2 {||B()}"}));
  EXPECT_EQ(pairs(2), (std::vector<std::string>{"1 {||C()}"}));
  EXPECT_TRUE(pairs(3).empty());  // the list ran out
  util::set_update_format(old);
  util::set_update_format(nullptr);
  EXPECT_FALSE(util::UPDATEFMTFILE(Usual("SI"), 5, blocks, statements, false));
}

}  // namespace
