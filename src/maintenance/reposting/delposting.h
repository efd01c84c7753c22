// Removal of the wholesale invoices' postings of a date range and the
// chosen series, so that the invoice posting can post them afresh. A
// voucher that a receipt has settled keeps its posting; every date whose
// postings went is marked pending in POSTDUE.
//
// Promises:
//  - Every link made to a voucher is looked at: one from a receipt ("Rc"),
//    or a voucher series beginning "DP" or "RC", keeps the voucher.
//  - The voucher series is the trimmed principal prefix, "C" and the series
//    letter (an empty prefix stays empty).
//  - Vouchers are removed one at a time through the ledger's own deletion,
//    under its locks; Quit stops between vouchers; each removal and each
//    voucher kept is journaled.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "maintenance/reposting/frame.h"

namespace quim::maintenance::reposting {

struct PostingDeletionResult {
  bool ok = false;
  std::string stopped;
  long removed = 0, kept = 0, dates = 0;
  bool quitted = false;
  explicit operator bool() const { return ok; }
};

// The voucher series of the wholesale invoices of one series.
std::string wholesale_voucher_series(std::string_view pcomp, std::string_view series);

// May the voucher's posting be removed? False when a link settles it from a
// receipt or a voucher series beginning "DP" or "RC".
bool CHECKPAYSTATUS(std::string_view voucher_series, std::string_view voucher_number);
// Marks the date's wholesale postings pending (once per date).
bool UPDATEPOSTTBL(rt::Date date);

PostingDeletionResult delete_wholesale_postings(rt::Date from, rt::Date to, const std::vector<std::string>& series,
                                                RepairLog& log, RunProgress* progress = nullptr);

class DELPOSTING final : public RepostTask {
 public:
  DELPOSTING() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Ref<gui::Window> OOWNER;

  bool SHOW(const rt::Usual& owner = {});
  const PostingDeletionResult& last_result() const { return result_; }

 protected:
  std::string series_kind() const override { return ""; }
  std::string run_name() const override { return "Wholesale Posting Deletion"; }
  bool run(std::string& why) override;

 private:
  PostingDeletionResult result_;
};

void register_posting_deletion();

}  // namespace quim::maintenance::reposting
