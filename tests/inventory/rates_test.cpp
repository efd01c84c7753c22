#include "inventory/rates.h"

#include <gtest/gtest.h>

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data_inventory/global_settings.h"
#include "data_inventory/inventory_support.h"
#include "inventory/linevalues.h"
#include "util/messages.h"

namespace {

using namespace quim;
using namespace quim::inventory;
using data::inventory::BATCH;
using data::inventory::NewBatch;
using data::inventory::PRODUCT;
using data::inventory::TAXTYPE;
using rt::Usual;
using test::add;
using test::in_order;
using test::ymd;

// A product A1 with three batches (the latest expiry last in BH_PX, each
// with its own purchase tax type) and two tax types: "P5" 5 % on the
// price, "PM" 10 % on the MRP less a 40 % abatement.
class Rates : public ::testing::Test {
 protected:
  void SetUp() override {
    globals.set("STOCKBASIS", Usual(1));
    folder.check({"PRODUCT", "BATCH", "TAXTYPE", "CRDRDTL"});
    products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
    add(*products, {{"PDCODE", Usual("A1")}, {"PDQZVRATE", Usual(36.0)}, {"PDBOXSIZE", Usual(10)}});
    add(*products, {{"PDCODE", Usual("A2")}, {"PDQZVRATE", Usual(7.0)}});
    taxes = data::open_table<TAXTYPE>(in_order(Usual("TX_NO")));
    add(*taxes, {{"TXSEQNO", Usual("P5")}, {"TXFLAG", Usual("P")}, {"TXRSTRATE", Usual(5.0)}});
    add(*taxes, {{"TXSEQNO", Usual("PM")},
                 {"TXFLAG", Usual("P")},
                 {"TXRSTRATE", Usual(10.0)},
                 {"TXMRPFLAG", Usual(true)},
                 {"TXLTEFLAG", Usual(true)},
                 {"TXABATERT", Usual(40.0)}});
    batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
    batch("B1", ymd(2025, 1, 31), 100, "P5");
    batch("B3", ymd(2026, 6, 30), 120, "PM");
    batch("B2", ymd(2025, 9, 30), 110, "P5");
  }
  void batch(const char* number, rt::Date expiry, double price, const char* tax) {
    NewBatch v;
    v.purchase_price = price;
    v.mrp = 200;
    v.expiry = expiry;
    v.box_size = 10;
    v.purchase_tax = tax;
    v.trade_price = price + 5;
    ASSERT_TRUE(batches->ADDNEWBATCH("A1", number, v));
  }

  test::InventoryFolder folder;
  test::GlobalSettings globals;
  rt::Ref<PRODUCT> products;
  rt::Ref<TAXTYPE> taxes;
  rt::Ref<BATCH> batches;
};

TEST_F(Rates, NetPurchaseRateOfABatchAddsTheTaxThatStaysInTheCost) {
  ASSERT_TRUE(batches->SEEKBATCH("A1          ", "B1"));
  struct Case {
    const char* tax;
    double discount;
    bool per_box;
    double rate;
  } cases[] = {
      {"P5", 0, true, 105},
      {"P5", 10, true, 94.5},   // 90 and 5 % of it
      {"P5", 10, false, 9.45},  // per unit of the box of 10
      {"P5", 100, true, 0},
      {"PM", 100, true, 12},  // only the tax on the MRP less its abatement: 10 % of 120
      {"PM", 0, true, 112},
  };
  for (const auto& c : cases) {
    taxes->GOTOP();
    const auto recno = taxes->RECNO();
    double box = 0;
    EXPECT_NEAR(GETBHNETPURCHRT(*batches, *taxes, c.discount, c.tax, c.per_box, &box), c.rate, 1e-9) << c.tax;
    EXPECT_EQ(box, 10);
    EXPECT_EQ(taxes->RECNO(), recno) << "the tax-type table stays where it stood";
  }
}

TEST_F(Rates, ProductPurchaseRateComesFromItsLatestBatchAtThatBatchsTaxType) {
  // The table stands on B1 (5 % on the price); the latest batch, B3, is
  // taxed on its MRP: its own tax type applies.
  ASSERT_TRUE(batches->SEEKBATCH("A1          ", "B1"));
  const auto b1 = batches->RECNO();
  ProductPurchaseRate r = GETPDPURCHRATE(*products, *batches, *taxes, "A1          ");
  EXPECT_NEAR(r.rate, (120 + 12) / 10.0, 1e-9);
  EXPECT_EQ(r.valuation, 36);
  EXPECT_EQ(r.box_size, 10);
  EXPECT_EQ(batches->RECNO(), b1);
  EXPECT_EQ(batches->INDEXORD(), 2) << "BH_PB again";

  // With the current batch asked for, B1 itself.
  r = GETPDPURCHRATE(*products, *batches, *taxes, "A1          ", false, true);
  EXPECT_NEAR(r.rate, 10.5, 1e-9);

  // No batch: rate 0, box 1, and the box only when asked.
  util::BoxRecorder shown;
  r = GETPDPURCHRATE(*products, *batches, *taxes, "A2          ");
  EXPECT_EQ(r.rate, 0);
  EXPECT_EQ(r.box_size, 1);
  EXPECT_EQ(r.valuation, 7);
  EXPECT_TRUE(shown.boxes().empty());
  GETPDPURCHRATE(*products, *batches, *taxes, "A2          ", true);
  ASSERT_EQ(shown.boxes().size(), 1u);
  EXPECT_EQ(shown.boxes()[0].text, "No Batch No. found for Product A2          ");
}

TEST_F(Rates, NoteLinesAreValuedByKindOnTheirChargedShare) {
  auto lines = data::open_table<data::inventory::CRDRDTL>();
  ASSERT_TRUE(products->SEEK(Usual("A1")));
  struct Case {
    const char* category;
    const char* kind;
    double rate, value;
  } cases[] = {
      {"R", "C", 8, 77},      // the line's own price per unit and its stored amount
      {"P", "M", 7.5, 77},    // a purchase line: own price less CDLESSBY, whatever the kind
      {"R", "M", 25, 20},     // MRP per unit on the charged 8/10 of the quantity (1.00)
      {"R", "P", 10, 8},      // the batch's purchase price
      {"R", "K", 3.6, 2.88},  // the product's valuation rate
      {"R", "X", 0, 0},
  };
  for (const auto& c : cases) {
    add(*lines, {{"CDTYPE", Usual(c.category)},
                 {"CDPDCODE", Usual("A1")},
                 {"CDBHNO", Usual("B1")},
                 {"CDPRICE", Usual(80.0)},
                 {"CDLESSBY", Usual(5.0)},
                 {"CDMRP", Usual(250.0)},
                 {"CDBOXSIZE", Usual(10)},
                 {"CDQTY", Usual(1.0)},
                 {"CDLOWUNIT", Usual(10)},
                 {"CDBASEQTY", Usual(8.0)},
                 {"CDFREEQTY", Usual(2.0)},
                 {"CDAMOUNT", Usual(77.0)}});
    const NoteLineValue v = GETCDPRICE(*lines, *batches, c.kind, false, products.get());
    EXPECT_NEAR(v.rate, c.rate, 1e-9) << c.category << c.kind;
    EXPECT_NEAR(v.value, c.value, 1e-9) << c.category << c.kind;
    EXPECT_EQ(v.box_size, 10);
  }
  const KindPrices prices{1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(PRICEBYKIND("N", prices), 5);
  EXPECT_EQ(PRICEBYKIND("K", prices), 7);
  EXPECT_EQ(PRICEBYKIND("X", prices), 0);
}

TEST_F(Rates, DiscountCarriedToThePriceBasis) {
  ASSERT_TRUE(batches->SEEKBATCH("A1          ", "B1"));  // purchase 100, trade 105, MRP 200, box 10
  struct Case {
    const char* basis;
    double amount;
    const char* type;
    double rate, trade;
    const char* kind;
    double result;
  } cases[] = {
      {"B", 12, "R", 100, 0, "C", 1.2},     // rate-wise: per unit of the line's box, whatever the basis
      {"B", 0, "%", 100, 0, "C", 0},        // nothing to carry
      {"B", 10, "%", 100, 0, "C", 10},      // the line rate itself
      {"M", 10, "%", 100, 0, "C", 20},      // on the MRP of the line's box: 200
      {"T", 10, "%", 100, 105, "P", 10.5},  // trade price; the line rate is the batch's purchase price
      {"T", 10, "%", 50, 105, "P", 10.5},   // a line rate of half the batch price halves the trade price
      {"T", -10, "%", 100, 105, "P", -10.5},
      {"B", 10, "%", 0, 0, "C", 0},  // a line rate below 0.01 divides by 0.01
  };
  for (const auto& c : cases) {
    folder.sys().DISCBASIS = c.basis;
    DiscountBasisLine line;
    line.discount = c.amount;
    line.discount_type = c.type;
    line.rate = c.rate;
    line.box_size = 10;
    line.trade_price = c.trade;
    line.quantity_factor = 1;
    line.rate_kind = c.kind;
    EXPECT_NEAR(CALCSTDISCOUNT(line, batches.get(), taxes.get()), c.result, 1e-9)
        << c.basis << c.amount << c.rate;
  }
}

}  // namespace

namespace {

using namespace quim;
using namespace quim::inventory;
using rt::Usual;

// A tax item of a printed invoice: only its code matters here.
class Item final : public rt::Object {
 public:
  explicit Item(std::string code) : code_(std::move(code)) {}
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("NETRATEITEM").access("TAXCD", [](rt::Object& o) {
      return Usual(static_cast<Item&>(o).code_);
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }

 private:
  std::string code_;
};

class PurchaseNetRates : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"TAXTYPE"});
    taxes = data::open_table<data::inventory::TAXTYPE>(test::in_order(Usual("TX_NO")));
    auto type = [&](const char* code, test::Values more) {
      test::Values v{{"TXSEQNO", Usual(code)}, {"TXFLAG", Usual("P")}, {"TXPOSTAC", Usual("PUR")}};
      v.insert(v.end(), more.begin(), more.end());
      test::add(*taxes, v);
    };
    type("P5", {{"TXRSTRATE", Usual(5.0)}});
    type("PV", {{"TXRSTRATE", Usual(5.0)}, {"TXVATFLAG", Usual(true)}});
    type("PA", {{"TXRSTRATE", Usual(5.0)}, {"TXABTRATE", Usual(4.0)}});
    type("PT", {{"TXRSTRATE", Usual(5.0)}, {"TXTAXAC", Usual("VATIN")}});
    type("PM", {{"TXRSTRATE", Usual(10.0)}, {"TXFQTYFLAG", Usual(true)}, {"TXMRPFLAG", Usual(true)}});
  }
  // The purchase line calculation: a line value of 100 with an abatement of
  // 10, tax 5 + 0.5 + 0.25, a further amount of 2 and an invoice discount of 3.
  static double line_value(PurchaseLineAmounts& a) {
    a.abatement = 10;
    a.tax = 5;
    a.sc = 0.5;
    a.adsc = 0.25;
    a.tpr = 2;
    a.header_disc = 3;
    return 100;
  }

  test::InventoryFolder folder;
  rt::Ref<data::inventory::TAXTYPE> taxes;
};

TEST_F(PurchaseNetRates, NetRatePerBoxKeepsWhatStaysInTheCost) {
  struct Case {
    const char* tax;
    double quantity, free;
    bool add_tax, charged;
    double rate;
  } cases[] = {
      {"P5", 10, 0, true, false, 94.75},                                     // 100 - 10 + 5.75 + 2 - 3
      {"P5", 10, 0, false, false, 89},      {"PV", 10, 0, true, false, 89},  // VAT: abatement off, no tax
      {"PT", 10, 0, true, false, 89},        // tax posted to an account of its own
      {"PA", 10, 0, false, false, 99},       // the abatement is kept in the cost
      {"P5", 0, 0, true, false, 0},          // nothing bought
      {"P5", 10, 2.5, false, true, 93.68},   // 89 x 10 / 9.5 charged units
      {"P5", 10, 2.5, false, false, 74.17},  // 89 x 10 / 12 units
      {"P5", 0, 2, false, true, 0},          // nothing charged: no division by 0
      {"PM", 0, 4, false, false, 223.94},    // free goods taxed on MRP: 222.5 and 5.75 / 4 per unit
  };
  for (const auto& c : cases) {
    PurchaseNetRateLine line{c.tax, c.quantity, c.free, 10, c.add_tax, c.charged};
    EXPECT_NEAR(CALCBHNETRT(*taxes, line, line_value), c.rate, 1e-9)
        << c.tax << " " << c.quantity << "+" << c.free;
  }
}

TEST_F(PurchaseNetRates, PrintedInvoiceLinesNeedATaxItemOfTheirCode) {
  const rt::Array items{Usual(rt::Ref<rt::Object>(rt::make_ref<Item>("PV"))),
                        Usual(rt::Ref<rt::Object>(rt::make_ref<Item>("P5")))};
  PurchaseNetRateLine line{"P5", 0, 0, 10, true, false};
  // A quantity of 0 takes the fallback quantity.
  EXPECT_EQ(GETPINETRT(items, *taxes, line, 10, line_value), std::optional<double>(94.75));
  line.tax_code = "PA";
  EXPECT_EQ(GETPINETRT(items, *taxes, line, 10, line_value), std::nullopt);
}

}  // namespace
