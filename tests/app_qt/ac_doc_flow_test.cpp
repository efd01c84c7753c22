// An accounting document run as a user runs it in the Qt program: its
// parameter window shows the format and the standard rows, the copies are
// typed in, OK prints the default reminder letter from the print-format
// table, and the window's exit closes it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/main/qt_services.h"
#include "data/opened_table.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "report/fmtdoc/fmtimportac.h"
#include "report/formats/format.h"
#include "report_fmtdoc/ac_doc_support.h"
#include "support/qt_app.h"
#include "util/messages.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

class AccountingDocumentOnScreen : public QtAppTest<FormatDocTest> {};

QLineEdit* edit(QWidget* window, const char* name) {
  return qobject_cast<QLineEdit*>(window->findChild<QWidget*>(QLatin1String(name)));
}

TEST_F(AccountingDocumentOnScreen, TheReminderLetterPrintsAfterOkInItsParameterWindow) {
  long id = 0;
  {
    data::OpenedTable<report::formats::FORMAT> t;
    id = t->APPENDRECORD("RL", "Reminder Letter", "", 0);
  }
  ASSERT_GT(id, 0);
  // The letter's default lines, as the first run of the document makes them.
  EXPECT_EQ(report::fmtdoc::CREATEDEFAULTFMTAC(id, "RL", "Reminder Letter"), report::fmtdoc::DefaultFormat::Created);
  qt::QtHost qt_host;
  gui::HostGuard qt_guard{qt_host};
  app::QtServices services;
  util::BoxRecorder said;  // a box would otherwise wait for a click
  auto d = rt::make_ref<TESTACDOC>();
  d->INIT(nullptr, false, false);
  d->COMPANY = "KAVYADHARA PHARMA";
  d->PRINTOPT = report::kFile;
  d->use_device(capture);
  d->MFMTSR = "RL";
  d->MFMTID = id;
  d->MFMTDESC = "Reminder Letter";
  d->run_blocks = {"FirstLine", "Lines"};
  d->own_vars = {{"LINES", Usual()}, {"REMFOOTER", Usual()}, {"MACNAME", Usual("ASHA MEDICALS")},
                 {"MACSTATION", Usual("PUNE")}, {"MREMDATE", Usual(rt::Date::from_ymd(2026, 3, 31))},
                 {"LPRINTINTEREST", Usual(false)}};
  for (int i = 1; i <= 5; ++i) d->own_vars.emplace_back("MCOL" + std::to_string(i) + "CAPTION", Usual("Days"));
  d->tables["CUSTTBL"] = rt::make_ref<FieldTable>(std::map<std::string, Usual>{
      {"CUADDRESS1", Usual("14 STATION ROAD")}, {"CUADDRESS2", Usual("")}, {"CUPINCODE", Usual("411005")}});
  d->EXPOSE(Usual("Reminder Letter"));

  gui::Window* param = d->param_window_as_window();
  ASSERT_NE(param, nullptr);
  qt::WindowView* view = qt_host.window_view(*param);
  ASSERT_NE(view, nullptr);
  QWidget* w = view->widget();
  ASSERT_TRUE(w->isVisible());
  QLineEdit* format = edit(w, "MFMTDESC");
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->text().trimmed(), "Reminder Letter");
  for (const char* name : {"NOOFCOPIES", "FIRSTNO", "LASTNO", "PAGEWIDTH", "PAGELENGTH"}) {
    QLineEdit* e = edit(w, name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_GT(e->width(), 0) << name;
  }
  QLineEdit* copies = edit(w, "NOOFCOPIES");
  QTest::mouseClick(copies, Qt::LeftButton);
  copies->selectAll();
  QTest::keyClicks(copies, "2");
  QTest::keyClick(copies, Qt::Key_Tab);

  auto* ok = qobject_cast<QPushButton*>(view->widget_for(*param->control(Symbol("PUSHREPOKBUTTON"))));
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);
  ASSERT_EQ(d->runs, 1);
  EXPECT_TRUE(d->reached_end) << d->format_error();
  EXPECT_EQ(d->seen_copies.as_long(), 2);
  const auto l = lines();
  EXPECT_NE(line_of(l, "M/s ASHA MEDICALS"), -1) << joined_lines(l);
  EXPECT_NE(line_of(l, "The following bills are outstanding"), -1) << joined_lines(l);
  EXPECT_TRUE(said.boxes().empty()) << said.boxes()[0].text;

  if (!param->destroyed())
    if (gui::Control* exit = param->control(Symbol("PUSHREPEXITBUTTON")))
      QTest::mouseClick(qobject_cast<QPushButton*>(view->widget_for(*exit)), Qt::LeftButton);
  EXPECT_TRUE(param->destroyed() || !w->isVisible());
}

}  // namespace
