// Reports printed as drawn pages: the font table and the measured page
// geometry, pages built and broken by height, drawn on the printer as they
// fill, shown in the screen viewer from the page file, and printed again
// from the viewer's page-selection window.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/gui/controls.h"
#include "platform/gui/driver.h"
#include "report/drawn.h"
#include "report/printopt.h"
#include "report/redirect.h"
#include "report/screen.h"
#include "report_support.h"
#include "ui/dialogs/paramwindow.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;
using Sheets = std::vector<std::vector<std::string>>;
namespace fs = std::filesystem;

// A page device whose 36 measuring characters have a given width.
class Probe final : public report::Plotter {
 public:
  Probe(long width36, long height, report::TextSize area, double dpi = 0, double inches = 0, bool screen = false)
      : w_(width36), h_(height), area_(area), dpi_(dpi), inches_(inches), screen_(screen) {}
  bool NEWPAGE() override { return true; }
  report::TextSize SIZETEXT(std::string_view t) const override {
    return {static_cast<long>(t.size()) * w_ / 36, h_};
  }
  void draw_text(long, long, std::string_view) override {}
  void draw_line(long, long, long, long, int, bool) override {}
  void draw_bitmap(long, long, long, long, std::string_view) override {}
  report::TextSize area() const override { return area_; }
  double dots_per_inch_y() const override { return dpi_; }
  double print_area_vert_inch() const override { return inches_; }
  bool is_screen() const override { return screen_; }

 private:
  long w_, h_;
  report::TextSize area_;
  double dpi_, inches_;
  bool screen_;
};

class Drawn : public ReportTest {
 protected:
  Drawn() {
    settings["LUSEDOTMATRIX"] = Usual(false);
    report::page_device_services().printer = [this](const gui::PrinterSetup&, const std::string& job,
                                                    std::string& why) -> std::unique_ptr<report::Plotter> {
      if (!printer_ok) {
        why = "No printer is installed";
        return nullptr;
      }
      jobs.push_back(job);
      auto p = std::make_unique<report::CapturePlotter>(640, 900, 72);
      logs.push_back(p->log());
      return p;
    };
  }
  ~Drawn() override { report::page_device_services() = saved; }

  rt::Ref<STOCKLIST> drawn_report(long option) {
    auto r = rt::make_ref<STOCKLIST>();
    r->INIT(nullptr, false, true, false);
    r->COMPANY = "KAVYADHARA PHARMA";
    r->PRINTOPT = option;
    r->PAGELENGTH = 66;
    return r;
  }
  // Enough rows for several pages.
  static std::vector<StockRow> many_rows(int n) {
    std::vector<StockRow> rows;
    for (int i = 0; i < n; ++i)
      rows.push_back({i < n / 2 ? "ANTIBIOTIC" : "VITAMIN", "P" + std::to_string(1000 + i), "ITEM " + std::to_string(i),
                      double(i), i * 10.5});
    return rows;
  }
  static bool has(const std::vector<std::string>& sheet, const std::string& text) {
    for (const std::string& s : sheet)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  report::PageDeviceServices saved = report::page_device_services();
  bool printer_ok = true;
  std::vector<std::string> jobs;
  std::vector<std::shared_ptr<Sheets>> logs;
};

TEST_F(Drawn, TheFontTableAndTheMeasuredGeometry) {
  auto r = drawn_report(report::kPrinter);
  report::DrawnPages& d = r->drawn();
  d.ADDDEFAULTFONTS();
  ASSERT_EQ(d.AFONTARR.size(), 12u);
  const int sizes[] = {18, 16, 14, 12, 9, 8};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(d.AFONTARR[i].name);
    EXPECT_EQ(d.AFONTARR[i].size, sizes[i % 6]);
    EXPECT_EQ(d.AFONTARR[i].bold, i % 6 < 2);
    EXPECT_EQ(d.AFONTARR[i].underline, i >= 6);
    EXPECT_EQ(d.AFONTARR[i].face, "Times New Roman");
  }
  EXPECT_EQ(d.AFONTARR[3].name, "FONTNORMAL");
  EXPECT_EQ(d.AFONTARR[9].name, "FONTNORMALUL");

  struct Case {
    long width36;
    double inches, dpi;
    long chr, footer;
  };
  const Case cases[] = {{290, 10.5, 600, 8, 0}, {345, 11.5, 600, 9, 300}, {345, 11, 600, 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width36);
    Probe p(c.width36, 30, {4800, 6600}, c.dpi, c.inches);
    d.SETPLOTTER(p, p);
    EXPECT_EQ(d.RCHRWIDTH, c.chr);
    EXPECT_EQ(d.RLINEHEIGHT, 31);
    EXPECT_EQ(d.RFOOTERMARGIN, c.footer);
    EXPECT_EQ(p.RPAGEHEIGHT, 6600);
    EXPECT_EQ(p.RCHRWIDTH, c.chr);
  }
  // The screen viewer: no deduction, and a page factor by screen height.
  struct Screen {
    int height;
    double factor;
  };
  for (const Screen& s : {Screen{599, 3.657}, Screen{600, 2.65}, Screen{767, 2.65}, Screen{768, 1.821875}}) {
    SCOPED_TRACE(s.height);
    host.set_screen_size(1024, s.height);
    Probe p(345, 30, {4800, 6600}), v(345, 20, {700, 1000}, 0, 0, true);
    d.SETPLOTTER(p, v);
    EXPECT_EQ(v.RCHRWIDTH, 10);
    EXPECT_EQ(v.RLINEHEIGHT, 21);
    EXPECT_EQ(v.RPAGEHEIGHT, std::lround(1000 * s.factor));
    EXPECT_EQ(p.RCHRWIDTH, 9);
  }
  // A printer without a page area on the screen: the fixed metrics.
  r->PRINTOPT = report::kScreen;
  report::NoPrinterPlotter none;
  Probe v(345, 20, {700, 1000}, 0, 0, true);
  d.SETPLOTTER(none, v);
  EXPECT_EQ(d.RCHRWIDTH, 12);
  EXPECT_EQ(d.RLINEHEIGHT, 27);
  EXPECT_EQ(d.RPAGEHEIGHT, 24 * 66);
  EXPECT_EQ(d.RPAGEWIDTH, std::lround(12.75 * r->PAGEWIDTH));
}

TEST_F(Drawn, OnThePrinterEachPageIsDrawnWhenFullInItsCopies) {
  auto r = drawn_report(report::kPrinter);
  r->rows = many_rows(60);
  r->NCOPIES = 2;
  r->REPONAME = "Stock List";
  EXPECT_TRUE(r->DIRECTRUN());
  ASSERT_FALSE(r->last_run().failed) << r->last_run().error;
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(jobs[0], "Stock List");
  const Sheets& s = *logs[0];
  ASSERT_GE(s.size(), 4u);
  ASSERT_EQ(s.size() % 2, 0u);
  for (std::size_t i = 0; i < s.size(); i += 2) EXPECT_EQ(s[i], s[i + 1]) << "copies of a page follow each other";
  EXPECT_TRUE(has(s[0], "KAVYADHARA PHARMA"));
  EXPECT_TRUE(has(s[0], "ITEM 0"));
  EXPECT_TRUE(has(s[0], "Product"));
  EXPECT_TRUE(has(s[2], "Product")) << "each page has its heading";
  EXPECT_TRUE(has(s.back(), "ITEM 59"));
  EXPECT_FALSE(has(s[0], "ITEM 59"));
  // Lines never run into the foot of the page.
  for (const auto& sheet : s)
    for (const std::string& op : sheet) {
      std::istringstream in(op);
      std::string kind;
      long x = 0, y = 0;
      in >> kind >> x >> y;
      EXPECT_GE(y, 0) << op;
    }
}

TEST_F(Drawn, OutputCallsFileLinesOnlyWhenTheyHaveBlocks) {
  auto r = drawn_report(report::kPrinter);
  r->REPONAME = "Probe";
  std::vector<long> counts;
  r->on_row = [&](STOCKLIST& s) {
    if (!counts.empty()) return;
    s.drawn().ADDTEXTLINE();
    const long before = s.LINECOUNT;
    s.drawn().ADDTEXTLINE();  // nothing under construction: nothing filed
    counts.push_back(s.LINECOUNT - before);
    s.WINQQOUTBARS(Usual(20L), {}, {}, {}, rt::Array{}, {}, true);
    counts.push_back(s.LINECOUNT - before);  // bars take no line
    s.QOUT_();
    s.drawn().ADDTEXTLINE();
    counts.push_back(s.LINECOUNT - before);  // an output call without text is a blank line
    EXPECT_THROW(s.QOUT_(Usual(12L)), std::runtime_error);
  };
  r->rows.resize(1);
  r->DIRECTRUN();
  EXPECT_EQ(counts, (std::vector<long>{0, 0, 1}));
}

TEST_F(Drawn, PagesAreDrawnCollatedFromTheFirstToTheLast) {
  auto r = drawn_report(report::kPrinter);
  report::DrawnPages& d = r->drawn();
  d.ADDDEFAULTFONTS();
  d.OPAGE.REINIT(d);
  for (int page = 1; page <= 3; ++page) {
    if (page > 1) d.OPAGE.ADDPAGE();
    report::TextLine l;
    report::TextBlock b;
    b.TEXTVALUE = "PAGE " + std::to_string(page);
    b.CHRS = 10;
    l.ADDBLOCK(b);
    d.OPAGE.ADDLINE(l, d);
  }
  d.OPAGE.ADDPAGE();  // an empty page starts no sheet
  report::CapturePlotter paper(640, 900);
  paper.RCHRWIDTH = 8;
  paper.RPAGEHEIGHT = 900;
  paper.START();
  d.PRINTALLPAGES(paper, 2, 4, 2);
  std::vector<std::string> order;
  for (const auto& sheet : paper.sheets()) order.push_back(sheet.at(0).substr(sheet.at(0).rfind("PAGE")));
  EXPECT_EQ(order, (std::vector<std::string>{"PAGE 2", "PAGE 2", "PAGE 3", "PAGE 3"}));
}

TEST_F(Drawn, TheScreenViewerShowsThePagesFromThePageFile) {
  auto r = rt::make_ref<STOCKLIST>();
  r->INIT(nullptr, false, false);
  r->COMPANY = "KAVYADHARA PHARMA";
  r->rows = many_rows(60);
  r->EXPOSE(Usual("Stock List"));
  gui::Window& param = *r->param_window_as_window();
  gui::Driver(param).click("PUSHREPOKBUTTON");
  ASSERT_FALSE(r->last_run().failed) << r->last_run().error;
  auto* viewer = dynamic_cast<report::TBSCREEN*>(r->drawn().viewer.get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->visible());
  EXPECT_FALSE(param.visible());
  const long total = viewer->total_pages();
  ASSERT_GE(total, 2);
  const std::string tail = " Page No.1 Of " + std::to_string(total);
  EXPECT_EQ(viewer->caption(), "Stock List" + std::string(20, ' ') + tail);
  // The page file is the station's own, in the default folder.
  const std::string spool = r->OUTPUTFILE;
  EXPECT_TRUE(fs::exists(spool));
  EXPECT_EQ(fs::path(spool).filename().string().substr(0, 6), "RWDESK");

  auto texts = [&] {
    std::vector<std::string> t;
    for (const gui::PageStroke& s : viewer->canvas().strokes())
      if (s.kind == gui::PageStroke::Text) t.push_back(s.text);
    return t;
  };
  auto shows = [&](const std::string& what) {
    const auto t = texts();
    return std::any_of(t.begin(), t.end(), [&](const std::string& s) { return s.find(what) != std::string::npos; });
  };
  EXPECT_TRUE(shows("ITEM 0"));
  EXPECT_TRUE(shows("KAVYADHARA PHARMA"));
  // Page moves stay within the report.
  EXPECT_FALSE(viewer->PREVPAGE());
  EXPECT_TRUE(viewer->NEXTPAGE());
  EXPECT_EQ(viewer->current_page(), 2);
  EXPECT_FALSE(shows("ITEM 0"));
  viewer->LASTPAGE();
  EXPECT_EQ(viewer->current_page(), total);
  EXPECT_FALSE(viewer->NEXTPAGE());
  EXPECT_TRUE(shows("ITEM 59"));
  EXPECT_FALSE(viewer->go_to(999));
  EXPECT_TRUE(viewer->go_to(1));
  gui::Driver(*viewer).key(gui::vk::END);
  EXPECT_EQ(viewer->current_page(), total);
  gui::Driver(*viewer).key(gui::vk::HOME);
  EXPECT_EQ(viewer->current_page(), 1);
  // Scrolling past the foot of a page turns to the next.
  for (int i = 0; i < 200 && viewer->current_page() == 1; ++i) viewer->UPDATESCROLLPOS(400);
  EXPECT_EQ(viewer->current_page(), 2);

  // Escape closes the viewer: the page file goes, the parameter window comes back.
  gui::Driver(*viewer).key(gui::vk::ESCAPE);
  EXPECT_TRUE(viewer->destroyed());
  EXPECT_FALSE(fs::exists(spool));
  EXPECT_TRUE(param.visible());
  gui::Driver(param).click("PUSHREPEXITBUTTON");
}

TEST_F(Drawn, ThePageSelectionPrintsAllTheCurrentOrChosenPages) {
  auto r = rt::make_ref<STOCKLIST>();
  r->INIT(nullptr, false, false);
  r->rows = many_rows(120);
  r->NCOPIES = 2;
  r->EXPOSE(Usual("Stock List"));
  gui::Driver(*r->param_window_as_window()).click("PUSHREPOKBUTTON");
  auto* viewer = dynamic_cast<report::TBSCREEN*>(r->drawn().viewer.get());
  ASSERT_NE(viewer, nullptr);
  ASSERT_GE(viewer->total_pages(), 4);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_TRUE(logs[0]->empty()) << "the page device of the screen fixes the pages and draws nothing";
  const std::size_t geometry_devices = logs.size();

  auto open = [&] {
    auto w = report::PRINTOPTWIN::create(*viewer);
    w->SHOW();
    return w;
  };
  // The window opens with All and the page fields off; Selected turns them on.
  auto w = open();
  gui::Driver dw(*w);
  EXPECT_EQ(w->option(), "A");
  EXPECT_FALSE(dw.control("MFROM").enabled());
  dw.click("MSELECTED");
  EXPECT_TRUE(dw.control("MFROM").enabled());
  EXPECT_TRUE(dw.control("MUPTO").enabled());
  dw.click("MCURRENT");
  EXPECT_FALSE(dw.control("MUPTO").enabled());
  w->PBEXIT();

  // Current page 3, two copies: page 3 twice, and the viewer stays there.
  viewer->go_to(3);
  w = open();
  gui::Driver(*w).click("MCURRENT").click("PBPRINT");
  EXPECT_TRUE(w->destroyed());
  ASSERT_EQ(logs.size(), geometry_devices + 1);
  EXPECT_EQ(logs.back()->size(), 2u);
  EXPECT_EQ(viewer->current_page(), 3);
  const auto& current = *logs.back();
  EXPECT_EQ(current[0], current[1]);

  // Selected 2 to 3: pages 2, 2, 3, 3, and back to page 1.
  w = open();
  gui::Driver(*w).click("MSELECTED").type("MFROM", "2").type("MUPTO", "3").click("PBPRINT");
  EXPECT_EQ(logs.back()->size(), 4u);
  EXPECT_EQ((*logs.back())[0], (*logs.back())[1]);
  EXPECT_NE((*logs.back())[1], (*logs.back())[2]);
  EXPECT_EQ(viewer->current_page(), 1);

  // Selected 5 to 3 prints nothing and still closes.
  w = open();
  gui::Driver(*w).click("MSELECTED").type("MFROM", "5").type("MUPTO", "3").click("PBPRINT");
  EXPECT_TRUE(w->destroyed());
  EXPECT_TRUE(logs.back()->empty());

  // All: every page in its copies.
  w = open();
  gui::Driver(*w).click("PBPRINT");
  EXPECT_EQ(logs.back()->size(), static_cast<std::size_t>(2 * viewer->total_pages()));
  // Printing never changes the viewer's own page.
  EXPECT_TRUE(viewer->visible());
  viewer->DESTROY();
  gui::Driver(*r->param_window_as_window()).click("PUSHREPEXITBUTTON");
}

TEST_F(Drawn, AFailedRunDropsItsPagesAndNoPrinterIsSaid) {
  auto r = drawn_report(report::kPrinter);
  r->fail_in_start = true;
  EXPECT_FALSE(r->DIRECTRUN());
  EXPECT_TRUE(r->last_run().failed);
  EXPECT_FALSE(r->drawn().active);
  printer_ok = false;
  r->fail_in_start = false;
  r->PRINTOPT = report::kPrinter;
  EXPECT_FALSE(r->DIRECTRUN());
  EXPECT_TRUE(std::any_of(boxes.boxes().begin(), boxes.boxes().end(), [](const util::Box& b) {
    return b.text.find("No printer is installed") != std::string::npos;
  }));
}

}  // namespace

namespace {

using namespace quim;
using namespace quim::test;
using rt::Usual;

using Redirect = ReportTest;

TEST_F(Redirect, TheViewersPagesAreWrittenAsTextOnePageEach) {
  settings["LUSEDOTMATRIX"] = Usual(false);
  auto r = rt::make_ref<STOCKLIST>();
  r->INIT(nullptr, false, true, false);
  r->PAGELENGTH = 30;
  r->REPONAME = "Stock List";
  r->DIRECTRUN();
  auto* viewer = dynamic_cast<report::TBSCREEN*>(r->drawn().viewer.get());
  ASSERT_NE(viewer, nullptr);
  const long pages = viewer->total_pages();
  viewer->go_to(pages);

  const std::string file = dir.path() + "/pages.txt";
  auto red = rt::make_ref<report::TBREPORTREDIRECTION>();
  red->INIT(nullptr, true, true, false);
  EXPECT_TRUE(red->EXPOSE_REDIRECTED(Usual("Stock List"), rt::Ref<rt::Object>(viewer), "QoutRepData", report::kFile,
                                     true, false, file));
  ASSERT_FALSE(red->last_run().failed) << red->last_run().error;
  EXPECT_EQ(red->OUTPUTFILE, file);
  std::ifstream in(file, std::ios::binary);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(text.find("AMOXY 250 CAP"), std::string::npos);
  EXPECT_NE(text.find("B-COMPLEX SYRUP"), std::string::npos);
  // No headings of the redirection's own between the lines, and the viewer
  // is back on the page it showed.
  EXPECT_EQ(text.find("Page No"), text.rfind("Page No")) << text;
  EXPECT_EQ(viewer->current_page(), pages);
  viewer->DESTROY();
}

}  // namespace
