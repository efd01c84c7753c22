// The interest calculation as a user works it in the accounting edition:
// Books, "Interest Calculation Statement", a calculation for the sample's
// bank account filled in, Refresh building its lines and totals, OK saving
// it, the list showing it and opening it again with its lines, and the
// list's Print showing the interest statement in the preview.
#include <cmath>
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

// Types over what a field holds and leaves the focus there: the field is
// left by the next click, as a user moves on with the mouse.
void overwrite(QWidget* window, const char* name, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, name));
  ASSERT_NE(e, nullptr) << name;
  click(e);
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClick(e, Qt::Key_Home);
  QTest::keyClicks(e, text);
}

TEST_F(Program, AnInterestCalculationIsBuiltSavedReopenedAndPrinted) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QStringList lines, reopened, listed;
  QString total_interest, total_product, pages, title;
  bool cancel_off_after_refresh = false;
  open_from_accounting_menu(script_, "INTERESTCALCBROWSER");
  script_.then("the calculation form", [] { return shown("INTERESTCALCWINDOW"); }, [&] {
    QWidget* f = shown("INTERESTCALCWINDOW");
    overwrite(f, "MIHDATE", "31/03/26");
    overwrite(f, "MIHACISNO", "BANK");
    overwrite(f, "MIHDATEFROM", "01/04/25");
    overwrite(f, "MIHDATEUPTO", "31/03/26");
    overwrite(f, "MIHRATE", "12");
    click(part(f, "RBANNUAL"));
    click(part(f, "INTEREST_REFRESH"));
  });
  script_.then("the lines built", [] {
    QWidget* f = shown("INTERESTCALCWINDOW");
    return f && !grid_rows(f, "INTERESTCALCDETAILBROWSER").isEmpty();
  }, [&] {
    QWidget* f = shown("INTERESTCALCWINDOW");
    lines = grid_rows(f, "INTERESTCALCDETAILBROWSER");
    total_interest = text_of(f, "TIHINTEREST").trimmed();
    total_product = text_of(f, "TIHPRODUCT").trimmed();
    cancel_off_after_refresh = !part(f, "TBCANCEL")->isEnabled();
    click(part(f, "TBOK"));
  });
  script_.then("the next calculation offered", [] {
    QWidget* f = shown("INTERESTCALCWINDOW");
    return f && text_of(f, "MIHNO").trimmed() == "2";
  }, [] { click(part(shown("INTERESTCALCWINDOW"), "TBCANCEL")); });
  script_.then("the list", [] { return !shown("INTERESTCALCWINDOW") && shown("INTERESTCALCBROWSER"); }, [&] {
    QWidget* list = shown("INTERESTCALCBROWSER");
    listed = grid_rows(list, "BROWSER");
    click(part(list, "TBMODIFY"));
  });
  script_.then("the calculation again", [] {
    QWidget* f = shown("INTERESTCALCWINDOW");
    return f && !grid_rows(f, "INTERESTCALCDETAILBROWSER").isEmpty();
  }, [&] {
    QWidget* f = shown("INTERESTCALCWINDOW");
    reopened = grid_rows(f, "INTERESTCALCDETAILBROWSER");
    EXPECT_EQ(text_of(f, "TIHINTEREST").trimmed(), total_interest);
    click(part(f, "TBCANCEL"));
  });
  script_.then("back at the list", [] { return !shown("INTERESTCALCWINDOW") && shown("INTERESTCALCBROWSER"); }, [] {
    click(part(shown("INTERESTCALCBROWSER"), "TBPRINT"));
  });
  script_.then("the statement's parameters", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    title = p->windowTitle();
    click(part(p, "MCOL2"));
    click(part(p, "ZZONSCREEN"));
    click(part(p, "PUSHREPOKBUTTON"));
  });
  script_.then("the statement", [] { return shown("PREVIEWWINDOW"); }, [&] {
    QWidget* p = shown("PREVIEWWINDOW");
    pages = preview_text(p);
    click(part(p, "PREVIEWDESTROY"));
  });
  script_.then("the list once more", [] { return !shown("PREVIEWWINDOW") && shown("INTERESTCALCBROWSER"); }, [] {
    click(part(shown("INTERESTCALCBROWSER"), "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("INTERESTCALCBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(cancel_off_after_refresh);
  ASSERT_FALSE(lines.isEmpty());
  // The grid stands on the last line, a posting of the period's last day.
  EXPECT_TRUE(lines.back().contains("31/03/26")) << lines.back().toStdString();
  EXPECT_EQ(reopened, lines);
  EXPECT_TRUE(total_interest.endsWith("Dr") || total_interest.endsWith("Cr")) << total_interest.toStdString();
  EXPECT_NE(total_interest, "0.00 Cr");
  ASSERT_EQ(listed.size(), 1);
  EXPECT_TRUE(listed.front().contains("BANK")) << listed.front().toStdString();
  EXPECT_EQ(title, "Interest Calc. Printing");
  EXPECT_TRUE(pages.contains("Interest Statement from")) << pages.toStdString();
  EXPECT_TRUE(pages.contains("By Opening Balance")) << pages.toStdString();
  // The totals row sums the rows' unrounded interest, which may differ by
  // rounding from the calculation's stored total, but by no more than that.
  const double interest = std::fabs(total_interest.section(' ', 0, 0).toDouble());
  bool totals_match = false;
  for (const QString& l : pages.split('\n')) {
    if (!l.contains("Total")) continue;
    const QString last = l.simplified().section(' ', -1);
    if (std::fabs(std::fabs(last.toDouble()) - interest) < 1.0) totals_match = true;
  }
  EXPECT_TRUE(totals_match) << "interest " << total_interest.toStdString() << "\n" << pages.toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
