#include "app/appid.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using app::APPLICATIONID;

TEST(CommandLine, SwitchesAndValues) {
  struct Case {
    const char* line;
    const char* codir;
    bool filter;
  };
  const Case cases[] = {
      {"\"C:\\QUIM\\QUIM.EXE\" /d comp1 /s all", "COMP1", false},
      {"\"C:\\QUIM\\QUIM.EXE\" /S", "", true},
      {"\"C:\\QUIM\\QUIM.EXE\" /DCOMP2/SHIDDEN", "COMP2", true},
      {"\"C:\\QUIM\\QUIM.EXE\" /s ALL", "", false},
      {"\"C:\\QUIM\\QUIM.EXE\"", "", true},
  };
  auto id = rt::make_ref<APPLICATIONID>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    id->GETCMDARG(app::argument_text(c.line));
    EXPECT_EQ(id->CODIR, c.codir);
    EXPECT_EQ(id->FILTERCOMPANY, c.filter);
  }
  // The process's own arguments, as main hands them over.
  app::set_command_arguments({"/D", "comp1"});
  auto from_args = rt::make_ref<APPLICATIONID>();
  EXPECT_EQ(from_args->CODIR, "COMP1");
  EXPECT_TRUE(from_args->FILTERCOMPANY);
  app::set_command_arguments({});
}

TEST(ApplicationIdentity, ProgramFolderAndPaths) {
  auto id = rt::make_ref<APPLICATIONID>();
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(id->EXECUTABLEDIR(), cwd);
  EXPECT_EQ(id->CAPPNAME, "Application");
  EXPECT_EQ(id->CRDDNAME, "DBFNTX");

  id->EXECUTABLEDIR("C:\\ORX\\ ");
  EXPECT_EQ(id->EXECUTABLEDIR(), "C:\\ORX");
  EXPECT_EQ(id->ADDEXECPATH("COMP1"), "C:\\ORX\\COMP1");
  EXPECT_EQ(id->ADDEXECPATH("D:\\DATA"), "D:\\DATA");
  EXPECT_EQ(id->ADDEXECPATH("\\DATA"), "\\DATA");
  EXPECT_EQ(id->ADDEXECPATH("/srv/data"), "/srv/data");
  EXPECT_EQ(id->ADDEXECPATH(""), "C:\\ORX\\");
  id->EXECUTABLEDIR("\\");
  EXPECT_EQ(id->EXECUTABLEDIR(), "\\");
  id->EXECUTABLEDIR(cwd);

  id->CAPPNAME = "O.R.X.";
  EXPECT_EQ(id->lock_name("C:\\ORX\\COMP1"), "O.R.X._C:_ORX_COMP1");
  EXPECT_EQ(id->get(rt::Symbol("EXECUTABLEDIR")).str(), cwd);
}

class FolderLockTest : public ::testing::Test {
 protected:
  void SetUp() override { app::set_lock_folder(locks_.path()); }
  void TearDown() override { app::set_lock_folder(""); }
  test::TempDir locks_{"i7locks"};
};

TEST_F(FolderLockTest, OneRunHoldsOneFolderAtATime) {
  util::BoxRecorder boxes;
  auto run = rt::make_ref<APPLICATIONID>();
  EXPECT_FALSE(run->ALREADYRUNNINGINDIRECTORY(true, "/data/COMP1"));
  EXPECT_EQ(run->held_lock(), "Application_/data/COMP1");
  // Taking the folder it holds again is no refusal and shows nothing.
  EXPECT_FALSE(run->ALREADYRUNNINGINDIRECTORY(true, "/data/COMP1"));
  EXPECT_TRUE(boxes.boxes().empty());

  // A second holder (another open of the lock file) is refused.
  auto other = rt::make_ref<APPLICATIONID>();
  other->CODIR = "/data/COMP1";
  EXPECT_TRUE(other->ALREADYRUNNINGINDIRECTORY(true, "/data/COMP1"));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Application");
  EXPECT_EQ(boxes.boxes()[0].text, "Already running in the company");
  EXPECT_EQ(other->held_lock(), "");

  // Moving to another folder releases the first.
  EXPECT_FALSE(run->ALREADYRUNNINGINDIRECTORY(false, "/data/COMP2"));
  EXPECT_FALSE(other->ALREADYRUNNINGINDIRECTORY(false, "/data/COMP1"));
}

TEST_F(FolderLockTest, AnotherProcessHoldingTheFolderRefusesIt) {
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const std::string lock = locks_.path() + "/" + app::lock_file_name("Application_/data/COMP1");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other copy: holds the lock until told to end.
    app::FolderLock held(lock);
    char c = held.held() ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    (void)!::read(done[0], &c, 1);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  {
    util::BoxRecorder boxes;
    auto run = rt::make_ref<APPLICATIONID>();
    // Started with /D for that very folder: still refused.
    run->CODIR = "/data/COMP1";
    EXPECT_TRUE(run->ALREADYRUNNINGINDIRECTORY(true, "/data/COMP1"));
    EXPECT_EQ(boxes.boxes().size(), 1u);
  }
  c = 'x';
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The lock went with the process.
  auto run = rt::make_ref<APPLICATIONID>();
  EXPECT_FALSE(run->ALREADYRUNNINGINDIRECTORY(true, "/data/COMP1"));
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST(LockFileName, PlainCharactersOnly) {
  EXPECT_EQ(app::lock_file_name("O.R.X._C:_ORX_COMP1"), "O.R.X._C__ORX_COMP1.lock");
  const std::string long_a(300, 'a');
  const std::string long_b = std::string(299, 'a') + "b";
  EXPECT_NE(app::lock_file_name(long_a), app::lock_file_name(long_b));
  EXPECT_LT(app::lock_file_name(long_a).size(), 200u);
}

}  // namespace
