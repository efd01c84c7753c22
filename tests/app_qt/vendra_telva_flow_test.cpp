// The Vendra source's TELVA rural export through the running program: the
// package chosen at start, "TELVA Data Transfer (Rural)" from the Vendra
// menu, the database and folder typed, the period typed, Export, and the
// archive of the three files made in the folder, read back.
#include <fstream>

#include "app_qt/program_support.h"
#include "platform/archive/zip.h"
#include "platform/runtime/settings.h"
#include "transfer/vendra/vendra.h"
#include "transfer/vendra_text_support.h"
#include "util/scramble.h"

namespace {

using namespace quim::apptest;

// Replaces what a field holds, as a user does: the old text selected and
// overtyped, then Tab.
void overtype(QWidget* window, const char* name, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, name));
  ASSERT_NE(e, nullptr) << name;
  click(e);
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

TEST_F(Program, AMonthsTelvaRuralFilesAreExportedFromTheVendraDatabaseThroughTheMenu) {
  const std::string db = prog_ / "vendra.db";
  const std::string out = prog_ / "telva out";
  fs::create_directories(out);
  quim::test::make_vendra_text_db(db);
  fs::create_directories(config_ / "quim");
  {
    std::ofstream ini(config_ / "quim/QUIMAPP.INI");
    ini << "[Vendra]\nDriver=SQLite3\n[Transfer]\nStockistCode Vendra=12K\n";
  }

  QStringList boxes;
  auto close_boxes = [&boxes] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        boxes << box->text();
        box->accept();
      } else if (w->objectName() == "TBINFOBOX" || w->objectName() == "TBERRORBOX") {
        boxes << box_text(w);
        if (auto* ok = w->findChild<QAbstractButton*>())
          click(ok);
        else
          w->close();
      }
    }
  };
  script_.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] {
        QWidget* w = shown("ORXFIRSTWIN");
        click(part(w, "MVENDRAGRAPH"));
        click(part(w, "PBSELECT"));
      });
  script_.then(
      "the Vendra menu",
      [] {
        return shell() && shell()->isEnabled() &&
               menu_command(shell(), "SETMENUFORVENDRATELVARURAL") != nullptr;
      },
      [] { menu_command(shell(), "SETMENUFORVENDRATELVARURAL")->trigger(); });
  script_.then(
      "the TELVA window",
      [] { return shown("TELVAVENDRA") && shown("TELVAVENDRA")->isEnabled() && shell()->isEnabled(); },
      [db, out] {
        QWidget* w = shown("TELVAVENDRA");
        EXPECT_EQ(w->windowTitle().toStdString(), "Export Telva Data From Vendra");
        overtype(w, "ODBCDATANAME", QString::fromStdString(db));
        overtype(w, "MPATH", QString::fromStdString(out));
        click(part(w, "PBSAVE"));
        overtype(w, "MDATEFROM", "01/04/08");
        overtype(w, "MDATEUPTO", "30/04/08");
        click(part(w, "PBEXPORT"));
      });
  script_.then(
      "Completed",
      [&boxes, close_boxes] {
        close_boxes();
        return !boxes.isEmpty() && !shown("TBINFOBOX") && !shown("TBERRORBOX");
      },
      [] {
        click(part(shown("TELVAVENDRA"), "PBEXIT"));
        shell()->close();
      });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done()
                                  << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(boxes, QStringList{"Completed"});

  // Only the archive is left in the folder, holding the three files.
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(out)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"R0130048.zip"});
  std::vector<quim::archive::Entry> entries;
  ASSERT_TRUE(quim::archive::list(out + "/R0130048.zip", entries).ok);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].name, "R0130048/T0104081.TXT");
  std::string t;
  ASSERT_TRUE(quim::archive::read(out + "/R0130048.zip", entries[2].name, t).ok);
  // Header, four lines of the period, and the closing text.
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 5);
  EXPECT_EQ(t.substr(t.size() - 9), quim::util::ENCRYPT("COMPLETED"));
  // The settings were saved with the database typed.
  for (const auto& e : fs::recursive_directory_iterator(prog_.path()))
    if (e.path().filename() == "ORXVENDRA.DBF")
      EXPECT_EQ(quim::transfer::load_vendra_settings(e.path().string()).database, db);
}

}  // namespace
