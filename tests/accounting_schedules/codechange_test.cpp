#include <gtest/gtest.h>

#include "accounting/schedules/codechange.h"
#include "platform/runtime/symbol.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/settings_store.h"
#include "settings/constants.h"
#include "settings/params.h"

#include "accounting_schedules/schedule_support.h"

namespace quim::test {
namespace {

using accounting::change_account_code;
using accounting::change_schedule_number;
using accounting::check_new_account_code;
using accounting::NewAccountCode;
using rt::Usual;
using Strings = std::vector<std::string>;

const std::string kReceipt = "BK 000003";

class AccountCodeChange : public CodeChangeBooks {
 protected:
  void SetUp() override {
    CodeChangeBooks::SetUp();
    ASSERT_TRUE(LEDGERPOST(voucher("JV", "1", {"R12", "S1"}, {-300, 300})));
    ASSERT_TRUE(LEDGERPOST(voucher("JV", "2", {"R12", "C1"}, {-200, 200})));
    ASSERT_TRUE(LEDGERPOST(voucher("JV", "4", {"R13", "S1"}, {-70, 70})));
    ASSERT_TRUE(LEDGERPOST(voucher("BK", "3", {"R12", "C1"}, {150, -150})));
    // The receipt settles 100 of the first bill and moves 20 to ADJ by a
    // link that names the account.
    link(kReceipt + L1, "JV 000001" + L1, 100);
    ASSERT_TRUE(accounting::LINKLEDPOST("BK", "000003", ymd(2024, 5, 2), {"R12", "ADJ"}, {-20, 20}, "Discount",
                                        "000003", {L1, A1}));
    link(kReceipt + L1, "   R12   " + A1, 20);

    put("VNTYPE", {{"VTSERIES", Usual("JV")}, {"VTACISNO", Usual("R12")}});
    put("VNTYPE", {{"VTSERIES", Usual("BK")}, {"VTACISNO", Usual("R13")}});
    put("VHEADER", {{"VHVTSERIES", Usual("JV")}, {"VHACISNO", Usual("R12")}});
    put("IHEADER", {{"IHACISNO", Usual("R12")}});
    for (const char* inv : {"1", "2"}) put("INTCRDR", {{"ACISNO", Usual("R12")}, {"INVNO", Usual(inv)}});
    put("INTCRDR", {{"ACISNO", Usual("R13")}, {"INVNO", Usual("3")}});
    put("BKDETAIL", {{"BDBKISNO", Usual("01")}, {"BDACISNO", Usual("R12")}});
    put("BKTYPE", {{"BKISNO", Usual("01")}, {"BKACISNO", Usual("R12")}});
    put("PDCHDR", {{"PDCACISNO", Usual("R12")}});
    put("ACADDRES", {{"ACISNO", Usual("R12")}, {"ACPERSON", Usual("Ravi")}});
    put("STDPART", {{"SPVTSERIES", Usual("JV")}, {"SPACISNO", Usual("R12")}, {"SPPART", Usual("Paid")}});
    put("CUSTOMER", {{"CUCODE", Usual("C01")}, {"CUACISNO", Usual("R12")}});
    put("SPMAS", {{"SPCODE", Usual("S1")}, {"SPACISNO", Usual("R12")}});
    put("TAXTYPE", {{"TXSEQNO", Usual("T1")}, {"TXPOSTAC", Usual("R12")}, {"TXTAXAC", Usual("R13")},
                    {"TXSCHAC", Usual("R12")}});
    // The posting accounts: this principal's in the settings, every
    // principal's stored.
    // A second principal with a tax type of its own.
    ASSERT_TRUE(data::check_tables({{"PCOMPANY", ""}, {"TAXTYPE", "3"}}, false));
    put("PCOMPANY", {{"PCCODE", Usual("2")}, {"PCNAME", Usual("Acme Pharma")}});
    put("PCOMPANY", {{"PCCODE", Usual("3")}, {"PCNAME", Usual("Bolt Laboratories")}});
    {
      data::InitArgs third;
      third.principal = Usual("3");
      data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("TAXTYPE"), data::unopened(third)), {});
      ASSERT_TRUE(t);
      add(*t, {{"TXSEQNO", Usual("T9")}, {"TXPOSTAC", Usual("R12")}});
    }
    folder_.sys().set(rt::Symbol("DISC_AC"), Usual("R12"));
    {
      data::OpenParams params(true);
      ASSERT_TRUE(params.used());
      for (auto [principal, name, code] : {std::tuple{"1", "DISC_AC", "R12"}, std::tuple{"2", "DISC_AC", "R12"},
                                           std::tuple{"2", "ROUND_AC", "C1"}})
        ASSERT_TRUE(params.table().append({"WVCONST.DBF", principal, name, *settings::scramble_param(code)}));
    }
    ASSERT_EQ(ledger_faults(), Strings{});
  }

  // Where the account codes stand, table by table.
  Strings codes() {
    Strings out;
    auto joined = [](const Strings& v) {
      std::string s;
      for (const std::string& x : v) s += (s.empty() ? "" : ",") + x;
      return s;
    };
    for (auto [table, field] : std::vector<std::pair<const char*, const char*>>{
             {"VNTYPE", "VTACISNO"}, {"VHEADER", "VHACISNO"}, {"IHEADER", "IHACISNO"}, {"INTCRDR", "ACISNO"},
             {"BKDETAIL", "BDACISNO"}, {"BKTYPE", "BKACISNO"}, {"PDCHDR", "PDCACISNO"}, {"LINK", "LINKEDGLVN"},
             {"ACADDRES", "ACISNO"}, {"STDPART", "SPACISNO"}, {"CUSTOMER", "CUACISNO"}, {"SPMAS", "SPACISNO"},
             {"TAXTYPE", "TXPOSTAC"}, {"TAXTYPE", "TXTAXAC"}, {"TAXTYPE", "TXSCHAC"}})
      out.push_back(std::string(table) + "." + field + "=" + joined(column(table, field)));
    return out;
  }
  // The stored posting accounts as "principal name=code", in file order.
  Strings stored_settings() {
    Strings out;
    data::OpenParams params;
    for (params.table().GOTOP(); !params.table().EOF_(); params.table().SKIP(1))
      out.push_back(util::trim(text(params.table(), "PPCODE")) + " " + util::trim(text(params.table(), "PNAME")) + "=" +
                    util::trim(settings::unscramble_param(text(params.table(), "PVALUE"))));
    return out;
  }
  std::string setting(const char* name) { return util::rtrim(folder_.sys().get(rt::Symbol(name)).str()); }
  std::vector<std::string> ledger_accounts() { return column("GRLEDGER", "GLACISNO"); }
};

TEST_F(AccountCodeChange, APlainChangeRewritesEveryTableAndKeepsTheAccount) {
  const AccountRow before = account_row("R12");
  std::vector<std::string> steps;
  ASSERT_TRUE(change_account_code("R12", "R99", false,
                                  [&](int step, int total, const std::string& message) {
                                    steps.push_back(std::to_string(step) + "/" + std::to_string(total) + " " + message);
                                  }))
      << "the change";
  EXPECT_EQ(steps.front(), "1/16 Changing Account Code in Voucher Type");
  EXPECT_EQ(steps.back(), "16/16 Changing Account Code in Account");

  EXPECT_EQ(codes(), (Strings{"VNTYPE.VTACISNO=R99,R13", "VHEADER.VHACISNO=R99", "IHEADER.IHACISNO=R99",
                              "INTCRDR.ACISNO=R99,R99,R13", "BKDETAIL.BDACISNO=R99", "BKTYPE.BKACISNO=R99",
                              "PDCHDR.PDCACISNO=R99",
                              // the link to a ledger line keeps its voucher number
                              "LINK.LINKEDGLVN=000001,R99", "ACADDRES.ACISNO=R99", "STDPART.SPACISNO=R99",
                              "CUSTOMER.CUACISNO=R99", "SPMAS.SPACISNO=R99", "TAXTYPE.TXPOSTAC=R99",
                              "TAXTYPE.TXTAXAC=R13", "TAXTYPE.TXSCHAC=R99"}));
  EXPECT_EQ(setting("DISC_AC"), "R99");
  EXPECT_EQ(stored_settings(), (Strings{"1 DISC_AC=R99", "2 DISC_AC=R99", "2 ROUND_AC=C1"}));
  {
    data::InitArgs third;
    third.principal = Usual("3");
    data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("TAXTYPE"), data::unopened(third)), {});
    ASSERT_TRUE(t);
    t->GOTOP();
    EXPECT_EQ(util::rtrim(text(*t, "TXSEQNO")), "T9");
    EXPECT_EQ(util::rtrim(text(*t, "TXPOSTAC")), "R99");
  }
  EXPECT_EQ(account_row("R99"), before);
  EXPECT_EQ(account_row("R12"), AccountRow{});
  for (const std::string& code : ledger_accounts()) EXPECT_NE(code, "R12");
  // Found under the new code in the account order of the ledger.
  {
    data::OpenAs how;
    how.order = Usual("GL_AC");
    data::OpenedTable<data::accounting::GRLEDGER> g(how);
    EXPECT_TRUE(g->SEEK(Usual("R99    "), Usual(true)) && util::rtrim(text(*g, "GLACISNO")) == "R99");
  }
  // The copy of the receipt's links was rebuilt with the new code.
  EXPECT_NE(accounting::GETGLLINKVHR("BK ", "000003", L1).back().number.find("R99"), std::string::npos);
  EXPECT_EQ(ledger_faults(), Strings{});
}

TEST_F(AccountCodeChange, AMergeMovesEverythingToTheSurvivorAndAddsTheBalances) {
  put("ACADDRES", {{"ACISNO", Usual("R13")}, {"ACPERSON", Usual("Rekha")}});
  const AccountRow old_row = account_row("R12"), survivor = account_row("R13");
  EXPECT_EQ(check_new_account_code("R12", "R13"), NewAccountCode::Taken);
  ASSERT_TRUE(change_account_code("R12", "R13", true));

  EXPECT_EQ(account_row("R12"), AccountRow{});
  const AccountRow merged = account_row("R13");
  EXPECT_EQ(merged.name, survivor.name);
  EXPECT_EQ(merged.schedule, survivor.schedule);
  EXPECT_DOUBLE_EQ(merged.opening, old_row.opening + survivor.opening);
  EXPECT_DOUBLE_EQ(merged.current, old_row.current + survivor.current);
  EXPECT_EQ(column("VNTYPE", "VTACISNO"), (Strings{"R13", "R13"}));
  EXPECT_EQ(column("INTCRDR", "ACISNO"), (Strings{"R13", "R13", "R13"}));
  // The survivor had an address: the old account's row went.
  EXPECT_EQ(column("ACADDRES", "ACPERSON"), (Strings{"Rekha"}));
  for (const std::string& code : ledger_accounts()) EXPECT_NE(code, "R12");
  EXPECT_EQ(ledger_faults(), Strings{});
}

TEST_F(AccountCodeChange, AMergeIntoAnAccountWithoutAddressKeepsTheOldAddress) {
  ASSERT_TRUE(change_account_code("R12", "S1", true));
  EXPECT_EQ(column("ACADDRES", "ACISNO"), (Strings{"S1"}));
  EXPECT_EQ(column("ACADDRES", "ACPERSON"), (Strings{"Ravi"}));
  EXPECT_EQ(ledger_faults(), Strings{});
}

TEST_F(AccountCodeChange, RefusalsWriteNothing) {
  struct Case {
    const char* old_code;
    const char* new_code;
    bool merge;
    NewAccountCode verdict;
    const char* reason;
  };
  const Case cases[] = {
      {"R12", "R12", false, NewAccountCode::Invalid, "Invalid New Account Code"},
      {"R12", "", false, NewAccountCode::Invalid, "Invalid New Account Code"},
      {"R12", "R13", false, NewAccountCode::Taken, "Account Code Already Exists"},
      {"NONE", "R77", false, NewAccountCode::NoAccount, "The account to change is not in the account table."},
      // The adjustment link keeps the code in 6 characters.
      {"R12", "R123456", false, NewAccountCode::TooLongForLinks,
       "Bill links keep this account's code in 6 characters.\r\nThe new code may have at most 6."},
      {"R12", "R123456", true, NewAccountCode::TooLongForLinks,
       "Bill links keep this account's code in 6 characters.\r\nThe new code may have at most 6."},
  };
  const Strings before = codes();
  const Strings lines_before = ledger_accounts();
  for (const Case& c : cases) {
    EXPECT_EQ(check_new_account_code(c.old_code, c.new_code), c.verdict) << c.old_code << " to " << c.new_code;
    accounting::Posted p = change_account_code(c.old_code, c.new_code, c.merge);
    EXPECT_EQ(p.reason, c.reason) << c.old_code << " to " << c.new_code;
  }
  EXPECT_EQ(codes(), before);
  EXPECT_EQ(ledger_accounts(), lines_before);
  // Seven characters are fine for an account no link names.
  EXPECT_EQ(check_new_account_code("R13", "R130000"), NewAccountCode::Free);
}

TEST_F(AccountCodeChange, ALockNeverHadStopsTheRunAndTheSameChangeFinishesIt) {
  struct Case {
    const char* table;
    const char* field;
    const char* old_code;
    const char* new_code;
    bool merge;
  };
  // A walk in account order, a walk of the whole table, and the survivor
  // of a merge.
  const Case cases[] = {{"GRLEDGER", "GLACISNO", "R12", "R99", false},
                        {"VHEADER", "VHACISNO", "R12", "R99", false},
                        {"ACCOUNT", "ACISNO", "R12", "R13", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::int64_t held = record_with(c.table, c.field, c.table == std::string("ACCOUNT") ? c.new_code : c.old_code);
    ASSERT_GT(held, 0);
    const AccountRow survivor = account_row(c.new_code), old_row = account_row(c.old_code);
    {
      OtherStation other(folder_.path(std::string(c.table) + ".DBF"), held);
      ASSERT_TRUE(other.holding());
      accounting::Posted p = change_account_code(c.old_code, c.new_code, c.merge);
      EXPECT_FALSE(p);
      EXPECT_NE(p.reason.find(c.merge ? "Nothing was changed" : "Run the same change again to finish it."),
                std::string::npos)
          << p.reason;
      // The account row is the last to change; a merge whose survivor
      // cannot be had writes nothing at all.
      EXPECT_EQ(account_row(c.old_code), old_row);
      if (c.merge) {
        EXPECT_EQ(ledger_faults(), Strings{});
      }
    }
    ASSERT_TRUE(change_account_code(c.old_code, c.new_code, c.merge)) << "the second run";
    EXPECT_EQ(account_row(c.old_code), AccountRow{});
    EXPECT_DOUBLE_EQ(account_row(c.new_code).current, survivor.current + old_row.current);
    EXPECT_EQ(ledger_faults(), Strings{});
    // Back again for the next case.
    if (!c.merge) {
      ASSERT_TRUE(change_account_code(c.new_code, c.old_code, false));
    }
  }
}

// ---------------------------------------------------------------- schedule numbers

class ScheduleNumberChange : public CodeChangeBooks {
 protected:
  void SetUp() override {
    CodeChangeBooks::SetUp();
    schedule(5, "SUNDRY DEBTORS");
    schedule(6, "LOCAL DEBTORS", 5);
    schedule(7, "TRADE DEBTORS", 5);
    for (const char* code : {"D1", "D2", "D3"}) account(code, (std::string("DEBTOR ") + code).c_str(), 5);
    account("E1", "EXPENSE", 7);
    put("BKDETAIL", {{"BDBKISNO", Usual("01")}, {"BDSCISNO", Usual(5L)}});
    put("BKDETAIL", {{"BDBKISNO", Usual("01")}, {"BDSCISNO", Usual(7L)}});
  }
  Strings schedule_of_accounts() {
    Strings out;
    for (const char* code : {"D1", "D2", "D3", "E1"}) out.push_back(std::to_string(account_row(code).schedule));
    return out;
  }
};

TEST_F(ScheduleNumberChange, RenumberingMovesAccountsSubSchedulesAndBookColumnsEitherWay) {
  for (long to : {2L, 8L}) {
    SCOPED_TRACE(to);
    const long from = to == 2 ? 5 : 2;
    ASSERT_TRUE(change_schedule_number(from, to));
    const std::string n = std::to_string(to);
    EXPECT_EQ(schedule_of_accounts(), (Strings{n, n, n, "7"}));
    EXPECT_EQ(column("SCHEDULE", "SCISNO"), (Strings{n, "6", "7"}));
    EXPECT_EQ(column("SCHEDULE", "SCMISNO"), (Strings{"0", n, n}));
    EXPECT_EQ(column("BKDETAIL", "BDSCISNO"), (Strings{n, "7"}));
  }
}

TEST_F(ScheduleNumberChange, RefusalsChangeNothing) {
  settings_.set("CLSTKSNO", Usual(7L));
  struct Case {
    int from, to;
    const char* reason;
  };
  const Case cases[] = {
      {5, 6, "Schedule No. Already Exists"},
      {5, 5, "Invalid New Schedule No."},
      {5, 0, "Invalid New Schedule No."},
      {5, 1000, "A Schedule No. is from 1 to 999."},
      {4, 8, "Schedule No. 4 Doesn't Exists"},
      {7, 8, "Schedule No. 7 holds the stock accounts of the settings.\r\nIts number cannot be changed."},
  };
  for (const Case& c : cases) EXPECT_EQ(change_schedule_number(c.from, c.to).reason, c.reason) << c.from << " to " << c.to;
  EXPECT_EQ(schedule_of_accounts(), (Strings{"5", "5", "5", "7"}));
  EXPECT_EQ(column("SCHEDULE", "SCISNO"), (Strings{"5", "6", "7"}));
}

TEST_F(ScheduleNumberChange, ALockNeverHadStopsTheRunAndTheSameChangeFinishesIt) {
  {
    OtherStation other(folder_.path("ACCOUNT.DBF"), record_with("ACCOUNT", "ACISNO", "D2"));
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(change_schedule_number(5, 9));
    EXPECT_EQ(column("SCHEDULE", "SCISNO"), (Strings{"5", "6", "7"}));
  }
  {
    // The schedule row itself held elsewhere: nothing changes.
    OtherStation other(folder_.path("SCHEDULE.DBF"), record_with("SCHEDULE", "SCISNO", "5"));
    ASSERT_TRUE(other.holding());
    const Strings before = schedule_of_accounts();
    const accounting::Posted p = change_schedule_number(5, 9);
    EXPECT_NE(p.reason.find("Nothing was changed"), std::string::npos) << p.reason;
    EXPECT_EQ(schedule_of_accounts(), before);
  }
  ASSERT_TRUE(change_schedule_number(5, 9));
  EXPECT_EQ(schedule_of_accounts(), (Strings{"9", "9", "9", "7"}));
  EXPECT_EQ(column("SCHEDULE", "SCMISNO"), (Strings{"0", "9", "9"}));
}

}  // namespace
}  // namespace quim::test
