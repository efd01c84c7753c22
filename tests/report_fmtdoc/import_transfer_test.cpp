// The carry-over of older format descriptions into the format table: from
// description tables and from the documents' saved print parameters.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "data/inventory/masters/pcompany.h"
#include "data/opened_table.h"
#include "platform/dbf/table.h"
#include "report/fmtdoc/fmttransfer.h"
#include "report/formats/format.h"
#include "support/company.h"
#include "support/format_checks.h"
#include "util/savedparams.h"

namespace quim {
namespace {

using report::fmtdoc::TRANSFERFORMATDESC;
using report::formats::FORMAT;
using rt::Array;
using rt::Usual;

struct Master {
  std::string type, description, file;
  long stationery;
  bool has_lines;
};

std::vector<Master> masters() {
  std::vector<Master> out;
  std::vector<long> ids;
  {
    data::OpenedTable<FORMAT> t({.order = Usual("FMT_MST")});
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      auto trimmed = [&](const char* f) {
        std::string s = t->FIELDGET(Usual(f)).str();
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
      };
      out.push_back({trimmed("FMTSR"), trimmed("FMTBLOCK"), trimmed("FMTLINE"),
                     static_cast<long>(t->FIELDGET(Usual("FMTLINEINO")).as_long()), false});
      ids.push_back(static_cast<long>(t->FIELDGET(Usual("FMTID")).as_long()));
    }
  }
  data::OpenedTable<FORMAT> t;
  for (std::size_t i = 0; i < ids.size(); ++i) out[i].has_lines = t->ISFORMATEXIST(ids[i]);
  return out;
}

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class FormatTransfer : public ::testing::Test {
 protected:
  FormatTransfer() {
    test::register_format_vocabulary();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT", "PCOMPANY"});
  }
  ~FormatTransfer() override { data::server_services().lock_pause = nullptr; }

  void run() {
    auto t = rt::make_ref<TRANSFERFORMATDESC>();
    EXPECT_TRUE(t->START());
  }
  void description_table(const std::string& file, const std::vector<std::vector<const char*>>& rows) {
    const Array st{Usual(Array{Usual("FMTSR"), Usual("C"), Usual(2L), Usual(0L)}),
                   Usual(Array{Usual("FMTDESC"), Usual("C"), Usual(40L), Usual(0L)}),
                   Usual(Array{Usual("FMTFILE"), Usual("C"), Usual(40L), Usual(0L)}),
                   Usual(Array{Usual("FMTTYPE"), Usual("C"), Usual(12L), Usual(0L)})};
    std::vector<std::vector<std::pair<std::string, Usual>>> records;
    for (const auto& r : rows)
      records.push_back({{"FMTSR", Usual(r[0])}, {"FMTDESC", Usual(r[1])}, {"FMTFILE", Usual(r[2])},
                         {"FMTTYPE", Usual(r[3])}});
    co_.make_table(file, st, records);
  }

  test::Company co_;
};

TEST(LegacyFormats, TheSeriesCodeGivesTheDocumentType) {
  const std::pair<const char*, const char*> cases[] = {{"SO", "SI"}, {"1C", "SI"}, {"2A", "SI"}, {"XS", "SI"},
                                                       {"XK", "PK"}, {"PI", "PI"}, {"RL", "RL"}, {"RC", "SI"}, {"", ""}};
  for (const auto& [series, type] : cases) EXPECT_EQ(report::fmtdoc::legacy_document_type(series), type) << series;
}

TEST_F(FormatTransfer, ADescriptionTableGivesOneFormatPerRowOnce) {
  description_table("FmtDesc.Dbf", {{"SO", "Sales", "INV1", "Plain"}, {"XK", "Slip", "PK1.TXT", "Pre-Printed"}});
  write(co_.path("INV1.PRN"), "{||FirstLine:=1,Topline:=1}\r\n{||ROut(\"head\")}\r\n");
  write(co_.path("PK1.TXT"), "{||FirstLine:=1,Lines:=1}\r\n{||ROut(\"slip\")}\r\n");
  run();
  EXPECT_TRUE(co_.boxes().empty());
  std::vector<Master> m = masters();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].type, "SI");
  EXPECT_EQ(m[0].description, "INV1");  // the file's name as saved, found by the documents
  EXPECT_EQ(m[0].file, "INV1");
  EXPECT_EQ(m[0].stationery, 0);
  EXPECT_TRUE(m[0].has_lines);  // read from INV1.PRN
  EXPECT_EQ(m[1].type, "PK");
  EXPECT_EQ(m[1].stationery, 1);
  EXPECT_TRUE(m[1].has_lines);
  // A second run finds both and adds nothing.
  run();
  EXPECT_EQ(masters().size(), 2u);
}

TEST_F(FormatTransfer, SavedPrintParametersNameTheFormatFiles) {
  const Usual invoice[] = {Usual("Pre-Printed"), Usual(), Usual("WSINV")};
  util::SAVEPARAMSREP("WSINVPRN.REP", invoice);
  const Usual third[] = {Usual("Plain"), Usual(), Usual("WAINV")};
  util::SAVEPARAMSREP("WAINVPRN.REP", third);
  const Usual receipt[] = {Usual("RCPT.FMT")};
  util::SAVEPARAMSREP("RCDFMT.REP", receipt);
  const Usual empty[] = {Usual("Plain"), Usual(), Usual("")};
  util::SAVEPARAMSREP("WPKPRN.REP", empty);
  write(co_.path("RCPT.FMT"), "{||FirstLine:=1,Lines:=1}\r\n{||ROut(\"paid\")}\r\n");
  util::BoxRecorder boxes;
  run();
  std::vector<Master> m = masters();
  // The third invoice kind has no name in the settings: skipped; the slip
  // names no file: nothing.
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[0].type, "SI");
  EXPECT_EQ(m[0].description, "WSINV");
  EXPECT_EQ(m[0].stationery, 1);
  EXPECT_FALSE(m[0].has_lines);  // WSINV.PRN is missing: a master without lines
  EXPECT_EQ(m[1].type, "RC");
  EXPECT_EQ(m[1].description, "RCPT.FMT");
  EXPECT_EQ(m[1].stationery, 0);
  EXPECT_TRUE(m[1].has_lines);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("Not Converted"), std::string::npos);
  co_.sys().PKINVNAME = "Agency";
  run();
  EXPECT_EQ(masters().size(), 3u);
}

TEST_F(FormatTransfer, EachPrincipalReadsItsOwnParameterFiles) {
  co_.sys().MULTIPCOMP = true;
  co_.rows<data::inventory::PCOMPANY>({{{"PCCODE", Usual("1")}, {"PCNAME", Usual("First")}},
                                       {{"PCCODE", Usual("2")}, {"PCNAME", Usual("Second")}},
                                       {{"PCCODE", Usual("3")}, {"PCNAME", Usual("Third")}}});
  const Usual one[] = {Usual("Plain"), Usual(), Usual("ONE")};
  util::SAVEPARAMSREP("1WSINVPRN.REP", one);
  const Usual two[] = {Usual("Plain"), Usual(), Usual("TWO")};
  util::SAVEPARAMSREP("2WSINVPRN.REP", two);
  description_table("3FmtDesc.Dbf", {{"3S", "Third's", "THREE", "Plain"}});
  util::BoxRecorder boxes;
  run();
  std::vector<std::string> got;
  for (const Master& m : masters()) got.push_back(m.type + " " + m.description);
  EXPECT_EQ(got, (std::vector<std::string>{"SI ONE", "SI TWO", "SI THREE"}));
}

}  // namespace
}  // namespace quim
