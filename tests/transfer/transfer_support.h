// What the transfer tests share: a folder of books written table by table
// from the table classes' own declarations, the transfer files read back by
// an outside reader (python3-dbfread), and the run of one export.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/dbfserver.h"
#include "data/inventory/registry.h"
#include "platform/dbf/table.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"
#include "support/temp_dir.h"
#include "transfer/orx/exports.h"
#include "transfer/orx/tables.h"

namespace quim::test {

using Row = std::vector<std::pair<std::string, rt::Usual>>;

inline rt::Date ymd(int y, int m, int d) { return rt::Date::from_ymd(y, m, d); }

// Writes the table of class T into `folder`: the file from the class's
// field list, the rows (fields named by the class's symbols), then every
// tag of its index list.
template <class T>
void write_table(const std::string& folder, const std::vector<Row>& rows) {
  data::inventory::register_inventory_tables();
  rt::Ref<T> s = rt::make_ref<T>();
  data::InitArgs a;
  a.open_mode = rt::Usual(false);
  a.folder = rt::Usual(folder + "/");
  s->INIT(a);
  const rt::Array desc = s->FIELDDESC();
  std::map<std::string, std::string> stored;  // symbol -> name in the file
  for (std::size_t i = 1; i <= desc.size(); ++i) {
    const rt::Array r = desc[i].as_array();
    stored[r[1].as_symbol().name()] = r[2].str();
  }
  const std::string path = s->full_name();
  dbf::Table::create(path, s->FIELDDESCSTRUCT());
  dbf::Table t;
  ASSERT_TRUE(t.open(path, {false, false, false}));
  for (const Row& r : rows) {
    t.append();
    for (const auto& [f, v] : r) {
      auto it = stored.find(f);
      t.field_put(it == stored.end() ? f : it->second, v);
    }
  }
  const rt::Array list = s->INDEXLIST();
  for (std::size_t b = 1; b <= list.size(); ++b) {
    const rt::Array tags = list[b].as_array()[3].as_array();
    for (std::size_t i = 1; i <= tags.size(); ++i) {
      const rt::Array tag = tags[i].as_array();
      dbf::Table::OrderSpec o;
      o.tag = tag[1].str();
      o.key = tag[4].str();
      if (tag.size() >= 5) o.for_condition = tag[5].str();
      t.create_order(o);
    }
  }
  t.close();
}

// A plain table written by the driver: structure rows {name, type, width,
// decimals}, then the rows.
inline void write_plain(const std::string& path, const rt::Array& structure, const std::vector<Row>& rows) {
  dbf::Table::create(path, structure);
  dbf::Table t;
  ASSERT_TRUE(t.open(path, {false, false, false}));
  for (const Row& r : rows) {
    t.append();
    for (const auto& [f, v] : r) t.field_put(f, v);
  }
  t.close();
}

inline rt::Usual col(const char* name, const char* type, int width, int decimals = 0) {
  return rt::Usual(rt::Array{name, type, width, decimals});
}

// A transfer file as python3-dbfread reads it: the field list, each
// record's stored text and each record's values as the reader parses them
// (numbers as numbers, dates as YYYY-MM-DD, blank numbers as None).
struct ReadBack {
  std::string error;
  std::vector<std::string> fields;  // "NAME:T:len:dec"
  std::vector<std::map<std::string, std::string>> raw;
  std::vector<std::map<std::string, std::string>> values;
  std::size_t size() const { return raw.size(); }
  const std::map<std::string, std::string>& operator[](std::size_t i) const { return raw.at(i); }
};

inline const char* dbfread_python() {
  static const char* chosen = [] {
    for (const char* p : {"/usr/bin/python3", "python3"})
      if (std::system((std::string(p) + " -c 'import dbfread' 2>/dev/null").c_str()) == 0) return p;
    return static_cast<const char*>(nullptr);
  }();
  return chosen;
}

inline ReadBack read_back(const std::string& path) {
  ReadBack out;
  const char* python = dbfread_python();
  if (!python) {
    out.error = "python3-dbfread missing";
    return out;
  }
  const std::string script = path + ".read.py";
  {
    std::ofstream s(script);
    s << "import sys, dbfread\n"
         "def rows(raw):\n"
         "  return dbfread.DBF(sys.argv[1], raw=raw, encoding='latin-1', char_decode_errors='strict')\n"
         "t = rows(True)\n"
         "print('F\\t' + '\\t'.join('%s:%s:%d:%d' % (f.name, f.type, f.length, f.decimal_count) for f in t.fields))\n"
         "for r in t: print('R\\t' + '\\t'.join(v.decode('latin-1') for v in r.values()))\n"
         "for r in rows(False): print('V\\t' + '\\t'.join(str(v) for v in r.values()))\n";
  }
  const std::string cmd = std::string(python) + " '" + script + "' '" + path + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string text;
  char buf[4096];
  while (p && std::fgets(buf, sizeof buf, p)) text += buf;
  if (p) ::pclose(p);
  std::remove(script.c_str());
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> names;
  while (std::getline(in, line)) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
      auto tab = line.find('\t', start);
      parts.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    const std::string kind = parts.front();
    parts.erase(parts.begin());
    if (kind == "F") {
      out.fields = parts;
      for (const auto& f : parts) names.push_back(f.substr(0, f.find(':')));
    } else if (kind == "R" || kind == "V") {
      std::map<std::string, std::string> r;
      for (std::size_t i = 0; i < names.size() && i < parts.size(); ++i) r[names[i]] = parts[i];
      (kind == "R" ? out.raw : out.values).push_back(r);
    } else {
      out.error += line + "\n";
    }
  }
  if (out.fields.empty() && out.error.empty()) out.error = "nothing read from " + path;
  return out;
}

inline bool exists_file(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace quim::test
