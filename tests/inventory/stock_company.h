// A small company for the stock checks, queries and pick lists: products,
// batches and stock lines added row by row, the working date and the global
// constants the functions read.
#pragma once

#include <gtest/gtest.h>

#include "app/globalconst.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "settings/constants.h"
#include "util/dates.h"

#include "data_inventory/inventory_support.h"

namespace quim::test {

class StockCompany {
 public:
  explicit StockCompany(std::initializer_list<const char*> tables = {"PRODUCT", "BATCH", "STOCK"}) {
    // Tables kept per principal are made for principal "2", the others once.
    folder.make(tables);
    globals = rt::make_ref<app::GLOBALCONSTCLASS>();
    settings::set_globalconst(globals);
    auto vx = rt::make_ref<settings::VXCONSTCLASS>();
    vx->PCOMP = "2";
    settings::set_vxconst(vx);
    saved_dates_ = util::working_dates();
    util::working_dates().CURRENTDATE = today;
    globals->date("CURRENTDATE", today);
  }
  ~StockCompany() {
    util::working_dates() = saved_dates_;
    settings::set_vxconst({});
    settings::set_globalconst({});
  }
  StockCompany(const StockCompany&) = delete;
  StockCompany& operator=(const StockCompany&) = delete;

  template <class T>
  rt::Ref<T> open(const char* order = nullptr) {
    rt::Ref<T> t = folder.open<T>(order);
    EXPECT_TRUE(t->USED()) << T::klass().name().name();
    return t;
  }

  // Appends rows to a table of the company.
  template <class T>
  void rows(std::initializer_list<Values> list) {
    folder.rows<T>(list);
  }

  void product(const char* code, const char* name, Values more = {}) {
    Values v = {{"PDCODE", rt::Usual(code)}, {"PDNAME", rt::Usual(name)}, {"PDPACKING", rt::Usual("10 TAB")}};
    v.insert(v.end(), more.begin(), more.end());
    rows<data::inventory::PRODUCT>({v});
  }
  void batch(const char* code, const char* number, Values more = {}) {
    Values v = {{"BHPDCODE", rt::Usual(code)}, {"BHNO", rt::Usual(number)}};
    v.insert(v.end(), more.begin(), more.end());
    rows<data::inventory::BATCH>({v});
  }
  void stock(const char* kind, const char* series, const char* code, const char* batch, rt::Date date, double qty,
             double free = 0, double repl = 0) {
    rows<data::inventory::STOCK>({{{"STSR", rt::Usual(kind)},
                                   {"STSERIES", rt::Usual(series)},
                                   {"STSEQNO", rt::Usual(++number_)},
                                   {"STPDCODE", rt::Usual(code)},
                                   {"STBHNO", rt::Usual(batch)},
                                   {"STDATE", rt::Usual(date)},
                                   {"STQTYIN", rt::Usual(qty)},
                                   {"STFREEQTY", rt::Usual(free)},
                                   {"STREPLQTY", rt::Usual(repl)}}});
  }

  const rt::Date today = ymd(2024, 6, 15);
  InventoryFolder folder;
  rt::Ref<app::GLOBALCONSTCLASS> globals;

 private:
  util::WorkingDates saved_dates_;
  long number_ = 0;
};

}  // namespace quim::test
