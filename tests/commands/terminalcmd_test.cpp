// The switches carried out on the terminal before any window opens.
#include "commands/terminalcmd.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/os/secrets.h"
#include "platform/runtime/date.h"
#include "support/temp_dir.h"
#include "util/tablestate.h"

namespace {

using namespace quim;

struct Captured {
  std::FILE* f = std::tmpfile();
  ~Captured() { std::fclose(f); }
  std::string text() {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[256];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) s.append(buf, n);
    return s;
  }
};

struct Secrets {
  test::TempDir dir{"quim_termcmd"};
  Secrets() { os::set_secrets_file(dir / "SECRETS"); }
  ~Secrets() { os::set_secrets_file(""); }
};

TEST(TerminalCommand, DayCodeIsTheKeyedCodeOfToday) {
  Secrets s;
  Captured out, err;
  ASSERT_EQ(app::run_terminal_command({"/daycode"}, 0, out.f, err.f), 0) << err.text();
  const auto key = os::maintenance_key();
  ASSERT_TRUE(key);
  EXPECT_EQ(out.text(), util::date_lock_code(*key, rt::Date::today()) + "\n");
}

TEST(TerminalCommand, OtherArgumentsAreLeftToTheProgram) {
  Captured out, err;
  EXPECT_FALSE(app::run_terminal_command({"/D", "COMP1"}, 0, out.f, err.f));
  EXPECT_FALSE(app::run_terminal_command({}, 0, out.f, err.f));
  EXPECT_EQ(out.text() + err.text(), "");
}

TEST(TerminalCommand, SetPasswordWithEntriesThatDifferStoresNothing) {
  Secrets s;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string typed = "ABCD\nABCE\n";
  ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ::close(fds[1]);
  Captured out, err;
  EXPECT_EQ(app::run_terminal_command({"/SETPWD"}, fds[0], out.f, err.f), 1);
  ::close(fds[0]);
  EXPECT_FALSE(os::password_configured("SYSCONST"));
  EXPECT_EQ(err.text().find("ABC"), std::string::npos);
}

}  // namespace

namespace {

TEST(TerminalCommand, SetPasswordTakesTheNameOfTheAccountingConstantsAndMaintenancePasswords) {
  Secrets s;
  for (const char* name : {"PRAXCONST", "praxconst2", "Maintain"}) {
    SCOPED_TRACE(name);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string typed = "ACCT\nACCT\n";
    ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    ::close(fds[1]);
    Captured out, err;
    EXPECT_EQ(app::run_terminal_command({"/SETPWD", name}, fds[0], out.f, err.f), 0) << err.text();
    ::close(fds[0]);
  }
  EXPECT_TRUE(os::verify_password("PRAXCONST", "ACCT"));
  EXPECT_TRUE(os::verify_password("PRAXCONST2", "ACCT"));
  EXPECT_TRUE(os::verify_password("MAINTAIN", "ACCT"));
  EXPECT_FALSE(os::password_configured("SYSCONST"));
  Captured out, err;
  EXPECT_EQ(app::run_terminal_command({"/SETPWD", "ROOT"}, 0, out.f, err.f), 1);
  EXPECT_NE(err.text().find("ROOT names no password"), std::string::npos);
}

}  // namespace

namespace {

// The restore password is set the same way; the prompt compares it trimmed
// and in any case, and an empty entry never matches.
TEST(TerminalCommand, SetPasswordTakesTheRestorePassword) {
  Secrets s;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string typed = " Keeper \n Keeper \n";
  ASSERT_EQ(::write(fds[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  ::close(fds[1]);
  Captured out, err;
  EXPECT_EQ(app::run_terminal_command({"/SETPWD", "restore"}, fds[0], out.f, err.f), 0) << err.text();
  ::close(fds[0]);
  EXPECT_TRUE(os::verify_password("RESTORE", "keeper"));
  EXPECT_TRUE(os::verify_password("RESTORE", "  KEEPER"));
  EXPECT_FALSE(os::verify_password("RESTORE", ""));
  EXPECT_FALSE(os::verify_password("RESTORE", "keepers"));
  EXPECT_EQ(out.text().find("eeper"), std::string::npos);
  EXPECT_EQ(err.text().find("eeper"), std::string::npos);
}

}  // namespace
