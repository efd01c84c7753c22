// The printer port mapping and the information text windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "accounting/datatransfer/infotext.h"
#include "accounting/datatransfer/netuse.h"
#include "platform/gui/host.h"
#include "platform/os/files.h"
#include "platform/gui/driver.h"
#include "report/device.h"

#include "support/temp_dir.h"

namespace quim::accounting::datatransfer {
namespace {

namespace fs = std::filesystem;

// The user's settings folder moved to a temporary one for the test.
class UserFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    had_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  }
  void TearDown() override {
    if (had_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }
  test::TempDir home{"actrans_home"};

 private:
  bool had_ = false;
  std::string old_;
};

TEST(NetUseLines, TheLinesAreTakenApart) {
  const struct {
    const char* line;
    bool valid, remove;
    const char *port, *share;
  } cases[] = {
      {"NET USE LPT1: /DELETE", true, true, "LPT1", ""},
      {"net use lpt2 /d", true, true, "LPT2", ""},
      {"NET USE LPT1: \\\\OFFICE\\EPSON", true, false, "LPT1", "EPSON"},
      {"NET USE LPT1: //OFFICE/EPSON", true, false, "LPT1", "EPSON"},
      {"NET USE LPT1: \\\\OFFICE\\", false, false, "LPT1", ""},
      {"NET USE LPT1: \\\\OFFICE\\A\\B", false, false, "LPT1", "A\\B"},
      {"NET USE LPT1: \\\\OFFICE\\EPSON & del *.*", false, false, "", ""},
      {"FORMAT C:", false, false, "", ""},
  };
  for (const auto& c : cases) {
    const NetUseLine l = parse_net_use(c.line);
    EXPECT_EQ(l.valid, c.valid) << c.line;
    if (!c.valid) continue;
    EXPECT_EQ(l.remove, c.remove) << c.line;
    EXPECT_EQ(l.port, c.port) << c.line;
    EXPECT_EQ(l.share, c.share) << c.line;
  }
  EXPECT_EQ(default_delete_line(), "NET USE LPT1: /DELETE");
  EXPECT_EQ(default_add_line().rfind("NET USE LPT1: \\\\", 0), 0u);
  EXPECT_TRUE(default_add_line().ends_with("\\PRINTERSHARENAME"));
  EXPECT_TRUE(parse_net_use(default_add_line()).valid);
}

TEST_F(UserFolder, ThePortPointsAtTheQueueTheShareNamesAndNothingRuns) {
  const std::vector<std::string> queues = {"Office_Laser", "EPSON"};
  const report::PrinterQueues known{queues, "Office_Laser"};
  // Before: LPT1 is the parallel port.
  EXPECT_EQ(report::resolve_printer_target("LPT1", known).kind, report::PrinterTarget::Device);
  EXPECT_EQ(apply_net_use("NET USE LPT1: /DELETE", "NET USE LPT1: \\\\OFFICE\\epson", queues), "");
  EXPECT_EQ(report::mapped_port_queue("LPT1:"), "EPSON");
  const report::PrinterTarget t = report::resolve_printer_target("LPT1", known);
  EXPECT_EQ(t.kind, report::PrinterTarget::Queue);
  EXPECT_EQ(t.name, "EPSON");
  // A share that is no queue here: an error, and the old mapping cleared.
  const std::string why = apply_net_use("NET USE LPT1: /DELETE", "NET USE LPT1: \\\\OFFICE\\NOSUCH", queues);
  EXPECT_NE(why.find("NOSUCH"), std::string::npos) << why;
  EXPECT_EQ(report::mapped_port_queue("LPT1"), "");
  EXPECT_EQ(report::resolve_printer_target("LPT1", known).kind, report::PrinterTarget::Device);
  // A delete line that is something else changes nothing.
  ASSERT_EQ(apply_net_use("NET USE LPT1: /DELETE", "NET USE LPT1: \\\\OFFICE\\EPSON", queues), "");
  EXPECT_NE(apply_net_use("DEL LPT1", "NET USE LPT1: \\\\OFFICE\\EPSON", queues), "");
  EXPECT_EQ(report::mapped_port_queue("LPT1"), "EPSON");
}

TEST_F(UserFolder, EachInformationWindowWritesItsFileAfreshInTheUsersFolder) {
  gui::ScriptedHost host;
  gui::HostGuard guard(host);
  register_info_text_classes();
  const struct {
    const char* klass;
    const char* file;
    const char* caption;
  } cases[] = {
      {"DEALERNETWORK", "Dealer.txt", "Dealer NetWork"},
      {"DATABACKUPINFO", "DataBImp.txt", "Data BackUp Information"},
      {"SUPPORTPOLICY", "SupPol.txt", "Support Policy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.klass);
    const std::string path = home.path() + "/quim/" + c.file;
    fs::create_directories(home.path() + "/quim");
    { std::ofstream(path) << "edited by hand"; }
    rt::Ref<gui::Window> w = gui::Window::create(rt::Symbol(c.klass), nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->caption(), c.caption);
    const std::optional<std::string> text = os::read_file(path);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("edited by hand"), std::string::npos);
    EXPECT_NE(text->find("\r\n"), std::string::npos);
    gui::Control* shown = w->control(rt::Symbol("MTEXT"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->value().str(), *text);
    EXPECT_FALSE(shown->editable());
    w->DESTROY();
  }
  // The dealer table's lines are all of one width.
  const std::string table = dealer_text();
  std::size_t at = 0;
  while (at < table.size()) {
    const std::size_t end = table.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(end - at, 128u);
    at = end + 2;
  }
}

}  // namespace
}  // namespace quim::accounting::datatransfer

#include "accounting/datatransfer/importdata.h"
#include "support/shell_fixture.h"

namespace quim::accounting::datatransfer {
namespace {

class InfoCommands : public test::ShellFixture {};

TEST_F(InfoCommands, TheShellsCommandsOpenTheWindowsAndExitClosesThem) {
  test::TempDir home("actrans_cmd_home");
  const char* old = std::getenv("XDG_CONFIG_HOME");
  const std::string kept = old ? old : "";
  setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
  register_info_text_classes();
  add_datatransfer_commands(app::MAINWINDOW::klass());
  const struct {
    const char* command;
    const char* caption;
    const char* file;
  } cases[] = {
      {"DEALERNETWORK", "Dealer NetWork", "Dealer.txt"},
      {"DEALERNETWORKVX", "Dealer NetWork", "Dealer.txt"},
      {"DATABACKUPINFOVX", "Data BackUp Information", "DataBImp.txt"},
      {"SUPPORTPOLICYVX", "Support Policy", "SupPol.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::filesystem::remove(home.path() + "/quim/" + c.file);
    std::string caption;
    host_.answer_modal([&](gui::Window& w) {
      caption = w.caption();
      gui::Driver(w).click("PBOK");
      return rt::Usual();
    });
    ASSERT_TRUE(shell_->has_method(rt::Symbol(c.command)));
    shell_->send(rt::Symbol(c.command), {});
    EXPECT_EQ(caption, c.caption);
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/quim/" + c.file));
  }
  if (old) setenv("XDG_CONFIG_HOME", kept.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace quim::accounting::datatransfer
