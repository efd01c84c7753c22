// The system-parameter pages of the settings dialog over a company folder:
// filling reads only, stored texts are shown and saved back by each page's
// rules, lists keep a stored code they cannot show, and the page rules that
// tie controls together.
#include "settings/dialogs/sysparampage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "commands/command_dispatch.h"
#include "data/accounting/account.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "data/settings_store.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/params.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "util/strings.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using gui::Control;
using gui::Window;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

struct Company {
  gui::ScriptedHost host;
  gui::HostGuard guard{host};
  test::TempDir dir{"sysparam"};
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path() + "/"};

  Company() {
    settings::set_globalconst(make_ref<app::GLOBALCONSTCLASS>());
    settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
    ui::register_settings_dialog_classes();
  }
  ~Company() {
    settings::set_globalconst({});
    settings::set_sysconst({});
    settings::set_vxconst({});
  }
  bool table_exists() const { return std::filesystem::exists(dir / "VXPARAM.DBF"); }
  // Every parameter stored as the settings hold them.
  void store_all() { ASSERT_TRUE(data::SAVEVXPARAM()); }
  void store_text(const char* name, const std::string& plain) {
    auto t = data::open_param_table();
    ASSERT_TRUE(t->USED());
    ASSERT_TRUE(settings::seek_param(*t, "1", name)) << name;
    ASSERT_TRUE(t->replace_value(*settings::scramble_param(plain))) << name;
    t->CLOSE();
  }
  // The stored text of every parameter, by principal and name.
  std::map<std::string, std::string> stored() {
    std::map<std::string, std::string> rows;
    auto t = data::open_param_table();
    if (!t->USED()) return rows;
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      const settings::ParamRecord r = t->current();
      // The first row of a name is the one the program reads and writes.
      rows.emplace(r.PPCODE + util::trim(r.PNAME), settings::unscramble_param(r.PVALUE));
    }
    t->CLOSE();
    return rows;
  }
};

Control* control_of(ui::DEFVXCONST& d, const char* page, const char* name) {
  Window* w = d.page(page);
  return w ? w->control(Symbol(name)) : nullptr;
}

Usual value_of(Control* c) {
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c ? c->value() : Usual();
}

// Values compared by kind: numbers by value, texts, logicals.
bool same(const Usual& a, const Usual& b) {
  if (a.is_number() && b.is_number()) return a.as_double() == b.as_double();
  if (a.is_logic() && b.is_logic()) return a.as_logic() == b.as_logic();
  if (a.is_string() && b.is_string()) return a.str() == b.str();
  return a.is_nil() && b.is_nil();
}

void save_page(ui::DEFVXCONST& d, const char* page) {
  Window* w = d.page(page);
  ASSERT_NE(w, nullptr) << page;
  EXPECT_TRUE(w->send(Symbol("SCSAVETAB")).as_logic());
}

TEST(SystemPages, FillingThePagesWritesNothing) {
  Company co;
  {
    auto d = ui::DEFVXCONST::make();
    for (const ui::SettingsPage& p : ui::settings_pages()) EXPECT_NE(d->page(p.class_name), nullptr) << p.class_name;
    d->DESTROY();
  }
  EXPECT_FALSE(co.table_exists());  // no table made by looking
  co.store_all();
  co.store_text("MEDICAL", "Y");
  const auto before = co.stored();
  auto d = ui::DEFVXCONST::make();
  d->DESTROY();
  EXPECT_EQ(co.stored(), before);
}

// Each group box wears its caption and holds its controls inside its frame;
// the notes beside the widths and under the tax types are there to read.
TEST(SystemPages, GroupsHoldTheirControlsAndTheNotesAreShown) {
  Company co;
  auto d = ui::DEFVXCONST::make();
  auto rep = make_ref<ui::DEFREPCONST>();
  Window::construct(*rep, nullptr);
  struct Group {
    const char* page;  // nullptr: the report constants dialog
    const char* box;
    const char* caption;
    std::vector<const char*> members;
  };
  const Group groups[] = {
      {"SYSCONSTSYSTEMTAB", "GBSYSTEMCONTROLS", "System Controls",
       {"MMULTIPCOMP", "MUSENEGATIVEACTQTY", "MMULTISERIES", "MLOCATIONLIST"}},
      {"SYSCONSTSYSTEMTAB", "GBCRDRRATE", "Rate In Cr/Dr Note", {"MBRKGRT", "MEXPIRYRT"}},
      {"SYSCONSTSYSTEMTAB", "GBTAXTYPES", "System Controls", {"VATINVTXSEQNO", "PBTAXSERIES", "FTMRPTAXTYPES"}},
      {"SYSCONSTSYSTEMTAB", "GBWIDTHS", "", {"MINVREMPROMPT", "MSTRATEWIDTH", "NTMSTRATEWIDTH", "MPRODUCTNAMEWIDTH"}},
      {"SYSCONSTSYSTEMTAB", "GBOVERDUE", "", {"MOVERDUEWARN", "MOVERDUEDAYS"}},
      {"SYSCONSTPOSTINGTAB", "GBPOSTING", "Define Posting A/c ", {"MDISC_AC", "MTXDIFACNAME"}},
      {"SYSCONSTEDITCONTROLTAB", "GBEDITINVOICE", "Edit Following In Invoice", {"MEDTPRICE", "MEDTPDOPSTK"}},
      {"SYSCONSTEDITCONTROLTAB", "GBEDITCRDR", "Edit Following In Cr Dr Note", {"MEDTCDPRICE"}},
      {nullptr, "GBUSERRATE", "User Defined Rate", {"USERRATEPROMPT", "USERRATECB", "FTUSERRATEPROMPT"}},
  };
  for (const Group& g : groups) {
    Window* w = g.page ? d->page(g.page) : rep.get();
    ASSERT_NE(w, nullptr) << g.box;
    Control* box = w->control(Symbol(g.box));
    ASSERT_NE(box, nullptr) << g.box;
    EXPECT_EQ(box->kind(), gui::ControlKind::GroupBox) << g.box;
    EXPECT_EQ(box->caption(), g.caption) << g.box;
    const gui::Point b = box->origin();
    const gui::Dimension bs = box->size();
    for (const char* m : g.members) {
      Control* c = w->control(Symbol(m));
      ASSERT_NE(c, nullptr) << m;
      const gui::Point o = c->origin();
      const gui::Dimension s = c->size();
      EXPECT_TRUE(o.x > b.x && o.y > b.y && o.x + s.width < b.x + bs.width && o.y + s.height < b.y + bs.height)
          << m << " outside " << g.box;
    }
  }
  const std::pair<const char*, const char*> texts[] = {
      {"NTMSTRATEWIDTH", "(8 or 10 Default is 8)"},
      {"NTMSTQTYWIDTH", "(5 or 6 Default is 5)"},
      {"FTMSTRATEWIDTH", "Rate Width"},
      {"FTVATINVTXSEQNO", "Tax Type For VAT/COMPOSITION INVOICE"},
      {"FTMRPTAXTYPES", "Tax Type For INVOICE FOR TAX ON MRP( Rest of above TaxTypes )"},
  };
  for (const auto& [name, text] : texts) {
    Control* c = d->page("SYSCONSTSYSTEMTAB")->control(Symbol(name));
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->caption(), text);
    EXPECT_TRUE(c->visible()) << name;
  }
  // The two "Price " boxes are the invoice's and the note's.
  Window* edit = d->page("SYSCONSTEDITCONTROLTAB");
  EXPECT_EQ(edit->control(Symbol("MEDTPRICE"))->caption(), "Price ");
  EXPECT_EQ(edit->control(Symbol("MEDTCDPRICE"))->caption(), "Price ");
  EXPECT_EQ(rep->control(Symbol("FTUSERRATEPROMPT"))->caption(), "Prompt:");
  rep->DESTROY();
  d->DESTROY();
}

TEST(SystemPages, StoredTextsAreShownAndSavedByThePageRules) {
  struct Case {
    const char* row;
    const char* stored;
    const char* page;
    const char* control;
    Usual shown;  // nil: not checked
    const char* saved;
  };
  const Case cases[] = {
      {"MEDICAL", "Y", "SYSCONSTSYSTEMTAB", "MMEDICAL", Usual(false), "F"},
      {"EXPLIMIT", "12ab", "SYSCONSTSYSTEMTAB", "MEXPLIMIT", Usual(12LL), "12"},
      {"DISCTYPE", "X", "SYSCONSTSYSTEMTAB", "MDISCTYPE", Usual("P"), "%"},
      {"STRATEWIDTH", "9", "SYSCONSTSYSTEMTAB", "MSTRATEWIDTH", Usual(9LL), "8"},
      {"BOTHSTKCTRL", "1", "SYSCONSTSYSTEMTAB", "MBOTHSTKCTRL", Usual(true), "1"},
      // A code the list does not offer is kept, not replaced by nothing.
      {"REPORTSTYLE", "2", "SYSCONSTSYSTEMTAB", "MREPORTSTYLE", Usual(), "2"},
      {"STD_SP", "SP001", "SYSCONSTDEFAULTTAB", "MSTD_SP", Usual(), "SP001"},
      {"CDTAXOPT", "TRNT", "SYSCONSTDEFAULTTAB", "EXCDTAXOPT", Usual("R"), "TRNT"},
      {"PKDUELOCKED", "T", "SYSCONSTDEFAULTTAB", "MPKCRLIMIT", Usual(true), "T"},
      {"ROUNDIT", "F", "SYSCONSTEDITCONTROLTAB", "MROUNDIT", Usual(false), "F"},
      {"PR3DECIMAL", "3", "SYSCONSTEDITCONTROLTAB", "MPR3DECIMAL", Usual(3LL), "3"},
      {"WSALEPRMPT", "", "SYSCONSTPROMPTTAB", "MWSALEPRMPT", Usual(""), "Wholesale Invoice"},
      {"WILDBHNO", "##", "SYSCONSTPROMPTTAB", "MWILDBHNO", Usual("##"), "##"},
      {"REPLADJSR", "AS", "SYSCONSTOTHERSTAB", "MSREPLADJSR", Usual(true), "SA"},
      {"SINVPDFOCUS", "C", "SYSCONSTOTHERSTAB", "MITEMBYCODE", Usual(true), "C"},
      {"SINVTYPE", "W", "SYSCONSTOTHERSTAB", "MSINVTYPE", Usual(false), "W"},
      {"EXPDATEFORMAT", "DD/MM/YYYY", "SYSCONSTOTHERSTAB", "MEXPDATEFORMAT", Usual("DD/MM/YYYY"), "DD/MM/YYYY"},
      {"DISC_AC", "SALES01", "SYSCONSTPOSTINGTAB", "MDISC_AC", Usual("SALES01"), "SALES01"},
  };
  for (const Case& c : cases) {
    Company co;
    co.store_all();
    co.store_text(c.row, c.stored);
    auto d = ui::DEFVXCONST::make();
    Control* ctl = control_of(*d, c.page, c.control);
    ASSERT_NE(ctl, nullptr) << c.control;
    if (!c.shown.is_nil()) {
      EXPECT_TRUE(same(value_of(ctl), c.shown)) << c.row << ": " << gui::Driver::shown(value_of(ctl));
    }
    save_page(*d, c.page);
    EXPECT_EQ(co.stored()[std::string("1") + c.row], c.saved) << c.row;
    d->DESTROY();
  }
}

TEST(SystemPages, ThePromptPageStoresTheNamesOfBlankEntries) {
  Company co;
  co.store_all();
  auto d = ui::DEFVXCONST::make();
  for (const char* name : {"MPKINVNAME", "MMSRPRMPT", "MBTNAME"})
    static_cast<ui::TEXTCONTROL*>(control_of(*d, "SYSCONSTPROMPTTAB", name))->VALUE(Usual("   "));
  save_page(*d, "SYSCONSTPROMPTTAB");
  EXPECT_EQ(settings::sysconst().PKINVNAME, " Invoice");
  EXPECT_EQ(settings::sysconst().MSRPRMPT, "MSR");
  EXPECT_EQ(settings::sysconst().BTNAME, "   ");  // no default: kept as typed
  d->DESTROY();
}

TEST(SystemPages, TheSystemPageTiesItsControlsAndTheOtherPages) {
  Company co;
  co.store_all();
  auto d = ui::DEFVXCONST::make();
  gui::Driver system(*d->page("SYSCONSTSYSTEMTAB"));
  Control* batch = control_of(*d, "SYSCONSTDEFAULTTAB", "MDEFAULTBATCH");
  Control* stock = control_of(*d, "SYSCONSTSYSTEMTAB", "MSTOCKCTRL");
  Control* allow = control_of(*d, "SYSCONSTOTHERSTAB", "MSTFALLOW");
  EXPECT_FALSE(batch->enabled());
  EXPECT_FALSE(allow->enabled());  // stock control "1"
  system.set_value("MSTOCKBYBATCH", Usual(false)).click("MSTOCKBYBATCH");  // batch numbers off
  EXPECT_TRUE(batch->enabled());
  EXPECT_FALSE(stock->enabled());
  EXPECT_TRUE(same(value_of(stock), Usual("2")));
  EXPECT_TRUE(allow->enabled());
  system.set_value("MMULTIGODOWN", Usual(true)).click("MMULTIGODOWN");
  EXPECT_TRUE(same(value_of(control_of(*d, "SYSCONSTSYSTEMTAB", "MMULTISERIES")), Usual(true)));
  // Without a series table only the default location is offered and stored.
  Control* loc = control_of(*d, "SYSCONSTSYSTEMTAB", "MLOCATIONLIST");
  ASSERT_EQ(loc->items().size(), 1u);
  EXPECT_EQ(loc->items()[0].text, "A/01-Current Billing");
  settings::sysconst().DEFLOCATION = "07";
  save_page(*d, "SYSCONSTSYSTEMTAB");
  EXPECT_EQ(co.stored()["1DEFLOCATION"], "01");
  EXPECT_EQ(co.stored()["1DEFAULTSSR"], "A");
  d->DESTROY();
}

TEST(SystemPages, EscapeOnAPageCancelsTheDialog) {
  Company co;
  co.store_all();
  std::ofstream(co.dir / "WVCONST.DBF") << "x";
  auto d = ui::DEFVXCONST::make();
  bool closed_unsaved = false;
  co.host.answer_modal([&](Window& w) {
    auto& dlg = static_cast<ui::DEFVXCONST&>(w);
    gui::Driver(*dlg.page("SYSCONSTPROMPTTAB")).key(gui::vk::ESCAPE);
    closed_unsaved = dlg.destroyed() || !dlg.RTNVAL;
    return Usual();
  });
  EXPECT_FALSE(d->SHOWMODAL(false));
  EXPECT_TRUE(closed_unsaved);
}

// The text of a list's chosen entry ("" when none is chosen).
std::string chosen(gui::Driver& d, const char* name) {
  Control& c = d.control(name);
  const int i = c.selection();
  return i >= 0 && i < static_cast<int>(c.items().size()) ? c.items()[static_cast<std::size_t>(i)].text : "";
}

TEST(ReportConstants, ShowsTheStoredValuesAndStoresThemOnlyOnOk) {
  Company co;
  co.store_all();
  auto open = [&co](const char* button, std::function<void(gui::Driver&)> user) {
    auto d = make_ref<ui::DEFREPCONST>();
    Window::construct(*d, nullptr);
    co.host.answer_modal([button, user](Window& w) {
      gui::Driver dr(w);
      user(dr);
      dr.click(button);
      return Usual();
    });
    return d->SHOWMODAL();
  };
  // Nothing stored yet: the starting values, the customer list in name order.
  EXPECT_FALSE(open("PBCANCEL", [](gui::Driver& d) {
    Control& cust = d.control("CUSTLISTOPT");
    ASSERT_FALSE(cust.items().empty());
    EXPECT_EQ(cust.items()[0].text, "Area");
    EXPECT_EQ(chosen(d, "CUSTLISTOPT"), "Schedule");
    EXPECT_EQ(chosen(d, "PRODLISTOPT"), "Attributes");
    EXPECT_EQ(chosen(d, "AGEINGBYDATE"), "Bill Date");
    EXPECT_TRUE(d.value("MINCLCHLNQTY").as_logic());
    EXPECT_FALSE(d.value("MADDTAX").as_logic());
    d.set_value("MADDTAX", Usual(true));
  }));
  EXPECT_NE(co.stored()["1ADDTAX"], "T");  // cancelled: nothing stored
  EXPECT_TRUE(open("PBOK", [](gui::Driver& d) {
    d.set_value("MADDTAX", Usual(true));
    d.set_value("USERRATEPROMPT", Usual("Net"));
  }));
  auto rows = co.stored();
  EXPECT_EQ(rows["1ADDTAX"], "T");
  EXPECT_EQ(rows["1REPUSERRT"], "Net");
  EXPECT_EQ(rows["1REPCULSTOPT"], "SC");
  EXPECT_TRUE(settings::globalconst().get(Symbol("ADDTAX")).as_logic());
  // A menu command naming the class opens it, modal, with its values.
  Ref<Window> by_name = Window::create(Symbol("DEFREPCONST"), nullptr);
  ASSERT_TRUE(by_name);
  bool shown_modal = false;
  co.host.answer_modal([&shown_modal](Window& w) {
    shown_modal = w.modal() && w.caption() == "Report Constants";
    EXPECT_TRUE(gui::Driver(w).value("MADDTAX").as_logic());
    gui::Driver(w).click("PBCANCEL");
    return Usual();
  });
  by_name->SHOW();
  EXPECT_TRUE(shown_modal);
  EXPECT_TRUE(by_name->destroyed());
  // So does a main menu's item of that command: the shell's dispatch opens
  // the class it names, owned by the shell.
  app::register_main_window_class();
  auto shell = rt::make_ref<app::MAINWINDOW>();
  Window::construct(*shell, {});
  EXPECT_EQ(app::command_route(*shell, Symbol("DEFREPCONST")), app::CommandRoute::WindowClass);
  shown_modal = false;
  co.host.answer_modal([&shown_modal, &shell](Window& w) {
    shown_modal = w.modal() && w.caption() == "Report Constants" && w.owner().get() == shell.get();
    gui::Driver(w).click("PBCANCEL");
    return Usual();
  });
  EXPECT_TRUE(app::dispatch_shell_command(*shell, Symbol("DEFREPCONST")));
  EXPECT_TRUE(shown_modal);
  shell->DESTROY();
}

TEST(SystemPages, PostingCodesAreCheckedAgainstTheAccounts) {
  Company co;
  co.store_all();
  data::accounting::register_accounting_tables();
  ASSERT_TRUE(data::check_tables({{"ACCOUNT", ""}}, false));
  {
    auto t = data::open_table<data::accounting::ACCOUNT>();
    ASSERT_TRUE(t->USED());
    for (auto [code, name] : {std::pair{"REBATE", "Rebate"}, std::pair{"ROA", "Round Off"}}) {
      ASSERT_TRUE(t->APPEND());
      t->FIELDPUT(Usual("ACISNO"), Usual(code));
      t->FIELDPUT(Usual("ACNAME"), Usual(name));
      t->COMMITANDUNLOCK();
    }
    t->CLOSE();
  }
  auto d = ui::DEFVXCONST::make();
  Window* page = d->page("SYSCONSTPOSTINGTAB");
  ASSERT_NE(page, nullptr);
  gui::Driver posting(*page);
  auto chosen_name = [&](const char* list) {
    Control& c = posting.control(list);
    const int i = c.selection();
    return i >= 0 && i < static_cast<int>(c.items().size()) ? c.items()[static_cast<std::size_t>(i)].text : "";
  };
  EXPECT_EQ(chosen_name("MROUND_ACNAME"), "Round Off");  // the stored code's account
  EXPECT_EQ(chosen_name("MDISC_ACNAME"), "");            // "DISCOUN" is no account here
  // A code of no account is refused with a message and cleared.
  std::vector<std::string> boxes;
  co.host.answer_modal([&boxes](Window& w) {
    boxes.push_back(static_cast<ui::DLGTEXTBOX&>(w).MESSAGE());
    w.DESTROY();
    return Usual();
  });
  posting.type("MOTH_AC", "NOSUCH");
  static_cast<ui::SYSPARAMPAGE*>(page)->EDITFOCUSCHANGE(posting.control("MOTH_AC"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Account Code Doesn't Exist"), std::string::npos);
  EXPECT_EQ(posting.text("MOTH_AC"), "");
  // Picking a name puts its code in the field.
  Control& list = posting.control("MFREIGHT_ACNAME");
  int rebate = -1;
  for (std::size_t i = 0; i < list.items().size(); ++i)
    if (list.items()[i].text == "Rebate") rebate = static_cast<int>(i);
  ASSERT_GE(rebate, 0);
  posting.select("MFREIGHT_ACNAME", rebate);
  EXPECT_EQ(util::trim(posting.text("MFREIGHT_AC")), "REBATE");
  d->DESTROY();
}

}  // namespace
