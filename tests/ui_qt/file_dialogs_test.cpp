// The report-file dialogs as a user meets them, through the real Qt
// widgets offscreen: the file type picked in Qt's dialog completes a bare
// name, the program's own "Overwrite ?" box is the only question and Esc
// answers it Yes, and the open dialog completes a bare name, finds the file
// whatever its letter case and says "Open Error" for a missing one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <fstream>
#include <functional>

#include "app/filedialogs.h"
#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"

#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Usual;

// Runs each step once the screen is ready for it, in order, while the
// program waits in its modal loops; steps that never ran are reported.
class Steps {
 public:
  Steps() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (steps_.empty() || !steps_.front().ready()) return;
      Step s = std::move(steps_.front());
      steps_.pop_front();
      s.act();
    });
    timer_.start(10);
  }
  Steps& then(std::string what, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back({std::move(what), std::move(ready), std::move(act)});
    return *this;
  }
  std::string left() const { return steps_.empty() ? std::string() : steps_.front().what; }

 private:
  struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  QTimer timer_;
  std::deque<Step> steps_;
};

QFileDialog* file_dialog() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

// The program's own box captioned `caption`, up and holding the keyboard.
QWidget* program_box(const char* caption) {
  QWidget* m = QApplication::activeModalWidget();
  QWidget* f = QApplication::focusWidget();
  if (!m || qobject_cast<QFileDialog*>(m) || qobject_cast<QMessageBox*>(m)) return nullptr;
  if (m->windowTitle() != QLatin1String(caption) || !f || !m->isAncestorOf(f)) return nullptr;
  return m;
}

QString label_text(QWidget* w) {
  QStringList out;
  for (QLabel* l : w->findChildren<QLabel*>())
    if (!l->text().trimmed().isEmpty()) out.append(l->text().trimmed());
  return out.join('|');
}

// Picks a file type by stepping up or down Qt's list with the keyboard,
// types the name and presses Open or Save.
void pick_type_and_name(QFileDialog& d, int steps, const QString& name) {
  auto* types = d.findChild<QComboBox*>("fileTypeCombo");
  auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
  auto* buttons = d.findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_TRUE(types && edit && buttons);
  for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(types, steps < 0 ? Qt::Key_Up : Qt::Key_Down);
  edit->setFocus();
  QTest::keyClicks(edit, name);
  buttons->button(d.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open)
      ->click();
  // A dialog that refuses the name stays up: the test then ends it.
  QTimer::singleShot(2000, &d, [&d] { d.reject(); });
}

class FileDialogsQt : public test::QtAppTest<> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  void SetUp() override {
    QtAppTest::SetUp();
    boxes_before_ = ui::install_message_boxes();
    // Qt's own message boxes are counted and answered, so that one would
    // fail the test instead of waiting for a click.
    QObject::connect(&watch_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        qt_questions_.append(box->text());
        box->done(QMessageBox::Yes);
      }
    });
    watch_.start(10);
  }
  void TearDown() override {
    watch_.stop();
    util::set_box_handler(std::move(boxes_before_));
    QtAppTest::TearDown();
  }

  test::TempDir dir_{"quim_qtdlg"};
  qt::QtHost host_;
  gui::HostGuard guard_{host_};
  util::BoxHandler boxes_before_;
  QTimer watch_;
  QStringList qt_questions_;
};

TEST_F(FileDialogsQt, SaveTakesTheExtensionOfTheTypePickedAndAsksOverwriteOnceWithEscForYes) {
  std::ofstream(dir_ / "OLD.PRN") << "old report";
  rt::Array patterns{Usual("*.PRN"), Usual("*.TXT")};
  rt::Array names{Usual("Output File"), Usual("Text File")};
  auto save = [&] {
    return app::FILESAVEDIALOG().SHOW({}, {}, Usual(dir_.path()), Usual(patterns), Usual(names));
  };

  // Left on the type the dialog shows, a bare name takes that type's extension.
  QString shown, title;
  Steps steps;
  steps.then("the save dialog", file_dialog, [&] {
    shown = file_dialog()->selectedNameFilter();
    title = file_dialog()->windowTitle();
    pick_type_and_name(*file_dialog(), 0, "NEW");
  });
  EXPECT_EQ(save(), dir_ / "NEW.TXT");
  EXPECT_EQ(steps.left(), "");
  EXPECT_EQ(title.toStdString(), "Save As");
  EXPECT_EQ(shown.toStdString(), "Text File (*.TXT *.txt)");

  // The type picked instead decides it; the name is that of a file there,
  // so the program asks, once, and Esc answers Yes.
  QString asked;
  steps.then("the save dialog", file_dialog, [] { pick_type_and_name(*file_dialog(), -1, "OLD"); })
      .then("the overwrite question", [] { return program_box("File already exist!") != nullptr; },
            [&] {
              asked = label_text(program_box("File already exist!"));
              QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
  EXPECT_EQ(save(), dir_ / "OLD.PRN");
  EXPECT_EQ(steps.left(), "");
  EXPECT_TRUE(asked.contains("Overwrite ?")) << asked.toStdString();

  // No answers No: nothing is chosen.
  steps.then("the save dialog", file_dialog, [] { pick_type_and_name(*file_dialog(), 0, "OLD.PRN"); })
      .then("the overwrite question", [] { return program_box("File already exist!") != nullptr; },
            [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier); });
  EXPECT_EQ(save(), "");
  EXPECT_EQ(steps.left(), "");

  EXPECT_TRUE(qt_questions_.isEmpty()) << qt_questions_.join('|').toStdString();
  std::ifstream in(dir_ / "OLD.PRN");
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "old report");  // asked about, never touched
}

TEST_F(FileDialogsQt, OpenCompletesABareNameAndSaysOpenErrorForAMissingFile) {
  std::ofstream(dir_ / "HEADER.PRN") << "x";
  std::ofstream(dir_ / "A.TXT") << "x";
  auto open = [&] { return app::FILEOPENDIALOG().SHOW({}, {}, Usual(dir_.path())); };

  QString shown;
  Steps steps;
  steps.then("the open dialog", file_dialog, [&] {
    shown = file_dialog()->selectedNameFilter();
    pick_type_and_name(*file_dialog(), 0, "header");
  });
  EXPECT_EQ(open(), dir_ / "HEADER.PRN");
  EXPECT_EQ(steps.left(), "");
  EXPECT_EQ(shown.toStdString(), "Output File (*.Prn *.PRN *.prn)");

  // A.TXT with the type "*.Prn" is looked for as A.TXT.Prn.
  QString said;
  steps.then("the open dialog", file_dialog, [] { pick_type_and_name(*file_dialog(), 0, "A.TXT"); })
      .then("the open error", [] { return program_box("Open Error") != nullptr; }, [&] {
        said = label_text(program_box("Open Error"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      });
  EXPECT_EQ(open(), "");
  EXPECT_EQ(steps.left(), "");
  EXPECT_TRUE(said.contains("A.TXT.Prn")) << said.toStdString();
  EXPECT_TRUE(qt_questions_.isEmpty()) << qt_questions_.join('|').toStdString();
}

}  // namespace
