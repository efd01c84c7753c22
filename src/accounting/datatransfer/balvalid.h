// The balance validation's windows and the shell's commands that open them.
//
// BAL_VALID is the parameter window "Balance Validation": one check box,
// and on OK the run under the progress window "Running Balance
// Validation...". Run at once (by another run, without the window) it goes
// straight to the run. The run is validate_balances (balvalid_run.h), then,
// when asked, the link reposting (linkrepost.h). BALVALIDWINDOW shows the
// lists the run finds.
//
// The shell's commands:
//   BAL_VALID (at once, with links, links only; each false when left out)
//   BAL_VALIDUPDLINK (the same, defaults true, false, true: the links alone)
//   OPBALDIFFWIN (opbaldiff.h)
// Both BAL_VALID commands set FLAGG, so that the trial balance counts its
// report balances again.
#pragma once

#include <string>
#include <vector>

#include "accounting/datatransfer/balvalid_run.h"
#include "accounting/datatransfer/linkrepost.h"
#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/progresswin.h"
#include "ui/windows/dialogwindow.h"

namespace quim::accounting::datatransfer {

// The list window: a bold text, the list in a fixed font, "&Ok".
class BALVALIDWINDOW final : public ui::TBDIALOGWINDOW {
 public:
  BALVALIDWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  // Caption, text and lines; shown by SHOW.
  void fill(const std::string& caption, const std::string& text, const std::vector<std::string>& lines);

 protected:
  void on_button_click(gui::Control& c) override;
};

// Shows one list modally over `owner`.
void show_balance_list(const rt::Ref<gui::Window>& owner, const std::string& caption, const std::string& text,
                       const std::vector<std::string>& lines);

class BAL_VALID final : public ui::PARAMETERWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // owner, at once, with links, links only. In the dialog: true when it
  // closed through an accepted OK; at once: true.
  bool SHOW(const rt::Ref<gui::Window>& owner, bool at_once, bool with_links = false, bool links_only = false);
  // The dialog's OK: false keeps the dialog open (nothing ticked, or the
  // run not confirmed).
  bool UPDATEPARAM();
  // The run under the progress window.
  void RUNBALVALIDATION(ui::SCROLLBARPROCESS& progress);

  bool UPDATEBAL = false;
  bool UPDATELINK = false;
  bool LDIRECTUPDATELINK = false;
  rt::Ref<ui::SCROLLBARPROCESS> OSBWINDOW;

  // What the last run did (for the callers and the tests).
  BalValidResult balances;
  LinkRepostResult links;
  bool ran = false;

 private:
  void run_under_progress(const rt::Ref<gui::Window>& owner);
  // The dialog run asks before it corrects the cash book.
  bool dialog_ = false;
};

// The shell's commands.
bool run_bal_valid(gui::Window& shell, bool at_once, bool with_links, bool links_only);

// Adds BAL_VALID, BAL_VALIDUPDLINK and OPBALDIFFWIN to the shell's class and
// answers the trial balance's "Difference" question with the dialog.
void add_balvalid_commands(const rt::ClassInfo& shell_class);

void register_balvalid_classes();

}  // namespace quim::accounting::datatransfer
