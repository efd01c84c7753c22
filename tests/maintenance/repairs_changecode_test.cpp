// The change-code dialog's own part: its refusals in their order, the
// question, and the rewrite of one code field with a record held by
// another station.
#include <gtest/gtest.h>

#include <optional>

#include "accounting/schedules/changecodewindow.h"
#include "data/fieldspecs.h"
#include "maintenance/repairs_support.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"

namespace quim::test {
namespace {

using gui::Driver;
using rt::Symbol;
using rt::Usual;
using Texts = std::vector<std::string>;

// A kind of the dialog over the customers' codes: the old code may be
// typed, "ZZ" is refused in the kind's own words, and the change rewrites
// CUCODE with the order asked for.
class CUSTOMERCODECHANGE final : public accounting::CHANGECODEWINDOW {
 public:
  void POSTINIT() override {
    if (gui::Control* old = control(Symbol("MOLDCODE"))) old->set_enabled(true);
    CHANGECODEWINDOW::POSTINIT();
  }
  bool FILLCOMBO(ui::TBCOMBOBOX& box) override {
    box.fill({{"Alpha", Usual("A1")}, {"Beta", Usual("B2")}});
    return true;
  }
  bool CHECKNEWCODE(const Usual& new_code, bool&) override {
    if (util::rtrim(new_code.str()) != "ZZ") return true;
    util::error_box("Code ZZ is kept for the head office");
    return false;
  }
  bool CHANGECODE(const Usual&, const Usual&, ui::SCROLLBARPROCESS&) override {
    data::OpenedTable<data::DBFSERVER> t(data::create_table(Symbol("CUSTOMER"), data::unopened()), {});
    if (t) result = CHANGESERVERCODE(*t, Symbol("CUCODE"), order);
    return true;
  }
  Usual order;
  accounting::ServerCodeChange result;
};

class ChangeCodeBase : public RepairsCompany {
 protected:
  void SetUp() override {
    RepairsCompany::SetUp();
    ui::register_framework_classes();
    co_.make({"CUSTOMER"});
    put("CUSTOMER", {{{"CUCODE", Usual("A1")}, {"CUNAME", Usual("one")}},
                     {{"CUCODE", Usual("B2")}, {"CUNAME", Usual("two")}},
                     {{"CUCODE", Usual("A1")}, {"CUNAME", Usual("three")}},
                     {{"CUCODE", Usual("A1")}, {"CUNAME", Usual("four")}}});
  }
  // Shows the dialog and works it while it is up.
  void run(const std::function<void(Driver&, CUSTOMERCODECHANGE&)>& work) {
    rt::Ref<CUSTOMERCODECHANGE> w = rt::make_ref<CUSTOMERCODECHANGE>();
    gui::Window::construct(*w, {});
    dialog_ = w;
    host_.answer_modal([&](gui::Window& win) {
      Driver d(win);
      work(d, *w);
      if (!win.destroyed()) win.end_dialog();
      return Usual();
    });
    w->SHOW("Customer Code", "Customer", rt::make_ref<data::CHARACTER7>());
  }
  Texts seen() {
    Texts out;
    for (std::size_t i = shown_; i < boxes_->boxes().size(); ++i) out.push_back(boxes_->boxes()[i].text);
    shown_ = boxes_->boxes().size();
    return out;
  }
  void answers(std::vector<bool> a) {
    boxes_.reset();
    boxes_.emplace(std::move(a));
    shown_ = 0;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::optional<util::BoxRecorder> boxes_{std::in_place};
  std::size_t shown_ = 0;
  rt::Ref<CUSTOMERCODECHANGE> dialog_;
};

TEST_F(ChangeCodeBase, TheChangeButtonRefusesInOrderAndPutsTheFocusOnTheField) {
  struct Case {
    const char* what;
    const char* choice;  // "" leaves the list empty
    const char* old_code;
    const char* new_code;
    const char* message;
    const char* focus;
  };
  const Case cases[] = {
      {"nothing chosen", "", "", "C9", "Empty Customer", "MCOMBONAME"},
      {"no old code", "Alpha", "", "C9", "Empty Old Customer Code", "MOLDCODE"},
      {"no new code", "Alpha", "A1", "", "Invalid New Customer Code", "MNEWCODE"},
      {"the old code again", "Alpha", "A1", "A1", "Invalid New Customer Code", "MNEWCODE"},
      {"refused by the kind", "Beta", "B2", "ZZ", "Code ZZ is kept for the head office", "MNEWCODE"},
  };
  run([&](Driver& d, CUSTOMERCODECHANGE&) {
    EXPECT_EQ(d.window().caption(), "Change Customer Code");
    EXPECT_EQ(d.caption("TXTOLDCODE"), "Old Customer Code");
    EXPECT_EQ(d.caption("TXTNEWCODE"), "New Customer Code");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      d.set_value("MCOMBONAME", Usual(c.choice));
      d.set_value("MOLDCODE", Usual(c.old_code));
      d.set_value("MNEWCODE", Usual(c.new_code));
      d.click("PBCHANGE");
      EXPECT_EQ(seen(), Texts{c.message});
      EXPECT_EQ(d.focus(), c.focus);
      EXPECT_FALSE(d.window().destroyed());
    }
  });
  EXPECT_EQ(texts("CUSTOMER", "CUCODE"), (Texts{"A1", "B2", "A1", "A1"}));
}

TEST_F(ChangeCodeBase, AChangeAsksFirstAndRewritesEveryRecordThatCarriesTheOldCode) {
  struct Case {
    const char* what;
    Usual order;
  };
  for (const Case& c : {Case{"in record order", Usual()}, Case{"through the code's order", Usual("CU_CD")}}) {
    SCOPED_TRACE(c.what);
    answers({false, true});  // No to the first question, Yes to the second
    run([&](Driver& d, CUSTOMERCODECHANGE& w) {
      w.order = c.order;
      d.set_value("MCOMBONAME", Usual("Alpha"));
      EXPECT_EQ(util::rtrim(d.text("MOLDCODE")), "A1");
      d.set_value("MNEWCODE", Usual("C9"));
      d.click("PBCHANGE");
      EXPECT_EQ(seen(), Texts{"Do you Really want to Change Customer Code ?"});
      EXPECT_EQ(boxes_->boxes().back().caption, "Customer Code");
      EXPECT_EQ(texts("CUSTOMER", "CUCODE"), (Texts{"A1", "B2", "A1", "A1"}));
      {
        RecordHolder other("CUSTOMER", {3});
        ASSERT_TRUE(other.held());
        d.click("PBCHANGE");
      }
      const Texts after = seen();
      ASSERT_EQ(after.size(), 2u);
      EXPECT_EQ(after[1], "1 record was in use at another station and kept the old code:\nCUSTOMER record 3");
      EXPECT_EQ(w.result.changed, 2);
      // The dialog stays for the next change, emptied.
      EXPECT_FALSE(d.window().destroyed());
      EXPECT_EQ(util::trim(d.text("MOLDCODE")), "");
      EXPECT_EQ(util::trim(d.text("MNEWCODE")), "");
    });
    EXPECT_EQ(texts("CUSTOMER", "CUCODE"), (Texts{"C9", "B2", "A1", "C9"}));
    // The record left is changed by the next run; the others are not found again.
    {
      data::OpenedTable<data::DBFSERVER> t(unopened("CUSTOMER"), {});
      const accounting::ServerCodeChange again =
          accounting::change_server_code(*t, Symbol("CUCODE"), Usual("A1"), Usual("C9"), c.order);
      EXPECT_EQ(again.changed, 1);
      EXPECT_TRUE(again.left.empty());
    }
    EXPECT_EQ(texts("CUSTOMER", "CUCODE"), (Texts{"C9", "B2", "C9", "C9"}));
    // Back to the start for the next case.
    data::OpenedTable<data::DBFSERVER> t(unopened("CUSTOMER"), {});
    accounting::change_server_code(*t, Symbol("CUCODE"), Usual("C9"), Usual("A1"));
  }
}

}  // namespace
}  // namespace quim::test
