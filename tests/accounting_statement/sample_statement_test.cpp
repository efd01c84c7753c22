// The account statement on the sample company: for every kind of account
// (bank, cash, rent, a customer, a supplier) the balance brought forward
// is the account's opening balance plus its earlier lines, and the closing
// balance of a statement that runs past the last line is the account's
// balance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "accounting/statement/acst.h"
#include "accounting/statement/statementlines.h"
#include "app/appid.h"
#include "app/globalconst.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "platform/gui/host.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "support/program_sample.h"
#include "support/sample_books.h"
#include "support/temp_dir.h"
#include "util/paths.h"
#include "util/strings.h"

#include "report/report_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::statement;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Usual;

class SampleStatements : public test::SampleBooksTest<SampleStatements> {
 public:
  static constexpr const char* kFolder = "acst-sample";

 protected:
  // The account's lines as the ledger holds them: what counts before the
  // day, and the last date of any line.
  struct Lines {
    double before = 0;
    Date last;
  };
  static Lines lines_of(data::accounting::GRLEDGER& g, const std::string& code, Date day) {
    Lines l;
    g.SETORDER(Usual("GL_AC"));
    for (g.SEEK(Usual(code), Usual(true)); !g.EOF_() && padded(text_at(g, "GLACISNO"), 7) == code; g.SKIP(1)) {
      const std::string number = text_at(g, "GLVHNO");
      const bool opening_bill = !number.empty() && number[0] == ' ' && padded(text_at(g, "GLVTSERIES"), 3) != "CB ";
      if (!opening_bill && date_at(g, "GLDATE") < day) l.before += number_at(g, "GLAMOUNT");
      if (l.last < date_at(g, "GLDATE")) l.last = date_at(g, "GLDATE");
    }
    return l;
  }

};

TEST_F(SampleStatements, BroughtForwardAndClosingAgreeWithTheAccounts) {
  const std::string cash = padded(util::trim(settings::global_text("CASH")), 7);
  data::OpenedTable<data::accounting::ACCOUNT> accounts({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
  data::OpenedTable<data::accounting::GRLEDGER> ledger({.access = data::Access::ReadOnly, .order = Usual("GL_AC")});
  ASSERT_TRUE(accounts && ledger);
  const Date from = Date::from_ymd(2025, 10, 1);
  int checked = 0;
  for (const std::string& code : {std::string("BANK   "), cash, std::string("RENT   "), std::string("C00001 "),
                                 std::string("C00048 ")}) {
    ASSERT_TRUE(accounts->SEEK(Usual(code))) << code;
    const double stored = number_at(*accounts, "ACOPBAL");
    const double balance = number_at(*accounts, "ACCURBAL");
    const Lines l = lines_of(*ledger, code, from);
    StatementWalk w;
    w.account = code;
    w.from = from;
    w.to = l.last.empty() ? from : l.last;
    w.opening = statement_opening(*ledger, code, stored, from, "");
    EXPECT_NEAR(w.opening, stored + l.before, 0.005) << code;
    ledger->SETORDER(Usual("GL_AC"));
    const Statement detailed = detailed_statement(*ledger, w);
    EXPECT_NEAR(detailed.closing, balance, 0.005) << code;
    ledger->SETORDER(Usual("GL_AC"));
    const Statement monthly = monthly_statement(*ledger, w);
    EXPECT_NEAR(monthly.closing, balance, 0.005) << code;
    // The month lines add up to the movement of the period.
    double dr = 0, cr = 0;
    for (const StatementLine& m : monthly.lines)
      if (m.kind == StatementLine::Kind::Month) {
        dr += m.debit;
        cr += m.credit;
      }
    EXPECT_NEAR(monthly.opening - dr + cr, balance, 0.005) << code;
    ++checked;
  }
  EXPECT_EQ(checked, 5);
}

TEST_F(SampleStatements, ThePrintedBankStatementClosesAtTheBanksBalance) {
  double balance = 0;
  {
    data::OpenedTable<data::accounting::ACCOUNT> accounts({.access = data::Access::ReadOnly, .order = Usual("AC_SR")});
    ASSERT_TRUE(accounts->SEEK(Usual("BANK   ")));
    balance = number_at(*accounts, "ACCURBAL");
  }
  auto r = rt::make_ref<ACST>();
  r->INIT(nullptr, false, true, false);
  r->LREADPARAM = false;
  r->MACISNO = "BANK   ";
  r->DATEFROM = Date::from_ymd(2025, 4, 1);
  r->DATEUPTO = Date::from_ymd(2026, 3, 31);
  r->PRINTOPT = report::kScreen;
  auto capture = std::make_shared<report::CaptureDevice>();
  r->use_device(capture);
  ASSERT_TRUE(r->OPENDB());
  ASSERT_TRUE(r->DIRECTRUN());
  std::string last;
  for (const std::string& page : capture->pages())
    for (const std::string& l : report::CaptureDevice::lines(page))
      if (l.find("Balance as on") != std::string::npos) last = l;
  EXPECT_NE(last.find(closing_text(Date::from_ymd(2026, 3, 31), balance)), std::string::npos)
      << last << " / " << closing_text(Date::from_ymd(2026, 3, 31), balance);
}

}  // namespace
