// The account master's rules without a window: the code and print name made
// from a name, the opening balance and the current balance, the checks and
// the delete guard over a small company.
#include <gtest/gtest.h>

#include "accounting/accounts/accountrules.h"
#include "settings/constants.h"
#include "data/accounting/account.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::accounting;
using rt::Usual;

TEST(AccountCode, IsMadeFromTheInitialsOfTheName) {
  struct Case {
    const char* name;
    const char* code;
  } cases[] = {
      {"RAMESH MEDICAL STORES", "RMS    "},
      {"ramesh medical stores                  ", "RMS    "},  // trailing blanks of the empty control
      {"A  B", "A B    "},                                     // two blanks put a blank in
      {"A B C D E F G H", "ABCDEFG"},                          // eight words: the first seven initials
      {"SUNDRY", "S      "},
      {"", "       "},
  };
  for (const Case& c : cases) EXPECT_EQ(account_code_from_name(c.name), c.code) << c.name;
}

TEST(AccountCode, PrintNameCapitalisesEachWord) {
  EXPECT_EQ(print_name_from_name("RAMESH medical  sTORES"), "Ramesh Medical  Stores");
  EXPECT_EQ(print_name_from_name(""), "");
}

TEST(AccountBalance, OpeningSideAndTheCurrentBalanceMoveTogether) {
  EXPECT_EQ(opening_entry(-500).side, 'D');
  EXPECT_DOUBLE_EQ(opening_entry(-500).amount, 500);
  EXPECT_EQ(opening_entry(0).side, 'C');
  EXPECT_DOUBLE_EQ(signed_opening(500, 'D'), -500);
  EXPECT_DOUBLE_EQ(signed_opening(200, 'C'), 200);
  // A new account: 500.00 Dr gives a current balance of -500.00.
  EXPECT_DOUBLE_EQ(current_after_opening_change(0, 0, signed_opening(500, 'D')), -500);
  // Changed later to 200.00 Cr while the current balance is -800.00.
  EXPECT_DOUBLE_EQ(current_after_opening_change(-800, -500, 200), -100);
  EXPECT_DOUBLE_EQ(current_after_opening_change(0.1, 0.2, 0.3), 0.2);
}

TEST(AccountChecks, ScheduleAndEntryFaultsInTheirOrder) {
  EXPECT_EQ(schedule_verdict(99, 99, true), ScheduleVerdict::ClosingStock);
  EXPECT_EQ(schedule_verdict(0, 99, false), ScheduleVerdict::Empty);
  EXPECT_EQ(schedule_verdict(12, 99, false), ScheduleVerdict::Missing);
  EXPECT_EQ(schedule_verdict(12, 99, true), ScheduleVerdict::Ok);
  EXPECT_EQ(schedule_message(ScheduleVerdict::ClosingStock), "Can't Create Account Under This Schedule ");
  EXPECT_EQ(schedule_message(ScheduleVerdict::Missing), "Schedule Code Doesn't Exist");

  EXPECT_EQ(account_entry_fault("       ", "", 0), AccountEntryFault::EmptyCode);
  EXPECT_EQ(account_entry_fault("RMS", "   ", 0), AccountEntryFault::EmptyName);
  EXPECT_EQ(account_entry_fault("RMS", "RAMESH", 0), AccountEntryFault::NoSchedule);
  EXPECT_EQ(account_entry_fault("RMS", "RAMESH", 9), AccountEntryFault::None);
  EXPECT_EQ(account_entry_message(AccountEntryFault::EmptyCode), "Empty Account CODE");
  EXPECT_EQ(account_entry_message(AccountEntryFault::NoSchedule), "Empty Account Group/Schedule");
}

TEST(AccountDeleteGuard, TheRefusalListsThePlacesOnLines) {
  EXPECT_EQ(account_delete_refusal({"Accounts"}),
            "Account Entries exist in the following options : \r\nAccounts; \r\n Can't Delete");
  EXPECT_EQ(account_delete_refusal({"Opening Bal.", "Customer"}),
            "Account Entries exist in the following options : \r\nOpening Bal.\r\nCustomer; \r\n Can't Delete");
}

class AccountUses : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "VNTYPE", "CUSTOMER", "TAXTYPE"});
  }
};

TEST_F(AccountUses, LedgerLinesComeBeforeTheOpeningBalanceAndMastersFollow) {
  {
    auto g = open<data::accounting::GRLEDGER>();
    test::add(*g, {{"GLVTSERIES", Usual("JV ")}, {"GLVHNO", Usual("000001")}, {"GLACISNO", Usual("C12")},
                   {"GLAMOUNT", Usual(10.0)}, {"GLDATE", Usual(test::ymd(2024, 5, 1))}});
    g->CLOSE();
    auto v = data::accounting::open_declared("VNTYPE");
    test::add(*v, {{"VTSERIES", Usual("BR ")}, {"VTNAME", Usual("BANK RECEIPT")}, {"VTACISNO", Usual("C12")}});
    v->CLOSE();
    auto t = open<data::inventory::TAXTYPE>();
    test::add(*t, {{"TXSEQNO", Usual("T1")}, {"TXTAXAC", Usual("C1")}});
    t->CLOSE();
  }
  // Ledger lines of C12 do not count for C1: the code is compared whole.
  EXPECT_EQ(account_uses("C1", 0, nullptr), (std::vector<std::string>{"Tax Type"}));
  EXPECT_EQ(account_uses("C1", 50, nullptr), (std::vector<std::string>{"Opening Bal.", "Tax Type"}));
  // With ledger lines the opening balance is not listed.
  EXPECT_EQ(account_uses("C12", 50, nullptr), (std::vector<std::string>{"Accounts", "Voucher Type"}));
  std::string failure;
  EXPECT_TRUE(account_uses("ZZ", 0, &failure).empty());
  EXPECT_EQ(failure, "");
}

// The posting accounts of the settings in use (cash discount, round-off,
// freight ...) hold codes too: the account they name is not deleted.
TEST_F(AccountUses, APostingAccountOfTheSettingsKeepsItsAccount) {
  auto sys = rt::make_ref<settings::SYSCONSTCLASS>();
  settings::set_sysconst(sys);
  struct Restore {
    ~Restore() { settings::set_sysconst({}); }
  } restore;
  sys->set(rt::Symbol("ROUND_AC"), Usual("RND"));
  EXPECT_EQ(account_uses("RND", 0, nullptr), (std::vector<std::string>{"Posting Setting"}));
  // Compared whole: RN is another account.
  EXPECT_TRUE(account_uses("RN", 0, nullptr).empty());
}

TEST_F(AccountUses, ATableThatCannotBeReadIsNamedAndTheMissingOnesHoldNothing) {
  // A damaged voucher-type table: the guard says which, so the delete stops.
  {
    std::FILE* f = std::fopen(folder_.path("VNTYPE.DBF").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a table", f);
    std::fclose(f);
  }
  std::string failure;
  account_uses("C1", 0, &failure);
  EXPECT_NE(failure.find("VNTYPE"), std::string::npos) << failure;
}

}  // namespace
