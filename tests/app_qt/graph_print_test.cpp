// A chart printed as the Qt program installs its chart pages: one page of
// a PDF file in place of a printer, the file whole only once the page is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/main/qt_services.h"
#include "platform/gui/host.h"
#include "report/graph/graphprint.h"
#include "report/graph/graphwindow.h"

#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Array;
using rt::Usual;

class GraphPrint : public test::QtAppTest<> {
 protected:
  std::string pdf(const char* name) const { return (std::filesystem::path(dir_.path()) / name).string(); }
  static std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  rt::Ref<report::graph::GRAPHWINDOW> chart() {
    Array rows;
    for (const char* m : {"April", "May", "June"})
      rows.add(Usual(Array{Usual(Array{Usual(m)}), Usual(Array{Usual(1200.0), Usual(300.0)})}));
    Array series{Usual(Array{Usual("Sales"), Usual(true)}), Usual(Array{Usual("Returns"), Usual(true)})};
    auto w = report::graph::GRAPHWINDOW::open({}, rt::Symbol("DRAWCOLUMN"), "Quarterly Sales", series, rows,
                                              Array{Usual("Month")}, "Rupees");
    w->COMPANY = "KAVYADHARA PHARMA";
    w->COADDRESS = "12 MARKET ROAD, PUNE";
    return w;
  }
  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::TempDir dir_{"quim_graph_print"};
};

TEST_F(GraphPrint, AChartPrintedToAPdfFileIsOneWholePage) {
  app::QtServices services;
  auto w = chart();
  const std::string path = pdf("chart.pdf");
  std::string why;
  auto device = report::graph::graph_print_services().pdf(path, "Graph", why);
  ASSERT_TRUE(device) << why;
  EXPECT_GT(device->width(), device->height()) << "a landscape sheet";
  report::graph::GRAPHPRINTER printer("Graph", *w, std::move(device));
  ASSERT_TRUE(printer.valid());
  EXPECT_FALSE(std::filesystem::exists(path)) << "no file under the name before the page is complete";
  ASSERT_TRUE(printer.START(why)) << why;
  ASSERT_TRUE(std::filesystem::exists(path));
  const std::string bytes = bytes_of(path);
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
  static const std::regex page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), {}), 1);
}

TEST_F(GraphPrint, AFolderThatRefusesTheFileSaysSo) {
  app::QtServices services;
  std::string why;
  auto device = report::graph::graph_print_services().pdf(pdf("missing/chart.pdf"), "Graph", why);
  EXPECT_FALSE(device);
  EXPECT_NE(why.find("missing/chart.pdf"), std::string::npos) << why;
}

}  // namespace
