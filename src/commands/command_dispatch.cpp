#include "commands/command_dispatch.h"

#include <ctime>

#include "app/errorhandler.h"
#include "app/mainwindow.h"
#include "app/windows_by_name.h"

namespace quim::app {

using rt::Symbol;

namespace {

constexpr std::string_view kNoMethod = "NOMETHOD\x80";

// Items whose choice only closes the pull-down.
bool no_action(Symbol name) { return name == Symbol("EXIT_NO"); }

void log_line(const std::string& text) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S ", &tm);
  append_error_log(std::string(stamp) + text + "\r\n");
}

bool opens_by_name(Symbol name) {
  const rt::ClassInfo* c = rt::find_class(name);
  return c && c->is_a(Symbol("WINDOW"));
}

}  // namespace

std::optional<NoMethodCall> no_method_call(Symbol name) {
  const std::string text(name.name());
  if (rt::upper_ascii(text.substr(0, kNoMethod.size())) != kNoMethod) return std::nullopt;
  const std::string rest = text.substr(std::min(kNoMethod.size(), text.size()));
  NoMethodCall call{rest, {}};
  if (auto at = rest.find('\x80'); at != std::string::npos) {
    call.method = rest.substr(0, at);
    call.argument = rest.substr(at + 1);
  }
  if (call.method.empty()) return std::nullopt;
  return call;
}

CommandRoute command_route(const MAINWINDOW& shell, Symbol name) {
  if (name.empty()) return CommandRoute::Unknown;
  if (auto call = no_method_call(name); call && shell.has_method(Symbol(call->method)))
    return CommandRoute::NoMethod;
  if (shell.has_method(name)) return CommandRoute::ShellMethod;
  if (opens_by_name(name)) return CommandRoute::WindowClass;
  if (no_action(name)) return CommandRoute::NoAction;
  return CommandRoute::Unknown;
}

std::string unknown_command_text(Symbol name) {
  return "Menu command " + name.name() + " is not known to the program; it was ignored.";
}

bool dispatch_shell_command(MAINWINDOW& shell, Symbol name) {
  switch (command_route(shell, name)) {
    case CommandRoute::NoMethod:
      return shell.SENDNOMETHODEVENT(name);
    case CommandRoute::ShellMethod:
      shell.send(name);
      return true;
    case CommandRoute::WindowClass:
      if (rt::Ref<gui::Window> w = create_window_by_name(name, rt::Ref<gui::Window>(&shell))) {
        if (!w->destroyed()) w->SHOW();
        return true;
      }
      break;
    case CommandRoute::NoAction:
      return true;
    case CommandRoute::Unknown:
      break;
  }
  if (!name.empty()) log_line(unknown_command_text(name));
  return false;
}

}  // namespace quim::app
