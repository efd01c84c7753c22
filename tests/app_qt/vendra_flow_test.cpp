// The Vendra source through the running program: the package chosen at
// start, the Vendra menu's sales command, the settings typed and saved, a
// month exported from the Vendra database (a SQLite file reached through
// the SQLite ODBC driver, named in the settings file) and the transaction
// file viewed.
#include <fstream>

#include "app_qt/program_support.h"
#include "transfer/transfer_support.h"
#include "transfer/vendra/vendra.h"
#include "transfer/vendra_support.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, AMonthIsExportedFromTheVendraDatabaseAndItsTransactionsViewed) {
  const std::string db = prog_ / "vendra.db";
  const std::string out = prog_ / "vendra_out";
  fs::create_directories(out);
  quim::test::make_vendra_db(db);
  quim::test::add_vendra_invoice(db, 1, "2013-03-05 10:00:00", 5, 101, {{7001, "B1", 10, 2, 5, 12.5, 1}});
  quim::test::add_vendra_invoice(db, 2, "2013-03-31 18:00:00", 6, 102, {{7002, "B2", 1, 0, 0, 40, 0}});
  // The driver and the stockist code, as the installation keeps them.
  fs::create_directories(config_ / "quim");
  {
    std::ofstream ini(config_ / "quim/QUIMAPP.INI");
    ini << "[Vendra]\nDriver=SQLite3\n[Transfer]\nStockistCode Vendra=12\n";
  }

  QStringList boxes;
  QString footer;
  // Any box that comes up is noted and closed.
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
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); }, [] {
    QWidget* w = shown("ORXFIRSTWIN");
    click(part(w, "MVENDRAGRAPH"));
    click(part(w, "PBSELECT"));
  });
  // The start's own work done: the shell takes input again.
  script_.then("the Vendra menu",
               [] { return shell() && shell()->isEnabled() && menu_command(shell(), "SETMENUFORVENDRA") != nullptr; },
               [] { menu_command(shell(), "SETMENUFORVENDRA")->trigger(); });
  // The stockist code, asked for when the company keeps none yet.
  script_.then(
      "the Vendra window",
      [] {
        if (QWidget* ask = shown("STOCKISTCODEBOX"); ask && ask->isActiveWindow()) {
          QTest::keyClicks(focused(), "12");
          QTest::keyClick(focused(), Qt::Key_Return);
        }
        return shown("ORXVENDRAGRAPH") && shown("ORXVENDRAGRAPH")->isEnabled() && shell()->isEnabled();
      },
      [db, out] {
    QWidget* w = shown("ORXVENDRAGRAPH");
    EXPECT_EQ(w->windowTitle().toStdString(), "ORX For Vendra Graph");
    retype(w, "ODBCDATANAME", QString::fromStdString(db));
    retype(w, "MPATH", QString::fromStdString(out));
    retype(w, "MPASSWARD", "Secr3t!pw");
    click(part(w, "PBSAVE"));
    retype(w, "MDATEFROM", "032013");
    click(part(w, "TRANSTEL"));
    click(part(w, "PBOK"));
      });
  script_.then(
      "Completed",
      [&boxes, close_boxes] {
        close_boxes();
        return boxes.contains("Completed") && !shown("TBINFOBOX");
      },
      [] {
        QWidget* w = shown("ORXVENDRAGRAPH");
        ASSERT_NE(w, nullptr);
        click(part(w, "VIEWSALESTRANSFILE"));
        click(part(w, "PBOK"));
      });
  script_.then("the viewer", [] { return shown("VIEWFILEWINDOW"); }, [] {
    QWidget* v = shown("VIEWFILEWINDOW");
    EXPECT_EQ(v->windowTitle().toStdString(), "Sales Transaction File");
    retype(v, "MTRANDATE", "03/2013");
    click(part(v, "PBSHOW"));
  });
  script_.then(
      "the month's lines",
      [&footer, &boxes, close_boxes] {
        close_boxes();
        auto* l = qobject_cast<QLabel*>(part(shown("VIEWFILEWINDOW"), "MFOOTER"));
        footer = l ? l->text() : QString();
        return footer.contains("2");
      },
      [] {
        click(part(shown("VIEWFILEWINDOW"), "DESTROY"));
        click(part(shown("ORXVENDRAGRAPH"), "PBEXIT"));
        shell()->close();
      });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString()
                                  << " footer: " << footer.toStdString();
  EXPECT_EQ(boxes, QStringList{"Completed"});

  const quim::test::ReadBack s = quim::test::read_back(out + "/S0012033.DBF");
  ASSERT_EQ(s.size(), 3u) << s.error;
  EXPECT_EQ(s[0].at("INV_NUM").substr(0, 7), "S000005");
  const quim::test::ReadBack c = quim::test::read_back(out + "/C0012033.DBF");
  ASSERT_EQ(c.size(), 3u) << c.error;
  EXPECT_EQ(c[0].at("TEL").substr(0, 7), "2345678");
  // The settings were saved in the data folder with the password sealed.
  bool saved = false;
  for (const auto& e : fs::recursive_directory_iterator(prog_.path()))
    if (e.path().filename() == "ORXVENDRA.DBF") {
      saved = true;
      std::ifstream in(e.path(), std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(bytes.find("Secr3t!pw"), std::string::npos);
      EXPECT_EQ(quim::transfer::load_vendra_settings(e.path().string()).password, "Secr3t!pw");
    }
  EXPECT_TRUE(saved);
}

}  // namespace
