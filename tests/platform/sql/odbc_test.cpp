// The ODBC layer against a real driver: the SQLite ODBC driver that
// scripts/setup installs, on a database file in a temporary folder.
#include "platform/sql/odbc.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

using namespace quim;
using sql::Param;

TEST(OdbcText, ConnectionValuesAreQuotedSoNoValueCanAddAnAttribute) {
  struct Case {
    const char* value;
    const char* quoted;
  } cases[] = {
      {"SERVER1", "SERVER1"},
      {"", ""},
      {" padded ", "{ padded }"},
      {"a=b", "{a=b}"},
      {"a;UID=sa", "{a;UID=sa}"},
      {"pa}ss", "{pa}}ss}"},
      {"}}", "{}}}}}"},
      {"{x", "{{x}"},
  };
  for (const Case& c : cases) EXPECT_EQ(sql::odbc_value(c.value), c.quoted) << c.value;

  sql::ConnectOptions o;
  o.driver = "FreeTDS";
  o.server = "ho-server\\SQL";
  o.database = "Vendra";
  EXPECT_EQ(sql::connection_string(o), "DRIVER=FreeTDS;SERVER=ho-server\\SQL;DATABASE=Vendra;Trusted_Connection=yes;");
  o.user = "sa";
  o.password = "x;PWD=y}";
  EXPECT_EQ(sql::connection_string(o),
            "DRIVER=FreeTDS;SERVER=ho-server\\SQL;DATABASE=Vendra;UID=sa;PWD={x;PWD=y}}};");
}

class Odbc : public ::testing::Test {
 protected:
  sql::ConnectOptions options() const {
    sql::ConnectOptions o;
    o.driver = "SQLite3";
    o.database = dir_ / "sales.db";
    o.user = "sa";
    o.password = "Pa55word";
    return o;
  }
  test::TempDir dir_{"quim_odbc"};
};

TEST_F(Odbc, ValuesAreBoundAsParametersAndNullsReadAsEmpty) {
  sql::Connection db = sql::Connection::open(options());
  ASSERT_TRUE(db.is_open());
  db.execute("CREATE TABLE bill (no TEXT, party TEXT, billdate DATE, amount REAL)");
  const std::string hostile = "x'); DROP TABLE bill; --";
  const std::vector<std::vector<Param>> rows = {
      {std::string("S1"), std::string("O'Brien & Co"), rt::Date::from_ymd(2013, 3, 1), 120.5},
      {std::string("S2"), hostile, rt::Date::from_ymd(2013, 3, 31), 7LL},
      {std::string("S3"), std::monostate{}, rt::Date::from_ymd(2013, 4, 1), 1.0},
      {std::string("S4"), std::string("Before"), rt::Date::from_ymd(2013, 2, 28), 1.0},
  };
  for (const auto& r : rows)
    EXPECT_EQ(db.execute("INSERT INTO bill VALUES (?, ?, ?, ?)", r), 1);

  sql::RecordSet rs = db.query("SELECT no, party, billdate, amount FROM bill WHERE billdate >= ? AND billdate < ? "
                               "ORDER BY no",
                               {rt::Date::from_ymd(2013, 3, 1), rt::Date::from_ymd(2013, 4, 1)});
  ASSERT_EQ(rs.columns(), 4);
  EXPECT_EQ(rs.find("BILLDATE"), 2);
  EXPECT_EQ(rs.find("nothing"), -1);
  ASSERT_TRUE(rs.next());
  EXPECT_EQ(rs.text_or_empty(0), "S1");
  EXPECT_EQ(rs.text_or_empty(1), "O'Brien & Co");
  EXPECT_EQ(rs.date(2), rt::Date::from_ymd(2013, 3, 1));
  EXPECT_DOUBLE_EQ(rs.number(3), 120.5);
  ASSERT_TRUE(rs.next());
  EXPECT_EQ(rs.text_or_empty(1), hostile);  // kept as data, the table is still there
  EXPECT_FALSE(rs.next());

  sql::RecordSet nulls = db.query("SELECT party, amount FROM bill WHERE no = ?", {std::string("S3")});
  ASSERT_TRUE(nulls.next());
  EXPECT_FALSE(nulls.text(0).has_value());
  EXPECT_EQ(nulls.text_or_empty(0), "");
  EXPECT_EQ(nulls.date(0), rt::Date());
}

TEST_F(Odbc, FailuresSayWhatFailedAndNeverShowThePassword) {
  sql::ConnectOptions o = options();
  o.driver = "No Such Driver";
  try {
    sql::Connection::open(o);
    FAIL() << "connected without a driver";
  } catch (const sql::Error& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("Cannot connect"), std::string::npos) << m;
    EXPECT_EQ(m.find("Pa55word"), std::string::npos) << m;
  }

  sql::Connection db = sql::Connection::open(options());
  try {
    db.query("SELECT * FROM no_such_table WHERE x = ?", {std::string("Pa55word")});
    FAIL() << "a query on a missing table ran";
  } catch (const sql::Error& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("query"), std::string::npos) << m;
    EXPECT_NE(m.find("no_such_table"), std::string::npos) << m;
  }
  db.close();
  EXPECT_FALSE(db.is_open());
  EXPECT_THROW(db.query("SELECT 1"), sql::Error);
}

}  // namespace
