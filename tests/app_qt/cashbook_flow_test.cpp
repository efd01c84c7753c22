// A cash receipt as a user enters it in the accounting edition: Vouchers,
// "Cash Book", a day of the sample company's year typed into the date, Alt+A,
// the customer's code and the amount in the line form, Alt+O; then Alt+P
// brings up the day's print. The receipt is then the customer's line
// followed by its cash line in the ledger, both balances moved. A double
// click on the cash line in a ledger view opens the cash book on that day,
// on its receipts.
#include <QLineEdit>

#include <map>
#include <vector>

#include "app_qt/program_support.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

const std::string kCustomer = "C00006";
const std::string kDayNumber = "CB 251015";  // Wednesday 15 October 2025: no cash entry in the sample
const std::string kFirstSerial{'\x80', '\x82'}, kCashSerial{'\x80', '\x83'};

// The company's tables, as the program finds them in its data folder.
struct InCompany {
  explicit InCompany(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    data::accounting::register_accounting_tables();
  }
  rt::SettingGuard<std::string> dir;
};

double balance_of(const std::string& code) {
  data::OpenedTable<data::accounting::ACCOUNT> a({.order = Usual("AC_SR")});
  if (!a || !a->SEEK(Usual(padded(code, 7)))) return 0;
  return number_at(*a, "ACCURBAL");
}

// The day's ledger lines in key order, as "account amount".
std::vector<std::string> day_lines() {
  std::vector<std::string> out;
  data::OpenedTable<data::accounting::GRLEDGER> g({.order = Usual("GL_SR")});
  if (!g) return out;
  g->SEEK(Usual(kDayNumber), Usual(true));
  for (; !g->EOF_(); g->SKIP(1)) {
    if (text_at(*g, "GLVTSERIES") + text_at(*g, "GLVHNO") != kDayNumber) break;
    const std::string serial = text_at(*g, "GLISNO");
    out.push_back((serial == kFirstSerial ? "first " : serial == kCashSerial ? "next " : "? ") +
                  util::trim(text_at(*g, "GLACISNO")) + " " +
                  util::trim(util::TRANS(g->FIELDGET(Usual("GLAMOUNT")), "9999999.99")));
  }
  return out;
}

// The control of that name that is on screen: the line form sits inside
// the day form, with buttons of the same names.
QWidget* visible_part(QWidget* window, const char* name) {
  if (!window) return nullptr;
  for (QWidget* w : window->findChildren<QWidget*>(QLatin1String(name)))
    if (w->isVisible()) return w;
  return nullptr;
}

TEST_F(Program, ACashReceiptIsEnteredFromTheVouchersMenuAndFoundInTheLedger) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  double customer_before = 0, cash_before = 0;
  {
    InCompany in(prog_.path());
    customer_before = balance_of(kCustomer);
    cash_before = balance_of("CASH");
    ASSERT_EQ(day_lines(), std::vector<std::string>{});
  }
  QuickLogins quick;
  QStringList boxes;
  QString caption, line_caption, code_at_start, account_name, print_title, reopened_date, reopened_reference, reopened_narration;

  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the administrator's first password", [] { return shown("ADMINPASSWORDWIN"); }, [] {
    QWidget* d = shown("ADMINPASSWORDWIN");
    type_into(d, "MNEWPWD", "lotus9");
    type_into(d, "MCONFIRMPWD", "lotus9");
    click(part(d, "PBOK"));
  });
  script_.then("Cash Book in the accounting menu",
               [] { return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "CASHBOOKBROWSER"); }, [] {
                 if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
                 QAction* item = menu_command(shell(), "CASHBOOKBROWSER");
                 ASSERT_NE(item, nullptr);
                 EXPECT_EQ(item->text(), "Cash &Book");
                 choose("CASHBOOKBROWSER");
               });
  // The day form opens on the working date, its date field taking the keys.
  script_.then("the day form", [] { return shown("CASHBOOKWINDOW") && !shown("CASHBOOKBROWSER"); }, [&] {
    QWidget* f = shown("CASHBOOKWINDOW");
    caption = f->windowTitle();
    retype(f, "MCBDATE", "15/10/25");
  });
  script_.then("the day moved to", [] {
    QWidget* f = shown("CASHBOOKWINDOW");
    return f && text_of(f, "MCBDATE").trimmed() == "15/10/25";
  }, [] {
    // Alt+A adds a line, wherever the focus is on the day form.
    auto* date = qobject_cast<QLineEdit*>(part(shown("CASHBOOKWINDOW"), "MCBDATE"));
    ASSERT_NE(date, nullptr);
    click(date);
    QTest::keyClick(date, Qt::Key_A, Qt::AltModifier);
  });
  script_.then("the line form", [] { return shown("CASHBOOKDETAILWINDOW"); }, [&] {
    QWidget* d = shown("CASHBOOKDETAILWINDOW");
    line_caption = d->windowTitle();
    code_at_start = text_of(d, "MGLACISNO").trimmed();
    type_into(d, "MGLACISNO", QString::fromStdString(kCustomer));
  });
  // The code typed brings up the account's name.
  script_.then("the account's name", [] { return !text_of(shown("CASHBOOKDETAILWINDOW"), "MGLACNAME").trimmed().isEmpty(); }, [&] {
    QWidget* d = shown("CASHBOOKDETAILWINDOW");
    account_name = text_of(d, "MGLACNAME").trimmed();
    retype(d, "MGLAMOUNT", "1500");
    type_into(d, "MGLREFVNO", "R-17");
    press(Qt::Key_O, Qt::AltModifier);
  });
  // Saved: the form stays, emptied for the next entry; a notice about the
  // cash balance may come first.
  script_.then("the entry saved", [&boxes] {
    answer_boxes(boxes);
    QWidget* d = shown("CASHBOOKDETAILWINDOW");
    return d && text_of(d, "MGLACISNO").trimmed().isEmpty() && !shown("TBINFOBOX");
  }, [] { click(visible_part(shown("CASHBOOKDETAILWINDOW"), "TBCANCEL")); });
  script_.then("back on the day form", [] { return !shown("CASHBOOKDETAILWINDOW") && shown("CASHBOOKWINDOW"); }, [] {
    auto* date = qobject_cast<QLineEdit*>(part(shown("CASHBOOKWINDOW"), "MCBDATE"));
    ASSERT_NE(date, nullptr);
    click(date);
    QTest::keyClick(date, Qt::Key_P, Qt::AltModifier);
  });
  script_.then("the day's print", [] { return shown("PARAMETERDATAWINDOW"); }, [&print_title] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    print_title = w->windowTitle();
    click(part(w, "PUSHREPEXITBUTTON"));
  });
  script_.then("the print left", [] { return !shown("PARAMETERDATAWINDOW") && shown("CASHBOOKWINDOW"); },
               [] { click(visible_part(shown("CASHBOOKWINDOW"), "TBCANCEL")); });
  // A ledger view's double click on the receipt's cash line.
  script_.then("the cash book closed", [] { return !shown("CASHBOOKWINDOW"); }, [] {
    data::OpenedTable<data::accounting::GRLEDGER> g({.order = Usual("GL_SR")});
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->SEEK(Usual(kDayNumber + kCashSerial)));
    EXPECT_TRUE(g->OPENBROWSER());
  });
  script_.then("the day form on the line's day", [] {
    QWidget* f = shown("CASHBOOKWINDOW");
    return f && text_of(f, "MCBDATE").trimmed() == "15/10/25";
  }, [&] {
    QWidget* f = shown("CASHBOOKWINDOW");
    reopened_date = text_of(f, "MCBDATE").trimmed();
    reopened_reference = text_of(f, "MCBREFVNO").trimmed();
    reopened_narration = text_of(f, "MCBNARRATION").trimmed();
    click(visible_part(f, "TBCANCEL"));
  });
  script_.then("closed again", [] { return !shown("CASHBOOKWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " " << boxes.join("|").toStdString();
  EXPECT_EQ(caption, "Cash Book Entry");
  EXPECT_EQ(line_caption, "Cash Book Detail => Receipt / Jama Paksha");
  EXPECT_EQ(code_at_start, "");  // the key that opened the form types nothing into it
  EXPECT_FALSE(account_name.isEmpty());
  EXPECT_FALSE(print_title.isEmpty());
  EXPECT_EQ(reopened_date, "15/10/25");
  EXPECT_EQ(reopened_reference, "R-17");
  EXPECT_EQ(reopened_narration, "Cash");
  for (const QString& b : boxes) EXPECT_TRUE(b.startsWith("Cash Balance")) << b.toStdString();

  InCompany in(prog_.path());
  EXPECT_EQ(day_lines(), (std::vector<std::string>{"first " + kCustomer + " 1500.00", "next CASH -1500.00"}));
  EXPECT_NEAR(balance_of(kCustomer), customer_before + 1500, 0.005);
  EXPECT_NEAR(balance_of("CASH"), cash_before - 1500, 0.005);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
