// Text pages written into the capture device: headings, rows, totals at
// each level, rules, page breaks and printer codes.
#include <gtest/gtest.h>

#include "report_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

using Pages = ReportTest;

void dump(const report::CaptureDevice& c) {
  for (std::size_t p = 0; p < c.pages().size(); ++p) {
    std::printf("=== page %zu\n", p + 1);
    for (const auto& l : report::CaptureDevice::lines(c.pages()[p])) std::printf("[%s]\n", l.c_str());
  }
}

TEST_F(Pages, Explore) {
  auto r = headless();
  r->PAGELENGTH = 20;
  EXPECT_TRUE(r->DIRECTRUN());
  dump(*capture);
  for (auto& b : boxes.boxes()) std::printf("BOX %s\n", b.text.c_str());
}

}  // namespace
