// The Vendra source's TELVA window driven without a display: opened by the
// Vendra menu's commands, its settings shared with the sales window, and
// its exports against the SQLite ODBC data source.
#include "transfer/vendra/vendratelvawin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/secret.h"
#include "settings/sysconst.h"
#include "support/temp_dir.h"
#include "transfer/commands.h"
#include "transfer/session.h"
#include "transfer_support.h"
#include "util/messages.h"
#include "vendra_text_support.h"

namespace {

using namespace quim;
using namespace quim::transfer;
using rt::Symbol;
using rt::Usual;
namespace fs = std::filesystem;

class TelvaVendraWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.keep_shown_windows();
    register_transfer_classes();
    reset_transfer_state();
    set_stockist_code("12K");
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_secret_key_file(data_ / "SECRET.KEY");
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = data_.path();
    old_services_ = transfer_services();
    transfer_services() = TransferServices{};
    old_vendra_ = vendra_services();
    vendra_services().odbc_driver = [] { return std::string("SQLite3"); };
    vendra_services().stock_statement = [] { return test::stock_statement_query(); };
    shell_ = rt::make_ref<gui::ShellWindow>();
    gui::Window::construct(*shell_, {});
    shell_->set_geometry({0, 0}, {1000, 700});
    add_transfer_commands(gui::ShellWindow::klass());
    test::make_vendra_text_db(data_ / "vendra.db");
    fs::create_directories(out());
    VendraSettings kept;
    kept.database = data_ / "vendra.db";
    kept.folder = out();
    kept.password = "Secr3t!pw";
    ASSERT_TRUE(save_vendra_settings(data_ / "ORXVENDRA.DBF", kept));
  }
  void TearDown() override {
    shell_->DESTROY();
    vendra_services() = old_vendra_;
    transfer_services() = old_services_;
    rt::settings().default_dir = old_dir_;
    settings::set_secret_key_file({});
    settings::set_sysconst({});
    reset_transfer_state();
  }
  std::string out() const { return data_.path() + "/out"; }
  // The boxes shown since the last forget_boxes().
  std::vector<std::string> box_texts() const {
    std::vector<std::string> all;
    for (std::size_t i = seen_; i < boxes_.boxes().size(); ++i)
      all.push_back("[" + boxes_.boxes()[i].caption + "] " + boxes_.boxes()[i].text);
    return all;
  }
  void forget_boxes() { seen_ = boxes_.boxes().size(); }
  std::vector<std::string> files_out() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(out())) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }
  rt::Ref<TELVAVENDRA> last_shown() const {
    rt::Ref<TELVAVENDRA> found;
    for (const auto& w : host_.windows_shown())
      if (gui::Window* p = w.lock())
        if (auto* t = dynamic_cast<TELVAVENDRA*>(p); t && !t->destroyed()) found = rt::Ref<TELVAVENDRA>(t);
    return found;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_{std::vector<bool>(8, false)};
  test::TempDir data_{"quim_telvavendra"};
  test::RealArchives archives_;
  rt::Ref<gui::ShellWindow> shell_;
  std::size_t seen_ = 0;
  std::string old_dir_;
  TransferServices old_services_;
  VendraServices old_vendra_;
};

// Each command opens the window for its variant, and Export runs that
// variant only, as often as it is pressed; the window stays open.
TEST_F(TelvaVendraWindow, EachCommandOpensItsVariantAndExportRunsThatOneOnly) {
  struct Case {
    const char* command;
    bool rural;
    const char* archive;
  } cases[] = {{"SETMENUFORVENDRATELVA", false, "S0130048.zip"},
               {"SETMENUFORVENDRATELVARURAL", true, "R0130048.zip"},
               {"TELVAEXPORTTXTSALESVENDRA", true, "R0130048.zip"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    for (const auto& e : fs::directory_iterator(out())) fs::remove_all(e.path());
    forget_boxes();
    shell_->send(Symbol(c.command));
    rt::Ref<TELVAVENDRA> w = last_shown();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->caption(), "Export Telva Data From Vendra");
    EXPECT_EQ(w->LRURAL, c.rural);
    EXPECT_EQ(w->STKCODE, transfer_state().CURSTKCODE);
    gui::Driver d(*w);
    EXPECT_EQ(d.text("ODBCDATANAME"), data_ / "vendra.db");
    EXPECT_EQ(d.value("MPASSWARD").str(), "Secr3t!pw");
    EXPECT_TRUE(d.control("MPASSWARD").password());
    EXPECT_TRUE(d.value("MDATEFROM").as_date().empty());

    // Without the period nothing runs.
    d.click("PBEXPORT");
    EXPECT_EQ(box_texts(), std::vector<std::string>{"[Error] Enter Date From for Data Transfer "});
    d.type("MDATEFROM", "01/04/08");
    d.type("MDATEUPTO", "30/03/08");
    d.click("PBEXPORT");
    EXPECT_EQ(box_texts().back(), "[Error] The first day of the period lies after its last day.");
    EXPECT_TRUE(files_out().empty());

    d.type("MDATEUPTO", "30/04/08");
    for (int run = 0; run < 2; ++run) {
      forget_boxes();
      d.click("PBEXPORT");
      EXPECT_EQ(box_texts(), std::vector<std::string>{"[Information] Completed"}) << w->last_error();
      EXPECT_EQ(files_out(), std::vector<std::string>{c.archive});
      fs::remove(fs::path(out()) / c.archive);
    }
    EXPECT_FALSE(w->destroyed());
    d.click("PBEXIT");
    EXPECT_TRUE(w->destroyed());
  }
}

TEST_F(TelvaVendraWindow, ARefusedConnectionIsAnErrorBoxWithoutThePasswordAndTheWindowStays) {
  vendra_services().odbc_driver = [] { return std::string("NoSuchDriver"); };
  auto w = TELVAVENDRA::open(rt::Ref<gui::Window>(shell_.get()), "12K", true);
  gui::Driver d(*w);
  d.type("MDATEFROM", "01/04/08");
  d.type("MDATEUPTO", "30/04/08");
  d.click("PBEXPORT");
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_EQ(boxes_.boxes()[0].caption, "Error");
  EXPECT_EQ(boxes_.boxes()[0].text.rfind("Cannot connect to the Vendra database", 0), 0u)
      << boxes_.boxes()[0].text;
  EXPECT_EQ(boxes_.boxes()[0].text.find("Secr3t!pw"), std::string::npos);
  EXPECT_TRUE(files_out().empty());
  EXPECT_FALSE(w->destroyed());
  w->DESTROY();
}

// One settings file for both Vendra windows: what this one saves the sales
// window reads, the password sealed; an empty user stays empty.
TEST_F(TelvaVendraWindow, SaveWritesTheSharedSettingsWithThePasswordSealed) {
  auto w = TELVAVENDRA::open(rt::Ref<gui::Window>(shell_.get()), "12K", false);
  gui::Driver d(*w);
  d.type("ODBCDATASOURCE", "HO-SERVER\\SQL");
  d.type("MUSERNAME", "");
  d.type("MPASSWARD", "pw;x}");
  d.click("PBSAVE");
  EXPECT_TRUE(boxes_.boxes().empty());
  w->DESTROY();
  std::ifstream in(data_ / "ORXVENDRA.DBF", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.find("pw;x}"), std::string::npos);

  shell_->send(Symbol("SETMENUFORVENDRA"));
  rt::Ref<gui::Window> sales;
  for (const auto& s : host_.windows_shown())
    if (gui::Window* p = s.lock(); p && !p->destroyed() && p->class_name() == Symbol("ORXVENDRAGRAPH"))
      sales = rt::Ref<gui::Window>(p);
  ASSERT_TRUE(sales);
  gui::Driver s(*sales);
  EXPECT_EQ(s.text("ODBCDATASOURCE"), "HO-SERVER\\SQL");
  EXPECT_EQ(s.text("MUSERNAME"), "");
  EXPECT_EQ(s.value("MPASSWARD").str(), "pw;x}");
  sales->DESTROY();
}

}  // namespace
