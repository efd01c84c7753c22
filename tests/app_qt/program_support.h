// Shared by the tests that drive the whole program through Qt under the
// offscreen platform: the same function the executable runs, driven through
// the widgets it draws with mouse clicks and typed keys, as a user would. A
// script of steps waits for each window to appear before it acts; a step
// that waits too long stops the run with the list of windows that were up.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QMainWindow>
#include <QMenu>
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
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/appid.h"
#include "app/curcompany.h"
#include "app/globalconst.h"
#include "app/main/qt_main.h"
#include "platform/qt/faces.h"
#include "backup/backupdata.h"
#include "company/companyform.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/registry.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "data/trnlog.h"
#include "platform/dbf/table.h"
#include "platform/os/secrets.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "settings/constants.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/params.h"
#include "ui/dialogs/splash.h"
#include "util/paths.h"
#include "util/strings.h"

#include "support/temp_dir.h"

namespace quim::apptest {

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
inline QWidget* shown(const char* name) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
  return nullptr;
}

inline QWidget* part(QWidget* window, const char* name) {
  return window ? window->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

inline QMainWindow* shell() { return qobject_cast<QMainWindow*>(shown("MAINWINDOW")); }

inline void click(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Clicks into an entry field, types the text and leaves the field with Tab.
inline void type_into(QWidget* window, const char* field, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  click(e);
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

// Replaces what a field holds, as a user does: the old text rubbed out, the
// new typed from the start of the field, then Tab.
inline void retype(QWidget* window, const char* name, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, name));
  ASSERT_NE(e, nullptr) << name;
  click(e);
  QTest::keyClick(e, Qt::Key_End);
  for (qsizetype i = e->text().size(); i > 0; --i) QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClick(e, Qt::Key_Home);
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

// The page of the settings dialog with that caption, brought to the front.
inline QWidget* bring_up(QWidget* dialog, const char* caption) {
  auto* tabs = qobject_cast<QTabWidget*>(part(dialog, "SYSCONSTTAB"));
  if (!tabs) return nullptr;
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i) != caption) continue;
    tabs->setCurrentIndex(i);
    return tabs->currentWidget();
  }
  return nullptr;
}

inline QString text_of(QWidget* window, const char* field) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  return e ? e->text() : QString();
}

inline QString status_texts(QMainWindow* w) {
  QString all;
  for (QLabel* l : w->statusBar()->findChildren<QLabel*>()) all += l->text() + "|";
  return all;
}

// The line edit a label names: the nearest one right of the label's text
// on its row, as a user finds a field by reading its label.
inline QLineEdit* field(QWidget* window, const char* label) {
  if (!window) return nullptr;
  const QLabel* l = nullptr;
  for (QLabel* c : window->findChildren<QLabel*>())
    if (c->isVisible() && c->text() == QLatin1String(label)) l = c;
  if (!l) return nullptr;
  const QRect lr = l->geometry();
  QLineEdit* best = nullptr;
  for (QLineEdit* e : window->findChildren<QLineEdit*>()) {
    if (!e->isVisible() || e->parentWidget() != l->parentWidget()) continue;
    const QRect er = e->geometry();
    const bool same_row = er.top() < lr.bottom() && lr.top() < er.bottom();
    if (!same_row || er.left() < lr.right() - 1) continue;
    if (!best || er.left() < best->geometry().left()) best = e;
  }
  return best;
}

// What a box says.
inline QString box_text(QWidget* w) {
  QString all;
  if (w)
    for (QLabel* l : w->findChildren<QLabel*>()) all += l->text();
  return all.simplified();
}

struct Row {
  std::string name, alias, address, dir;
  rt::Date from, upto;
};

// The rows of COMPANY.DBF that are not deleted.
inline std::vector<Row> stored_rows(const fs::path& prog) {
  std::vector<Row> rows;
  dbf::Table t;
  if (!t.open((prog / "COMPANY.DBF").string(), {.shared = true, .read_only = true})) return rows;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    rows.push_back(Row{util::trim(t.field_get("CONAME").str()), util::trim(t.field_get("COISNO").str()),
                       util::trim(t.field_get("COADDRESS").str()), util::trim(t.field_get("CODIR").str()),
                       t.field_get("COSTARTDT").as_date(), t.field_get("COENDDT").as_date()});
  }
  return rows;
}

// The live records of the table file `file`: each field of `fields` by
// name, its text without the trailing blanks.
inline std::vector<std::map<std::string, std::string>> stored_records(const fs::path& file,
                                                                      std::initializer_list<const char*> fields) {
  std::vector<std::map<std::string, std::string>> out;
  dbf::Table t;
  if (!t.open(file.string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    auto& record = out.emplace_back();
    for (const char* f : fields) {
      std::string v(t.field_get(f).as_string());
      while (!v.empty() && v.back() == ' ') v.pop_back();
      record[f] = v;
    }
  }
  return out;
}

// A record added to the table `table` of the company in `folder`, as
// another station would write it.
inline void add_record(const fs::path& folder, const char* table,
                       std::initializer_list<std::pair<const char*, const char*>> values) {
  data::inventory::register_inventory_tables();
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, folder.string() + "/"};
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol(table), data::unopened()), {});
  ASSERT_TRUE(t) << table;
  ASSERT_TRUE(t->APPEND()) << table;
  for (const auto& [f, v] : values) t->FIELDPUT(rt::Usual(f), rt::Usual(v));
  ASSERT_TRUE(t->COMMITANDUNLOCK()) << table;
}

// Keys go to the widget that has the keyboard focus, as a user's do.
inline QWidget* focused() { return QApplication::focusWidget(); }

inline void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = focused();
  ASSERT_NE(w, nullptr) << "no widget has the keyboard focus";
  QTest::keyClick(w, Qt::Key(key), mods);
}

inline void type(const QString& text) {
  QWidget* w = focused();
  ASSERT_NE(w, nullptr) << "no widget has the keyboard focus";
  QTest::keyClicks(w, text);
}

// Chooses the entry of a combo box as a user does, by the start of its text:
// a click on the box, Home, Down as often as the entry lies below the first,
// then Return.
inline void choose_entry(QWidget* window, const char* field, const QString& text) {
  auto* box = qobject_cast<QComboBox*>(part(window, field));
  ASSERT_NE(box, nullptr) << field;
  const int i = box->findText(text, Qt::MatchStartsWith);
  ASSERT_GE(i, 0) << text.toStdString();
  click(box);
  QTest::keyClick(box, Qt::Key_Home);
  for (int k = 0; k < i; ++k) QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box, Qt::Key_Return);
}

// ---------------------------------------------------------------- log-ins

// The user table's password hashing cut down while it lives, so that the
// flows' log-ins keep pace.
class QuickLogins {
 public:
  QuickLogins() : iterations_(data::inventory::user_table_settings().hash_iterations) {
    data::inventory::user_table_settings().hash_iterations = 1000;
  }
  ~QuickLogins() { data::inventory::user_table_settings().hash_iterations = iterations_; }
  QuickLogins(const QuickLogins&) = delete;
  QuickLogins& operator=(const QuickLogins&) = delete;

 private:
  int iterations_;
};

// ---------------------------------------------------------------- locks

// Lock files in `folder` that another open could not take now.
inline int held_locks(const std::string& folder) {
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
    qt::use_program_faces();
    // The start-up picture stays up without holding the start for a second.
    old_splash_wait_ = ui::set_splash_wait({});
    // The backup prompts at start and end belong to the backup flows' tests.
    backup::backup_services().prompts = false;
  }
  void TearDown() override {
    backup::backup_services().prompts = true;
    ui::set_splash_wait(std::move(old_splash_wait_));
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
  ui::SplashWait old_splash_wait_;
};

// What the user saw on the way to the first company.
struct FirstStart {
  QString package_title, start_caption, form_title, list_title, settings_title, open_caption, open_status;
  bool folders_made = false;
  bool package_centred = false;
  int locks_while_open = -1;
};

// The alias the form proposes for "Alpha Traders" in this financial year.
inline std::string first_alias() {
  const std::string yy = std::to_string(company::financial_year_start(rt::Date::today()).year()).substr(2);
  return "A01" + yy;
}

inline bool is_open(const char* company) {
  return shell() && shell()->windowTitle().contains(QLatin1String(company)) && !shown("COMPANYBROWSER");
}

// The menu entry of the shell's menu bar that runs `command`: among the
// entries the bar shows now, not those of a bar it showed before.
inline QAction* menu_command(QMainWindow* w, const char* command) {
  if (!w) return nullptr;
  std::function<QAction*(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) -> QAction* {
    for (QAction* a : actions) {
      if (a->property("command").toString() == QLatin1String(command)) return a;
      if (QMenu* sub = a->menu())
        if (QAction* in = find(sub->actions())) return in;
    }
    return nullptr;
  };
  return find(w->menuBar()->actions());
}

// Runs the entry of the shell's menu bar that runs `command`; the test fails
// when the bar shows none.
inline void choose(const char* command) {
  QAction* a = menu_command(shell(), command);
  ASSERT_NE(a, nullptr) << command;
  a->trigger();
}

// The company's file whose name is `name`, in any folder of the program.
inline fs::path company_file(const fs::path& prog, const std::string& name) {
  for (const auto& e : fs::recursive_directory_iterator(prog))
    if (e.path().filename() == name) return e.path();
  return {};
}

// The box up now, its text noted, closed with its first button: a Qt box,
// or one of the program's boxes named in `kinds` (Yes, or the only OK).
// False when no such box is up.
inline bool answer_box(QStringList& seen, std::initializer_list<const char*> kinds) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen << box->text();
      if (box->buttons().isEmpty())
        box->accept();
      else
        box->buttons().first()->click();
      return true;
    }
    for (const char* kind : kinds)
      if (w->objectName() == QLatin1String(kind)) {
        seen << box_text(w);
        QWidget* yes = part(w, "PBYES");
        click(yes && yes->isVisible() ? yes : part(w, "PBNO"));
        return true;
      }
  }
  return false;
}

// Closes the boxes that are up; their titles and texts are noted as
// "title: text".
inline void answer_boxes(QStringList& boxes) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      boxes << box->windowTitle() + ": " + box->text();
      box->accept();
    } else if (w->objectName() == "TBINFOBOX" || w->objectName() == "TBERRORBOX" ||
               w->objectName() == "TBWARNINGBOX") {
      boxes << w->windowTitle() + ": " + box_text(w);
      w->close();
    }
  }
}

// A start in an empty program folder: VX, the first company typed into its
// form, saved, picked from the list, its system parameters saved, open.
// `leave` ends the run from the open shell.
inline void first_start(Script& script, FirstStart& seen, const std::string& prog, std::function<void()> leave) {
  // The package: VX (preselected; clicked all the same), then Select.
  script.then("Select Package", [] { return shown("ORXFIRSTWIN"); }, [&seen] {
    QWidget* w = shown("ORXFIRSTWIN");
    seen.package_title = w->windowTitle();
    const QPoint middle = w->screen()->geometry().center();
    seen.package_centred = (w->geometry().center() - middle).manhattanLength() < 40;
    click(part(w, "MVELMORIX"));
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

// The first two steps of a later start: the VX package, then the company
// list, whose current company is picked with Enter; `at_list` looks at the
// list first.
inline void pick_the_company(Script& script, std::function<void()> at_list = {}) {
  script.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
              [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script.then("the company list", [] { return shown("COMPANYBROWSER"); }, [at_list] {
    if (at_list) at_list();
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
}

// The accounting edition's first start on the sample company: the company
// picked from the list with Enter and the administrator's first password
// set ("lotus9").
inline void first_log_in(Script& script) {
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

// The step `step`: the boxes answered until `window` is gone; the program
// is closed then.
inline void close_once_gone(Script& script, QStringList& boxes, const char* step, const char* window) {
  script.then(
      step,
      [&boxes, window] {
        answer_boxes(boxes);
        return !shown(window);
      },
      [] { shell()->close(); });
}

// The first log-in, then `command` chosen from the accounting menu bar (the
// option panel put aside).
inline void open_from_accounting_menu(Script& script, const char* command) {
  first_log_in(script);
  script.then("the accounting menu", [command] {
    return !shown("ADMINPASSWORDWIN") && menu_command(shell(), command);
  }, [command] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose(command);
  });
}

// The company picked, a command of its first transfer menu chosen and the
// stockist code 12K given at its prompt.
inline void open_from_first_menu(Script& script, QStringList& boxes, const char* command) {
  pick_the_company(script);
  script.then("the first transfer menu", [&boxes, command] {
    answer_boxes(boxes);
    return is_open(sample::kSampleName) && menu_command(shell(), command);
  }, [command] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    choose(command);
  });
  script.then("the stockist code asked for", [] { return shown("STOCKISTCODEBOX"); }, [] {
    QWidget* box = shown("STOCKISTCODEBOX");
    type_into(box, "MSTKCODE", "12K");
    click(part(box, "PBOK"));
  });
}

// Sets the rows of a company's settings table (VXPARAM.DBF) named `name`
// (of one principal, or of every one when `principal` is null) to a value,
// as the settings dialog would store it; fails when there is no such row.
inline void set_company_param(const fs::path& folder, const char* principal, const char* name, const char* value) {
  dbf::Table t;
  ASSERT_TRUE(t.open((folder / "VXPARAM.DBF").string(), {}));
  bool found = false;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (principal && util::trim(t.field_get("PPCODE").str()) != principal) continue;
    if (util::trim(t.field_get("PNAME").str()) != name) continue;
    ASSERT_TRUE(t.rlock(t.recno()));
    t.field_put("PVALUE", rt::Usual(*settings::scramble_param(value)));
    t.commit();
    t.unlock();
    found = true;
  }
  ASSERT_TRUE(found) << "the company's settings have no row " << (principal ? principal : "") << name;
}

// A later start: VX, the company picked from the list with Enter, open;
// `leave` ends the run. Boxes that come up on the way are noted in
// `boxes` and answered.
inline void later_start(Script& script, QStringList& boxes, std::function<void()> leave) {
  pick_the_company(script, [] { EXPECT_EQ(shown("COMPANYWINDOW"), nullptr); });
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

}  // namespace quim::apptest
