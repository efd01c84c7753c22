// The grid window's exports, printing and buttons over the stock list run
// to the grid: DBF tables read back with another xBase reader, text files
// read back line by line, the page marks of the printout.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gui/driver.h"
#include "report/column.h"
#include "report/gridexport.h"
#include "report/gridprint.h"
#include "report/gridwindow.h"
#include "report/services.h"
#include "report/tbarray.h"
#include "report_support.h"
#include "ui/grid/gridbrowser.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

std::string python_with(const char* module) {
  for (const char* cand : {"/usr/bin/python3", "python3"})
    if (std::system((std::string(cand) + " -c 'import " + module + "' 2>/dev/null").c_str()) == 0) return cand;
  return {};
}

// The table as dbfread reads it: a line of fields (name type width.decimals),
// then one line per record, the values joined by "|".
std::string read_dbf(const std::string& python, const std::string& folder, const std::string& file) {
  const std::string script = folder + "/read_dbf.py";
  std::ofstream(script) << "import sys, dbfread\n"
                           "t = dbfread.DBF(sys.argv[1], load=True)\n"
                           "print(','.join(f.name + ' ' + f.type + str(f.length) + '.' + str(f.decimal_count)"
                           " for f in t.fields))\n"
                           "for r in t.records: print('|'.join(str(v) for v in r.values()))\n";
  const std::string cmd = python + " " + script + " '" + file + "' 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  std::string out;
  char buf[1024];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  if (p) ::pclose(p);
  return out;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GridExportRules, FieldNamesAreCutToTenAndMadeUnique) {
  EXPECT_EQ(report::dbf_field_names({"CODE", "QUANTITYSOLD", "QUANTITYSOLDFREE", "QUANTITYSO", "SPECIALROW",
                                     "ROWDATA"}),
            (std::vector<std::string>{"CODE", "QUANTITYSO", "QUANTITYS1", "QUANTITYS2", "SPECIALRO1", "ROWDATA1"}));
}

TEST(GridExportRules, AValueGoesIntoItsFieldWhenItIsOfItsTypeAndFits) {
  struct Case {
    Usual value;
    const char* type;
    long width, decimals;
    bool fits;
  };
  const Case cases[] = {
      {Usual("P0001"), "C", 5, 0, true},
      {Usual("P0001   "), "C", 5, 0, true},  // trailing blanks are not the value's
      {Usual("P00012"), "C", 5, 0, false},
      {Usual(0L), "N", 8, 0, true},  // 0 is a value like any other
      {Usual(2400.5), "N", 12, 2, true},
      {Usual(123456789.5), "N", 10, 2, false},
      {Usual(false), "L", 1, 0, true},
      {Usual(rt::Date()), "D", 8, 0, true},  // the empty date too
      {Usual("1,234.50"), "N", 12, 2, false},  // a text in a number field
      {Usual(), "C", 10, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(report::value_fits_field(c.value, c.type, c.width, c.decimals), c.fits) << c.type << c.width;
}

TEST(GridExportRules, WidthsScaleToTheLineWidthAsWholeNumbers) {
  EXPECT_EQ(report::scaled_width(40, 80, 132), 24);
  EXPECT_EQ(report::scaled_width(132, 80, 132), 80);
  EXPECT_EQ(report::scaled_width(10, 80, 0), 10);
}

class GridExport : public ReportTest {
 protected:
  report::GRIDWINDOW& open_grid(bool export_mode = false) {
    report_ = rt::make_ref<STOCKLIST>();
    report_->INIT(nullptr, false, true, false);
    report_->PRINTOPT = export_mode ? report::kExport : report::kGrid;
    report_->DIRECTRUN();
    auto* g = dynamic_cast<report::GRIDWINDOW*>(report_->grid_window());
    EXPECT_NE(g, nullptr);
    return *g;
  }
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
  rt::Ref<STOCKLIST> report_;
};

TEST_F(GridExport, TheButtonsFollowGridAndExportMode) {
  struct Mode {
    bool export_mode;
    bool excel, dbf, print;
  };
  for (const Mode m : {Mode{false, false, false, true}, Mode{true, true, true, false}}) {
    report::GRIDWINDOW& g = open_grid(m.export_mode);
    gui::Driver d(g);
    EXPECT_EQ(d.enabled("PBEXPORTTOEXCEL"), m.excel) << m.export_mode;
    EXPECT_EQ(d.enabled("PBEXPORTTODBFFILE"), m.dbf) << m.export_mode;
    EXPECT_EQ(d.enabled("PRINTREPORT"), m.print) << m.export_mode;
    for (const char* on :
         {"PBEXPORTTOTEXTFILE", "PBSEARCH", "PBCOLUMN", "PBFREEZECOL", "PBSHOWGRAPH", "EMAILREP", "DESTROY"})
      EXPECT_TRUE(d.enabled(on)) << on << " in mode " << m.export_mode;
    g.DESTROY();
  }
}

TEST_F(GridExport, DbfExportHoldsDetailAndFooterRowsTyped) {
  const std::string python = python_with("dbfread");
  if (python.empty()) GTEST_SKIP() << "python3-dbfread missing";
  report::GRIDWINDOW& g = open_grid(true);
  const std::string file = path("stock.dbf");
  std::ofstream(file) << "an older export";
  host.answer_file_save(file);
  util::BoxRecorder asked({true, false});  // Completed..., then no e-mail
  ASSERT_TRUE(gui::Driver(g).click("PBEXPORTTODBFFILE").enabled("PBEXPORTTODBFFILE"));
  ASSERT_GE(asked.boxes().size(), 2u);
  EXPECT_EQ(asked.boxes()[0].caption, "Export To DBF");
  EXPECT_EQ(asked.boxes()[0].text, "Completed...");
  EXPECT_EQ(asked.boxes()[1].text, "Email " + file);

  const std::vector<std::string> out = lines_of(read_dbf(python, dir.path(), file));
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], "CODE C5.0,NAME C16.0,QTY N8.0,VALUE F12.2,SPECIALROW C10.0,ROWDATA C254.0");
  // Five products, three group totals and the grand total; no caption,
  // group or rule rows.
  ASSERT_EQ(out.size(), 1u + 5 + 4) << read_dbf(python, dir.path(), file);
  EXPECT_EQ(out[1], "P0001|AMOXY 250 CAP|120|2400.5|D|");
  // Nothing but 0 in the numbers: they land in their fields.
  EXPECT_NE(std::find(out.begin(), out.end(), "P0011|IBU 400 TAB|0|0.0|D|"), out.end());
  // The totals the engine prints are detail rows with their numbers.
  EXPECT_EQ(out.back(), "|Total|1195|6325.75|D|");
  g.DESTROY();
}

TEST_F(GridExport, AFooterRowKeepsItsTextsAndRowDataShowsWhatDidNotFit) {
  const std::string python = python_with("dbfread");
  if (python.empty()) GTEST_SKIP() << "python3-dbfread missing";
  report::GRIDWINDOW& g = open_grid(true);
  // A footer row holds texts: the name goes into its field, the numbers'
  // texts into RowData, with an empty entry where a value fitted.
  const rt::Array footer{Usual("F"), Usual(""), Usual("Total"), Usual("1,195"), Usual("6,325.75")};
  report_->GRIDDATALIST->ADD(Usual(footer));
  report_->GRIDPROPERTYLIST->ADD(Usual(footer));
  const std::string file = path("footer.dbf");
  ASSERT_TRUE(report::export_grid_to_dbf(g, file).written);
  const std::vector<std::string> out = lines_of(read_dbf(python, dir.path(), file));
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), "|Total|None|None|F|,,1,195,6,325.75,");
  // No temporary file is left beside the export.
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().extension().string().find("TMP"), std::string::npos) << e.path();
  g.DESTROY();
}

TEST_F(GridExport, AHiddenOrMovedColumnShapesTheDbfAndItsFlagStays) {
  const std::string python = python_with("dbfread");
  if (python.empty()) GTEST_SKIP() << "python3-dbfread missing";
  report::GRIDWINDOW& g = open_grid(true);
  ui::TBGRIDBROWSER& grid = *g.grid();
  // The user hides the quantity and drags the value to the front.
  for (Usual& e : g.ACOLUMNSTATE.items())
    if (e.as_array()[1].as_symbol() == Symbol("QTY")) e.as_array()[2] = Usual(false);
  grid.CLOSECOLUMN(grid.open_position(*grid.GETOPENCOLUMN(Symbol("QTY"))));
  grid.move_column(grid.COLUMNCOUNT() - 1, 1);
  std::vector<std::string> open;
  for (auto* c : grid.COLUMNOPENLIST()) open.push_back(c->NAMESYM().name());
  ASSERT_EQ(open, (std::vector<std::string>{"VALUE", "CODE", "NAME"}));
  const std::string file = path("moved.dbf");
  const report::DbfExportOutcome done = report::export_grid_to_dbf(g, file);
  ASSERT_TRUE(done.written) << done.error;
  EXPECT_EQ(done.cut_rows, 0);
  const std::vector<std::string> out = lines_of(read_dbf(python, dir.path(), file));
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], "VALUE F12.2,CODE C5.0,NAME C16.0,SPECIALROW C10.0,ROWDATA C254.0");
  EXPECT_FALSE(report_->GETCOLUMN(Usual(Symbol("QTY")))->LPRINTABLE);
  // The report's columns are back in report order at their own positions.
  for (long i = 1; i <= report_->column_count(); ++i)
    EXPECT_EQ(report_->column(i).PPRINTORDER, report_->column(i).NPRINTORDER) << i;
  EXPECT_EQ(report_->column(2).SYMNAME, Symbol("CODE"));
  g.DESTROY();
}

TEST_F(GridExport, RowDataCutAt254IsCountedAndAGridOfTextRowsGivesNoRecords) {
  auto r = rt::make_ref<STOCKLIST>();
  r->INIT(nullptr, false, true, false);
  r->PRINTOPT = report::kExport;
  // Every product name too wide for its field, and long.
  for (StockRow& s : r->rows) s.name = std::string(300, 'N');
  r->DIRECTRUN();
  auto* g = dynamic_cast<report::GRIDWINDOW*>(r->grid_window());
  ASSERT_NE(g, nullptr);
  const report::DbfExportOutcome done = report::export_grid_to_dbf(*g, path("wide.dbf"));
  ASSERT_TRUE(done.written) << done.error;
  EXPECT_EQ(done.cut_rows, 5);
  g->DESTROY();

  // Only caption and text rows: the structure and no records.
  auto only_text = rt::make_ref<STOCKLIST>();
  only_text->INIT(nullptr, false, true, false);
  only_text->PRINTOPT = report::kExport;
  only_text->DIRECTRUN();
  auto* t = dynamic_cast<report::GRIDWINDOW*>(only_text->grid_window());
  ASSERT_NE(t, nullptr);
  rt::Array rows = only_text->GRIDDATALIST->LIST();
  for (Usual& row : rows.items())
    if (row.as_array()[1].str()[0] != 'R') row.as_array()[1] = Usual("C");
  const report::DbfExportOutcome none = report::export_grid_to_dbf(*t, path("none.dbf"));
  ASSERT_TRUE(none.written) << none.error;
  EXPECT_EQ(none.records, 0);
  t->DESTROY();
}

TEST_F(GridExport, TextExportWritesTheGridAsPagesAndEmailsWhenAsked) {
  report::GRIDWINDOW& g = open_grid();
  std::vector<std::string> mailed;
  auto old = report::report_services().email_file;
  report::report_services().email_file = [&](rt::Ref<gui::Window>, std::string_view title, std::string_view,
                                             std::string_view file) {
    mailed.push_back(std::string(title) + ":" + std::string(file));
    return true;
  };
  const std::string file = path("stock.txt");
  host.answer_file_save(file);
  util::BoxRecorder asked({true});  // e-mail it
  gui::Driver(g).click("PBEXPORTTOTEXTFILE");
  report::report_services().email_file = old;
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string text = file_text(file);
  const std::vector<std::string> lines = lines_of(text);
  // The free-text row, a detail row in grid column order, and a total.
  const int group = line_of(lines, "ANTIBIOTIC");
  const int detail = line_of(lines, "AMOXY 250 CAP");
  ASSERT_GE(group, 0) << text;
  ASSERT_GT(detail, group) << text;
  EXPECT_LT(lines[static_cast<std::size_t>(detail)].find("P0001"),
            lines[static_cast<std::size_t>(detail)].find("AMOXY"));
  EXPECT_GE(line_of(lines, "Total"), detail);
  ASSERT_EQ(asked.boxes().size(), 1u);
  EXPECT_EQ(asked.boxes()[0].caption, "Export To Text");
  EXPECT_EQ(mailed, (std::vector<std::string>{"Stock List:" + file}));
  g.DESTROY();
}

TEST_F(GridExport, EmailPrintsTheGridIntoTheStationsOutputFileAndAttachesIt) {
  report::GRIDWINDOW& g = open_grid();
  std::vector<std::string> mailed;
  auto old = report::report_services().email_file;
  report::report_services().email_file = [&](rt::Ref<gui::Window>, std::string_view title, std::string_view subject,
                                             std::string_view file) {
    mailed.push_back(std::string(title) + "|" + std::string(subject) + "|" + std::string(file));
    return true;
  };
  gui::Driver(g).click("EMAILREP");  // no file dialog: the host would fail an unscripted one
  report::report_services().email_file = old;
  ASSERT_EQ(mailed.size(), 1u);
  const std::string file = mailed[0].substr(mailed[0].rfind('|') + 1);
  EXPECT_EQ(mailed[0], "Stock List|Stock List|" + file);
  EXPECT_NE(file_text(file).find("AMOXY 250 CAP"), std::string::npos) << file;
  g.DESTROY();
}

TEST_F(GridExport, PageMarksBreakOnlyAfterTextAndRuleRowsAndRulesToFilesArePlain) {
  report::GRIDWINDOW& g = open_grid();
  {
    // One text row, one rule and one detail row each carrying the page mark.
    rt::Array rows = report_->GRIDDATALIST->LIST();
    rt::Array props = report_->GRIDPROPERTYLIST->LIST();
    long text_row = 0, detail_row = 0;
    for (std::size_t i = 1; i <= rows.size(); ++i) {
      const std::string code = rows[i].as_array()[1].str();
      if (!text_row && code[0] == 'R') text_row = static_cast<long>(i);
      if (!detail_row && code == "D") detail_row = static_cast<long>(i);
    }
    ASSERT_GT(text_row, 0);
    ASSERT_GT(detail_row, 0);
    rows[static_cast<std::size_t>(text_row)].as_array()[1] = Usual("RL P");
    rows[static_cast<std::size_t>(detail_row)].as_array()[1] = Usual("D  P");
    rt::Array rule_row{Usual("RLHP")};
    for (long i = 2; i <= report_->column_count(); ++i) rule_row.add(Usual("=-=-"));
    report_->GRIDDATALIST->ADD(Usual(rule_row));
    report_->GRIDPROPERTYLIST->ADD(Usual(rt::Array{Usual(rt::Array{Usual(20L), Usual(false)})}));
  }
  const std::string plain = g.REDIRECTDATA(report::kFile, true, path("marks.txt"));
  ASSERT_FALSE(plain.empty());
  const std::string text = file_text(plain);
  // Two marks that count (the text row and the rule), one page at the end.
  // The marked text row and the marked rule each end a page, and the
  // printout ends one: three pages; the marked detail row ends none.
  EXPECT_EQ(static_cast<long>(lines_of(text).size()), 3 * report_->PAGELENGTH) << text;
  // The rule into a file uses the plain line character.
  EXPECT_NE(text.find(std::string(report::scaled_width(20, report_->PAGEWIDTH, report_->PAGEWIDTH), '-')),
            std::string::npos)
      << text;
  g.DESTROY();
}

TEST_F(GridExport, ChosenColumnsComeBackInReportOrderAndNoneChosenKeepsTheOld) {
  report::GRIDWINDOW& g = open_grid();
  ui::TBGRIDBROWSER& grid = *g.grid();
  auto open_names = [&grid] {
    std::vector<std::string> open;
    for (auto* c : grid.COLUMNOPENLIST()) open.push_back(c->NAMESYM().name());
    return open;
  };
  grid.move_column(grid.COLUMNCOUNT() - 1, 1);  // the value dragged to the front
  ASSERT_EQ(open_names(), (std::vector<std::string>{"VALUE", "CODE", "NAME", "QTY"}));
  // Everything deselected: refused, the old choice stays.
  host.answer_modal([](gui::Window& w) {
    gui::Driver(w).click("PBDESELECTALL").click("PBOK");
    return Usual();
  });
  {
    util::BoxRecorder asked;
    g.PBCOLUMN();
    ASSERT_EQ(asked.boxes().size(), 1u);
    EXPECT_EQ(asked.boxes()[0].text, "Select Atleast One Column");
  }
  EXPECT_EQ(open_names(), (std::vector<std::string>{"CODE", "NAME", "QTY", "VALUE"})) << "report order again";
  // Every column chosen again: all shown, in report order.
  host.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    d.click("PBDESELECTALL").click("PBSELECTALL");
    return Usual();
  });
  g.PBCOLUMN();
  EXPECT_EQ(open_names(), (std::vector<std::string>{"CODE", "NAME", "QTY", "VALUE"}));
  for (Usual& e : g.ACOLUMNSTATE.items()) EXPECT_TRUE(e.as_array()[2].as_logic());
  g.DESTROY();
}

TEST_F(GridExport, PrintingFollowsTheGridsColumnOrderAndLeavesHiddenColumnsOut) {
  report::GRIDWINDOW& g = open_grid();
  ui::TBGRIDBROWSER& grid = *g.grid();
  for (Usual& e : g.ACOLUMNSTATE.items())
    if (e.as_array()[1].as_symbol() == Symbol("QTY")) e.as_array()[2] = Usual(false);
  grid.CLOSECOLUMN(grid.open_position(*grid.GETOPENCOLUMN(Symbol("QTY"))));
  grid.move_column(grid.COLUMNCOUNT() - 1, 1);  // the value to the front
  const std::string file = g.REDIRECTDATA(report::kFile, true, path("order.txt"));
  const std::vector<std::string> lines = lines_of(file_text(file));
  const int detail = line_of(lines, "AMOXY 250 CAP");
  ASSERT_GE(detail, 0);
  const std::string& l = lines[static_cast<std::size_t>(detail)];
  EXPECT_LT(l.find("2400.50"), l.find("P0001")) << l;
  EXPECT_EQ(l.find(" 120 "), std::string::npos) << "the hidden quantity is not printed: " << l;
  EXPECT_EQ(report_->column(2).SYMNAME, Symbol("CODE")) << "the report's columns are back in their order";
  g.DESTROY();
}

TEST_F(GridExport, FreezeKeepsOneColumnScrollingAndExitChangesNothing) {
  report::GRIDWINDOW& g = open_grid();
  ui::TBGRIDBROWSER& grid = *g.grid();
  struct Case {
    const char* typed;
    bool ok;
    int frozen;
  };
  for (const Case c : {Case{"2", true, 2}, Case{"9", true, 3}, Case{"0", true, 0}, Case{"1", false, 0}}) {
    host.answer_modal([c](gui::Window& w) {
      gui::Driver d(w);
      d.type("CONTROL", c.typed);
      d.click(c.ok ? "PBOK" : "PBEXIT");
      return Usual();
    });
    EXPECT_TRUE(g.PBFREEZECOL());
    EXPECT_EQ(grid.FREEZE(), c.frozen) << c.typed;
    EXPECT_EQ(static_cast<int>(grid.NFCOLS), c.frozen) << c.typed;
  }
  // The column chooser is refused while columns are frozen.
  host.answer_modal([](gui::Window& w) {
    gui::Driver d(w);
    d.type("CONTROL", "1");
    d.click("PBOK");
    return Usual();
  });
  g.PBFREEZECOL();
  util::BoxRecorder asked;
  EXPECT_FALSE(g.PBCOLUMN().as_logic());
  ASSERT_EQ(asked.boxes().size(), 1u);
  EXPECT_EQ(asked.boxes()[0].text, "Please Unfreeze All The Columns ");
  g.DESTROY();
}

}  // namespace
