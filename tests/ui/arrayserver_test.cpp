// Adding, removing and committing rows of an array server by name, with its
// order and filter kept in step and a grid over it following after a refresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime/expr.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"

#include "ui/grid_test_support.h"

namespace {

using namespace quim;
using namespace quim::ui::testing;
using rt::Array;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::BARRAYSERVER;

Ref<BARRAYSERVER> lines() {
  return make_ref<BARRAYSERVER>(Array{Usual(Array{"K", "C", 3, 0}), Usual(Array{"N", "N", 3, 0})});
}

Array row(const char* k, long n) { return Array{Usual(k), Usual(n)}; }

// The K values of the rows in view, in order, walked by name.
std::vector<std::string> walk(BARRAYSERVER& a) {
  std::vector<std::string> out;
  a.send(Symbol("GOTOP"));
  while (!a.get(Symbol("EOF")).as_logic()) {
    out.push_back(a.send(Symbol("FIELDGET"), {Usual(Symbol("K"))}).str());
    a.send(Symbol("SKIP"), {Usual(1L)});
  }
  return out;
}

using Keys = std::vector<std::string>;

class ArrayServerTest : public GridFixture {};

TEST_F(ArrayServerTest, AppendedRowsTakeTheirPlaceInOrderAndFilterOnCommit) {
  auto a = lines();
  Array data{Usual(row("b", 2)), Usual(row("d", 4))};
  a->USE(data);
  a->CREATEORDER(Usual("Server:FieldGet('K')"));
  a->SETFILTER(Usual("_FIELD->N >= 2"));

  // Like a report building its lines: APPEND, FIELDPUT, COMMITANDUNLOCK.
  a->send(Symbol("APPEND"));
  EXPECT_EQ(a->RECNO(), 3);
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "   ");  // blank, and current although N = 0 fails the filter
  a->send(Symbol("FIELDPUT"), {Usual(Symbol("K")), Usual("c")});
  a->send(Symbol("FIELDPUT"), {Usual(Symbol("N")), Usual(3L)});
  a->send(Symbol("COMMITANDUNLOCK"));
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "c");
  EXPECT_EQ(walk(*a), (Keys{"b", "c", "d"}));
  EXPECT_EQ(a->RECCOUNT(), 3);

  // The server works on the caller's array: the new row is in it.
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data[3].as_array()[1].str(), "c");

  // A committed row the filter rejects stays current until the next move,
  // then is out of view; a skip from it goes on from its place in the order.
  a->APPEND();
  a->FIELDPUT(Usual("K"), Usual("a"));
  a->COMMIT();
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "a");
  a->SKIP(1);
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "b");
  EXPECT_EQ(walk(*a), (Keys{"b", "c", "d"}));
  a->CLEARFILTER();
  EXPECT_EQ(walk(*a), (Keys{"a", "b", "c", "d"}));
  EXPECT_EQ(a->LASTREC(), 4);
}

TEST_F(ArrayServerTest, DeleteRemovesTheCurrentRowAndASkipGoesToTheRowThatFollowed) {
  struct Case {
    const char* name;
    const char* gone;
    long skip;
    const char* lands;  // nullptr: end position
    Keys left;
  };
  const Case cases[] = {
      {"middle, forward", "b", 1, "c", {"a", "c", "d"}},
      {"middle, back", "c", -1, "b", {"a", "b", "d"}},
      {"first, forward", "a", 1, "b", {"b", "c", "d"}},
      {"last, forward", "d", 1, nullptr, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = lines();
    // Loaded out of order, shown in key order, descending numbers filtered.
    Array data{Usual(row("c", 3)), Usual(row("a", 1)), Usual(row("d", 4)), Usual(row("b", 2)),
               Usual(row("x", -1))};
    a->USE(data);
    a->CREATEORDER(Usual("Server:FieldGet('K')"));
    a->SETFILTER(Usual("_FIELD->N > 0"));
    a->GOTOP();
    while (!a->EOF_() && a->FIELDGET(Usual("K")).str() != c.gone) a->SKIP(1);
    ASSERT_FALSE(a->EOF_());
    EXPECT_EQ(a->send(Symbol("DELETE"), {Usual(true)}).as_logic(), true);
    a->SKIP(c.skip);
    if (c.lands)
      EXPECT_EQ(a->FIELDGET(Usual("K")).str(), c.lands);
    else
      EXPECT_TRUE(a->EOF_());
    EXPECT_EQ(walk(*a), c.left);
    EXPECT_EQ(a->RECCOUNT(), 3);
    // Gone from the caller's array too; the filtered row is still there.
    EXPECT_EQ(data.size(), 4u);
    a->CLEARFILTER();
    EXPECT_EQ(a->RECCOUNT(), 4);
  }
}

TEST_F(ArrayServerTest, DeletingEveryRowLeavesAnEmptyServer) {
  auto a = lines();
  a->USE(Array{Usual(row("a", 1)), Usual(row("b", 2))});
  a->GOTOP();
  while (!a->EOF_()) {
    a->DELETE_();
    a->SKIP(1);
  }
  EXPECT_EQ(a->RECCOUNT(), 0);
  EXPECT_FALSE(a->DELETE_());  // nothing current at the end position
  a->GOTOP();
  EXPECT_TRUE(a->EOF_());
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "   ");
  // Without rows given the server starts an array of its own.
  a->USE();
  a->APPEND();
  a->FIELDPUT(Usual("K"), Usual("z"));
  a->COMMIT();
  EXPECT_EQ(walk(*a), (Keys{"z"}));
}

TEST_F(ArrayServerTest, ChangedKeysReorderOnCommitOrMoveAndCodeBlocksServeAsOrderAndFilter) {
  auto a = lines();
  a->USE(Array{Usual(row("a", 1)), Usual(row("b", 2)), Usual(row("c", 3))});
  a->send(Symbol("CREATEORDER"), {rt::macro_eval("{|s| s:FIELDGET('N')}")});
  a->GOTOP();
  a->FIELDPUT(Usual("N"), Usual(9L));
  a->COMMIT();
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "a");  // still current, now last
  a->SKIP(-1);
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "c");
  a->FIELDPUT(Usual("N"), Usual(0L));  // moving off it places it
  a->SKIP(1);
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "b");
  EXPECT_EQ(walk(*a), (Keys{"c", "b", "a"}));

  // A filter given as a code block, read back and assigned by name.
  const Usual keep = rt::macro_eval("{|s| s:FIELDGET('N') > 1}");
  a->set(Symbol("FILTER"), keep);
  EXPECT_TRUE(a->FILTERUSUAL().is_block());
  EXPECT_EQ(walk(*a), (Keys{"b", "a"}));
  // A hidden row written back into view keeps its place between its neighbours.
  a->GOTOP();
  a->FIELDPUT(Usual("N"), Usual(1L));  // b no longer passes
  a->COMMIT();
  EXPECT_EQ(a->RECCOUNT(), 1);
  a->SKIP(1);
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "a");
  a->SKIP(-1);
  EXPECT_TRUE(a->BOF());
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "a");
  a->send(Symbol("CLEARFILTER"));
  EXPECT_EQ(walk(*a), (Keys{"c", "b", "a"}));
}

TEST_F(ArrayServerTest, AGridOverTheServerShowsAddedAndRemovedRowsAfterARefresh) {
  auto a = lines();
  a->USE(Array{Usual(row("a", 1)), Usual(row("c", 3))});
  a->CREATEORDER(Usual("Server:FieldGet('K')"));
  auto g = make_grid();
  g->USEWITHFS(a, {}, {}, {}, Array{Usual(Array{"K", Symbol("K"), 3}), Usual(Array{"N", Symbol("N"), 3})});
  auto shown = [&] {
    Keys out;
    for (auto& r : g->rows()) out.push_back(r.cells[0].str());
    return out;
  };
  EXPECT_EQ(shown(), (Keys{"a", "c"}));
  EXPECT_TRUE(a->send(Symbol("SUSPENDNOTIFICATION")).as_logic());
  EXPECT_TRUE(a->notification_suspended());
  a->APPEND();
  a->FIELDPUT(Usual("K"), Usual("b"));
  a->COMMITANDUNLOCK();
  a->GOTOP();
  a->DELETE_();
  a->send(Symbol("RESETNOTIFICATION"));
  EXPECT_FALSE(a->notification_suspended());
  g->send(Symbol("REFRESH"));
  EXPECT_EQ(shown(), (Keys{"b", "c"}));
  EXPECT_EQ(g->TBIEOFRECNO(), 3);
}

TEST_F(ArrayServerTest, RowsTheCallerRemovesBehindTheServerReadAsBlankUntilARefresh) {
  auto a = lines();
  Array data{Usual(row("a", 1)), Usual(row("b", 2)), Usual(row("c", 3))};
  a->USE(data);
  a->GOBOTTOM();
  data.erase(3);
  data[2] = Usual("not a row");
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "   ");
  a->FIELDPUT(Usual("K"), Usual("z"));  // nowhere to go, and no crash
  a->SKIP(-1);
  EXPECT_TRUE(a->FIELDGET(Usual("K")).is_nil());
  a->REFRESH();
  EXPECT_EQ(a->RECCOUNT(), 2);
  a->GOTOP();
  EXPECT_EQ(a->FIELDGET(Usual("K")).str(), "a");
}

}  // namespace

namespace {

// A stored expression reads the array's row through the server's record: its
// number and the end positions are the server's own.
TEST(ArrayServerRecord, ExpressionsSeeTheRowTheServerStandsOn) {
  auto a = lines();
  Array data{Usual(row("a", 1)), Usual(row("b", 2))};
  a->USE(data);
  util::TableServer& s = *a;
  rt::RecordSource* r = s.record_source();
  ASSERT_NE(r, nullptr);
  s.GOTO(2);
  EXPECT_EQ(r->recno(), 2);
  EXPECT_FALSE(r->eof());
  s.SKIP(1);
  EXPECT_TRUE(r->eof());
  EXPECT_EQ(r->recno(), a->RECNO());
  s.GOTOP();
  s.SKIP(-1);
  EXPECT_TRUE(r->bof());
}

}  // namespace
