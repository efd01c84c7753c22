// Charts from a grid: the column chooser's lists and moves, the graph
// request's rows, options and limits, the chart window's figures, colours,
// buttons and keys, and its printed page.
#include <gtest/gtest.h>

#include "platform/gui/driver.h"
#include "report/graph/chooser.h"
#include "report/graph/graphprint.h"
#include "report/graph/graphwindow.h"
#include "report/graph/tbgraph.h"
#include "report/gridwindow.h"
#include "report_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using report::graph::GRAPHWINDOW;
using report::graph::SELECTCOLUMN;
using report::graph::TBGRAPH;
using rt::Array;
using rt::Symbol;
using rt::Usual;

// A chart row: {captions, values}.
Usual row(std::string caption, std::vector<double> values) {
  Array v;
  for (double d : values) v.add(Usual(d));
  return Usual(Array{Usual(Array{Usual(caption)}), Usual(v)});
}

Array rows_of(long n, long m, double value = 1) {
  Array rows;
  for (long i = 1; i <= n; ++i) rows.add(row("R" + std::to_string(i), std::vector<double>(m, value)));
  return rows;
}

Array series_of(long m) {
  Array s;
  for (long j = 1; j <= m; ++j) s.add(Usual(Array{Usual("S" + std::to_string(j)), Usual(true)}));
  return s;
}

class Graphs : public ReportTest {
 protected:
  // The grid and chart windows a test opened hold their report and request
  // until they close, as a user's would: close every one still open.
  ~Graphs() override {
    const std::vector<gui::WeakWindow> shown = host.windows_shown();  // closing may show others
    for (const gui::WeakWindow& w : shown)
      if (gui::Window* open = w.lock(); open && !open->destroyed()) open->DESTROY();
  }
  rt::Ref<GRAPHWINDOW> chart(Array rows, long series, Symbol drawer = Symbol("DRAWCOLUMN")) {
    return GRAPHWINDOW::open({}, drawer, "Sales", series_of(series), rows, Array{Usual("Month")}, "Rs.");
  }
  // The grid window of the stock list run to the grid.
  report::GRIDWINDOW& grid() {
    report_ = rt::make_ref<STOCKLIST>();
    report_->INIT(nullptr, false, true, false);
    report_->PRINTOPT = report::kGrid;
    report_->UNITFORGRAPH = "Rupees";
    report_->DIRECTRUN();
    auto* g = dynamic_cast<report::GRIDWINDOW*>(report_->grid_window());
    if (!g) throw std::runtime_error("the grid window did not open");
    return *g;
  }
  rt::Ref<SELECTCOLUMN> chooser(report::GRIDWINDOW& g) {
    auto c = rt::make_ref<SELECTCOLUMN>();
    gui::Window::construct(*c, {});
    c->POSTINIT(g);
    return c;
  }
  // Works the options window that the next SHOW opens.
  void options(std::function<void(gui::Window&, gui::Driver&)> steps) {
    host.answer_modal([steps](gui::Window& w) {
      gui::Driver d(w);
      steps(w, d);
      return Usual();
    });
  }
  rt::Ref<STOCKLIST> report_;
};

// ---- the chart window ---------------------------------------------------------------

TEST_F(Graphs, SeriesColoursRepeatAndAreNeverDark) {
  auto a = chart(rows_of(2, 6), 6);
  auto b = chart(rows_of(3, 6), 6);
  ASSERT_EQ(a->ASERIESCOLORS.size(), 6u);
  EXPECT_EQ(a->ASERIESCOLORS, b->ASERIESCOLORS) << "the same series, the same colours, in the same order";
  for (const gui::Colour& c : a->ASERIESCOLORS) {
    EXPECT_GE(c.red, 100);
    EXPECT_GE(c.green, 100);
    EXPECT_GE(c.blue, 100);
  }
  a->GETCOLORS(40);
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(a->ASERIESCOLORS[i], b->ASERIESCOLORS[i]);
  EXPECT_NE(a->ASERIESCOLORS[0], a->ASERIESCOLORS[1]);
  // A pie asks for its own colours as it draws: one a slice.
  EXPECT_EQ(chart(rows_of(1, 3), 3, Symbol("DRAWPIE"))->ASERIESCOLORS.size(), 3u);
}

TEST_F(Graphs, TheFiguresSkipZerosExceptTheVeryFirstValue) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> values;
    double max, min, total;
  } cases[] = {
      {"first value 0, others positive", {{0, 5}, {7, 0}}, 7, 0, 12},
      {"all zero", {{0, 0}, {0, 0}}, 0, 0, 0},
      {"positive first, zeros ignored", {{4, 0}, {9, 2}}, 9, 2, 15},
      {"mixed signs", {{-3, 8}, {0, -870}}, 8, -870, -865},
  };
  for (const Case& c : cases) {
    Array rows;
    for (const auto& v : c.values) rows.add(row("x", v));
    auto w = chart(rows, 2);
    EXPECT_EQ(w->NROWCOUNT, static_cast<long>(c.values.size())) << c.what;
    EXPECT_EQ(w->NSERIESCOUNT, 2) << c.what;
    EXPECT_DOUBLE_EQ(w->NMAXVALUE, c.max) << c.what;
    EXPECT_DOUBLE_EQ(w->NMINVALUE, c.min) << c.what;
    EXPECT_DOUBLE_EQ(w->NTOTALVALUE, c.total) << c.what;
  }
  // A row without values adds nothing to them.
  Array rows = rows_of(2, 1, 4);
  rows.add(Usual(Array{Usual(Array{Usual("R3")})}));
  auto w = chart(rows, 1);
  EXPECT_DOUBLE_EQ(w->NTOTALVALUE, 8);
  EXPECT_DOUBLE_EQ(w->NMAXVALUE, 4);
}

TEST_F(Graphs, TheWindowHoldsItsButtonsAndClosesOnEscOrExit) {
  auto w = chart(rows_of(3, 2), 2);
  EXPECT_EQ(w->caption(), "Sales");
  EXPECT_EQ(w->size().width, static_cast<int>(0.98 * 800));
  EXPECT_EQ(w->size().height, static_cast<int>(0.85 * 600));
  const gui::Control& print = w->print_button();
  const gui::Control& exit = w->exit_button();
  EXPECT_LT(print.origin().x, exit.origin().x) << "Print to the left of Exit";
  EXPECT_LT(print.origin().y, w->size().height / 10) << "the pair sits at the bottom";
  EXPECT_EQ(exit.bitmap(), "BMPTBEXIT");
  EXPECT_EQ(print.tooltip(), "Print Graph");
  EXPECT_FALSE(w->tooltip_box().visible());
  // Another key reaches the window unchanged; Esc closes it.
  w->key_up(65, gui::ModNone);
  EXPECT_FALSE(w->destroyed());
  w->key_up(27, gui::ModNone);
  EXPECT_TRUE(w->destroyed());

  auto again = chart(rows_of(3, 2), 2);
  gui::Driver(*again).click("PBEXIT");
  EXPECT_TRUE(again->destroyed());
  EXPECT_TRUE(again->AGRAPHROWS.empty()) << "Exit empties the rows first";
}

TEST_F(Graphs, TheSameTypeAgainDoesNotRepaint) {
  auto w = chart(rows_of(3, 2), 2);
  w->canvas().add(gui::PageStroke{});
  const std::size_t strokes = w->canvas().strokes().size();
  w->TYPE(Symbol("DRAWCOLUMN"));
  EXPECT_EQ(w->canvas().strokes().size(), strokes) << "nothing was drawn again";
  w->TYPE(Symbol("DRAWBAR"));
  EXPECT_EQ(w->SYMLASTGRAPHTYPE, Symbol("DRAWBAR"));
  EXPECT_NE(w->canvas().strokes().size(), strokes) << "a new type draws the window afresh";
}

// ---- printing ------------------------------------------------------------------

// A page device that keeps the page it was given.
class KeptPage : public report::graph::ChartPageDevice {
 public:
  explicit KeptPage(std::vector<gui::PageStroke>* out) : out_(out) {}
  long width() const override { return 1000; }
  long height() const override { return 700; }
  bool print(const gui::PageCanvas& page, std::string&) override {
    *out_ = page.strokes();
    return true;
  }

 private:
  std::vector<gui::PageStroke>* out_;
};

class PrintScope {
 public:
  PrintScope() : old_(report::graph::graph_print_services()) {}
  ~PrintScope() { report::graph::graph_print_services() = old_; }

 private:
  report::graph::GraphPrintServices old_;
};

TEST_F(Graphs, PrintingPutsTheHeadingOnThePageAndGivesTheLabelFontBack) {
  PrintScope scope;
  std::vector<gui::PageStroke> page;
  int jobs = 0;
  report::graph::graph_print_services().printer = [&](const std::string& job, std::string&) {
    ++jobs;
    EXPECT_EQ(job, "Graph");
    return std::unique_ptr<report::graph::ChartPageDevice>(std::make_unique<KeptPage>(&page));
  };
  auto w = chart(rows_of(3, 2), 2);
  w->COMPANY = "KAVYADHARA PHARMA";
  w->COADDRESS = "12 MARKET ROAD, PUNE";
  const gui::Font before = w->OARIAL10;
  gui::Driver(*w).click("PBPRINT");
  EXPECT_EQ(jobs, 1);
  EXPECT_TRUE(boxes.boxes().empty());
  std::vector<std::string> texts;
  for (const auto& s : page)
    if (s.kind == gui::PageStroke::Text) texts.push_back(s.text);
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts[0], "KAVYADHARA PHARMA");
  EXPECT_EQ(texts[1], "12 MARKET ROAD, PUNE");
  EXPECT_EQ(texts[2], "Sales");
  // Centred on the number of characters: the shorter line starts further in.
  EXPECT_GT(page[2].x1, page[0].x1);
  EXPECT_LT(page[0].y1, page[1].y1) << "the company above its address";
  EXPECT_EQ(w->OARIAL10, before) << "the window's labels keep their size";

  // Without the heading the page starts with the chart itself.
  w->LPRINTCOMANY = false;
  page.clear();
  gui::Driver(*w).click("PBPRINT");
  for (const auto& s : page) EXPECT_NE(s.text, "KAVYADHARA PHARMA");
}

TEST_F(Graphs, PrintingIsRefusedForAStretchedChartOrWithoutAPrinter) {
  PrintScope scope;
  report::graph::graph_print_services() = {};
  auto w = chart(rows_of(3, 2), 2);
  w->LFITSWINDOW = false;
  gui::Driver(*w).click("PBPRINT");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Select less data to print graph.");
  w->LFITSWINDOW = true;
  gui::Driver(*w).click("PBPRINT");
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[1].text, "Printer not ready.");
}

TEST_F(Graphs, AStationWithoutAPrinterMayPrintToAPdfFile) {
  PrintScope scope;
  std::vector<gui::PageStroke> page;
  std::string asked;
  report::graph::graph_print_services().printer = [](const std::string&, std::string& why) {
    why = "No printer is installed";
    return std::unique_ptr<report::graph::ChartPageDevice>();
  };
  report::graph::graph_print_services().pdf = [&](const std::string& path, const std::string&, std::string&) {
    asked = path;
    return std::unique_ptr<report::graph::ChartPageDevice>(std::make_unique<KeptPage>(&page));
  };
  auto w = chart(rows_of(3, 2), 2);
  host.answer_file_save(dir.path() + "/sales");
  gui::Driver(*w).click("PBPRINT");
  EXPECT_EQ(asked, dir.path() + "/sales.pdf") << "a name without extension becomes a PDF file's";
  EXPECT_FALSE(page.empty());
  // Cancelling the file dialog prints nothing and says nothing.
  host.answer_file_save(std::nullopt);
  asked.clear();
  gui::Driver(*w).click("PBPRINT");
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(boxes.boxes().empty());
}

// ---- the graph request ----------------------------------------------------------

TEST_F(Graphs, RowsAreCutOrPaddedToTheValueColumns) {
  TBGRAPH g({}, "", Usual(series_of(3)), Usual("Product"), "");
  EXPECT_EQ(g.CGRAPHCAPTION, "Graph");
  EXPECT_EQ(g.CVALUEUNIT, "Unit");
  EXPECT_EQ(g.ACAPTIONNAMES.size(), 1u) << "a single name becomes a list";
  g.ADDDATAINGRAPH(Usual("A"), Usual(Array{Usual(1.0), Usual(2.0), Usual(3.0), Usual(4.0)}));
  g.ADDDATAINGRAPH(Usual("B"), Usual(Array{Usual(1.0)}));
  g.ADDDATAINGRAPH(Usual("C"), Usual(5.0));  // one value for three columns: dropped
  ASSERT_EQ(g.AGRAPHROWS.size(), 2u);
  const Array a = g.AGRAPHROWS[1].as_array()[2].as_array();
  const Array b = g.AGRAPHROWS[2].as_array()[2].as_array();
  EXPECT_EQ(a.size(), 3u);
  EXPECT_DOUBLE_EQ(a[3].as_double(), 3.0);
  EXPECT_EQ(b.size(), 3u);
  EXPECT_TRUE(b[3].is_nil());
  EXPECT_TRUE(g.AGRAPHROWS[1].as_array()[1].is_array()) << "a single caption becomes a list";

  TBGRAPH one({}, "", Usual(series_of(1)), Usual("Product"), "");
  one.ADDDATAINGRAPH(Usual("C"), Usual(5.0));
  EXPECT_EQ(one.AGRAPHROWS.size(), 1u);
}

TEST_F(Graphs, TheLimitsOfEachChartType) {
  using report::graph::check_graph_limits;
  struct Case {
    const char* drawer;
    long rows, columns;
    double value;
    bool refused;
    const char* caption;
    const char* text;
  } cases[] = {
      {"DRAWBAR", 25, 10, 1, false, "", ""},
      {"DRAWBAR", 26, 10, 1, true, "Graph", "Select less data for Graph"},
      {"DRAWCOLUMN", 26, 10, 1, true, "Graph", "Select less data for Graph"},
      {"DRAWPIE", 1, 20, 1, false, "", ""},
      {"DRAWPIE", 1, 21, 1, true, "Pie Graph", "Select less data for Graph"},
      {"DRAWPIE", 5, 1, 1, false, "", ""},
      {"DRAWPIE", 2, 2, 1, true, "Pie Graph", "Select single Month or single Values for pie graph."},
      {"DRAWLINE", 1, 12, 1, true, "Line Graph", "Data not sufficient for Line Graph."},
      {"DRAWLINE", 2, 1, 1, false, "", ""},
      {"DRAWPIE", 3, 1, -0.5, true, "", "Negative data not suitable for Pie Graph."},
      {"DRAWPIE", 3, 1, 0, false, "", ""},
  };
  for (const Case& c : cases) {
    const auto r = check_graph_limits(Symbol(c.drawer), rows_of(c.rows, c.columns, c.value), c.columns, "Month");
    const std::string what = std::string(c.drawer) + " " + std::to_string(c.rows) + "x" + std::to_string(c.columns);
    EXPECT_EQ(r.refused, c.refused) << what;
    EXPECT_EQ(r.caption, c.caption) << what;
    EXPECT_EQ(r.text, c.text) << what;
  }
  EXPECT_TRUE(check_graph_limits(Symbol("DRAWPIE"), rows_of(3, 1, -0.5), 1, "Month").error);
  // A row without values has nothing negative in it.
  Array no_values = rows_of(2, 1);
  no_values.add(Usual(Array{Usual(Array{Usual("R3")})}));
  EXPECT_FALSE(check_graph_limits(Symbol("DRAWPIE"), no_values, 1, "Month").refused);
}

TEST_F(Graphs, TheOptionsWindowFollowsTheCaptionNames) {
  auto one = rt::make_ref<TBGRAPH>(nullptr, "Sales", Usual(series_of(2)), Usual("Month"), "Rs.");
  one->AGRAPHROWS = rows_of(4, 2);
  int first_ok_y = 0, second_ok_y = 0;
  options([&](gui::Window& w, gui::Driver& d) {
    EXPECT_EQ(w.caption(), "Graph Options");
    EXPECT_EQ(d.caption("LSHOWROWCAPTION1").find("Display All Month Name"), 0u);
    EXPECT_EQ(w.control(Symbol("LSHOWROWCAPTION2")), nullptr);
    EXPECT_EQ(d.caption("SELECTRECORD"), "&Month");
    first_ok_y = w.size().height - d.control("PBOK").origin().y;
    d.click("PBDESTROY");
  });
  one->SHOW();
  EXPECT_EQ(one->chart(), nullptr) << "Exit draws no chart";
  ASSERT_EQ(one->AROWPICKLIST.size(), 4u);
  EXPECT_EQ(one->AROWPICKLIST[1].as_array()[1].str(), "R1");

  auto two = rt::make_ref<TBGRAPH>(nullptr, "Sales", Usual(series_of(2)),
                                   Usual(Array{Usual("Month"), Usual("Region")}), "Rs.");
  two->AGRAPHROWS = Array{Usual(Array{Usual(Array{Usual("Jan"), Usual("North")}), Usual(Array{Usual(1.0), Usual(2.0)})})};
  options([&](gui::Window& w, gui::Driver& d) {
    EXPECT_EQ(d.caption("LSHOWROWCAPTION2").find("Display All Region Name"), 0u);
    second_ok_y = w.size().height - d.control("PBOK").origin().y;
    d.click("PBDESTROY");
  });
  two->SHOW();
  EXPECT_EQ(two->AROWPICKLIST[1].as_array()[1].str(), "Jan,North");
  EXPECT_EQ(two->record_list_caption(), "Select Month Region Wise");
  EXPECT_LT(first_ok_y, second_ok_y) << "with one caption name the rows sit one line higher";
}

TEST_F(Graphs, OkOpensTheChartOfTheMarkedRowsAndColumns) {
  auto g = rt::make_ref<TBGRAPH>(nullptr, "Sales", Usual(series_of(3)), Usual("Month"), "Rs.");
  for (int i = 1; i <= 4; ++i)
    g->ADDDATAINGRAPH(Usual("M" + std::to_string(i)), Usual(Array{Usual(i * 1.0), Usual(i * 10.0), Usual(i * 100.0)}));
  options([&](gui::Window&, gui::Driver& d) {
    // What the two pick lists leave: row 2 and the first column unmarked.
    g->AROWPICKLIST[2].as_array()[2] = Usual(false);
    g->ACOLUMNPICKLIST[1].as_array()[2] = Usual(false);
    d.click("PBOK");
  });
  g->SHOW();
  ASSERT_TRUE(g->chart());
  GRAPHWINDOW& w = *g->chart();
  EXPECT_EQ(w.TYPE(), Symbol("DRAWCOLUMN")) << "no radio button touched: a column chart";
  EXPECT_EQ(w.caption(), "Sales");
  EXPECT_EQ(w.NROWCOUNT, 3);
  EXPECT_EQ(w.NSERIESCOUNT, 2);
  EXPECT_EQ(w.ASERIES[1].as_array()[1].str(), "S2");
  EXPECT_DOUBLE_EQ(w.AGRAPHROWS[2].as_array()[2].as_array()[1].as_double(), 30.0) << "row 3, column 2";
  EXPECT_DOUBLE_EQ(w.NMAXVALUE, 400.0);
  EXPECT_EQ(w.CVALUEUNIT, "Rs.");
  EXPECT_TRUE(w.LSHOWROWCAPTION1);
}

TEST_F(Graphs, ThePickListsNarrowTheChartAndKeepTheirMarks) {
  auto g = rt::make_ref<TBGRAPH>(nullptr, "Sales", Usual(series_of(2)), Usual("Month"), "Rs.");
  for (int i = 1; i <= 3; ++i) g->ADDDATAINGRAPH(Usual("M" + std::to_string(i)), Usual(Array{Usual(1.0), Usual(2.0)}));
  std::string values_caption, rows_caption;
  options([&](gui::Window&, gui::Driver& d) {
    host.answer_modal([&](gui::Window& list) {
      values_caption = list.caption();
      gui::Driver(list).click("PBDESELECTALL").click("PBOK");
      return Usual();
    });
    d.click("SELECTVALUES");
    host.answer_modal([&](gui::Window& list) {
      rows_caption = list.caption();
      gui::Driver(list).click("PBOK");
      return Usual();
    });
    d.click("SELECTRECORD");
    d.click("PBOK");
  });
  g->SHOW();
  EXPECT_EQ(values_caption, "Select values.");
  EXPECT_EQ(rows_caption, "Select Month");
  EXPECT_EQ(g->chart(), nullptr);
  EXPECT_EQ(boxes.boxes().back().text, "No item Selected.");
  EXPECT_EQ(host.pending(), 0u);
}

TEST_F(Graphs, ARefusedChartSaysWhyAndOpensNothing) {
  auto g = rt::make_ref<TBGRAPH>(nullptr, "Sales", Usual(series_of(2)), Usual("Month"), "Rs.");
  g->ADDDATAINGRAPH(Usual("M1"), Usual(Array{Usual(1.0), Usual(2.0)}));
  options([&](gui::Window&, gui::Driver& d) {
    d.click("LLINE");
    d.click("PBOK");
  });
  g->SHOW();
  EXPECT_EQ(g->chart(), nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Line Graph");
  EXPECT_EQ(boxes.boxes()[0].text, "Data not sufficient for Line Graph.");

  // Nothing marked: the pick list's own message.
  auto h = rt::make_ref<TBGRAPH>(nullptr, "Sales", Usual(series_of(2)), Usual("Month"), "Rs.");
  h->ADDDATAINGRAPH(Usual("M1"), Usual(Array{Usual(1.0), Usual(2.0)}));
  options([&](gui::Window&, gui::Driver& d) {
    for (const Usual& e : h->ACOLUMNPICKLIST.items()) e.as_array()[2] = Usual(false);
    d.click("PBOK");
  });
  h->SHOW();
  EXPECT_EQ(h->chart(), nullptr);
  EXPECT_EQ(boxes.boxes().back().text, "No item Selected.");

  // No rows at all: no options window either.
  TBGRAPH empty({}, "", Usual(series_of(2)), Usual("Month"), "");
  EXPECT_TRUE(empty.SHOW());
  EXPECT_EQ(boxes.boxes().back().text, "Graph is not possible for this data.");
}

TEST_F(Graphs, AReportFeedsItsGraphAndItsPreviewShowsIt) {
  auto r = headless();
  r->PREVIEWGRAPH();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "Create Instance of Graph.");
  auto g = rt::make_ref<TBGRAPH>(nullptr, "Stock", Usual(series_of(1)), Usual("Code"), "");
  r->TBGRAPH = g;
  r->GRAPHQOUT(Usual("P0001"), Usual(120.0));
  r->GRAPHQOUT(Usual(Array{Usual("P0002")}), Usual(Array{Usual(30.0)}));
  EXPECT_EQ(g->AGRAPHROWS.size(), 2u);
  bool shown = false;
  options([&](gui::Window& w, gui::Driver& d) {
    shown = w.caption() == "Graph Options";
    d.click("PBDESTROY");
  });
  r->PREVIEWGRAPH();
  EXPECT_TRUE(shown);
  EXPECT_EQ(host.pending(), 0u);
}

// ---- the column chooser ---------------------------------------------------------

TEST_F(Graphs, TheChooserListsTheReportsColumnsAndMovesThem) {
  report::GRIDWINDOW& g = grid();
  auto c = chooser(g);
  EXPECT_EQ(c->caption(), "Select Columns For Graph");
  EXPECT_EQ(gui::Driver(*c).value("MUNIT").str(), "Rupees");
  EXPECT_EQ(SELECTCOLUMN::names_in(c->column_server()),
            (std::vector<std::string>{"Code", "Product", "Qty", "Value"}))
      << "the special-row column shows in no list";
  EXPECT_TRUE(SELECTCOLUMN::names_in(c->caption_server()).empty());

  // One row: it becomes the target's current row; the source rests on one
  // of its own.
  c->column_server().GOTO(3);  // Product
  c->PBDESELECTCOL();
  EXPECT_EQ(SELECTCOLUMN::names_in(c->caption_server()), (std::vector<std::string>{"Product"}));
  EXPECT_EQ(c->caption_server().RECNO(), 3);
  EXPECT_EQ(c->column_server().FIELDGET(Usual(Symbol("FLAG"))).str(), "COL");
  // All rows: the target ends on its first row.
  c->PBSELECTALLVAL();
  EXPECT_TRUE(SELECTCOLUMN::names_in(c->column_server()).empty());
  EXPECT_EQ(SELECTCOLUMN::names_in(c->value_server()), (std::vector<std::string>{"Code", "Qty", "Value"}));
  EXPECT_EQ(c->value_server().RECNO(), 2);
  // Buttons on an empty list do nothing.
  c->PBSELECTVAL();
  c->PBSELECTALLVAL();
  EXPECT_EQ(SELECTCOLUMN::names_in(c->value_server()).size(), 3u);
  c->value_server().GOTO(2);  // Code back to the columns
  c->PBDESELECTVAL();
  EXPECT_EQ(SELECTCOLUMN::names_in(c->column_server()), (std::vector<std::string>{"Code"}));

  // Exit and Esc only hide: the lists stay as they were left.
  gui::Driver(*c).click("HIDE");
  EXPECT_FALSE(c->destroyed());
  c->SHOW();
  EXPECT_EQ(SELECTCOLUMN::names_in(c->caption_server()), (std::vector<std::string>{"Product"}));
  c->key_up(27, gui::ModNone);
  EXPECT_FALSE(c->destroyed());
}

TEST_F(Graphs, ADropMovesARowOnlyOverOneOfTheThreeLists) {
  report::GRIDWINDOW& g = grid();
  auto c = chooser(g);
  auto centre = [](const ui::TBBROWSER& l) {
    return gui::Point{l.origin().x + l.size().width / 2, l.origin().y + l.size().height / 2};
  };
  c->column_server().GOTO(4);  // Qty
  c->CELLDRAGDROP(SELECTCOLUMN::DragMode::Start, c->column_list());
  EXPECT_EQ(c->NDRAGROW, 4);
  c->CELLDRAGDROP(SELECTCOLUMN::DragMode::Drop, c->column_list(), centre(c->value_list()));
  EXPECT_EQ(SELECTCOLUMN::names_in(c->value_server()), (std::vector<std::string>{"Qty"}));
  // Over the arrow buttons between two lists, or below the lists: nothing.
  c->value_server().GOTO(4);
  c->CELLDRAGDROP(SELECTCOLUMN::DragMode::Start, c->value_list());
  const gui::Control& arrow = gui::Driver(*c).control("PBSELECTVAL");
  c->CELLDRAGDROP(SELECTCOLUMN::DragMode::Drop, c->value_list(),
                  {arrow.origin().x + arrow.size().width / 2, arrow.origin().y + arrow.size().height / 2});
  c->CELLDRAGDROP(SELECTCOLUMN::DragMode::Drop, c->value_list(), {centre(c->caption_list()).x, 2});
  EXPECT_EQ(SELECTCOLUMN::names_in(c->value_server()), (std::vector<std::string>{"Qty"}));
  EXPECT_EQ(SELECTCOLUMN::names_in(c->column_server()), (std::vector<std::string>{"Code", "Product", "Value"}));
  c->CELLDRAGDROP(SELECTCOLUMN::DragMode::Drop, c->value_list(), centre(c->caption_list()));
  EXPECT_EQ(SELECTCOLUMN::names_in(c->caption_server()), (std::vector<std::string>{"Qty"}));
}

TEST_F(Graphs, OkChartsTheDataRowsFromTheirTypedValues) {
  report::GRIDWINDOW& g = grid();
  auto c = chooser(g);
  // Nothing chosen yet.
  EXPECT_FALSE(c->PBOK());
  EXPECT_EQ(boxes.boxes().back().text, "Select atleast one Caption and one Value to show graph.");
  c->column_server().GOTO(3);  // Product as caption
  c->PBDESELECTCOL();
  c->column_server().GOTO(5);  // Value as value
  c->PBSELECTVAL();
  const std::int64_t grid_at = g.server()->RECNO();
  options([&](gui::Window&, gui::Driver& d) { d.click("PBDESTROY"); });
  ASSERT_TRUE(c->PBOK());
  EXPECT_EQ(g.server()->RECNO(), grid_at) << "the grid stays on its row";
  ASSERT_TRUE(c->graph());
  const TBGRAPH& graph = *c->graph();
  EXPECT_EQ(graph.CGRAPHCAPTION, "Stock List");
  EXPECT_EQ(graph.CVALUEUNIT, "Rupees");
  ASSERT_EQ(graph.ACAPTIONNAMES.size(), 1u);
  EXPECT_EQ(graph.ACAPTIONNAMES[1].str(), "Product");
  // The data lines only: five products and the four total lines the
  // report writes as data; captions, group lines and rules stay out.
  ASSERT_EQ(graph.AGRAPHROWS.size(), 9u);
  for (const Usual& r : graph.AGRAPHROWS.items()) {
    EXPECT_NE(util::trim(r.as_array()[1].as_array()[1].str()), "Product");
    EXPECT_NE(util::trim(r.as_array()[1].as_array()[1].str()), "ANTIBIOTIC");
  }
  const Array first = graph.AGRAPHROWS[1].as_array();
  EXPECT_EQ(util::trim(first[1].as_array()[1].str()), "AMOXY 250 CAP");
  EXPECT_DOUBLE_EQ(first[2].as_array()[1].as_double(), 2400.50) << "the typed value, not the cell's text";

  // Three captions are refused, and nothing is built.
  c->PBDESELECTALLCOL();
  c->PBDESELECTALLVAL();
  c->PBDESELECTALLCOL();
  EXPECT_EQ(SELECTCOLUMN::names_in(c->caption_server()).size(), 4u);
  c->caption_server().GOTO(5);
  c->PBSELECTCOL();
  c->column_server().GOTO(5);
  c->PBSELECTVAL();
  EXPECT_FALSE(c->PBOK());
  EXPECT_EQ(boxes.boxes().back().text, "You can select only 2 Caption");
}

TEST(ChartValue, TheValueBlockSeesTheTypedValueAndTextsAreReadWhole) {
  using report::graph::chart_value;
  const Usual none;
  EXPECT_DOUBLE_EQ(chart_value(none, Usual(1234.5), "1,234.50"), 1234.5);
  EXPECT_DOUBLE_EQ(chart_value(none, Usual("1,234.50"), "1,234.50"), 1234.5);
  EXPECT_DOUBLE_EQ(chart_value(none, Usual(), "  12.50"), 12.5);
  EXPECT_DOUBLE_EQ(chart_value(none, Usual("AB"), "AB"), 0);
  const Usual negate(rt::make_block([](std::span<const Usual> a) { return Usual(-rt::arg(a, 0).as_double()); }));
  EXPECT_DOUBLE_EQ(chart_value(negate, Usual(40.0), "40.00"), -40.0);
  const Usual as_text(rt::make_block([](std::span<const Usual>) { return Usual("2,000.25 Cr"); }));
  EXPECT_DOUBLE_EQ(chart_value(as_text, Usual(1.0), "1"), 2000.25);
}

}  // namespace
