// The look-up fields of the accounting masters: their presets, the due-list
// key, scope and filter over a small ledger, the cheque filter.
#include <gtest/gtest.h>

#include "accounting/accounts/masterfields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"

#include "data_accounting/accounting_support.h"

namespace {

using namespace quim;
using namespace quim::accounting;

TEST(DueList, TheShownKeyIsFifteenCharacters) {
  EXPECT_EQ(due_line_key("SI", "000123", "\x80\x81"), "SI -000123   \x80\x81");
  EXPECT_EQ(due_line_key("BR ", "12", "AB").size(), 15u);
}

TEST(DueList, TheScopePadsTheCodeSoAShortCodeTakesNoLongerOne) {
  const DueScope s = due_scope("C1", rt::Date::from_ymd(2024, 3, 31));
  EXPECT_EQ(s.top, "C1     ");
  EXPECT_EQ(s.bottom, "C1     20240331");
  // A line of C12 sorts outside [top, bottom]: "C12    ..." > "C1     20240331".
  EXPECT_GT(std::string("C12    20240101"), s.bottom);
}

TEST(DueList, OpenLinesOfOtherSeriesAreListed) {
  const NamedLine none;
  struct Case {
    const char* series;
    double amount, link, linked;
    const char* excluded;
    bool listed;
  } cases[] = {
      {"SI ", 100, 0, 0, "", true},
      {"SI ", 100, -99.99, 0, "", true},   // 0.01 open
      {"SI ", -100, 0, 99.99, "", true},   // -0.01 open
      {"SI ", 100, -100, 0, "", false},    // settled
      {"SI ", 0.005, 0, 0, "", false},     // below a cent
      {"CB ", 100, 0, 0, "", false},       // the cash book
      {"BR ", 100, 0, 0, "BR", false},     // the excluded series
      {"BR ", 100, 0, 0, "SI ", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(due_line_listed(c.series, "000001", "AB", c.amount, c.link, c.linked, c.excluded, none), c.listed)
        << c.series << " " << c.amount << " " << c.link << " " << c.linked;
}

TEST(DueList, TheNamedLineStaysListedWhenSettled) {
  const NamedLine named{"SI", "000001", "AB"};
  EXPECT_TRUE(due_line_listed("SI ", "000001", "AB", 100, -100, 0, "", named));
  EXPECT_FALSE(due_line_listed("SI ", "000002", "AB", 100, -100, 0, "", named));
}

TEST(Cheques, OnlyUnusedChequesNotHeldForPostDatedOnes) {
  EXPECT_TRUE(cheque_offered("   ", "      ", false));
  EXPECT_FALSE(cheque_offered("BP ", "      ", false));
  EXPECT_FALSE(cheque_offered("   ", "000004", false));
  EXPECT_FALSE(cheque_offered("   ", "      ", true));
}

TEST(MasterFields, PresetsAsTheFieldsAreMade) {
  register_master_field_classes();
  struct Case {
    const char* klass;
    const char* list;
    const char* order;
    const char* returns;
    bool call_window;
    bool tab_on_enter;
  } cases[] = {
      {"EACCOUNTCODESLE", "ACCOUNTBROWSER", "AC_SR", "AC_NM", false, true},
      {"EACCOUNTNAMESLE", "ACCOUNTBROWSER", "AC_NM", "AC_SR", true, false},
      {"EACCOUNTCODESLEWITHADD", "ACCOUNTBROWSERWSADD", "AC_SR", "AC_NM", false, true},
      {"EACCOUNTNAMESLEWITHADD", "ACCOUNTBROWSERWSADD", "AC_NM", "AC_SR", true, false},
      {"EBKTYPENAMESLE", "DAYBOOKBROWSER", "BK_NM", "BK_SR", true, false},
      {"EVNTYPENAMESLE", "VNTYPEBROWSER", "VT_NM", "VT_SR", true, false},
      {"EVNTYPECODESLE", "VNTYPEBROWSER", "VT_SR", "VT_NM", false, false},
      {"ESTDPARTSLE", "NARRATIONBROWSER", "SP_VAP", "SP_VAP", false, false},
      {"ENARRATIONSLE", "NARRATIONBROWSER", "SP_VAP", "SP_VAP", false, false},
      {"EAREASLE", "AREABROWSER", "AR_NM", "AR_NM", true, false},
      {"ELOCALITYSLE", "LOCALITYBROWSER", "LOC_NM", "LOC_NM", true, false},
      {"EREGIONSLE", "REGIONBROWSER", "RG_NM", "RG_NM", true, false},
      {"ESTATIONSLE", "STATIONBROWSER", "SN_NM", "SN_NM", true, false},
      {"EIMPORTCSVSLE", "IMPORTCSVBROWSER", "ICH_FS", "ICH_FS", false, false},
      {"DUELISTSLE", "DUELISTBROWSER", "GL_AC", "GL_AC", true, false},
      {"CHEQUEISSUESLE", "CHEQUEBROWSER", "CH_NO", "CH_NO", true, false},
  };
  for (const Case& c : cases) {
    rt::Ref<rt::Object> o = rt::create_object(rt::Symbol(c.klass));
    auto* f = dynamic_cast<inventory::MasterLookupField*>(o.get());
    ASSERT_NE(f, nullptr) << c.klass;
    f->PREINIT();
    EXPECT_EQ(f->TBTABLESYM.name(), c.list) << c.klass;
    EXPECT_EQ(f->TBINDEXORD().str(), c.order) << c.klass;
    EXPECT_EQ(f->TBINDEXORDFORRETURNVAL.str(), c.returns) << c.klass;
    EXPECT_EQ(f->CALLWINDOW, c.call_window) << c.klass;
    EXPECT_EQ(f->TABONENTER, c.tab_on_enter) << c.klass;
  }
}

TEST(MasterFields, TheDueListKeepsItsOrderWhateverIsAsked) {
  DUELISTSLE f;
  EXPECT_EQ(f.SETORDER(rt::Usual("AC_SR")), 2);
  EXPECT_EQ(f.SETORDER(rt::Usual(1L)), 2);
}

}  // namespace

// ---- the due-list field over a ledger -------------------------------------------------

namespace {

using namespace quim;
using rt::Usual;

class DueListField : public test::AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"GRLEDGER"});
    auto g = open<data::accounting::GRLEDGER>();
    struct Line {
      const char *series, *voucher, *line, *account;
      int day;
      double amount, link;
    } lines[] = {
        {"SI ", "000001", "AB", "C1", 5, 100, 0},      // open
        {"SI ", "000002", "AB", "C1", 6, 100, -100},   // settled
        {"CB ", "000003", "AB", "C1", 7, 50, 0},       // the cash book
        {"SI ", "000004", "AB", "C1", 11, 70, 0},      // after the as-on date
        {"SI ", "000005", "AB", "C12", 5, 90, 0},      // another account
    };
    for (const Line& l : lines)
      test::add(*g, {{"GLVTSERIES", Usual(l.series)}, {"GLVHNO", Usual(l.voucher)}, {"GLISNO", Usual(l.line)},
                     {"GLACISNO", Usual(l.account)}, {"GLDATE", Usual(test::ymd(2024, 5, l.day))},
                     {"GLAMOUNT", Usual(l.amount)}, {"GLLINK", Usual(l.link)}});
    g->CLOSE();
    server_ = open<data::accounting::GRLEDGER>("GL_AC");
    field_.PREINIT();
    field_.TBSERVER = server_;
  }
  void TearDown() override {
    server_->CLOSE();
    AccountingTables::TearDown();
  }
  // The vouchers the field offers, in order.
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (server_->GOTOP(); !server_->EOF_(); server_->SKIP(1)) out.push_back(test::text(*server_, "GLVHNO"));
    return out;
  }
  bool finds(const std::string& voucher) {
    field_.VALUE(Usual(accounting::due_line_key("SI", voucher, "AB")));
    return field_.TBSEEK();
  }

  accounting::DUELISTSLE field_;
  rt::Ref<data::accounting::GRLEDGER> server_;
};

TEST_F(DueListField, OffersTheAccountsOpenLinesUpToTheDateAndFindsThemByTheirKey) {
  field_.SETSCOPE("C1", "", test::ymd(2024, 5, 10));
  field_.SETFILTER();
  EXPECT_EQ(listed(), std::vector<std::string>{"000001"});
  EXPECT_TRUE(finds("000001"));
  EXPECT_FALSE(finds("000002"));  // settled
  EXPECT_FALSE(finds("000004"));  // after the as-on date
  EXPECT_FALSE(finds("000005"));  // of C12, which the scope of C1 does not take in
  // The line an existing link names stays offered although it is settled.
  field_.SETFILTER({"SI", "000002", "AB"});
  EXPECT_EQ(listed(), (std::vector<std::string>{"000001", "000002"}));
  EXPECT_TRUE(finds("000002"));
  // An empty value is accepted and leaves the table on no line.
  field_.VALUE(Usual(std::string(15, ' ')));
  EXPECT_TRUE(field_.TBSEEK());
  EXPECT_TRUE(server_->EOF_());
}

}  // namespace
