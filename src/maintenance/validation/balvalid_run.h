// What the jobs of one balance validation share: the message control, the
// run's journal, the user's Quit between records, and the few field
// helpers the jobs read records through.
//
// A job walks its records one at a time; before each product (or line, or
// note) it asks stop(), and once that answers true it leaves the rest as
// they are. Every record it changes is locked first (without waiting for
// another station), written whole and released; a record it cannot lock
// keeps its values and is journaled as skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"

namespace quim::maintenance::reposting {
class RepairLog;
}

namespace quim::maintenance::validation {

class JobContext {
 public:
  JobContext() = default;
  // `show` gets the progress text with how many of how many records the
  // job has done (0 of 0 when it does not count).
  JobContext(reposting::RepairLog* log, std::function<void(std::string_view, long, long)> show,
             std::function<bool()> quit)
      : log_(log), show_(std::move(show)), quit_(std::move(quit)) {}

  // The progress text (SHOWMSG); a job that counts its records says where
  // it stands first.
  void show(std::string_view text) const {
    if (show_) show_(text, done_, total_);
  }
  void position(long done, long total) {
    done_ = done;
    total_ = total;
  }
  // Asked between records: has the user asked to stop? Remembered.
  bool stop() {
    if (!stopped_ && quit_ && quit_()) stopped_ = true;
    return stopped_;
  }
  bool stopped() const { return stopped_; }

  void changed(std::string_view what, std::string_view detail = {});
  void skipped(std::string_view what, std::string_view why);
  void note(std::string_view text);

  int changed_count() const { return changed_; }
  // The run's journal; null when there is none.
  reposting::RepairLog* log() const { return log_; }
  int skipped_count() const { return skipped_; }

 private:
  reposting::RepairLog* log_ = nullptr;
  std::function<void(std::string_view, long, long)> show_;
  long done_ = 0, total_ = 0;
  std::function<bool()> quit_;
  bool stopped_ = false;
  int changed_ = 0, skipped_ = 0;
};

// Field reads of the current record.
std::string field_text(data::DBFSERVER& s, const char* field);     // as stored
std::string field_trimmed(data::DBFSERVER& s, const char* field);  // trailing blanks off
double field_number(data::DBFSERVER& s, const char* field);         // 0 unless a number
rt::Date field_date(data::DBFSERVER& s, const char* field);         // empty unless a date

// Two amounts differ by EPSILON (0.01) or more.
bool differs(double a, double b);

// The key a product's batch is found under in the jobs' maps.
std::string batch_key(std::string_view product, std::string_view batch);

// Locks record `recno` without waiting, writes the values, commits and
// lets the lock go. False, with `why` set, when another station holds the
// record or a value is refused; nothing of the record is then written. A
// failing write raises the table's error.
using FieldValues = std::vector<std::pair<const char*, rt::Usual>>;
bool write_record(data::DBFSERVER& s, std::int64_t recno, const FieldValues& values, std::string& why);

// Appends a row with the values and commits it. False, with `why`, when no
// row could be added or a value is refused.
bool append_record(data::DBFSERVER& s, const FieldValues& values, std::string& why);

}  // namespace quim::maintenance::validation

namespace quim::maintenance::validation {
// A quantity as the journal shows it: whole numbers without decimals.
std::string qty_text(double q);
}  // namespace quim::maintenance::validation
