// The start of the program, from the package choice to the end of the
// event loop, independent of the window toolkit: the executable calls
// run_program with its host; tests call it with a ScriptedHost.
//
//   1. the program-wide settings objects (system and company constants, the
//      current principal company);
//   2. "Select Package" (ORXFIRSTWIN): VX or ZN data in DBF tables, or the
//      Vendra database; Exit ends the run before anything is created. The
//      switch "/PRAX" starts the accounting edition instead, which asks
//      no package: its identity (set_prax_identity) keeps the companies in
//      the program's data folder, and its restore block restores the
//      accounting and printer constants and then sets up the accounting
//      menu with the log-in (the shell's DEFINEACMENU);
//   3. the application identity of that source;
//   4. the run-wide set-up: run settings, global constants, the settings
//      file, the current company, the program folder and its "QUIMTEMP" and
//      "PADATA" folders, the default folder and table driver;
//   5. the year check of the working date ("Enter Current Date");
//   6. the shell window; for the DBF sources the company list (or, with
//      "/D folder", that company made current at once), for Vendra its
//      pseudo-company made current;
//   7. the event loop under the error handler, started again after each
//      break back to its recovery point, until the shell closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/appid.h"
#include "app/curcompany.h"
#include "app/inifile.h"
#include "app/mainwindow.h"
#include "data/dbfserver.h"
#include "platform/gui/host.h"
#include "platform/gui/window.h"
#include "platform/runtime/date.h"

namespace quim::app {

// The package dialog: the group MOPTION of three choices (MVELMORIX, the VX
// data, preselected; MZORIN; MVENDRAGRAPH), "Select" and "Exit". NOPTION
// holds "U" (VX), "C" (ZN), "R" (Vendra) or "E" (Exit, or no choice).
class ORXFIRSTWIN : public gui::Window {
 public:
  ORXFIRSTWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  // Shows the dialog modally; the answer is left in NOPTION.
  void SHOW() override;
  // The close box takes the option selected, as Select does.
  bool QUERYCLOSE() override;
  void PBSELECT();
  void PBEXIT();
  std::string NOPTION = "E";
  bool LEXIT = false;  // Exit was pressed

 protected:
  void on_button_click(gui::Control& c) override;

 private:
  std::string chosen() const;
  bool showing_ = false;
};

// The test table of the Vendra source: "ATest.dbf" with one number field.
class ATEST final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
};

struct StartOptions {
  // The program folder; empty: the working folder at start.
  std::string program_folder;
  // The clock's date; empty: today.
  rt::Date clock;
  // Called once the shell is built, before it is shown and before the
  // company list opens in it (a renderer draws the frame here, so that the
  // windows opened next appear inside it).
  std::function<void(MAINWINDOW&)> shell_built;
  // Runs the event loop over the shell until it closes. Unset: the host
  // runs the shell modally.
  std::function<rt::Usual(MAINWINDOW&)> event_loop;
  // Called at the end of the run while the shell still exists (destroyed or
  // not), so a renderer can let go of it.
  std::function<void(MAINWINDOW&)> shell_closing;
};

// The whole run; the exit code (0 for a normal end).
int run_program(gui::Host& host, const std::vector<std::string>& args, const StartOptions& options = {});

// The steps, for the callers that need one of them alone.
// _INITPROC1: the run-wide settings.
void _INITPROC1();
// APP:CURVENDRACOMPANY: the pseudo-company of the Vendra source.
rt::Ref<CURCOMPANYCLASS> CURVENDRACOMPANY(APPLICATIONID& identity, rt::Date today);
// The end of a year that starts on `start`, 364 days on, one more when the
// year holds a 29 February.
rt::Date vendra_year_end(rt::Date start);
// The constants-restore blocks of the DBF sources and of Vendra.
rt::Usual dbf_restore_block();
rt::Usual vendra_restore_block();
// The accounting edition: the switch, its restore block and its identity
// ("ACCOUNTING SYSTEM", main menu MAINMENU).
bool prax_switch(const std::vector<std::string>& args);
rt::Usual prax_restore_block();
void set_prax_identity(APPLICATIONID& identity, rt::Date today);
// Fills the identity for a source code ("U", "C", "R").
void set_identity_for_source(APPLICATIONID& identity, std::string_view source, rt::Date today);

// The program-wide settings file "QUIMAPP.INI"; null before the set-up.
INIFILESPEC* settings_file();

// What the later subsystems hand the DBF restore block. Unset: skipped.
struct RestoreServices {
  std::function<void()> restore_accounting_constants;  // RESPRAXCONST
  std::function<void()> restore_printer_constants;     // RESPRNCONST
};
RestoreServices& restore_services();

void register_startup_classes();
// Everything that stored text and late-bound calls reach by name: the
// utility vocabulary, field specs, table-server classes, settings classes,
// the window framework and the program's own classes. Safe to call more
// than once.
void register_program_vocabulary();

}  // namespace quim::app
