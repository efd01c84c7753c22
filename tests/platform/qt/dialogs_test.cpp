#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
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

// What a user does in a file dialog: picks a file type from the list with
// the keyboard (steps up or down it; 0 leaves it), types a name and presses
// the dialog's Open or Save button.
void pick_type_and_name(QFileDialog& d, int steps, const QString& name) {
  auto* types = d.findChild<QComboBox*>("fileTypeCombo");
  auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
  auto* buttons = d.findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_TRUE(types && edit && buttons);
  for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(types, steps < 0 ? Qt::Key_Up : Qt::Key_Down);
  edit->setFocus();
  QTest::keyClicks(edit, name);
  QPushButton* go = buttons->button(d.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                              : QDialogButtonBox::Open);
  ASSERT_NE(go, nullptr);
  go->click();
  // A dialog that refuses the name stays up: the test then ends it.
  QTimer::singleShot(2000, &d, [&d] { d.reject(); });
}

// Counts Qt's own message boxes while it lives, answering each with Yes.
class QtQuestions {
 public:
  QtQuestions() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && !seen_.contains(box)) {
          seen_.append(box);
          texts_.append(box->text());
          if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
          else box->accept();
        }
    });
    timer_.start(10);
  }
  const QStringList& texts() const { return texts_; }

 private:
  QTimer timer_;
  QList<QMessageBox*> seen_;
  QStringList texts_;
};

TEST_F(QtDialogs, FileDialogsOpenOnTheRequestedTypeAndAnswerTheTypeTheUserLeftSelected) {
  quim::test::TempDir dir("qtdlg");
  std::ofstream(dir / "OLD.PRN") << "x";
  quim::gui::FileDialogRequest r;
  r.title = "Save As";
  r.folder = dir.path();
  r.filters = {{"Output File", "*.PRN"}, {"Text File", "*.TXT"}, {"All Files", "*.*"}};
  r.filter = 1;
  r.confirm_overwrite = false;
  struct Case {
    int steps;
    std::size_t filter;
  } cases[] = {{0, 1}, {-1, 0}, {1, 2}};
  for (const Case& c : cases) {
    QString shown;
    on_dialog([&](QFileDialog& d) {
      shown = d.selectedNameFilter();
      pick_type_and_name(d, c.steps, "REPORT");
    });
    const auto a = save_file_dialog(nullptr, r);
    ASSERT_TRUE(a.has_value()) << c.steps;
    EXPECT_EQ(shown.toStdString(), "Text File (*.TXT *.txt)");
    EXPECT_EQ(a->path, dir / "REPORT") << c.steps;  // the caller completes the name
    EXPECT_EQ(a->filter, c.filter) << c.steps;
  }

  // Qt asks about an existing file only where the caller does not.
  for (bool qt_asks : {false, true}) {
    r.confirm_overwrite = qt_asks;
    QtQuestions questions;
    on_dialog([](QFileDialog& d) { pick_type_and_name(d, 0, "OLD.PRN"); });
    const auto a = save_file_dialog(nullptr, r);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->path, dir / "OLD.PRN");
    EXPECT_EQ(questions.texts().size(), qt_asks ? 1 : 0) << questions.texts().join('|').toStdString();
  }

  // Open: a bare name goes through for the caller to complete.
  r.title = "Open File";
  r.filter = 0;
  r.must_exist = false;
  QtQuestions questions;
  on_dialog([](QFileDialog& d) { pick_type_and_name(d, 0, "OLD"); });
  const auto a = open_file_dialog(nullptr, r);
  EXPECT_TRUE(questions.texts().isEmpty()) << questions.texts().join('|').toStdString();
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->path, dir / "OLD");
  EXPECT_EQ(a->filter, 0u);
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
