// The scheme and lot-rate dialogs of line entry, worked through a stand-in
// entry form, and the detail rows of a stock query.
#include <gtest/gtest.h>

#include <cmath>

#include "inventory/batches/freescheme.h"
#include "inventory/batches/lotrate.h"
#include "inventory/batches/registration.h"
#include "inventory/batches/stockqrydetail.h"
#include "platform/gui/host.h"
#include "platform/runtime/error.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/windows/datawindow.h"

#include "inventory/stock_company.h"

namespace {

using namespace quim;
using namespace quim::inventory::batches;
using rt::Symbol;
using rt::Usual;

TEST(LotRate, TheRateOfAScheme) {
  struct Case {
    double rate, qty, free, lot;
  } cases[] = {
      {100, 10, 1, 90.91}, {10, 1, 1, 5},   {100, 10, 0, 100}, {100, 0, 5, 100},
      {100, -2, 1, 100},   {100, 10, -1, 100}, {0, 10, 1, 0},  {1, 2, 1, 0.67},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(lot_rate(c.rate, c.qty, c.free), c.lot) << c.rate << " " << c.qty << "+" << c.free;
}

TEST(FreeScheme, TheTotalIsSplitByTheScheme) {
  struct Case {
    double total, base, free, charged, free_out;
  } cases[] = {
      {23, 10, 1, 21, 2.09}, {22, 10, 1, 20, 2}, {35, 10, 2, 30, 5.83}, {35, 0, 0, 35, 0}, {0, 10, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const SchemeSplit s = split_by_scheme(c.total, c.base, c.free);
    EXPECT_DOUBLE_EQ(s.charged, c.charged) << c.total << " at " << c.base << "+" << c.free;
    EXPECT_DOUBLE_EQ(s.free, c.free_out) << c.total << " at " << c.base << "+" << c.free;
  }
  // Only the whole part of a free fraction counts again.
  EXPECT_DOUBLE_EQ(scheme_total(10, 2, 1, 0, 2.09), 23);
}

// A stand-in for the invoice forms that open the dialogs: the six
// quantity and scheme fields of one line.
class TestLineForm final : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c("TESTLINEFORM", &gui::Window::klass());
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override {
    for (const char* n : {"BCQTY", "LCQTY", "BFQTY", "LFQTY", "SCHBASE", "SCHFREE"})
      add_control(rt::make_ref<ui::TBSINGLELINEEDIT>(n));
  }
  ui::TBSINGLELINEEDIT* field(const char* n) { return dynamic_cast<ui::TBSINGLELINEEDIT*>(control(Symbol(n))); }
  double value(const char* n) { return rt::number_or_zero(field(n)->VALUE()); }
  void fill(double bc, double lc, double bf, double lf, double base, double free) {
    field("BCQTY")->VALUE(Usual(bc));
    field("LCQTY")->VALUE(Usual(lc));
    field("BFQTY")->VALUE(Usual(bf));
    field("LFQTY")->VALUE(Usual(lf));
    field("SCHBASE")->VALUE(Usual(base));
    field("SCHFREE")->VALUE(Usual(free));
  }
};

class LineDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::register_framework_classes();
    register_batch_handling();
    gui::Window::construct(*form, {});
  }
  rt::Ref<FREESCHEMEWINDOW> scheme_window(double box_size) {
    auto w = rt::make_ref<FREESCHEMEWINDOW>();
    gui::Window::construct(*w, form);
    w->ASSIGNCONTROL(box_size, form->field("BCQTY"), form->field("LCQTY"), form->field("BFQTY"), form->field("LFQTY"),
                     form->field("SCHBASE"), form->field("SCHFREE"));
    return w;
  }
  static double in(gui::Window& w, const char* n) {
    auto* e = dynamic_cast<ui::TEXTCONTROL*>(w.control(Symbol(n)));
    return e ? rt::number_or_zero(e->VALUE()) : std::nan("");
  }

  test::StockCompany co{{"PRODUCT"}};
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  rt::Ref<TestLineForm> form = rt::make_ref<TestLineForm>();
};

TEST_F(LineDialogs, OkSplitsTheLineBackIntoBoxesAndLooseUnits) {
  co.folder.sys().SALESINBOX = true;
  form->fill(2, 3, 0, 0, 10, 1);
  auto w = scheme_window(10);
  EXPECT_EQ(in(*w, "MBOXQTY"), 2);
  EXPECT_EQ(in(*w, "MLOOSEQTY"), 3);
  host.answer_modal([&](gui::Window& shown) -> Usual {
    EXPECT_EQ(shown.caption(), "Scheme Window");
    EXPECT_TRUE(shown.control(Symbol("MBOXQTY"))->visible());
    EXPECT_EQ(shown.control(Symbol("TXTQTY"))->caption(), "BoxQty  LooseQty");
    shown.send(Symbol("PBOK"));
    return {};
  });
  w->SHOW();
  EXPECT_TRUE(w->RTNVAL);
  EXPECT_EQ(form->value("BCQTY"), 2);
  EXPECT_EQ(form->value("LCQTY"), 1);
  EXPECT_EQ(form->value("BFQTY"), 0);
  EXPECT_DOUBLE_EQ(form->value("LFQTY"), 2.09);
  EXPECT_EQ(form->value("SCHBASE"), 10);
  EXPECT_EQ(form->value("SCHFREE"), 1);
}

TEST_F(LineDialogs, WithoutBoxesOneTotalFieldAndTheSchemeTypedIn) {
  form->fill(5, 30, 3, 0.5, 0, 0);  // box fields the form had filled are counted once and cleared
  auto w = scheme_window(1);
  host.answer_modal([&](gui::Window& shown) -> Usual {
    EXPECT_FALSE(shown.control(Symbol("MBOXQTY"))->visible());
    EXPECT_EQ(shown.control(Symbol("TXTQTY"))->caption(), "Total Qty");
    EXPECT_EQ(shown.control(Symbol("MLOOSEQTY"))->origin().x, shown.control(Symbol("MBOXQTY"))->origin().x);
    EXPECT_EQ(in(shown, "MLOOSEQTY"), 38);
    dynamic_cast<ui::TEXTCONTROL*>(shown.control(Symbol("MLOOSEQTY")))->VALUE(Usual(35.0));
    dynamic_cast<ui::TEXTCONTROL*>(shown.control(Symbol("MSCHBASEQTY")))->VALUE(Usual(10.0));
    dynamic_cast<ui::TEXTCONTROL*>(shown.control(Symbol("MSCHFREEQTY")))->VALUE(Usual(2.0));
    shown.send(Symbol("PBOK"));
    return {};
  });
  w->SHOW();
  EXPECT_TRUE(w->RTNVAL);
  EXPECT_EQ(form->value("BCQTY"), 0);
  EXPECT_EQ(form->value("LCQTY"), 30);
  EXPECT_EQ(form->value("BFQTY"), 0);
  EXPECT_DOUBLE_EQ(form->value("LFQTY"), 5.83);
  EXPECT_EQ(form->value("SCHBASE"), 10);
  EXPECT_EQ(form->value("SCHFREE"), 2);
}

TEST_F(LineDialogs, CancelAndShowingTooEarlyLeaveTheFormAlone) {
  co.folder.sys().SALESINBOX = true;
  form->fill(1, 0, 0, 0, 10, 1);
  auto w = scheme_window(0);  // no box size: taken as 1, so no boxes either
  EXPECT_EQ(w->BOXSIZE, 1);
  EXPECT_EQ(in(*w, "MBOXQTY"), 0);
  EXPECT_EQ(in(*w, "MLOOSEQTY"), 1);
  host.answer_modal([](gui::Window& shown) -> Usual {
    shown.send(Symbol("PBCANCEL"));
    return {};
  });
  w->SHOW();
  EXPECT_FALSE(w->RTNVAL);
  EXPECT_EQ(form->value("BCQTY"), 1);
  EXPECT_EQ(form->value("LFQTY"), 0);

  auto early = rt::make_ref<FREESCHEMEWINDOW>();
  gui::Window::construct(*early, form);
  early->SHOW();  // no modal runs: the script would fail on one
  EXPECT_FALSE(early->RTNVAL);
  ASSERT_FALSE(co.folder.boxes().empty());
  EXPECT_EQ(co.folder.boxes().back().text, "Use AssignControl() or AssignField() Before Show()");
  early->DESTROY();

  // Only single-line entry fields will do.
  auto wrong = rt::make_ref<FREESCHEMEWINDOW>();
  gui::Window::construct(*wrong, form);
  EXPECT_THROW(wrong->ASSIGNCONTROL(1, nullptr, form->field("LCQTY"), form->field("BFQTY"), form->field("LFQTY"),
                                    form->field("SCHBASE"), form->field("SCHFREE")),
               rt::RuntimeError);
  EXPECT_EQ(wrong->NFLAG, 0);
  wrong->DESTROY();
}

TEST_F(LineDialogs, TheLotRateFollowsTheFieldsAndOnlyOkConfirms) {
  auto open = [&](double rate, double qty, double free) {
    auto w = rt::make_ref<LOTRATEWINDOW>();
    gui::Window::construct(*w, form);
    dynamic_cast<ui::TEXTCONTROL*>(w->ODCMRATE)->VALUE(Usual(rate));
    dynamic_cast<ui::TEXTCONTROL*>(w->ODCMLOTQTY)->VALUE(Usual(qty));
    dynamic_cast<ui::TEXTCONTROL*>(w->ODCMLOTFRQTY)->VALUE(Usual(free));
    return w;
  };
  auto w = open(100, 10, 1);
  double shown_rate = 0;
  host.answer_modal([&](gui::Window& shown) -> Usual {
    shown_rate = in(shown, "MLOTRATE");
    EXPECT_FALSE(shown.control(Symbol("MLOTRATE"))->enabled());
    EXPECT_EQ(shown.focused(), shown.control(Symbol("MLOTQTY")));
    shown.send(Symbol("PBOK"));
    return {};
  });
  w->SHOW();
  EXPECT_TRUE(w->RTNVAL);
  EXPECT_DOUBLE_EQ(shown_rate, 90.91);
  EXPECT_DOUBLE_EQ(in(*w, "MLOTRATE"), 90.91);

  auto c = open(10, 1, 1);
  host.answer_modal([&](gui::Window& shown) -> Usual {
    dynamic_cast<ui::TEXTCONTROL*>(shown.control(Symbol("MLOTFRQTY")))->VALUE(Usual(4.0));
    shown.send(Symbol("DESTROY"));
    return {};
  });
  c->SHOW();
  EXPECT_FALSE(c->RTNVAL);
}

TEST(StockQueryDetail, TheQuantityColumnsFollowTheBoxSetting) {
  test::StockCompany co{{"PRODUCT"}};
  co.globals->set(Symbol("BHNOWIDTH"), Usual(15));
  for (bool boxed : {false, true}) {
    co.globals->set(Symbol("SALESINBOX"), Usual(boxed));
    STOCKQRYDETAIL rows;
    EXPECT_EQ(rows.boxed(), boxed);
    std::vector<std::string> names;
    for (const auto& c : rows.structure()) names.push_back(c.name.name());
    const std::vector<std::string> qty = boxed ? std::vector<std::string>{"STCQTY", "STFQTY", "STRQTY", "STTQTY"}
                                               : std::vector<std::string>{"STQTYIN", "STFREEQTY", "STREPLQTY", "STOTQTY1"};
    std::vector<std::string> want{"STSR", "STSEQSR", "STTRNTYPE", "STSEQNO", "STDATE", "STOCKISTNAME", "STBHNO"};
    want.insert(want.end(), qty.begin(), qty.end());
    for (const char* n : {"SCHEMEQTY", "SSTRATE", "STDISCOUNT", "SSTAMT", "PKTYPE", "STPDCODE"}) want.push_back(n);
    EXPECT_EQ(names, want) << boxed;
    EXPECT_EQ(rows.structure()[6].length, 15);   // the batch number as wide as the setting
    EXPECT_EQ(rows.structure()[16].length, 12);  // product codes
    const Usual charged = boxed ? Usual("2B 3L") : Usual(23.0);
    rows.UPDATEDATA(Usual("P"), true, Usual("S"), Usual("Sales Invoice"), Usual(12), Usual(co.today),
                    Usual("City Medicals"), Usual("B1"), charged, boxed ? Usual("1L") : Usual(1.0),
                    boxed ? Usual("") : Usual(0.0), boxed ? Usual("2B 4L") : Usual(24.0), Usual(9.5), Usual(1.25),
                    Usual(218.5), Usual("ABCDEFGHIJKL"), Usual("A"), Usual("10+1"));
    rows.UPDATEDATA(Usual("P"), true, Usual("R"), Usual("Sales Return"), Usual(13), Usual(co.today), Usual("Care"),
                    Usual("B2"), charged, charged, charged, charged, Usual(1), Usual(0), Usual(1), Usual("A1"),
                    Usual("B"), Usual(""));
    ASSERT_EQ(rows.LASTREC(), 2);
    rows.GOTOP();
    EXPECT_EQ(rows.send(Symbol("STPDCODE")).str(), "ABCDEFGHIJKL");  // all twelve characters kept
    EXPECT_EQ(rows.get(Symbol("STTRNTYPE")).str().substr(0, 13), "Sales Invoice");
    EXPECT_EQ(rows.get(Symbol("SCHEMEQTY")).str().substr(0, 4), "10+1");
    EXPECT_DOUBLE_EQ(rows.get(Symbol("SSTAMT")).as_double(), 218.5);
    EXPECT_EQ(rows.get(Symbol(qty[0])).to_text().find(boxed ? "2B 3L" : "23") != std::string::npos, true);
    // Overwriting the current row, and the other variant's columns do not exist.
    rows.UPDATEDATA(Usual("X"), false, Usual("S"), Usual("Changed"), Usual(12), Usual(co.today), Usual(""), Usual(""),
                    charged, charged, charged, charged, Usual(0), Usual(0), Usual(0), Usual(""), Usual(""), Usual(""));
    EXPECT_EQ(rows.LASTREC(), 2);
    EXPECT_EQ(rows.get(Symbol("PKTYPE")).str(), "X");
    EXPECT_THROW(rows.FIELDGET(Usual(boxed ? "STQTYIN" : "STCQTY")), rt::RuntimeError);
    rows.set(Symbol("STSR"), Usual("Q"));
    EXPECT_EQ(rows.get(Symbol("STSR")).str(), "Q");
  }
}

}  // namespace
