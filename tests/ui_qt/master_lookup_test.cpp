// A region field of a report's parameters on screen, worked through the
// real Qt widgets: typing opens the list of the regions and divisions named
// in the DM master, the keys that follow move in it, and the pick comes back
// into the field with the list standing on the manager's row.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "data/dbfcreate.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/nodetable.h"
#include "inventory/lookupfields.h"
#include "platform/gui/host.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/controls/edits.h"
#include "ui/windows/navigation.h"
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

class MasterLookupQt : public test::QtAppTest<> {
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
      auto t = data::open_table<data::inventory::DM>(closed);
      ASSERT_TRUE(data::DBFCREATE(*t));
      ASSERT_TRUE(data::CREATEALLINDEX(*t));
    }
    auto t = data::open_table<data::inventory::DM>();
    const std::tuple<const char*, const char*, const char*> rows[] = {
        {"D01", "West", "Cardiac"}, {"D02", "South", "Cardiac"}, {"D03", "North", "Ortho"}};
    for (const auto& [code, region, division] : rows) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("DMCODE"), Usual(code));
      t->FIELDPUT(Usual("DMREGION"), Usual(region));
      t->FIELDPUT(Usual("DMDIVISION"), Usual(division));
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
  // Types one key into whatever widget has the keyboard.
  static void key(int qt_key, char text = 0, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    if (text)
      QTest::keyClick(to, text, mods);
    else
      QTest::keyClick(to, static_cast<Qt::Key>(qt_key), mods);
    QTest::qWait(20);
  }

  gui::ControlRules* rules_before_ = nullptr;
  test::TempDir dir_{"masterlookupqt"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
};

TEST_F(MasterLookupQt, ARegionIsPickedFromTheListOfRegionsAndDivisions) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  auto owner = make_ref<gui::Window>();
  gui::Window::construct(*owner, nullptr);
  owner->set_geometry({100, 100}, {400, 300});
  auto region = make_ref<inventory::EDMREGDIVSLE>("MREGION");
  ui::TBTABLESLE::construct(*region, *owner, {20, 240}, {160, 21});
  owner->add_control(make_ref<ui::TBSINGLELINEEDIT>("MDIVISION")).set_geometry({20, 200}, {160, 21});
  region->CREATETABLE();
  owner->SHOW();
  qt::WindowView* view = host.window_view(*owner);
  ASSERT_NE(view, nullptr);
  auto* edit = qobject_cast<QLineEdit*>(view->widget_for(*region));
  ASSERT_NE(edit, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([edit] { return QApplication::focusWidget() == edit; }, 2000));
  ASSERT_TRUE(region->TBTABLE);
  gui::Window& list = *region->TBTABLE;

  // Typing opens the list at the nearest entry; the keys then move in it.
  key(0, 'n');
  ASSERT_TRUE(QTest::qWaitFor([&] { return list.visible(); }, 2000));
  auto at = [&] { return util::trim(region->TBSERVER->send(Symbol("FIELDGET"), {Usual("DMFIELD")}).str()); };
  EXPECT_EQ(at(), "North");
  key(Qt::Key_Down);
  EXPECT_EQ(at(), "Ortho");
  key(Qt::Key_Down);
  EXPECT_EQ(at(), "South");

  // The pick writes the entry into the field; the list's row names the
  // manager whose region it is.
  key(Qt::Key_S, 0, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !list.visible(); }, 2000));
  EXPECT_EQ(edit->text().trimmed().toStdString(), "South");
  EXPECT_EQ(util::trim(region->VALUE().str()), "South");
  EXPECT_EQ(util::trim(region->TBSERVER->send(Symbol("FIELDGET"), {Usual("DMCODE")}).str()), "D02");
  EXPECT_EQ(region->SETORDER(Usual("DM_NM")), 1);
  region->DESTROY();
  owner->DESTROY();
}

// The remark field draws its list button only while the settings switch the
// remark list on.
TEST_F(MasterLookupQt, TheRemarkFieldShowsItsButtonOnlyWithTheRemarkList) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "with the list" : "without the list");
    settings::sysconst().INVREMWIDTH = 20;
    settings::sysconst().INVREMSELECT = on;
    auto owner = make_ref<gui::Window>();
    gui::Window::construct(*owner, nullptr);
    owner->set_geometry({100, 100}, {400, 200});
    auto remark = make_ref<inventory::ESTPARTSLE>("MREMARK");
    ui::TBTABLESLE::construct(*remark, *owner, {20, 140}, {200, 21});
    owner->SHOW();
    qt::WindowView* view = host.window_view(*owner);
    ASSERT_NE(view, nullptr);
    auto* edit = qobject_cast<QLineEdit*>(view->widget_for(*remark));
    ASSERT_NE(edit, nullptr);
    bool button = false;
    for (QAction* a : edit->actions()) button = button || a->objectName() == "picker";
    EXPECT_EQ(button, on);
    remark->DESTROY();
    owner->DESTROY();
  }
}

}  // namespace
