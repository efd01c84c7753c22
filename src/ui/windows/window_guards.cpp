#include "ui/windows/window_guards.h"

#include "data/dbfserver.h"
#include "ui/forms/form.h"

namespace quim::ui {

// ---- EditChangePause --------------------------------------------------------

EditChangePause::EditChangePause(TBDATAWINDOW& window)
    : window_(&window), was_running_(!window.EDITCHANGEISDISABLE()) {
  window.STOPEDITCHANGE();
}

EditChangePause::~EditChangePause() noexcept(false) {
  try {
    if (was_running_ && !window_->destroyed()) window_->STARTEDITCHANGE();
  } catch (...) {
    if (!unwinding()) throw;
  }
}

// ---- ButtonsOff -------------------------------------------------------------

ButtonsOff::ButtonsOff(TBFORM& form, std::initializer_list<std::string_view> which) : form_(&form) {
  for (std::string_view w : which) {
    if (!form.TBTOOLBARISACTIVE(rt::Symbol("TB" + std::string(w)))) continue;
    back_on_.emplace_back(w);
    form.set_button(w, false);
  }
}

ButtonsOff::~ButtonsOff() noexcept(false) {
  try {
    if (form_->destroyed()) return;
    for (const std::string& w : back_on_) form_->set_button(w, true);
  } catch (...) {
    if (!unwinding()) throw;
  }
}

// ---- RecordWrite ------------------------------------------------------------

RecordWrite::RecordWrite(data::DBFSERVER& server) : server_(&server) {}

void RecordWrite::appended(std::int64_t recno, std::function<void()> forget) {
  appended_ = recno;
  forget_ = std::move(forget);
}

RecordWrite::~RecordWrite() {
  if (!unwinding()) return;
  try {
    if (server_->USED()) {
      // Nothing may write the buffer later (a move would): it goes first,
      // then only this cursor's locks.
      server_->REFRESH();
      if (appended_ > 0) {
        server_->GOTO(appended_);
        if (server_->RECLOCK()) {
          server_->DELETE_();
          server_->COMMITANDUNLOCK();
        }
      }
      server_->UNLOCK();
    }
  } catch (...) {
    // The error on its way out is the one to report.
  }
  try {
    if (forget_) forget_();
  } catch (...) {
  }
}

}  // namespace quim::ui
