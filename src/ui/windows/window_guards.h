// Scoped guards for a window's own switches and for the record an entry
// form is writing, the window-side partners of util/server_guards.h.
//
//   EditChangePause  edit-change events off; back on at the end when they
//                    were on before and the window still exists
//   ButtonsOff       the form's named command buttons off (through its
//                    button switches, so the context menu follows); those
//                    that were on come back on unless the form was destroyed
//   RecordWrite      a record being written: left by an error, the buffer is
//                    thrown away and the cursor's locks go, so the file keeps
//                    the record as it was
//
// As with the server guards, an error that ends the scope is the one
// reported; a failure while switching back is then dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"
#include "util/server_guards.h"

namespace quim::data {
class DBFSERVER;
}

namespace quim::ui {

class TBDATAWINDOW;
class TBFORM;

class EditChangePause : util::ScopeExit {
 public:
  explicit EditChangePause(TBDATAWINDOW& window);
  ~EditChangePause() noexcept(false);
  EditChangePause(const EditChangePause&) = delete;
  EditChangePause& operator=(const EditChangePause&) = delete;

 private:
  rt::Ref<TBDATAWINDOW> window_;
  bool was_running_;
};

class ButtonsOff : util::ScopeExit {
 public:
  // Names as the switches spell them: "OK", "CANCEL".
  ButtonsOff(TBFORM& form, std::initializer_list<std::string_view> which);
  ~ButtonsOff() noexcept(false);
  ButtonsOff(const ButtonsOff&) = delete;
  ButtonsOff& operator=(const ButtonsOff&) = delete;

 private:
  rt::Ref<TBFORM> form_;
  std::vector<std::string> back_on_;
};

class RecordWrite : util::ScopeExit {
 public:
  explicit RecordWrite(data::DBFSERVER& server);
  ~RecordWrite();
  RecordWrite(const RecordWrite&) = delete;
  RecordWrite& operator=(const RecordWrite&) = delete;
  // The record was appended for this write: an error deletes it again and
  // runs `forget` (the caller goes back to adding a new record).
  void appended(std::int64_t recno, std::function<void()> forget);

 private:
  rt::Ref<data::DBFSERVER> server_;
  std::int64_t appended_ = 0;
  std::function<void()> forget_;
};

}  // namespace quim::ui
