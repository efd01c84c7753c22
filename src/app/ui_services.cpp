#include "app/ui_services.h"

#include "platform/gui/host.h"

namespace quim::app {

UiServicesGuard::UiServicesGuard() : services_(util::ui_services()), scaling_(util::screen_scaling()) {
  util::UiServices& s = util::ui_services();
  s.screen_size = []() -> util::Dimension {
    if (!gui::has_host()) return {800, 600};
    return {gui::host().screen_width(), gui::host().screen_height()};
  };
  s.remove_key_messages = [] {
    if (gui::has_host()) gui::host().flush_key_input();
  };
  s.call_stack = [] { return std::vector<std::pair<std::string, long>>{}; };
  s.repaint = [] {
    if (gui::has_host()) gui::host().process_paint_events();
  };
}

UiServicesGuard::~UiServicesGuard() {
  util::ui_services() = services_;
  util::screen_scaling() = scaling_;
}

UiServicesGuard install_ui_services() { return UiServicesGuard(); }

}  // namespace quim::app
