// The account list as a user works it in the sample company: opened by its
// class name from the main window, a new account typed into its form with
// an opening balance, saved, and found in the list with its balances.
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "commands/command_dispatch.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// The stored account of that code: name, schedule, opening and current balance.
struct StoredAccount {
  std::string name, print_name;
  long schedule = -1;
  double opening = 0, current = 0;
  bool found = false;
};
StoredAccount stored_account(const fs::path& prog, const char* code) {
  StoredAccount a;
  dbf::Table t;
  if (!t.open(company_file(prog, "ACCOUNT.DBF").string(), {.shared = true, .read_only = true})) return a;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted() || util::trim(t.field_get("ACISNO").str()) != code) continue;
    a.found = true;
    a.name = util::trim(t.field_get("ACNAME").str());
    a.print_name = util::trim(t.field_get("ACPNAME").str());
    a.schedule = static_cast<long>(t.field_get("ACSCISNO").as_long());
    a.opening = t.field_get("ACOPBAL").as_double();
    a.current = t.field_get("ACCURBAL").as_double();
  }
  t.close();
  return a;
}

// The rows the list's grid shows, each its cells joined by "|".
QStringList grid_rows(QWidget* list) {
  QStringList out;
  auto* grid = dynamic_cast<qt::GridView*>(part(list, "BROWSER"));
  if (!grid) return out;
  for (const auto& row : grid->grid().rows()) {
    QStringList cells;
    for (const auto& c : row.cells) cells << qt::GridView::cell_text(c).trimmed();
    out << cells.join("|");
  }
  return out;
}

// The sample company picked and opened, then its account list opened by
// its class name, as the menu's item does.
void open_account_list(Script& script) {
  pick_the_company(script);
  script.then(
      "the sample company open", [] { return is_open(sample::kSampleName); },
      [] { app::dispatch_shell_command(*app::main_window(), rt::Symbol("ACCOUNTBROWSER")); });
}

TEST_F(Program, ANewAccountTypedIntoTheAccountFormIsListedWithItsBalance) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  script_.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then(
      "the company list", [] { return shown("COMPANYBROWSER"); },
      [] {
        QWidget* list = shown("COMPANYBROWSER");
        QWidget* grid = part(list, "BROWSER");
        QTest::keyClick(grid ? grid : list, Qt::Key_Return);
      });
  script_.then(
      "the sample company open", [] { return is_open(sample::kSampleName); },
      [] {
        EXPECT_EQ(app::command_route(*app::main_window(), rt::Symbol("ACCOUNTBROWSER")),
                  app::CommandRoute::WindowClass);
        app::dispatch_shell_command(*app::main_window(), rt::Symbol("ACCOUNTBROWSER"));
      });
  script_.then(
      "Account List", [] { return shown("ACCOUNTBROWSER"); },
      [] {
        EXPECT_EQ(shown("ACCOUNTBROWSER")->windowTitle(), "Account List");
        click(part(shown("ACCOUNTBROWSER"), "TBADD"));
      });
  QString code;
  script_.then(
      "the new account's form", [] { return shown("ACCOUNTWINDOW"); },
      [&code] {
        QWidget* form = shown("ACCOUNTWINDOW");
        type_into(form, "MACNAME", "kiran medical hall");
        // The code is made from the name's initials.
        code = text_of(form, "MACISNO").trimmed();
        EXPECT_EQ(code, "KMH");
        EXPECT_EQ(text_of(form, "MACPNAME").trimmed(), "Kiran Medical Hall");
        type_into(form, "MACISNO", "");
        retype(form, "MACSCISNO", "3");
        EXPECT_EQ(text_of(form, "MACSCISNAME").trimmed(), "SUNDRY DEBTORS");
        retype(form, "MACOPBAL", "500");
        click(part(form, "MCRDRFLAGDR"));
        click(part(form, "TBOK"));
      });
  script_.then(
      "saved; the form waits for the next account", [] {
        QWidget* form = shown("ACCOUNTWINDOW");
        return form && text_of(form, "MACNAME").trimmed().isEmpty();
      },
      [] { click(part(shown("ACCOUNTWINDOW"), "TBCANCEL")); });
  script_.then(
      "the list again, with the new account", [] { return shown("ACCOUNTBROWSER") && !shown("ACCOUNTWINDOW"); },
      [] {
        QWidget* list = shown("ACCOUNTBROWSER");
        // The list stands on the account just saved, its balance shown.
        const QStringList rows = grid_rows(list);
        bool found = false;
        for (const QString& r : rows)
          if (r.startsWith("kiran medical hall|") && r.contains("500.00 Dr")) found = true;
        EXPECT_TRUE(found) << rows.join("\n").toStdString();
        click(part(list, "TBEXIT"));
      });
  script_.then(
      "the list closed", [] { return !shown("ACCOUNTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  const StoredAccount a = stored_account(prog_.path(), "KMH");
  ASSERT_TRUE(a.found);
  EXPECT_EQ(a.name, "kiran medical hall");
  EXPECT_EQ(a.print_name, "Kiran Medical Hall");
  EXPECT_EQ(a.schedule, 3);
  EXPECT_DOUBLE_EQ(a.opening, -500);
  EXPECT_DOUBLE_EQ(a.current, -500);
}

// F4 on the schedule name opens the schedule list as a pick list; the
// schedule picked there fills the number and opens station and credit days.
TEST_F(Program, F4OnTheScheduleNamePicksASchedule) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  open_account_list(script_);
  script_.then(
      "Account List", [] { return shown("ACCOUNTBROWSER"); },
      [] { click(part(shown("ACCOUNTBROWSER"), "TBADD")); });
  script_.then(
      "the new account's form", [] { return shown("ACCOUNTWINDOW"); },
      [] {
        QWidget* form = shown("ACCOUNTWINDOW");
        EXPECT_FALSE(part(form, "MACSTATION")->isEnabled());
        type_into(form, "MACNAME", "om traders");
        click(part(form, "MACSCISNAME"));
        press(Qt::Key_F4);
      });
  script_.then(
      "the schedule list", [] { return shown("SCHEDULEBROWSER"); },
      [] {
        QWidget* list = shown("SCHEDULEBROWSER");
        QWidget* grid = part(list, "BROWSER");
        ASSERT_NE(grid, nullptr);
        QTest::keyClick(grid, Qt::Key_Return);
      });
  script_.then(
      "the schedule taken", [] { return !shown("SCHEDULEBROWSER") && shown("ACCOUNTWINDOW"); },
      [] {
        QWidget* form = shown("ACCOUNTWINDOW");
        // The first schedule by name: CAPITAL, number 1, a balance-sheet one.
        EXPECT_EQ(text_of(form, "MACSCISNAME").trimmed(), "CAPITAL");
        EXPECT_EQ(text_of(form, "MACSCISNO").trimmed(), "1");
        EXPECT_TRUE(part(form, "MACSTATION")->isEnabled());
        click(part(form, "TBCANCEL"));
      });
  script_.then(
      "back at the list", [] { return shown("ACCOUNTBROWSER") && !shown("ACCOUNTWINDOW"); },
      [] { click(part(shown("ACCOUNTBROWSER"), "TBEXIT")); });
  script_.then(
      "the list closed", [] { return !shown("ACCOUNTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
}

QString preview_text(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

// Print in the account list: the list's parameters over the list, code
// order chosen, the accounts on the screen, and the list again.
TEST_F(Program, TheAccountListPrintsInCodeOrderOnTheScreen) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  open_account_list(script_);
  script_.then(
      "Account List", [] { return shown("ACCOUNTBROWSER"); },
      [] { click(part(shown("ACCOUNTBROWSER"), "TBPRINT")); });
  script_.then(
      "the print's parameters", [] { return shown("PARAMETERDATAWINDOW"); },
      [] {
        QWidget* w = shown("PARAMETERDATAWINDOW");
        EXPECT_EQ(w->windowTitle(), "Account List");
        EXPECT_FALSE(part(w, "MSCNAME")->isEnabled());
        click(part(w, "MSCHEDULED"));
        EXPECT_TRUE(part(w, "MSCNAME")->isEnabled());
        click(part(w, "MCODE"));
        EXPECT_FALSE(part(w, "MSCNAME")->isEnabled());
        click(part(w, "ZZONSCREEN"));
        click(part(w, "PUSHREPOKBUTTON"));
      });
  QString pages;
  script_.then(
      "the preview", [] { return shown("PREVIEWWINDOW"); },
      [&pages] {
        QWidget* p = shown("PREVIEWWINDOW");
        pages = preview_text(p);
        click(part(p, "PREVIEWDESTROY"));
      });
  script_.then(
      "the list again", [] { return !shown("PREVIEWWINDOW") && !shown("PARAMETERDATAWINDOW") && shown("ACCOUNTBROWSER"); },
      [] { click(part(shown("ACCOUNTBROWSER"), "TBEXIT")); });
  script_.then(
      "the list closed", [] { return !shown("ACCOUNTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(pages.contains("Account List")) << pages.toStdString();
  // Code order: BANK before CAPITAL before CASH.
  const int bank = pages.indexOf("BANK"), capital = pages.indexOf("CAPITAL"), cash = pages.indexOf("CASH ");
  EXPECT_GE(bank, 0) << pages.toStdString();
  EXPECT_LT(bank, capital);
  EXPECT_LT(capital, cash);
}

// The stored address of an account: contact person and first line.
std::pair<std::string, std::string> stored_address(const fs::path& prog, const char* code) {
  dbf::Table t;
  if (!t.open(company_file(prog, "ACADDRES.DBF").string(), {.shared = true, .read_only = true})) return {};
  std::pair<std::string, std::string> out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted() && util::trim(t.field_get("ACISNO").str()) == code)
      out = {util::trim(t.field_get("ACPERSON").str()), util::trim(t.field_get("ACADDRESS1").str())};
  t.close();
  return out;
}

// Detail in the account form: the account's address added in the address
// book, which closes back to the account form.
TEST_F(Program, DetailInTheAccountFormAddsTheAccountsAddress) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  open_account_list(script_);
  QString code;
  script_.then(
      "Account List", [] { return shown("ACCOUNTBROWSER"); },
      [] { click(part(shown("ACCOUNTBROWSER"), "TBMODIFY")); });
  script_.then(
      "the first account's form", [] { return shown("ACCOUNTWINDOW"); },
      [&code] {
        QWidget* form = shown("ACCOUNTWINDOW");
        code = text_of(form, "MACISNO").trimmed();
        click(part(form, "PBADDRESSDTL"));
      });
  script_.then(
      "the address book", [] { return shown("ACADDRESSWINDOW"); },
      [&code] {
        QWidget* book = shown("ACADDRESSWINDOW");
        EXPECT_EQ(book->windowTitle(), "Address Information");
        EXPECT_EQ(text_of(book, "MACISNO").trimmed(), code);
        EXPECT_FALSE(part(book, "MACISNO")->isEnabled());
        type_into(book, "MACPERSON", "Suresh Kulkarni");
        type_into(book, "MACADDRESS1", "5 Laxmi Road");
        click(part(book, "TBOK"));
      });
  script_.then(
      "the account form again", [] { return !shown("ACADDRESSWINDOW") && shown("ACCOUNTWINDOW"); },
      [] {
        // With its address saved the account is saved too: Cancel is off.
        QWidget* form = shown("ACCOUNTWINDOW");
        EXPECT_FALSE(part(form, "TBCANCEL")->isEnabled());
        click(part(form, "TBOK"));
      });
  script_.then(
      "the list again", [] { return shown("ACCOUNTBROWSER") && !shown("ACCOUNTWINDOW"); },
      [] { click(part(shown("ACCOUNTBROWSER"), "TBEXIT")); });
  script_.then(
      "the list closed", [] { return !shown("ACCOUNTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  const auto [person, line] = stored_address(prog_.path(), code.toStdString().c_str());
  EXPECT_EQ(person, "Suresh Kulkarni");
  EXPECT_EQ(line, "5 Laxmi Road");
}

}  // namespace
