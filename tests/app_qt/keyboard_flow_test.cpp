// A new user with the keyboard alone: the package chosen with Tab and
// Enter, a company typed into its form, changed and removed through the
// list's Alt keys, a second one opened through the system parameters and
// the constants password. Every key goes to the widget that has the focus;
// nothing is clicked and no field is picked by hand.
#include "program_support.h"

namespace {

using namespace quim::apptest;

// The caption of the focused button, or the name of the focused widget.
QString focus_name() {
  QWidget* w = focused();
  if (!w) return "<none>";
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().remove('&');
  return w->objectName();
}

// Tabs on until the focused button reads `caption`, a few presses at most.
void tab_to_button(const char* caption) {
  for (int i = 0; i < 8 && focus_name() != QLatin1String(caption); ++i) press(Qt::Key_Tab);
  ASSERT_EQ(focus_name(), QLatin1String(caption));
}

bool list_up() { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER") && shown("COMPANYBROWSER")->isActiveWindow(); }

TEST_F(Program, ANewUserCreatesChangesRemovesAndOpensACompanyWithTheKeyboardAlone) {
  const fs::path prog = prog_.path();
  std::vector<Row> after_add, after_change, after_delete, after_second;
  QString name_focus, address_focus, change_focus, delete_said, open_caption, settings_focus, password_focus;
  bool folder_after_delete = true;

  // The package: VX is chosen already; Tab to Select, Enter.
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN") && focused(); }, [] {
    tab_to_button("Select");
    press(Qt::Key_Return);
  });
  // The empty list opens the form for the first company with the name
  // field ready; leaving it proposes the alias and the data folder.
  script_.then("the new-company form", [] { return shown("COMPANYWINDOW") && focused(); }, [&] {
    name_focus = focus_name();
    type("Alpha Traders");
    press(Qt::Key_Tab);
  });
  script_.then("the alias proposed", [] { return !text_of(shown("COMPANYWINDOW"), "MCOISNO").trimmed().isEmpty(); },
               [&] {
                 press(Qt::Key_Tab);
                 address_focus = focus_name();
                 type("12 Market Road, Pune");
                 press(Qt::Key_O, Qt::AltModifier);
               });
  // Saved: the list again; Alt+M changes the company.
  script_.then("the company list", list_up, [&] {
    after_add = stored_rows(prog);
    press(Qt::Key_M, Qt::AltModifier);
  });
  script_.then("the company to change", [] { return shown("COMPANYWINDOW") && focused(); }, [&] {
    // To the address, its old text replaced.
    for (int i = 0; i < 8 && focused() != field(shown("COMPANYWINDOW"), "Address For Report:"); ++i)
      press(Qt::Key_Tab);
    change_focus = focus_name();
    press(Qt::Key_End);
    press(Qt::Key_Home, Qt::ShiftModifier);
    type("14 Hill Road, Nashik");
    press(Qt::Key_O, Qt::AltModifier);
  });
  // Alt+R: the form to delete it, Alt+D, and the boxes answered with
  // the keys they offer.
  script_.then("the list after the change", list_up, [&] {
    after_change = stored_rows(prog);
    press(Qt::Key_R, Qt::AltModifier);
  });
  script_.then("the company to delete", [] { return shown("COMPANYWINDOW") && focused(); },
               [] { press(Qt::Key_D, Qt::AltModifier); });
  script_.then("the list after the delete", [&] {
    // A box on the way is answered with the key its Yes button offers.
    if (QWidget* b = shown("TBYESNOBOX"); b && b->isActiveWindow() && focused()) {
      delete_said += box_text(b) + " | ";
      press(Qt::Key_Y, Qt::AltModifier);
      return false;
    }
    return list_up() || (shown("COMPANYWINDOW") && focused());
  }, [&] {
    after_delete = stored_rows(prog);
    folder_after_delete = fs::is_directory(prog / first_alias());
    // A second company, added with Alt+A unless the empty list has
    // opened the form for it already.
    if (!shown("COMPANYWINDOW")) press(Qt::Key_A, Qt::AltModifier);
  });
  script_.then("the form for a second company", [] { return shown("COMPANYWINDOW") && focused(); }, [] {
    type("Beta Stores");
    press(Qt::Key_Tab);
  });
  script_.then("its alias proposed", [] { return !text_of(shown("COMPANYWINDOW"), "MCOISNO").trimmed().isEmpty(); },
               [] {
                 press(Qt::Key_Tab);
                 type("3 Station Road, Satara");
                 press(Qt::Key_O, Qt::AltModifier);
               });
  // Alt+S opens it: the system parameters with OK focused, Enter; the
  // constants password typed, Alt+O.
  script_.then("the list with the second company", list_up, [&] {
    after_second = stored_rows(prog);
    press(Qt::Key_S, Qt::AltModifier);
  });
  script_.then("System Parameters", [] { return shown("DEFVXCONST") && shown("DEFVXCONST")->isActiveWindow(); },
               [&] {
                 settings_focus = focus_name();
                 press(Qt::Key_Return);
               });
  script_.then("the password prompt", [] { return shown("PASSWORDDIALOG") && shown("PASSWORDDIALOG")->isActiveWindow(); },
               [&] {
                 password_focus = focus_name();
                 type("SECRET7");
                 press(Qt::Key_O, Qt::AltModifier);
               });
  script_.then("the company open in the shell", [] { return is_open("Beta Stores"); }, [&] {
    open_caption = shell()->windowTitle();
    shell()->close();
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();

  EXPECT_EQ(name_focus, "MCONAME");
  ASSERT_EQ(after_add.size(), 1u);
  EXPECT_EQ(after_add[0].name, "Alpha Traders");
  EXPECT_EQ(after_add[0].address, "12 Market Road, Pune");
  EXPECT_EQ(after_add[0].alias, first_alias());

  ASSERT_EQ(after_change.size(), 1u);
  EXPECT_EQ(after_change[0].name, "Alpha Traders");
  EXPECT_EQ(after_change[0].address, "14 Hill Road, Nashik");

  EXPECT_TRUE(after_delete.empty());
  EXPECT_FALSE(folder_after_delete);

  ASSERT_EQ(after_second.size(), 1u);
  EXPECT_EQ(after_second[0].name, "Beta Stores");
  EXPECT_EQ(after_second[0].address, "3 Station Road, Satara");
  EXPECT_EQ(settings_focus, "OK");
  EXPECT_EQ(password_focus, "MPASSWORD");
  EXPECT_TRUE(open_caption.contains("Beta Stores")) << open_caption.toStdString();
  EXPECT_EQ(visible_windows(), 0);
  // Each form had the keyboard where the user was to type.
  EXPECT_EQ(address_focus, "MCOADDRESS");
  EXPECT_EQ(change_focus, "MCOADDRESS");
  // An empty data folder goes with its row without a question.
  EXPECT_EQ(delete_said, "");
}

}  // namespace
