// The balance validation task: up to eight jobs over the company's
// inventory in one run, in a fixed order - the notes' stock lines written
// again, the batch-number check, duplicate batches, item balances, stock
// line dates and parties, expiry/breakage balances and the location stock.
//
// Started from the menu it asks which jobs to run and holds the company for
// this station alone while they run (another station at work: "Sharing By
// Others", and the window stays); the year-end closing and the balance
// import start it without questions and without that test. The user's Quit
// stops the run between records. Every run appends what it changed and
// skipped to "REPAIR.LOG" and writes one transaction-log record.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::maintenance::validation {

class JobContext;

class BALVALID : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Ref<ui::PARAMETERWINDOW> OPARAMWIN;
  bool LCHECKBHNO = false;
  bool LVALIDATEBAL = false;
  bool LVALIDATEEXBAL = false;
  bool LCHECKDUPLICATEBH = false;
  bool LCHECKDATES = false;
  bool LREPOSTCRNOTE = false;
  bool ASKQUESTION = true;
  bool LLOCATIONWISE = false;
  bool SSYN = false;
  rt::Ref<gui::Control> MSGCONTROL;

  // Owner, ask, check batch numbers, validate balances, correct duplicate
  // batches, update dates, repost credit notes, validate expiry/breakage,
  // message control. True when the run was made, false when left with
  // Exit (or refused).
  bool SHOW(rt::Ref<gui::Window> owner, bool ask, bool check_batch_numbers, bool validate_balances,
            bool duplicate_batches, bool dates, bool repost_notes, bool expiry_balances,
            rt::Ref<gui::Control> message_control);
  bool POSTINIT();
  bool SHOWMSG(std::string_view text);
  bool UPDATEPARAM();

  // What the last run did: the journal's counts line, and whether it was
  // stopped by Quit or refused.
  const std::string& outcome() const { return outcome_; }
  bool stopped() const { return stopped_; }

 private:
  void run_jobs(JobContext& ctx);
  rt::Ref<gui::Window> owner_;
  std::string outcome_;
  bool stopped_ = false;
};

// The automatic run of the year-end closing and the balance import: batch
// numbers, duplicates, item balances and expiry/breakage balances, no
// questions, progress into `progress` (may be null).
bool run_closing_balance_validation(rt::Ref<gui::Control> progress);

// The trial balance's offer to validate balances: the menu's run.
bool show_balance_validation(gui::Window* owner);

void register_balance_validation_class();

}  // namespace quim::maintenance::validation
