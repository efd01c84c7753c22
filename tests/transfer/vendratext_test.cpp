// The second collector's text exports from the Vendra database, against a
// real ODBC source (the SQLite ODBC driver on a file the test writes),
// packed by the archive library and read back from the archive byte for
// byte.
#include "transfer/vendra/vendratext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/archive/zip.h"
#include "platform/runtime/settings.h"
#include "support/temp_dir.h"
#include "transfer_support.h"
#include "util/scramble.h"
#include "vendra_text_support.h"

namespace {

using namespace quim;
using namespace quim::transfer;
using test::ymd;
namespace fs = std::filesystem;

const TextPeriod kApril{ymd(2008, 4, 1), ymd(2008, 4, 30)};

// One line of a text file: its text in clear (line end dropped) and how its
// line end was written.
struct Line {
  std::string text;
  bool plain_end = false;  // CR LF; otherwise the scrambled 141 138
  bool operator==(const Line&) const = default;
};
void PrintTo(const Line& l, std::ostream* os) { *os << (l.plain_end ? "plain " : "scrambled ") << l.text; }

// Splits a file at either line end and unscrambles each line; a last piece
// without a line end ("COMPLETED") comes back with plain_end false.
std::vector<Line> lines_of(const std::string& bytes) {
  std::vector<Line> out;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = start;
    while (end + 1 < bytes.size() && !(bytes[end] == '\r' && bytes[end + 1] == '\n') &&
           !(bytes[end] == '\x8d' && bytes[end + 1] == '\x8a'))
      ++end;
    if (end + 1 >= bytes.size()) {
      out.push_back({util::ENCRYPT(bytes.substr(start)), false});
      break;
    }
    out.push_back({util::ENCRYPT(bytes.substr(start, end - start)), bytes[end] == '\r'});
    start = end + 2;
  }
  return out;
}

std::string member(const std::string& zip, const std::string& name) {
  std::string bytes;
  const archive::Result r = archive::read(zip, name, bytes);
  EXPECT_TRUE(r.ok) << r.error;
  return bytes;
}

std::vector<std::string> names_in(const std::string& zip) {
  std::vector<archive::Entry> entries;
  EXPECT_TRUE(archive::list(zip, entries).ok);
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  return names;
}

std::vector<std::string> files_under(const std::string& dir) {
  std::vector<std::string> v;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    v.push_back(fs::relative(e.path(), dir).string());
  std::sort(v.begin(), v.end());
  return v;
}

class VendraText : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(out());
    old_statement_ = vendra_services().stock_statement;
    vendra_services().stock_statement = [] { return test::stock_statement_query(); };
  }
  void TearDown() override { vendra_services().stock_statement = old_statement_; }
  std::string db() const { return dir_ / "vendra.db"; }
  std::string out() const { return dir_.path() + "/out"; }
  VendraTextRequest request(TextPeriod period = kApril) const {
    VendraTextRequest r;
    r.driver = "SQLite3";
    r.settings.database = db();
    r.settings.user = "sa";
    r.settings.password = "Secr3t!pw";
    r.settings.folder = " " + out() + " ";
    r.stockist_code = "12K,A          ";
    r.period = period;
    r.batch_width = 10;
    return r;
  }
  test::TempDir dir_{"vendratext"};
  std::function<std::string()> old_statement_;
  test::RealArchives archives_;
};

// The period's statement rows: values cut to their widths, commas blanked,
// decimals as the values carry them; every H and T1 line ends in a plain
// CR LF, the closing lines in the scrambled one.
TEST_F(VendraText, PlainFileHoldsOneRecordPerStatementRowAndIsPackedThenErased) {
  test::make_vendra_text_db(db());
  const TextExportResult r = export_vendra_plain(request());
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.text_file, out() + "/S0130048.TXT");
  EXPECT_EQ(r.archive, out() + "/S0130048.zip");
  EXPECT_EQ(files_under(out()), std::vector<std::string>{"S0130048.zip"});
  EXPECT_EQ(names_in(r.archive), std::vector<std::string>{"S0130048.TXT"});
  EXPECT_EQ(r.products, 2);

  const std::vector<Line> expected = {
      {"H1|1.0|12K A          |010408|300408", true},
      {"T1|    1|Glaxo  Ind|Glaxo  India Limited          |P1        |Amoxicillin  250mg Capsules in Blister "
       "S|"
       "10 Caps   |                |12.5        |11.25       |16          |30       |9        |2        |"
       "1       |0       |0       |0           |0       |10     |0      |0      |0      |28     ",
       true},
      // Nothing in stock and nothing sold: still reported.
      {"T1|    2|Pfizer    |Pfizer                        |P2        |Benadryl                               "
       " |"
       "100 ml    |                |40          |35          |45.5        |0        |0        |0        |"
       "0       |0       |0       |0           |0       |0      |0      |0      |0      |0      ",
       true},
      {"F1|COMPLETED", false},
      {"H2|1.0|12K A          |010408|300408", true},
      {"F2|COMPLETED", false},
      {"H3|1.0|12K A          |010408|300408", true},
      {"F3|COMPLETED", false},
      {"FF|QEV03", false},
  };
  const std::string bytes = member(r.archive, "S0130048.TXT");
  EXPECT_EQ(lines_of(bytes), expected);
  // The scrambled line end is there, not a plain one left at the end.
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\x8d\x8a");
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 200u);  // "H" scrambled
}

TEST_F(VendraText, PlainFileOfAPeriodWithoutRowsHoldsItsSectionsOnly) {
  test::make_vendra_text_db(db());
  rt::SettingGuard<bool> century(&rt::RunSettings::century, true);
  const TextExportResult r = export_vendra_plain(request({ymd(2008, 3, 15), ymd(2008, 4, 14)}));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.archive, out() + "/S1514038.zip");
  const std::vector<Line> l = lines_of(member(r.archive, "S1514038.TXT"));
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0], (Line{"H1|1.0|12K A          |15032008|14042008", true}));
  EXPECT_EQ(l[1], (Line{"F1|COMPLETED", false}));
}

// Every customer and product whatever the period; the period's sales lines
// in date order (the whole last day in it), then its purchase lines.
TEST_F(VendraText, RuralFilesListEveryMasterAndThePeriodsLinesAndArePackedUnderTheirFolder) {
  test::make_vendra_text_db(db());
  std::vector<std::string> statuses;
  VendraTextRequest q = request();
  q.status = [&statuses](const std::string& s) { statuses.push_back(s); };
  const RuralExportResult r = export_vendra_rural(q);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.archive, out() + "/R0130048.zip");
  EXPECT_EQ(files_under(out()), std::vector<std::string>{"R0130048.zip"});
  EXPECT_EQ(names_in(r.archive), (std::vector<std::string>{"R0130048/C0104081.TXT", "R0130048/P0104081.TXT",
                                                           "R0130048/T0104081.TXT"}));

  const std::string from_to = "|01042008  |30042008  ";
  const std::vector<Line> c = lines_of(member(r.archive, "R0130048/C0104081.TXT"));
  const std::vector<Line> c_expected = {
      {"ACode          |Cust_Code|Cust_Name                     |Cust_Add                      |"
       "Cust_Add1                     |Cust_Add2                     |City           |State               |"
       "Pin    |Tel                 |Mobile                                            |Cust_Type |"
       "From_Date |To_Date   ",
       true},
      {"12K,A          |C01      |Shree Medicals  Camp          |12  Station Road              |"
       "                              |                              |Pune, East     |Camp Area           |"
       "411001 |2345                |98220                                             |R         " +
           from_to,
       true},
      {"12K,A          |         |Lane                          |                              |"
       "                              |                              |               |                    |"
       "0      |                    |                                                  |R         " +
           from_to,
       true},
      {"COMPLETED", false},
  };
  EXPECT_EQ(c, c_expected);

  const std::vector<Line> p = lines_of(member(r.archive, "R0130048/P0104081.TXT"));
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1],
            (Line{"12K,A          |GSK      |Glaxo  India                  |P1          |                |"
                  "Amoxicillin |10 Caps   " +
                      from_to,
                  true}));
  EXPECT_EQ(p[2].text.substr(0, 59), "12K,A          |         |                              |P2");

  const std::vector<Line> t = lines_of(member(r.archive, "R0130048/T0104081.TXT"));
  const std::vector<Line> t_expected = {
      {"ACode          |Cust_Code|Item_Code   |Item_Name   |Pack_Size |Trans_Date|Inv_Num             |"
       "Batch_Num |Exp_Date|Units          |Free_Units|Discounts |Price     |Sale_Tax  |Tran_Type |"
       "From_Date |To_Date   ",
       true},
      {"12K,A          |Lane     |P1          |Amoxicillin |10 Caps   |01/04/08  |7                   |"
       "B1 X      |0309    |1              |0         |0         |12.5      |0.63      |S         " +
           from_to,
       true},
      {"12K,A          |Shree Med|P2          |Benadryl    |100 ml    |20/04/08  |43                  |"
       "          |        |3              |0         |0         |40        |1.2       |S         " +
           from_to,
       true},
      // The customer's name, commas kept, not its alias; the last day late
      // in the evening still in the period.
      {"12K,A          |Shree Med|P1          |Amoxicillin |10 Caps   |30/04/08  |42                  |"
       "B1 X      |0309    |10             |2         |5         |12.5      |6.25      |S         " +
           from_to,
       true},
      {"12K,A          |Alpha Pha|P2          |Benadryl    |100 ml    |10/04/08  |5                   |"
       "          |        |20             |0         |0         |1.5       |0.75      |P         " +
           from_to,
       true},
      {"COMPLETED", false},
  };
  EXPECT_EQ(t, t_expected);
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Generate Data For Customer C01"), statuses.end());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Generate Data For Sales 42"), statuses.end());
  EXPECT_NE(std::find(statuses.begin(), statuses.end(), "Generate Data For Purchase 5"), statuses.end());
}

TEST_F(VendraText, RuralFilesOfAnEmptyDatabaseHoldTheirHeadersAndTheTransactionsEnd) {
  test::make_vendra_text_db(db(), false);
  const RuralExportResult r = export_vendra_rural(request());
  ASSERT_TRUE(r.ok) << r.error;
  const std::vector<Line> c = lines_of(member(r.archive, "R0130048/C0104081.TXT"));
  ASSERT_EQ(c.size(), 1u);
  EXPECT_TRUE(c[0].plain_end);
  EXPECT_EQ(lines_of(member(r.archive, "R0130048/P0104081.TXT")).size(), 1u);
  const std::vector<Line> t = lines_of(member(r.archive, "R0130048/T0104081.TXT"));
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[1], (Line{"COMPLETED", false}));
}

// A period without sales or purchases is asked about before anything is
// made; "No" leaves the export folder empty.
TEST_F(VendraText, ARuralPeriodWithoutLinesIsAskedAboutFirst) {
  test::make_vendra_text_db(db(), false);
  VendraTextRequest q = request();
  std::vector<std::string> asked;
  q.confirm_no_documents = [&asked](const std::string& question) {
    asked.push_back(question);
    return false;
  };
  const RuralExportResult declined = export_vendra_rural(q);
  EXPECT_FALSE(declined.ok);
  EXPECT_TRUE(declined.declined);
  EXPECT_EQ(asked, std::vector<std::string>{
                       "No sale or purchase from 01/04/2008 to 30/04/2008. Write the files all the same?"});
  EXPECT_TRUE(fs::is_empty(out()));
  q.confirm_no_documents = [](const std::string&) { return true; };
  const RuralExportResult written = export_vendra_rural(q);
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_TRUE(fs::exists(out() + "/R0130048.zip"));
}

// A refused connection, a failed query, a missing folder or a bad period:
// a message, and nothing in the export folder.
TEST_F(VendraText, FailuresSayWhatFailedAndWriteNothing) {
  test::make_vendra_text_db(db());
  struct Case {
    const char* what;
    std::function<void(VendraTextRequest&)> change;
    const char* message_start;
  };
  const Case cases[] = {
      {"server refusing the connection",
       [](VendraTextRequest& r) {
         r.driver = "FreeTDS";
         r.settings.server = "127.0.0.1,1";
         r.login_timeout_seconds = 2;
       },
       "Cannot connect to the Vendra database:"},
      {"database without the tables",
       [this](VendraTextRequest& r) { r.settings.database = dir_ / "empty.db"; }, "The Vendra query failed:"},
      {"no such folder", [this](VendraTextRequest& r) { r.settings.folder = out() + "/none"; },
       "The folder "},
      {"no last day", [](VendraTextRequest& r) { r.period.upto = rt::Date(); }, "Enter both days"},
      {"days reversed", [](VendraTextRequest& r) { std::swap(r.period.from, r.period.upto); },
       "The first day"},
  };
  for (const Case& k : cases) {
    for (bool rural : {false, true}) {
      SCOPED_TRACE(std::string(k.what) + (rural ? " (rural)" : " (plain)"));
      VendraTextRequest q = request();
      k.change(q);
      const std::string error = rural ? export_vendra_rural(q).error : export_vendra_plain(q).error;
      EXPECT_EQ(error.rfind(k.message_start, 0), 0u) << error;
      EXPECT_EQ(error.find("Secr3t!pw"), std::string::npos) << error;
      EXPECT_TRUE(files_under(out()).empty());
    }
  }
}

TEST(VendraStockCall, TheProcedureGetsTheDaysOfThePeriodAndItsFixedValues) {
  const std::string call = vendra_stock_call();
  EXPECT_EQ(call.rfind("{call uspSalesAndStkStatementRpt(?,?,", 0), 0u);
  EXPECT_EQ(std::count(call.begin(), call.end(), '?'), 37);
  const std::vector<sql::Param> p = vendra_stock_parameters(kApril);
  ASSERT_EQ(p.size(), 37u);
  EXPECT_EQ(std::get<rt::Date>(p[0]), ymd(2008, 4, 1));
  EXPECT_EQ(std::get<rt::Date>(p[1]), ymd(2008, 4, 30));
  for (std::size_t i : {2u, 3u, 30u}) EXPECT_TRUE(std::holds_alternative<std::monostate>(p[i])) << i;
  EXPECT_EQ(std::get<std::string>(p[6]), "S");
  EXPECT_EQ(std::get<std::string>(p[8]), "B");
  EXPECT_EQ(std::get<std::string>(p[9]), "B");
  for (std::size_t i : {4u, 5u, 7u, 10u, 29u, 31u, 36u}) EXPECT_EQ(std::get<long long>(p[i]), 0) << i;
  // No typed text in the queries: the period is bound.
  EXPECT_EQ(std::count(vendra_sales_lines_query().begin(), vendra_sales_lines_query().end(), '?'), 2);
  EXPECT_EQ(std::count(vendra_purchase_lines_query().begin(), vendra_purchase_lines_query().end(), '?'), 2);
}

}  // namespace
