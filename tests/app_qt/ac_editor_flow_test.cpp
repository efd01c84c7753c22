// A line of an accounting print format edited as a user edits it, through
// the real widgets, offscreen: the block editor opened from the accounting
// format list's Edit, the detail block chosen, F2 on its first line, F2 again on the call, the
// second argument typed over in its cell, Ok on both levels, and Ok of the
// block editor storing the line with its code-block braces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_host.h"
#include "report/formats/format.h"
#include "ui/browse/table.h"
#include "util/strings.h"

#include "support/company.h"
#include "support/format_checks.h"
#include "support/qt_app.h"

namespace {

using namespace quim;
using rt::Array;
using rt::Symbol;
using rt::Usual;

// The shown window of that class; with a caption, the one that has it.
QWidget* window_of(const char* name, const QString& caption = {}) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible() && (caption.isEmpty() || w->windowTitle() == caption))
      return w;
  return nullptr;
}

QWidget* part_of(QWidget* window, const char* name) {
  if (!window) return nullptr;
  for (QWidget* w : window->findChildren<QWidget*>(QLatin1String(name)))
    if (w->isVisible()) return w;
  return nullptr;
}

qt::GridView* grid_in(QWidget* window, const char* name) { return dynamic_cast<qt::GridView*>(part_of(window, name)); }

QStringList rows_of(qt::GridView* view) {
  QStringList out;
  if (!view) return out;
  for (const auto& row : view->grid().rows()) {
    QStringList cells;
    for (const auto& c : row.cells) cells << qt::GridView::cell_text(c).trimmed();
    out << cells.join("|");
  }
  return out;
}

void click_row(qt::GridView* view, int row) {
  ASSERT_NE(view, nullptr);
  const gui::Grid& g = view->grid();
  const QPoint at(view->width() / 2, g.caption_height() + row * g.row_height() + g.row_height() / 2);
  QTest::mouseClick(view, Qt::LeftButton, {}, at);
  QTest::qWait(10);
}

void settle() { QTest::qWait(30); }

using AcEditorFlow = test::QtAppTest<>;

TEST_F(AcEditorFlow, ALineIsTakenApartWithF2ChangedAndStoredWithItsBraces) {
  test::register_format_vocabulary();
  data::server_services().lock_pause = [](std::chrono::milliseconds) {};
  test::Company co;
  co.make({"FORMAT"});
  long id = 0;
  {
    data::OpenedTable<report::formats::FORMAT> t;
    id = t->APPENDRECORD("PK", "PACKING", "", 0);
  }
  auto line = [](long n, const char* text) { return Usual(Array{Usual(static_cast<std::int64_t>(n)), Usual(text)}); };
  ASSERT_TRUE(report::formats::UPDATEFORMAT(
      "PK", id, Array{Usual(Array{Usual("PkDetail"), Usual(Array{line(1, "{||ROUT(1,2)}"), line(2, "{||ROUT(3)}")})})}));

  qt::QtHost host;
  gui::HostGuard guard{host};
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, {});
  owner->set_geometry({0, 0}, {1200, 800});
  // The accounting format list, on its only format: "&Edit".
  rt::Ref<ui::TBTABLE> list = rt::ref_cast<ui::TBTABLE>(ui::TBTABLE::create(Symbol("FORMATDESCBROWSERAC"), owner));
  ASSERT_TRUE(list);
  list->SHOW();
  settle();
  QWidget* l = window_of("FORMATDESCBROWSERAC");
  ASSERT_NE(l, nullptr);
  QTest::mouseClick(part_of(l, "EDITFORMAT"), Qt::LeftButton);
  settle();
  QWidget* editor = window_of("FORMATEDITORAC");
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->windowTitle().contains("(PACKING)")) << editor->windowTitle().toStdString();

  // The detail block from the chooser.
  auto* box = qobject_cast<QComboBox*>(part_of(editor, "MFMTBLOCK"));
  ASSERT_NE(box, nullptr);
  const int at = box->findText("Detail Lines");
  ASSERT_GE(at, 0);
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_Home);
  for (int k = 0; k < at; ++k) QTest::keyClick(box, Qt::Key_Down);
  QTest::keyClick(box, Qt::Key_Return);
  settle();
  qt::GridView* lines = grid_in(editor, "MEDITBROWSER");
  ASSERT_EQ(rows_of(lines), (QStringList{"1|{||ROUT(1,2)}", "2|{||ROUT(3)}"}));

  // F2 on the first line, F2 again on its call.
  click_row(lines, 0);
  QTest::keyClick(lines, Qt::Key_F2);
  settle();
  QWidget* top = window_of("EDITFORMATAC", "Expression");
  ASSERT_NE(top, nullptr);
  EXPECT_FALSE(editor->isEnabled());
  qt::GridView* calls = grid_in(top, "MEDITFORMATBROWSER");
  ASSERT_EQ(rows_of(calls), (QStringList{"ROUT|(1,2)"}));
  click_row(calls, 0);
  QTest::keyClick(calls, Qt::Key_F2);
  settle();
  QWidget* args = window_of("EDITFORMATAC", "Function -> ROUT");
  ASSERT_NE(args, nullptr);
  qt::GridView* arg_grid = grid_in(args, "MEDITFORMATBROWSER");
  ASSERT_EQ(rows_of(arg_grid), (QStringList{"Arg.|1", "Arg.|2"}));

  // The second argument typed over in its cell.
  click_row(arg_grid, 1);
  QTest::keyClick(arg_grid, Qt::Key_Return);
  settle();
  QLineEdit* cell = arg_grid->cell_editor();
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->isVisible());
  cell->selectAll();
  QTest::keyClicks(cell, "20");
  QTest::keyClick(cell, Qt::Key_Return);
  settle();
  EXPECT_EQ(rows_of(arg_grid), (QStringList{"Arg.|1", "Arg.|20"}));

  QTest::mouseClick(part_of(args, "PBOK"), Qt::LeftButton);
  settle();
  EXPECT_EQ(window_of("EDITFORMATAC", "Function -> ROUT"), nullptr);
  EXPECT_EQ(rows_of(calls), (QStringList{"ROUT|(1,20)"}));
  QTest::mouseClick(part_of(top, "PBOK"), Qt::LeftButton);
  settle();
  EXPECT_EQ(window_of("EDITFORMATAC"), nullptr);
  EXPECT_TRUE(editor->isEnabled());
  EXPECT_EQ(rows_of(lines), (QStringList{"1|{||ROUT(1,20)}", "2|{||ROUT(3)}"}));

  // Ok of the block editor stores the format.
  QTest::mouseClick(part_of(editor, "TBOK"), Qt::LeftButton);
  settle();
  EXPECT_EQ(window_of("FORMATEDITORAC"), nullptr);
  std::vector<std::string> stored;
  {
    data::OpenedTable<report::formats::FORMAT> t({.order = Usual("FMT_CD")});
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      if (t->FIELDGET(Usual("FMTID")).as_long() == id && t->FIELDGET(Usual("FMTLINENO")).as_long() > 0)
        stored.push_back(util::trim(t->FIELDGET(Usual("FMTLINE")).str()));
  }
  EXPECT_EQ(stored, (std::vector<std::string>{"{||ROUT(1,20)}", "{||ROUT(3)}"}));
  for (const util::Box& b : co.boxes()) ADD_FAILURE() << "box: " << b.text;

  if (!list->destroyed()) list->DESTROY();
  owner->DESTROY();
  data::server_services().lock_pause = nullptr;
}

}  // namespace
