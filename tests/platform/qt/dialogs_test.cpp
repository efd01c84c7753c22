#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QTimer>

#include <fstream>

#include "platform/qt/dialogs.h"
#include "support/temp_dir.h"

namespace {

using namespace quim::qt;

class QtDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

  // Works the file dialog that is up once the event loop runs.
  template <class F>
  static void on_dialog(F work) {
    QTimer::singleShot(0, [work] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      work(*d);
    });
  }

  int argc_ = 1;
  char name_[5] = "quim";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};

TEST_F(QtDialogs, FilterLinesMatchEitherCaseAndStarDotStarIsEveryFile) {
  struct Case {
    quim::gui::FileFilter f;
    const char* line;
  };
  const Case cases[] = {
      {{"Backup Files", "*.ZIP"}, "Backup Files (*.ZIP *.zip)"},
      {{"All Files", "*.*"}, "All Files (*)"},
      {{"Output File", "*.Prn"}, "Output File (*.Prn *.PRN *.prn)"},
      {{"Tables", "*.DBF;*.cdx"}, "Tables (*.DBF *.dbf *.cdx *.CDX)"},
      {{"", "*.TXT"}, "*.TXT (*.TXT *.txt)"},
      {{"Anything", ""}, "Anything (*)"},
      {{"Print files (*.PRN)", "*.PRN"}, "Print files (*.PRN *.prn)"},
  };
  for (const Case& c : cases) EXPECT_EQ(filter_line(c.f).toStdString(), c.line) << c.f.pattern;
}

TEST_F(QtDialogs, OpenDialogStartsInTheFolderAndAnswersTheFileAndFilter) {
  quim::test::TempDir dir("qtdlg");
  std::ofstream(dir / "REPORT.PRN") << "x";
  quim::gui::FileDialogRequest r;
  r.title = "Open File";
  r.folder = dir.path();
  r.filters = {{"Output File", "*.PRN"}, {"All Files", "*.*"}};
  QString caption, start;
  QStringList filters;
  on_dialog([&](QFileDialog& d) {
    caption = d.windowTitle();
    start = d.directory().absolutePath();
    filters = d.nameFilters();
    d.selectFile("REPORT.PRN");
    static_cast<QDialog&>(d).accept();
  });
  const auto a = open_file_dialog(nullptr, r);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->path, dir / "REPORT.PRN");
  EXPECT_EQ(a->filter, 0u);
  EXPECT_EQ(caption, "Open File");
  EXPECT_EQ(start.toStdString(), dir.path());
  EXPECT_EQ(filters, QStringList({"Output File (*.PRN *.prn)", "All Files (*)"}));

  // Cancelling answers nothing.
  on_dialog([](QFileDialog& d) { d.reject(); });
  EXPECT_FALSE(open_file_dialog(nullptr, r).has_value());
}

TEST_F(QtDialogs, SaveAndFolderDialogsAnswerPaths) {
  quim::test::TempDir dir("qtdlg");
  std::filesystem::create_directory(dir / "SUB");
  quim::gui::FileDialogRequest r;
  r.title = "Save As";
  r.folder = dir.path();
  r.filters = {{"Output File", "*.PRN"}};
  on_dialog([](QFileDialog& d) {
    d.selectFile("NEW.PRN");
    static_cast<QDialog&>(d).accept();
  });
  const auto a = save_file_dialog(nullptr, r);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->path, dir / "NEW.PRN");

  on_dialog([&](QFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Select Folder");
    d.setDirectory(QString::fromStdString(dir / "SUB"));
    static_cast<QDialog&>(d).accept();
  });
  const auto folder = folder_dialog(nullptr, {"Select Folder", dir.path()});
  ASSERT_TRUE(folder.has_value());
  EXPECT_EQ(*folder, dir / "SUB");
}

TEST_F(QtDialogs, ScreenMetricsAndWaitPointerNest) {
  const ScreenSize s = screen_size();
  EXPECT_GT(s.width, 0);
  EXPECT_GT(s.height, 0);
  EXPECT_LE(work_area().height, s.height);
  set_wait_cursor(true);
  set_wait_cursor(true);
  set_wait_cursor(false);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  set_wait_cursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  set_wait_cursor(false);  // one too many does nothing
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  bool ran = false;
  QTimer::singleShot(0, [&] { ran = true; });
  pump_events();
  EXPECT_TRUE(ran);
}

}  // namespace

namespace {

TEST_F(QtDialogs, FontAndPrinterDialogsAnswerOrCancel) {
  QTimer::singleShot(0, [] {
    auto* d = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    QFont f = d->currentFont();
    f.setPointSize(12);
    d->setCurrentFont(f);
    d->accept();
  });
  const auto font = font_dialog(nullptr, {"Courier New", 10, false, false, false});
  ASSERT_TRUE(font.has_value());
  EXPECT_FALSE(font->family.empty());
  EXPECT_EQ(font->point_size, 12);

  for (bool setup : {false, true}) {
    QTimer::singleShot(0, [] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      d->reject();
    });
    if (setup)
      EXPECT_FALSE(printer_setup_dialog(nullptr, {"", "A4", true}).has_value());
    else
      EXPECT_FALSE(print_dialog(nullptr, {}).has_value());
  }
}

}  // namespace
