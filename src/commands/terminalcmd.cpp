#include "commands/terminalcmd.h"

#include "backup/restoredata.h"
#include "platform/os/secrets.h"
#include "platform/runtime/symbol.h"
#include "settings/dialogs/praxconstdlg.h"
#include "settings/dialogs/settingsdlg.h"
#include "util/tablestate.h"

namespace quim::app {

std::optional<int> run_terminal_command(const std::vector<std::string>& args, int in_fd, std::FILE* out,
                                        std::FILE* err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (rt::iequals(a, "/SETPWD")) {
      if (os::secrets_file().empty()) {
        std::fprintf(err, "There is no settings folder for this user; the password cannot be kept.\n");
        return 1;
      }
      // The system constants' password, or another of the installation's
      // passwords named after the switch.
      const char* name = ui::kConstantsPassword;
      if (i + 1 < args.size()) {
        const std::string& next = args[i + 1];
        const char* known[] = {ui::kConstantsPassword, ui::kAccountConstantsPassword, ui::kAccountConstantsPassword2,
                               backup::kRestorePassword, ui::kMaintenancePassword};
        bool found = false;
        for (const char* k : known)
          if (rt::iequals(next, k)) name = k, found = true;
        if (!found && !next.empty() && next[0] != '/') {
          std::fprintf(err, "%s names no password of this installation (SYSCONST, PRAXCONST, PRAXCONST2, RESTORE or MAINTAIN).\n",
                       next.c_str());
          return 1;
        }
      }
      return os::set_password_interactively(name, in_fd, err) ? 0 : 1;
    }
    if (rt::iequals(a, "/DAYCODE")) {
      std::string error;
      if (!os::maintenance_key(&error)) {
        std::fprintf(err, "The maintenance key of this installation is not available: %s\n", error.c_str());
        return 1;
      }
      std::fprintf(out, "%s\n", util::DATELOCKPASSWORD().c_str());
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace quim::app
