#include "maintenance/reposting/slipframe.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <span>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/inventory/stock/stock.h"
#include "data/dbfserver.h"
#include "platform/gui/host.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::maintenance::reposting {

using rt::Usual;

void SlipRepostResult::add_error(const std::string& entry) {
  if (std::find(errors.begin(), errors.end(), entry) == errors.end()) errors.push_back(entry);
}

// ---------------------------------------------------------------- one document's change

namespace {

// A document that cannot be changed whole: it stays as it was.
struct DocumentRefused : std::exception {
  explicit DocumentRefused(std::string w) : why(std::move(w)) {}
  const char* what() const noexcept override { return why.c_str(); }
  std::string why;
};

std::string row_of(data::DBFSERVER& t, std::int64_t recno) {
  return "record " + std::to_string(recno) + " of " + t.CNAMEWITHOUTEXT();
}

}  // namespace

DocumentChange::DocumentChange(RepairLog& log, std::string name) : log_(log), name_(std::move(name)) {}

DocumentChange::~DocumentChange() = default;

bool DocumentChange::hold(data::DBFSERVER& table, std::int64_t recno) { return lock_.hold(table, recno); }

bool DocumentChange::hold_all(data::DBFSERVER& table, const std::vector<std::int64_t>& records) {
  return lock_.hold_all(table, records);
}

void DocumentChange::refuse(std::string why) { throw DocumentRefused(std::move(why)); }

void DocumentChange::save(data::DBFSERVER& table) {
  const std::int64_t recno = table.RECNO();
  for (const Before& b : before_)
    if (b.table == &table && b.recno == recno) return;
  Before b{&table, recno, false, table.DELETED(), {}};
  for (int i = 1; i <= table.FCOUNT(); ++i) b.values.emplace_back(table.FIELDNAME(i), table.FIELDGET(Usual(long(i))));
  before_.push_back(std::move(b));
}

void DocumentChange::write(data::DBFSERVER& table, const std::function<void()>& fill) {
  if (!lock_.hold(table)) refuse(lock_.refusal());
  save(table);
  if (!write_held(table, fill)) refuse(row_of(table, table.RECNO()) + " could not be written: a value does not fit");
}

void DocumentChange::append(data::DBFSERVER& table) {
  const std::int64_t last = table.LASTREC();
  bool added = false;
  try {
    added = table.APPEND();
  } catch (const rt::RuntimeError&) {
    // A row the failed append left behind goes again with the document.
    if (table.LASTREC() > last) before_.push_back({&table, table.LASTREC(), true, false, {}});
    throw;
  }
  if (!added) refuse("no row could be added to " + table.CNAMEWITHOUTEXT());
  before_.push_back({&table, table.RECNO(), true, false, {}});
  if (!lock_.hold(table)) refuse(lock_.refusal());
}

void DocumentChange::remove(data::DBFSERVER& table, std::string_view row, std::string_view why) {
  if (!lock_.hold(table)) refuse(lock_.refusal());
  save(table);
  log_.note("deleting " + std::string(row) + " of " + name_ + " (" + std::string(why) + ")");
  table.DELETE_();
  table.COMMIT();
  lines_.emplace_back(std::string(row), "deleted: " + std::string(why));
}

void DocumentChange::journal(std::string_view row, std::string_view what) {
  lines_.emplace_back(std::string(row), std::string(what));
}

void DocumentChange::keep() {
  lock_.release();
  if (lines_.empty()) return;
  std::string detail;
  for (const auto& [row, what] : lines_) detail += (detail.empty() ? "" : "; ") + row + " " + what;
  log_.changed(name_, detail);
  lines_.clear();
}

std::string DocumentChange::put_back() {
  std::string failure;
  auto failed = [&](const std::string& why) {
    if (failure.empty()) failure = why;
  };
  // A write that failed leaves its values in the record buffer; they are
  // thrown away before anything goes back.
  std::vector<data::DBFSERVER*> tables;
  for (const Before& b : before_)
    if (std::find(tables.begin(), tables.end(), b.table) == tables.end()) tables.push_back(b.table);
  for (data::DBFSERVER* t : tables) {
    try {
      t->REFRESH();
    } catch (const rt::RuntimeError&) {
      // The buffer is dropped all the same; the record is read again below.
    }
  }
  for (auto it = before_.rbegin(); it != before_.rend(); ++it) {
    data::DBFSERVER& t = *it->table;
    try {
      // A row whose append never reached the file has nothing to take back.
      if (it->added && it->recno > t.LASTREC()) continue;
      t.GOTO(it->recno);
      if (it->added) {
        if (!t.DELETED()) {
          t.DELETE_();
          t.COMMIT();
        }
        continue;
      }
      if (t.DELETED() && !it->deleted) t.RECALL();
      if (!write_held(t, [&] {
            for (const auto& [field, value] : it->values) t.FIELDPUT(Usual(field), value);
          }))
        failed(row_of(t, it->recno) + " could not be written");
    } catch (const rt::RuntimeError& e) {
      failed(e.what());
    }
  }
  before_.clear();
  lines_.clear();
  try {
    lock_.release();
  } catch (const rt::RuntimeError& e) {
    failed(e.what());
  }
  return failure;
}

DocumentOutcome change_document(RepairLog& log, SlipRepostResult& out, const std::string& name,
                                const std::function<void(DocumentChange&)>& change) {
  DocumentChange doc(log, name);
  // What the journal says of a document that could not be put back.
  auto unsound = [&](const std::string& failure) {
    return "; it could not be put back whole (" + failure + ") and must be checked";
  };
  try {
    change(doc);
    if (!doc.held()) {
      const std::string failure = doc.put_back();
      ++out.skipped;
      log.skipped(name, doc.refusal() + (failure.empty() ? "" : unsound(failure)));
      return DocumentOutcome::Skipped;
    }
    doc.keep();
    return DocumentOutcome::Kept;
  } catch (const DocumentRefused& r) {
    const std::string failure = doc.put_back();
    ++out.skipped;
    log.skipped(name, r.why + (failure.empty() ? "" : unsound(failure)));
    return DocumentOutcome::Skipped;
  } catch (const rt::RuntimeError& e) {
    const std::string failure = doc.put_back();
    ++out.skipped;
    log.skipped(name, std::string("stopped by an error: ") + e.what() +
                          (failure.empty() ? "; its records were put back as they were" : unsound(failure)));
    out.stopped = "The reposting stopped at " + name + ": " + e.what() + "\r\n" +
                  (failure.empty() ? "The " + name + " was left as it was." : "The " + name + " must be checked.") +
                  "\r\nSee " + log.path();
    return DocumentOutcome::Stopped;
  }
}

// ---------------------------------------------------------------- the run

SlipRun::SlipRun(RepairLog& log, RunProgress* progress, SlipRepostResult& out, const char* lines,
                 const char* lines_order, const char* headers, const char* headers_order)
    : log_(log),
      progress_(progress),
      out_(out),
      lines_(data::create_table(rt::Symbol(lines), data::unopened()), accounting::open_in(lines_order)),
      stock_(data::create_table(rt::Symbol("STOCK"), data::unopened()), accounting::open_in("ST_NO")),
      headers_(data::create_table(rt::Symbol(headers), data::unopened()),
               accounting::open_in(headers_order, data::Access::ReadOnly)) {
  for (data::OpenedTable<data::DBFSERVER>* t : {&lines_, &stock_, &headers_})
    if (!*t) {
      out_.stopped = "A table of the run could not be opened. " + t->failure();
      log_.refused("", out_.stopped);
      return;
    }
  stock_table_ = dynamic_cast<data::inventory::STOCK*>(stock_.get());
  if (!stock_table_) {
    out_.stopped = "The stock table of the run is not a stock table.";
    log_.refused("", out_.stopped);
  }
}

SlipRun::~SlipRun() {
  for (data::OpenedTable<data::DBFSERVER>* t : {&lines_, &stock_, &headers_}) {
    try {
      t->close();
    } catch (const rt::RuntimeError&) {
      // Only a run that never reached guarded() closes here; it wrote nothing.
    }
  }
}

void SlipRun::guarded(const std::function<void()>& passes) {
  if (ready()) {
    try {
      passes();
    } catch (const rt::RuntimeError& e) {
      out_.stopped = std::string("The reposting stopped: ") + e.what();
      log_.refused("", out_.stopped);
    }
  }
  // A table that fails to close (its last writes) ends the run as a failed write does.
  for (data::OpenedTable<data::DBFSERVER>* t : {&lines_, &stock_, &headers_}) {
    try {
      t->close();
    } catch (const rt::RuntimeError& e) {
      if (!out_.stopped.empty()) continue;
      out_.stopped = std::string("The reposting stopped: ") + e.what();
      log_.refused("", out_.stopped);
    }
  }
  stock_table_ = nullptr;
  for (const std::string& e : out_.errors) log_.note("to check: " + e);
  show_status("");
}

bool SlipRun::next(const std::string& document) {
  if (progress_ && progress_->quit_requested()) {
    out_.quitted = true;
    log_.note("stopped by the user");
    return false;
  }
  if (progress_) progress_->document(document, ++asked_);
  return true;
}

// ---------------------------------------------------------------- small helpers

long whole_number(data::DBFSERVER& s, const char* field) {
  return std::lround(std::trunc(data::accounting::number_at(s, field)));
}

bool date_in(rt::Date d, rt::Date from, rt::Date to) { return !(d < from) && !(to < d); }

bool series_covered(const std::vector<std::string>& series, std::string_view s) {
  return series.empty() || std::find(series.begin(), series.end(), util::trim(s)) != series.end();
}

std::string packing_error_text(const std::vector<std::string>& entries) {
  std::string t = "Please Check Following Entries\r\n" + std::string(30, '-') + "\r\n";
  for (const std::string& e : entries) t += e + "\r\n";
  return t;
}

bool show_entries_to_check(const rt::Array& entries) {
  std::vector<std::string> list;
  for (std::size_t i = 1; i <= entries.size(); ++i)
    if (entries[i].is_string()) list.push_back(entries[i].str());
  const std::string path = util::DEFAULTDIR("ChkPkST.PRN");
  if (os::write_file_atomic(os::native_path(path), packing_error_text(list)) != 0) {
    if (gui::has_host()) util::error_box("The list of entries to check could not be written to " + path);
    return false;
  }
  if (gui::has_host()) util::NOTEPADDISPLAY(path);
  return true;
}

// ---------------------------------------------------------------- the task

bool SlipRepostTask::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  begin_year_window(owner);
  begin_window(2, 24);
  if (several_series()) add_series_button();
  add_fixed_text("REPOST", " ");
  return show_window(window_caption());
}

bool SlipRepostTask::PBOK(const Usual& from, const Usual& to, const Usual& series) {
  take_direct_range(from, to, series);
  return UPDATEPARAM();
}

bool SlipRepostTask::DISPAERROR(const rt::Array& entries) { return show_entries_to_check(entries); }

bool SlipRepostTask::run(std::string& why) {
  if (gui::has_host() &&
      !util::ok_cancel_box("Warning!!", "This Process Will take Quiet some Time\r\n\r\nPlease Take Backup before\r\n"
                                        "Running this option\r\n\r\nPress <OK> to Continue\r\nor  <Cancel> TO QUIT")) {
    why.clear();
    last_refusal_ = "cancelled";
    return false;
  }
  show_status("Updating Stock");
  RepairLog log(run_name());
  log.note("from " + IDATE.dtoc() + " to " + LDATE.dtoc());
  RunProgress progress(!LDIRECTFLAG, owner(), progress_caption());
  const SlipRepostResult& result = repost(log, progress);
  progress.close();
  log.close(class_info().name().name(), nullptr, IDATE.dtos() + "-" + LDATE.dtos());
  if (!result) {
    why = result.stopped;
    return false;
  }
  AERR = rt::Array{};
  for (const std::string& e : result.errors) AERR.add(Usual(e));
  if (AERR.size() > 0) DISPAERROR(AERR);
  std::string text = std::string("Completed") + (result.quitted ? " (stopped by the user)" : "");
  text += "\r\n" + log.counts_text();
  if (left_something()) text += "\r\nSee " + log.path();
  if (!log.failure().empty()) text += "\r\n" + log.failure();
  tell("Information", text);
  return true;
}

rt::ClassInfo&& with_slip_members(rt::ClassInfo&& c) {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> SlipRepostTask& { return static_cast<SlipRepostTask&>(o); };
  return with_task_members(
      std::move(c)
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
          .method("PBOK",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBOK(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2)));
                  })
          .method("DISPAERROR", [self](rt::Object& o, Args a) {
            return Usual(self(o).DISPAERROR(rt::arg(a, 0).is_array() ? rt::arg(a, 0).as_array() : rt::Array{}));
          }));
}

}  // namespace quim::maintenance::reposting
