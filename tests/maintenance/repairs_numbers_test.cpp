// The bar-code resequencing and the customer localities on a small company,
// with and without another station holding records.
#include <gtest/gtest.h>

#include "maintenance/repairs/barcodes.h"
#include "maintenance/repairs/localities.h"
#include "maintenance/repairs_support.h"

namespace quim::test {
namespace {

using maintenance::repairs::RepairOutcome;
using rt::Usual;
using Numbers = std::vector<long long>;

class BarCodes : public RepairsCompany {
 protected:
  void SetUp() override {
    RepairsCompany::SetUp();
    co_.make({"BATCH", "STOCK"});
    // Records out of product-and-batch order: P2 B1, P1 B2, P1 B1.
    put("BATCH", {{{"BHPDCODE", Usual("P2")}, {"BHNO", Usual("B1")}, {"LOTNO", Usual(7L)}},
                  {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B2")}, {"LOTNO", Usual(8L)}},
                  {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B1")}, {"LOTNO", Usual(9L)}}});
    // Two lines of P1 B1, one of P2 B1, one of a batch without a record.
    put("STOCK", {{{"STPDCODE", Usual("P1")}, {"STBHNO", Usual("B1")}, {"STLOTNO", Usual(1L)}},
                  {{"STPDCODE", Usual("P2")}, {"STBHNO", Usual("B1")}, {"STLOTNO", Usual(2L)}},
                  {{"STPDCODE", Usual("P3")}, {"STBHNO", Usual("B9")}, {"STLOTNO", Usual(3L)}},
                  {{"STPDCODE", Usual("P1")}, {"STBHNO", Usual("B1")}, {"STLOTNO", Usual(4L)}}});
  }
};

TEST_F(BarCodes, BatchesAreNumberedInProductAndBatchOrderAndTheirLinesFollow) {
  struct Case {
    double first;
    Numbers batches, lines;  // in record order: P2 B1, P1 B2, P1 B1; P1 B1, P2 B1, P3 B9, P1 B1
  };
  const Case cases[] = {
      {1000, {1002, 1001, 1000}, {1000, 1002, 3, 1000}},
      {1000, {1002, 1001, 1000}, {1000, 1002, 3, 1000}},  // a second run writes the same numbers
      {999000000001.0, {999000000003, 999000000002, 999000000001}, {999000000001, 999000000003, 3, 999000000001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    const RepairOutcome r = maintenance::repairs::resequence_barcodes(c.first);
    ASSERT_TRUE(r.ok()) << r.failure;
    EXPECT_EQ(r.changed, 3);
    EXPECT_TRUE(r.left.empty());
    EXPECT_EQ(numbers("BATCH", "LOTNO"), c.batches);
    // The line of a batch without a record keeps its number.
    EXPECT_EQ(numbers("STOCK", "STLOTNO"), c.lines);
  }
}

TEST_F(BarCodes, ABatchHeldElsewhereKeepsItsNumberWithItsLinesAndUsesItsNumberUp) {
  struct Case {
    const char* what;
    const char* table;
    std::int64_t record;
  };
  for (const Case& c : {Case{"the batch record", "BATCH", 3}, Case{"one of its stock lines", "STOCK", 4}}) {
    SCOPED_TRACE(c.what);
    RecordHolder other(c.table, {c.record});
    ASSERT_TRUE(other.held());
    const RepairOutcome r = maintenance::repairs::resequence_barcodes(1000);
    ASSERT_TRUE(r.ok()) << r.failure;
    EXPECT_EQ(r.changed, 2);
    ASSERT_EQ(r.left.size(), 1u);
    EXPECT_EQ(r.left[0], "Product P1 batch B1");
    other.let_go();
    // P1 B1 (first in order, 1000) is left whole; the others as if it had been numbered.
    EXPECT_EQ(numbers("BATCH", "LOTNO"), (Numbers{1002, 1001, 9}));
    EXPECT_EQ(numbers("STOCK", "STLOTNO"), (Numbers{1, 1002, 3, 4}));
  }
}

class Localities : public RepairsCompany {
 protected:
  void SetUp() override {
    RepairsCompany::SetUp();
    co_.make({"CUSTOMER", "LOCALITY"});
    // In the list's own order (by name): "", ANDHERI, BANDRA, GOREGAON.
    put("LOCALITY", {{{"LOCNAME", Usual("Goregaon")}},
                     {{"LOCNAME", Usual("Bandra")}},
                     {{"LOCNAME", Usual("")}},
                     {{"LOCNAME", Usual("andheri")}}});
    put("CUSTOMER",
        {{{"CUCODE", Usual("C1")},
          {"CUNAME", Usual("Two places")},
          {"CUADDRESS1", Usual("Near Goregaon station")},
          {"CUADDRESS2", Usual("bandra west")}},
         {{"CUCODE", Usual("C2")},
          {"CUNAME", Usual("Filled")},
          {"CUADDRESS1", Usual("Andheri east")},
          {"CULOCALITY", Usual("KURLA")}},
         {{"CUCODE", Usual("C3")},
          {"CUNAME", Usual("Inside a word")},
          {"CUADDRESS1", Usual("12 Xandheriy Road")}},
         {{"CUCODE", Usual("C4")}, {"CUNAME", Usual("Second line")}, {"CUADDRESS2", Usual("Goregaon (W)")}},
         {{"CUCODE", Usual("C5")}, {"CUNAME", Usual("Nowhere")}, {"CUADDRESS1", Usual("Pune")}}});
  }
};

TEST_F(Localities, EmptyLocalitiesTakeTheFirstListedNameFoundInTheAddress) {
  const RepairOutcome r = maintenance::repairs::update_customer_localities();
  ASSERT_TRUE(r.ok()) << r.failure;
  EXPECT_EQ(r.changed, 3);
  EXPECT_EQ(texts("CUSTOMER", "CULOCALITY"),
            (std::vector<std::string>{"BANDRA", "KURLA", "ANDHERI", "GOREGAON", ""}));
}

TEST_F(Localities, ACustomerHeldElsewhereKeepsItsBlankAndIsNamed) {
  RecordHolder other("CUSTOMER", {3});
  ASSERT_TRUE(other.held());
  const RepairOutcome r = maintenance::repairs::update_customer_localities();
  other.let_go();
  EXPECT_EQ(r.changed, 2);
  EXPECT_EQ(r.left, std::vector<std::string>{"Customer Inside a word"});
  EXPECT_EQ(texts("CUSTOMER", "CULOCALITY"),
            (std::vector<std::string>{"BANDRA", "KURLA", "", "GOREGAON", ""}));
  EXPECT_NE(maintenance::repairs::completion_text(r, "Updation Completed").find("Customer Inside a word"),
            std::string::npos);
}

}  // namespace
}  // namespace quim::test
