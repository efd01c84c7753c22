// The master look-ups: names, schedule trees (a cycle too), the series of
// an account's books, and the rows of the account and series pick lists.
#include <gtest/gtest.h>

#include "accounting/ledgerpost.h"
#include "accounting/lookups.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/accounting/tables.h"
#include "data/accounting/vntype.h"
#include "inventory/taxset.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::accounting;
using rt::Array;
using rt::Usual;
using test::add;

std::vector<long> numbers(const Array& a) {
  std::vector<long> out;
  for (const Usual& v : a.items()) out.push_back(v.is_array() ? v.as_array()[1].as_long() : v.as_long());
  return out;
}
std::vector<std::string> column(const Array& a, std::size_t i) {
  std::vector<std::string> out;
  for (const Usual& v : a.items()) out.push_back(util::rtrim(v.as_array()[i].str()));
  return out;
}

class Lookups : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "SCHEDULE", "VNTYPE", "BKTYPE", "BKDETAIL", "GRLEDGER", "GLPART"});
    auto s = open<data::accounting::SCHEDULE>();
    for (auto [n, name, gl, master] : std::vector<std::tuple<int, const char*, bool, int>>{
             {9, "SUNDRY DEBTORS (CUSTOMERS)", true, 0},
             {21, "DEBTORS DELHI", true, 9},
             {5, "CASH & BANK BALANCES", true, 0},
             {22, "DEBTORS AGRA", true, 9},
             {23, "DEBTORS KAROL BAGH", true, 21},
             {30, "LOOP A", true, 31},
             {31, "LOOP B", true, 30},
             {40, "MEMORANDUM", false, 0}})
      ASSERT_TRUE(s->APPENDRECORD(n, name, "B", gl, true, master, "S"));
    s->CLOSE();
    auto a = open<data::accounting::ACCOUNT>();
    for (auto [code, name, schedule, station] : std::vector<std::tuple<const char*, const char*, long, const char*>>{
             {"R12", "ABC TRADERS", 21, "KOTA"},
             {"R13", "BALAJI MEDICOS", 9, ""},
             {"X1", "SUSPENSE", 40, ""},
             {"Z9", "ORPHAN", 99, ""}})
      add(*a, {{"ACISNO", Usual(code)},
               {"ACNAME", Usual(name)},
               {"ACPNAME", Usual(name)},
               {"ACSCISNO", Usual(schedule)},
               {"ACSTATION", Usual(station)},
               {"ACOPBAL", Usual(-12.5)}});
    a->CLOSE();
    auto v = open<data::accounting::VNTYPE>();
    for (auto [series, name, block, days] : std::vector<std::tuple<const char*, const char*, const char*, long>>{
             {"RC", "RECEIPT", "", 0},
             {"PY", "PAYMENT", "", 0},
             {"C", "CASH", "", 0},
             {"SS", "SALES", "SALEWINDOW", 30},
             {"1SS", "SALES DEPOT", "SALEWINDOW", 15},
             {"PI", "PURCHASE", "PURWINDOW", 0},
             {"CN", "CREDIT NOTE", "", 0},
             {"JV", "JOURNAL", "", 0}})
      add(*v, {{"VTSERIES", Usual(series)}, {"VTNAME", Usual(name)}, {"VTWBLOCK", Usual(block)},
               {"VTCREDITDY", Usual(days)}, {"VTACISNO", Usual("C1")}, {"VTPRNPART", Usual(true)}});
    v->CLOSE();
    auto b = data::accounting::open_declared("BKTYPE");
    add(*b, {{"BKISNO", Usual("01")}, {"BKVTSERIES", Usual("RC PY ")}});
    add(*b, {{"BKISNO", Usual("02")}, {"BKVTSERIES", Usual("JV")}});
    b->CLOSE();
    auto d = data::accounting::open_declared("BKDETAIL");
    add(*d, {{"BDBKISNO", Usual("02")}, {"BDISNO", Usual("01")}, {"BDACISNO", Usual("R12")}});
    add(*d, {{"BDBKISNO", Usual("01")}, {"BDISNO", Usual("01")}, {"BDACISNO", Usual("R12")}});
    d->CLOSE();
  }
};

TEST_F(Lookups, NamesOfAccountsVoucherTypesAndSchedules) {
  std::string station;
  EXPECT_EQ(ACCOUNTNAME("R12", &station), data::accounting::padded("ABC TRADERS", 40));
  EXPECT_EQ(util::trim(station), "KOTA");
  EXPECT_EQ(ACCOUNTNAME("NOPE", &station), std::string(40, ' '));
  EXPECT_EQ(station, std::string(20, ' '));

  VoucherTypeRow r;
  EXPECT_EQ(util::trim(VNTYPENAME("SS", &r)), "SALES");
  EXPECT_EQ(util::trim(r.window_block), "SALEWINDOW");
  EXPECT_TRUE(r.print_narration);
  EXPECT_EQ(util::trim(VNTYPENAME("ZZ", &r)), "");
  EXPECT_EQ(util::trim(r.account), "");
  EXPECT_FALSE(r.print_narration);

  EXPECT_EQ(SCHEDULENAME(5), "CASH  BANK BALANCES");
  EXPECT_EQ(SCHEDULENAME(9), "SUNDRY DEBTORS CUSTOMERS");
  EXPECT_EQ(SCHEDULENAME(77), "");

  // By name, with the by-reference station.
  register_lookup_functions();
  std::vector<Usual> args{Usual("R12"), Usual()};
  EXPECT_EQ(util::trim(rt::find_function(rt::Symbol("ACCOUNTNAME"))->fn(args).str()), "ABC TRADERS");
  EXPECT_EQ(util::trim(args[1].str()), "KOTA");
  // As a print format's text calls it.
  EXPECT_EQ(util::trim(rt::macro_eval("AccountName(\"R12\") + SCHEDULENAME(5)").str()),
            "ABC TRADERS                             CASH  BANK BALANCES");
}

TEST_F(Lookups, ScheduleTreesPutEachChildBeforeItsDescendantsAndTheScheduleLast) {
  EXPECT_EQ(numbers(POPSCHEDULE(9)), (std::vector<long>{21, 23, 22, 9}));
  EXPECT_EQ(numbers(POPSCHEDULE(23)), (std::vector<long>{23}));
  EXPECT_EQ(POPSCHEDULE(9, true)[1].as_array()[2].as_logic(), true);
  std::string cycle;
  EXPECT_EQ(numbers(POPSCHEDULE(30, false, &cycle)), (std::vector<long>{31, 30}));
  EXPECT_NE(cycle.find("cycle at 30"), std::string::npos) << cycle;

  // One level only, in record order; without children the schedule alone.
  EXPECT_EQ(column(SCHEDULEARRAY(9), 1), (std::vector<std::string>{"SUNDRY DEBTORS (CUSTOMERS)", "DEBTORS DELHI",
                                                                     "DEBTORS AGRA"}));
  EXPECT_EQ(SCHEDULEARRAY(9, false).size(), 1u);
  EXPECT_EQ(SCHEDULEARRAY(77).size(), 0u);
}

TEST_F(Lookups, TheSeriesOfAnAccountsBooks) {
  EXPECT_EQ(DEFMVTSR("R12"), (std::vector<std::string>{"PY ", "RC ", "JV"}));  // book 01 first
  // No book names the account: every series, in name order.
  EXPECT_EQ(DEFMVTSR("R13"), (std::vector<std::string>{"C  ", "CN ", "JV ", "PY ", "PI ", "RC ", "SS ", "1SS"}));
}

TEST_F(Lookups, TheAccountListIsBuiltOncePerScheduleInTheLedgerAndOtherwiseEveryTime) {
  Array display, items;
  std::optional<long> loaded;
  AccountList how;
  how.loaded = &loaded;
  ASSERT_TRUE(build_account_list(display, items, how));
  // In the general ledger: schedules whose flag is on; an account without a schedule stays out.
  EXPECT_EQ(column(display, 1), (std::vector<std::string>{"ABC TRADERS,KOTA", "BALAJI MEDICOS"}));
  EXPECT_EQ(column(items, 1), (std::vector<std::string>{"R12", "R13"}));
  EXPECT_DOUBLE_EQ(items[1].as_array()[3].as_double(), -12.5);
  EXPECT_FALSE(build_account_list(display, items, how));  // built already

  how.general_ledger = false;
  ASSERT_TRUE(build_account_list(display, items, how));
  ASSERT_TRUE(build_account_list(display, items, how));
  EXPECT_EQ(column(items, 1), (std::vector<std::string>{"R12", "R13", "Z9", "X1"}));

  // One schedule: its own accounts, ticked, filtered.
  how.schedule = 9;
  how.initial_tick = true;
  how.filter = [](data::DBFSERVER& a) { return util::trim(a.FIELDGET(Usual("ACISNO")).str()) != "R99"; };
  ASSERT_TRUE(build_account_list(display, items, how));
  EXPECT_EQ(column(items, 1), (std::vector<std::string>{"R13"}));
  EXPECT_TRUE(items[1].as_array()[2].as_logic());
  EXPECT_EQ(loaded, 9);
}

TEST_F(Lookups, TheSeriesListFiltersByLeaderModeAndKindAndTicksEarlierChoices) {
  struct Case {
    const char* what;
    SeriesList how;
    std::vector<std::string> codes;
  };
  auto list = [](std::optional<std::string> leader, std::string mode, std::string kind, bool invert = false,
                 bool notes = false) {
    SeriesList s;
    s.leader = std::move(leader);
    s.mode = std::move(mode);
    s.kind = std::move(kind);
    s.invert = invert;
    s.notes = notes;
    return s;
  };
  const Case cases[] = {
      {"no leader: every type in name order", list(std::nullopt, "B", "SI"),
       {"C", "CN", "JV", "PY", "PI", "RC", "SS", "1SS"}},
      {"mode A: every type", list("", "A", "SI"), {"C", "CN", "JV", "PY", "PI", "RC", "SS", "1SS"}},
      {"window block, sales kind", list("", "B", "S"), {"SS"}},
      {"window block, purchase kind", list("", "B", "PI"), {"PI"}},
      {"leader 1", list("1", "B", "S"), {"1SS"}},
      {"notes always pass", list("", "B", "S", false, true), {"CN", "SS"}},
      {"mode C: the leader's first letter", list("P", "C", "P"), {"PI"}},
      {"inverted", list("", "B", "S", true), {"C", "CN", "JV", "PY", "PI", "RC", "1SS"}},
  };
  for (const Case& c : cases) {
    Array display, items;
    build_series_list(display, items, c.how, "");
    EXPECT_EQ(column(items, 1), c.codes) << c.what;
    EXPECT_EQ(display.size(), items.size()) << c.what;
  }
  Array display, items;
  build_series_list(display, items, list(std::nullopt, "A", "S"), "RC/PY/");
  EXPECT_EQ(ticked_series(items), "PY/RC/");  // C is not ticked by RC
  EXPECT_EQ(util::rtrim(display[1].as_array()[1].str()), "CASH                 C");
}

TEST_F(Lookups, SmallServicesOfTheOtherSubsystems) {
  struct Rate {
    double rate, reduction;
  };
  for (const Rate& c : {Rate{0, 0}, Rate{4, 3.846153846}, Rate{12.5, 11.111111111}, Rate{-100, 0}, Rate{-150, 0}})
    EXPECT_NEAR(inventory::GETREDUCEMRP(c.rate), c.reduction, 1e-8) << c.rate;

  struct Serial {
    rt::Date date;
    std::string serial, expected;
  };
  for (const Serial& c : {Serial{test::ymd(2013, 2, 15), "\x80\x85", "\x1a\x85"},
                          Serial{test::ymd(2013, 4, 15), "\x80\x85", "\x19\x85"},
                          Serial{rt::Date(), "\x80\x85", "\x1c\x85"},
                          Serial{test::ymd(2013, 4, 15), "  ", "  "},
                          Serial{test::ymd(2013, 4, 15), "12", "12"}})
    EXPECT_EQ(GETGLISNO(c.date, c.serial), c.expected);

  accounting::Voucher v;
  v.series = "JV";
  v.number = "1";
  v.date = test::ymd(2024, 5, 1);
  v.accounts = {"R12", "R13"};
  v.amounts = {-10, 10};
  ASSERT_TRUE(LEDGERPOST(v));
  EXPECT_FALSE(CHKCONTRAACEXIST("JV ", "000001", "R12"));
  EXPECT_TRUE(CHKCONTRAACEXIST("JV ", "000001", "X1"));
  EXPECT_TRUE(CHKCONTRAACEXIST("JV ", "000002", "R12"));

  auto a = open<data::accounting::ACCOUNT>("AC_SR");
  Array display, items;
  AccountPick how;
  how.preselection = "/R13    /";
  ASSERT_TRUE(GETACLIST(*a, display, items, how));
  EXPECT_EQ(column(display, 1), (std::vector<std::string>{"ABC TRADERS", "BALAJI MEDICOS", "ORPHAN", "SUSPENSE"}));
  std::vector<std::string> ticked;
  for (const Usual& r : items.items())
    if (r.as_array()[2].as_logic()) ticked.push_back(util::trim(r.as_array()[1].str()));
  EXPECT_EQ(ticked, (std::vector<std::string>{"R13"}));
  // Lists already built keep the user's choices.
  items[1].as_array()[2] = Usual(true);
  how.preselection.clear();
  ASSERT_TRUE(GETACLIST(*a, display, items, how));
  EXPECT_TRUE(items[1].as_array()[2].as_logic());
  a->CLOSE();
}

}  // namespace
