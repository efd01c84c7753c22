// The import of outstanding bills from the previous year
// (IMPORTACOUTSTANDING, "Import Outstanding"): every balance-sheet account
// takes the previous year's closing balance as its opening balance, and
// every account kept bill by bill gets its bills still open at the year
// end as opening bills, with one balancing line "On A/c Opening Balance"
// for what they do not explain.
//
// Promises:
//  - The previous year's company is only read.
//  - Earlier carried lines of a bill-wise account are deleted with their
//    narrations; when one of them is linked to payments the user is asked
//    first, and No stops the run before anything is written. The links of
//    a deleted line go with it, the settling lines getting their amounts
//    back, and the links are reposted after the run.
//  - Each account row written is locked; one that cannot be locked keeps
//    its balances and the run goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/gui/window.h"
#include "platform/runtime/usual.h"

namespace quim::ui {
class PARAMETERWINDOW;
class ParamWindowBase;
}  // namespace quim::ui

namespace quim::accounting::yearend {

// One ledger line of the previous year, newest first in the walk.
struct SourceLine {
  std::string series, voucher, line;
  rt::Date date, due;
  double amount = 0, link = 0, linked = 0;
  // Links from post-dated cheques: received ("Rp") count as open,
  // issued ("Ip") the other way.
  double cheque_adjustment = 0;
  std::string reference;
};

// The bills of one account to carry: the index of the line and the
// amount allotted to it, and the balancing line's amount.
struct CarryPlan {
  std::vector<std::pair<std::size_t, double>> bills;
  bool balancing = false;
  double balancing_amount = 0;
};

// Plans the bills of an account whose previous-year closing balance is
// `closing`, from its lines newest first; lines dated after `last_day`
// are taken out of the balance, and only lines of the selected series
// ("SI/PI/") are carried.
CarryPlan plan_account_bills(double closing, const std::vector<SourceLine>& newest_first, rt::Date last_day,
                             std::string_view selected);

// Whether the series (as stored, padded) is one of the selected-series text.
bool series_selected(std::string_view series, std::string_view selected);

// What a run did.
struct OutstandingResult {
  bool stopped = false;  // the user said No
  int balances = 0;      // opening balances set
  int removed = 0;       // earlier carried lines deleted
  int bills = 0;         // bills carried
  int balancing = 0;     // balancing lines written
  std::vector<std::string> held;  // accounts in use elsewhere
};

struct OutstandingRun {
  std::string old_folder;
  std::string selected;  // the selected-series text; "OD" is never carried
  rt::Date first_day;    // the current company's start date
  // Asked before the first deletion when a line to delete is linked; No
  // (false) stops the run before any write. Unset: yes.
  std::function<bool()> confirm_linked;
  std::function<void(const std::string&)> progress;
};
OutstandingResult import_outstanding(const OutstandingRun& run);

// Whether the current ledger holds lines carried earlier, looked for by
// the offered series (then "OD ").
bool outstanding_carried_before(const std::vector<std::string>& offered);

class IMPORTACOUTSTANDING : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool SHOW(rt::Ref<gui::Window> owner);
  bool POSTINIT(ui::ParamWindowBase* w);
  bool EDITFOCUSCHANGE(ui::ParamWindowBase* w, gui::Control* c, bool got_focus);
  bool UPDATEPARAM(ui::ParamWindowBase* w);
  bool START();

  std::string MOLDDIR;
  std::string MCOMPANY;
  rt::Ref<ui::PARAMETERWINDOW> OPARAMWINDOW;
  rt::Ref<gui::Window> OWNER;
};

// The shell's command: the parameter window over the shell.
bool run_import_outstanding(gui::Window& shell);

void register_outstanding_classes();

}  // namespace quim::accounting::yearend
