// The log-in as a user meets it: on a company without users the
// administrator first sets a password; a change of user then asks for it,
// refuses a wrong one and lets the right one in. The shell runs both steps
// by name, as the start-up and the menus do.
#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

std::string current_user() {
  if (!settings::has_globalconst()) return {};
  const rt::Usual v = settings::globalconst().get(rt::Symbol("CUSERCODE"));
  return v.is_string() ? util::trim(v.str()) : std::string();
}

void run_command(const char* name) {
  if (app::MAINWINDOW* m = app::main_window()) m->send(rt::Symbol(name));
}

TEST_F(Program, TheAdministratorSetsHisPasswordFirstAndThenLogsInWithIt) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  std::string user_after_first, user_after_change;
  QString refusal, name_shown;
  bool password_was_masked = false;

  pick_the_company(script_);
  script_.then(
      "the company open", [] { return menu_command(shell(), "SETMENUFORSALES"); },
      [] {
        if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
        run_command("GETUSERID");
      });
  script_.then("the administrator's first password", [] { return shown("ADMINPASSWORDWIN"); }, [&] {
    QWidget* d = shown("ADMINPASSWORDWIN");
    type_into(d, "MNEWPWD", "lotus9");
    type_into(d, "MCONFIRMPWD", "lotus9");
    auto* e = qobject_cast<QLineEdit*>(part(d, "MNEWPWD"));
    password_was_masked = e && e->echoMode() == QLineEdit::Password;
    click(part(d, "PBOK"));
  });
  script_.then(
      "logged in", [] { return !shown("ADMINPASSWORDWIN") && current_user() == "ADMIN"; },
      [&] {
        user_after_first = current_user();
        run_command("CHANGEUSER");
      });
  script_.then("the log-in", [] { return shown("LOGINWINDOW"); }, [&] {
    QWidget* d = shown("LOGINWINDOW");
    type_into(d, "MURNAME", "admin");
    name_shown = text_of(d, "MURNAME");
    type_into(d, "MURPASSWORD", "tiger");
    click(part(d, "PBOK"));
  });
  script_.then(
      "the wrong password refused",
      [&] {
        if (QWidget* b = shown("TBERRORBOX")) {
          refusal = box_text(b);
          b->close();
          return false;
        }
        return !refusal.isEmpty() && shown("LOGINWINDOW") != nullptr;
      },
      [] {
        QWidget* d = shown("LOGINWINDOW");
        type_into(d, "MURPASSWORD", "lotus9  ");
        click(part(d, "PBOK"));
      });
  script_.then(
      "logged in again", [] { return !shown("LOGINWINDOW"); },
      [&] {
        user_after_change = current_user();
        shell()->close();
      });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(password_was_masked);
  EXPECT_EQ(user_after_first, "ADMIN");
  EXPECT_EQ(name_shown, "ADMIN");
  EXPECT_TRUE(refusal.contains("Invalid Password")) << refusal.toStdString();
  EXPECT_EQ(user_after_change, "ADMIN");
}

}  // namespace
