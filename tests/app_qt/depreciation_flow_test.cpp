// A depreciation chart as a user makes it in the accounting edition:
// Statutory, "Depreciation Chart (Books)", a new chart with one line for
// the godown's rent account worked out from the books, saved, listed and
// printed to the preview.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QString preview_text(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

QStringList grid_rows(QWidget* window, const char* grid_name) {
  QStringList out;
  auto* grid = dynamic_cast<qt::GridView*>(part(window, grid_name));
  if (!grid) return out;
  for (const auto& row : grid->grid().rows()) {
    QStringList cells;
    for (const auto& c : row.cells) cells << qt::GridView::cell_text(c).trimmed();
    out << cells.join("|");
  }
  return out;
}

TEST_F(Program, ADepreciationChartIsMadeSavedListedAndPrinted) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QStringList boxes, chart_lines, listed;
  QString list_title, depreciation, wdv, pages, title, number;
  open_from_accounting_menu(script_, "DEPBOOKSBROWSER");
  // The sample company adds at once when a list opens.
  script_.then("the books' charts", [] { return shown("DEPBOOKSBROWSER") || shown("DEPWINDOW"); }, [&] {
    if (!shown("DEPWINDOW")) click(part(shown("DEPBOOKSBROWSER"), "TBADD"));
  });
  script_.then("a new chart", [&] {
    answer_boxes(boxes);
    return shown("DEPWINDOW") && !shown("TBERRORBOX") && !shown("TBINFOBOX");
  }, [&] {
    QWidget* f = shown("DEPWINDOW");
    number = text_of(f, "MDPSEQNO").trimmed();
    click(part(f, "TBADD"));
  });
  script_.then("the line form", [] { return shown("DEPDETAILWINDOW"); }, [&] {
    QWidget* d = shown("DEPDETAILWINDOW");
    type_into(d, "MASACISNO", "RENT");
    answer_boxes(boxes);
    type_into(shown("DEPDETAILWINDOW"), "MDPACISNO", "ROUNDOF");
    answer_boxes(boxes);
    retype(shown("DEPDETAILWINDOW"), "MDEPRATE", "10");
    answer_boxes(boxes);
  });
  script_.then("the line worked out", [] {
    QWidget* d = shown("DEPDETAILWINDOW");
    return d && text_of(d, "MASACNAME").trimmed() == "RENT OF THE GODOWN" && !shown("TBERRORBOX");
  }, [&] {
    QWidget* d = shown("DEPDETAILWINDOW");
    depreciation = text_of(d, "MDEPAMT").trimmed();
    wdv = text_of(d, "MCURWDV").trimmed();
    click(part(d, "TBOK"));
  });
  // The line form goes on with a further line; Cancel leaves it.
  script_.then("a further line offered", [] {
    QWidget* d = shown("DEPDETAILWINDOW");
    return d && text_of(d, "MASACISNO").trimmed().isEmpty();
  }, [] { click(part(shown("DEPDETAILWINDOW"), "TBCANCEL")); });
  script_.then("the chart with its line", [] {
    QWidget* f = shown("DEPWINDOW");
    return f && !shown("DEPDETAILWINDOW") && !grid_rows(f, "DEPDETAILBROWSER").isEmpty();
  }, [&] {
    QWidget* f = shown("DEPWINDOW");
    chart_lines = grid_rows(f, "DEPDETAILBROWSER");
    EXPECT_EQ(text_of(f, "MCURWDV").trimmed(), wdv);
    click(part(f, "TBOK"));
  });
  script_.then("the next chart offered", [] {
    QWidget* f = shown("DEPWINDOW");
    return f && text_of(f, "MDPSEQNO").trimmed() == "2";
  }, [] { click(part(shown("DEPWINDOW"), "TBCANCEL")); });
  script_.then("the list", [] { return !shown("DEPWINDOW") && shown("DEPBOOKSBROWSER"); }, [&] {
    QWidget* list = shown("DEPBOOKSBROWSER");
    list_title = list->windowTitle();
    listed = grid_rows(list, "BROWSER");
    click(part(list, "TBPRINT"));
  });
  script_.then("the print's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the chart printed", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_text(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the list once more", [] { return !shown("PREVIEWWINDOW") && shown("DEPBOOKSBROWSER"); }, [] {
    click(part(shown("DEPBOOKSBROWSER"), "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("DEPBOOKSBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("; ").toStdString();
  EXPECT_EQ(list_title, "Depreciation Window");
  EXPECT_EQ(number, "1");
  ASSERT_EQ(chart_lines.size(), 1);
  EXPECT_TRUE(chart_lines.front().startsWith("RENT|RENT OF THE GODOWN|ROUNDOF")) << chart_lines.front().toStdString();
  ASSERT_EQ(listed.size(), 1);
  EXPECT_TRUE(listed.front().startsWith("1|")) << listed.front().toStdString();
  EXPECT_EQ(title, "Depreciation Chart");
  EXPECT_TRUE(pages.contains("Depreciation Chart")) << pages.toStdString();
  bool row_printed = false;
  for (const QString& l : pages.split('\n'))
    if (l.trimmed().startsWith("1 RENT OF THE GODOWN") && l.contains(depreciation.section('.', 0, 0))) row_printed = true;
  EXPECT_TRUE(row_printed) << "depreciation " << depreciation.toStdString() << "\n" << pages.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
