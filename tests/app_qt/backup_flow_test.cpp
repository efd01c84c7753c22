// The sample company's backups as a user takes them: the prompt at start,
// "Data Backup" from the option panel into a folder, a day's change, then
// "Restore Data" with the restore password, and the offer at the end of the
// run left with "&Quit". The archive is checked by unzip and our reader,
// the restored table against the archive.
#include <cstdlib>

#include <QComboBox>
#include <QTimer>

#include "app_qt/program_support.h"
#include "app/optionpanel.h"
#include "backup/backupdata.h"
#include "backup/restoredata.h"
#include "data/catalog.h"
#include "platform/archive/zip.h"
#include "platform/os/files.h"
#include "settings/params.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

// The working date of the run, as the date fields take it.
QString today_text() {
  const quim::rt::Date d = quim::rt::Date::today();
  char b[16];
  std::snprintf(b, sizeof b, "%02d/%02d/%02d", d.day(), d.month(), d.year() % 100);
  return b;
}

void replace_text(QWidget* window, const char* field, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  click(e);
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

TEST_F(Program, TheSampleIsBackedUpFromThePanelAndATableRestoredWithThePassword) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  // The option panel shown with the company.
  set_company_param(prog_ / quim::sample::kSampleAlias, nullptr, "HIDEMENUWINDOW", "F");
  quim::backup::backup_services().prompts = true;
  quim::backup::backup_services().removable_media = [] { return std::vector<quim::os::Medium>{}; };
  ASSERT_TRUE(quim::os::set_password(quim::backup::kRestorePassword, "Keeper", nullptr, 1000));
  const std::string out = prog_.path() + "/backups";
  const std::string company = prog_.path() + "/" + quim::sample::kSampleAlias;
  std::string table, archived, changed;
  QStringList boxes;
  QString start_caption, backup_title, restore_title;

  pick_the_company(script_);
  script_.then("the prompt at start", [] { return shown("BACKUPDATAATSTART"); }, [&start_caption] {
    start_caption = shown("BACKUPDATAATSTART")->windowTitle();
    QTimer::singleShot(0, [] { click(part(shown("BACKUPDATAATSTART"), "PBYES")); });
  });
  script_.then("the backup at start done", [&boxes] {
    answer_boxes(boxes);
    return !shown("BACKUPDATAATSTART") && shown("MAINOPTIONWINDOW");
  }, [] { QTimer::singleShot(0, [] { click(part(shown("MAINOPTIONWINDOW"), "DAILYBACKUP")); }); });
  script_.then("Daily Backup", [] { return shown("PARAMETERDATAWINDOW"); }, [&backup_title, out] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    backup_title = w->windowTitle();
    choose_entry(w, "MCOMPANY", quim::sample::kSampleName);
    choose_entry(w, "DRIVEL", "Local Disk");
    replace_text(w, "PATH", QString::fromStdString(out));
    QTimer::singleShot(0, [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHOKBUTTON")); });
  });
  // The backup made; then the day's work changes the first table offered.
  script_.then("the daily backup made", [&boxes] {
    answer_boxes(boxes);
    return boxes.size() >= 2 && !shown("PARAMETERDATAWINDOW");
  }, [&table, &archived, &changed, company] {
    quim::data::TBFILESYSTEM all;
    const quim::rt::Usual first = all.AFILELIST[1];
    table = first.is_array() ? quim::util::trim(first.as_array()[2].str()) + quim::util::trim(first.as_array()[1].str())
                             : quim::util::trim(first.str());
    const auto file = quim::os::find_file_ci(company, table + ".DBF");
    ASSERT_TRUE(file) << table;
    archived = *quim::os::read_file(*file);
    changed = archived + "";
    changed[changed.size() - 2] ^= 0x01;  // a byte of the last record
    std::FILE* f = std::fopen(file->c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_SET);
    std::fwrite(changed.data(), 1, changed.size(), f);
    std::fclose(f);
    // The panel, put aside while a command runs, comes back when activated.
    quim::app::main_option_panel()->ACTIVATE();
    QTimer::singleShot(0, [] { click(part(shown("MAINOPTIONWINDOW"), "RESTOREDATA")); });
  });
  script_.then("Restore Backup", [] { return shown("RESTOREDATA"); }, [&restore_title, out] {
    QWidget* w = shown("RESTOREDATA");
    restore_title = w->windowTitle();
    replace_text(w, "MDATE", today_text());
    std::vector<quim::os::DirEntry> made = quim::os::list_directory(out);
    ASSERT_EQ(made.size(), 1u);
    replace_text(w, "MBACKUPFILE", QString::fromStdString(out + "/" + made.front().name));
    QTimer::singleShot(0, [] { click(part(shown("RESTOREDATA"), "GETFILENAMES")); });
  });
  script_.then("the tables to restore", [] { return shown("SELECTIONWINDOW"); }, [] {
    click(part(shown("SELECTIONWINDOW"), "PBSELECT"));
    click(part(shown("SELECTIONWINDOW"), "PBOK"));
  });
  script_.then("OK", [] { return !shown("SELECTIONWINDOW") && shown("RESTOREDATA"); },
               [] { QTimer::singleShot(0, [] { click(part(shown("RESTOREDATA"), "PUSHOKBUTTON")); }); });
  script_.then("the restore password", [] { return shown("PASSWORDDIALOG"); }, [] {
    QWidget* d = shown("PASSWORDDIALOG");
    auto* e = qobject_cast<QLineEdit*>(part(d, "MPASSWORD"));
    ASSERT_NE(e, nullptr);
    click(e);
    // Blanks around it and the letter case do not count.
    QTest::keyClicks(e, " kEEPER ");
    QTimer::singleShot(0, [d] { click(part(d, "OK")); });
  });
  script_.then("restored", [&boxes] {
    answer_boxes(boxes);
    return !boxes.isEmpty() && boxes.back().startsWith("Restore data") && !shown("RESTOREDATA");
  }, [] { QTimer::singleShot(0, [] { shell()->close(); }); });
  // The offer at the end: left with "&Quit"; the day's archive is there.
  script_.then("the backup offered at the end", [] { return shown("PARAMETERWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERWINDOW");
    auto* quit = qobject_cast<QAbstractButton*>(part(w, "PUSHEXITBUTTON"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), "&Quit");
    QTimer::singleShot(0, [quit] { click(quit); });
  });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  EXPECT_EQ(start_caption, "Do You Have Back Up?");
  EXPECT_EQ(backup_title, "Daily Backup");
  EXPECT_EQ(restore_title, "Restore Backup");
  ASSERT_GE(boxes.size(), 3) << boxes.join(" | ").toStdString();
  EXPECT_TRUE(boxes[0].startsWith("Backup: Backup Processing has completed")) << boxes.join(" | ").toStdString();
  EXPECT_TRUE(boxes.back().contains(QString::fromStdString(table))) << boxes.join(" | ").toStdString();
  // The archives are whole for unzip too; the table holds the archived bytes again.
  const std::vector<quim::os::DirEntry> made = quim::os::list_directory(out);
  ASSERT_EQ(made.size(), 1u);
  const std::string zip = out + "/" + made.front().name;
  EXPECT_EQ(made.front().name.rfind("BK", 0), 0u) << made.front().name;
  EXPECT_EQ(std::system(("unzip -tqq '" + zip + "' >/dev/null").c_str()), 0);
  EXPECT_TRUE(quim::archive::verify(zip).ok);
  std::string packed;
  EXPECT_TRUE(quim::archive::read(zip, std::string(quim::sample::kSampleAlias) + "/" + table + ".DBF", packed).ok);
  const auto file = quim::os::find_file_ci(company, table + ".DBF");
  ASSERT_TRUE(file);
  EXPECT_EQ(*quim::os::read_file(*file), packed);
  EXPECT_NE(packed, changed);
  // The prompt at start made the day's archive in the company folder.
  bool at_start = false;
  for (const auto& e : quim::os::list_directory(company)) at_start = at_start || e.name.rfind("BK", 0) == 0;
  EXPECT_TRUE(at_start);
  quim::backup::backup_services().removable_media = nullptr;
}

}  // namespace
