// A new user with the keyboard alone: the package chosen with Tab and
// Enter, a company typed into its form, changed and removed through the
// list's Alt keys, a second one opened through the system parameters and
// the constants password. Every key goes to the widget that has the focus;
// nothing is clicked and no field is picked by hand.
#include "program_support.h"
#include "app_qt/menu_walk_support.h"
#include "sample/sample.h"
#include "support/program_sample.h"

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

namespace {

using namespace quim::apptest;

// The caption of the menu bar's highlighted pull-down ("" for none), and
// whether a pull-down is open.
QString highlighted() {
  QAction* a = shell() ? shell()->menuBar()->activeAction() : nullptr;
  return a ? a->text() : QString();
}
bool pulled_down() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; }

// The keys go where the user's keys go: to the widget with the keyboard,
// else to the active window.
void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  if (!w) w = QApplication::activeWindow();
  ASSERT_NE(w, nullptr) << "no window has the keyboard";
  QTest::keyClick(w, Qt::Key(k), mods);
}

struct MenuKeys {
  QString after_f10, after_right, pull_down, after_escape, after_alt, in_window_f10;
  bool open_after_f10 = true, open_after_down = false;
};

// The first transfer menu has no marked letters: F10 or a lone Alt takes
// the keyboard to the bar, in the shell and in a window of it alike, and
// the arrows go along it and open its pull-downs.
TEST_F(Program, F10AndALoneAltTakeTheKeyboardToTheMenuBarAndTheArrowsMoveThroughIt) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  MenuKeys seen;
  pick_the_company(script_);
  script_.then("the first transfer menu", [&boxes] {
    answer_boxes(boxes);
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "SETMENUFORSALES") &&
           shell()->isActiveWindow();
  }, [&seen] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    key(Qt::Key_F10);
    QCoreApplication::processEvents();
    seen.after_f10 = highlighted();
    seen.open_after_f10 = pulled_down();
    key(Qt::Key_Right);
    seen.after_right = highlighted();
    key(Qt::Key_Down);
    seen.open_after_down = pulled_down();
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget()); m && m->activeAction())
      seen.pull_down = m->activeAction()->text();
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    seen.after_escape = highlighted() + (pulled_down() ? " open" : "");
    key(Qt::Key_Alt, Qt::AltModifier);
    seen.after_alt = highlighted();
    key(Qt::Key_Escape);
    // A window of the shell: the TELVA export's parameters.
    choose("TELVAEXPORT");
  });
  script_.then("a window of the shell", [] {
    QWidget* w = QApplication::activeWindow();
    return w && w != shell() && QApplication::focusWidget();
  }, [&seen] {
    key(Qt::Key_F10);
    QCoreApplication::processEvents();
    seen.in_window_f10 = highlighted();
    key(Qt::Key_Escape);
    close_all(windows_up());
  });
  script_.then("the end", [] { return windows_up().empty(); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(seen.after_f10, "ORX Data Transfer");
  EXPECT_FALSE(seen.open_after_f10);
  EXPECT_EQ(seen.after_right, "TELVA Data Transfer");
  EXPECT_TRUE(seen.open_after_down);
  EXPECT_EQ(seen.pull_down, "Export Data For TELVA");
  EXPECT_EQ(seen.after_escape, "");
  EXPECT_EQ(seen.after_alt, "ORX Data Transfer");
  EXPECT_EQ(seen.in_window_f10, "") << "F10 in a modal window leaves the shell's bar alone";
}

}  // namespace

namespace {

using namespace quim::apptest;

// The report's own Alt+O ("OK (Alt-O)") in "Due Including OverDue" runs the
// report: the menu bar's "Rep&osting" never opens on it.
TEST_F(Program, AWindowsOwnAltLetterWinsOverTheMenuBars) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString menu_after, window_after, f10_in_window;
  bool pulled = true;
  std::set<QWidget*> before;
  open_from_accounting_menu(script_, "DUEBILLS_INCLOVERDUE");
  script_.then("the report's parameters", [&before] {
    before = windows_up();
    return !before.empty() && QApplication::focusWidget() && !QApplication::activePopupWidget();
  }, [&] {
    // F10 in the window takes the keyboard to the shell's bar; Esc gives it back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QCoreApplication::processEvents();
    QAction* bar = shell()->menuBar()->activeAction();
    f10_in_window = bar ? bar->text() : QString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    QAction* a = shell()->menuBar()->activeAction();
    menu_after = a ? a->text() : QString();
    pulled = QApplication::activePopupWidget() != nullptr;
  });
  script_.then("the report run", [&] {
    const std::set<QWidget*> now = windows_up();
    if (now == before) return false;
    window_after = seen_of(now);
    return true;
  }, [] {
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
    close_all(windows_up());
  });
  script_.then("the end", [] {
    close_all(windows_up());
    return windows_up().empty();
  }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(f10_in_window, "&Masters");
  EXPECT_EQ(menu_after, "");
  EXPECT_FALSE(pulled);
  EXPECT_FALSE(window_after.isEmpty());
}

}  // namespace
