// The batch purchase-scheme update: the scheme text of the current year's
// batches from their latest purchase line with free goods, of this year or
// of the earlier years as well; texts that only say zero are blanked.
//
// Promises:
//  - The stock lines are read into memory; the earlier years' folders are
//    only read (no tag is added to any stock index).
//  - A batch is locked without waiting and written only when its text
//    changes; one held elsewhere keeps its text and is journaled.
#pragma once

#include <string>
#include <vector>

#include "maintenance/batchrates/batchrun.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"

namespace quim::maintenance::batchrates {

struct SchemeResult : RunOutcome {
  int written = 0, blanked = 0;
};

// The scheme text of a purchase line: its charged quantity (less the
// fraction of the free quantity) plus its free quantity.
std::string scheme_of_line(double quantity_in, double free);
// A scheme text that only says zero.
bool zero_scheme(std::string_view text);

// `folders`: the data folders to read, oldest first (the current one last).
SchemeResult update_batch_schemes(const std::vector<std::string>& folders, reposting::RepairLog& log,
                                  reposting::RunProgress* progress = nullptr);
// The earlier years' folders that are set (with `earlier`), oldest first,
// then the current company's.
std::vector<std::string> scheme_folders(bool earlier);

class UPDATEBATCHPART : public BatchRateTask {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::string VALUEBY = "C";

  bool SHOW(const rt::Usual& owner);
  bool UPDATEPARAM();
  const SchemeResult& result() const { return result_; }

 private:
  SchemeResult result_;
};

void register_batch_scheme_update();

}  // namespace quim::maintenance::batchrates
