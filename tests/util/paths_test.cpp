#include "util/paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/os/process.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/object.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::util;
using rt::Usual;

namespace {

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("quim_paths_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string p(const std::string& rel = "") const { return rel.empty() ? dir_.string() : (dir_ / rel).string(); }
  void write(const std::string& rel, const std::string& bytes) const {
    std::ofstream(dir_ / rel, std::ios::binary) << bytes;
  }
  static std::string read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Waits for a file that a started program writes.
  static std::string wait_for(const fs::path& f) {
    for (int i = 0; i < 300; ++i) {
      if (fs::exists(f)) return read(f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "<timeout>";
  }
  // A script that writes its arguments, one a line, to out.txt once complete.
  std::string arg_script() const {
    std::string script = p("args.sh");
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << p("tmp.txt") << "\"\nmv \"" << p("tmp.txt") << "\" \""
      << p("out.txt") << "\"\n";
    s.close();
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }

  fs::path dir_;
};

// A DBF image: version byte, count, header length, record length, one field.
std::string dbf_image(unsigned char version, std::uint32_t count, std::uint16_t reclen, bool vfp = false,
                      bool end_mark = true) {
  std::uint16_t header = static_cast<std::uint16_t>(32 + 32 + 1 + (vfp ? 263 : 0));
  std::string h(32, '\0');
  h[0] = static_cast<char>(version);
  h[1] = 124;
  h[2] = 3;
  h[3] = 6;
  for (int i = 0; i < 4; ++i) h[4 + i] = static_cast<char>((count >> (8 * i)) & 0xFF);
  h[8] = static_cast<char>(header & 0xFF);
  h[9] = static_cast<char>(header >> 8);
  h[10] = static_cast<char>(reclen & 0xFF);
  h[11] = static_cast<char>(reclen >> 8);
  std::string field(32, '\0');
  field.replace(0, 4, "NAME");
  field[11] = 'C';
  field[16] = static_cast<char>(reclen - 1);
  std::string out = h + field + "\r" + std::string(vfp ? 263 : 0, '\0');
  for (std::uint32_t i = 0; i < count; ++i) out += " " + std::string(reclen - 1u, 'X');
  if (end_mark) out += '\x1A';
  return out;
}

struct FakeServer : rt::Object {
  static inline std::vector<std::string> calls;
  bool found = false;
  static const rt::ClassInfo& base() {
    static const rt::ClassInfo c = rt::ClassInfo("DBFSERVER");
    return c;
  }
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = [] {
      rt::ClassInfo k =
          rt::ClassInfo("PATHSTESTSERVER", &base())
              .factory([] { return rt::Ref<rt::Object>(rt::make_ref<FakeServer>()); })
              .method("SETORDER",
                      [](rt::Object&, std::span<const Usual> a) {
                        calls.push_back("SETORDER " + a[0].to_text());
                        return Usual(true);
                      })
              .method("SEEK",
                      [](rt::Object& o, std::span<const Usual> a) {
                        calls.push_back("SEEK " + a[0].to_text());
                        static_cast<FakeServer&>(o).found = a[0].is_string() && a[0].as_string() == "K1";
                        return Usual(static_cast<FakeServer&>(o).found);
                      })
              .method("FIELDGET",
                      [](rt::Object& o, std::span<const Usual> a) {
                        calls.push_back("FIELDGET " + a[0].to_text());
                        return Usual(static_cast<FakeServer&>(o).found ? "Value1" : "      ");
                      })
              .method("CLOSE", [](rt::Object&, std::span<const Usual>) {
                calls.push_back("CLOSE");
                return Usual(true);
              });
      return k;
    }();
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

struct PlainThing : rt::Object {
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("PATHSTESTPLAIN").factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<PlainThing>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

}  // namespace

TEST(PathsNames, DEFAULTDIR) {
  rt::SettingGuard g(&rt::RunSettings::default_dir, std::string("/co/2009"));
  struct Case {
    const char* file;
    std::optional<std::string_view> folder;
    std::optional<std::string_view> ext;
    const char* want;
  } cases[] = {
      {"ERR", "C:\\DATA", std::nullopt, "C:\\DATA/ERR.PRN"},
      {"ERR", "/data", std::nullopt, "/data/ERR.PRN"},
      {"C:\\X\\A.TXT", "/other", std::nullopt, "C:\\X\\A.TXT"},
      {"sub/A", std::nullopt, "TXT", "sub/A.TXT"},
      {"A.DBF", "", std::nullopt, "A.DBF"},
      {"LOG", "C:\\DATA\\", "TXT", "C:\\DATA\\LOG.TXT"},
      {"LOG", " /data/ ", "TXT", "/data/LOG.TXT"},
      {"ERR", std::nullopt, std::nullopt, "/co/2009/ERR.PRN"},
      {"QUIMERR.LOG", std::nullopt, std::nullopt, "/co/2009/QUIMERR.LOG"},
  };
  for (const Case& c : cases) EXPECT_EQ(DEFAULTDIR(c.file, c.folder, c.ext), c.want) << c.file;

  rt::SettingGuard none(&rt::RunSettings::default_dir, std::string());
  EXPECT_EQ(DEFAULTDIR("ERR"), "ERR.PRN");
}

TEST(PathsNames, EXTENSIONAndFILEPATH) {
  struct Case {
    const char* file;
    const char* ext;
    const char* want;
  } cases[] = {
      {"FILE", ".DBF", "FILE.DBF"}, {"FILE", "DBF", "FILE.DBF"}, {"FILE", "ABCD", ""},
      {" A.B ", "XYZ", "A.B"},     {"FILE", "", "FILE."},       {" FILE ", "TXT", "FILE.TXT"}, {"FILE", " TX ", ""},
      {"FILE", "A.B.", "FILE.AB"},       {"FILE", ".TEXT", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EXTENSION(c.file, c.ext), c.want) << c.file << "|" << c.ext;

  EXPECT_EQ(FILEPATH("B.TXT"), "");
  EXPECT_EQ(FILEPATH("C:\\A\\B.TXT"), "C:\\A\\");
  EXPECT_EQ(FILEPATH("/a/b/c.txt"), "/a/b/");
}

TEST_F(PathsTest, MAKEDIRCreatesEachMissingLevel) {
  BoxRecorder boxes;
  EXPECT_EQ(MAKEDIR(p() + "\\A\\B\\"), 0);
  EXPECT_TRUE(fs::is_directory(p("A/B")));
  EXPECT_EQ(MAKEDIR(p() + "/A/B"), 0);  // all there: nothing to do
  // An existing level is used whatever its case.
  EXPECT_EQ(MAKEDIR(p() + "/a/b/C"), 0);
  EXPECT_TRUE(fs::is_directory(p("A/B/C")));
  EXPECT_FALSE(fs::exists(p("a")));
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(PathsTest, MAKEDIRReportsTheFirstFailure) {
  write("F", "plain file");
  BoxRecorder boxes;
  int code = MAKEDIR(p() + "/F/X/Y");
  EXPECT_EQ(code, ENOTDIR);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::Error);
  EXPECT_NE(boxes.boxes()[0].text.find(p() + "/F/X"), std::string::npos);
}

TEST_F(PathsTest, CHECKDIRAndISDIREXIST) {
  fs::create_directories(p("Company1"));
  fs::create_directories(p("2009.10"));
  write("notes.txt", "x");
  {
    BoxRecorder boxes;
    EXPECT_FALSE(CHECKDIR(" company1 ", true, p()));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::Warning);
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text, "Directory already exist");
  }
  BoxRecorder boxes;
  EXPECT_FALSE(CHECKDIR("COMPANY1", false, p() + "/"));
  EXPECT_FALSE(CHECKDIR("2009.10", true, p()));  // a folder named with a dot is found too
  EXPECT_TRUE(CHECKDIR("NEWCO", true, p()));
  EXPECT_TRUE(CHECKDIR("NEWCO", true, p("missing")));
  EXPECT_EQ(boxes.boxes().size(), 1u);

  EXPECT_TRUE(ISDIREXIST(p("COMPANY1")));
  EXPECT_TRUE(ISDIREXIST(p("company1") + "\\"));
  EXPECT_TRUE(ISDIREXIST(p("NOTES.TXT")));  // a plain file counts
  EXPECT_FALSE(ISDIREXIST(p("nothing")));
  EXPECT_FALSE(ISDIREXIST(""));
}

TEST_F(PathsTest, ISDBFFILE) {
  write("T.DBF", dbf_image(0x03, 2, 11));
  write("NOEND.DBF", dbf_image(0x03, 2, 11, false, false));
  write("VFP.DBF", dbf_image(0x30, 1, 5, true));
  write("MEMO.DBF", dbf_image(0x83, 0, 11));
  write("fmt.txt", "{|| ROUT(1,1,\"X\")}\r\n");
  write("SHORT.PRN", "\x03\x06");
  write("DATED.FMT", std::string("\x03\x06\x09") + "not really a table");
  std::string cut = dbf_image(0x03, 5, 11);
  write("CUT.DBF", cut.substr(0, cut.size() - 30));
  std::string bad_header = dbf_image(0x03, 2, 11);
  bad_header[8] = 40;  // not 32 * n + 1
  write("BADHDR.DBF", bad_header);

  BoxRecorder boxes;
  rt::SettingGuard g(&rt::RunSettings::default_dir, p());
  EXPECT_TRUE(ISDBFFILE("T.DBF"));
  EXPECT_TRUE(ISDBFFILE("t.dbf"));  // any case
  EXPECT_TRUE(ISDBFFILE("NOEND.DBF"));
  EXPECT_TRUE(ISDBFFILE("VFP.DBF"));
  EXPECT_TRUE(ISDBFFILE(p("MEMO.DBF")));
  EXPECT_FALSE(ISDBFFILE("fmt.txt"));
  EXPECT_FALSE(ISDBFFILE("SHORT"));  // completed to SHORT.PRN
  EXPECT_FALSE(ISDBFFILE("DATED.FMT"));
  EXPECT_FALSE(ISDBFFILE("CUT.DBF"));
  EXPECT_FALSE(ISDBFFILE("BADHDR.DBF"));
  EXPECT_TRUE(boxes.boxes().empty());

  EXPECT_FALSE(ISDBFFILE("MISSING"));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Can not open file " + p() + "/MISSING.PRN");
}

TEST_F(PathsTest, SHCOPY) {
  write("A.TXT", "a");
  write("B.TXT", "b");
  write("C.DBF", "c");
  fs::create_directories(p("SUB.TXT"));  // folders are not copied
  EXPECT_TRUE(SHCOPY(p() + "\\*.txt", p("out\\new")));
  EXPECT_EQ(read(p("out/new/A.TXT")), "a");
  EXPECT_EQ(read(p("out/new/B.TXT")), "b");
  EXPECT_FALSE(fs::exists(p("out/new/C.DBF")));
  EXPECT_FALSE(fs::exists(p("out/new/SUB.TXT")));

  // One file into an existing folder, then to a file name whose folders are missing.
  EXPECT_TRUE(SHCOPY(p("c.dbf"), p("OUT")));
  EXPECT_EQ(read(p("out/C.DBF")), "c");
  write("C.DBF", "c2");
  EXPECT_TRUE(SHCOPY(p("C.DBF"), p("far/away/Company.Dbf")));
  EXPECT_EQ(read(p("far/away/Company.Dbf")), "c2");
  EXPECT_TRUE(SHCOPY(p("C.DBF"), p("out")));  // replaces without asking
  EXPECT_EQ(read(p("out/C.DBF")), "c2");

  EXPECT_FALSE(SHCOPY(p("NONE.*"), p("out")));
  EXPECT_FALSE(SHCOPY(p("NONE.TXT"), p("out")));
}

TEST_F(PathsTest, DOSEXECRunsFiveArgumentsWithoutAShell) {
  std::string script = arg_script();
  EXPECT_EQ(DOSEXEC(script, {std::string("X")}), 33);
  EXPECT_EQ(wait_for(p("out.txt")), "X\nNIL\nNIL\nNIL\nNIL\n");
  fs::remove(p("out.txt"));
  EXPECT_EQ(DOSEXEC(script, {std::nullopt, std::string("a b;rm -rf x"), std::nullopt, std::string("S")}, 1), 33);
  EXPECT_EQ(wait_for(p("out.txt")), "NIL\na b;rm -rf x\nNIL\nS\nNIL\n");
  EXPECT_EQ(DOSEXEC(p("NOPROG.EXE")), 2);
}

TEST_F(PathsTest, OutsideProgramsAreConfigurableCommands) {
  std::string script = arg_script();
  os::OutsideCommands saved = os::outside_commands();
  os::outside_commands().text_viewer = {script, "--view"};
  os::outside_commands().calculator = {script, "calc"};
  os::outside_commands().scheduler = {};
  rt::SettingGuard g(&rt::RunSettings::default_dir, p());

  NOTEPADDISPLAY("MemoryStatus.txt");
  EXPECT_EQ(wait_for(p("out.txt")), "--view\n" + p("MemoryStatus.txt") + "\n");
  fs::remove(p("out.txt"));
  NOTEPADDISPLAY("LOG");
  EXPECT_EQ(wait_for(p("out.txt")), "--view\n" + p("LOG.PRN") + "\n");
  fs::remove(p("out.txt"));
  CALCDISPLAY();
  EXPECT_EQ(wait_for(p("out.txt")), "calc\n");

  BoxRecorder boxes;
  SCHEDULERDISPLAY();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, BoxKind::Info);
  os::outside_commands() = saved;

  WINDLLVERSION v("COMCTL32");
  EXPECT_EQ(v.DLL(), "COMCTL32");
  EXPECT_EQ(v.MAJORVERSION + v.MINORVERSION + v.BUILD + v.PLATFORMID, 0u);
  EXPECT_FALSE(v.ISWINNT());
  EXPECT_FALSE(GETWINDIR().empty());
}

TEST(PathsTables, DBFINFOOnlyOpensTableServers) {
  rt::register_class(FakeServer::klass());
  rt::register_class(PlainThing::klass());
  FakeServer::calls.clear();
  EXPECT_EQ(DBFINFO(Usual("pathstestserver"), Usual("PD_CD"), Usual("K1"), Usual("PDNAME")).str(), "Value1");
  EXPECT_EQ(FakeServer::calls,
            (std::vector<std::string>{"SETORDER PD_CD", "SEEK K1", "FIELDGET PDNAME", "CLOSE"}));
  FakeServer::calls.clear();
  EXPECT_EQ(DBFINFO(Usual("PATHSTESTSERVER"), Usual(), Usual("K2"), Usual(2)).str(), "      ");
  EXPECT_EQ(FakeServer::calls, (std::vector<std::string>{"SEEK K2", "FIELDGET 2", "CLOSE"}));
  EXPECT_TRUE(DBFINFO(Usual("NOSUCHCLASS"), Usual(), Usual("K1"), Usual("X")).is_nil());
  EXPECT_TRUE(DBFINFO(Usual("PATHSTESTPLAIN"), Usual(), Usual("K1"), Usual("X")).is_nil());
}

TEST(PathsTables, RegisteredForStoredText) {
  register_paths_functions();
  for (const char* name : {"CHECKDIR", "DEFAULTDIR", "EXTENSION", "ISDIREXIST", "FILEPATH", "GETWINDIR", "DBFINFO"})
    EXPECT_NE(rt::find_function(rt::Symbol(name), rt::Trust::User), nullptr) << name;
  for (const char* name : {"MAKEDIR", "DOSEXEC", "CALCDISPLAY"}) {
    EXPECT_EQ(rt::find_function(rt::Symbol(name), rt::Trust::User), nullptr) << name;
    EXPECT_NE(rt::find_function(rt::Symbol(name), rt::Trust::Program), nullptr) << name;
  }
  const rt::FunctionInfo* f = rt::find_function(rt::Symbol("DEFAULTDIR"), rt::Trust::User);
  Usual args[] = {Usual("ERR"), Usual("/data")};
  EXPECT_EQ(f->fn(std::span<Usual>(args)).str(), "/data/ERR.PRN");
}
