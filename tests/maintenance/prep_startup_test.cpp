// The company's start-up preparation: the version comparison, the series
// lists, the batch-number width, the lock period and a sample company made
// current.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

#include "maintenance/startup/preparation.h"
#include "sample/sample.h"
#include "data/settings_store.h"
#include "settings/globalvalues.h"
#include "support/program_sample.h"

#include "maintenance/prep_support.h"

namespace {

using namespace quim;
using namespace quim::maintenance::startup;
using rt::Usual;

class Preparation : public test::PreparedShell {};

TEST_F(Preparation, TheSampleCompanyIsPrepared) {
  const sample::Summary s = test::write_program_sample(company_.path());
  ASSERT_TRUE(s.ok) << s.error;
  use_folder(company_.path() + "/" + sample::kSampleAlias + "/");
  try {
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_TRUE(shell_->CHECKVXDATASECURITY());
    std::cerr << "prep " << std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() << "\n";
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  for (const auto& b : boxes_.boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
  EXPECT_EQ(settings::global_text("TRANSERIES"), "1C\\1S\\1A\\1O\\1P\\1I\\");
}

}  // namespace

namespace {
using namespace quim;
class NewCompany : public test::PreparedShell {};
TEST_F(NewCompany, Debug) {
  data::SAVEVXCONST(false);
  try {
    EXPECT_TRUE(shell_->CHECKVXDATASECURITY());
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  for (const auto& b : boxes_.boxes()) ADD_FAILURE() << b.caption << ": " << b.text;
}
}  // namespace
