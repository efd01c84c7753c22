// Input boxes: widths from the caption and the field spec, the value typed
// or the empty value of the type, the combo box's default.
#include "ui/dialogs/inputbox.h"

#include <gtest/gtest.h>

#include "data/fieldspec.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/controls/edits.h"

namespace {

using namespace quim;
using gui::Driver;
using gui::HostGuard;
using gui::ScriptedHost;
using gui::Window;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

Ref<data::FIELDSPEC> spec(const char* type, long width, long dec = 0) {
  return make_ref<data::FIELDSPEC>(data::make_label(Symbol("VALUE"), "Value"), type, width, dec);
}

TEST(InputBox, WidthsFromCaptionAndFieldSpec) {
  struct Case {
    std::size_t caption;
    long length;
    double box, edit;
  };
  const Case cases[] = {
      {11, 5, 90, 80},          // 7 x 6.7 = 46.9 is below the minimum
      {5, 80, 549.4, 536},      // (80 + 2) x 6.7 and 80 x 6.7
      {40, 5, 320, 80},         // a long caption
  };
  for (const Case& c : cases) {
    const ui::InputBoxLayout l = ui::input_box_layout(c.caption, c.length, false, 39, 41);
    EXPECT_NEAR(l.box_width, c.box, 1e-9) << c.caption << "/" << c.length;
    EXPECT_NEAR(l.edit_width, c.edit, 1e-9) << c.caption << "/" << c.length;
  }
  // Without Exit the Ok button is the edit's width, centred under it.
  const ui::InputBoxLayout alone = ui::input_box_layout(5, 80, false, 39, 41);
  EXPECT_EQ(alone.ok_width, 536);
  EXPECT_EQ(alone.ok_x, alone.edit_x);
  const ui::InputBoxLayout both = ui::input_box_layout(5, 80, true, 39, 41);
  EXPECT_EQ(both.exit_x, 274 - 3);
  EXPECT_EQ(both.ok_x, both.exit_x - 39 - 1);
}

TEST(InputBox, ShownBoxMatchesTheLayout) {
  ScriptedHost host;
  HostGuard g{host};
  auto box = ui::INPUTBOX::make(nullptr);
  host.answer_modal([](Window& w) {
    Driver d(w);
    EXPECT_EQ(w.caption(), "Page No");  // 7 x 8 = 56: the minimum of 90 rules
    EXPECT_EQ(w.size().width, 90);
    EXPECT_EQ(d.size("CONTROL").width, 80);
    EXPECT_FALSE(d.visible("PBEXIT"));
    EXPECT_EQ(d.size("PBOK"), d.size("CONTROL"));
    EXPECT_EQ(d.origin("PBOK").x, d.origin("CONTROL").x);
    d.type("CONTROL", "12");
    d.click("PBOK");
    return Usual();
  });
  const Usual v = box->SHOWMODAL("Page No", spec("N", 5));
  ASSERT_TRUE(v.is_number());
  EXPECT_EQ(v.as_long(), 12);
}

TEST(InputBox, LeavingWithoutOkGivesTheEmptyValueOfTheType) {
  ScriptedHost host;
  HostGuard g{host};
  struct Case {
    const char* type;
    long width;
    Usual default_value;
    Usual expected;
  };
  const Case cases[] = {
      {"C", 8, Usual("V0001"), Usual("")},
      {"N", 5, Usual(3), Usual(0)},
      {"D", 8, Usual(rt::Date::from_ymd(2015, 2, 1)), Usual(rt::Date())},
      {"L", 1, Usual(true), Usual(false)},
  };
  for (const Case& c : cases) {
    auto box = ui::INPUTBOX::make(nullptr);
    host.answer_modal([](Window& w) {
      Driver(w).key(gui::vk::ESCAPE);
      return Usual();
    });
    const Usual v = box->SHOWMODAL("Enter Current Date", spec(c.type, c.width), c.default_value, true);
    EXPECT_EQ(rt::type_letter(v.type()), rt::type_letter(c.expected.type())) << c.type;
    if (c.expected.is_date()) {
      EXPECT_TRUE(v.as_date().empty());
    } else if (c.expected.is_string()) {
      EXPECT_EQ(v.str(), "");
    } else if (c.expected.is_number()) {
      EXPECT_EQ(v.as_long(), 0);
    } else {
      EXPECT_FALSE(v.as_logic());
    }
  }
  // Exit answers the same way; Ok answers the default that was left in place.
  auto exit = ui::INPUTBOX::make(nullptr);
  host.answer_modal([](Window& w) {
    Driver(w).click("PBEXIT");
    return Usual();
  });
  EXPECT_EQ(exit->SHOWMODAL("Enter Voucher No", spec("C", 8), Usual("V1"), true).str(), "");
  auto ok = ui::INPUTBOX::make(nullptr);
  host.answer_modal([](Window& w) {
    Driver(w).click("PBOK");
    return Usual();
  });
  const Usual date = ok->SHOWMODAL("Enter Current Date", spec("D", 8), Usual(rt::Date::from_ymd(2015, 2, 1)), true);
  EXPECT_EQ(date.as_date(), rt::Date::from_ymd(2015, 2, 1));
}

TEST(InputBox, TheEditIsTheProgramsFieldWithTheFieldSpec) {
  ScriptedHost host;
  HostGuard g{host};
  struct Case {
    const char* type;
    long width;
    int focus_select, scroll_mode;
  } cases[] = {{"D", 8, 2, 1}, {"C", 8, 1, 0}};
  for (const Case& c : cases) {
    auto box = ui::INPUTBOX::make(nullptr);
    auto s = spec(c.type, c.width);
    host.answer_modal([&](Window& w) {
      auto* edit = dynamic_cast<ui::TBSINGLELINEEDIT*>(&Driver(w).control("CONTROL"));
      EXPECT_TRUE(edit) << c.type;
      if (edit) {
        EXPECT_EQ(edit->FIELDSPEC().get(), s.get()) << c.type;
        EXPECT_EQ(edit->focus_select(), c.focus_select) << c.type;
        EXPECT_EQ(edit->scroll_mode(), c.scroll_mode) << c.type;
      }
      Driver(w).key(gui::vk::ESCAPE);
      return Usual();
    });
    box->SHOWMODAL("Enter Current Date", s, Usual(), true);
  }
}

TEST(InputBox, AnEntryTheFieldSpecRefusesKeepsTheBoxOpen) {
  ScriptedHost host;
  HostGuard g{host};
  auto s = spec("N", 3);
  auto box = ui::INPUTBOX::make(nullptr);
  host.answer_modal([](Window& w) {
    Driver d(w);
    d.type("CONTROL", "12345");
    d.click("PBOK");  // refused: the error box below is answered
    EXPECT_FALSE(w.destroyed());
    d.type("CONTROL", "123");
    d.click("PBOK");
    return Usual();
  });
  host.answer_modal([](Window& w) {
    EXPECT_EQ(w.caption(), "Error");
    Driver(w).click("PBYES");
    return Usual();
  });
  EXPECT_EQ(box->SHOWMODAL("Enter Page No", s).as_long(), 123);
}

TEST(InputBoxCombo, ChoiceOrDefault) {
  ScriptedHost host;
  HostGuard g{host};
  const rt::Array items{rt::Array{"INVOICE", "I"}, rt::Array{"VAT INVOICE", "V"}, rt::Array{"MRP INVOICE", "M"}};
  auto box = ui::INPUTBOXCOMBO::make(nullptr);
  host.answer_modal([](Window& w) {
    Driver d(w);
    EXPECT_EQ(d.control("CONTROL").selection(), 1);  // the default preselected
    EXPECT_EQ(d.caption("CTEXT"), "Invoice Type");
    EXPECT_EQ(d.origin("CONTROL").x, 5 + 80 + 5);
    EXPECT_EQ(w.size().width, 300);
    d.select("CONTROL", 2);
    d.click("PBOK");
    return Usual();
  });
  EXPECT_EQ(box->SHOWMODAL("Invoice Format", nullptr, Usual("V"), items, true, {200, 22}, "Invoice Type", {80, 18})
                .str(),
            "M");
  // The close box: the default comes back unchanged.
  auto closed = ui::INPUTBOXCOMBO::make(nullptr);
  host.answer_modal([](Window& w) {
    Driver(w).select("CONTROL", 0);
    w.CLOSE();
    return Usual();
  });
  EXPECT_EQ(closed->SHOWMODAL("Invoice Format", nullptr, Usual("V"), items, true).str(), "V");
}

}  // namespace
