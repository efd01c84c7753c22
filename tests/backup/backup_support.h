// Small tables for the backup tests: a table with a memo field and an
// index, and what it holds read back through its index.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "util/strings.h"

namespace quim::backup {

namespace fs = std::filesystem;
using rt::Array;
using rt::Usual;

inline rt::Date ymd(int y, int m, int d) { return rt::Date::from_ymd(y, m, d); }

inline std::string bytes_of(const std::string& path) {
  auto b = os::read_file(path);
  return b ? *b : std::string("<missing>");
}

inline void write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A table with a memo field and an index, holding the codes given.
inline void make_products(const std::string& path, const std::vector<std::string>& codes) {
  fs::create_directories(fs::path(path).parent_path());
  fs::remove(path);
  fs::remove(fs::path(path).replace_extension(".FPT"));
  fs::remove(fs::path(path).replace_extension(".CDX"));
  dbf::Table::create(path, Array{Array{"PDCODE", "C", 6, 0}, Array{"PDNOTE", "M", 10, 0}});
  dbf::Table t;
  ASSERT_TRUE(t.open(path, {false, false, false}));
  for (const std::string& c : codes) {
    t.append();
    t.field_put("PDCODE", Usual(c));
    t.field_put("PDNOTE", Usual("note of " + c));
  }
  dbf::Table::OrderSpec o;
  o.tag = "PD_CD";
  o.key = "PDCODE";
  t.create_order(o);
  t.close();
}

// The codes of a table in the order of its tag, and its notes; the index
// is used, so a stale one shows.
inline std::string products(const std::string& path) {
  try {
    dbf::Table t;
    if (!t.open(path, {true, true})) return "<cannot open>";
    t.set_order("PD_CD");
    std::string out;
    for (t.go_top(); !t.eof(); t.skip(1))
      out += util::trim(t.field_get("PDCODE").str()) + "=" + t.field_get("PDNOTE").str() + ";";
    return out;
  } catch (const std::exception& e) {
    return std::string("<cannot open: ") + e.what() + ">";
  }
}


}  // namespace quim::backup
