// The run protocol through the parameter window: the output choice, the
// run under its guard, the preview, the file, the printer, Quit and the
// faults a run must survive.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/gui/driver.h"
#include "report/preview.h"
#include "report_support.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/waitwin.h"

namespace {

using namespace quim;
using namespace quim::test;
using rt::Symbol;
using rt::Usual;
namespace fs = std::filesystem;

class Protocol : public ReportTest {
 protected:
  // A report asking its parameters in a data window, as the menu commands
  // make them; EXPOSE shows the window.
  rt::Ref<STOCKLIST> exposed() {
    auto r = rt::make_ref<STOCKLIST>();
    r->INIT(nullptr, false, false);
    r->COMPANY = "KAVYADHARA PHARMA";
    r->EXPOSE(Usual("Stock List"));
    return r;
  }
  gui::Window& window(STOCKLIST& r) { return *r.param_window_as_window(); }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(Protocol, TheParameterWindowOffersTheOutputsAndRunsToThePreview) {
  auto r = exposed();
  const rt::Ref<gui::Window> keep(&window(*r));  // the report lets go of it when it closes
  gui::Window& w = *keep;
  EXPECT_TRUE(w.visible());
  gui::Driver d(w);
  EXPECT_EQ(d.value("ZZPRINTOPT").str(), "D");
  EXPECT_EQ(d.caption("ZZONPRINTER").substr(0, 17), "Printer (80 Cols)");
  d.click("PUSHREPOKBUTTON");
  EXPECT_EQ(r->starts, 1);
  EXPECT_FALSE(r->running());
  // The parameter window waits hidden while the preview shows the file.
  EXPECT_FALSE(w.visible());
  report::PREVIEWWINDOW* p = r->preview_window();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->caption(), "Stock List");
  EXPECT_NE(p->text().find("P0020 B-COMPLEX SYRUP        45      1125.00"), std::string::npos);
  EXPECT_EQ(p->size().width, 792);  // the scripted screen is 800 by 600
  EXPECT_EQ(p->size().height, 504);
  // The station's own print file, named after its machine id.
  EXPECT_EQ(r->OUTPUTFILE, dir / "RWDESK.PRN");
  EXPECT_TRUE(fs::exists(r->OUTPUTFILE));
  // Exit: the file goes, and the window comes back for another run.
  gui::Driver(*p).click("PREVIEWDESTROY");
  EXPECT_TRUE(p->destroyed());
  EXPECT_FALSE(fs::exists(r->OUTPUTFILE));
  EXPECT_TRUE(w.visible());
  d.click("PUSHREPOKBUTTON");
  EXPECT_EQ(r->starts, 2);
  gui::Driver(*r->preview_window()).key(gui::vk::ESCAPE);
  EXPECT_TRUE(w.visible());
  d.click("PUSHREPEXITBUTTON");
  EXPECT_TRUE(w.destroyed());
  EXPECT_TRUE(files().empty());
}

// The main window's report commands know a report only by its class: they
// send INIT with the shell and two FALSE flags, then EXPOSE.
TEST_F(Protocol, AReportStartedByMessagesShowsItsParameterWindow) {
  auto r = rt::make_ref<STOCKLIST>();
  auto shell = rt::make_ref<gui::Window>();
  gui::Window::construct(*shell, nullptr);
  r->send(Symbol("INIT"), {Usual(rt::Ref<rt::Object>(shell)), Usual(false), Usual(false)});
  r->COMPANY = "KAVYADHARA PHARMA";
  r->send(Symbol("EXPOSE"), {Usual("Stock List")});
  gui::Window* w = r->param_window_as_window();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->visible());
  gui::Driver(*w).click("PUSHREPEXITBUTTON");
  shell->DESTROY();
}

TEST_F(Protocol, PrintFromThePreviewRunsTheReportAgainOnThePrinter) {
  auto r = exposed();
  const rt::Ref<gui::Window> keep(&window(*r));
  gui::Driver d(*keep);
  d.click("PUSHREPOKBUTTON");
  ASSERT_NE(r->preview_window(), nullptr);
  const rt::Ref<gui::Window> preview(r->preview_window());
  gui::Driver(*preview).click("PREVIEWPRINT");
  EXPECT_EQ(r->starts, 2);
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].queue, "OFFICE");
  EXPECT_EQ(d.value("ZZPRINTOPT").str(), "D");  // the screen is the choice again
  EXPECT_FALSE(preview->destroyed());           // the pages stay on the screen
  gui::Driver(*preview).click("PREVIEWDESTROY");
  d.click("PUSHREPEXITBUTTON");
  // A report asking in a modal dialog cannot print from its preview.
  auto m = rt::make_ref<STOCKLIST>();
  m->INIT(nullptr, false, true, false);
  m->PREVIEWPRINT();
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Preview Print");
  EXPECT_EQ(boxes.boxes()[0].text, "This Option is not available now");
}

TEST_F(Protocol, PrintFilesAreNeverSharedBetweenRunsOrStations) {
  { std::ofstream(dir / "RWDESK.PRN") << "another run's file"; }
  auto a = headless();
  a->use_device(nullptr);
  auto b = headless();
  b->use_device(nullptr);
  ASSERT_TRUE(a->DIRECTRUN());
  ASSERT_TRUE(b->DIRECTRUN());
  EXPECT_EQ(a->OUTPUTFILE, dir / "RWDESK01.PRN");
  EXPECT_EQ(b->OUTPUTFILE, dir / "RWDESK02.PRN");
  EXPECT_EQ(read(dir / "RWDESK.PRN"), "another run's file");
  // Another station's prefix; an empty machine id gives the shared name.
  settings["MACHINEID"] = Usual("ws-07a9");
  EXPECT_EQ(headless()->OUTPUTFILE, "Rws-07");
  settings["MACHINEID"] = Usual("");
  EXPECT_EQ(headless()->OUTPUTFILE, "REPTMP");
}

TEST_F(Protocol, FileOutputAppearsOnlyWhenTheRunCompletes) {
  auto r = exposed();
  gui::Driver d(window(*r));
  d.click("ZZONFILE");
  EXPECT_EQ(d.value("ZZPRINTOPT").str(), "F");
  // A fault in the body: no file, no temporary file, the fault said, the
  // window back, and every setting as it was.
  r->fail_in_start = true;
  host.answer_file_save(dir / "STOCK.TXT");
  d.click("PUSHREPOKBUTTON");
  EXPECT_TRUE(r->last_run().failed);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text, "The report could not be completed.\r\nthe stock table is damaged at record 3");
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(window(*r).visible());
  EXPECT_FALSE(r->wait_window()->visible());
  EXPECT_TRUE(r->DOSBASED);
  EXPECT_FALSE(r->running());
  EXPECT_TRUE(d.control("PUSHREPOKBUTTON").enabled());
  // The next run writes the file whole, without printer codes or feeds.
  r->fail_in_start = false;
  CodeLoaderScope codes;
  settings["PRNSETUPSTR"] = Usual("<SETUP>");
  host.answer_file_save(dir / "STOCK.TXT");
  d.click("PUSHREPOKBUTTON");
  EXPECT_FALSE(r->last_run().failed);
  EXPECT_EQ(files(), std::vector<std::string>{"STOCK.TXT"});
  const std::string text = read(dir / "STOCK.TXT");
  EXPECT_NE(text.find("P0001 AMOXY 250 CAP         120      2400.50"), std::string::npos);
  EXPECT_EQ(text.find('<'), std::string::npos);
  // A cancelled file dialog runs nothing.
  host.answer_file_save(std::nullopt);
  d.click("PUSHREPOKBUTTON");
  EXPECT_EQ(r->starts, 2);
  EXPECT_TRUE(window(*r).visible());
  d.click("PUSHREPEXITBUTTON");
}

TEST_F(Protocol, AFileThatCannotBeMadeIsSaidAndNothingRuns) {
  auto r = headless(report::kFile);
  r->use_device(nullptr);
  ASSERT_TRUE(r->PRINTON(Usual(), Usual(dir / "NO/SUCH/FOLDER/OUT.TXT")) == false);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Output file creation error");
  EXPECT_EQ(boxes.boxes()[0].text.rfind("Failed to create file: ", 0), 0u) << boxes.boxes()[0].text;
  EXPECT_EQ(r->PRINTOPT, report::kNone);
}

TEST_F(Protocol, QuitDeliversWhatWasWrittenAndARunCannotBeReentered) {
  auto r = headless();
  r->PAGELENGTH = 40;
  int rows = 0;
  bool reentered = true;
  r->on_row = [&](STOCKLIST& s) {
    if (++rows == 1) reentered = s.DIRECTRUN();
    if (rows == 2) host.on_process_events([&] { gui::Driver(*s.wait_window()).click("WAITQUIT"); });
  };
  EXPECT_TRUE(r->DIRECTRUN());
  EXPECT_FALSE(reentered);
  EXPECT_EQ(r->starts, 1);
  EXPECT_TRUE(r->last_run().stopped);
  EXPECT_FALSE(r->CONTINUED);
  const auto p = page(0);
  // Two rows, then the closing rule and the stopped mark.
  EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const std::string& l) { return l.rfind("P00", 0) == 0; }), 2);
  EXPECT_NE(std::find(p.begin(), p.end(), "*****"), p.end());
  EXPECT_TRUE(capture->closed());
  // The next run from the same report is not stopped by the last one.
  rows = 0;
  r->on_row = [&](STOCKLIST&) { ++rows; };
  EXPECT_TRUE(r->DIRECTRUN());
  EXPECT_FALSE(r->last_run().stopped);
  EXPECT_GT(rows, 2);
}

TEST_F(Protocol, PrinterOutputGoesOnlyToThePrintersOfTheStation) {
  auto r = headless(report::kPrinter);
  r->use_device(nullptr);
  r->NCOPIES = 2;
  ASSERT_TRUE(r->DIRECTRUN());
  ASSERT_EQ(printer.jobs.size(), 1u);
  EXPECT_EQ(printer.jobs[0].queue, "OFFICE");
  EXPECT_EQ(printer.jobs[0].copies, 2);
  EXPECT_TRUE(files().empty());  // the print file is not kept once sent
  // A queue that fails is reported, not taken for printed.
  printer.fail = "the queue OFFICE is paused";
  EXPECT_FALSE(r->DIRECTRUN());
  EXPECT_TRUE(r->last_run().failed);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_NE(boxes.boxes().back().text.find("the queue OFFICE is paused"), std::string::npos);
  // A port naming no printer of the station: "Printer not installed", and
  // the run goes to the screen.
  boxes.~BoxRecorder();
  new (&boxes) util::BoxRecorder();
  r->PRINTOPT = report::kPrinter;
  r->PRINTERPORT = "/tmp/evil";
  r->use_device(capture);
  ASSERT_TRUE(r->DIRECTRUN());
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes()[0].text, "Printer not installed");
  EXPECT_EQ(r->PRINTOPT, report::kScreen);
}

TEST_F(Protocol, TheOwnerTakesNoInputWhileARunGoesAndQuitStaysUsable) {
  auto owner = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*owner, nullptr);
  auto r = rt::make_ref<STOCKLIST>();
  r->INIT(owner.get(), false, true, false);
  r->use_device(capture);
  bool owner_enabled = true, quit_enabled = false;
  r->on_row = [&](STOCKLIST& s) {
    owner_enabled = owner->enabled();
    quit_enabled = s.wait_window()->enabled() && s.wait_window()->visible();
  };
  ASSERT_TRUE(r->DIRECTRUN());
  EXPECT_FALSE(owner_enabled);
  EXPECT_TRUE(quit_enabled);
  EXPECT_TRUE(owner->enabled());
  // A fault gives the owner back too.
  r->fail_in_start = true;
  EXPECT_FALSE(r->DIRECTRUN());
  EXPECT_TRUE(owner->enabled());
  owner->DESTROY();
}

TEST(PrinterTargets, PortsResolveOnlyToQueuesAndTheFixedDevices) {
  const report::PrinterQueues queues{{"Office", "Godown-Laser"}, "Office"};
  struct Case {
    const char* port;
    report::PrinterTarget::Kind kind;
    const char* name;
  };
  const Case cases[] = {
      {"PRN", report::PrinterTarget::Queue, "Office"},
      {"  ", report::PrinterTarget::Queue, "Office"},
      {" godown-laser ", report::PrinterTarget::Queue, "Godown-Laser"},
      {"LPT2", report::PrinterTarget::Device, "/dev/lp1"},
      {"/dev/usb/lp0", report::PrinterTarget::Device, "/dev/usb/lp0"},
      {"/etc/passwd", report::PrinterTarget::None, ""},
      {"../REPTMP.PRN", report::PrinterTarget::None, ""},
      {"COM1", report::PrinterTarget::None, ""},
  };
  for (const Case& c : cases) {
    const auto t = report::resolve_printer_target(c.port, queues);
    EXPECT_EQ(t.kind, c.kind) << c.port;
    if (c.kind != report::PrinterTarget::None) EXPECT_EQ(t.name, c.name) << c.port;
    if (c.kind == report::PrinterTarget::None) EXPECT_FALSE(t.why.empty()) << c.port;
  }
  EXPECT_EQ(report::resolve_printer_target("PRN", {}).kind, report::PrinterTarget::None);
}

TEST(PrinterTargets, ACopyToAMissingDeviceNeverMakesAFile) {
  TempDir d{"rptdev"};
  { std::ofstream(d / "JOB.PRN") << "text"; }
  const std::string err = report::copy_to_device(d / "JOB.PRN", d / "lp9", 1);
  EXPECT_NE(err.find("Failed to open the printer"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(d / "lp9"));
  // A device that takes the bytes: every copy is written whole.
  { std::ofstream(d / "lp0"); }
  EXPECT_EQ(report::copy_to_device(d / "JOB.PRN", d / "lp0", 3), "");
  std::ifstream in(d / "lp0");
  std::string got((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(got, "text");  // opened anew per copy, as a device is
}

TEST_F(Protocol, TheDateRangeIsCheckedAndTheRowsMakeRoom) {
  auto r = rt::make_ref<STOCKLIST>();
  r->INIT(nullptr, false, false);
  r->date_range = true;
  r->option("LPINCLCHLNQTY", true);
  r->option("LPINCLFREEQTY", true);
  r->option("LPLESSEXPBRK", true);
  r->EXPOSE(Usual("Stock List"));
  auto* w = r->PARAMWINDOW();
  // The report's own row moved down by 3 + 1 rows; the date rows come first.
  ASSERT_GE(w->APARAMARR.size(), 4u);
  EXPECT_EQ(w->APARAMARR[0]->SYMFIELD, Symbol("ZZDATEFROM"));
  EXPECT_EQ(w->APARAMARR[1]->SYMFIELD, Symbol("ZZDATEUPTO"));
  EXPECT_EQ(w->APARAMARR[2]->SYMFIELD, Symbol("ZZDATERANGE"));
  EXPECT_NE(w->GETCONTROL(Symbol("PBSETDEFAULT")), nullptr);
  EXPECT_NE(w->GETCONTROL(Symbol("LLESSEXPBRK")), nullptr);
  EXPECT_EQ(w->GETCONTROL(Symbol("LLESSDISC")), nullptr);
  gui::Driver d(window(*r));
  d.set_value("ZZDATEFROM", Usual(rt::Date::from_ymd(2013, 2, 1)));
  d.set_value("ZZDATEUPTO", Usual(rt::Date::from_ymd(2013, 1, 1)));
  d.click("PUSHREPOKBUTTON");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Date Range");
  EXPECT_EQ(boxes.boxes()[0].text, "Invalid Date Range");
  EXPECT_EQ(r->starts, 0);
  EXPECT_EQ(d.focus(), "ZZDATEUPTO");
  // Equal dates run; an option that is not offered reads false.
  d.set_value("ZZDATEUPTO", Usual(rt::Date::from_ymd(2013, 2, 1)));
  d.click("PUSHREPOKBUTTON");
  EXPECT_EQ(r->starts, 1);
  EXPECT_FALSE(r->option("LLESSDISC"));
  gui::Driver(*r->preview_window()).click("PREVIEWDESTROY");
  d.click("PUSHREPEXITBUTTON");
}

}  // namespace
