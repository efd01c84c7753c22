// The rich edit's print engine as the Qt program installs it: text laid out
// page by page without losing or repeating a character, and a rich edit
// printed into a PDF in place of a printer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/main/qt_services.h"
#include "platform/qt/page_printer.h"
#include "ui/controls/richedit.h"

#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;

class RichPrint : public test::QtAppTest<> {
 protected:
  std::string pdf(const char* name) const { return (std::filesystem::path(dir_.path()) / name).string(); }
  static int pages_in(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    static const std::regex page(R"(/Type\s*/Page[^s])");
    return static_cast<int>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
  }
  static std::string numbered_lines(int n) {
    std::string t;
    for (int i = 1; i <= n; ++i) t += "Line " + std::to_string(i) + "\r\n";
    return t;
  }
  test::TempDir dir_{"quim_print"};
};

TEST_F(RichPrint, PagesFollowEachOtherWithoutLosingOrRepeatingText) {
  auto p = qt::PagePrinter::open_pdf(pdf("layout.pdf"));
  ASSERT_TRUE(p);
  ASSERT_GT(p->pixels_per_inch_y(), 0);
  // A page two inches high, an inch in from the edges.
  const long inch = p->pixels_per_inch_y();
  const qt::PixelRect area{inch, inch, 4 * inch, 3 * inch};

  const std::string text = numbered_lines(120);
  long first = 0;
  int pages = 0;
  while (first < static_cast<long>(text.size())) {
    const long next = p->format_range(text, area, first, -1, false);
    ASSERT_GT(next, first) << "page " << pages + 1 << " took nothing";
    // A page ends after a whole line: the next one begins a line.
    if (next < static_cast<long>(text.size())) EXPECT_EQ(text[static_cast<std::size_t>(next - 1)], '\n');
    first = next;
    ++pages;
  }
  EXPECT_GT(pages, 2);
  // Everything laid out: the end counts the closing paragraph mark.
  EXPECT_EQ(first, static_cast<long>(text.size()) + 2);

  // A range ends after its last character; a short text fits one page.
  EXPECT_EQ(p->format_range(text, area, 0, 9, false), 10);
  EXPECT_EQ(p->format_range("Short", area, 0, -1, false), 7);

  // A paragraph wider than the page wraps at a blank and goes on.
  const std::string wide(300, 'w');
  const std::string words = "word " + wide + " end";
  const long after = p->format_range(words, qt::PixelRect{0, 0, inch, inch / 4}, 0, -1, false);
  EXPECT_GT(after, 0);
  EXPECT_LT(after, static_cast<long>(words.size()));
}

TEST_F(RichPrint, ARichEditPrintsItsPagesThroughTheInstalledEngine) {
  app::QtServices services;
  ui::RichTextPrinting& engine = ui::rich_text_printing();
  ASSERT_TRUE(engine.layout);
  ASSERT_TRUE(engine.open_printer);

  ui::TBRICHEDIT edit("NOTE");
  edit.PRINTPAGENO = true;
  // A printer the system does not have: nothing is printed.
  edit.store_value(rt::Usual(numbered_lines(3)));
  EXPECT_FALSE(edit.PRINTWITHMARGIN("No Such Printer Here"));

  std::string out;
  engine.open_printer = [&out](const std::string&) {
    return app::rich_print_device(qt::PagePrinter::open_pdf(out));
  };
  out = pdf("short.pdf");
  EXPECT_TRUE(edit.PRINTWITHMARGIN("File"));
  EXPECT_EQ(pages_in(out), 1);

  edit.store_value(rt::Usual(numbered_lines(400)));
  out = pdf("long.pdf");
  EXPECT_TRUE(edit.PRINTWITHMARGIN("File"));
  EXPECT_GT(pages_in(out), 2);

  // The first ten characters only.
  out = pdf("range.pdf");
  EXPECT_TRUE(edit.PRINTWITHMARGIN("File", std::pair<long, long>{1, 10}));
  EXPECT_EQ(pages_in(out), 1);
}

}  // namespace
