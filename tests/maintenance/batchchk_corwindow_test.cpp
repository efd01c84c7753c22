// Corruption removal: damaged records found and removed one kind at a
// time, records changed or held elsewhere left and listed, a ledger line
// removed with its balance, and the window refused while another station
// works in the company.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/accounting/registry.h"
#include "data/nodetable.h"
#include "maintenance/corruption/corwindow.h"
#include "maintenance/registration.h"
#include "maintenance/reposting/frame.h"
#include "platform/dbf/table.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/os/secrets.h"
#include "settings/dialogs/settingsdlg.h"
#include "ui/grid/arrayserver.h"
#include "util/messages.h"
#include "util/strings.h"

#include "support/company.h"
#include "support/ledger_invariants.h"

namespace quim::maintenance::corruption {
namespace {

using rt::Usual;
using test::Values;

void put(const char* cls, const Values& v) {
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(cls), data::unopened()), {.order = Usual(0)});
  ASSERT_TRUE(t) << cls;
  test::add(*t, v);
}

// The record numbers marked deleted in a table.
std::vector<std::int64_t> deleted(const char* cls) {
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(cls), data::unopened()), {.order = Usual(0)});
  std::vector<std::int64_t> out;
  for (std::int64_t r = 1; r <= t->LASTREC(); ++r) {
    t->GOTO(r);
    if (t->DELETED()) out.push_back(r);
  }
  return out;
}

std::string journal(const test::Company& co) {
  std::ifstream in(co.path("REPAIR.LOG"), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* kTables[] = {"PRODUCT", "BATCH",  "EXBATCH", "CUSTOMER", "SUPPLIER", "STOCK",   "CRDRDTL",
                         "CR2DTL",  "CRDRHDR", "CR2HDR", "CMHDR",    "SIHDR",    "TOHDR",   "SI2HDR",
                         "PIHDR",   "TIHDR",   "PKHDR",  "PACKING",  "CHLNHDR",  "ACCOUNT", "GRLEDGER",
                         "VHEADER"};

class CorruptionRemoval : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    maintenance::register_maintenance_classes();
    for (const char* t : kTables) co_.make({t});
    put("PRODUCT", {{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Aspirin")}});
    put("CUSTOMER", {{"CUCODE", Usual("C1")}, {"CUNAME", Usual("Good Chemists")}});
    put("SUPPLIER", {{"SUCODE", Usual("S1")}, {"SUNAME", Usual("Good Pharma")}});
    put("ACCOUNT", {{"ACISNO", Usual("A1")}, {"ACNAME", Usual("Sales")}});
  }
  test::Company co_;
};

TEST_F(CorruptionRemoval, EachKindOfDamagedRecordIsFoundAndRemovedAlone) {
  struct Case {
    const char* table;
    Values damaged;
    const char* remark;
  } cases[] = {
      {"PRODUCT", {{"PDCODE", Usual("P2")}}, "Length of Product Name or Product Code May be zero"},
      {"CUSTOMER", {{"CUCODE", Usual("C2")}, {"CUNAME", Usual("Bad\x01Name")}}, "Customer Name may be not properly"},
      {"SUPPLIER", {{"SUCODE", Usual("")}, {"SUNAME", Usual("No code")}}, "Length of Supplier Name or Supplier Code May be zero"},
      {"STOCK",
       {{"STSR", Usual("1")}, {"STSEQNO", Usual(5)}, {"STDATE", Usual(test::ymd(2025, 5, 1))},
        {"STPDCODE", Usual("P1")}, {"STBHNO", Usual("B1")}, {"STQTYIN", Usual(2)}},
       "Stsr not proper"},
      {"ACCOUNT", {{"ACISNO", Usual("A2")}}, "Length of ACISNO or ACNAME  May be zero"},
      {"VHEADER", {{"VHVTSERIES", Usual("JV ")}, {"VHNO", Usual("000001")}}, "Length of VHVTSERIES or VHNO or VHdate May be zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    put(c.table, c.damaged);
    const CorruptRows rows = scan_tables({c.table});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].TABLE, c.table);
    EXPECT_EQ(rows[0].REMARK, c.remark);
    reposting::RepairLog log("Corruption Removal");
    const RemovalSummary s = remove_ticked(rows, log);
    log.close();
    EXPECT_EQ(s.deleted, 1);
    EXPECT_TRUE(s.left.empty());
    EXPECT_EQ(deleted(c.table), std::vector<std::int64_t>{rows[0].RECNO});
    EXPECT_TRUE(scan_tables({c.table}).empty());
    EXPECT_NE(journal(co_).find(std::string(c.table) + " record " + std::to_string(rows[0].RECNO)), std::string::npos);
  }
  // Untouched: the good records, and tables not picked.
  EXPECT_TRUE(deleted("CMHDR").empty());
}

TEST_F(CorruptionRemoval, OnlyTickedRowsGoAndARecordMendedOrChangedSinceIsLeft) {
  for (int i = 2; i <= 5; ++i) put("PRODUCT", {{"PDCODE", Usual("P" + std::to_string(i))}});
  CorruptRows rows = scan_tables({"PRODUCT"});
  ASSERT_EQ(rows.size(), 4u);
  rows[3].SELECTED = false;  // P5 kept by the user
  {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("PRODUCT"), data::unopened()),
                                         {.order = Usual(0)});
    t->GOTO(rows[0].RECNO);  // P2 mended: it has a name now
    ASSERT_TRUE(t->RECLOCK());
    t->FIELDPUT(Usual("PDNAME"), Usual("Mended"));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
    t->GOTO(rows[1].RECNO);  // P3 now another product's code, still nameless
    ASSERT_TRUE(t->RECLOCK());
    t->FIELDPUT(Usual("PDCODE"), Usual("P9"));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
  }
  reposting::RepairLog log("Corruption Removal");
  const RemovalSummary s = remove_ticked(rows, log);
  EXPECT_EQ(s.deleted, 1);
  EXPECT_EQ(deleted("PRODUCT"), std::vector<std::int64_t>{rows[2].RECNO});
  ASSERT_EQ(s.left.size(), 2u);
  EXPECT_NE(s.left[0].find("no longer found faulty"), std::string::npos) << s.left[0];
  EXPECT_NE(s.left[1].find("changed since the check"), std::string::npos) << s.left[1];
  EXPECT_NE(removal_text(s).find("Left as they are:"), std::string::npos);
  EXPECT_EQ(log.changed_count(), 1);
  EXPECT_EQ(log.skipped_count(), 2);
}

TEST_F(CorruptionRemoval, ARecordAnotherStationHoldsIsLeftAndListed) {
  put("CUSTOMER", {{"CUCODE", Usual("C2")}});
  put("CUSTOMER", {{"CUCODE", Usual("C3")}});
  const CorruptRows rows = scan_tables({"CUSTOMER"});
  ASSERT_EQ(rows.size(), 2u);
  int locked[2], release[2];
  ASSERT_EQ(::pipe(locked), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int code = 0;
    try {
      data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("CUSTOMER"), data::unopened()),
                                           {.order = Usual(0)});
      t->GOTO(rows[0].RECNO);
      code = t->RLOCK() ? 0 : 3;
      char c = code == 0 ? 'L' : 'F';
      if (::write(locked[1], &c, 1) != 1) code = 4;
      if (::read(release[0], &c, 1) != 1) code = 5;
    } catch (...) {
      code = 6;
    }
    ::_exit(code);
  }
  char c = 0;
  ASSERT_EQ(::read(locked[0], &c, 1), 1);
  ASSERT_EQ(c, 'L');
  reposting::RepairLog log("Corruption Removal");
  const RemovalSummary s = remove_ticked(rows, log);
  ASSERT_EQ(::write(release[1], "x", 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(s.deleted, 1);
  ASSERT_EQ(s.left.size(), 1u);
  EXPECT_NE(s.left[0].find("locked by another station"), std::string::npos);
  EXPECT_EQ(deleted("CUSTOMER"), std::vector<std::int64_t>{rows[1].RECNO});
}

TEST_F(CorruptionRemoval, AFlaggedLedgerLineGoesWithItsBalanceAndOneWithoutAccountIsRefused) {
  put("ACCOUNT", {{"ACISNO", Usual("B1")}, {"ACNAME", Usual("Debtor")}, {"ACCURBAL", Usual(-100)}});
  {
    data::OpenedTable<data::DBFSERVER> a(data::create_table(rt::Symbol("ACCOUNT"), data::unopened()),
                                         {.order = Usual("AC_SR")});
    ASSERT_TRUE(a->SEEK(Usual("A1     ")));
    ASSERT_TRUE(a->RECLOCK());
    a->FIELDPUT(Usual("ACCURBAL"), Usual(130));
    ASSERT_TRUE(a->COMMITANDUNLOCK());
  }
  auto line = [](const char* no, const char* item, const char* account, double amount, rt::Date date) {
    put("GRLEDGER", {{"GLVTSERIES", Usual("JV ")}, {"GLVHNO", Usual(no)}, {"GLISNO", Usual(item)},
                     {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)}, {"GLDATE", Usual(date)}});
  };
  line("000001", "\x80\x81", "B1", -100, test::ymd(2025, 5, 1));
  line("000001", "01", "A1", 100, {});  // its date lost: flagged
  line("000002", "01", "A1", 30, test::ymd(2025, 5, 2));
  line("000002", "02", "ZZ", -30, test::ymd(2025, 5, 2));  // no such account: flagged
  const CorruptRows rows = scan_tables({"GRLEDGER"});
  ASSERT_EQ(rows.size(), 2u);
  reposting::RepairLog log("Corruption Removal");
  const RemovalSummary s = remove_ticked(rows, log);
  log.close();
  EXPECT_EQ(s.deleted, 1);
  ASSERT_EQ(s.refused.size(), 1u);
  EXPECT_NE(s.refused[0].find("ZZ does not exist"), std::string::npos) << s.refused[0];
  EXPECT_EQ(deleted("GRLEDGER"), std::vector<std::int64_t>{2});
  // Every balance is still the sum of its lines (the vouchers themselves
  // are left short of the removed line, which is what removing it means).
  std::vector<std::string> faults = test::ledger_faults(false);
  std::erase_if(faults, [](const std::string& f) { return f.find("ZZ") != std::string::npos; });
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_NE(journal(co_).find("refused"), std::string::npos);
}

// ---------------------------------------------------------------- the window

class CorruptionWindow : public CorruptionRemoval {
 protected:
  void SetUp() override {
    CorruptionRemoval::SetUp();
    ASSERT_TRUE(data::GLOBALOPEN());
  }
  void TearDown() override { data::GLOBALCLOSE(); }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(CorruptionWindow, APickWithNothingTickedEndsInNoCorruptionFound) {
  put("PRODUCT", {{"PDCODE", Usual("P2")}});
  put("CUSTOMER", {{"CUCODE", Usual("C2")}});
  rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("CORWINDOW"), nullptr);
  ASSERT_TRUE(w);
  w->SHOW();
  ASSERT_FALSE(w->destroyed());
  auto* cw = dynamic_cast<CORWINDOW*>(w.get());
  ASSERT_NE(cw, nullptr);
  // Every table ticked as the list opens; the user leaves only CUSTOMER ticked.
  host_.answer_modal([](gui::Window& pick) {
    EXPECT_EQ(pick.caption(), "Select Files ");
    gui::Driver d(pick);
    d.click("PBDESELECTALL");
    return Usual();
  });
  gui::Driver(*w).click("PBFILES");
  EXPECT_TRUE(w->destroyed());  // the pick was left by its Exit: nothing chosen, nothing found
  ASSERT_FALSE(co_.boxes().empty());
  EXPECT_EQ(co_.boxes().back().text, "No Corruption Found");
}

TEST_F(CorruptionWindow, ABatchOfTicksAndTheRemovalAsTheButtonsDoThem) {
  put("PRODUCT", {{"PDCODE", Usual("P2")}});
  put("PRODUCT", {{"PDCODE", Usual("P3")}});
  put("CUSTOMER", {{"CUCODE", Usual("C2")}});
  rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("CORRUPTIONHANDLER"), nullptr);
  host_.answer_modal([](gui::Window& pick) {
    EXPECT_EQ(pick.caption(), "File List");
    gui::Driver(pick).click("PBOK");
    return Usual();
  });
  w->SHOW();
  ASSERT_FALSE(w->destroyed());
  auto* cw = dynamic_cast<CORWINDOW*>(w.get());
  ASSERT_EQ(cw->RECARRAY.size(), 3u);
  gui::Driver d(*w);
  d.click("PBINVERTALL");  // all cleared
  d.click("PBSELECT");     // the first row ticked again
  EXPECT_TRUE(cw->findings()[0].SELECTED);
  EXPECT_FALSE(cw->findings()[1].SELECTED);
  // Removing takes the maintenance password: a wrong one deletes nothing,
  // the right one is asked once for the window.
  ASSERT_TRUE(os::set_password(ui::kMaintenancePassword, "FIX", nullptr, 1000));
  auto typed = [this](const char* password) {
    host_.answer_modal([password](gui::Window& pw) {
      EXPECT_EQ(pw.caption(), "Enter PassWord");
      gui::Driver(pw).type("MPASSWORD", password).click("OK");
      return Usual();
    });
  };
  typed("WRONG");
  host_.answer_box(gui::id::CANCEL, "Invalid PassWord");
  d.click("PBOK");
  EXPECT_TRUE(deleted("PRODUCT").empty());
  EXPECT_FALSE(w->destroyed());
  typed("fix");
  d.click("PBOK");
  EXPECT_EQ(co_.boxes().back().caption, "Corruption Removal");
  EXPECT_EQ(co_.boxes().back().text, "1 record was removed.");
  EXPECT_EQ(deleted("PRODUCT"), std::vector<std::int64_t>{cw->findings()[0].RECNO});
  EXPECT_TRUE(deleted("CUSTOMER").empty());
  EXPECT_FALSE(w->destroyed());  // the window stays for more
  d.click("PBEXIT");
  EXPECT_TRUE(w->destroyed());
}

TEST_F(CorruptionWindow, WithAnotherStationInTheCompanyTheWindowDoesNotOpen) {
  put("PRODUCT", {{"PDCODE", Usual("P2")}});
  for (const char* name : {"CORWINDOW", "CORRUPTIONHANDLER"}) {
    SCOPED_TRACE(name);
    dbf::Table other;
    ASSERT_TRUE(other.open(co_.path("GLOBAL.DBF")));
    const std::size_t before = co_.boxes().size();
    rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol(name), nullptr);
    w->SHOW();  // no pick list is scripted: it must not come up
    EXPECT_TRUE(w->destroyed());
    ASSERT_EQ(co_.boxes().size(), before + 1);
    EXPECT_EQ(co_.boxes().back().caption, "Sharing By Others");
  }
  EXPECT_TRUE(deleted("PRODUCT").empty());
  // Alone again: the window opens, and the node table is shared again after it.
  rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("CORWINDOW"), nullptr);
  w->SHOW();
  EXPECT_FALSE(w->destroyed());
  w->DESTROY();
  dbf::Table other;
  EXPECT_TRUE(other.open(co_.path("GLOBAL.DBF")));
}

}  // namespace
}  // namespace quim::maintenance::corruption
