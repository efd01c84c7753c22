#include "util/memfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/object.h"
#include "platform/runtime/settings.h"
#include "platform/os/file_io.h"
#include "support/fault_loop.h"

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::util;
using rt::Array;
using rt::Usual;
namespace mv = quim::rt::memvar;

namespace {

// A settings class as the program registers them: NAME defaults to "default".
struct MemTestConst final : rt::Object {
  Usual name = Usual("default"), rate, items;
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = [] {
      auto self = [](rt::Object& o) -> MemTestConst& { return static_cast<MemTestConst&>(o); };
      rt::ClassInfo k =
          rt::ClassInfo("MEMTESTCONST")
              .factory([] { return rt::Ref<rt::Object>(rt::make_ref<MemTestConst>()); })
              .ivar("NAME", [=](rt::Object& o) { return self(o).name; },
                    [=](rt::Object& o, const Usual& v) { self(o).name = v; })
              .ivar("RATE", [=](rt::Object& o) { return self(o).rate; },
                    [=](rt::Object& o, const Usual& v) { self(o).rate = v; })
              .ivar("ITEMS", [=](rt::Object& o) { return self(o).items; },
                    [=](rt::Object& o, const Usual& v) { self(o).items = v; });
      return k;
    }();
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// Registered with the run time but not as a savable class.
struct MemTestOther final : rt::Object {
  static inline int created = 0;
  MemTestOther() { ++created; }
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("MEMTESTOTHER").factory([] { return rt::Ref<rt::Object>(rt::make_ref<MemTestOther>()); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

std::string hex(std::string_view bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::string counted(std::string_view s) {
  std::string out;
  out += static_cast<char>(s.size() & 0xFF);
  out += static_cast<char>(s.size() >> 8);
  return out + std::string(s);
}

class MemFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::register_class(MemTestConst::klass());
    rt::register_class(MemTestOther::klass());
    register_savable_class(rt::Symbol("MEMTESTCONST"));
    dir_ = fs::temp_directory_path() /
           ("quim_mem_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    mv::release_all();
  }
  void TearDown() override {
    mv::release_all();
    fs::remove_all(dir_);
  }
  std::string p(const std::string& rel) const { return (dir_ / rel).string(); }
  std::string read(const std::string& rel) const {
    std::ifstream in(dir_ / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string& rel, std::string_view bytes) const {
    std::ofstream(dir_ / rel, std::ios::binary) << bytes;
  }

  fs::path dir_;
};

// Records every error raised and answers from a list (FALSE when it runs out).
struct ErrorRecorder {
  std::vector<rt::ErrorInfo> errors;
  std::vector<Usual> answers;
  std::function<void()> on_error;
  rt::ErrorBlockGuard guard{[this](rt::ErrorInfo& e) {
    errors.push_back(e);
    if (on_error) on_error();
    std::size_t i = errors.size() - 1;
    return i < answers.size() ? answers[i] : Usual(false);
  }};
  std::vector<int> codes() const {
    std::vector<int> c;
    for (const auto& e : errors) c.push_back(e.GENCODE);
    return c;
  }
};

// Breaks every cycle reachable from the memory variables (a damaged file
// may well describe one) so that nothing outlives the test.
void break_cycles(const Usual& v, std::vector<const void*>& seen) {
  if (v.is_array()) {
    Array a = v.as_array();
    for (const void* p : seen)
      if (p == a.identity()) return;
    seen.push_back(a.identity());
    for (std::size_t i = 1; i <= a.size(); ++i) break_cycles(a[i], seen);
    a.clear();
  } else if (v.is_object()) {
    auto o = rt::ref_cast<MemTestConst>(v.as_object());
    if (!o) return;
    for (const void* p : seen)
      if (p == o.get()) return;
    seen.push_back(o.get());
    for (Usual* f : {&o->name, &o->rate, &o->items}) {
      Usual keep = *f;
      *f = Usual();
      break_cycles(keep, seen);
    }
  }
}

void release_all_breaking_cycles() {
  std::vector<const void*> seen;
  for (const auto& e : mv::list()) break_cycles(mv::get(e.name), seen);
  mv::release_all();
}

}  // namespace

TEST_F(MemFileTest, WritesTheTaggedLayoutByteForByte) {
  mv::declare_public("A", Usual("xy"));
  mv::declare_public("N", Usual(5));
  mv::declare_public("L", Usual(true));
  mv::declare_public("D", Usual(rt::Date::from_ymd(2000, 1, 1)));
  mv::declare_public("F", Usual::number(1.5, 10, 2));
  mv::declare_public("S", Usual(rt::Symbol("gldate")));
  mv::declare_public("B", Usual(rt::make_block([](std::span<const Usual>) { return Usual(); })));
  mv::declare_public("U", Usual());
  mv::declare_public("E", Usual(rt::Date()));
  mv::declare_public("M", Usual(-2));
  _MEMSAVE(p("t1"), "*", true);
  EXPECT_EQ(hex(read("t1.MEM")),
            "07 01 00 41 02 00 78 79 "                          // A = "xy"
            "01 01 00 4E 05 00 00 00 "                          // N = 5
            "08 01 00 4C 01 "                                   // L = .T.
            "02 01 00 44 59 68 25 00 "                          // D = 1 January 2000, day 2451545
            "03 01 00 46 00 00 00 00 00 00 F8 3F 0A 02 00 00 "  // F = 1.5, width 10, 2 decimals
            "0A 01 00 53 06 00 47 4C 44 41 54 45 "              // S = #GLDATE
            "00 01 00 42 "                                      // B: a code block is written as NIL
            "00 01 00 55 "                                      // U = NIL
            "02 01 00 45 00 00 00 00 "                          // E = empty date
            "01 01 00 4D FE FF FF FF "                          // M = -2
            "1A");

  mv::release_all();
  _MEMRESTORE(p("t1"), false);
  EXPECT_EQ(mv::get("A").str(), "xy");
  EXPECT_EQ(mv::get("N").as_long(), 5);
  EXPECT_TRUE(mv::get("N").is_long());
  EXPECT_TRUE(mv::get("L").as_logic());
  EXPECT_EQ(mv::get("D").as_date(), rt::Date::from_ymd(2000, 1, 1));
  EXPECT_EQ(mv::get("F").as_double(), 1.5);
  EXPECT_EQ(mv::get("F").width(), 10);
  EXPECT_EQ(mv::get("F").decimals(), 2);
  EXPECT_EQ(mv::get("S").as_symbol(), rt::Symbol("GLDATE"));
  EXPECT_TRUE(mv::get("B").is_nil());
  EXPECT_TRUE(mv::get("U").is_nil());
  EXPECT_TRUE(mv::get("E").as_date().empty());
  EXPECT_EQ(mv::get("M").as_long(), -2);
}

TEST_F(MemFileTest, PatternsAndFileNames) {
  mv::declare_public("MCONSTA", Usual(1));
  mv::declare_public("MCONSTB", Usual(2));
  mv::declare_public("OTHER", Usual(3));
  _MEMSAVE(p("like"), "mconst*", true);
  EXPECT_EQ(read("like.MEM"), "\x01" + counted("MCONSTA") + std::string("\x01\0\0\0", 4) + "\x01" + counted("MCONSTB") +
                                  std::string("\x02\0\0\0", 4) + "\x1A");
  _MEMSAVE(p("unlike.SET"), "MCONST?", false);
  EXPECT_EQ(read("unlike.SET"), "\x01" + counted("OTHER") + std::string("\x03\0\0\0", 4) + "\x1A");

  // "*" with the like flag false touches nothing.
  write("keep.MEM", "old");
  _MEMSAVE(p("keep"), "*", false);
  EXPECT_EQ(read("keep.MEM"), "old");

  // A dot in the folder part means no ".MEM" is added.
  fs::create_directories(p("co.2009"));
  _MEMSAVE(p("co.2009/PARAMS"), "OTHER", true);
  EXPECT_TRUE(fs::exists(p("co.2009/PARAMS")));
  EXPECT_FALSE(fs::exists(p("co.2009/PARAMS.MEM")));

  // A name without a folder lies in the default folder, found in any case on restore.
  rt::SettingGuard g(&rt::RunSettings::default_dir, dir_.string());
  _MEMSAVE("WvConst.Dbf", "OTHER", true);
  EXPECT_TRUE(fs::exists(p("WvConst.Dbf")));
  mv::release_all();
  _MEMRESTORE("WVCONST.DBF", false);
  EXPECT_EQ(mv::get("OTHER").as_long(), 3);
  EXPECT_EQ(mv::list().size(), 1u);
}

TEST_F(MemFileTest, EmptySelectionAndAdditiveRestore) {
  _MEMSAVE(p("empty"), "NOTHING*", true);
  EXPECT_EQ(read("empty.MEM"), "\x1A");
  mv::declare_public("KEEP", Usual(1));
  _MEMRESTORE(p("empty"), true);
  EXPECT_TRUE(mv::exists("KEEP"));
  _MEMRESTORE(p("empty"), false);
  EXPECT_FALSE(mv::exists("KEEP"));

  // Additive: existing variables stay, names in the file are assigned.
  mv::declare_public("X", Usual(7));
  _MEMSAVE(p("x"), "X", true);
  mv::release_all();
  mv::declare_public("KEEP", Usual(1));
  {
    mv::PrivateFrame f;
    mv::declare_private("X", Usual(0));
    _MEMRESTORE(p("x"), true);
    EXPECT_EQ(mv::get("X").as_long(), 7);  // the declared private received it
  }
  EXPECT_TRUE(mv::exists("KEEP"));
  EXPECT_FALSE(mv::exists("X"));
}

TEST_F(MemFileTest, SharedAndSelfContainingArrays) {
  Array shared{Usual(1), Usual("a")};
  Array self{Usual(9)};
  self.add(Usual(self));
  mv::declare_public("P", Usual(shared));
  mv::declare_public("Q", Usual(shared));
  mv::declare_public("R", Usual(self));
  _MEMSAVE(p("arr"), "*", true);
  EXPECT_EQ(hex(read("arr.MEM")),
            "05 01 00 50 02 00 01 01 00 00 00 07 01 00 61 "  // P: array 1 {1, "a"}
            "85 01 00 51 01 00 "                             // Q: the same array 1
            "05 01 00 52 02 00 01 09 00 00 00 85 02 00 "     // R: array 2 {9, array 2}
            "1A");
  self[2] = Usual();  // break the cycle

  mv::release_all();
  _MEMRESTORE(p("arr"), false);
  Array p1 = mv::get("P").as_array(), q1 = mv::get("Q").as_array(), r1 = mv::get("R").as_array();
  EXPECT_TRUE(p1.same(q1));
  EXPECT_EQ(p1[2].str(), "a");
  ASSERT_TRUE(r1[2].is_array());
  EXPECT_TRUE(r1[2].as_array().same(r1));
  r1[2] = Usual();
}

TEST_F(MemFileTest, ObjectsOfSettingsClasses) {
  auto o = rt::make_ref<MemTestConst>();
  o->name = Usual();  // NIL: restored as the construction leaves it
  o->rate = Usual::number(12.5, 6, 2);
  Array items{Usual("x")};
  o->items = Usual(items);
  mv::declare_public("OBJ", Usual(rt::Ref<rt::Object>(o)));
  mv::declare_public("SAME", Usual(rt::Ref<rt::Object>(o)));
  mv::declare_public("ITEMS", Usual(items));
  _MEMSAVE(p("obj"), "*", true);
  EXPECT_EQ(hex(read("obj.MEM")),
            "06 03 00 4F 42 4A 0C 00 4D 45 4D 54 45 53 54 43 4F 4E 53 54 03 00 "  // OBJ: object 1 of MEMTESTCONST, 3 ivars
            "00 04 00 4E 41 4D 45 "                                                // NAME NIL
            "03 04 00 52 41 54 45 00 00 00 00 00 00 29 40 06 02 00 00 "            // RATE 12.5
            "05 05 00 49 54 45 4D 53 01 00 07 01 00 78 "                           // ITEMS array 1 {"x"}
            "86 04 00 53 41 4D 45 01 00 "                                          // SAME: object 1
            "85 05 00 49 54 45 4D 53 01 00 "                                       // ITEMS: array 1
            "1A");
  mv::release_all();
  _MEMRESTORE(p("obj"), false);
  auto r = rt::ref_cast<MemTestConst>(mv::get("OBJ").as_object());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name.str(), "default");
  EXPECT_EQ(r->rate.as_double(), 12.5);
  EXPECT_TRUE(mv::get("SAME").as_object() == mv::get("OBJ").as_object());
  EXPECT_TRUE(mv::get("ITEMS").as_array().same(r->items.as_array()));
}

TEST_F(MemFileTest, PointersAndWideLongs) {
  mv::declare_public("PTR", Usual::pointer(0x1234));
  mv::declare_public("BIG", Usual(static_cast<long long>(1) << 40));
  _MEMSAVE(p("ptr"), "*", true);
  std::string bytes = read("ptr.MEM");
  std::uint16_t id = memfile_run_id();
  EXPECT_EQ(bytes.substr(0, 12), "\x12" + counted("PTR") + std::string("\x34\x12\0\0", 4) +
                                     std::string(1, static_cast<char>(id & 0xFF)) +
                                     std::string(1, static_cast<char>(id >> 8)));
  EXPECT_EQ(bytes[12], '\x03');  // a long beyond 32 bits travels as a float
  mv::release_all();
  _MEMRESTORE(p("ptr"), false);
  EXPECT_TRUE(mv::get("PTR").is_ptr());
  EXPECT_EQ(mv::get("PTR").as_ptr(), 0u);  // never an address from a file
  EXPECT_EQ(mv::get("BIG").as_double(), static_cast<double>(static_cast<long long>(1) << 40));
}

TEST_F(MemFileTest, LongTextsReadBack) {
  std::string big(65535, 'z');
  big[0] = 'a';
  mv::declare_public("BIG", Usual(big));
  _MEMSAVE(p("big"), "*", true);
  mv::release_all();
  ErrorRecorder rec;
  _MEMRESTORE(p("big"), false);
  EXPECT_TRUE(rec.errors.empty());
  EXPECT_EQ(mv::get("BIG").str(), big);

  // Longer than a counted text can say: nothing is written, the old file stays.
  write("huge.MEM", "old");
  mv::declare_public("HUGE", Usual(std::string(65536, 'h')));
  EXPECT_THROW(_MEMSAVE(p("huge"), "HUGE", true), rt::RuntimeError);
  EXPECT_EQ(read("huge.MEM"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(MemFileTest, OlderFixedRecordLayout) {
  auto header = [](std::string name, char type, std::uint16_t len) {
    std::string h(32, '\0');
    h.replace(0, name.size(), name);
    h[11] = static_cast<char>(type | 0x80);
    h[16] = static_cast<char>(len & 0xFF);
    h[17] = static_cast<char>(len >> 8);
    return h;
  };
  auto dbl = [](double d) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &d, 8);
    return s;
  };
  std::string file = header("MCOMPNAME", 'C', 6) + "hello" + std::string(1, '\0') +  //
                     header("MRATE", 'N', 0x020C) + dbl(12.75) +                      //
                     header("MDATE", 'D', 8) + dbl(2451545.0) +                       //
                     header("MFLAG", 'L', 1) + "\x01" + "\x1A" + "trailing garbage";
  write("OLD.MEM", file);
  _MEMRESTORE(p("OLD"), false);
  EXPECT_EQ(mv::get("MCOMPNAME").str(), "hello");
  EXPECT_EQ(mv::get("MRATE").as_double(), 12.75);
  EXPECT_EQ(mv::get("MDATE").as_date(), rt::Date::from_ymd(2000, 1, 1));
  EXPECT_TRUE(mv::get("MFLAG").as_logic());

  // An unknown type letter is a damaged file; what came before stays assigned.
  write("BAD.MEM", header("MONE", 'L', 1) + std::string(1, '\0') + header("MTWO", 'X', 1) + "\x1A");
  ErrorRecorder rec;
  _MEMRESTORE(p("BAD"), false);
  EXPECT_EQ(rec.codes(), std::vector<int>{rt::EG_CORRUPTION});
  EXPECT_FALSE(mv::get("MONE").as_logic());
  EXPECT_FALSE(mv::exists("MTWO"));
}

TEST_F(MemFileTest, FailuresGoToTheErrorHandler) {
  {  // a zero-length file: the read error, then the corruption error
    write("zero.MEM", "");
    ErrorRecorder rec;
    _MEMRESTORE(p("zero"), false);
    EXPECT_EQ(rec.codes(), (std::vector<int>{rt::EG_READ, rt::EG_CORRUPTION}));
    EXPECT_EQ(rec.errors[0].FUNCSYM, rt::Symbol("_MRESTORE"));
    EXPECT_EQ(rec.errors[0].TRIES, 0);
    EXPECT_TRUE(rec.errors[0].CANRETRY);
    EXPECT_FALSE(rec.errors[1].CANRETRY);
    EXPECT_TRUE(rec.errors[1].CANDEFAULT);
    EXPECT_EQ(rec.errors[1].TRIES, 1);
    EXPECT_EQ(rec.errors[1].FILENAME, p("zero.MEM"));
  }
  {  // no end mark: records before the end are assigned
    write("noend.MEM", "\x01" + counted("ONE") + std::string("\x01\0\0\0", 4) + "\x01" + counted("TWO") + "\x02");
    ErrorRecorder rec;
    _MEMRESTORE(p("noend"), false);
    EXPECT_EQ(rec.codes(), (std::vector<int>{rt::EG_READ, rt::EG_CORRUPTION}));
    EXPECT_EQ(mv::get("ONE").as_long(), 1);
    EXPECT_FALSE(mv::exists("TWO"));
  }
  {  // an object of a class the program did not register as savable
    MemTestOther::created = 0;
    write("evil.MEM", "\x01" + counted("ONE") + std::string("\x05\0\0\0", 4) + "\x06" + counted("OBJ") +
                          counted("MEMTESTOTHER") + std::string("\0\0", 2) + "\x1A");
    ErrorRecorder rec;
    _MEMRESTORE(p("evil"), false);
    EXPECT_EQ(rec.codes(), std::vector<int>{rt::EG_CORRUPTION});
    EXPECT_EQ(MemTestOther::created, 0);
    EXPECT_EQ(mv::get("ONE").as_long(), 5);
    EXPECT_FALSE(mv::exists("OBJ"));
  }
  {  // an open error retried once the file is there
    ErrorRecorder rec;
    rec.answers = {Usual(true)};
    rec.on_error = [&] { write("late.MEM", "\x08" + counted("LATE") + "\x01\x1A"); };
    _MEMRESTORE(p("late"), false);
    ASSERT_EQ(rec.codes(), std::vector<int>{rt::EG_OPEN});
    EXPECT_EQ(rec.errors[0].SUBCODE, 2005);
    EXPECT_EQ(rec.errors[0].OSCODE, ENOENT);
    EXPECT_TRUE(mv::get("LATE").as_logic());
  }
  {  // a create error retried once the folder is there; TRIES counts up
    mv::declare_public("V", Usual(1));
    ErrorRecorder rec;
    rec.answers = {Usual(true), Usual(true)};
    rec.on_error = [&] {
      if (rec.errors.size() == 2) fs::create_directories(p("newfolder"));
    };
    _MEMSAVE(p("newfolder/v"), "*", true);
    ASSERT_EQ(rec.codes(), (std::vector<int>{rt::EG_CREATE, rt::EG_CREATE}));
    EXPECT_EQ(rec.errors[0].SUBCODE, 2006);
    EXPECT_EQ(rec.errors[1].TRIES, 1);
    EXPECT_EQ(rec.errors[0].FUNCSYM, rt::Symbol("_MSAVE"));
    EXPECT_EQ(rec.errors[0].FILENAME, p("newfolder/v.MEM"));
    EXPECT_TRUE(fs::exists(p("newfolder/v.MEM")));
  }
  {  // a handler that breaks out of the corruption error: nothing is left open
    write("zero.MEM", "\x07");
    rt::ErrorBlockGuard g([](rt::ErrorInfo& e) -> Usual {
      if (e.GENCODE == rt::EG_CORRUPTION) throw rt::RuntimeError(e);
      return Usual(false);
    });
    EXPECT_THROW(_MEMRESTORE(p("zero"), false), rt::RuntimeError);
  }
}

TEST_F(MemFileTest, DamagedFilesNeverCrash) {
  Array inner{Usual(1), Usual("two")};
  auto o = rt::make_ref<MemTestConst>();
  o->items = Usual(inner);
  mv::declare_public("A", Usual(inner));
  mv::declare_public("O", Usual(rt::Ref<rt::Object>(o)));
  mv::declare_public("D", Usual(rt::Date::from_ymd(2009, 4, 1)));
  mv::declare_public("F", Usual(2.5));
  _MEMSAVE(p("good"), "*", true);
  const std::string good = read("good.MEM");

  ErrorRecorder rec;  // answers FALSE: no retries
  // Every cut of the file ends in the corruption error.
  for (std::size_t n = 1; n < good.size(); ++n) {
    write("cut.MEM", good.substr(0, n));
    rec.errors.clear();
    mv::release_all();
    _MEMRESTORE(p("cut"), false);
    ASSERT_FALSE(rec.errors.empty()) << n;
    EXPECT_EQ(rec.errors.back().GENCODE, rt::EG_CORRUPTION) << n;
  }
  // Every byte changed to a few telling values: an error or a clean restore, never a crash.
  for (std::size_t i = 0; i < good.size(); ++i) {
    for (unsigned char v : {0x00, 0x1A, 0x41, 0x85, 0xFF}) {
      std::string bad = good;
      bad[i] = static_cast<char>(v);
      write("bad.MEM", bad);
      release_all_breaking_cycles();
      try {
        _MEMRESTORE(p("bad"), false);
      } catch (const rt::RuntimeError&) {
        // an instance variable refusing a value of the wrong kind
      }
    }
  }
  release_all_breaking_cycles();
  // Deep nesting and huge counts are refused.
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "\x05" + std::string(i == 0 ? counted("DEEP") : "") + std::string("\x01\x00", 2);
  write("deep.MEM", deep);
  rec.errors.clear();
  _MEMRESTORE(p("deep"), false);
  EXPECT_EQ(rec.errors.back().GENCODE, rt::EG_CORRUPTION);
  // A record cut short after an array that holds itself, alone and inside an
  // object: the error, and (under the leak checker) nothing left behind.
  for (const std::string& cut :
       {"\x05" + counted("S") + std::string("\x02\x00\x85\x01\x00", 5),
        "\x06" + counted("O") + counted("MEMTESTCONST") + std::string("\x02\x00\x05", 3) + counted("ITEMS") +
            std::string("\x01\x00\x86\x01\x00", 5)}) {
    write("cycle.MEM", std::string("\x01", 1) + counted("KEPT") + std::string("\x07\x00\x00\x00", 4) + cut);
    rec.errors.clear();
    _MEMRESTORE(p("cycle"), false);
    ASSERT_FALSE(rec.errors.empty());
    EXPECT_EQ(rec.errors.back().GENCODE, rt::EG_CORRUPTION);
    EXPECT_EQ(mv::get(rt::Symbol("KEPT")).as_long(), 7);
    EXPECT_FALSE(mv::exists(rt::Symbol("S")) || mv::exists(rt::Symbol("O")));
    mv::release_all();
  }
  write("count.MEM", "\x05" + counted("C") + "\xFF\xFF\x01\x01\x00\x00\x00");
  rec.errors.clear();
  _MEMRESTORE(p("count"), false);
  EXPECT_EQ(rec.errors.back().GENCODE, rt::EG_CORRUPTION);
  mv::release_all();
}

TEST_F(MemFileTest, EveryFailingWriteOfASaveLeavesTheOldFileOrTheWholeNewOne) {
  mv::declare_public("NOTE", Usual(std::string(3000, 'n')));
  mv::declare_public("N", Usual(5));
  _MEMSAVE(p("fresh"), "*", true);
  const std::string fresh = read("fresh.MEM");
  ASSERT_FALSE(fresh.empty());
  fs::remove(p("fresh.MEM"));
  const std::string older = "\x08" + std::string("\x04OLD\0", 5) + "\x01\x1A";

  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  test::for_each_fault(
      faults, [&] { write("SAVED.MEM", older); },
      [&] {
        ErrorRecorder rec;
        _MEMSAVE(p("SAVED"), "*", true);
        if (!rec.errors.empty()) {
          EXPECT_EQ(rec.errors[0].FILENAME, p("SAVED.MEM"));
        }
        return rec.errors.empty();
      },
      [&](const test::FaultRun& r) {
        test::expect_old_or_new(r, p("SAVED.MEM"), older, [&](const std::string& b) { return b == fresh; }, {});
      });
}
