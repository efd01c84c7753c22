// Document notes, invoice remarks, the sales and stock statement, the
// history tables and the locations.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/inventory/documents/note.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/ssaledtl.h"
#include "data/inventory/stock/sthist.h"
#include "data_inventory/inventory_support.h"
#include "data_inventory/other_station.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using Values = std::vector<std::pair<const char*, Usual>>;

void add(data::DBFSERVER& t, const Values& row) {
  ASSERT_TRUE(t.APPEND());
  for (const auto& [f, v] : row) t.FIELDPUT(Usual(f), v);
  ASSERT_TRUE(t.COMMITANDUNLOCK());
}

std::string txt(data::DBFSERVER& t, const char* f) { return desc::text(t.FIELDGET(Usual(f))); }
double num(data::DBFSERVER& t, const char* f) { return desc::number(t.FIELDGET(Usual(f))); }

std::string text_of_length(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

class Notes : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"NOTE"});
    notes = data::open_table<NOTE>(data::InitArgs{.order = Usual("Nt_no")});
  }
  std::int64_t rows_of(const char* series, long number) {
    std::int64_t n = 0;
    notes->SEEK(Usual(std::string(series) + "A" + std::string(6 - std::to_string(number).size(), '0') +
                      std::to_string(number)));
    for (; !notes->EOF_() && txt(*notes, "NTSR") == series && num(*notes, "NTNO") == number; notes->SKIP())
      ++n;
    return n;
  }
  test::InventoryFolder folder;
  rt::Ref<NOTE> notes;
};

TEST_F(Notes, ANoteIsStoredInRowsOfEightyAndReadBack) {
  struct Case {
    std::size_t before, after;  // lengths of the stored and the new note
    std::int64_t rows;          // rows of the document afterwards
  } cases[] = {{0, 80, 1}, {0, 81, 2}, {400, 200, 3}, {200, 400, 5}, {400, 0, 0}, {0, 0, 0}};
  long number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " -> " + std::to_string(c.after));
    add(*notes,
        {{"NTSR", Usual("S")}, {"NTSERIES", Usual("A")}, {"NTNO", Usual(999)}, {"NTNOTE", Usual("other")}});
    if (c.before) ASSERT_TRUE(notes->UPDATENOTE("S", number, text_of_length(c.before), "A"));
    const std::string note = text_of_length(c.after);
    ASSERT_TRUE(notes->UPDATENOTE("S", number, note, "A"));
    EXPECT_EQ(rows_of("S", number), c.rows);
    const std::string back = notes->GETNOTE("S", number, "A");
    if (c.after == 0) {
      EXPECT_EQ(back, std::string(80, ' '));
    } else {
      EXPECT_EQ(back.size(), 80 * static_cast<std::size_t>(c.rows));
      EXPECT_EQ(util::rtrim(back), note);
    }
    EXPECT_EQ(util::rtrim(notes->GETNOTE("S", 999, "A")).substr(0, 5), "other");
    ++number;
  }
}

// The note is found by its key whatever order the caller left selected,
// and that order is put back.
TEST_F(Notes, TheCallersOrderDoesNotMatter) {
  ASSERT_TRUE(notes->UPDATENOTE("S", 3, text_of_length(200), "A"));
  notes->SETORDER(Usual(0));
  ASSERT_TRUE(notes->UPDATENOTE("S", 3, text_of_length(90), "A"));
  EXPECT_EQ(notes->INDEXORD(), 0);
  EXPECT_EQ(notes->GETNOTE("S", 3, "A"), text_of_length(90) + std::string(70, ' '));
  EXPECT_EQ(notes->INDEXORD(), 0);
  EXPECT_EQ(notes->LASTREC(), 3);
}

TEST_F(Notes, TrailingBlanksTakeNoRowOfTheirOwn) {
  ASSERT_TRUE(notes->UPDATENOTE("C", 4, text_of_length(80) + "     ", " "));
  notes->SEEK(Usual("C 000004"));
  ASSERT_FALSE(notes->EOF_());
  notes->SKIP();
  EXPECT_TRUE(notes->EOF_());
  EXPECT_EQ(notes->GETNOTE("C", 4, " "), text_of_length(80));
}

// A row of the note locked by another station: the note is left whole as
// it was and the answer says so.
TEST_F(Notes, ANoteInUseElsewhereIsLeftWhole) {
  ASSERT_TRUE(notes->UPDATENOTE("S", 1, text_of_length(200), "A"));
  notes->CLOSE();
  test::OtherStation other("NOTE", 2);
  ASSERT_TRUE(other.locked());
  notes = data::open_table<NOTE>(data::InitArgs{.order = Usual("Nt_no")});
  data::server_services().lock_pause = [](std::chrono::milliseconds) {};
  EXPECT_FALSE(notes->UPDATENOTE("S", 1, "short", "A"));
  data::server_services().lock_pause = nullptr;
  EXPECT_EQ(util::rtrim(notes->GETNOTE("S", 1, "A")), text_of_length(200));
  ASSERT_FALSE(folder.log().empty());
  EXPECT_NE(folder.log().back().find("2NOTE.DBF"), std::string::npos) << folder.log().back();
}

TEST(NoteMigration, SubSeriesTakeTheirSeriesLetter) {
  test::InventoryFolder folder;
  folder.make_table("2NOTE.DBF", rt::Array{col("NTSR", "C", 1), col("NTNO", "N", 6), col("NTNOTE", "C", 80)},
                    {{{"NTSR", Usual("S")}, {"NTNO", Usual(1)}}, {{"NTSR", Usual("C")}, {"NTNO", Usual(2)}}});
  folder.make_table("2CSVMSG.DBF", rt::Array{col("CSVSR", "C", 1), col("CSVSEQNO", "N", 6)},
                    {{{"CSVSR", Usual("O")}, {"CSVSEQNO", Usual(1)}}});
  folder.check({"NOTE", "CSVMSG"});
  auto n = data::open_table<NOTE>(data::InitArgs{.order = Usual(0)});
  n->GOTOP();
  EXPECT_EQ(txt(*n, "NTSERIES"), "S");
  n->SKIP();
  EXPECT_EQ(txt(*n, "NTSERIES"), "C");
  auto c = data::open_table<CSVMSG>();
  EXPECT_EQ(txt(*c, "CSVSERIES"), "O");
}

// ---- the sales and stock statement ------------------------------------------------------

TEST(SalesStatement, TheOpeningOfAMonthAddsTheMovementsFromApril) {
  test::InventoryFolder folder;
  folder.check({"SSALEDTL"});
  auto s = data::open_table<SSALEDTL>();
  ASSERT_TRUE(s->USED());
  EXPECT_EQ(s->month_value("SSLISQTY"), 0);  // no month yet
  ASSERT_TRUE(s->APPEND());
  s->SSLOPQTY(Usual(100));
  for (long m : {4L, 5L, 12L, 1L}) {
    s->NMONTH(m);
    s->month_value("SSLRCQTY", Usual(10));
    s->month_value("SSLISQTY", Usual(4));
    s->month_value("SSLIFQTY", Usual(1));
    s->month_value("SSLSRQTY", Usual(2));
  }
  ASSERT_TRUE(s->COMMITANDUNLOCK());
  struct Case {
    long month;
    double opening;
  } cases[] = {{4, 100}, {5, 107}, {6, 114}, {12, 114}, {1, 121}, {2, 128}, {3, 128}};
  for (const Case& c : cases) {
    EXPECT_EQ(s->NMONTH(c.month), (c.month < 10 ? "0" : "") + std::to_string(c.month));
    EXPECT_EQ(s->SSLOPQTY(), c.opening) << c.month;
    EXPECT_EQ(s->NMONTH(), c.month);
  }
  s->NMONTH(10);
  s->SSLOPQTY(Usual(50));  // the year's opening, whatever the month
  EXPECT_EQ(num(*s, "SSLOPQTY00"), 50);
  EXPECT_EQ(s->SSLOPQTY(), 64);
  s->NMONTH(7);
  EXPECT_EQ(s->NMONTH(), 7);
  ASSERT_TRUE(s->RECLOCK());
  s->month_value("SSLISQTY", Usual(9));
  ASSERT_TRUE(s->COMMITANDUNLOCK());
  EXPECT_EQ(num(*s, "SSLISQTY07"), 9);
  s->NMONTH(13);  // no such month: nothing is read or written
  EXPECT_EQ(s->NMONTH(), 0);
  EXPECT_EQ(s->month_value("SSLISQTY"), 0);
}

TEST(SalesStatement, TheFileNameFollowsThePrincipalAndTheMultiPrincipalSetting) {
  struct Case {
    const char* principal;
    bool several;
    const char* data;
    const char* index;
  } cases[] = {{"2", true, "2SSALEDT.DBF", "2SSALEDT.CDX"},
               {"1", true, "SSALEDT.DBF", "SSALEDT.CDX"},
               {"1", false, "SSALEDTL.DBF", "SSALEDTL.CDX"}};
  for (const Case& c : cases) {
    test::InventoryFolder folder;
    folder.sys().MULTIPCOMP = c.several;
    const std::string p = c.principal;
    data::server_services().principal = [p] { return p; };
    ASSERT_TRUE(data::check_tables({{"SSALEDTL", p == "1" ? "" : p}}, false));
    EXPECT_TRUE(folder.exists(c.data)) << c.data;
    EXPECT_TRUE(folder.exists(c.index)) << c.index;
    auto s = data::open_table<SSALEDTL>();
    EXPECT_TRUE(s->USED()) << c.data;
  }
}

TEST(SalesStatement, OldRowsCountOneUnitPerBoxInEveryMonth) {
  test::InventoryFolder folder;
  folder.make_table("SSALEDTL.DBF", rt::Array{col("SSLCUCODE", "C", 7), col("SSLPDCODE", "C", 12)},
                    {{{"SSLCUCODE", Usual("C1")}}, {{"SSLCUCODE", Usual("C2")}}});
  data::server_services().principal = [] { return std::string("1"); };
  ASSERT_TRUE(data::check_tables({{"SSALEDTL", ""}}, false));
  auto s = data::open_table<SSALEDTL>();
  for (s->GOTOP(); !s->EOF_(); s->SKIP())
    for (const char* m : {"04", "09", "12", "03"})
      EXPECT_EQ(num(*s, (std::string("SSLBOXSZ") + m).c_str()), 1);
  EXPECT_EQ(s->COUNT(), 2);
  // A rebuild for another reason leaves the box sizes as they are.
  s->GOTOP();
  ASSERT_TRUE(s->RECLOCK());
  s->FIELDPUT(Usual("SSLBOXSZ09"), Usual(12));
  ASSERT_TRUE(s->COMMITANDUNLOCK());
  s->CLOSE();
  auto m = data::open_table<SSALEDTL>(data::InitArgs{.open_mode = Usual(false)});
  EXPECT_TRUE(m->POSTCHANGE(Usual(rt::Array{col("SSLBOXSZ04", "N", 3)}), Usual()));
  s = data::open_table<SSALEDTL>();
  EXPECT_EQ(num(*s, "SSLBOXSZ09"), 12);
}

// ---- history ---------------------------------------------------------------------------------

TEST(StockHistory, TheChargedQuantityLeavesOutTheFreeFraction) {
  test::InventoryFolder folder;
  folder.check({"STHIST"});
  auto h = data::open_table<STHIST>();
  struct Case {
    double in, free, charged;
  } cases[] = {{10, 2.5, 9.5}, {10, 3, 10}, {0, 2.5, 0}};
  for (const Case& c : cases) {
    add(*h, {{"STQTYIN", Usual(c.in)}, {"STFREEQTY", Usual(c.free)}});
    EXPECT_DOUBLE_EQ(h->STCHARGEDQTY(), c.charged) << c.in << " " << c.free;
  }
}

// The year-end closing copies the stock lines in without an index; the
// check run makes it.
TEST(StockHistory, ACopiedFileGetsItsIndexFromTheCheckRun) {
  test::InventoryFolder folder;
  folder.check({"STOCK"});
  std::filesystem::copy_file(folder.path("2STOCK.DBF"), folder.path("2STHIST.DBF"));
  folder.check({"STHIST"});
  EXPECT_TRUE(folder.exists("2STHIST.CDX"));
  auto h = data::open_table<STHIST>(data::InitArgs{.order = Usual("StL_Pb")});
  EXPECT_TRUE(h->USED());
  EXPECT_EQ(h->INDEXORD(), 2);
}

// ---- locations -------------------------------------------------------------------------------

TEST(Locations, AnUnknownCodeReadsBlankAndNamesOrderWithoutCase) {
  test::InventoryFolder folder;
  ASSERT_TRUE(data::check_tables({{"LOCATION", ""}}, false));
  auto l = data::open_table<LOCATION>(data::InitArgs{.order = Usual("LC_CD")});
  add(*l, {{"LOCCODE", Usual("01")}, {"LOCNAME", Usual("Current Billing")}});
  add(*l, {{"LOCCODE", Usual("02")}, {"LOCNAME", Usual("CURRENT billing")}});
  EXPECT_FALSE(l->SEEK(Usual("09")));
  EXPECT_EQ(txt(*l, "LOCNAME"), std::string(50, ' '));
  l->SETORDER(Usual("LC_NM"));
  ASSERT_TRUE(l->SEEK(Usual("CURRENT BILLING")));
  EXPECT_EQ(l->RECNO(), 1);
  l->SKIP();
  EXPECT_EQ(l->RECNO(), 2);  // equal keys keep record order
}

}  // namespace
