// A company kept for several principals: opening it asks for the principal
// to work in, and the pick becomes the program's current principal.
#include <algorithm>

#include "app/curpcompany.h"
#include "app/principals.h"
#include "settings/params.h"

#include "program_support.h"

namespace {

using namespace quim::apptest;

// Switches the company's settings to several principals and lists two.
void make_multi_principal(const fs::path& folder) {
  set_company_param(folder, "1", "MULTIPCOMP", "T");
  const std::string saved = rt::settings().default_dir;
  rt::settings().default_dir = folder.string();
  // The company's first opening made its missing tables, the principal
  // list among them.
  if (!fs::exists(folder / "PCOMPANY.DBF")) {
    data::InitArgs closed;
    closed.open_mode = rt::Usual(false);
    auto pc = data::open_table<data::inventory::PCOMPANY>(closed);
    ASSERT_TRUE(data::DBFCREATE(*pc));
    ASSERT_TRUE(data::CREATEALLINDEX(*pc));
  }
  auto pc = data::open_table<data::inventory::PCOMPANY>();
  ASSERT_TRUE(pc->USED());
  struct P {
    const char *name, *code, *alias;
  } rows[] = {{"Bolt Laboratories", "B", "BLT"}, {"Acme Pharma", "A", "ACM"}};
  for (const P& p : rows) {
    ASSERT_TRUE(pc->APPEND());
    pc->FIELDPUT(rt::Usual("PCNAME"), rt::Usual(p.name));
    pc->FIELDPUT(rt::Usual("PCCODE"), rt::Usual(p.code));
    pc->FIELDPUT(rt::Usual("PCALIAS"), rt::Usual(p.alias));
    pc->FIELDPUT(rt::Usual("PCDCFLAG"), rt::Usual("D"));
    ASSERT_TRUE(pc->COMMITANDUNLOCK());
  }
  pc->CLOSE();
  rt::settings().default_dir = saved;
}

TEST_F(Program, OpeningACompanyOfSeveralPrincipalsAsksForThePrincipalAndMakesThePickCurrent) {
  FirstStart first;
  first_start(script_, first, prog_.path(), [] { shell()->close(); });
  ASSERT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  make_multi_principal(prog_ / first_alias());

  struct Seen {
    QString list_title, caption, empty_box;
    std::string code, name, alias, old_code, pcomp;
  } seen;
  Script second;
  QStringList boxes;
  pick_the_company(second);
  // The principals, by name: Acme first.
  second.then("the principal list", [] { return shown("PCOMPANYBROWSER"); }, [&seen] {
    QWidget* list = shown("PCOMPANYBROWSER");
    seen.list_title = list->windowTitle();
    click(part(list, "TBSELECT"));
  });
  // A principal's settings are its own: the first time, they are asked for.
  second.then("System Parameters of the principal", [] { return shown("DEFVXCONST"); },
              [] { click(part(shown("DEFVXCONST"), "SYSTEMPARAMOK")); });
  second.then("the password prompt", [] { return shown("PASSWORDDIALOG"); }, [] {
    QWidget* d = shown("PASSWORDDIALOG");
    auto* e = qobject_cast<QLineEdit*>(part(d, "MPASSWORD"));
    ASSERT_NE(e, nullptr);
    click(e);
    QTest::keyClicks(e, "SECRET7");
    click(part(d, "OK"));
  });
  second.then("the principal current", [] {
    return !shown("PCOMPANYBROWSER") && !shown("DEFVXCONST") && !shown("PASSWORDDIALOG") && shell();
  }, [&seen] {
    const app::CURPCOMPANYCLASS& p = app::current_principal();
    seen.code = p.PCCODE, seen.name = util::trim(p.NAME), seen.alias = util::trim(p.ALIAS);
    seen.old_code = p.OLDPCCODE;
    seen.pcomp = settings::vxconst().PCOMP;
    seen.caption = shell()->windowTitle();
    shell()->close();
  });
  second.start();
  ASSERT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(second.finished()) << "steps done: " << second.done();

  EXPECT_EQ(seen.list_title, "Principal Information");
  EXPECT_EQ(seen.code, "A");
  EXPECT_EQ(seen.name, "Acme Pharma");
  EXPECT_EQ(seen.alias, "ACM");
  EXPECT_EQ(seen.old_code, "A");
  EXPECT_EQ(seen.pcomp, "A");
  // The heading names the principal's alias beside the company.
  EXPECT_TRUE(seen.caption.contains("ACM-Alpha Traders")) << seen.caption.toStdString();
  EXPECT_EQ(held_locks(locks()), 0);
}

TEST_F(Program, LeavingThePrincipalListBeforeAnyPrincipalWasChosenEndsTheProgram) {
  FirstStart first;
  first_start(script_, first, prog_.path(), [] { shell()->close(); });
  ASSERT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  make_multi_principal(prog_ / first_alias());
  app::current_principal().INIT();

  Script second;
  pick_the_company(second);
  second.then("the principal list", [] { return shown("PCOMPANYBROWSER"); },
              [] { click(part(shown("PCOMPANYBROWSER"), "TBEXIT")); });
  second.start();
  EXPECT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(second.finished()) << "steps done: " << second.done();
  EXPECT_EQ(visible_windows(), 0);
  EXPECT_EQ(held_locks(locks()), 0);
}

// A principal added through the list's form: its code typed in lower case
// is stored in capitals, a reserved code is refused on the way.
TEST_F(Program, APrincipalIsAddedThroughItsFormWithItsCodeInCapitals) {
  FirstStart first;
  first_start(script_, first, prog_.path(), [] { shell()->close(); });
  ASSERT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  make_multi_principal(prog_ / first_alias());
  app::current_principal().INIT();

  QString code_shown, refusal;
  Script second;
  pick_the_company(second);
  second.then("the principal list", [] { return shown("PCOMPANYBROWSER"); },
              [] { click(part(shown("PCOMPANYBROWSER"), "TBADD")); });
  second.then("the new principal's form", [] { return shown("PCOMPANYWINDOW"); }, [] {
    QWidget* form = shown("PCOMPANYWINDOW");
    auto* name = qobject_cast<QLineEdit*>(part(form, "MPCNAME"));
    ASSERT_NE(name, nullptr);
    click(name);
    QTest::keyClicks(name, "Cobalt Remedies");
    QTest::keyClick(name, Qt::Key_Tab);
    auto* code = qobject_cast<QLineEdit*>(part(form, "MPCCODE"));
    ASSERT_NE(code, nullptr);
    click(code);
    QTest::keyClicks(code, "d");
    QTest::keyClick(code, Qt::Key_Tab);
  });
  second.then("the reserved code refused", [] { return shown("TBERRORBOX"); }, [&refusal] {
    QWidget* b = shown("TBERRORBOX");
    refusal = box_text(b);
    b->close();
  });
  second.then("another code", [] { return shown("PCOMPANYWINDOW") && !shown("TBERRORBOX"); }, [&code_shown] {
    QWidget* form = shown("PCOMPANYWINDOW");
    auto* code = qobject_cast<QLineEdit*>(part(form, "MPCCODE"));
    ASSERT_NE(code, nullptr);
    click(code);
    code->selectAll();
    QTest::keyClicks(code, "c");
    code_shown = code->text();
    QTest::keyClick(code, Qt::Key_Tab);
    click(part(form, "TBOK"));
  });
  // Saved, the form waits for the next principal: Cancel ends the adding.
  second.then("the form for the next principal", [] {
    QWidget* form = shown("PCOMPANYWINDOW");
    auto* name = form ? qobject_cast<QLineEdit*>(part(form, "MPCNAME")) : nullptr;
    return name && name->text().trimmed().isEmpty();
  }, [] { click(part(shown("PCOMPANYWINDOW"), "TBCANCEL")); });
  second.then("the list again", [] { return !shown("PCOMPANYWINDOW") && shown("PCOMPANYBROWSER"); },
              [] { click(part(shown("PCOMPANYBROWSER"), "TBEXIT")); });
  second.start();
  EXPECT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(second.finished()) << "steps done: " << second.done();
  EXPECT_EQ(refusal, "Code ' D ' , ' R ' and ' 1 ' are not Allowed");
  EXPECT_EQ(code_shown, "C");

  dbf::Table t;
  ASSERT_TRUE(t.open((fs::path(prog_ / first_alias()) / "PCOMPANY.DBF").string(), {}));
  std::vector<std::string> rows;
  for (t.go_top(); !t.eof(); t.skip()) rows.push_back(t.field_get("PCCODE").str() + util::trim(t.field_get("PCNAME").str()));
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"AAcme Pharma", "BBolt Laboratories", "CCobalt Remedies"}));
  EXPECT_EQ(held_locks(locks()), 0);
}

}  // namespace
