#include "util/server_guards.h"

#include <exception>

namespace quim::util {

ScopeExit::ScopeExit() : errors_at_start_(std::uncaught_exceptions()) {}

bool ScopeExit::unwinding() const { return std::uncaught_exceptions() > errors_at_start_; }

// ---- NotificationPause ------------------------------------------------------

NotificationPause::NotificationPause(TableServer* server) : server_(server) {
  if (server_) server_->SUSPENDNOTIFICATION();
}

void NotificationPause::end() {
  if (rt::Ref<TableServer> s = std::move(server_)) s->RESETNOTIFICATION();
}

NotificationPause::~NotificationPause() noexcept(false) {
  try {
    end();
  } catch (...) {
    if (!unwinding()) throw;
  }
}

// ---- CloseOnExit ------------------------------------------------------------

CloseOnExit::CloseOnExit(rt::Ref<rt::Object> server) : server_(std::move(server)) {}

CloseOnExit::~CloseOnExit() noexcept(false) {
  try {
    if (rt::Ref<rt::Object> s = std::move(server_)) {
      if (auto* table = dynamic_cast<TableServer*>(s.get()))
        table->CLOSE();
      else
        s->send(rt::Symbol("CLOSE"));
    }
  } catch (...) {
    if (!unwinding()) throw;
  }
}

// ---- PreservedServer --------------------------------------------------------

PreservedServer::PreservedServer(TableServer& server)
    : s_(&server), filter_(server.filter_text()), order_(server.INDEXORD()), recno_(server.RECNO()),
      pause_(server) {}

void PreservedServer::restore() {
  if (restored_) return;
  restored_ = true;
  if (s_->filter_text() != filter_) s_->set_filter(filter_);  // an empty text clears the filter
  s_->SETORDER(rt::Usual(order_));
  s_->GOTO(recno_);
  pause_.end();
}

PreservedServer::~PreservedServer() noexcept(false) {
  try {
    restore();
  } catch (...) {
    if (!unwinding()) throw;
  }
}

}  // namespace quim::util
