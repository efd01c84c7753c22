// Default formats made on first use: a format with lines is left alone, a
// text format file of the description's name is offered for import, a
// table-type file of that name leaves the format as it is.
#include <gtest/gtest.h>

#include <fstream>

#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "report/fmtdoc/createdefault.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"
#include "support/company.h"
#include "util/formats.h"
#include "util/messages.h"
#include "support/format_checks.h"

namespace quim {
namespace {

using report::fmtdoc::CREATEDEFAULTFMTVX;
using report::fmtdoc::DefaultFormat;
using report::formats::FORMAT;
using rt::Array;
using rt::Usual;

class StatusRecorder final : public util::StatusWindow {
 public:
  void status_message(std::string_view text, int) override {
    if (!text.empty()) texts.emplace_back(text);
  }
  std::vector<std::string> texts;
};

class DefaultFormats : public ::testing::Test {
 protected:
  DefaultFormats() {
    report::formats::register_format_store();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT"});
    old_status_ = util::set_shell_status(&status_);
    old_import_ = report::fmtdoc::set_text_format_importer(
        [this](std::string_view type, long id, const std::string& file, bool) {
          imported.push_back(std::string(type) + " " + std::to_string(id) + " " + file);
          return true;
        });
  }
  ~DefaultFormats() override {
    util::set_shell_status(old_status_);
    report::fmtdoc::set_text_format_importer(old_import_);
    data::server_services().lock_pause = nullptr;
  }
  long new_format(const char* type, const char* description) {
    data::OpenedTable<FORMAT> t;
    return t->APPENDRECORD(type, description, "", 0);
  }
  std::string folder() const { return rt::settings().default_dir; }
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder() + name, std::ios::binary) << bytes;
  }
  bool asked() const {
    for (const auto& b : boxes.boxes())
      if (b.caption == "Import Format" && b.text == "Do You want to Import Format\r\n from existing Text File")
        return true;
    return false;
  }

  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  test::Company co_;
  StatusRecorder status_;
  util::StatusWindow* old_status_ = nullptr;
  report::fmtdoc::TextFormatImporter old_import_;
  std::vector<std::string> imported;
  util::BoxRecorder boxes{{false}};
};

TEST_F(DefaultFormats, AFormatWithLinesIsLeftAloneWhateverFilesExist) {
  const long id = new_format("SI", "MYINVOICE");
  Array lines{Usual(Array{Usual(1L), Usual("ROUT('x', 1)")})};
  ASSERT_TRUE(report::formats::UPDATEFORMAT("SI", id, Array{Usual(Array{Usual("FIRSTLINE"), Usual(lines)})}));
  write("MYINVOICE.PRN", "ROUT('legacy')\r\n");
  EXPECT_EQ(CREATEDEFAULTFMTVX(id, "SI", "MYINVOICE"), DefaultFormat::Existing);
  EXPECT_FALSE(asked());
  EXPECT_TRUE(status_.texts.empty());
  EXPECT_TRUE(imported.empty());
}

TEST_F(DefaultFormats, ATextFileOfTheNameIsOfferedAndDeclinedGivesTheDefaultLines) {
  const long id = new_format("PK", "MYSLIP");
  write("MYSLIP.PRN", "ROUT('legacy')\r\n");
  CREATEDEFAULTFMTVX(id, "PK", "MYSLIP");
  EXPECT_TRUE(asked());
  EXPECT_TRUE(imported.empty());
  ASSERT_FALSE(status_.texts.empty());
  EXPECT_EQ(status_.texts.back(), "Creating Format");
}

TEST_F(DefaultFormats, ATextFileAcceptedIsImported) {
  util::BoxRecorder yes({true});
  const long id = new_format("OF", "ORDERS");
  write("ORDERS.PRN", "ROUT('legacy')\r\n");
  EXPECT_EQ(CREATEDEFAULTFMTVX(id, "OF", "ORDERS"), DefaultFormat::Imported);
  ASSERT_EQ(imported.size(), 1u);
  EXPECT_NE(imported[0].find("OF " + std::to_string(id) + " "), std::string::npos);
  EXPECT_NE(imported[0].find("ORDERS.PRN"), std::string::npos);
  EXPECT_EQ(status_.texts.front(), "Import Format");
}

TEST_F(DefaultFormats, ADescriptionWithAnExtensionLooksForExactlyThatFile) {
  const long id = new_format("PK", "INV.TXT");
  write("INV.PRN", "ROUT('legacy')\r\n");
  CREATEDEFAULTFMTVX(id, "PK", "INV.TXT");
  EXPECT_FALSE(asked()) << "INV.PRN is not INV.TXT";
  // The first format got its default lines; a second one without lines
  // finds the file of exactly that name.
  write("INV.TXT", "ROUT('legacy')\r\n");
  const long second = new_format("PK", "INV.TXT");
  CREATEDEFAULTFMTVX(second, "PK", "INV.TXT");
  EXPECT_TRUE(asked());
}

// A table whose header says so, written in a month other than any fixed one.
std::string small_table() {
  std::string h(32, '\0');
  h[0] = 0x03;
  h[1] = 126, h[2] = 12, h[3] = 20;  // last written 20 December 2026
  h[8] = 65;                         // header: 32 + one field of 32 + the end byte
  h[10] = 11;                        // record: the deletion flag and ten characters
  std::string field(32, '\0');
  field.replace(0, 4, "NAME");
  field[11] = 'C';
  field[16] = 10;
  return h + field + "\r" + "\x1a";
}

TEST_F(DefaultFormats, ATableFileOfTheNameLeavesTheFormatAsItIs) {
  const long id = new_format("SI", "OLDFMT");
  write("OLDFMT.PRN", small_table());
  EXPECT_TRUE(report::fmtdoc::ISDBFFILE("OLDFMT"));
  EXPECT_EQ(CREATEDEFAULTFMTVX(id, "SI", "OLDFMT"), DefaultFormat::TableFileLeft);
  EXPECT_FALSE(asked());
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_TRUE(status_.texts.empty());
}

TEST_F(DefaultFormats, TablesAreToldByTheirHeader) {
  struct Case {
    const char* name;
    std::string bytes;
    bool table;
  };
  std::string wrong_size = small_table() + std::string(40, 'x');
  std::string text = "\x03\x06\x09 ROUT('a line that starts with the old fixed date bytes')\r\n";
  text.resize(200, ' ');
  const Case cases[] = {
      {"T1.PRN", small_table(), true},
      {"T2.PRN", wrong_size, false},
      {"T3.PRN", text, false},
      {"T4.PRN", "ROUT('x')\r\n", false},
  };
  for (const Case& c : cases) {
    write(c.name, c.bytes);
    EXPECT_EQ(report::fmtdoc::ISDBFFILE(std::string(c.name, 2)), c.table) << c.name;
  }
}

}  // namespace
}  // namespace quim

namespace quim {
namespace {

// With the program's own text import: the legacy file becomes the format's
// lines when the question is answered Yes.
TEST(DefaultFormatsImport, ALegacyTextFileAcceptedBecomesTheFormatsLines) {
  test::register_format_vocabulary();
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  data::server_services().lock_pause = [](std::chrono::milliseconds) {};
  test::Company co;
  co.make({"FORMAT"});
  const std::string folder = rt::settings().default_dir;
  std::ofstream(folder + "BRANCH.PRN", std::ios::binary)
      << "{||FirstLine:=1,Lines:=1,PKFooter:=1}\r\n{||ROut(\"branch\")}\r\n{||ROut(\"total\")}\r\n";
  long id = 0;
  {
    data::OpenedTable<report::formats::FORMAT> t;
    id = t->APPENDRECORD("PK", "BRANCH", "", 0);
  }
  ASSERT_GT(id, 0);
  util::BoxRecorder yes({true});
  EXPECT_EQ(report::fmtdoc::CREATEDEFAULTFMTVX(id, "PK", "BRANCH"), report::fmtdoc::DefaultFormat::Imported);
  const rt::Array fmt = util::LOADONEFORMAT(rt::Usual("PK"), id, nullptr, false);
  std::string all;
  for (const rt::Usual& b : fmt.items())
    for (const rt::Usual& l : b.as_array()[2].as_array().items()) all += l.is_string() ? l.str() : l.to_text();
  EXPECT_NE(all.find("ROut(\"branch\")"), std::string::npos) << all;
  data::server_services().lock_pause = nullptr;
}

}  // namespace
}  // namespace quim
