// The batch entry dialogs on screen, worked through the real Qt widgets by
// a stand-in entry form: a batch typed into the line's batch field is
// looked up in the product's batches, and the new batch window rescales
// the rates as the MRP is typed, tells the form of Box/Loose and hands the
// values back on OK.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/batch.h"
#include "data/nodetable.h"
#include "data_inventory/inventory_support.h"
#include "inventory/batches/autobatch.h"
#include "inventory/batches/batchlookup.h"
#include "inventory/batches/batchmargin.h"
#include "inventory/batches/newbatch.h"
#include "inventory/batches/registration.h"
#include "inventory/lookupfields.h"
#include "platform/gui/host.h"
#include "platform/qt/grid_view.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "settings/constants.h"
#include "support/global_standin.h"
#include "support/qt_app.h"
#include "ui/controls/edits.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/strings.h"

namespace {

using namespace quim;
using inventory::batches::EBATCHARRSLE;
using inventory::batches::NEWBATCHWINDOW;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

// An entry form's line: the batch of product A1, a remark after it, and
// the two call-backs of the new batch window.
class LineForm : public ui::TBDATAWINDOW {
 public:
  static const rt::ClassInfo& klass() {
    using Args = std::span<const Usual>;
    static const rt::ClassInfo c =
        rt::ClassInfo("BATCHLINETESTFORM", &ui::TBDATAWINDOW::klass())
            .method("ASSIGNRATES",
                    [](rt::Object& o, Args a) {
                      static_cast<LineForm&>(o).letters.push_back(rt::arg(a, 1).is_string() ? rt::arg(a, 1).str() : "");
                      return Usual(true);
                    })
            .method("INITFROMBHWINDOW", [](rt::Object& o, Args a) {
              auto& self = static_cast<LineForm&>(o);
              rt::Object& w = *rt::arg(a, 0).as_object();
              for (const char* n : {"ODCMBHMRP", "ODCMBHTPRICE", "ODCMBHSPRICE", "ODCMBHPPRICE"})
                self.returned.push_back(static_cast<ui::TEXTCONTROL&>(*w.get(Symbol(n)).as_object()).VALUE().as_double());
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    set_geometry({100, 100}, {360, 160});
    batch = make_ref<EBATCHARRSLE>("MSTBHNO");
    ui::TBTABLESLE::construct(*batch, *this, {80, 110}, {120, 20});
    batch->ALLOWBLANK = false;
    auto remark = make_ref<ui::TBSINGLELINEEDIT>("MREMARK");
    remark->set_geometry({80, 70}, {200, 20});
    add_control(remark);
  }
  Ref<EBATCHARRSLE> batch;
  std::vector<std::string> letters;
  std::vector<double> returned;
};

class BatchEntryQt : public test::QtAppTest<> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  void SetUp() override {
    QtAppTest::SetUp();
    rules_before_ = gui::control_rules();
    ui::install_control_rules();
    inventory::batches::register_batch_handling();
    inventory::register_lookup_field_classes();
    settings::set_globalconst(make_ref<test::StandInGlobals>());
    co = std::make_unique<test::InventoryFolder>();
    co->check({"PRODUCT", "BATCH", "GROUP"});
    auto b = data::open_table<data::inventory::BATCH>(test::in_order(Usual("BH_PB")));
    for (const char* no : {"B1", "B2"}) {
      data::inventory::NewBatch v;
      v.mrp = 20;
      ASSERT_TRUE(b->ADDNEWBATCH("A1", no, v));
    }
    b->CLOSE();
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    co.reset();
    settings::set_globalconst({});
    gui::set_control_rules(rules_before_);
    QtAppTest::TearDown();
  }
  gui::ControlRules* rules_before_ = nullptr;
  std::unique_ptr<test::InventoryFolder> co;
};

QLineEdit* line_edit(qt::WindowView* view, gui::Control* c) {
  return view && c ? qobject_cast<QLineEdit*>(view->widget_for(*c)) : nullptr;
}

QWidget* shown_window(const char* name) {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String(name) && w->isVisible()) return w;
  return nullptr;
}

bool focus_on(QWidget* w) {
  w->setFocus();
  return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 5000);
}

TEST_F(BatchEntryQt, ATypedBatchIsTakenFromTheProductsListAndAnUnknownOneRefused) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  auto form = make_ref<LineForm>();
  gui::Window::construct(*form, nullptr);
  form->batch->CREATETABLE();
  form->batch->FILLALLBATCHES(data::inventory::desc::pad("A1", 12));
  form->SHOW();
  QLineEdit* field = line_edit(host.window_view(*form), form->batch.get());
  ASSERT_NE(field, nullptr);

  ASSERT_TRUE(focus_on(field));
  field->selectAll();
  QTest::keyClicks(field, "B2");
  QTest::keyClick(field, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->focused() == form->control(Symbol("MREMARK")); }, 5000));
  EXPECT_EQ(util::trim(form->batch->ORDERKEYVAL().str()), "B2");
  EXPECT_EQ(form->batch->list_opens(), 0);

  // Not among A1's batches: refused as the field is left, and the list opens.
  form->set_focus(form->batch.get());
  ASSERT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }, 5000));
  field->selectAll();
  QTest::keyClicks(field, "B9");
  QTest::keyClick(field, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->batch->list_opens() == 1; }, 5000));
  EXPECT_FALSE(form->LASTCONTROLOK());
  if (form->batch->TBTABLE && !form->batch->TBTABLE->destroyed()) form->batch->TBTABLE->DESTROY();
  form->DESTROY();
}

TEST_F(BatchEntryQt, NewBatchWindowRescalesTheRatesAndHandsThemToItsOwner) {
  co->sys().SALESINBOX = true;
  qt::QtHost host;
  gui::HostGuard guard{host};
  auto form = make_ref<LineForm>();
  gui::Window::construct(*form, nullptr);
  form->SHOW();
  Ref<NEWBATCHWINDOW> w = NEWBATCHWINDOW::make(form, form);
  inventory::batches::NewBatchValues v;
  v.batch_no = "BN01";
  v.figures = {100, 80, 90, 85, 70, 2.5, 75, 1};
  w->INITRATES(v);
  inventory::batches::NewBatchShow how;
  how.show_box_loose = true;
  how.mrp = how.trade = how.sales = how.institution = how.purchase = how.net = true;

  std::string trade_shown, sales_shown;
  bool drove = false;
  // Drives the dialog from inside its modal loop; whatever happens, the
  // dialog is closed at the end so that SHOW returns.
  auto drive = [&] {
    QWidget* d = shown_window("NEWBATCHWINDOW");
    if (!d) return;
    auto* mrp = d->findChild<QLineEdit*>("MBHMRP");
    auto* trade = d->findChild<QLineEdit*>("MBHTPRICE");
    auto* sales = d->findChild<QLineEdit*>("MBHSPRICE");
    auto* loose = d->findChild<QRadioButton*>("MBHLOOSE");
    auto* ok = d->findChild<QAbstractButton*>("RETURNTOOWNER");
    if (!mrp || !trade || !sales || !loose || !ok) return;
    if (!focus_on(mrp)) return;
    mrp->selectAll();
    QTest::keyClicks(mrp, "110");
    QTest::keyClick(mrp, Qt::Key_Tab);
    QTest::qWaitFor([&] { return util::trim(trade->text().toStdString()) == "88.00"; }, 5000);
    trade_shown = util::trim(trade->text().toStdString());
    sales_shown = util::trim(sales->text().toStdString());
    QTest::mouseClick(loose, Qt::LeftButton);
    QTest::qWaitFor([&] { return !form->letters.empty(); }, 5000);
    drove = true;
    QTest::mouseClick(ok, Qt::LeftButton);
  };
  // Waits without blocking for the dialog's view, which its modal loop
  // makes once the loop runs.
  QTimer poll;
  int tries = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!shown_window("NEWBATCHWINDOW") && ++tries < 500) return;
    poll.stop();
    drive();
    if (!w->destroyed()) w->DESTROY();
  });
  poll.start(20);
  w->SHOW(how);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w->destroyed(); }, 15000));
  EXPECT_TRUE(drove);
  EXPECT_EQ(trade_shown, "88.00");
  EXPECT_EQ(sales_shown, "99.00");
  EXPECT_EQ(form->letters, (std::vector<std::string>{"L"}));
  ASSERT_EQ(form->returned.size(), 4u);
  EXPECT_DOUBLE_EQ(form->returned[0], 110);
  EXPECT_DOUBLE_EQ(form->returned[1], 88);
  EXPECT_DOUBLE_EQ(form->returned[2], 99);
  EXPECT_DOUBLE_EQ(form->returned[3], 77);
  form->DESTROY();
}

// Runs `drive` inside the modal loop of the window named `name` once it is
// on screen; the window is closed afterwards whatever happened.
void when_shown(const char* name, gui::Window& w, const std::function<void(QWidget*)>& drive, QTimer& poll) {
  auto tries = std::make_shared<int>(0);
  QObject::connect(&poll, &QTimer::timeout, [&w, name, drive, tries, &poll] {
    QWidget* d = shown_window(name);
    if (!d && ++*tries < 500) return;
    poll.stop();
    if (d) drive(d);
    if (!w.destroyed()) w.DESTROY();
  });
  poll.start(20);
}

TEST_F(BatchEntryQt, MarginWindowOpensItsSeventhValueToASuperUserOnF2AndClosesOnEsc) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  auto w = inventory::batches::DISPBHMARGINWINDOW::make({});
  for (int n = 1; n <= 7; ++n) {
    w->set_label(n, "Margin " + std::to_string(n));
    w->set_margin(n, 10.0 * n);
  }
  bool locked_before = false, open_after = false, focused = false, closed_by_esc = false;
  QTimer poll;
  when_shown("DISPBHMARGINWINDOW", *w, [&](QWidget* d) {
    auto* seventh = d->findChild<QLineEdit*>("MARGIN7");
    auto* ok = d->findChild<QAbstractButton*>("PBOK");
    if (!seventh || !ok) return;
    locked_before = !seventh->isEnabled();
    ok->setFocus();
    QTest::qWaitFor([ok] { return QApplication::focusWidget() == ok; }, 5000);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::qWaitFor([&] { return seventh->isEnabled() && QApplication::focusWidget() == seventh; }, 5000);
    open_after = seventh->isEnabled() && w->LEDIT;
    focused = QApplication::focusWidget() == seventh;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    closed_by_esc = QTest::qWaitFor([&] { return w->destroyed(); }, 5000);
  }, poll);
  w->SHOW();
  EXPECT_TRUE(locked_before);
  EXPECT_TRUE(open_after);
  EXPECT_TRUE(focused);
  EXPECT_TRUE(closed_by_esc);
}

TEST_F(BatchEntryQt, AutomaticBatchListShowsTheSelectedBatchesUntilOk) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  auto w = inventory::batches::AUTOBATCHSELECTIONWINDOW::make({});
  const rt::Array rows{Usual(rt::Array{Usual("A1"), Usual("B1"), Usual(10.0), Usual(0.0), Usual(6.0), Usual(0.0),
                                       Usual(0.0), Usual(1L), Usual(12.5), Usual(10L)}),
                       Usual(rt::Array{Usual("A1"), Usual("B2"), Usual(4.0), Usual(0.0), Usual(0.0), Usual(0.0),
                                       Usual(0.0), Usual(2L), Usual(12.0), Usual(10L)})};
  int shown_rows = -1;
  QString first_batch;
  bool closed_by_ok = false;
  QTimer poll;
  when_shown("AUTOBATCHSELECTIONWINDOW", *w, [&](QWidget* d) {
    auto* grid = dynamic_cast<qt::GridView*>(d->findChild<QWidget*>("AUTOBATCHSELECTIONBROWSER"));
    auto* ok = d->findChild<QAbstractButton*>("PBOK");
    if (!grid || !ok) return;
    grid->repaint();
    shown_rows = grid->painted_rows();
    w->rows()->GOTOP();
    first_batch = QString::fromStdString(util::trim(w->rows()->FIELDGET(Usual("BHNO")).str()));
    QTest::mouseClick(ok, Qt::LeftButton);
    closed_by_ok = QTest::qWaitFor([&] { return w->destroyed(); }, 5000);
  }, poll);
  w->SHOW(0, rows);
  EXPECT_EQ(shown_rows, 2);
  EXPECT_EQ(first_batch, "B1");
  EXPECT_TRUE(closed_by_ok);
}

}  // namespace
