// The account-code change as a user works it in the sample company: opened
// by its command from the main window, an account chosen by name, a new
// code typed, the question answered; the account and its ledger lines then
// carry the new code.
#include <QComboBox>

#include "accounting/ledgerpost.h"
#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "commands/command_dispatch.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// The number of ledger lines of each account, by code without trailing blanks.
std::map<std::string, int> lines_by_account(const fs::path& folder) {
  std::map<std::string, int> out;
  dbf::Table t;
  if (!t.open((folder / "GRLEDGER.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted()) ++out[util::rtrim(t.field_get("GLACISNO").str())];
  t.close();
  return out;
}

// The accounts as {code, name}, in file order.
std::vector<std::pair<std::string, std::string>> accounts(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  dbf::Table t;
  if (!t.open((folder / "ACCOUNT.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted()) out.emplace_back(util::rtrim(t.field_get("ACISNO").str()), util::rtrim(t.field_get("ACNAME").str()));
  t.close();
  return out;
}

TEST_F(Program, AnAccountsCodeIsChangedFromTheMainWindow) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  std::map<std::string, int> before;
  std::string code, name, fresh;
  fs::path folder;
  QString title, question, old_shown;
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
               [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the sample company open", [] { return is_open(sample::kSampleName); }, [&] {
    // Two accounts of the company's own, a voucher between them in its
    // ledger.
    folder = rt::settings().default_dir;
    ASSERT_TRUE(data::check_tables({{"GRLEDGER", ""}, {"GLPART", ""}, {"LINK", ""}, {"GLLINK", ""}, {"ACADDRES", ""}}, false));
    std::vector<std::pair<std::string, std::string>> two;
    for (const auto& [c, n] : accounts(folder))
      if (c.size() < 7 && !n.empty() && two.size() < 2) two.emplace_back(c, n);
    ASSERT_EQ(two.size(), 2u) << "the company has too few accounts";
    accounting::Voucher v;
    v.series = "JV";
    v.number = "900001";
    v.date = rt::Date::today();
    v.accounts = {two[0].first, two[1].first};
    v.amounts = {-125, 125};
    ASSERT_TRUE(accounting::LEDGERPOST(v));
    code = two[0].first;
    name = two[0].second;
    fresh = "QZ" + code.substr(0, 4);
    before = lines_by_account(folder);
    EXPECT_EQ(app::command_route(*app::main_window(), rt::Symbol("CHANGEACCOUNTCODE")),
              app::CommandRoute::WindowClass);
    // The dialog is modal: opened from the event loop, not from inside this step.
    QTimer::singleShot(0, [] { app::dispatch_shell_command(*app::main_window(), rt::Symbol("CHANGEACCOUNTCODE")); });
  });
  script_.then("Change Account Code", [] { return shown("CHANGEACCOUNTCODE"); }, [&] {
    QWidget* w = shown("CHANGEACCOUNTCODE");
    title = w->windowTitle();
    auto* names = qobject_cast<QComboBox*>(part(w, "MCOMBONAME"));
    if (names && names->isVisible()) {
      names->setFocus();
      for (int i = 0; i < names->count() + 1 && names->currentText().trimmed().toStdString() != name; ++i)
        QTest::keyClick(names, Qt::Key_Down);
    } else {
      // The account look-up field in its place, focused when the dialog
      // opened: the name typed, its list takes the row.
      ASSERT_NE(focused(), nullptr);
      QTest::keyClicks(focused(), QString::fromStdString(name));
      QTest::keyClick(focused(), Qt::Key_Tab);
    }
  });
  script_.then(
      "the account chosen",
      [] {
        // A pick list the look-up field opened: its current row is taken.
        if (QWidget* list = shown("ACCOUNTBROWSER")) {
          QWidget* grid = part(list, "BROWSER");
          QTest::keyClick(grid ? grid : list, Qt::Key_Return);
          return false;
        }
        QWidget* w = shown("CHANGEACCOUNTCODE");
        return w && !text_of(w, "MOLDCODE").trimmed().isEmpty();
      },
      [&] {
        QWidget* w = shown("CHANGEACCOUNTCODE");
        old_shown = text_of(w, "MOLDCODE").trimmed();
        type_into(w, "MNEWCODE", QString::fromStdString(fresh));
        click(part(w, "PBCHANGE"));
      });
  script_.then("the question", [] { return shown("TBYESNOBOX"); }, [&question] {
    QWidget* box = shown("TBYESNOBOX");
    question = box_text(box);
    click(part(box, "PBYES"));
  });
  script_.then("the dialog closed", [] { return !shown("CHANGEACCOUNTCODE") && !shown("TBYESNOBOX"); },
               [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Change Account Code");
  EXPECT_EQ(old_shown.toStdString(), code);
  EXPECT_EQ(question, "Do you Really want to Change Account Code ?");

  // The account under its new code with its name; its lines with it.
  bool renamed = false;
  for (const auto& [c, n] : accounts(folder)) {
    EXPECT_NE(c, code);
    if (c == fresh) renamed = n == name;
  }
  EXPECT_TRUE(renamed);
  const std::map<std::string, int> after = lines_by_account(folder);
  EXPECT_EQ(after.count(code), 0u);
  ASSERT_EQ(after.count(fresh), 1u);
  EXPECT_EQ(after.at(fresh), before.at(code));
}

}  // namespace
