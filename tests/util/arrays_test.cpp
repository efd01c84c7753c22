#include "util/arrays.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::util;
using rt::Array;
using rt::Usual;

namespace {

// A block that records the arguments of each call as text.
struct Trace {
  std::vector<std::string> calls;
  Usual block() {
    return Usual(rt::make_block([this](std::span<const Usual> a) {
      std::string s;
      for (const Usual& v : a) s += (s.empty() ? "" : ",") + v.to_text();
      calls.push_back(s);
      return Usual();
    }));
  }
};

Usual row(const char* key, bool mark) { return Usual(Array{Usual(key), Usual(mark)}); }

class ArraysFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quim_arr_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string p(const std::string& rel) const { return (dir_ / rel).string(); }
  std::string read(const std::string& rel) const {
    std::ifstream in(dir_ / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string& rel, std::string_view bytes) const { std::ofstream(dir_ / rel, std::ios::binary) << bytes; }
  fs::path dir_;
};

}  // namespace

TEST(ArraysBuild, ARRAYCREATE2DAndAADDAT) {
  EXPECT_TRUE(ARRAYCREATE2D(0, 3).empty());
  Array a = ARRAYCREATE2D(2, 3);
  ASSERT_EQ(a.size(), 2u);
  for (std::size_t i = 1; i <= 2; ++i) {
    ASSERT_EQ(a[i].as_array().size(), 3u);
    EXPECT_TRUE(a[i].as_array()[3].is_nil());
  }
  EXPECT_FALSE(a[1].as_array().same(a[2].as_array()));

  Array b{Usual(1), Usual(2), Usual(3)};
  AADDAT(b, Usual(0), 1);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b[1].as_long(), 0);
  EXPECT_EQ(b[4].as_long(), 3);
  Array c{Usual(1), Usual(2)};
  EXPECT_TRUE(AADDAT(c, Usual(9), 7).same(c));  // beyond the new length: appended
  EXPECT_EQ(c[3].as_long(), 9);
  AADDAT(c, Usual(8));
  EXPECT_EQ(c[4].as_long(), 8);
}

TEST(ArraysEval, AEVALRANGEAndAEVAL2D) {
  Array a{Usual("a"), Usual("b"), Usual("c"), Usual("d")};
  Trace t;
  AEVALRANGE(a, t.block(), std::nullopt, 0);
  EXPECT_TRUE(t.calls.empty());
  AEVALRANGE(a, t.block(), 2, 2);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"b,2", "c,3"}));
  t.calls.clear();
  AEVALRANGE(a, t.block(), 4);
  AEVALRANGE(a, t.block(), 9);
  EXPECT_EQ(t.calls, (std::vector<std::string>{"d,4"}));

  Array grid{Usual(Array{Usual(1), Usual(2)}), Usual(Array{Usual(3)})};
  Trace rows, cells;
  Usual extra[] = {Usual("x")};
  EXPECT_EQ(AEVAL2D(grid, rows.block(), cells.block(), false, extra), 2);
  EXPECT_EQ(rows.calls, (std::vector<std::string>{"{Array[2]},x,NIL,NIL,NIL,NIL,NIL,NIL,NIL,NIL",
                                                  "{Array[1]},x,NIL,NIL,NIL,NIL,NIL,NIL,NIL,NIL"}));
  ASSERT_EQ(cells.calls.size(), 3u);
  EXPECT_EQ(cells.calls[2].substr(0, 4), "3,x,");
  Trace only;
  EXPECT_EQ(AEVAL2D(grid, only.block()), 2);
  EXPECT_EQ(only.calls.size(), 2u);
}

TEST(ArraysEval, AEVAL2DCompilesTextThroughCTOB) {
  const rt::FunctionInfo* old = rt::find_function(rt::Symbol("CTOB"), rt::Trust::Program);
  rt::FunctionInfo saved = old ? *old : rt::FunctionInfo{};
  static std::vector<std::string> compiled;
  compiled.clear();
  rt::register_function("CTOB", 1, 1, [](std::span<Usual> a) -> Usual {
    compiled.push_back(a[0].str());
    return Usual(rt::make_block([](std::span<const Usual>) { return Usual(); }));
  });
  Array grid{Usual(Array{Usual(1), Usual(2)})};
  EXPECT_EQ(AEVAL2D(grid, Usual("ROWTEXT"), Usual("CELLTEXT"), true), 1);
  EXPECT_EQ(compiled, (std::vector<std::string>{"ROWTEXT", "CELLTEXT", "CELLTEXT"}));
  if (old) rt::register_function("CTOB", saved.min_args, saved.max_args, saved.fn, saved.trust);
}

TEST(ArraysPick, COMPARRAYSAndSelections) {
  EXPECT_TRUE(COMPARRAYS(Array(), Array()));
  Array a{row("A", true), row("B", false)};
  Array b{row("X", true), row("Y", false)};
  EXPECT_TRUE(COMPARRAYS(a, b));  // first elements do not count
  Array c{row("A", true), row("B", true)};
  EXPECT_FALSE(COMPARRAYS(a, c));
  EXPECT_FALSE(COMPARRAYS(a, Array{row("A", true)}));

  Array list{row("1", false), row("2", true), row("3", false), row("4", true)};
  std::int64_t first = -1;
  EXPECT_EQ(COUNT_SELECTED(list, first), 2);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(COUNT_SELECTED(Array{row("1", false), Usual("not a row")}, first), 0);
  EXPECT_EQ(first, 0);

  BoxRecorder boxes;
  Usual var(list);
  Array kept = REMOVE_UNSELECTED(var);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].as_array()[1].str(), "2");
  EXPECT_TRUE(var.as_array().same(kept));
  EXPECT_EQ(list.size(), 4u);  // the old list is untouched
  EXPECT_TRUE(boxes.boxes().empty());
  Usual none(Array{row("1", false)});
  EXPECT_TRUE(REMOVE_UNSELECTED(none).empty());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Message");
  EXPECT_EQ(boxes.boxes()[0].text, "No item Selected.");
}

TEST(ArraysTotals, ARRAYADD) {
  Array keys, t1, t2, t3, t4;
  auto call = [&](std::vector<Usual> args) { return ARRAYADD(args); };
  EXPECT_TRUE(call({keys, Usual("K"), t1, Usual(0)}));
  EXPECT_TRUE(keys.empty());  // an empty amount changes nothing, even for a new key
  call({keys, Usual("K"), t1, Usual(10)});
  call({keys, Usual("K"), t1, Usual(5)});
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(t1[1].as_long(), 15);

  // Third totals only when both are numbers; fourth only with the last flag.
  Array k2, u1, u2, u3, u4;
  call({k2, Usual("L"), u1, Usual(1), u2, Usual("a"), u3, Usual(1.5), u4, Usual(2)});
  call({k2, Usual("L"), u1, Usual(1), u2, Usual("b"), u3, Usual("x"), u4, Usual(2)});
  EXPECT_EQ(u1[1].as_long(), 2);
  EXPECT_EQ(u2[1].str(), "ab");
  EXPECT_EQ(u3[1].as_double(), 1.5);
  EXPECT_EQ(u4[1].as_long(), 2);
  std::vector<Usual> with18(18);
  with18[0] = k2, with18[1] = Usual("L"), with18[2] = u1, with18[3] = Usual(1), with18[8] = u4, with18[9] = Usual(3);
  with18[17] = Usual(true);
  ARRAYADD(with18);
  EXPECT_EQ(u4[1].as_long(), 5);
  EXPECT_EQ(u1[1].as_long(), 3);

  // The thirteenth flag always adds a row.
  std::vector<Usual> always(13);
  always[0] = keys, always[1] = Usual("K"), always[2] = t1, always[3] = Usual(7), always[12] = Usual(true);
  ARRAYADD(always);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(t1[2].as_long(), 7);
  EXPECT_EQ(t1[1].as_long(), 15);

  // Totals of another kind than the amount: the run time's argument error.
  EXPECT_THROW(call({k2, Usual("L"), u2, Usual(1)}), rt::RuntimeError);
}

TEST_F(ArraysFile, SAVEARRAYWritesTheSavedForm) {
  Array a{Usual("AB"), Usual(5), Usual(true), Usual(Array())};
  ASSERT_TRUE(SAVEARRAY(a, p("A.ARR")));
  EXPECT_EQ(read("A.ARR"), "A   4C    2ABN 15LTA   0");
  Array back = RESTARRAY(p("a.arr"));
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[1].str(), "AB");
  EXPECT_EQ(back[2].as_long(), 5);
  EXPECT_TRUE(back[3].as_logic());
  EXPECT_TRUE(back[4].as_array().empty());

  // Dates keep eight characters whatever the century setting; numbers keep their value.
  rt::SettingGuard century(&rt::RunSettings::century, true);
  BoxRecorder boxes;
  Array b{Usual(rt::Date::from_ymd(2009, 4, 1)), Usual(0.1), Usual(-1234.5678),
          Usual(rt::make_block([](std::span<const Usual>) { return Usual(); })), Usual(), Usual(rt::Symbol("S")),
          Usual(rt::Date())};
  ASSERT_TRUE(SAVEARRAY(b, p("B.ARR")));
  EXPECT_EQ(read("B.ARR"), "A   7D01/04/09N 30.1N10-1234.5678BUUD  /  /  ");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "CANNOT SAVE A CODE BLOCK");
  Array rb = RESTARRAY(p("B.ARR"));
  ASSERT_EQ(rb.size(), 7u);
  EXPECT_EQ(rb[1].as_date(), rt::Date::from_ymd(2009, 4, 1));
  EXPECT_EQ(rb[2].as_double(), 0.1);
  EXPECT_EQ(rb[3].as_double(), -1234.5678);
  EXPECT_TRUE(rb[4].is_nil() && rb[5].is_nil() && rb[6].is_nil());
  EXPECT_TRUE(rb[7].as_date().empty());
}

TEST_F(ArraysFile, RESTARRAYOfDamagedFiles) {
  write("B.ARR", "A   3BC    3abcLT");
  Array a = RESTARRAY(p("B.ARR"));
  ASSERT_EQ(a.size(), 3u);
  EXPECT_TRUE(a[1].is_nil());
  EXPECT_EQ(a[2].str(), "abc");
  EXPECT_TRUE(a[3].as_logic());

  struct Case {
    const char* bytes;
    std::size_t size;
  } cases[] = {
      {"", 0},                // empty file
      {"A", 0},               // count missing
      {"A  xx", 0},           // count not a number
      {"A9999C    1", 9999},  // count beyond the data: the elements that are there
      {"A   2C99999ab", 2},   // length beyond the data
      {"A   1N-5xx", 1},
      {"A   2QC    1z", 2},   // an unknown letter reads nothing
      {"A1e99C    1z", 12},   // a count with an exponent: no more elements than bytes
      {"A   1C1e+77", 1},     // a length with an exponent: the data is missing
      {"A   1N9e", 1},
  };
  for (const Case& c : cases) {
    write("D.ARR", c.bytes);
    Array d = RESTARRAY(p("D.ARR"));
    EXPECT_LE(d.size(), std::max<std::size_t>(c.size, 12)) << c.bytes;
  }
  write("D.ARR", "A   2QC    1z");
  Array q = RESTARRAY(p("D.ARR"));
  EXPECT_EQ(q[2].str(), "z");
  EXPECT_TRUE(RESTARRAY(p("MISSING.ARR")).empty());

  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "A   1";
  write("DEEP.ARR", deep);
  EXPECT_EQ(RESTARRAY(p("DEEP.ARR")).size(), 1u);  // nesting beyond reason is cut, not followed
}

TEST(ArraysSavedForm, ReadsBackAsTheSameBytes) {
  // Negative zero is saved as "0", the way it reads back.
  struct Case {
    const char* in;
    const char* saved;
  } cases[] = {
      {"A   1N 3-0.", "A   1N 10"},
      {"A   1N 4-0.0", "A   1N 10"},
      {"A   2N 2-0C    0", "A   2N 10C    0"},
  };
  for (const Case& c : cases) {
    std::string saved;
    ASSERT_TRUE(saved_array_bytes(restore_array_bytes(c.in), saved)) << c.in;
    EXPECT_EQ(saved, c.saved) << c.in;
    std::string again;
    ASSERT_TRUE(saved_array_bytes(restore_array_bytes(saved), again));
    EXPECT_EQ(again, saved) << c.in;
  }
}

TEST_F(ArraysFile, SAVEARRAYRefusesWhatTheFormCannotHold) {
  BoxRecorder boxes;
  write("OLD.ARR", "A   0");
  Array big{Usual(std::string(100000, 'x'))};
  EXPECT_FALSE(SAVEARRAY(big, p("OLD.ARR")));
  EXPECT_EQ(read("OLD.ARR"), "A   0");
  EXPECT_EQ(boxes.boxes().size(), 1u);

  // An array inside itself is written once; the inner occurrence restores as NIL.
  Array self{Usual(1)};
  self.add(Usual(self));
  EXPECT_TRUE(SAVEARRAY(self, p("SELF.ARR")));
  self[2] = Usual();
  EXPECT_EQ(read("SELF.ARR"), "A   2N 11U");
}

TEST(ArraysRegistry, Registered) {
  register_arrays_functions();
  for (const char* n : {"ARRAYCREATE2D", "AEVALRANGE", "AEVAL2D", "COMPARRAYS", "RESTARRAY", "ARRAYADD"})
    EXPECT_NE(rt::find_function(rt::Symbol(n), rt::Trust::User), nullptr) << n;
  EXPECT_EQ(rt::find_function(rt::Symbol("SAVEARRAY"), rt::Trust::User), nullptr);
  EXPECT_NE(rt::find_function(rt::Symbol("SAVEARRAY"), rt::Trust::Program), nullptr);
}
