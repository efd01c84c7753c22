// Shared fixture of the settings tests: fresh program-wide settings objects,
// a stand-in for the global constants object and an in-memory parameter
// table that seeks as the table driver does (a key matches when it begins
// with the sought text).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/params.h"
#include "settings/paramtable.h"
#include "util/scramble.h"

namespace quim::settings::testing {

// The fields of the global constants that the settings read and write, with
// their start values; any other name is the run time's "no exported
// variable" error, so a misspelt field fails the test.
class FakeGlobal final : public rt::Object {
 public:
  FakeGlobal() {
    for (const char* n : {"SALESINBOX", "PURCHINBOX", "EDTDISCTYPE"})
      values[rt::Symbol(n)] = rt::Usual(false);
    for (const char* n : {"PDBOXWIDTH", "INVREMWIDTH", "CARGOWIDTH", "STQTYWIDTH", "DISCWIDTH"})
      values[rt::Symbol(n)] = rt::Usual(0);
    values[rt::Symbol("BHNOWIDTH")] = rt::Usual(10);
    values[rt::Symbol("GPCDWIDTH")] = rt::Usual(5);
    values[rt::Symbol("PR3DECIMAL")] = rt::Usual(2);
    values[rt::Symbol("DISCTYPE")] = rt::Usual("%");
    values[rt::Symbol("REBATEAC")] = rt::Usual("REBATE ");
    values[rt::Symbol("INTRAC")] = rt::Usual("INTREST");
    for (const char* n :
         {"LASTYEARCOIS", "SECLASTYEARCOIS", "THILASTYEARCOIS", "FOULASTYEARCOIS", "FIVLASTYEARCOIS"})
      values[rt::Symbol(n)] = rt::Usual(std::string(5, ' '));
    for (const char* n :
         {"SLASTYEARCO", "SSECLASTYEARCO", "STHILASTYEARCO", "SFOULASTYEARCO", "SFIVLASTYEARCO"})
      values[rt::Symbol(n)] = rt::Usual(std::string(10, ' '));
    values[rt::Symbol("TAXRATE1")] = rt::Usual::number(1.0, 0, 1);
    values[rt::Symbol("TAXRATE4")] = rt::Usual::number(4.0, 0, 1);
    values[rt::Symbol("TAXRATE12")] = rt::Usual::number(12.5, 0, 1);
    values[rt::Symbol("SYSCONSTARRAY")] = rt::Usual(rt::Array());
  }
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("GLOBALCONSTCLASS");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Usual no_ivar_get(rt::Symbol name) override {
    auto it = values.find(name);
    return it == values.end() ? rt::Object::no_ivar_get(name) : it->second;
  }
  void no_ivar_put(rt::Symbol name, const rt::Usual& v) override {
    if (!values.count(name)) return rt::Object::no_ivar_put(name, v);
    values[name] = v;
  }
  std::map<rt::Symbol, rt::Usual> values;
};

class FakeParamTable final : public ParamTable {
 public:
  static std::string key_of(const ParamRecord& r) {
    std::string k = (r.PPCODE + " ").substr(0, 1) + r.PNAME;
    k.resize(51, ' ');
    return k;
  }
  bool seek(std::string_view key) override {
    // Index order: by key, equal keys in record order.
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
      return key_of(records[a]) < key_of(records[b]);
    });
    ++seeks;
    for (std::size_t i : order) {
      if (key_of(records[i]).compare(0, key.size(), key) == 0) {
        pos = i;
        return true;
      }
    }
    pos = records.size();
    return false;
  }
  ParamRecord current() const override { return pos < records.size() ? records[pos] : ParamRecord{}; }
  bool replace_value(std::string_view v) override {
    if (pos >= records.size() || locked.count(util_trim(records[pos].PNAME))) return false;
    records[pos].PVALUE = std::string(v);
    return true;
  }
  bool append(const ParamRecord& r) override {
    if (locked.count(util_trim(r.PNAME))) return false;
    records.push_back(r);
    pos = records.size() - 1;
    return true;
  }

  // Test helpers: a row with a plain value, and the plain value of a row.
  void put(std::string code, std::string name, std::string_view plain) {
    std::string name_padded = name;
    name_padded.resize(50, ' ');
    records.push_back({"WVCONST.DBF", code, name_padded, util::ENCRYPT2(plain, true)});
  }
  std::vector<std::string> plain_of(std::string_view code, std::string_view name) const {
    std::vector<std::string> out;
    for (const ParamRecord& r : records)
      if (r.PPCODE == code && util_trim(r.PNAME) == name) out.push_back(unscramble_param(r.PVALUE));
    return out;
  }
  static std::string util_trim(const std::string& s) {
    std::size_t e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
  }

  std::vector<ParamRecord> records;
  std::set<std::string> locked;  // names whose rows cannot be written
  std::size_t pos = 0;
  int seeks = 0;
};

// Fresh program-wide settings objects for every test, removed afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    register_settings_classes();
    sys = rt::make_ref<SYSCONSTCLASS>();
    set_sysconst(sys);
    vx = rt::make_ref<VXCONSTCLASS>();
    set_vxconst(vx);
    global = rt::make_ref<FakeGlobal>();
    set_globalconst(rt::Ref<rt::Object>(global));
  }
  void TearDown() override {
    set_sysconst({});
    set_vxconst({});
    set_globalconst({});
  }
  rt::Usual g(const char* name) { return global->get(rt::Symbol(name)); }

  rt::Ref<SYSCONSTCLASS> sys;
  rt::Ref<VXCONSTCLASS> vx;
  rt::Ref<FakeGlobal> global;
};

}  // namespace quim::settings::testing
