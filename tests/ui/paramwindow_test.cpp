#include <gtest/gtest.h>

#include "data/fieldspec.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/text_fit.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"

namespace {

using namespace quim::ui;
using quim::gui::Driver;
using quim::gui::HostGuard;
using quim::gui::ModAlt;
using quim::gui::ModShift;
using quim::gui::ScriptedHost;
using quim::rt::Array;
using quim::rt::ClassInfo;
using quim::rt::make_ref;
using quim::rt::Object;
using quim::rt::Ref;
using quim::rt::Symbol;
using quim::rt::Usual;
using Args = std::span<const Usual>;
namespace vk = quim::gui::vk;

// A caller's call-back object that records what the window asks of it.
class Caller : public Object {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c =
        ClassInfo("PARAMTESTCALLER")
            .method("UPDATEPARAM",
                    [](Object& o, Args a) {
                      auto& s = static_cast<Caller&>(o);
                      ++s.updates;
                      auto* w = dynamic_cast<ParamWindowBase*>(a[0].as_object().get());
                      s.seen = w ? w->GETPARAMVALUE(Symbol("IDATE")) : Usual();
                      return s.answer;
                    })
            .method("POSTINIT", [](Object& o, Args) { ++static_cast<Caller&>(o).post_inits; return Usual(); })
            .method("DESTROY", [](Object& o, Args) { ++static_cast<Caller&>(o).destroys; return Usual(); })
            .method("PBPRINT", [](Object& o, Args) { ++static_cast<Caller&>(o).prints; return Usual(); })
            .method("EDITFOCUSCHANGE", [](Object& o, Args a) {
              static_cast<Caller&>(o).focus_log.push_back(a[2].as_logic());
              return Usual();
            });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  Usual answer;  // nil: close
  int updates = 0, post_inits = 0, destroys = 0, prints = 0;
  Usual seen;
  std::vector<bool> focus_log;
};

class PrefixedCaller : public Object {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("PARAMTESTPREFIXED")
                                   .method("UPDATEPARAM", [](Object& o, Args) {
                                     ++static_cast<PrefixedCaller&>(o).plain;
                                     return Usual();
                                   })
                                   .method("CUSTLISTOPTWINUPDATEPARAM", [](Object& o, Args) {
                                     ++static_cast<PrefixedCaller&>(o).prefixed;
                                     return Usual();
                                   });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  int plain = 0, prefixed = 0;
};

Ref<PARAMETERWINDOW> two_rows() {
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "From Date", 15, Symbol("IDATE"), 10, "01/04/2015");
  w->ADDPARAM(2, 2, "To Date", 15, Symbol("LDATE"), 10, "31/03/2016");
  return w;
}

TEST(ParameterWindow, LaysOutTheWorkedExample) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = two_rows();
  ASSERT_TRUE(w->DRAWPARAM("Period"));
  EXPECT_EQ(w->MAXROW, 46);
  EXPECT_EQ(w->MAXCOL, 212);
  EXPECT_EQ(w->size().width, 227);
  EXPECT_EQ(w->size().height, 106);
  Driver d(*w);
  // Row 1 on base line 106 - 24 - 35 = 47, row 2 on 25; labels have the
  // even ids, their edits the odd ones.
  EXPECT_EQ(d.origin("TXT05000").y, 47);
  EXPECT_EQ(d.origin("TXT05002").y, 25);
  EXPECT_EQ(d.origin("IDATE").x, 15 + 112 + 10);
  EXPECT_EQ(d.size("IDATE").width, 75);
  // OK at (61.5, 3): the half pixel of the odd width goes left.
  EXPECT_EQ(d.origin("PUSHOKBUTTON").x, 61);
  EXPECT_EQ(d.origin("PUSHOKBUTTON").y, 3);
  EXPECT_EQ(d.origin("PUSHEXITBUTTON").x, 115);
  EXPECT_EQ(d.caption("PUSHOKBUTTON"), "&Ok");
  EXPECT_EQ(d.caption("PUSHEXITBUTTON"), "E&xit");
  EXPECT_EQ(d.focus(), "IDATE");
  // Labels are found by name too; the buttons are not rows' controls.
  EXPECT_NE(w->GETCONTROL(Symbol("TXT05000")), nullptr);
  EXPECT_EQ(w->GETCONTROL(Symbol("PUSHOKBUTTON")), nullptr);
  EXPECT_TRUE(w->GETPARAMVALUE(Symbol("NOSUCH")).is_nil());
  w->DESTROY();
}

TEST(ParameterWindow, RowDefaultsByKind) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "Heading");                                       // fixed text
  w->ADDPARAM(2, 2, "Name", 10, Symbol("MNAME"), 10);                 // edit, upper case
  w->ADDPARAM(3, 2, "Keep", 10, Symbol("MKEEP"), 10, "", {}, {}, false);  // edit keeping case
  w->ADDPARAM(4, 2, "Print", 10, Symbol("MPRT"), 20, true, {}, Symbol("TBCHECKBOX"));
  w->ADDPARAM(5, 2, "Answer", 10, Symbol("MYN"), 5, "N", {}, Symbol("TBCOMBOBOX"));
  w->ADDPARAM(6, 2, "Many", 10, Symbol("MMANY"), 5, {}, {}, Symbol("TBCOMBOBOX"),
              Usual(Array{"A", "B", "C"}));
  const auto& rows = w->APARAMARR;
  EXPECT_EQ(rows[0]->SYMFIELD, Symbol("TBFIXEDTEXT00000"));
  EXPECT_EQ(rows[0]->SYMCLASS, Symbol("TBFIXEDTEXT"));
  EXPECT_EQ(rows[1]->SYMCLASS, Symbol("TBSINGLELINEEDIT"));
  EXPECT_EQ(rows[3]->SYMFIELDWIDTH, 22);  // a check box is 3 characters wide whatever was asked
  // A combo box drops 10 to 20 lines below its row, which its extent ignores.
  EXPECT_EQ(rows[5]->NEXTRALINES, 200);
  EXPECT_EQ(rows[5]->LASTROW, static_cast<int>(6.1 * 22));
  ASSERT_TRUE(w->DRAWPARAM("Defaults"));
  w->SHOW();  // visible, as in its modal run
  Driver d(*w);
  d.type("MNAME", "abc").type("MKEEP", "abc");
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("MNAME")).str(), "ABC");
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("MKEEP")).str(), "abc");
  EXPECT_TRUE(w->GETPARAMVALUE(Symbol("MPRT")).as_logic());
  EXPECT_EQ(d.control("MYN").items().size(), 2u);
  EXPECT_EQ(d.control("MYN").items()[0].text, "Yes");
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("MYN")).str(), "N");
  d.set_value("MYN", "Yes");
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("MYN")).str(), "Y");
  w->DESTROY();
}

TEST(ParameterWindow, UnknownKindIsRefusedAndBuildsNothing) {
  ScriptedHost host;
  HostGuard guard{host};
  host.answer_box(quim::gui::id::OK, "Controls are Allowed");
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "Odd", 5, Symbol("MODD"), 5, {}, {}, Symbol("TBLISTBOX"));
  w->ADDPARAM(2, 2, "Name", 5, Symbol("MNAME"), 5);
  ASSERT_TRUE(w->DRAWPARAM("x"));
  EXPECT_EQ(w->GETCONTROL(Symbol("MODD")), nullptr);
  // The refused row still takes its id pair.
  EXPECT_NE(w->GETCONTROL(Symbol("TXT05002")), nullptr);
  w->DESTROY();
}

TEST(ParameterWindow, OkExitEscAndUpdateParam) {
  ScriptedHost host;
  HostGuard guard{host};
  struct Case {
    const char* how;
    Usual answer;
    bool result;
    bool closed;
  };
  const Case cases[] = {
      {"ok", Usual(), true, true},     {"ok", Usual(false), false, false}, {"ok", Usual(true), true, true},
      {"altO", Usual(), true, true},   {"exit", Usual(), false, true},     {"esc", Usual(), false, true},
      {"altX", Usual(), false, true},  {"altShiftO", Usual(), false, false},
  };
  for (const Case& c : cases) {
    auto caller = make_ref<Caller>();
    caller->answer = c.answer;
    auto w = two_rows();
    w->DRAWPARAM("Period", {}, Usual(Ref<Object>(caller)));
    EXPECT_EQ(caller->post_inits, 1);
    host.answer_modal([&](quim::gui::Window& win) {
      Driver d(win);
      const std::string how = c.how;
      if (how == "ok") d.click("PUSHOKBUTTON");
      if (how == "altO") d.key(vk::of_char('O'), ModAlt);
      if (how == "exit") d.click("PUSHEXITBUTTON");
      if (how == "esc") d.key(vk::ESCAPE);
      if (how == "altX") d.key(vk::of_char('X'), ModAlt);
      if (how == "altShiftO") d.key(vk::of_char('O'), ModAlt | ModShift);
      EXPECT_EQ(win.destroyed(), c.closed) << how;
      return Usual();
    });
    EXPECT_EQ(w->SHOW({}), c.result) << c.how;
    EXPECT_EQ(caller->destroys, 1) << c.how;  // once, however it closed
  }
}

TEST(ParameterWindow, UpdateParamReadsTheTypedValue) {
  ScriptedHost host;
  HostGuard guard{host};
  auto caller = make_ref<Caller>();
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  auto spec = make_ref<quim::data::DATEFS>();
  w->ADDPARAM(1, 2, "From Date", 15, Symbol("IDATE"), 10, quim::rt::Date::from_ymd(2015, 4, 1), Usual(spec));
  w->DRAWPARAM("Period", {}, Usual(Ref<Object>(caller)));
  // A row of the default edit class is the program's own edit, checking
  // and converting through the row's field spec.
  auto* edit = dynamic_cast<quim::ui::TBSINGLELINEEDIT*>(w->control(Symbol("IDATE")));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->FIELDSPEC().get(), spec.get());
  host.answer_modal([](quim::gui::Window& win) {
    Driver(win).type("IDATE", "15/05/2015").click("PUSHOKBUTTON");
    return Usual();
  });
  EXPECT_TRUE(w->SHOW({}));
  ASSERT_TRUE(caller->seen.is_date());
  EXPECT_EQ(caller->seen.as_date(), quim::rt::Date::from_ymd(2015, 5, 15));
}

// OK, by a click or by Alt+O, does not read a date field that holds no
// date as the empty date: the field is told about and keeps its text.
TEST(ParameterWindow, OkOverADateThatIsNoDateTellsAndWaits) {
  struct Rules {
    quim::gui::ControlRules* prev = quim::gui::control_rules();
    Rules() { install_control_rules(); }
    ~Rules() { quim::gui::set_control_rules(prev); }
  } rules;
  for (bool by_key : {false, true}) {
    ScriptedHost host;
    HostGuard guard{host};
    quim::util::BoxRecorder boxes;
    auto caller = make_ref<Caller>();
    auto w = make_ref<PARAMETERWINDOW>();
    quim::gui::Window::construct(*w, nullptr);
    w->ADDPARAM(1, 2, "From Date", 15, Symbol("IDATE"), 10, quim::rt::Date::from_ymd(2015, 4, 1),
                Usual(make_ref<quim::data::DATEFS>()));
    w->DRAWPARAM("Period", {}, Usual(Ref<Object>(caller)));
    std::string kept;
    int updates_then = -1;
    host.answer_modal([&](quim::gui::Window& win) {
      Driver d(win);
      d.type("IDATE", "31/02/2015");
      if (by_key)
        d.key(quim::gui::vk::of_char('O'), ModAlt);
      else
        d.click("PUSHOKBUTTON");
      updates_then = caller->updates;
      kept = d.control_as<TEXTCONTROL>("IDATE").TEXTVALUE();
      d.type("IDATE", "28/02/2015").click("PUSHOKBUTTON");
      return Usual();
    });
    EXPECT_TRUE(w->SHOW({}));
    EXPECT_EQ(updates_then, 0) << by_key;
    EXPECT_EQ(kept, "31/02/2015") << by_key;
    ASSERT_EQ(boxes.boxes().size(), 1u) << by_key;
    EXPECT_EQ(boxes.boxes()[0].text, "Invalid Date");
    ASSERT_TRUE(caller->seen.is_date());
    EXPECT_EQ(caller->seen.as_date(), quim::rt::Date::from_ymd(2015, 2, 28));
  }
}

TEST(ParameterWindow, AutomaticActionNeedsNoUser) {
  ScriptedHost host;  // no modal scripted: the window must not wait
  HostGuard guard{host};
  for (int action : {1, 2}) {
    auto caller = make_ref<Caller>();
    auto w = two_rows();
    w->DRAWPARAM("Auto", {}, Usual(Ref<Object>(caller)), action);
    EXPECT_EQ(w->SHOW({}), action == 1);
    EXPECT_EQ(caller->updates, action == 1 ? 1 : 0);
    EXPECT_TRUE(w->destroyed());
  }
}

TEST(ParameterWindow, NothingToShowClosesAndAnswersFalse) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  EXPECT_FALSE(w->DRAWPARAM("Empty"));
  EXPECT_TRUE(w->destroyed());
  EXPECT_FALSE(w->SHOW({}));
}

TEST(ParameterWindow, PrefixNamesTheCallBacksAndButtonsRunTheirOwnMethod) {
  ScriptedHost host;
  HostGuard guard{host};
  auto pre = make_ref<PrefixedCaller>();
  auto w = two_rows();
  w->DRAWPARAM("x", {}, Usual(Ref<Object>(pre)), {}, "CustListOptWin");
  w->PUSHOKBUTTON();
  EXPECT_EQ(pre->prefixed, 1);
  EXPECT_EQ(pre->plain, 0);

  auto caller = make_ref<Caller>();
  auto v = two_rows();
  v->ADDPARAM(3, 2, "Print", 8, Symbol("PBPRINT"), 0, {}, {}, Symbol("TBPUSHBUTTON"));
  v->DRAWPARAM("x", {}, Usual(Ref<Object>(caller)), {}, "Pfx");
  Driver(*v).click("PBPRINT");
  EXPECT_EQ(caller->prints, 1);
  v->DESTROY();
}

TEST(ParameterWindow, ShiftAndInsertPutARowOnTop) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = two_rows();
  const int before = w->APARAMARR[0]->ROW;
  w->SHIFTALLROWS(2);
  w->ADDPARAM(1, 2, "Company", 15, Symbol("MCO"), 10, {}, {}, {}, {}, {}, 1);
  EXPECT_EQ(w->APARAMARR[0]->SYMFIELD, Symbol("MCO"));
  EXPECT_EQ(w->APARAMARR[1]->ROW, before + 44);
  EXPECT_EQ(w->MAXROW, 46 + 44);
  EXPECT_LT(w->APARAMARR[0]->ROW, w->APARAMARR[1]->ROW);
}

TEST(ParameterWindow, SideBySideRowsTakeTheWiderEdge) {
  ScriptedHost host;
  HostGuard guard{host};
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "A", 5, Symbol("MA"), 5);
  w->ADDPARAM(1, 20, "B", 5, Symbol("MB"), 10);
  ASSERT_TRUE(w->DRAWPARAM("x"));
  EXPECT_EQ(w->MAXCOL, static_cast<int>((20 + 5 + 10) * 7.5 + 10));
  EXPECT_EQ(w->size().width, w->MAXCOL + 15);
  w->DESTROY();
}

TEST(ParameterWindow, RadioGroupsBindTheirOwnWindowsButtons) {
  ScriptedHost host;
  HostGuard guard{host};
  // Buttons left pending in one window never join a group of another.
  auto stray = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*stray, nullptr);
  stray->ADDPARAM(1, 2, "Stray", 5, Symbol("MSTRAY"), 0, {}, {}, Symbol("TBRADIOBUTTON"));
  ASSERT_TRUE(stray->DRAWPARAM("x"));
  // The first input being a radio button, OK gets the focus.
  EXPECT_EQ(Driver(*stray).focus(), "PUSHOKBUTTON");

  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  for (int i = 1; i <= 5; ++i)
    w->ADDPARAM(1, 2 + 10 * i, "Opt" + std::to_string(i), 6, Symbol("MOPT" + std::to_string(i)), 0, {}, {},
                Symbol("TBRADIOBUTTON"));
  w->ADDPARAM(0.5, 1, "Order", 60, Symbol("MORDER"), 0, "Q", {}, Symbol("TBRADIOBUTTONGROUP"),
              Usual(Array{"P", "Q", "R"}), 1);
  ASSERT_TRUE(w->DRAWPARAM("x"));
  const PARAMETERCONTROL* g = w->row_of(*w->GETCONTROL(Symbol("MORDER")));
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->radio_pairs().size(), 3u);  // the last three of five
  EXPECT_EQ(g->radio_pairs()[0].button->name(), Symbol("MOPT3"));
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("MORDER")).str(), "Q");
  Driver(*w).click("MOPT5");
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("MORDER")).str(), "R");
  EXPECT_FALSE(Driver(*w).value("MOPT4").as_logic());
  // All five buttons are shown.
  EXPECT_NE(w->GETCONTROL(Symbol("MOPT1")), nullptr);
  stray->DESTROY();
  w->DESTROY();
}

TEST(ParameterWindow, TooFewButtonsForTheGroupIsReported) {
  ScriptedHost host;
  HostGuard guard{host};
  host.answer_box(quim::gui::id::OK, "greater than total RadioButtons");
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "One", 6, Symbol("MONE"), 0, {}, {}, Symbol("TBRADIOBUTTON"));
  w->ADDPARAM(2, 1, "Group", 20, Symbol("MGRP"), 0, {}, {}, Symbol("TBRADIOBUTTONGROUP"), Usual(Array{1, 2}));
  ASSERT_TRUE(w->DRAWPARAM("x"));
  EXPECT_EQ(host.pending(), 0u);
  EXPECT_TRUE(w->row_of(*w->GETCONTROL(Symbol("MGRP")))->radio_pairs().empty());
  w->DESTROY();
}

TEST(ParameterDataWindow, ShowsWithoutWaitingAndValidatesOnLeaving) {
  ScriptedHost host;
  HostGuard guard{host};
  auto caller = make_ref<Caller>();
  auto w = make_ref<PARAMETERDATAWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "Month", 10, Symbol("IDATE"), 10);
  w->ADDPARAM(2, 2, "Folder", 10, Symbol("MFOLDER"), 10);
  w->DRAWPARAM("Export", {}, Usual(Ref<Object>(caller)));
  EXPECT_EQ(w->border_kind(), 2);
  w->SHOW();
  EXPECT_FALSE(w->RETURNVAL());
  EXPECT_FALSE(w->destroyed());
  Driver d(*w);
  d.focus("MFOLDER").focus("IDATE");
  // Only leaving a field reaches the call-back.
  EXPECT_EQ(caller->focus_log, std::vector<bool>({false, false}));
  // Esc in a disabled window does nothing; enabled, it closes.
  w->set_enabled(false);
  d.key(vk::ESCAPE);
  EXPECT_FALSE(w->destroyed());
  w->set_enabled(true);
  d.key(vk::ESCAPE);
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(caller->destroys, 1);
}

class LookupCaller : public Object {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo("PARAMTESTLOOKUP").method("TBSLEVALID_MFMTDESC", [](Object& o, Args a) {
      auto& s = static_cast<LookupCaller&>(o);
      s.args = a.size();
      return Usual(a[0].str() == "GOOD");
    });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  std::size_t args = 0;
};

TEST(ParameterDataWindow, LookupValidationGoesToTheCallBackObject) {
  ScriptedHost host;
  HostGuard guard{host};
  auto caller = make_ref<LookupCaller>();
  auto w = make_ref<PARAMETERDATAWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "Format", 10, Symbol("MFMTDESC"), 10);
  w->DRAWPARAM("x", {}, Usual(Ref<Object>(caller)));
  Control& f = *w->GETCONTROL(Symbol("MFMTDESC"));
  EXPECT_TRUE(w->TBSLEVALID("GOOD", f, true).as_logic());
  EXPECT_EQ(caller->args, 4u);  // text, field, flag, window
  EXPECT_FALSE(w->TBSLEVALID("BAD", f, true).as_logic());
  // With a prefix the method has another name: absent, the entry passes.
  auto v = make_ref<PARAMETERDATAWINDOW>();
  quim::gui::Window::construct(*v, nullptr);
  v->ADDPARAM(1, 2, "Format", 10, Symbol("MFMTDESC"), 10);
  v->DRAWPARAM("x", {}, Usual(Ref<Object>(caller)), {}, "Imp");
  EXPECT_TRUE(v->TBSLEVALID("BAD", *v->GETCONTROL(Symbol("MFMTDESC")), true).as_logic());
  EXPECT_TRUE(v->TBSLECELLDOUBLECLICK("x", *v->GETCONTROL(Symbol("MFMTDESC"))).as_logic());
  w->DESTROY();
  v->DESTROY();
}

// Windows whose own class answers the button a receiver answers too, as a
// caller's window does that hands its buttons to a call-back object.
template <class Base>
class OwnPrint : public Base {
 public:
  static const ClassInfo& klass() {
    static const ClassInfo c = ClassInfo(Base::klass().name().name() + "OWNPRINT", &Base::klass())
                                   .method("PBPRINT", [](Object& o, Args) {
                                     ++static_cast<OwnPrint&>(o).own_prints;
                                     return Usual();
                                   });
    return c;
  }
  const ClassInfo& class_info() const override { return klass(); }
  int own_prints = 0;
};

template <class W>
void run_print_button_once() {
  ScriptedHost host;
  HostGuard guard{host};
  auto caller = make_ref<Caller>();
  auto w = make_ref<W>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "From Date", 15, Symbol("IDATE"), 10, "01/04/2015");
  w->ADDPARAM(3, 2, "Print", 8, Symbol("PBPRINT"), 0, {}, {}, Symbol("TBPUSHBUTTON"));
  w->DRAWPARAM("x", {}, Usual(Ref<Object>(caller)));
  Driver(*w).click("PBPRINT");
  // The receiver's method runs once; the window's own one of that name not.
  EXPECT_EQ(caller->prints, 1);
  EXPECT_EQ(w->own_prints, 0);
  // Without a receiver the window's own method serves.
  auto v = make_ref<W>();
  quim::gui::Window::construct(*v, nullptr);
  v->ADDPARAM(3, 2, "Print", 8, Symbol("PBPRINT"), 0, {}, {}, Symbol("TBPUSHBUTTON"));
  v->DRAWPARAM("x", {});
  Driver(*v).click("PBPRINT");
  EXPECT_EQ(v->own_prints, 1);
  w->DESTROY();
  v->DESTROY();
}

TEST(ParameterWindow, AButtonTheReceiverAnswersRunsOnceThere) { run_print_button_once<OwnPrint<PARAMETERWINDOW>>(); }

TEST(ParameterDataWindow, AButtonTheReceiverAnswersRunsOnceThere) {
  run_print_button_once<OwnPrint<PARAMETERDATAWINDOW>>();
}

// The font argument reaches the texts, check boxes and both buttons as the
// renderer draws them; edit fields and combo boxes keep the window's font.
TEST(ParameterWindow, FontArgumentReachesTextsAndButtonsOnly) {
  ScriptedHost host;
  HostGuard guard{host};
  using quim::gui::ControlKind;
  using quim::gui::Font;
  struct Case {
    const char* what;
    Usual font;
    std::optional<Font> drawn;
  };
  const Case cases[] = {
      {"none", Usual(), std::nullopt},
      {"false", Usual(false), std::nullopt},
      {"true", Usual(true), Font{"Microsoft Sans Serif", 8, true}},
      {"font object", Usual(Ref<Object>(make_ref<FONT>("Arial", 10, false))), Font{"Arial", 10, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto w = make_ref<PARAMETERWINDOW>();
    quim::gui::Window::construct(*w, nullptr);
    w->ADDPARAM(1, 2, "Heading");
    w->ADDPARAM(2, 2, "Name", 10, Symbol("MNAME"), 10);
    w->ADDPARAM(3, 2, "Print", 10, Symbol("MPRT"), 20, true, {}, Symbol("TBCHECKBOX"));
    w->ADDPARAM(4, 2, "Answer", 10, Symbol("MYN"), 5, "N", {}, Symbol("TBCOMBOBOX"));
    ASSERT_TRUE(w->DRAWPARAM("Fonts", {}, {}, {}, {}, {}, c.font));
    int texts = 0, fields = 0;
    for (const auto& ctl : w->MYCONTROLS) {
      SCOPED_TRACE(ctl->name().name());
      const bool takes = ctl->kind() == ControlKind::FixedText || ctl->kind() == ControlKind::CheckBox;
      (takes ? texts : fields)++;
      EXPECT_EQ(ctl->font(), takes ? c.drawn : std::nullopt);
      EXPECT_EQ(w->uses_font(*ctl), takes && c.drawn.has_value());
    }
    EXPECT_GE(texts, 4);  // three captions, the heading, the check box
    EXPECT_GE(fields, 2);
    EXPECT_EQ(w->OOKBUTTON->font(), c.drawn);
    EXPECT_EQ(w->OEXITBUTTON->font(), c.drawn);
    w->DESTROY();
  }
}

// Every control has a size, every caption its room, nothing reaches past
// the window's right edge and no two input controls overlap.
void expect_laid_out(const quim::gui::Window& w) {
  using quim::gui::ControlKind;
  auto input = [](const quim::gui::Control& c) {
    return c.kind() != ControlKind::FixedText && c.kind() != ControlKind::GroupBox && c.kind() != ControlKind::RadioGroup;
  };
  for (const auto& c : w.controls()) {
    SCOPED_TRACE(c->name().name());
    EXPECT_GT(c->size().width, 0);
    EXPECT_GT(c->size().height, 0);
    EXPECT_GE(c->size().width, quim::gui::text_room(w, *c));
    EXPECT_LE(c->origin().x + c->size().width, w.size().width);
    for (const auto& o : w.controls()) {
      if (o == c || !input(*c) || !input(*o)) continue;
      const bool apart = c->origin().x + c->size().width <= o->origin().x ||
                         o->origin().x + o->size().width <= c->origin().x ||
                         c->origin().y + c->size().height <= o->origin().y ||
                         o->origin().y + o->size().height <= c->origin().y;
      EXPECT_TRUE(apart) << "overlaps " << o->name().name();
    }
  }
}

TEST(ParameterWindow, TextsThatWouldBeCutGetTheirRoomAndColumnsStayLinedUp) {
  ScriptedHost host;  // fixed metrics: 6 pixels a character
  HostGuard guard{host};
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  // Caption widths far short of their texts, a field beside the first
  // row's, a check box and a field with no width at all.
  w->ADDPARAM(1, 2, "Name of the account holder", 5, Symbol("MNAME"), 10);
  w->ADDPARAM(1, 30, "B", 3, Symbol("MB"), 5);
  w->ADDPARAM(2, 2, "To", 5, Symbol("MTO"), 10);
  w->ADDPARAM(3, 2, "Include the accounts closed this year", 4, Symbol("MALL"), 0, false, {}, Symbol("TBCHECKBOX"));
  w->ADDPARAM(4, 2, "", 0, Symbol("MNONE"), 0);
  ASSERT_TRUE(w->DRAWPARAM("Accounts"));
  Driver d(*w);
  expect_laid_out(*w);
  // The long label holds its text; both fields of the column moved with it.
  EXPECT_GE(d.size("TXT05000").width, 26 * 6);
  EXPECT_EQ(d.origin("TXT05000").x, 15);
  EXPECT_EQ(d.origin("MNAME").x, d.origin("TXT05000").x + d.size("TXT05000").width + 10);
  EXPECT_EQ(d.origin("MTO").x, d.origin("MNAME").x);
  EXPECT_EQ(d.size("MNAME").width, 75);
  EXPECT_GT(d.origin("MB").x, d.origin("MNAME").x + d.size("MNAME").width);
  // The rows keep their lines.
  EXPECT_EQ(d.origin("MNAME").y, w->size().height - 24 - 35);
  // The buttons are centred on the wider window.
  const int ok = d.origin("PUSHOKBUTTON").x, exit = d.origin("PUSHEXITBUTTON").x;
  EXPECT_EQ(d.size("PUSHOKBUTTON").width, 50);
  EXPECT_LE(std::abs((ok + exit + 50) - w->size().width), 1);

  // A longer button caption later widens both buttons, still centred.
  w->OKBUTTONCAPTION("&Search for the account");
  EXPECT_EQ(d.size("PUSHOKBUTTON").width, d.size("PUSHEXITBUTTON").width);
  expect_laid_out(*w);
  w->DESTROY();
}

TEST(ParameterWindow, SearchWindowsOfTheBrowserHaveRoomForTheirTexts) {
  ScriptedHost host;
  HostGuard guard{host};
  // Side-by-side check boxes whose captions are longer than the width the
  // caller gives them.
  auto w = make_ref<PARAMETERWINDOW>();
  quim::gui::Window::construct(*w, nullptr);
  w->ADDPARAM(1, 2, "Party Name", 10, Symbol("UVALUE"), 41);
  w->ADDPARAM(2, 2, "Case Sensitive ", 12, Symbol("LSENSITIVE"), 1, Usual(false), {}, Symbol("TBCHECKBOX"));
  w->ADDPARAM(2, 2 + 48 / 3.0, "Exact Search   ", 12, Symbol("LEXACT"), 1, Usual(true), {}, Symbol("TBCHECKBOX"));
  w->ADDPARAM(2, 2 + 2 * 48 / 3.0, "Search from the First", 12, Symbol("LGOTOP"), 1, Usual(true), {},
              Symbol("TBCHECKBOX"));
  w->ADDPARAM(3, 2, "", 48, Symbol("CTEXT"), 1, "", {}, Symbol("TBFIXEDTEXT"));
  ASSERT_TRUE(w->DRAWPARAM("Search", {}, {}, Usual(true), {}, {}, Usual(true)));
  expect_laid_out(*w);
  w->DESTROY();
}

}  // namespace
