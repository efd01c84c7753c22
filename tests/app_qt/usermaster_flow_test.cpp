// The user list as a user works it in the sample company: opened by its
// command, a new user typed into its form with a password and a user to
// take the menu rights from, saved, and listed.
#include <QComboBox>

#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "commands/command_dispatch.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// The row of USER.DBF of that code: its name and stored password; empty
// when there is none.
std::pair<std::string, std::string> stored_user(const fs::path& prog, const char* code) {
  dbf::Table t;
  if (!t.open(company_file(prog, "USER.DBF").string(), {.shared = true, .read_only = true})) return {};
  std::pair<std::string, std::string> out;
  for (t.go_top(); !t.eof(); t.skip())
    if (util::trim(t.field_get("URCODE").str()) == code)
      out = {util::trim(t.field_get("URNAME").str()), t.field_get("URPASSWORD").str()};
  t.close();
  return out;
}

void open_sample(Script& script) {
  script.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script.then(
      "the company list", [] { return shown("COMPANYBROWSER"); },
      [] {
        QWidget* list = shown("COMPANYBROWSER");
        QWidget* grid = part(list, "BROWSER");
        QTest::keyClick(grid ? grid : list, Qt::Key_Return);
      });
  script.then("the sample company open", [] { return is_open(sample::kSampleName); });
}

TEST_F(Program, ACopiedUserIsMadeFromTheCopyUserWindow) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  open_sample(script_);
  script_.then(
      "the command", [] { return true; },
      [] { app::dispatch_shell_command(*app::main_window(), rt::Symbol("COPYUSERWIN")); });
  script_.then(
      "Copy User Window", [] { return shown("COPYUSERWIN"); },
      [] {
        QWidget* w = shown("COPYUSERWIN");
        EXPECT_EQ(w->windowTitle(), "Copy User Window");
        type_into(w, "MURNAME", "kiran joshi");
        type_into(w, "MURCODE", "kiran");
        type_into(w, "MURPASSWORD", "lotus");
        auto* source = qobject_cast<QComboBox*>(part(w, "MUMCOPYNAME"));
        ASSERT_NE(source, nullptr);
        source->setFocus();
        QTest::keyClick(source, Qt::Key_Down);
        click(part(w, "PBCOPY"));
      });
  script_.then("the result", [&boxes] { return answer_box(boxes, {"TBINFOBOX", "TBERRORBOX"}); });
  script_.then(
      "the window closed", [] { return !shown("COPYUSERWIN"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_EQ(boxes[0], "Saved for User: KIRAN JOSHI");
  const auto [name, password] = stored_user(prog_.path(), "KIRAN");
  EXPECT_EQ(name, "KIRAN JOSHI");
  EXPECT_TRUE(data::inventory::user_password_matches(password, "KIRAN", "LOTUS"));
}

TEST_F(Program, ANewUserTypedIntoTheUserFormIsListed) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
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
        EXPECT_EQ(app::command_route(*app::main_window(), rt::Symbol("WINUSERBROWSER")),
                  app::CommandRoute::WindowClass);
        app::dispatch_shell_command(*app::main_window(), rt::Symbol("WINUSERBROWSER"));
      });
  script_.then(
      "User List", [] { return shown("WINUSERBROWSER"); },
      [] { click(part(shown("WINUSERBROWSER"), "TBADD")); });
  QString picked;
  script_.then(
      "the new user's form", [] { return shown("WINUSERWINDOW"); },
      [&picked] {
        QWidget* form = shown("WINUSERWINDOW");
        type_into(form, "MURNAME", "anil desai");
        type_into(form, "MURCODE", "anil");
        type_into(form, "MURPASSWORD", "tiger");
        type_into(form, "MRETYPEPWD", "tiger");
        // Somebody other than the administrator takes a user's menu rights.
        auto* copy = qobject_cast<QComboBox*>(part(form, "MUMCOPYNAME"));
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(copy->isVisible());
        copy->setFocus();
        QTest::keyClick(copy, Qt::Key_Down);
        picked = copy->currentText();
        click(part(form, "TBOK"));
      });
  script_.then(
      "the form for the next user",
      [] {
        QWidget* form = shown("WINUSERWINDOW");
        return form && text_of(form, "MURNAME").trimmed().isEmpty();
      },
      [] { click(part(shown("WINUSERWINDOW"), "TBCANCEL")); });
  script_.then(
      "the list again", [] { return !shown("WINUSERWINDOW") && shown("WINUSERBROWSER"); },
      [] {
        QWidget* list = shown("WINUSERBROWSER");
        auto* grid = dynamic_cast<qt::GridView*>(part(list, "BROWSER"));
        ASSERT_NE(grid, nullptr);
        // The rows on screen, by their name column.
        QStringList names;
        for (const auto& row : grid->grid().rows())
          if (!row.cells.empty()) names << qt::GridView::cell_text(row.cells[0]).trimmed();
        EXPECT_TRUE(names.contains("ANIL DESAI")) << names.join(",").toStdString();
        click(part(list, "TBEXIT"));
      });
  script_.then(
      "the list closed", [] { return !shown("WINUSERBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_FALSE(picked.isEmpty());

  // The user is stored, his password only in its hashed form.
  dbf::Table t;
  ASSERT_TRUE(t.open(company_file(prog_.path(), "USER.DBF").string(), {.shared = true, .read_only = true}));
  bool found = false;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (util::trim(t.field_get("URCODE").str()) != "ANIL") continue;
    found = true;
    EXPECT_EQ(util::trim(t.field_get("URNAME").str()), "ANIL DESAI");
    const std::string stored = t.field_get("URPASSWORD").str();
    EXPECT_EQ(stored.find("TIGER"), std::string::npos);
    EXPECT_TRUE(data::inventory::user_password_matches(stored, "ANIL", "TIGER"));
  }
  t.close();
  EXPECT_TRUE(found);
}

}  // namespace
