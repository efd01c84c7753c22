// A company folder for the tests of the order, adjustment, valuation,
// location, note, statement, history, form and transfer tables, with
// helpers that read a table's layout and keys back as text.
#pragma once

#include <cstdio>
#include <string>

#include "data/dbfserver.h"
#include "data/inventory/registry.h"
#include "master_fixture.h"
#include "platform/runtime/symbol.h"

namespace quim::test {

class StockRecordTest : public MasterTest {
 protected:
  StockRecordTest() { data::inventory::register_inventory_tables(); }
};

// Columns as NAME TYPEWIDTH.DEC, comma-separated.
inline std::string structure_text(data::DBFSERVER& s) {
  std::string out;
  rt::Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) {
    rt::Array r = st[i].as_array();
    if (!out.empty()) out += ',';
    out +=
        r[1].str() + ' ' + r[2].str() + std::to_string(r[3].as_long()) + '.' + std::to_string(r[4].as_long());
  }
  return out;
}

inline int record_length(data::DBFSERVER& s) {
  int n = 1;
  rt::Array st = s.DBSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) n += static_cast<int>(st[i].as_array()[3].as_long());
  return n;
}

// The declared tags as the open index holds them: TAG=KEY|TAG=KEY.
inline std::string tags_text(data::DBFSERVER& s) {
  std::string out;
  rt::Array files = s.INDEXLIST();
  for (std::size_t f = 1; f <= files.size(); ++f) {
    rt::Array tags = files[f].as_array()[3].as_array();
    for (std::size_t t = 1; t <= tags.size(); ++t) {
      const std::string name = tags[t].as_array()[1].str();
      if (!out.empty()) out += '|';
      out += name + '=' + (s.SETORDER(rt::Usual(name)) ? s.INDEXKEY() : std::string("?"));
    }
  }
  return out;
}

// The declared key texts, joined by "|".
inline std::string declared_keys(const data::DBFSERVER& s) {
  std::string out;
  rt::Array files = s.INDEXLIST();
  for (std::size_t f = 1; f <= files.size(); ++f) {
    rt::Array tags = files[f].as_array()[3].as_array();
    for (std::size_t t = 1; t <= tags.size(); ++t) out += tags[t].as_array()[4].str() + '|';
  }
  return out;
}

// The declared TYPEWIDTH.DEC of a field.
inline std::string declared_shape(const data::DBFSERVER& s, const char* field) {
  rt::Array st = s.FIELDDESCSTRUCT();
  for (std::size_t i = 1; i <= st.size(); ++i) {
    rt::Array r = st[i].as_array();
    if (r[1].str() == field)
      return r[2].str() + std::to_string(r[3].as_long()) + '.' + std::to_string(r[4].as_long());
  }
  return "missing";
}

inline data::InitArgs closed() {
  data::InitArgs a;
  a.open_mode = rt::Usual(false);
  return a;
}

// The columns and the row count as python3-dbfread reads them.
inline std::string dbfread_fields(const std::string& file) {
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys, dbfread; t = dbfread.DBF(sys.argv[1]); "
      "print(','.join(f.name + ' ' + f.type + str(f.length) + '.' + str(f.decimal_count) "
      "for f in t.fields)); print(len(t))\" " +
      file + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "no reader";
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  ::pclose(p);
  return out;
}

}  // namespace quim::test
