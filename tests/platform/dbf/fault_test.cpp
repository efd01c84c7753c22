// Every write path of the driver, run again and again with the Nth file
// call failing (an I/O error, a full disk, a short write; once, or from then
// on) until the path gets through without reaching the Nth call. After each
// failure: the error names the file, the table opens with every record it
// had before, its index agrees with it or says it must be rebuilt, and no
// stray file is left beside the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/dbf/table.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "support/fault_layer.h"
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

const char* const kFiles[] = {"ITEMS.DBF", "ITEMS.CDX", "ITEMS.FPT"};

Usual col(const char* name, const char* type, int len, int dec) {
  return Usual(Array{Usual(name), Usual(type), Usual(len), Usual(dec)});
}

// Four records (the third deleted), a memo field and two tags.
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

// Every tag visits every record once; an index marked as interrupted says
// it must be rebuilt. Returns "" when the index agrees, "rebuild" when it
// asks for a rebuild, or what is wrong.
std::string index_state(const std::string& path) {
  try {
    Table t;
    if (!t.open(path, TableOpen{.shared = true, .read_only = true})) return "cannot open";
    const std::int64_t n = t.lastrec();
    for (int o = 1; o <= t.order_count(); ++o) {
      t.set_order(o);
      std::set<std::int64_t> seen;
      std::int64_t visits = 0;
      for (t.go_top(); !t.eof(); t.skip()) {
        seen.insert(t.recno());
        if (++visits > n) break;
      }
      if (visits != n || static_cast<std::int64_t>(seen.size()) != n)
        return "tag " + t.order_name(o) + " visits " + std::to_string(visits) + " of " + std::to_string(n);
    }
    t.set_order("CODE");
    for (std::int64_t r = 1; r <= n; ++r) {
      t.go_to(r);
      const Usual code = t.field_get("CODE");
      if (!t.seek(code) || t.field_get("CODE").str() != code.str()) return "CODE misses " + code.str();
    }
    return "";
  } catch (const RuntimeError& e) {
    if (e.info().GENCODE == quim::rt::EG_CORRUPTION && e.info().DESCRIPTION.find("rebuilt") != std::string::npos)
      return "rebuild";
    return "error: " + e.info().DESCRIPTION;
  }
}

struct Scenario {
  const char* name;
  bool shared;
  std::function<void(Table&)> run;
  // The rows when the run got through, and whether a failed run may leave
  // them instead of the rows before (when the change took but a later step
  // failed, e.g. only the folder sync after a rename).
  std::function<std::vector<Row>(std::vector<Row>)> after;
  // Records a failed run may leave changed or added: these are compared
  // field by field with their old and new values.
  std::vector<std::size_t> in_flight;
};

Row with(Row r, std::size_t field, std::string value) {
  r[field] = std::move(value);
  return r;
}

std::vector<Scenario> scenarios() {
  const auto pad = [](std::string s, std::size_t w) {
    s.resize(w, ' ');
    return s;
  };
  return {
      {"append and commit", true,
       [](Table& t) {
         ASSERT_TRUE(t.append());
         t.field_put("CODE", Usual("C00005"));
         t.field_put("NAME", Usual("Eno"));
         t.field_put("QTY", Usual(50LL));
         t.field_put("NOTES", Usual("note of Eno"));
         t.commit();
         t.unlock();
       },
       [pad](std::vector<Row> r) {
         r.push_back({" ", "C00005", pad("Eno", 20), "50", "note of Eno"});
         return r;
       },
       {4}},
      {"commit of a changed record", true,
       [](Table& t) {
         t.go_to(2);
         ASSERT_TRUE(t.rlock());
         t.field_put("CODE", Usual("C00009"));
         t.field_put("NAME", Usual("Zinc"));
         t.commit();
         t.unlock();
       },
       [pad](std::vector<Row> r) {
         r[1] = with(with(r[1], 1, "C00009"), 2, pad("Zinc", 20));
         return r;
       },
       {1}},
      {"memo write", true,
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
      {"tag creation", true, [](Table& t) { t.create_order({"QTY", "STR(QTY,8)", "", false, false, "", false}); },
       [](std::vector<Row> r) { return r; },
       {}},
      {"bulk append under the file lock", true,
       [](Table& t) {
         ASSERT_TRUE(t.flock());
         for (int i = 5; i <= 7; ++i) {
           ASSERT_TRUE(t.append());
           t.field_put("CODE", Usual("C0000" + std::to_string(i)));
           t.field_put("QTY", Usual(static_cast<long long>(i)));
         }
         t.unlock_all();
       },
       [pad](std::vector<Row> r) {
         for (int i = 5; i <= 7; ++i) r.push_back({" ", "C0000" + std::to_string(i), pad("", 20), std::to_string(i), ""});
         return r;
       },
       {4, 5, 6}},
      {"pack", false, [](Table& t) { t.pack(); },
       [](std::vector<Row> r) {
         r.erase(r.begin() + 2);
         return r;
       },
       {}},
      {"zap", false, [](Table& t) { t.zap(); }, [](std::vector<Row>) { return std::vector<Row>(); }, {}},
      {"rebuild of every tag", false, [](Table& t) { t.reindex(); }, [](std::vector<Row> r) { return r; }, {}},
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

TEST(FaultInjection, EveryFailingCallOfEveryWritePathLosesNothing) {
  // Deleted records shown, so that every tag walk visits every record.
  const bool hidden = quim::rt::settings().deleted;
  quim::rt::settings().deleted = false;
  struct Restore {
    bool v;
    ~Restore() { quim::rt::settings().deleted = v; }
  } restore{hidden};
  // Installed throughout (disarmed it only skips syncs, which the checks do
  // not need), so that only the runs below meet its faults.
  FaultLayer faults;
  quim::os::io::ScopedLayer installed(faults);
  TempDir tpl("faulttpl");
  make_fixture(tpl.path());
  const std::vector<Row> before = read_rows(tpl / "ITEMS.DBF");
  ASSERT_EQ(before.size(), 4u);

  struct Mode {
    FaultLayer::Kind kind;
    bool sticky;
    const char* name;
  };
  const Mode modes[] = {{FaultLayer::Kind::Eio, false, "EIO once"},
                        {FaultLayer::Kind::NoSpace, true, "disk full"},
                        {FaultLayer::Kind::ShortWrite, false, "short write"},
                        {FaultLayer::Kind::ShortWrite, true, "short write, disk full"}};
  for (const Scenario& sc : scenarios()) {
    const std::vector<Row> after = sc.after(before);
    for (const Mode& mode : modes) {
      long n = 1;
      for (;; ++n) {
        SCOPED_TRACE(std::string(sc.name) + ", " + mode.name + ", call " + std::to_string(n));
        TempDir dir("fault");
        for (const char* f : kFiles) fs::copy_file(tpl / f, dir / f);
        const std::string path = dir / "ITEMS.DBF";
        std::string error, error_file;
        {
          Table t;
          ASSERT_TRUE(t.open(path, TableOpen{.shared = sc.shared}));
          faults.arm(n, mode.kind, mode.sticky);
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
          EXPECT_EQ(index_state(path), "");
          break;
        }
        // A failure names a file of the table.
        if (!error.empty()) EXPECT_NE(error_file.find(dir.path()), std::string::npos) << error << " / " << error_file;

        // Every record as it was before, or (a run that got through in the
        // end) as it is after; records being changed field by field.
        const std::vector<Row> rows = read_rows(path);
        const bool as_after = rows == after;
        if (!as_after) {
          ASSERT_GE(rows.size(), before.size() < after.size() ? before.size() : std::size_t(0)) << error;
          if (rows.size() < before.size()) {
            ADD_FAILURE() << "records lost: " << rows.size() << " of " << before.size() << " (" << error << ")";
          }
          for (std::size_t r = 0; r < rows.size(); ++r) {
            const bool moving = std::find(sc.in_flight.begin(), sc.in_flight.end(), r) != sc.in_flight.end();
            const Row* old_row = r < before.size() ? &before[r] : nullptr;
            const Row* new_row = r < after.size() ? &after[r] : nullptr;
            if (moving) {
              EXPECT_TRUE(field_wise(rows[r], old_row, new_row)) << "record " << r + 1 << " (" << error << ")";
            } else if (old_row) {
              EXPECT_EQ(rows[r], *old_row) << "record " << r + 1 << " (" << error << ")";
            } else {
              ADD_FAILURE() << "unexpected record " << r + 1 << " (" << error << ")";
            }
          }
          if (error.empty()) ADD_FAILURE() << "a failed run reported success";
        }

        // The index agrees, or says it must be rebuilt and agrees after.
        const std::string state = index_state(path);
        if (state == "rebuild") {
          // As the program's re-index does it: the tags built anew.
          fs::remove(dir / "ITEMS.CDX");
          Table t;
          ASSERT_TRUE(t.open(path, TableOpen{.shared = false}));
          t.create_order({"CODE", "CODE", "", false, false, "", false});
          t.create_order({"NAME", "UPPER(NAME)", "", false, false, "", false});
          t.close();
          EXPECT_EQ(index_state(path), "");
        } else {
          EXPECT_EQ(state, "") << error;
        }

        // Nothing but the table's own files beside it.
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) names.insert(e.path().filename().string());
        EXPECT_EQ(names, (std::set<std::string>(std::begin(kFiles), std::end(kFiles)))) << error;
        if (::testing::Test::HasFailure()) return;
      }
      EXPECT_GT(n, 1) << sc.name << ": no call failed";
    }
  }
}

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

}  // namespace
