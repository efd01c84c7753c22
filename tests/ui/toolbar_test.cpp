#include <gtest/gtest.h>

#include "platform/gui/host.h"
#include "ui/windows/bitmaps.h"
#include "ui/windows/datawindow.h"

namespace {

using namespace quim::ui;
using quim::gui::ControlKind;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
using Args = std::span<const Usual>;

// A form-like window: a code that refuses "XX", and commands that count.
class RowWindow : public TBDATAWINDOW {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("ROWWINDOW", &TBDATAWINDOW::klass())
                                   .method("TBVALID_CODE",
                                           [](Object& o, Args a) {
                                             ++static_cast<RowWindow&>(o).code_checks;
                                             return Usual(a[0].as_string() != "XX");
                                           })
                                   .method("TBCANCEL", [](Object& o, Args) {
                                     auto& w = static_cast<RowWindow&>(o);
                                     ++w.cancels;
                                     w.checks_at_cancel = w.code_checks;
                                     return Usual();
                                   })
                                   .method("TBOK", [](Object& o, Args) {
                                     ++static_cast<RowWindow&>(o).oks;
                                     return Usual();
                                   });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  void INIT() override { add_control(make_ref<Control>(ControlKind::Edit, "CODE")); }
  int code_checks = 0, cancels = 0, oks = 0, checks_at_cancel = -1;
};

struct ToolbarTest : ::testing::Test {
  ScriptedHost host;
  HostGuard guard{host};
  Ref<RowWindow> w = make_ref<RowWindow>();
  void SetUp() override {
    Window::construct(*w, make_ref<Window>());
    w->set_geometry({0, 0}, {401, 300});
  }
  void TearDown() override {
    if (!w->destroyed()) w->DESTROY();
  }
  ToolbarButton& button(const char* n) { return *w->TBTOOLBARCONTROL(Symbol(n)); }
};

TEST_F(ToolbarTest, RowIsCentredAlongTheBottomWithTheSeparatorAbove) {
  w->TBTOOLBARADD("&Ok", Symbol("TBOK"));
  w->TBTOOLBARADD("&Cancel", Symbol("TBCANCEL"), Usual(), Usual(), Usual(), Usual(true));
  w->TBTOOLBARADDGAP();
  w->TBTOOLBARADD("&Find", Symbol("TBSEARCH"));
  EXPECT_EQ(w->NTBBUTTONS, 3u);
  EXPECT_EQ(w->NTBGAPS, 1u);
  EXPECT_EQ(w->ATBACTIVE, (std::vector<bool>{true, true, false, true}));
  // Before the layout: side by side from x = 1, hidden.
  EXPECT_EQ(button("TBSEARCH").origin(), (Point{3 * 45 + 1, 0}));
  EXPECT_FALSE(button("TBOK").visible());

  EXPECT_TRUE(w->TBTOOLBARSHOW());
  const int xs[] = {119, 165, 219};
  const char* names[] = {"TBOK", "TBCANCEL", "TBSEARCH"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(button(names[i]).origin(), (Point{xs[i], 2})) << names[i];
    EXPECT_EQ(button(names[i]).size(), (Dimension{45, 20}));
    EXPECT_TRUE(button(names[i]).visible());
    EXPECT_EQ(button(names[i]).control_id(), 6000);
  }
  EXPECT_EQ(w->size().width, 401);
  w->EXPOSE();
  ASSERT_EQ(w->drawn_separators().size(), 1u);
  EXPECT_EQ(w->drawn_separators()[0].y, 24);
  EXPECT_EQ(w->drawn_separators()[0].width, 401);
}

TEST_F(ToolbarTest, NarrowWindowIsWidenedAndARowOfGapsIsNotLaidOut) {
  w->set_geometry({0, 0}, {100, 300});
  w->TBTOOLBARADDGAP();
  w->TBTOOLBARSHOW();
  EXPECT_EQ(w->size().width, 100);  // gaps alone: nothing happens

  for (const char* n : {"A", "B", "C"}) w->TBTOOLBARADD(n, Symbol(n));
  w->TBTOOLBARSHOW();
  EXPECT_EQ(w->size().width, 3 * 45 + 60 + 8);
  // (203 - 8 - 135) / 2 - 10 = 20; the gap comes first.
  EXPECT_EQ(button("A").origin().x, 28);
}

// A caption longer than the row's width (6 pixels a character and the
// button's margin of 8 here) widens its own button; the others keep the
// row's width, the row stays centred and the window grows to hold it.
TEST_F(ToolbarTest, ALongCaptionWidensItsOwnButtonAndTheWindowHoldsTheRow) {
  w->TBTOOLBARADD("&Ok", Symbol("TBOK"));
  w->TBTOOLBARADD("Mark &Cancel", Symbol("TBCANCEL"));
  w->TBTOOLBARADDGAP();
  w->TBTOOLBARADD("&Find", Symbol("TBSEARCH"));
  EXPECT_EQ(w->toolbar_row_width(), 45 + 74 + 45 + 60 + 8);
  w->TBTOOLBARSHOW();
  // (401 - 8 - 164) / 2 - 10 = 104.
  EXPECT_EQ(button("TBOK").origin(), (Point{104, 2}));
  EXPECT_EQ(button("TBOK").size(), (Dimension{45, 20}));
  EXPECT_EQ(button("TBCANCEL").origin(), (Point{150, 2}));
  EXPECT_EQ(button("TBCANCEL").size(), (Dimension{74, 20}));
  EXPECT_EQ(button("TBSEARCH").origin(), (Point{150 + 75 + 8, 2}));
  EXPECT_EQ(button("TBSEARCH").size(), (Dimension{45, 20}));
  EXPECT_EQ(w->size().width, 401);

  w->set_geometry({0, 0}, {100, 300});
  w->TBTOOLBARSHOW();
  EXPECT_EQ(w->size().width, 232);
  EXPECT_EQ(button("TBOK").origin().x, (232 - 8 - 164) / 2 - 10);
}

TEST_F(ToolbarTest, WithoutARowOnlyCancelShowsAsACloseMarkInTheCorner) {
  w->TBTBHEIGHT = 0;
  w->TBTOOLBARADD("&Ok", Symbol("TBOK"));
  w->TBTOOLBARADD("&Cancel", Symbol("TBCANCEL"));
  w->TBTOOLBARSHOW();
  ToolbarButton& cancel = button("TBCANCEL");
  EXPECT_EQ(cancel.caption(), "");
  ASSERT_TRUE(cancel.image().is_object());
  EXPECT_EQ(cancel.image().as_object()->class_name(), Symbol("BMPTBZORIN"));
  EXPECT_EQ(cancel.origin(), (Point{381, 280}));
  EXPECT_EQ(cancel.size(), (Dimension{14, 14}));
  EXPECT_TRUE(cancel.visible());
  EXPECT_FALSE(button("TBOK").visible());
  EXPECT_EQ(button("TBOK").size(), (Dimension{0, 0}));
  w->EXPOSE();
  EXPECT_TRUE(w->drawn_separators().empty());
}

TEST_F(ToolbarTest, LookupsByNameFindTheFirstButtonAndAnswerQuietlyForUnknownNames) {
  w->TBTOOLBARADD("&Ok", Symbol("TBOK"));
  w->TBTOOLBARADD("Second", Symbol("TBOK"));
  w->TBTOOLBARADD("&Cancel", Symbol("TBCANCEL"));
  w->TBTOOLBARSHOW();
  w->SHOW();
  EXPECT_EQ(w->TBTOOLBARCAPTION(Symbol("TBOK")), "&Ok");

  EXPECT_TRUE(w->TBTOOLBARDISABLE(Symbol("TBOK")));
  EXPECT_FALSE(w->TBTOOLBARISACTIVE(Symbol("TBOK")));
  EXPECT_FALSE(button("TBOK").enabled());
  EXPECT_TRUE(w->ATBBUTTONS[1]->enabled());  // the second of the name is left alone
  EXPECT_TRUE(w->TBTOOLBARSETFOCUS(Symbol("TBOK")));
  EXPECT_EQ(w->focused(), &w->control_or_throw(Symbol("CODE")));
  EXPECT_TRUE(w->TBTOOLBARSETFOCUS(Symbol("TBCANCEL")));
  EXPECT_EQ(w->focused(), &button("TBCANCEL"));
  EXPECT_TRUE(w->TBTOOLBARENABLE(Symbol("TBOK")));
  EXPECT_TRUE(w->TBTOOLBARISACTIVE(Symbol("TBOK")));

  const Symbol none("TBNONE");
  EXPECT_FALSE(w->TBTOOLBARENABLE(none));
  EXPECT_FALSE(w->TBTOOLBARDISABLE(none));
  EXPECT_FALSE(w->TBTOOLBARISACTIVE(none));
  EXPECT_FALSE(w->TBTOOLBARSETFOCUS(none));
  EXPECT_EQ(w->TBTOOLBARCAPTION(none), "");
  EXPECT_EQ(w->TBTOOLBARCONTROL(none), nullptr);

  // Through the late-bound names the forms use.
  EXPECT_FALSE(w->send(Symbol("TBTOOLBARDISABLE"), {Usual(Symbol("TBCANCEL"))}).is_nil());
  EXPECT_FALSE(w->send(Symbol("TBTOOLBARISACTIVE"), {Usual(Symbol("TBCANCEL"))}).as_logic());
}

TEST_F(ToolbarTest, ButtonKindsStylesAndTooltips) {
  w->TBTOOLBARADD("&Ok", Symbol("TBOK"), Usual("Save"), Usual(), Usual(false), Usual(false));
  w->TBTOOLBARADD("&Cancel", Symbol("TBCANCEL"), Usual(), Usual(), Usual(), Usual(true));
  w->TBTOOLBARADD("Own", Symbol("OWN"), Usual(), Usual(), Usual(), Usual(Symbol("MYBUTTON")));
  w->ADDTRANSQRYTB("Transactions ");
  w->ADDMISSINGTB();
  EXPECT_EQ(button("TBOK").style(), 0x40008000u);
  EXPECT_FALSE(button("TBOK").tab_stop());
  EXPECT_EQ(button("TBOK").tooltip(), "Save");
  EXPECT_EQ(button("TBCANCEL").style(), 0x40018000u);
  EXPECT_EQ(button("TBCANCEL").tooltip(), "&Cancel");
  EXPECT_EQ(button("TBCANCEL").button_class(), Symbol("TBPUSHBUTTONNOVALIDATION"));
  EXPECT_EQ(button("TBOK").button_class(), Symbol("TBPUSHBUTTON"));
  EXPECT_EQ(button("OWN").button_class(), Symbol("MYBUTTON"));

  struct Tip {
    const char* name;
    const char* caption;
    const char* tooltip;
  };
  const Tip tips[] = {
      {"KEYALTF9", "Alt+F9", "Transactions (Current Year) "},
      {"KEYCTRLF9", "Ctrl+F9", "Transactions (Privious Year)"},
      {"KEYSHIFTF9", "Shift+F9", "Transactions (Selected Year)"},
      {"KEYMISSINGNO", "CtrlF", "Ctrl+F => Missing Entry Nos."},
      {"KEYDUPLICATENO", "ShiftF", "Shift+F => Duplicate Entry Nos."},
  };
  for (const Tip& t : tips) {
    EXPECT_EQ(button(t.name).caption(), t.caption);
    EXPECT_EQ(button(t.name).tooltip(), t.tooltip);
    EXPECT_TRUE(button(t.name).tab_stop());
  }
  // Three buttons, the three key buttons, a gap, the two missing-number buttons.
  EXPECT_EQ(w->NTBBUTTONS, 8u);
  EXPECT_EQ(w->NTBGAPS, 1u);
  EXPECT_FALSE(w->ATBBUTTONS[6]);
}

TEST_F(ToolbarTest, NoValidationButtonRunsOnThePressBeforeTheFieldIsChecked) {
  w->TBTOOLBARADD("&Ok", Symbol("TBOK"));
  w->TBTOOLBARADD("&Cancel", Symbol("TBCANCEL"), Usual(), Usual(), Usual(), Usual(true));
  w->TBTOOLBARSHOW();
  w->SHOW();
  w->type_text(w->control_or_throw(Symbol("CODE")), "XX");

  w->press(button("TBCANCEL"));
  EXPECT_EQ(w->cancels, 1);  // once: the click after the press does not run it again
  EXPECT_EQ(w->checks_at_cancel, 0);

  const int before = w->code_checks;
  w->set_focus(&w->control_or_throw(Symbol("CODE")));
  w->press(button("TBOK"));
  EXPECT_EQ(w->code_checks, before + 1);  // a plain button lets the field be checked first
  EXPECT_EQ(w->focused(), &w->control_or_throw(Symbol("CODE")));

  // Keyboard activation of the no-validation button is a plain click.
  w->click(button("TBCANCEL"));
  EXPECT_EQ(w->cancels, 2);
}

TEST_F(ToolbarTest, DestroyEmptiesTheRowAndARebuildReusesTheNames) {
  w->TBTOOLBARDESTROY();  // an empty row: nothing to do
  w->TBTOOLBARADD("&Ok", Symbol("TBOK"));
  w->TBTOOLBARADDGAP();
  w->TBTOOLBARSHOW();
  Ref<ToolbarButton> old(&button("TBOK"));
  EXPECT_TRUE(w->TBTOOLBARDESTROY());
  EXPECT_TRUE(w->ATBBUTTONS.empty());
  EXPECT_EQ(w->NTBBUTTONS + w->NTBGAPS, 0u);
  EXPECT_EQ(w->control(Symbol("TBOK")), nullptr);
  EXPECT_FALSE(old->visible());

  w->TBTOOLBARADD("&Ok again", Symbol("TBOK"));
  w->TBTOOLBARSHOW();
  EXPECT_EQ(w->control(Symbol("TBOK")), &button("TBOK"));
  EXPECT_EQ(button("TBOK").caption(), "&Ok again");
  EXPECT_EQ(w->ACONTROLSNONDATA.size(), 1u);
}

}  // namespace
