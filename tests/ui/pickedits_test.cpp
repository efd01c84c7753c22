#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/controls/pickedits.h"

namespace {

using namespace quim::ui;
using quim::gui::Driver;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
using Args = std::span<const Usual>;
namespace vk = quim::gui::vk;

struct Rules {
  quim::gui::ControlRules* prev = quim::gui::control_rules();
  Rules() { install_control_rules(); }
  ~Rules() { quim::gui::set_control_rules(prev); }
};

// A window with the call-back of the field PATH and a selection method.
class Owner : public Window {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c =
        ClassInfo("PICKTESTOWNER", &Window::klass())
            .method("TBSLEVALID_PATH",
                    [](Object& o, Args a) {
                      auto& w = static_cast<Owner&>(o);
                      w.checked.push_back(a[0].is_string() ? a[0].str() : std::string());
                      return Usual(w.accept);
                    })
            .method("TBSELECTGROUPS", [](Object& o, Args) {
              ++static_cast<Owner&>(o).selections;
              return Usual();
            });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  std::vector<std::string> checked;
  bool accept = true;
  int selections = 0;
};

struct Form {
  ScriptedHost host;
  HostGuard guard{host};
  Rules rules;
  Ref<Owner> w = make_ref<Owner>();
  Form() { w->set_geometry({0, 0}, {400, 300}); }
  ~Form() { w->DESTROY(); }
  template <class C>
  C& add(const char* name) {
    auto c = make_ref<C>(name);
    c->set_geometry({10, 200}, {150, 20});
    w->add_control(c);
    return *c;
  }
  Driver drive() {
    w->SHOW();
    return Driver(*w);
  }
};

TEST(PickerEdits, DebitCreditAmountKeepsTheSignOnTheButton) {
  Form f;
  auto& amt = f.add<TBACAMOUNTSLE>("AMOUNT");
  EXPECT_EQ(amt.BUTTONTEXT().text, "Cr.");
  amt.VALUE(Usual(-150.25));
  EXPECT_EQ(amt.BUTTONTEXT().text, "Dr.");
  EXPECT_DOUBLE_EQ(amt.value().as_double(), 150.25);
  EXPECT_DOUBLE_EQ(amt.VALUE().as_double(), -150.25);
  Driver d = f.drive();
  d.focus("AMOUNT").key(vk::F4);
  EXPECT_EQ(amt.BUTTONTEXT().text, "Cr.");
  EXPECT_DOUBLE_EQ(amt.VALUE().as_double(), 150.25);
  for (const Usual& v : {Usual(), Usual(0L)}) {
    amt.VALUE(v);
    EXPECT_EQ(amt.BUTTONTEXT().text, "Cr.");
  }
  EXPECT_EQ(amt.BUTTONTEXT().at, (quim::gui::Point{10 + 150 - 16, 202}));
}

TEST(PickerEdits, F4OpensThePickerAndEnterOpensNothing) {
  Form f;
  auto& path = f.add<TBFOLDERDIALOGSLE>("PATH");
  f.add<TBSINGLELINEEDIT>("NEXT");
  Driver d = f.drive();
  f.host.answer_folder(std::string("/data/co1"));
  d.focus("PATH").key(vk::F4);
  ASSERT_EQ(f.host.dialogs().size(), 1u);
  EXPECT_EQ(f.host.dialogs()[0].title, "Select Folder");
  EXPECT_EQ(d.text("PATH"), "/data/co1");
  EXPECT_EQ(d.focus(), "PATH");      // the focus comes back
  EXPECT_TRUE(f.w->checked.empty());  // not checked while the picker was open
  d.key(vk::RETURN);
  EXPECT_EQ(f.host.dialogs().size(), 1u);
  EXPECT_EQ(d.focus(), "NEXT");
  // Leaving by Enter runs the check as leaving by Tab does.
  EXPECT_EQ(f.w->checked, (std::vector<std::string>{"/data/co1"}));
}

TEST(PickerEdits, CallBackRunsOncePerArmingAndNotAfterEsc) {
  Form f;
  f.add<TBFOLDERDIALOGSLE>("PATH");
  f.add<TBSINGLELINEEDIT>("NEXT");
  Driver d = f.drive();
  d.type("PATH", "c:\\x").key(vk::TAB);
  EXPECT_EQ(f.w->checked.size(), 1u);
  d.focus("PATH").key(vk::ESCAPE).focus("NEXT");
  EXPECT_EQ(f.w->checked.size(), 1u);
  d.focus("PATH").key(vk::DELETE_).focus("NEXT");
  EXPECT_EQ(f.w->checked.size(), 2u);
  // A refused value keeps the field.
  f.w->accept = false;
  d.focus("PATH").key(vk::TAB);
  EXPECT_EQ(f.w->checked.size(), 3u);
  EXPECT_FALSE(f.w->last_control_ok());
}

TEST(PickerEdits, FileFieldsOfferTheDefaultFiltersInOrder) {
  Form f;
  auto& file = f.add<TBFILESAVEDIALOGSLE>("PATH");
  Driver d = f.drive();
  f.host.answer_file_save(std::nullopt);  // cancelled: the text stays
  d.type("PATH", "REPORT.PRN").key(vk::F4);
  ASSERT_EQ(f.host.dialogs().size(), 1u);
  const auto& r = f.host.dialogs()[0].file;
  ASSERT_EQ(r.filters.size(), 3u);
  EXPECT_EQ(r.filters[0].name, "OutPut Files");
  EXPECT_EQ(r.filters[0].pattern, "*.PRN");
  EXPECT_EQ(r.filters[1].name, "Text Files");
  EXPECT_EQ(r.filters[2].pattern, "*.*");
  EXPECT_EQ(r.file_name, "REPORT.PRN");
  EXPECT_EQ(d.text("PATH"), "REPORT.PRN");
  file.DIALOGCAPTION = "Backup File Name";
  file.FILTER = {"*.ZIP", "*.*"};
  file.FILTERDESC = {"Backup Files", "All Files"};
  f.host.answer_file_save(std::string("/b/X.ZIP"));
  d.key(vk::F4);
  EXPECT_EQ(f.host.dialogs()[1].title, "Backup File Name");
  EXPECT_EQ(f.host.dialogs()[1].file.filters[0].name, "Backup Files");
  EXPECT_EQ(d.text("PATH"), "/b/X.ZIP");
}

TEST(PickerEdits, FontFieldShowsFaceAndSizeWithoutBlanks) {
  Form f;
  auto& font = f.add<TBFONTDIALOGSLE>("FONT");
  EXPECT_TRUE(font.READONLY());
  Driver d = f.drive();
  f.host.answer_font(quim::gui::FontChoice{"Arial", 10});
  d.focus("FONT").key(vk::F4);
  EXPECT_EQ(d.text("FONT"), "Arial,10");
  EXPECT_EQ(font.FONTFACE, "Arial");
  EXPECT_EQ(font.FONTSIZE, 10);
}

TEST(PickerEdits, CalendarOpensBelowOrAboveAndRightAligned) {
  Form f;
  auto& when = f.add<TBMONTHCALENDARSLE>("WHEN");
  EXPECT_EQ(when.SYMBUTTONSTYLE, Symbol("SCROLLDOWN"));
  const quim::gui::Dimension cal{180, 150};
  when.set_geometry({10, 200}, {100, 20});
  EXPECT_EQ(when.calendar_origin(cal), (quim::gui::Point{10, 50}));
  when.set_geometry({300, 40}, {90, 20});  // near the bottom and the right edge
  EXPECT_EQ(when.calendar_origin(cal), (quim::gui::Point{300 + 90 - 180, 60}));
}

TEST(PickerEdits, CallBackNameOnAParameterDataWindowAndSelection) {
  Form f;
  auto& groups = f.add<TBMULTISELECTIONSLE>("GROUPS");
  groups.HYPERLABEL(quim::data::make_label(Symbol("GROUPS"), "Groups"));
  EXPECT_EQ(groups.SYMVALIDMETHOD, Symbol("TbSLEValid_GROUPS"));
  EXPECT_FALSE(groups.LHASVALIDMETHOD);
  Driver d = f.drive();
  d.focus("GROUPS").key(vk::F4);
  EXPECT_EQ(f.w->selections, 1);
  EXPECT_TRUE(groups.get(Symbol("MODIFIED")).as_logic());  // always reported modified
  // A press on the button strip opens the picker; elsewhere it does not.
  f.w->mouse_down(&groups, 150 - 5, 10);
  EXPECT_EQ(f.w->selections, 2);
  f.w->mouse_down(&groups, 20, 10);
  EXPECT_EQ(f.w->selections, 2);
}

}  // namespace
