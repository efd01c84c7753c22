// The schedules as a user works them in the sample company: the list
// opened by its command, a schedule typed into its form in small letters,
// the proposed number taken, saved, and listed; and a schedule given a new
// number by the schedule-number change, its accounts with it.
#include <QComboBox>

#include <map>
#include <set>

#include "accounting/schedules/codechange.h"
#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "commands/command_dispatch.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// How many accounts each schedule has.
std::map<long, int> accounts_by_schedule(const fs::path& folder) {
  std::map<long, int> out;
  dbf::Table t;
  if (!t.open((folder / "ACCOUNT.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted()) ++out[t.field_get("ACSCISNO").as_long()];
  t.close();
  return out;
}

// The schedules as {number, name}, in file order.
std::vector<std::pair<long, std::string>> schedules(const fs::path& folder) {
  std::vector<std::pair<long, std::string>> out;
  dbf::Table t;
  if (!t.open((folder / "SCHEDULE.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted()) out.emplace_back(t.field_get("SCISNO").as_long(), util::rtrim(t.field_get("SCNAME").str()));
  t.close();
  return out;
}

TEST_F(Program, AScheduleIsAddedFromTheMainWindow) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  fs::path folder;
  long largest = 0;
  QString proposed, listed;
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
               [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the sample company open", [] { return is_open(sample::kSampleName); }, [&] {
    folder = rt::settings().default_dir;
    ASSERT_TRUE(data::check_tables({{"SCHEDULE", ""}, {"ACCOUNT", ""}, {"BKDETAIL", ""}}, false));
    for (const auto& [n, name] : schedules(folder)) largest = std::max(largest, n);
    EXPECT_EQ(app::command_route(*app::main_window(), rt::Symbol("SCHEDULEBROWSER")), app::CommandRoute::WindowClass);
    app::dispatch_shell_command(*app::main_window(), rt::Symbol("SCHEDULEBROWSER"));
  });
  script_.then("Schedule List", [] { return shown("SCHEDULEBROWSER"); },
               [] { click(part(shown("SCHEDULEBROWSER"), "TBADD")); });
  script_.then("the new schedule's form", [] { return shown("SCHEDULEWINDOW"); }, [&proposed] {
    QWidget* form = shown("SCHEDULEWINDOW");
    EXPECT_EQ(form->windowTitle(), "Master Schedule");
    type_into(form, "MSCNAME", "deposits with courts");
    // Leaving the name proposes the number.
    QTest::keyClick(part(form, "MSCNAME"), Qt::Key_Tab);
    proposed = text_of(form, "MSCISNO").trimmed();
    click(part(form, "TBOK"));
  });
  script_.then(
      "the form for the next schedule",
      [] {
        QWidget* form = shown("SCHEDULEWINDOW");
        return form && text_of(form, "MSCNAME").trimmed().isEmpty();
      },
      [] { click(part(shown("SCHEDULEWINDOW"), "TBCANCEL")); });
  script_.then("the list again", [] { return !shown("SCHEDULEWINDOW") && shown("SCHEDULEBROWSER"); }, [&listed] {
    QWidget* list = shown("SCHEDULEBROWSER");
    auto* grid = dynamic_cast<qt::GridView*>(part(list, "BROWSER"));
    ASSERT_NE(grid, nullptr);
    for (const auto& row : grid->grid().rows())
      if (!row.cells.empty()) listed += qt::GridView::cell_text(row.cells[0]).trimmed() + ",";
    click(part(list, "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("SCHEDULEBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(proposed.toLong(), largest + 1);
  EXPECT_TRUE(listed.contains("DEPOSITS WITH COURTS")) << listed.toStdString();
  bool stored = false;
  for (const auto& [n, name] : schedules(folder))
    if (name == "DEPOSITS WITH COURTS") stored = n == largest + 1;
  EXPECT_TRUE(stored);
}

TEST_F(Program, AScheduleIsRenumberedFromTheMainWindow) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  fs::path folder;
  long from = 0, to = 0;
  int moved = 0;
  QString question, chosen;
  bool stays_open = false;
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
               [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the sample company open", [] { return is_open(sample::kSampleName); }, [&] {
    folder = rt::settings().default_dir;
    ASSERT_TRUE(data::check_tables({{"SCHEDULE", ""}, {"ACCOUNT", ""}, {"BKDETAIL", ""}}, false));
    // A schedule with accounts that holds no stock, and a number no schedule has.
    const std::map<long, int> counts = accounts_by_schedule(folder);
    std::set<long> taken;
    for (const auto& [n, name] : schedules(folder)) {
      taken.insert(n);
      if (!from && counts.count(n) && !accounting::is_stock_schedule(static_cast<int>(n))) {
        from = n;
        moved = counts.at(n);
      }
    }
    ASSERT_NE(from, 0) << "the company has no schedule with accounts";
    for (to = 998; taken.count(to); --to) {
    }
    QTimer::singleShot(0, [] { app::dispatch_shell_command(*app::main_window(), rt::Symbol("CHANGESCHEDULENO")); });
  });
  script_.then("Change Schedule No.", [] { return shown("CHANGESCHEDULENO"); }, [&] {
    QWidget* w = shown("CHANGESCHEDULENO");
    EXPECT_EQ(w->windowTitle(), "Change Schedule No.");
    type_into(w, "MOLDCODE", QString::number(from));
    QTest::keyClick(part(w, "MOLDCODE"), Qt::Key_Tab);
    auto* names = qobject_cast<QComboBox*>(part(w, "MCOMBONAME"));
    if (names) chosen = names->currentText().trimmed();
    type_into(w, "MNEWCODE", QString::number(to));
    click(part(w, "PBCHANGE"));
  });
  script_.then("the question", [] { return shown("TBYESNOBOX"); }, [&question] {
    QWidget* box = shown("TBYESNOBOX");
    question = box_text(box);
    click(part(box, "PBYES"));
  });
  script_.then(
      "ready for the next change",
      [] {
        QWidget* w = shown("CHANGESCHEDULENO");
        return w && !shown("TBYESNOBOX") && text_of(w, "MNEWCODE").trimmed().toLong() == 0;
      },
      [&stays_open] {
        stays_open = true;
        click(part(shown("CHANGESCHEDULENO"), "DESTROY"));
      });
  script_.then("the dialog closed", [] { return !shown("CHANGESCHEDULENO"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(question, "Do you Really want to Change Schedule No. ?");
  EXPECT_FALSE(chosen.isEmpty());
  EXPECT_TRUE(stays_open);
  bool renumbered = false;
  for (const auto& [n, name] : schedules(folder)) {
    EXPECT_NE(n, from);
    if (n == to) renumbered = name.size() && chosen.toStdString() == name;
  }
  EXPECT_TRUE(renumbered) << chosen.toStdString();
  const std::map<long, int> after = accounts_by_schedule(folder);
  EXPECT_EQ(after.count(from), 0u);
  EXPECT_EQ(after.count(to) ? after.at(to) : 0, moved);
}

}  // namespace
