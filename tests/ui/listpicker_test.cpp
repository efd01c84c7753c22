// The list field and its drop-down list window.
#include "ui/controls/listpicker.h"

#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/windows/navigation.h"

namespace {

using namespace quim;
using gui::Driver;
using gui::HostGuard;
using gui::ScriptedHost;
using gui::Window;
using rt::make_ref;
using rt::Ref;
using rt::Usual;
using ui::TBLISTSLE;
namespace vk = gui::vk;

rt::Array five() { return rt::Array{"INVOICE", "VAT INVOICE", rt::Array{"MRP INVOICE", 3}, "CHALLAN", "NOTE"}; }

// The program's control rules, which route keys to the fields.
struct Rules {
  gui::ControlRules* prev = gui::control_rules();
  Rules() { ui::install_control_rules(); }
  ~Rules() { gui::set_control_rules(prev); }
};

struct Form {
  Rules rules;
  Ref<Window> w = make_ref<Window>();
  TBLISTSLE* field = nullptr;
  Form() {
    Window::construct(*w, nullptr);
    w->set_geometry({0, 0}, {600, 400});
    field = static_cast<TBLISTSLE*>(&w->add_control(make_ref<TBLISTSLE>("MTYPE")));
    field->set_geometry({100, 200}, {120, 21});
    field->FILLUSING(five());
    w->add_control(make_ref<gui::Control>(gui::ControlKind::Edit, "NEXT"));
    w->set_focus(field);
  }
  ~Form() { w->DESTROY(); }
};

TEST(ListPicker, PlacementUnderTheField) {
  const rt::Array c = five();
  const ui::ListWindowPlacement p = ui::list_window_placement(c, std::nullopt, {100, 200}, {120, 21}, 800);
  EXPECT_DOUBLE_EQ(p.height, 76.5);  // 5 x 14.5 + 4
  EXPECT_DOUBLE_EQ(p.width, 120);    // "INVOICE" x 8 = 56 is narrower than the field
  EXPECT_EQ(p.x, 97);
  EXPECT_EQ(p.y, 200 - 77);
  const ui::ListWindowPlacement right = ui::list_window_placement(c, gui::Dimension{200, 90}, {700, 200}, {90, 21}, 800);
  EXPECT_EQ(right.x, 700 + 90 - 200);  // right-aligned with the field
  const ui::ListWindowPlacement none = ui::list_window_placement(rt::Array(), std::nullopt, {10, 50}, {90, 21}, 800);
  EXPECT_DOUBLE_EQ(none.width, 90);
  EXPECT_DOUBLE_EQ(none.height, 21);
}

TEST(ListPicker, TheListIsItsOwnClassWithoutTheFocusColour) {
  ui::register_list_picker_classes();
  Ref<rt::Object> made = rt::create_object(rt::Symbol("TBLISTLISTBOX"));
  auto* list = dynamic_cast<gui::Control*>(made.get());
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->kind(), gui::ControlKind::ListBox);
  // Not one of the program's text controls, which take the focus colour.
  EXPECT_EQ(dynamic_cast<ui::TEXTCONTROL*>(list), nullptr);
  ScriptedHost host;
  HostGuard g{host};
  Form f;
  host.answer_modal([](Window& w) {
    EXPECT_TRUE(Driver(w).control("CHOICELIST").is_instance_of(rt::Symbol("TBLISTLISTBOX")));
    return Usual();
  });
  Driver(*f.w).key(vk::F4);
}

TEST(ListPicker, EnterPicksAndTheFocusMovesOn) {
  ScriptedHost host;
  HostGuard g{host};
  Form f;
  f.field->set_value(Usual("CHALLAN"));
  host.answer_modal([](Window& w) {
    Driver d(w);
    EXPECT_EQ(w.caption(), "List");
    EXPECT_EQ(d.control("CHOICELIST").selection(), 3);  // the field's value
    EXPECT_EQ(d.control("CHOICELIST").items()[2].text, "MRP INVOICE");
    d.select("CHOICELIST", 1);
    d.key(vk::RETURN);
    return Usual();
  });
  Driver(*f.w).key(vk::F4);
  EXPECT_EQ(f.field->value().str(), "VAT INVOICE");
  EXPECT_TRUE(f.field->LVALIDATEPENDING);
  EXPECT_EQ(Driver(*f.w).focus(), "NEXT");
}

TEST(ListPicker, EscapeKeepsTheValueButANonMatchTakesTheFirstLine) {
  ScriptedHost host;
  HostGuard g{host};
  Form f;
  f.field->set_value(Usual("SOMETHING"));
  host.answer_modal([](Window& w) {
    Driver(w).key(vk::ESCAPE);
    return Usual();
  });
  f.field->OPENWINDOW();
  EXPECT_EQ(f.field->value().str(), "INVOICE");
  EXPECT_EQ(Driver(*f.w).focus(), "MTYPE");
}

TEST(ListPicker, TypingOpensTheListFunctionKeysDoNot) {
  ScriptedHost host;
  HostGuard g{host};
  Form f;
  f.field->set_value(Usual("NOTE"));
  Driver d(*f.w);
  d.key(vk::F5);  // no modal scripted: opening would fail the test
  d.key(vk::LEFT);
  int opened = 0;
  host.answer_modal([&](Window& w) {
    ++opened;
    Driver(w).click("CHOICELIST");
    return Usual();
  });
  d.key(vk::of_char('n'));
  EXPECT_EQ(opened, 1);
  host.answer_modal([&](Window& w) {
    ++opened;
    Driver(w).key(vk::ESCAPE);
    return Usual();
  });
  d.focus("MTYPE").key(vk::BACK);
  EXPECT_EQ(opened, 2);
}

TEST(ListPicker, TooltipShowsAtMostTheBatchNumberWidthOfChoices) {
  Form f;
  EXPECT_EQ(f.field->tooltip(), "INVOICE\r\nVAT INVOICE\r\nMRP INVOICE\r\nCHALLAN\r\nNOTE");
  EXPECT_EQ(f.field->SYMBUTTONSTYLE, rt::Symbol("SCROLLDOWN"));
  rt::Array thirty;
  for (int i = 1; i <= 30; ++i) thirty.add(Usual("C" + std::to_string(i)));
  f.field->FILLUSING(thirty);
  const std::string& tip = f.field->tooltip();
  EXPECT_EQ(std::count(tip.begin(), tip.end(), '\n'), ui::tooltip_lines_limit() - 1);
  EXPECT_EQ(tip.substr(tip.rfind('\n') + 1), "C10");
}

}  // namespace
