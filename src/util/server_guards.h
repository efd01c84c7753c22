// Scoped guards for the state a piece of code borrows from a table server.
//
// Each guard takes its state when it is made and gives it back when its
// scope ends, by whatever way it ends: a return, a failed check, an error
// thrown halfway (a damaged index, a key that fails to evaluate). Code that
// borrows a server's state holds one of these and never puts the state back
// by hand.
//
//   NotificationPause  SUSPENDNOTIFICATION now, RESETNOTIFICATION at the end
//   CloseOnExit        the server is closed at the end (unless released)
//   PreservedServer    filter, order and record put back, notifications
//                      paused in between
//
// Errors: when the scope ends by an error, that error is the one reported; a
// failure while giving the state back is then dropped. When the scope ends
// normally, a failure while giving the state back is thrown from the guard.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/object.h"
#include "util/tablestate.h"

namespace quim::util {

// Counts the errors in flight when a guard is made, so that its end can tell
// whether the scope is being left by a new one.
class ScopeExit {
 protected:
  ScopeExit();
  // True when an error thrown inside the scope is passing through.
  bool unwinding() const;

 private:
  int errors_at_start_;
};

// The server's notifications to its clients (a grid, a form) stay off from
// here to the end of the scope or end(), whichever comes first. A null
// server pauses nothing.
class NotificationPause : ScopeExit {
 public:
  explicit NotificationPause(TableServer* server);
  explicit NotificationPause(TableServer& server) : NotificationPause(&server) {}
  ~NotificationPause() noexcept(false);
  NotificationPause(const NotificationPause&) = delete;
  NotificationPause& operator=(const NotificationPause&) = delete;
  // Notifications on again now, where the work needs them before the scope
  // ends; the end of the scope then does nothing.
  void end();

 private:
  rt::Ref<TableServer> server_;
};

// Closes the server at the end of the scope, unless release() handed it on.
// A server reached only by name (made from a class name) is closed by its
// CLOSE method. The guard holds a reference, so the server outlives it.
class CloseOnExit : ScopeExit {
 public:
  explicit CloseOnExit(rt::Ref<rt::Object> server);
  explicit CloseOnExit(TableServer& server) : CloseOnExit(rt::Ref<rt::Object>(&server)) {}
  ~CloseOnExit() noexcept(false);
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;
  // The server stays open; the caller keeps it.
  void release() { server_ = nullptr; }

 private:
  rt::Ref<rt::Object> server_;
};

// Saves a server's filter, order and record number and suspends its
// notifications; restore() (or the end of the scope) puts them back. A
// filter that was not changed meanwhile is left as it is.
class PreservedServer : ScopeExit {
 public:
  explicit PreservedServer(TableServer& server);
  ~PreservedServer() noexcept(false);
  PreservedServer(const PreservedServer&) = delete;
  PreservedServer& operator=(const PreservedServer&) = delete;
  const std::string& filter() const { return filter_; }
  std::int64_t recno() const { return recno_; }
  void restore();

 private:
  rt::Ref<TableServer> s_;
  std::string filter_;
  int order_;
  std::int64_t recno_;
  NotificationPause pause_;  // also resumes when a move back fails
  bool restored_ = false;
};

}  // namespace quim::util
