// A report drawn as pages in the Qt program: OK in its parameter window
// brings the screen viewer up with the first page painted, its Next Page
// button turns the page, and Escape closes it; and the same report written
// as a PDF file opens with one page for each page the report built.
#include <gtest/gtest.h>

#include "platform/gui/driver.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "app/main/qt_services.h"
#include "platform/gui/controls.h"
#include "platform/qt/page_canvas_view.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_view.h"
#include "platform/runtime/settings.h"
#include "report/drawn.h"
#include "report/screen.h"
#include "report/stocklist.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"

#include "platform/os/file_io.h"
#include "support/fault_loop.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Symbol;
using rt::Usual;
namespace fs = std::filesystem;

std::vector<test::StockRow> many_rows(int n) {
  std::vector<test::StockRow> rows;
  for (int i = 0; i < n; ++i) rows.push_back({"GROUP", "P" + std::to_string(1000 + i), "ITEM " + std::to_string(i), 1, 2});
  return rows;
}

// The stock list written to a PDF file of a given name.
class PdfStockList : public test::STOCKLIST {
 public:
  bool PRINTON(const Usual& option, const Usual&) override { return TBWINREPORT::PRINTON(option, Usual(path)); }
  // Each page's foot: the pages the report built.
  bool PRINTFOOTLINE() override {
    ++feet;
    return TBWINREPORT::PRINTFOOTLINE();
  }
  std::string path;
  long feet = 0;
};

class ReportPages : public test::QtAppTest<> {
 protected:
  test::TempDir dir{"quim_pages"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};
};

TEST_F(ReportPages, TheViewerShowsPaintsAndTurnsTheReportsPages) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  app::QtServices services;
  ui::register_framework_classes();
  report::register_screen_viewer();
  auto r = rt::make_ref<test::STOCKLIST>();
  r->INIT(nullptr, false, false);
  r->COMPANY = "KAVYADHARA PHARMA";
  r->DOSBASED = false;
  r->rows = many_rows(90);
  r->EXPOSE(Usual("Stock List"));
  gui::Window& param = *r->param_window_as_window();
  qt::WindowView* pv = host.window_view(param);
  ASSERT_NE(pv, nullptr);
  auto* ok = qobject_cast<QPushButton*>(pv->widget_for(*param.control(Symbol("PUSHREPOKBUTTON"))));
  ASSERT_NE(ok, nullptr);
  QTest::mouseClick(ok, Qt::LeftButton);

  auto* viewer = dynamic_cast<report::TBSCREEN*>(r->drawn().viewer.get());
  ASSERT_NE(viewer, nullptr) << r->last_run().error;
  qt::WindowView* vv = host.window_view(*viewer);
  ASSERT_NE(vv, nullptr);
  EXPECT_TRUE(vv->widget()->isVisible());
  auto* canvas = dynamic_cast<qt::PageCanvasView*>(vv->widget_for(viewer->canvas()));
  ASSERT_NE(canvas, nullptr);
  canvas->repaint();
  EXPECT_GT(canvas->painted_strokes(), 10);
  EXPECT_GT(canvas->width(), 100);
  EXPECT_GT(canvas->height(), 100);
  ASSERT_GE(viewer->total_pages(), 2);
  EXPECT_NE(viewer->caption().find("Page No.1 Of"), std::string::npos);

  auto* next = qobject_cast<QAbstractButton*>(vv->widget_for(*viewer->TBTOOLBARCONTROL(Symbol("NEXTPAGE"))));
  ASSERT_NE(next, nullptr);
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(viewer->current_page(), 2);
  EXPECT_NE(viewer->caption().find("Page No.2 Of"), std::string::npos);

  QTest::keyClick(canvas, Qt::Key_Escape);
  EXPECT_TRUE(viewer->destroyed());
  EXPECT_TRUE(param.visible());
  gui::Driver(param).click("PUSHREPEXITBUTTON");
}

// The names in `folder` that hold `name` (the file itself and any
// temporary file made for it).
std::vector<std::string> files_named_like(const std::string& folder, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().find(name) != std::string::npos) found.push_back(e.path().filename().string());
  return found;
}

TEST_F(ReportPages, APdfFileHoldsEveryPageTheReportBuilt) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  app::QtServices services;
  const std::string pdf = (fs::path(dir.path()) / "stock.pdf").string();
  auto r = rt::make_ref<PdfStockList>();
  r->INIT(nullptr, false, true, false);
  r->COMPANY = "KAVYADHARA PHARMA";
  r->DOSBASED = false;
  r->rows = many_rows(150);
  r->PRINTOPT = report::kFile;
  r->path = pdf;
  EXPECT_TRUE(r->DIRECTRUN());
  ASSERT_FALSE(r->last_run().failed) << r->last_run().error;
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(files_named_like(dir.path(), "stock.pdf"), std::vector<std::string>{"stock.pdf"});
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  static const std::regex page(R"(/Type\s*/Page[^s])");
  const long in_file = static_cast<long>(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}));
  EXPECT_GE(r->feet, 2);
  EXPECT_EQ(in_file, r->feet);

  // A run that fails leaves no file looking complete, and says why.
  util::BoxRecorder boxes;
  const std::string broken = (fs::path(dir.path()) / "broken.pdf").string();
  r->path = broken;
  r->fail_in_start = true;
  r->PRINTOPT = report::kFile;
  r->DOSBASED = false;
  EXPECT_FALSE(r->DIRECTRUN());
  EXPECT_FALSE(fs::exists(broken));
  EXPECT_TRUE(files_named_like(dir.path(), "broken.pdf").empty());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("damaged"), std::string::npos);
}

TEST_F(ReportPages, APdfFileIsTheOldOneOrTheWholeReportWhicheverCallFails) {
  qt::QtHost host;
  gui::HostGuard guard{host};
  app::QtServices services;
  fs::create_directory(dir / "out");
  const std::string pdf = dir / "out/stock.pdf";
  const std::string older = "%PDF-1.4 last month";
  auto r = rt::make_ref<PdfStockList>();
  r->INIT(nullptr, false, true, false);
  r->COMPANY = "KAVYADHARA PHARMA";
  r->rows = many_rows(60);
  r->path = pdf;
  util::BoxRecorder boxes;
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  test::for_each_fault(
      faults,
      [&] {
        std::ofstream(pdf, std::ios::binary | std::ios::trunc) << older;
        r->PRINTOPT = report::kFile;
        r->DOSBASED = false;
      },
      [&] { return r->DIRECTRUN() && !r->last_run().failed; },
      [&](const test::FaultRun& run) {
        test::expect_old_or_new(
            run, pdf, older, [&](const std::string& b) { return b != older && b.rfind("%PDF-", 0) == 0 && b.find("%%EOF") != std::string::npos; },
            {});
      });
}

}  // namespace
