// The purchase-challan reposting: brings the stock lines back into
// agreement with the purchase challans of a date range. Each purchase line
// made from a challan is paired with the first not yet paired line of that
// challan (challan line order) of the same product and batch; the pair's
// bill number, series and date are put right, challan lines get their bill
// link back, unbilled lines their own "p" stock line, redundant or
// orphaned "p" lines are removed, missing challan lines re-created, and
// what cannot be repaired is listed in "ChkPkST.PRN".
//
// Promises: those of the packing-slip reposting (lookups in memory, a row
// locked before it changes and journaled when held elsewhere, each deletion
// journaled first, a chosen series narrowing the run: the challans of that
// series and the stock lines whose STOSERIES (purchase lines) or STSERIES
// ("p" lines) is chosen). A purchase line without a line to pair with is
// left as it is and listed.
#pragma once

#include <string>
#include <vector>

#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"

namespace quim::maintenance::reposting {

struct ChallanRepostResult {
  int restamped = 0, redated = 0, relinked = 0, own_lines = 0, deleted = 0, recreated = 0;
  int skipped = 0, unpaired = 0;
  std::vector<std::string> errors;
  bool quitted = false;
  std::string stopped;
  explicit operator bool() const { return stopped.empty(); }
};

ChallanRepostResult repost_purchase_challans(rt::Date from, rt::Date to, const std::vector<std::string>& series,
                                             RepairLog& log, RunProgress* progress = nullptr);

class PCHALLANREPOSTING : public RepostTask {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array AERR;

  bool SHOW(const rt::Usual& owner = {});
  bool PBOK(const rt::Usual& from, const rt::Usual& to, const rt::Usual& series);
  bool DISPAERROR(const rt::Array& entries);

  const ChallanRepostResult& result() const { return result_; }

 protected:
  std::string series_kind() const override { return ""; }
  std::string run_name() const override { return "Purchase Challan Reposting"; }
  bool run(std::string& why) override;

 private:
  ChallanRepostResult result_;
};

void register_challan_reposting();

}  // namespace quim::maintenance::reposting
