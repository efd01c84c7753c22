// Importing into the format table: text formats as another installation
// sends them, exchange tables in the table's structure, the overwrite
// question, and the refusal of lines that are not for users.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "platform/dbf/table.h"
#include "report/fmtdoc/fmtconvert.h"
#include "report/fmtdoc/fmtimport.h"
#include "report/formats/format.h"
#include "support/company.h"
#include "support/format_checks.h"
#include "support/temp_dir.h"
#include "util/formats.h"
#include "util/messages.h"
#include "util/paths.h"

namespace quim {
namespace {

using report::formats::FORMAT;
using rt::Array;
using rt::Usual;

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// {block name: {"n=text", ...}} of a stored format, the line numbers as
// stored, the texts as documents read them back.
std::map<std::string, std::vector<std::string>> stored(long id) {
  std::map<std::string, std::vector<long>> numbers;
  {
    data::OpenedTable<FORMAT> t({.order = Usual("FMT_CD")});
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      if (t->FIELDGET(Usual("FMTID")).as_long() != id || t->FIELDGET(Usual("FMTLINEINO")).as_long() != 1) continue;
      std::string block = t->FIELDGET(Usual("FMTBLOCK")).str();
      block.erase(block.find_last_not_of(' ') + 1);
      numbers[block].push_back(static_cast<long>(t->FIELDGET(Usual("FMTLINENO")).as_long()));
    }
  }
  std::map<std::string, std::vector<std::string>> out;
  const Array fmt = util::LOADONEFORMAT(Usual(), id, nullptr, false);
  for (const Usual& b : fmt.items()) {
    std::string name = b.as_array()[1].str();
    name.erase(name.find_last_not_of(' ') + 1);
    std::vector<std::string>& lines = out[name];
    const std::vector<long>& n = numbers[name];
    for (const Usual& l : b.as_array()[2].as_array().items()) {
      std::string t = l.is_array() ? l.as_array()[2].str() : l.str();
      while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ')) t.pop_back();
      const std::size_t at = lines.size();
      lines.push_back((at < n.size() ? std::to_string(n[at]) : std::string("?")) + "=" + t);
    }
  }
  return out;
}

class FormatImport : public ::testing::Test {
 protected:
  FormatImport() {
    test::register_format_vocabulary();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT"});
  }
  ~FormatImport() override { data::server_services().lock_pause = nullptr; }

  long new_format(const char* type, const char* description) {
    data::OpenedTable<FORMAT> t;
    return t->APPENDRECORD(type, description, "", 0);
  }
  bool has_lines(long id) {
    data::OpenedTable<FORMAT> t;
    return t->ISFORMATEXIST(id);
  }

  // The packing slip of twelve statements, as the text export writes one.
  std::string packing_slip_text(const std::string& extra_line = "{||ROut(\"s12\")}") {
    std::string t = "* Packing slip from the branch\r\n{||FirstLine:=1,Lines:=3,PKFooter:=2,PkDetail:=1}\r\n";
    for (int i = 2; i <= 11; ++i) t += "{||ROut(\"s" + std::to_string(i) + "\")}\r\n";
    return t + extra_line + "\r\n";
  }

  test::Company co_;
  test::TempDir elsewhere_{"import_sent"};
};

TEST_F(FormatImport, ATextFormatIsStoredBlockByBlock) {
  const long id = new_format("PK", "Branch packing slip");
  write(elsewhere_ / "PKSLIP.TXT", packing_slip_text());
  util::BoxRecorder boxes;
  const auto r = report::fmtdoc::import_text_format("PK", id, elsewhere_ / "PKSLIP.TXT", true, "W");
  ASSERT_EQ(r.outcome, report::fmtdoc::TextImport::Stored) << r.message;
  EXPECT_TRUE(boxes.boxes().empty());
  auto f = stored(id);
  ASSERT_EQ(f.size(), 6u);
  EXPECT_EQ(f["FirstLine"].size(), 2u);  // the leading comment and the settings
  EXPECT_NE(f["FirstLine"][0].find("* Packing slip from the branch"), std::string::npos) << f["FirstLine"][0];
  EXPECT_EQ(f["Lines"], (std::vector<std::string>{"1={||ROut(\"s2\")}", "2={||ROut(\"s3\")}", "3={||ROut(\"s4\")}"}));
  EXPECT_EQ(f["PKFooter"].size(), 2u);
  EXPECT_EQ(f["PkDetail"].size(), 1u);
  EXPECT_EQ(f["PKRTNHEADER"].size(), 2u);
  // The last block takes every statement left, the twelfth too.
  ASSERT_EQ(f["PKRTNDETAIL"].size(), 3u);
  EXPECT_EQ(f["PKRTNDETAIL"][2], "3={||ROut(\"s12\")}");
}

TEST_F(FormatImport, ALineCallingAFileFunctionStoresNothing) {
  const long id = new_format("PK", "Branch packing slip");
  write(elsewhere_ / "PKSLIP.TXT", packing_slip_text("{||FErase(\"FORMAT.DBF\")}"));
  util::BoxRecorder boxes;
  const auto r = report::fmtdoc::import_text_format("PK", id, elsewhere_ / "PKSLIP.TXT", true, "W");
  EXPECT_EQ(r.outcome, report::fmtdoc::TextImport::Refused);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("Block PKRTNDETAIL, line 3"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_FALSE(has_lines(id));
  EXPECT_TRUE(co_.exists("FORMAT.DBF"));
}

TEST_F(FormatImport, MissingFilesAndDeclinedOverwritesLeaveTheFormatAsItWas) {
  const long id = new_format("PK", "Branch packing slip");
  {
    util::BoxRecorder boxes;
    const auto r = report::fmtdoc::import_text_format("PK", id, elsewhere_ / "NONE.TXT", true, "W");
    EXPECT_EQ(r.outcome, report::fmtdoc::TextImport::NoStatements);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Not Converted " + (elsewhere_ / "NONE.TXT") + "\r\nUse Import Format Option");
  }
  write(elsewhere_ / "PKSLIP.TXT", packing_slip_text());
  ASSERT_EQ(report::fmtdoc::import_text_format("PK", id, elsewhere_ / "PKSLIP.TXT", false, "W").outcome,
            report::fmtdoc::TextImport::Stored);
  write(elsewhere_ / "OTHER.TXT", "{||FirstLine:=1,Lines:=1}\r\n{||ROut(\"other\")}\r\n");
  util::BoxRecorder no({false});
  EXPECT_EQ(report::fmtdoc::import_text_format("PK", id, elsewhere_ / "OTHER.TXT", true, "W").outcome,
            report::fmtdoc::TextImport::Declined);
  ASSERT_EQ(no.boxes().size(), 1u);
  EXPECT_EQ(no.boxes()[0].text, "Format allready exist\r\nDo you want to overwrite it");
  EXPECT_EQ(stored(id)["Lines"].size(), 3u);
}

TEST_F(FormatImport, ADosFormatIsConvertedBeforeItIsDivided) {
  const long id = new_format("PK", "Old packing slip");
  write(elsewhere_ / "OLDPK.FMT", "FirstLine:=1,Lines:=1\r\nQOut(TLC_BAR+\"#\")\r\n");
  util::BoxRecorder boxes;
  ASSERT_EQ(report::fmtdoc::import_text_format("PK", id, elsewhere_ / "OLDPK.FMT", false, "D").outcome,
            report::fmtdoc::TextImport::Stored);
  EXPECT_EQ(stored(id)["Lines"], (std::vector<std::string>{"1={||_ROUT(_TLCBAR+\"<>\")}"}));
  // Taken as a text format of this system the same file is not converted,
  // and its old names do not compile.
  const long raw = new_format("PK", "Old packing slip as it is");
  report::fmtdoc::import_text_format("PK", raw, elsewhere_ / "OLDPK.FMT", false, "W");
  EXPECT_FALSE(has_lines(raw));
}

// ---- exchange tables

struct ExRow {
  const char* type;
  long id;
  const char* block;
  long line, piece;
  std::string text;
};

std::string exchange_table(const std::string& path, const Array& structure, const std::vector<ExRow>& rows) {
  dbf::Table::create(path, structure);
  dbf::Table t;
  t.open(path, {false, false, false});
  for (const ExRow& r : rows) {
    t.append();
    t.field_put("FMTSR", Usual(r.type));
    t.field_put("FMTID", Usual(r.id));
    t.field_put("FMTBLOCK", Usual(r.block));
    t.field_put("FMTLINENO", Usual(r.line));
    t.field_put("FMTLINEINO", Usual(r.piece));
    t.field_put("FMTLINE", Usual(r.text));
  }
  t.close();
  return path;
}

Array format_structure() {
  data::OpenedTable<FORMAT> t;
  return t->DBSTRUCT();
}

TEST_F(FormatImport, AnExchangeTableReplacesTheChosenFormatOnlyAfterTheQuestion) {
  const long five = new_format("SI", "Their invoice");
  const long twelve = new_format("PK", "Our slip");
  ASSERT_TRUE(report::formats::UPDATEFORMAT(
      "SI", five, Array{Usual(Array{Usual("Topline"), Usual(Array{Usual(Array{Usual(1L), Usual("{||ROut(\"ours\")}")})})})}));
  ASSERT_TRUE(report::formats::UPDATEFORMAT(
      "PK", twelve, Array{Usual(Array{Usual("Lines"), Usual(Array{Usual(Array{Usual(1L), Usual("{||ROut(\"old\")}")})})})}));
  const std::string long_text = "{||ROut(\"" + std::string(300, 'x') + "\")}";
  // Out of order, a line in two pieces, the master row first, and a second
  // format after the first.
  const std::string file = exchange_table(
      elsewhere_ / "EXFORMAT.DBF", format_structure(),
      {{"SI", 5, "Topline", 2, 1, "{||ROut(\"t2\")}"},
       {"SI", 5, "Their invoice", -1, 0, "INV.PRN"},
       {"SI", 5, "FirstLine", 1, 1, "{||FirstLine:=1}"},
       {"SI", 5, "Topline", 1, 1, long_text.substr(0, 255)},
       {"SI", 5, "Topline", 1, 2, long_text.substr(255)},
       {"SI", 7, "Topline", 1, 1, "{||ROut(\"seven\")}"}});
  EXPECT_TRUE(util::ISDBFFILE(file));  // written today: not the fixed date of old files
  {
    util::BoxRecorder no({false});
    EXPECT_EQ(report::fmtdoc::import_table_format(file, "PK", twelve).outcome, report::fmtdoc::TableImport::Declined);
    ASSERT_EQ(no.boxes().size(), 1u);
    EXPECT_EQ(no.boxes()[0].caption, "Import Format");
    EXPECT_EQ(stored(twelve)["Lines"], (std::vector<std::string>{"1={||ROut(\"old\")}"}));
  }
  util::BoxRecorder yes({true});
  const auto r = report::fmtdoc::import_table_format(file, "PK", twelve);
  ASSERT_EQ(r.outcome, report::fmtdoc::TableImport::Stored) << r.message;
  EXPECT_EQ(r.source_id, 5);
  auto f = stored(twelve);
  EXPECT_EQ(f.count("Lines"), 0u);
  EXPECT_EQ(f["FirstLine"], (std::vector<std::string>{"1={||FirstLine:=1}"}));
  EXPECT_EQ(f["Topline"], (std::vector<std::string>{"1=" + long_text, "2={||ROut(\"t2\")}"}));
  // The local format 5 is untouched, and no index was left beside the file.
  EXPECT_EQ(stored(five)["Topline"], (std::vector<std::string>{"1={||ROut(\"ours\")}"}));
  for (const auto& e : std::filesystem::directory_iterator(elsewhere_.path()))
    EXPECT_EQ(e.path().filename(), "EXFORMAT.DBF");
  // Into a format without lines: no question.
  const long empty = new_format("SI", "New invoice");
  util::BoxRecorder quiet;
  EXPECT_EQ(report::fmtdoc::import_table_format(file, "SI", empty).outcome, report::fmtdoc::TableImport::Stored);
  EXPECT_TRUE(quiet.boxes().empty());
}

TEST_F(FormatImport, AnExchangeTableOfAnotherStructureOrWithForbiddenLinesChangesNothing) {
  const long id = new_format("PK", "Our slip");
  const Array other{Usual(Array{Usual("FMTSR"), Usual("C"), Usual(2L), Usual(0L)}),
                    Usual(Array{Usual("FMTID"), Usual("N"), Usual(3L), Usual(0L)})};
  dbf::Table::create(elsewhere_ / "OTHER.DBF", other);
  util::BoxRecorder boxes;
  EXPECT_EQ(report::fmtdoc::import_table_format(elsewhere_ / "OTHER.DBF", "PK", id).outcome,
            report::fmtdoc::TableImport::Invalid);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid Import File");
  const std::string bad = exchange_table(elsewhere_ / "BAD.DBF", format_structure(),
                                         {{"PK", 3, "Lines", 1, 1, "{||ROut()}"},
                                          {"PK", 3, "Lines", 2, 1, "{||Run(\"rm -rf /\")}"}});
  EXPECT_EQ(report::fmtdoc::import_table_format(bad, "PK", id).outcome, report::fmtdoc::TableImport::Refused);
  EXPECT_NE(boxes.boxes().back().text.find("Block Lines, line 2"), std::string::npos) << boxes.boxes().back().text;
  EXPECT_FALSE(has_lines(id));
}

}  // namespace
}  // namespace quim

namespace quim {
namespace {

// The window's OK as a user presses it: the rows filled in, then OK.
class ImportWindow : public FormatImport {
 protected:
  rt::Ref<report::fmtdoc::IMPORTFORMAT> open(const std::string& file, const std::string& description, bool dos) {
    auto w = rt::make_ref<report::fmtdoc::IMPORTFORMAT>();
    gui::Window::construct(*w, nullptr);
    w->SHOW();
    w->GETCONTROL(rt::Symbol("MFILENAME"))->set_value(Usual(file));
    w->GETCONTROL(rt::Symbol("MFMTDESC"))->set_value(Usual(description));
    w->GETCONTROL(rt::Symbol("MDOSFORMAT"))->set_value(Usual(dos));
    w->GETCONTROL(rt::Symbol("MWINFORMAT"))->set_value(Usual(!dos));
    return w;
  }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
};

TEST_F(ImportWindow, CompletedIsSaidOnlyAfterTheLinesWereStored) {
  report::fmtdoc::register_format_import();
  const long id = new_format("PK", "Branch slip");
  write(elsewhere_ / "PKSLIP.TXT", packing_slip_text());
  struct Case {
    std::string file, description;
    std::vector<bool> answers;
    const char* first_box;
    bool closes;
  } cases[] = {
      {"", "", {}, "Please Specify Import Path", false},
      {elsewhere_ / "PKSLIP.TXT", "", {}, "Please Specify Format Description", false},
      {elsewhere_ / "NONE.TXT", "Branch slip", {}, "File not Exist", false},
      {elsewhere_ / "PKSLIP.TXT", "No such format", {}, "Format No such format not Found", false},
      {elsewhere_ / "PKSLIP.TXT", "branch SLIP", {}, "Completed", true},
      // The format has lines now: declining the question keeps the window.
      {elsewhere_ / "PKSLIP.TXT", "Branch slip", {false}, "Format allready exist\r\nDo you want to overwrite it", false},
  };
  for (const Case& c : cases) {
    util::BoxRecorder boxes(c.answers);
    rt::Ref<report::fmtdoc::IMPORTFORMAT> w = open(c.file, c.description, false);
    w->PUSHOKBUTTON();
    ASSERT_FALSE(boxes.boxes().empty()) << c.first_box;
    EXPECT_EQ(boxes.boxes()[0].text, c.first_box);
    EXPECT_EQ(boxes.boxes().size(), 1u) << c.first_box;
    EXPECT_EQ(w->destroyed(), c.closes) << c.first_box;
    if (!w->destroyed()) w->DESTROY();
  }
  EXPECT_EQ(stored(id)["Lines"].size(), 3u);
}

TEST_F(ImportWindow, TheDosButtonConvertsTheFileFirst) {
  report::fmtdoc::register_format_import();
  const long id = new_format("PK", "Old slip");
  write(elsewhere_ / "OLDPK.FMT", "FirstLine:=1,Lines:=1\r\nQOut(\"#\")\r\n");
  util::BoxRecorder boxes;
  rt::Ref<report::fmtdoc::IMPORTFORMAT> w = open(elsewhere_ / "OLDPK.FMT", "Old slip", true);
  w->PUSHOKBUTTON();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Completed");
  EXPECT_EQ(stored(id)["Lines"], (std::vector<std::string>{"1={||_ROUT(\"<>\")}"}));
}

}  // namespace
}  // namespace quim
