// The transfer menus, the shell's transfer commands, the export, view and
// packing windows, driven without a display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <thread>
#include <chrono>
#include <cstring>
#include <iterator>

#include "data/dbfcreate.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/productmasters.h"
#include "inventory/grouplist.h"
#include "platform/archive/zip.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/shell_window.h"
#include "platform/os/process.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "transfer/commands.h"
#include "transfer/menus.h"
#include "transfer/orx/exportwin.h"
#include "transfer/orx/naming.h"
#include "transfer/orx/packing.h"
#include "transfer/orx/tables.h"
#include "transfer/orx/viewer.h"
#include "transfer/session.h"
#include "transfer/sourcetable.h"
#include "transfer/telva/telvaview.h"
#include "transfer/telva/telvawin.h"
#include "transfer/transfer_support.h"
#include "ui/controls/edits.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/scramble.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using namespace quim::transfer;
using rt::Symbol;
using rt::Usual;
namespace fs = std::filesystem;

// A month's transfer file written through its table class: `rows` rows of
// stockist code `code`, then the closing count record.
template <class T>
void write_file(const std::string& folder, const std::string& name, const char* code_field, int rows,
                std::function<void(T&, int)> fill = {}) {
  data::InitArgs closed;
  closed.open_mode = Usual(false);
  auto t = data::open_table<T>(closed);
  // The driver creates names in capitals.
  std::string upper = name;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  fs::remove(folder + "/" + upper);
  ASSERT_TRUE(data::DBFCREATE(*t, Usual(folder + "/" + name)));
  data::InitArgs a;
  a.file = Usual(folder + "/" + name);
  auto w = data::open_table<T>(a);
  ASSERT_TRUE(w->USED());
  for (int i = 1; i <= rows + 1; ++i) {
    ASSERT_TRUE(w->APPEND());
    const bool closing = i == rows + 1;
    w->FIELDPUT(Usual(Symbol(code_field)), Usual(std::string(closing ? "9999" : "012K")));
    if (fill && !closing) fill(*w, i);
    ASSERT_TRUE(w->COMMITANDUNLOCK());
  }
  w->CLOSE();
}

class TransferWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.keep_shown_windows();
    register_transfer_classes();
    reset_transfer_state();
    set_stockist_code("12K");
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = data_.path();
    old_prog_ = util::program_dir();
    util::set_program_dir(prog_.path());
    old_services_ = transfer_services();
    transfer_services() = TransferServices{};
    transfer_services().removable_media = [this] { return media_; };
    shell_ = rt::make_ref<gui::ShellWindow>();
    gui::Window::construct(*shell_, {});
    shell_->set_geometry({0, 0}, {1000, 700});
    add_transfer_commands(gui::ShellWindow::klass());
  }
  void TearDown() override {
    shell_->DESTROY();
    transfer_services() = old_services_;
    rt::settings().default_dir = old_dir_;
    util::set_program_dir(old_prog_);
    settings::set_sysconst({});
    reset_transfer_state();
  }
  std::string box_texts() const {
    std::string all;
    for (const auto& b : boxes_.boxes()) all += "[" + b.caption + "] " + b.text + "\n";
    return all;
  }
  // The sales files of April 2026 for stockist 12K.
  void write_sales_month() {
    write_file<ORXSST>(data_.path(), "S012K046.Dbf", "STK_CODE", 3);
    write_file<ORXSPD>(data_.path(), "P012K046.Dbf", "STK_CODE", 2);
    write_file<ORXSCU>(data_.path(), "C012K046.Dbf", "STK_CODE", 1);
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  util::BoxRecorder boxes_{std::vector<bool>(8, false)};
  test::TempDir data_{"quim_txdata"};
  test::TempDir prog_{"quim_txprog"};
  std::vector<os::Medium> media_;
  rt::Ref<gui::ShellWindow> shell_;
  std::string old_dir_, old_prog_;
  TransferServices old_services_;
};

// ---------------------------------------------------------------- menus

std::vector<std::string> popups(const gui::Menu& m) {
  std::vector<std::string> out;
  for (const auto& it : m.items()) out.push_back(it->caption);
  return out;
}

TEST_F(TransferWindows, MenusCarryTheirPullDownsItemsAndCommands) {
  struct Case {
    rt::Ref<TransferMenu> menu;
    std::vector<std::string> bar;
    int id;
    const char* command;
  } cases[] = {
      {rt::make_ref<ORXEMPTYMENU>(), {"ORX Data Transfer", "TELVA Data Transfer", "Dravune Data Transfer"}, 24184, "DESTROY"},
      {rt::make_ref<ORXEMPTYMENUZORIN>(), {"ORX Data Transfer(Zorin)", "TELVA Data Transfer(Zorin)"}, 15555,
       "SETMENUFORMRPPTRZORIN"},
      {rt::make_ref<ORXVENDRAMENU>(), {"ORX Data Transfer", "TELVA Data Transfer"}, 20791, "SETMENUFORVENDRA"},
      {rt::make_ref<ORXSALEMAINMENU>("U"), {"&Sales", "&E-Mail", "S&ystem  ", "&Window", "Ex&it"}, 1841,
       "SENDEMAILWINDOW"},
      {rt::make_ref<ORXPURCHASEMAINMENU>("U"), {"&Purchase", "&E-Mail", "S&ystem  ", "&Window", "Ex&it"}, 21712,
       "ORXEXPORTPURCHFILES"},
      {rt::make_ref<ORXMRPPTRMAINMENU>("U"), {"MRP/PTR", "&E-Mail", "S&ystem  ", "&Window", "Ex&it"}, 15475,
       "ENDWINDOW"},
      {rt::make_ref<ORXMRPPTRZORINMAINMENU>(), {"MRP/PTR", "&E-Mail", "S&ystem  ", "&Window", "Ex&it"}, 30398,
       "TRANSFERMRPPTRZORINFILES"},
      {rt::make_ref<DRAVUNESALEMAINMENU>("U"), {"&Sales", "&E-Mail", "S&ystem  ", "&Window", "Ex&it"}, 22537,
       "EMAILWIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu->class_name().name());
    EXPECT_EQ(popups(*c.menu), c.bar);
    ASSERT_NE(c.menu->item(c.id), nullptr);
    EXPECT_EQ(c.menu->item(c.id)->name, Symbol(c.command));
    EXPECT_TRUE(c.menu->ISVISIBLE(c.id));
  }
  // The Window pull-down keeps the doubled blanks and the status texts of
  // the sales menu; the MRP/PTR menus register no status texts.
  ORXSALEMAINMENU sale("U");
  EXPECT_EQ(sale.item(1848)->caption, "Tile  &Vertically");
  EXPECT_EQ(sale.item(1850)->description, "Closes All Open Windows");
  ORXMRPPTRMAINMENU mrp("U");
  EXPECT_EQ(mrp.item(15473)->description, "");
  ASSERT_NE(sale.window_popup(), nullptr);
  EXPECT_EQ(sale.window_popup()->count(), 5u);  // four items and a separator
}

TEST_F(TransferWindows, ChangePrincipalShowsExactlyWithSeveralPrincipals) {
  for (bool several : {false, true}) {
    settings::sysconst().MULTIPCOMP = several;
    struct Row {
      rt::Ref<TransferMenu> menu;
      int principal, company;
    } rows[] = {{rt::make_ref<ORXSALEMAINMENU>("U"), 1843, 1844},
                {rt::make_ref<ORXPURCHASEMAINMENU>("U"), 21721, 21722},
                {rt::make_ref<ORXMRPPTRMAINMENU>("U"), 15466, 15467},
                {rt::make_ref<DRAVUNESALEMAINMENU>("U"), 22539, 22540},
                {rt::make_ref<ORXMRPPTRZORINMAINMENU>(), 0, 30402}};
    for (const Row& r : rows) {
      SCOPED_TRACE(r.menu->class_name().name() + (several ? " several" : " one"));
      if (!r.principal) {
        EXPECT_EQ(r.menu->item(Symbol("PCOMPANYBROWSER")), nullptr);
        continue;
      }
      EXPECT_EQ(r.menu->ISVISIBLE(r.principal), several);
      // Directly above "&Change Company" when it is there.
      gui::Menu* system = r.menu->submenu_at(2);
      ASSERT_NE(system, nullptr);
      EXPECT_EQ(system->at(0)->id, several ? r.principal : r.company);
      // Adapting again changes nothing; the stockist code's item stays last.
      r.menu->SYSTEMCONTROL();
      EXPECT_EQ(system->count(), several ? 3u : 2u);
      EXPECT_EQ(system->at(system->count() - 1)->name, Symbol("CHANGESTOCKISTCODE"));
    }
  }
}

// ---------------------------------------------------------------- commands

TEST_F(TransferWindows, MenuCommandsSetTheFlagsAndInstallTheSubMenu) {
  struct Case {
    const char* command;
    const char* menu;
    const char* package;
    bool sale, purchase;
  } cases[] = {
      {"SETMENUFORPURCHASE", "ORXPURCHASEMAINMENU", "U", false, true},
      {"SETMENUFORSALES", "ORXSALEMAINMENU", "U", true, false},
      {"SETMENUFORMRPPTR", "ORXMRPPTRMAINMENU", "U", false, false},
      {"SETMENUFORDRAVUNESALE", "DRAVUNESALEMAINMENU", "U", false, false},
      {"SETMENUFORSALESZORIN", "ORXSALEMAINMENU", "C", true, false},
      {"SETMENUFORMRPPTRZORIN", "ORXMRPPTRZORINMAINMENU", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    shell_->set_menu(rt::make_ref<ORXEMPTYMENU>());
    EXPECT_TRUE(shell_->send(Symbol(c.command)).as_logic());
    auto* m = dynamic_cast<TransferMenu*>(shell_->menu().get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->class_name(), Symbol(c.menu));
    EXPECT_EQ(m->MPACKAGE, c.package);
    EXPECT_EQ(transfer_state().SALEFILEFLAG, c.sale);
    EXPECT_EQ(transfer_state().PURCHFILEFLAG, c.purchase);
  }
  EXPECT_TRUE(boxes_.boxes().empty()) << box_texts();
}

TEST_F(TransferWindows, WindowCommandsOpenTheirWindowsWithThePackageOfTheMenu) {
  struct Case {
    const char* command;
    const char* window;
    const char* caption;
  } cases[] = {
      {"ORXEXPORTSALESFILES", "ORXEXPORTFILES", "Export Sales Data To ORX Files"},
      {"ORXEXPORTPURCHFILES", "ORXEXPORTFILES", "Export Purchase Data To ORX Files"},
      {"ORXEXPORTMRPPTR", "ORXMRPPTREXPORT", ""},
      {"VIEWPURCHMASTERFILE", "VIEWFILEWINDOW", "Purchase Master File"},
      {"TRANSFERPURCHFILES", "PARAMETERDATAWINDOW", "Transfer Purchase Data To ORX"},
      {"TRANSFERMRPPTRFILES", "PARAMETERDATAWINDOW", "Transfer Purchase Data To ORX"},
      {"TELVAEXPORT", "TELVAEXPORTTXTSALES", "Export Data to TELVA Files"},
      {"TELVARURALEXPORT", "TELVAEXPORTTXTSALES", "Export Data to TELVA Rural Files"},
      {"TELVAEXPORTTXTSALES", "TELVAEXPORTTXTSALES", "Export Data to TELVA Rural Files"},
      {"TELVAEXPORTZORIN", "TELVAEXPORTTXTSALES", "Export Data to TELVA Files"},
      {"TELVARURALEXPORTZORIN", "TELVAEXPORTTXTSALES", "Export Data to TELVA Rural Files"},
      {"TELVAEXPORTTXTSALESZORIN", "TELVAEXPORTTXTSALES", "Export Data to TELVA Rural Files"},
      {"VIEWTELVARURALFILES", "VIEWTELVARURALFILES", "View Data For TELVA Rural Files"},
  };
  install_menu(*shell_, rt::make_ref<ORXSALEMAINMENU>(std::string(kZorinPackage)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::size_t before = host_.windows_shown().size();
    EXPECT_TRUE(shell_->send(Symbol(c.command)).as_logic());
    ASSERT_GT(host_.windows_shown().size(), before) << box_texts();
    gui::Window* w = host_.windows_shown().back().lock();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->class_name(), Symbol(c.window));
    if (*c.caption) EXPECT_EQ(w->caption(), c.caption);
    if (auto* v = dynamic_cast<VIEWFILEWINDOW*>(w)) EXPECT_EQ(v->MPACKAGE, kZorinPackage);
    if (auto* e = dynamic_cast<ORXEXPORTFILES*>(w)) EXPECT_EQ(e->MPACKAGE, e->LSALEFLAG ? kZorinPackage : kVxPackage);
    // The TELVA exports of the source the command names, whatever menu is
    // installed.
    if (auto* t = dynamic_cast<TELVAEXPORTTXTSALES*>(w)) {
      EXPECT_EQ(t->MPACKAGE, std::string_view(c.command).ends_with("ZORIN") ? kZorinPackage : kVxPackage);
      EXPECT_EQ(t->STKCODE, transfer_state().CURSTKCODE);
    }
    w->DESTROY();
  }
  EXPECT_TRUE(boxes_.boxes().empty()) << box_texts();
}

// ---------------------------------------------------------------- export window

TEST_F(TransferWindows, TheExportWindowProposesItsPeriodsFromTheWorkingDate) {
  EXPECT_EQ(proposed_sales_month(rt::Date::from_ymd(2014, 3, 31)), rt::Date::from_ymd(2014, 3, 3));
  const Period p = proposed_purchase_period(rt::Date::from_ymd(2014, 1, 10));
  EXPECT_EQ(p.from, rt::Date::from_ymd(2013, 12, 26));
  EXPECT_EQ(p.upto, rt::Date::from_ymd(2014, 1, 25));
}

// ---------------------------------------------------------------- TELVA window

TEST(TelvaEntries, AreCheckedInTheOrderTheUserIsTold) {
  const rt::Date d1 = rt::Date::from_ymd(2025, 10, 1), d31 = rt::Date::from_ymd(2025, 10, 31);
  struct Case {
    std::string path;
    rt::Date from, upto;
    bool rural;
    std::string groups, problem;
  } cases[] = {
      {"", {}, {}, false, "", "Enter Path"},
      {"   ", d1, d31, true, "", "Enter Path"},
      {"/tmp", {}, d31, false, "/A/", "Enter Date From for Data Transfer "},
      {"/tmp", d1, {}, false, "/A/", "Enter Date Upto for Data Transfer"},
      {"/tmp", d31, d1, true, "", "The first day of the period lies after its last day."},
      {"/tmp", d1, d31, false, "", "Select Groups for Data Transfer"},
      // Every group unticked still counts as a choice; the rural export needs none.
      {"/tmp", d1, d31, false, "/", ""},
      {"/tmp", d1, d31, true, "", ""},
      {"/tmp", d1, d1, false, "/A/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.groups + (c.rural ? " rural" : " plain"));
    EXPECT_EQ(telva_entry_problem(c.path, {c.from, c.upto}, c.rural, c.groups), c.problem);
  }
}

TEST(TelvaEntries, TheGroupListNamesTheTickedCodesAsStored) {
  rt::Array rows{Usual(rt::Array{Usual("01  "), Usual(true), Usual("TABLETS")}),
                 Usual(rt::Array{Usual("02  "), Usual(false), Usual("SYRUPS")}),
                 Usual(rt::Array{Usual("10  "), Usual(true), Usual("INJECTIONS")})};
  EXPECT_EQ(telva_group_list(rows), "/01  /10  /");
  EXPECT_EQ(telva_group_list(rt::Array{}), "/");
}

TEST_F(TransferWindows, TheTelvaWindowRefusesMissingEntriesAndStaysOpen) {
  for (bool rural : {false, true}) {
    SCOPED_TRACE(rural ? "rural" : "plain");
    auto w = rt::make_ref<TELVAEXPORTTXTSALES>();
    gui::Window::construct(*w, rt::Ref<gui::Window>(shell_.get()));
    w->SHOW(rural, kVxPackage);
    EXPECT_EQ(w->GETCONTROL(Symbol("PBGROUPLIST")) != nullptr, !rural);
    EXPECT_EQ(w->GETCONTROL(Symbol("MCAPTION")) != nullptr, rural);
    const std::size_t before = boxes_.boxes().size();
    w->PUSHOKBUTTON();
    ASSERT_EQ(boxes_.boxes().size(), before + 1) << box_texts();
    EXPECT_EQ(boxes_.boxes().back().text, "Enter Path");
    EXPECT_FALSE(w->destroyed());
    w->GETCONTROL(Symbol("PATH"))->set_value(Usual("/tmp"));
    w->GETCONTROL(Symbol("ZZDATEFROM"))->set_value(Usual(rt::Date::from_ymd(2025, 10, 31)));
    w->GETCONTROL(Symbol("ZZDATEUPTO"))->set_value(Usual(rt::Date::from_ymd(2025, 10, 1)));
    w->PUSHOKBUTTON();
    EXPECT_EQ(boxes_.boxes().back().text, "The first day of the period lies after its last day.");
    EXPECT_FALSE(w->destroyed());
    w->DESTROY();
  }
}

// ---------------------------------------------------------------- group pick list

// Rows {code, selected, name} of a filled rows list.
std::vector<std::string> ticks(const rt::Array& rows) {
  std::vector<std::string> out;
  for (const Usual& r : rows.items()) {
    const rt::Array& a = r.as_array();
    out.push_back(a[1].str() + (a[2].as_logic() ? "+" : "-") + a[3].str());
  }
  return out;
}

TEST_F(TransferWindows, TheGroupListIsSortedByNameAndTickedFromTheCodesChosenBefore) {
  test::TempDir dir{"quim_groups"};
  test::write_table<data::inventory::GROUP>(dir.path(), {{{"GPCODE", Usual("03")}, {"GPNAME", Usual("TABLETS")}},
                                                   {{"GPCODE", Usual("01")}, {"GPNAME", Usual("SYRUPS")}},
                                                   {{"GPCODE", Usual("02")}, {"GPNAME", Usual("INJECTIONS")}}});
  SourceTable groups;
  groups.open<data::inventory::GROUP>(dir.path(), "GP_CD", true);
  const std::string c1 = "01" + std::string(5, ' '), c2 = "02" + std::string(5, ' '), c3 = "03" + std::string(5, ' ');
  auto name = [](const char* n) { return std::string(n) + std::string(30 - std::strlen(n), ' '); };
  struct Case {
    const char* what;
    bool select_all;
    std::string chosen;
    std::vector<std::string> rows;
  } cases[] = {
      {"two chosen, padded", false, "/" + c1 + "/" + c3 + "/",
       {c2 + "-" + name("INJECTIONS"), c1 + "+" + name("SYRUPS"), c3 + "+" + name("TABLETS")}},
      {"none chosen, all asked for", true, "",
       {c2 + "+" + name("INJECTIONS"), c1 + "+" + name("SYRUPS"), c3 + "+" + name("TABLETS")}},
      {"none chosen", false, "", {c2 + "-" + name("INJECTIONS"), c1 + "-" + name("SYRUPS"), c3 + "-" + name("TABLETS")}},
      {"codes given win over all", true, "/" + c2 + "/",
       {c2 + "+" + name("INJECTIONS"), c1 + "-" + name("SYRUPS"), c3 + "-" + name("TABLETS")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::Array display, rows;
    inventory::GroupPick pick;
    pick.kind = inventory::GroupKind::Product;
    pick.select_all = c.select_all;
    pick.chosen = c.chosen;
    EXPECT_TRUE(inventory::GETMGLIST(*groups.server(), display, rows, pick));
    EXPECT_EQ(ticks(rows), c.rows);
    ASSERT_EQ(display.size(), 3u);
    EXPECT_EQ(display[1].as_array()[1].str(), name("INJECTIONS"));
  }
  // Lists handed in filled are used as they are: the table is not read and
  // the codes given are not applied again.
  rt::Array display{Usual(rt::Array{Usual("KEPT")})};
  rt::Array rows{Usual(rt::Array{Usual("09"), Usual(true), Usual("KEPT")})};
  inventory::GroupPick pick;
  pick.kind = inventory::GroupKind::Product;
  pick.chosen = "/" + c1 + "/";
  EXPECT_TRUE(inventory::GETMGLIST(*groups.server(), display, rows, pick));
  EXPECT_EQ(ticks(rows), std::vector<std::string>{"09+KEPT"});
  // A table of the other kind is refused.
  rt::Array d2, r2;
  pick.kind = inventory::GroupKind::Master;
  FaultsThrow faults;
  EXPECT_ANY_THROW(inventory::GETMGLIST(*groups.server(), d2, r2, pick));
}

TEST_F(TransferWindows, TheTelvaGroupButtonKeepsItsListsWhileTheWindowIsOpen) {
  test::write_table<data::inventory::GROUP>(data_.path(), {{{"GPCODE", Usual("G2")}, {"GPNAME", Usual("BETA")}},
                                                     {{"GPCODE", Usual("G1")}, {"GPNAME", Usual("ALPHA")}}});
  auto w = rt::make_ref<TELVAEXPORTTXTSALES>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(shell_.get()));
  w->SHOW(false, kZorinPackage);
  EXPECT_TRUE(w->PBGROUPLIST(false, true));
  EXPECT_EQ(w->MGLIST, "/G1     /G2     /");
  // Unticked in the window's rows, then asked again for all: the rows kept
  // are shown as they are.
  w->MGRNGARRAY[2].as_array()[2] = Usual(false);
  EXPECT_TRUE(w->PBGROUPLIST(false, true));
  EXPECT_EQ(w->MGLIST, "/G1     /");
  w->DESTROY();
}

// ---------------------------------------------------------------- TELVA viewer

TEST_F(TransferWindows, TheTelvaViewerWritesTheClearCopyAndOpensIt) {
  // The text viewer is a script that notes the file it was given.
  const std::string noted = prog_.path() + "/viewed.txt";
  const std::string script = prog_.path() + "/view.sh";
  std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << noted << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  const os::OutsideCommands saved = os::outside_commands();
  os::outside_commands().text_viewer = {script};
  const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep_runtime = old_runtime ? old_runtime : "";
  setenv("XDG_RUNTIME_DIR", prog_.path().c_str(), 1);

  const std::string file = data_.path() + "/T0104081.TXT";
  std::ofstream(file, std::ios::binary) << util::ENCRYPT("ACode|") << util::ENCRYPT("X") << "\r\n"
                                        << util::ENCRYPT("COMPLETED");
  EXPECT_TRUE(shell_->send(Symbol("VIEWTELVARURALFILES")).as_logic());
  auto* w = dynamic_cast<VIEWTELVARURALFILES*>(host_.windows_shown().back().lock());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->caption(), "View Data For TELVA Rural Files");
  // The file field has its button for the file dialog.
  EXPECT_EQ(w->GETCONTROL(Symbol("PATH"))->kind(), gui::ControlKind::ButtonEdit);
  EXPECT_EQ(w->GETCONTROL(Symbol("PATH"))->class_name(), Symbol("TBFILEOPENDIALOGSLE"));
  // A missing file is named and the window stays.
  w->GETCONTROL(Symbol("PATH"))->set_value(Usual(data_.path() + "/NONE.TXT"));
  w->PUSHOKBUTTON();
  ASSERT_EQ(boxes_.boxes().size(), 1u) << box_texts();
  EXPECT_NE(boxes_.boxes()[0].text.find("NONE.TXT does not exist"), std::string::npos) << box_texts();
  EXPECT_FALSE(w->destroyed());

  w->GETCONTROL(Symbol("PATH"))->set_value(Usual(" " + file + " "));
  w->PUSHOKBUTTON();
  EXPECT_TRUE(w->destroyed());
  const std::string copy = prog_.path() + "/quim/telva-view.txt";
  EXPECT_EQ(w->last_copy(), copy);
  std::ifstream in(copy, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ACode|X\r\nCOMPLETED");
  std::string seen;
  for (int i = 0; i < 100 && seen.empty(); ++i) {
    std::ifstream n(noted);
    std::getline(n, seen);
    if (seen.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(seen, copy);

  if (old_runtime)
    setenv("XDG_RUNTIME_DIR", keep_runtime.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  os::outside_commands() = saved;
}

TEST_F(TransferWindows, AnEmptyMonthKeepsTheExportWindowOpenAndASecondShowAddsNoRows) {
  auto w = rt::make_ref<ORXEXPORTFILES>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(shell_.get()));
  w->SHOW(true, kVxPackage);
  const std::size_t rows = w->APARAMARR.size();
  EXPECT_EQ(w->caption(), "Export Sales Data To ORX Files");
  EXPECT_EQ(w->MSTKCODE, transfer_state().CURSTKCODE);
  w->SHOW(true, kVxPackage);
  EXPECT_EQ(w->APARAMARR.size(), rows);
  show_month(w->GETCONTROL(Symbol("MDATEFROM")), rt::Date());
  w->PUSHOKBUTTON();
  ASSERT_EQ(boxes_.boxes().size(), 1u) << box_texts();
  EXPECT_EQ(boxes_.boxes()[0].text, "Enter Transfer Date");
  EXPECT_FALSE(w->destroyed());
  w->DESTROY();

  auto p = rt::make_ref<ORXEXPORTFILES>();
  gui::Window::construct(*p, rt::Ref<gui::Window>(shell_.get()));
  p->SHOW(false, kVxPackage);
  EXPECT_EQ(p->caption(), "Export Purchase Data To ORX Files");
  p->GETCONTROL(Symbol("MDATEUPTO"))->set_value(Usual(rt::Date()));
  p->PUSHOKBUTTON();
  EXPECT_EQ(boxes_.boxes().back().text, "Empty Date");
  EXPECT_FALSE(p->destroyed());
  p->DESTROY();
}

// A month that cannot be is named as typed, and stays in the entry for the
// user to mend: in the export window, the transfer window and the viewer.
TEST_F(TransferWindows, AnImpossibleMonthIsNamedAndKeptInEveryMonthEntry) {
  auto sales = rt::make_ref<ORXEXPORTFILES>();
  gui::Window::construct(*sales, rt::Ref<gui::Window>(shell_.get()));
  sales->SHOW(true, kVxPackage);
  auto transfer = rt::make_ref<TRANSFERFILES>();
  transfer->SHOW(rt::Ref<gui::Window>(shell_.get()), true, false, "", "12K", kVxPackage);
  auto viewer = rt::make_ref<VIEWFILEWINDOW>();
  gui::Window::construct(*viewer, rt::Ref<gui::Window>(shell_.get()));
  viewer->SHOW("S", "Sales Transaction File", "", "12K", kVxPackage);
  ASSERT_NE(transfer->param_window(), nullptr);
  struct Entry {
    gui::Control* entry;
    std::function<void()> ok;
  } entries[] = {
      {sales->GETCONTROL(Symbol("MDATEFROM")), [&] { sales->PUSHOKBUTTON(); }},
      {transfer->param_window()->GETCONTROL(Symbol("MTRANDATE")), [&] { transfer->param_window()->PUSHOKBUTTON(); }},
      {viewer->control(Symbol("MTRANDATE")), [&] { viewer->PBSHOW(); }},
  };
  for (const char* typed : {"13/2025", "00/2025"}) {
    for (Entry& e : entries) {
      SCOPED_TRACE(typed);
      const std::size_t before = boxes_.boxes().size();
      e.entry->set_value(Usual(std::string(typed)));
      e.ok();
      ASSERT_EQ(boxes_.boxes().size(), before + 1) << box_texts();
      EXPECT_NE(boxes_.boxes()[before].text.find(std::string("The month ") + typed + " is invalid"), std::string::npos)
          << box_texts();
      EXPECT_EQ(e.entry->value().to_text(), typed);
    }
  }
  EXPECT_FALSE(sales->destroyed());
  EXPECT_NE(transfer->param_window(), nullptr);
  EXPECT_EQ(viewer->control(Symbol("PBSHOW"))->caption(), "&Show");
  sales->DESTROY();
  transfer->param_window()->DESTROY();
  viewer->DESTROY();
}

// The months proposed come from the company's working date kept inside its
// books' year, not from the clock.
TEST_F(TransferWindows, TheProposedMonthsLieInsideTheBooksYear) {
  util::WorkingDates& wd = util::working_dates();
  const util::WorkingDates before = wd;
  wd.STARTFY = rt::Date::from_ymd(2025, 4, 1);
  wd.ENDFY = rt::Date::from_ymd(2026, 3, 31);
  wd.CURRENTDATE = rt::Date::from_ymd(2026, 12, 18);
  EXPECT_EQ(working_date(), rt::Date::from_ymd(2026, 3, 31));
  auto sales = rt::make_ref<ORXEXPORTFILES>();
  gui::Window::construct(*sales, rt::Ref<gui::Window>(shell_.get()));
  sales->SHOW(true, kVxPackage);
  EXPECT_EQ(month_value(sales->GETCONTROL(Symbol("MDATEFROM"))), rt::Date::from_ymd(2026, 3, 1));
  auto purchase = rt::make_ref<ORXEXPORTFILES>();
  gui::Window::construct(*purchase, rt::Ref<gui::Window>(shell_.get()));
  purchase->SHOW(false, kVxPackage);
  EXPECT_EQ(purchase->DATEFROM, rt::Date::from_ymd(2026, 2, 26));
  EXPECT_EQ(purchase->DATEUPTO, rt::Date::from_ymd(2026, 3, 25));
  sales->DESTROY();
  purchase->DESTROY();
  wd = before;
}

TEST_F(TransferWindows, AMonthEntryGivesTheFirstDayOfAPossibleMonthOnly) {
  ui::TBSINGLELINEEDIT e("MONTH");
  const std::pair<const char*, rt::Date> cases[] = {
      {"04/2025", rt::Date::from_ymd(2025, 4, 1)}, {"12/1999", rt::Date::from_ymd(1999, 12, 1)},
      {"13/2025", rt::Date()},                     {"00/2025", rt::Date()},
      {"4/25", rt::Date()},                        {"", rt::Date()},
      {"ab/2025", rt::Date()},
  };
  for (const auto& [text, month] : cases) {
    e.set_value(Usual(std::string(text)));
    EXPECT_EQ(month_value(&e), month) << text;
  }
  e.set_value(Usual(rt::Date::from_ymd(2025, 4, 19)));
  EXPECT_EQ(month_value(&e), rt::Date::from_ymd(2025, 4, 1));
}

// ---------------------------------------------------------------- packing

TEST_F(TransferWindows, PackingChecksTheFilesAndPacksThemInOrder) {
  PackRequest r{Collection::Sales, "12K", 4, 2026, data_.path(), prog_ / "out/nested"};
  // A month never exported.
  PackOutcome missing = pack_month(r);
  EXPECT_EQ(missing.status, PackOutcome::FilesMissing);
  EXPECT_EQ(missing.message, "Database Files Missing");
  write_sales_month();
  fs::remove(data_ / "C012K046.DBF");
  EXPECT_EQ(pack_month(r).status, PackOutcome::FilesMissing);
  write_sales_month();

  const PackOutcome out = pack_month(r);
  ASSERT_EQ(out.status, PackOutcome::Packed) << out.message;
  EXPECT_EQ(out.archive, prog_ / "out/nested/012K046S.zip");
  std::vector<archive::Entry> entries;
  ASSERT_TRUE(archive::list(out.archive, entries).ok);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "S012K046.DBF");
  EXPECT_EQ(entries[1].name, "P012K046.DBF");
  EXPECT_EQ(entries[2].name, "C012K046.DBF");
  EXPECT_EQ(std::system(("unzip -tqq '" + out.archive + "' >/dev/null").c_str()), 0);

  // A file that is no table (cut short by a full disk, say) is named and
  // nothing is packed.
  const std::string archive = out.archive;
  fs::remove(archive);
  std::ofstream(data_ / "P012K046.DBF", std::ios::trunc) << "not a table";
  const PackOutcome damaged = pack_month(r);
  EXPECT_EQ(damaged.status, PackOutcome::FilesDamaged);
  EXPECT_NE(damaged.message.find("P012K046.Dbf is damaged"), std::string::npos) << damaged.message;
  EXPECT_FALSE(fs::exists(archive));
  write_sales_month();

  // A destination that cannot be a folder.
  std::ofstream(prog_ / "plainfile") << "x";
  r.dest_folder = prog_ / "plainfile/sub";
  const PackOutcome bad = pack_month(r);
  EXPECT_EQ(bad.status, PackOutcome::FolderFailed);
  EXPECT_NE(bad.message.find("plainfile/sub"), std::string::npos) << bad.message;

  // Which files each transfer packs.
  EXPECT_EQ(collection_for(false, true, kVxPackage), Collection::Purchase);
  EXPECT_EQ(collection_for(false, false, kZorinPackage), Collection::PricesZorin);
  EXPECT_EQ(collection_for(false, false, kVxPackage), Collection::PricesVx);
}

TEST_F(TransferWindows, TheTransferWindowPacksToAFolderAndReportsCompleted) {
  write_sales_month();
  auto t = rt::make_ref<TRANSFERFILES>();
  t->SHOW(rt::Ref<gui::Window>(shell_.get()), true, false, "", "12K", kVxPackage);
  ui::PARAMETERDATAWINDOW* w = t->param_window();
  ASSERT_NE(w, nullptr) << box_texts();
  EXPECT_EQ(w->caption(), "Transfer Sales Data To ORX");
  // No removable medium here: Folder first, proposed under the program folder.
  EXPECT_EQ(t->DRIVEL, "Folder");
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("PATH")).to_text(), prog_ / "ORXDATA");
  EXPECT_TRUE(w->GETCONTROL(Symbol("PATH"))->enabled());
  show_month(w->GETCONTROL(Symbol("MTRANDATE")), rt::Date::from_ymd(2026, 4, 17));
  w->GETCONTROL(Symbol("PATH"))->set_value(Usual(prog_ / "a b/c"));
  w->PUSHOKBUTTON();
  EXPECT_EQ(box_texts(), "[Information] Completed\n");
  EXPECT_TRUE(fs::exists(prog_ / "a b/c/012K046S.zip"));
  EXPECT_EQ(t->param_window(), nullptr);  // closed
}

TEST_F(TransferWindows, AMediumThatCannotBeWrittenIsAskedForAgainAndDecliningKeepsTheWindow) {
  write_sales_month();
  media_ = {{prog_ / "not-mounted", "/dev/sdz1"}};
  auto t = rt::make_ref<TRANSFERFILES>();
  t->SHOW(rt::Ref<gui::Window>(shell_.get()), true, false, "", "12K", kVxPackage);
  ui::PARAMETERDATAWINDOW* w = t->param_window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(t->DRIVEL, prog_ / "not-mounted");
  EXPECT_FALSE(w->GETCONTROL(Symbol("PATH"))->enabled());
  show_month(w->GETCONTROL(Symbol("MTRANDATE")), rt::Date::from_ymd(2026, 4, 1));
  w->PUSHOKBUTTON();
  ASSERT_EQ(boxes_.boxes().size(), 1u) << box_texts();
  EXPECT_EQ(boxes_.boxes()[0].caption, "ALERT");
  EXPECT_NE(boxes_.boxes()[0].text.find("Insert Disk in drive, and then try again."), std::string::npos);
  EXPECT_NE(t->param_window(), nullptr);
  t->param_window()->DESTROY();

  // The e-mail destination hands the archive to the composer.
  media_.clear();
  MailRequest sent;
  transfer_services().compose_mail = [&sent](const MailRequest& m) {
    sent = m;
    return true;
  };
  auto mail = rt::make_ref<TRANSFERFILES>();
  mail->SHOW(rt::Ref<gui::Window>(shell_.get()), true, false, "", "12K", kVxPackage);
  ui::PARAMETERDATAWINDOW* mw = mail->param_window();
  gui::Control* list = mw->GETCONTROL(Symbol("DRIVEL"));
  list->set_selection(1);
  mail->LISTBOXSELECT();
  EXPECT_FALSE(mw->GETCONTROL(Symbol("PATH"))->enabled());
  show_month(mw->GETCONTROL(Symbol("MTRANDATE")), rt::Date::from_ymd(2026, 4, 1));
  mw->PUSHOKBUTTON();
  EXPECT_EQ(sent.subject, "Sales Data for Stockist: 12K for the month of April");
  EXPECT_EQ(sent.title, "Sales Data Export");
  EXPECT_EQ(sent.attachment, prog_ / "ORXDATA/012K046S.zip");
  EXPECT_TRUE(archive::verify(sent.attachment).ok);
}

// ---------------------------------------------------------------- viewer

TEST_F(TransferWindows, TheViewerHidesTheClosingRecordAndNamesAMissingFile) {
  write_sales_month();
  auto v = rt::make_ref<VIEWFILEWINDOW>();
  gui::Window::construct(*v, rt::Ref<gui::Window>(shell_.get()));
  v->SHOW("S", "Sales Transaction File", "", "12K", kVxPackage);
  EXPECT_EQ(v->caption(), "Sales Transaction File");
  show_month(v->control(Symbol("MTRANDATE")), rt::Date::from_ymd(2026, 4, 19));
  ASSERT_TRUE(v->PBSHOW());
  EXPECT_EQ(v->CFILENAME, "012K046.Dbf");
  EXPECT_EQ(v->shown_rows(), 3);
  EXPECT_EQ(v->control(Symbol("MFOOTER"))->caption(), "Total ->    3");
  EXPECT_EQ(v->control(Symbol("PBSHOW"))->caption(), "&Change");
  EXPECT_FALSE(v->control(Symbol("MTRANDATE"))->enabled());
  EXPECT_EQ(month_value(v->control(Symbol("MTRANDATE"))), rt::Date::from_ymd(2026, 4, 1));

  // Back to choosing, then a month without files.
  ASSERT_TRUE(v->PBSHOW());
  EXPECT_EQ(v->control(Symbol("PBSHOW"))->caption(), "&Show");
  EXPECT_EQ(v->shown_table(), nullptr);
  show_month(v->control(Symbol("MTRANDATE")), rt::Date::from_ymd(2026, 5, 1));
  v->PBSHOW();
  EXPECT_EQ(box_texts(), "[Error] File S012K056.Dbf Does not exist\n");
  EXPECT_EQ(v->control(Symbol("PBSHOW"))->caption(), "&Show");
  v->DESTROY();

  // A damaged file is named with what is wrong; no error report, nothing shown.
  const std::size_t before = boxes_.boxes().size();
  {
    const std::string path = data_ / "S012K046.DBF";
    const auto size = fs::file_size(path);
    fs::resize_file(path, size - 40);  // the last records cut off
  }
  auto broken = rt::make_ref<VIEWFILEWINDOW>();
  gui::Window::construct(*broken, rt::Ref<gui::Window>(shell_.get()));
  broken->SHOW("S", "Sales Transaction File", "", "12K", kVxPackage);
  show_month(broken->control(Symbol("MTRANDATE")), rt::Date::from_ymd(2026, 4, 1));
  EXPECT_FALSE(broken->PBSHOW() && broken->shown_table());
  ASSERT_EQ(boxes_.boxes().size(), before + 1) << box_texts();
  EXPECT_EQ(boxes_.boxes()[before].caption, "Error");
  EXPECT_NE(boxes_.boxes()[before].text.find("File S012K046.Dbf is damaged"), std::string::npos) << box_texts();
  EXPECT_EQ(broken->control(Symbol("PBSHOW"))->caption(), "&Show");
  broken->DESTROY();
  write_sales_month();

  // A purchase transaction file without its master.
  write_file<ORXPST>(data_.path(), "T12K 046.Dbf", "STKCODE", 2);
  auto t = rt::make_ref<VIEWFILEWINDOW>();
  gui::Window::construct(*t, rt::Ref<gui::Window>(shell_.get()));
  t->SHOW("T", "Purchase Transaction File", "", "12K", kVxPackage);
  show_month(t->control(Symbol("MTRANDATE")), rt::Date::from_ymd(2026, 4, 1));
  t->PBSHOW();
  EXPECT_NE(box_texts().find("File D12K 046.Dbf Does not exist"), std::string::npos) << box_texts();
  // With the master, a code that has no master row shows a blank description.
  write_file<ORXPPD>(data_.path(), "D12K 046.Dbf", "STKCODE", 1, [](ORXPPD& d, int) {
    d.FIELDPUT(Usual(Symbol("PRODCD")), Usual(std::string("P1")));
    d.FIELDPUT(Usual(Symbol("PRODDESC")), Usual(std::string("Paracetamol 500")));
  });
  {
    data::InitArgs closed;
    closed.open_mode = Usual(false);
    closed.file = Usual(data_ / "D12K 046.Dbf");
    auto d = data::open_table<ORXPPD>(closed);
    ASSERT_TRUE(data::CREATEALLINDEX(*d));
  }
  ASSERT_TRUE(t->PBSHOW());
  EXPECT_EQ(t->shown_rows(), 2);
  t->DESTROY();
}

}  // namespace
