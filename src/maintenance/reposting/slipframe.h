// What the packing-slip and the purchase-challan repostings share: the
// task with its window and its run (the warning, the journal, the progress
// window, the error file "ChkPkST.PRN", the closing box), and the change of
// one document (a slip or a challan with its lines and stock lines) made
// whole or not at all.
//
//   DocumentOutcome o = change_document(log, "slip A-1", [&](DocumentChange& doc) {
//     if (!doc.hold_all(stock, rows)) return;     // held elsewhere: skipped, nothing changed
//     doc.write(stock, [&] { ... });               // the record before is kept
//     doc.append(packing); doc.write(packing, [&] { ... });
//     doc.remove(stock, "stock line 7", "orphaned");
//     doc.journal("stock line 7", "restamped");    // written when the document is kept
//   });
//
// Promises:
//  - A document whose records cannot all be held (another station has one,
//    a value does not fit its field, no row can be added) keeps every
//    record as it was before the change began and is journaled as skipped
//    with the reason.
//  - An error of the files (a full disk, a failed write) while a document
//    changes puts back every record it changed and removes the rows it
//    added, as far as the files let it (an index that the failed write left
//    to be rebuilt takes no more writes until it is rebuilt), journals the
//    document as stopped, with the error and, when it did not go back
//    whole, as one to check; and it ends the run: the run reports that it
//    stopped there, never "Completed". The next run, once the index is
//    rebuilt, finishes the document.
//  - A deletion is journaled before it is made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/opened_table.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"

namespace quim::data::inventory {
class STOCK;
}

namespace quim::maintenance::reposting {

// ---------------------------------------------------------------- the run's result

// What both runs report; each run adds its own counts.
struct SlipRepostResult {
  int skipped = 0;                  // documents left as they were
  std::vector<std::string> errors;  // the entries of the error file, each once, as found
  bool quitted = false;             // the user stopped between documents
  std::string stopped;              // why the run stopped before its end; empty when it did not
  explicit operator bool() const { return stopped.empty(); }

  // Adds an entry once.
  void add_error(const std::string& entry);
};

// ---------------------------------------------------------------- one document's change

class DocumentChange {
 public:
  DocumentChange(RepairLog& log, std::string name);
  ~DocumentChange();
  DocumentChange(const DocumentChange&) = delete;
  DocumentChange& operator=(const DocumentChange&) = delete;

  const std::string& name() const { return name_; }

  // Holds record `recno` (0: the current one) until the document is done;
  // false, with refusal() naming it, when another station has it.
  bool hold(data::DBFSERVER& table, std::int64_t recno = 0);
  bool hold_all(data::DBFSERVER& table, const std::vector<std::int64_t>& records);
  bool held() const { return lock_.held(); }
  const std::string& refusal() const { return lock_.refusal(); }

  // Puts values into the current record and commits it; its values before
  // are kept first. A record that cannot be held or a value the field
  // refuses leaves the whole document as it was.
  void write(data::DBFSERVER& table, const std::function<void()>& fill);
  // Adds a row to the table, held, and makes it current; it goes again
  // when the document is put back.
  void append(data::DBFSERVER& table);
  // Deletes the current record, journaling it first (`row` names it).
  void remove(data::DBFSERVER& table, std::string_view row, std::string_view why);
  // A line for the journal, written when the document is kept.
  void journal(std::string_view row, std::string_view what);

  // The document is kept: one journal line names it with what changed in
  // each row; its records are committed and let go.
  void keep();
  // Every record changed goes back to what it was, the rows added are
  // deleted; the first failure when one of them could not be put back (an
  // index that a failed write left to be rebuilt takes no more writes),
  // empty when all went back.
  std::string put_back();

 private:
  struct Before {
    data::DBFSERVER* table;
    std::int64_t recno;
    bool added;
    bool deleted;
    std::vector<std::pair<std::string, rt::Usual>> values;
  };
  void save(data::DBFSERVER& table);
  [[noreturn]] void refuse(std::string why);

  RepairLog& log_;
  std::string name_;
  DocumentLock lock_;
  std::vector<Before> before_;
  std::vector<std::pair<std::string, std::string>> lines_;
};

enum class DocumentOutcome { Kept, Skipped, Stopped };

// Runs `change` for one document, as the file comment says. Skipped and
// stopped documents are counted in `out`; a stop leaves its reason in
// out.stopped.
DocumentOutcome change_document(RepairLog& log, SlipRepostResult& out, const std::string& name,
                                const std::function<void(DocumentChange&)>& change);

// change_document for a run's own result: the run's counts go back to
// what they were when the document is not kept.
template <class Result>
DocumentOutcome change_whole(RepairLog& log, Result& out, const std::string& name,
                             const std::function<void(DocumentChange&)>& change) {
  const Result before = out;
  const DocumentOutcome o = change_document(log, out, name, change);
  if (o != DocumentOutcome::Kept) {
    const SlipRepostResult now = out;
    out = before;
    out.skipped = now.skipped;
    out.quitted = now.quitted;
    out.stopped = now.stopped;
  }
  return o;
}

// ---------------------------------------------------------------- the run

// The tables and the walk of one run: the document lines and the stock
// lines opened shared in their orders, the headers read only; Quit and the
// progress caption between documents.
class SlipRun {
 public:
  SlipRun(RepairLog& log, RunProgress* progress, SlipRepostResult& out, const char* lines, const char* lines_order,
          const char* headers, const char* headers_order);
  ~SlipRun();
  SlipRun(const SlipRun&) = delete;
  SlipRun& operator=(const SlipRun&) = delete;

  // Every table is open (otherwise the run has stopped, journaled).
  bool ready() const { return stock_table_ != nullptr; }
  data::DBFSERVER& lines() { return *lines_; }
  data::DBFSERVER& stock() { return *stock_; }
  data::DBFSERVER& headers() { return *headers_; }
  data::inventory::STOCK& stock_table() { return *stock_table_; }

  // Runs the passes; an error of the files that escapes a document stops
  // the run (journaled). Then the entries to check are journaled and the
  // status bar is cleared.
  void guarded(const std::function<void()>& passes);
  // Before the next document: false when the user has asked to stop.
  bool next(const std::string& document);

 private:
  RepairLog& log_;
  RunProgress* progress_;
  SlipRepostResult& out_;
  data::OpenedTable<data::DBFSERVER> lines_, stock_, headers_;
  data::inventory::STOCK* stock_table_ = nullptr;
  long asked_ = 0;
};

// ---------------------------------------------------------------- small helpers

long whole_number(data::DBFSERVER& s, const char* field);
bool date_in(rt::Date d, rt::Date from, rt::Date to);
// The series is one of those chosen (no choice: every series).
bool series_covered(const std::vector<std::string>& series, std::string_view s);

// The error file's text: header, dashes, one entry per line, CR LF each.
std::string packing_error_text(const std::vector<std::string>& entries);
// Writes the entries (texts of the array) whole into "ChkPkST.PRN" in the
// company folder and opens it in the text viewer; false, and an error box,
// when it could not be written.
bool show_entries_to_check(const rt::Array& entries);

// ---------------------------------------------------------------- the task

// The window and the run of both tasks; each fills in its passes.
class SlipRepostTask : public RepostTask {
 public:
  rt::Array AERR;

  bool SHOW(const rt::Usual& owner = {});
  bool PBOK(const rt::Usual& from, const rt::Usual& to, const rt::Usual& series);
  // Writes "ChkPkST.PRN" in the default folder and opens it in the viewer.
  bool DISPAERROR(const rt::Array& entries);

 protected:
  std::string series_kind() const override { return ""; }
  // A chosen series narrows the run; no choice covers every series.
  bool uses_series() const override { return false; }
  bool run(std::string& why) override;

  // The parameter window's caption.
  virtual std::string window_caption() const = 0;
  // The progress window's caption.
  virtual std::string progress_caption() const = 0;
  // The repair passes over the task's range and series.
  virtual const SlipRepostResult& repost(RepairLog& log, RunProgress& progress) = 0;
  // The closing box names the journal: something was left for the user.
  virtual bool left_something() const = 0;
};

// The class-info members of both tasks (SHOW, PBOK, DISPAERROR and the
// frame's own) on the task's class `c`.
rt::ClassInfo&& with_slip_members(rt::ClassInfo&& c);

}  // namespace quim::maintenance::reposting
