// The product-name field: numbers taken as lot bar codes or product codes
// once its form gives it a batch table, the command bar codes, and the
// switch between all products and the master products.
#include "inventory/productlookup.h"

#include <gtest/gtest.h>

#include <string>

#include "data/dbfcreate.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/nodetable.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/strings.h"

#include "support/global_standin.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using inventory::EPRODUCTNAMESLE;
using rt::Usual;

TEST(LotCodes, TheCodeFormOfATypedNumber) {
  const struct {
    const char* typed;
    int length;
    const char* code;
  } cases[] = {
      {"9990000000051", 12, "999000000005"},   // a 13-digit scan cut to the lot length
      {"12345", 12, "12345       "},           // short: padded on the right
      {" 999000000005 ", 12, "999000000005"},  // blanks around are dropped
      {"123456789012345", 12, "123456789012345"},
      {"12345678901234", 13, "12345678901234"},
      {"12345", 13, "        12345"},
      {"1234567890123456", 13, "4567890123456"},  // too long: the last 13 kept
  };
  for (const auto& c : cases) EXPECT_EQ(inventory::lot_code_form(c.typed, c.length), c.code) << c.typed;
  EXPECT_EQ(inventory::lot_code_length(999000000001.0), 12);
  for (const char* code : {"999999999999", "999999999998", "999999999997", "999999999996", "99999999999999 ",
                           "999999999999999"})
    EXPECT_TRUE(inventory::is_command_code(code)) << code;
  for (const char* code : {"999999999995", "99999999999", "999000000005"})
    EXPECT_FALSE(inventory::is_command_code(code)) << code;
}

class ProductLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    inventory::register_lookup_field_classes();
    settings::set_globalconst(rt::make_ref<test::StandInGlobals>());
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    auto vx = rt::make_ref<settings::VXCONSTCLASS>();
    vx->PCOMP = "A";
    settings::set_vxconst(vx);
    create<data::inventory::PRODUCT>();
    create<data::inventory::BATCH>();
    auto p = data::open_table<data::inventory::PRODUCT>();
    const std::pair<const char*, const char*> products[] = {
        {"P001", "PARACETAMOL 500"}, {"P002", "ASPIRIN 75"}, {"12345", "CETIRIZINE 10"}};
    for (const auto& [code, name] : products) {
      ASSERT_TRUE(p->APPEND());
      p->FIELDPUT(Usual("PDCODE"), Usual(code));
      p->FIELDPUT(Usual("PDNAME"), Usual(name));
      ASSERT_TRUE(p->COMMITANDUNLOCK());
    }
    p->CLOSE();
    auto b = data::open_table<data::inventory::BATCH>();
    const struct {
      const char* product;
      const char* batch;
      double lot, qty;
    } batches[] = {{"P001", "B1", 999000000005.0, 0}, {"P001", "B2", 999000000005.0, 10},
                   {"P001", "B3", 999000000005.0, 4}, {"P002", "A1", 999000000006.0, 0}};
    for (const auto& r : batches) {
      ASSERT_TRUE(b->APPEND());
      b->FIELDPUT(Usual("BHPDCODE"), Usual(r.product));
      b->FIELDPUT(Usual("BHNO"), Usual(r.batch));
      b->FIELDPUT(Usual("LOTNO"), Usual::number(r.lot, 15, 0));
      b->FIELDPUT(Usual("BHCURQTY"), Usual::number(r.qty, 10, 0));
      ASSERT_TRUE(b->COMMITANDUNLOCK());
    }
    b->CLOSE();
    owner_ = rt::make_ref<gui::Window>();
    gui::Window::construct(*owner_, {});
    owner_->set_geometry({0, 0}, {600, 400});
    batch_field_ = rt::make_ref<gui::Control>(gui::ControlKind::Edit, "MBHNO");
    owner_->add_control(batch_field_);
    field_ = rt::make_ref<EPRODUCTNAMESLE>("MPDNAME");
    ui::TBTABLESLE::construct(*field_, *owner_, {10, 200}, {200, 20});
    field_->CREATETABLE();
    field_->ALLOWBLANK = false;
  }
  void TearDown() override {
    owner_->DESTROY();
    data::GLOBALCLOSE();
    settings::set_vxconst({});
    settings::set_sysconst({});
    settings::set_globalconst({});
  }
  template <class T>
  void create() {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    auto t = data::open_table<T>(closed);
    ASSERT_TRUE(data::DBFCREATE(*t));
    ASSERT_TRUE(data::CREATEALLINDEX(*t));
  }
  void give_batches() {
    batches_ = data::open_table<data::inventory::BATCH>();
    field_->BATCHTBL = batches_;
    field_->STBHNAME = batch_field_;
  }
  bool type(const char* text) {
    field_->VALUE(Usual(text));
    return field_->TBSEEK();
  }
  std::string shown() { return util::trim(field_->VALUE().is_string() ? field_->VALUE().str() : ""); }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir dir_{"productlookup"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
  rt::Ref<gui::Window> owner_;
  rt::Ref<gui::Control> batch_field_;
  rt::Ref<EPRODUCTNAMESLE> field_;
  rt::Ref<data::inventory::BATCH> batches_;
};

TEST_F(ProductLookup, WithoutABatchTableDigitsAreANameLikeAnyOther) {
  EXPECT_FALSE(type("999000000005"));
  EXPECT_FALSE(field_->LPDNAMEBYLOTNO);
  EXPECT_TRUE(type("ASPIRIN 75"));
}

TEST_F(ProductLookup, ALotFindsItsBatchWithStockAndShowsItsProduct) {
  give_batches();
  EXPECT_TRUE(type("999000000005"));
  EXPECT_EQ(shown(), "PARACETAMOL 500");
  EXPECT_TRUE(field_->LPDNAMEBYLOTNO);
  EXPECT_EQ(util::trim(field_->MBHNOOFLOT), "B2");  // B1 has no stock
  EXPECT_EQ(field_->CLOTNO, "999000000005   ");
  // The form's batch is preferred when it has stock.
  batch_field_->set_value(Usual("B3"));
  EXPECT_TRUE(type("9990000000051"));  // a 13-digit scan, cut to the lot length
  EXPECT_EQ(util::trim(field_->MBHNOOFLOT), "B3");
  // The same code scanned again clears the lot.
  EXPECT_TRUE(field_->ISSAMEBARCODE("999000000005"));
  EXPECT_FALSE(field_->LPDNAMEBYLOTNO);
}

TEST_F(ProductLookup, DigitsThatAreNoLotWithStockAreTriedAsAProductCode) {
  give_batches();
  EXPECT_FALSE(type("999000000006"));  // its only batch has no stock; too long for a code
  EXPECT_FALSE(field_->LPDNAMEBYLOTNO);
  EXPECT_TRUE(type("12345"));
  EXPECT_EQ(shown(), "CETIRIZINE 10");
  EXPECT_FALSE(type("777"));
}

TEST_F(ProductLookup, TheFourCommandCodesPassAsTheyAre) {
  give_batches();
  for (const char* code : {"999999999996", "999999999997", "999999999998", "999999999999"}) {
    EXPECT_TRUE(type(code)) << code;
    EXPECT_TRUE(field_->LPDNAMEBYLOTNO) << code;
    EXPECT_EQ(util::rtrim(field_->CLOTNO), code);
  }
  // Without an entry form to act on, a command code does nothing.
  EXPECT_FALSE(field_->ISBARCODEOK());
}

TEST_F(ProductLookup, F4SwitchesBetweenAllAndMasterProducts) {
  EXPECT_FALSE(field_->KEYF4(false, false, true));
  EXPECT_FALSE(field_->KEYF4(true, false, false));
  EXPECT_EQ(field_->TBINDEXORD().str(), "PD_NM");
  EXPECT_TRUE(field_->KEYF4(false, false, false));
  EXPECT_EQ(field_->TBINDEXORD().str(), "PD1_NM1");
  // A master product's code brings all products back.
  field_->RETURNVALUE(Usual(std::string("\x80\x80") + "01"));
  EXPECT_EQ(field_->TBINDEXORD().str(), "PD_NM");
  EXPECT_TRUE(field_->KEYF4(false, false, false));
  EXPECT_TRUE(field_->KEYF4(false, true, false));
  EXPECT_EQ(field_->TBINDEXORD().str(), "PD_NM");
}

}  // namespace
