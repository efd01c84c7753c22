// The take-over of orders to suppliers into the order exchange's lines:
// what a line becomes, that a line goes over once (in this opening and
// across openings), and the window's selection buttons and keys.
#include <gtest/gtest.h>

#include "accounting/interchange/evoranwin.h"
#include "data/inventory/documents/cfddtl.h"
#include "data/inventory/documents/invdtl.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/parties/supplier.h"
#include "platform/gui/event.h"
#include "support/company.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::accounting::interchange;
using data::inventory::C_FDDTL;
using data::inventory::INV_DTL;
using rt::Usual;

struct Exchange : ::testing::Test {
  void SetUp() override {
    ui::register_framework_classes();
    register_evoran_verify_classes();
    co.make({"C_FDDTL", "INV_DTL", "PRODUCT", "SUPPLIER"});
    co.rows<data::inventory::PRODUCT>({{{"PDCODE", Usual("P1")}, {"PDNAME", Usual("Paracip")}, {"PDPACKING", Usual("10x10")}}});
    co.rows<data::inventory::SUPPLIER>({{{"SUCODE", Usual("S1")}, {"SUPNAME", Usual("Acme Distributors")}}});
  }
  void order(long number, long line, const char* product, double qty, double free_qty, double rate) {
    co.rows<C_FDDTL>({{{"FDSR", Usual("F")}, {"FDSEQNO", Usual(static_cast<std::int64_t>(number))},
                       {"FDISEQNO", Usual(static_cast<std::int64_t>(line))}, {"FDDATE", Usual(test::ymd(2024, 6, 3))},
                       {"SUPCD", Usual("S1")}, {"PDCD", Usual(product)}, {"QTY1", Usual(qty)}, {"QTY2", Usual(free_qty)},
                       {"RATE", Usual(rate)}}});
  }
  rt::Array rows() {
    data::OpenedTable<C_FDDTL> lines({.access = data::Access::ReadOnly, .order = Usual("FD_NO")});
    data::OpenedTable<data::DBFSERVER> products(data::create_table(rt::Symbol("PRODUCT"), data::unopened()),
                                                {.order = Usual("PD_CD")});
    data::OpenedTable<data::DBFSERVER> suppliers(data::create_table(rt::Symbol("SUPPLIER"), data::unopened()),
                                                 {.order = Usual("SU_CD")});
    return order_rows(*lines, products.get(), suppliers.get());
  }
  TakeOverResult take(OrderTakeOver& t, const rt::Array& r) {
    data::OpenedTable<INV_DTL> inv;
    return t.run(*inv, r);
  }
  struct Stored {
    std::string series, number, product, supplier, name;
    double qty, free_qty, rate, amount;
    bool verified;
  };
  std::vector<Stored> stored() {
    std::vector<Stored> out;
    data::OpenedTable<INV_DTL> inv({.access = data::Access::ReadOnly});
    for (inv->GOTOP(); !inv->EOF_(); inv->SKIP(1)) {
      auto t = [&](const char* f) { return rt::text_or_empty(inv->FIELDGET(Usual(f))); };
      auto n = [&](const char* f) { return rt::number_or_zero(inv->FIELDGET(Usual(f))); };
      out.push_back({t("TRANSR"), t("TRANNO"), util::trim(t("SUPPDCODE")), util::trim(t("SUPCODE")),
                     util::trim(t("SUPNAME")), n("QTY"), n("FREEQTY"), n("RATE"), n("AMOUNT"),
                     rt::is_true(inv->FIELDGET(Usual("VERIFY")))});
    }
    return out;
  }
  test::Company co;
};

TEST_F(Exchange, EveryLineGoesOverAsAVerifiedOrderLine) {
  order(12, 1, "P1", 3.5, 1, 10.25);
  order(12, 2, "P9", 2, 0, 5);
  order(14, 1, "P1", 1, 0.5, 7.25);
  const rt::Array r = rows();
  ASSERT_EQ(r.size(), 3u);
  ASSERT_EQ(r[1].as_array().size(), 44u);
  OrderTakeOver t;
  const TakeOverResult done = take(t, r);
  EXPECT_EQ(done.selected, 3);
  EXPECT_EQ(done.appended, 3);
  EXPECT_EQ(take_over_text(done), "Completed");
  const std::vector<Stored> s = stored();
  ASSERT_EQ(s.size(), 3u);
  for (const Stored& x : s) {
    EXPECT_EQ(x.series, "PORD");
    EXPECT_TRUE(x.verified);
  }
  EXPECT_EQ(s[0].number, "        12");
  EXPECT_EQ(s[2].number, "        14");
  EXPECT_EQ(s[0].name, "Acme Distributors");
  EXPECT_EQ(s[0].supplier, "S1");
  EXPECT_EQ(s[0].product, "P1");
  EXPECT_DOUBLE_EQ(s[0].free_qty, 1);
  EXPECT_DOUBLE_EQ(s[2].free_qty, 0.5);
  // The amount is quantity times rate, rounded to two decimals when stored.
  EXPECT_DOUBLE_EQ(s[0].amount, 35.88);  // 35.875
  EXPECT_DOUBLE_EQ(s[2].amount, 7.25);
  // A product not in the master gives an empty name.
  EXPECT_EQ(util::trim(rt::text_or_empty(r[2].as_array()[5])), "");
}

TEST_F(Exchange, ASecondVerifyAndALaterOpeningSkipWhatWentOver) {
  order(12, 1, "P1", 3, 0, 10);
  order(12, 2, "P1", 3, 0, 10);  // the same product twice in one order
  order(13, 1, "P1", 4, 0, 10);
  OrderTakeOver first;
  EXPECT_EQ(take(first, rows()).appended, 3);
  const TakeOverResult again = take(first, rows());
  EXPECT_EQ(again.appended, 0);
  EXPECT_EQ(again.skipped, 3);
  EXPECT_EQ(take_over_text(again), "Completed\r\n3 lines were taken over before and skipped.");
  // A later opening: each stored record answers for one line, and a line
  // changed since (its quantity) goes over.
  {
    data::OpenedTable<C_FDDTL> lines;
    lines->GOBOTTOM();
    ASSERT_TRUE(lines->RLOCK(lines->RECNO()));
    lines->FIELDPUT(Usual("QTY1"), Usual(5.0));
    lines->COMMITANDUNLOCK();
  }
  OrderTakeOver later;
  const TakeOverResult r = take(later, rows());
  EXPECT_EQ(r.skipped, 2);
  EXPECT_EQ(r.appended, 1);
  EXPECT_EQ(stored().size(), 4u);
}

TEST_F(Exchange, NothingSelectedWritesNothing) {
  order(12, 1, "P1", 3, 0, 10);
  rt::Array r = rows();
  r[1].as_array()[1] = Usual(false);
  OrderTakeOver t;
  const TakeOverResult done = take(t, r);
  EXPECT_EQ(done.selected, 0);
  EXPECT_EQ(take_over_text(done), "No line is selected.");
  EXPECT_TRUE(stored().empty());
}

// The window as the user works it: the buttons, the grid's double click,
// Esc with and without a modifier.
TEST_F(Exchange, TheWindowsSelectionAndVerify) {
  order(12, 1, "P1", 3, 0, 10);
  order(12, 2, "P1", 4, 0, 10);
  order(13, 1, "P1", 5, 0, 10);
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, nullptr);
  rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("EVORANVERIFYPURCHASEORDER"), owner);
  auto* win = dynamic_cast<EVORANWIN*>(w.get());
  ASSERT_NE(win, nullptr);
  win->SHOW();
  EXPECT_EQ(win->caption(), "E-Voran Verify Order");
  ASSERT_EQ(win->rows()->RECCOUNT(), 3);
  auto selected = [&] {
    std::string s;
    for (std::size_t i = 1; i <= win->AEVORANARRAY.size(); ++i)
      s += rt::is_true(win->AEVORANARRAY[i].as_array()[1]) ? "x" : ".";
    return s;
  };
  EXPECT_EQ(selected(), "xxx");
  win->PBINVERTALL();
  win->PBINVERTALL();
  EXPECT_EQ(selected(), "xxx");
  win->PBDESELECTALL();
  EXPECT_EQ(selected(), "...");
  // The second row, double-clicked.
  ASSERT_TRUE(win->browser()->click_cell(2, 3, true));
  EXPECT_EQ(selected(), ".x.");
  win->PBOK();
  EXPECT_EQ(win->last_take_over().appended, 1);
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_DOUBLE_EQ(stored()[0].qty, 4);
  EXPECT_FALSE(co.boxes().empty());
  EXPECT_EQ(co.boxes().back().text, "Completed");
  win->PBSELECTALL();
  win->PBOK();
  EXPECT_EQ(win->last_take_over().appended, 2);
  EXPECT_EQ(win->last_take_over().skipped, 1);
  // Esc with Ctrl held leaves it open; Esc alone closes it.
  win->dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, 27, gui::ModControl));
  EXPECT_FALSE(win->destroyed());
  win->dispatch(gui::Event(gui::EventKind::KeyUp, nullptr, 27));
  EXPECT_TRUE(win->destroyed());
  owner->DESTROY();
}

TEST_F(Exchange, AnEmptyListOrAnotherModeDoesNothing) {
  auto owner = rt::make_ref<gui::Window>();
  gui::Window::construct(*owner, nullptr);
  rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol("EVORANWIN"), owner);
  auto* win = dynamic_cast<EVORANWIN*>(w.get());
  ASSERT_NE(win, nullptr);
  win->SHOW();
  EXPECT_EQ(win->caption(), "E-Voran Verification");
  EXPECT_TRUE(win->PBSELECT());
  EXPECT_TRUE(win->PBOK());
  EXPECT_EQ(co.boxes().back().text, "No line is selected.");
  EXPECT_TRUE(stored().empty());
  win->DESTROY();
  owner->DESTROY();
}

}  // namespace
