// Every write path of the driver, run again and again with the Nth file
// call failing (an I/O error, a full disk, a short write, a failed sync; a
// failed read, lock or close) until the path gets through without reaching
// the Nth call. After each failure: the error names the file, the table
// opens with every record it had before, its files pass the consistency
// checks (table_check.h: count against size, every key of every tag, memo
// blocks) or its index says it must be rebuilt and is rebuilt, and no stray
// file is left beside the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/dbf/cdx_format.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_check.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "support/fault_layer.h"
#include "support/fault_loop.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using quim::dbf::Table;
using quim::dbf::TableOpen;
using quim::rt::Array;
using quim::rt::RuntimeError;
using quim::rt::Usual;
using quim::test::FaultLayer;
using quim::test::TempDir;

using Row = std::vector<std::string>;  // deleted flag, then every field as text

Usual col(const char* name, const char* type, int len, int dec) {
  return Usual(Array{Usual(name), Usual(type), Usual(len), Usual(dec)});
}

// A key of `width` bytes that differs early from its neighbours, so that
// few fit on a page and the tag grows a tree of several levels.
std::string long_key(int i, std::size_t width) {
  std::string k = "K" + std::to_string((i * 7919) % 100003);
  while (k.size() < width) k += static_cast<char>('a' + (i * 31 + k.size() * 17) % 26);
  return k;
}

// ITEMS: four records (the third deleted), a memo field and two tags.
// SOURCE: two records to append from. BIG: enough records with long keys
// for a tag of several levels, where appends split pages.
void make_fixture(const std::string& folder) {
  const std::string path = Table::create(folder + "/ITEMS.DBF", Array{col("CODE", "C", 6, 0), col("NAME", "C", 20, 0),
                                                                      col("QTY", "N", 8, 0), col("NOTES", "M", 10, 0)});
  Table t;
  ASSERT_TRUE(t.open(path, TableOpen{.shared = false}));
  const char* names[] = {"Aspirin", "brufen", "Crocin", "Dolo"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(t.append());
    t.field_put("CODE", Usual("C0000" + std::to_string(i + 1)));
    t.field_put("NAME", Usual(names[i]));
    t.field_put("QTY", Usual(static_cast<long long>(10 * (i + 1))));
    t.field_put("NOTES", Usual(std::string("note of ") + names[i]));
    if (i == 2) t.delete_();
  }
  t.create_order({"CODE", "CODE", "", false, false, "", false});
  t.create_order({"NAME", "UPPER(NAME)", "", false, false, "", false});
  t.close();

  const std::string source = Table::create(folder + "/SOURCE.DBF", Array{col("CODE", "C", 6, 0), col("QTY", "N", 8, 0)});
  ASSERT_TRUE(t.open(source, TableOpen{.shared = false}));
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(t.append());
    t.field_put("CODE", Usual("S0000" + std::to_string(i + 1)));
    t.field_put("QTY", Usual(static_cast<long long>(i + 1)));
  }
  t.close();

  const std::string big = Table::create(folder + "/BIG.DBF", Array{col("KEY", "C", 120, 0), col("N", "N", 6, 0)});
  ASSERT_TRUE(t.open(big, TableOpen{.shared = false}));
  for (int i = 0; i < 120; ++i) {
    ASSERT_TRUE(t.append());
    t.field_put("KEY", Usual(long_key(i, 120)));
    t.field_put("N", Usual(static_cast<long long>(i)));
  }
  t.create_order({"KEY", "KEY", "", false, false, "", false});
  t.create_order({"ODD", "STR(N,6)", "N % 2 = 1", false, false, "", false});
  t.close();
}

// The levels of a tag's tree, read from the index file's own pages: the
// tag's header is found through the tag directory, and the first child is
// followed from the root down to a leaf.
int tree_levels(const std::string& cdx_path, const std::string& tag) {
  namespace cdx = quim::dbf::cdx;
  const std::optional<std::string> bytes = quim::test::file_bytes(cdx_path);
  if (!bytes) return 0;
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes->data());
  const auto node_at = [&](std::uint32_t offset, const cdx::TagHeader& h, cdx::Node& n) {
    if (offset + cdx::kPage > bytes->size()) return false;
    cdx::decode_node(p + offset, offset, h.key_length, ' ', n, cdx_path);
    return true;
  };
  const cdx::TagHeader directory = cdx::decode_header(p, cdx_path, 0);
  cdx::Node names;
  if (!node_at(directory.root, directory, names)) return 0;
  while (!names.leaf()) {
    const std::uint32_t child = names.children.empty() ? 0 : names.children[0];
    if (!node_at(child, directory, names)) return 0;
  }
  std::uint32_t header_at = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string name(reinterpret_cast<const char*>(names.keys.data()) + i * directory.key_length, directory.key_length);
    name.erase(name.find_last_not_of(std::string(" \0", 2)) + 1);
    if (name == tag) header_at = names.recnos[i];
  }
  if (header_at == 0 || header_at + cdx::kHeaderSize > bytes->size()) return 0;
  const cdx::TagHeader h = cdx::decode_header(p + header_at, cdx_path, header_at);
  int levels = 0;
  for (std::uint32_t at = h.root;;) {
    cdx::Node n;
    if (!node_at(at, h, n)) return 0;
    ++levels;
    if (n.leaf()) return levels;
    if (n.children.empty()) return 0;
    at = n.children[0];
  }
}

std::vector<Row> read_rows(const std::string& path) {
  Table t;
  EXPECT_TRUE(t.open(path, TableOpen{.shared = true, .read_only = true, .production_index = false}));
  std::vector<Row> rows;
  for (std::int64_t r = 1; r <= t.lastrec(); ++r) {
    t.go_to(r);
    Row row{t.deleted() ? "*" : " "};
    for (int f = 1; f <= t.field_count(); ++f) row.push_back(t.field_get(f).to_text());
    rows.push_back(row);
  }
  return rows;
}

// The consistency checks of a table: "" when sound, "rebuild" when its
// index says it must be rebuilt, else the findings.
std::string table_state(const std::string& path) {
  const quim::dbf::TableReport r = quim::dbf::check_table(path);
  if (r.index_marked) return "rebuild";
  std::string out;
  for (const std::string& p : r.problems) out += p + "\n";
  return out;
}

// As the program repairs a marked index: opened for its rebuild and
// re-indexed; when even its tag list cannot be read (a tag being added or
// removed when the run failed), made anew from the tags the table should
// have, as the catalogue's repair does. Returns which it took.
std::string repair_index(const std::string& path, const std::string& like, bool like_has_tags = true) {
  try {
    Table t;
    if (!t.open(path, TableOpen{.shared = false, .repair_index = true})) return "cannot open";
    t.reindex();
    return "reindex";
  } catch (const RuntimeError&) {
  }
  std::vector<Table::OrderSpec> specs;
  if (!like_has_tags) {
    specs.push_back({"CODE", "CODE", "", false, false, "", false});
  } else {
    Table t;
    if (!t.open(like, TableOpen{.shared = true, .read_only = true})) return "cannot open " + like;
    for (int o = 1; o <= t.order_count(); ++o)
      specs.push_back({t.order_name(o), t.order_key(o), t.order_for(o), false, false, "", false});
  }
  fs::remove(fs::path(path).replace_extension(".CDX"));
  Table t;
  if (!t.open(path, TableOpen{.shared = false, .production_index = false})) return "cannot open";
  for (const auto& spec : specs) t.create_order(spec);
  return "made anew";
}

struct Scenario {
  const char* name;
  const char* table;  // the table the run is given, opened as `shared` says
  bool shared;
  std::function<void(Table&)> run;
  // The rows when the run got through (and what a failed run may leave,
  // when the change took but a later step failed, e.g. only the folder
  // sync after a rename).
  std::function<std::vector<Row>(std::vector<Row>)> after;
  // Records a failed run may leave changed or added: these are compared
  // field by field with their old and new values.
  std::vector<std::size_t> in_flight;
  // Tables the run makes beside: each may be missing after a failure, or
  // is whole (passes the checks, its index perhaps asking for a rebuild).
  std::vector<std::string> made = {};
};

Row with(Row r, std::size_t field, std::string value) {
  r[field] = std::move(value);
  return r;
}

std::string pad(std::string s, std::size_t w) {
  s.resize(w, ' ');
  return s;
}

std::string folder_of(const Table& t) { return fs::path(t.path()).parent_path().string(); }

std::vector<Row> same(std::vector<Row> r) { return r; }

std::vector<Scenario> scenarios() {
  return {
      {"append and commit", "ITEMS.DBF", true,
       [](Table& t) {
         ASSERT_TRUE(t.append());
         t.field_put("CODE", Usual("C00005"));
         t.field_put("NAME", Usual("Eno"));
         t.field_put("QTY", Usual(50LL));
         t.field_put("NOTES", Usual("note of Eno"));
         t.commit();
         t.unlock();
       },
       [](std::vector<Row> r) {
         r.push_back({" ", "C00005", pad("Eno", 20), "50", "note of Eno"});
         return r;
       },
       {4}},
      {"commit of a changed record", "ITEMS.DBF", true,
       [](Table& t) {
         t.go_to(2);
         ASSERT_TRUE(t.rlock());
         t.field_put("CODE", Usual("C00009"));
         t.field_put("NAME", Usual("Zinc"));
         t.commit();
         t.unlock();
       },
       [](std::vector<Row> r) {
         r[1] = with(with(r[1], 1, "C00009"), 2, pad("Zinc", 20));
         return r;
       },
       {1}},
      {"delete and recall", "ITEMS.DBF", true,
       [](Table& t) {
         t.go_to(1);
         ASSERT_TRUE(t.rlock());
         t.delete_();
         t.unlock();
         t.go_to(3);
         ASSERT_TRUE(t.rlock());
         t.recall();
         t.unlock();
       },
       [](std::vector<Row> r) {
         r[0][0] = "*";
         r[2][0] = " ";
         return r;
       },
       {0, 2}},
      {"memo write", "ITEMS.DBF", true,
       [](Table& t) {
         t.go_to(4);
         ASSERT_TRUE(t.rlock());
         t.field_put("NOTES", Usual(std::string(300, 'm')));
         t.commit();
         t.unlock();
       },
       [](std::vector<Row> r) {
         r[3] = with(r[3], 4, std::string(300, 'm'));
         return r;
       },
       {3}},
      {"tag creation", "ITEMS.DBF", true,
       [](Table& t) { t.create_order({"QTY", "STR(QTY,8)", "", false, false, "", false}); }, same, {}},
      {"tag deletion", "ITEMS.DBF", true, [](Table& t) { ASSERT_TRUE(t.delete_order("NAME")); }, same, {}},
      {"bulk append under the file lock", "ITEMS.DBF", true,
       [](Table& t) {
         ASSERT_TRUE(t.flock());
         for (int i = 5; i <= 7; ++i) {
           ASSERT_TRUE(t.append());
           t.field_put("CODE", Usual("C0000" + std::to_string(i)));
           t.field_put("QTY", Usual(static_cast<long long>(i)));
         }
         t.unlock_all();
       },
       [](std::vector<Row> r) {
         for (int i = 5; i <= 7; ++i) r.push_back({" ", "C0000" + std::to_string(i), pad("", 20), std::to_string(i), ""});
         return r;
       },
       {4, 5, 6}},
      {"appends on an exclusive open", "ITEMS.DBF", false,
       [](Table& t) {
         for (int i = 5; i <= 6; ++i) {
           ASSERT_TRUE(t.append());
           t.field_put("CODE", Usual("C0000" + std::to_string(i)));
           t.field_put("NOTES", Usual("new " + std::to_string(i)));
         }
         t.close();
       },
       [](std::vector<Row> r) {
         for (int i = 5; i <= 6; ++i) r.push_back({" ", "C0000" + std::to_string(i), pad("", 20), "0", "new " + std::to_string(i)});
         return r;
       },
       {4, 5}},
      {"append from another table", "ITEMS.DBF", true,
       [](Table& t) { EXPECT_EQ(t.append_from(folder_of(t) + "/SOURCE.DBF"), 2); },
       [](std::vector<Row> r) {
         for (int i = 1; i <= 2; ++i) r.push_back({" ", "S0000" + std::to_string(i), pad("", 20), std::to_string(i), ""});
         return r;
       },
       {4, 5}},
      {"copy to a new table", "ITEMS.DBF", true,
       [](Table& t) { EXPECT_EQ(t.copy_to(folder_of(t) + "/COPY.DBF"), 4); }, same, {}, {"COPY.DBF"}},
      {"new table with a memo file and an index", "ITEMS.DBF", true,
       [](Table& t) {
         const std::string path =
             Table::create(folder_of(t) + "/NEW.DBF", Array{col("CODE", "C", 6, 0), col("NOTES", "M", 10, 0)});
         Table n;
         ASSERT_TRUE(n.open(path, TableOpen{.shared = false}));
         for (int i = 1; i <= 2; ++i) {
           ASSERT_TRUE(n.append());
           n.field_put("CODE", Usual("N" + std::to_string(i)));
           n.field_put("NOTES", Usual("memo " + std::to_string(i)));
         }
         n.create_order({"CODE", "CODE", "", false, false, "", false});
         n.close();
       },
       same, {}, {"NEW.DBF"}},
      {"pack", "ITEMS.DBF", false, [](Table& t) { t.pack(); },
       [](std::vector<Row> r) {
         r.erase(r.begin() + 2);
         return r;
       },
       {}},
      {"zap", "ITEMS.DBF", false, [](Table& t) { t.zap(); }, [](std::vector<Row>) { return std::vector<Row>(); }, {}},
      {"rebuild of every tag", "ITEMS.DBF", false, [](Table& t) { t.reindex(); }, same, {}},
      {"re-index on a shared open", "ITEMS.DBF", true, [](Table& t) { t.reindex(); }, same, {}},
      {"appends splitting pages of a deep tree", "BIG.DBF", true,
       [](Table& t) {
         for (int i = 120; i < 126; ++i) {
           ASSERT_TRUE(t.append());
           t.field_put("KEY", Usual(long_key(i, 120)));
           t.field_put("N", Usual(static_cast<long long>(i)));
           t.unlock();
         }
       },
       [](std::vector<Row> r) {
         for (int i = 120; i < 126; ++i) r.push_back({" ", long_key(i, 120), std::to_string(i)});
         return r;
       },
       {120, 121, 122, 123, 124, 125}},
  };
}

// Each field of a record a failed run was changing holds its old or its new
// value, never anything else.
bool field_wise(const Row& got, const Row* before, const Row* after) {
  for (std::size_t f = 1; f < got.size(); ++f) {
    const bool old_value = before && f < before->size() && got[f] == (*before)[f];
    const bool new_value = after && f < after->size() && got[f] == (*after)[f];
    const bool blank = got[f].find_first_not_of(' ') == std::string::npos || got[f] == "0";
    if (!old_value && !new_value && !(blank && !before)) return false;
  }
  return true;
}

struct Mode {
  FaultLayer::Calls calls;
  FaultLayer::Kind kind;
  bool sticky;
  const char* name;
};
const Mode kModes[] = {
    {FaultLayer::Calls::Changes, FaultLayer::Kind::Eio, false, "EIO once"},
    {FaultLayer::Calls::Changes, FaultLayer::Kind::NoSpace, true, "disk full"},
    {FaultLayer::Calls::Changes, FaultLayer::Kind::ShortWrite, false, "short write"},
    {FaultLayer::Calls::Changes, FaultLayer::Kind::ShortWrite, true, "short write, disk full"},
    {FaultLayer::Calls::Reads, FaultLayer::Kind::Eio, false, "failed read"},
    {FaultLayer::Calls::Locks, FaultLayer::Kind::Eio, false, "failed lock"},
    {FaultLayer::Calls::Closes, FaultLayer::Kind::Eio, false, "failed close"},
};

class FaultInjection : public ::testing::TestWithParam<std::size_t> {
 protected:
  static void SetUpTestSuite() {
    tpl_ = new TempDir("faulttpl");
    make_fixture(tpl_->path());
    // The deep tree's tag has three levels or more before its appends split
    // pages further.
    EXPECT_GE(tree_levels(*tpl_ / "BIG.CDX", "KEY"), 3);
    for (const auto& e : fs::directory_iterator(tpl_->path())) files_.insert(e.path().filename().string());
  }
  static void TearDownTestSuite() {
    delete tpl_;
    tpl_ = nullptr;
  }
  static TempDir* tpl_;
  static std::set<std::string> files_;
};
TempDir* FaultInjection::tpl_ = nullptr;
std::set<std::string> FaultInjection::files_;

TEST_P(FaultInjection, EveryFailingCallLosesNothing) {
  const Scenario sc = scenarios()[GetParam()];
  SCOPED_TRACE(sc.name);
  // Deleted records shown, so that every record is read back.
  quim::rt::SettingGuard shown(&quim::rt::RunSettings::deleted, false);
  // Installed throughout (disarmed it only skips syncs, which the checks do
  // not need), so that only the runs below meet its faults.
  FaultLayer faults;
  quim::os::io::ScopedLayer installed(faults);
  const std::vector<Row> before = read_rows(*tpl_ / sc.table);
  const std::vector<Row> after = sc.after(before);
  ASSERT_FALSE(before.empty());

  for (const Mode& mode : kModes) {
    long n = 1;
    for (;; ++n) {
      SCOPED_TRACE(std::string(mode.name) + ", call " + std::to_string(n));
      TempDir dir("fault");
      for (const std::string& f : files_) fs::copy_file(*tpl_ / f, dir / f);
      const std::string path = dir / sc.table;
      std::string error, error_file;
      {
        Table t;
        ASSERT_TRUE(t.open(path, TableOpen{.shared = sc.shared}));
        faults.arm(n, mode.kind, mode.sticky, mode.calls);
        try {
          sc.run(t);
        } catch (const RuntimeError& e) {
          error = e.info().DESCRIPTION.empty() ? "(no text)" : e.info().DESCRIPTION;
          error_file = e.info().FILENAME;
        }
        try {
          t.close();
        } catch (const RuntimeError& e) {
          if (error.empty()) {
            error = e.info().DESCRIPTION;
            error_file = e.info().FILENAME;
          }
        }
        faults.disarm();
      }
      if (!faults.fired()) {
        ASSERT_TRUE(error.empty()) << error;
        EXPECT_EQ(read_rows(path), after);
        EXPECT_EQ(table_state(path), "");
        for (const std::string& m : sc.made) {
          EXPECT_TRUE(fs::exists(dir / m)) << m;
          EXPECT_EQ(table_state(dir / m), "") << m;
        }
        if (sc.made == std::vector<std::string>{"COPY.DBF"}) EXPECT_EQ(read_rows(dir / "COPY.DBF"), before);
        break;
      }
      // A failure names a file of the table.
      if (!error.empty()) EXPECT_NE(error_file.find(dir.path()), std::string::npos) << error << " / " << error_file;

      // Every record as it was before, or (a run that got through in the
      // end) as it is after; records being changed field by field.
      const std::vector<Row> rows = read_rows(path);
      if (rows != after) {
        if (rows.size() < before.size())
          ADD_FAILURE() << "records lost: " << rows.size() << " of " << before.size() << " (" << error << ")";
        for (std::size_t r = 0; r < rows.size(); ++r) {
          const bool moving = std::find(sc.in_flight.begin(), sc.in_flight.end(), r) != sc.in_flight.end();
          const Row* old_row = r < before.size() ? &before[r] : nullptr;
          const Row* new_row = r < after.size() ? &after[r] : nullptr;
          if (moving) {
            // A disk that refuses every write from the failure on cannot
            // take a torn record's old bytes back: its index asks for a
            // rebuild, and the record is what the disk kept.
            if (!mode.sticky) {
              EXPECT_TRUE(field_wise(rows[r], old_row, new_row)) << "record " << r + 1 << " (" << error << ")";
            }
          } else if (old_row) {
            EXPECT_EQ(rows[r], *old_row) << "record " << r + 1 << " (" << error << ")";
          } else {
            ADD_FAILURE() << "unexpected record " << r + 1 << " (" << error << ")";
          }
        }
        if (error.empty()) ADD_FAILURE() << "a failed run reported success";
      }

      // The files agree, or the index says it must be rebuilt and agrees
      // after its rebuild.
      std::vector<std::string> checked{sc.table};
      for (const std::string& m : sc.made)
        if (fs::exists(dir / m)) checked.push_back(m);
      for (const std::string& name : checked) {
        const std::string state = table_state(dir / name);
        if (state == "rebuild") {
          // A table the run made has one tag on CODE.
          const std::string how = repair_index(dir / name, *tpl_ / sc.table, name == sc.table);
          EXPECT_EQ(table_state(dir / name), "") << name << " after its rebuild (" << how << ")";
        } else {
          EXPECT_EQ(state, "") << name << " (" << error << ")";
        }
      }

      // Nothing but the tables' own files beside them.
      std::set<std::string> allowed = files_;
      for (const std::string& m : sc.made) {
        const std::string base = m.substr(0, m.find('.'));
        for (const char* ext : {".DBF", ".FPT", ".CDX"}) allowed.insert(base + ext);
      }
      // (A file the system would not remove is left only when the error
      // names it.)
      for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(allowed.count(e.path().filename().string()) || e.path().string() == error_file)
            << "stray file " << e.path().filename() << " (" << error << ")";
      if (::testing::Test::HasFailure()) return;
    }
    // Reads and closes meet every path; changes and locks all but none.
    EXPECT_GT(n, 1) << mode.name << ": no call failed";
  }
}

std::string scenario_name(const ::testing::TestParamInfo<std::size_t>& info) {
  std::string name;
  for (char c : std::string(scenarios()[info.param].name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(WritePaths, FaultInjection, ::testing::Range<std::size_t>(0, scenarios().size()), scenario_name);

}  // namespace

namespace {

long count_of(const std::vector<std::string>& log, const std::string& what) {
  return std::count(log.begin(), log.end(), what);
}

// Every rename in the log comes right after a sync (the new file's) and
// right before one (its folder's).
void expect_durable_renames(const std::vector<std::string>& log) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (log[i].rfind("rename ", 0) != 0) continue;
    EXPECT_TRUE(i > 0 && log[i - 1] == "sync") << log[i];
    EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == "sync") << log[i];
  }
}

TEST(Durability, SavesSyncOnceBulkRunsOnceAtTheEndAndRenamesAreSynced) {
  FaultLayer layer;
  quim::os::io::ScopedLayer installed(layer);
  TempDir dir("durable");
  make_fixture(dir.path());
  const std::string path = dir / "ITEMS.DBF";
  {
    Table t;
    ASSERT_TRUE(t.open(path));
    // A form's save: its commit, then one sync of each file.
    layer.log.clear();
    ASSERT_TRUE(t.append());
    t.field_put("CODE", Usual("C00005"));
    t.field_put("NOTES", Usual("saved"));
    t.commit();
    EXPECT_EQ(count_of(layer.log, "sync"), 0);
    t.sync();
    EXPECT_EQ(count_of(layer.log, "sync"), 3);  // table, memo file, index
    t.unlock();

    // A bulk run: nothing synced record by record, once at its end.
    layer.log.clear();
    ASSERT_TRUE(t.flock());
    for (int i = 0; i < 20; ++i) {
      ASSERT_TRUE(t.append());
      t.field_put("CODE", Usual("B" + std::to_string(i)));
    }
    EXPECT_EQ(count_of(layer.log, "sync"), 0);
    t.unlock_all();
    EXPECT_EQ(count_of(layer.log, "sync"), 3);
  }
  // Pack and the rebuild of its index replace files by synced renames.
  {
    Table t;
    ASSERT_TRUE(t.open(path, TableOpen{.shared = false}));
    layer.log.clear();
    t.pack();
    EXPECT_EQ(std::count_if(layer.log.begin(), layer.log.end(),
                            [](const std::string& e) { return e.rfind("rename ", 0) == 0; }),
              2);
    expect_durable_renames(layer.log);
  }
  // The atomic file writes of the utility library and the settings files.
  layer.log.clear();
  ASSERT_EQ(quim::os::write_file_atomic(dir / "SETTINGS.MEM", "bytes"), 0);
  ASSERT_EQ(layer.log.size(), 3u);
  expect_durable_renames(layer.log);
}

// A new record whose writes fail is not part of the table afterwards: not
// at the failed commit of a shared open (the record is taken back while
// nothing can stand after it), not when buffered records fail to reach the
// file (they are not written at the close either), not when its memo text
// cannot be written before its commit (nor does the close commit the rest).
TEST(FailedAppends, LeaveNoRecordBehind) {
  FaultLayer faults;
  quim::os::io::ScopedLayer installed(faults);
  struct Case {
    const char* name;
    bool shared;
    bool memo;  // the faults start at the record's memo text
  };
  for (const Case& c : {Case{"shared open, first commit", true, false}, Case{"exclusive open, buffered", false, false},
                        Case{"shared open, memo text", true, true}, Case{"exclusive open, memo text", false, true}}) {
    for (FaultLayer::Kind kind : {FaultLayer::Kind::Eio, FaultLayer::Kind::ShortWrite}) {
      for (long n = 1;; ++n) {
        SCOPED_TRACE(std::string(c.name) + ", call " + std::to_string(n));
        TempDir dir("append");
        make_fixture(dir.path());
        const std::string path = dir / "ITEMS.DBF";
        const std::vector<Row> before = read_rows(path);
        bool failed = false;
        {
          Table t;
          ASSERT_TRUE(t.open(path, TableOpen{.shared = c.shared}));
          ASSERT_TRUE(t.append());
          t.field_put("CODE", Usual("C00009"));
          faults.arm(n, kind, false);
          try {
            if (c.memo) t.field_put("NOTES", Usual(std::string(700, 'm')));
            t.commit();
            t.unlock();
          } catch (const RuntimeError&) {
            failed = true;
          }
          try {
            t.close();
          } catch (const RuntimeError&) {
            failed = true;
          }
          faults.disarm();
        }
        const std::vector<Row> rows = read_rows(path);
        if (!faults.fired()) {
          EXPECT_FALSE(failed);
          EXPECT_EQ(rows.size(), before.size() + 1);
          break;
        }
        if (!failed) {
          // Only a failure the record came through whole may go unreported.
          EXPECT_EQ(rows.size(), before.size() + 1);
          continue;
        }
        // Buffered records that reached the file with their count before an
        // index page failed are whole; the index then asks to be rebuilt.
        const bool whole = !c.shared && rows.size() == before.size() + 1 && rows.back()[1] == "C00009" &&
                           std::equal(before.begin(), before.end(), rows.begin());
        if (!whole) EXPECT_EQ(rows, before) << "a record whose write failed stayed";
        const std::string state = table_state(path);
        EXPECT_TRUE(state == "" || state == "rebuild") << state;
        // The record's own write failed: the index never changed and is sound.
        if (n == 1 && c.shared) EXPECT_EQ(state, "");
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

}  // namespace
