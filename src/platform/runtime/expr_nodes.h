// The node types of a compiled expression (used by the parser and the nodes'
// own evaluation; nothing outside the compiler includes this).
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/expr_internal.h"

namespace quim::rt::expr {

// A field position remembered per record source and layout, so a field name
// is looked up by name only when the source or its layout changes.
struct FieldCache {
  mutable RecordSource* src = nullptr;
  mutable std::uint64_t version = 0;
  mutable int cached = 0;
  int pos(RecordSource* r, Symbol name) const;
};

struct ConstNode final : ExprNode {
  explicit ConstNode(Usual v) : value(std::move(v)) {}
  Usual eval(Frame*) const override { return value; }
  Usual value;
};

// A parameter of an enclosing block: `depth` frames out, element `index`.
struct ParamRef final : ExprNode {
  ParamRef(int d, std::size_t i) : depth(d), index(i) {}
  Usual eval(Frame* f) const override;
  bool is_lvalue() const override { return true; }
  void assign(Frame* f, const Usual& v) const override;
  int depth;
  std::size_t index;
};

// A bare name: a field of the current record, else a memory variable.
struct NameRef final : ExprNode {
  explicit NameRef(Symbol n) : name(n) {}
  Usual eval(Frame* f) const override;
  Usual peek(Frame* f) const override;
  bool is_lvalue() const override { return true; }
  void assign(Frame* f, const Usual& v) const override;
  Symbol name;
  FieldCache cache;
};

// M->NAME, MEMVAR->NAME.
struct MemvarRef final : ExprNode {
  explicit MemvarRef(Symbol n) : name(n) {}
  Usual eval(Frame* f) const override;
  Usual peek(Frame* f) const override;
  bool is_lvalue() const override { return true; }
  void assign(Frame* f, const Usual& v) const override;
  Symbol name;
};

// FIELD->NAME / _FIELD->NAME (empty alias: the current record) and ALIAS->NAME.
struct FieldRef final : ExprNode {
  FieldRef(Symbol a, Symbol n) : alias(a), name(n) {}
  Usual eval(Frame* f) const override;
  bool is_lvalue() const override { return true; }
  void assign(Frame* f, const Usual& v) const override;
  RecordSource* source() const;
  Symbol alias, name;
  FieldCache cache;
};

// ALIAS->(expr): expr with that alias's record current.
struct AliasExpr final : ExprNode {
  AliasExpr(Symbol a, NodePtr b) : alias(a), body(std::move(b)) {}
  Usual eval(Frame* f) const override;
  Symbol alias;
  NodePtr body;
};

struct BinaryNode final : ExprNode {
  BinaryNode(Op o, NodePtr l, NodePtr r) : op(o), left(std::move(l)), right(std::move(r)) {}
  Usual eval(Frame* f) const override;
  Op op;
  NodePtr left, right;
};

struct NegateNode final : ExprNode {
  explicit NegateNode(NodePtr o) : operand(std::move(o)) {}
  Usual eval(Frame* f) const override;
  NodePtr operand;
};

struct PlusNode final : ExprNode {
  explicit PlusNode(NodePtr o) : operand(std::move(o)) {}
  Usual eval(Frame* f) const override;
  NodePtr operand;
};

struct NotNode final : ExprNode {
  explicit NotNode(NodePtr o) : operand(std::move(o)) {}
  Usual eval(Frame* f) const override;
  NodePtr operand;
};

struct AndOrNode final : ExprNode {
  AndOrNode(bool a, NodePtr l, NodePtr r) : is_and(a), left(std::move(l)), right(std::move(r)) {}
  Usual eval(Frame* f) const override;
  bool is_and;
  NodePtr left, right;
};

struct AssignNode final : ExprNode {
  AssignNode(NodePtr t, NodePtr v) : target(std::move(t)), value(std::move(v)) {}
  Usual eval(Frame* f) const override;
  NodePtr target, value;
};

struct ListNode final : ExprNode {
  Usual eval(Frame* f) const override;
  std::vector<NodePtr> items;
};

struct IIfNode final : ExprNode {
  Usual eval(Frame* f) const override;
  NodePtr cond, then_, else_;  // a branch left empty gives nil
};

// A registered function; an empty argument (f(a,,b)) is a null node.
struct CallNode final : ExprNode {
  Usual eval(Frame* f) const override;
  const FunctionInfo* fn = nullptr;
  std::vector<NodePtr> args;
  std::vector<bool> by_ref;
  bool any_ref = false;
};

// obj:NAME, obj:NAME(args), obj:NAME := v.
struct SendNode final : ExprNode {
  Usual eval(Frame* f) const override;
  bool is_lvalue() const override { return !is_call; }
  void assign(Frame* f, const Usual& v) const override;
  NodePtr object;
  Symbol name;
  bool is_call = false;
  std::vector<NodePtr> args;
  std::vector<bool> by_ref;
  bool any_ref = false;
};

struct IndexNode final : ExprNode {
  IndexNode(NodePtr a, NodePtr i) : array(std::move(a)), index(std::move(i)) {}
  Usual eval(Frame* f) const override;
  bool is_lvalue() const override { return true; }
  void assign(Frame* f, const Usual& v) const override;
  NodePtr array, index;
};

struct ArrayNode final : ExprNode {
  Usual eval(Frame* f) const override;
  std::vector<NodePtr> items;  // null: an empty element
};

// A code-block literal; each evaluation makes a block bound to the frame it
// was made in.
struct BlockNode final : ExprNode {
  struct Body {
    std::size_t nparams = 0;
    NodePtr list;
    std::string text;
    Trust trust = Trust::User;  // a print format's block runs under FormatTrustScope
  };
  Usual eval(Frame* f) const override;
  std::shared_ptr<const Body> body;
};

// &name or &(expr): the text compiled (once per distinct text) and evaluated.
struct MacroNode final : ExprNode {
  MacroNode(NodePtr t, Trust tr) : text(std::move(t)), trust(tr) {}
  Usual eval(Frame* f) const override;
  NodePtr text;
  Trust trust;
  mutable std::string last_text;
  mutable std::shared_ptr<const ExprNode> compiled;
};

}  // namespace quim::rt::expr
