// The program's vocabulary makes the table classes of the company's file
// catalogue known by name, so the catalogue run can create and check them.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "data/dbfserver.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/symbol.h"

namespace {

using namespace quim;

TEST(ProgramVocabulary, ExportCopiesAreKnownByName) {
  app::register_program_vocabulary();
  for (const char* n :
       {"CMEXPORT", "SIEXPORT", "S2EXPORT", "TOEXPORT", "STEXPORT", "CHEXPORT", "CDEXPORT", "PDEXPORT",
        "BHEXPORT", "CUEXPORT", "EXBHEXPO", "CH2EXPORT", "CD2EXPORT", "PEXPORT", "TIEXPORT", "SUEXPORT"}) {
    data::InitArgs closed;
    closed.open_mode = rt::Usual(false);
    auto s = data::create_table(rt::Symbol(n), closed);
    ASSERT_TRUE(s) << n;
    EXPECT_TRUE(rt::iequals(s->CNAMEWITHOUTEXT(), n)) << n;
  }
}

TEST(ProgramVocabulary, StoredFormatsReachTheInventoryFunctions) {
  app::register_program_vocabulary();
  EXPECT_DOUBLE_EQ(rt::macro_eval("NetDiscRate(10, 5, 0)").as_double(), 14.5);
  EXPECT_EQ(rt::macro_eval("EPADL('', 3)").str(), "  -");
  EXPECT_EQ(rt::macro_eval("ExpiryPrint(CTOD(''), 2)").str(), "     ");
}

}  // namespace
