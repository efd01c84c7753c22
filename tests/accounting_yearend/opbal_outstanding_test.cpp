// The outstanding bills carried from the previous year: which bills carry
// how much, and the run over both years' tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/yearend/outstanding.h"
#include "data/accounting/books.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "support/ledger_invariants.h"
#include "accounting_yearend/opbal_support.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::yearend {
namespace {

using rt::Date;
using rt::Usual;
using test::ymd;

SourceLine bill(const char* series, double amount, double linked = 0, double cheque = 0, Date date = ymd(2024, 2, 1)) {
  SourceLine l;
  l.series = series;
  l.voucher = "000001";
  l.line = "\x80\x80";
  l.date = date;
  l.amount = amount;
  l.linked = linked;
  l.cheque_adjustment = cheque;
  return l;
}

TEST(OutstandingPlan, TheNewestBillsCarryFirstAndTheRestBalances) {
  struct Case {
    const char* what;
    double closing;
    std::vector<SourceLine> lines;  // newest first
    std::vector<double> carried;
    std::optional<double> balancing;
  };
  const Date end = ymd(2024, 3, 31);
  const std::vector<Case> cases = {
      {"the balance exhausted", -1000, {bill("SI ", -600), bill("SI ", -700, 300)}, {-600, -400}, std::nullopt},
      {"a credit note carried whole", -1000, {bill("SI ", 200), bill("SI ", -300)}, {200, -300}, -900},
      {"a bill paid in full", -300, {bill("SI ", -500, 500), bill("SI ", -300)}, {-300}, std::nullopt},
      {"paid only by a post-dated cheque", -500, {bill("SI ", -500, 500, 500)}, {-500}, std::nullopt},
      {"no bill of the series", -500, {bill("PI ", -500)}, {}, std::nullopt},
      {"a line of the new year", -800,
       {bill("SI ", -200, 0, 0, ymd(2024, 4, 5)), bill("SI ", -600), bill("SI ", -300)},
       {-600},
       std::nullopt},
      {"a series of two letters", -100, {bill("SI", -100)}, {-100}, std::nullopt},
  };
  for (const Case& c : cases) {
    const CarryPlan p = plan_account_bills(c.closing, c.lines, end, "SI/");
    std::vector<double> carried;
    for (const auto& [i, amount] : p.bills) carried.push_back(amount);
    EXPECT_EQ(carried, c.carried) << c.what;
    EXPECT_EQ(p.balancing, c.balancing.has_value()) << c.what;
    if (c.balancing) EXPECT_DOUBLE_EQ(p.balancing_amount, *c.balancing) << c.what;
  }
}

class Outstanding : public test::TwoYears {
 protected:
  Outstanding() {
    for (bool previous : {true, false}) {
      auto fill = [&] {
        data::OpenedTable<data::DBFSERVER> s(data::create_table(rt::Symbol("SCHEDULE"), data::unopened()), {});
        test::add(*s, schedule(3, "SUNDRY DEBTORS", "B"));
        test::add(*s, schedule(13, "SALES", "T"));
      };
      if (previous)
        in_old(fill);
      else
        fill();
    }
    in_old([&] {
      co_.rows<data::accounting::ACCOUNT>({account("RMS", "RAMESH MEDICAL", 3, 0, -1000, 30),
                                           account("CASH", "CASH", 3, 0, 600, 0),
                                           account("SALES", "SALES", 13, 0, 1600)});
      co_.rows<data::accounting::GRLEDGER>(
          {line("SI ", "000011", "RMS", -700, ymd(2024, 1, 10), 300), line("SI ", "000011", "SALES", 700, ymd(2024, 1, 10)),
           line("SI ", "000012", "RMS", -600, ymd(2024, 2, 10)), line("SI ", "000012", "SALES", 600, ymd(2024, 2, 10))});
      data::OpenedTable<data::accounting::GLPART> parts;
      parts->PUTPART("SI ", "000012", "\x80\x80", "February's bill");
    });
    co_.rows<data::accounting::ACCOUNT>({account("RMS", "RAMESH MEDICAL", 3, 0, 0, 30),
                                         account("CASH", "CASH", 3, 0, 0, 0), account("SALES", "SALES", 13, 0, 0)});
  }
  static test::Values line(const char* series, const char* number, const char* account, double amount, Date date,
                           double linked = 0) {
    return {{"GLVTSERIES", Usual(series)}, {"GLVHNO", Usual(number)},    {"GLISNO", Usual("\x80\x80")},
            {"GLACISNO", Usual(account)},  {"GLAMOUNT", Usual(amount)},  {"GLDATE", Usual(date)},
            {"GLDUEDATE", Usual(date)},    {"GLLINKED", Usual(linked)}};
  }
  OutstandingRun run() const {
    OutstandingRun r;
    r.old_folder = old_;
    r.selected = "SI/OD/";
    r.first_day = ymd(2024, 4, 1);
    return r;
  }
  // The current ledger's opening bills of an account: series, number and amount.
  std::vector<std::string> bills_of(const char* code) {
    std::vector<std::string> out;
    data::OpenedTable<data::accounting::GRLEDGER> g({.order = Usual("GL_AC")});
    for (g->SEEK(Usual(data::accounting::padded(code, 7))); !g->EOF_(); g->SKIP(1)) {
      if (util::trim(g->FIELDGET(Usual("GLACISNO")).str()) != code) break;
      out.push_back(util::trim(g->FIELDGET(Usual("GLVTSERIES")).str()) + g->FIELDGET(Usual("GLVHNO")).str() + " " +
                    util::trim(util::TRANS(g->FIELDGET(Usual("GLAMOUNT")), "9999999.99")));
    }
    return out;
  }
};

TEST_F(Outstanding, OpeningBalancesAndOpenBillsComeOverAndASecondRunGivesTheSame) {
  const OutstandingResult r = import_outstanding(run());
  EXPECT_FALSE(r.stopped);
  EXPECT_DOUBLE_EQ(account_field("RMS", "ACOPBAL"), -1000);
  EXPECT_DOUBLE_EQ(account_field("CASH", "ACOPBAL"), 600);
  // Outside the balance sheet nothing is carried.
  EXPECT_DOUBLE_EQ(account_field("SALES", "ACOPBAL"), 0);
  EXPECT_EQ(bills_of("RMS"), (std::vector<std::string>{"SI 00011 -400.00", "SI 00012 -600.00"}));
  {
    data::OpenedTable<data::accounting::GRLEDGER> g({.order = Usual("GL_SR")});
    ASSERT_TRUE(g->SEEK(Usual("SI  00012")));
    EXPECT_EQ(util::trim(g->GLNARRATION()), "February's bill");
  }
  EXPECT_EQ(test::ledger_faults(false), std::vector<std::string>{});
  import_outstanding(run());
  EXPECT_EQ(bills_of("RMS"), (std::vector<std::string>{"SI 00011 -400.00", "SI 00012 -600.00"}));
  EXPECT_DOUBLE_EQ(account_field("RMS", "ACCURBAL"), -1000);
}

TEST_F(Outstanding, WhatTheBillsDoNotExplainGoesToABalancingLine) {
  in_old([&] {
    auto a = co_.open<data::accounting::ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->SEEK(Usual("RMS    ")) && a->RECLOCK());
    a->FIELDPUT(Usual("ACCURBAL"), Usual(-1500.0));
    a->COMMITANDUNLOCK();
    a->CLOSE();
  });
  import_outstanding(run());
  EXPECT_EQ(bills_of("RMS"),
            (std::vector<std::string>{"SI 00011 -400.00", "SI 00012 -600.00", "OD 00001 -500.00"}));
  data::OpenedTable<data::accounting::GRLEDGER> g({.order = Usual("GL_SR")});
  ASSERT_TRUE(g->SEEK(Usual("OD  00001")));
  EXPECT_EQ(util::trim(g->GLNARRATION()), "On A/c Opening Balance");
  EXPECT_EQ(g->FIELDGET(Usual("GLDATE")).as_date(), ymd(2024, 3, 31));
}

TEST_F(Outstanding, AnsweringNoToTheLinkedBillsQuestionWritesNothing) {
  import_outstanding(run());
  // A payment of the new year settles a carried bill.
  {
    data::OpenedTable<data::accounting::GRLEDGER> g({.order = Usual("GL_SR")});
    ASSERT_TRUE(g->SEEK(Usual("SI  00012")) && g->RECLOCK());
    g->FIELDPUT(Usual("GLLINKED"), Usual(100.0));
    g->COMMITANDUNLOCK();
  }
  in_old([&] {
    auto a = co_.open<data::accounting::ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->SEEK(Usual("CASH   ")) && a->RECLOCK());
    a->FIELDPUT(Usual("ACCURBAL"), Usual(900.0));
    a->COMMITANDUNLOCK();
    a->CLOSE();
  });
  int asked = 0;
  OutstandingRun r = run();
  r.confirm_linked = [&] {
    ++asked;
    return false;
  };
  EXPECT_TRUE(import_outstanding(r).stopped);
  EXPECT_EQ(asked, 1);
  EXPECT_DOUBLE_EQ(account_field("CASH", "ACOPBAL"), 600);
  EXPECT_EQ(bills_of("RMS"), (std::vector<std::string>{"SI 00011 -400.00", "SI 00012 -600.00"}));
  // Yes goes on: the balances are set again.
  r.confirm_linked = [&] { return ++asked > 0; };
  EXPECT_FALSE(import_outstanding(r).stopped);
  EXPECT_DOUBLE_EQ(account_field("CASH", "ACOPBAL"), 900);
}

TEST_F(Outstanding, EarlierCarriedLinesAreFoundByTheirSeries) {
  EXPECT_FALSE(outstanding_carried_before({"SI ", "PI "}));
  import_outstanding(run());
  EXPECT_TRUE(outstanding_carried_before({"PI ", "SI "}));
}

}  // namespace
}  // namespace quim::accounting::yearend
