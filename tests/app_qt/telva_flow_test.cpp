// The second collector's rural month from the first menu, as a stockist
// runs it on the sample company: a folder typed before it was made, the
// folder made and OK pressed again, the archive written; the month's file
// then shown in clear when no outside viewer is installed; the group list
// of the plain export on the screen.
#include <fstream>
#include <iterator>

#include "app_qt/program_support.h"
#include "platform/os/process.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/scramble.h"
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

namespace {

using namespace quim::apptest;

void type_date(QWidget* window, const char* field, const char* date) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  click(e);
  e->selectAll();
  QTest::keyClicks(e, date);
  QTest::keyClick(e, Qt::Key_Tab);
}

TEST_F(Program, ARuralMonthIsWrittenOnceItsFolderIsMadeAndThenShownInClear) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string out = prog_.path() + "/to telva";
  // No outside viewer on this system: the program shows the text itself.
  const quim::os::OutsideCommands saved = quim::os::outside_commands();
  quim::os::outside_commands().text_viewer = {};

  QStringList boxes;
  QString preview_text, status_after_view;
  bool stayed_open = false;
  open_from_first_menu(script_, boxes, "TELVARURALEXPORT");
  script_.then("the rural window", [] { return shown("TELVAEXPORTTXTSALES") && !shown("STOCKISTCODEBOX"); }, [out] {
    QWidget* w = shown("TELVAEXPORTTXTSALES");
    EXPECT_EQ(w->windowTitle(), "Export Data to TELVA Rural Files");
    type_date(w, "ZZDATEFROM", "01/10/25");
    type_date(w, "ZZDATEUPTO", "31/10/25");
    type_into(w, "PATH", QString::fromStdString(out));
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the folder missing", [&boxes] {
    answer_boxes(boxes);
    return !boxes.isEmpty();
  }, [&stayed_open, out] {
    stayed_open = shown("TELVAEXPORTTXTSALES") != nullptr;
    fs::create_directories(out);
    QTimer::singleShot(0, [] { click(part(shown("TELVAEXPORTTXTSALES"), "PUSHOKBUTTON")); });
  });
  script_.then("the export done", [&boxes] {
    answer_boxes(boxes);
    return !shown("TELVAEXPORTTXTSALES") && boxes.size() >= 2;
  }, [] { choose("VIEWTELVARURALFILES"); });
  const std::string t_file = prog_.path() + "/T0110251.TXT";
  const std::string unpacked = prog_.path();
  script_.then("the viewer", [] { return shown("VIEWTELVARURALFILES"); }, [out, t_file, unpacked] {
    // The T file of the archive, put beside it as a user unpacks it.
    ASSERT_EQ(std::system(("unzip -joqq '" + out + "/R0131105.zip' '*/T0110251.TXT' -d '" + unpacked + "'").c_str()), 0);
    // The path typed and left with Return, which moves on to Ok as it
    // does from any field; Return there takes it, as a user at the
    // keyboard goes.
    auto* path = qobject_cast<QLineEdit*>(part(shown("VIEWTELVARURALFILES"), "PATH"));
    ASSERT_NE(path, nullptr);
    click(path);
    QTest::keyClicks(path, QString::fromStdString(t_file));
    QTest::keyClick(path, Qt::Key_Return);
  });
  script_.then("on Ok", [] {
    QWidget* f = focused();
    return f && f->objectName() == "PUSHOKBUTTON" && f->window() == shown("VIEWTELVARURALFILES")->window();
  }, [] { press(Qt::Key_Return); });
  script_.then("the text shown", [&boxes] {
    answer_boxes(boxes);
    return !shown("VIEWTELVARURALFILES") && shown("TEXTPREVIEW");
  }, [&preview_text, &status_after_view] {
    QWidget* p = shown("TEXTPREVIEW");
    for (auto* e : p->findChildren<QPlainTextEdit*>()) {
      preview_text += e->toPlainText();
      // The fixed columns stay under their headings: lines are not broken.
      EXPECT_EQ(e->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
    for (auto* e : p->findChildren<QTextEdit*>()) preview_text += e->toPlainText();
    status_after_view = status_texts(shell());
    shell()->close();
  });
  EXPECT_EQ(run(), 0);
  quim::os::outside_commands() = saved;
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();

  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(boxes, (QStringList{QString::fromStdString("Error: The folder " + out + " does not exist."),
                                "Information: Completed"}))
      << boxes.join(" | ").toStdString();
  EXPECT_TRUE(fs::exists(out + "/R0131105.zip"));
  EXPECT_FALSE(fs::exists(out + "/R0131105"));
  EXPECT_TRUE(preview_text.startsWith("ACode")) << preview_text.left(200).toStdString();
  EXPECT_TRUE(preview_text.endsWith("COMPLETED")) << preview_text.right(200).toStdString();
  EXPECT_FALSE(status_after_view.contains("Decrypting")) << status_after_view.toStdString();
}

TEST_F(Program, TheGroupListOfThePlainExportFitsTheScreen) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  QRect list, screen;
  open_from_first_menu(script_, boxes, "TELVAEXPORT");
  script_.then("the plain window", [] { return shown("TELVAEXPORTTXTSALES") && !shown("STOCKISTCODEBOX"); }, [] {
    QTimer::singleShot(0, [] { click(part(shown("TELVAEXPORTTXTSALES"), "PBGROUPLIST")); });
  });
  script_.then("the group list", [] { return shown("SELECTIONWINDOW"); }, [&list, &screen] {
    QWidget* pick = shown("SELECTIONWINDOW");
    list = pick->frameGeometry();
    screen = pick->screen()->availableGeometry();
    click(part(pick, "PBEXIT"));
  });
  script_.then("the list left", [] { return !shown("SELECTIONWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_TRUE(screen.contains(list)) << list.x() << "," << list.y() << " " << list.width() << "x" << list.height()
                                     << " on " << screen.width() << "x" << screen.height();
}

}  // namespace
