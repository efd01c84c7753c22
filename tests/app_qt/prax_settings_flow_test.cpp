// The accounting edition opened on the sample company works by the
// company's stored system settings: the posting method and round-off
// account the sample keeps, not the program's defaults, and opening the
// company writes nothing to its parameter table.
#include <fstream>
#include <iterator>

#include "app_qt/maintenance_flow_support.h"
#include "settings/sysconst.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

std::string bytes_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(Program, TheAccountingEditionWorksByTheCompanysStoredSettings) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const fs::path params = fs::path(prog_.path()) / quim::sample::kSampleAlias / "VXPARAM.DBF";
  const std::string before = bytes_of(params);
  ASSERT_FALSE(before.empty());
  QuickLogins quick;
  std::string method, round_off;
  first_log_in(script_);
  script_.then(
      "the accounting menu", [] { return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "OLDDISTINVPOSTING"); },
      [&] {
        method = quim::settings::sysconst().WPOSTMETHOD;
        round_off = quim::settings::sysconst().ROUND_AC;
        shell()->close();
      });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(method, "D");
  EXPECT_EQ(round_off, "ROUNDOF");
  EXPECT_EQ(bytes_of(params), before);
}

}  // namespace
