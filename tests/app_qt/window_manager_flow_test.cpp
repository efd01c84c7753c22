// The month's transfer on the sample company under a window manager, as a
// user's desktop runs it: every window the flow opens (the package choice,
// the stockist code prompt, the box refusing a code, the prompt again, the
// e-mail window, the "Completed" box after it) must be mapped, on top and
// given the keyboard by the window manager, and what is typed goes to the
// field the program means. The main window keeps its status bar on the
// screen.
//
// The program runs on Qt's X11 platform on a screen of its own with
// openbox; keys go to the widget that holds Qt's keyboard focus, which Qt
// gives only inside the window the manager made active.
#include "app_qt/program_support.h"

#include <QComboBox>
#include <QWindow>

#include "sample/sample.h"
#include "support/program_sample.h"
#include "support/window_manager.h"
#include "transfer/session.h"
#include "platform/os/process.h"

namespace {

using namespace quim::apptest;

class UnderWindowManager : public Program {
 protected:
  void SetUp() override {
    if (!quim::test::WindowManagerScreen::available()) GTEST_SKIP() << "Xvfb and openbox are not installed";
    ASSERT_TRUE(screen_.start()) << screen_.error();
    old_platform_ = qgetenv("QT_QPA_PLATFORM");
    old_display_ = qgetenv("DISPLAY");
    old_bus_ = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus on the test's screen: Qt's X11 platform would otherwise
    // have libdbus look for one through the display, which keeps a buffer
    // the sanitizer reports at exit.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("DISPLAY", QByteArray::fromStdString(screen_.display()));
    Program::SetUp();
  }
  void TearDown() override {
    if (!screen_.display().empty()) {
      Program::TearDown();
      qputenv("QT_QPA_PLATFORM", old_platform_);
      qputenv("DISPLAY", old_display_);
      qputenv("DBUS_SESSION_BUS_ADDRESS", old_bus_);
    }
    screen_.stop();
  }

  // The window is on the screen as the user sees it: mapped and exposed,
  // the window manager's active window, the top of its stacking, and the
  // window Qt gives the keyboard to.
  bool up_front(QWidget* w) const {
    if (!w || !w->isVisible() || !w->isWindow() || !w->windowHandle() || !w->windowHandle()->isExposed())
      return false;
    const auto id = static_cast<std::uint32_t>(w->winId());
    const auto stack = screen_.stacking();
    return screen_.normal_state(id) && screen_.active_window() == id && !stack.empty() && stack.back() == id &&
           QApplication::activeWindow() == w;
  }
  // The shown top-level window named `name`, once it is up front.
  QWidget* front(const char* name) const {
    QWidget* w = shown(name);
    return w && w->isWindow() && up_front(w) ? w : nullptr;
  }
  // The keyboard is in `window`, on the control named `control`.
  static bool keyboard_on(QWidget* window, const char* control) {
    QWidget* f = QApplication::focusWidget();
    return f && window && f->window() == window && (f->objectName() == control || f->parentWidget()->objectName() == control);
  }

  quim::test::WindowManagerScreen screen_;
  QByteArray old_platform_, old_display_, old_bus_;
};

TEST_F(UnderWindowManager, EveryWindowOfTheMonthsTransferComesUpFrontAndTakesTheKeyboard) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  quim::transfer::transfer_services().removable_media = [] { return std::vector<quim::os::Medium>{}; };
  QStringList seen;
  QRect status_bar, screen_area;

  // The package choice takes the keyboard: Return on the chosen package
  // moves on to Select, and Return there takes it.
  script_.then("Select Package up front", [this] { return front("ORXFIRSTWIN"); }, [&seen] {
    seen << "package";
    press(Qt::Key_Return);
  });
  script_.then("the keyboard on Select", [this] { return keyboard_on(front("ORXFIRSTWIN"), "PBSELECT"); },
               [] { press(Qt::Key_Return); });
  script_.then("the company list in the main window", [this] {
    return shown("COMPANYBROWSER") && shell() && up_front(shell());
  }, [] {
    QWidget* grid = part(shown("COMPANYBROWSER"), "BROWSER");
    QTest::keyClick(grid ? grid : shown("COMPANYBROWSER"), Qt::Key_Return);
  });
  script_.then("the company open", [this] {
    return is_open(quim::sample::kSampleName) && menu_command(shell(), "SETMENUFORSALES") && up_front(shell());
  }, [&status_bar, &screen_area] {
    QStatusBar* bar = shell()->statusBar();
    status_bar = QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    screen_area = shell()->screen()->availableGeometry();
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    QAction* a = menu_command(shell(), "SETMENUFORSALES");
    ASSERT_NE(a, nullptr);
    a->trigger();
  });
  // A code too long is refused in a box of its own; after it the prompt is
  // up front again with the keyboard in the code's field.
  script_.then("the stockist code prompt up front", [this] {
    return keyboard_on(front("STOCKISTCODEBOX"), "MSTKCODE");
  }, [&seen] {
    seen << "prompt";
    type("ABCDEFGHIJKLMNOP");
    press(Qt::Key_Return);
  });
  script_.then("the refusal up front", [this] { return front("TBERRORBOX"); }, [&seen] {
    seen << "refused: " + box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the prompt up front again, on the code", [this] {
    return !shown("TBERRORBOX") && keyboard_on(front("STOCKISTCODEBOX"), "MSTKCODE");
  }, [&seen] {
    seen << "prompt again";
    press(Qt::Key_End);
    for (int i = 0; i < 16; ++i) press(Qt::Key_Backspace);
    type("12K");
    press(Qt::Key_Return);
  });
  script_.then("the sales menu", [this] {
    return !shown("STOCKISTCODEBOX") && menu_command(shell(), "TRANSFERSALESFILES") && up_front(shell());
  }, [] { menu_command(shell(), "ORXEXPORTSALESFILES")->trigger(); });
  script_.then("the export window", [] { return shown("ORXEXPORTFILES"); }, [] {
    QWidget* w = shown("ORXEXPORTFILES");
    retype(w, "MDATEFROM", "10/2025");
    click(part(w, "PUSHOKBUTTON"));
  });
  // Any box on the way must be up front before it is answered.
  script_.then("the export done", [this, &seen] {
    for (const char* name : {"TBINFOBOX", "TBWARNINGBOX", "TBERRORBOX"})
      if (QWidget* b = front(name)) {
        seen << QString(name) + ": " + box_text(b);
        b->close();
      }
    return !shown("ORXEXPORTFILES") && up_front(shell());
  }, [] { menu_command(shell(), "TRANSFERSALESFILES")->trigger(); });
  script_.then("the transfer window", [] { return shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    retype(w, "MTRANDATE", "10/2025");
    auto* to = qobject_cast<QComboBox*>(part(w, "DRIVEL"));
    ASSERT_NE(to, nullptr);
    to->setFocus();
    QTest::keyClick(to, Qt::Key_Down);
  });
  script_.then("E-Mail chosen", [] {
    auto* path = qobject_cast<QLineEdit*>(part(shown("PARAMETERDATAWINDOW"), "PATH"));
    return path && !path->isEnabled();
  }, [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHOKBUTTON")); });
  script_.then("the e-mail window up front", [this] { return front("EMAILWINDOW"); }, [&seen] {
    seen << "e-mail";
    click(part(shown("EMAILWINDOW"), "DESTROY"));
  });
  script_.then("Completed up front", [this] { return !shown("EMAILWINDOW") && front("TBINFOBOX"); }, [&seen] {
    seen << "after e-mail: " + box_text(shown("TBINFOBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the transfer window closed", [this] { return !shown("TBINFOBOX") && up_front(shell()); },
               [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " seen: " << seen.join(" | ").toStdString();

  EXPECT_EQ(seen.value(0), "package");
  EXPECT_EQ(seen.value(1), "prompt");
  EXPECT_TRUE(seen.value(2).startsWith("refused: ") && seen.value(2).contains("15")) << seen.value(2).toStdString();
  EXPECT_EQ(seen.value(3), "prompt again");
  EXPECT_TRUE(seen.contains("e-mail"));
  EXPECT_EQ(seen.back(), "after e-mail: Completed");
  EXPECT_TRUE(screen_area.contains(status_bar)) << "the status bar at " << status_bar.y() << "+" << status_bar.height()
                                                << ", the screen to " << screen_area.bottom();
}

// A date that is no date, typed into the receipt reposting's window: the
// box says so once and, closed with Enter, leaves the keyboard on the date
// to put right. Under a window manager the window is given back after the
// box; that must not try the move again and bring the box back for ever.
TEST_F(UnderWindowManager, AnImpossibleDateIsToldOnceAndTheKeyboardStaysOnIt) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  int refusals = 0;
  open_from_accounting_menu(script_, "RHREPOST");
  script_.then("the receipt window up front, on its first date", [this] {
    return keyboard_on(front("PARAMETERWINDOW"), "IDATE");
  }, [] {
    press(Qt::Key_A, Qt::ControlModifier);
    type("31/02/25");
    press(Qt::Key_Tab);
  });
  script_.then("the refusal up front", [this] { return front("TBERRORBOX"); }, [&refusals] {
    ++refusals;
    press(Qt::Key_Return);
  });
  script_.then("the keyboard back on the date", [this] {
    return !shown("TBERRORBOX") && keyboard_on(front("PARAMETERWINDOW"), "IDATE");
  }, [] {
    press(Qt::Key_A, Qt::ControlModifier);
    type("01/04/25");
    press(Qt::Key_Tab);
  });
  script_.then("on to the second date", [this] { return keyboard_on(front("PARAMETERWINDOW"), "LDATE"); },
               [] { click(part(shown("PARAMETERWINDOW"), "PUSHEXITBUTTON")); });
  script_.then("the window left", [this] { return !shown("PARAMETERWINDOW") && up_front(shell()); },
               [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << ", refusals " << refusals;
  EXPECT_EQ(refusals, 1);
}

}  // namespace
