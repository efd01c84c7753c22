#include "data/inventory/stock/batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/inventory/masters/product.h"
#include "data/inventory/stock/crdrarray.h"
#include "data/inventory/stock/exbatch.h"
#include "data_inventory/inventory_support.h"
#include "data_inventory/other_station.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;
using test::col;

using test::Values;
using test::add;

using test::in_order;
using test::ymd;

class StringList final : public BatchList {
 public:
  void clear() override { items.clear(); }
  void add(const std::string& b) override { items.push_back(util::rtrim(b)); }
  std::vector<std::string> items;
};

class Batches : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.check({"PRODUCT", "BATCH"});
    products = data::open_table<PRODUCT>(in_order(Usual("PD_CD")));
    add(*products, {{"PDCODE", Usual("A1")}, {"PDCURQTY", Usual(100)}, {"PDCURFRQTY", Usual(4.0)},
                    {"PDQZVRATE", Usual(36.0)}, {"PDBOXSIZE", Usual(12)}});
    batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
  }
  // Adds a batch of A1 with a current quantity, a net price and an expiry.
  void batch(const char* number, double quantity, double net, rt::Date expiry = {}, double mrp = 50) {
    NewBatch v;
    v.net_price = net;
    v.mrp = mrp;
    v.expiry = expiry;
    v.box_size = 10;
    ASSERT_TRUE(batches->ADDNEWBATCH("A1", number, v));
    ASSERT_TRUE(batches->RECLOCK());
    batches->FIELDPUT(Usual("BHCURQTY"), Usual(quantity));
    ASSERT_TRUE(batches->COMMITANDUNLOCK());
  }
  double field(data::DBFSERVER& s, const char* f) { return s.FIELDGET(Usual(f)).as_double(); }

  test::InventoryFolder folder;
  test::GlobalSettings globals;
  rt::Ref<PRODUCT> products;
  rt::Ref<BATCH> batches;
};

TEST_F(Batches, ANumberWithOrWithoutLeadingBlanksFindsTheSameBatchAndIsAddedOnce) {
  batch("  B7", 5, 20);
  batch("B8", 5, 20);
  for (const char* sought : {"B7", "   B7", "B8", "  B8  "})
    EXPECT_TRUE(batches->SEEKBATCH("A1          ", sought)) << sought;
  EXPECT_FALSE(batches->SEEKBATCH("A1          ", "B9"));
  // The product must be there too when a product table is given.
  EXPECT_TRUE(batches->SEEKBATCH("A1          ", "B7", products.get()));
  add(*batches, {{"BHPDCODE", Usual("Z9")}, {"BHNO", Usual("B7")}});
  EXPECT_FALSE(batches->SEEKBATCH("Z9          ", "B7", products.get()));

  // A second addition of B7, in any spelling and in any order, changes nothing.
  batches->SETORDER(Usual("BH_LN"));
  const auto rows = batches->LASTREC();
  NewBatch v;
  v.box_size = 0;
  EXPECT_TRUE(batches->ADDNEWBATCH("A1", " B7", v));
  EXPECT_EQ(batches->LASTREC(), rows);
  EXPECT_EQ(batches->INDEXORD(), 5);
  EXPECT_TRUE(batches->ADDNEWBATCH("A1", "B10", v));
  EXPECT_EQ(batches->LASTREC(), rows + 1);
  EXPECT_EQ(field(*batches, "BHBOXSIZE"), 1);  // a box size of 0 is stored as 1
  EXPECT_TRUE(batches->FIELDGET(Usual("BHLTI")).as_logic());
  EXPECT_EQ(util::rtrim(batches->FIELDGET(Usual("BHNO")).str()), "B10");

  // A number wider than its field is refused whole: no blank row is left.
  const auto before = batches->LASTREC();
  EXPECT_FALSE(batches->ADDNEWBATCH("A1", "ABCDEFGHIJKLMN"));
  ASSERT_FALSE(folder.log().empty());
  EXPECT_NE(folder.log().back().find("refused value in Batch No."), std::string::npos);
  EXPECT_EQ(folder.boxes().back().caption, "Error");
  for (auto r = before + 1; r <= batches->LASTREC(); ++r) {
    batches->GOTO(r);
    EXPECT_TRUE(batches->DELETED()) << r;
  }
  EXPECT_FALSE(batches->SEEKBATCH("A1          ", "ABCDEFGHIJKLMN"));
}

// Stations adding the same new batches at once add each batch once.
TEST_F(Batches, StationsAddingOneBatchAtOnceAddItOnce) {
  batches->CLOSE();
  constexpr int kStations = 4, kBatches = 15;
  std::vector<pid_t> pids;
  for (int i = 0; i < kStations; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int failed = 0;
      {
        auto mine = data::open_table<BATCH>(in_order(Usual("BH_PB")));
        for (int b = 0; b < kBatches; ++b)
          if (!mine->ADDNEWBATCH("A1", "N" + std::to_string(b))) ++failed;
      }
      ::_exit(failed);
    }
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  batches = data::open_table<BATCH>(in_order(Usual("BH_PB")));
  EXPECT_EQ(batches->LASTREC(), kBatches);
  for (int b = 0; b < kBatches; ++b) EXPECT_TRUE(batches->SEEKBATCH("A1          ", "N" + std::to_string(b))) << b;
}

TEST_F(Batches, APriceIsReadByRateKind) {
  batch("B1", 5, 20);
  ASSERT_TRUE(batches->RECLOCK());
  for (auto [f, v] : {std::pair{"BHSPRICE", 11.0}, {"BHTPRICE", 12.0}, {"BHIPRICE", 13.0}, {"BHPPRICE", 14.0},
                      {"WSALRT", 99.0}})
    batches->FIELDPUT(Usual(f), Usual(v));
  ASSERT_TRUE(batches->COMMITANDUNLOCK());
  products->SEEK(Usual("A1"));
  struct Case {
    const char* kind;
    bool with_product;
    bool per_box;
    bool in_boxes;
    double price;
  } cases[] = {
      {"S", false, true, false, 11},    {"T", false, true, false, 12},  {"I", false, true, false, 13},
      {"P", false, true, false, 14},    {"N", false, true, false, 20},  {"W", false, true, false, 20},
      {"M", false, true, false, 50},    {"X", false, true, false, 0},   {"K", false, true, false, 0},
      {"K", true, true, false, 36},     {"N", false, false, false, 20},  // box settings off: undivided
      {"N", false, false, true, 2},     {"K", true, false, true, 3},      // per loose unit of BHBOXSIZE / PDBOXSIZE
  };
  for (const auto& c : cases) {
    folder.sys().SALESINBOX = c.in_boxes;
    EXPECT_DOUBLE_EQ(batches->GETBHPRICE(c.kind, c.with_product ? products.get() : nullptr, c.per_box), c.price)
        << c.kind << c.with_product << c.per_box << c.in_boxes;
  }
  folder.sys().SALESINBOX = false;
  const rt::Array detail = batches->GETPRICEDETAIL("T");
  EXPECT_EQ(detail[1].as_double(), 12);
  EXPECT_EQ(detail[2].as_long(), 10);
}

TEST_F(Batches, TheUserRateIsCompiledOncePerTextAndABadTextIsReportedOnce) {
  batch("B1", 5, 20);
  folder.sys().REPUSERRATECB = "x1:BHNPRICE * 2 + x2:PDQZVRATE";
  EXPECT_DOUBLE_EQ(batches->GETBHPRICE("U", products.get()), 40 + 36);
  // Without a product table the batch's product is sought in a table of its own.
  products->GOBOTTOM();
  products->SKIP();
  EXPECT_DOUBLE_EQ(batches->GETBHPRICE("U"), 40 + 36);

  const auto boxes = folder.boxes().size();
  folder.sys().REPUSERRATECB = "x1:BHNPRICE * (";
  EXPECT_EQ(batches->GETBHPRICE("U"), 0);
  EXPECT_EQ(batches->GETBHPRICE("U"), 0);
  EXPECT_EQ(folder.boxes().size(), boxes + 1);
  // A new text is read anew.
  folder.sys().REPUSERRATECB = "x1:BHNPRICE + 1";
  EXPECT_DOUBLE_EQ(batches->GETBHPRICE("U"), 21);
}

TEST_F(Batches, NearExpiryCountsEXPLIMITDaysBackAndTheExpiryDayIsExpired) {
  batch("B1", 5, 20, ymd(2009, 12, 31));
  struct Case {
    rt::Date on;
    bool result;
    const char* message;
  } cases[] = {{ymd(2009, 9, 28), false, nullptr},
               {ymd(2009, 9, 29), true, "Near Expiry Batch No."},
               {ymd(2009, 12, 30), true, "Near Expiry Batch No."},
               {ymd(2009, 12, 31), true, "Expired Batch No."},
               {ymd(2010, 1, 5), true, "Expired Batch No."}};
  for (const auto& c : cases) {
    const auto before = folder.boxes().size();
    const auto warning = batches->expiry_warning(c.on);
    EXPECT_EQ(warning.has_value(), c.result) << c.on.dtos();
    EXPECT_EQ(warning.value_or(""), c.message ? c.message : "") << c.on.dtos();
    EXPECT_EQ(folder.boxes().size(), before);  // the table itself shows nothing
  }
  batch("B2", 5, 20);  // no expiry: never expires
  EXPECT_FALSE(batches->expiry_warning(ymd(2099, 1, 1)));
  EXPECT_EQ(batches->BHCEXPIRY(), "  /    ");
  EXPECT_EQ(batches->BHCEXPIRYDD(), "  /  /  ");
  batches->SEEKBATCH("A1          ", "B1");
  rt::SettingGuard century(&rt::RunSettings::century, true);
  EXPECT_EQ(batches->BHCEXPIRY(), "12/2009");
  EXPECT_EQ(batches->BHCEXPIRYDD(), "31/12/09");
}

TEST_F(Batches, DoubleRatesLookOnlyAtOtherBatchesWithStock) {
  batch("B1", 5, 20);
  batch("B2", 0, 25, {}, 55);  // another price, but no stock
  batch("B3", 4, 20, {}, 60);  // same price, another MRP
  batches->SETORDER(Usual("BH_PB"));
  batches->SEEKBATCH("A1          ", "B2");
  const auto here = batches->RECNO();
  EXPECT_FALSE(batches->CHECKDBLRATES("A1          ", "B1", "N"));
  double mrp = 50;
  EXPECT_TRUE(batches->CHECKDBLRATES("A1          ", "B1", "N", &mrp));
  EXPECT_EQ(mrp, 60);
  EXPECT_EQ(batches->RECNO(), here);
  EXPECT_EQ(batches->INDEXORD(), 2);
  // B2 against the others: both with stock have the price 20.
  EXPECT_TRUE(batches->CHECKDBLRATES("A1          ", "B2", "N"));
}

// Batches used up by expiry date (STOCKBASIS 1), on 1 June 2024.
class BatchesByExpiry : public Batches {
 protected:
  BatchesByExpiry() {
    globals.set("STOCKBASIS", Usual(1));
    globals.set("CURRENTDATE", Usual(ymd(2024, 6, 1)));
  }
};

TEST_F(BatchesByExpiry, ThePickListHoldsSaleableBatchesInStockOrderAndAlwaysTheGivenOne) {
  batch("LATE", 5, 20, ymd(2026, 1, 1));
  batch("OLD", 0, 20, ymd(2024, 1, 1));  // expired, no stock
  batch("SOON", 3, 20, ymd(2025, 1, 1));
  batch("NONE", 1, 20);  // no expiry sorts first
  StringList list;
  EXPECT_EQ(util::rtrim(batches->FILLFROMBATCH("A1          ", "", list, false)), "NONE");
  EXPECT_EQ(list.items, (std::vector<std::string>{"NONE", "SOON", "LATE"}));
  EXPECT_EQ(util::trim(batches->FILLFROMBATCH("A1          ", "OLD", list, false)), "OLD");
  EXPECT_EQ(list.items, (std::vector<std::string>{"NONE", "OLD", "SOON", "LATE"}));
  EXPECT_EQ(batches->FILLFROMBATCH("A1          ", "GONE", list, true), std::string(10, ' '));
  EXPECT_EQ(list.items.size(), 4u);
  EXPECT_EQ(batches->INDEXORD(), 2);
}

TEST_F(Batches, BalancesMoveTogetherAndNeitherMovesWhenOneRowIsHeldElsewhere) {
  batch("B1", 20, 20);
  products->SEEK(Usual("A1"));
  EXPECT_TRUE(batches->UPDATEBHPDBAL(products.get(), -5, 0));
  EXPECT_EQ(field(*batches, "BHCURQTY"), 15);
  EXPECT_EQ(field(*batches, "BHCURFRQTY"), 0);
  EXPECT_EQ(field(*products, "PDCURQTY"), 95);
  EXPECT_EQ(field(*products, "PDCURFRQTY"), 4);
  EXPECT_TRUE(batches->UPDATEBHPDBAL(products.get(), 2, 1.5));
  EXPECT_EQ(field(*batches, "BHCURFRQTY"), 1.5);
  EXPECT_EQ(field(*products, "PDCURFRQTY"), 5.5);

  auto& pause = data::server_services().lock_pause;
  auto old_pause = pause;
  pause = [](std::chrono::milliseconds) {};
  for (const char* held : {"PRODUCT", "BATCH"}) {
    test::OtherStation other(held, 1);
    ASSERT_TRUE(other.locked()) << held;
    EXPECT_FALSE(batches->UPDATEBHPDBAL(products.get(), 7, 1)) << held;
    batches->REFRESH();
    products->REFRESH();
    EXPECT_EQ(field(*batches, "BHCURQTY"), 17) << held;
    EXPECT_EQ(field(*products, "PDCURQTY"), 97) << held;
    EXPECT_EQ(field(*products, "PDCURFRQTY"), 5.5) << held;
  }
  pause = old_pause;
  // A sum that does not fit its field changes neither row.
  EXPECT_FALSE(batches->UPDATEBHPDBAL(products.get(), 1e9, 0));
  EXPECT_EQ(field(*batches, "BHCURQTY"), 17);
  EXPECT_EQ(field(*products, "PDCURQTY"), 97);
  // Without a product row nothing changes either.
  products->GOBOTTOM();
  products->SKIP();
  EXPECT_FALSE(batches->UPDATEBHPDBAL(products.get(), 1, 0));
  EXPECT_EQ(field(*batches, "BHCURQTY"), 17);
  // Both locks were given back.
  test::OtherStation after("BATCH", batches->RECNO());
  EXPECT_TRUE(after.locked());
}

TEST_F(Batches, TheExpiryBatchTableMovesOnlyItsOwnBalance) {
  folder.check({"EXBATCH"});
  EXPECT_TRUE(folder.exists("2EXBATCH.DBF"));
  // The index is found whatever the case of its name ("2ExBatch.CDX" in old folders).
  EXPECT_TRUE(util::find_file(folder.path("2exbatch.cdx")));
  auto ex = data::open_table<EXBATCH>(in_order(Usual("BH_PB")));
  ASSERT_TRUE(ex->ADDNEWBATCH("A1", "E1"));
  products->SEEK(Usual("A1"));
  EXPECT_TRUE(ex->UPDATEBHPDBAL(products.get(), 6, 2));
  EXPECT_EQ(field(*ex, "BHCURQTY"), 6);
  EXPECT_EQ(field(*ex, "BHCURFRQTY"), 2);
  EXPECT_EQ(field(*products, "PDCURQTY"), 100);
}

TEST_F(Batches, ExpiryAndBreakageEntriesAreCountedPerBatchByTheDate) {
  folder.check({"EXBATCH"});
  auto ex = data::open_table<EXBATCH>(in_order(Usual("BH_PB")));
  struct Row {
    const char* number;
    rt::Date expiry;
    double quantity, free;
  } rows[] = {{"X1", ymd(2009, 3, 31), 4, 0}, {"X2", ymd(2009, 4, 1), 2, 0}, {"X3", {}, 1, 0},
              {"X4", ymd(2009, 1, 1), 0, 2}, {"X5", ymd(2009, 1, 1), 0, 0}};
  for (const auto& r : rows) {
    NewBatch v;
    v.purchase_price = 50;
    v.box_size = 10;
    v.expiry = r.expiry;
    ASSERT_TRUE(ex->ADDNEWBATCH("A1", r.number, v));
    ASSERT_TRUE(ex->RECLOCK());
    ex->FIELDPUT(Usual("BHCURQTY"), Usual(r.quantity));
    ex->FIELDPUT(Usual("BHCURFRQTY"), Usual(r.free));
    ASSERT_TRUE(ex->COMMITANDUNLOCK());
  }
  rt::Array list;
  ex->GETEXBATCHEXPBRKARRAY(nullptr, "A1  ", "Aspirin", list, "C", ymd(2009, 4, 1));
  ASSERT_EQ(list.size(), 4u);  // X5 has no stock
  auto entry = [&](std::size_t i) { return dynamic_cast<CRDRARRAY*>(list[i].as_object().get()); };
  struct Want {
    const char* number;
    double exp_qty, exp_amt, brk_qty, brk_amt;
    const char* type;
  } want[] = {{"X4", 0, 0, 0, 0, "E/"}, {"X1", 4, 200, 0, 0, "E/"}, {"X2", 0, 0, 2, 100, "B/"}, {"X3", 0, 0, 1, 50, "B/"}};
  std::vector<std::string> seen;
  for (std::size_t i = 1; i <= list.size(); ++i) seen.push_back(util::trim(entry(i)->BHNO));
  for (const auto& w : want) {
    const auto at = std::find(seen.begin(), seen.end(), w.number);
    ASSERT_NE(at, seen.end()) << w.number;
    CRDRARRAY* e = entry(static_cast<std::size_t>(at - seen.begin()) + 1);
    EXPECT_EQ(e->EXPQTY, w.exp_qty) << w.number;
    EXPECT_EQ(e->EXPAMT, w.exp_amt) << w.number;
    EXPECT_EQ(e->BRKGQTY, w.brk_qty) << w.number;
    EXPECT_EQ(e->BRKGAMT, w.brk_amt) << w.number;
    EXPECT_EQ(e->TYPE, w.type) << w.number;
    EXPECT_TRUE(e->GDEXPBRK);
  }
  // At the purchase rate per loose unit, and a second call adds again.
  rt::Array by_rate;
  ex->GETEXBATCHEXPBRKARRAY(nullptr, "A1", "Aspirin", by_rate, "P", ymd(2009, 4, 1));
  ex->GETEXBATCHEXPBRKARRAY(nullptr, "A1", "Aspirin", by_rate, "P", ymd(2009, 4, 1));
  ASSERT_EQ(by_rate.size(), 4u);
  bool found = false;
  for (std::size_t i = 1; i <= by_rate.size(); ++i) {
    auto* e = dynamic_cast<CRDRARRAY*>(by_rate[i].as_object().get());
    if (util::trim(e->BHNO) != "X1") continue;
    found = true;
    EXPECT_EQ(e->EXPQTY, 8);
    EXPECT_EQ(e->EXPAMT, 40);  // 4 x 50 / 10, twice
  }
  EXPECT_TRUE(found);
}

// ---- the files ------------------------------------------------------------------------------

int record_length(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char h[12] = {};
  f.read(reinterpret_cast<char*>(h), sizeof h);
  return h[10] | (h[11] << 8);
}

TEST(BatchFiles, WidthsAndKeysFollowTheSettings) {
  struct Case {
    std::vector<std::pair<const char*, Usual>> settings;
    int length;
    const char* field;
    const char* type;
    int width, decimals;
    const char* px_key;
  } cases[] = {
      {{}, 296, "BHOPQTY", "N", 8, 0, "BHPDCODE+DTOS(BHSTOCKDT)+PADL(ALLTRIM(BHNO),10)"},
      {{{"STQTYWIDTH", Usual(6)}}, 296 + 5 * 2, "BHOPQTY", "N", 10, 0, "BHPDCODE+DTOS(BHSTOCKDT)+PADL(ALLTRIM(BHNO),10)"},
      {{{"BHNOWIDTH", Usual(14)}, {"STOCKBASIS", Usual(1)}}, 300, "BHNO", "C", 14, 0,
       "BHPDCODE+DTOS(BHEXPIRY)+PADL(ALLTRIM(BHNO),14)"},
      {{{"STRATEWIDTH", Usual(10)}, {"PR3DECIMAL", Usual(3)}}, 296 + 7 * 2 + 3, "BHPPRICE", "F", 11, 3,
       "BHPDCODE+DTOS(BHSTOCKDT)+PADL(ALLTRIM(BHNO),10)"},
      {{{"PDBOXWIDTH", Usual(5)}}, 298, "BHBOXSIZE", "N", 5, 0, "BHPDCODE+DTOS(BHSTOCKDT)+PADL(ALLTRIM(BHNO),10)"},
  };
  for (const auto& c : cases) {
    test::InventoryFolder folder;
    test::GlobalSettings globals;
    for (const auto& [n, v] : c.settings) globals.set(n, v);
    folder.check({"BATCH", "EXBATCH"});
    for (const char* file : {"2BATCH.DBF", "2EXBATCH.DBF"})
      EXPECT_EQ(record_length(folder.path(file)), c.length) << file << " " << c.field;
    auto b = data::open_table<BATCH>();
    ASSERT_TRUE(b->USED());
    EXPECT_EQ(b->FCOUNT(), 36);
    const int pos = b->FIELDPOS(Usual(c.field));
    EXPECT_EQ(b->FIELDINFO(3, pos).as_long(), c.width) << c.field;
    EXPECT_EQ(b->FIELDINFO(4, pos).as_long(), c.decimals) << c.field;
    EXPECT_EQ(data::work_area(*b).order_key(1), c.px_key);
    auto e = data::open_table<EXBATCH>();
    ASSERT_TRUE(e->USED());
    EXPECT_EQ(data::work_area(*e).order_key(1), c.px_key);
  }
}

TEST(BatchFiles, TagsAreThoseExistingFoldersHold) {
  test::InventoryFolder folder;
  folder.check({"BATCH", "EXBATCH"});
  const std::vector<std::pair<const char*, const char*>> tags = {
      {"BH_PX", "BHPDCODE+DTOS(BHSTOCKDT)+PADL(ALLTRIM(BHNO),10)"},
      {"BH_PB", "BHPDCODE+PADL(ALLTRIM(BHNO),10)"},
      {"BH_NO", "BHNO"},
      {"BH_BP", "BHNO+PADR(ALLTRIM(BHPDCODE),12)"},
      {"BH_LN", "LOTNO"}};
  for (const char* name : {"BATCH", "EXBATCH"}) {
    rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(name));
    ASSERT_TRUE(s && s->USED()) << name;
    ASSERT_EQ(data::work_area(*s).order_count(), 5);
    for (std::size_t i = 0; i < tags.size(); ++i) {
      std::string tag = tags[i].first;
      if (tag == "BH_BP" && std::string(name) == "EXBATCH") tag = "EXBH_BP";
      EXPECT_EQ(rt::upper_ascii(data::work_area(*s).order_name(static_cast<int>(i + 1))), tag) << name;
      EXPECT_EQ(data::work_area(*s).order_key(static_cast<int>(i + 1)), tags[i].second) << name;
    }
  }
  // A second run finds both in order.
  const auto boxes = folder.boxes().size();
  folder.check({"BATCH", "EXBATCH"});
  EXPECT_EQ(folder.boxes().size(), boxes);
  EXPECT_TRUE(folder.log().empty());
}

// An old batch file without tax types, group and scheme text keeps every
// row and takes them from the products and the latest purchase lines.
TEST(BatchMigration, OldBatchesKeepEveryRowAndTakeTaxesGroupsAndSchemes) {
  test::InventoryFolder folder;
  auto day = [](int d) { return Usual(rt::Date::from_ymd(2024, 1, d)); };
  folder.check({"PRODUCT", "STOCK"});
  {
    auto p = data::open_table<PRODUCT>();
    add(*p, {{"PDCODE", Usual("A1")}, {"PDSTXSEQNO", Usual("VAT5")}, {"PDPTXSEQNO", Usual("PUR5")}, {"PDGPCODE", Usual("G1")}});
    add(*p, {{"PDCODE", Usual("B2")}, {"PDSTXSEQNO", Usual("VAT12")}, {"PDGPCODE", Usual("G2")}});
    rt::Ref<data::DBFSERVER> st = data::create_table(rt::Symbol("STOCK"));
    auto line = [&](const char* kind, const char* code, const char* batch, int d, double qty, double free,
                    const char* sdtype = "", double sdisc = 0) {
      add(*st, {{"STSR", Usual(kind)}, {"STPDCODE", Usual(code)}, {"STBHNO", Usual(batch)}, {"STDATE", day(d)},
                {"STQTYIN", Usual(qty)}, {"STFREEQTY", Usual(free)}, {"STSDISCTYP", Usual(sdtype)},
                {"STSDISCOUN", Usual(sdisc)}});
    };
    line("P", "A1", "B1", 5, 100, 10);   // latest purchase of A1/B1 with a scheme: 10+1
    line("P", "A1", "B1", 2, 50, 25);    // earlier: 2+1
    line("C", "A1", "B1", 9, 12, 6);     // a sale never sets the scheme
    line("p", "B2", "X", 3, 30, 0, "%", 5);  // a challan with only a percentage: empty text
    line("P", "Q9", "Z", 3, 30, 3);      // a batch that does not exist
  }
  folder.make_table("2BATCH.DBF",
                    rt::Array{col("BHNO", "C", 10), col("BHPDCODE", "C", 12), col("BHCURQTY", "N", 8),
                              col("LOTNO", "N", 15)},
                    {{{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B1")}, {"BHCURQTY", Usual(7)}, {"LOTNO", Usual(1001)}},
                     {{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B0")}, {"BHCURQTY", Usual(3)}},
                     {{"BHPDCODE", Usual("B2")}, {"BHNO", Usual("X")}},
                     {{"BHPDCODE", Usual("C3")}, {"BHNO", Usual("Y")}, {"BHCURQTY", Usual(9)}}});
  folder.make_table("2EXBATCH.DBF", rt::Array{col("BHNO", "C", 10), col("BHPDCODE", "C", 12)},
                    {{{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B1")}}, {{"BHPDCODE", Usual("Z9")}, {"BHNO", Usual("Z")}}});
  const auto stock_index = std::filesystem::file_size(folder.path("2STOCK.CDX"));
  folder.check({"BATCH", "EXBATCH"});
  EXPECT_TRUE(folder.log().empty()) << folder.log().front();
  auto b = data::open_table<BATCH>(in_order(Usual(0)));
  ASSERT_EQ(b->LASTREC(), 4);
  struct Row {
    const char* code;
    const char* number;
    double quantity;
    const char* sale_tax;
    const char* purchase_tax;
    const char* group;
    const char* scheme;
    double lot;
  } rows[] = {{"A1", "B1", 7, "VAT5", "PUR5", "G1", "    10+1", 1001},
              {"A1", "B0", 3, "VAT5", "PUR5", "G1", "", 0},
              {"B2", "X", 0, "VAT12", "", "G2", "", 0},
              {"C3", "Y", 9, "", "", "", "", 0}};
  b->GOTOP();
  for (const auto& r : rows) {
    ASSERT_FALSE(b->EOF_());
    EXPECT_EQ(util::rtrim(b->FIELDGET(Usual("BHPDCODE")).str()), r.code);
    EXPECT_EQ(util::rtrim(b->FIELDGET(Usual("BHNO")).str()), r.number);
    EXPECT_EQ(b->FIELDGET(Usual("BHCURQTY")).as_double(), r.quantity) << r.number;
    EXPECT_EQ(util::rtrim(b->FIELDGET(Usual("BHSTXSEQNO")).str()), r.sale_tax) << r.number;
    EXPECT_EQ(util::rtrim(b->FIELDGET(Usual("BHPTXSEQNO")).str()), r.purchase_tax) << r.number;
    EXPECT_EQ(util::rtrim(b->FIELDGET(Usual("BHMFGCD")).str()), r.group) << r.number;
    EXPECT_EQ(util::rtrim(b->FIELDGET(Usual("BHPART")).str()), r.scheme) << r.number;
    EXPECT_EQ(b->FIELDGET(Usual("LOTNO")).as_double(), r.lot) << r.number;  // bar codes are never renumbered
    b->SKIP();
  }
  // The expiry batches take only the tax types.
  auto e = data::open_table<EXBATCH>(in_order(Usual(0)));
  ASSERT_EQ(e->LASTREC(), 2);
  e->GOTOP();
  EXPECT_EQ(util::rtrim(e->FIELDGET(Usual("BHSTXSEQNO")).str()), "VAT5");
  EXPECT_EQ(util::rtrim(e->FIELDGET(Usual("BHPTXSEQNO")).str()), "PUR5");
  EXPECT_EQ(util::rtrim(e->FIELDGET(Usual("BHMFGCD")).str()), "");
  EXPECT_EQ(util::rtrim(e->FIELDGET(Usual("BHPART")).str()), "");
  e->SKIP();
  EXPECT_EQ(util::rtrim(e->FIELDGET(Usual("BHPDCODE")).str()), "Z9");
  // The stock index is untouched and the temporary order left nothing behind.
  EXPECT_EQ(std::filesystem::file_size(folder.path("2STOCK.CDX")), stock_index);
  for (const auto& e : std::filesystem::directory_iterator(folder.path("")))
    EXPECT_EQ(e.path().filename().string().rfind("QT", 0), std::string::npos) << e.path();
}

TEST(BatchMigration, MissingProductAndStockFilesAreNotMade) {
  test::InventoryFolder folder;
  folder.make_table("2BATCH.DBF", rt::Array{col("BHNO", "C", 10), col("BHPDCODE", "C", 12)},
                    {{{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B1")}}});
  folder.make_table("2EXBATCH.DBF", rt::Array{col("BHNO", "C", 10), col("BHPDCODE", "C", 12)},
                    {{{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("E1")}}});
  folder.check({"BATCH", "EXBATCH"});
  EXPECT_FALSE(folder.exists("2PRODUCT.DBF"));
  EXPECT_FALSE(folder.exists("2STOCK.DBF"));
  EXPECT_TRUE(folder.log().empty());
  auto b = data::open_table<BATCH>();
  EXPECT_EQ(b->LASTREC(), 1);
  auto e = data::open_table<EXBATCH>();
  EXPECT_EQ(e->LASTREC(), 1);
}

// A batch row another station holds is not written: the migration says so.
TEST(BatchMigration, AFileAnotherStationHoldsIsReportedNotHalfFilled) {
  test::InventoryFolder folder;
  folder.check({"PRODUCT"});
  {
    auto p = data::open_table<PRODUCT>();
    add(*p, {{"PDCODE", Usual("A1")}, {"PDSTXSEQNO", Usual("VAT5")}});
  }
  folder.make_table("2BATCH.DBF", rt::Array{col("BHNO", "C", 10), col("BHPDCODE", "C", 12)},
                    {{{"BHPDCODE", Usual("A1")}, {"BHNO", Usual("B1")}}});
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  auto b = data::open_table<BATCH>(closed);
  data::InitArgs shared;
  shared.file = Usual(folder.path("2BATCH.DBF"));
  shared.shared = Usual(true);
  rt::Ref<data::DBFSERVER> holder = data::open_table<data::DBFSERVER>(shared);
  ASSERT_TRUE(holder->USED());
  EXPECT_FALSE(b->POSTCHANGE(Usual(rt::Array{Usual(rt::Array{"BHNO", "C", 10, 0})}), Usual()));
  ASSERT_FALSE(folder.log().empty());
  EXPECT_NE(folder.log().back().find("exclusively"), std::string::npos);
}

}  // namespace
