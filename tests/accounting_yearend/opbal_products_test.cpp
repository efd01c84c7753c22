// The product opening balances taken from the previous year's batches.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "accounting/yearend/pdbal.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "support/company.h"
#include "util/strings.h"

namespace quim::accounting::yearend {
namespace {

using rt::Date;
using rt::Usual;
using test::ymd;

TEST(ProductBalances, ABatchIsCarriedByItsExpiryAndItsBalance) {
  const Date start = ymd(2024, 4, 1);
  const Date last = ymd(2024, 3, 31);
  struct Case {
    const char* what;
    BatchFigures b;
    bool nil, negative, carried;
  };
  const Case cases[] = {
      {"expired a year before the year end", {last - 365, 5, 0}, false, false, true},
      {"expired a day longer", {last - 366, 5, 0}, false, false, false},
      {"no expiry", {Date(), 5, 0}, false, false, true},
      {"nil balance", {Date(), 0, 0}, false, false, false},
      {"nil balance asked for", {Date(), 0, 0}, true, false, true},
      {"free quantity only", {Date(), 0, 2}, false, false, true},
      {"negative with free stock", {Date(), -3, 0}, false, false, true},
      {"wholly negative", {Date(), -3, -1}, false, false, false},
      {"wholly negative asked for", {Date(), -3, -1}, false, true, true},
  };
  for (const Case& c : cases) EXPECT_EQ(batch_carried(c.b, start, c.nil, c.negative), c.carried) << c.what;
}

// A table of principal "2", the company's.
data::OpenedTable<data::DBFSERVER> principal_table(const char* name, const char* order = nullptr) {
  rt::Ref<data::DBFSERVER> s = data::create_table(rt::Symbol(name), data::unopened());
  s->PCOMP(Usual("2"));
  data::OpenAs how;
  if (order) how.order = Usual(order);
  return data::OpenedTable<data::DBFSERVER>(s, how);
}

TEST(ProductBalances, MissingBatchesOfKnownProductsComeOverOnceWithTheirQuantities) {
  test::Company co;
  const std::string old = co.path("OLDYEAR") + "/";
  std::filesystem::create_directories(old);
  auto batch = [](const char* product, const char* number, double qty, double free, Date expiry) {
    return test::Values{{"BHPDCODE", Usual(product)}, {"BHNO", Usual(number)},   {"BHCURQTY", Usual(qty)},
                        {"BHCURFRQTY", Usual(free)},  {"BHEXPIRY", Usual(expiry)}, {"BHMRP", Usual(12.5)},
                        {"BHOPQTY", Usual(99.0)}};
  };
  {
    rt::SettingGuard<std::string> g(&rt::RunSettings::default_dir, old);
    co.make({"PRODUCT", "BATCH"});
    auto b = principal_table("BATCH");
    test::add(*b, batch("P1", "B1", 10, 1, Date()));
    test::add(*b, batch("P1", "B2", 0, 0, Date()));             // nil
    test::add(*b, batch("P1", "B3", 4, 0, ymd(2020, 1, 1)));    // long expired
    test::add(*b, batch("P2", "B1", 6, 0, Date()));             // no product here
    test::add(*b, batch("P1", "B4", 7, 0, Date()));             // here already
  }
  co.make({"PRODUCT", "BATCH"});
  {
    auto p = principal_table("PRODUCT");
    test::add(*p, {{"PDCODE", Usual("P1")}});
    auto b = principal_table("BATCH");
    test::add(*b, {{"BHPDCODE", Usual("P1")}, {"BHNO", Usual("B4")}, {"BHOPQTY", Usual(1.0)}});
  }
  ProductBalanceRun run;
  run.old_folder = old;
  run.principal = "2";
  run.start_fy = ymd(2024, 4, 1);
  const ProductBalanceResult r = import_product_balances(run);
  ASSERT_EQ(r.failure, "");
  EXPECT_EQ(r.read, 5);
  EXPECT_EQ(r.copied, 1);
  {
    auto b = principal_table("BATCH", "BH_PB");
    ASSERT_TRUE(b->SEEK(Usual(batch_key("P1", "B1"))));
    EXPECT_DOUBLE_EQ(b->FIELDGET(Usual("BHOPQTY")).as_double(), 10);
    EXPECT_DOUBLE_EQ(b->FIELDGET(Usual("BHOPFRQTY")).as_double(), 1);
    EXPECT_DOUBLE_EQ(b->FIELDGET(Usual("BHMRP")).as_double(), 12.5);
    ASSERT_TRUE(b->SEEK(Usual(batch_key("P1", "B4"))));
    EXPECT_DOUBLE_EQ(b->FIELDGET(Usual("BHOPQTY")).as_double(), 1);
  }
  // Nothing more the second time.
  EXPECT_EQ(import_product_balances(run).copied, 0);
  // The nil batch comes over when asked for.
  run.nil_balances = true;
  EXPECT_EQ(import_product_balances(run).copied, 1);
}

}  // namespace
}  // namespace quim::accounting::yearend
