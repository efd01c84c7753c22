// The program-wide settings objects.
//
// The start-up creates the system constants object, then the company
// constants object, then installs both here together with the global
// constants object (a class of the application shell, reached here only by
// name through its instance variables). Every part of the program reaches
// them through these functions; asking for one that was never installed is a
// run-time error (EG_NOVAR), as it is for a missing program-wide variable.
#pragma once

#include "platform/runtime/object.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"

namespace quim::settings {

SYSCONSTCLASS& sysconst();
VXCONSTCLASS& vxconst();
rt::Object& globalconst();

bool has_sysconst();
bool has_vxconst();
bool has_globalconst();

// Installs (or, with an empty Ref, removes) a program-wide object.
void set_sysconst(rt::Ref<SYSCONSTCLASS> o);
void set_vxconst(rt::Ref<VXCONSTCLASS> o);
void set_globalconst(rt::Ref<rt::Object> o);

// Registers both settings classes for creation by name and as classes that
// memory-variable files may hold. Idempotent.
void register_settings_classes();

}  // namespace quim::settings
