// Statements of bills, declaration forms, location transfers and the
// transaction list: their look-ups, their numbers and their migration.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "data/inventory/documents/formhdr.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/parties/smthdr.h"
#include "data/inventory/stock/stkloc.h"
#include "data_inventory/inventory_support.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using Values = std::vector<std::pair<const char*, Usual>>;

void add(data::DBFSERVER& t, const Values& row) {
  ASSERT_TRUE(t.APPEND());
  for (const auto& [f, v] : row) t.FIELDPUT(Usual(f), v);
  ASSERT_TRUE(t.COMMITANDUNLOCK());
}

std::string txt(data::DBFSERVER& t, const char* f) { return desc::text(t.FIELDGET(Usual(f))); }
double num(data::DBFSERVER& t, const char* f) { return desc::number(t.FIELDGET(Usual(f))); }
Usual lend(const rt::Ref<data::DBFSERVER>& s) { return Usual(rt::Ref<rt::Object>(s)); }

// Runs `add_one` `count` times in this process and in a second one at the
// same time; true when both added every row.
template <class F>
bool two_stations(int count, F add_one) {
  const pid_t child = ::fork();
  if (child == 0) {
    bool ok = true;
    for (int i = 0; i < count; ++i) ok &= add_one();
    ::_exit(ok ? 0 : 1);
  }
  bool ok = child > 0;
  for (int i = 0; i < count; ++i) ok &= add_one();
  int status = 0;
  ::waitpid(child, &status, 0);
  return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Numbers 1 .. n, each once.
void expect_numbers_one_to(data::DBFSERVER& t, const char* field, int n) {
  std::multiset<double> seen;
  t.SETORDER(Usual(0));
  for (t.GOTOP(); !t.EOF_(); t.SKIP()) seen.insert(num(t, field));
  std::multiset<double> want;
  for (int i = 1; i <= n; ++i) want.insert(i);
  EXPECT_EQ(seen, want);
}

class Parties : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data::check_tables({{"CUSTOMER", ""}, {"SUPPLIER", ""}}, false));
    customers = data::create_table(rt::Symbol("CUSTOMER"));
    suppliers = data::create_table(rt::Symbol("SUPPLIER"));
    add(*customers,
        {{"CUCODE", Usual("C1")}, {"CUNAME", Usual("City Medicals")}, {"CUSTATION", Usual("PUNE")}});
    add(*customers, {{"CUCODE", Usual("BOTH")}, {"CUNAME", Usual("Both As Customer")}});
    add(*suppliers, {{"SUCODE", Usual("BOTH")}, {"SUNAME", Usual("Both As Supplier")}});
    add(*suppliers, {{"SUCODE", Usual("S1")}, {"SUNAME", Usual("Shree Pharma")}});
    customers->SETORDER(Usual("CU_CD"));
    suppliers->SETORDER(Usual("SU_CD"));
  }
  test::InventoryFolder folder;
  rt::Ref<data::DBFSERVER> customers, suppliers;
};

// ---- statements -----------------------------------------------------------------------------

TEST_F(Parties, AStatementNamesItsCustomerOrBlanks) {
  ASSERT_TRUE(data::check_tables({{"SMTHDR", ""}}, false));
  auto s = data::open_table<SMTHDR>();
  add(*s, {{"STOCKIST", Usual("C1")}});
  EXPECT_EQ(s->PARTYNAME(), std::string(40, ' '));  // no customer table lent
  EXPECT_EQ(s->PARTYSTATION(), std::string(15, ' '));
  s->OCUSTTBL.attach(lend(customers));
  EXPECT_EQ(s->PARTYNAME(), desc::pad("City Medicals", 40));
  EXPECT_EQ(s->PARTYSTATION(), desc::pad("PUNE", 15));
  add(*s, {{"STOCKIST", Usual("NOSUCH")}});
  EXPECT_EQ(s->PARTYNAME(), std::string(40, ' '));
  EXPECT_EQ(s->PARTYSTATION(), std::string(15, ' '));
}

TEST(Statements, TwoStationsNumberingStatementsAtOnceNeverShareANumber) {
  test::InventoryFolder folder;
  ASSERT_TRUE(data::check_tables({{"SMTHDR", ""}}, false));
  const rt::Date day = rt::Date::from_ymd(2024, 4, 30);
  EXPECT_TRUE(two_stations(20, [&] {
    auto s = data::open_table<SMTHDR>();
    return s->add_statement(day, day, day, "C1") > 0;
  }));
  auto s = data::open_table<SMTHDR>();
  expect_numbers_one_to(*s, "STMTNO", 40);
  EXPECT_EQ(s->add_statement(day, day, day, "C2"), 41);
  EXPECT_EQ(txt(*s, "STOCKIST"), "C2     ");
}

TEST(Statements, TwoCharacterBillSeriesTakeTheDefaultSeries) {
  test::InventoryFolder folder;
  rt::Array old{col("STMTNO", "N", 6), col("BILLSR", "C", 2), col("BILLNO", "N", 6)};
  folder.make_table("SMTDTL.DBF", old,
                    {{{"BILLSR", Usual("SI")}, {"BILLNO", Usual(15)}},
                     {{"BILLSR", Usual("CM")}, {"BILLNO", Usual(3)}},
                     {{"BILLSR", Usual("SI")}, {"BILLNO", Usual(0)}},
                     {{"BILLSR", Usual("S")}, {"BILLNO", Usual(4)}}});
  ASSERT_TRUE(data::check_tables({{"SMTDTL", ""}}, false));
  auto d = data::open_table<SMTDTL>(data::InitArgs{.order = Usual(0)});
  std::vector<std::string> got;
  for (d->GOTOP(); !d->EOF_(); d->SKIP()) got.push_back(txt(*d, "BILLSR"));
  EXPECT_EQ(got, (std::vector<std::string>{"SIA", "CMA", "SI ", "SA "}));
  d->CLOSE();
  // A rebuild for another reason (the series already three wide) changes nothing.
  auto m = data::open_table<SMTDTL>(data::InitArgs{.open_mode = Usual(false)});
  EXPECT_TRUE(m->POSTCHANGE(Usual(rt::Array{col("BILLSR", "C", 3)}), Usual()));
  d = data::open_table<SMTDTL>(data::InitArgs{.order = Usual(0)});
  d->GOTOP();
  EXPECT_EQ(txt(*d, "BILLSR"), "SIA");
}

// ---- declaration forms ----------------------------------------------------------------------

TEST_F(Parties, AFormNamesTheCustomerFirstThenTheSupplier) {
  ASSERT_TRUE(data::check_tables({{"FORMHDR", ""}}, false));
  auto f = data::open_table<FORMHDR>();
  struct Case {
    const char* code;
    const char* type;
    const char* name;
  } cases[] = {{"BOTH", "P", "Both As Customer"},
               {"S1", "S", "Shree Pharma"},
               {"C1", "P", "City Medicals"},
               {"NONE", "S", ""}};
  for (const Case& c : cases) {
    add(*f, {{"FHACISNO", Usual(c.code)}, {"FHTYPE", Usual(c.type)}});
    EXPECT_EQ(f->FHPARTYNAME(), std::string(40, ' ')) << "nothing lent";
  }
  f->CUSTTBL.attach(lend(customers));
  f->SUPPLIERTBL.attach(lend(suppliers));
  f->SETORDER(Usual(0));
  f->GOTOP();
  for (const Case& c : cases) {
    EXPECT_EQ(f->FHPARTYNAME(), desc::pad(c.name, 40)) << c.code;
    f->SKIP();
  }
}

// ---- location transfers ---------------------------------------------------------------------

TEST(Transfers, LocationAndProductNamesComeFromTheLentTablesOrAreBlank) {
  test::InventoryFolder folder;
  ASSERT_TRUE(data::check_tables({{"LOCATION", ""}}, false));
  folder.check({"STTFHDR", "STTFDTL", "PRODUCT"});
  auto places = data::open_table<LOCATION>(data::InitArgs{.order = Usual("LC_CD")});
  add(*places, {{"LOCCODE", Usual("02")}, {"LOCNAME", Usual("Godown")}});
  auto products = data::create_table(rt::Symbol("PRODUCT"));
  add(*products, {{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Paracetamol")}, {"PDPACKING", Usual("10 TAB")}});
  products->SETORDER(Usual("PD_CD"));
  auto h = data::open_table<STTFHDR>();
  auto d = data::open_table<STTFDTL>();
  add(*h, {{"TOLOCCODE", Usual("02")}});
  add(*d, {{"STKLOCCODE", Usual("02")}, {"STKPDCODE", Usual("P1")}, {"STKBOXSIZE", Usual(1)}});
  EXPECT_EQ(h->LOCNAME(), std::string(50, ' '));
  EXPECT_EQ(d->LOCNAME(), std::string(50, ' '));
  EXPECT_EQ(d->STKPRODNAME(), std::string(40, ' '));
  EXPECT_EQ(d->STKPACKING(), std::string(10, ' '));
  h->OLOCATION.attach(lend(places));
  d->OLOCATION.attach(lend(places));
  d->OPRODUCT.attach(lend(products));
  EXPECT_EQ(h->LOCNAME(), desc::pad("Godown", 50));
  EXPECT_EQ(d->LOCNAME(), desc::pad("Godown", 50));
  EXPECT_EQ(d->STKPRODNAME(), desc::pad("Paracetamol", 40));
  EXPECT_EQ(util::trim(d->STKPACKING()), "10 TAB");
  add(*h, {{"TOLOCCODE", Usual("09")}});
  EXPECT_EQ(h->LOCNAME(), std::string(50, ' '));
}

TEST(Transfers, TwoStationsNumberingTransfersAtOnceNeverShareANumber) {
  test::InventoryFolder folder;
  folder.check({"STTFHDR"});
  const rt::Date day = rt::Date::from_ymd(2024, 9, 1);
  EXPECT_TRUE(two_stations(20, [&] {
    auto h = data::open_table<STTFHDR>();
    return h->add_transfer(day, "02", "Generating From Transaction") > 0;
  }));
  auto h = data::open_table<STTFHDR>();
  expect_numbers_one_to(*h, "TOSEQNO", 40);
  h->GOTOP();
  EXPECT_EQ(txt(*h, "TOSERIES"), "A");
  EXPECT_EQ(h->FIELDGET(Usual("TODATE")).as_date(), day);
}

// ---- the transaction list -------------------------------------------------------------------

TEST(TransactionList, PartyColumnsAreStoredUnderTheirOldNames) {
  test::InventoryFolder folder;
  folder.check({"TTRAN"});
  auto t = data::open_table<TTRAN>();
  EXPECT_EQ(t->FIELDNAME(5), "PARYTCD");
  EXPECT_EQ(t->FIELDNAME(6), "PARYTNAME");
  EXPECT_TRUE(t->APPENDINTRAN(true, Usual(1), Usual("SI"), Usual("Sales"), Usual(12), Usual("C1"),
                              Usual("City Medicals"), Usual(150.5)));
  ASSERT_TRUE(t->COMMITANDUNLOCK());
  EXPECT_TRUE(t->APPENDINTRAN(false, Usual(1), Usual("SI"), Usual("Sales"), Usual(12), Usual("C2"),
                              Usual("Care Chemists"), Usual(99.0)));
  ASSERT_TRUE(t->COMMITANDUNLOCK());
  EXPECT_EQ(t->LASTREC(), 1);
  EXPECT_EQ(txt(*t, "PARTYCD"), "C2     ");
  t->CLOSE();
  {
    // Another station holds the file lock, so no row can be added: the
    // current row is not overwritten in its place and the answer says so.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(fds[0]);
      auto other = data::open_table<TTRAN>();
      const char answer = other->USED() && other->FLOCK() ? 'y' : 'n';
      if (::write(fds[1], &answer, 1) != 1) ::_exit(2);
      for (;;) ::pause();
    }
    ::close(fds[1]);
    char c = 0;
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
    ::close(fds[0]);
    EXPECT_EQ(c, 'y');
    auto r = data::open_table<TTRAN>();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    EXPECT_FALSE(r->APPENDINTRAN(true, Usual(2), Usual("SI"), Usual("Sales"), Usual(13), Usual("C3"),
                                 Usual("X"), Usual(1.0)));
    data::server_services().lock_pause = nullptr;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    r->GOTOP();
    EXPECT_EQ(txt(*r, "PARTYCD"), "C2     ");
    EXPECT_EQ(r->LASTREC(), 1);
  }
  if (std::system("/usr/bin/python3 -c 'import dbfread' 2>/dev/null") != 0) return;
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys, dbfread; r = list(dbfread.DBF(sys.argv[1]))[0]; "
      "print(r['PARYTCD'], r['PARYTNAME'], r['AMOUNT'])\" " +
      folder.path("2TTRAN.DBF");
  FILE* p = ::popen(cmd.c_str(), "r");
  char buf[256] = {};
  ASSERT_TRUE(std::fgets(buf, sizeof buf, p));
  ::pclose(p);
  EXPECT_EQ(std::string(buf), "C2 Care Chemists 99.0\n");
}

}  // namespace
