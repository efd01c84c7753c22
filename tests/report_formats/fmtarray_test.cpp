#include <gtest/gtest.h>

#include "report/formats/fmtarray.h"
#include "support/format_checks.h"

namespace quim {
namespace {

using report::formats::FWRITEFMTARR;

TEST(FormatArray, ContinuedLinesJoinAndBlocksMatchWithoutCaseOrBlanks) {
  const rt::Array fmt = test::generated_format([] {
    FWRITEFMTARR("Lines", "{||ROut(\"No. : \",6),;\r\n");
    FWRITEFMTARR("Lines", "   RROut(DToC(mdate),10)}\r\n");
    FWRITEFMTARR(" lines ", "{||ROut()}\r\n");
    FWRITEFMTARR("FirstLine", "{||Lines:=3}\r\n");
    return true;
  });
  ASSERT_EQ(fmt.size(), 2u);
  const rt::Array lines = fmt[1].as_array()[2].as_array();
  EXPECT_EQ(fmt[1].as_array()[1].str(), "Lines");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].as_array()[1].as_long(), 1);
  EXPECT_EQ(lines[1].as_array()[2].str(), "{||ROut(\"No. : \",6),;\r\n   RROut(DToC(mdate),10)}\r\n");
  EXPECT_EQ(lines[2].as_array()[1].as_long(), 2);
  EXPECT_EQ(fmt[2].as_array()[1].str(), "FirstLine");
}

TEST(FormatArray, TheLinesCompileAtTheUserLevelOnceJoined) {
  test::register_format_vocabulary();
  const rt::Array fmt = test::generated_format([] {
    FWRITEFMTARR("Lines", "{||ROut(\"No. : \",6),;\r\n");
    FWRITEFMTARR("Lines", "   RROut(DToC(Date()),10)}\r\n");
    FWRITEFMTARR("Lines", "***End Of File\r\n");
    FWRITEFMTARR("Lines", "{||FOpen(\"x\")}\r\n");
    return true;
  });
  const std::vector<std::string> failing = test::statements_failing_at_user_trust(fmt);
  ASSERT_EQ(failing.size(), 1u);
  EXPECT_NE(failing[0].find("Lines / 3"), std::string::npos) << failing[0];
}

}  // namespace
}  // namespace quim
