// The stock value entry as a user makes it in the accounting edition:
// Statements, "Balance Sheet", "Enter Stock Value": the sample company's
// stock in trade offered with its opening balance (locked, the statement
// starts on the year's first day) and its closing value, a new closing
// value typed, OK, and the value is stored for the statement's date.
#include <QLineEdit>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QString field_text(QWidget* window, const char* name) {
  auto* e = qobject_cast<QLineEdit*>(part(window, name));
  return e ? e->text().trimmed() : QString();
}

// The stored stock values of the account: date (YYYYMMDD) and amount.
std::vector<std::pair<std::string, double>> stock_rows(const fs::path& prog, const std::string& account) {
  std::vector<std::pair<std::string, double>> rows;
  const fs::path file = company_file(prog, "CLDTL.DBF");
  dbf::Table t;
  if (file.empty() || !t.open(file.string(), {.shared = true, .read_only = true})) return rows;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted() && util::trim(t.field_get("ACISNO").str()) == account)
      rows.emplace_back(t.field_get("ACDATE").as_date().dtos(), t.field_get("ACBAL").as_double());
  return rows;
}

TEST_F(Program, AClosingStockTypedInTheStockWindowIsStoredForTheStatementsDate) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, date, opening, closing;
  bool opening_enabled = true;
  open_from_accounting_menu(script_, "STATEMENT_BALSHEET");
  script_.then("the balance sheet's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    date = field_text(p, "FDATE");
    click(part(p, "PBCLOSINGSTOCK"));
  });
  script_.then("the stock window", [] { return shown("PARAMETERWINDOW"); }, [&] {
    QWidget* w = shown("PARAMETERWINDOW");
    title = w->windowTitle();
    opening = field_text(w, "OPSTOCK");
    closing = field_text(w, "STOCK");
    if (QWidget* o = part(w, "OPSTOCK")) opening_enabled = o->isEnabled();
    retype(w, "STOCK", "250000");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the stock window closed", [] { return !shown("PARAMETERWINDOW"); }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHREPEXITBUTTON"));
  });
  script_.then("the parameters closed", [] { return !shown("PARAMETERDATAWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Enter Value of Closing Stock :");
  EXPECT_EQ(date, "31/03/26");
  EXPECT_EQ(opening, "185000.00");
  EXPECT_FALSE(opening_enabled);
  EXPECT_EQ(closing, "212500.00");
  const auto rows = stock_rows(prog_.path(), "STOCK");
  const std::vector<std::pair<std::string, double>> expected = {{"20250331", -185000}, {"20260331", -250000}};
  EXPECT_EQ(rows, expected);
}

}  // namespace
