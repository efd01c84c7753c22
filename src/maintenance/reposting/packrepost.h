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
//  - Every row is locked without waiting before it is changed; one another
//    station holds stays as it is and is journaled as skipped. Each
//    deletion is journaled before it happens.
//  - A chosen series narrows the run to the slips of that series and to
//    the stock lines pointing at them (STCHSERIES of converted lines,
//    STSERIES of "K" lines); no choice covers every series.
//  - Quit stops between packing lines / stock lines only.
#pragma once

#include <string>
#include <vector>

#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"

namespace quim::maintenance::reposting {

struct PackingRepostResult {
  int restamped = 0, redated = 0, relinked = 0, own_lines = 0, deleted = 0, recreated = 0, cleared = 0;
  int skipped = 0;
  std::vector<std::string> errors;  // the entries of the error file, each once
  bool quitted = false;
  std::string stopped;
  explicit operator bool() const { return stopped.empty(); }
};

// The repair passes over [from, to] for the series given (empty: all).
PackingRepostResult repost_packing_slips(rt::Date from, rt::Date to, const std::vector<std::string>& series,
                                         RepairLog& log, RunProgress* progress = nullptr);

// The error file's text: header, dashes, one entry per line, CR LF each.
std::string packing_error_text(const std::vector<std::string>& entries);
// Writes the entries (texts of the array) whole into "ChkPkST.PRN" in the
// company folder and opens it in the text viewer; false, and an error box,
// when it could not be written.
bool show_entries_to_check(const rt::Array& entries);

class PACKINGREPOSTING : public RepostTask {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array AERR;

  bool SHOW(const rt::Usual& owner = {});
  bool PBOK(const rt::Usual& from, const rt::Usual& to, const rt::Usual& series);
  // Writes "ChkPkST.PRN" in the default folder and opens it in the viewer.
  bool DISPAERROR(const rt::Array& entries);

  const PackingRepostResult& result() const { return result_; }

 protected:
  std::string series_kind() const override { return ""; }
  std::string run_name() const override { return "Packing Slip Reposting"; }
  bool run(std::string& why) override;

 private:
  PackingRepostResult result_;
};

void register_packing_reposting();

}  // namespace quim::maintenance::reposting
