// The schedule master through its list and form: adding under the
// reservations with the proposed number, the record and field checks, a
// schedule opened for change, and the list's delete guard.
#include "accounting/schedules/schedulemaster.h"

#include <cmath>

#include "accounting/schedules/registry.h"
#include "platform/gui/driver.h"

#include "accounting_masters/masters_support.h"

namespace {

using namespace quim;
using accounting::SCHEDULEWINDOW;
using rt::Symbol;
using rt::Usual;
using test::str;
using Strings = std::vector<std::string>;

long whole_of(const Usual& v) { return v.is_number() ? std::lround(v.as_double()) : 0; }

class ScheduleMaster : public test::MasterWindows {
 protected:
  void SetUp() override {
    MasterWindows::SetUp();
    accounting::register_schedule_classes();
    for (const char* t : {"SCHEDULE", "BKDETAIL"}) {
      data::InitArgs closed;
      closed.open_mode = rt::Usual(false);
      auto s = data::accounting::open_declared(t, closed);
      ASSERT_TRUE(data::DBFCREATE(*s) && data::CREATEALLINDEX(*s)) << t;
    }
  }
  void schedule(long number, const char* name, long master = 0) {
    add_row("SCHEDULE", {{"SCISNO", Usual(number)},
                         {"SCNAME", Usual(name)},
                         {"SCCODE", Usual("B")},
                         {"SCMISNO", Usual(master)},
                         {"SCBSFLAG", Usual("S")}});
  }
  // The node table's live reservations of a series ("A"/"M" and the value).
  Strings held(const char* series) {
    data::GLOBALTABLE* g = data::global_table();
    Strings out;
    g->SETORDER(Usual(0));
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      const std::string kind = str(g->FIELDGET(Usual("TRNID")));
      if (util::trim(str(g->FIELDGET(Usual("SR")))) != series || (kind != "A" && kind != "M")) continue;
      std::string no = str(g->FIELDGET(Usual("NO")));
      no.erase(0, std::min(no.find_first_not_of('0'), no.size()));
      out.push_back(kind + " " + util::trim(no));
    }
    return out;
  }
  void go_to_number(ui::TBTABLE& list, long number) {
    util::TableServer* s = list.server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
      if (s->FIELDGET(Symbol("SCISNO")).as_long() == number) {
        if (list.ODCBROWSER) list.ODCBROWSER->FOLLOWSERVER();
        return;
      }
    ADD_FAILURE() << number << " is not listed";
  }
  bool leave(SCHEDULEWINDOW& f, const char* method, const Usual& v) {
    return f.send(Symbol(method), {v, Usual(rt::Ref<rt::Object>(f.control(Symbol(method + 8))))}).as_logic();
  }
};

TEST_F(ScheduleMaster, ASchedulesAddedWithTheProposedNumberAndItsNameInCapitals) {
  ui::TBTABLE& list = open_list("SCHEDULEBROWSER");
  EXPECT_EQ(list.caption(), "Schedule List");
  list.TBADD();
  SCHEDULEWINDOW& f = form<SCHEDULEWINDOW>(list);
  EXPECT_EQ(f.caption(), "Master Schedule");
  EXPECT_EQ(str(f.value("MSCCODE")), "B");
  EXPECT_EQ(str(f.value("MSCBSFLAG")), "B");
  EXPECT_TRUE(f.value("MSCGLFLAG").as_logic());
  EXPECT_FALSE(f.value("MSCSDFLAG").as_logic());
  EXPECT_TRUE(f.control(Symbol("MSCISNO"))->enabled());
  // An empty table: number 1.
  f.value("MSCNAME", Usual("cash in hand"));
  ASSERT_TRUE(leave(f, "TBVALID_MSCNAME", Usual("cash in hand")));
  EXPECT_EQ(f.number(), 1);
  EXPECT_EQ(held("SCNM"), Strings{"A CASH IN HAND"});
  ASSERT_TRUE(leave(f, "TBVALID_MSCISNO", f.value("MSCISNO")));
  EXPECT_EQ(held("SCCD"), Strings{"A 1"});
  f.value("MSCBSFLAG", Usual("S"));
  ASSERT_TRUE(f.TBOK());
  EXPECT_EQ(column("SCHEDULE", "SCNAME"), Strings{"CASH IN HAND"});
  EXPECT_EQ(column("SCHEDULE", "SCBSFLAG"), Strings{"S"});
  EXPECT_EQ(held("SCNM"), Strings{});

  // The same name in small letters is a duplicate; the next number follows
  // the largest.
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(leave(f, "TBVALID_MSCNAME", Usual("Cash In Hand")));
  EXPECT_EQ(box_texts().back(), "Duplicate Schedule Name\r\nNot Allowed");
  schedule(7, "BANK");
  ASSERT_TRUE(leave(f, "TBVALID_MSCNAME", Usual("DEBTORS")));
  EXPECT_EQ(f.number(), 8);
  // A number past 999 is refused.
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(leave(f, "TBVALID_MSCISNO", Usual(1000L)));
  EXPECT_EQ(box_texts().back(), "A Schedule No. is from 1 to 999.");
  f.value("MSCNAME", Usual(std::string(40, ' ')));
  f.TBCANCEL();
}

TEST_F(ScheduleMaster, TheMasterScheduleIsCheckedOnLeavingAndOnSaving) {
  schedule(1, "ASSETS");
  schedule(2, "DEBTORS", 1);
  schedule(3, "LOCAL DEBTORS", 2);
  ui::TBTABLE& list = open_list("SCHEDULEBROWSER");
  go_to_number(list, 1);
  list.TBMODIFY();
  SCHEDULEWINDOW& f = form<SCHEDULEWINDOW>(list);
  ASSERT_TRUE(f.visible());
  // Changing a schedule leaves its number alone, and holds number and name.
  EXPECT_FALSE(f.control(Symbol("MSCISNO"))->enabled());
  EXPECT_EQ(held("SCCD"), Strings{"M 1"});
  EXPECT_EQ(held("SCNM"), Strings{"M ASSETS"});

  // A master no schedule has: told, cleared, and the focus may leave.
  host_.answer_box(gui::id::OK);
  f.value("MSCMISNO", Usual(9L));
  EXPECT_TRUE(leave(f, "TBVALID_MSCMISNO", Usual(9L)));
  EXPECT_EQ(box_texts().back(), "Master Schedule Code Doesn't Exist");
  EXPECT_EQ(whole_of(f.value("MSCMISNO")), 0);

  // Chosen by name, the master's number follows.
  gui::Driver d(f);
  d.set_value("MSCMISNAME", Usual("LOCAL DEBTORS"));
  EXPECT_EQ(whole_of(f.value("MSCMISNO")), 3);
  // One below the schedule would make a cycle; its own number is refused
  // and cleared.
  EXPECT_EQ(f.TBVALIDATERECORD(false), "The Master Schedule stands under this Schedule");
  f.value("MSCMISNO", Usual(1L));
  EXPECT_EQ(f.TBVALIDATERECORD(false), "Master Schedule and Schedule Could not be same ");
  EXPECT_EQ(whole_of(f.value("MSCMISNO")), 0);
  EXPECT_EQ(f.TBVALIDATERECORD(false), "");
  f.TBCANCEL();
  EXPECT_EQ(held("SCCD"), Strings{});
}

TEST_F(ScheduleMaster, AScheduleWithAnAccountIsNotDeleted) {
  schedule(5, "SUNDRY DEBTORS");
  schedule(6, "UNUSED");
  add_row("ACCOUNT", {{"ACISNO", Usual("R1")}, {"ACNAME", Usual("RAVI")}, {"ACSCISNO", Usual(5L)}});
  ui::TBTABLE& list = open_list("SCHEDULEBROWSER");
  go_to_number(list, 5);
  host_.answer_box(gui::id::OK);
  list.TBREMOVE();
  EXPECT_EQ(box_texts().back(), "Some A/c Exist with this Schedule\r\nCan not delete");
  EXPECT_EQ(column("SCHEDULE", "SCNAME"), (Strings{"SUNDRY DEBTORS", "UNUSED"}));
  // One without accounts goes on to the protocol's delete.
  go_to_number(list, 6);
  host_.answer_box(gui::id::YES);
  list.TBREMOVE();
  if (auto* f = dynamic_cast<SCHEDULEWINDOW*>(list.TBWINDOW.get()); f && f->visible()) {
    host_.answer_box(gui::id::YES);
    f->TBDEL();
  }
  EXPECT_EQ(column("SCHEDULE", "SCNAME"), Strings{"SUNDRY DEBTORS"});
}

TEST_F(ScheduleMaster, OnlyTheUnlockedListLetsItsFormsPastTheDataLockDate) {
  schedule(5, "SUNDRY DEBTORS");
  for (auto [klass, allowed] : {std::pair{"SCHEDULEBROWSER", false}, std::pair{"SCHEDULEBROWSERWS", true}}) {
    SCOPED_TRACE(klass);
    ui::TBTABLE& list = open_list(klass, allowed);
    EXPECT_EQ(list.get(Symbol("UNLOCKSECURITY")).as_logic(), allowed);
    go_to_number(list, 5);
    list.TBVIEW();
    SCHEDULEWINDOW& f = form<SCHEDULEWINDOW>(list);
    EXPECT_EQ(f.LALLOWALL, allowed);
    f.TBCANCEL();
  }
}

}  // namespace
