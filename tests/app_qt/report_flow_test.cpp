// A text report from the running program: its parameter window in the
// shell, OK with the screen chosen, the pages in the preview, Exit back to
// the parameter window, and Exit there.
#include <QPlainTextEdit>
#include <QTextEdit>

#include "app/mainwindow.h"
#include "program_support.h"
#include "report/report.h"
#include "report/stocklist.h"

namespace {

using namespace quim::apptest;

QString view_text(QWidget* preview) {
  if (auto* e = preview->findChild<QTextEdit*>()) return e->toPlainText();
  if (auto* e = preview->findChild<QPlainTextEdit*>()) return e->toPlainText();
  return {};
}

TEST_F(Program, AStockListRunsFromItsParameterWindowToThePreview) {
  FirstStart first;
  rt::Ref<test::STOCKLIST> report;
  QString pages;
  bool back_after_preview = false;
  bool folds_lines = true;
  first_start(script_, first, prog_.path(), [&report] {
    report = rt::make_ref<test::STOCKLIST>();
    report->INIT(app::main_window(), false, false);
    report->EXPOSE(rt::Usual("Stock List"));
  });
  script_.then("the parameter window", [] { return shown("PARAMETERDATAWINDOW"); }, [] {
    QWidget* w = shown("PARAMETERDATAWINDOW");
    click(part(w, "ZZONSCREEN"));
    click(part(w, "PUSHREPOKBUTTON"));
  });
  script_.then("the preview", [] { return shown("PREVIEWWINDOW"); }, [&pages, &folds_lines] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = view_text(p);
    // Print lines keep their width: the view scrolls sideways instead.
    if (auto* e = p->findChild<QTextEdit*>()) folds_lines = e->lineWrapMode() != QTextEdit::NoWrap;
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the parameter window again", [] { return !shown("PREVIEWWINDOW") && shown("PARAMETERDATAWINDOW"); },
               [&back_after_preview] {
                 back_after_preview = true;
                 click(part(shown("PARAMETERDATAWINDOW"), "PUSHREPEXITBUTTON"));
               });
  script_.then("the shell", [] { return !shown("PARAMETERDATAWINDOW") && shell(); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(back_after_preview);
  EXPECT_FALSE(folds_lines);
  EXPECT_EQ(report->starts, 1);
  // The current company heads the page; the rows and the grand total follow.
  EXPECT_TRUE(pages.contains("Alpha Traders")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("P0020 B-COMPLEX SYRUP        45      1125.00")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("      Total                1195      6325.75")) << pages.toStdString();
}

}  // namespace
