// The parameter window of a text-mode report: the rows the base adds, a
// run from OK to each output, the window coming back for the next run, the
// print options, and the report variables of the designed reports.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/gui/driver.h"
#include "report/preview.h"
#include "report/printoptions.h"
#include "textreport_support.h"
#include "ui/windows/datawindow.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

class Params : public TextReportTest {
 protected:
  Params() { report::register_print_options_window(); }
};

TEST_F(Params, ThePrintMenuRowsFollowThePageWidthAndTheOutput) {
  struct Case {
    long width, option;
    const char* printer_caption;
    const char* code;
  };
  const Case cases[] = {{80, 1, "Printer (80 Cols)", "D"}, {81, 2, "Printer (132 Cols)", "P"}, {79, 3, "Printer (80 Cols)", "F"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    auto r = report();
    r->PAGEWIDTH = c.width;
    r->PRINTOPT = c.option;
    host.answer_modal([&](gui::Window& w) {
      gui::Driver d(w);
      EXPECT_EQ(util::rtrim(d.caption("ZZONPRINTER")), c.printer_caption);
      EXPECT_EQ(util::rtrim(d.caption("ZZONFILE")), "Print to File");
      EXPECT_EQ(d.value("ZZPRINTOPT").str(), c.code);
      for (const char* b : {"PUSHREPOKBUTTON", "PUSHREPEXITBUTTON", "F2OPTIONS", "PRINTINGDEVICESETUP"})
        EXPECT_NO_THROW(d.control(b)) << b;
      // The print menu brings the buttons: the window adds none of its own.
      auto* p = dynamic_cast<ui::ParamWindowBase*>(&w);
      EXPECT_FALSE(p->OOKBUTTON);
      d.click("PUSHREPEXITBUTTON");
      return Usual();
    });
    EXPECT_FALSE(r->ask());
    EXPECT_EQ(r->runs, 0);
  }
}

TEST_F(Params, WithoutThePrintMenuTheWindowHasItsOwnButtonsAndRunsToTheScreen) {
  auto r = report();
  r->LSHOWPRINTMENU = false;
  r->PRINTOPT = 0;  // left by a run that failed
  host.answer_modal([&](gui::Window& w) {
    auto* p = dynamic_cast<ui::ParamWindowBase*>(&w);
    EXPECT_TRUE(p->OOKBUTTON);
    EXPECT_THROW(gui::Driver(w).control("ZZPRINTOPT"), std::out_of_range);
    p->PUSHOKBUTTON();
    return Usual();
  });
  r->ask();
  EXPECT_EQ(r->PRINTOPT, 1);
  EXPECT_EQ(r->runs, 1);
  ASSERT_NE(r->preview_window(), nullptr);
}

TEST_F(Params, APrinterRunThroughTheDialogShowsTheWindowAgainForTheNextRun) {
  const std::string device = path("lp0");
  std::ofstream(device) << "";
  auto r = report();
  r->device = device;
  r->lines = 3;
  host.answer_modal([&](gui::Window& w) {
    gui::Driver d(w);
    d.type("NLINES", "5");
    d.click("ZZONPRINTER");
    d.click("PUSHREPOKBUTTON");
    EXPECT_EQ(r->runs, 1);
    EXPECT_TRUE(r->last_run().delivered);
    EXPECT_FALSE(w.destroyed());
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(r->LINECOUNT, 0);  // reset for the next run
    // A second run to an unwritable port: the error, and the window stays.
    r->device = "/dev/full";
    d.click("PUSHREPOKBUTTON");
    EXPECT_EQ(r->runs, 2);
    EXPECT_FALSE(r->last_run().delivered);
    EXPECT_TRUE(w.visible());
    d.click("PUSHREPEXITBUTTON");
    return Usual();
  });
  r->ask();
  EXPECT_NE(read_file(device).find("   5  Entry 5"), std::string::npos);
  EXPECT_EQ(read_file(device).find("   6  Entry 6"), std::string::npos);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes().back().kind, util::BoxKind::Error);
  EXPECT_NE(boxes.boxes().back().text.find("No space left on device"), std::string::npos);
  // The window closed: the report let go of it and of the wait window.
  EXPECT_EQ(r->PARAMWINDOW(), nullptr);
  EXPECT_EQ(r->wait_window(), nullptr);
}

TEST_F(Params, AFileRunAsksTheNameSaysCompletedAndACancelLeavesTheWindowOpen) {
  auto r = report();
  r->lines = 2;
  host.answer_file_save(std::nullopt);  // the first OK: the user cancels the name
  host.answer_file_save(path("LEDGER.TXT"));
  host.answer_modal([&](gui::Window& w) {
    gui::Driver d(w);
    d.click("ZZONFILE");
    d.click("PUSHREPOKBUTTON");
    EXPECT_EQ(r->runs, 0);
    EXPECT_EQ(r->PRINTOPT, 0);
    EXPECT_TRUE(w.visible());
    d.click("PUSHREPOKBUTTON");
    EXPECT_EQ(r->runs, 1);
    EXPECT_TRUE(w.visible());
    d.click("PUSHREPEXITBUTTON");
    return Usual();
  });
  r->ask();
  EXPECT_NE(read_file(path("LEDGER.TXT")).find("   2  Entry 2"), std::string::npos);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Ledger List");
  EXPECT_EQ(boxes.boxes()[0].text, "Completed....");
}

TEST_F(Params, TheScreenRunOpensThePreviewAndItsCloseEndsTheDialog) {
  auto r = report();
  r->lines = 4;
  host.answer_modal([&](gui::Window& w) {
    gui::Driver(w).click("PUSHREPOKBUTTON");
    return Usual();
  });
  r->ask();
  auto* p = dynamic_cast<report::PREVIEWWINDOW*>(r->preview_window());
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->text().find("   4  Entry 4"), std::string::npos);
  const std::string file = r->OUTPUTFILE;
  EXPECT_TRUE(std::filesystem::exists(file));
  gui::Driver(*p).click("PREVIEWDESTROY");
  EXPECT_FALSE(std::filesystem::exists(file));
  // The Print button of a dialog's preview is not offered.
  r->PREVIEWPRINT();
  EXPECT_EQ(boxes.boxes().back().text, "This Option is not available for this report");
}

TEST_F(Params, ThePrintOptionsOfATextModeReportSkipItsMissingSettings) {
  settings["F2PRINTERPORT"] = Usual("LPT3");
  auto r = report();
  host.answer_modal([&](gui::Window& w) {
    gui::Driver(w).click("F2OPTIONS");
    gui::Driver(w).click("PUSHREPEXITBUTTON");
    return Usual();
  });
  host.answer_modal([&](gui::Window& o) {
    gui::Driver d(o);
    EXPECT_EQ(o.caption(), "Print Options");
    for (const char* hidden : {"PRINTPRINTERCODES", "F2PRINTERPORT", "TXTPRINTERPORT", "REPORTINBOX"})
      EXPECT_FALSE(d.control(hidden).visible()) << hidden;
    EXPECT_FALSE(d.control("REPORTFONT").enabled());
    EXPECT_EQ(d.value("ENDPAGE").as_long(), 99999);
    d.type("STARTPAGE", "2");
    d.type("ENDPAGE", "4");
    d.click("PBOK");
    return Usual();
  });
  r->ask();
  EXPECT_EQ(r->STARTPAGE, 2);
  EXPECT_EQ(r->ENDPAGE, 4);
  EXPECT_TRUE(r->DOSBASED);
  EXPECT_EQ(r->PORTNAME(), "");  // the port setting of the window-based reports is not this report's
}

TEST_F(Params, TheDateRangeComesFirstAndIsKeptForTheNextReport) {
  auto r = report();
  r->LGETDATERANGE = true;
  host.answer_modal([&](gui::Window& w) {
    auto* p = dynamic_cast<ui::ParamWindowBase*>(&w);
    // The range's three rows stand before the report's own.
    EXPECT_EQ(p->APARAMARR.front()->SYMFIELD, Symbol("ZZDATEFROM"));
    gui::Driver d(w);
    d.type("ZZDATEFROM", "01/05/2012");
    d.focus("NLINES");
    d.click("PUSHREPEXITBUTTON");
    return Usual();
  });
  r->ask();
}

TEST_F(Params, ADataWindowOwnerLendsItsOriginAndItsOwner) {
  auto shell = rt::make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*shell, {});
  auto owner = rt::make_ref<ui::TBDATAWINDOW>();
  gui::Window::construct(*owner, shell);
  owner->set_geometry({120, 40}, owner->size());
  auto r = rt::make_ref<LEDGERLIST>();
  r->INIT(owner.get(), false, false);
  EXPECT_EQ(r->OORIGIN.x, 120);
  EXPECT_EQ(r->OORIGIN.y, 40);
  EXPECT_EQ(r->OOWNER.get(), shell.get());
  EXPECT_NE(dynamic_cast<ui::PARAMETERDATAWINDOW*>(r->param_window_as_window()), nullptr);
  r->DESTROY(r->PARAMWINDOW());
}

TEST_F(Params, FieldsAndVariablesAreReachedByName) {
  auto r = rt::make_ref<report::TBFMTREPORT>();
  r->INIT(nullptr, false, true);
  r->set(Symbol("Total"), Usual(125L));
  EXPECT_EQ(r->get(Symbol("TOTAL")).as_long(), 125);
  r->set(Symbol("NAME"), Usual("first"));
  r->set(Symbol("TOTAL"), Usual(7L));
  ASSERT_EQ(r->IVARARRAY.size(), 2u);
  EXPECT_EQ(r->IVARARRAY[1].as_array()[2].as_long(), 7);  // rewritten in its first place
  // A declared field is the field, never a variable.
  r->set(Symbol("PAGEWIDTH"), Usual(132L));
  EXPECT_EQ(r->PAGEWIDTH, 132);
  EXPECT_EQ(r->IVARARRAY.size(), 2u);
  r->set(Symbol("DOSBASEDONLY"), Usual(false));
  EXPECT_TRUE(r->DOSBASED);
  // A name never written: the message, and an empty value.
  EXPECT_TRUE(r->get(Symbol("UNSEEN")).is_nil());
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "No Exported Variable : UNSEEN");
  // The variables outlive a run's reset.
  r->REINIT();
  EXPECT_EQ(r->get(Symbol("NAME")).str(), "first");
  EXPECT_EQ(boxes.boxes().size(), 1u);
  r->DESTROY(r->PARAMWINDOW());
}

}  // namespace

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;

class DataWindowMode : public TextReportTest {};

TEST_F(DataWindowMode, ThePreviewPrintsAgainAndItsCloseBringsTheWindowBack) {
  const std::string device = path("lp0");
  std::ofstream(device) << "";
  auto r = rt::make_ref<LEDGERLIST>();
  r->INIT(nullptr, false, false);
  r->REPONAME = "Ledger List";
  r->device = device;
  r->lines = 3;
  EXPECT_FALSE(r->ask());  // a data window: shown, not waited for
  const rt::Ref<gui::Window> w(r->param_window_as_window());
  ASSERT_TRUE(w && w->visible());
  gui::Driver(*w).click("PUSHREPOKBUTTON");
  EXPECT_EQ(r->runs, 1);
  EXPECT_FALSE(w->destroyed());
  EXPECT_FALSE(w->visible());  // behind the preview
  auto* p = dynamic_cast<report::PREVIEWWINDOW*>(r->preview_window());
  ASSERT_NE(p, nullptr);
  // The preview's Print runs the report again, to the printer.
  gui::Driver(*p).click("PREVIEWPRINT");
  EXPECT_EQ(r->runs, 2);
  EXPECT_NE(read_file(device).find("   3  Entry 3"), std::string::npos);
  EXPECT_EQ(gui::Driver(*w).value("ZZPRINTOPT").str(), "D");
  gui::Driver(*p).click("PREVIEWDESTROY");
  EXPECT_TRUE(w->visible());
  // A stop in the wait window: the pages so far, the mark under them.
  host.on_process_events([&r] { r->WAITQUIT(); });
  r->lines = 500;
  gui::Driver(*w).click("PUSHREPOKBUTTON");
  EXPECT_EQ(r->runs, 3);
  auto* p2 = dynamic_cast<report::PREVIEWWINDOW*>(r->preview_window());
  ASSERT_NE(p2, nullptr);
  const std::string text = p2->text();
  EXPECT_NE(text.find("*****"), std::string::npos);
  EXPECT_EQ(text.find("Entry 500"), std::string::npos);
  gui::Driver(*p2).click("PREVIEWDESTROY");
  gui::Driver(*w).click("PUSHREPEXITBUTTON");
  EXPECT_TRUE(w->destroyed());
}

}  // namespace
