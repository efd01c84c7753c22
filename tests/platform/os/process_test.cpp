#include "platform/os/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using namespace quim::os;

namespace {

std::string wait_for_file(const fs::path& p) {
  for (int i = 0; i < 200; ++i) {
    if (fs::exists(p)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      std::ifstream in(p);
      std::stringstream s;
      s << in.rdbuf();
      return s.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "<timeout>";
}

}  // namespace

TEST(StartProgram, PassesArgumentsWithoutAShell) {
  fs::path dir = fs::temp_directory_path() / ("quim_proc_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path script = dir / "args.sh";
  fs::path out = dir / "out.txt";
  {
    std::ofstream s(script);
    s << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << (dir / "tmp.txt").string() << "\"\nmv \""
      << (dir / "tmp.txt").string() << "\" \"" << out.string() << "\"\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  // Shell metacharacters reach the program as plain text.
  EXPECT_EQ(start_program({script.string(), "a b;c", "$(touch x)", "NIL"}), 0);
  EXPECT_EQ(wait_for_file(out), "a b;c\n$(touch x)\nNIL\n");
  EXPECT_FALSE(fs::exists(dir / "x"));
  fs::remove_all(dir);
}

TEST(StartProgram, MissingProgramIsReported) {
  EXPECT_EQ(start_program({"/nonexistent/program"}), ENOENT);
  EXPECT_EQ(start_program({"no-such-program-quim"}), ENOENT);
  EXPECT_NE(start_program({}), 0);
  EXPECT_EQ(start_result_code(0), 33);
  EXPECT_EQ(start_result_code(ENOENT), 2);
}
