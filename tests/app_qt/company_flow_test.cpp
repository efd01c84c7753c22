// A company as a user meets it on screen: typed into its form field by
// field, found by the labels beside the fields, saved, changed through the
// list and deleted, each step checked in the stored table.
#include "program_support.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

// Clicks into the field a label names, types and leaves it with Tab.
void type_at(QWidget* window, const char* label, const QString& text) {
  QLineEdit* e = field(window, label);
  ASSERT_NE(e, nullptr) << label;
  click(e);
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

QString shown_at(QWidget* window, const char* label) {
  QLineEdit* e = field(window, label);
  return e ? e->text() : QString("<no field " + QString(label) + ">");
}

// The visible box of class `name` ("TBERRORBOX").
QWidget* box(const char* name) { return shown(name); }

TEST_F(Program, ACompanyIsCreatedChangedAndDeletedThroughItsFormAndList) {
  const fs::path prog = prog_.path();
  const rt::Date from = company::financial_year_start(rt::Date::today());
  const rt::Date upto = rt::Date::from_ymd(from.year() + 1, 3, 31);
  std::vector<Row> after_blank, after_add, after_change, after_delete;
  QString name_shown, error_said, dates_shown, modify_name, modify_address;
  bool folder_after_add = false, folder_after_delete = true;

  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
               [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  // Ok on the empty form: the name is missing, nothing is stored.
  script_.then("the new-company form", [] { return shown("COMPANYWINDOW"); },
               [] { click(part(shown("COMPANYWINDOW"), "TBOK")); });
  script_.then("the blank name refused", [] { return box("TBERRORBOX"); }, [&] {
    after_blank = stored_rows(prog);
  });
  // Typed field by field, found by their labels.
  script_.then("the form again", [&] {
    // Each box that comes up on the way is read and closed.
    if (QWidget* b = box("TBERRORBOX")) {
      error_said += box_text(b) + " | ";
      b->close();
      return false;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
        error_said += b->text() + " | ";
        b->accept();
        return false;
      }
    return shown("COMPANYWINDOW") != nullptr;
  }, [&] {
    QWidget* form = shown("COMPANYWINDOW");
    type_at(form, "Company:", "Alpha Traders");
    type_at(form, "Address For Report:", "12 Market Road, Pune");
    name_shown = shown_at(form, "Company:");
    dates_shown = shown_at(form, "Books From:") + "-" + shown_at(form, "Books UpTo:");
    click(part(form, "TBOK"));
  });
  // Saved: the list shows it; Modify opens it with what was typed.
  script_.then("the company list", [] { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER"); }, [&] {
    after_add = stored_rows(prog);
    folder_after_add = fs::is_directory(prog / first_alias());
    click(part(shown("COMPANYBROWSER"), "TBMODIFY"));
  });
  script_.then("the company to change", [] { return shown("COMPANYWINDOW"); }, [&] {
    QWidget* form = shown("COMPANYWINDOW");
    modify_name = shown_at(form, "Company:");
    modify_address = shown_at(form, "Address For Report:");
    QLineEdit* address = field(form, "Address For Report:");
    ASSERT_NE(address, nullptr);
    click(address);
    address->selectAll();
    QTest::keyClicks(address, "14 Hill Road, Nashik");
    QTest::keyClick(address, Qt::Key_Tab);
    click(part(form, "TBOK"));
  });
  // Remove: the form in delete mode, Delete; the empty folder goes with the row.
  script_.then("the list after the change", [] { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER"); },
               [&] {
                 after_change = stored_rows(prog);
                 click(part(shown("COMPANYBROWSER"), "TBREMOVE"));
               });
  script_.then("the company to delete", [] { return shown("COMPANYWINDOW"); },
               [] { click(part(shown("COMPANYWINDOW"), "TBDEL")); });
  script_.then("the list after the delete", [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) b->accept();
    if (QWidget* yes = shown("PBYES")) click(yes);
    return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER");
  }, [&] {
    after_delete = stored_rows(prog);
    folder_after_delete = fs::is_directory(prog / first_alias());
    shell()->close();
  });
  run();

  // The empty name is refused as the field is left, and again by the
  // record's own check: each message once.
  EXPECT_EQ(error_said.toStdString(), "Empty Company: Not Allowed | Blank Company Name | ");
  EXPECT_TRUE(after_blank.empty());

  EXPECT_TRUE(name_shown.startsWith("Alpha Traders")) << name_shown.toStdString();  // left-aligned
  EXPECT_EQ(dates_shown.toStdString(), from.dtoc() + "-" + upto.dtoc());
  ASSERT_EQ(after_add.size(), 1u);
  EXPECT_EQ(after_add[0].name, "Alpha Traders");
  EXPECT_EQ(after_add[0].address, "12 Market Road, Pune");
  EXPECT_EQ(after_add[0].alias, first_alias());
  EXPECT_EQ(after_add[0].dir, first_alias());
  EXPECT_EQ(after_add[0].from, from);
  EXPECT_EQ(after_add[0].upto, upto);
  EXPECT_TRUE(folder_after_add);

  EXPECT_EQ(modify_name.trimmed(), "Alpha Traders");
  EXPECT_EQ(modify_address.trimmed(), "12 Market Road, Pune");
  ASSERT_EQ(after_change.size(), 1u);
  EXPECT_EQ(after_change[0].address, "14 Hill Road, Nashik");
  EXPECT_EQ(after_change[0].name, "Alpha Traders");

  EXPECT_TRUE(after_delete.empty());
  EXPECT_FALSE(folder_after_delete);
}

// The company form's own menu bar: Exit, No leaves the form as it is; Exit,
// Yes closes the form and nothing else: the list is back, the program goes
// on, nothing typed is stored and the next Add builds a fresh form.
TEST_F(Program, TheCompanyFormsExitMenuClosesTheFormAndNotTheProgram) {
  const fs::path prog = prog_.path();
  std::vector<Row> after_yes;
  QString name_after_no, name_in_next_form;
  bool form_after_no = false, list_after_yes = false, shell_after_yes = false;

  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
               [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then("the new-company form", [] { return shown("COMPANYWINDOW"); }, [] {
    QWidget* form = shown("COMPANYWINDOW");
    type_at(form, "Company:", "Alpha Traders");
    type_at(form, "Address For Report:", "12 Market Road, Pune");
    click(part(form, "TBOK"));
  });
  script_.then("the company list", [] { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER"); },
               [] { click(part(shown("COMPANYBROWSER"), "TBADD")); });
  // The form's menu is the one the frame shows while the form is up.
  script_.then("the second company's form", [] { return shown("COMPANYWINDOW") && menu_command(shell(), "EXIT_NO"); },
               [] {
                 type_at(shown("COMPANYWINDOW"), "Company:", "Beta Stores");
                 menu_command(shell(), "EXIT_NO")->trigger();
               });
  script_.then("No answered", [] { return shown("COMPANYWINDOW") && menu_command(shell(), "DESTROY"); }, [&] {
    form_after_no = shown("COMPANYWINDOW") != nullptr;
    name_after_no = shown_at(shown("COMPANYWINDOW"), "Company:").trimmed();
    menu_command(shell(), "DESTROY")->trigger();
  });
  script_.then("Yes answered", [] { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER"); }, [&] {
    list_after_yes = true;
    shell_after_yes = shell() != nullptr;
    after_yes = stored_rows(prog);
    click(part(shown("COMPANYBROWSER"), "TBADD"));
  });
  script_.then("a fresh form", [] { return shown("COMPANYWINDOW"); }, [&] {
    name_in_next_form = shown_at(shown("COMPANYWINDOW"), "Company:").trimmed();
    shell()->close();
  });
  // Closing the program asks the form on screen first, as its Escape does.
  QString question;
  script_.then(
      "the form's question",
      [] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) return true;
        return false;
      },
      [&question] {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
            question = b->text();
            b->button(QMessageBox::Yes)->click();
          }
      });
  run();

  EXPECT_TRUE(script_.finished());
  EXPECT_EQ(question, "Quit");
  EXPECT_TRUE(form_after_no);
  EXPECT_EQ(name_after_no.toStdString(), "Beta Stores");
  EXPECT_TRUE(list_after_yes);
  EXPECT_TRUE(shell_after_yes);
  ASSERT_EQ(after_yes.size(), 1u);
  EXPECT_EQ(after_yes[0].name, "Alpha Traders");
  EXPECT_EQ(name_in_next_form.toStdString(), "");
}

}  // namespace

namespace {

using namespace quim::apptest;

// A double click on a company's row opens it, as Select does: the list
// closes under the click, and nothing of the click reads its closed table
// afterwards (no error box, nothing in the error log).
TEST_F(Program, ADoubleClickOnACompanysRowOpensItWithoutAnError) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList errors;
  auto note_errors = [&errors] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && (w->objectName() == "TBERRORBOX" || w->windowTitle() == "ERROR")) {
        errors << box_text(w);
        w->close();
      }
  };
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
               [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    auto* grid = dynamic_cast<quim::qt::GridView*>(part(shown("COMPANYBROWSER"), "BROWSER"));
    ASSERT_NE(grid, nullptr);
    // The first row, as the window system sends a double click: press,
    // release, double click, release.
    const QPoint row(40, grid->grid().caption_height() + grid->grid().row_height() / 2);
    QTest::mouseClick(grid, Qt::LeftButton, {}, row);
    QTest::mouseDClick(grid, Qt::LeftButton, {}, row);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, row);
  });
  script_.then("the company open", [&note_errors] {
    note_errors();
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "SETMENUFORSALES");
  }, [] { QTimer::singleShot(300, [] { shell()->close(); }); });
  EXPECT_EQ(run(), 0);
  note_errors();
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(errors.isEmpty()) << errors.join(" | ").toStdString();
  EXPECT_FALSE(exists("QUIMERR.LOG"));
}

}  // namespace
