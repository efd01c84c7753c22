#include <gtest/gtest.h>

#include "accounting/schedules/schedulerules.h"

#include "accounting_schedules/schedule_support.h"

namespace quim::test {
namespace {

using accounting::master_schedule_refusal;
using accounting::next_schedule_number;
using accounting::schedule_delete_refusal;
using accounting::schedule_entry_message;
using accounting::ScheduleEntry;
using rt::Usual;

class ScheduleRules : public CodeChangeBooks {
 protected:
  // 1 ASSETS, 2 DEBTORS under 1, 7 LOCAL DEBTORS under 2, 8 EXPENSES.
  void tree() {
    schedule(1, "ASSETS");
    schedule(2, "DEBTORS", 1);
    schedule(7, "LOCAL DEBTORS", 2);
    schedule(8, "EXPENSES");
  }
};

TEST_F(ScheduleRules, TheRecordCheckRefusesInTheFormsOrder) {
  tree();
  struct Case {
    ScheduleEntry e;
    const char* message;
  };
  const Case cases[] = {
      {{5, "   ", 0, "B"}, "Empty Name"},
      {{0, "CASH", 0, "B"}, "Empty Schedule No"},
      {{1000, "CASH", 0, "B"}, "A Schedule No. is from 1 to 999."},
      {{5, "CASH", 5, "B"}, "Master Schedule and Schedule Could not be same "},
      {{5, "CASH", 0, " "}, "Specify Nature OF Schedule"},
      {{5, "CASH", 4, "B"}, "Master Schedule Code Doesn't Exist"},
      // A master below the schedule would close a cycle.
      {{1, "ASSETS", 7, "A"}, "The Master Schedule stands under this Schedule"},
      {{2, "DEBTORS", 7, "S"}, "The Master Schedule stands under this Schedule"},
      {{7, "LOCAL DEBTORS", 8, "S"}, ""},
      {{5, "CASH", 1, "S"}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(schedule_entry_message(c.e), c.message) << c.e.number << " under " << c.e.master;
  EXPECT_EQ(master_schedule_refusal(5, 0), "");
}

TEST_F(ScheduleRules, TheProposedNumberFollowsTheLargestAndNeverPasses999) {
  EXPECT_EQ(next_schedule_number(), 1);
  for (long n : {1L, 2L, 7L}) schedule(n, ("S" + std::to_string(n)).c_str());
  EXPECT_EQ(next_schedule_number(), 8);
  schedule(999, "LAST");
  // Past 999: the first gap.
  EXPECT_EQ(next_schedule_number(), 3);
}

TEST_F(ScheduleRules, AScheduleInUseIsNotRemoved) {
  tree();
  account("D1", "DEBTOR ONE", 7);
  put("BKDETAIL", {{"BDBKISNO", Usual("01")}, {"BDSCISNO", Usual(8L)}});
  schedule(10, "UNUSED");
  EXPECT_EQ(schedule_delete_refusal(7), "Some A/c Exist with this Schedule\r\nCan not delete");
  EXPECT_EQ(schedule_delete_refusal(2), "Some Schedule Exist under this Schedule\r\nCan not delete");
  EXPECT_EQ(schedule_delete_refusal(8), "Some Day Book Column uses this Schedule\r\nCan not delete");
  EXPECT_EQ(schedule_delete_refusal(10), "");
  // The posting books' accounts stand in schedule 9.
  EXPECT_EQ(schedule_delete_refusal(9), "Some A/c Exist with this Schedule\r\nCan not delete");
}

}  // namespace
}  // namespace quim::test
