// The menu access rights as a supervisor sets them in the running program:
// the supervisor's name and password, a user picked, an item of the user's
// menu clicked on the editor's menu bar, OK, Exit; the item is stored as
// barred, and the main menu built for that user shows it greyed.
#include <QComboBox>

#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/gui/event_fault.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "users/login.h"

namespace {

using namespace quim::apptest;
using quim::rt::Symbol;
using quim::rt::Usual;

// The action of the editor's menu bar for an item id.
QAction* editor_item(int id) {
  QWidget* editor = shown("USEROPTIONSELECTIONWINDOW");
  auto* bar = editor ? editor->findChild<QMenuBar*>("quim_menu_bar") : nullptr;
  if (!bar || !bar->isVisible()) return nullptr;
  // Only what the bar shows now: a bar drawn again leaves its old menus
  // behind until they are deleted.
  std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
    for (QAction* a : actions) {
      if (a->property("menu_id").toInt() == id) return a;
      if (QMenu* m = a->menu())
        if (QAction* found = find(m->actions())) return found;
    }
    return nullptr;
  };
  return find(bar->actions());
}

std::string stored_rights(const char* code) {
  quim::data::InitArgs init;
  init.order = Usual("UM_CD");
  init.shared = Usual(true);
  auto t = quim::data::open_table<quim::data::inventory::URMENU>(init);
  std::string ids;
  const quim::rt::Array list = t->GETMENUID(code);
  for (const Usual& e : list.items()) ids += e.as_array()[1].str();
  t->CLOSE();
  return ids;
}

TEST_F(Program, ASupervisorBarsAMenuItemForAUserAndTheUsersMenuGreysIt) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QString saved_text;
  std::string stored;
  bool shell_disabled = false, shell_back = false, greyed = false;
  pick_the_company(script_);
  script_.then(
      "the first transfer menu", [] { return menu_command(shell(), "SETMENUFORPURCHASE"); },
      [] {
        if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
        // The administrator's password, and a user besides the standard ones.
        quim::data::InitArgs init;
        init.order = Usual("UR_NM");
        init.shared = Usual(true);
        auto users = quim::data::open_table<quim::data::inventory::USER>(init);
        std::string error;
        ASSERT_TRUE(quim::app::store_user_password(*users, "ADMIN", "SECRET", &error)) << error;
        ASSERT_TRUE(users->APPEND());
        users->FIELDPUT(Usual("URCODE"), Usual("RAVI"));
        users->FIELDPUT(Usual("URNAME"), Usual("RAVI"));
        users->COMMITANDUNLOCK();
        users->CLOSE();
        quim::gui::run_event([] { quim::app::main_window()->send(Symbol("USEROPTIONSELECTION")); });
      });
  script_.then("the supervisor check", [] { return shown("USERPASSWORDWIN"); }, [] {
    QWidget* check = shown("USERPASSWORDWIN");
    type_into(check, "MURNAME", "ADMIN");
    type_into(check, "MURPASSWORD", "SECRET");
    click(part(check, "PBOK"));
  });
  script_.then("the editor", [] { return !shown("USERPASSWORDWIN") && shown("USEROPTIONSELECTIONWINDOW"); },
               [&shell_disabled] {
                 shell_disabled = !shell()->isEnabled();
                 QWidget* editor = shown("USEROPTIONSELECTIONWINDOW");
                 auto* users = qobject_cast<QComboBox*>(part(editor, "MUMNAME"));
                 ASSERT_NE(users, nullptr);
                 const int ravi = users->findText("RAVI");
                 ASSERT_GE(ravi, 0);
                 // Down the list to RAVI, as a user picks him.
                 users->setFocus();
                 for (int i = 0; users->currentIndex() != ravi && i < users->count() + 1; ++i)
                   QTest::keyClick(users, users->currentIndex() < ravi ? Qt::Key_Down : Qt::Key_Up);
                 click(part(editor, "PBSHOWMENU"));
               });
  script_.then("the user's menu", [] { return editor_item(24182); }, [] {
    // "Transfer &Purchase Data" barred by a click.
    editor_item(24182)->trigger();
  });
  script_.then(
      "the item marked",
      [] {
        QAction* a = editor_item(24182);
        return a && !a->icon().isNull();
      },
      [] { click(part(shown("USEROPTIONSELECTIONWINDOW"), "PBOK")); });
  script_.then("the saved box", [] { return shown("TBINFOBOX"); }, [&saved_text] {
    QWidget* b = shown("TBINFOBOX");
    saved_text = b->windowTitle() + ": " + box_text(b);
    QTest::keyClick(b, Qt::Key_Return);
  });
  script_.then(
      "back to choosing a user",
      [] {
        QWidget* editor = shown("USEROPTIONSELECTIONWINDOW");
        return !shown("TBINFOBOX") && editor && part(editor, "MUMNAME")->isEnabled();
      },
      [&stored] {
        stored = stored_rights("RAVI ");
        // RAVI at the keyboard: Exit builds the main menu for him.
        quim::settings::globalconst().set(Symbol("CUSERCODE"), Usual("RAVI "));
        click(part(shown("USEROPTIONSELECTIONWINDOW"), "PBEXIT"));
      });
  script_.then(
      "the main menu again", [] { return !shown("USEROPTIONSELECTIONWINDOW") && shell() && shell()->isEnabled(); },
      [&shell_back, &greyed] {
        shell_back = true;
        QAction* purchase = menu_command(shell(), "SETMENUFORPURCHASE");
        greyed = purchase && !purchase->isEnabled();
        shell()->close();
      });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(shell_disabled);
  EXPECT_EQ(saved_text, "Menu Access Rights: Saved for User: RAVI") << saved_text.toStdString();
  EXPECT_EQ(stored, "24182");
  EXPECT_TRUE(shell_back);
  EXPECT_TRUE(greyed);
}

}  // namespace
