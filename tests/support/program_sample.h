// The sample company written as the quim-sample program writes it: with the
// program's own global constants. For tests that link the start-up layer.
//
//   const sample::Summary s = test::write_program_sample(prog_.path());
#pragma once

#include <string>

#include "app/globalconst.h"
#include "data/accounting/registry.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "support/temp_dir.h"

namespace quim::test {

inline sample::Summary write_program_sample(const std::string& folder, sample::Options options = {}) {
  options.global_constants = app::globals_for_folder;
  return sample::write_sample(folder, options);
}

// The sample company written into a temporary program folder and made the
// folder tables open in, with the accounting tables registered; `written`
// says whether the writing went through.
//
//   test::SampleCompanyFolder company("ledger_sample");
//   ASSERT_TRUE(company.written.ok) << company.written.error;
struct SampleCompanyFolder {
  explicit SampleCompanyFolder(const std::string& name) : prog(name) {
    data::accounting::register_accounting_tables();
  }

  TempDir prog;
  const sample::Summary written = write_program_sample(prog.path());
  const std::string folder = prog.path() + "/" + sample::kSampleAlias + "/";
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, folder};
};

}  // namespace quim::test
