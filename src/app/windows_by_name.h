// Windows opened by their class name: a menu command naming a window class,
// a stored command, a late-bound call. Every registered window class opens
// that way with the defaults of its own construction, except the few listed
// in windows_by_name.cpp, which need what only their callers can give; those
// are refused with an error that names the class and says why.
#pragma once

#include <string>

#include "platform/gui/window.h"
#include "platform/runtime/symbol.h"

namespace quim::app {

// Why the class cannot be opened by name; null when it can.
const std::string* not_creatable_by_name(rt::Symbol class_name);

// Creates and builds a window of the class, `owner` owning it; empty when no
// window class has that name. A class listed as not creatable by name raises
// a run-time error naming it and the reason.
rt::Ref<gui::Window> create_window_by_name(rt::Symbol class_name, rt::Ref<gui::Window> owner);

}  // namespace quim::app
