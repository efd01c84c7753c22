#include "settings/constants.h"

#include <string>

#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"
#include "util/memfile.h"

namespace quim::settings {

namespace {

struct Holder {
  rt::Ref<SYSCONSTCLASS> sys;
  rt::Ref<VXCONSTCLASS> vx;
  rt::Ref<rt::Object> global;
};

Holder& holder() {
  static Holder h;
  return h;
}

[[noreturn]] void missing(const char* name) {
  rt::raise_fatal(rt::fault(rt::EG_NOVAR, std::string("The settings object ") + name + " does not exist", name));
}

}  // namespace

SYSCONSTCLASS& sysconst() {
  if (!holder().sys) missing("SYSCONSTCLASS");
  return *holder().sys;
}

VXCONSTCLASS& vxconst() {
  if (!holder().vx) missing("VXCONSTCLASS");
  return *holder().vx;
}

rt::Object& globalconst() {
  if (!holder().global) missing("GLOBALCONSTCLASS");
  return *holder().global;
}

bool has_sysconst() { return static_cast<bool>(holder().sys); }
bool has_vxconst() { return static_cast<bool>(holder().vx); }
bool has_globalconst() { return static_cast<bool>(holder().global); }

void set_sysconst(rt::Ref<SYSCONSTCLASS> o) { holder().sys = std::move(o); }
void set_vxconst(rt::Ref<VXCONSTCLASS> o) { holder().vx = std::move(o); }
void set_globalconst(rt::Ref<rt::Object> o) { holder().global = std::move(o); }

void register_settings_classes() {
  rt::register_class(SYSCONSTCLASS::klass());
  rt::register_class(VXCONSTCLASS::klass());
  util::register_savable_class(SYSCONSTCLASS::klass().name());
  util::register_savable_class(VXCONSTCLASS::klass().name());
}

}  // namespace quim::settings
