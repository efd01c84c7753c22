// The text preview on its own: the toolbar by mode, the window's size on a
// small screen, saving an edited file whole, and Escape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gui/driver.h"
#include "report/preview.h"
#include "report_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

using Preview = ReportTest;

rt::Ref<report::PREVIEWWINDOW> open_preview(const std::string& file, bool editable, bool graph) {
  auto p = rt::make_ref<report::PREVIEWWINDOW>();
  gui::Window::construct(*p, nullptr);
  p->CREATE("Support Information", file, {}, editable, graph);
  p->SHOW();
  return p;
}

TEST_F(Preview, ToolbarsBySizeAndMode) {
  { std::ofstream(dir / "SUPPORT.TXT") << "Call 020-5550 1234\r\n"; }
  host.set_screen_size(640, 480);
  auto p = open_preview(dir / "SUPPORT.TXT", false, true);
  EXPECT_EQ(p->size().width, 632);
  EXPECT_EQ(p->size().height, 384);
  gui::Driver d(*p);
  EXPECT_EQ(d.size("CTEXT").width, 612);
  EXPECT_EQ(d.size("CTEXT").height, 314);
  EXPECT_EQ(p->text(), "Call 020-5550 1234\r\n");
  std::vector<std::string> buttons;
  for (const auto& b : p->ATBBUTTONS) buttons.push_back(std::string(b->name().name()));
  EXPECT_EQ(buttons, (std::vector<std::string>{"PREVIEWGRAPH", "PREVIEWPRINT", "PREVIEWEMAIL", "PREVIEWDESTROY"}));
  d.key(gui::vk::ESCAPE, gui::ModAlt);
  EXPECT_FALSE(p->destroyed());
  d.key(gui::vk::ESCAPE);
  EXPECT_TRUE(p->destroyed());
  // A missing file gives an empty view; editing mode has Ok and Exit only.
  auto e = open_preview(dir / "NONE.TXT", true, true);
  EXPECT_EQ(e->text(), "");
  buttons.clear();
  for (const auto& b : e->ATBBUTTONS) buttons.push_back(std::string(b->name().name()));
  EXPECT_EQ(buttons, (std::vector<std::string>{"EDITSAVE", "EDITQUIT"}));
  e->DESTROY();
}

TEST_F(Preview, SavingReplacesTheWholeFileEvenWhenShorter) {
  { std::ofstream(dir / "NOTE.TXT") << "a long first text that will be cut\r\n"; }
  auto p = open_preview(dir / "NOTE.TXT", true, false);
  gui::Driver d(*p);
  d.set_value("CTEXT", Usual("short"));
  d.click("EDITSAVE");
  EXPECT_TRUE(p->destroyed());
  std::ifstream in(dir / "NOTE.TXT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "short");
  // Nothing is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
