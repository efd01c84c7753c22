// The nodes of a compiled expression and how each evaluates.
#include "platform/runtime/expr_nodes.h"

#include <optional>
#include <pthread.h>

#include "platform/runtime/memvar.h"
#include "platform/runtime/object.h"

namespace quim::rt {

void ExprNode::assign(Frame*, const Usual&) const {
  ErrorInfo e;
  e.GENCODE = EG_SYNTAX;
  e.DESCRIPTION = "Not assignable";
  e.OPERATION = ":=";
  raise_fatal(std::move(e));
}

namespace expr {

namespace {

thread_local int g_depth = 0;

[[noreturn]] void no_variable(Symbol name) {
  ErrorInfo e;
  e.GENCODE = EG_NOVAR;
  e.DESCRIPTION = "Variable does not exist";
  e.OPERATION = name.name();
  e.FUNCSYM = name;
  raise_fatal(std::move(e));
}

[[noreturn]] void no_alias(Symbol alias) {
  ErrorInfo e;
  e.GENCODE = EG_NOALIAS;
  e.DESCRIPTION = "Alias does not exist";
  e.OPERATION = alias.name();
  raise_fatal(std::move(e));
}

[[noreturn]] void no_field(Symbol alias, Symbol name) {
  ErrorInfo e;
  e.GENCODE = EG_NOVAR;
  e.DESCRIPTION = "Field does not exist";
  e.OPERATION = (alias.empty() ? std::string("FIELD") : alias.name()) + "->" + name.name();
  e.FUNCSYM = name;
  raise_fatal(std::move(e));
}

[[noreturn]] void not_an_object(Symbol name, const Usual& v) {
  ErrorInfo e;
  e.GENCODE = EG_NOMETHOD;
  e.DESCRIPTION = "No exported method";
  e.OPERATION = name.name();
  e.ARG = v;
  e.ARGTYPE = v.type();
  raise_fatal(std::move(e));
}

Frame* frame_at(Frame* f, int depth) {
  while (depth-- > 0 && f) f = f->parent.get();
  return f;
}

}  // namespace

// The lowest usable stack address of this thread (0 when unknown).
std::uintptr_t stack_floor() {
  thread_local std::uintptr_t floor = [] {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return std::uintptr_t(0);
    void* addr = nullptr;
    std::size_t size = 0;
    std::uintptr_t f = 0;
    if (pthread_attr_getstack(&attr, &addr, &size) == 0) f = reinterpret_cast<std::uintptr_t>(addr);
    pthread_attr_destroy(&attr);
    return f;
  }();
  return floor;
}

DepthGuard::DepthGuard() {
  // A whole tree of the tallest kind must still fit below this point.
  constexpr std::uintptr_t kReserve = 1024 * 1024;
  std::uintptr_t sp = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  std::uintptr_t floor = stack_floor();
  bool low = floor != 0 && sp > floor && sp - floor < kReserve;
  if (g_depth >= kMaxEvalDepth || low) {
    ErrorInfo e;
    e.GENCODE = EG_COMPLEXITY;
    e.DESCRIPTION = "Evaluation nested too deeply";
    raise_fatal(std::move(e));
  }
  ++g_depth;
}
DepthGuard::~DepthGuard() { --g_depth; }

// ---- variables and fields ------------------------------------------------

int FieldCache::pos(RecordSource* r, Symbol name) const {
  std::uint64_t v = r->layout_version();
  if (r != src || v != version) {
    src = r;
    version = v;
    cached = r->field_pos(name);
  }
  return cached;
}

Usual ParamRef::eval(Frame* f) const {
  Frame* fr = frame_at(f, depth);
  return fr && index < fr->vals.size() ? fr->vals[index] : Usual();
}
void ParamRef::assign(Frame* f, const Usual& v) const {
  Frame* fr = frame_at(f, depth);
  if (fr && index < fr->vals.size()) fr->vals[index] = v;
}

Usual NameRef::eval(Frame*) const {
  if (RecordSource* r = current_record()) {
    if (int p = cache.pos(r, name)) return r->field_get(p);
  }
  if (auto v = memvar::find(name)) return std::move(*v);
  no_variable(name);
}
Usual NameRef::peek(Frame*) const {
  if (RecordSource* r = current_record()) {
    if (int p = cache.pos(r, name)) return r->field_get(p);
  }
  if (auto v = memvar::find(name)) return std::move(*v);
  return Usual();
}
void NameRef::assign(Frame*, const Usual& v) const {
  if (RecordSource* r = current_record()) {
    if (int p = cache.pos(r, name)) {
      r->field_put(p, v);
      return;
    }
  }
  memvar::set(name, v);
}

Usual MemvarRef::eval(Frame*) const {
  if (auto v = memvar::find(name)) return std::move(*v);
  no_variable(name);
}
Usual MemvarRef::peek(Frame*) const {
  if (auto v = memvar::find(name)) return std::move(*v);
  return Usual();
}
void MemvarRef::assign(Frame*, const Usual& v) const { memvar::set(name, v); }

RecordSource* FieldRef::source() const {
  if (alias.empty()) {
    if (RecordSource* r = current_record()) return r;
    no_field(alias, name);
  }
  if (RecordSource* r = find_alias(alias)) return r;
  no_alias(alias);
}
Usual FieldRef::eval(Frame*) const {
  RecordSource* r = source();
  int p = cache.pos(r, name);
  if (!p) no_field(alias, name);
  return r->field_get(p);
}
void FieldRef::assign(Frame*, const Usual& v) const {
  RecordSource* r = source();
  int p = cache.pos(r, name);
  if (!p) no_field(alias, name);
  r->field_put(p, v);
}

Usual AliasExpr::eval(Frame* f) const {
  RecordSource* r = find_alias(alias);
  if (!r) no_alias(alias);
  RecordScope scope(r);
  return body->eval(f);
}

// ---- operators -----------------------------------------------------------

Usual BinaryNode::eval(Frame* f) const {
  Usual a = left->eval(f);
  Usual b = right->eval(f);
  return binary(op, a, b);
}

Usual NegateNode::eval(Frame* f) const { return negate(operand->eval(f)); }

Usual PlusNode::eval(Frame* f) const {
  Usual a = operand->eval(f);
  if (!a.is_number()) op_error("+", a);
  return a;
}

Usual NotNode::eval(Frame* f) const {
  Usual a = operand->eval(f);
  if (!a.is_logic()) op_error(".NOT.", a);
  return Usual(!a.as_logic());
}

Usual AndOrNode::eval(Frame* f) const {
  const char* name = is_and ? ".AND." : ".OR.";
  Usual a = left->eval(f);
  if (!a.is_logic()) op_error(name, a);
  if (a.as_logic() != is_and) return a;  // decided by the left side
  Usual b = right->eval(f);
  if (!b.is_logic()) op_error(name, a, &b);
  return b;
}

Usual AssignNode::eval(Frame* f) const {
  Usual v = value->eval(f);
  target->assign(f, v);
  return v;
}

Usual ListNode::eval(Frame* f) const {
  Usual v;
  for (const auto& n : items) v = n->eval(f);
  return v;
}

Usual IIfNode::eval(Frame* f) const {
  Usual c = cond->eval(f);
  if (!c.is_logic()) op_error("IIF", c);
  const NodePtr& n = c.as_logic() ? then_ : else_;
  return n ? n->eval(f) : Usual();
}

// ---- calls ---------------------------------------------------------------

namespace {

// Arguments on the stack for the usual small calls.
struct ArgBuffer {
  explicit ArgBuffer(std::size_t n) : n_(n) {
    if (n > kInline) heap_.resize(n);
  }
  std::span<Usual> span() { return n_ > kInline ? std::span<Usual>(heap_) : std::span<Usual>(inline_, n_); }

 private:
  static constexpr std::size_t kInline = 8;
  std::size_t n_;
  Usual inline_[kInline];
  std::vector<Usual> heap_;
};

void fill_args(const std::vector<NodePtr>& nodes, const std::vector<bool>& by_ref, std::span<Usual> out,
               Frame* f) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!nodes[i]) continue;
    out[i] = by_ref[i] ? nodes[i]->peek(f) : nodes[i]->eval(f);
  }
}

void copy_back(const std::vector<NodePtr>& nodes, const std::vector<bool>& by_ref, std::span<Usual> args,
               Frame* f) {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (by_ref[i] && nodes[i]) nodes[i]->assign(f, args[i]);
}

}  // namespace

Usual CallNode::eval(Frame* f) const {
  ArgBuffer buf(args.size());
  std::span<Usual> a = buf.span();
  fill_args(args, by_ref, a, f);
  Usual r = fn->fn(a);
  if (any_ref) copy_back(args, by_ref, a, f);
  return r;
}

Usual SendNode::eval(Frame* f) const {
  Usual o = object->eval(f);
  if (!o.is_object()) not_an_object(name, o);
  Ref<Object> obj = o.as_object();
  if (!is_call) return obj->get(name);
  ArgBuffer buf(args.size());
  std::span<Usual> a = buf.span();
  fill_args(args, by_ref, a, f);
  Usual r = obj->send(name, std::span<const Usual>(a.data(), a.size()));
  if (any_ref) copy_back(args, by_ref, a, f);
  return r;
}
void SendNode::assign(Frame* f, const Usual& v) const {
  Usual o = object->eval(f);
  if (!o.is_object()) not_an_object(name, o);
  o.as_object()->set(name, v);
}

namespace {
Usual& element(const Usual& a, const Usual& i) {
  if (!a.is_array()) op_error("array access", a);
  if (!i.is_number()) op_error("array access", i);
  std::int64_t n = i.as_long();
  Array arr = a.as_array();
  if (n < 1) bound_error("array access", i);
  return arr[static_cast<std::size_t>(n)];
}
}  // namespace

Usual IndexNode::eval(Frame* f) const {
  Usual a = array->eval(f);
  Usual i = index->eval(f);
  return element(a, i);
}
void IndexNode::assign(Frame* f, const Usual& v) const {
  Usual a = array->eval(f);
  Usual i = index->eval(f);
  element(a, i) = v;
}

Usual ArrayNode::eval(Frame* f) const {
  Array a(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i]) a.at0(i) = items[i]->eval(f);
  return Usual(std::move(a));
}

// ---- blocks and macros ---------------------------------------------------

namespace {

class CompiledBlock final : public CodeBlock {
 public:
  CompiledBlock(std::shared_ptr<const BlockNode::Body> body, Ref<Frame> outer)
      : body_(std::move(body)), outer_(std::move(outer)) {}

  Usual eval(std::span<const Usual> args) override {
    DepthGuard depth;
    std::optional<FormatTrustScope> format;
    if (body_->trust == Trust::Format) format.emplace();
    if (body_->nparams == 0) return body_->list->eval(outer_.get());
    Ref<Frame> fr = make_ref<Frame>();
    fr->vals.resize(body_->nparams);
    for (std::size_t i = 0; i < body_->nparams && i < args.size(); ++i) fr->vals[i] = args[i];
    fr->parent = outer_;
    return body_->list->eval(fr.get());
  }
  std::string text() const override { return body_->text; }

 private:
  std::shared_ptr<const BlockNode::Body> body_;
  Ref<Frame> outer_;
};

}  // namespace

Usual BlockNode::eval(Frame* f) const {
  return Usual(Ref<CodeBlock>(make_ref<CompiledBlock>(body, Ref<Frame>(f))));
}

Usual MacroNode::eval(Frame* f) const {
  Usual t = text->eval(f);
  if (!t.is_string()) op_error("&", t);
  std::string_view s = t.as_string();
  if (!compiled || s != last_text) {
    std::shared_ptr<const ExprNode> n;
    try {
      n = parse(s, trust);
    } catch (const CompileError& ce) {
      ErrorInfo e;
      e.GENCODE = ce.gencode;
      e.DESCRIPTION = ce.description;
      e.OPERATION = std::string(s);
      raise_fatal(std::move(e));
    }
    last_text = std::string(s);
    compiled = std::move(n);
  }
  std::shared_ptr<const ExprNode> keep = compiled;  // a nested eval may recompile
  DepthGuard depth;
  return keep->eval(nullptr);
}

}  // namespace expr
}  // namespace quim::rt
