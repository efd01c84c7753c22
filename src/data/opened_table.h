// One way to open a table for a piece of work and close it again.
//
// `OpenedTable<T>` opens a table server for one scope and closes it when the
// scope ends, by whatever way it ends. What the work needs is said once, in
// an `OpenAs`: shared, read-only or exclusive; the order to stand in; whether
// the file must be there.
//
//   data::OpenedTable<STKLOC> rows({.order = Usual("STK_LC")});
//   if (!rows) return "The location stock table could not be opened.";
//   for (rows->GOTOP(); !rows->EOF_(); rows->SKIP()) ...
//
//   data::OpenedTable<DBFSERVER> t(create_table(Symbol("TAXTYPE"), unopened()), {.optional = true});
//
//   data::OpenedTable<ACCOUNT> own_{closed_table};   // a window's member, opened later
//   if (!own_.open({.order = Usual("AC_SR")})) return own_.failure();
//
// Promises:
//  - An optional table whose file is missing is an empty table: not open,
//    missing() true, nothing created, nothing reported.
//  - An open refused because another station holds the file alone leaves
//    the table closed; status() says why. Nothing is thrown.
//  - A missing required file or a damaged one raises the run time's error,
//    which names the file and what was being done ("opening ..."), unless
//    the caller asked for a quiet open: the table is then left closed and
//    failure() holds the error's text.
//  - A table that was opened is closed at the end of the scope unless
//    release() handed it on. The end of the scope never throws, so a table
//    may live in a window's members, a std::optional or a unique_ptr. A
//    failure while closing there (a buffered write that did not reach the
//    disk) is handed to the run time's error report, naming the file ("closing
//    ..."); while another error is passing through it only goes to the error
//    log; reset() closes now in the same way. close() before the end throws
//    that failure instead, for work that must know that its last write went
//    through.
//  - A table made with `closed_table` stays closed until open(); open() on
//    an open table closes it first (and throws as close() does).
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"
#include "util/server_guards.h"

namespace quim::data {

enum class Access {
  Shared,     // others may open and write it too
  ReadOnly,   // shared, and this server writes nothing
  Exclusive,  // no other station may open it meanwhile
};

struct OpenAs {
  Access access = Access::Shared;
  rt::Usual order;        // tag name or number; nil: the table's own starting order
  bool optional = false;  // a missing file is an empty table, not an error
  bool quiet = false;     // an error while opening leaves the table closed (see failure())
};

// InitArgs that make a server without opening its file.
InitArgs unopened(InitArgs args = {});

// Opens an unopened server as `how` asks; see the promises above. True when
// it is open. `missing` and `failure` receive what the promises say.
bool open_as(DBFSERVER& s, const OpenAs& how, bool* missing, std::string* failure);

// Hands a failure met while a table closed at the end of its scope to the
// run time's error report (see the promises above). Never throws.
void report_close_failure(const std::string& file, std::exception_ptr failure) noexcept;
// Closes the server; a failure names the file ("closing ...").
void close_table(DBFSERVER& s);

// Asks OpenedTable for a table that is opened later.
struct ClosedTable {};
inline constexpr ClosedTable closed_table{};

template <class T>
class OpenedTable {
 public:
  // A new server of the table class, made with `args` (file, folder,
  // principal...; their share mode, order and open mode are ignored).
  explicit OpenedTable(OpenAs how = {}, InitArgs args = {}) { open(std::move(how), std::move(args)); }
  // A server made without opening its file (for instance by create_table
  // with unopened()), opened here. A null server stays a closed table.
  OpenedTable(rt::Ref<T> unopened_server, const OpenAs& how) { open(std::move(unopened_server), how); }
  // Closed; open() opens it.
  explicit OpenedTable(ClosedTable) {}
  ~OpenedTable() { reset(); }
  OpenedTable(const OpenedTable&) = delete;
  OpenedTable& operator=(const OpenedTable&) = delete;

  // Opens a new server of the table class, as the first constructor does.
  bool open(OpenAs how = {}, InitArgs args = {}) {
    close();
    return open(make(std::move(args)), how);
  }
  // Opens an unopened server, as the second constructor does.
  bool open(rt::Ref<T> unopened_server, const OpenAs& how) {
    close();
    s_ = std::move(unopened_server);
    missing_ = false;
    failure_.clear();
    if (s_) close_ = open_as(*s_, how, &missing_, &failure_);
    return used();
  }

  // Open and ready.
  bool used() const { return s_ && s_->USED(); }
  explicit operator bool() const { return used(); }
  // The file is not there (optional tables only).
  bool missing() const { return missing_; }
  // Why a quiet open failed; empty otherwise.
  const std::string& failure() const { return failure_; }

  T& operator*() const { return *s_; }
  T* operator->() const { return s_.get(); }
  T* get() const { return s_.get(); }
  const rt::Ref<T>& ref() const { return s_; }

  // The table stays open after the scope; the caller closes it.
  rt::Ref<T> release() {
    close_ = false;
    return s_;
  }
  // Closes the table now; the end of the scope then does nothing. A failure
  // while closing is thrown (the table is closed all the same).
  void close() {
    if (!close_) return;
    close_ = false;
    close_table(*s_);
  }
  // Closes the table now as the end of the scope does: a failure is
  // reported, never thrown.
  void reset() noexcept {
    if (!close_) return;
    close_ = false;
    try {
      close_table(*s_);
    } catch (...) {
      report_close_failure(s_->full_name(), std::current_exception());
    }
  }

 private:
  static rt::Ref<T> make(InitArgs args) {
    rt::Ref<T> s = rt::make_ref<T>();
    s->INIT(unopened(std::move(args)));
    return s;
  }

  rt::Ref<T> s_;
  bool missing_ = false;
  std::string failure_;
  bool close_ = false;  // opened here and not handed on
};

}  // namespace quim::data
