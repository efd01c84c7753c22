// The schedule table: made and checked by the catalogue's check run through
// its class, in the shape other programs read, and appended to one
// schedule at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accounting/registry.h"
#include "data/accounting/schedule.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "util/strings.h"

#include "data_inventory/inventory_support.h"
#include "data_inventory/stockrecords_support.h"

namespace {

using namespace quim;
using data::accounting::SCHEDULE;
using rt::Symbol;
using rt::Usual;

class ScheduleTable : public ::testing::Test {
 protected:
  void SetUp() override { data::accounting::register_accounting_tables(); }
  test::InventoryFolder folder_;
};

TEST_F(ScheduleTable, TheCheckRunMakesItThroughItsClass) {
  ASSERT_TRUE(rt::find_class(Symbol("SCHEDULE")));
  const std::vector<data::CatalogueEntry> entry{{"SCHEDULE", ""}};
  ASSERT_TRUE(data::check_tables(entry, false));
  EXPECT_TRUE(folder_.exists("SCHEDULE.DBF"));
  EXPECT_TRUE(folder_.exists("SCHEDULE.CDX"));
  // A second run finds it in shape.
  EXPECT_TRUE(data::check_tables(entry, false));
  EXPECT_EQ(test::dbfread_fields(folder_.path("SCHEDULE.DBF")),
            "SCISNO N3.0,SCNAME C40.0,SCCODE C1.0,SCGLFLAG L1.0,SCSDFLAG L1.0,SCMISNO N3.0,SCCURBAL F15.2,"
            "SCREPBAL F15.2,SCBSFLAG C1.0,SCBSISNO N3.0,SMBSFLAG C1.0\n0\n");
  auto s = data::open_table<SCHEDULE>();
  EXPECT_EQ(test::record_length(*s), 85);
  EXPECT_EQ(test::tags_text(*s), "SC_NM=UPPER(SCNAME)|SC_SR=SCISNO|SC_SC=SCMISNO|SC_BS=SCBSFLAG");
  s->CLOSE();
  for (const std::string& line : folder_.log()) ADD_FAILURE() << line;
}

TEST_F(ScheduleTable, AppendRecordStoresTheScheduleWithZeroBalances) {
  ASSERT_TRUE(data::check_tables({{"SCHEDULE", ""}}, false));
  auto s = data::open_table<SCHEDULE>();
  ASSERT_TRUE(s->APPENDRECORD(9, "SUNDRY DEBTORS", "B", false, true, 0, "S"));
  // The same number again is a second row: numbers are not checked.
  ASSERT_TRUE(s->APPENDRECORD(9, "DEBTORS AGAIN", "B", true, false, 3, "S"));
  EXPECT_EQ(s->LASTREC(), 2);
  ASSERT_TRUE(s->GOTO(1));
  EXPECT_EQ(s->FIELDGET(Usual("SCISNO")).as_long(), 9);
  EXPECT_EQ(util::trim(s->FIELDGET(Usual("SCNAME")).str()), "SUNDRY DEBTORS");
  EXPECT_EQ(s->FIELDGET(Usual("SCCODE")).str(), "B");
  EXPECT_FALSE(s->FIELDGET(Usual("SCGLFLAG")).as_logic());
  EXPECT_TRUE(s->FIELDGET(Usual("SCSDFLAG")).as_logic());
  EXPECT_EQ(s->FIELDGET(Usual("SCMISNO")).as_long(), 0);
  EXPECT_EQ(s->FIELDGET(Usual("SCBSFLAG")).str(), "S");
  EXPECT_EQ(s->FIELDGET(Usual("SCCURBAL")).as_double(), 0.0);
  EXPECT_EQ(s->FIELDGET(Usual("SCREPBAL")).as_double(), 0.0);
  // Stored code reaches it by name too.
  s->send(Symbol("APPENDRECORD"),
          {Usual(21L), Usual("DEBTORS DELHI"), Usual("B"), Usual(false), Usual(false), Usual(9L), Usual("S")});
  EXPECT_EQ(s->LASTREC(), 3);
  ASSERT_TRUE(s->SETORDER(Usual("SC_SC")));
  ASSERT_TRUE(s->SEEK(Usual(9L)));
  EXPECT_EQ(util::trim(s->FIELDGET(Usual("SCNAME")).str()), "DEBTORS DELHI");
  s->CLOSE();
}

}  // namespace
