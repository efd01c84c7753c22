// The installation's secrets file: the maintenance key made once and kept,
// password hashes that verify, the file's privacy and its damage handling,
// and setting a password from the terminal.
#include "platform/os/secrets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"

namespace {

using namespace quim;

constexpr int kFast = 1000;  // iterations for tests: the count is stored with each hash

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

unsigned mode_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

std::string hex(std::string_view bytes) {
  std::string out;
  char b[3];
  for (unsigned char c : bytes) {
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out;
}

// Points the secrets file into a folder of its own (one level still to be
// made) for the life of the test.
struct SecretsFolder {
  test::TempDir dir{"quim_secrets"};
  std::string file = dir / "conf/SECRETS";
  SecretsFolder() { os::set_secrets_file(file); }
  ~SecretsFolder() { os::set_secrets_file(""); }
};

TEST(Secrets, MaintenanceKeyIsMadeOnceKeptAndPrivate) {
  SecretsFolder s;
  std::string error;
  auto key = os::maintenance_key(&error);
  ASSERT_TRUE(key) << error;
  EXPECT_EQ(key->size(), 32u);
  EXPECT_EQ(mode_of(s.file), 0600u);
  EXPECT_EQ(mode_of(s.dir / "conf"), 0700u);
  EXPECT_NE(slurp(s.file).find("MAINTKEY=" + hex(*key) + "\n"), std::string::npos);
  // Kept: asked again, and after a password was added beside it.
  EXPECT_EQ(os::maintenance_key(), key);
  ASSERT_TRUE(os::set_password("SYSCONST", "ABCD", &error, kFast)) << error;
  EXPECT_EQ(os::maintenance_key(), key);
  EXPECT_EQ(mode_of(s.file), 0600u);

  // Another installation has another key.
  SecretsFolder other;
  auto key2 = os::maintenance_key();
  ASSERT_TRUE(key2);
  EXPECT_NE(*key2, *key);
}

TEST(Secrets, PasswordsAreKeptAsSaltedHashesAndVerified) {
  SecretsFolder s;
  EXPECT_FALSE(os::password_configured("SYSCONST"));
  EXPECT_FALSE(os::verify_password("SYSCONST", ""));
  EXPECT_FALSE(os::verify_password("SYSCONST", "ABCD"));
  std::string error;
  ASSERT_TRUE(os::set_password("SYSCONST", "qzxw", &error, kFast)) << error;
  ASSERT_TRUE(os::set_password("OTHER", "qzxw", &error, kFast)) << error;
  EXPECT_TRUE(os::password_configured("SYSCONST"));
  EXPECT_TRUE(os::password_configured("sysconst"));
  EXPECT_FALSE(os::password_configured("NOSUCH"));

  struct Case {
    const char* typed;
    bool right;
  };
  for (const Case& c : {Case{"QZXW", true}, Case{" qzxw  ", true}, Case{"QZX", false}, Case{"QZXWQ", false},
                        Case{"", false}, Case{"ABCD", false}})
    EXPECT_EQ(os::verify_password("SYSCONST", c.typed), c.right) << c.typed;
  EXPECT_FALSE(os::verify_password("NOSUCH", "QZXW"));

  // Never in the clear, and the same password has a different salt and hash
  // under each name.
  const std::string text = slurp(s.file);
  EXPECT_EQ(text.find("QZXW"), std::string::npos);
  EXPECT_EQ(text.find("qzxw"), std::string::npos);
  auto value = [&](const std::string& key) {
    auto at = text.find(key + "=");
    return at == std::string::npos ? std::string() : text.substr(at + key.size() + 1, text.find('\n', at) - at - key.size() - 1);
  };
  const std::string a = value("PASSWORD.SYSCONST"), b = value("PASSWORD.OTHER");
  EXPECT_EQ(a.rfind("pbkdf2-sha256:1000:", 0), 0u) << a;
  EXPECT_NE(a.substr(19), b.substr(19));

  // A new password replaces the old one.
  ASSERT_TRUE(os::set_password("SYSCONST", "MNOP", &error, kFast));
  EXPECT_TRUE(os::verify_password("SYSCONST", "mnop"));
  EXPECT_FALSE(os::verify_password("SYSCONST", "QZXW"));
  EXPECT_TRUE(os::verify_password("OTHER", "QZXW"));
}

TEST(Secrets, UnacceptablePasswordsAndNamesAreRefused) {
  SecretsFolder s;
  struct Case {
    const char* name;
    std::string password;
  };
  for (const Case& c : {Case{"SYSCONST", ""}, Case{"SYSCONST", "   "}, Case{"SYSCONST", std::string(33, 'A')},
                        Case{"", "ABCD"}, Case{"A=B", "ABCD"}, Case{"../X", "ABCD"}, Case{"A\nMAINTKEY", "ABCD"}}) {
    std::string error;
    EXPECT_FALSE(os::set_password(c.name, c.password, &error, kFast)) << c.name;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_TRUE(os::set_password("SYSCONST", std::string(32, 'A'), nullptr, kFast));
}

TEST(Secrets, ADamagedFileIsReportedAndLeftAsItIs) {
  SecretsFolder s;
  ASSERT_EQ(::mkdir((s.dir / "conf").c_str(), 0700), 0);
  for (const char* damaged : {"MAINTKEY=12ab\n", "PASSWORD.SYSCONST=pbkdf2-sha256:x:00:11\n", "no equals sign\n"}) {
    { std::ofstream(s.file) << damaged; }
    std::string error;
    EXPECT_FALSE(os::maintenance_key(&error)) << damaged;
    EXPECT_NE(error.find("damaged (line 1)"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(os::set_password("SYSCONST", "ABCD", &error, kFast));
    EXPECT_NE(error.find("damaged"), std::string::npos);
    EXPECT_FALSE(os::verify_password("SYSCONST", "ABCD"));
    EXPECT_EQ(slurp(s.file), damaged);
  }
}

TEST(Secrets, NoSettingsFolderIsReported) {
  const char* home = std::getenv("HOME");
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved_home = home ? home : "", saved_xdg = xdg ? xdg : "";
  ::unsetenv("HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  std::string error;
  EXPECT_EQ(os::secrets_file(), "");
  EXPECT_FALSE(os::maintenance_key(&error));
  EXPECT_NE(error.find("no folder"), std::string::npos) << error;
  EXPECT_FALSE(os::password_configured("SYSCONST"));
  if (home) ::setenv("HOME", saved_home.c_str(), 1);
  if (xdg) ::setenv("XDG_CONFIG_HOME", saved_xdg.c_str(), 1);
}

TEST(Secrets, KeyedHashIsStandardHmacSha256) {
  // RFC 4231, test case 2.
  EXPECT_EQ(hex(os::hmac_sha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

// Runs set_password_interactively with `input` on its standard input.
bool set_from(const std::string& input, std::string& said) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  EXPECT_EQ(::write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(fds[1]);
  char* buf = nullptr;
  std::size_t len = 0;
  std::FILE* out = ::open_memstream(&buf, &len);
  const bool ok = os::set_password_interactively("SYSCONST", fds[0], out);
  std::fclose(out);
  said.assign(buf, len);
  std::free(buf);
  ::close(fds[0]);
  return ok;
}

TEST(Secrets, SettingAPasswordFromTheTerminal) {
  SecretsFolder s;
  std::string said;
  EXPECT_FALSE(set_from("WXYZ\nWXYQ\n", said));
  EXPECT_NE(said.find("differ"), std::string::npos);
  EXPECT_FALSE(os::password_configured("SYSCONST"));
  EXPECT_FALSE(set_from("WXYZ\n", said));
  EXPECT_FALSE(os::password_configured("SYSCONST"));
  EXPECT_FALSE(set_from("\n\n", said));
  EXPECT_FALSE(os::password_configured("SYSCONST"));

  ASSERT_TRUE(set_from("wxyz\r\nWXYZ\n", said)) << said;
  EXPECT_TRUE(os::verify_password("SYSCONST", "WXYZ"));
  EXPECT_EQ(said.find("WXYZ"), std::string::npos);  // never echoed back
  EXPECT_EQ(slurp(s.file).find("WXYZ"), std::string::npos);
}

}  // namespace
