// The default accounting data of a new company, and what a second run over
// a company with data leaves alone.
#include <gtest/gtest.h>

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/accounting/vntype.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::data::accounting;
using rt::Usual;
using test::AccountingTables;
using test::text;

class DefaultData : public AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"SCHEDULE", "ACCOUNT", "VNTYPE", "BKTYPE"});
  }
  template <class T>
  long long rows() {
    auto t = open<T>();
    const long long n = t->LASTREC();
    t->CLOSE();
    return n;
  }
  bool has_account(const char* code) {
    auto a = open<ACCOUNT>("AC_SR");
    const bool found = a->SEEK(Usual(padded(code, 7)));
    a->CLOSE();
    return found;
  }
};

TEST_F(DefaultData, AnEmptyCompanyGetsEverySchedulesAccountVoucherTypeAndDayBook) {
  ASSERT_TRUE(create_default_accounting_data("CASH"));
  EXPECT_EQ(rows<SCHEDULE>(), 21);
  EXPECT_EQ(rows<ACCOUNT>(), 7);
  EXPECT_EQ(rows<VNTYPE>(), 8);
  EXPECT_EQ(rows<BKTYPE>(), 3);
  auto a = open<ACCOUNT>("AC_SR");
  ASSERT_TRUE(a->SEEK(Usual(padded("CASH", 7))));
  EXPECT_EQ(util::trim(text(*a, "ACNAME")), "CASH IN HAND");
  EXPECT_EQ(util::trim(text(*a, "ACPNAME")), "CASH");
  EXPECT_EQ(a->FIELDGET(Usual("ACSCISNO")).as_long(), 2);
  a->CLOSE();
  auto s = open<SCHEDULE>("SC_SR");
  ASSERT_TRUE(s->SEEK(Usual(21L)));
  EXPECT_EQ(util::trim(text(*s, "SCNAME")), "CUSTOMERS (LOCAL)");
  EXPECT_EQ(s->FIELDGET(Usual("SCMISNO")).as_long(), 9);
  s->CLOSE();
  auto v = open<VNTYPE>("VT_SR");
  ASSERT_TRUE(v->SEEK(Usual("RC")));
  EXPECT_EQ(util::trim(text(*v, "VTACISNO")), "CASH");
  EXPECT_EQ(util::trim(text(*v, "VTSTDPART")), "CASH RECEIVED");
  ASSERT_TRUE(v->SEEK(Usual("CB")));
  EXPECT_NE(text(*v, "VTBLOCK").find("cb_entry"), std::string::npos);
  EXPECT_NE(text(*v, "VTWBLOCK").find("CashBookBrowser"), std::string::npos);
  v->CLOSE();
  auto b = open<BKTYPE>("BK_SR");
  ASSERT_TRUE(b->SEEK(Usual("BB")));
  EXPECT_EQ(text(*b, "BKCRAMT"), "  Withdrawls");  // the leading blanks stay
  EXPECT_TRUE(b->FIELDGET(Usual("BKPAGESKIP")).as_logic());
  b->CLOSE();
}

TEST_F(DefaultData, ACompanyWithDataKeepsItAndGetsOnlyWhatIsMissing) {
  {
    auto s = open<SCHEDULE>("SC_SR");
    ASSERT_TRUE(s->APPENDRECORD(50, "MY OWN", "B", true, false, 0, "B"));
    s->CLOSE();
    auto a = open<ACCOUNT>("AC_SR");
    ASSERT_TRUE(a->ADDONEREC("ROUNDING", "ROUNDING", "ROA", 50));
    a->CLOSE();
    auto b = open<BKTYPE>("BK_SR");
    ASSERT_TRUE(b->APPEND());
    b->FIELDPUT(Usual("BKISNO"), Usual("CB"));
    b->FIELDPUT(Usual("BKNAME"), Usual("MY CASH BOOK"));
    b->COMMITANDUNLOCK();
    b->CLOSE();
  }
  ASSERT_TRUE(create_default_accounting_data("CASH"));
  EXPECT_EQ(rows<SCHEDULE>(), 1);  // a schedule table with any row gets none
  EXPECT_FALSE(has_account("CASH"));
  EXPECT_FALSE(has_account("BANK"));
  for (const char* code : {"EDUCAC", "HECAC", "VPAYAC", "DEPAC"}) EXPECT_TRUE(has_account(code)) << code;
  EXPECT_EQ(rows<ACCOUNT>(), 5);
  auto a = open<ACCOUNT>("AC_SR");
  ASSERT_TRUE(a->SEEK(Usual(padded("ROA", 7))));
  EXPECT_EQ(util::trim(text(*a, "ACNAME")), "ROUNDING");
  a->CLOSE();
  auto b = open<BKTYPE>("BK_SR");
  ASSERT_TRUE(b->SEEK(Usual("CB")));
  EXPECT_EQ(util::trim(text(*b, "BKNAME")), "MY CASH BOOK");
  b->CLOSE();
  EXPECT_EQ(rows<BKTYPE>(), 3);
  // A second run adds nothing.
  ASSERT_TRUE(create_default_accounting_data("CASH"));
  EXPECT_EQ(rows<ACCOUNT>(), 5);
  EXPECT_EQ(rows<VNTYPE>(), 8);
  EXPECT_EQ(rows<BKTYPE>(), 3);
}

}  // namespace

namespace {

TEST_F(DefaultData, AVoucherTypeTheCompanyHasKeepsItsNameWhenItsBlockIsFilled) {
  {
    auto v = open<VNTYPE>("VT_SR");
    ASSERT_TRUE(v->APPEND());
    v->FIELDPUT(Usual("VTSERIES"), Usual("JV"));
    v->FIELDPUT(Usual("VTNAME"), Usual("OUR JOURNAL"));
    ASSERT_TRUE(v->COMMITANDUNLOCK());
    ASSERT_TRUE(v->APPEND());
    v->FIELDPUT(Usual("VTSERIES"), Usual("CB"));
    v->FIELDPUT(Usual("VTNAME"), Usual("OUR CASH BOOK"));
    ASSERT_TRUE(v->COMMITANDUNLOCK());
    v->CLOSE();
  }
  for (int run = 0; run < 2; ++run) ASSERT_TRUE(create_default_accounting_data("CASH"));
  auto v = open<VNTYPE>("VT_SR");
  ASSERT_TRUE(v->SEEK(Usual("JV")));
  EXPECT_EQ(util::trim(text(*v, "VTNAME")), "OUR JOURNAL");
  ASSERT_TRUE(v->SEEK(Usual("CB")));
  EXPECT_EQ(util::trim(text(*v, "VTNAME")), "OUR CASH BOOK");
  EXPECT_NE(text(*v, "VTBLOCK").find("cb_entry"), std::string::npos);  // the block is still filled in
  ASSERT_TRUE(v->SEEK(Usual("RC")));
  EXPECT_EQ(util::trim(text(*v, "VTNAME")), "CASH RECEIPTS");  // a new type is named
  v->CLOSE();
  EXPECT_EQ(rows<VNTYPE>(), 8);
}

}  // namespace
