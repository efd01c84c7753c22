// Both books on the sample company, a year of vouchers with cash-book days:
// each book's balance brought forward on its first date is the account's
// opening balance plus its earlier lines, every date carries forward what
// the next one brings forward, the receipts and payments of each account
// agree on every date, and the last balance carried is the account's
// balance.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "accounting/commonbooks/cashbankbook.h"
#include "accounting/commonbooks/commondaybook.h"
#include "accounting/vocabulary.h"
#include "data/accounting/fields.h"
#include "data/accounting/registry.h"
#include "data/opened_table.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "support/temp_dir.h"
#include "util/strings.h"

#include "data_inventory/global_settings.h"

namespace {

using namespace quim;
using namespace quim::accounting::commonbooks;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

class SampleBooks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::TempDir("cbook_sample");
    const sample::Summary s = test::write_program_sample(folder_->path());
    ASSERT_TRUE(s.ok) << s.error;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  void SetUp() override {
    data::accounting::register_accounting_tables();
    accounting::register_accounting_functions();
    settings_.set("CASH", Usual("CASH"));
    settings_.set("EPSILON", Usual(0.01));
    // The year's lines: the period starts a month in, so that lines before
    // it make up the balances brought forward.
    data::OpenedTable<data::accounting::GRLEDGER> g(how("GL_DV"));
    ASSERT_TRUE(g);
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      const Date d = date_at(*g, "GLDATE");
      if (d.empty() || padded(text_at(*g, "GLVHNO"), 6)[0] == ' ') continue;
      if (first_.empty() || d < first_) first_ = d;
      if (last_.empty() || last_ < d) last_ = d;
    }
    ASSERT_FALSE(first_.empty());
    from_ = first_ + 31;
  }

  static data::OpenAs how(const char* order = nullptr) {
    data::OpenAs a;
    a.access = data::Access::ReadOnly;
    if (order) a.order = Usual(order);
    return a;
  }
  // The opening balance plus the lines that count before the date, and the
  // balance of the account table.
  struct Balances {
    double before = 0, current = 0;
  };
  Balances balances(const std::string& code, Date from) {
    Balances b;
    data::OpenedTable<data::accounting::ACCOUNT> a(how("AC_SR"));
    if (a->SEEK(Usual(padded(code, 7)))) {
      b.before = number_at(*a, "ACOPBAL");
      b.current = number_at(*a, "ACCURBAL");
    }
    data::OpenedTable<data::accounting::GRLEDGER> g(how("GL_SR"));
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      if (padded(text_at(*g, "GLACISNO"), 7) != padded(code, 7) || !(date_at(*g, "GLDATE") < from)) continue;
      const bool opening_bill = padded(text_at(*g, "GLVHNO"), 6)[0] == ' ' && text_at(*g, "GLVTSERIES") != "CB ";
      if (!opening_bill) b.before += number_at(*g, "GLAMOUNT");
    }
    b.before = rt::round_half_away(b.before, 2);
    return b;
  }

  static test::TempDir* folder_;
  rt::SettingGuard<std::string> dir_{&rt::RunSettings::default_dir,
                                     folder_->path() + "/" + sample::kSampleAlias + "/"};
  test::GlobalSettings settings_;
  Date first_, last_, from_;
};
test::TempDir* SampleBooks::folder_ = nullptr;

// The signed balance (a debit below 0) that a balance line of the date
// shows for the account: brought forward on its own side, carried forward
// on the other.
double balance_line(const CashBankDay& d, int position, const char* which) {
  const bool carried = std::string(which) == "Balance c/f";
  for (const DayLine& l : d.left)
    if (l.position == position && util::trim(l.particulars) == which) return l.amount;
  for (const DayLine& l : d.right)
    if (l.position == position && util::trim(l.particulars) == which) return carried ? -l.amount : l.amount;
  return 0;
}

TEST_F(SampleBooks, TheCashAndBankBookStartsAndEndsAtTheAccountsBalances) {
  const Balances cash = balances("CASH", from_), bank = balances("BANK", from_);
  data::OpenedTable<data::accounting::ACCOUNT> a(how("AC_SR"));
  data::OpenedTable<data::accounting::GRLEDGER> g(how("GL_DT"));
  data::OpenedTable<data::accounting::VHEADER> h(how("VH_SR"));
  CashBankOptions o;
  o.cash = "CASH";
  CashBankReader r(*a, *g, *h, o, {"CASH", "BANK"}, from_, last_);
  CashBankDay d;
  int dates = 0, cash_book_lines = 0;
  std::map<int, double> carried;
  while (r.next(d)) {
    for (int p : {1, 2}) {
      const double bf = balance_line(d, p, "Balance b/f");
      if (dates == 0) EXPECT_NEAR(bf, p == 1 ? cash.before : bank.before, 0.005) << "account " << p;
      else EXPECT_NEAR(bf, carried[p], 0.005) << d.day.dtoc() << " account " << p;
      carried[p] = balance_line(d, p, "Balance c/f");
      std::map<int, double> sides;
      for (const DayLine& l : d.left) sides[l.position] += std::fabs(l.amount);
      for (const DayLine& l : d.right) sides[l.position] -= std::fabs(l.amount);
      EXPECT_NEAR(sides[p], 0, 0.005) << d.day.dtoc() << " account " << p;
    }
    for (const DayLine& l : d.left) cash_book_lines += l.series == "CB ";
    ++dates;
  }
  EXPECT_GT(dates, 20);
  EXPECT_GT(cash_book_lines, 0);
  ASSERT_EQ(r.masters().size(), 2u);
  EXPECT_NEAR(r.masters()[0].balance, cash.current, 0.005);
  EXPECT_NEAR(r.masters()[1].balance, bank.current, 0.005);
}

TEST_F(SampleBooks, TheCommonDayBookCarriesTheCashAccountsBalance) {
  const Balances cash = balances("CASH", from_);
  data::OpenedTable<data::accounting::ACCOUNT> a(how("AC_SR"));
  data::OpenedTable<data::accounting::GRLEDGER> g(how("GL_DT"));
  data::OpenedTable<data::accounting::VNTYPE> t(how("VT_SR"));
  DayBookOptions o;
  o.include_cash = true;
  o.cash = "CASH";
  DayBookReader r(*a, *g, *t, o, from_, last_);
  DayBookDate d;
  ASSERT_TRUE(r.next(d));
  ASSERT_FALSE(d.rows.empty());
  const DayBookRow& bf = d.rows.front();
  EXPECT_EQ(bf.particulars, "TO Cash Balance b/f");
  EXPECT_NEAR(bf.dr.value_or(0) - bf.cr.value_or(0), -cash.before, 0.005);
  while (r.next(d)) {
  }
  EXPECT_NEAR(r.cash_balance(), cash.current, 0.005);
}

}  // namespace
