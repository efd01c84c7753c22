// Fixtures of the grid tests: an item table in a temporary folder, an owner
// window that answers keys and records commands, a stand-in entry form, the
// global constants the grid reads and a settings file kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/browse/table.h"
#include "ui/grid/grid.h"

#include "support/temp_dir.h"

namespace quim::ui::testing {

using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

inline Usual spec(Ref<data::FIELDSPEC> s) { return Usual(Ref<rt::Object>(std::move(s))); }

inline std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// Items: CODE C6, NAME C20, QTY N5, DT D, OK L; tags GT_CODE and GT_NAME.
class GRIDITEM final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<GRIDITEM>("GRIDITEM");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Array FIELDDESC() const override {
    auto logic = make_ref<data::FIELDSPEC>(data::make_label(Symbol("OK"), "Ok"), "L", 1, 0);
    return Array{Usual(Array{Symbol("CODE"), "CODE", spec(make_ref<data::CHARACTER6>())}),
                 Usual(Array{Symbol("NAME"), "NAME", spec(make_ref<data::CHARACTER20>())}),
                 Usual(Array{Symbol("QTY"), "QTY", spec(make_ref<data::NUMERIC5>())}),
                 Usual(Array{Symbol("DT"), "DT", spec(make_ref<data::DATEFS>())}),
                 Usual(Array{Symbol("OK"), "OK", spec(logic)})};
  }
  Array INDEXLIST() const override {
    Array code{"GT_CODE", true, true, "CODE", "", data::key_block("CODE")};
    Array name{"GT_NAME", true, true, "NAME", "", data::key_block("NAME")};
    return Array{Usual(Array{"GRIDITEM.CDX", "", Usual(Array{Usual(code), Usual(name)})})};
  }
};

// The global constants the grid reads.
class GridGlobals final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("GRIDGLOBALS")
            .access("LSETRESOLUTION", [](rt::Object& o) { return Usual(self(o).resolution); })
            .access("SCREENWIDTH", [](rt::Object& o) { return Usual(self(o).screen_width); })
            .access("HLGHTTEXT", [](rt::Object&) { return Usual("highlight"); })
            .access("CURCTRLBKGND", [](rt::Object&) { return Usual("focus"); });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void set_resolution(bool on, long width) {
    resolution = on;
    screen_width = width;
  }
  bool resolution = false;
  long screen_width = 800;

 private:
  static GridGlobals& self(rt::Object& o) { return static_cast<GridGlobals&>(o); }
};

// A settings file kept in memory, answering as the program's does: reads
// cut or padded to the default's length.
class MemoryIni final : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("MEMORYINI")
            .method("GETSTRING",
                    [](rt::Object& o, std::span<const Usual> a) {
                      auto& m = self(o).values;
                      std::string def = a[2].str();
                      auto it = m.find(key(a[0].str(), a[1].str()));
                      std::string v = it == m.end() ? def : it->second;
                      v.resize(def.size(), ' ');
                      return Usual(v);
                    })
            .method("WRITESTRING", [](rt::Object& o, std::span<const Usual> a) {
              self(o).values[key(a[0].str(), a[1].str())] = a[2].str();
              ++self(o).writes;
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  static std::string key(const std::string& section, const std::string& k) { return section + "|" + k; }
  std::string get(const std::string& section, const std::string& k) const {
    auto it = values.find(key(section, k));
    return it == values.end() ? std::string("<absent>") : it->second;
  }
  std::map<std::string, std::string> values;
  int writes = 0;

 private:
  static MemoryIni& self(rt::Object& o) { return static_cast<MemoryIni&>(o); }
};

// The grid's owner: answers KEYDOWN with `key_answer`, counts TBSEARCH.
class GridOwner final : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c =
        rt::ClassInfo("GRIDOWNER", &gui::Window::klass())
            .method("KEYDOWN",
                    [](rt::Object& o, std::span<const Usual> a) {
                      self(o).keys_seen.push_back(static_cast<int>(a[0].as_long()));
                      return self(o).key_answer;
                    })
            .method("TBSEARCH", [](rt::Object& o, std::span<const Usual>) {
              ++self(o).searches;
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  Usual key_answer;
  std::vector<int> keys_seen;
  int searches = 0;

 private:
  static GridOwner& self(rt::Object& o) { return static_cast<GridOwner&>(o); }
};

// Stands in for an entry form: grids test the class name only.
class FakeForm final : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TBFORM", &gui::Window::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// A browse table over the item table, code and name; the name is
// editable after F2 when `name_editable` is set before it is built.
class ItemList : public TBTABLE {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTITEMLIST", &TBTABLE::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>& server, const Usual& extra,
                ListOptions o) override {
    set_caption("Item List");
    items = data::open_table<GRIDITEM>();
    Ref<util::TableServer> s(items.get());
    ODCBROWSER->USEWITHFS(s, {}, {}, {},
                          Array{Usual(Array{"Code", Symbol("CODE"), 10L}),
                                Usual(Array{"Name", Symbol("NAME"), 20L, Usual(), Usual(), Usual(), Usual(), Usual(), Usual(name_editable)})});
    LF2EDITENABLED = name_editable;
    return TBTABLE::POSTINIT(owner, id, s, extra, o);
  }
  bool name_editable = false;
  Ref<GRIDITEM> items;
};

class GridFixture : public ::testing::Test {
 protected:
  GridFixture() : dir_guard_(&rt::RunSettings::default_dir, dir_.path() + "/") {
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    globals_ = make_ref<GridGlobals>();
    settings::set_globalconst(Ref<rt::Object>(globals_));
    ini_ = make_ref<MemoryIni>();
    grid_services().settings_file = [this] { return static_cast<rt::Object*>(ini_.get()); };
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<GRIDITEM>(closed);
    EXPECT_TRUE(data::DBFCREATE(*t) && data::CREATEALLINDEX(*t));
    window_ = make_ref<GridOwner>();
    window_->set_caption("Item List");
    window_->set_geometry({0, 0}, {800, 600});
  }
  ~GridFixture() override {
    for (auto& g : grids_) g->USEWITHFS(nullptr);
    window_->DESTROY();
    grid_services() = {};
    settings::set_globalconst({});
  }

  Ref<GRIDITEM> open_items() { return data::open_table<GRIDITEM>(); }

  void fill_items(int n) {
    auto t = open_items();
    for (int i = 1; i <= n; ++i) {
      char code[8];
      std::snprintf(code, sizeof code, "C%05d", i);
      t->APPEND();
      t->FIELDPUT(Usual("CODE"), Usual(code));
      t->FIELDPUT(Usual("NAME"), Usual("ITEM " + std::to_string(i)));
      t->FIELDPUT(Usual("QTY"), Usual(static_cast<long>(i)));
      t->FIELDPUT(Usual("DT"), Usual(rt::Date::from_ymd(2015, 2, 1 + (i % 28))));
      t->FIELDPUT(Usual("OK"), Usual(i % 2 == 1));
    }
    t->COMMIT();
    t->CLOSE();
  }

  Ref<TBBROWSER> make_grid(std::string_view name = "BROWSER") {
    auto g = make_ref<TBBROWSER>(name);
    g->INIT(*window_, {0, 0}, {400, 200});
    grids_.push_back(g);
    return g;
  }

  // A grid over the item table showing all five fields.
  Ref<TBBROWSER> item_grid(Ref<GRIDITEM> t) {
    auto g = make_grid();
    g->USEWITHFS(t, {}, {}, {},
                 rt::Array{Usual(rt::Array{"Code", rt::Symbol("CODE"), 6}), Usual(rt::Array{"Name", rt::Symbol("NAME"), 20}),
                           Usual(rt::Array{"Qty", rt::Symbol("QTY"), 5}), Usual(rt::Array{"Date", rt::Symbol("DT"), 8}),
                           Usual(rt::Array{"Ok", rt::Symbol("OK"), 2})});
    return g;
  }

  gui::ScriptedHost host_;
  gui::HostGuard host_guard_{host_};
  quim::test::TempDir dir_;
  rt::SettingGuard<std::string> dir_guard_;
  Ref<GridGlobals> globals_;
  Ref<MemoryIni> ini_;
  Ref<GridOwner> window_;
  std::vector<Ref<TBBROWSER>> grids_;
};

}  // namespace quim::ui::testing
