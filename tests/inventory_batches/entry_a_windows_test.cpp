// The new batch, margin and automatic batch dialogs worked through their
// controls: the rates following the MRP, the owner's call-backs, the fields
// SHOW unlocks, the margin dialog's keys and the automatic batch list.
#include <gtest/gtest.h>

#include <vector>

#include "inventory/batches/autobatch.h"
#include "inventory/lookupfields.h"
#include "inventory/batches/batchmargin.h"
#include "inventory/batches/newbatch.h"
#include "inventory/batches/registration.h"
#include "data/nodetable.h"
#include "data_inventory/global_settings.h"
#include "data_inventory/inventory_support.h"
#include "platform/gui/host.h"
#include "settings/constants.h"
#include "support/global_standin.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::inventory::batches;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

// ------------------------------------------------------------ the MRP rule

TEST(NewBatchRates, TheRatesFollowTheMrpAsItIsLeft) {
  const BatchFigures given{100, 80, 90, 85, 70, 2.5, 75, 1};
  auto with_mrp = [](BatchFigures f, double m) {
    f.mrp = m;
    return f;
  };
  struct Case {
    const char* what;
    BatchFigures given;
    double entered_with;
    BatchFigures now;
    bool follow, change_net;
    std::optional<BatchFigures> expected;
  } cases[] = {
      {"110 scales the rates", given, 100, with_mrp(given, 110), true, true,
       BatchFigures{110, 88, 99, 93.5, 77, 2.5, 82.5, 1}},
      {"the net rate stays without its flag", given, 100, with_mrp(given, 110), true, false,
       BatchFigures{110, 88, 99, 93.5, 77, 2.5, 75, 1}},
      {"no rule without the ratio flag", given, 100, with_mrp(given, 110), false, true, std::nullopt},
      {"0 puts the given figures back", given, 110, BatchFigures{0, 88, 99, 93.5, 77, 2.5, 82.5, 1}, true, true, given},
      {"the given MRP puts the given figures back", given, 110, BatchFigures{100, 50, 50, 50, 50, 9, 50, 9}, true,
       true, given},
      {"a first MRP clears the rates", BatchFigures{0, 5, 6, 7, 8, 9, 10, 11}, 0,
       BatchFigures{45, 5, 6, 7, 8, 9, 10, 11}, true, true, BatchFigures{45, 0, 0, 0, 0, 0, 0, 0}},
      {"an MRP below 1 divides by 1", BatchFigures{0.5, 0.333, 0.5, 0.5, 0.257, 0, 0.5, 0}, 0.5,
       BatchFigures{1, 0.333, 0.5, 0.5, 0.257, 0, 0.5, 0}, true, true, BatchFigures{1, 0.33, 0.5, 0.5, 0.26, 0, 0.5, 0}},
      {"a three-decimal purchase rate comes back with two", BatchFigures{100, 80, 90, 85, 70.125, 0, 75, 0}, 100,
       BatchFigures{200, 80, 90, 85, 70.125, 0, 75, 0}, true, true, BatchFigures{200, 160, 180, 170, 140.25, 0, 150, 0}},
      // Left as it was on entry: rates typed since stay.
      {"an unchanged MRP keeps typed rates", given, 100, BatchFigures{100, 60, 61, 62, 63, 3, 64, 2}, true, true,
       std::nullopt},
      {"an unchanged first MRP keeps typed rates", BatchFigures{}, 45, BatchFigures{45, 5, 6, 7, 8, 0, 9, 0}, true,
       true, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = rates_after_mrp(c.given, c.entered_with, c.now, c.follow, c.change_net);
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (!got) continue;
    const double g[] = {got->mrp, got->trade, got->sales, got->institution, got->purchase, got->excise, got->net, got->tpr};
    const BatchFigures& e = *c.expected;
    const double x[] = {e.mrp, e.trade, e.sales, e.institution, e.purchase, e.excise, e.net, e.tpr};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(g[i], x[i], 1e-9) << c.what << ", figure " << i;
  }
}

// ------------------------------------------------------------ the windows

// An entry form's side of the new batch window: it records the call-backs
// and reads the values through the window's control variables.
class TestOwner : public rt::Object {
 public:
  static const rt::ClassInfo& klass() {
    using Args = std::span<const Usual>;
    static const rt::ClassInfo c =
        rt::ClassInfo("NEWBATCHTESTOWNER")
            .method("ASSIGNRATES",
                    [](rt::Object& o, Args a) {
                      auto& self = static_cast<TestOwner&>(o);
                      self.letters.push_back(rt::arg(a, 1).is_string() ? rt::arg(a, 1).str() : "?");
                      self.first_args.push_back(rt::arg(a, 0).is_logic() && rt::arg(a, 0).as_logic());
                      return Usual(true);
                    })
            .method("INITFROMBHWINDOW", [](rt::Object& o, Args a) {
              auto& self = static_cast<TestOwner&>(o);
              rt::Object& w = *rt::arg(a, 0).as_object();
              auto value = [&w](const char* ivar) {
                return static_cast<ui::TEXTCONTROL&>(*w.get(Symbol(ivar)).as_object()).VALUE();
              };
              self.mrp = value("ODCMBHMRP").as_double();
              self.trade = value("ODCMBHTPRICE").as_double();
              self.batch = util::trim(value("ODCMBHNO").str());
              self.returned = true;
              return Usual(true);
            });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<std::string> letters;
  std::vector<bool> first_args;
  double mrp = 0, trade = 0;
  std::string batch;
  bool returned = false;
};

class BatchDialogs : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  void SetUp() override {
    register_batch_handling();
    inventory::register_lookup_field_classes();
    co.check({"GROUP"});
    settings::set_globalconst(globals);
  }
  void TearDown() override {
    settings::set_globalconst({});
    data::GLOBALCLOSE();
  }
  static ui::TEXTCONTROL& edit(gui::Window& w, const char* name) {
    return dynamic_cast<ui::TEXTCONTROL&>(*w.control(Symbol(name)));
  }
  static double number(gui::Window& w, const char* name) { return edit(w, name).VALUE().as_double(); }
  // Gives the field the focus, types a value and moves on to `next`.
  static void retype(gui::Window& w, const char* name, double v, const char* next) {
    w.set_focus(w.control(Symbol(name)));
    edit(w, name).VALUE(Usual(v));
    w.set_focus(w.control(Symbol(next)));
  }
  NewBatchValues standard() {
    NewBatchValues v;
    v.batch_no = "BN01";
    v.stock_date = rt::Date::from_ymd(2025, 4, 1);
    v.figures = {100, 80, 90, 85, 70, 2.5, 75, 1};
    v.expiry = rt::Date::from_ymd(2027, 3, 1);
    return v;
  }
  NewBatchShow all_editable() {
    NewBatchShow h;
    h.mrp = h.trade = h.sales = h.institution = h.purchase = h.net = h.expiry = h.manufactured = h.excise = h.tpr =
        true;
    return h;
  }

  test::InventoryFolder co;
  settings::SYSCONSTCLASS* sys = &co.sys();
  Ref<test::StandInGlobals> globals = make_ref<test::StandInGlobals>();
  test::GlobalSettings constants;
};

TEST_F(BatchDialogs, NewBatchWindowRescalesTheRatesAndKeepsWhatTheUserTyped) {
  auto owner = make_ref<TestOwner>();
  auto w = NEWBATCHWINDOW::make({}, owner);
  w->INITRATES(standard());
  w->SHOW(all_editable());
  EXPECT_EQ(w->caption(), "New Batch No. Entry");
  EXPECT_FALSE(w->system_menu());

  retype(*w, "MBHMRP", 110, "MBHPPRICE");
  EXPECT_DOUBLE_EQ(number(*w, "MBHTPRICE"), 88);
  EXPECT_DOUBLE_EQ(number(*w, "MBHIPRICE"), 93.5);
  EXPECT_DOUBLE_EQ(number(*w, "MBHNPRICE"), 82.5);
  EXPECT_DOUBLE_EQ(number(*w, "MBHEXDUTY"), 2.5);

  // A rate typed afterwards survives a visit to the MRP that changes nothing.
  retype(*w, "MBHTPRICE", 91, "MBHMRP");
  w->set_focus(w->control(Symbol("MBHSPRICE")));
  EXPECT_DOUBLE_EQ(number(*w, "MBHTPRICE"), 91);
  EXPECT_DOUBLE_EQ(number(*w, "MBHSPRICE"), 99);

  // Back to the given MRP: the given figures return.
  retype(*w, "MBHMRP", 100, "MBHSPRICE");
  EXPECT_DOUBLE_EQ(number(*w, "MBHTPRICE"), 80);

  w->RETURNTOOWNER();
  EXPECT_TRUE(owner->returned);
  EXPECT_DOUBLE_EQ(owner->mrp, 100);
  EXPECT_DOUBLE_EQ(owner->trade, 80);
  EXPECT_EQ(owner->batch, "BN01");
  EXPECT_TRUE(w->destroyed());
}

TEST_F(BatchDialogs, NewBatchWindowShowsWhatTheSettingsAndTheOwnerAllow) {
  sys->USEEXPIRY = false;
  sys->EDTEXDUTY = true;
  auto w = NEWBATCHWINDOW::make({}, {});
  w->INITRATES(standard());
  NewBatchShow h;  // nothing editable, box/loose hidden
  w->SHOW(h);
  for (const char* n : {"MBHMRP", "MBHTPRICE", "MBHSPRICE", "MBHIPRICE", "MBHPPRICE", "MBHNPRICE", "MBHTPR",
                        "MBHMFG", "MBHEXPIRY", "MBHNO", "MBHSTOCKDT"})
    EXPECT_FALSE(w->control(Symbol(n))->enabled()) << n;
  EXPECT_TRUE(w->control(Symbol("MBHEXDUTY"))->enabled());
  EXPECT_FALSE(w->control(Symbol("MBHEXPIRY"))->visible());
  EXPECT_FALSE(w->control(Symbol("SC_BHEXPIRY"))->visible());
  EXPECT_EQ(edit(*w, "MBHEXPIRY").VALUE().as_date(), rt::Date::from_ymd(2027, 3, 1));
  for (const char* n : {"MBHBOX", "MBHLOOSE", "MBHBOXLOOSE"}) EXPECT_FALSE(w->control(Symbol(n))->visible()) << n;
  EXPECT_EQ(edit(*w, "MBHBOXLOOSE").VALUE().str(), "L");
  EXPECT_EQ(edit(*w, "MBHLTI").VALUE().str(), "I");
  // Without an owner OK only closes.
  w->RETURNTOOWNER();
  EXPECT_TRUE(w->destroyed());
}

TEST_F(BatchDialogs, BoxOrLooseIsToldToTheOwner) {
  sys->SALESINBOX = true;
  auto owner = make_ref<TestOwner>();
  auto w = NEWBATCHWINDOW::make({}, owner);
  NewBatchValues v = standard();
  v.box_loose = "B";
  w->INITRATES(v);
  NewBatchShow h = all_editable();
  h.show_box_loose = true;
  w->SHOW(h);
  EXPECT_TRUE(w->control(Symbol("MBHLOOSE"))->visible());
  EXPECT_EQ(edit(*w, "MBHBOXLOOSE").VALUE().str(), "B");
  edit(*w, "MBHBOXLOOSE").VALUE(Usual("L"));  // the click checks the button (the renderer's part)
  w->dispatch(gui::Event{gui::EventKind::ButtonClick, w->control(Symbol("MBHLOOSE"))});
  ASSERT_EQ(owner->letters.size(), 1u);
  EXPECT_EQ(owner->letters[0], "L");
  EXPECT_TRUE(owner->first_args[0]);
  w->DESTROY();
}

TEST_F(BatchDialogs, MarginWindowUnlocksTheSeventhValueForASuperUserOnly) {
  auto w = DISPBHMARGINWINDOW::make({});
  for (int n = 1; n <= 7; ++n) {
    w->set_label(n, "Margin " + std::to_string(n));
    w->set_margin(n, n * 1.5);
  }
  w->set_caption("Margin Calculation");
  w->SHOW();
  EXPECT_EQ(edit(*w, "MARGIN3").TEXTVALUE().find("4.50") != std::string::npos, true) << edit(*w, "MARGIN3").TEXTVALUE();
  EXPECT_EQ(w->control(Symbol("MARGIN3"))->alignment(), gui::TextAlignment::Right);

  struct Case { const char* what; bool super; unsigned mods; bool unlocks; } cases[] = {
      {"an ordinary user", false, 0, false},
      {"a super user with Ctrl", true, gui::ModControl, false},
      {"a super user", true, 0, true},
  };
  for (const Case& c : cases) {
    globals->super = c.super;
    w->KEYUP(gui::vk::F2, c.mods);
    EXPECT_EQ(w->LEDIT, c.unlocks) << c.what;
    EXPECT_EQ(w->control(Symbol("MARGIN7"))->enabled(), c.unlocks) << c.what;
    for (int n = 1; n <= 6; ++n) EXPECT_FALSE(w->control(Symbol("MARGIN" + std::to_string(n)))->enabled()) << c.what;
  }
  EXPECT_EQ(w->focused(), w->control(Symbol("MARGIN7")));
  edit(*w, "MARGIN7").VALUE(Usual(12.25));
  EXPECT_DOUBLE_EQ(w->margin(7), 12.25);

  // Help with no text shows nothing (no host: a box would have nowhere to go).
  EXPECT_TRUE(w->PBHELP());
  w->KEYUP(gui::vk::ESCAPE, gui::ModShift);
  EXPECT_FALSE(w->destroyed());
  w->KEYUP(gui::vk::ESCAPE, 0);
  EXPECT_TRUE(w->destroyed());
}

TEST_F(BatchDialogs, MarginHelpShowsItsTextInABox) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  auto w = DISPBHMARGINWINDOW::make({});
  w->HELPTEXT = "Margin on the trade rate.";
  std::string shown, caption;
  host.answer_modal([&](gui::Window& box) {
    caption = box.caption();
    if (auto* b = dynamic_cast<ui::DLGTEXTBOX*>(&box)) shown = b->MESSAGE();
    return Usual();
  });
  w->PBHELP();
  EXPECT_EQ(caption, "Margin Calculation");
  EXPECT_NE(shown.find("Margin on the trade rate."), std::string::npos) << shown;
  w->DESTROY();
}

TEST_F(BatchDialogs, AutomaticBatchListShowsTheRowsReadOnly) {
  constants.set("BHNOWIDTH", Usual(20L));
  auto w = AUTOBATCHSELECTIONWINDOW::make({});
  auto* grid = dynamic_cast<ui::TBBROWSER*>(w->control(Symbol("AUTOBATCHSELECTIONBROWSER")));
  ASSERT_NE(grid, nullptr);
  w->SHOW(0, rt::Array{});
  EXPECT_EQ(w->rows()->RECCOUNT(), 0);
  EXPECT_EQ(w->caption(), "Auto Selected Batch List");

  const rt::Array rows{Usual(rt::Array{Usual("A1"), Usual("B1"), Usual(10.0), Usual(2.0), Usual(0.0), Usual(0.0),
                                       Usual(0.0), Usual(1L), Usual(12.5), Usual(10L)}),
                       Usual(rt::Array{Usual("A1"), Usual("B2"), Usual(4.0), Usual(0.0), Usual(0.0), Usual(0.0),
                                       Usual(0.0), Usual(2L), Usual(12.0), Usual(10L)})};
  w->SHOW(0, rows);
  EXPECT_EQ(w->rows()->RECCOUNT(), 2);
  const rt::Array cols = batch_selection_columns();
  ASSERT_EQ(cols.size(), 8u);
  EXPECT_EQ(cols[1].as_array()[1].str(), "Batch No.");
  EXPECT_EQ(cols[1].as_array()[3].as_long(), 20);
  EXPECT_EQ(cols[4].as_array()[1].str(), "Sold Qty");
  w->rows()->GOTOP();
  EXPECT_DOUBLE_EQ(w->rows()->FIELDGET(Usual("BHQTY")).as_double(), 0);
  EXPECT_EQ(batch_selection_structure()[2].as_array()[3].as_long(), 20);
  EXPECT_TRUE(w->PBOK());
  EXPECT_TRUE(w->destroyed());
}

}  // namespace
