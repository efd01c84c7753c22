// The run time's object model: objects reached by name.
//
// Classes whose objects stored text, saved files or late-bound calls reach by
// name derive from `Object` and describe themselves in a `ClassInfo` kept
// beside the class: its name, its super class, a factory for creation by
// class name, and tables of methods, accesses (property reads), assigns
// (property writes) and instance variables (the accesses and assigns that
// memory-variable files save and restore). There is no reflection beyond
// these tables.
//
//   const ClassInfo& Money::klass() {
//     static ClassInfo c = ClassInfo("MONEY")
//         .factory([] { return Ref<Object>(make_ref<Money>()); })
//         .ivar("AMOUNT", [](Object& o) { return Usual(self(o).amount); },
//                         [](Object& o, const Usual& v) { self(o).amount = v.as_double(); })
//         .method("DOUBLE", [](Object& o, std::span<const Usual>) { ... });
//     return c;
//   }
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::rt {

class Object;

using Method = std::function<Usual(Object& self, std::span<const Usual> args)>;
// The i-th argument of a late-bound call (0-based); nil when it was not given.
inline Usual arg(std::span<const Usual> args, std::size_t i) { return i < args.size() ? args[i] : Usual(); }
using Access = std::function<Usual(Object& self)>;
using Assign = std::function<void(Object& self, const Usual& value)>;
using Factory = std::function<Ref<Object>()>;

class ClassInfo {
 public:
  explicit ClassInfo(std::string_view name, const ClassInfo* super = nullptr);
  ClassInfo(const ClassInfo&) = delete;
  ClassInfo(ClassInfo&&) = default;

  // Builders; each returns *this. A class that is to be created by name
  // passes its finished ClassInfo to register_class().
  ClassInfo&& factory(Factory f) &&;
  ClassInfo&& method(std::string_view name, Method m) &&;
  ClassInfo&& access(std::string_view name, Access a) &&;
  ClassInfo&& assign(std::string_view name, Assign a) &&;
  // An instance variable: an access and an assign of one name, listed in order.
  ClassInfo&& ivar(std::string_view name, Access get, Assign set) &&;
  // A method added to a finished class by a layer above it (its objects
  // answer it by name from then on); a method of that name already on the
  // class itself is kept.
  void add_method(std::string_view name, Method m) const;

  Symbol name() const { return name_; }
  const ClassInfo* super() const { return super_; }
  // Lookups walk the super classes.
  const Method* find_method(Symbol s) const;
  const Access* find_access(Symbol s) const;
  const Assign* find_assign(Symbol s) const;
  // Instance variables, super classes' first, in declaration order.
  std::vector<Symbol> ivars() const;
  bool is_a(Symbol class_name) const;
  Ref<Object> create() const;  // empty when the class has no factory

 private:
  Symbol name_;
  const ClassInfo* super_;
  Factory factory_;
  mutable std::unordered_map<Symbol, Method> methods_;  // add_method extends it
  std::unordered_map<Symbol, Access> accesses_;
  std::unordered_map<Symbol, Assign> assigns_;
  std::vector<Symbol> ivars_;
};

class Object : public RcBase {
 public:
  ~Object() override = default;
  virtual const ClassInfo& class_info() const = 0;

  Symbol class_name() const { return class_info().name(); }
  bool is_instance_of(Symbol class_name) const { return class_info().is_a(class_name); }
  bool has_method(Symbol name) const { return class_info().find_method(name) != nullptr; }

  // Late-bound calls by name. send() runs a method, or with no arguments an
  // access; a name that is neither raises the run time's "no exported method"
  // error (GENCODE 13). get()/set() read and write an access / assign.
  Usual send(Symbol name, std::span<const Usual> args = {});
  Usual send(Symbol name, std::initializer_list<Usual> args);
  Usual get(Symbol name);
  void set(Symbol name, const Usual& value);
  bool has_access(Symbol name) const { return class_info().find_access(name) != nullptr; }
  bool has_assign(Symbol name) const { return class_info().find_assign(name) != nullptr; }

  // Hooks for names no table lists (NOMETHOD / NOIVARGET / NOIVARPUT):
  // the defaults raise the "no exported" errors.
  virtual Usual no_method(Symbol name, std::span<const Usual> args);
  virtual Usual no_ivar_get(Symbol name);
  virtual void no_ivar_put(Symbol name, const Usual& value);
};

// Creation of an object from its class name; empty when no class of that
// name was registered with a factory.
Ref<Object> create_object(Symbol class_name);
bool class_exists(Symbol class_name);
const ClassInfo* find_class(Symbol class_name);

// Makes a class creatable and findable by name. Nothing registers itself:
// each library's register function calls this for its classes, and the
// program calls those functions at start.
void register_class(const ClassInfo& c);
// Every class registered so far, in the order of their names.
std::vector<const ClassInfo*> registered_classes();

}  // namespace quim::rt
