// The opening balances of a new year as a user works them in the
// accounting edition: the previous year's balances taken over from the
// Year End menu, and an opening bill entered from the account list's
// "Op.Bal" (F3).
#include <QComboBox>

#include <map>
#include <optional>

#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// The rows of a table file as maps of field to value, deleted rows left out.
std::vector<std::map<std::string, rt::Usual>> rows_of(const fs::path& file, std::initializer_list<const char*> fields) {
  std::vector<std::map<std::string, rt::Usual>> out;
  dbf::Table t;
  if (!t.open(file.string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    std::map<std::string, rt::Usual> r;
    for (const char* f : fields) r[f] = t.field_get(f);
    out.push_back(std::move(r));
  }
  t.close();
  return out;
}

// The next year of the sample company as its closing leaves it: the same
// folder copied under a new code with an empty ledger and every account
// balance at nothing, its row in the company list after the closed
// year's, which is renamed.
void make_next_year(const fs::path& prog) {
  const fs::path old_dir = prog / sample::kSampleAlias, new_dir = prog / "KPD26";
  fs::copy(old_dir, new_dir, fs::copy_options::recursive);
  for (const char* file : {"GRLEDGER.DBF", "GLPART.DBF", "LINK.DBF", "GLLINK.DBF", "VHEADER.DBF", "BLEDGER.DBF"}) {
    if (!fs::exists(new_dir / file)) continue;
    dbf::Table t;
    ASSERT_TRUE(t.open((new_dir / file).string(), {.shared = false}));
    t.zap();
    t.close();
  }
  {
    dbf::Table t;
    ASSERT_TRUE(t.open((new_dir / "ACCOUNT.DBF").string(), {}));
    for (t.go_top(); !t.eof(); t.skip()) {
      ASSERT_TRUE(t.rlock(t.recno()));
      t.field_put("ACOPBAL", rt::Usual(0.0));
      t.field_put("ACCURBAL", rt::Usual(0.0));
      t.commit();
      t.unlock();
    }
    t.close();
  }
  dbf::Table list;
  ASSERT_TRUE(list.open((prog / "COMPANY.DBF").string(), {}));
  list.go_top();
  ASSERT_FALSE(list.eof());
  std::map<std::string, rt::Usual> row;
  for (const char* f : {"COISNO", "CONAME", "CODIR", "COSTARTDT", "COENDDT", "COPASSWORD", "COSUPERPWD"})
    row[f] = list.field_get(f);
  ASSERT_TRUE(list.rlock(list.recno()));
  list.field_put("CONAME", rt::Usual(std::string(sample::kSampleName) + " 25"));
  list.commit();
  list.unlock();
  const rt::Date start = row["COENDDT"].as_date() + 1;
  ASSERT_TRUE(list.append());
  list.field_put("COISNO", rt::Usual("KPD26"));
  list.field_put("CONAME", rt::Usual(sample::kSampleName));
  list.field_put("CODIR", rt::Usual("KPD26"));
  list.field_put("COSTARTDT", rt::Usual(start));
  list.field_put("COENDDT", rt::Usual(rt::Date::from_ymd(start.year() + 1, start.month(), start.day()) - 1));
  list.field_put("COPASSWORD", row["COPASSWORD"]);
  list.field_put("COSUPERPWD", row["COSUPERPWD"]);
  list.commit();
  list.unlock();
  list.close();
}

// The first log-in of the accounting edition into the new year, the first
// row of the company list (in name order the closed year follows it).
void log_in_to_the_new_year(Script& script) {
  script.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script.then("the administrator's first password", [] { return shown("ADMINPASSWORDWIN"); }, [] {
    QWidget* d = shown("ADMINPASSWORDWIN");
    type_into(d, "MNEWPWD", "lotus9");
    type_into(d, "MCONFIRMPWD", "lotus9");
    click(part(d, "PBOK"));
  });
}

// Year End > "&Opening Balances from the Previous Year", the closed year
// picked in its company box; once its folder shows, `then` goes on.
void open_with_the_previous_year(Script& script, std::function<void()> then) {
  script.then("the Year End menu", [] {
    return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "UPDATEOPBAL");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose("UPDATEOPBAL");
  });
  script.then("Update Op Balance", [] { return shown("UPDATEOPBAL"); }, [] {
    auto* box = qobject_cast<QComboBox*>(part(shown("UPDATEOPBAL"), "MCOMPANY"));
    ASSERT_NE(box, nullptr);
    click(box);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Return);
  });
  script.then("the previous year's folder", [] {
    QWidget* w = shown("UPDATEOPBAL");
    return w && text_of(w, "MDIR").contains(sample::kSampleAlias);
  }, std::move(then));
}

// Boxes and the balance validation's lists that come up are noted and
// closed.
void answer(QStringList& boxes) {
  answer_boxes(boxes);
  if (QWidget* list = shown("BALVALIDWINDOW")) {
    boxes << list->windowTitle();
    if (QWidget* ok = part(list, "OCCDESTROY")) click(ok);
  }
}

class OpeningBalanceFlows : public Program {
 protected:
  void SetUp() override {
    Program::SetUp();
    quick_.emplace();
  }
  void TearDown() override {
    quick_.reset();
    Program::TearDown();
  }
  std::optional<QuickLogins> quick_;
};

TEST_F(OpeningBalanceFlows, TheYearEndMenuTakesThePreviousYearsClosingBalancesOver) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  make_next_year(prog_.path());
  QStringList boxes;
  log_in_to_the_new_year(script_);
  script_.then("the Year End menu", [] {
    return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "UPDATEOPBAL");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    EXPECT_TRUE(shell()->windowTitle().contains(sample::kSampleName));
    EXPECT_FALSE(shell()->windowTitle().contains(QString(sample::kSampleName) + " 25"));
    QAction* item = menu_command(shell(), "UPDATEOPBAL");
    EXPECT_EQ(item->text(), "&Opening Balances from the Previous Year");
    item->trigger();
  });
  script_.then("Update Op Balance", [] { return shown("UPDATEOPBAL"); }, [] {
    QWidget* w = shown("UPDATEOPBAL");
    EXPECT_EQ(w->windowTitle(), "Update Op Balance");
    auto* box = qobject_cast<QComboBox*>(part(w, "MCOMPANY"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 1);
    EXPECT_TRUE(box->itemText(0).startsWith(QString(sample::kSampleName) + " 25"));
    click(box);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Return);
  });
  script_.then("the previous year's folder", [] {
    QWidget* w = shown("UPDATEOPBAL");
    return w && text_of(w, "MDIR").contains(sample::kSampleAlias);
  }, [] { click(part(shown("UPDATEOPBAL"), "PBCHECKACCOUNT")); });
  script_.then("the differences listed", [&boxes] {
    answer(boxes);
    QWidget* w = shown("UPDATEOPBAL");
    return w && part(w, "PBUPDATE") && part(w, "PBUPDATE")->isEnabled();
  }, [] { click(part(shown("UPDATEOPBAL"), "PBUPDATE")); });
  script_.then("the update written", [&boxes] {
    answer(boxes);
    QWidget* w = shown("UPDATEOPBAL");
    return w && part(w, "DESTROY") && part(w, "DESTROY")->isEnabled();
  }, [] { click(part(shown("UPDATEOPBAL"), "DESTROY")); });
  script_.then("the window closed without a question", [&boxes] {
    answer(boxes);
    return !shown("UPDATEOPBAL");
  }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_FALSE(boxes.join("|").contains("Update opening stock")) << boxes.join("|").toStdString();

  // Every balance-sheet account opens the new year with the old closing.
  const fs::path old_dir = fs::path(prog_.path()) / sample::kSampleAlias, new_dir = fs::path(prog_.path()) / "KPD26";
  std::map<long, std::string> codes;
  for (auto& s : rows_of(old_dir / "SCHEDULE.DBF", {"SCISNO", "SCCODE"}))
    codes[static_cast<long>(s["SCISNO"].as_long())] = util::trim(s["SCCODE"].str());
  std::map<std::string, double> opening;
  for (auto& a : rows_of(new_dir / "ACCOUNT.DBF", {"ACISNO", "ACOPBAL", "ACCURBAL"})) {
    opening[util::trim(a["ACISNO"].str())] = a["ACOPBAL"].as_double();
    // The new year has no line yet: each current balance is its opening.
    EXPECT_NEAR(a["ACCURBAL"].as_double(), a["ACOPBAL"].as_double(), 0.005) << a["ACISNO"].str();
  }
  int compared = 0;
  for (auto& a : rows_of(old_dir / "ACCOUNT.DBF", {"ACISNO", "ACSCISNO", "ACCURBAL"})) {
    const long schedule = static_cast<long>(a["ACSCISNO"].as_long());
    if (codes[schedule] != "B" || schedule == 15) continue;
    const std::string code = util::trim(a["ACISNO"].str());
    if (code == "ZZZZZZZ") continue;
    EXPECT_NEAR(opening[code], a["ACCURBAL"].as_double(), 0.005) << code;
    ++compared;
  }
  EXPECT_GT(compared, 5);
}

// Escape after a company was chosen asks before the close-time update;
// No closes the window and writes nothing.
TEST_F(OpeningBalanceFlows, EscapeAsksBeforeWritingAndNoWritesNothing) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  make_next_year(prog_.path());
  QString question;
  log_in_to_the_new_year(script_);
  open_with_the_previous_year(script_, [] {
    QTest::keyClick(part(shown("UPDATEOPBAL"), "PBCHECKACCOUNT"), Qt::Key_Escape);
  });
  script_.then("the question", [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && qobject_cast<QMessageBox*>(w)) return true;
    return false;
  }, [&question] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
        question = box->windowTitle() + ": " + box->text();
        for (QAbstractButton* b : box->buttons())
          if (b->text().remove('&') == "No") b->click();
      }
  });
  script_.then("the window closed", [] { return !shown("UPDATEOPBAL"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(question, "Update Op Balance: Update opening stock and P&L now?");
  for (auto& a : rows_of(fs::path(prog_.path()) / "KPD26" / "ACCOUNT.DBF", {"ACISNO", "ACOPBAL"}))
    EXPECT_DOUBLE_EQ(a["ACOPBAL"].as_double(), 0) << a["ACISNO"].str();
}

// The window's Alt keys run the check, the update and the close-time
// update whichever button has the focus.
TEST_F(OpeningBalanceFlows, TheAltKeysCheckUpdateAndClose) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  make_next_year(prog_.path());
  QStringList boxes;
  log_in_to_the_new_year(script_);
  open_with_the_previous_year(script_, [] {
    QTest::keyClick(part(shown("UPDATEOPBAL"), "MCOMPANY"), Qt::Key_H, Qt::AltModifier);
  });
  script_.then("checked", [&boxes] {
    answer(boxes);
    QWidget* w = shown("UPDATEOPBAL");
    return w && part(w, "PBUPDATE")->isEnabled() && !part(w, "PBCHECKACCOUNT")->isEnabled();
  }, [] { QTest::keyClick(part(shown("UPDATEOPBAL"), "OPBALBROWSER"), Qt::Key_U, Qt::AltModifier); });
  script_.then("updated", [&boxes] {
    answer(boxes);
    QWidget* w = shown("UPDATEOPBAL");
    return w && part(w, "DESTROY")->isEnabled() && !part(w, "PBUPDATE")->isEnabled();
  }, [] { QTest::keyClick(part(shown("UPDATEOPBAL"), "OPBALBROWSER1"), Qt::Key_O, Qt::AltModifier); });
  script_.then("closed", [&boxes] {
    answer(boxes);
    return !shown("UPDATEOPBAL");
  }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_FALSE(boxes.join("|").contains("Update opening stock")) << boxes.join("|").toStdString();
  int carried = 0;
  for (auto& a : rows_of(fs::path(prog_.path()) / "KPD26" / "ACCOUNT.DBF", {"ACOPBAL"})) carried += a["ACOPBAL"].as_double() != 0;
  EXPECT_GT(carried, 5);
}

// Clicks the button of that caption on the question box that is up.
bool answer_question(const char* button, QString* seen) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
      if (seen) *seen += box->windowTitle() + ": " + box->text() + "|";
      for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == button) {
          b->click();
          return true;
        }
    }
  return false;
}

// Import Outstanding from the Year End menu: the closed year chosen, every
// series ticked; the closing balances come over as opening balances.
TEST_F(OpeningBalanceFlows, ImportOutstandingFromTheMenuSetsTheOpeningBalances) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  make_next_year(prog_.path());
  QStringList boxes;
  QString questions;
  log_in_to_the_new_year(script_);
  script_.then("the Year End menu", [] {
    return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "IMPORTACOUTSTANDING");
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    QTimer::singleShot(0, [] { choose("IMPORTACOUTSTANDING"); });
  });
  script_.then("Import Outstanding", [] { return shown("PARAMETERWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERWINDOW");
    EXPECT_EQ(w->windowTitle(), "Import Outstanding");
    auto* box = qobject_cast<QComboBox*>(part(w, "MCOMPANY"));
    ASSERT_NE(box, nullptr);
    click(box);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Tab);
  });
  script_.then("the closed year's folder", [] {
    QWidget* w = shown("PARAMETERWINDOW");
    return w && text_of(w, "CDIR").contains(sample::kSampleAlias);
  }, [] { QTimer::singleShot(0, [] { click(part(shown("PARAMETERWINDOW"), "PUSHOKBUTTON")); }); });
  script_.then("the question", [&questions] { return answer_question("Yes", &questions); });
  script_.then("the series", [] { return shown("SELECTIONWINDOW"); }, [] {
    click(part(shown("SELECTIONWINDOW"), "PBSELECTALL"));
    QTimer::singleShot(0, [] { click(part(shown("SELECTIONWINDOW"), "PBOK")); });
  });
  script_.then("done", [&boxes, &questions] {
    answer(boxes);
    answer_question("Yes", &questions);
    return !shown("PARAMETERWINDOW") && !shown("SELECTIONWINDOW");
  }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString()
                                  << " questions: " << questions.toStdString();
  EXPECT_TRUE(questions.startsWith("Import Outstanding: This Process Will Import")) << questions.toStdString();
  // Every balance-sheet account opens with its closing balance. (The
  // sample's invoices are posted under series that are no voucher types,
  // so the series list offers none of its bills.)
  const fs::path old_dir = fs::path(prog_.path()) / sample::kSampleAlias, new_dir = fs::path(prog_.path()) / "KPD26";
  std::map<long, std::string> codes;
  for (auto& s : rows_of(old_dir / "SCHEDULE.DBF", {"SCISNO", "SCCODE"}))
    codes[static_cast<long>(s["SCISNO"].as_long())] = util::trim(s["SCCODE"].str());
  std::map<std::string, double> opening;
  for (auto& a : rows_of(new_dir / "ACCOUNT.DBF", {"ACISNO", "ACOPBAL"}))
    opening[util::trim(a["ACISNO"].str())] = a["ACOPBAL"].as_double();
  int compared = 0;
  for (auto& a : rows_of(old_dir / "ACCOUNT.DBF", {"ACISNO", "ACSCISNO", "ACCURBAL"})) {
    if (codes[static_cast<long>(a["ACSCISNO"].as_long())] != "B") continue;
    EXPECT_NEAR(opening[util::trim(a["ACISNO"].str())], a["ACCURBAL"].as_double(), 0.005) << a["ACISNO"].str();
    ++compared;
  }
  EXPECT_GT(compared, 5);
}

TEST_F(OpeningBalanceFlows, AnOpeningBillTypedAfterOpBalBecomesTheAccountsOpeningBalance) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  QString code;
  open_from_accounting_menu(script_, "ACCOUNTBROWSER");
  script_.then("Account List", [] { return shown("ACCOUNTBROWSER"); }, [] {
    QWidget* list = shown("ACCOUNTBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_F3);
  });
  script_.then("the account's opening bills", [] { return shown("BILLBYBILLOPBALBROWSER"); }, [&code] {
    QWidget* bills = shown("BILLBYBILLOPBALBROWSER");
    EXPECT_TRUE(bills->windowTitle().startsWith("Opening Balance as on "));
    code = text_of(bills, "MACISNO").trimmed();
    EXPECT_FALSE(code.isEmpty());
    click(part(bills, "TBADD"));
  });
  script_.then("the bill's form", [] { return shown("BILLBYBILLOPBALWINDOW"); }, [] {
    QWidget* form = shown("BILLBYBILLOPBALWINDOW");
    type_into(form, "MGLVTSERIES", "JV");
    retype(form, "MGLVHNO", "41");
    retype(form, "MGLAMOUNT", "250");
    click(part(form, "MCRDRFLAGDR"));
    // Tab out of the narration, the form's last field, saves.
    click(part(form, "MVDTLPART"));
    QTest::keyClick(part(form, "MVDTLPART"), Qt::Key_Tab);
  });
  script_.then("saved", [&boxes] {
    answer_boxes(boxes);
    QWidget* form = shown("BILLBYBILLOPBALWINDOW");
    return !form || text_of(form, "MGLAMOUNT").trimmed().startsWith("0");
  }, [] {
    if (QWidget* form = shown("BILLBYBILLOPBALWINDOW")) click(part(form, "TBCANCEL"));
  });
  script_.then("the bills again", [] { return shown("BILLBYBILLOPBALBROWSER") && !shown("BILLBYBILLOPBALWINDOW"); },
               [] { click(part(shown("BILLBYBILLOPBALBROWSER"), "TBEXIT")); });
  script_.then("the opening balance written back", [&boxes] {
    answer_boxes(boxes);
    return !shown("BILLBYBILLOPBALBROWSER");
  }, [] {
    click(part(shown("ACCOUNTBROWSER"), "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("ACCOUNTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString()
                                  << " code " << code.toStdString();
  EXPECT_TRUE(boxes.join("|").contains("Op.Balance Is Updated")) << boxes.join("|").toStdString();
  const fs::path dir = fs::path(prog_.path()) / sample::kSampleAlias;
  double net = 0;
  bool found = false;
  for (auto& l : rows_of(dir / "GRLEDGER.DBF", {"GLVTSERIES", "GLVHNO", "GLACISNO", "GLAMOUNT"})) {
    if (util::trim(l["GLACISNO"].str()) != code.toStdString()) continue;
    const std::string number = l["GLVHNO"].str();
    if (number.empty() || number[0] != ' ') continue;
    net += l["GLAMOUNT"].as_double();
    if (util::trim(l["GLVTSERIES"].str()) == "JV" && number == " 00041") {
      found = true;
      EXPECT_DOUBLE_EQ(l["GLAMOUNT"].as_double(), -250);
    }
  }
  EXPECT_TRUE(found);
  for (auto& a : rows_of(dir / "ACCOUNT.DBF", {"ACISNO", "ACOPBAL"}))
    if (util::trim(a["ACISNO"].str()) == code.toStdString()) EXPECT_NEAR(a["ACOPBAL"].as_double(), net, 0.005);
}

}  // namespace
