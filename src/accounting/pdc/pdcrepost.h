// Re-posting the post-dated cheques of an entry-date range (PDCREPOST, a
// command of the Utilities): a converted cheque whose voucher is gone goes
// back to pending, the lost bill links of pending cheques are written again,
// links keyed by a cheque that is gone, has no such bill row or has been
// converted are removed, and then the payments against bills are reposted
// (datatransfer::repost_links): every line's link totals counted again
// from the links.
//
// Promises:
//  1. No line's GLLINKED is set by hand: the recount after the link repair
//     always runs and makes every ledger line's GLLINK and GLLINKED the
//     totals of its links; a link of a cheque counts on its bill only.
//  2. A row that cannot be locked keeps its values, the run goes on, and
//     the closing box says what was left.
//  3. Links of other series are never touched by the cheque repair.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::pdc {

struct RepostResult {
  int made_pending = 0;    // converted cheques whose voucher is gone
  int links_written = 0;   // lost links of pending cheques written again
  int links_removed = 0;   // stale cheque links removed
  std::vector<std::string> problems;  // rows left as they were, the recount's failure
};

// The repair of the cheques entered from `from` to `to`, then the
// reposting of the payments against bills; what the reposting left goes
// among the problems. `progress` (may be empty) receives the progress
// line's texts.
RepostResult repost_cheques(rt::Date from, rt::Date to, const std::function<void(const std::string&)>& progress = {});

// The closing box text: "Completed", then what was left.
std::string repost_summary(const RepostResult& r);

class PDCREPOST final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Opens the parameter window over `owner` and runs it.
  bool SHOW(const rt::Ref<gui::Window>& owner);
  // OK: the run, the "Completed" box, the window closed. True.
  bool UPDATEPARAM(ui::ParamWindowBase* window);

  rt::Ref<ui::PARAMETERWINDOW> OPARAMWIN;
  rt::Date IDATE, LDATE;
  RepostResult last;
};

// The shell's command: a PDCREPOST over the shell.
bool run_pdc_repost(gui::Window& shell);

}  // namespace quim::accounting::pdc
