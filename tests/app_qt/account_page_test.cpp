// The settings dialog's Account page through the real widgets: what is
// typed there reaches the company's parameter table on OK; Cancel writes
// nothing of it.
#include <QTabWidget>
#include <map>

#include "program_support.h"

namespace {

using namespace quim::apptest;

// The plain values of the accounting rows (blank principal) of a table.
std::map<std::string, std::string> accounting_rows(const fs::path& folder) {
  std::map<std::string, std::string> rows;
  dbf::Table t;
  if (!fs::exists(folder / "VXPARAM.DBF")) return rows;
  if (!t.open((folder / "VXPARAM.DBF").string(), {.shared = true, .read_only = true})) return rows;
  for (t.go_top(); !t.eof(); t.skip())
    if (t.field_get("PPCODE").str() == " ")
      rows[util::trim(t.field_get("PNAME").str())] = settings::unscramble_param(t.field_get("PVALUE").str());
  return rows;
}

// The first start up to the system parameters; there the Account page is
// brought up, a cash account and a party-name width are typed, and
// `finish` ends the dialog; with `saves` the password is asked for then.
void edit_account_page(Script& script, bool saves, std::function<void(QWidget*)> finish,
                       QString& width_after_leaving) {
  script.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] {
        click(part(shown("ORXFIRSTWIN"), "MVELMORIX"));
        click(part(shown("ORXFIRSTWIN"), "PBSELECT"));
      });
  script.then(
      "the new-company form", [] { return shell() && shown("COMPANYWINDOW"); },
      [] { type_into(shown("COMPANYWINDOW"), "MCONAME", "Alpha Traders"); });
  script.then(
      "the alias proposed", [] { return !text_of(shown("COMPANYWINDOW"), "MCOISNO").trimmed().isEmpty(); },
      [] {
        type_into(shown("COMPANYWINDOW"), "MCOADDRESS", "12 Market Road, Pune");
        click(part(shown("COMPANYWINDOW"), "TBOK"));
      });
  script.then(
      "the company list", [] { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER"); },
      [] { click(part(shown("COMPANYBROWSER"), "TBSELECT")); });
  script.then(
      "System Parameters", [] { return shown("DEFVXCONST"); },
      [finish, &width_after_leaving] {
        QWidget* d = shown("DEFVXCONST");
        auto* tabs = qobject_cast<QTabWidget*>(part(d, "SYSCONSTTAB"));
        ASSERT_NE(tabs, nullptr);
        int account = -1;
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->tabText(i) == "Account") account = i;
        ASSERT_GE(account, 0);
        tabs->setCurrentIndex(account);
        QWidget* page = tabs->currentWidget();
        // Each field's old text rubbed out and typed over, then left with Tab.
        auto retype = [page](const char* name, const char* text) {
          auto* e = qobject_cast<QLineEdit*>(part(page, name));
          ASSERT_NE(e, nullptr) << name;
          click(e);
          QTest::keyClick(e, Qt::Key_End);
          for (int i = 0; i < 10; ++i) QTest::keyClick(e, Qt::Key_Backspace);
          QTest::keyClicks(e, text);
          QTest::keyClick(e, Qt::Key_Tab);
        };
        retype("CASH", "BANK01");
        retype("MPARTYNAMEWIDTH", "45");
        auto* width = qobject_cast<QLineEdit*>(part(page, "MPARTYNAMEWIDTH"));
        ASSERT_NE(width, nullptr);
        width_after_leaving = width->text().trimmed();
        finish(d);
      });
  if (saves)
    script.then(
        "the password prompt", [] { return shown("PASSWORDDIALOG"); },
        [] {
          QWidget* d = shown("PASSWORDDIALOG");
          auto* e = qobject_cast<QLineEdit*>(part(d, "MPASSWORD"));
          ASSERT_NE(e, nullptr);
          click(e);
          QTest::keyClicks(e, "SECRET7");
          click(part(d, "OK"));
        });
  script.then(
      "the company open in the shell", [] { return is_open("Alpha Traders"); }, [] { shell()->close(); });
}

TEST_F(Program, WhatIsTypedOnTheAccountPageIsStoredOnOk) {
  QString width;
  edit_account_page(
      script_, true, [](QWidget* d) { click(part(d, "SYSTEMPARAMOK")); }, width);
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(width, "40");  // a party name is at most 40 wide
  const auto rows = accounting_rows(prog_ / first_alias());
  ASSERT_TRUE(rows.count("CASH"));
  EXPECT_EQ(rows.at("CASH"), "BANK01");
  EXPECT_EQ(rows.at("PARTYNMWIDTH"), "40");
  EXPECT_EQ(rows.at("CLSTKSNO"), "15");  // no schedules yet: the default number
}

TEST_F(Program, CancelOnTheAccountPageStoresNothingOfIt) {
  QString width;
  edit_account_page(
      script_, false, [](QWidget* d) { click(part(d, "CANCELVXCONST")); }, width);
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  const auto rows = accounting_rows(prog_ / first_alias());
  EXPECT_FALSE(rows.count("CASH") && rows.at("CASH") == "BANK01");
  EXPECT_FALSE(rows.count("PARTYNMWIDTH") && rows.at("PARTYNMWIDTH") == "40");
}

}  // namespace
