// The TDS register printed into the capture device: its order, its totals
// and the challan details, and an index file left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/statutory/registration.h"
#include "accounting/statutory/tdsreg.h"
#include "accounting/vocabulary.h"
#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "report/report_support.h"
#include "support/file_bytes.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Date;
using rt::Symbol;
using rt::Usual;

Date d(int y, int m, int day) { return Date::from_ymd(y, m, day); }

data::OpenedTable<data::DBFSERVER> table(const char* name, const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  return data::OpenedTable<data::DBFSERVER>(data::create_table(Symbol(name), data::unopened()), how);
}

class TdsRegister : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    accounting::register_accounting_functions();
    register_statutory_classes();
    make({"ACCOUNT", "ACADDRES", "TDSDTL"});
    folder_.rows<data::accounting::ACCOUNT>({
        {{"ACISNO", Usual("SHAH")}, {"ACNAME", Usual("SHAH CONTRACTORS")}},
        {{"ACISNO", Usual("ANAND")}, {"ACNAME", Usual("ANAND AGENCIES")}},
        {{"ACISNO", Usual("SBI")}, {"ACNAME", Usual("STATE BANK OF INDIA")}},
    });
    folder_.rows<data::accounting::ACADDRES>(
        {{{"ACISNO", Usual("SHAH")}, {"ACPAN", Usual("AAAPS1234K")}, {"ACSTATION", Usual("NASIK")}}});
  }

  void entry(long no, const char* party, Date date, double paid, double tds, const char* challan,
             const char* bank = "SBI") {
    auto t = table("TDSDTL", "TDS_NO");
    ASSERT_TRUE(t);
    test::add(*t, {{"TDSSEQNO", Usual(no)},       {"ACISNO", Usual(party)},       {"TDSDATE", Usual(date)},
                   {"WDAMOUNT", Usual(paid)},     {"TDSAMT", Usual(tds)},         {"TDSSCAMT", Usual(20.0)},
                   {"TDSEDUCESS", Usual(10.0)},   {"WDACISNO", Usual(bank)},      {"TRNCHLNNO", Usual(challan)},
                   {"BSRCODE", Usual("0510308")}, {"DEPOSITDT", Usual(date + 5)}});
  }

  // The register's lines, blanks on the right cut.
  std::vector<std::string> run(Date from, Date upto) {
    auto r = rt::make_ref<TDSREGISTER>();
    r->INIT(nullptr, false, true, false);
    r->PRINTOPT = report::kScreen;
    r->use_device(capture_);
    EXPECT_TRUE(r->EXPOSE());
    r->DATEFROM = from;
    r->DATEUPTO = upto;
    EXPECT_TRUE(r->DIRECTRUN());
    EXPECT_FALSE(r->last_run().failed) << r->last_run().error;
    r->DESTROY(nullptr);
    last_ = r;
    std::vector<std::string> out;
    for (const std::string& page : capture_->pages())
      for (const std::string& l : report::CaptureDevice::lines(page)) out.push_back(util::rtrim(l));
    capture_ = std::make_shared<report::CaptureDevice>();
    return out;
  }
  static std::string dump(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
  }
  static std::size_t at(const std::vector<std::string>& lines, const std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].find(text) != std::string::npos) return i;
    return std::string::npos;
  }

  test::ReportSettings report_settings_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_;
  std::shared_ptr<report::CaptureDevice> capture_ = std::make_shared<report::CaptureDevice>();
  rt::Ref<TDSREGISTER> last_;
};

TEST_F(TdsRegister, RowsRunByDateThenPartyWithTheTaxAloneAndEveryChallan) {
  entry(1, "SHAH", d(2024, 6, 2), 20000, 2000, "CH-200");
  entry(2, "ANAND", d(2024, 6, 2), 10000, 1000, "CH-100");
  entry(3, "SHAH", d(2024, 6, 1), 5000, 500, "CH-050");
  entry(4, "SHAH", d(2024, 6, 2), 7000, 700, "CH-200", "NOBANK");  // same challan as entry 1, bank unknown
  entry(5, "SHAH", d(2024, 6, 30), 3000, 300, "CH-300");           // the last day: included
  entry(6, "SHAH", d(2024, 7, 1), 9000, 900, "CH-900");            // the day after: left out
  const auto lines = run(d(2024, 6, 1), d(2024, 6, 30));
  const std::string all = dump(lines);
  EXPECT_NE(at(lines, "TDS Return (From " + d(2024, 6, 1).dtoc() + " Upto " + d(2024, 6, 30).dtoc() + ")"),
            std::string::npos)
      << all;
  // Date, then party code, then the order the entries were made in.
  const std::size_t r3 = at(lines, "5000.00"), r2 = at(lines, "10000.00"), r1 = at(lines, "20000.00"),
                    r4 = at(lines, "7000.00"), r5 = at(lines, "3000.00");
  ASSERT_NE(r3, std::string::npos) << all;
  EXPECT_LT(r3, r2);
  EXPECT_LT(r2, r1);
  EXPECT_LT(r1, r4);
  EXPECT_LT(r4, r5);
  EXPECT_EQ(at(lines, "9000.00"), std::string::npos);
  EXPECT_NE(lines[r3].find("AAAPS1234K"), std::string::npos) << lines[r3];
  EXPECT_NE(lines[r3].find("NASIK"), std::string::npos);
  EXPECT_NE(lines[r3].find("10.00%"), std::string::npos);
  EXPECT_NE(lines[r3].find("STATE BANK OF INDIA"), std::string::npos);
  EXPECT_NE(lines[r2].find("ANAND AGENCIES"), std::string::npos) << "a party without an address still prints";
  EXPECT_NE(lines[r3].find("500.00"), std::string::npos);
  EXPECT_EQ(lines[r3].find("530.00"), std::string::npos) << "the cesses are not registered";
  // Totals of the payments and of the tax.
  const std::size_t totals = at(lines, "45000.00");
  ASSERT_NE(totals, std::string::npos) << all;
  EXPECT_NE(lines[totals].find("4500.00"), std::string::npos) << lines[totals];

  // The challan details: one line per entry, two under CH-200, and their total.
  const std::size_t challans = at(lines, "Challan Details");
  ASSERT_NE(challans, std::string::npos) << all;
  EXPECT_GT(challans, totals);
  const std::size_t heading = at(lines, "Bank Name", challans);
  ASSERT_NE(heading, std::string::npos);
  EXPECT_NE(lines[heading].find("BRS Code"), std::string::npos);
  std::vector<std::string> rows;
  for (std::size_t i = heading + 1; i < lines.size(); ++i)
    if (lines[i].find("CH-") != std::string::npos) rows.push_back(lines[i]);
  ASSERT_EQ(rows.size(), 5u) << all;
  EXPECT_NE(rows[0].find("CH-050"), std::string::npos);
  EXPECT_EQ(rows[0].substr(0, 20), "STATE BANK OF INDIA ");
  EXPECT_NE(rows[3].find("CH-200"), std::string::npos);
  EXPECT_EQ(rows[3].substr(0, 20), std::string(20, ' ')) << "an unknown bank prints empty";
  EXPECT_NE(rows[3].find("700.00"), std::string::npos);
  EXPECT_NE(at(lines, "4500.00", at(lines, "CH-300", heading)), std::string::npos) << "the challans' total";
  EXPECT_DOUBLE_EQ(last_->challan_total(), 4500);
}

TEST_F(TdsRegister, ARangeWithoutEntriesPrintsZerosAndTheIndexIsLeftAsItWas) {
  entry(1, "SHAH", d(2024, 6, 2), 20000, 2000, "CH-200");
  const std::string before = test::read_file_bytes(folder_.path("TDSDTL.CDX"));
  const auto lines = run(d(2025, 1, 1), d(2025, 1, 31));
  const std::string all = dump(lines);
  EXPECT_EQ(at(lines, "20000.00"), std::string::npos) << all;
  EXPECT_NE(at(lines, "Challan Details"), std::string::npos) << all;
  EXPECT_NE(at(lines, "0.00"), std::string::npos) << "totals of zero: " << all;
  EXPECT_DOUBLE_EQ(last_->challan_total(), 0);
  EXPECT_EQ(test::read_file_bytes(folder_.path("TDSDTL.CDX")), before) << "no tag was added to the shared index";
}

}  // namespace
