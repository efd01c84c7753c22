// The line-entry dialogs worked through the real widgets under Qt's
// offscreen platform, as a user does: the stock transfer the stock check
// offers, the scheme split and the lot rate, each opened by a stand-in for
// the entry forms that open them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include "data/inventory/masters/location.h"
#include "data/inventory/stock/stkloc.h"
#include "data/opened_table.h"
#include "inventory/batches/freescheme.h"
#include "inventory/batches/lotrate.h"
#include "inventory/batches/registration.h"
#include "inventory/batches/stocktransfer.h"
#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "ui/controls/edits.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

#include "inventory/stock_company.h"
#include "support/qt_app.h"

namespace {

using namespace quim;
using namespace quim::inventory::batches;
using rt::Symbol;
using rt::Usual;

QWidget* part(QWidget* w, const char* name) { return w ? w->findChild<QWidget*>(name) : nullptr; }

void click(QWidget* w) {
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w, Qt::LeftButton);
}

// Retypes a field as a user does: all of it selected, the new text typed,
// then Tab.
void retype(QWidget* dialog, const char* name, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(dialog, name));
  ASSERT_NE(e, nullptr) << name;
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

QString text_of(QWidget* dialog, const char* name) {
  auto* e = qobject_cast<QLineEdit*>(part(dialog, name));
  return e ? e->text().trimmed() : QString("<none>");
}

class LineDialogsQt : public test::QtAppTest<> {
 protected:
  void SetUp() override {
    test::QtAppTest<>::SetUp();
    ui::register_framework_classes();
    register_batch_handling();
  }
  // Runs `open` while `act` works the modal window once it is up.
  void run(const std::function<void()>& open, const std::function<void(QWidget&)>& act) {
    bool acted = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      QWidget* m = QApplication::activeModalWidget();
      if (acted || !m || !m->isVisible()) return;
      acted = true;
      act(*m);
    });
    watch.start(20);
    open();
    watch.stop();
    EXPECT_TRUE(acted);
  }

  qt::QtHost host_;
  gui::HostGuard guard_{host_};
};

// A stand-in entry form: the six quantity and scheme fields of a line.
class TestLineForm final : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c("TESTLINEFORM", &gui::Window::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    for (const char* n : {"BCQTY", "LCQTY", "BFQTY", "LFQTY", "SCHBASE", "SCHFREE"})
      add_control(rt::make_ref<ui::TBSINGLELINEEDIT>(n));
  }
  ui::TBSINGLELINEEDIT* field(const char* n) { return dynamic_cast<ui::TBSINGLELINEEDIT*>(control(Symbol(n))); }
  double value(const char* n) { return rt::number_or_zero(field(n)->VALUE()); }
};

TEST_F(LineDialogsQt, TheStockCheckMovesStockFromAnotherLocation) {
  test::StockCompany co{{"PRODUCT", "BATCH", "STKLOC", "STTFHDR", "STTFDTL", "LOCATION"}};
  co.folder.sys().MULTIGODOWN = true;
  co.product("A1", "ALPHA", {{"PDBOXSIZE", Usual(10)}});
  co.rows<data::inventory::LOCATION>({{{"LOCCODE", Usual("01")}, {"LOCNAME", Usual("Shop")}},
                                      {{"LOCCODE", Usual("02")}, {"LOCNAME", Usual("Godown")}}});
  co.rows<data::inventory::STKLOC>({{{"LCPDCODE", Usual("A1")}, {"LCBHNO", Usual("B1")}, {"LCLOCCODE", Usual("01")},
                                     {"CURQTY", Usual(2)}},
                                    {{"LCPDCODE", Usual("A1")}, {"LCBHNO", Usual("B1")}, {"LCLOCCODE", Usual("02")},
                                     {"CURQTY", Usual(20)}}});
  inventory::TransferOffer offer;
  QString caption;
  run([&] { offer = offer_stock_transfer("A1", "B1", "01", 9, nullptr); },
      [&](QWidget& d) {
        caption = d.windowTitle();
        click(part(&d, "PBCHANGEONE"));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : part(&d, "STOCKTRANSFERBROWSER")->findChildren<QLineEdit*>())
          if (e->isVisible()) editor = e;
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, "25");  // more than Godown holds: dropped, the cell keeps 0
        QTest::keyClick(editor, Qt::Key_Return);
        for (int i = 0; i < 20 && editor->isVisible(); ++i) QTest::qWait(10);
        EXPECT_FALSE(editor->isVisible());
        click(part(&d, "PBCHANGEONE"));
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text().trimmed().toDouble(), 0);
        editor->selectAll();
        QTest::keyClicks(editor, "7");
        QTest::keyClick(editor, Qt::Key_Return);
        for (int i = 0; i < 20 && editor->isVisible(); ++i) QTest::qWait(10);
        EXPECT_FALSE(editor->isVisible());
        click(part(&d, "PBOK"));
      });
  EXPECT_EQ(caption, "Stock Location Transfer Detail of Product A1-ALPHA");
  EXPECT_TRUE(offer.shown);
  EXPECT_FALSE(offer.cancelled);
  EXPECT_EQ(offer.quantity_now, 9);
  std::map<std::string, double> held;
  data::OpenedTable<data::inventory::STKLOC> t;
  for (t->GOTOP(); !t->EOF_(); t->SKIP())
    held[util::trim(t->FIELDGET(Usual("LCLOCCODE")).str())] = t->FIELDGET(Usual("CURQTY")).as_double();
  EXPECT_EQ(held, (std::map<std::string, double>{{"01", 9}, {"02", 13}}));
  EXPECT_EQ(data::OpenedTable<data::inventory::STTFDTL>()->LASTREC(), 1);
}

TEST_F(LineDialogsQt, TheSchemeIsTypedAndTheLineSplitOnOk) {
  test::StockCompany co{{"PRODUCT"}};
  co.folder.sys().SALESINBOX = true;
  auto form = rt::make_ref<TestLineForm>();
  gui::Window::construct(*form, {});
  form->field("BCQTY")->VALUE(Usual(std::int64_t{3}));
  form->field("LCQTY")->VALUE(Usual(std::int64_t{5}));
  auto w = rt::make_ref<FREESCHEMEWINDOW>();
  gui::Window::construct(*w, form);
  w->ASSIGNCONTROL(10, form->field("BCQTY"), form->field("LCQTY"), form->field("BFQTY"), form->field("LFQTY"),
                   form->field("SCHBASE"), form->field("SCHFREE"));
  QString boxes, loose;
  run([&] { w->SHOW(); },
      [&](QWidget& d) {
        boxes = text_of(&d, "MBOXQTY");
        loose = text_of(&d, "MLOOSEQTY");
        retype(&d, "MSCHBASEQTY", "10");
        retype(&d, "MSCHFREEQTY", "1");
        click(part(&d, "PBOK"));
      });
  EXPECT_EQ(boxes, "3");
  EXPECT_EQ(loose, "5");
  EXPECT_TRUE(w->RTNVAL);
  // 35 units on 10 + 1: 3.18 free, 32 charged.
  EXPECT_EQ(form->value("BCQTY"), 3);
  EXPECT_EQ(form->value("LCQTY"), 2);
  EXPECT_EQ(form->value("BFQTY"), 0);
  EXPECT_DOUBLE_EQ(form->value("LFQTY"), 3.18);
  EXPECT_EQ(form->value("SCHBASE"), 10);
  EXPECT_EQ(form->value("SCHFREE"), 1);
  form->DESTROY();
}

TEST_F(LineDialogsQt, TheLotRateChangesAsTheSchemeIsTyped) {
  test::StockCompany co{{"PRODUCT"}};
  auto w = rt::make_ref<LOTRATEWINDOW>();
  gui::Window::construct(*w, {});
  static_cast<ui::TEXTCONTROL*>(w->ODCMRATE)->VALUE(Usual(10.0));
  QString first, after;
  run([&] { w->SHOW(); },
      [&](QWidget& d) {
        first = text_of(&d, "MLOTRATE");
        retype(&d, "MLOTQTY", "1");
        retype(&d, "MLOTFRQTY", "1");
        after = text_of(&d, "MLOTRATE");
        click(part(&d, "PBOK"));
      });
  EXPECT_EQ(first, "10.00");
  EXPECT_EQ(after, "5.00");
  EXPECT_TRUE(w->RTNVAL);
  EXPECT_DOUBLE_EQ(rt::number_or_zero(static_cast<ui::TEXTCONTROL*>(w->ODCMLOTRATE)->VALUE()), 5);
}

}  // namespace
