// The way a menu choice of the main window reaches its code. The event name
// of the item is offered, in this order, to
//  1. the shell's no-method rule ("NOMETHOD", character 128, a method name
//     and optionally character 128 and one text argument);
//  2. the shell's own methods, its commands among them;
//  3. the registered window classes that open by name: one is created with
//     the shell as owner and shown.
// An item that only closes its pull-down (the exit menu's "&No") is known
// and does nothing. Any other name is not one the program knows: it is ignored and written to
// the error log, never used to create an object.
#pragma once

#include <optional>
#include <string>

#include "platform/gui/window.h"
#include "platform/runtime/symbol.h"

namespace quim::app {

class MAINWINDOW;

// A name of the no-method form, read: the method and the text argument
// (empty when the name has no second character 128). Empty when the name
// has another form or names no method.
struct NoMethodCall {
  std::string method;
  std::string argument;
};
std::optional<NoMethodCall> no_method_call(rt::Symbol name);

enum class CommandRoute { NoMethod, ShellMethod, WindowClass, NoAction, Unknown };

// Which of the steps above takes `name` on `shell`.
CommandRoute command_route(const MAINWINDOW& shell, rt::Symbol name);

// Runs a menu choice of the shell by the steps above; false when nothing
// took it (the name was logged).
bool dispatch_shell_command(MAINWINDOW& shell, rt::Symbol name);

// The line the error log gets for a name nothing took.
std::string unknown_command_text(rt::Symbol name);

}  // namespace quim::app
