// The services the lower layers take from the program, installed at start.
//
// A lower layer that needs something only a higher one has (the error log,
// the status line, progress windows, the lock pause, the main window, the
// settings file ...) offers a hook: a struct of functions or a setter. The
// program fills every hook whose provider exists, one function per layer,
// when a run starts, and puts back what was there when the run ends.
//
// Hooks that stay empty are listed in `hooks_left_empty()`, each with what
// it waits for and why; the test of the program's start fails on any other
// hook found empty.
#pragma once

#include <memory>
#include <span>

#include "platform/runtime/object.h"

namespace quim::app {

// the window model: faults that leave an event handler go to the error
// handler.
void install_window_model_services();
// util: the shell's status line, the current user, the identity's main menu.
void install_util_services();
// data: the error log, the status line, the lock pause, the current
// principal, the progress windows and pick list of data runs, the open-time
// check's hold on the company, the field specs' widths from the settings.
void install_data_services();
// company: the current company object and the program folder.
void install_company_services();
// ui: the main window, the help display, the grids' settings file, status
// messages and letter width.
void install_framework_services();
// transfer: the stockist code kept per company in the settings file and
// the company's state for the customer rows.
void install_transfer_services();
void install_backup_services();
// maintenance: the principal's alias for the default masters and the
// System page's series completion.
void install_maintenance_services();
// app: what the error handler needs at the end of a run.
void install_error_handler_services();
// inventory: the amounts of credit/debit-note lines and the shell's
// one-shot timer for the near-expiry list.
void install_inventory_services();
// mail: the registry section of the SMTP settings.
void install_mail_services();
// report: the printer codes of the print mode and printer type, the current
// company's name and address for page headings, the preview window's class.
void install_report_services();

// Installs every layer's services for its lifetime and puts back the
// previous ones when it ends (tests start the program many times in one
// process). Closes a progress window a data run left open.
class ProgramServices {
 public:
  ProgramServices();
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// A hook left empty on purpose.
struct HookLeftEmpty {
  const char* hook;       // "data::VatInvoiceServices::make_calculator"
  const char* waits_for;  // the subsystem that will provide it; "" when none will
  const char* why;
};
std::span<const HookLeftEmpty> hooks_left_empty();

}  // namespace quim::app
