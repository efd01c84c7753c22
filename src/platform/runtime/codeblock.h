// Code blocks: values that can be evaluated with arguments. The expression
// compiler makes them from text; C++ code makes them from a callable.
// A block may be evaluated with more or fewer arguments than it declares;
// missing ones are nil.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "platform/runtime/usual.h"

namespace quim::rt {

class CodeBlock : public RcBase {
 public:
  ~CodeBlock() override = default;
  virtual Usual eval(std::span<const Usual> args) = 0;
  // The source text the block was compiled from, when it has one.
  virtual std::string text() const { return {}; }
};

using NativeFn = std::function<Usual(std::span<const Usual> args)>;
Ref<CodeBlock> make_block(NativeFn fn, std::string text = {});

}  // namespace quim::rt
