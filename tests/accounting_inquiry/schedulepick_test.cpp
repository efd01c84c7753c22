// The account pick list of a schedule: the expansion of a schedule into the
// ones below it, the accounts it collects and in what order, the display
// lines, and the list shown for marking.
#include "accounting/inquiry/schedulepick.h"

#include <gtest/gtest.h>

#include <set>

#include "data/accounting/account.h"
#include "data/accounting/schedule.h"
#include "data_accounting/accounting_support.h"
#include "platform/gui/host.h"
#include "ui/dialogs/selectwin.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::accounting::inquiry;
using rt::Usual;

class SchedulePickTest : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE"});
    auto schedule = [](long n, long parent, bool ledger) {
      return test::Values{{"SCISNO", Usual(n)}, {"SCNAME", Usual("SCHEDULE " + std::to_string(n))},
                                 {"SCMISNO", Usual(parent)}, {"SCGLFLAG", Usual(ledger)}};
    };
    // 5 has 7 (stored first) and 9; 7 has 8; 3 is no ledger schedule; 20
    // and 21 name each other as parent.
    folder_.rows<data::accounting::SCHEDULE>({schedule(5, 0, true), schedule(7, 5, true), schedule(3, 0, false),
                                               schedule(9, 5, true), schedule(8, 7, true), schedule(20, 21, true),
                                               schedule(21, 20, true)});
    auto account = [](const char* code, const char* name, long schedule, const char* station = "") {
      return test::Values{{"ACISNO", Usual(code)},       {"ACNAME", Usual(name)},
                                 {"ACPNAME", Usual(name)},      {"ACSTATION", Usual(station)},
                                 {"ACSCISNO", Usual(schedule)}, {"ACOPBAL", Usual(12.5)}};
    };
    folder_.rows<data::accounting::ACCOUNT>({account("A5", "ZETA FIVE", 5, "PUNE"), account("B5", "alpha five", 5),
                                              account("A7", "MID SEVEN", 7), account("A8", "EIGHT", 8),
                                              account("A9", "NINE", 9), account("A3", "THREE", 3),
                                              account("AX", "ORPHAN", 77), account("A20", "LOOPING", 20)});
  }
  static std::vector<long> numbers(const rt::Array& a) {
    std::vector<long> out;
    for (const Usual& v : a.items()) out.push_back(static_cast<long>(v.as_long()));
    return out;
  }
  static std::vector<std::string> codes(const rt::Array& rows) {
    std::vector<std::string> out;
    for (const Usual& r : rows.items()) out.push_back(util::trim(r.as_array()[1].str()));
    return out;
  }
  std::vector<std::string> collect(long schedule, bool below, bool ledger = true) {
    rt::Array display, rows;
    SchedulePick p;
    p.schedule = schedule;
    p.below = below;
    p.general_ledger = ledger;
    p.show = false;
    EXPECT_TRUE(SCSUBSCARRAY(display, rows, p));
    EXPECT_EQ(display.size(), rows.size());
    return codes(rows);
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(SchedulePickTest, ASchedulesDescendantsComeDepthFirstThenItselfAndLoopsEnd) {
  rt::Array list;
  POPSCSUBSC(5, list);
  EXPECT_EQ(numbers(list), (std::vector<long>{7, 8, 9, 5}));
  rt::Array pairs{Usual(1L)};  // appended to what the list holds
  POPSCSUBSC(8, pairs, true);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[2].as_array()[1].as_long(), 8);
  EXPECT_TRUE(pairs[2].as_array()[2].as_logic());
  EXPECT_EQ(schedule_and_below(20), (std::vector<long>{21, 20}));
  EXPECT_EQ(schedule_and_below(21), (std::vector<long>{20, 21}));
}

TEST_F(SchedulePickTest, AccountsComeByScheduleInNameOrderEachOnce) {
  // Schedule by schedule as expanded, names in upper-case order within each.
  EXPECT_EQ(collect(5, true), (std::vector<std::string>{"A7", "A8", "A9", "B5", "A5"}));
  EXPECT_EQ(collect(5, false), (std::vector<std::string>{"B5", "A5"}));
  // No schedule: every ledger account by name; without the ledger test
  // the accounts of no ledger schedule or of none at all too.
  EXPECT_EQ(collect(0, false), (std::vector<std::string>{"B5", "A8", "A20", "A7", "A9", "A5"}));
  EXPECT_EQ(collect(0, false, false), (std::vector<std::string>{"B5", "A8", "A20", "A7", "A9", "AX", "A3", "A5"}));
  // No schedule with those below: every schedule's accounts, none twice.
  const std::vector<std::string> all = collect(0, true);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), all.size());
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()),
            (std::set<std::string>{"A5", "B5", "A7", "A8", "A9", "A3", "A20"}));
}

TEST_F(SchedulePickTest, DisplayLinesAndRows) {
  struct Case {
    const char *name, *station, *text;
  };
  const Case cases[] = {
      {"  Zeta Five  ", "PUNE  ", "Zeta Five,PUNE  "},
      {"Zeta Five", "      ", "Zeta Five"},
      {"A print name that runs well past thirty", "", "A print name that runs well pa"},
  };
  for (const Case& c : cases) EXPECT_EQ(account_pick_text(c.name, c.station), c.text) << c.name;
  rt::Array display, rows;
  SchedulePick p;
  p.schedule = 5;
  p.show = false;
  p.mark = true;
  ASSERT_TRUE(SCSUBSCARRAY(display, rows, p));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(util::rtrim(display[2].as_array()[1].str()), "ZETA FIVE,PUNE");
  EXPECT_TRUE(rows[2].as_array()[2].as_logic());
  EXPECT_EQ(rows[2].as_array()[3].as_double(), 12.5);
}

TEST_F(SchedulePickTest, TheListIsShownForMarkingAndAnEmptyOneIsRefused) {
  std::string caption;
  host_.answer_modal([&](gui::Window& w) {
    auto& list = dynamic_cast<ui::SELECTIONWINDOW&>(w);
    caption = list.caption();
    list.PBOK();
    return Usual(true);
  });
  rt::Array display, rows;
  long held = 0;
  SchedulePick p;
  p.schedule = 7;
  p.below = true;
  p.held_schedule = &held;
  p.caption = "Select Accounts";
  EXPECT_TRUE(SCSUBSCARRAY(display, rows, p));
  EXPECT_EQ(caption, "Select Accounts");
  EXPECT_EQ(codes(rows), (std::vector<std::string>{"A8", "A7"}));
  EXPECT_EQ(held, 7);
  // The same schedule again with the list the caller holds: kept, not shown.
  EXPECT_TRUE(SCSUBSCARRAY(display, rows, p));
  EXPECT_EQ(rows.size(), 2u);
  // A schedule without accounts: the list's own notice, and false.
  host_.answer_box(1, "No Item Exist");
  rt::Array none_display, none_rows;
  p.schedule = 99;
  p.held_schedule = nullptr;
  EXPECT_FALSE(SCSUBSCARRAY(none_display, none_rows, p));
  EXPECT_TRUE(none_rows.empty());
}

}  // namespace
