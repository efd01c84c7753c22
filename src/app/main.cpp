// The desktop program.
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "platform/qt/shell.h"
#include "settings/constants.h"
#include "util/expr_util.h"

namespace {

// What stored text and late-bound calls reach by name.
void register_vocabulary() {
  quim::util::_WINSYSEXTERNALS();
  quim::data::register_field_specs();
  quim::data::register_server_classes();
  quim::data::register_table_check();
  quim::settings::register_settings_classes();
}

}  // namespace

int main(int argc, char** argv) {
  register_vocabulary();
  // The shell's caption is the application's short name, " : " and its text.
  return quim::qt::run_shell(argc, argv, "Application : Application Name");
}
