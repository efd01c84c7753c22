// Interest on late payments: the run that finds, for the receipts of the
// chosen series between two dates, the bills they paid after their due
// date and writes one row per paid bill into INTCRDR, and its window
// INTCRDRWIN ("Interest Debit Note"), whose OK runs, keeps the choices
// for the user and opens the list of rows (INTCRDRBROWSER) for the notes.
//
// Promises:
//  - A run without a receipt series, or whose first date is after the
//    last, is refused with its reason before anything is read.
//  - Only the second line of a receipt voucher is followed; a link whose
//    bill line is not in the ledger is skipped; a receipt already
//    collected for a bill is not collected again.
//  - The amount still due is worked out for every late first payment; a
//    later payment of the bill starts from what the row before left due.
//  - Entry numbers are drawn under the table's file lock, so two runs at
//    once never give two rows one number.
#pragma once

#include <string>

#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"
#include "ui/windows/datawindow.h"

namespace quim::accounting::receivables {

struct InterestRun {
  rt::Date from, upto;
  std::string series;     // chosen receipt series, each trimmed and followed by "/"
  double threshold = 100;  // bills of this amount or less are left out
  double rate = 0;         // percent a year
};

// Why the run cannot start ("Series Empty", "Invalid Date Range"); empty
// when it may.
std::string interest_run_refusal(const InterestRun& run);

struct InterestOutcome {
  long added = 0;
  std::string reason;  // empty when the run went through
};
InterestOutcome collect_interest_rows(const InterestRun& run);

class INTCRDRWIN : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;

  bool PBSERIES();
  bool PBOK();
  std::string GLOBALSR() const { return "INTSR"; }
  // The list OK opened, once it has.
  const rt::Ref<rt::Object>& opened_list() const { return opened_list_; }

  rt::Array MVTSRRNGARRAY;
  std::string MVTSERIES;
  std::string MVTTYPE;
  double MCONDUEAMT = 0;
  double MINTRATE = 0;

 protected:
  void on_focus_lost(gui::Control& c) override;
  void on_key_up(const gui::Event& e) override;

 private:
  rt::Usual value(const char* name) const;
  void value(const char* name, const rt::Usual& v);
  void take_voucher_type();
  rt::Ref<rt::Object> opened_list_;
};

void register_interest_run_class();

}  // namespace quim::accounting::receivables
