// The sample company written as the quim-sample program writes it: with the
// program's own global constants. For tests that link the start-up layer.
//
//   const sample::Summary s = test::write_program_sample(prog_.path());
#pragma once

#include <string>

#include "app/globalconst.h"
#include "sample/sample.h"

namespace quim::test {

inline sample::Summary write_program_sample(const std::string& folder, sample::Options options = {}) {
  options.global_constants = app::globals_for_folder;
  return sample::write_sample(folder, options);
}

}  // namespace quim::test
