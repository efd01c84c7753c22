// Every inventory table that the catalogue lists is a registered table
// class that creates, checks and opens its file through the check run in an
// empty company folder, per principal with its prefix where it is kept so.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "platform/runtime/symbol.h"
#include "platform/os/files.h"
#include "util/tablestate.h"

#include "data_inventory/inventory_support.h"

namespace {

using namespace quim;
using rt::Array;
using rt::Symbol;
using rt::Usual;

std::vector<data::CatalogueEntry> entries(const Array& list) {
  std::vector<data::CatalogueEntry> out;
  for (std::size_t i = 1; i <= list.size(); ++i) {
    const Array e = list[i].as_array();
    out.push_back({e[1].str(), e[2].str()});
  }
  return out;
}

// The inventory and company area of the catalogue, for principal "2": the
// inventory list without the designer's tables that follow it.
std::vector<data::CatalogueEntry> inventory_area() {
  data::TBFILESYSTEM catalogue;
  const auto all = entries(catalogue.FILELISTOFVELMORIX(Usual("2"), Usual(), Usual(false), Usual(), Usual(false)));
  std::set<std::string> designer;
  for (const auto& e : entries(catalogue.FILELISTOFUTILITY())) designer.insert(e.name);
  std::vector<data::CatalogueEntry> out;
  for (const auto& e : all)
    if (!designer.count(e.name)) out.push_back(e);
  return out;
}

// Tables of the list that belong to other parts of the program (day-end
// posting marks, the cash register, print formats, the program's own
// parameters); while their classes are missing the check run reports them
// and goes on. Once registered they are checked here like the others.
const std::set<std::string> kOtherParts = {"POSTDUE", "CASHREG", "FORMAT", "VXPARAM"};

TEST(InventoryCatalogue, EveryListedTableIsCreatedCheckedAndOpened) {
  test::InventoryFolder folder;
  folder.sys().MULTIPCOMP = true;
  const auto area = inventory_area();
  ASSERT_GT(area.size(), 100u);
  for (const data::CatalogueEntry& e : area) {
    SCOPED_TRACE(e.prefix + e.name);
    if (!rt::find_class(Symbol(e.name))) {
      EXPECT_TRUE(kOtherParts.count(e.name)) << "no table class is registered under the name";
      continue;
    }
    EXPECT_TRUE(data::check_tables({e}, false));
    // A second check finds the file in shape and leaves it alone.
    EXPECT_TRUE(data::check_tables({e}, false));
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(e.name), closed);
    ASSERT_TRUE(s) << "not made by name";
    EXPECT_TRUE(util::find_file(os::native_path(s->full_name()))) << s->full_name() << " not created";
    if (!e.prefix.empty()) EXPECT_EQ(s->full_name().find(folder.path(e.prefix)), 0u) << s->full_name();
    EXPECT_TRUE(s->OPEN()) << "not opened";
    EXPECT_EQ(s->LASTREC(), 0);
    s->CLOSE();
  }
  for (const std::string& line : folder.log()) ADD_FAILURE() << line;
  for (const util::Box& b : folder.boxes()) ADD_FAILURE() << b.text;
}

}  // namespace
