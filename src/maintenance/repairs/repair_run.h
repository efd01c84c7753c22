// What the bulk repairs share.
//
// A bulk repair first collects the record numbers it will change, then
// changes one unit (a batch with its stock lines, a note with its lines) at
// a time: every record of the unit locked together, then written, then the
// locks let go. A unit whose records cannot all be locked is left as it is,
// listed and counted; the run goes on with the next one. A write that fails
// puts back what the unit had before, as far as the files let it, and ends
// the run with the failure named.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/dbfserver.h"
#include "platform/gui/window.h"

namespace quim::maintenance::repairs {

// The outcome of a bulk repair.
struct RepairOutcome {
  int changed = 0;                // units changed whole
  std::vector<std::string> left;  // units left as they were, each named
  std::string failure;            // a write that failed and ended the run; empty when none
  bool ran = false;               // the run reached its records (not refused, not cancelled)
  bool ok() const { return failure.empty(); }
};

// "Completed", followed, when units were left, by their count and names.
std::string completion_text(const RepairOutcome& r, std::string_view done = "Completed");

// Records of one or more servers locked together; every lock taken here is
// let go at the end of the scope (a record whose change was not committed
// is not written).
class RecordLocks {
 public:
  RecordLocks() = default;
  ~RecordLocks();
  RecordLocks(const RecordLocks&) = delete;
  RecordLocks& operator=(const RecordLocks&) = delete;
  // False when another station holds the record.
  bool lock(data::DBFSERVER& s, std::int64_t recno);
  // Lets every lock go now.
  void release();

 private:
  std::vector<std::pair<data::DBFSERVER*, std::int64_t>> held_;
};

// One field of one record as it was before a unit's change, so that a
// failed write can put it back.
struct SavedField {
  data::DBFSERVER* server;
  std::int64_t recno;
  std::string field;
  rt::Usual before;
};
// Writes `value` into the field of the record (which must be locked) and
// commits it; the value before is kept in `undo`.
void write_field(data::DBFSERVER& s, std::int64_t recno, const std::string& field, const rt::Usual& value,
                 std::vector<SavedField>& undo);
// Puts the saved values back, last first; a write that fails again is
// passed over. Returns true when every value went back.
bool undo_fields(std::vector<SavedField>& undo);

// The company held for this station alone while a repair runs: another
// station at work gets the box "Sharing By Others" and ok() is false. The
// node table is opened shared again at the end of the scope.
class CompanyAlone {
 public:
  CompanyAlone();
  ~CompanyAlone();
  CompanyAlone(const CompanyAlone&) = delete;
  CompanyAlone& operator=(const CompanyAlone&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// The shell's status line (nothing without a screen).
void status_line(std::string_view text);

// The text of a field, blank when it holds none.
std::string text_of(data::DBFSERVER& s, const char* field);
// A number field as a whole number.
long long number_of(data::DBFSERVER& s, const char* field);

}  // namespace quim::maintenance::repairs

namespace quim::ui {
class SCROLLBARPROCESS;
}

namespace quim::maintenance::repairs {

// A progress window over the shell while a repair runs, captioned `caption`;
// closed at the end of the scope (or by end()). No window without a screen.
class ProgressShown {
 public:
  ProgressShown(gui::Window& shell, std::string_view caption);
  ~ProgressShown();
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;
  void end();

 private:
  rt::Ref<ui::SCROLLBARPROCESS> window_;
};

}  // namespace quim::maintenance::repairs

namespace quim::maintenance::repairs {

// Runs `work` (which fills `out`) and turns an error that escapes it, as a
// table that fails while it is closed, into the outcome's failure: the run
// says where it stopped and never counts as complete.
void run_guarded(RepairOutcome& out, const std::function<void(RepairOutcome&)>& work);

}  // namespace quim::maintenance::repairs
