// The opening balances taken from the previous year: the difference list,
// the account update, the opening stock and the previous year's result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/yearend/opbal.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "settings/globalvalues.h"
#include "support/ledger_invariants.h"
#include "accounting_yearend/opbal_support.h"
#include "util/strings.h"

namespace quim::accounting::yearend {
namespace {

using data::accounting::ACCOUNT;
using rt::Usual;
using test::ymd;

class OpeningBalances : public test::TwoYears {
 protected:
  OpeningBalances() {
    in_old([&] {
      data::OpenedTable<data::DBFSERVER> s(data::create_table(rt::Symbol("SCHEDULE"), data::unopened()), {});
      for (const test::Values& v :
           {schedule(1, "CAPITAL", "B"), schedule(3, "SUNDRY DEBTORS", "B"), schedule(13, "SALES", "T", 20000),
            schedule(20, "EXPENSES", "P", -5000), schedule(14, "OPENING STOCK", "T"),
            schedule(15, "CLOSING STOCK", "B")})
        test::add(*s, v);
    });
    in_old([&] { fill_accounts(true); });
    fill_accounts(false);
    {
      data::OpenedTable<data::DBFSERVER> s(data::create_table(rt::Symbol("SCHEDULE"), data::unopened()), {});
      for (const test::Values& v :
           {schedule(1, "CAPITAL", "B"), schedule(3, "SUNDRY DEBTORS", "B"), schedule(13, "SALES", "T"),
            schedule(20, "EXPENSES", "P"), schedule(14, "OPENING STOCK", "T"), schedule(15, "CLOSING STOCK", "B")})
        test::add(*s, v);
    }
    // The previous year's closing stock, on its last day.
    in_old([&] {
      data::OpenedTable<data::DBFSERVER> c(data::create_table(rt::Symbol("CLDTL"), data::unopened()), {});
      test::add(*c, {{"ACDATE", Usual(ymd(2024, 3, 31))}, {"ACISNO", Usual("OPSTK")}, {"ACBAL", Usual(-8000.0)}});
      test::add(*c, {{"ACDATE", Usual(ymd(2024, 3, 31))}, {"ACISNO", Usual("OPSTK2")}, {"ACBAL", Usual(-500.0)}});
    });
  }

  void fill_accounts(bool previous) {
    data::OpenedTable<ACCOUNT> a;
    if (previous) {
      test::add(*a, account("CAP", "CAPITAL A/C", 1, 4000, 5000));
      test::add(*a, account("RMS", "RAMESH MEDICAL", 3, 0, -1200));
      test::add(*a, account("GONE", "OLD PARTY", 3, 0, -300));
      test::add(*a, account("MOVED", "MOVED PARTY", 3, 0, -700));
      test::add(*a, account("OPSTK", "OPENING STOCK", 14, -6000, -6000));
      test::add(*a, account("OPSTK2", "OPENING STOCK 2", 14, 0, 0));
      test::add(*a, account("CLSTK", "CLOSING STOCK", 15, 0, -8500));
      test::add(*a, account("SALES", "SALES", 13, 0, 20000));
    } else {
      test::add(*a, account("CAP", "CAPITAL A/C", 1, 0, 0));
      test::add(*a, account("RMS", "RAMESH MEDICAL", 3, -100, -150));
      // The new year's one sale to RMS so far.
      data::OpenedTable<data::DBFSERVER> g(data::create_table(rt::Symbol("GRLEDGER"), data::unopened()), {});
      for (const auto& [account, amount] : {std::pair{"RMS", -50.0}, std::pair{"SALES", 50.0}})
        test::add(*g, {{"GLVTSERIES", Usual("SI ")}, {"GLVHNO", Usual("000001")},
                       {"GLISNO", Usual(std::string(amount < 0 ? "\x80\x80" : "\x80\x81"))},
                       {"GLDATE", Usual(ymd(2024, 5, 2))}, {"GLACISNO", Usual(account)}, {"GLAMOUNT", Usual(amount)}});
      test::add(*a, account("MOVED", "MOVED PARTY", 1, 0, 0));
      test::add(*a, account("NEWACC", "NEW PARTY", 3, 100, 100));
      test::add(*a, account("OPSTK", "OPENING STOCK", 14, 0, 0));
      test::add(*a, account("CLSTK", "CLOSING STOCK", 15, 0, 0));
      test::add(*a, account("SALES", "SALES", 13, 0, 50));
    }
  }
};

TEST_F(OpeningBalances, TheCheckListsChangedSchedulesNewAccountsAndBalancesNotCarried) {
  const std::vector<OpBalRow> rows = difference_rows(old_);
  std::vector<std::string> seen;
  for (const OpBalRow& r : rows) seen.push_back(util::trim(r.lcode) + ">" + util::trim(r.code));
  // The schedule change first, then the new account, then the balances in
  // code order (the stock accounts and an account outside the balance
  // sheet are never compared).
  EXPECT_EQ(seen, (std::vector<std::string>{"MOVED>MOVED", "Not>NEWACC", "CAP>CAP", "GONE>GONE", "MOVED>MOVED",
                                            "RMS>RMS"}));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[1].lname, "Found A/c");
  EXPECT_EQ(rows[1].lbalance, 0);
  EXPECT_NE(rows[3].name.find("Add New"), std::string::npos);
  EXPECT_DOUBLE_EQ(rows[2].lbalance, 5000);
}

TEST_F(OpeningBalances, TheUpdateCarriesTheClosingBalancesAndKeepsTheLedgerConsistent) {
  update_accounts(difference_rows(old_));
  EXPECT_DOUBLE_EQ(account_field("CAP", "ACOPBAL"), 5000);
  EXPECT_DOUBLE_EQ(account_field("RMS", "ACOPBAL"), -1200);
  // The current balance moved with the opening balance.
  EXPECT_DOUBLE_EQ(account_field("RMS", "ACCURBAL"), -1250);
  EXPECT_DOUBLE_EQ(account_field("MOVED", "ACOPBAL"), -700);
  // A new account's balance had no previous year: it opens at nothing.
  EXPECT_DOUBLE_EQ(account_field("NEWACC", "ACOPBAL"), 0);
  // The account the new year lacked is added with its name and schedule.
  ASSERT_TRUE(has_account("GONE"));
  {
    auto a = co_.open<ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->SEEK(Usual(data::accounting::padded("GONE", 7))));
    EXPECT_EQ(util::trim(a->FIELDGET(Usual("ACNAME")).str()), "OLD PARTY");
    EXPECT_EQ(a->FIELDGET(Usual("ACSCISNO")).as_long(), 3);
    a->CLOSE();
  }
  EXPECT_TRUE(settings::global_logic("FLAGG"));
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  // A second check lists the schedule change again, and the added account
  // whose balance opened at nothing.
  std::vector<std::string> left;
  for (const OpBalRow& r : difference_rows(old_)) left.push_back(util::trim(r.code));
  EXPECT_EQ(left, (std::vector<std::string>{"MOVED", "GONE"}));
}

TEST_F(OpeningBalances, OpeningStockPairsByCodeAndWritesNothingForAnAccountWithoutPartner) {
  const std::vector<OpBalRow> rows = opening_stock_rows(old_);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(util::trim(rows[0].lcode), "OPSTK");
  EXPECT_EQ(util::trim(rows[0].code), "OPSTK");
  EXPECT_DOUBLE_EQ(rows[0].lbalance, -8000);
  EXPECT_EQ(util::trim(rows[1].lcode), "OPSTK2");
  EXPECT_EQ(util::trim(rows[1].code), "");
  EXPECT_EQ(update_opening_stock(rows, old_), 1);
  EXPECT_DOUBLE_EQ(account_field("OPSTK", "ACOPBAL"), -8000);
  data::OpenedTable<data::DBFSERVER> c(data::create_table(rt::Symbol("CLDTL"), data::unopened()),
                                       {.order = Usual("CL_DT")});
  int count = 0;
  for (c->GOTOP(); !c->EOF_(); c->SKIP(1)) ++count;
  EXPECT_EQ(count, 1);
  ASSERT_TRUE(c->SEEK(Usual(ymd(2024, 4, 1).dtos() + "OPSTK  ")));
  EXPECT_DOUBLE_EQ(c->FIELDGET(Usual("ACBAL")).as_double(), -8000);
  // Written again, the row is rewritten, not doubled.
  update_opening_stock(rows, old_);
  count = 0;
  for (c->GOTOP(); !c->EOF_(); c->SKIP(1)) ++count;
  EXPECT_EQ(count, 1);
}

TEST_F(OpeningBalances, TheResultAccountIsMadeOnlyWhenTheDifferenceMatchesIt) {
  // Closing stock -8500 less trading 20000 and profit and loss -5000.
  EXPECT_DOUBLE_EQ(previous_year_result(old_), -8000 - 500 - 15000);
  EXPECT_EQ(carry_profit_and_loss(old_), ProfitStep::NotEqual);
  EXPECT_FALSE(has_account("QUIMPL"));
  co_.rows<ACCOUNT>({account("ZZZZZZZ", "Opening Balance Difference A/c", 1, 23500, 23500)});
  EXPECT_EQ(carry_profit_and_loss(old_), ProfitStep::Created);
  EXPECT_DOUBLE_EQ(account_field("QUIMPL", "ACOPBAL"), 23500);
  {
    auto a = co_.open<ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->SEEK(Usual("QUIMPL ")));
    EXPECT_EQ(util::trim(a->FIELDGET(Usual("ACNAME")).str()), "P&L A/c (23-24)");
    a->CLOSE();
  }
  // A second time the code is taken: nothing more is made.
  EXPECT_EQ(carry_profit_and_loss(old_), ProfitStep::CodeTaken);
}

TEST(ProfitAccountName, NamesTheTwoYearsOfTheClosedYear) {
  const std::pair<rt::Date, const char*> cases[] = {
      {ymd(2008, 4, 1), "P&L A/c (07-08)"},
      {ymd(2000, 4, 1), "P&L A/c (99-00)"},
      {ymd(2024, 4, 1), "P&L A/c (23-24)"},
  };
  for (const auto& [start, name] : cases) EXPECT_EQ(profit_account_name(start), name);
}

TEST_F(OpeningBalances, MissingScheduleCodesAreAskedForInBothYearsAndWrittenAsGiven) {
  in_old([&] {
    data::OpenedTable<data::DBFSERVER> s(data::create_table(rt::Symbol("SCHEDULE"), data::unopened()), {});
    test::add(*s, schedule(30, "SUSPENSE", ""));
  });
  {
    data::OpenedTable<data::DBFSERVER> s(data::create_table(rt::Symbol("SCHEDULE"), data::unopened()), {});
    test::add(*s, schedule(31, "DEPOSITS", ""));
    test::add(*s, schedule(32, "ADVANCES", ""));
  }
  std::vector<MissingSchedule> m = missing_schedules(old_);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].year, 'O');
  EXPECT_EQ(m[0].number, 30);
  m[1].code = "P";  // the user's choice; the others are left empty
  write_schedule_codes(old_, m);
  EXPECT_TRUE(missing_schedules(old_).empty());
  auto code_of = [](long n) {
    data::OpenedTable<data::DBFSERVER> s(data::create_table(rt::Symbol("SCHEDULE"), data::unopened()),
                                         {.order = Usual("SC_SR")});
    return s->SEEK(Usual(static_cast<std::int64_t>(n))) ? util::trim(s->FIELDGET(Usual("SCCODE")).str()) : "?";
  };
  EXPECT_EQ(code_of(31), "P");
  EXPECT_EQ(code_of(32), "B");
  in_old([&] { EXPECT_EQ(code_of(30), "B"); });
}

}  // namespace
}  // namespace quim::accounting::yearend
