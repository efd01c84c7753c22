// The packing-slip reposting: brings the stock lines back into agreement
// with the packing slips of a date range. Converted lines are restamped
// and re-dated from their packing line, packing lines get their forward
// link back, open packing lines get their own "K" stock line, redundant or
// orphaned "K" lines are removed, missing packing lines are re-created,
// and what cannot be repaired is listed in "ChkPkST.PRN".
//
// Promises:
//  - The stock lines are looked up in memory (no tags are added to the
//    shared stock index).
//  - A slip is changed whole or not at all: its packing lines and the stock
//    lines of the range are held before the first change; a slip another
//    station holds a row of stays as it is and is journaled as skipped, and
//    an error of the files puts the slip back and ends the run there, named
//    (slipframe.h). Each deletion is journaled before it happens.
//  - A chosen series narrows the run to the slips of that series and to
//    the stock lines pointing at them (STCHSERIES of converted lines,
//    STSERIES of "K" lines); no choice covers every series.
//  - Quit stops between slips only.
#pragma once

#include <string>
#include <vector>

#include "maintenance/reposting/slipframe.h"

namespace quim::maintenance::reposting {

struct PackingRepostResult : SlipRepostResult {
  int restamped = 0, redated = 0, relinked = 0, own_lines = 0, deleted = 0, recreated = 0, cleared = 0;
};

// The repair passes over [from, to] for the series given (empty: all).
PackingRepostResult repost_packing_slips(rt::Date from, rt::Date to, const std::vector<std::string>& series,
                                         RepairLog& log, RunProgress* progress = nullptr);

class PACKINGREPOSTING : public SlipRepostTask {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  const PackingRepostResult& result() const { return result_; }

 protected:
  std::string run_name() const override { return "Packing Slip Reposting"; }
  std::string window_caption() const override { return "Repost Packing Slip"; }
  std::string progress_caption() const override { return "Update Packing and Stock Please Wait.."; }
  const SlipRepostResult& repost(RepairLog& log, RunProgress& progress) override;
  bool left_something() const override { return result_.skipped > 0; }

 private:
  PackingRepostResult result_;
};

void register_packing_reposting();

}  // namespace quim::maintenance::reposting
