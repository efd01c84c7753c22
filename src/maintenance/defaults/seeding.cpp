#include "maintenance/defaults/seeding.h"

#include "util/strings.h"

namespace quim::maintenance::defaults {

using rt::Usual;

std::string key_of(std::string_view code, std::size_t width) {
  std::string k(code.substr(0, std::min(code.size(), width)));
  k.resize(width, ' ');
  return k;
}

bool seek_exact(data::DBFSERVER& s, const std::string& key) {
  if (util::trim(key).empty()) return false;
  return s.SEEK(Usual(key));
}

Seeding::Seeding(data::DBFSERVER& table, std::string what, SeedReport& report)
    : table_(table), what_(std::move(what)), report_(report) {}

bool Seeding::lock() {
  if (lock_) return true;
  if (lock_failed_) return false;
  lock_.emplace(table_);
  if (lock_->ok()) return true;
  lock_.reset();
  lock_failed_ = true;
  report_.add("Another station holds " + what_ + " (" + table_.full_name() + "); its default rows were not added.");
  return false;
}

Seeded Seeding::add_when_missing(const std::string& key, const std::function<bool()>& add) {
  if (util::trim(key).empty()) return Seeded::Skipped;
  if (seek_exact(table_, key)) return Seeded::Present;
  if (!locked()) {
    if (!lock()) return Seeded::Failed;
    // Another station may have added it before the lock was had.
    if (seek_exact(table_, key)) return Seeded::Present;
  }
  if (add()) return Seeded::Added;
  report_.add("The default row \"" + util::trim(key) + "\" of " + what_ + " could not be written.");
  return Seeded::Failed;
}

}  // namespace quim::maintenance::defaults
