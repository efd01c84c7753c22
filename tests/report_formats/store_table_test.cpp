#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/opened_table.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"
#include "util/formats.h"
#include "util/messages.h"

#include "support/company.h"

namespace quim {
namespace {

using report::formats::FORMAT;
using rt::Array;
using rt::Usual;

// A company folder with an empty print-format table.
class FormatTable : public ::testing::Test {
 protected:
  FormatTable() {
    report::formats::register_format_store();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT"});
  }
  ~FormatTable() override { data::server_services().lock_pause = nullptr; }

  test::Company co_;
};

// A format array of one block.
Array block_of(const char* name, std::initializer_list<std::pair<long, std::string>> lines) {
  Array l;
  for (const auto& [n, t] : lines) l.add(Usual(Array{Usual(n), Usual(t)}));
  return Array{Usual(Array{Usual(name), Usual(l)})};
}

struct Row {
  long id;
  std::string block;
  long line;
  long piece;
  std::string text;
};

// Every row of the table in record order (texts trimmed of the field's fill).
std::vector<Row> rows_of_table() {
  data::OpenedTable<FORMAT> t({.order = Usual(0)});
  std::vector<Row> rows;
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
    std::string text = t->FIELDGET(Usual("FMTLINE")).str();
    text.erase(text.find_last_not_of(' ') + 1);
    std::string block = t->FIELDGET(Usual("FMTBLOCK")).str();
    block.erase(block.find_last_not_of(' ') + 1);
    rows.push_back({static_cast<long>(t->FIELDGET(Usual("FMTID")).as_long()), block,
                    static_cast<long>(t->FIELDGET(Usual("FMTLINENO")).as_long()),
                    static_cast<long>(t->FIELDGET(Usual("FMTLINEINO")).as_long()), text});
  }
  return rows;
}

long new_format(const char* type, const char* description, long stationery = 0, const char* file = "") {
  data::OpenedTable<FORMAT> t;
  return t->APPENDRECORD(type, description, file, stationery);
}

TEST_F(FormatTable, IsCreatedWithItsFieldsAndFiveTags) {
  EXPECT_TRUE(co_.exists("FORMAT.DBF"));
  data::OpenedTable<FORMAT> t;
  ASSERT_TRUE(t);
  EXPECT_TRUE(co_.exists(t->INDEXFILENAME()));
  const Array st = t->DBSTRUCT();
  const std::vector<std::tuple<std::string, std::string, long, long>> want = {
      {"FMTSR", "C", 2, 0},     {"FMTID", "N", 3, 0},   {"FMTBLOCK", "C", 40, 0}, {"FMTLINENO", "N", 3, 0},
      {"FMTLINEINO", "N", 3, 0}, {"FMTLINE", "C", 255, 0}, {"FMTACTIVE", "L", 1, 0}};
  ASSERT_EQ(st.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Array f = st[i + 1].as_array();
    EXPECT_EQ(f[1].str(), std::get<0>(want[i]));
    EXPECT_EQ(f[2].str(), std::get<1>(want[i]));
    EXPECT_EQ(f[3].as_long(), std::get<2>(want[i]));
    EXPECT_EQ(f[4].as_long(), std::get<3>(want[i]));
  }
  std::vector<std::string> tags;
  for (const auto& [tag, key] : t->order_list()) tags.push_back(tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"FMT_ID", "FMT_CD", "FMT_MST", "FMT_DTL", "FMT_NM"}));
  // The class is found by name, as the loader opens it.
  EXPECT_TRUE(util::open_table_class(rt::Symbol("FORMAT")));
}

TEST(FormatTableMissing, IsMadeWhenFirstOpened) {
  test::Company co;
  report::formats::register_format_store();
  // No number is taken from a table that is not there, and nothing is made.
  EXPECT_EQ(report::formats::GEN_FMTID(), 1);
  EXPECT_FALSE(co.exists("FORMAT.DBF"));
  data::OpenedTable<FORMAT> t({.order = Usual("FMT_MST")});
  ASSERT_TRUE(t);
  EXPECT_TRUE(co.exists("FORMAT.DBF"));
  EXPECT_TRUE(co.exists(t->INDEXFILENAME()));
  EXPECT_EQ(t->order_list().size(), 5u);
  EXPECT_EQ(t->APPENDRECORD("SI", "First", "", 0), 1);
}

TEST_F(FormatTable, AppendRecordNumbersFromOneAndWritesTheMasterRow) {
  EXPECT_EQ(report::formats::GEN_FMTID(), 1);
  EXPECT_EQ(new_format("SI", "Invoice", 1, "INV.PRN"), 1);
  EXPECT_EQ(new_format("PK", "Packing", 0), 2);
  data::OpenedTable<FORMAT> t({.order = Usual("FMT_MST")});
  ASSERT_TRUE(t->SEEK(Usual("001")));
  EXPECT_EQ(t->FIELDGET(Usual("FMTLINENO")).as_long(), -1);
  EXPECT_TRUE(t->FIELDGET(Usual("FMTACTIVE")).as_logic());
  EXPECT_EQ(t->FIELDGET(Usual("FMTSR")).str(), "SI");
  EXPECT_EQ(t->FMTDESC().substr(0, 7), "Invoice");
  EXPECT_EQ(t->FMTTYPEDESC(), "Pre-Printed");
  ASSERT_TRUE(t->SEEK(Usual("002")));
  EXPECT_EQ(t->FMTTYPEDESC(), "Plain");
  // Stored text reaches the same operations by name.
  EXPECT_EQ(t->send(rt::Symbol("FMTTYPEDESC")).str(), "Plain");
  EXPECT_EQ(t->send(rt::Symbol("APPENDRECORD"), {Usual("RC"), Usual("Receipt"), Usual(""), Usual(1L)}).as_long(), 3);
  EXPECT_TRUE(t->send(rt::Symbol("ISFORMATEXIST"), {Usual(3L)}).is_logic());
  EXPECT_EQ(t->send(rt::Symbol("GETFMTBLOCKS"), {Usual("RC")}).as_array().size(), 2u);
}

TEST_F(FormatTable, AppendRecordKeepsTheCallersFilterAndOrderAndStandsOnTheNewRow) {
  new_format("SI", "One");
  data::OpenedTable<FORMAT> t({.order = Usual("FMT_NM")});
  t->SETFILTER(Usual("FMTSR='SI'"), Usual("FMTSR='SI'"));
  const int order = t->INDEXORD();
  const long id = t->APPENDRECORD("PK", "Two", "", 0);
  EXPECT_EQ(id, 2);
  EXPECT_EQ(t->INDEXORD(), order);
  EXPECT_EQ(t->FILTER(), "FMTSR='SI'");
  EXPECT_EQ(t->FIELDGET(Usual("FMTID")).as_long(), 2);
}

TEST_F(FormatTable, FileNameShowsItsFirstFortyCharacters) {
  const std::string sixty(60, 'f');
  new_format("SI", "Long name", 0, sixty.c_str());
  data::OpenedTable<FORMAT> t({.order = Usual("FMT_MST")});
  ASSERT_TRUE(t->SEEK(Usual("001")));
  EXPECT_EQ(t->FMTFILE(), std::string(40, 'f'));
}

TEST_F(FormatTable, NextNumberFollowsTheHighestMasterAndStopsAtNineHundredNinetyNine) {
  for (int i = 0; i < 3; ++i) new_format("SI", "F");
  // Number 3 becomes 7, with lines that are later deleted.
  {
    data::OpenedTable<FORMAT> t({.order = Usual("FMT_MST")});
    ASSERT_TRUE(t->SEEK(Usual("003")));
    t->FIELDPUT(Usual("FMTID"), Usual(7L));
    t->COMMITANDUNLOCK();
  }
  ASSERT_TRUE(report::formats::UPDATEFORMAT("SI", 7, block_of("Lines", {{1, "{||ROut()}\r\n"}})));
  ASSERT_TRUE(report::formats::UPDATEFORMAT("SI", 7, Array()));
  EXPECT_EQ(report::formats::GEN_FMTID(), 8);

  {
    data::OpenedTable<FORMAT> t({.order = Usual("FMT_MST")});
    ASSERT_TRUE(t->SEEK(Usual("007")));
    t->FIELDPUT(Usual("FMTID"), Usual(999L));
    t->COMMITANDUNLOCK();
  }
  EXPECT_EQ(report::formats::GEN_FMTID(), 0);
  const std::size_t before = rows_of_table().size();
  EXPECT_EQ(new_format("SI", "One too many"), 0);
  EXPECT_EQ(rows_of_table().size(), before);
  ASSERT_FALSE(co_.boxes().empty());
  EXPECT_NE(co_.boxes().back().text.find("No format number is left"), std::string::npos);
}

TEST_F(FormatTable, NoNumberIsTakenWhileAnotherStationHoldsTheFile) {
  data::OpenedTable<FORMAT> other;
  ASSERT_TRUE(other->FLOCK());
  EXPECT_EQ(new_format("SI", "Waiting"), 0);
  other->UNLOCK();
  EXPECT_TRUE(rows_of_table().empty());
  ASSERT_FALSE(co_.boxes().empty());
  EXPECT_NE(co_.boxes().back().text.find("in use at another station"), std::string::npos);
}

TEST_F(FormatTable, FormatExistsOnlyWithDetailRowsAndTheCallerKeepsItsPlace) {
  new_format("SI", "A");
  new_format("SI", "B");
  data::OpenedTable<FORMAT> t({.order = Usual("FMT_NM")});
  t->GOBOTTOM();
  const std::int64_t at = t->RECNO();
  const int order = t->INDEXORD();
  EXPECT_FALSE(t->ISFORMATEXIST(1));
  ASSERT_TRUE(report::formats::UPDATEFORMAT("SI", 1, block_of("Lines", {{1, "{||ROut()}\r\n"}})));
  EXPECT_TRUE(t->ISFORMATEXIST(1));
  EXPECT_FALSE(t->ISFORMATEXIST(2));
  EXPECT_EQ(t->RECNO(), at);
  EXPECT_EQ(t->INDEXORD(), order);
  // A filter that hides every detail row neither hides the lines nor is lost.
  t->SETFILTER(Usual("FMTLINENO=-1"), Usual("FMTLINENO=-1"));
  EXPECT_TRUE(t->ISFORMATEXIST(1));
  EXPECT_EQ(t->FILTER(), "FMTLINENO=-1");
}

TEST_F(FormatTable, LongLinesAreCutIntoPiecesAndReadBackWhole) {
  new_format("SI", "Long");
  std::string text = "{||ROut(\"";
  while (text.size() < 517) text += 'x';
  text += "\")}\r\n";
  ASSERT_EQ(text.size(), 522u);
  const std::string three_hundred = "{||ROut(\"" + std::string(286, 'y') + "\")}\r\n";
  ASSERT_EQ(three_hundred.size(), 300u);
  ASSERT_TRUE(report::formats::UPDATEFORMAT(
      "SI", 1, Array{block_of("Lines", {{1, text}})[1], block_of("Topline", {{1, three_hundred}})[1]}));
  std::vector<Row> rows = rows_of_table();
  ASSERT_EQ(rows.size(), 6u);  // the master row, three pieces, two pieces
  EXPECT_EQ(rows[1].piece, 1);
  EXPECT_EQ(rows[1].text.size(), 255u);
  EXPECT_EQ(rows[2].piece, 2);
  EXPECT_EQ(rows[3].piece, 3);
  EXPECT_EQ(rows[3].text, text.substr(510));
  EXPECT_EQ(rows[4].block, "Topline");
  EXPECT_EQ(rows[5].piece, 2);
  EXPECT_EQ(rows[5].text.size(), 45u);

  const Array read = util::LOADONEFORMAT(Usual("SI"), 1, nullptr, false);
  ASSERT_EQ(read.size(), 2u);
  const std::string back = read[1].as_array()[2].as_array()[1].str();
  EXPECT_EQ(back.substr(0, 522), text);
  EXPECT_EQ(back.find_first_not_of(' ', 522), std::string::npos);
}

TEST_F(FormatTable, StoredLinesAreNumberedByPositionAndBlankLinesLeaveAGap) {
  new_format("SI", "Order");
  ASSERT_TRUE(report::formats::UPDATEFORMAT(
      "SI", 1,
      block_of("Lines", {{5, "{||ROut(5)}\r\n"}, {2, "{||ROut(2)}\r\n"}, {3, " \t\r\n"}, {2, "{||ROut(22)}\r\n"}})));
  std::vector<Row> rows = rows_of_table();
  ASSERT_EQ(rows.size(), 4u);
  // 2 and its twin keep their order; the blank third has no row.
  EXPECT_EQ(rows[1].line, 1);
  EXPECT_EQ(rows[1].text, "{||ROut(2)}\r\n");
  EXPECT_EQ(rows[2].line, 2);
  EXPECT_EQ(rows[2].text, "{||ROut(22)}\r\n");
  EXPECT_EQ(rows[3].line, 4);
  EXPECT_EQ(rows[3].text, "{||ROut(5)}\r\n");
}

TEST_F(FormatTable, RestoringReusesRowsBeforeAddingOrDeleting) {
  new_format("SI", "Reuse");
  auto lines = [](long n) {
    Array l;
    for (long i = 1; i <= n; ++i) l.add(Usual(Array{Usual(i), Usual("{||ROut(" + std::to_string(i) + ")}\r\n")}));
    return Array{Usual(Array{Usual("Lines"), Usual(l)})};
  };
  struct Case {
    long before, after;
    std::size_t records, deleted;
  };
  for (const Case c : {Case{10, 6, 11, 4}, Case{10, 14, 15, 0}, Case{10, 10, 11, 0}}) {
    ASSERT_TRUE(report::formats::UPDATEFORMAT("SI", 1, lines(c.before)));
    {
      data::OpenedTable<FORMAT> t({.access = data::Access::Exclusive});
      t->PACK();
    }
    ASSERT_TRUE(report::formats::UPDATEFORMAT("SI", 1, lines(c.after)));
    std::size_t records = 0;
    {
      data::OpenedTable<FORMAT> t;
      records = static_cast<std::size_t>(t->LASTREC());
    }
    // Deleted rows are hidden from the walk.
    const std::size_t deleted = records - rows_of_table().size();
    EXPECT_EQ(records, c.records) << c.before << " -> " << c.after;
    EXPECT_EQ(deleted, c.deleted) << c.before << " -> " << c.after;
    const Array read = util::LOADONEFORMAT(Usual("SI"), 1, nullptr, false);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[1].as_array()[2].as_array().size(), static_cast<std::size_t>(c.after));
  }
}

TEST_F(FormatTable, OverwriteIsAskedOnlyWhenWantedAndNoKeepsTheFormat) {
  new_format("SI", "Asked");
  ASSERT_TRUE(report::formats::UPDATEFORMAT("SI", 1, block_of("Lines", {{1, "{||ROut(1)}\r\n"}})));
  {
    util::BoxRecorder no({false});
    EXPECT_FALSE(report::formats::UPDATEFORMAT("SI", 1, block_of("Lines", {{1, "{||ROut(2)}\r\n"}}), true));
    ASSERT_EQ(no.boxes().size(), 1u);
    EXPECT_EQ(no.boxes()[0].caption, "Format");
    EXPECT_EQ(no.boxes()[0].text, "Format allready exist\r\nDo you want to overwrite it");
  }
  EXPECT_EQ(rows_of_table()[1].text, "{||ROut(1)}\r\n");
  {
    util::BoxRecorder none;
    EXPECT_TRUE(report::formats::UPDATEFORMAT("SI", 1, block_of("Lines", {{1, "{||ROut(3)}\r\n"}})));
    EXPECT_TRUE(none.boxes().empty());
  }
  {
    util::BoxRecorder yes({true});
    EXPECT_TRUE(report::formats::UPDATEFORMAT("SI", 1, block_of("Lines", {{1, "{||ROut(4)}\r\n"}}), true));
  }
  EXPECT_EQ(rows_of_table()[1].text, "{||ROut(4)}\r\n");
}

TEST_F(FormatTable, StoreIsRefusedWhileAnotherStationHoldsTheFormat) {
  new_format("SI", "Held");
  ASSERT_TRUE(report::formats::UPDATEFORMAT("SI", 1, block_of("Lines", {{1, "{||ROut(1)}\r\n"}, {2, "{||ROut(2)}\r\n"}})));
  const std::vector<Row> before = rows_of_table();
  // The master row, then one of the detail rows, held elsewhere.
  for (std::int64_t held : {1, 3}) {
    data::OpenedTable<FORMAT> other;
    ASSERT_TRUE(other->RLOCK(held));
    EXPECT_FALSE(report::formats::UPDATEFORMAT("SI", 1, block_of("Lines", {{1, "{||ROut(9)}\r\n"}})));
    other->UNLOCK();
    const std::vector<Row> after = rows_of_table();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].text, before[i].text) << "row " << i + 1;
    ASSERT_FALSE(co_.boxes().empty());
    EXPECT_NE(co_.boxes().back().text.find("another station"), std::string::npos);
  }
}

TEST_F(FormatTable, ANumberOutsideTheThreeDigitsIsNotStored) {
  for (long id : {0L, -1L, 1000L}) {
    EXPECT_FALSE(report::formats::UPDATEFORMAT("SI", id, block_of("Lines", {{1, "{||ROut()}\r\n"}}))) << id;
    ASSERT_FALSE(co_.boxes().empty());
    EXPECT_NE(co_.boxes().back().text.find("from 1 to 999"), std::string::npos);
  }
  EXPECT_TRUE(rows_of_table().empty());
}

TEST_F(FormatTable, TheLoadersWriterStoresThroughTheStore) {
  new_format("PK", "Through the loader");
  auto old = util::set_update_format([](const Usual& type, long id, const Array& blocks, bool ask) {
    return report::formats::UPDATEFORMAT(type.str(), id, blocks, ask);
  });
  const Array sections{Usual(Array{Usual("Lines"), Usual(), Usual(2L)})};
  const Array statements{Usual("{||ROut(1)}"), Usual("{||ROut(2)}")};
  EXPECT_TRUE(util::UPDATEFMTFILE(Usual("PK"), 1, sections, statements, false));
  util::set_update_format(std::move(old));
  const Array read = util::LOADONEFORMAT(Usual("PK"), 1, nullptr, false);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[1].as_array()[2].as_array().size(), 2u);
}

}  // namespace
}  // namespace quim
