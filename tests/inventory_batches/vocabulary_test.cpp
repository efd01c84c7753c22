// What the program's vocabulary offers stored text and late-bound callers
// of the batch and note-line functions.
#include <gtest/gtest.h>

#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/registry.h"
#include "data/inventory/stock/batch.h"
#include "inventory/vocabulary.h"
#include "platform/runtime/functions.h"

namespace {

using namespace quim;

TEST(BatchVocabulary, TheInventoryVocabularyOffersTheBatchFunctionsAndMethods) {
  data::inventory::register_inventory_tables();
  inventory::register_inventory_functions();
  struct Case {
    const char* name;
    int max_args;
  } cases[] = {{"GETRATES", 31}, {"ASSIGNBOXSIZE", 11}, {"GETPRNQTYREP", 7}, {"GETSCHEMESTRING", 4},
               {"GETBASEOFSCH", 2}, {"ISSUESERIES", 0},  {"RECEIPTSERIES", 0}};
  for (const Case& c : cases) {
    const rt::FunctionInfo* f = rt::find_function(rt::Symbol(c.name), rt::Trust::User);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->max_args, c.max_args) << c.name;
  }
  const rt::ClassInfo& batch = data::inventory::BATCH::klass();
  EXPECT_NE(batch.find_method(rt::Symbol("GETSTOCKDT")), nullptr);
  for (const char* m : {"GETPDCRDRARRAY", "CHECKNEWSTOCK", "ISPENDINGREPL", "ALLCRDRNOARRAYOFINVOICE",
                        "GETCDACARRAYINVOICE", "UPDCDACARRAY", "PREPOSTCHANGE"}) {
    EXPECT_NE(data::inventory::CRDRDTL::klass().find_method(rt::Symbol(m)), nullptr) << m;
    EXPECT_NE(data::inventory::CR2DTL::klass().find_method(rt::Symbol(m)), nullptr) << m;
  }
}

}  // namespace
