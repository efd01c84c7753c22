#include <gtest/gtest.h>

#include "support/format_checks.h"

namespace quim {
namespace {

TEST(StatementSet, FormatLinesNameEveryStatementAtTheUserLevel) {
  test::register_format_vocabulary();
  for (const char* line : {"ROut()", "RROut(\"x\",10,_RIGHT)", "BarOut(_BAR,1)", "ROutUnderline()", "__PrintRLine()",
                           "PageWidth()", "PageLength(66)", "PageCount()", "_ROut(1,2)", "_RROut()", "FV(CUSTTBL,'CUNAME')",
                           "CV(OTBR,'DEBUG')", "_DBSeek(PRODTBL,'X',.T.)"})
    EXPECT_TRUE(rt::Expression::try_compile(line, rt::Trust::User)) << line;
}

}  // namespace
}  // namespace quim
