// The batch field of a line: its list of the product's batches, the four
// fills, the product scope, the look-up of a typed batch number and the
// default batch when stock is not held by batch.
#include <gtest/gtest.h>

#include <functional>

#include "data/inventory/stock/batch.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/nodetable.h"
#include "data_inventory/global_settings.h"
#include "data_inventory/inventory_support.h"
#include "inventory/batches/batchlookup.h"
#include "inventory/batches/registration.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::inventory::batches;
using data::inventory::BATCH;
using data::inventory::NewBatch;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using test::ymd;

class LineForm : public ui::TBDATAWINDOW {
 public:
  void INIT() override {
    set_geometry({100, 100}, {360, 160});
    batch = make_ref<EBATCHARRSLE>("MSTBHNO");
    ui::TBTABLESLE::construct(*batch, *this, {80, 110}, {120, 20});
  }
  Ref<EBATCHARRSLE> batch;
};

std::string trimmed(const Usual& v) { return v.is_string() ? util::trim(v.str()) : std::string(); }

class BatchField : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ui::register_framework_classes(); }
  void SetUp() override {
    register_batch_handling();
    co.check({"PRODUCT", "BATCH"});
    auto b = data::open_table<BATCH>(test::in_order(Usual("BH_PB")));
    // A1: B2 expires first, B1 later, B3 inactive, B4 sold out; A10 shares
    // A1's first characters.
    struct Row { const char* code; const char* no; rt::Date expiry; double qty; bool inactive; } rows[] = {
        {"A1", "B1", ymd(2026, 6, 1), 10, false}, {"A1", "B2", ymd(2025, 6, 1), 5, false},
        {"A1", "B3", ymd(2026, 1, 1), 3, true},   {"A1", "B4", ymd(2026, 3, 1), 0, false},
        {"A10", "X1", ymd(2026, 1, 1), 7, false}};
    for (const Row& r : rows) {
      NewBatch v;
      v.expiry = r.expiry;
      v.stock_date = r.expiry;
      v.mrp = 20;
      ASSERT_TRUE(b->ADDNEWBATCH(r.code, r.no, v));
      ASSERT_TRUE(b->SEEKBATCH(data::inventory::desc::pad(r.code, 12), r.no));
      ASSERT_TRUE(b->RLOCK());
      b->FIELDPUT(Usual("BHCURQTY"), Usual(r.qty));
      b->FIELDPUT(Usual("BHINACTIVE"), Usual(r.inactive));
      ASSERT_TRUE(b->COMMITANDUNLOCK());
    }
    b->CLOSE();
    form = make_ref<LineForm>();
    gui::Window::construct(*form, nullptr);
    form->batch->CREATETABLE();
    ASSERT_NE(form->batch->list_server(), nullptr);
  }
  void TearDown() override {
    if (form && !form->destroyed()) form->DESTROY();
    data::GLOBALCLOSE();
  }
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    BATCHARRAYSERVER* s = form->batch->list_server();
    for (s->GOTOP(); !s->EOF_(); s->SKIP(1)) out.push_back(trimmed(s->FIELDGET(Usual("BHNO"))));
    return out;
  }

  test::InventoryFolder co;
  test::GlobalSettings globals;
  Ref<LineForm> form;
};

TEST_F(BatchField, EachFillListsItsBatchesOfTheProductInExpiryOrder) {
  EBATCHARRSLE& f = *form->batch;
  struct Case {
    const char* what;
    std::function<bool()> fill;
    std::vector<std::string> expected;
  } cases[] = {
      {"all", [&] { return f.FILLALLBATCHES("A1"); }, {"B2", "B3", "B4", "B1"}},
      {"adjustment", [&] { return f.FILLADJBATCHES("A1"); }, {"B2", "B4", "B1"}},
      {"adjustment, inactive too", [&] { return f.FILLADJBATCHES("A1", {}, Usual(true)); }, {"B2", "B3", "B4", "B1"}},
      {"purchase", [&] { return f.FILLPURCHASEBATCHES("A1"); }, {"B2", "B4", "B1"}},
      {"sale", [&] { return f.FILLSALEBATCHES("A1"); }, {"B2", "B1"}},
      {"sale keeping the line's own batch", [&] { return f.FILLSALEBATCHES("A1", {}, {}, Usual("B4")); },
       {"B2", "B4", "B1"}},
      {"a longer code sharing the first characters", [&] { return f.FILLALLBATCHES("A10"); }, {"X1"}},
      {"a product without batches", [&] { return f.FILLALLBATCHES("Z9"); }, {}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.fill()) << c.what;
    EXPECT_EQ(listed(), c.expected) << c.what;
  }
  EXPECT_EQ(f.TAG, "Z9");
}

TEST_F(BatchField, ATypedBatchIsLookedUpExactlyInTheList) {
  EBATCHARRSLE& f = *form->batch;
  f.FILLALLBATCHES("A1");
  BATCHARRAYSERVER* s = f.list_server();
  f.ALLOWBLANK = false;
  f.VALUE(Usual("B4"));
  EXPECT_TRUE(f.TBSEEK());
  EXPECT_EQ(trimmed(f.ORDERKEYVAL()), "B4");

  // Case counts: b4 is not B4. A failed search leaves the list on its last row.
  f.VALUE(Usual("b4"));
  EXPECT_FALSE(f.TBSEEK());
  EXPECT_EQ(trimmed(s->FIELDGET(Usual("BHNO"))), "B1");

  // A key longer than product + batch widths is cut before comparing.
  EXPECT_TRUE(f.SERVERSEEK(Usual(std::string("A1          B2        ") + "TRAILING")));
  EXPECT_EQ(trimmed(s->FIELDGET(Usual("BHNO"))), "B2");

  // A blank value, when allowed, is accepted and the list stands past its end.
  f.ALLOWBLANK = true;
  f.VALUE(Usual(""));
  EXPECT_TRUE(f.TBSEEK());
  EXPECT_TRUE(s->EOF_());

  // A new batch, when allowed, is accepted without moving the list.
  f.ALLOWBLANK = false;
  s->GOTOP();
  EXPECT_TRUE(f.ALLOWNEWBATCH(true));
  f.VALUE(Usual("NEW9"));
  EXPECT_TRUE(f.TBSEEK());
  EXPECT_EQ(trimmed(s->FIELDGET(Usual("BHNO"))), "B2");

  // The list has no orders to switch.
  const std::int64_t at = s->RECNO();
  EXPECT_EQ(f.SETORDER(Usual("BH_NO")), 1);
  EXPECT_EQ(s->RECNO(), at);
}

TEST_F(BatchField, TheSameProductOrFilterTwiceScopesAndFiltersOnce) {
  EBATCHARRSLE& f = *form->batch;
  BATCHARRAYSERVER* s = f.list_server();
  f.FILLALLBATCHES("A1");
  f.assign_tag("A10");  // the list holds A1's rows only: a scope of A10 shows none
  const int scoped = s->scopes_applied();
  EXPECT_EQ(s->scope_top(), "A10");
  EXPECT_EQ(s->scope_bottom(), "A10");
  f.assign_tag("A10");
  EXPECT_EQ(s->scopes_applied(), scoped);
  EXPECT_EQ(f.TAG, "A10");

  f.assign_tag("A1");
  EXPECT_EQ(listed(), (std::vector<std::string>{"B2", "B3", "B4", "B1"}));
  f.TBFILTER(Usual("BHCURQTY > 4"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"B2", "B1"}));
  s->CLEARFILTER();
  f.TBFILTER(Usual("BHCURQTY > 4"));  // unchanged: not set again
  EXPECT_EQ(listed().size(), 4u);
  f.TBFILTER(Usual());
  EXPECT_EQ(f.last_filter(), "");
}

TEST_F(BatchField, WithoutStockByBatchTheFieldHoldsTheDefaultBatchDisabled) {
  co.sys().STOCKBYBATCH = false;
  co.sys().DEFAULTBATCH = "DEFAULT   ";
  EBATCHARRSLE& f = *form->batch;
  f.VALUE(Usual("B1"));
  EXPECT_EQ(trimmed(f.VALUE()), "DEFAULT");
  EXPECT_FALSE(f.enabled());
  EXPECT_FALSE(f.ALLOWNEWBATCH(true));
  EXPECT_FALSE(f.ALLOWNEWBATCH());
  EXPECT_TRUE(f.OPEN());
  EXPECT_EQ(f.list_opens(), 0);
}

TEST_F(BatchField, APickInTheListPutsTheBatchNumberInTheField) {
  EBATCHARRSLE& f = *form->batch;
  f.FILLSALEBATCHES("A1");
  form->SHOW();
  f.OPENTABLE(true);
  ASSERT_TRUE(f.TBTABLE);
  f.list_server()->GOTOP();
  f.list_server()->SKIP(1);
  f.TBTABLE->send(Symbol("TBSELECT"));
  EXPECT_EQ(trimmed(f.VALUE()), "B1");
  if (f.TBTABLE && !f.TBTABLE->destroyed()) f.TBTABLE->DESTROY();
}

TEST_F(BatchField, TheFillsAndTheScopeAreReachedByName) {
  rt::Object& f = *form->batch;
  EXPECT_TRUE(f.send(Symbol("FILLSALEBATCHES"), {Usual("A1")}).as_logic());
  f.set(Symbol("TAG"), Usual("A1"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"B2", "B1"}));
  f.set(Symbol("ALLOWNEWBATCH"), Usual(true));
  EXPECT_TRUE(f.get(Symbol("ALLOWNEWBATCH")).as_logic());
}

}  // namespace
