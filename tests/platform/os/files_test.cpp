#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace quim::os;

namespace {

class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() / ("quim_os_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string str() const { return path_.string(); }
  std::string operator/(const std::string& s) const { return (path_ / s).string(); }

 private:
  fs::path path_;
  static inline int counter_ = 0;
};

void touch(const std::string& p, const std::string& content = "x") { std::ofstream(p, std::ios::binary) << content; }

}  // namespace

TEST(NativePath, SeparatorsAndDrives) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\DATA\\A.DBF", "/DATA/A.DBF"},
      {"c:\\", "/"},
      {"DATA\\SUB/x.txt", "DATA/SUB/x.txt"},
      {"/tmp/a", "/tmp/a"},
      {"A:", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(native_path(c.in), c.out) << c.in;
}

TEST(FindFileCi, FindsWhateverTheCase) {
  TempDir t;
  fs::create_directories(t / "Data/Sub");
  touch(t / "Data/Sub/Vxconst.Dbf");
  auto f = find_file_ci(t / "DATA/sub", "VXCONST.DBF");
  ASSERT_TRUE(f);
  EXPECT_EQ(*f, t / "Data/Sub/Vxconst.Dbf");
  EXPECT_FALSE(find_file_ci(t / "DATA/sub", "OTHER.DBF"));
  EXPECT_FALSE(find_file_ci(t / "NOFOLDER", "VXCONST.DBF"));
  // Backslashes in the folder are accepted.
  std::string back = t.str() + "\\data\\SUB";
  EXPECT_EQ(find_file_ci(back, "vxconst.dbf").value_or(""), t / "Data/Sub/Vxconst.Dbf");

  // An exact match wins over another case variant.
  touch(t / "Data/Sub/VXCONST.DBF");
  EXPECT_EQ(find_file_ci(t / "Data/Sub", "VXCONST.DBF").value_or(""), t / "Data/Sub/VXCONST.DBF");
  EXPECT_EQ(find_file_ci(t / "Data/Sub", "Vxconst.Dbf").value_or(""), t / "Data/Sub/Vxconst.Dbf");
}

TEST(ResolvePathCi, KeepsExistingCaseAndSpellsTheRest) {
  TempDir t;
  fs::create_directories(t / "Data");
  EXPECT_EQ(resolve_path_ci(t / "DATA/New/File.txt"), t / "Data/New/File.txt");
  EXPECT_TRUE(exists_ci(t / "data"));
  EXPECT_FALSE(exists_ci(t / "data/new"));
}

TEST(MakeDirectory, CreatesAndAcceptsExisting) {
  TempDir t;
  EXPECT_EQ(make_directory(t / "A"), 0);
  EXPECT_EQ(make_directory(t / "A/"), 0);  // already there
  EXPECT_NE(make_directory(t / "B/C"), 0);  // parent missing
  touch(t / "F");
  EXPECT_NE(make_directory(t / "F"), 0);  // a plain file of that name
  EXPECT_FALSE(error_text(ENOENT).empty());
}

TEST(WildcardMatch, Patterns) {
  struct Case {
    const char* pattern;
    const char* name;
    bool ci;
    bool match;
  } cases[] = {
      {"*", "", false, true},       {"MCONST*", "MCONSTA", false, true}, {"MCONST*", "XMCONST", false, false},
      {"A?C", "ABC", false, true},  {"A?C", "AC", false, false},         {"*.DBF", "x.dbf", true, true},
      {"*.DBF", "x.dbf", false, false}, {"A*B*C", "AXXBYYC", false, true}, {"A*B*C", "AXXBYY", false, false},
  };
  for (const Case& c : cases) EXPECT_EQ(wildcard_match(c.pattern, c.name, c.ci), c.match) << c.pattern << " " << c.name;
}

TEST(AtomicFile, ReplacesOnlyOnCommit) {
  TempDir t;
  std::string target = t / "OUT.MEM";
  touch(target, "old");
  ::chmod(target.c_str(), 0640);
  {
    AtomicFile f;
    ASSERT_EQ(f.open(target), 0);
    ASSERT_EQ(f.write("new content"), 0);
    // Not committed: the old file stays, the temporary goes.
  }
  EXPECT_EQ(read_file(target).value_or(""), "old");
  EXPECT_EQ(list_directory(t.str()).size(), 1u);

  AtomicFile f;
  ASSERT_EQ(f.open(target), 0);
  ASSERT_EQ(f.write("new"), 0);
  ASSERT_EQ(f.commit(), 0);
  EXPECT_EQ(read_file(target).value_or(""), "new");
  EXPECT_EQ(list_directory(t.str()).size(), 1u);
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // permissions of the replaced file

  AtomicFile missing;
  EXPECT_NE(missing.open(t / "NOFOLDER/X"), 0);
}

TEST(CopyFile, CreatesTargetFolders) {
  TempDir t;
  touch(t / "Company.Dbf", "abc");
  EXPECT_EQ(copy_file(t / "Company.Dbf", t / "dest/sub/Company.Dbf"), 0);
  EXPECT_EQ(read_file(t / "dest/sub/Company.Dbf").value_or(""), "abc");
  EXPECT_NE(copy_file(t / "nothing", t / "dest/x"), 0);
}
