// A small company for the tests of the table classes and of what works on
// them (inventory, accounting, transfer, reports): a company folder as the
// default folder, its tables made by the catalogue and filled row by row,
// and the helpers to write rows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/dbf/table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace quim::test {


// Field values of one row, by field name.
using Values = std::vector<std::pair<std::string, rt::Usual>>;

// Appends one row with the values and commits it.
inline void add(data::DBFSERVER& s, const Values& values) {
  ASSERT_TRUE(s.APPEND());
  for (const auto& [f, v] : values) s.FIELDPUT(rt::Usual(f), v);
  ASSERT_TRUE(s.COMMITANDUNLOCK());
}

// Opening arguments that select an order (a tag name or a number).
inline data::InitArgs in_order(const rt::Usual& order) {
  data::InitArgs a;
  a.order = order;
  return a;
}

inline rt::Date ymd(int y, int m, int d) { return rt::Date::from_ymd(y, m, d); }

// An order on `key` named `tag`.
inline dbf::Table::OrderSpec order(const char* tag, const char* key) {
  dbf::Table::OrderSpec o;
  o.tag = tag;
  o.key = key;
  return o;
}

// A company folder that is the default folder, system constants at their
// initial values, principal "2", boxes recorded, the error log kept; its
// tables made through the catalogue's check run and filled row by row. The
// inventory tables are registered; a test of other table classes registers
// them too (the accounting tables: data::accounting::register_accounting_tables).
//
//   test::Company co;
//   co.make({"PRODUCT", "BATCH", "ACCOUNT"});
//   co.rows<data::inventory::PRODUCT>({{{"PDCODE", Usual("A1")}, {"PDNAME", Usual("Aspirin")}}});
//   auto products = co.open<data::inventory::PRODUCT>("PD_CD");
class Company {
 public:
  Company() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    data::inventory::register_inventory_tables();
    sys_ = rt::make_ref<settings::SYSCONSTCLASS>();
    settings::set_sysconst(sys_);
    data::server_services().principal = [] { return std::string("2"); };
    data::server_services().error_log = [this](std::string_view t) { log_.emplace_back(t); };
  }
  ~Company() {
    data::server_services().principal = nullptr;
    data::server_services().error_log = nullptr;
    settings::set_sysconst({});
  }
  Company(const Company&) = delete;
  Company& operator=(const Company&) = delete;

  std::string path(const std::string& name) const { return dir_.file(name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  settings::SYSCONSTCLASS& sys() { return *sys_; }
  const std::vector<std::string>& log() const { return log_; }
  const std::vector<util::Box>& boxes() const { return boxes_.boxes(); }

  // Creates (or checks and migrates) the tables through the catalogue's
  // check run, for principal "2".
  void check(std::initializer_list<const char*> names) {
    std::vector<data::CatalogueEntry> list;
    for (const char* n : names) list.push_back({n, "2"});
    data::check_tables(list, false);
  }

  // The same, each table for the principal only when it is kept per
  // principal (its files "2PRODUCT.DBF"), the others once.
  void make(std::initializer_list<const char*> names) {
    std::vector<data::CatalogueEntry> list;
    for (const char* n : names) {
      rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(n), data::unopened());
      list.push_back({n, s && s->is_instance_of(rt::Symbol("PDBFSERVER")) ? "2" : ""});
    }
    ASSERT_TRUE(data::check_tables(list, false));
  }

  // A table of the company, opened shared in `order` (null: its first).
  template <class T>
  rt::Ref<T> open(const char* order = nullptr) {
    data::InitArgs a;
    if (order) a.order = rt::Usual(order);
    return data::open_table<T>(a);
  }

  // Appends rows to a table of the company, each committed.
  template <class T>
  void rows(std::initializer_list<Values> list) {
    data::OpenedTable<T> t;
    ASSERT_TRUE(t) << T::klass().name().name();
    for (const Values& v : list) add(*t, v);
  }

  // A fixture table written directly by the driver: the structure rows
  // {name, type, width, decimals}, then the records.
  void make_table(const std::string& file, const rt::Array& structure,
                  const std::vector<std::vector<std::pair<std::string, rt::Usual>>>& rows,
                  const std::vector<dbf::Table::OrderSpec>& orders = {}) {
    dbf::Table::create(path(file), structure);
    dbf::Table t;
    t.open(path(file), {false, false, false});
    for (const auto& r : rows) {
      t.append();
      for (const auto& [name, v] : r) t.field_put(name, v);
    }
    for (const auto& o : orders) t.create_order(o);
    t.close();
  }

 private:
  TempDir dir_{"company"};
  rt::SettingGuard<std::string> dir_guard_;
  rt::Ref<settings::SYSCONSTCLASS> sys_;
  std::vector<std::string> log_;
  util::BoxRecorder boxes_;
};

inline rt::Usual col(const char* name, const char* type, int width, int decimals = 0) {
  return rt::Usual(rt::Array{name, type, width, decimals});
}

// The inventory tests' name for the company folder.
using InventoryFolder = Company;

}  // namespace quim::test
