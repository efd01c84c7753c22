#include "app/windows_by_name.h"

#include <map>

#include "platform/runtime/error.h"
#include "platform/runtime/error_context.h"

namespace quim::app {

namespace {

// The window classes that need what a caller passes and a name cannot, each
// with the reason. Every other registered window class opens by name.
const std::map<rt::Symbol, std::string>& refused() {
  static const std::map<rt::Symbol, std::string> list = {
      {rt::Symbol("USEROPTIONSELECTIONWINDOW"),
       "the menu rights are set only after a supervisor's name and password (USEROPTIONSELECTION)"},
      {rt::Symbol("MAILMESSAGEWIN"), "the message is that of a saved document, which its entry form passes"},
  };
  return list;
}

}  // namespace

const std::string* not_creatable_by_name(rt::Symbol class_name) {
  auto it = refused().find(class_name);
  return it == refused().end() ? nullptr : &it->second;
}

rt::Ref<gui::Window> create_window_by_name(rt::Symbol class_name, rt::Ref<gui::Window> owner) {
  if (const std::string* why = not_creatable_by_name(class_name)) {
    rt::ErrorInfo e =
        rt::fault(0, "The window " + class_name.name() + " cannot be opened by its name: " + *why, class_name.name());
    e.SUBSYSTEM = "QUIM";
    e.FUNCSYM = class_name;
    rt::raise_fatal(std::move(e));
  }
  const rt::ClassInfo* c = rt::find_class(class_name);
  if (!c || !c->is_a(rt::Symbol("WINDOW"))) return {};
  return gui::Window::create(class_name, std::move(owner));
}

}  // namespace quim::app
