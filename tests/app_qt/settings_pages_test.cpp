// The settings dialog's Account and Color pages through the real widgets:
// what is set there reaches the company's files on OK; Cancel writes
// nothing of it.
#include <QColorDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <fstream>
#include <map>
#include <sstream>

#include "app/mainwindow.h"
#include "data/dbfcreate.h"
#include "data/inventory/masters/usertables.h"
#include "program_support.h"
#include "settings/dialogs/praxconstdlg.h"
#include "util/savedparams.h"
#include "util/tablestate.h"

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

// The first start up to the system parameters, where `at_dialog` works the
// dialog; with `saves` the password is given when asked; then the company
// opens and the run ends. `more` adds steps between the dialog and the
// password (windows the dialog's work opens).
void through_settings(Script& script, bool saves, std::function<void(QWidget*)> at_dialog,
                      std::function<void(Script&)> more = {}, std::function<void()> when_open = {}) {
  script.then("Select Package", [] { return shown("ORXFIRSTWIN"); }, [] {
    click(part(shown("ORXFIRSTWIN"), "MVELMORIX"));
    click(part(shown("ORXFIRSTWIN"), "PBSELECT"));
  });
  script.then("the new-company form", [] { return shell() && shown("COMPANYWINDOW"); },
              [] { type_into(shown("COMPANYWINDOW"), "MCONAME", "Alpha Traders"); });
  script.then("the alias proposed", [] { return !text_of(shown("COMPANYWINDOW"), "MCOISNO").trimmed().isEmpty(); },
              [] {
                type_into(shown("COMPANYWINDOW"), "MCOADDRESS", "12 Market Road, Pune");
                click(part(shown("COMPANYWINDOW"), "TBOK"));
              });
  script.then("the company list", [] { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER"); },
              [] { click(part(shown("COMPANYBROWSER"), "TBSELECT")); });
  script.then("System Parameters", [] { return shown("DEFVXCONST"); }, [at_dialog] { at_dialog(shown("DEFVXCONST")); });
  if (more) more(script);
  if (saves)
    script.then("the password prompt", [] { return shown("PASSWORDDIALOG"); }, [] {
      QWidget* d = shown("PASSWORDDIALOG");
      auto* e = qobject_cast<QLineEdit*>(part(d, "MPASSWORD"));
      ASSERT_NE(e, nullptr);
      click(e);
      QTest::keyClicks(e, "SECRET7");
      click(part(d, "OK"));
    });
  script.then("the company open in the shell", [] { return is_open("Alpha Traders"); }, [when_open] {
    if (when_open)
      when_open();
    else
      shell()->close();
  });
}

// On the Account page: a cash account and a party-name width typed.
void type_account_values(QWidget* dialog, QString& width_after_leaving) {
  QWidget* page = bring_up(dialog, "Account");
  ASSERT_NE(page, nullptr);
  retype(page, "CASH", "BANK01");
  retype(page, "MPARTYNAMEWIDTH", "45");
  auto* width = qobject_cast<QLineEdit*>(part(page, "MPARTYNAMEWIDTH"));
  ASSERT_NE(width, nullptr);
  width_after_leaving = width->text().trimmed();
}

std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(Program, WhatIsTypedOnTheAccountPageIsStoredOnOk) {
  QString width;
  through_settings(script_, true, [&width](QWidget* d) {
    type_account_values(d, width);
    click(part(d, "SYSTEMPARAMOK"));
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(width, "40");  // a party name is at most 40 wide
  const auto rows = accounting_rows(prog_ / first_alias());
  ASSERT_TRUE(rows.count("CASH"));
  EXPECT_EQ(rows.at("CASH"), "BANK01");
  EXPECT_EQ(rows.at("PARTYNMWIDTH"), "40");
  EXPECT_EQ(rows.at("CLSTKSNO"), "15");  // no schedules yet: the default number
}

TEST_F(Program, CancelOnTheSettingsPagesStoresNothingOfThem) {
  QString width;
  through_settings(script_, false, [&width](QWidget* d) {
    type_account_values(d, width);
    QWidget* colours = bring_up(d, "Color");
    ASSERT_NE(colours, nullptr);
    click(part(colours, "PBDEFSETTING"));
    click(part(d, "CANCELVXCONST"));
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  const auto rows = accounting_rows(prog_ / first_alias());
  EXPECT_FALSE(rows.count("CASH") && rows.at("CASH") == "BANK01");
  EXPECT_FALSE(rows.count("PARTYNMWIDTH") && rows.at("PARTYNMWIDTH") == "40");
  EXPECT_FALSE(fs::exists(fs::path(prog_.path()) / first_alias() / "WINCOLOR.DBF"));
}

TEST_F(Program, AColourChosenOnTheColorPageIsStoredOnOk) {
  through_settings(
      script_, true,
      [](QWidget* d) {
        QWidget* page = bring_up(d, "Color");
        ASSERT_NE(page, nullptr);
        click(part(page, "PBAPPBKGND"));  // the chooser is answered by the next step
        click(part(d, "SYSTEMPARAMOK"));
      },
      [](Script& s) {
        s.then("the colour chooser", [] { return qobject_cast<QColorDialog*>(QApplication::activeModalWidget()); },
               [] {
                 auto* c = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                 c->setCurrentColor(QColor(1, 2, 3));
                 c->accept();
               });
      });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  const std::string file = file_text(fs::path(prog_.path()) / first_alias() / "WINCOLOR.DBF");
  EXPECT_NE(file.find("001002003"), std::string::npos);  // the application background
  EXPECT_NE(file.find("238220202"), std::string::npos);  // the window background as it was
}

TEST_F(Program, APrinterChosenOnThePrinterPageIsKeptOnOk) {
  through_settings(script_, true, [](QWidget* d) {
    QWidget* page = bring_up(d, "Printer");
    ASSERT_NE(page, nullptr);
    click(part(page, "USEZEROTEAR"));
    auto* list = qobject_cast<QTreeWidget*>(part(page, "PRINTERTYPE"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isEnabled());
    QTreeWidgetItem* seventh = list->topLevelItem(6);
    ASSERT_NE(seventh, nullptr);
    const QRect at = list->visualItemRect(seventh);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(list->topLevelItem(6)->text(0), "*");
    retype(page, "NOOFLINES", "9");
    retype(page, "PRNSETUPSTR", "ESC@");
    click(part(d, "SYSTEMPARAMOK"));
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  // The set is kept among the user's saved parameters of the company.
  rt::SettingGuard<std::string> in_company{&rt::RunSettings::default_dir,
                                           (fs::path(prog_.path()) / first_alias()).string() + "/"};
  // The program's hooks are gone with it: read the user's rows directly.
  util::services().open_user_param_table = []() -> rt::Ref<util::TableServer> {
    return data::open_made_table<data::inventory::URFILE>("UR_CN");
  };
  std::vector<rt::Usual> set(16);
  const bool found = util::RESTPARAMSUSER("WPRNTYPE.DBF", set);
  util::services().open_user_param_table = nullptr;
  ASSERT_TRUE(found);
  EXPECT_TRUE(set[0].as_logic());
  EXPECT_EQ(set[1].as_long(), 7);
  EXPECT_EQ(set[2].as_long(), 9);
  EXPECT_EQ(set[12].str(), "ESC@");
}

// A new installation has no constants password yet: the first OK in the
// system parameters asks the user to choose it, typed twice. A slip is
// refused and typed again; then the password is kept as a hash and the new
// company's settings are stored.
TEST_F(Program, TheFirstSettingsAskForTheConstantsPasswordToBeChosen) {
  os::set_secrets_file((fs::path(config_.path()) / "NEWSECRETS").string());
  struct Restore {
    ~Restore() { os::set_secrets_file(""); }
  } restore;
  ASSERT_FALSE(os::password_configured(ui::kConstantsPassword));
  QString caption, refusal;
  bool masked = false;
  through_settings(
      script_, false, [](QWidget* d) { click(part(d, "SYSTEMPARAMOK")); },
      [&](Script& s) {
        s.then("the password to choose", [] { return shown("NEWPASSWORDDIALOG"); }, [&] {
          QWidget* d = shown("NEWPASSWORDDIALOG");
          caption = d->windowTitle();
          auto* e = qobject_cast<QLineEdit*>(part(d, "MNEWPWD"));
          ASSERT_NE(e, nullptr);
          masked = e->echoMode() == QLineEdit::Password;
          type_into(d, "MNEWPWD", "quim");
          type_into(d, "MCONFIRMPWD", "QUIN");
          click(part(d, "PBOK"));
        });
        s.then("the slip refused", [] { return shown("TBERRORBOX") || shown("DLGTEXTBOX"); }, [&refusal] {
          QWidget* box = shown("TBERRORBOX") ? shown("TBERRORBOX") : shown("DLGTEXTBOX");
          refusal = box_text(box);
          for (QPushButton* b : box->findChildren<QPushButton*>()) {
            click(b);
            break;
          }
        });
        s.then("the confirmation typed again", [] { return !shown("TBERRORBOX") && !shown("DLGTEXTBOX") && shown("NEWPASSWORDDIALOG"); },
               [] {
                 QWidget* d = shown("NEWPASSWORDDIALOG");
                 EXPECT_TRUE(text_of(d, "MCONFIRMPWD").isEmpty());
                 type_into(d, "MCONFIRMPWD", "QUIM");
                 click(part(d, "PBOK"));
               });
      });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(caption, "Set Password");
  EXPECT_TRUE(masked);
  EXPECT_EQ(refusal, "Password Mismatch");
  EXPECT_TRUE(os::verify_password(ui::kConstantsPassword, "QUIM"));
  EXPECT_EQ(file_text(os::secrets_file()).find("QUIM"), std::string::npos);
  // The settings were stored: the company's parameter rows.
  const auto rows = accounting_rows(prog_ / first_alias());
  ASSERT_TRUE(rows.count("CLSTKSNO"));
  EXPECT_EQ(rows.at("CLSTKSNO"), "15");
}

// The accounting constants dialog, opened from the shell: Apply with the
// right password stores the Account page and leaves the dialog open; OK
// with a wrong one says so, stores nothing and closes it.
TEST_F(Program, TheAccountingConstantsDialogSavesOnlyWithItsPassword) {
  ASSERT_TRUE(os::set_password(ui::kAccountConstantsPassword, "ACCT", nullptr, 1000));
  QString width;
  bool open_after_apply = false;
  QString wrong_box;
  through_settings(
      script_, true, [](QWidget* d) { click(part(d, "SYSTEMPARAMOK")); }, {},
      [] { app::main_window()->send(rt::Symbol("DEFPRAXCONST")); });
  script_.then("System Parameter", [] { return shown("DEFPRAXCONSTWINDOW"); }, [] {
    QWidget* d = shown("DEFPRAXCONSTWINDOW");
    QWidget* page = bring_up(d, "Account");
    ASSERT_NE(page, nullptr);
    retype(page, "CASH", "PETTY");
    click(part(d, "UPDATEPRAXCONST"));
  });
  script_.then("the password prompt of Apply", [] { return shown("PASSWORDDIALOG"); }, [] {
    QWidget* p = shown("PASSWORDDIALOG");
    auto* e = qobject_cast<QLineEdit*>(part(p, "MPASSWORD"));
    ASSERT_NE(e, nullptr);
    click(e);
    QTest::keyClicks(e, "ACCT");
    click(part(p, "OK"));
  });
  script_.then("the dialog after Apply", [] { return !shown("PASSWORDDIALOG") && shown("DEFPRAXCONSTWINDOW"); },
               [&open_after_apply] {
                 open_after_apply = true;
                 QWidget* d = shown("DEFPRAXCONSTWINDOW");
                 retype(bring_up(d, "Account"), "CASH", "WRONG");
                 click(part(d, "SYSTEMPARAMOK"));
               });
  script_.then("the password prompt of OK", [] { return shown("PASSWORDDIALOG"); }, [] {
    QWidget* p = shown("PASSWORDDIALOG");
    click(part(p, "QUIT"));
  });
  script_.then("the refusal", [] { return shown("TBINFOBOX") || shown("DLGTEXTBOX"); }, [&wrong_box] {
    QWidget* box = shown("TBINFOBOX") ? shown("TBINFOBOX") : shown("DLGTEXTBOX");
    wrong_box = box_text(box);
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
      click(b);
      break;
    }
  });
  script_.then("the shell again", [] { return !shown("DEFPRAXCONSTWINDOW") && shell(); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(open_after_apply);
  EXPECT_TRUE(wrong_box.contains("Sorry You Can not change the Account System Constant")) << wrong_box.toStdString();
  const auto rows = accounting_rows(fs::path(prog_.path()) / first_alias());
  ASSERT_TRUE(rows.count("CASH"));
  EXPECT_EQ(rows.at("CASH"), "PETTY");
}

}  // namespace
