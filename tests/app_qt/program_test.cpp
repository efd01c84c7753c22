// The whole program through Qt under the offscreen platform: the same
// function the executable runs, driven through the widgets it draws with
// mouse clicks and typed keys, as a user would. A script of steps waits for
// each window to appear before it acts; a step that waits too long stops
// the run with the list of windows that were up.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/appid.h"
#include "app/curcompany.h"
#include "app/globalconst.h"
#include "app/main/qt_main.h"
#include "company/companyform.h"
#include "data/dbfcreate.h"
#include "data/nodetable.h"
#include "data/trnlog.h"
#include "platform/dbf/table.h"
#include "platform/os/secrets.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/settingsdlg.h"
#include "util/paths.h"
#include "util/strings.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- the script

// Steps run in order from a polling timer; each waits until it is ready,
// then acts once, from a fresh event, so that a modal window the action
// opens runs its own loop while the script goes on polling.
class Script {
 public:
  void then(std::string what, std::function<bool()> ready, std::function<void()> act = {}) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
  }
  void start() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(20);
    since_ = Clock::now();
  }
  bool finished() const { return next_ == steps_.size(); }
  std::size_t done() const { return next_; }

 private:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  void tick() {
    if (finished()) {
      // The last step ends the run; a run that goes on is stuck too.
      if (Clock::now() - since_ > std::chrono::seconds(20)) stuck("the end of the run");
      return;
    }
    Step& s = steps_[next_];
    if (!s.ready()) {
      if (Clock::now() - since_ > std::chrono::seconds(20)) stuck(s.what);
      return;
    }
    ++next_;
    since_ = Clock::now();
    if (s.act) QTimer::singleShot(0, [act = s.act] { act(); });
  }
  // A window that never came would leave the program waiting for a user:
  // say what was up and end the test process.
  [[noreturn]] static void stuck(const std::string& what) {
    std::fprintf(stderr, "the program did not get to: %s\nwindows up:\n", what.c_str());
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible())
        std::fprintf(stderr, "  %s \"%s\" %s\n", qPrintable(w->objectName()), qPrintable(w->windowTitle()),
                     qobject_cast<QMessageBox*>(w) ? qPrintable(qobject_cast<QMessageBox*>(w)->text()) : "");
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && !qobject_cast<QMainWindow*>(w))
        for (QLabel* l : w->findChildren<QLabel*>())
          if (l->isVisible()) std::fprintf(stderr, "    says \"%s\"\n", qPrintable(l->text()));
    std::fflush(stderr);
    std::_Exit(2);
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  QTimer timer_;
  Clock::time_point since_;
};

// ---------------------------------------------------------------- widgets

// The shown widget whose object name is `name` (the views name a window's
// widget after its class and a control's after the control).
QWidget* shown(const char* name) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
  return nullptr;
}

QWidget* part(QWidget* window, const char* name) {
  return window ? window->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

QMainWindow* shell() { return qobject_cast<QMainWindow*>(shown("MAINWINDOW")); }

void click(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Clicks into an entry field, types the text and leaves the field with Tab.
void type_into(QWidget* window, const char* field, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  click(e);
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

QString text_of(QWidget* window, const char* field) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  return e ? e->text() : QString();
}

QString status_texts(QMainWindow* w) {
  QString all;
  for (QLabel* l : w->statusBar()->findChildren<QLabel*>()) all += l->text() + "|";
  return all;
}

// ---------------------------------------------------------------- locks

// Lock files in `folder` that another open could not take now.
int held_locks(const std::string& folder) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (e.path().extension() != ".lock") continue;
    app::FolderLock probe(e.path().string());
    if (probe.taken_by_other()) ++n;
  }
  return n;
}

// ---------------------------------------------------------------- fixture

class Program : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    old_cwd_ = fs::current_path();
    old_dir_ = rt::settings().default_dir;
    old_prog_ = util::program_dir();
    // The program folder is the working folder at start.
    fs::current_path(prog_.path());
    // The installation's constants password, as /SETPWD keeps it.
    ASSERT_TRUE(os::set_password(ui::kConstantsPassword, "SECRET7", nullptr, 1000));
    app_ = std::make_unique<QApplication>(argc_, argv_);
  }
  void TearDown() override {
    app_.reset();
    data::GLOBALCLOSE();
    app::set_current_company({});
    settings::set_globalconst({});
    rt::settings().default_dir = old_dir_;
    util::set_program_dir(old_prog_);
    fs::current_path(old_cwd_);
  }
  int run(std::vector<std::string> args = {}) {
    script_.start();
    return app::run_qt_program(args);
  }
  bool exists(const std::string& name) const { return fs::exists(prog_ / name); }
  std::string locks() const { return app::lock_folder(); }
  int visible_windows() const {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible() ? 1 : 0;
    return n;
  }

  test::TempDir prog_{"quim_e2e_prog"};
  test::TempDir config_{"quim_e2e_cfg"};
  test::TempDir runtime_{"quim_e2e_run"};
  Script script_;
  fs::path old_cwd_;
  std::string old_dir_, old_prog_;
  int argc_ = 1;
  char name_[5] = "quim";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

TEST_F(Program, ExitInThePackageChoiceEndsWithoutCreatingAnything) {
  QString title;
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); }, [&] {
    title = shown("ORXFIRSTWIN")->windowTitle();
    click(part(shown("ORXFIRSTWIN"), "PBEXIT"));
  });
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(script_.finished());
  EXPECT_EQ(title, "Select Package");
  EXPECT_FALSE(exists("QUIMTEMP"));
  EXPECT_FALSE(exists("PADATA"));
  EXPECT_FALSE(exists("COMPANY.DBF"));
  EXPECT_EQ(visible_windows(), 0);
}

// What the user saw on the way to the first company.
struct FirstStart {
  QString package_title, start_caption, form_title, list_title, settings_title, open_caption, open_status;
  bool folders_made = false;
  bool package_centred = false;
  int locks_while_open = -1;
};

// The alias the form proposes for "Alpha Traders" in this financial year.
std::string first_alias() {
  const std::string yy = std::to_string(company::financial_year_start(rt::Date::today()).year()).substr(2);
  return "A01" + yy;
}

bool is_open(const char* company) {
  return shell() && shell()->windowTitle().contains(QLatin1String(company)) && !shown("COMPANYBROWSER");
}

// The menu entry of the shell's menu bar that runs `command`.
QAction* menu_command(QMainWindow* w, const char* command) {
  if (!w) return nullptr;
  for (QAction* a : w->menuBar()->findChildren<QAction*>())
    if (a->property("command").toString() == QLatin1String(command)) return a;
  return nullptr;
}

// A start in an empty program folder: VX, the first company typed into its
// form, saved, picked from the list, its system parameters saved, open.
// `leave` ends the run from the open shell.
void first_start(Script& script, FirstStart& seen, const std::string& prog, std::function<void()> leave) {
  // The package: VX (preselected; clicked all the same), then Select.
  script.then("Select Package", [] { return shown("ORXFIRSTWIN"); }, [&seen] {
    QWidget* w = shown("ORXFIRSTWIN");
    seen.package_title = w->windowTitle();
    const QPoint middle = w->screen()->geometry().center();
    seen.package_centred = (w->geometry().center() - middle).manhattanLength() < 40;
    click(part(w, "RBVX"));
    click(part(w, "PBSELECT"));
  });
  // An empty company list opens the form for the first company at once.
  script.then("the new-company form", [] { return shell() && shown("COMPANYWINDOW"); }, [&seen, prog] {
    seen.start_caption = shell()->windowTitle();
    seen.folders_made = fs::is_directory(prog + "/QUIMTEMP") && fs::is_directory(prog + "/PADATA");
    QWidget* form = shown("COMPANYWINDOW");
    seen.form_title = form->windowTitle();
    type_into(form, "MCONAME", "Alpha Traders");
  });
  // Leaving the name proposes the alias and the data folder.
  script.then("the alias proposed", [] { return !text_of(shown("COMPANYWINDOW"), "MCOISNO").trimmed().isEmpty(); },
              [] {
                QWidget* form = shown("COMPANYWINDOW");
                EXPECT_EQ(text_of(form, "MCOISNO").trimmed().toStdString(), first_alias());
                EXPECT_EQ(text_of(form, "MCODIR").trimmed().toStdString(), first_alias());
                type_into(form, "MCOADDRESS", "12 Market Road, Pune");
                click(part(form, "TBOK"));
              });
  // Saved: the form is gone and the list shows the company.
  script.then("the company list", [] { return !shown("COMPANYWINDOW") && shown("COMPANYBROWSER"); }, [&seen] {
    QWidget* list = shown("COMPANYBROWSER");
    seen.list_title = list->windowTitle();
    click(part(list, "TBSELECT"));
  });
  // A company without settings: the system parameters, saved under the
  // installation's constants password.
  script.then("System Parameters", [] { return shown("DEFVXCONST"); }, [&seen] {
    seen.settings_title = shown("DEFVXCONST")->windowTitle();
    click(part(shown("DEFVXCONST"), "SYSTEMPARAMOK"));
  });
  script.then("the password prompt", [] { return shown("PASSWORDDIALOG"); }, [] {
    QWidget* d = shown("PASSWORDDIALOG");
    auto* e = qobject_cast<QLineEdit*>(part(d, "MPASSWORD"));
    ASSERT_NE(e, nullptr);
    click(e);
    QTest::keyClicks(e, "SECRET7");
    click(part(d, "OK"));
  });
  // Open: the shell's caption names the company.
  script.then("the company open in the shell", [] { return is_open("Alpha Traders"); }, [&seen, leave] {
    seen.open_caption = shell()->windowTitle();
    seen.open_status = status_texts(shell());
    seen.locks_while_open = held_locks(app::lock_folder());
    leave();
  });
}

TEST_F(Program, ChoosesVxCreatesTheFirstCompanyOpensItAndQuits) {
  FirstStart seen;
  first_start(script_, seen, prog_.path(), [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();

  EXPECT_EQ(seen.package_title, "Select Package");
  EXPECT_TRUE(seen.package_centred);
  EXPECT_TRUE(seen.folders_made);
  EXPECT_EQ(seen.start_caption, "O.R.X. : Quillmere (India) Pvt. Ltd.");
  EXPECT_EQ(seen.form_title, "Company Information");
  EXPECT_EQ(seen.list_title, "Company List");
  EXPECT_EQ(seen.settings_title, "System Parameters ");
  EXPECT_TRUE(seen.open_caption.startsWith("O.R.X. : ")) << seen.open_caption.toStdString();
  EXPECT_TRUE(seen.open_status.contains("ORX 13.1")) << seen.open_status.toStdString();
  EXPECT_EQ(seen.locks_while_open, 1);

  // The company list holds the new company, its folder exists.
  dbf::Table t;
  ASSERT_TRUE(t.open((prog_ / "COMPANY.DBF"), {.shared = true, .read_only = true}));
  t.go_top();
  ASSERT_FALSE(t.eof());
  EXPECT_EQ(util::trim(t.field_get("CONAME").str()), "Alpha Traders");
  EXPECT_EQ(util::trim(t.field_get("COISNO").str()), first_alias());
  EXPECT_EQ(util::trim(t.field_get("CODIR").str()), first_alias());
  EXPECT_EQ(t.field_get("COSTARTDT").as_date(), company::financial_year_start(rt::Date::today()));
  t.skip();
  EXPECT_TRUE(t.eof());
  t.close();
  EXPECT_TRUE(fs::is_directory(prog_ / first_alias()));

  // The program has ended: no window is left and the folder is free again.
  EXPECT_EQ(visible_windows(), 0);
  EXPECT_EQ(held_locks(locks()), 0);
}

// A later start: VX, the company picked from the list with Enter, open;
// `leave` ends the run. Boxes that come up on the way are noted in
// `boxes` and answered.
void later_start(Script& script, QStringList& boxes, std::function<void()> leave) {
  script.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
              [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    EXPECT_EQ(shown("COMPANYWINDOW"), nullptr);
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script.then("the company open in the shell", [&boxes] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        boxes << box->windowTitle();
        box->accept();
      } else if (w->objectName() == "TBINFOBOX") {
        boxes << w->windowTitle();
        w->close();
      }
    }
    return is_open("Alpha Traders");
  }, std::move(leave));
}

TEST_F(Program, QuitThroughTheMenuEndsTheRunCleanly) {
  FirstStart seen;
  first_start(script_, seen, prog_.path(), [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();

  // The company's transaction log, which keeps the mark of a run in it.
  {
    const std::string saved = rt::settings().default_dir;
    rt::settings().default_dir = prog_ / first_alias();
    data::InitArgs closed;
    closed.open_mode = rt::Usual(false);
    auto log = data::open_table<data::TRNLOG>(closed);
    ASSERT_TRUE(data::DBFCREATE(*log));
    ASSERT_TRUE(data::CREATEALLINDEX(*log));
    rt::settings().default_dir = saved;
  }

  // The second start ends through the shell's menu: Exit, Yes.
  Script second;
  QStringList boxes;
  bool quit_offered = false;
  later_start(second, boxes, [&quit_offered] {
    QAction* yes = menu_command(shell(), "DESTROY");
    quit_offered = yes != nullptr;
    if (yes)
      yes->trigger();
    else
      shell()->close();
  });
  second.start();
  EXPECT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(second.finished()) << "steps done: " << second.done();
  EXPECT_TRUE(quit_offered);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(", ").toStdString();
  EXPECT_EQ(visible_windows(), 0);
  EXPECT_EQ(held_locks(locks()), 0);

  // The third start finds no sign of an abnormal end.
  Script third;
  later_start(third, boxes, [] { shell()->close(); });
  third.start();
  EXPECT_EQ(app::run_qt_program({}), 0);
  ASSERT_TRUE(third.finished()) << "steps done: " << third.done();
  EXPECT_FALSE(boxes.contains("Abnormal Shut Down")) << boxes.join(", ").toStdString();
}

}  // namespace
