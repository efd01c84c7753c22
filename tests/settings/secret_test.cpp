// Sealed secrets: round trip, the key file's rights, old clear text, and
// damaged keys and values reported without a crash.
#include "settings/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

using namespace quim;

struct KeyFileGuard {
  explicit KeyFileGuard(std::string path) { settings::set_secret_key_file(std::move(path)); }
  ~KeyFileGuard() { settings::set_secret_key_file({}); }
};

TEST(Secret, SealsAndOpensUnderAnOwnerOnlyKeyFile) {
  test::TempDir dir{"secret"};
  KeyFileGuard g(dir / "cfg/SECRET.KEY");
  std::string error;
  for (std::string clear : {std::string("s3cret!"), std::string("p\xe4ss; with=signs \"and\" blanks "),
                            std::string(300, 'x')}) {
    auto sealed = settings::seal_secret(clear, &error);
    ASSERT_TRUE(sealed) << error;
    EXPECT_TRUE(settings::is_sealed(*sealed));
    EXPECT_EQ(sealed->find(clear), std::string::npos);
    EXPECT_EQ(sealed->find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(settings::open_secret(*sealed, &error), clear) << error;
    // A fresh nonce each time: the same password never looks the same.
    EXPECT_NE(*settings::seal_secret(clear), *sealed);
  }
  struct stat st{};
  ASSERT_EQ(::stat((dir / "cfg/SECRET.KEY").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(settings::seal_secret(""), "");
  EXPECT_EQ(settings::open_secret(""), "");
}

TEST(Secret, ReadsOldClearTextAsItIs) {
  test::TempDir dir{"secret_old"};
  KeyFileGuard g(dir / "SECRET.KEY");
  EXPECT_FALSE(settings::is_sealed("plainpass"));
  EXPECT_EQ(settings::open_secret("plainpass"), "plainpass");
}

TEST(Secret, DamagedKeysAndValuesSayWhatIsWrong) {
  test::TempDir dir{"secret_bad"};
  KeyFileGuard g(dir / "SECRET.KEY");
  const std::string sealed = *settings::seal_secret("s3cret!");
  std::string error;

  // The value altered, cut short, or not base64.
  std::string flipped = sealed;
  flipped[flipped.size() - 3] = flipped[flipped.size() - 3] == 'A' ? 'B' : 'A';
  for (const std::string& bad : {flipped, sealed.substr(0, 20), std::string("sealed:v1:!!!!")}) {
    error.clear();
    EXPECT_FALSE(settings::open_secret(bad, &error)) << bad;
    EXPECT_NE(error, "");
    EXPECT_EQ(error.find("s3cret"), std::string::npos);
  }

  // Another key: the value cannot be opened, and the message names the key file.
  std::ofstream(dir / "SECRET.KEY", std::ios::trunc) << std::string(64, 'a') << "\n";
  error.clear();
  EXPECT_FALSE(settings::open_secret(sealed, &error));
  EXPECT_NE(error.find("SECRET.KEY"), std::string::npos) << error;

  // A damaged key file is reported, neither used nor replaced.
  std::ofstream(dir / "SECRET.KEY", std::ios::trunc) << "not a key\n";
  error.clear();
  EXPECT_FALSE(settings::seal_secret("x", &error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_FALSE(settings::open_secret(sealed, &error));
  std::ifstream in(dir / "SECRET.KEY");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "not a key");

  // No key file at all: a sealed value cannot be opened, and none is made.
  std::remove((dir / "SECRET.KEY").c_str());
  error.clear();
  EXPECT_FALSE(settings::open_secret(sealed, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
