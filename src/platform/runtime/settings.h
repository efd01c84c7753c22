// Run-wide settings of the run time (SET EXACT, SOFTSEEK, DELETED, DATE,
// EPOCH, CENTURY, the lock retries ...), kept in one object and switched for
// a scope through guards that restore the previous value:
//
//   { SettingGuard g(&RunSettings::exact, false); ... }   // exact off here
#pragma once

#include <string>

namespace quim::rt {

struct RunSettings {
  bool exact = true;             // = on texts compares the whole texts
  bool softseek = false;         // a failed seek lands on the next key
  bool deleted = true;           // deleted records are hidden
  std::string date_format = "DD/MM/YY";  // British order; YY becomes YYYY with century on
  int epoch = 1950;              // two-digit years fall in epoch .. epoch+99
  bool century = false;          // four-digit years in DTOC / CTOD
  int lock_tries = 5;            // retries of a record or file lock
  bool bell = false;             // sound on errors
  bool error_log = true;         // write QUIMERR.LOG
  std::string default_dir;       // the default data folder ("" = current folder)

  // The date format in force: date_format with "YY" widened to "YYYY" when
  // the century is on, and narrowed when it is off.
  std::string effective_date_format() const;
};

RunSettings& settings();

template <class T>
class SettingGuard {
 public:
  SettingGuard(T RunSettings::*member, T value) : member_(member), old_(settings().*member) {
    settings().*member_ = std::move(value);
  }
  ~SettingGuard() { settings().*member_ = std::move(old_); }
  SettingGuard(const SettingGuard&) = delete;
  SettingGuard& operator=(const SettingGuard&) = delete;

 private:
  T RunSettings::*member_;
  T old_;
};

template <class T, class V>
SettingGuard(T RunSettings::*, V) -> SettingGuard<T>;

}  // namespace quim::rt
