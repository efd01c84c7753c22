// Helpers of the export-copy tests: settings as a test sets them, a field
// row read back from a declaration, and a company folder of its own.
#pragma once

#include <map>
#include <string>

#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/inventory/exports/exportcopy.h"
#include "platform/runtime/settings.h"
#include "support/temp_dir.h"

namespace quim::test {

// Global constants for one test: every field the reader is asked for comes
// from the map (nil when absent, so the initial values apply).
class Globals {
 public:
  Globals() {
    old_ = data::set_constant_reader([this](rt::Symbol f) {
      auto it = values_.find(f.name());
      return it == values_.end() ? rt::Usual() : it->second;
    });
  }
  ~Globals() { data::set_constant_reader(old_); }
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;
  Globals& set(const std::string& name, rt::Usual v) {
    values_[name] = std::move(v);
    return *this;
  }

 private:
  std::map<std::string, rt::Usual> values_;
  data::ConstantReader old_;
};

// One declared column as the file will have it.
struct Column {
  std::string symbol, name, type;
  long width = 0, decimals = 0;
  std::string caption;
};

inline Column column_of(const rt::Array& desc, std::size_t i) {
  const rt::Array row = desc[i].as_array();
  auto spec = rt::ref_cast<data::FIELDSPEC>(row[3].as_object());
  return {row[1].as_symbol().name(), row[2].str(), spec->VALTYPE(), spec->width(), spec->DECIMALS(),
          row.size() >= 4 ? row[4].str() : std::string()};
}

inline long record_length(const rt::Array& desc) {
  long n = 1;  // the deletion mark
  for (std::size_t i = 1; i <= desc.size(); ++i) n += column_of(desc, i).width;
  return n;
}

// A closed server of an export-copy class made by name, as the catalogue
// makes it.
inline rt::Ref<data::DBFSERVER> closed(const char* cls) {
  data::InitArgs a;
  a.open_mode = rt::Usual(false);
  return data::create_table(rt::Symbol(cls), a);
}

// A company folder of its own as the default folder, the export copies
// registered.
class CompanyFolder {
 public:
  CompanyFolder() : dir_("exportcopy"), guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    data::inventory::register_export_copy_tables();
  }
  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
  rt::SettingGuard<std::string> guard_;
};

}  // namespace quim::test
