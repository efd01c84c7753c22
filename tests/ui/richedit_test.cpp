#include <gtest/gtest.h>

#include "platform/gui/host.h"
#include "ui/controls/richedit.h"

namespace {

using namespace quim::ui;
using quim::gui::HostGuard;
using quim::gui::ScriptedHost;
using quim::rt::Usual;

TEST(RichEdit, PrintRectangleFromMarginsAndDefaults) {
  TBRICHEDIT r("TEXT");
  EXPECT_EQ(r.print_rect(11906, 16838), (TwipRect{0, 0, 10826, 15398}));  // A4 without margins
  EXPECT_EQ(r.print_rect(3000, 4000), (TwipRect{0, 0, 3000, 4000}));      // too small for defaults
  r.BOTTOMMARGIN(0);
  EXPECT_EQ(r.BOTTOM, 1u);  // set, so the default no longer applies
  r.TOPMARGIN(25.4).LEFTMARGIN(10);
  EXPECT_EQ(r.print_rect(11906, 16838), (TwipRect{566, 1440, 10826, 16837}));
}

// A printer of 100 pixels per inch and a layout that fits 40 characters a page.
struct Device : RichPrintDevice {
  std::vector<std::string>& log;
  explicit Device(std::vector<std::string>& l) : log(l) {}
  long physical_width() const override { return 827; }
  long physical_height() const override { return 1169; }
  long pixels_per_inch_x() const override { return 100; }
  long pixels_per_inch_y() const override { return 100; }
  bool start_doc(const std::string&) override { return log.push_back("doc"), true; }
  bool start_page() override { return log.push_back("page"), true; }
  bool end_page() override { return true; }
  bool end_doc() override { return log.push_back("end"), true; }
  void text_out(long x, long y, const std::string& t) override { log.push_back(t); }
};
struct Layout : RichTextLayout {
  std::vector<std::string>& log;
  explicit Layout(std::vector<std::string>& l) : log(l) {}
  long format_range(RichPrintDevice&, const std::string& text, const TwipRect& print, const TwipRect&, long first,
                    long last, bool) override {
    const long end = last < 0 ? static_cast<long>(text.size()) + 2 : last + 1;
    const long next = std::min(end, first + 40);
    log.push_back("chars " + std::to_string(first) + "-" + std::to_string(next - 1));
    return next;
  }
};

TEST(RichEdit, PrintsPageByPageWithPageNumbersAndStopsAtTheRangeEnd) {
  ScriptedHost host;
  HostGuard guard{host};
  std::vector<std::string> log;
  Layout layout(log);
  auto& p = rich_text_printing();
  p.layout = &layout;
  p.open_printer = [&](const std::string& name) -> std::unique_ptr<RichPrintDevice> {
    if (name != "Office") return nullptr;
    return std::make_unique<Device>(log);
  };
  TBRICHEDIT r("TEXT");
  r.store_value(Usual(std::string(70, 'x')));
  r.PRINTPAGENO = true;
  EXPECT_TRUE(r.PRINTWITHMARGIN("Office"));
  EXPECT_EQ(log, (std::vector<std::string>{"doc", "page", "Page No: 1", "chars 0-39", "page", "Page No: 2",
                                           "chars 40-71", "end"}));
  log.clear();
  EXPECT_TRUE(r.PRINTWITHMARGIN("Office", std::pair<long, long>{1, 10}));
  EXPECT_EQ(log, (std::vector<std::string>{"doc", "page", "Page No: 1", "chars 0-9", "end"}));
  EXPECT_FALSE(r.PRINTWITHMARGIN("Nowhere"));  // no printer context
  host.answer_print(std::nullopt);
  EXPECT_FALSE(r.PRINTWITHMARGIN());  // the print dialog cancelled
  p = RichTextPrinting{};
  EXPECT_FALSE(r.PRINTWITHMARGIN("Office"));  // no engine installed
}

TEST(RichEdit, UndoRedoAndLinkDetection) {
  RICHEDIT20 r("NOTE");
  r.take_typed_text("one");
  r.take_typed_text("two");
  EXPECT_EQ(r.GETREDONAME(), 0);
  EXPECT_EQ(r.UNDO(), 1);
  EXPECT_EQ(r.value().str(), "one");
  EXPECT_EQ(r.GETREDONAME(), 1);
  r.REDO();
  EXPECT_EQ(r.value().str(), "two");
  r.URLSET(true);
  EXPECT_TRUE(r.ISAUTOURL());
  r.URLSET(false);
  EXPECT_FALSE(r.ISAUTOURL());
}

TEST(RichEdit, BackgroundColourReachesTheModel) {
  TBRICHEDIT r("NOTE");
  r.BACKGROUNDCOLOR(Usual(0x00FF8040L));  // red in the low byte
  ASSERT_TRUE(r.background_colour());
  EXPECT_EQ(*r.background_colour(), (quim::gui::Colour{0x40, 0x80, 0xFF}));
  r.BACKGROUNDCOLOR(Usual("not a colour"));
  EXPECT_FALSE(r.background_colour());
}

}  // namespace
