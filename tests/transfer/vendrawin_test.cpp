// The Vendra window driven without a display: opened by the Vendra menu's
// command, its settings, its enabling, its options and an export against
// the SQLite ODBC data source.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/secret.h"
#include "settings/sysconst.h"
#include "transfer/commands.h"
#include "transfer/orx/viewer.h"
#include "transfer/session.h"
#include "transfer/vendra/vendrawin.h"
#include "ui/controls/edits.h"
#include "util/messages.h"
#include "util/paths.h"

#include "support/temp_dir.h"
#include "transfer_support.h"
#include "vendra_support.h"

namespace {

using namespace quim;
using namespace quim::transfer;
using rt::Symbol;
using rt::Usual;
namespace fs = std::filesystem;

class VendraWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.keep_shown_windows();
    register_transfer_classes();
    reset_transfer_state();
    set_stockist_code("12");
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_secret_key_file(data_ / "SECRET.KEY");
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = data_.path();
    old_services_ = transfer_services();
    transfer_services() = TransferServices{};
    old_vendra_ = vendra_services();
    vendra_services().odbc_driver = [] { return std::string("SQLite3"); };
    shell_ = rt::make_ref<gui::ShellWindow>();
    gui::Window::construct(*shell_, {});
    shell_->set_geometry({0, 0}, {1000, 700});
    add_transfer_commands(gui::ShellWindow::klass());
    test::make_vendra_db(data_ / "vendra.db");
    test::add_vendra_invoice(data_ / "vendra.db", 1, "2013-03-05 10:00:00", 5, 101, {{7001, "B1", 10, 2, 5, 12.5, 1}});
    fs::create_directories(out());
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
  std::string box_texts() const {
    std::string all;
    for (const auto& b : boxes_.boxes()) all += "[" + b.caption + "] " + b.text + "\n";
    return all;
  }
  // The last window of class T shown.
  template <class T>
  rt::Ref<T> last_shown() const {
    rt::Ref<T> found;
    for (const auto& w : host_.windows_shown())
      if (gui::Window* p = w.lock())
        if (auto* t = dynamic_cast<T*>(p); t && !t->destroyed()) found = rt::Ref<T>(t);
    return found;
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_{std::vector<bool>(8, false)};
  test::TempDir data_{"quim_vendrawin"};
  rt::Ref<gui::ShellWindow> shell_;
  std::string old_dir_;
  TransferServices old_services_;
  VendraServices old_vendra_;
};

TEST_F(VendraWindow, TheMenuCommandOpensItWithTheSettingsAndExportOffered) {
  VendraSettings kept;
  kept.server = "HO-SERVER";
  kept.database = data_ / "vendra.db";
  kept.folder = out();
  kept.password = "Secr3t!pw";
  ASSERT_TRUE(save_vendra_settings(data_ / "ORXVENDRA.DBF", kept));

  shell_->send(Symbol("SETMENUFORVENDRA"));
  rt::Ref<ORXVENDRAGRAPH> w = last_shown<ORXVENDRAGRAPH>();
  ASSERT_TRUE(w);
  EXPECT_TRUE(transfer_state().SALEFILEFLAG);
  EXPECT_FALSE(transfer_state().PURCHFILEFLAG);
  EXPECT_EQ(w->caption(), "ORX For Vendra Graph");
  EXPECT_EQ(w->MSTKCODE, transfer_state().CURSTKCODE);
  gui::Driver d(*w);
  EXPECT_EQ(d.text("ODBCDATASOURCE"), "HO-SERVER");
  EXPECT_EQ(d.text("MUSERNAME"), "sa");
  EXPECT_EQ(d.value("MPASSWARD").str(), "Secr3t!pw");
  EXPECT_TRUE(d.control("MPASSWARD").password());
  EXPECT_EQ(d.value("MOPTION").str(), "E");

  // Any other option disables the month and the details; export again
  // enables them. Choosing an option runs nothing of its name.
  const char* details[] = {"MDATEFROM", "MTRANSFEROPTION", "TRANSFRQTY", "TRANSDISC", "TRANSADDR", "TRANSTEL"};
  struct Case {
    const char* button;
    const char* option;
    bool enabled;
  } cases[] = {{"VIEWSALESTRANSFILE", "T", false}, {"ORXEXPORTSALESFILES", "E", true},
               {"TRANSFERSALESFILES", "F", false}, {"VIEWSALESCUSTFILE", "C", false},
               {"ORXEXPORTSALESFILES", "E", true}};
  // A click on an option checks it and no other.
  auto choose = [&d](const char* button, const char* option) {
    d.click(button);
    EXPECT_EQ(d.value("MOPTION").str(), option);
  };
  for (const Case& c : cases) {
    choose(c.button, c.option);
    for (const char* n : details) EXPECT_EQ(d.enabled(n), c.enabled) << c.button << " " << n;
  }
  EXPECT_FALSE(last_shown<VIEWFILEWINDOW>());
  EXPECT_TRUE(boxes_.boxes().empty()) << box_texts();

  // Export without a month.
  d.click("PBOK");
  EXPECT_EQ(box_texts(), "[Error] Enter Transfer Date\n");
  EXPECT_FALSE(fs::exists(out() + "/S0012033.DBF"));

  // A month: the three files, then "Completed"; the window stays open.
  d.type("MDATEFROM", "03/2013");
  d.set_value("TRANSTEL", Usual(true));
  d.click("PBOK");
  ASSERT_TRUE(w->last_result().ok) << w->last_result().error << box_texts();
  EXPECT_EQ(boxes_.boxes().back().caption, "Information");
  EXPECT_EQ(boxes_.boxes().back().text, "Completed");
  EXPECT_FALSE(w->destroyed());
  const test::ReadBack c = test::read_back(out() + "/C0012033.DBF");
  ASSERT_EQ(c.size(), 2u) << c.error;
  EXPECT_EQ(c[0].at("TEL").substr(0, 7), "2345678");

  // View the transaction file of the folder as typed.
  choose("VIEWSALESTRANSFILE", "T");
  d.click("PBOK");
  rt::Ref<VIEWFILEWINDOW> v = last_shown<VIEWFILEWINDOW>();
  ASSERT_TRUE(v);
  EXPECT_EQ(v->caption(), "Sales Transaction File");
  EXPECT_EQ(v->CFILEPATH, out());
  EXPECT_EQ(v->MPACKAGE, kVendraPackage);
  v->control(Symbol("MTRANDATE"))->set_value(Usual(rt::Date::from_ymd(2013, 3, 1)));
  ASSERT_TRUE(v->PBSHOW()) << box_texts();
  EXPECT_EQ(v->shown_rows(), 1);
  v->DESTROY();

  d.click("PBEXIT");
  EXPECT_TRUE(w->destroyed());
}

TEST_F(VendraWindow, SaveKeepsTheEditsWithThePasswordSealed) {
  auto w = ORXVENDRAGRAPH::open(rt::Ref<gui::Window>(shell_.get()), "12");
  gui::Driver d(*w);
  // No settings file: the defaults.
  EXPECT_EQ(d.text("MPATH"), "C:\\VENDRA\\Vendra");
  EXPECT_EQ(d.text("MUSERNAME"), "sa");
  d.type("ODBCDATASOURCE", "HO-SERVER\\SQL");
  d.type("ODBCDATANAME", "VendraGraph");
  d.type("MPASSWARD", "pw;x}");
  d.click("PBSAVE");
  EXPECT_TRUE(boxes_.boxes().empty()) << box_texts();
  const VendraSettings back = load_vendra_settings(data_ / "ORXVENDRA.DBF");
  EXPECT_EQ(back.server, "HO-SERVER\\SQL");
  EXPECT_EQ(back.database, "VendraGraph");
  EXPECT_EQ(back.password, "pw;x}");
  w->DESTROY();
}

TEST_F(VendraWindow, AnImpossibleMonthIsNamedAndKeptForCorrecting) {
  auto w = ORXVENDRAGRAPH::open(rt::Ref<gui::Window>(shell_.get()), "12");
  gui::Driver d(*w);
  d.type("MPATH", out());
  for (const char* typed : {"13/2025", "00/2025"}) {
    SCOPED_TRACE(typed);
    const std::size_t before = boxes_.boxes().size();
    w->control(Symbol("MDATEFROM"))->set_value(Usual(std::string(typed)));
    d.click("PBOK");
    ASSERT_EQ(boxes_.boxes().size(), before + 1) << box_texts();
    EXPECT_NE(boxes_.boxes()[before].text.find(std::string("The month ") + typed + " is invalid"), std::string::npos)
        << box_texts();
    EXPECT_EQ(w->control(Symbol("MDATEFROM"))->value().to_text(), typed);
    EXPECT_FALSE(w->destroyed());
  }
  w->DESTROY();
}

TEST_F(VendraWindow, AFailedConnectionIsReportedAndTheProgressWindowIsGone) {
  auto w = ORXVENDRAGRAPH::open(rt::Ref<gui::Window>(shell_.get()), "12");
  gui::Driver d(*w);
  vendra_services().odbc_driver = [] { return std::string("NoSuchDriver"); };
  d.type("MPATH", out());
  d.type("MPASSWARD", "Secr3t!pw");
  d.type("MDATEFROM", "03/2013");
  d.click("PBOK");
  ASSERT_EQ(boxes_.boxes().size(), 1u) << box_texts();
  EXPECT_EQ(boxes_.boxes()[0].text.rfind("Cannot connect to the Vendra database", 0), 0u) << box_texts();
  EXPECT_EQ(box_texts().find("Secr3t!pw"), std::string::npos);
  for (const auto& s : host_.windows_shown())
    if (gui::Window* p = s.lock()) {
      EXPECT_TRUE(p->destroyed() || p->class_name() != Symbol("SCROLLBARPROCESS"));
    }
  EXPECT_FALSE(fs::exists(out() + "/S0012033.DBF"));
  EXPECT_TRUE(shell_->enabled());
  w->DESTROY();
}

}  // namespace
