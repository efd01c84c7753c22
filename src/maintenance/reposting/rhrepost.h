// Receipt reposting: every receipt line of the receipts dated in a range
// is posted again as a voucher of its own (series "Rc ", number the line's
// series and receipt number): the party is credited with what it paid plus
// the rebate less the interest, the cash or bank account is debited with
// the amount received, the rebate and interest accounts take their parts,
// and each line carries a narration telling how the money came and which
// bills it settles. Receipts against bills get their bill links, each
// carrying what its bill row settles, and the party line its linked total.
// Stored negative amounts become positive. Receipt vouchers of the range
// whose receipt line is gone are removed line by line at the end.
//
//   RepairLog log("Receipt Reposting");
//   ReceiptRepostResult done = repost_receipts(from, to, log);
//
// Promises:
//  - A receipt line is changed whole or not at all: its header, the line
//    and its bill rows, the bill lines it settles and its links are held
//    before anything is written; one another station holds is journaled as
//    skipped and keeps its values and voucher.
//  - A voucher naming an account the account table lacks is not posted:
//    the receipt line keeps its old voucher and values and is journaled.
//  - A link's amount and its bill's settled total move together.
#pragma once

#include <span>
#include <string>

#include "maintenance/reposting/frame.h"

namespace quim::maintenance::reposting {

struct ReceiptRepostResult {
  bool ok = false;
  std::string stopped;
  long receipts = 0;  // receipt headers dated in the range
  long reposted = 0, skipped = 0, removed_lines = 0, links_made = 0, links_changed = 0;
  explicit operator bool() const { return ok; }
};

// The narration's opening of a receipt line: how the money came.
std::string receipt_opening(bool cash, std::string_view cheque_no, rt::Date cheque_date, std::string_view bank);

// The run itself; `progress_text` receives the progress row's text and
// `window` (may be null) is the progress window's owner.
ReceiptRepostResult repost_receipts(rt::Date from, rt::Date to, RepairLog& log,
                                    const std::function<void(const std::string&)>& progress_text = {},
                                    rt::Ref<gui::Window> window = {});

class RHREPOST final : public RepostTask {
 public:
  RHREPOST();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The window run with its owner; true when closed with OK.
  bool SHOW(const rt::Usual& owner = {});

  const ReceiptRepostResult& last_result() const { return result_; }

 protected:
  std::string run_name() const override { return "Receipt Reposting"; }
  bool uses_series() const override { return false; }
  bool run(std::string& why) override;

 private:
  ReceiptRepostResult result_;
};

void register_receipt_reposting();

}  // namespace quim::maintenance::reposting
