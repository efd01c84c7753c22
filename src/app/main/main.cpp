// The desktop program.
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/shell.h"
#include "settings/constants.h"
#include "ui/setup.h"
#include "util/expr_util.h"
#include "util/messages.h"

namespace {

// What stored text and late-bound calls reach by name.
void register_vocabulary() {
  quim::util::_WINSYSEXTERNALS();
  quim::data::register_field_specs();
  quim::data::register_server_classes();
  quim::data::register_table_check();
  quim::settings::register_settings_classes();
  quim::ui::register_ui();
}

// Shows a box of the utility library through the window host; true for the
// first button of a question, and for a plain box once it is closed.
bool show_util_box(quim::qt::QtHost& host, const quim::util::Box& b) {
  using quim::util::BoxKind;
  namespace mb = quim::gui::mb;
  namespace id = quim::gui::id;
  int style = mb::OK;
  std::string first, second;
  switch (b.kind) {
    case BoxKind::Error: style = mb::OK | mb::ICONSTOP; break;
    case BoxKind::Info: style = mb::OK | mb::ICONINFORMATION; break;
    case BoxKind::Warning: style = mb::OK | mb::ICONEXCLAMATION; break;
    case BoxKind::YesNo:
      style = mb::YESNO | mb::ICONQUESTION;
      first = b.yes_label;
      second = b.no_label;
      break;
    case BoxKind::OkCancel: style = mb::OKCANCEL | mb::ICONQUESTION; break;
    case BoxKind::RetryCancel: style = mb::RETRYCANCEL | mb::ICONEXCLAMATION; break;
  }
  const int answer = host.message_box(nullptr, b.text, b.caption, style, first, second);
  return answer == id::OK || answer == id::YES || answer == id::RETRY;
}

}  // namespace

int main(int argc, char** argv) {
  register_vocabulary();
  // The shell's caption is the application's short name, " : " and its text.
  quim::util::BoxHandler previous;
  const int rc = quim::qt::run_shell(argc, argv, "Application : Application Name", [&](quim::qt::QtHost& host) {
    previous = quim::util::set_box_handler([&host](const quim::util::Box& b) { return show_util_box(host, b); });
  });
  // The host is gone with the shell: boxes go back to the standard error stream.
  quim::util::set_box_handler(std::move(previous));
  return rc;
}
