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
//    release() handed it on. A failure while closing is thrown only when no
//    other error is passing through.
#pragma once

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

template <class T>
class OpenedTable {
 public:
  // A new server of the table class, made with `args` (file, folder,
  // principal...; their share mode, order and open mode are ignored).
  explicit OpenedTable(OpenAs how = {}, InitArgs args = {}) : OpenedTable(make(std::move(args)), std::move(how)) {}
  // A server made without opening its file (for instance by create_table
  // with unopened()), opened here. A null server stays a closed table.
  OpenedTable(rt::Ref<T> unopened_server, OpenAs how) : s_(std::move(unopened_server)) {
    if (!s_) return;
    if (open_as(*s_, how, &missing_, &failure_)) close_ = new util::CloseOnExit(*s_);
  }
  // A failure while closing reaches the caller (an optional's reset would
  // end the program instead).
  ~OpenedTable() noexcept(false) { close(); }
  OpenedTable(const OpenedTable&) = delete;
  OpenedTable& operator=(const OpenedTable&) = delete;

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
    if (close_) close_->release();
    return s_;
  }
  // Closes the table now; the end of the scope then does nothing.
  void close() {
    util::CloseOnExit* c = close_;
    close_ = nullptr;
    delete c;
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
  util::CloseOnExit* close_ = nullptr;  // closes before the server is let go
};

}  // namespace quim::data
