// The Vendra export against a real ODBC data source (the SQLite ODBC
// driver on a database file the test writes), its files read back by
// python3-dbfread, and the settings file with its sealed password.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "settings/secret.h"
#include "transfer/orx/naming.h"
#include "transfer/orx/tables.h"
#include "transfer/vendra/vendra.h"
#include "util/memfile.h"

#include "transfer_support.h"
#include "vendra_support.h"

namespace {

using namespace quim;
using namespace quim::transfer;
using test::ymd;
namespace fs = std::filesystem;

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class VendraExport : public ::testing::Test {
 protected:
  void SetUp() override {
    register_transfer_tables();
    test::make_vendra_db(db_file());
  }
  std::string db_file() const { return dir_ / "vendra.db"; }
  std::string out() const { return dir_.path() + "/out"; }

  VendraRequest request(int month, int year, SalesOptions options = {}) {
    fs::create_directories(out());
    VendraRequest r;
    r.driver = "SQLite3";
    r.settings.database = db_file();
    r.settings.user = "sa";
    r.settings.password = "Secr3t!pw";
    r.settings.folder = out();
    r.stockist_code = "12";
    r.month = month;
    r.year = year;
    r.options = options;
    r.progress = [this](const ExportProgress& p) {
      steps_.push_back(p.text);
      return true;
    };
    return r;
  }
  std::string file(char letter, int month, int year) const {
    return out() + "/" + file_name(static_cast<FileKind>(letter), "12", month, year);
  }
  test::ReadBack read(char letter, int month, int year) const {
    // The writer names files in capitals.
    std::string name = file_name(static_cast<FileKind>(letter), "12", month, year);
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return test::read_back(out() + "/" + name);
  }
  // No temporary file of a run is left in the export folder.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> v;
    if (fs::exists(out()))
      for (const auto& e : fs::directory_iterator(out()))
        if (e.path().filename().string().front() == '~') v.push_back(e.path().filename().string());
    return v;
  }
  void march_2013() {
    test::add_vendra_invoice(db_file(), 1, "2013-03-01 00:00:00", 5, 101,
                             {{7001, "B1", 10, 2, 5, 12.5, 1}, {7002, "B2", 3, 0, 0, 40, 0}});
    test::add_vendra_invoice(db_file(), 2, "2013-03-31 23:59:00", 123, 102,
                             {{7001, "B3", 1, 0, 0, 12.5, 1}, {0, "X", 9, 0, 0, 1, 0}});
    test::add_vendra_invoice(db_file(), 3, "2013-04-01 00:00:00", 6, 101, {{7002, "B9", 1, 0, 0, 1, 0}});
    test::add_vendra_invoice(db_file(), 4, "2013-02-28 23:59:59", 4, 101, {{7002, "B8", 1, 0, 0, 1, 0}});
    // An invoice without lines gives no row.
    test::add_vendra_invoice(db_file(), 5, "2013-03-15 10:00:00", 7, 101, {});
  }

  test::TempDir dir_{"quim_vendra"};
  std::vector<std::string> steps_;
};

TEST_F(VendraExport, AMonthGivesItsLinesAndOneRecordPerProductAndCustomer) {
  march_2013();
  const ExportResult r = export_vendra(request(3, 2013, {true, true, true, true}));
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.files.size(), 3u);
  EXPECT_EQ(fs::path(r.files[0]).filename(), "S0012033.DBF");
  EXPECT_TRUE(leftovers().empty());
  EXPECT_EQ(steps_, (std::vector<std::string>{"Connection Opening...", "Creating Files...", "Executing Query...",
                                               "Appending Records...", "Appending Extra Records...",
                                               "Closing Connection...", "Conncetion Closed"}));

  const test::ReadBack s = read('S', 3, 2013);
  ASSERT_TRUE(s.error.empty()) << s.error;
  ASSERT_EQ(s.size(), 4u);  // three lines (the line without a product skipped), the closing record
  struct Line {
    const char* cust;
    const char* prod;
    const char* date;
    const char* inv;
    const char* batch;
    const char* expiry;
    const char* qty;
  } lines[] = {
      {"101", "7001", "20130301", "S000005", "B1", "032014", "10"},
      {"101", "7002", "20130301", "S000005", "B2", "      ", "3"},
      {"102", "7001", "20130331", "S000123", "B3", "032014", "1"},
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(trimmed(s[i].at("STK_CODE")), "12");
    EXPECT_EQ(trimmed(s[i].at("CUST_CODE")), lines[i].cust);
    EXPECT_EQ(s[i].at("CUST_CODE").substr(0, 3), lines[i].cust);  // left-aligned
    EXPECT_EQ(trimmed(s[i].at("PROD_CODE")), lines[i].prod);
    EXPECT_EQ(s[i].at("TRAN_DATE"), lines[i].date);
    EXPECT_EQ(trimmed(s[i].at("INV_NUM")), lines[i].inv);
    EXPECT_EQ(trimmed(s[i].at("BATCH_NUM")), lines[i].batch);
    EXPECT_EQ(s[i].at("EXP_DATE"), lines[i].expiry);
    EXPECT_EQ(std::stod(s.values[i].at("QTY")), std::stod(lines[i].qty));
    EXPECT_EQ(std::stod(s.values[i].at("SALE_TAX")), 5);
    EXPECT_EQ(trimmed(s[i].at("TRAN_TYPE")), "SO");
  }
  EXPECT_EQ(std::stod(s.values[0].at("SALE_PRICE")), 12.5);
  EXPECT_EQ(std::stod(s.values[0].at("FREE_UNITS")), 2);
  EXPECT_EQ(std::stod(s.values[0].at("DISCOUNTS")), 5);
  EXPECT_EQ(trimmed(s[3].at("STK_CODE")), "9999");
  EXPECT_EQ(s[3].at("CUST_CODE"), "         4");

  const test::ReadBack p = read('P', 3, 2013);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(trimmed(p[0].at("PROD_CODE")), "7001");
  EXPECT_EQ(trimmed(p[0].at("COMP_CODE")), "GSK");
  EXPECT_EQ(trimmed(p[0].at("COMP_NAME")), "Glaxo");
  EXPECT_EQ(trimmed(p[0].at("PROD_NAME")), "Amoxil 250");
  EXPECT_EQ(trimmed(p[0].at("PACK_NAME")), "10 Caps");
  EXPECT_EQ(std::stod(p.values[0].at("PRICE")), 0);
  EXPECT_EQ(trimmed(p[1].at("PROD_CODE")), "7002");
  EXPECT_EQ(p[2].at("PROD_CODE").substr(0, 10), "         3");

  const test::ReadBack c = read('C', 3, 2013);
  ASSERT_EQ(c.size(), 3u);
  EXPECT_EQ(trimmed(c[0].at("CUST_CODE")), "101");
  EXPECT_EQ(trimmed(c[0].at("CUST_NAME")), "City Chemists");
  EXPECT_EQ(trimmed(c[0].at("CUST_ADD")), "4 Mill Road");
  EXPECT_EQ(trimmed(c[0].at("TEL")), "2345678");
  EXPECT_EQ(trimmed(c[0].at("CITY")), "Pune");
  EXPECT_EQ(c[0].at("ZIP").substr(0, 6), "411001");
  // NULL columns read as empty values.
  EXPECT_EQ(trimmed(c[1].at("CUST_CODE")), "102");
  EXPECT_EQ(trimmed(c[1].at("CUST_ADD")), "");
  EXPECT_EQ(trimmed(c[1].at("CITY")), "");
  EXPECT_EQ(c[2].at("CUST_CODE"), "         3");
}

TEST_F(VendraExport, TheCheckBoxesChooseTheOptionalColumns) {
  march_2013();
  struct Case {
    SalesOptions options;
    bool free, disc, addr, tel;
  } cases[] = {
      {{false, false, false, false}, false, false, false, false},
      {{false, false, false, true}, false, false, false, true},
      {{true, false, true, false}, true, false, true, false},
      {{false, true, false, false}, false, true, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.free << k.disc << k.addr << k.tel);
    const ExportResult r = export_vendra(request(3, 2013, k.options));
    ASSERT_TRUE(r.ok) << r.error;
    const test::ReadBack s = read('S', 3, 2013);
    const test::ReadBack c = read('C', 3, 2013);
    ASSERT_GE(s.size(), 1u);
    ASSERT_GE(c.size(), 1u);
    EXPECT_EQ(trimmed(s[0].at("FREE_UNITS")).empty(), !k.free);
    EXPECT_EQ(trimmed(s[0].at("DISCOUNTS")).empty(), !k.disc);
    EXPECT_EQ(trimmed(c[0].at("CUST_ADD")).empty(), !k.addr);
    EXPECT_EQ(trimmed(c[0].at("TEL")).empty(), !k.tel);
  }
}

TEST_F(VendraExport, TheMonthEndsOnItsLastDayWhateverTheTimeOfDay) {
  struct Bounds {
    int month, year;
    rt::Date from, before;
  } bounds[] = {
      {2, 2012, ymd(2012, 2, 1), ymd(2012, 3, 1)},
      {2, 2013, ymd(2013, 2, 1), ymd(2013, 3, 1)},
      {4, 2013, ymd(2013, 4, 1), ymd(2013, 5, 1)},
      {12, 2013, ymd(2013, 12, 1), ymd(2014, 1, 1)},
  };
  for (const Bounds& b : bounds) {
    const MonthRange r = month_range(b.month, b.year);
    EXPECT_EQ(r.from, b.from) << b.month << "/" << b.year;
    EXPECT_EQ(r.before, b.before) << b.month << "/" << b.year;
  }

  const char* times[] = {"2012-02-29 23:00:00", "2012-03-01 00:00:00", "2013-04-30 23:59:59", "2013-05-01 00:00:00",
                         "2013-12-31 23:59:59", "2014-01-01 00:00:00", "2013-12-01 00:00:00"};
  long id = 1;
  for (const char* t : times) test::add_vendra_invoice(db_file(), id, t, id, 101, {{7001, "B", 1, 0, 0, 1, 1}}), ++id;
  struct Month {
    int month, year;
    std::size_t lines;
  } months[] = {{2, 2012, 1}, {3, 2012, 1}, {4, 2013, 1}, {12, 2013, 2}, {1, 2014, 1}, {6, 2013, 0}};
  for (const Month& m : months) {
    SCOPED_TRACE(testing::Message() << m.month << "/" << m.year);
    const ExportResult r = export_vendra(request(m.month, m.year));
    ASSERT_TRUE(r.ok) << r.error;
    const test::ReadBack s = read('S', m.month, m.year);
    ASSERT_EQ(s.size(), m.lines + 1);
    EXPECT_EQ(trimmed(s[m.lines].at("STK_CODE")), "9999");
    if (m.lines == 0) {
      // A month without invoices: each file holds only its closing record.
      EXPECT_EQ(trimmed(s[0].at("CUST_CODE")), "1");
      const test::ReadBack p = read('P', m.month, m.year);
      const test::ReadBack c = read('C', m.month, m.year);
      ASSERT_EQ(p.size(), 1u);
      ASSERT_EQ(c.size(), 1u);
      EXPECT_EQ(trimmed(p[0].at("PROD_CODE")), "1");
      EXPECT_EQ(trimmed(c[0].at("CUST_CODE")), "1");
    }
  }
}

TEST_F(VendraExport, ASecondRunReplacesTheMonthsFiles) {
  march_2013();
  ASSERT_TRUE(export_vendra(request(3, 2013)).ok);
  ASSERT_EQ(read('S', 3, 2013).size(), 4u);
  test::add_vendra_invoice(db_file(), 9, "2013-03-20 12:00:00", 77, 101, {{7002, "B7", 2, 0, 0, 40, 0}});
  const ExportResult r = export_vendra(request(3, 2013));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(read('S', 3, 2013).size(), 5u);
  EXPECT_EQ(read('P', 3, 2013).size(), 3u);
  EXPECT_TRUE(leftovers().empty());
}

// A month without sales is asked about before its files, holding only the
// count record, replace the month's files; a month with sales is not.
TEST_F(VendraExport, AMonthWithoutSalesIsAskedAboutFirst) {
  march_2013();
  ASSERT_TRUE(export_vendra(request(3, 2013)).ok);
  VendraRequest june = request(6, 2013);
  std::vector<std::string> asked;
  june.confirm_no_documents = [&asked](const std::string& q) {
    asked.push_back(q);
    return false;
  };
  const ExportResult declined = export_vendra(june);
  EXPECT_FALSE(declined.ok);
  EXPECT_TRUE(declined.declined);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], "No sale in 06/2013. Write files holding only the count record?");
  EXPECT_FALSE(fs::exists(file('S', 6, 2013)));
  EXPECT_TRUE(leftovers().empty());
  june.confirm_no_documents = [](const std::string&) { return true; };
  ASSERT_TRUE(export_vendra(june).ok);
  EXPECT_EQ(read('S', 6, 2013).size(), 1u);

  VendraRequest march = request(3, 2013);
  march.confirm_no_documents = [](const std::string&) -> bool { throw std::logic_error("asked"); };
  EXPECT_TRUE(export_vendra(march).ok);
  EXPECT_EQ(read('S', 3, 2013).size(), 4u);
}

TEST_F(VendraExport, AFailedConnectionOrQueryLeavesTheFilesAndNeverShowsThePassword) {
  march_2013();
  ASSERT_TRUE(export_vendra(request(3, 2013)).ok);
  const std::string before = bytes_of(read('S', 3, 2013).fields.empty() ? "" : out() + "/S0012033.DBF");
  ASSERT_FALSE(before.empty());

  // No such driver: the connection is refused.
  VendraRequest no_driver = request(3, 2013);
  no_driver.driver = "NoSuchDriver";
  steps_.clear();
  ExportResult r = export_vendra(no_driver);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("Cannot connect to the Vendra database", 0), 0u) << r.error;
  EXPECT_EQ(r.error.find("Secr3t!pw"), std::string::npos) << r.error;
  EXPECT_EQ(steps_, std::vector<std::string>{"Connection Opening..."});

  // A database without the tables: the query fails after the files were begun.
  VendraRequest no_tables = request(3, 2013);
  no_tables.settings.database = dir_ / "empty.db";
  r = export_vendra(no_tables);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("The Vendra query failed", 0), 0u) << r.error;
  EXPECT_EQ(r.error.find("Secr3t!pw"), std::string::npos) << r.error;

  EXPECT_EQ(bytes_of(out() + "/S0012033.DBF"), before);
  EXPECT_TRUE(leftovers().empty());

  // A folder that is not there: the file that cannot be made is named.
  VendraRequest no_folder = request(3, 2013);
  no_folder.settings.folder = dir_.path() + "/missing";
  r = export_vendra(no_folder);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error.rfind("Can not Create " + dir_.path() + "/missing/S0012033.Dbf", 0), 0u) << r.error;
}

TEST(VendraQuery, TheMonthIsBoundNeverSpliced) {
  const std::string& q = vendra_query();
  EXPECT_NE(q.find("Where Trn.EntryDate >= ? And Trn.EntryDate < ? Order by Trn.EntryDate "), std::string::npos);
  EXPECT_EQ(q.find('\''), q.find("' '"));  // the only quotes are the blank defaults
  EXPECT_EQ(q.find("isNull"), std::string::npos);
}

// ---------------------------------------------------------------- settings

class VendraSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { settings::set_secret_key_file(dir_ / "SECRET.KEY"); }
  void TearDown() override { settings::set_secret_key_file({}); }
  std::string path() const { return dir_ / "ORXVENDRA.DBF"; }
  test::TempDir dir_{"quim_vendraset"};
};

TEST_F(VendraSettingsFile, ThePasswordIsSealedAndAnOlderClearTextIsStillRead) {
  // No file: the defaults.
  VendraSettings d = load_vendra_settings(path());
  EXPECT_EQ(d.server, "");
  EXPECT_EQ(d.folder, "C:\\VENDRA\\Vendra");
  EXPECT_EQ(d.user, "sa");
  EXPECT_EQ(d.password, "");

  VendraSettings s;
  s.server = "HO-SERVER\\SQL";
  s.database = "VendraGraph";
  s.folder = "/data/vendra";
  s.user = "stock";
  s.password = "pa;ss}word";
  std::string error;
  ASSERT_TRUE(save_vendra_settings(path(), s, &error)) << error;
  EXPECT_EQ(bytes_of(path()).find("pa;ss}word"), std::string::npos);
  const VendraSettings back = load_vendra_settings(path());
  EXPECT_EQ(back.server, s.server);
  EXPECT_EQ(back.database, s.database);
  EXPECT_EQ(back.folder, s.folder);
  EXPECT_EQ(back.user, s.user);
  EXPECT_EQ(back.password, s.password);

  // A file of an earlier release: the password in clear text.
  {
    rt::memvar::PrivateFrame frame;
    rt::memvar::declare_private(rt::Symbol("MCONST1"), rt::Usual("OLDSERVER"));
    rt::memvar::declare_private(rt::Symbol("MCONST5"), rt::Usual("plain"));
    util::_MEMSAVE(path(), "MCONST*", true);
  }
  const VendraSettings old = load_vendra_settings(path());
  EXPECT_EQ(old.server, "OLDSERVER");
  EXPECT_EQ(old.user, "sa");  // a variable missing from the file takes its default
  EXPECT_EQ(old.password, "plain");
  ASSERT_TRUE(save_vendra_settings(path(), old));
  EXPECT_EQ(bytes_of(path()).find("plain"), std::string::npos);
  EXPECT_EQ(load_vendra_settings(path()).password, "plain");

  // Sealed under another key: said, and the password left empty.
  settings::set_secret_key_file(dir_ / "OTHER.KEY");
  std::string notice;
  EXPECT_EQ(load_vendra_settings(path(), &notice).password, "");
  EXPECT_NE(notice.find("could not be read"), std::string::npos);
  EXPECT_EQ(notice.find("plain"), std::string::npos);
}

}  // namespace
