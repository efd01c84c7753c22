// The sizing helpers on the framework's real windows: the owner chain, the
// window fitted to the screen with its controls following, the controls'
// fonts.
#include "ui/windows/sizing.h"

#include <gtest/gtest.h>

#include "platform/gui/host.h"
#include "ui/windows/datawindow.h"
#include "ui/windows/dialogwindow.h"

namespace {

using namespace quim;
using gui::Control;
using gui::Dimension;
using gui::Point;
using rt::make_ref;
using rt::Ref;

struct ScalingGuard {
  util::ScreenScaling old = util::screen_scaling();
  ~ScalingGuard() { util::screen_scaling() = old; }
};

class Sizing : public ::testing::Test {
 protected:
  void SetUp() override { ui::register_framework_classes(); }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  ScalingGuard scaling_;
};

TEST_F(Sizing, TheOwnerThatIsNoDataWindowIsFoundUpTheChain) {
  auto shell = make_ref<gui::Window>();
  shell->set_window_kind(gui::WindowKind::Shell);
  gui::Window::construct(*shell, nullptr);
  auto outer = make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*outer, shell);
  auto inner = make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*inner, outer);
  auto dialog = make_ref<ui::TBDIALOGWINDOW>();
  gui::Window::construct(*dialog, outer);
  EXPECT_EQ(ui::NONDATAWINDOWOWNER(inner.get()), shell.get());
  EXPECT_EQ(ui::NONDATAWINDOWOWNER(dialog.get()), dialog.get());  // not a data window itself
  auto orphan = make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*orphan, nullptr);
  EXPECT_EQ(ui::NONDATAWINDOWOWNER(orphan.get()), nullptr);
  EXPECT_EQ(ui::NONDATAWINDOWOWNER(nullptr), nullptr);
  for (auto* w : {static_cast<gui::Window*>(inner.get()), static_cast<gui::Window*>(dialog.get()),
                  static_cast<gui::Window*>(orphan.get()), static_cast<gui::Window*>(outer.get()), shell.get()})
    w->DESTROY();
}

// A data window of 400 x 300 with a field and its label on one row and a
// button below, laid out from the top-left.
struct Row {
  Ref<ui::TBDATAWINDOW> w = make_ref<ui::TBDATAWINDOW>();
  Control* label;
  Control* field;
  Control* button;
  Row() {
    gui::Window::construct(*w, nullptr);
    w->set_geometry({0, 0}, {400, 300});
    label = &w->add_control(make_ref<Control>(gui::ControlKind::FixedText, "LABEL", "Name"));
    field = &w->add_control(make_ref<Control>(gui::ControlKind::Edit, "NAME"));
    button = &w->add_control(make_ref<Control>(gui::ControlKind::PushButton, "OK", "OK"));
    label->set_geometry({10, 260}, {90, 20});
    field->set_geometry({100, 260}, {200, 20});  // touches the label
    button->set_geometry({150, 10}, {100, 25});
  }
  ~Row() { w->DESTROY(); }
};

TEST_F(Sizing, AWindowFittedToTheScreenGrowsWithItsMarkedControls) {
  struct Case {
    long sw, sh;
    Dimension window;
    Point field_at;
    Dimension field;
  } cases[] = {
      // 400 x 300 on 1024 x 768 gives 512 x 384; the field's edges 20 and 40
      // below the top become 26 and 51.
      {1024, 768, {512, 384}, {128, 333}, {256, 25}},
      {800, 600, {400, 300}, {100, 260}, {200, 20}},   // the design screen: nothing moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sw);
    util::screen_scaling() = {true, c.sw, c.sh};
    Row r;
    ui::SETCONTROLSIZE(r.w.get());
    ui::MYWINDOWSIZE(r.w.get());
    EXPECT_EQ(r.w->size(), c.window);
    EXPECT_EQ(r.field->origin(), c.field_at);
    EXPECT_EQ(r.field->size(), c.field);
    // Edges scale, so the label still ends where the field begins.
    EXPECT_EQ(r.label->origin().x + r.label->size().width, r.field->origin().x);
    // Every control, data and other, has the normal font.
    for (Control* x : {r.label, r.field, r.button})
      EXPECT_EQ(x->font(), (gui::Font{"Microsoft Sans Serif", 10})) << x->name().name();
  }
}

TEST_F(Sizing, ScalingOffOrAWindowPlacedByTheProgramLeavesTheControlsAlone) {
  util::screen_scaling() = {false, 1024, 768};
  Row off;
  ui::SETCONTROLSIZE(off.w.get(), false, true);
  ui::MYWINDOWSIZE(off.w.get());
  EXPECT_EQ(off.w->size(), (Dimension{400, 300}));
  EXPECT_FALSE(off.field->font());

  // Marked controls follow a resize only: the program laying a window out
  // at a new size keeps them where they are seen from the top.
  util::screen_scaling() = {true, 1024, 768};
  Row placed;
  ui::SETCONTROLSIZE(placed.w.get(), false, true);
  EXPECT_EQ(placed.field->font(), (gui::Font{"Microsoft Sans Serif", 8}));  // the screen's size at 1024
  placed.w->set_geometry({0, 0}, {500, 320});
  EXPECT_EQ(placed.field->size(), (Dimension{200, 20}));
  EXPECT_EQ(placed.field->origin(), (Point{100, 280}));
}

TEST_F(Sizing, AControlWithAFontOfItsOwnKeepsItsFaceAndStyle) {
  util::screen_scaling() = {true, 1280, 1024};
  Row r;
  r.label->set_font(gui::Font{"Courier New", 8, true});
  ui::SETCONTROLSIZE(r.w.get(), false, true);
  EXPECT_EQ(r.label->font(), (gui::Font{"Courier New", 11, true}));
  EXPECT_EQ(r.field->font(), (gui::Font{"Microsoft Sans Serif", 11}));
}

TEST_F(Sizing, ACaptionTheLargerFontWouldCutSetsTheLargestSizeThatShowsItWholeForTheWholeWindow) {
  // The scripted host measures 6 x 13 px a character at 8 points, 7 x 15 at
  // 9 and 8 x 16 at 10; a fixed text adds 2 px. "Distribution" needs 74,
  // 86 and 98 px across.
  struct Case {
    Dimension label;
    int size;
  } cases[] = {
      {{100, 20}, 10},  // room for the size asked
      {{90, 20}, 9},    // too narrow for 10
      {{100, 15}, 9},   // too low for 10
      {{100, 14}, 8},   // too low for 9
      {{60, 20}, 8},    // cut even at 8: never below the size it was laid out for
  };
  util::screen_scaling() = {true, 1024, 768};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Row r;
    r.label->set_caption("Distribution");
    r.label->set_geometry(r.label->origin(), c.label);
    ui::SETCONTROLSIZE(r.w.get());
    EXPECT_EQ(r.label->font(), (gui::Font{"Microsoft Sans Serif", c.size}));
    // The field shows no caption, yet takes the same size: no control of
    // the window stands out larger than its neighbours.
    EXPECT_EQ(r.field->font(), (gui::Font{"Microsoft Sans Serif", c.size}));
  }
}

}  // namespace
