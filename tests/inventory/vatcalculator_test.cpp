#include "inventory/vatcalculator.h"

#include <gtest/gtest.h>

#include "data/inventory/documents/cashdtl.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/crdrhdr.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "data/settings_vatinv.h"
#include "data_inventory/inventory_support.h"

namespace {

using namespace quim;
using rt::Usual;

class VatCalculator : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"TAXTYPE", "BATCH", "STOCK", "CRDRHDR", "CRDRDTL", "VINVHDR"});
    taxes = data::open_table<data::inventory::TAXTYPE>();
    test::add(*taxes, {{"TXSEQNO", Usual("SV1")}, {"TXFLAG", Usual("S")}, {"TXRSTRATE", Usual(5.0)}});
    test::add(*taxes, {{"TXSEQNO", Usual("MRP")}, {"TXFLAG", Usual("S")}, {"TXRSTRATE", Usual(0.0)}});
    batches = data::open_table<data::inventory::BATCH>(test::in_order(Usual("BH_PB")));
    stock = data::open_table<data::inventory::STOCK>(test::in_order(Usual("ST_NO")));
  }
  void TearDown() override { data::vat_invoice_services() = {}; }
  void line(int no, const char* tax_type, double qty, double rate, double disc) {
    test::add(*stock, {{"STSR", Usual("C")}, {"STSERIES", Usual("A")}, {"STSEQNO", Usual(no)},
                       {"STTXSEQNO", Usual(tax_type)}, {"STQTYIN", Usual(qty)}, {"STRATE", Usual(rate)},
                       {"STBOXSIZE", Usual(1.0)}, {"STDISCOUNT", Usual(disc)}});
  }
  test::InventoryFolder folder;
  rt::Ref<data::inventory::TAXTYPE> taxes;
  rt::Ref<data::inventory::BATCH> batches;
  rt::Ref<data::inventory::STOCK> stock;
};

TEST_F(VatCalculator, StockLinesGiveTheDocumentsTotals) {
  line(1, "SV1", 10, 12.5, 10);  // 112.50, tax 5.63
  line(1, "MRP", 3, 10, 0);      // 30, untaxed
  auto calc = inventory::make_vat_calculator(*taxes, nullptr);
  calc->INITWITHZERO();
  for (stock->GOTOP(); !stock->EOF_(); stock->SKIP())
    calc->add_stock_line(*taxes, *batches, data::inventory::txt(*stock, "STTXSEQNO"), *stock);
  const std::array<double, 9> t = calc->totals();
  EXPECT_DOUBLE_EQ(t[0], 155);     // gross
  EXPECT_DOUBLE_EQ(t[1], 5.63);    // tax
  EXPECT_DOUBLE_EQ(t[3], 142.5);   // after line discounts
  EXPECT_DOUBLE_EQ(t[4], 142.5);   // net of every discount
  calc->INITWITHZERO();
  EXPECT_DOUBLE_EQ(calc->totals()[0], 0);
}

TEST_F(VatCalculator, TheNumberingSplitsAMixedDocumentWithTheProgramsCalculator) {
  folder.sys().VATINVTXSEQNO = "/SV1/";
  data::vat_invoice_services().make_calculator = [](data::DBFSERVER& t) {
    return inventory::make_vat_calculator(t, nullptr);
  };
  line(7, "SV1", 10, 12.5, 10);
  line(7, "MRP", 3, 10, 0);
  auto vinv = data::open_table<data::inventory::VINVHDR>();
  auto hdr = data::open_table<data::inventory::CRDRHDR>();
  auto dtl = data::open_table<data::inventory::CRDRDTL>();
  ASSERT_TRUE(data::UPDVIHTBL(*taxes, *batches, *hdr, *dtl, *stock, nullptr, *vinv, "C", 7, 148.13, true, false,
                              false, "A"));
  vinv->GOTOP();
  ASSERT_FALSE(vinv->EOF_());
  // The VAT part: 112.50 and its tax 5.63; the MRP part the rest of the document.
  EXPECT_DOUBLE_EQ(vinv->FIELDGET(Usual("VIHVATAMT")).as_double(), 118.13);
  EXPECT_DOUBLE_EQ(vinv->FIELDGET(Usual("VIHMRPAMT")).as_double(), 30);
}

}  // namespace
