// Global constants answered from a map, for the inventory tests.
#pragma once

#include <map>
#include <string>

#include "data/fieldspecs.h"
#include "platform/runtime/usual.h"

namespace quim::test {

// Global constants answered from a map: the widths and options the
// inventory field types read. A name missing from the map is not answered,
// so the initial value serves.
class GlobalSettings {
 public:
  GlobalSettings() : old_(data::set_constant_reader([this](rt::Symbol f) { return value(f); })) {}
  ~GlobalSettings() { data::set_constant_reader(old_); }
  GlobalSettings(const GlobalSettings&) = delete;
  GlobalSettings& operator=(const GlobalSettings&) = delete;

  void set(const std::string& name, rt::Usual v) { values_[name] = std::move(v); }
  void clear() { values_.clear(); }

 private:
  rt::Usual value(rt::Symbol f) const {
    auto it = values_.find(f.name());
    return it == values_.end() ? rt::Usual() : it->second;
  }
  std::map<std::string, rt::Usual> values_;
  data::ConstantReader old_;
};

}  // namespace quim::test
