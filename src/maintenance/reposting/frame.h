// What every reposting, validation and update run shares: its parameters,
// the series list, the refusals before a run starts, the progress window
// with its Quit, the run's journal ("REPAIR.LOG" in the company folder), the
// one transaction-log record of a run, and the lock of one document.
//
//   class SALESPOST : public RepostTask { ... };      // one class per run
//   task->SHOW(owner, "S");                           // window run
//   task->PBOK(...);                                  // direct run
//
//   RepairLog log("Sales Reposting");                 // in UPDATEPARAM
//   RunProgress progress(!task.LDIRECTFLAG, owner, "Repost Distribution Invoice");
//   for (each document) {
//     if (progress.quit_requested()) break;          // only between documents
//     DocumentLock lock;
//     if (!lock.hold(header) || !lock.hold_all(stock, lines)) {
//       log.skipped(doc, lock.refusal());            // the document stays whole
//       continue;
//     }
//     ... post the voucher, write lines and header ...
//     log.changed(doc);
//   }                                                 // locks go at the scope's end
//   log.close();                                      // the counts; one transaction-log record
//
// Promises:
//  - A run refuses to start (and a window run keeps its window) when a date
//    is empty, the range is reversed, the first date lies on or before the
//    data-lock date or the history lock date, or no series is chosen
//    ("Select Series"). Refusals are reasons, never boxes, until the task
//    shows them.
//  - DocumentLock takes each record without waiting for another station
//    and says which record of which table it could not have; the records it
//    holds are committed and released when it ends, however it ends.
//  - The journal is appended line by line, each line written whole and
//    flushed, so a run that stops leaves every line it wrote; a journal that
//    cannot be written makes the run say so at its end and loses nothing
//    else.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/stock.h"
#include "data/opened_table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::data::inventory {
class CRDRDTLSERVER;
class PMINFO;
}  // namespace quim::data::inventory
namespace quim::inventory {
class VXTAXSYSTEM;
}
namespace quim::gui {
class Window;
}
namespace quim::ui {
class PARAMETERWINDOW;
class SCROLLBARPROCESS;
}  // namespace quim::ui

namespace quim::maintenance::reposting {

// ---------------------------------------------------------------- series rows

// One row of a task's series list: the series letter, whether the run
// covers it, and its location ("01" in rows a direct run adds).
struct SeriesRow {
  std::string code;
  bool selected = true;
  std::string location = "01";
};

// The rows of a series list as the pick list leaves it ({code, flag,
// location} arrays); malformed rows are passed over.
std::vector<SeriesRow> series_rows(const rt::Array& list);
rt::Array series_array(const std::vector<SeriesRow>& rows);
// The codes of the selected rows, in list order, each once.
std::vector<std::string> selected_series(const rt::Array& list);

// The company works with several series (MULTISERIES).
bool several_series();

// ---------------------------------------------------------------- dates and refusals

// The first date a run offers: the later of the working date and the day
// after the data-lock date.
rt::Date default_first_date();
// The company's last date (its year end).
rt::Date company_end_date();
rt::Date financial_year_start();
rt::Date financial_year_end();

enum class RunRefusal {
  None,
  EmptyDate,            // a date of the range is empty
  DatesReversed,        // the first date lies after the last
  OnOrBeforeLockDate,   // the first date is on or before LOCKDATE
  OnOrBeforeHistoryLock,  // the first date is on or before the history lock date
  NoSeriesChosen,       // the run would cover no series
};

// What the refusal is checked against; from the settings by default.
struct RunLimits {
  rt::Date lock;     // the data-lock date (empty: none, or it does not hold this operator)
  rt::Date history;  // the history lock date (empty: none)
  static RunLimits current();
};

// May a run over [from, to] covering `series_chosen` series start? Checked
// in the order of the enumeration.
RunRefusal check_run(rt::Date from, rt::Date to, std::size_t series_chosen, const RunLimits& limits);
// The message a refusal shows (the lock dates are named).
std::string refusal_text(RunRefusal r, const RunLimits& limits);

// ---------------------------------------------------------------- the run's journal

// "REPAIR.LOG" in the company folder: one line per document changed,
// skipped or refused, each with the date, time and user, then the counts.
class RepairLog {
 public:
  // `run`: the name of the run as the lines carry it ("Sales Reposting").
  // `folder`: empty for the company folder.
  explicit RepairLog(std::string run, std::string folder = {});
  ~RepairLog();
  RepairLog(const RepairLog&) = delete;
  RepairLog& operator=(const RepairLog&) = delete;

  void changed(std::string_view document, std::string_view detail = {});
  void skipped(std::string_view document, std::string_view why);
  void refused(std::string_view what, std::string_view why);
  // A line of the run's own (its start, a note).
  void note(std::string_view text);
  // Writes the counts line and the run's transaction-log record (trn_id:
  // the task's class name, header: the table whose current record the
  // record shows, may be null). At most once; the destructor calls it when
  // the run forgot.
  void close(std::string_view trn_id = {}, data::DBFSERVER* header = nullptr, std::string_view range = {});

  int changed_count() const { return changed_; }
  int skipped_count() const { return skipped_; }
  int refused_count() const { return refused_; }
  // The counts as the last line shows them.
  std::string counts_text() const;
  // The closing box's text of a document run: "Completed", and when
  // documents were skipped, the user stopped or the journal failed, the
  // counts and where the journal is.
  std::string completed_text(long skipped, bool quitted) const;
  const std::string& path() const { return path_; }
  // Why the journal could not be written; empty while it can.
  const std::string& failure() const { return failure_; }

  // The journal's file name in a folder.
  static std::string path_in(std::string_view folder);

 private:
  void write(std::string_view kind, std::string_view text);
  std::string run_, path_, failure_;
  int changed_ = 0, skipped_ = 0, refused_ = 0;
  bool closed_ = false;
};

// The run's record in the transaction log (action "R"): the task's class
// name behind the principal prefix, the date range, the changed count as
// items and the skipped count as quantity. False when the log could not be
// written (a missing log is not an error: true).
bool record_run(std::string_view trn_id, data::DBFSERVER* header, std::string_view range, int changed, int skipped);

// ---------------------------------------------------------------- one document's lock

// Holds the records of one document (its header and every stock line it
// will rewrite) for a change made whole or not at all.
class DocumentLock {
 public:
  DocumentLock() = default;
  ~DocumentLock();
  DocumentLock(const DocumentLock&) = delete;
  DocumentLock& operator=(const DocumentLock&) = delete;

  // Locks record `recno` of the table (0: its current record), keeping the
  // locks already held; false when another station holds it, with
  // refusal() naming the table and the record. The current record is read
  // again once it is held.
  bool hold(data::DBFSERVER& table, std::int64_t recno = 0);
  bool hold_all(data::DBFSERVER& table, const std::vector<std::int64_t>& records);
  // Every hold so far succeeded.
  bool held() const { return refusal_.empty(); }
  const std::string& refusal() const { return refusal_; }
  // Commits and releases every record held now (the destructor does it).
  void release();

 private:
  struct Held {
    data::DBFSERVER* table;
    std::int64_t recno;
  };
  std::vector<Held> held_;
  std::string refusal_;
};

// ---------------------------------------------------------------- progress and Quit

// A window run's progress window (none in a direct run): its caption shows
// the document being worked on; its Quit is read between documents only.
class RunProgress {
 public:
  RunProgress(bool shown, rt::Ref<gui::Window> owner, std::string title);
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // The document about to be worked on, `done` of `total`.
  void document(std::string_view caption, long done = 0, long total = 0);
  // The user asked to stop (Quit answered Yes) or a stop probe says so.
  bool quit_requested();
  bool quitted() const { return quitted_; }
  // Closes the window before the closing box.
  void close();

 private:
  rt::Ref<ui::SCROLLBARPROCESS> window_;
  std::string title_;
  long asked_ = 0;
  bool quitted_ = false;
};

// Tests: while it lives, RunProgress::quit_requested asks the probe, given
// how many times it was asked before in the run.
class StopProbe {
 public:
  explicit StopProbe(std::function<bool(long asked)> probe);
  ~StopProbe();
  StopProbe(const StopProbe&) = delete;
  StopProbe& operator=(const StopProbe&) = delete;
};

// ---------------------------------------------------------------- small helpers

// A number padded on the left with "0" to six digits (as keys hold it).
std::string zero_filled(long n);
// A number right-aligned in six characters (Str(n, 6)).
std::string str6(long n);
// Puts values into the current record, which the caller holds, and
// commits; false (the buffer thrown away) when a value is refused or the
// write fails.
bool write_held(data::DBFSERVER& table, const std::function<void()>& fill);
// The main window's status-bar text.
void show_status(std::string_view text);
// A run's progress text: into the window's row when the run has one,
// else the status bar.
void show_progress(const std::function<void(const std::string&)>& row, const std::string& text);
// An amount as the journal shows it ("1234.50").
std::string amount_text(double v);
// The kind letter a run is started with: the first letter of `kind`, or
// `fallback` when none is given.
std::string kind_letter(const rt::Usual& kind, std::string_view fallback);

// ---------------------------------------------------------------- a document run

// What a run over documents did. `stopped` says why the run ended before
// its last document (a table that could not be opened, an error of the
// file layer); the journal has the rest.
struct DocumentRunResult {
  bool ok = false;
  std::string stopped;
  long reposted = 0, removed = 0, skipped = 0;
  bool quitted = false;
  explicit operator bool() const { return ok; }
};

// A document as the journal names it: kind, series and the number padded
// with "0" to six digits ("SA000012").
std::string document_key(std::string_view kind, std::string_view series, long number);

// The live stock lines of a document, by record number: the lines of
// STOCK (in its "ST_NO" order) under kind + series + number.
std::vector<std::int64_t> document_lines(data::DBFSERVER& stock, std::string_view kind, std::string_view series,
                                         long number);

// The tables a run over stock documents works with: the headers in the
// run's order and STOCK by "ST_NO" for writing, TAXTYPE and BATCH read
// only. `failure` names the first that could not be opened.
struct DocumentTables {
  DocumentTables(const char* header_table, const char* header_order);
  data::OpenedTable<data::DBFSERVER> header;
  data::OpenedTable<data::inventory::STOCK> stock;
  data::OpenedTable<data::inventory::TAXTYPE> taxtype;
  data::OpenedTable<data::DBFSERVER> batches;
  std::string failure;
};

// Holds a document's header (record `recno`) and then its live stock
// lines, and puts the header back on `recno`. The lines by record number,
// held or not (lock.held() says).
std::vector<std::int64_t> hold_document(DocumentLock& lock, data::DBFSERVER& header, std::int64_t recno,
                                        data::DBFSERVER& stock, std::string_view kind, std::string_view series,
                                        long number);
// A stock line takes its document's date unless it came over from a
// challan (STOSEQNO set) or has it already.
bool line_takes_date(data::DBFSERVER& stock, rt::Date date);
// Writes the date into each of the lines, which the caller holds; false
// when one of them could not be written (the others are).
bool restamp_lines(data::DBFSERVER& stock, const std::vector<std::int64_t>& lines, rt::Date date);

// Why a voucher may not replace the old one because its lines, each as the
// ledger keeps it, leave something over; empty when they balance.
std::string imbalance_refusal(const std::vector<double>& amounts);

// The notes adjusted against a document go into the document's tax
// calculator; their account lines come back as {account, amount}. None
// when the note lines are not open. `option` is the note handling's mode
// (customer or supplier notes).
std::vector<std::pair<std::string, double>> adjusted_notes(data::inventory::CRDRDTLSERVER* notes,
                                                           inventory::VXTAXSYSTEM& tax, data::DBFSERVER& taxtypes,
                                                           data::DBFSERVER& batches, std::string_view kind,
                                                           long number, std::string_view series,
                                                           data::inventory::PMINFO& method, int option);

// Runs one document's work; false with the error's text when the file
// layer raised.
bool run_document(const std::function<void()>& work, std::string& error);

// The walk every document run shares: its counts and journal, Quit read
// between documents only, and each document worked under a guard that
// stops the run at that document on an error of the file layer.
//
//   class SalesRun : DocumentRun<SalesRepostResult> { ... };
//   for (each header) { if (quit() || !guarded(name, [&] { document(); })) break; }
template <class Result>
class DocumentRun {
 protected:
  DocumentRun(RepairLog& log, RunProgress* progress) : log_(log), progress_(progress) {}

  // The run ends before its first document; the reason is journaled.
  Result stop(std::string why) {
    out_.stopped = std::move(why);
    log_.refused("", out_.stopped);
    return out_;
  }
  // The user asked to stop (journaled once); read between documents.
  bool quit() {
    if (progress_ && progress_->quit_requested() && !out_.quitted) {
      out_.quitted = true;
      log_.note("stopped by the user");
    }
    return out_.quitted;
  }
  // One document; an error of the file layer (a full disk, a damaged
  // index) skips it and stops the run there, the document named. False
  // then.
  bool guarded(const std::string& document, const std::function<void()>& work) {
    std::string error;
    if (run_document(work, error)) return true;
    skip(document, "stopped by an error: " + error);
    out_.stopped = "The reposting stopped at " + document + ": " + error;
    return false;
  }
  void skip(std::string_view document, std::string_view why) {
    ++out_.skipped;
    log_.skipped(document, why);
  }
  // The progress window's caption, with the count of documents so far.
  void progress(std::string_view caption) {
    if (progress_) progress_->document(caption, ++done_);
  }

  RepairLog& log_;
  RunProgress* progress_;
  Result out_;
  long done_ = 0;
};


// ---------------------------------------------------------------- the task

// The state and the window every reposting task shares. Each task class
// registers its own class (no superclass by name) and fills in run().
class RepostTask : public rt::Object {
 public:
  RepostTask();
  ~RepostTask() override;

  // The task's parameter window; null in a direct run.
  rt::Ref<ui::PARAMETERWINDOW> OPARAMWIN;
  std::string MSR;
  rt::Date IDATE, LDATE;
  bool LDIRECTFLAG = true;
  rt::Array MSRARRAY, MSRRNGARRAY;

  // The "&Series..." button (and the fill of the list when several series
  // are off): empties both lists and lets the series pick list fill them
  // with the series of `series_kind()`. True.
  virtual bool PBSERIES(const rt::Usual& window = {});
  // OK of the window and the direct run: reads the window back, checks
  // the refusals, runs. False when the run refused to start (the reason
  // has been shown in a window run, journaled in a direct one).
  bool UPDATEPARAM();

  // The owner of the windows the task shows.
  rt::Ref<gui::Window> owner() const { return owner_; }
  void set_owner(rt::Ref<gui::Window> w) { owner_ = std::move(w); }

  // The reason the last UPDATEPARAM refused; empty when it ran.
  const std::string& last_refusal() const { return last_refusal_; }
  // The series codes the run covers.
  std::vector<std::string> chosen_series() const { return selected_series(MSRRNGARRAY); }
  // Shows a box in a window run only.
  void tell(std::string_view caption, std::string_view text) const;

 protected:
  // The kind the series pick list lists ("" every series).
  virtual std::string series_kind() const { return MSR; }
  // The name of the run in the journal.
  virtual std::string run_name() const = 0;
  // Whether the run needs a series at all.
  virtual bool uses_series() const { return true; }
  // The run itself, after the refusals passed. False when it stopped
  // before the first document (the reason given).
  virtual bool run(std::string& why) = 0;
  // Extra refusals of the task after the frame's own; empty: none.
  virtual std::string extra_refusal() { return {}; }

  // A direct run's range and its one series (empty: every series).
  void take_direct_range(const rt::Usual& from, const rt::Usual& to, const rt::Usual& series);
  // A document run's window: the kind (`fallback` when none is given), the
  // default range, the date rows with "UpTo" at `to_col` and, with several
  // series, the "&Series..." button. The task adds its own rows, then
  // show_window().
  void begin_document_window(const rt::Usual& kind, std::string_view fallback, int to_col);
  // A window run over the whole financial year: the owner taken from
  // SHOW's argument (when it is a window), the year as the range.
  void begin_year_window(const rt::Usual& owner);
  // The journal's first line of a run over the range.
  std::string range_text() const;
  // The end of a document run: the journal's counts and the run's
  // transaction-log record, then "Completed" (with the counts when
  // documents were skipped or the user stopped) in a window run. False,
  // with the reason in `why`, when the run stopped.
  bool close_document_run(RepairLog& log, const DocumentRunResult& result, std::string& why);
  // Puts the series on the pick list, chosen.
  void choose_series(const std::string& code);

  // The window: the two date rows at the columns given, then rows of the
  // task's own (series button, fixed texts) are added by the task between
  // begin_window() and show_window().
  void begin_window(int from_col = 2, int to_col = 24, int to_row = 1);
  void add_series_button();
  void add_fixed_text(std::string_view name, std::string_view text, int row = 3, int col = 2, int width = 30);
  // Lays the window out under the caption and runs it modally; true when
  // closed with OK.
  bool show_window(std::string_view caption);
  // The text of a fixed-text row (the progress row of some runs).
  void set_row_text(std::string_view name, std::string_view text);
  // Clears the status bar; every run ends with it.
  static void clear_status();

  rt::Ref<gui::Window> owner_;
  std::string last_refusal_;

 private:
  rt::Ref<rt::Object> callbacks_;
};

// The common class-info members of a task: dispatch of PBSERIES,
// UPDATEPARAM and the instance variables by name. `c` is the task's own
// class under construction.
rt::ClassInfo&& with_task_members(rt::ClassInfo&& c);

// The entry functions' common shape: creates the task class by name; a
// direct run sends PBOK with `direct_args`, a window run sends SHOW with
// `show_args`. The not-available box when the class is missing.
rt::Usual launch_task(gui::Window* owner, std::string_view cls, bool direct, std::vector<rt::Usual> show_args,
                      std::vector<rt::Usual> direct_args, std::string_view caption);

}  // namespace quim::maintenance::reposting
