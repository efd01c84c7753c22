// A customer code field on screen, typed into through the real Qt line
// edit: a customer of the current principal is taken and its name read
// from the field; one of another principal is refused as the field is left
// and the list opens to pick from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "data/dbfcreate.h"
#include "data/inventory/parties/customer.h"
#include "data/nodetable.h"
#include "inventory/lookupfields.h"
#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/browse/table.h"
#include "ui/controls/edits.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/strings.h"

#include "support/global_standin.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

// A modeless entry of a customer code and a remark.
class CustomerEntry : public ui::TBDATAWINDOW {
 public:
  void INIT() override {
    set_geometry({100, 100}, {360, 160});
    code = make_ref<inventory::ECUSTOMERCODESLE>("MCUCODE");
    ui::TBTABLESLE::construct(*code, *this, {80, 110}, {120, 20});
    code->ALLOWBLANK = false;
    auto remark = make_ref<ui::TBSINGLELINEEDIT>("MREMARK");
    remark->set_geometry({80, 70}, {200, 20});
    add_control(remark);
  }
  Ref<inventory::ECUSTOMERCODESLE> code;
};

class LookupFieldQt : public test::QtAppTest<> {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  void SetUp() override {
    QtAppTest::SetUp();
    rules_before_ = gui::control_rules();
    ui::install_control_rules();
    inventory::register_lookup_field_classes();
    settings::set_globalconst(make_ref<test::StandInGlobals>());
    auto vx = make_ref<settings::VXCONSTCLASS>();
    vx->PCOMP = "A";
    settings::set_vxconst(vx);
    settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    {
      auto t = data::open_table<data::inventory::CUSTOMER>(closed);
      ASSERT_TRUE(data::DBFCREATE(*t));
      ASSERT_TRUE(data::CREATEALLINDEX(*t));
    }
    auto t = data::open_table<data::inventory::CUSTOMER>();
    const std::tuple<const char*, const char*, const char*> rows[] = {{"C001", "Apex Chemists", "A"},
                                                                     {"C002", "Bharat Medicals", "B"}};
    for (const auto& [code, name, principal] : rows) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("CUCODE"), Usual(code));
      t->FIELDPUT(Usual("CUNAME"), Usual(name));
      t->FIELDPUT(Usual("CUPCODE"), Usual(principal));
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
    t->CLOSE();
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    settings::set_sysconst({});
    settings::set_vxconst({});
    settings::set_globalconst({});
    gui::set_control_rules(rules_before_);
    QtAppTest::TearDown();
  }
  gui::ControlRules* rules_before_ = nullptr;
  test::TempDir dir_{"lookupqt"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
};

TEST_F(LookupFieldQt, ACodeOfAnotherPrincipalIsRefusedAndOneOfThisPrincipalTaken) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  util::BoxRecorder boxes;
  auto d = make_ref<CustomerEntry>();
  gui::Window::construct(*d, nullptr);
  d->code->CREATETABLE();
  d->SHOW();
  qt::WindowView* view = host.window_view(*d);
  ASSERT_NE(view, nullptr);
  auto* code = qobject_cast<QLineEdit*>(view->widget_for(*d->code));
  ASSERT_NE(code, nullptr);
  code->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([code] { return QApplication::focusWidget() == code; }, 2000));

  // A customer of principal A is taken; the field reads its row.
  code->selectAll();
  QTest::keyClicks(code, "C001");
  QTest::keyClick(code, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->focused() == d->control(Symbol("MREMARK")); }, 2000));
  EXPECT_EQ(util::trim(d->code->CUNAME()), "Apex Chemists");
  EXPECT_EQ(d->code->list_opens(), 0);

  // Bharat Medicals deals with principal B only: refused as the field is
  // left, and the list opens to pick from what this principal may use.
  d->set_focus(d->code.get());
  ASSERT_TRUE(QTest::qWaitFor([code] { return QApplication::focusWidget() == code; }, 2000));
  code->selectAll();
  QTest::keyClicks(code, "C002");
  QTest::keyClick(code, Qt::Key_Tab);
  ASSERT_TRUE(QTest::qWaitFor([&] { return d->code->list_opens() == 1; }, 2000));
  EXPECT_FALSE(d->LASTCONTROLOK());
  ASSERT_TRUE(d->code->TBTABLE);
  EXPECT_TRUE(d->code->TBTABLE->visible());
  if (!d->code->TBTABLE->destroyed()) d->code->TBTABLE->DESTROY();
  d->DESTROY();
}

}  // namespace
