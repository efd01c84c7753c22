// The "Format File Conversion" dialog: its name checks, a converted file
// that loads, one that does not (kept, the failing statement named), and
// the keys that close it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gui/event.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "report/fmtdoc/fmtconvert.h"
#include "report/fmtdoc/fmtconvertac.h"
#include "support/format_checks.h"
#include "support/temp_dir.h"
#include "util/messages.h"

namespace quim {
namespace {

using report::fmtdoc::convert_format_file;
using report::fmtdoc::FileConversion;
using rt::Usual;

class FormatFileConversion : public ::testing::Test {
 protected:
  FormatFileConversion() { test::register_format_vocabulary(); }
  std::string in(const std::string& name) const { return dir_.path() + "/" + name; }
  void write(const std::string& name, const std::string& text) { std::ofstream(in(name), std::ios::binary) << text; }
  std::string read(const std::string& name) const {
    std::ifstream f(in(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir dir_{"ac_convert"};
  rt::SettingGuard<std::string> folder_{&rt::RunSettings::default_dir, dir_.path() + "/"};
};

TEST_F(FormatFileConversion, ANameCheckThatFailsWritesNothing) {
  write("OLDINV.DBF", "QOut(\"x\")\r\n");
  write("TAKEN.DBF", "kept");
  struct Case {
    const char *old_name, *new_name, *message;
  } cases[] = {
      {"", "NEWINV", "Empty Dos Format File Name"},
      {"OLDINV", " ", "Empty New Format File Name"},
      {"OLDINV", "oldinv.dbf", "Format file name should be different"},
      {"NOSUCH", "NEWINV", "Dos Format File Doesn't exist"},
      {"OLDINV", "TAKEN", "New Format File already exist"},
  };
  for (const Case& c : cases) {
    const auto r = convert_format_file(c.old_name, c.new_name);
    EXPECT_EQ(r.outcome, FileConversion::Refused) << c.message;
    EXPECT_EQ(r.message, c.message);
  }
  EXPECT_FALSE(std::filesystem::exists(in("NEWINV.DBF")));
  EXPECT_EQ(read("TAKEN.DBF"), "kept");
}

TEST_F(FormatFileConversion, TheConvertedFileIsWrittenUnderItsNewNameLoadingOrNot) {
  write("OLDINV.DBF", "{||QOut(_EXP_OFF)}\r\n{||QOut(\"Page \"+Str(PageCount))}\r\n");
  auto done = convert_format_file("OLDINV", "NEWINV");
  EXPECT_EQ(done.outcome, FileConversion::Converted) << done.message;
  EXPECT_EQ(done.message, "Completed...");
  const std::string text = read("NEWINV.DBF");
  EXPECT_NE(text.find("_ROUT(DOSEXP_OFF)"), std::string::npos) << text;
  EXPECT_NE(text.find("PAGECOUNT()"), std::string::npos) << text;

  // The second statement reaches the file system: the converted text is
  // kept for the user to mend, and the message says where it failed.
  write("BADINV.DBF", "{||QOut(\"ok\")}\r\n{||FErase(\"X\")}\r\n");
  auto bad = convert_format_file("BADINV.DBF", "MENDINV.TXT");
  EXPECT_EQ(bad.outcome, FileConversion::NotConverted);
  EXPECT_EQ(bad.message.rfind("Not Converted...\r\nStatement 2: ", 0), 0u) << bad.message;
  EXPECT_NE(bad.message.find("FErase"), std::string::npos) << bad.message;
  EXPECT_NE(read("MENDINV.TXT").find("FErase"), std::string::npos);

  // Only comments: nothing to load.
  write("NOTES.DBF", "* just a note\r\n");
  EXPECT_EQ(convert_format_file("NOTES", "NOTES2").outcome, FileConversion::NotConverted);
}

TEST_F(FormatFileConversion, TheDialogStaysOpenAfterAFailedCheckAndClosesAfterAConversion) {
  report::fmtdoc::register_format_convert_dialog();
  write("OLDINV.DBF", "{||QOut(\"x\")}\r\n");
  auto w = rt::make_ref<report::fmtdoc::FORMATCONVERTDIALOG>();
  gui::Window::construct(*w, nullptr);
  EXPECT_EQ(w->caption(), "Format File Conversion");
  util::BoxRecorder boxes;
  w->control(rt::Symbol("MDOSFILE"))->set_value(Usual("OLDINV"));
  EXPECT_FALSE(w->CONVERTFILE());
  EXPECT_FALSE(w->destroyed());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Empty New Format File Name");
  // Esc with a modifier held leaves it open; Esc alone closes it.
  for (unsigned m : {unsigned(gui::ModShift), unsigned(gui::ModControl), unsigned(gui::ModAlt)}) {
    w->KEYUP(gui::vk::ESCAPE, m);
    EXPECT_FALSE(w->destroyed()) << m;
  }
  w->control(rt::Symbol("MNEWFILE"))->set_value(Usual("NEWINV"));
  EXPECT_TRUE(w->CONVERTFILE());
  EXPECT_TRUE(w->destroyed());
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].caption, "Convert");
  EXPECT_EQ(boxes.boxes()[1].text, "Completed...");

  auto other = rt::make_ref<report::fmtdoc::FORMATCONVERTDIALOG>();
  gui::Window::construct(*other, nullptr);
  other->KEYUP(gui::vk::ESCAPE, 0);
  EXPECT_TRUE(other->destroyed());
}

}  // namespace
}  // namespace quim
