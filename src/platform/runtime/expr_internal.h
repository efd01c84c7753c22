// Inside the expression compiler: the tree that compiled text becomes, the
// frames that block parameters live in, and the xBase operators the tree
// evaluates with. Only the compiler's own files include this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/record.h"
#include "platform/runtime/usual.h"

namespace quim::rt {

// The parameters of one activation of a compiled block. Blocks literal
// inside a block keep the frame they were made in alive.
struct Frame final : RcBase {
  std::vector<Usual> vals;
  Ref<Frame> parent;
};

struct ExprNode {
  virtual ~ExprNode() = default;
  virtual Usual eval(Frame* f) const = 0;
  // Assignable nodes (names, fields, memory variables, elements, accesses).
  virtual bool is_lvalue() const { return false; }
  virtual void assign(Frame* f, const Usual& v) const;
  // The value passed for @name: like eval, but a name nobody has yet is nil.
  virtual Usual peek(Frame* f) const { return eval(f); }
  // Levels of nodes below and including this one (bounded by the parser, so
  // evaluating and destroying a tree cannot exhaust the stack).
  int height = 1;
};

using NodePtr = std::unique_ptr<ExprNode>;

namespace expr {

// A compile failure: the general code (EG_SYNTAX, EG_NOFUNC, EG_ARG for a
// wrong argument count) and what is wrong.
struct CompileError {
  int gencode;
  std::string description;
};

// Parses text into a tree; throws CompileError.
std::shared_ptr<const ExprNode> parse(std::string_view text, Trust trust);

// Operators (all raise the argument error on mismatched types).
enum class Op : std::uint8_t { Add, Sub, Mul, Div, Mod, Eq, ExactEq, Ne, Lt, Le, Gt, Ge, In };
Usual binary(Op op, const Usual& a, const Usual& b);
Usual negate(const Usual& a);
const char* op_text(Op op);
[[noreturn]] void op_error(const char* op, const Usual& a, const Usual* b = nullptr);

// Limits that keep hostile or runaway text from exhausting the stack.
inline constexpr int kMaxNesting = 200;    // parenthesis / call depth in one text
inline constexpr int kMaxHeight = 256;     // levels of one compiled tree
inline constexpr int kMaxEvalDepth = 256;  // nested block and macro evaluations

// Counts nested evaluations; raises EG_COMPLEXITY beyond kMaxEvalDepth or
// when too little of the thread's stack is left for another tree.
class DepthGuard {
 public:
  DepthGuard();
  ~DepthGuard();
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

// The functions that belong to the evaluator itself (EVAL, FIELDGET, TYPE ...).
void ensure_evaluator_functions();

}  // namespace expr
}  // namespace quim::rt
