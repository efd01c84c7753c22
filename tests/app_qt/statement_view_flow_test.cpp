// The statement view in the running program: a balance sheet's two sides
// on screen under their headings, Escape with Shift leaving it open, and a
// double click on an account line opening that account's statement for the
// view's period in a grid of its own.
#include "accounting/finals/servers.h"
#include "accounting/finals/stview.h"
#include "app_qt/grid_flow_support.h"
#include "app_qt/program_support.h"
#include "data/fieldspecs.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "ui/windows/datawindow.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using namespace quim::accounting::finals;

// A balance sheet whose first side holds a heading and the cash account.
void open_balance_sheet(rt::Date from, rt::Date upto) {
  auto first = rt::make_ref<SCACARRAYSERVER>();
  auto second = rt::make_ref<SCACARRAYSERVER>();
  StatementLine heading;
  heading.text = "CAPITAL ACCOUNT";
  heading.total = Amount::of(5000);
  first->add(heading);
  StatementLine cash;
  cash.text = "CASH";
  cash.account = "CASH";
  cash.amount = Amount::of(5000);
  first->add(cash);
  StatementLine total;
  total.text = kTotalMarker;
  total.total = Amount::of(5000);
  second->add(total);
  first->GOTOP();
  second->GOTOP();
  const auto& main = ui::framework_services().main_window;
  rt::Ref<gui::Window> shell(main ? dynamic_cast<gui::Window*>(main()) : nullptr);
  BALANCELSHEET::open(shell, rt::Array{rt::Usual(from), rt::Usual(upto), rt::Usual("B"), rt::Usual(0.0),
                                       rt::Usual(0.0), rt::Usual(0.0), rt::Usual(0.0), rt::Usual(false),
                                       rt::Usual(rt::Ref<rt::Object>(first)), rt::Usual(rt::Ref<rt::Object>(second))});
}

TEST_F(Program, AnAccountLineOfTheStatementViewOpensItsStatementForTheViewsPeriod) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  rt::Date from, upto;
  QString caption, heading, statement_title;
  bool open_after_shift_escape = false;
  first_log_in(script_);
  script_.then("the accounting menu", [] {
    return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "STATEMENT_BALSHEET");
  }, [&] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    from = data::global_setting_date("STARTFY");
    upto = data::global_setting_date("ENDFY");
    open_balance_sheet(from, upto);
  });
  script_.then("the balance sheet on screen", [] { return shown("BALANCELSHEET"); }, [&] {
    QWidget* v = shown("BALANCELSHEET");
    caption = v->windowTitle();
    if (auto* l = qobject_cast<QLabel*>(part(v, "TXTRIGHT"))) heading = l->text();
    qt::GridView* g = grid_of(v, "BALANCESHEETBROWSER");
    ASSERT_NE(g, nullptr);
    click(g);
    QTest::keyClick(g, Qt::Key_Escape, Qt::ShiftModifier);
    open_after_shift_escape = shown("BALANCELSHEET") != nullptr;
    double_click_row(g, 2);
  });
  script_.then("the account's statement", [] { return grid_titled_from("Account Statement"); }, [&] {
    QWidget* st = grid_titled_from("Account Statement");
    statement_title = st->windowTitle();
    st->close();
  });
  script_.then("back at the view", [] { return !grid_titled_from("Account Statement") && shown("BALANCELSHEET"); },
               [] { click(part(shown("BALANCELSHEET"), "DESTROY")); });
  script_.then("the view closed", [] { return !shown("BALANCELSHEET"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(caption, QString::fromStdString("Balance Sheet From " + from.dtoc() + " Upto " + upto.dtoc()));
  EXPECT_EQ(heading, "I - SOURCES OF FUNDS");
  EXPECT_TRUE(open_after_shift_escape);
  EXPECT_EQ(statement_title,
            QString::fromStdString("Account Statement from " + from.dtoc() + " to " + upto.dtoc()));
}

}  // namespace
