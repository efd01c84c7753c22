// Credit/debit-note reposting: the stored notes of one kind ("o" customer
// credit/debit notes, "m" replacement notes, "t" returns to supplier) dated
// in a range and of the chosen series get their ledger voucher anew from
// their item lines; a note not marked for posting loses its voucher. A
// customer note whose stored net amount differs from the rebuilt voucher
// takes the voucher's amount.
//
//   CrdrRepostRequest r{.kind = "o", .from = d1, .to = d2, .series = {"A"}};
//   RepairLog log("Cr/Dr Note Reposting");
//   CrdrRepostResult done = repost_notes(r, log);
//
// Promises:
//  - A note's header is held before its voucher or its net amount change;
//    a note another station holds keeps both and is journaled as skipped.
//  - A voucher is posted only when every account it names is in the
//    account table and its entries balance; otherwise the old voucher and
//    the stored net amount stay and the note is journaled.
//  - A stop (a stop probe) ends the run between notes only.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "accounting/ledgerpost.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/reposting/notelines.h"

namespace quim::data::inventory {
class CRDRDTLSERVER;
class TAXTYPE;
class PMINFO;
}  // namespace quim::data::inventory

namespace quim::maintenance::reposting {

struct CrdrRepostRequest {
  std::string kind = "o";
  rt::Date from, to;
  std::vector<std::string> series;
  bool direct = true;  // progress in the status bar instead of the window's row
  std::function<void(const std::string&)> progress_text;  // the window's progress row
};

// Removed: notes whose voucher went because they are not marked for
// posting; corrected: customer notes whose stored net amount took the
// voucher's.
struct CrdrRepostResult : DocumentRunResult {
  long corrected = 0;
};

// The run itself, without any window.
CrdrRepostResult repost_notes(const CrdrRepostRequest& r, RepairLog& log, RunProgress* progress = nullptr);

// The caption word of a kind letter: "Cr/Dr Note", "Replacement Note" or
// "Return".
std::string note_kind_caption(std::string_view kind);
// The note kind number of a letter: 1 for "o", 3 for "m", 4 otherwise.
int note_kind_number(std::string_view kind);

// One note posted: its voucher built by CRDRCODEARRAY and written, when it
// names only existing accounts and balances. `posted` says why not.
struct NotePosting {
  accounting::Posted posted;
  double net = 0;
  NoteVoucher voucher;
};
NotePosting CRDRDPUT(data::inventory::CRDRDTLSERVER& lines, data::inventory::TAXTYPE& taxtypes,
                     data::DBFSERVER& batches, const data::inventory::PMINFO& method, const NoteHead& head,
                     const NoteVoucherSettings& s);

class CRDRREPOSTING final : public RepostTask {
 public:
  CRDRREPOSTING();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // The window run (the owner may come first); true when closed with OK.
  bool SHOW(std::span<const rt::Usual> args);
  // The direct run: kind, first and last date, series.
  bool PBOK(const rt::Usual& kind, const rt::Usual& from, const rt::Usual& to, const rt::Usual& series);

  const CrdrRepostResult& last_result() const { return result_; }

 protected:
  std::string series_kind() const override { return {}; }
  std::string run_name() const override { return "Cr/Dr Note Reposting (" + MSR + ")"; }
  bool run(std::string& why) override;

 private:
  CrdrRepostResult result_;
};

void register_note_reposting();

}  // namespace quim::maintenance::reposting
