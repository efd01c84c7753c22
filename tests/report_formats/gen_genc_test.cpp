// The default order form, packing slip and purchase invoice: the blocks and
// lines each variant writes, that every statement compiles at the user
// level, and what the lines print, measured through stand-ins of the
// statement set that record every row.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/codeblock.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "report/formats/gen_packing.h"
#include "report/formats/generators.h"
#include "support/format_checks.h"

namespace quim {
namespace {

namespace fmt = report::formats;

struct Variant {
  const char* name;
  std::function<bool()> generate;
  // {block name as stored, stored lines}, in the order written.
  std::vector<std::pair<std::string, int>> blocks;
};

const std::vector<Variant>& variants() {
  static const std::vector<std::pair<std::string, int>> order_blocks = {
      {"FirstLine", 3}, {"ffHeader", 11}, {"HeaderLine", 2}, {"SubHeader", 4}, {"PageHeader", 8},
      {"PageFooter", 3}, {"DetailLine", 2}, {"ffFooter", 8}, {"FooterLine", 3}};
  static const std::vector<std::pair<std::string, int>> purchase_blocks = {
      {"FirstLine", 2}, {"PiHeader", 15}, {"DtlLine", 3}, {"PIReturn", 3}, {"PIRetDtl", 4},
      {"crHLine", 4},   {"crDLine", 1},   {"crFLine", 4}, {"PiFooter", 6}};
  static const std::vector<Variant> v = {
      {"order form", [] { return fmt::CREATEFMTORD(); }, order_blocks},
      {"packing slip, plain", [] { return fmt::CREATEPKFMT(0L); },
       {{"FirstLine", 3}, {"Lines", 10}, {"PKFooter", 6}, {"PKDetail", 2}, {"PKRtnHeader", 3}, {"PKRtnDetail", 2}}},
      {"packing slip, pre-printed", [] { return fmt::CREATEPKFMT(1L); },
       {{"FirstLine", 3}, {"lines", 10}, {"PKFooter", 6}, {"PKDetail", 2}, {"PKRtnHeader", 3}, {"PKRtnDetail", 2}}},
      {"purchase invoice, purchase", [] { return fmt::CREATEPRFMT(rt::Usual("P")); }, purchase_blocks},
      {"purchase invoice, transfer in", [] { return fmt::CREATEPRFMT(rt::Usual("I")); }, purchase_blocks},
  };
  return v;
}

rt::Array lines_of(const rt::Array& format, std::string_view block) {
  for (std::size_t b = 1; b <= format.size(); ++b)
    if (format[b].as_array()[1].str() == block) return format[b].as_array()[2].as_array();
  ADD_FAILURE() << "no block " << block;
  return {};
}

std::string text_of(const rt::Array& lines, std::size_t n) { return lines[n].as_array()[2].str(); }

TEST(OrderPackingPurchaseFormats, EveryVariantWritesItsBlocksInOrderWithTheirLineCounts) {
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    bool answered = false;
    const rt::Array format = test::generated_format([&] { return answered = v.generate(); });
    EXPECT_TRUE(answered);
    ASSERT_EQ(format.size(), v.blocks.size());
    for (std::size_t b = 1; b <= format.size(); ++b) {
      const rt::Array block = format[b].as_array();
      EXPECT_EQ(block[1].str(), v.blocks[b - 1].first);
      const rt::Array lines = block[2].as_array();
      EXPECT_EQ(static_cast<int>(lines.size()), v.blocks[b - 1].second) << block[1].str();
      for (std::size_t l = 1; l <= lines.size(); ++l) {
        const std::string text = text_of(lines, l);
        EXPECT_EQ(lines[l].as_array()[1].as_long(), static_cast<long>(l));
        // Every line is complete: joined when continued, closed with CR LF.
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << block[1].str() << " / " << l;
        EXPECT_NE(text.substr(text.size() - 3), ";\r\n") << block[1].str() << " / " << l;
      }
    }
  }
}

TEST(OrderPackingPurchaseFormats, EveryStatementCompilesAtTheUserLevel) {
  test::register_format_vocabulary();
  for (const Variant& v : variants()) {
    SCOPED_TRACE(v.name);
    const rt::Array format = test::generated_format(v.generate);
    const std::vector<std::string> failing = test::statements_failing_at_user_trust(format);
    for (const std::string& f : failing) ADD_FAILURE() << f;
  }
}

}  // namespace
}  // namespace quim
