// Purchase reposting: the purchase invoices ("P") or transfer-in documents
// ("I") of a date range and the chosen series are posted again from their
// stock lines: the lines take the document's date, the purchase tax
// calculator works the lines (and the supplier notes adjusted against an
// invoice) out afresh, and the purchase posting replaces the document's
// voucher, or removes it for a document not to be posted.
//
// Promises:
//  - A document is worked whole or not at all: its header and every stock
//    line are locked first; one another station holds keeps its lines and
//    voucher and is journaled as skipped.
//  - A voucher naming an account the account table lacks, or whose lines
//    do not sum to zero, is not posted; the old one stays and the document
//    is journaled. The lines are restamped only once its voucher is posted.
//  - While purchase vouchers are editable the run refuses to start (a
//    reposting would overwrite the edited vouchers).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "maintenance/reposting/frame.h"

namespace quim::maintenance::reposting {

struct PurchaseRepostRequest {
  std::string kind = "P";
  rt::Date from, to;
  std::vector<std::string> series;
  // Where the progress text goes: the window's row, else the status bar.
  std::function<void(const std::string&)> progress_text;
};

// Removed: documents whose voucher went because there is nothing to post.
using PurchaseRepostResult = DocumentRunResult;

PurchaseRepostResult repost_purchases(const PurchaseRepostRequest& r, RepairLog& log, RunProgress* progress = nullptr);

class PURCHPOST final : public RepostTask {
 public:
  PURCHPOST();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool LEDITVOUCHER = true;

  bool SHOW(const rt::Usual& kind = {});
  bool PBOK(const rt::Usual& kind, const rt::Usual& from, const rt::Usual& to, const rt::Usual& edit_flag,
            const rt::Usual& series);

  const PurchaseRepostResult& last_result() const { return result_; }

 protected:
  std::string run_name() const override { return "Purchase Reposting (" + MSR + ")"; }
  std::string extra_refusal() override;
  bool run(std::string& why) override;

 private:
  PurchaseRepostResult result_;
};

// PURCHASEPOST (kind, direct = TRUE, from, to, edit-voucher flag = TRUE,
// series): the entry function of the purchase reposting.
rt::Usual PURCHASEPOST(gui::Window* owner, std::span<const rt::Usual> args);

void register_purchase_reposting();

}  // namespace quim::maintenance::reposting
