// `CLOSEDATA`: the year-end closing task, its parameter window "Close
// Financial Year" and the closing sequence.
//
// The sequence, as built here:
//  1. The old company is read, never written: the new company is built in a
//     temporary folder of the data root; the master and data files are
//     checked, copied or made empty; the records of the new year are copied
//     with their detail lines; stock, pending documents and balances are
//     carried; the new company's settings and indexes are made.
//  2. Only when all of that succeeded is the temporary folder given the new
//     id and, under the company list's lock, its row appended and the old
//     row renamed "NAME yy".
//  3. Then the old company gives up what moved, table by table, each table
//     under its own lock, with a journal in the old folder; a stop in this
//     phase is finished by the next closing of the old company.
// A failure in 1 or 2 leaves the old folder as it was and no new folder or
// row; the box names the step and the file; the result is false.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "accounting/yearend/closing.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::ui {
class ParamWindowBase;
class PARAMETERWINDOW;
}  // namespace quim::ui

namespace quim::accounting::yearend {

// What a closing is asked to do, without any window.
struct ClosingRequest {
  std::string old_dir;  // the company being closed; empty: the default folder
  std::string old_id;   // its id; empty: the current company's
  rt::Date closing;     // the last day of the year being closed
  ClosingOptions options;
  // Answers the question boxes of the run ("Transaction Exist for New
  // Financial Year..."): true for Yes. Unset: the box is shown.
  std::function<bool(const std::string& caption, const std::string& text)> ask;
  std::function<void(const std::string&)> show_msg;
  std::function<void(const std::string&)> progress2;
};

struct ClosingOutcome {
  bool completed = false;
  std::string new_id;
  std::string new_dir;
  StepResult failure;  // the step that stopped the run, when it did
};

// The closing sequence (CLOSEFINANCIALYEAR's work); see the file comment.
ClosingOutcome close_financial_year(const ClosingRequest& request);

// The settings the steps read, as the program holds them now.
ClosingSettings current_closing_settings();

class CLOSEDATA final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds and shows the parameter window; what its SHOW returns.
  bool SHOW(const rt::Usual& owner = {});
  // OK: takes the values, asks "Continue", runs the closing.
  bool UPDATEPARAM(ui::ParamWindowBase& window);
  bool CLOSEFINANCIALYEAR();
  bool CHECKNEWYEARDATA();
  bool SHOWMSG(const std::string& text);

  rt::Ref<ui::PARAMETERWINDOW> OPARAMWIN;
  rt::Date MCLOSINGDATE;
  ClosingOptions options;
  std::string OLDDIR, NEWDIR, PCOMP;
  bool LREINIT = true;
  ClosingOutcome last;
};

// Opens the closing task over the shell window (the menu's CLOSEDATA).
bool CLOSEDATA_command(const rt::Usual& shell);

// Stock lines of principal company `pcomp` in the folder dated after `closing`.
bool stock_after(const std::string& folder, const std::string& pcomp, rt::Date closing);

void register_closing_class();

}  // namespace quim::accounting::yearend
