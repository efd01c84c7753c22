// A master reserved under a code and a name (as accounts, schedules, voucher
// types and day books are): the code is held before the name, a second form
// is refused on the first key another holds, and a master whose code and
// name share one series ends holding the name only.
#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"
#include "data/fieldspecs.h"
#include "masters_support.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"

namespace {

using namespace quim;
using accounting::masters::MASTERBROWSER;
using accounting::masters::MASTERFORM;
using accounting::masters::MasterKey;
using accounting::masters::MasterList;
using rt::Symbol;
using rt::Usual;
using test::str;

// The series the test forms reserve under; the second pair shares one.
struct Series {
  static inline const char* code = "TACD";
  static inline const char* name = "TANM";
};

class TESTACCOUNTWINDOW final : public MASTERFORM {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = MASTERFORM::with_key_checks(
        rt::ClassInfo("TESTACCOUNTWINDOW", &MASTERFORM::klass()).factory([] {
          return rt::Ref<rt::Object>(rt::make_ref<TESTACCOUNTWINDOW>());
        }),
        {"MACISNO", "MACNAME"});
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<MasterKey> master_keys() const override {
    return {{"MACISNO", Series::code, "AC_SR", 7, false}, {"MACNAME", Series::name, "AC_NM", 40, true}};
  }
  const char* master_table() const override { return "ACCOUNT"; }
  void INIT() override {
    static const gui::ControlTemplate controls[] = {
        {"TBSINGLELINEEDIT", "MACISNO", "", {40, 7, 40, 13}, 0, 7},
        {"TBSINGLELINEEDIT", "MACNAME", "", {40, 25, 160, 13}, 0, 40},
    };
    static const gui::DialogTemplate t{"TestAccountWindow", 210, 45, ui::dialog_font(), "Account", controls};
    ui::build_template(*this, t, [](const gui::ControlTemplate& c) -> rt::Ref<gui::Control> {
      auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(c));
      e->set_caption(c.name == "MACISNO" ? "Account Code" : "Account Name");
      return e;
    });
  }
  void TBINIT() override {
    value("MACISNO", Usual(std::string(7, ' ')));
    value("MACNAME", Usual(std::string(40, ' ')));
  }
  void TBREAD() override {
    value("MACISNO", SERVER()->FIELDGET(Usual("ACISNO")));
    value("MACNAME", SERVER()->FIELDGET(Usual("ACNAME")));
  }
  void TBUPDATE(bool commit) override {
    SERVER()->FIELDPUT(Usual("ACISNO"), Usual(text("MACISNO")));
    SERVER()->FIELDPUT(Usual("ACNAME"), Usual(text("MACNAME")));
    MASTERFORM::TBUPDATE(commit);
  }
};

class TESTACCOUNTBROWSER final : public MASTERBROWSER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTACCOUNTBROWSER", &MASTERBROWSER::klass()).factory([] {
      return rt::Ref<rt::Object>(rt::make_ref<TESTACCOUNTBROWSER>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  MasterList master_list() const override {
    return {"TESTACCOUNTWINDOW", "Account List", "ACCOUNT", "AC_NM", {{"Name", "ACNAME", 40}, {"Code", "ACISNO", 7}}};
  }
};

class TwoKeyMasters : public test::MasterWindows {
 protected:
  void SetUp() override {
    MasterWindows::SetUp();
    rt::register_class(TESTACCOUNTWINDOW::klass());
    rt::register_class(TESTACCOUNTBROWSER::klass());
    add_row("ACCOUNT", {{"ACISNO", Usual("C1")}, {"ACNAME", Usual("CASH")}});
    add_row("ACCOUNT", {{"ACISNO", Usual("B1")}, {"ACNAME", Usual("BANK")}});
  }
  void TearDown() override {
    MasterWindows::TearDown();
    Series::code = "TACD";
    Series::name = "TANM";
  }
  std::vector<std::string> held() {
    data::GLOBALTABLE* g = data::global_table();
    std::vector<std::string> out;
    g->SETORDER(Usual(0));
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1)) {
      const std::string kind = str(g->FIELDGET(Usual("TRNID")));
      const std::string sr = util::trim(str(g->FIELDGET(Usual("SR"))));
      if ((kind != "A" && kind != "M") || sr == "GLBMI") continue;
      std::string no = str(g->FIELDGET(Usual("NO")));
      no.erase(0, std::min(no.find_first_not_of('0'), no.size()));
      out.push_back(kind + " " + sr + " " + util::trim(no));
    }
    return out;
  }
};

TEST_F(TwoKeyMasters, TheCodeIsHeldBeforeTheNameAndASecondFormIsRefusedOnTheCode) {
  ui::TBTABLE& first = open_list("TESTACCOUNTBROWSER");
  ui::TBTABLE& second = open_list("TESTACCOUNTBROWSER", true);
  go_to(first, "ACISNO", "C1");
  first.TBMODIFY();
  auto& f1 = form<TESTACCOUNTWINDOW>(first);
  EXPECT_EQ(f1.GLOBALSRSR(), "TACD");
  EXPECT_EQ(f1.GLOBALSRNM(), "TANM");
  EXPECT_EQ(f1.GLOBALSR(), "");
  EXPECT_EQ(held(), (std::vector<std::string>{"M TACD C1", "M TANM CASH"}));

  go_to(second, "ACISNO", "C1");
  host_.answer_box(gui::id::OK);
  second.TBREMOVE();
  EXPECT_EQ(box_texts().back(), "Same Account Code is being used at other node/Option.\r\n Can not edit/delete it");
  EXPECT_FALSE(form<TESTACCOUNTWINDOW>(second).visible());

  // A new account may not take the name the first form holds.
  second.TBADD();
  auto& f2 = form<TESTACCOUNTWINDOW>(second);
  EXPECT_TRUE(f2.check_key(Usual("P1"), f2.control(Symbol("MACISNO"))));
  EXPECT_TRUE(f2.check_key(Usual("Cash Book"), f2.control(Symbol("MACNAME"))));
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f2.check_key(Usual("cash"), f2.control(Symbol("MACNAME"))));
  EXPECT_EQ(box_texts().back(), "Duplicate Account Name\r\nNot Allowed");

  // The first form renames its account: the new name is held, the old one
  // is free.
  EXPECT_TRUE(f1.check_key(Usual("Petty Cash"), f1.control(Symbol("MACNAME"))));
  host_.answer_box(gui::id::OK);
  EXPECT_FALSE(f2.check_key(Usual("petty cash"), f2.control(Symbol("MACNAME"))));
  EXPECT_EQ(box_texts().back(), "Same Account Name is being used at other node/Option.\r\n Can not edit/delete it");
  const auto h = held();
  EXPECT_NE(std::find(h.begin(), h.end(), "M TANM PETTY CASH"), h.end());
  EXPECT_EQ(std::find(h.begin(), h.end(), "M TANM CASH"), h.end());
  f2.value("MACISNO", Usual(std::string(7, ' ')));
  f2.value("MACNAME", Usual(std::string(40, ' ')));
  f2.TBCANCEL();
  f1.TBCANCEL();
  EXPECT_TRUE(held().empty());
}

TEST_F(TwoKeyMasters, ACodeAndNameInOneSeriesEndHoldingTheNameOnly) {
  Series::code = Series::name = "TVCD";
  ui::TBTABLE& list = open_list("TESTACCOUNTBROWSER");
  go_to(list, "ACISNO", "B1");
  list.TBMODIFY();
  auto& f = form<TESTACCOUNTWINDOW>(list);
  EXPECT_EQ(held(), std::vector<std::string>{"M TVCD BANK"});
  f.TBCANCEL();
  EXPECT_TRUE(held().empty());
}

}  // namespace
