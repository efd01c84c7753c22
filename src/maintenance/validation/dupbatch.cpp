// Duplicate batch rows merged into the first of their run.
#include <string>
#include <vector>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/gui/window.h"
#include "maintenance/reposting/frame.h"
#include "maintenance/validation/batchchecks.h"
#include "platform/runtime/error.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using rt::Usual;

namespace {

std::string stored(data::DBFSERVER& t, const char* field) { return rt::text_or_empty(t.FIELDGET(Usual(field))); }
double number(data::DBFSERVER& t, const char* field) { return rt::number_or_zero(t.FIELDGET(Usual(field))); }

// The duplicate test: product code and batch number exactly as stored.
std::string exact_key(data::DBFSERVER& t) { return stored(t, "BHPDCODE") + '\x1f' + stored(t, "BHNO"); }

std::string batch_label(std::string_view table, data::DBFSERVER& t) {
  return std::string(table) + " " + util::rtrim(stored(t, "BHPDCODE")) + "/" + util::rtrim(stored(t, "BHNO"));
}

enum class Merge { Done, Locked, Gone };

// Adds the duplicate's opening quantities to the kept row and deletes the
// duplicate: both rows locked first, both changed or neither.
Merge merge_pair(data::DBFSERVER& t, std::int64_t kept, std::int64_t dup, const std::string& key,
                 std::string& why) {
  reposting::DocumentLock lock;
  if (!lock.hold(t, kept) || !lock.hold(t, dup)) {
    why = lock.refusal();
    return Merge::Locked;
  }
  // Judged again as they stand under the locks.
  t.GOTO(dup);
  if (t.EOF_() || t.DELETED() || exact_key(t) != key) return Merge::Gone;
  const double qty = number(t, "BHOPQTY"), free = number(t, "BHOPFRQTY");
  t.GOTO(kept);
  if (t.EOF_() || t.DELETED() || exact_key(t) != key) return Merge::Gone;
  const Usual old_qty = t.FIELDGET(Usual("BHOPQTY")), old_free = t.FIELDGET(Usual("BHOPFRQTY"));
  t.FIELDPUT(Usual("BHOPQTY"), Usual(rt::number_or_zero(old_qty) + qty));
  t.FIELDPUT(Usual("BHOPFRQTY"), Usual(rt::number_or_zero(old_free) + free));
  t.COMMIT();
  try {
    t.GOTO(dup);
    t.DELETE_();
    t.COMMIT();
  } catch (const rt::RuntimeError&) {
    // The duplicate stays: the kept row goes back to its own quantities.
    t.GOTO(kept);
    t.FIELDPUT(Usual("BHOPQTY"), old_qty);
    t.FIELDPUT(Usual("BHOPFRQTY"), old_free);
    t.COMMIT();
    throw;
  }
  lock.release();
  return Merge::Done;
}

std::string batch_term() {
  return settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
}

}  // namespace

DuplicateMerge merge_duplicate_batches(data::DBFSERVER& table, std::string_view name,
                                       const BatchCheckReport& report) {
  DuplicateMerge out;
  if (!table.USED()) return out;
  struct Row {
    std::int64_t recno;
    std::string key;
  };
  std::vector<Row> rows;
  for (table.GOTOP(); !table.EOF_(); table.SKIP()) rows.push_back({table.RECNO(), exact_key(table)});
  std::size_t kept = 0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].key != rows[kept].key) {
      kept = i;
    } else {
      std::string why;
      table.GOTO(rows[i].recno);
      const std::string label = batch_label(name, table);
      switch (merge_pair(table, rows[kept].recno, rows[i].recno, rows[i].key, why)) {
        case Merge::Done:
          ++out.merged;
          if (report.log)
            report.log->changed(label, "record " + std::to_string(rows[i].recno) + " merged into record " +
                                           std::to_string(rows[kept].recno));
          break;
        case Merge::Locked:
          ++out.left;
          if (report.log) report.log->skipped(label, why);
          break;
        case Merge::Gone:
          break;
      }
    }
    if (report.events) report.events();
  }
  table.GOBOTTOM();
  if (!table.EOF_()) table.SKIP();
  return out;
}

bool CHECKDUPLICATEBH(const BatchCheckReport& report) {
  auto open = [](const char* cls, const char* order) {
    data::OpenAs how;
    how.order = Usual(order);
    how.optional = true;
    return data::OpenedTable<data::DBFSERVER>(data::create_table(rt::Symbol(cls), data::unopened()), how);
  };
  data::OpenedTable<data::DBFSERVER> batch = open("BATCH", "BH_PB");
  data::OpenedTable<data::DBFSERVER> exbatch = open("EXBATCH", "BH_PX");
  if (batch) merge_duplicate_batches(*batch, "BATCH", report);
  if (exbatch) merge_duplicate_batches(*exbatch, "EXBATCH", report);
  return true;
}

DuplicateOutcome check_duplicate_batches(data::DBFSERVER& batch, data::DBFSERVER& exbatch, bool validate_balance,
                                         bool validate_expiry_balance, const BatchCheckReport& report) {
  DuplicateOutcome out;
  if (report.message) report.message("Please Wait ... Checking Duplicate " + batch_term());
  out.batch = merge_duplicate_batches(batch, "BATCH", report);
  if (out.batch.merged > 0 && !validate_balance) util::info_box("Balance Validation", kRerunItemBalance);
  out.exbatch = merge_duplicate_batches(exbatch, "EXBATCH", report);
  if (out.exbatch.merged > 0 && !validate_expiry_balance) util::info_box("Balance Validation", kRerunExpiryBalance);
  return out;
}

}  // namespace quim::maintenance::validation
