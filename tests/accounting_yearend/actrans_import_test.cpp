// The imports from another company: the sample company (last year) into a
// new, empty company for the year after it.
#include <gtest/gtest.h>

#include <cmath>

#include "accounting/datatransfer/import_links.h"
#include "accounting/datatransfer/importdata.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data/opened_table.h"

#include "accounting_yearend/actrans_support.h"
#include "support/ledger_invariants.h"

namespace quim::accounting::datatransfer {
namespace {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

class Imports : public test::TwoCompanies {
 protected:
  void SetUp() override {
    TwoCompanies::SetUp();
    if (HasFatalFailure()) return;
    // Masters the sample does not keep, some names in mixed case.
    add_to_source("AREA", {{{"ARNAME", Usual("North")}}, {{"ARNAME", Usual("SOUTH")}}});
    add_to_source("STATION", {{{"SNNAME", Usual("Pune")}, {"SNSTDCODE", Usual("020")}}, {{"SNNAME", Usual("Nashik")}}});
    add_to_source("REGION", {{{"RGNAME", Usual("West")}}});
    add_to_source("LOCALITY", {{{"LOCNAME", Usual("Market Yard")}}, {{"LOCNAME", Usual("Camp")}}});
    add_to_source("STDPART", {{{"SPPART", Usual("Being cash paid for expenses")}},
                              {{"SPPART", Usual("Being goods returned")}, {"SPACISNO", Usual("NOSUCH")}}});
    add_to_source("VATSUM", {{{"VSTYPE", Usual("CG")},
                              {"VSDATE", Usual(last_end - 40)},
                              {"VSTOTALAMT", Usual(1200.0)},
                              {"VSMONTHS", Usual(12L)},
                              {"VSDATEFROM", Usual(last_end - 40)},
                              {"VSDATEUPTO", Usual(last_end + 300)}},
                             {{"VSTYPE", Usual("CG")},
                              {"VSDATE", Usual(last_start)},
                              {"VSDATEFROM", Usual(last_start)},
                              {"VSDATEUPTO", Usual(last_end - 10)}}});
  }

  // The first series of the source's ledger with an open bill of an account
  // kept bill by bill.
  std::string pending_series() {
    data::OpenAs how;
    how.access = data::Access::ReadOnly;
    how.order = Usual("GL_SR");
    data::InitArgs a;
    a.folder = Usual(source);
    data::OpenedTable<data::accounting::GRLEDGER> lines(how, a);
    data::OpenAs by_code = how;
    by_code.order = Usual("AC_SR");
    data::OpenedTable<data::accounting::ACCOUNT> accounts(by_code, a);
    for (lines->GOTOP(); !lines->EOF_(); lines->SKIP(1)) {
      const double open = number_at(*lines, "GLAMOUNT") + number_at(*lines, "GLLINK") + number_at(*lines, "GLLINKED");
      if (std::fabs(open) < 0.01 || padded(text_at(*lines, "GLVHNO"), 6)[0] == ' ') continue;
      if (accounts->SEEK(Usual(padded(text_at(*lines, "GLACISNO"), 7))) && number_at(*accounts, "ACCREDITDY") > 0)
        return padded(text_at(*lines, "GLVTSERIES"), 3);
    }
    return {};
  }

  ImportResult run(char kind) {
    auto task = rt::make_ref<IMPORTDATA>();
    task->CDIR = source;
    task->MSR = std::string(1, kind);
    task->MSCISNO = 0;
    task->MVTSERIES = pending_series_;
    task->IDATE = last_start;
    task->FDATE = kind == 'P' ? last_end : start - 1;
    task->START();
    return task->last;
  }

  std::string pending_series_;
};

// One row per kind: the kinds it needs first, and the table it fills.
struct Case {
  char kind;
  const char* first;
  const char* table;
};

TEST_F(Imports, EveryKindImportsFromTheSourceAndARerunAddsNothing) {
  pending_series_ = pending_series();
  ASSERT_FALSE(pending_series_.empty());
  const Case cases[] = {
      {'S', "", "SCHEDULE"}, {'A', "S", "ACCOUNT"}, {'V', "SA", "VNTYPE"},  {'B', "SAV", "BKTYPE"},
      {'N', "SAV", "STDPART"}, {'D', "", "ACADDRES"}, {'E', "", "AREA"},     {'T', "", "STATION"},
      {'R', "", "REGION"},   {'L', "", "LOCALITY"}, {'P', "SA", "GRLEDGER"}, {'C', "SA", "PDCHDR"},
      {'I', "", "VATSUM"},   {'K', "", "BLEDGER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("kind ") + c.kind);
    for (const char* k = c.first; *k; ++k) run(*k);
    const long before = test::rows_of(c.table);
    const ImportResult first = run(c.kind);
    EXPECT_TRUE(first.ok()) << first.failure;
    EXPECT_TRUE(first.problems.empty()) << first.problems.front();
    const long after = test::rows_of(c.table);
    if (c.kind != 'D') {  // the sample keeps no addresses
      EXPECT_GT(after, before);
    }
    const ImportResult again = run(c.kind);
    EXPECT_TRUE(again.ok()) << again.failure;
    EXPECT_EQ(test::rows_of(c.table), after) << "the rerun changed the number of rows";
    if (c.kind != 'C' && c.kind != 'I' && c.kind != 'K') EXPECT_EQ(again.added, 0);
  }
  // The source is only read.
  EXPECT_EQ(test::rows_of("AREA", source), 2);
  // Both place names in other cases are found again by the rerun: two areas.
  EXPECT_EQ(test::rows_of("AREA"), 2);
  // The narration naming a missing account is left out.
  EXPECT_EQ(test::rows_of("STDPART"), test::rows_of("STDPART", source) - 1);
  // Of the VAT credit, only the entry still adjusted after the closing.
  EXPECT_EQ(test::rows_of("VATSUM"), 1);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(Imports, OpeningBalancesAreTheSourcesCurrentBalancesOfBalanceSheetAccounts) {
  run('S');
  run('A');
  const ImportResult r = run('O');
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_GT(r.changed, 0);
  data::OpenAs how;
  how.order = Usual("AC_SR");
  data::OpenedTable<data::accounting::ACCOUNT> here(how);
  data::InitArgs a;
  a.folder = Usual(source);
  data::OpenAs reading = how;
  reading.access = data::Access::ReadOnly;
  data::OpenedTable<data::accounting::ACCOUNT> there(reading, a);
  data::OpenedTable<data::accounting::SCHEDULE> schedules({.order = Usual("SC_SR")});
  int balance_sheet = 0;
  for (here->GOTOP(); !here->EOF_(); here->SKIP(1)) {
    ASSERT_TRUE(there->SEEK(here->FIELDGET(Usual("ACISNO"))));
    ASSERT_TRUE(schedules->SEEK(here->FIELDGET(Usual("ACSCISNO"))));
    const bool b = text_at(*schedules, "SCCODE") == "B";
    balance_sheet += b;
    EXPECT_NEAR(number_at(*here, "ACOPBAL"), b ? number_at(*there, "ACCURBAL") : 0.0, 0.001)
        << text_at(*here, "ACISNO");
  }
  EXPECT_GT(balance_sheet, 0);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(Imports, TheSourceMustBeAnotherCompanysFolderWithItsTables) {
  const struct {
    std::string folder;
    std::string answer;
  } cases[] = {
      {"", "Select Source Company"},
      {target, "Select Another Company"},
      {target + "/", "Select Another Company"},
      {prog.path(), "No DataBase Exist For This Company\r\n        Run Installation..."},
      {source, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(source_folder_problem(c.folder), c.answer) << c.folder;
  // A run given the current folder writes nothing.
  auto task = rt::make_ref<IMPORTDATA>();
  task->CDIR = target;
  task->MSR = "S";
  task->START();
  EXPECT_FALSE(task->last.ok());
  EXPECT_EQ(test::rows_of("SCHEDULE"), 0);
}

TEST_F(Imports, TheCompanyListOffersLastYearAndKnowsTheCurrentCompany) {
  const CompanyRow here = current_company_row();
  EXPECT_EQ(here.code, "NEXT");
  bool found = false;
  for (const CompanyRow& r : company_rows())
    if (r.code == sample::kSampleAlias) {
      found = true;
      EXPECT_EQ(r.end, start - 1);
      EXPECT_EQ(source_folder_problem(r.folder), "");
    }
  EXPECT_TRUE(found);
}

TEST_F(Imports, AnswerNoChangesNothingAndTheCheckKindReadsNothing) {
  util::BoxRecorder no({false});
  auto task = rt::make_ref<IMPORTDATA>();
  task->CDIR = source;
  task->MSR = "E";
  EXPECT_FALSE(task->START());
  EXPECT_EQ(test::rows_of("AREA"), 0);
  ASSERT_EQ(no.boxes().size(), 1u);
  EXPECT_EQ(no.boxes()[0].caption, "Import Area");
  util::BoxRecorder yes({true});
  task->MSR = "X";
  EXPECT_TRUE(task->START());
  EXPECT_EQ(yes.boxes()[0].caption, "Check Opening Balance Diffreces");
  EXPECT_EQ(test::rows_of("AREA"), 0);
}

TEST(BroughtForward, VoucherNumbersKeepTheirRightmostFiveCharacters) {
  EXPECT_EQ(NEWVHNOTOIMPORT("AB1234"), " B1234");
  EXPECT_EQ(NEWVHNOTOIMPORT("  1234"), "  1234");
  EXPECT_EQ(NEWVHNOTOIMPORT("12"), " 2    ");
}

}  // namespace
}  // namespace quim::accounting::datatransfer
