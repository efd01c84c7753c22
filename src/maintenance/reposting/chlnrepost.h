// The purchase-challan reposting: brings the stock lines back into
// agreement with the purchase challans of a date range. Each purchase line
// made from a challan is paired with the first not yet paired line of that
// challan (challan line order) of the same product and batch; the pair's
// bill number, series and date are put right, challan lines get their bill
// link back, unbilled lines their own "p" stock line, redundant or
// orphaned "p" lines are removed, missing challan lines re-created, and
// what cannot be repaired is listed in "ChkPkST.PRN".
//
// Promises: those of the packing-slip reposting (lookups in memory, a
// challan changed whole or not at all and journaled as skipped when another
// station holds one of its rows, an error of the files putting the challan
// back and ending the run there, each deletion journaled first, Quit only
// between challans, a chosen series narrowing the run: the challans of that
// series and the stock lines whose STOSERIES (purchase lines) or STSERIES
// ("p" lines) is chosen). A purchase line without a line to pair with is
// left as it is and listed.
#pragma once

#include <string>
#include <vector>

#include "maintenance/reposting/slipframe.h"

namespace quim::maintenance::reposting {

struct ChallanRepostResult : SlipRepostResult {
  int restamped = 0, redated = 0, relinked = 0, own_lines = 0, deleted = 0, recreated = 0;
  int unpaired = 0;
};

ChallanRepostResult repost_purchase_challans(rt::Date from, rt::Date to, const std::vector<std::string>& series,
                                             RepairLog& log, RunProgress* progress = nullptr);

class PCHALLANREPOSTING : public SlipRepostTask {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const ChallanRepostResult& result() const { return result_; }

 protected:
  std::string run_name() const override { return "Purchase Challan Reposting"; }
  std::string window_caption() const override { return "Repost Purchase Challan"; }
  std::string progress_caption() const override { return "Update P.Challan and Stock Please Wait.."; }
  const SlipRepostResult& repost(RepairLog& log, RunProgress& progress) override;
  bool left_something() const override { return result_.skipped > 0 || result_.unpaired > 0; }

 private:
  ChallanRepostResult result_;
};

void register_challan_reposting();

}  // namespace quim::maintenance::reposting
