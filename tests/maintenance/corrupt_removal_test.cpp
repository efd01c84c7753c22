// Removal of records the corruption check found: only the checked tables,
// only ticked records, and only while they are as the check saw them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "app/startup.h"
#include "data/accounting/registry.h"
#include "maintenance/corruption/corruption.h"
#include "maintenance/corruption/removal.h"
#include "maintenance/corruption/walk.h"
#include "platform/runtime/date.h"
#include "ui/grid/arrayserver.h"
#include "util/messages.h"

#include "support/company.h"

namespace quim::maintenance::corruption {
namespace {

using rt::Usual;

class CorruptRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    co_.make({"CMHDR", "CUSTOMER"});
  }
  // Cash memos 1..n, each of an unknown customer (so each is found corrupt).
  void memos(int n) {
    CheckedTable t = open("CMHDR");
    for (int i = 1; i <= n; ++i)
      test::add(**t, {{"CMNO", Usual(i)}, {"CMCASHCR", Usual("C")}, {"CMDATE", Usual(rt::Date::from_ymd(2025, 6, i % 28 + 1))},
                      {"CMSTOCKIST", Usual("C9")}});
  }
  static CheckedTable open(const char* table) {
    data::OpenAs how;
    how.order = Usual(0);
    return std::make_unique<data::OpenedTable<data::DBFSERVER>>(data::create_table(rt::Symbol(table), data::unopened()),
                                                                 how);
  }
  static CorruptRows scan() {
    CheckedTable t = open_for_check("CMHDR");
    std::string text;
    CorruptRows rows;
    CHECKCORRUPTIONINSALES(**t, MasterCodes(), text, true, rows, 1);
    return rows;
  }
  // The numbers of the records marked deleted.
  static std::vector<std::int64_t> deleted() {
    CheckedTable t = open("CMHDR");
    std::vector<std::int64_t> out;
    for (std::int64_t r = 1; r <= (*t)->LASTREC(); ++r) {
      (*t)->GOTO(r);
      if ((*t)->DELETED()) out.push_back(r);
    }
    return out;
  }

  test::Company co_;
};

TEST_F(CorruptRemoval, ANameThatIsNoTableClassIsRefusedAndNothingIsDeleted) {
  memos(3);
  std::vector<RemovalRow> rows = removal_rows(scan());
  ASSERT_EQ(rows.size(), 3u);
  for (const char* name : {"", "NOSUCHTABLE", "C_SIHDR", "../CMHDR", "CMHDR.DBF", "CMHDR;", "DBFSERVER", "TBYESNOBOX"}) {
    const RemovalResult r = remove_corrupt_records(name, rows);
    EXPECT_FALSE(r.refused.empty()) << name;
    EXPECT_EQ(r.deleted, 0) << name;
  }
  EXPECT_TRUE(deleted().empty());
  // The shell's command says so in an error box.
  ui::BARRAYSERVER list(rt::Array{rt::Array{"SELECTED", "L", 1, 0}, rt::Array{"RECORD", "N", 10, 0}});
  list.USE(rt::Array{rt::Array{Usual(true), Usual(1)}});
  util::BoxRecorder boxes;
  EXPECT_FALSE(REMOVECORRUPTION(list, Usual("NOSUCHTABLE")));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].kind, util::BoxKind::Error);
  EXPECT_TRUE(deleted().empty());
}

TEST_F(CorruptRemoval, OnlyTickedRowsAreDeletedAndTheNameMayCarryBlanks) {
  memos(12);
  ui::BARRAYSERVER list(rt::Array{rt::Array{"SELECTED", "L", 1, 0}, rt::Array{"RECORD", "N", 10, 0},
                                  rt::Array{"CMNO", "N", 6, 0}});
  list.USE(rt::Array{rt::Array{Usual(true), Usual(7), Usual(7)}, rt::Array{Usual(false), Usual(9), Usual(9)},
                     rt::Array{Usual(true), Usual(12), Usual(12)}});
  util::BoxRecorder boxes;
  EXPECT_TRUE(REMOVECORRUPTION(list, Usual(" CMHDR ")));  // as the removal window names it
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(deleted(), (std::vector<std::int64_t>{7, 12}));
  // Nothing ticked: nothing deleted, and still done.
  list.USE(rt::Array{rt::Array{Usual(false), Usual(1), Usual(1)}});
  EXPECT_TRUE(REMOVECORRUPTION(list, Usual("CMHDR")));
  EXPECT_EQ(deleted(), (std::vector<std::int64_t>{7, 12}));
  // A deleted record leaves the next check's list, and the file keeps its records until packed.
  EXPECT_EQ(scan().size(), 10u);
  EXPECT_EQ((*open("CMHDR"))->LASTREC(), 12);
}

TEST_F(CorruptRemoval, ARecordChangedSinceTheCheckIsLeftAndListed) {
  memos(3);
  const std::vector<RemovalRow> rows = removal_rows(scan());
  {
    CheckedTable t = open("CMHDR");
    (*t)->GOTO(2);
    ASSERT_TRUE((*t)->RECLOCK());
    (*t)->FIELDPUT(Usual("CMSTOCKIST"), Usual("C1"));
    ASSERT_TRUE((*t)->COMMITANDUNLOCK());
  }
  const RemovalResult r = remove_corrupt_records("CMHDR", rows);
  EXPECT_TRUE(r.refused.empty());
  EXPECT_EQ(r.deleted, 2);
  ASSERT_EQ(r.left.size(), 1u);
  EXPECT_EQ(r.left[0].record, 2);
  EXPECT_EQ(r.left[0].reason, "changed since the check");
  EXPECT_EQ(deleted(), (std::vector<std::int64_t>{1, 3}));
}

TEST_F(CorruptRemoval, ARecordAnotherStationHoldsIsLeftAndListed) {
  memos(3);
  const std::vector<RemovalRow> rows = removal_rows(scan());
  int locked[2], release[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The other station: holds record 2 until told to let go.
    int code = 0;
    try {
      CheckedTable t = open("CMHDR");
      (*t)->GOTO(2);
      code = (*t)->RLOCK() ? 0 : 3;
      char c = code == 0 ? 'L' : 'F';
      if (::write(locked[1], &c, 1) != 1) code = 4;
      if (::read(release[0], &c, 1) != 1) code = 5;
    } catch (...) {
      code = 6;
    }
    ::_exit(code);
  }
  char c = 0;
  ASSERT_EQ(::read(locked[0], &c, 1), 1);
  ASSERT_EQ(c, 'L');
  const RemovalResult r = remove_corrupt_records("CMHDR", rows);
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(r.deleted, 2);
  ASSERT_EQ(r.left.size(), 1u);
  EXPECT_EQ(r.left[0].record, 2);
  EXPECT_EQ(r.left[0].reason, "locked by another station");
  EXPECT_EQ(deleted(), (std::vector<std::int64_t>{1, 3}));
}

// The program's main window answers both commands by name; the removal
// refuses a call without its list.
TEST(CorruptionCommands, TheMainWindowCarriesTheCheckAndTheRemoval) {
  app::register_startup_classes();
  const rt::ClassInfo& shell = app::MAINWINDOW::klass();
  ASSERT_NE(shell.find_method(rt::Symbol("CHECKCORRUPTION")), nullptr);
  const rt::Method* remove = shell.find_method(rt::Symbol("REMOVECORRUPTION"));
  ASSERT_NE(remove, nullptr);
  auto w = rt::make_ref<app::MAINWINDOW>();
  const Usual args[] = {Usual("not a list"), Usual("CMHDR")};
  EXPECT_FALSE(rt::is_true((*remove)(*w, args)));
}

}  // namespace
}  // namespace quim::maintenance::corruption
