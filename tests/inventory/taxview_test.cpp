// The tax calculation break-up against a computed invoice: the rows per tax
// type, the returns row, the header's totals, the on-account amount and the
// purchase check, and the window that shows them.
#include "inventory/taxview.h"

#include <gtest/gtest.h>

#include "platform/gui/host.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"

namespace {

using namespace quim;
using namespace quim::inventory;

TaxTypeSource::Row type(const char* code, double rate, const char* side) {
  TaxTypeSource::Row r;
  r.TXFLAG = side;
  r.rules.TAXCD = code;
  r.rules.TAXRT = rate;
  r.rules.RSTRT = rate;
  return r;
}

SalesLine line(double qty, double rate, double disc) {
  SalesLine l;
  l.qty = qty;
  l.rate = rate;
  l.disc = disc;
  return l;
}

// Ten units at 100 less 10 % under S1 (12.5 %), nothing under S3, and a
// return of 200 (value 190) with an on-account note of 50 under S2.
rt::Ref<SITAXSYSTEM> invoice() {
  auto s = rt::make_ref<SITAXSYSTEM>(TaxTypeSource{{type("S1", 12.5, "S"), type("S2", 4, "S"), type("S3", 5, "S")}});
  s->SCALCITVALUE(nullptr, nullptr, "S1", line(10, 100, 10));
  s->SCALCTAXANDHDDISC(0);
  SITAXSYSITEM& s2 = s->item(2);
  s2.CDRAMT = 200;
  s2.CDRVAL = 190;
  s2.CDACAMT = 50;
  return s;
}

TEST(TaxView, SalesRowsOfAComputedInvoice) {
  rt::Ref<SITAXSYSTEM> s = invoice();
  SalesHeader h;
  h.MINVSALEAMT = 1000;
  h.MINVCDAMT = 240;
  h.MINVTOTAMT = 900;
  h.MINVGROSSAMT = 900;
  h.MINVTAXAMT = 112.5;
  const TaxView v = sales_tax_view(*s, h);
  ASSERT_EQ(v.rows.size(), 3u);
  EXPECT_EQ(v.rows[0].TAXTYPE, "S1");
  const std::vector<double> s1 = {1000, 100, 0, 900, 0, 900, 112.5, 0, 0, 1012.5};
  EXPECT_EQ(v.rows[0].amounts, s1);
  // A type with only returns: its own row, then the returns row.
  EXPECT_EQ(v.rows[1].TAXTYPE, "S2");
  EXPECT_EQ(v.rows[2].TAXTYPE, "  Rtn");
  const std::vector<double> rtn = {0, 0, 200, -200, -10, 0, 0, 0, 0, -190};
  EXPECT_EQ(v.rows[2].amounts, rtn);
  // Totals from the header; the taxable sum from every item.
  EXPECT_DOUBLE_EQ(v.totals[0], 1240);
  EXPECT_DOUBLE_EQ(v.totals[1], 340);
  EXPECT_DOUBLE_EQ(v.totals[2], 190);  // the header's notes less the on-account amount
  EXPECT_DOUBLE_EQ(v.totals[5], 900);
  EXPECT_DOUBLE_EQ(v.totals[9], 1062.5);
  EXPECT_EQ(v.on_account, "On Ac==      50.00");
  EXPECT_EQ(v.footer, "");
}

TEST(TaxView, TheWindowShowsTheRowsAndTheTotal) {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  register_tax_view_classes();
  rt::Ref<SITAXSYSTEM> s = invoice();
  rt::Ref<TAXCALCWINDOW> w = rt::make_ref<TAXCALCWINDOW>();
  gui::Window::construct(*w, nullptr);
  w->show_view(sales_tax_view(*s, SalesHeader{}), true);
  auto* grid = dynamic_cast<ui::TBBROWSER*>(w->control(rt::Symbol("TAXBREAKUPBROWSER")));
  ASSERT_NE(grid, nullptr);
  auto* rows = dynamic_cast<ui::BARRAYSERVER*>(grid->SERVER().get());
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->LASTREC(), 4);  // S1, S2, its returns and the total
  EXPECT_EQ(grid->COLUMNOPENCOUNT(), 11u);
  EXPECT_EQ(w->control(rt::Symbol("TXTCDACAMT"))->caption(), "On Ac==      50.00");
  w->RESIZEBROWSER();
  EXPECT_EQ(w->size().width, grid->size().width + 26);
  rows->GOTO(3);
  w->DESTROY();
  EXPECT_EQ(w->RTNVAL, 3);  // the row the grid stood on
}

TEST(TaxView, PurchaseCheckAgainstTheHeader) {
  PITAXSYSTEM s(TaxTypeSource{{type("P1", 12.5, "P"), type("P2", 4, "P")}});
  PurchaseLineAmounts a;
  s.PCALCAMTTX("P1", a, [](PurchaseLineAmounts& x) {
    x.taxable = 100;
    return 100.0;
  });
  PurchaseHeader h;
  h.net = 112.5;  // 100 + 12.5, no freight or adjustment
  TaxView v = purchase_tax_view(s, h);
  ASSERT_EQ(v.rows.size(), 1u);
  const std::vector<double> p1 = {100, 0, 0, 0, 100, 12.5, 0, 0, 112.5};
  EXPECT_EQ(v.rows[0].amounts, p1);
  EXPECT_EQ(v.footer.size(), 58u);
  EXPECT_EQ(v.footer.substr(15, 28), "No Difference in Calculation");
  h.net = 110;
  h.freight = 2;
  v = purchase_tax_view(s, h);
  EXPECT_EQ(v.footer, "Difference in Calculation ==      110.00 -      110.50 =       -0.50");
}

}  // namespace
