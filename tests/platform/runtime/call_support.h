// Calls a registered function by name, as stored text would, checking that
// the call's argument count is one the registry accepts.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/runtime/functions.h"

namespace quim::rt::testing {

inline Usual call(const char* name, std::vector<Usual> args) {
  const FunctionInfo* f = find_function(Symbol(name));
  if (!f) throw std::runtime_error(std::string("not registered: ") + name);
  EXPECT_GE(static_cast<int>(args.size()), f->min_args) << name;
  if (f->max_args >= 0) {
    EXPECT_LE(static_cast<int>(args.size()), f->max_args) << name;
  }
  return f->fn(std::span<Usual>(args));
}

}  // namespace quim::rt::testing
