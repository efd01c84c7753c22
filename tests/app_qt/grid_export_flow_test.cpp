// A report run to the grid as a user runs it: the stock list's parameter
// window with the output "Export", OK, the grid window with its group rows
// drawn across the grid, then "&Text File" and "&DBF File" each into a file
// named in the save dialog, no e-mail, and the files read back.
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <fstream>

#include "app/mainwindow.h"
#include "platform/qt/grid_view.h"
#include "program_support.h"
#include "report/report.h"
#include "report/stocklist.h"

namespace {

using namespace quim::apptest;

QFileDialog* save_dialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// The question up now answered No: a Qt box or one of the program's.
bool answer_no(QStringList& seen) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      seen << box->windowTitle() + ": " + box->text();
      QAbstractButton* no = box->button(QMessageBox::No);
      if (!no) return false;
      no->click();
      return true;
    }
    if (QWidget* no = part(w, "PBNO"); no && no->isVisible()) {
      seen << w->windowTitle() + ": " + box_text(w);
      click(no);
      return true;
    }
  }
  return false;
}

// A box that only tells something, closed.
bool answer_info(QStringList& seen) {
  const int before = static_cast<int>(seen.size());
  answer_boxes(seen);
  return seen.size() > before;
}

// Types the name into the save dialog and presses Save.
void save_as(QFileDialog* d, const std::string& file) {
  auto* edit = d->findChild<QLineEdit*>("fileNameEdit");
  auto* buttons = d->findChild<QDialogButtonBox*>("buttonBox");
  ASSERT_TRUE(edit && buttons);
  edit->setFocus();
  edit->setText(QString::fromStdString(file));
  buttons->button(QDialogButtonBox::Save)->click();
}

std::string read_back(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string dbf_rows(const std::string& file) {
  const std::string cmd = "/usr/bin/python3 -c \"import sys, dbfread\nfor r in dbfread.DBF(sys.argv[1]): "
                          "print('|'.join(str(v) for v in r.values()))\" '" + file + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) ::pclose(p);
  return out;
}

TEST_F(Program, AStockListInTheGridIsExportedToATextAndADbfFile) {
  FirstStart first;
  rt::Ref<test::STOCKLIST> report;
  const std::string text_file = prog_ / "stock.txt";
  const std::string dbf_file = prog_ / "stock.dbf";
  int full_rows = 0;
  bool print_offered = true, dbf_offered = false;
  QStringList boxes;
  first_start(script_, first, prog_.path(), [&report] {
    report = rt::make_ref<test::STOCKLIST>();
    report->INIT(app::main_window(), false, false);
    report->EXPOSE(rt::Usual("Stock List"));
  });
  script_.then("the parameter window", [] { return shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    click(part(w, "ZZONEXPORT"));
    click(part(w, "PUSHREPOKBUTTON"));
  });
  script_.then("the grid window", [] { return shown("GRIDWINDOW"); }, [&] {
    QWidget* g = shown("GRIDWINDOW");
    auto* view = dynamic_cast<qt::GridView*>(part(g, "GRIDBROWSER"));
    ASSERT_NE(view, nullptr);
    view->grab();
    full_rows = view->painted_full_rows();
    print_offered = part(g, "PRINTREPORT")->isEnabled();
    dbf_offered = part(g, "PBEXPORTTODBFFILE")->isEnabled();
    click(part(g, "PBEXPORTTOTEXTFILE"));
  });
  script_.then("the text file's name", [] { return save_dialog(); }, [&] {
    save_as(save_dialog(), text_file);
  });
  script_.then("no e-mail of the text file", [&] { return answer_no(boxes); }, [] {});
  script_.then("the DBF export", [] { return shown("GRIDWINDOW") && !save_dialog(); },
               [] { click(part(shown("GRIDWINDOW"), "PBEXPORTTODBFFILE")); });
  script_.then("the DBF file's name", [] { return save_dialog(); }, [&] {
    save_as(save_dialog(), dbf_file);
  });
  script_.then("Completed...", [&] { return answer_info(boxes); }, [] {});
  script_.then("no e-mail of the table", [&] { return answer_no(boxes); }, [] {});
  script_.then("the grid closed", [] { return shown("GRIDWINDOW"); },
               [] { click(part(shown("GRIDWINDOW"), "DESTROY")); });
  script_.then("the parameter window again", [] { return !shown("GRIDWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPEXITBUTTON")); });
  script_.then("the shell", [] { return !shown("PARAMETERDATAWINDOW") && shell(); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("; ").toStdString();
  EXPECT_GE(full_rows, 3) << "the three group rows run across the grid";
  EXPECT_FALSE(print_offered);
  EXPECT_TRUE(dbf_offered);
  EXPECT_TRUE(boxes.contains("Export To Text: Email " + QString::fromStdString(text_file))) << boxes.join("; ").toStdString();
  EXPECT_TRUE(boxes.contains("Export To DBF: Completed...")) << boxes.join("; ").toStdString();

  const std::string text = read_back(text_file);
  EXPECT_NE(text.find("Stock List"), std::string::npos) << text;
  EXPECT_NE(text.find("P0020 B-COMPLEX SYRUP        45      1125.00"), std::string::npos) << text;
  const std::string rows = dbf_rows(dbf_file);
  EXPECT_NE(rows.find("P0001|AMOXY 250 CAP|120|2400.5|D|"), std::string::npos) << rows;
  EXPECT_NE(rows.find("|Total|1195|6325.75|D|"), std::string::npos) << rows;
}

}  // namespace
