#include "platform/runtime/object.h"

#include <algorithm>

#include "platform/runtime/error.h"

namespace quim::rt {

namespace {
std::unordered_map<Symbol, const ClassInfo*>& registry() {
  static std::unordered_map<Symbol, const ClassInfo*> r;
  return r;
}
}  // namespace

ClassInfo::ClassInfo(std::string_view name, const ClassInfo* super) : name_(name), super_(super) {}

ClassInfo&& ClassInfo::factory(Factory f) && {
  factory_ = std::move(f);
  return std::move(*this);
}
ClassInfo&& ClassInfo::method(std::string_view name, Method m) && {
  methods_[Symbol(name)] = std::move(m);
  return std::move(*this);
}
void ClassInfo::add_method(std::string_view name, Method m) const { methods_.try_emplace(Symbol(name), std::move(m)); }
ClassInfo&& ClassInfo::access(std::string_view name, Access a) && {
  accesses_[Symbol(name)] = std::move(a);
  return std::move(*this);
}
ClassInfo&& ClassInfo::assign(std::string_view name, Assign a) && {
  assigns_[Symbol(name)] = std::move(a);
  return std::move(*this);
}
ClassInfo&& ClassInfo::ivar(std::string_view name, Access get, Assign set) && {
  Symbol s(name);
  accesses_[s] = std::move(get);
  assigns_[s] = std::move(set);
  ivars_.push_back(s);
  return std::move(*this);
}

const Method* ClassInfo::find_method(Symbol s) const {
  for (const ClassInfo* c = this; c; c = c->super_) {
    auto it = c->methods_.find(s);
    if (it != c->methods_.end()) return &it->second;
  }
  return nullptr;
}
const Access* ClassInfo::find_access(Symbol s) const {
  for (const ClassInfo* c = this; c; c = c->super_) {
    auto it = c->accesses_.find(s);
    if (it != c->accesses_.end()) return &it->second;
  }
  return nullptr;
}
const Assign* ClassInfo::find_assign(Symbol s) const {
  for (const ClassInfo* c = this; c; c = c->super_) {
    auto it = c->assigns_.find(s);
    if (it != c->assigns_.end()) return &it->second;
  }
  return nullptr;
}
std::vector<Symbol> ClassInfo::ivars() const {
  std::vector<Symbol> out = super_ ? super_->ivars() : std::vector<Symbol>{};
  out.insert(out.end(), ivars_.begin(), ivars_.end());
  return out;
}
bool ClassInfo::is_a(Symbol class_name) const {
  for (const ClassInfo* c = this; c; c = c->super_)
    if (c->name_ == class_name) return true;
  return false;
}
Ref<Object> ClassInfo::create() const { return factory_ ? factory_() : Ref<Object>(); }

void register_class(const ClassInfo& c) { registry()[c.name()] = &c; }

const ClassInfo* find_class(Symbol class_name) {
  auto it = registry().find(class_name);
  return it == registry().end() ? nullptr : it->second;
}
std::vector<const ClassInfo*> registered_classes() {
  std::vector<const ClassInfo*> all;
  all.reserve(registry().size());
  for (const auto& [name, c] : registry()) all.push_back(c);
  std::sort(all.begin(), all.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->name().name() < b->name().name(); });
  return all;
}
bool class_exists(Symbol class_name) { return find_class(class_name) != nullptr; }
Ref<Object> create_object(Symbol class_name) {
  const ClassInfo* c = find_class(class_name);
  return c ? c->create() : Ref<Object>();
}

Usual Object::send(Symbol name, std::span<const Usual> args) {
  if (const Method* m = class_info().find_method(name)) return (*m)(*this, args);
  if (args.empty()) {
    if (const Access* a = class_info().find_access(name)) return (*a)(*this);
  } else if (args.size() == 1) {
    if (const Assign* a = class_info().find_assign(name)) {
      (*a)(*this, args[0]);
      return args[0];
    }
  }
  return no_method(name, args);
}

Usual Object::send(Symbol name, std::initializer_list<Usual> args) {
  return send(name, std::span<const Usual>(args.begin(), args.size()));
}

Usual Object::get(Symbol name) {
  if (const Access* a = class_info().find_access(name)) return (*a)(*this);
  return no_ivar_get(name);
}

void Object::set(Symbol name, const Usual& value) {
  if (const Assign* a = class_info().find_assign(name)) return (*a)(*this, value);
  no_ivar_put(name, value);
}

Usual Object::no_method(Symbol name, std::span<const Usual>) {
  ErrorInfo e;
  e.GENCODE = EG_NOMETHOD;
  e.SUBSYSTEM = "BASE";
  e.FUNCSYM = name;
  e.DESCRIPTION = "No exported method";
  e.OPERATION = class_name().name() + ":" + name.name();
  raise_fatal(std::move(e));
}

Usual Object::no_ivar_get(Symbol name) {
  ErrorInfo e;
  e.GENCODE = EG_NOVARMETHOD;
  e.FUNCSYM = name;
  e.DESCRIPTION = "No exported variable";
  e.OPERATION = class_name().name() + ":" + name.name();
  raise_fatal(std::move(e));
}

void Object::no_ivar_put(Symbol name, const Usual&) {
  ErrorInfo e;
  e.GENCODE = EG_NOVARMETHOD;
  e.FUNCSYM = name;
  e.DESCRIPTION = "No exported assign";
  e.OPERATION = class_name().name() + ":" + name.name();
  raise_fatal(std::move(e));
}

}  // namespace quim::rt
