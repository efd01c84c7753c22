// Quantity, packing and rate columns in units and in boxes.
#include "invreport/invcolumns.h"

#include <gtest/gtest.h>

#include "data/fieldspecs.h"
#include "invreport/invreport.h"
#include "platform/gui/host.h"
#include "settings/constants.h"

namespace {

using namespace quim;
using invreport::TBWINREPORTVX;
using rt::Array;
using rt::Symbol;
using rt::Usual;

class Columns : public ::testing::Test {
 protected:
  void SetUp() override {
    sys = rt::make_ref<settings::SYSCONSTCLASS>();
    sys->SALESINBOX = true;
    settings::set_sysconst(sys);
  }
  void TearDown() override { settings::set_sysconst({}); }
  rt::Ref<TBWINREPORTVX> report() {
    auto r = rt::make_ref<TBWINREPORTVX>();
    r->INIT(nullptr, false, true, false);
    return r;
  }
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  rt::Ref<settings::SYSCONSTCLASS> sys;
};

TEST_F(Columns, QuantitiesInBoxesKeepTheirLooseUnitsAndTheirSign) {
  auto r = report();
  ASSERT_TRUE(r->REPORTINBOX);  // from the company's setting
  auto pack = r->ADDPACKCOLUMN(Symbol("PACK"), "Packing", rt::make_ref<data::CHARACTERFS>(16));
  auto qty = r->ADDQTYCOLUMN(Symbol("QTY"), "Qty", rt::make_ref<data::NUMERICFS>(10, 3));
  EXPECT_EQ(qty->field_spec().LENGTH(), 13);  // room for five box digits and the separator
  EXPECT_EQ(qty->BOXQTYPICT, "99999");
  EXPECT_EQ(qty->LOOSEQTYPICT, "999.999");
  pack->VALUE(Usual(Array{Usual("10 TAB"), Usual(10L), Usual(10L), Usual(100L)}));
  struct Case {
    double qty;
    const char* text;
  } cases[] = {
      {25, "      2-5.000"},
      {30, "            3"},  // an exact number of boxes: no loose part
      {7, "      0-7.000"},
      {-25, "     -2-5.000"},  // the magnitude behind one sign, loose part kept
      {-30, "           -3"},
      {0, "            0"},  // zero takes the plain form
  };
  for (const Case& c : cases) {
    qty->VALUE(Usual::number(c.qty, 10, 3));
    EXPECT_EQ(qty->TEXTVALUE(), c.text) << c.qty;
  }
  // Too many boxes for the picture: stars, and the column counts it.
  qty->VALUE(Usual::number(1234567, 10, 3));
  EXPECT_NE(qty->TEXTVALUE().find('*'), std::string::npos) << qty->TEXTVALUE();
  EXPECT_EQ(qty->overflows, 1);

  // A packing given as plain text counts as boxes of 1: plain quantities.
  pack->VALUE(Usual("STRIP"));
  EXPECT_EQ(pack->BOXSIZE, 1);
  qty->VALUE(Usual::number(25, 10, 3));
  EXPECT_EQ(qty->TEXTVALUE(), "           25");
  qty->ZEROASDESH = true;
  qty->VALUE(Usual::number(0, 10, 3));
  EXPECT_EQ(qty->TEXTVALUE(), "           --");
}

TEST_F(Columns, PackingAndRatesFollowTheBoxSizeOfTheRow) {
  auto r = report();
  auto pack = r->ADDPACKCOLUMN(Symbol("PACK"), "Packing", rt::make_ref<data::CHARACTERFS>(16));
  auto rate = r->ADDRATECOLUMN(Symbol("RATE"), "Rate", rt::make_ref<data::NUMERICFS>(10, 2));
  auto qty = r->ADDQTYCOLUMN(Symbol("QTY"), "Qty", rt::make_ref<data::NUMERICFS>(7));
  EXPECT_EQ(qty->field_spec().LENGTH(), 10);
  EXPECT_EQ(qty->LOOSEQTYPICT, "9999");
  pack->VALUE(Usual(Array{Usual("10 TAB"), Usual(10L), Usual(20L), Usual(200L)}));
  EXPECT_EQ(pack->TEXTVALUE(), "20x10 10 TAB    ");
  rate->VALUE(Usual::number(12.5, 10, 2));
  EXPECT_EQ(rate->TEXTVALUE(), "    250.00");  // per box of 20
  rate->VALUE(Usual(Array{Usual::number(125, 10, 2), Usual(10L)}));  // per 10 units
  EXPECT_EQ(rate->TEXTVALUE(), "    250.00");

  // In units: no box prefix, rates per unit, quantities plain.
  r->REPORTINBOX = false;
  auto pack2 = r->ADDPACKCOLUMN(Symbol("PACK2"), "Packing", rt::make_ref<data::CHARACTERFS>(16));
  auto rate2 = r->ADDRATECOLUMN(Symbol("RATE2"), "Rate", rt::make_ref<data::NUMERICFS>(10, 2));
  auto qty2 = r->ADDQTYCOLUMN(Symbol("QTY2"), "Qty", rt::make_ref<data::NUMERICFS>(7));
  EXPECT_EQ(qty2->field_spec().LENGTH(), 7);
  pack2->VALUE(Usual(Array{Usual("10 TAB"), Usual(10L), Usual(20L), Usual(200L)}));
  EXPECT_EQ(pack2->TEXTVALUE(), "10 10 TAB       ");
  rate2->VALUE(Usual::number(12.5, 10, 2));
  EXPECT_EQ(rate2->TEXTVALUE(), "     12.50");
  qty2->VALUE(Usual(25L));
  EXPECT_EQ(qty2->TEXTVALUE(), "     25");
}

}  // namespace
