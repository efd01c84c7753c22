#include "platform/runtime/codeblock.h"

namespace quim::rt {

namespace {
class NativeBlock final : public CodeBlock {
 public:
  NativeBlock(NativeFn fn, std::string text) : fn_(std::move(fn)), text_(std::move(text)) {}
  Usual eval(std::span<const Usual> args) override { return fn_(args); }
  std::string text() const override { return text_; }

 private:
  NativeFn fn_;
  std::string text_;
};
}  // namespace

Ref<CodeBlock> make_block(NativeFn fn, std::string text) {
  return make_ref<NativeBlock>(std::move(fn), std::move(text));
}

}  // namespace quim::rt
