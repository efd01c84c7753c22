// The dates of the documents moved into the working year: the rule as a
// table, a walk over small tables, a record another station holds and a
// write that fails anywhere in the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/dbfcreate.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/stock/batch.h"
#include "maintenance/startup/monthyear.h"
#include "platform/gui/driver.h"
#include "platform/os/file_io.h"
#include "platform/os/secrets.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/globalvalues.h"
#include "support/fault_layer.h"
#include "support/fault_loop.h"

#include "maintenance/prep_support.h"

namespace {

namespace fs = std::filesystem;
using namespace quim;
using namespace quim::maintenance::startup;
using rt::Date;
using rt::Usual;

Date d(int day, int month, int year) { return Date::from_ymd(year, month, day); }

TEST(MonthYearRules, DatesTakeTheWorkingYearAndExpiriesFourYearsMore) {
  struct Case {
    Date stored;
    int year;
    Date moved;
  } cases[] = {
      {d(3, 11, 2010), 2013, d(3, 11, 2013)},
      {d(31, 3, 2012), 2013, d(31, 3, 2013)},
      {d(19, 1, 2013), 2013, d(19, 1, 2013)},
      {d(29, 2, 2012), 2013, d(28, 2, 2013)},  // no 29 February in 2013
      {d(29, 2, 2012), 2016, d(29, 2, 2016)},
      {Date(), 2013, Date()},
  };
  for (const Case& c : cases) EXPECT_EQ(in_year(c.stored, c.year), c.moved) << c.stored.dtoc() << " " << c.year;
  EXPECT_EQ(expiry_moved(d(30, 6, 2014)), d(30, 6, 2018));
  EXPECT_EQ(expiry_moved(expiry_moved(d(30, 6, 2014))), d(30, 6, 2022));
  EXPECT_EQ(expiry_moved(d(29, 2, 2012)), d(29, 2, 2016));
  EXPECT_EQ(expiry_moved(d(29, 2, 2096)), d(28, 2, 2100));
  EXPECT_EQ(expiry_moved(Date()), Date());
  EXPECT_EQ(dated_tables().size(), 22u);
}

class MonthYear : public test::PreparedShell {
 protected:
  void SetUp() override {
    PreparedShell::SetUp();
    make<data::inventory::PIHDR>();
    make<data::inventory::BATCH>();
    auto p = data::open_table<data::inventory::PIHDR>();
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(p->APPEND());
      p->FIELDPUT(Usual("PISEQNO"), Usual(i + 1));
      p->FIELDPUT(Usual("PIDATE"), Usual(d(20, 12, 2012)));
      p->FIELDPUT(Usual("PIINVDATE"), Usual(d(29, 2, 2012)));
      if (i != 1) p->FIELDPUT(Usual("PIPACKDATE"), Usual(d(19, 1, 2011)));
      ASSERT_TRUE(p->COMMITANDUNLOCK());
    }
    p->CLOSE();
    auto b = data::open_table<data::inventory::BATCH>();
    const Date expiries[] = {d(30, 6, 2014), Date()};
    for (const Date& e : expiries) {
      ASSERT_TRUE(b->APPEND());
      b->FIELDPUT(Usual("BHPDCODE"), Usual("P1"));
      b->FIELDPUT(Usual("BHNO"), Usual(e.empty() ? "B2" : "B1"));
      b->FIELDPUT(Usual("BHEXPIRY"), Usual(e));
      ASSERT_TRUE(b->COMMITANDUNLOCK());
    }
    b->CLOSE();
  }
  Date date_of(const rt::Ref<data::DBFSERVER>& t, std::int64_t recno, const char* field) {
    t->GOTO(recno);
    const Usual v = t->FIELDGET(Usual(field));
    return v.is_date() ? v.as_date() : Date();
  }
  test::NoLockPause no_pause_;
};

class MonthYearCommand : public MonthYear {
 protected:
  void SetUp() override {
    MonthYear::SetUp();
    os::set_secrets_file(secrets_.path() + "/SECRETS");
    ASSERT_TRUE(os::set_password(ui::kMaintenancePassword, "FIX", nullptr, 1000));
    settings::set_global("CURRENTDATE", Usual(d(15, 6, 2013)));
  }
  void TearDown() override {
    os::set_secrets_file("");
    MonthYear::TearDown();
  }
  void typed(const char* password) {
    host_.answer_modal([password](gui::Window& w) {
      EXPECT_EQ(w.caption(), "Enter PassWord");
      gui::Driver(w).type("MPASSWORD", password).click("OK");
      return Usual();
    });
  }
  Date invoice_date() {
    rt::Ref<data::DBFSERVER> p = data::open_table<data::inventory::PIHDR>();
    const Date v = date_of(p, 1, "PIDATE");
    p->CLOSE();
    return v;
  }
  test::TempDir secrets_{"prep_secrets"};
};

TEST_F(MonthYear, EveryDateOfARowTakesTheYearAndEmptyOnesStayEmpty) {
  MonthYearResult r = move_dates_into_year(*shell_, 2013);
  EXPECT_TRUE(r.failure.empty()) << r.failure;
  EXPECT_TRUE(r.locked.empty());
  EXPECT_EQ(r.records, 4);  // three invoices and the batch with an expiry
  rt::Ref<data::DBFSERVER> p = data::open_table<data::inventory::PIHDR>();
  for (std::int64_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(date_of(p, n, "PIDATE"), d(20, 12, 2013));
    EXPECT_EQ(date_of(p, n, "PIINVDATE"), d(28, 2, 2013));
    EXPECT_EQ(date_of(p, n, "PIPACKDATE"), n == 2 ? Date() : d(19, 1, 2013));
  }
  p->CLOSE();
  rt::Ref<data::DBFSERVER> b = data::open_table<data::inventory::BATCH>();
  EXPECT_EQ(date_of(b, 1, "BHEXPIRY"), d(30, 6, 2018));
  EXPECT_EQ(date_of(b, 2, "BHEXPIRY"), Date());
  b->CLOSE();
  // A second run leaves the documents and moves the expiry again.
  r = move_dates_into_year(*shell_, 2013);
  EXPECT_EQ(r.records, 1);
  b = data::open_table<data::inventory::BATCH>();
  EXPECT_EQ(date_of(b, 1, "BHEXPIRY"), d(30, 6, 2022));
  b->CLOSE();
}

TEST_F(MonthYear, ARecordHeldElsewhereKeepsItsDatesAndIsNamed) {
  // Another station's lock: a second open of the file holds record 2.
  data::InitArgs shared;
  shared.shared = Usual(true);
  auto other = data::open_table<data::inventory::PIHDR>(shared);
  ASSERT_TRUE(other->USED());
  ASSERT_TRUE(other->RLOCK(2));
  const MonthYearResult r = move_dates_into_year(*shell_, 2013);
  other->UNLOCK(2);
  other->CLOSE();
  EXPECT_TRUE(r.failure.empty()) << r.failure;
  ASSERT_EQ(r.locked.size(), 1u);
  EXPECT_EQ(r.locked[0], "PIHDR record 2");
  rt::Ref<data::DBFSERVER> p = data::open_table<data::inventory::PIHDR>();
  EXPECT_EQ(date_of(p, 1, "PIDATE"), d(20, 12, 2013));
  EXPECT_EQ(date_of(p, 2, "PIDATE"), d(20, 12, 2012));
  EXPECT_EQ(date_of(p, 2, "PIINVDATE"), d(29, 2, 2012));
  EXPECT_EQ(date_of(p, 3, "PIDATE"), d(20, 12, 2013));
  p->CLOSE();
}

TEST_F(MonthYear, AFailedWriteLeavesEveryRowWholeAndARerunFinishes) {
  const fs::path dir = company_.path();
  const std::string saved = (dir.parent_path() / (dir.filename().string() + "_saved")).string();
  fs::remove_all(saved);
  fs::copy(dir, saved);
  MonthYearResult first;
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  const test::FaultMode modes[] = {test::kFaultModes[0], test::kFaultModes[1]};
  test::for_each_fault(
      faults,
      [&] {
        fs::remove_all(dir);
        fs::copy(saved, dir);
      },
      [&] {
        first = move_dates_into_year(*shell_, 2013);
        return first.failure.empty();
      },
      [&](const test::FaultRun&) {
        // The command rebuilds the indexes the run may have left half
        // changed. Each invoice then has all its dates moved or none, and a
        // second run, with the disk sound again, finishes the work.
        reindex_tables(first.reindexed);
        rt::Ref<data::DBFSERVER> p = data::open_table<data::inventory::PIHDR>();
        ASSERT_TRUE(p->USED());
        for (std::int64_t n = 1; n <= 3; ++n) {
          const bool moved = date_of(p, n, "PIDATE") == d(20, 12, 2013);
          EXPECT_EQ(date_of(p, n, "PIINVDATE"), moved ? d(28, 2, 2013) : d(29, 2, 2012)) << n;
        }
        p->CLOSE();
        const MonthYearResult again = move_dates_into_year(*shell_, 2013);
        EXPECT_TRUE(again.failure.empty()) << again.failure;
        p = data::open_table<data::inventory::PIHDR>();
        for (std::int64_t n = 1; n <= 3; ++n) EXPECT_EQ(date_of(p, n, "PIDATE"), d(20, 12, 2013)) << n;
        p->CLOSE();
      },
      modes);
  fs::remove_all(saved);
}

TEST_F(MonthYearCommand, TheCommandAsksThePasswordAndTheQuestionBeforeItMovesAnyDate) {
  // A wrong password: nothing asked further, nothing changed.
  typed("WRONG");
  host_.answer_box(gui::id::CANCEL, "Invalid PassWord");
  EXPECT_TRUE(shell_->send(rt::Symbol("UPDATEMONTHYEAR")).as_logic());
  EXPECT_EQ(invoice_date(), d(20, 12, 2012));
  // No to the question.
  typed("fix");
  host_.answer_box(gui::id::NO);
  shell_->send(rt::Symbol("UPDATEMONTHYEAR"));
  EXPECT_EQ(invoice_date(), d(20, 12, 2012));
  // Yes, no backup first: the dates move and the run says so.
  typed("fix");
  host_.answer_box(gui::id::YES);
  host_.answer_box(gui::id::NO);
  host_.answer_box(gui::id::OK, "Completed");
  shell_->send(rt::Symbol("UPDATEMONTHYEAR"));
  EXPECT_EQ(invoice_date(), d(20, 12, 2013));
  ASSERT_FALSE(host_.boxes().empty());
  EXPECT_EQ(host_.boxes().back().caption, "Information");
  EXPECT_EQ(host_.boxes().back().text, "Completed");
}

}  // namespace
