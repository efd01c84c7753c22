// The second product's stock lines and supplier order lines, the
// order-exchange invoice lines, CSV import layouts, product links,
// categories, group names and document exports: their computed values,
// walks, keys and migrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/inventory/documents/cfddtl.h"
#include "data/inventory/documents/invdtl.h"
#include "data/inventory/masters/expmsg.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/imcsv.h"
#include "data/inventory/masters/pdlink.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/cstock.h"
#include "data_inventory/inventory_support.h"
#include "platform/runtime/expr.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using test::Values;
using test::add;

std::string text(data::DBFSERVER& s, const char* field) { return util::rtrim(s.FIELDGET(Usual(field)).str()); }

Usual day(int d) { return Usual(rt::Date::from_ymd(2024, 1, d)); }

std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// The rows from the current one on whose key in the current order is `key`.
int rows_with_key(data::DBFSERVER& s, const std::string& key) {
  int n = 0;
  for (; !s.EOF_() && s.ORDERKEYVAL().str() == key; s.SKIP()) ++n;
  return n;
}

template <class T>
rt::Ref<T> fresh(const char* prefix = "") {
  EXPECT_TRUE(data::check_tables({{T::klass().name().name(), prefix}}, false));
  auto t = data::open_table<T>();
  EXPECT_TRUE(t->USED());
  return t;
}

// ---- the second product's stock lines ------------------------------------------------------

TEST(SecondProductStock, IssueReceiptAndNameOfEachKind) {
  struct Case {
    const char *letter, *sub;
    bool issue, receipt;
    const char* name;
  } cases[] = {
      {"P", "", false, true, "Purchase"},    {"Q", "x", false, true, "Cash Purch"},
      {"K", "M", false, true, "Purc.Chln"},  {"T", "M", false, true, "PurcReturn"},
      {"t", "e", false, false, "PurcReturn"}, {"T", "", true, false, "PurcReturn"},
      {"M", "M", false, true, "Repl.Rcpt"},  {"m", "b", false, false, "Purc.Ret."},
      {"M", "S", true, false, "Purc.Ret."},  {"r", "", false, true, "SaleReturn"},
      {"o", "M", true, false, "SaleRet(W)"}, {"i", "P", false, false, "SaleRet(W)"},
      {"o", "", false, true, "SaleRet(W)"},  {"N", "M", true, false, "Repl.Issue"},
      {"n", "e", false, false, "Sale Ret."}, {"N", "+", false, true, "Sale Ret."},
      {"C", "", true, false, "Cash Sale"},   {"S", "S", true, false, "Sale"},
      {"S", "x", true, false, "Sale"},       {"S", "", false, false, "Sale"},
      {"s", "S", false, false, ""},          {"U", "+", false, true, "Surplus"},
      {"U", "-", true, false, "Shortage"},   {"U", "", false, false, ""},
      {"D", "", true, false, "Hold"},        {"I", "", true, false, "WholeSale"},
      {"H", "", true, false, "Sale Chln"},   {"Y", "", true, false, "Prod In"},
      {"Z", "", false, true, "Prod Out"},    {"p", "", false, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_issue_kind(c.letter, c.sub), c.issue) << c.letter << c.sub;
    EXPECT_EQ(is_receipt_kind(c.letter, c.sub), c.receipt) << c.letter << c.sub;
    const std::string name = transaction_type_name(c.letter, c.sub);
    EXPECT_EQ(name.size(), 10u);
    EXPECT_EQ(util::rtrim(name), c.name) << c.letter << c.sub;
  }
}

TEST(SecondProductStock, QuantitiesOfTheCurrentLine) {
  test::InventoryFolder folder;
  auto s = fresh<C_STOCK>();
  struct Case {
    Values line;
    double decimal, charge_factor, charge, free_factor, free, amount;
  } cases[] = {
      {{{"TOTQTY1", Usual(12)}, {"TOTQTY2", Usual(6)}, {"CONVFACTOR", Usual(10)}}, 12.6, 1, 12.6, 0, 0, 0},
      {{{"TOTQTY1", Usual(12)}, {"TOTQTY2", Usual(6)}, {"CONVFACTOR", Usual(0)}}, 12, 1, 12, 0, 0, 0},
      {{{"TOTQTY1", Usual(12)}, {"SCHBASEQTY", Usual(10.0)}, {"SCHFREEQTY", Usual(2.0)}},
       12, 10.0 / 12, 10, 2.0 / 12, 2, 0},
      {{{"TOTQTY1", Usual(3)}, {"TOTQTY2", Usual(1)}, {"CONVFACTOR", Usual(3)}, {"NETRT", Usual(10.0)}},
       10.0 / 3, 1, 10.0 / 3, 0, 0, 33.33},
  };
  for (const auto& c : cases) {
    add(*s, c.line);
    EXPECT_DOUBLE_EQ(s->DECIMALTOTQTY(), c.decimal);
    EXPECT_DOUBLE_EQ(s->CHARGEQTYFACTOR(), c.charge_factor);
    EXPECT_NEAR(s->CHARGEQTY(), c.charge, 1e-9);
    EXPECT_DOUBLE_EQ(s->FREEQTYFACTOR(), c.free_factor);
    EXPECT_NEAR(s->FREEQTY(), c.free, 1e-9);
    EXPECT_DOUBLE_EQ(s->STAMOUNT(), c.amount);
    EXPECT_DOUBLE_EQ(s->get(rt::Symbol("DECIMALTOTQTY")).as_double(), c.decimal);
  }
  EXPECT_EQ(s->INTQTY2(), 1);
  EXPECT_EQ(s->get(rt::Symbol("STSTOCKISTNAME")).str(), "");
  // An empty letter takes the line's own pair, whatever the sub-kind says.
  ASSERT_TRUE(s->RECLOCK());
  s->FIELDPUT(Usual("STSR"), Usual("S"));
  ASSERT_TRUE(s->COMMITANDUNLOCK());
  EXPECT_EQ(s->TRANTYPE(), "Sale      ");
  EXPECT_FALSE(s->ISISSUESR("", "S"));
  EXPECT_FALSE(s->ISRECEIPTSR("", "M"));
  EXPECT_TRUE(s->ISISSUESR("S", "S"));
}

class SecondProductQuantities : public ::testing::Test {
 protected:
  void SetUp() override {
    s = fresh<C_STOCK>();
    const std::string marked(1, static_cast<char>(200));
    const std::string high(1, static_cast<char>(130));
    auto line = [](const char* sr, const char* sub, const char* batch, int d, int q1, int q2 = 0) {
      return Values{{"PDCD", Usual("P1")}, {"STSR", Usual(sr)},   {"STISEQSR", Usual(sub)},
                    {"BHNO", Usual(batch)}, {"STDATE", day(d)},   {"TOTQTY1", Usual(q1)},
                    {"TOTQTY2", Usual(q2)}};
    };
    add(*s, line("P", "", "B1", 1, 10, 2));
    add(*s, line("S", "S", "B1", 5, 3, 1));
    add(*s, line("S", "", "B1", 5, 100));  // a sale with no sub-kind: neither
    Values marked_purchase = line("P", "", "B1", 3, 50);
    marked_purchase.push_back({"STOSEQNO", Usual(marked + "1")});
    add(*s, marked_purchase);
    Values marked_challan = line("K", "", "B1", 3, 4);
    marked_challan.push_back({"STOSEQNO", Usual(marked + "1")});
    add(*s, marked_challan);
    Values high_series = line("P", "", "B1", 4, 7);
    high_series.push_back({"STSEQSR", Usual(high)});
    add(*s, high_series);
    Values high_series_m = line("T", "M", "B1", 4, 1);
    high_series_m.push_back({"STSEQSR", Usual(high)});
    add(*s, high_series_m);
    add(*s, line("P", "", "B1", 10, 5));  // dated on the day asked
    add(*s, line("P", "", "B2", 6, 20));
    Values longer_code = line("P", "", "B1", 2, 1000);
    longer_code[0].second = Usual("P10");
    add(*s, longer_code);
    ASSERT_TRUE(s->SETORDER(Usual("St_dt")));
  }
  test::InventoryFolder folder;
  rt::Ref<C_STOCK> s;
};

TEST_F(SecondProductQuantities, NetUnitsBeforeADayAreAddedToTheTotals) {
  struct Case {
    const char* batch;
    rt::Date before;
    double whole, loose;
  } cases[] = {
      {"", rt::Date::from_ymd(2024, 1, 10), 32, 1},
      {"B1", rt::Date::from_ymd(2024, 1, 10), 12, 1},
      {"B1 ", rt::Date(), 17, 1},
      {"B2", rt::Date::from_ymd(2024, 1, 6), 0, 0},
      {"", rt::Date::from_ymd(2024, 1, 1), 0, 0},
  };
  for (const auto& c : cases) {
    double whole = 0, loose = 0;
    EXPECT_TRUE(s->CALCQTY("P1", c.batch, c.before, whole, loose));
    EXPECT_EQ(whole, c.whole) << c.batch;
    EXPECT_EQ(loose, c.loose) << c.batch;
  }
  // The totals are added to.
  double whole = 0, loose = 0;
  s->CALCQTY(" P1", "", rt::Date(), whole, loose);
  s->CALCQTY("P1", "", rt::Date(), whole, loose);
  EXPECT_EQ(whole, 2 * 37);
  EXPECT_EQ(loose, 2);
}

TEST(SecondProductStock, OrderNumberIsSoughtAmongOneDocumentsLines) {
  test::InventoryFolder folder;
  auto s = fresh<C_STOCK>();
  add(*s, {{"STSR", Usual("S")}, {"STSEQNO", Usual(12)}, {"STISEQNO", Usual("1")}, {"STOSEQNO", Usual("O1")}});
  add(*s, {{"STSR", Usual("S")}, {"STSEQNO", Usual(12)}, {"STISEQNO", Usual("2")}, {"STOSEQNO", Usual("O2")}});
  add(*s, {{"STSR", Usual("S")}, {"STSEQSR", Usual("A")}, {"STSEQNO", Usual(12)}, {"STOSEQNO", Usual("O3")}});
  add(*s, {{"STSR", Usual("S")}, {"STSEQNO", Usual(13)}, {"STOSEQNO", Usual("O4")}});
  ASSERT_TRUE(s->SETORDER(Usual("St_no")));
  EXPECT_TRUE(s->SEEKOSEQNO("S", 12, "O2"));
  EXPECT_EQ(text(*s, "STISEQNO"), "2");
  EXPECT_TRUE(s->send(rt::Symbol("SEEKOSEQNO"), {Usual("S"), Usual("12"), Usual("O1")}).as_logic());
  struct Miss {
    const char* order;
    long number;
  } misses[] = {{"O3", 12}, {"O4", 12}, {"O9", 12}, {"O1", 7}};
  for (const auto& m : misses) EXPECT_FALSE(s->SEEKOSEQNO("S", m.number, m.order)) << m.order;
}

// ---- supplier order lines -------------------------------------------------------------------

TEST(SupplierOrderLines, AmountPartyAndKey) {
  test::InventoryFolder folder;
  auto f = fresh<C_FDDTL>();
  add(*f, {{"FDSR", Usual("O")}, {"FDSSR", Usual("A")}, {"FDSEQNO", Usual(12)}, {"FDISEQNO", Usual(3)},
           {"WORDERNO", Usual("W1")}, {"QTY1", Usual(2.5)}, {"RATE", Usual(10.25)}});
  EXPECT_DOUBLE_EQ(f->FDAMOUNT(), 25.625);
  ASSERT_TRUE(f->RECLOCK());
  f->set(rt::Symbol("PARTYCD"), Usual("S01"));
  ASSERT_TRUE(f->COMMITANDUNLOCK());
  EXPECT_EQ(f->FIELDGET(Usual("SUPCD")).str(), "S01    ");
  EXPECT_EQ(f->get(rt::Symbol("PARTYCD")).str(), "S01    ");
  ASSERT_TRUE(f->SETORDER(Usual("FD_NO")));
  f->GOTOP();
  EXPECT_EQ(f->ORDERKEYVAL().str(), "OA000012000003W1" + std::string(23, ' '));
}

TEST(SupplierOrderLines, TheChangeThatBringsTheInvoiceSubSeriesFillsInvoicedRows) {
  struct Case {
    const char* old_name;  // how the old file spells the column, if it has it
    std::vector<const char*> expected;
  } cases[] = {{nullptr, {"", "B", ""}}, {"invseqsr", {"", "", ""}}};
  for (const auto& c : cases) {
    test::InventoryFolder folder;
    folder.sys().DEFAULTSSR = "B";
    rt::Array structure{col("FDSR", "C", 1), col("FDSEQNO", "N", 6), col("INVSEQNO", "N", 6)};
    if (c.old_name) structure.add(col(c.old_name, "C", 1));
    folder.make_table("C_FDDTL.DBF", structure,
                      {{{"FDSEQNO", Usual(1)}, {"INVSEQNO", Usual(0)}},
                       {{"FDSEQNO", Usual(2)}, {"INVSEQNO", Usual(15)}},
                       {{"FDSEQNO", Usual(3)}, {"INVSEQNO", Usual(0)}}});
    ASSERT_TRUE(data::check_tables({{"C_FDDTL", ""}}, false));
    EXPECT_TRUE(folder.log().empty());
    auto f = data::open_table<C_FDDTL>();
    f->SETORDER(Usual(0));
    std::vector<std::string> got;
    for (f->GOTOP(); !f->EOF_(); f->SKIP()) got.push_back(text(*f, "INVSEQSR"));
    EXPECT_EQ(got, std::vector<std::string>(c.expected.begin(), c.expected.end()));
  }
}

// ---- order-exchange invoice lines and import layouts -----------------------------------------

TEST(ExchangeInvoiceLines, KeysAndAnUndatedLine) {
  test::InventoryFolder folder;
  auto t = fresh<INV_DTL>();
  add(*t, {{"TRANSR", Usual("PINV")}, {"TRANNO", Usual("7")}, {"TRANDT", day(2)}, {"SUPCODE", Usual("S1")}});
  add(*t, {{"TRANSR", Usual("ZZZZ")}, {"TRANNO", Usual("9")}});
  struct Case {
    const char* tag;
    std::size_t length;
  } cases[] = {{"IN_NO", 14}, {"IN_DT", 22}, {"IN_SP", 42}};
  for (const auto& c : cases) {
    ASSERT_TRUE(t->SETORDER(Usual(c.tag)));
    t->GOTOP();
    EXPECT_EQ(t->ORDERKEYVAL().str().size(), c.length) << c.tag;
  }
  ASSERT_TRUE(t->SETORDER(Usual("IN_DT")));
  t->GOTOP();
  EXPECT_EQ(text(*t, "TRANSR"), "ZZZZ");
}

TEST(ImportLayouts, NamesAreFoundInAnyCaseAndFieldRowsMayRepeat) {
  test::InventoryFolder folder;
  auto h = fresh<IMCSVHDR>();
  auto d = fresh<IMCSVDTL>();
  add(*h, {{"FNAME", Usual("QUIM FORMAT")}, {"SEPARATOR", Usual(",")}, {"HDRDATA", Usual(true)}});
  add(*d, {{"FNAME", Usual("QUIM FORMAT")}, {"LINEID", Usual("T")}, {"QUIMFLD", Usual("Batch")}, {"MAPVAL", Usual(3)}});
  add(*d, {{"FNAME", Usual("Quim Format")}, {"LINEID", Usual("T")}, {"QUIMFLD", Usual("BATCH")}, {"MAPVAL", Usual(4)}});
  ASSERT_TRUE(h->SETORDER(Usual("ICH_FS")));
  EXPECT_TRUE(h->SEEK(Usual(rt::upper_ascii("quim format"))));
  ASSERT_TRUE(d->SETORDER(Usual("ICD_FS")));
  EXPECT_TRUE(d->SEEK(Usual(rt::upper_ascii("quim format"))));
  EXPECT_EQ(rows_with_key(*d, pad("QUIM FORMAT", 50)), 2);
  ASSERT_TRUE(d->SETORDER(Usual("ICD_FL")));
  const std::string key = pad("QUIM FORMAT", 50) + pad("BATCH", 50);
  EXPECT_TRUE(d->SEEK(Usual(key)));
  EXPECT_EQ(rows_with_key(*d, key), 2);
}

// ---- product links, categories, group names, document exports ---------------------------------

class ProductLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    links = fresh<PDLINK>("2");
    add(*links, {{"PDLSUPCODE", Usual("S1")}, {"PDLSPDCODE", Usual("X-100")}, {"PDLMPDCODE", Usual("A1")}});
    add(*links, {{"PDLSUPCODE", Usual("S1")}, {"PDLSPDCODE", Usual("X-200")}, {"PDLMPDCODE", Usual("GONE")}});
  }
  void make_products() {
    folder.check({"PRODUCT"});
    auto p = data::open_table<PRODUCT>();
    add(*p, {{"PDCODE", Usual("A10")}, {"PDNAME", Usual("Aspirin Forte")}, {"PDPACKING", Usual("20 TAB")}});
    add(*p, {{"PDCODE", Usual("A1")}, {"PDNAME", Usual("Aspirin")}, {"PDPACKING", Usual("10 TAB")}});
  }
  test::InventoryFolder folder;
  rt::Ref<PDLINK> links;
};

TEST_F(ProductLinks, TheLinkedProductIsReadFromTheProductTableOpenedOnFirstUse) {
  make_products();
  ASSERT_TRUE(links->SETORDER(Usual("PDL_SP")));
  links->GOTOP();
  EXPECT_EQ(links->MSTPDNAME(), pad("Aspirin", 40));
  EXPECT_EQ(links->get(rt::Symbol("MSTPDPACKING")).str(), pad("10 TAB", 10));
  links->SKIP();
  EXPECT_EQ(links->MSTPDNAME(), std::string(40, ' '));
  EXPECT_EQ(links->MSTPDPACKING(), std::string(10, ' '));
  EXPECT_TRUE(links->PD1MSTTBL.value().is_object());
  links->CLOSE();
  EXPECT_TRUE(links->PD1MSTTBL.value().is_nil());
  dbf::Table alone;
  EXPECT_NO_THROW(alone.open(folder.path("2PRODUCT.DBF"), {false, false, false}));
}

TEST_F(ProductLinks, WithoutAProductTableTheNamesAreBlankAndNoneIsMade) {
  links->GOTOP();
  EXPECT_EQ(links->MSTPDNAME(), std::string(40, ' '));
  EXPECT_EQ(links->MSTPDPACKING(), std::string(10, ' '));
  EXPECT_FALSE(folder.exists("2PRODUCT.DBF"));
}

TEST(ProductCategories, TheChangeThatBringsCounterSaleAllowsItEverywhere) {
  struct Case {
    bool had_column;
    std::vector<bool> expected;
  } cases[] = {{false, {true, true}}, {true, {false, true}}};
  for (const auto& c : cases) {
    test::InventoryFolder folder;
    rt::Array structure{col("PDCATCD", "C", 3), col("PDCATNAME", "C", 30)};
    if (c.had_column) structure.add(col("ALLOWCSALE", "L", 1));
    std::vector<std::vector<std::pair<std::string, Usual>>> rows = {{{"PDCATCD", Usual("NAR")}},
                                                                     {{"PDCATCD", Usual("GEN")}}};
    if (c.had_column) rows[1].push_back({"ALLOWCSALE", Usual(true)});
    folder.make_table("2CATMST.DBF", structure, rows);
    folder.check({"CATMST"});
    EXPECT_TRUE(folder.log().empty());
    auto t = data::open_table<CATMST>();
    t->SETORDER(Usual(0));
    std::vector<bool> got;
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) got.push_back(t->FIELDGET(Usual("ALLOWCSALE")).as_logic());
    EXPECT_EQ(got, c.expected) << c.had_column;
  }
}

TEST(GroupNames, ANameForACodeAndBlanksOtherwise) {
  test::InventoryFolder folder;
  EXPECT_EQ(GPNAME("G1"), std::string(30, ' '));
  EXPECT_FALSE(folder.exists("2GROUP.DBF"));
  folder.check({"GROUP"});
  {
    auto g = data::open_table<GROUP>();
    add(*g, {{"GPCODE", Usual("G10")}, {"GPNAME", Usual("Syrups")}});
    add(*g, {{"GPCODE", Usual("G1")}, {"GPNAME", Usual("Tonics")}});
  }
  struct Case {
    const char* code;
    const char* name;
  } cases[] = {{"G1", "Tonics"}, {"G1  ", "Tonics"}, {"G10", "Syrups"}, {"G", ""}, {"", ""}, {"X", ""}};
  for (const auto& c : cases) EXPECT_EQ(GPNAME(c.code), pad(c.name, 30)) << c.code;
  // Print formats call it by name; no group table stays open.
  EXPECT_EQ(rt::macro_eval("GPNAME('G10')").str(), pad("Syrups", 30));
  dbf::Table alone;
  EXPECT_NO_THROW(alone.open(folder.path("2GROUP.DBF"), {false, false, false}));
}

TEST(DocumentExports, ItemsOfADocumentFollowInNumberOrder) {
  test::InventoryFolder folder;
  auto t = fresh<DOCEXPO>();
  for (int item : {10, 2}) add(*t, {{"DOCSR", Usual("S")}, {"DOCSEQNO", Usual("42")}, {"DOCISEQNO", Usual(item)}});
  ASSERT_TRUE(t->SETORDER(Usual("DOC_NO")));
  t->GOTOP();
  EXPECT_EQ(t->FIELDGET(Usual("DOCISEQNO")).as_long(), 2);
  EXPECT_EQ(t->ORDERKEYVAL().str(), "S42        00002");
}

}  // namespace
