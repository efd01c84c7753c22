// The shared pieces of the windows: the comparison combo box's filter texts,
// the timer log, the selection list box, the date-range prompt and the
// clearing of a data window. The report-file dialogs have their own file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/appid.h"
#include "app/formtools.h"
#include "app/globalconst.h"
#include "app/prompts.h"
#include "app/selectionlist.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/windows/datawindow.h"
#include "util/dates.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Date;
using rt::Usual;

Date ymd(int y, int m, int d) { return Date::from_ymd(y, m, d); }

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ------------------------------------------------------------ comparison combo

TEST(ComparisonCombo, FilterTextsByOperatorTypeAndJoin) {
  struct Case {
    int op;  // 0-based item
    Usual value;
    const char* field;
    const char* type;
    Usual join;
    bool skip;
    const char* want;
  } cases[] = {
      {0, Usual("ABC"), "CUNAME", "C", {}, false, "(CUNAME=='ABC')"},
      {5, Usual("ABC"), "CUNAME", "C", {}, false, "( .NOT. ('ABC' $CUNAME))"},
      {4, Usual("ABC"), "CUNAME", "C", {}, false, "('ABC'$ CUNAME)"},
      {1, Usual(static_cast<std::int64_t>(5)), "CUAMT", "N", {}, false, "( .NOT. (CUAMT =5))"},
      {4, Usual(static_cast<std::int64_t>(5)), "CUAMT", "N", {}, false, "(CUAMT= 5)"},
      {4, Usual(true), "CUOK", "L", {}, false, "(CUOK=  .T. )"},
      {0, Usual(""), "CUNAME", "C", {}, false, "(CUNAME=='')"},
      {0, Usual(""), "CUNAME", "C", {}, true, ""},
      {0, Usual("A"), "CUNAME", "C", Usual(true), false, " .and. (CUNAME=='A')"},
      {0, Usual("A"), "CUNAME", "C", Usual(false), false, "(CUNAME=='A') .and. "},
      {0, Usual("A"), "CUMEMO", "M", Usual(true), false, ""},
  };
  app::TBCOMBOBOXCOMPARISON box;
  ASSERT_EQ(box.items().size(), 6u);
  for (const Case& c : cases) {
    box.set_selection(c.op);
    EXPECT_EQ(box.FILTERSTRING(c.value, c.field, c.type, c.join, c.skip), c.want) << box.chosen() << " " << c.type;
  }
}

TEST(ComparisonCombo, DatesAreWrittenInTheRunsFormat) {
  rt::SettingGuard fmt(&rt::RunSettings::date_format, std::string("DD/MM/YYYY"));
  app::TBCOMBOBOXCOMPARISON box;
  box.set_selection(2);
  EXPECT_EQ(box.FILTERSTRING(Usual(ymd(2013, 4, 15)), "CUDATE", "D"), "(CUDATE>=CToD('15/04/2013'))");
  box.set_selection(4);
  EXPECT_EQ(box.VALUED(), "= ");
}

// ------------------------------------------------------------ timer log

TEST(TimeChecker, EachPrintWritesItsOwnEntriesAndForgetsThem) {
  test::TempDir dir("quim_timer");
  int tick = 0;
  app::TIMECHECKER t([&] { return "10:00:0" + std::to_string(tick++); });
  t.ADDTIME(Usual("one"));
  EXPECT_TRUE(t.PRINT(Usual(dir / "first.prn")));
  t.ADDTIME(Usual(static_cast<std::int64_t>(2)));
  EXPECT_TRUE(t.PRINT(Usual(dir / "second")));
  EXPECT_EQ(read(dir / "first.prn"),
            "10:00:00  : Starting Timer\r\n10:00:01  : one\r\n10:00:02  : Ending Timer\r\n");
  EXPECT_EQ(read(dir / "second.PRN"), "10:00:03  : 2\r\n10:00:04  : Ending Timer\r\n");
  EXPECT_TRUE(t.ATIMES.empty());
}

TEST(TimeChecker, AFileThatCannotBeMadeIsReportedAndLeavesNothing) {
  test::TempDir dir("quim_timer");
  util::BoxRecorder boxes;
  app::TIMECHECKER t;
  t.PRINT(Usual(dir / "missing/out.prn"));
  t.PRINT(Usual(""));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_NE(boxes.boxes()[0].text.find("Times Can not be saved to"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_TRUE(t.ATIMES.empty());
}

// ------------------------------------------------------------ selection list box

class Owner : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("SELECTIONTESTOWNER", &gui::Window::klass())
                                       .method("SELECTITEM", [](rt::Object& o, std::span<const Usual> a) {
                                         static_cast<Owner&>(o).selected.push_back(a[0].as_double());
                                         return Usual();
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<double> selected;
};

TEST(SelectionList, TogglesTheCurrentItemAndTellsAnOwnerThatListens) {
  auto owner = rt::make_ref<Owner>();
  gui::Window::construct(*owner, {});
  auto box = app::SELECTIONLISTBOX::make(*owner, "LBITEMS");
  EXPECT_TRUE(box->LSENDSELECTITEM);
  EXPECT_FALSE(box->LSENDDESELECTITEM);
  box->ADDITEM("Apple");
  box->INITIALSELECTED = true;
  box->ADDITEM("Pear");
  EXPECT_EQ(box->items()[0].text, " Apple");
  EXPECT_EQ(box->items()[1].text, "\xBBPear");

  box->CURRENTITEMNO(1);
  box->KEYUP(32);
  EXPECT_TRUE(box->ISSELECTEDCHR(1));
  box->SELECTITEM(1);  // already marked: nothing more is sent
  box->SELECTITEM(2);
  EXPECT_EQ(owner->selected, std::vector<double>{1});
  EXPECT_EQ(box->CURRENTITEMNO(), 2);

  box->KEYUP(65);
  box->MOUSEBUTTONUP(gui::MouseButton::Right);
  EXPECT_TRUE(box->ISSELECTEDCHR(2));
  box->MOUSEBUTTONDOUBLECLICK(gui::MouseButton::Left);
  EXPECT_FALSE(box->ISSELECTEDCHR(2));
  EXPECT_EQ(box->items()[1].text, " Pear");
  box->DESELECTITEM(2);  // not marked: unchanged
  EXPECT_EQ(box->items()[1].text, " Pear");
  owner->DESTROY();
}

TEST(SelectionList, AnOwnerWithoutCallBacksStillGetsMarks) {
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, {});
  auto box = app::SELECTIONLISTBOX::make(*owner, "LBITEMS");
  EXPECT_FALSE(box->LSENDSELECTITEM);
  box->ADDITEM("One");
  box->ADDITEM("Zero", 1);
  EXPECT_EQ(box->items()[0].text, " Zero");
  box->SELECTITEM(2);
  EXPECT_TRUE(box->ISSELECTEDCHR(2));
  box->SETITEM("plain", 2);
  EXPECT_FALSE(box->ISSELECTEDCHR(2));
  EXPECT_EQ(box->items()[1].text, "plain");
  owner->DESTROY();
}

// An owner that hears of every change, with what it is given.
class ListeningOwner : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    auto note = [](const char* what) {
      return [what](rt::Object& o, std::span<const Usual> a) {
        auto& self = static_cast<ListeningOwner&>(o);
        std::string line = what;
        for (const Usual& v : a) {
          if (v.is_array()) {
            line += " [";
            for (const Usual& e : v.as_array().items()) line += e.to_text() + ",";
            line += "]";
          } else if (v.is_object()) {
            line += v.as_object()->class_info().name() == "SELECTIONLISTBOX" ? " box" : " object";
          } else {
            line += " " + std::string(v.is_logic() ? (v.as_logic() ? "T" : "F") : v.to_text());
          }
        }
        self.heard.push_back(line);
        return Usual();
      };
    };
    static const rt::ClassInfo c = rt::ClassInfo("SELECTIONLISTENINGOWNER", &gui::Window::klass())
                                       .method("SELECTITEM", note("select"))
                                       .method("DESELECTITEM", note("deselect"))
                                       .method("CHANGESELECTED", note("change"));
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<std::string> heard;
};

TEST(SelectionList, ChangeSelectedIsPassedOnWithoutTouchingTheMarks) {
  auto owner = rt::make_ref<ListeningOwner>();
  gui::Window::construct(*owner, {});
  auto box = app::SELECTIONLISTBOX::make(*owner, "LBITEMS");
  EXPECT_TRUE(box->LSENDCHANGESELECTED);
  box->ADDITEM("One");
  box->ADDITEM("Two");
  box->SELECTITEM(2);
  box->DESELECTITEM(2);
  owner->heard.clear();

  // Called directly and by name from stored code: the owner gets the range
  // and the flag as they came; no item changes its mark.
  box->CHANGESELECTED(Usual(rt::Array{Usual(1L), Usual(2L)}), true);
  box->send(rt::Symbol("CHANGESELECTED"), {Usual(rt::Array{Usual(2L), Usual(2L)}), Usual(false)});
  EXPECT_EQ(owner->heard, (std::vector<std::string>{"change [1,2,] T", "change [2,2,] F"}));
  EXPECT_FALSE(box->ISSELECTEDCHR(1));
  EXPECT_FALSE(box->ISSELECTEDCHR(2));

  // The item number and the list box reach the owner with each toggle.
  owner->heard.clear();
  box->CURRENTITEMNO(1);
  box->KEYUP(13);
  box->KEYUP(13);
  EXPECT_EQ(owner->heard, (std::vector<std::string>{"select 1 box", "deselect 1 box"}));
  owner->DESTROY();
}

TEST(SelectionList, AnOwnerWithoutChangeSelectedHearsNothing) {
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, {});
  auto box = app::SELECTIONLISTBOX::make(*owner, "LBITEMS");
  EXPECT_FALSE(box->LSENDCHANGESELECTED);
  box->ADDITEM("One");
  box->CHANGESELECTED(Usual(rt::Array{Usual(1L), Usual(1L)}), true);  // no error, no mark
  EXPECT_FALSE(box->ISSELECTEDCHR(1));
  owner->DESTROY();
}

// ------------------------------------------------------------ date-range prompt

class DateRange : public ::testing::Test {
 protected:
  void SetUp() override {
    auto g = rt::make_ref<app::GLOBALCONSTCLASS>(rt::make_ref<app::APPLICATIONID>());
    g->date("IDATE", ymd(2013, 4, 1));
    g->date("LDATE", ymd(2013, 10, 7));
    g->date("SDATE", ymd(2013, 4, 1));
    g->date("STARTFY", ymd(2013, 4, 1));
    g->date("ENDFY", ymd(2014, 3, 31));
    settings::set_globalconst(g);
    old_ = util::working_dates();
    util::working_dates().SDATE = ymd(2013, 4, 1);
    util::working_dates().STARTFY = ymd(2013, 4, 1);
    util::working_dates().ENDFY = ymd(2014, 3, 31);
  }
  void TearDown() override {
    settings::set_globalconst({});
    util::working_dates() = old_;
  }
  util::WorkingDates old_;
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(DateRange, EmptyDatesStartFromTheWorkingRangeAndOkReturnsWhatWasEntered) {
  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.caption(), "Enter Date Range");
    auto& p = dynamic_cast<ui::PARAMETERWINDOW&>(w);
    EXPECT_EQ(p.GETPARAMVALUE(rt::Symbol("MDATEFROM")).as_date(), ymd(2013, 4, 1));
    EXPECT_EQ(p.GETPARAMVALUE(rt::Symbol("MDATEUPTO")).as_date(), ymd(2013, 10, 7));
    p.GETCONTROL(rt::Symbol("MDATEFROM"))->set_value(Usual(ymd(2013, 9, 30)));
    p.GETCONTROL(rt::Symbol("MDATEUPTO"))->set_value(Usual(ymd(2013, 5, 1)));
    p.PUSHOKBUTTON();
    return Usual();
  });
  Date from, upto;
  auto prompt = rt::make_ref<app::DATERANGEWINDOW>();
  EXPECT_TRUE(prompt->SHOW(from, upto, {}, {}, true));
  EXPECT_EQ(from, ymd(2013, 9, 30));  // a from date after the up-to date stays as entered
  EXPECT_EQ(upto, ymd(2013, 5, 1));
}

TEST_F(DateRange, ExitLeavesTheCallersDatesAlone) {
  host_.answer_modal([](gui::Window& w) {
    EXPECT_EQ(w.caption(), "Period");
    auto& p = dynamic_cast<ui::PARAMETERWINDOW&>(w);
    p.GETCONTROL(rt::Symbol("MDATEFROM"))->set_value(Usual(ymd(2013, 9, 30)));
    p.PUSHEXITBUTTON();
    return Usual();
  });
  Date from = ymd(2013, 6, 1), upto = ymd(2013, 6, 30);
  auto prompt = rt::make_ref<app::DATERANGEWINDOW>();
  EXPECT_FALSE(prompt->SHOW(from, upto, {}, "Period", true));
  EXPECT_EQ(from, ymd(2013, 6, 1));
  EXPECT_EQ(upto, ymd(2013, 6, 30));
}

TEST_F(DateRange, ADateBeforeTheReportsLeavingItsFieldIsReportedAndKeepsTheFocus) {
  util::BoxRecorder boxes;
  host_.answer_modal([](gui::Window& w) {
    auto& p = dynamic_cast<ui::PARAMETERWINDOW&>(w);
    gui::Control* from = p.GETCONTROL(rt::Symbol("MDATEFROM"));
    p.set_focus(from);
    from->set_value(Usual(ymd(2012, 1, 1)));
    p.set_focus(p.GETCONTROL(rt::Symbol("MDATEUPTO")));
    EXPECT_EQ(p.focused(), from);
    p.PUSHOKBUTTON();
    return Usual();
  });
  Date from, upto;
  auto prompt = rt::make_ref<app::DATERANGEWINDOW>();
  EXPECT_TRUE(prompt->SHOW(from, upto, {}, {}, true));
  EXPECT_EQ(from, ymd(2012, 1, 1));  // the value stays
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid Date. Date out of financial year.");
}

// ------------------------------------------------------------ clearing a data window

TEST(ClearAll, EmptiesEditsAndCombosByTypeAndLeavesOtherControls) {
  auto w = rt::make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*w, {});
  auto add = [&](rt::Ref<gui::Control> c, Usual v) {
    w->add_control(c);
    c->set_value(std::move(v));
    w->ACONTROLSDATA.push_back(c);
    return c;
  };
  auto date = add(rt::make_ref<ui::TBSINGLELINEEDIT>("D"), Usual(ymd(2013, 1, 1)));
  auto num = add(rt::make_ref<ui::TBSINGLELINEEDIT>("N"), Usual(12.5));
  auto text = add(rt::make_ref<ui::TBCOMBOBOX>("C"), Usual("abc"));
  auto check = add(rt::make_ref<gui::Control>(gui::ControlKind::CheckBox, "K"), Usual(true));
  app::register_form_tool_classes();
  EXPECT_TRUE(w->send(rt::Symbol("ClearAll")).as_logic());  // by name, as forms call it
  EXPECT_TRUE(date->value().is_date() && date->value().as_date().empty());
  EXPECT_EQ(num->value().as_double(), 0.0);
  EXPECT_EQ(text->value().str(), "");
  EXPECT_TRUE(check->value().as_logic());
  w->DESTROY();
}

}  // namespace
