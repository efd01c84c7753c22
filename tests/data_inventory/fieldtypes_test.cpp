#include "data/inventory/fieldtypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data_inventory/global_settings.h"
#include "settings/constants.h"

namespace {

using namespace quim;
using namespace quim::data::inventory;
using rt::Usual;

struct Setting {
  const char* name;
  Usual value;
};

struct TypeCase {
  const char* what;
  std::vector<Setting> globals;
  std::function<rt::Ref<data::FIELDSPEC>()> make;
  const char* type;
  long width;
  long decimals;
};

template <class T, class... A>
std::function<rt::Ref<data::FIELDSPEC>()> make(A... a) {
  return [=] { return rt::Ref<data::FIELDSPEC>(rt::make_ref<T>(a...)); };
}

TEST(InventoryFieldTypes, WidthsAndDecimalsFollowTheGlobalSettings) {
  const std::vector<TypeCase> cases = {
      // the initial settings
      {"box size", {}, make<BOXSIZEFS>(), "N", 3, 0},
      {"quantity", {}, make<QTYWIDTHFS>(), "N", 5, 0},
      {"four-decimal rate", {}, make<RATEFS4DEC>(), "F", 10, 4},
      {"extra column", {}, make<STCARGOFS>(), "C", 10, 0},
      {"net discount", {}, make<STDISCOUNTFS>(), "F", 6, 2},
      {"discount", {}, make<STDISCTPRFS>(), "F", 6, 2},
      {"line remark", {}, make<STPARTFS>(), "C", 10, 0},
      {"second product's rate", {}, make<RATEFS9>(), "F", 9, 2},
      {"line rate", {}, make<RATEFS3DEC>(), "F", 8, 2},
      {"free quantity entry", {}, make<EFREEQTYFS>(), "F", 8, 2},
      // quantity width: any choice but 5 gives 7; the extra width adds
      {"quantity width 6", {{"STQTYWIDTH", Usual(6)}}, make<QTYWIDTHFS>(), "N", 7, 0},
      {"quantity width 9", {{"STQTYWIDTH", Usual(9)}}, make<QTYWIDTHFS>(), "N", 7, 0},
      {"extra width 3", {}, make<QTYWIDTHFS>(3L), "N", 8, 0},
      {"extra width 3, width 6", {{"STQTYWIDTH", Usual(6)}}, make<QTYWIDTHFS>(3L), "N", 10, 0},
      // rate width 10, two and three rate decimals
      {"line rate 10", {{"STRATEWIDTH", Usual(10)}}, make<RATEFS3DEC>(), "F", 10, 2},
      {"line rate 10, 3 decimals", {{"STRATEWIDTH", Usual(10)}, {"PR3DECIMAL", Usual(3)}}, make<RATEFS3DEC>(), "F", 11, 3},
      {"second rate 10", {{"STRATEWIDTH", Usual(10)}}, make<RATEFS9>(), "F", 10, 2},
      {"four-decimal rate 10", {{"STRATEWIDTH", Usual(10)}}, make<RATEFS4DEC>(), "F", 12, 4},
      // discount type and precision
      {"discount type R", {{"DISCTYPE", Usual("R")}}, make<STDISCOUNTFS>(), "F", 7, 2},
      {"per-line discount type", {{"EDTDISCTYPE", Usual(true)}}, make<STDISCOUNTFS>(), "F", 7, 2},
      {"precision 1, type %", {{"DISCWIDTH", Usual(1)}}, make<STDISCOUNTFS>(), "F", 8, 4},
      {"precision 1, type W", {{"DISCWIDTH", Usual(1)}, {"DISCTYPE", Usual("W")}}, make<STDISCOUNTFS>(), "F", 9, 4},
      {"empty discount type", {{"DISCTYPE", Usual("")}}, make<STDISCOUNTFS>(), "F", 6, 2},
      // extra and remark columns: at least 10
      {"extra column 4", {{"CARGOWIDTH", Usual(4)}}, make<STCARGOFS>(), "C", 10, 0},
      {"extra column 25", {{"CARGOWIDTH", Usual(25)}}, make<STCARGOFS>(), "C", 25, 0},
      {"remark 25", {{"INVREMWIDTH", Usual(25)}}, make<STPARTFS>(), "C", 25, 0},
      // box width
      {"box width 5", {{"PDBOXWIDTH", Usual(5)}}, make<BOXSIZEFS>(), "N", 5, 0},
      // settings out of range count as their initial values
      {"box width 0", {{"PDBOXWIDTH", Usual(0)}}, make<BOXSIZEFS>(), "N", 3, 0},
      {"rate width as text", {{"STRATEWIDTH", Usual("10")}}, make<RATEFS3DEC>(), "F", 8, 2},
      {"negative extra width", {}, make<QTYWIDTHFS>(-9L), "N", 1, 0},
      // but any quantity width other than 5 is the wider quantity, any rate
      // decimals other than 2 the three-decimal rate, and a remark or extra
      // column wider than a text column can be stays as wide as one can
      {"quantity width 30", {{"STQTYWIDTH", Usual(30)}}, make<QTYWIDTHFS>(), "N", 7, 0},
      {"quantity width 0", {{"STQTYWIDTH", Usual(0)}}, make<QTYWIDTHFS>(2L), "N", 9, 0},
      {"rate decimals 15", {{"PR3DECIMAL", Usual(15)}}, make<RATEFS3DEC>(), "F", 9, 3},
      {"remark 300", {{"INVREMWIDTH", Usual(300)}}, make<STPARTFS>(), "C", 254, 0},
      {"extra column 300", {{"CARGOWIDTH", Usual(300)}}, make<STCARGOFS>(), "C", 254, 0},
      // report columns with explicit widths
      {"QTYFS", {}, make<QTYFS>(), "N", 7, 0},
      {"QTYFS 10.2", {}, make<QTYFS>(10L, 2L), "F", 10, 2},
      {"FRQTYFS", {}, make<FRQTYFS>(), "F", 8, 2},
      {"FRQTYFS no decimals", {}, make<FRQTYFS>(8L, 0L), "N", 8, 0},
  };
  test::GlobalSettings globals;
  for (const auto& c : cases) {
    globals.clear();
    for (const auto& s : c.globals) globals.set(s.name, s.value);
    auto spec = c.make();
    EXPECT_EQ(spec->VALTYPE(), c.type) << c.what;
    EXPECT_EQ(spec->width(), c.width) << c.what;
    EXPECT_EQ(spec->DECIMALS(), c.decimals) << c.what;
  }
}

TEST(InventoryFieldTypes, SystemSettingsDriveTheEntryAndLessByTypes) {
  rt::Ref<settings::SYSCONSTCLASS> sys = rt::make_ref<settings::SYSCONSTCLASS>();
  settings::set_sysconst(sys);
  struct Case {
    int qty_width, disc_width;
    long loose, box, less_width, less_decimals;
  } cases[] = {{5, 0, 5, 4, 3, 0}, {6, 2, 6, 5, 5, 2}, {1, 1, 1, 1, 4, 1}};
  for (const auto& c : cases) {
    sys->STQTYWIDTH = c.qty_width;
    sys->DISCWIDTH = c.disc_width;
    EXPECT_EQ(ELOOSEQTYFS().width(), c.loose) << c.qty_width;
    EXPECT_EQ(EBOXQTYFS().width(), c.box) << c.qty_width;  // never narrower than 1
    MDLESSFS less;
    EXPECT_EQ(less.width(), c.less_width) << c.disc_width;
    EXPECT_EQ(less.DECIMALS(), c.less_decimals) << c.disc_width;
    EXPECT_EQ(less.VALTYPE(), "F");
  }
  settings::set_sysconst({});
}

TEST(InventoryFieldTypes, LabelsAndCreationByName) {
  test::GlobalSettings globals;
  EXPECT_EQ(STPARTFS().caption(), "Batch to Print ");
  globals.set("INVREMPROMPT", Usual("Remark"));
  EXPECT_EQ(STPARTFS().caption(), "Remark");
  EXPECT_EQ(STPARTFS().NAMESYM(), rt::Symbol("INVREM"));
  EXPECT_EQ(STCARGOFS().caption(), "EXTRA FIELD");
  EXPECT_EQ(STCARGOFS().NAMESYM(), rt::Symbol("EXTRAFIELD"));
  EXPECT_EQ(BOXSIZEFS().NAMESYM(), rt::Symbol("BOXSIZE"));
  EXPECT_EQ(RATEFS3DEC().NAMESYM(), rt::Symbol("RATE"));

  register_inventory_field_types();
  for (const char* name : {"BOXSIZEFS", "QTYWIDTHFS", "RATEFS3DEC", "STDISCOUNTFS", "QTYFS", "EBOXQTYFS"}) {
    rt::Ref<rt::Object> o = rt::create_object(rt::Symbol(name));
    ASSERT_TRUE(o) << name;
    EXPECT_TRUE(o->is_instance_of(rt::Symbol("NFIELDSPEC"))) << name;
  }
}

}  // namespace
