// The Print Options dialog of a report's parameter window: what it shows,
// the page-range corrections, and what OK writes into the report and into
// the program-wide settings the next reports start from.
#include <gtest/gtest.h>

#include <map>

#include "platform/gui/driver.h"
#include "report/printoptions.h"
#include "report_support.h"
#include "settings/constants.h"
#include "support/global_standin.h"
#include "ui/controls/edits.h"
#include "ui/controls/pickedits.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

class PrintOptions : public ReportTest {
 protected:
  ~PrintOptions() override {
    // The parameter windows left open let their reports go.
    for (const auto& r : exposed_)
      if (gui::Window* w = r->param_window_as_window(); w && !w->destroyed())
        gui::Driver(*w).click("PUSHREPEXITBUTTON");
  }

  rt::Ref<STOCKLIST> exposed() {
    auto r = rt::make_ref<STOCKLIST>();
    r->INIT(nullptr, false, false);
    r->EXPOSE(Usual("Stock List"));
    exposed_.push_back(r);
    return r;
  }
  std::vector<rt::Ref<STOCKLIST>> exposed_;
  // Opens the dialog from the report's Options button and works it.
  void work(STOCKLIST& r, std::function<void(gui::Window&, gui::Driver&)> steps) {
    host.answer_modal([steps](gui::Window& w) {
      gui::Driver d(w);
      steps(w, d);
      return Usual();
    });
    gui::Driver(*r.param_window_as_window()).click("F2OPTIONS");
  }
  // The program-wide settings the dialog reads and writes; the page range
  // is not among them, so a write of it would fail the test.
  InstalledGlobals globals{{{"F2PRINTERPORT", Usual()}, {"PRINTMODE", Usual()}, {"PRINTCOMP", Usual()},
                            {"PRINTDATE", Usual()}, {"PRINTPAGE", Usual()}, {"PRINTERTYPE", Usual()},
                            {"PGMARGIN", Usual()}, {"HEADERFILE", Usual()}, {"FOOTERFILE", Usual()},
                            {"LUSEDOTMATRIX", Usual()}}};
};

TEST_F(PrintOptions, TheDialogShowsTheReportsSettings) {
  auto r = exposed();
  r->OPTREPONAME = "MONTHLY STOCK" + std::string(119, ' ');
  r->PRINTERTYPE = "H";
  r->FONTSIZE = 12;
  (*globals)["F2PRINTERPORT"] = Usual("LPT2");
  bool shown = false;
  work(*r, [&](gui::Window& w, gui::Driver& d) {
    shown = true;
    EXPECT_EQ(w.caption(), "Print Options");
    EXPECT_EQ(d.value("OPTREPONAME").str(), "MONTHLY STOCK");
    EXPECT_EQ(d.value("F2PRINTERPORT").str(), "LPT2");
    EXPECT_EQ(d.value("REPORTFONT").str(), "Times New Roman,12");
    EXPECT_TRUE(d.control("DOSBASED").enabled());
    EXPECT_FALSE(d.control("REPORTINBOX").visible()) << "only the inventory reports print in boxes";
    auto* type = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(&d.control("PRINTERTYPE"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->VALUE().str(), "H");
    d.click("DESTROY");
  });
  EXPECT_TRUE(shown);
  // Quit writes nothing.
  EXPECT_EQ(r->PRINTERTYPE, "H");
  EXPECT_TRUE((*globals)["PRINTMODE"].is_nil());

  // With the grid chosen the text-mode box is off and fixed.
  gui::Driver(*r->param_window_as_window()).click("ZZONGRID");
  ASSERT_EQ(r->GETPARAMVALUE(Symbol("ZZPRINTOPT")).str(), "G");
  r->DOSBASED = true;
  work(*r, [&](gui::Window&, gui::Driver& d) {
    EXPECT_FALSE(d.value("DOSBASED").as_logic());
    EXPECT_FALSE(d.control("DOSBASED").enabled());
    d.click("DESTROY");
  });
  // A report that prints only as text: on, fixed, and no font.
  r->DOSBASEDONLY(true);
  work(*r, [&](gui::Window&, gui::Driver& d) {
    EXPECT_TRUE(d.value("DOSBASED").as_logic());
    EXPECT_FALSE(d.control("DOSBASED").enabled());
    EXPECT_FALSE(d.control("REPORTFONT").enabled());
    d.click("PBOK");
  });
  EXPECT_EQ(r->FONTSIZE, 0);
  EXPECT_TRUE(r->FONTFACE.empty());
}

TEST_F(PrintOptions, PageRangesAreCorrectedAndOkWritesTheSettings) {
  auto r = exposed();
  work(*r, [&](gui::Window&, gui::Driver& d) {
    d.type("STARTPGNO", "5").type("STARTPAGE", "1").focus("ENDPAGE");
    EXPECT_EQ(d.value("STARTPAGE").as_long(), 5);
    d.type("ENDPAGE", "3").focus("NCOPIES");
    EXPECT_EQ(d.value("ENDPAGE").as_long(), 5);
    d.type("OPTREPONAME", "Closing Stock").type("NCOPIES", "2").type("PGMARGIN", "4");
    d.click("PRINTERTYPEH").click("PRINTMODED");
    d.set_value("DOSBASED", Usual(false));
    d.type("F2PRINTERPORT", "OFFICE");
    d.click("PBOK");
  });
  EXPECT_EQ(r->STARTPGNO, 5);
  EXPECT_EQ(r->STARTPAGE, 5);
  EXPECT_EQ(r->ENDPAGE, 5);
  EXPECT_EQ(r->NCOPIES, 2);
  EXPECT_EQ(r->PGMARGIN, 4);
  EXPECT_EQ(r->OPTREPONAME.size(), 132u);
  EXPECT_EQ(r->OPTREPONAME.substr(0, 13), "Closing Stock");
  EXPECT_EQ(r->PRINTERTYPE, "H");
  EXPECT_TRUE(r->PAGESKIP);
  EXPECT_FALSE(r->DOSBASED);
  EXPECT_EQ(r->F2PRINTERPORT, "OFFICE");
  // The program-wide ones, for the reports created later; the title and
  // the page range stay with this report.
  EXPECT_EQ((*globals)["PRINTMODE"].str(), "D");
  EXPECT_EQ((*globals)["PRINTERTYPE"].str(), "H");
  EXPECT_EQ((*globals)["PGMARGIN"].as_long(), 4);
  EXPECT_FALSE((*globals)["LUSEDOTMATRIX"].as_logic());
  EXPECT_EQ((*globals)["F2PRINTERPORT"].str(), "OFFICE");

  // Dot Matrix clears the page skip again.
  work(*r, [&](gui::Window&, gui::Driver& d) {
    d.click("PRINTERTYPED").click("PBOK");
  });
  EXPECT_FALSE(r->PAGESKIP);
}

}  // namespace
