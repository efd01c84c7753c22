// The settings dialog over stand-in pages: the checks before saving, the
// password, the order the pages save in, the follow-up conversions, a first
// set-up, and the Others page's options. Also the comparison with the old
// constants file.
#include "settings/dialogs/settingsdlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "data/settings_store.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/os/secrets.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/object.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/dialogs/oldconst.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/dlgtemplate.h"
#include "util/memfile.h"
#include "util/tablestate.h"
#include "util/winsize.h"

#include "support/temp_dir.h"
#include "support/template_places.h"

namespace {

using namespace quim;
using gui::Control;
using gui::Driver;
using gui::HostGuard;
using gui::ScriptedHost;
using gui::Window;
using rt::make_ref;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using ui::DEFVXCONST;

std::vector<std::string>& saved_pages() {
  static std::vector<std::string> v;
  return v;
}

// A stand-in page: the controls the dialog reads, and SCSAVETAB recorded.
class Page final : public Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("TESTSETTINGSPAGE", &Window::klass())
                                       .method("SCSAVETAB", [](rt::Object& o, std::span<const Usual>) {
                                         saved_pages().push_back(static_cast<Page&>(o).name);
                                         return Usual(true);
                                       });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::string name;
};

struct Fixture {
  ScriptedHost host;
  HostGuard guard{host};
  test::TempDir dir;
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, dir.path()};
  std::map<std::string, std::map<std::string, Usual>> values = {
      {"SYSCONSTSYSTEMTAB", {{"MSTOCKBYBATCH", Usual(true)}, {"MSTOCKBASIS", Usual("2")}, {"MMENUITEMS", Usual("B")}}},
      {"SYSCONSTDEFAULTTAB", {{"MDEFAULTBATCH", Usual("")}}},
      {"SYSCONSTPOSTINGTAB", {{"MROUND_AC", Usual("ROA    ")}, {"MCASHDISCAC", Usual("REBATE ")}}},
      {"SYSCONSTEDITCONTROLTAB", {{"MROUNDIT", Usual(true)}}},
      {"SYSCONSTPROMPTTAB", {{"MDISTPRMPT", Usual("Distribution")}, {"MPKINVNAME", Usual("               ")}}},
      {"SYSCONSTPRAXTAB", {{"CLSTKSNO", Usual("12")}}},
      {"SYSCONSTOTHERSTAB", {{"MSINVTYPE", Usual()}, {"MPKINVTYPE", Usual()}}},
  };
  int saves = 0, quits = 0, checks = 0, reindexes = 0, batches = 0, godowns = 0, renumbers = 0;
  bool password_right = true;

  Fixture() {
    saved_pages().clear();
    settings::set_sysconst(make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(make_ref<settings::VXCONSTCLASS>());
    std::ofstream(dir / "WVCONST.DBF") << "x";
    auto& s = ui::settings_dialog_services();
    s = {};
    s.ask_password = [this](Window&) { return password_right; };
    s.make_page = [this](Symbol cls, Ref<Window> dialog) {
      auto p = make_ref<Page>();
      p->name = cls.name();
      Window::construct(*p, dialog);
      for (auto& [name, v] : values[cls.name()]) {
        auto c = make_ref<Control>(gui::ControlKind::Edit, name);
        c->set_value(v);
        p->add_control(c);
      }
      return Ref<Window>(p);
    };
    s.save_constants = [this] { return ++saves > 0; };
    s.quit = [this] { ++quits; };
    s.check_data = [this] { ++checks; };
    s.reindex = [this] { ++reindexes; };
    s.rebuild_batch = [this](const std::string&) { ++batches; };
    s.rebuild_godown_stock = [this] { ++godowns; };
    s.renumber_vat_invoices = [this] { ++renumbers; };
  }
  ~Fixture() { ui::settings_dialog_services() = {}; }
  std::vector<std::string> boxes;
  // Answers a box that the next run shows by its first button, checking its text.
  void expect_box(std::string text) { boxes.push_back(std::move(text)); }
  void queue_box(std::string text) {
    host.answer_modal([text](Window& w) {
      EXPECT_EQ(static_cast<ui::DLGTEXTBOX&>(w).MESSAGE(), "\r\n" + text);
      Driver(w).click("PBYES");
      return Usual();
    });
  }
  bool run(std::function<void(DEFVXCONST&)> user, bool first_time = false) {
    auto d = DEFVXCONST::make();
    host.answer_modal([user](Window& w) {
      user(static_cast<DEFVXCONST&>(w));
      return Usual();
    });
    for (auto& b : boxes) queue_box(b);
    boxes.clear();
    return d->SHOWMODAL(first_time);
  }
};

TEST(SettingsDialog, OneCallMakesTheDialogAndItsPagesKnownAndInstallsIt) {
  data::settings_store_services().settings_dialog = nullptr;
  ui::register_settings_dialogs();
  ui::register_settings_dialogs();  // a second call changes nothing
  EXPECT_TRUE(rt::class_exists(Symbol("DEFVXCONST")));
  for (const ui::SettingsPage& page : ui::settings_pages()) {
    EXPECT_TRUE(rt::class_exists(Symbol(page.class_name))) << page.class_name;
  }
  EXPECT_TRUE(static_cast<bool>(data::settings_store_services().settings_dialog));
}

TEST(SettingsDialog, FrameOfNinePages) {
  Fixture f;
  auto d = DEFVXCONST::make();
  EXPECT_EQ(d->caption(), "System Parameters ");
  ASSERT_EQ(d->ODCSYSCONSTTAB->pages().size(), 9u);
  EXPECT_EQ(d->ODCSYSCONSTTAB->pages()[5].caption, "Account");
  EXPECT_EQ(d->ODCSYSCONSTTAB->current()->caption, "System");
  EXPECT_FALSE(Driver(*d).visible("COMPAREVXCONST"));
  EXPECT_TRUE(d->has_system_menu());
  d->DESTROY();
}

TEST(SettingsDialog, FrameAtItsTemplatePlacesOpensInTheMiddleOfTheScreen) {
  Fixture f;
  f.host.set_screen_size(1280, 800);
  auto d = DEFVXCONST::make();
  test::expect_template_places(*d, ui::dialog_font(), 398, 298,
                               {{"SYSCONSTTAB", {4, 0, 385, 281}},
                                {"SYSTEMPARAMOK", {177, 282, 59, 13}},
                                {"CANCELVXCONST", {244, 283, 57, 12}},
                                {"UPDATEVXCONST", {306, 283, 56, 12}}});
  EXPECT_EQ(d->control_or_throw(Symbol("UPDATEVXCONST")).font(), ui::bold_label_font());
  gui::Point at;
  f.host.answer_modal([&at](Window& w) {
    at = w.origin();
    Driver(w).click("CANCELVXCONST");
    return Usual();
  });
  d->SHOWMODAL(false);
  EXPECT_EQ(at, (gui::Point{(1280 - d->size().width) / 2, (800 - d->size().height) / 2}));
}

TEST(SettingsDialog, MissingValuesAreRefusedBeforeAnythingIsStored) {
  struct Case {
    const char* page;
    const char* control;
    Usual value;
    const char* message;
    const char* front;  // the page in front afterwards
  };
  const Case cases[] = {
      {"SYSCONSTPOSTINGTAB", "MROUND_AC", Usual("  "), "Please Enter The Posting A/c Of Round Off Amt.",
       "SYSCONSTPOSTINGTAB"},
      {"SYSCONSTPOSTINGTAB", "MCASHDISCAC", Usual(""), "Please Enter The Posting A/c Of Cash Discount Amt.",
       "SYSCONSTPOSTINGTAB"},
      {"SYSCONSTPRAXTAB", "CLSTKSNO", Usual(""), "Please Enter Schedule No. of Closing Stock ", "SYSCONSTSYSTEMTAB"},
      {"SYSCONSTSYSTEMTAB", "MSTOCKBYBATCH", Usual(false), "Please Enter Default Batch Name", "SYSCONSTSYSTEMTAB"},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.values[c.page][c.control] = c.value;
    f.expect_box(c.message);
    const bool result = f.run([&](DEFVXCONST& d) {
      EXPECT_FALSE(d.UPDATEVXCONST()) << c.message;
      EXPECT_EQ(d.ODCSYSCONSTTAB->current()->name, Symbol(c.front)) << c.message;
      EXPECT_FALSE(d.destroyed());
      d.CANCELVXCONST();
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(f.saves, 0) << c.message;
    EXPECT_TRUE(saved_pages().empty());
  }
}

TEST(SettingsDialog, AWrongPasswordStoresNothingAndOkStillCloses) {
  Fixture f;
  f.password_right = false;
  f.expect_box("Sorry You Can not change the System Constant");
  const bool result = f.run([](DEFVXCONST& d) { Driver(d).click("SYSTEMPARAMOK"); });
  EXPECT_TRUE(result);
  EXPECT_EQ(f.saves, 0);
  EXPECT_TRUE(saved_pages().empty());
  EXPECT_EQ(f.checks + f.reindexes + f.batches + f.godowns, 0);
}

// The installation's own password, asked in the password dialog and
// checked against the hash in its secrets file.
struct InstalledPassword {
  test::TempDir dir{"quim_secrets"};
  InstalledPassword() { os::set_secrets_file(dir / "SECRETS"); }
  ~InstalledPassword() { os::set_secrets_file(""); }
};

TEST(SettingsDialog, ThePasswordIsTheInstallationsOwn) {
  InstalledPassword inst;
  struct Case {
    const char* typed;  // nullptr: no password is set; its first choice is cancelled
    bool stored;
  };
  for (const Case& c : {Case{nullptr, false}, Case{"WXYZ", false}, Case{"QUIM", false}, Case{" rstu ", true}}) {
    if (c.typed) ASSERT_TRUE(os::set_password(ui::kConstantsPassword, "RSTU", nullptr, 1000));
    Fixture f;
    ui::settings_dialog_services().ask_password = nullptr;
    std::string seen_caption;
    f.host.answer_modal([](Window& w) {
      Driver(w).click("SYSTEMPARAMOK");
      return Usual();
    });
    if (c.typed) {
      f.host.answer_modal([&](Window& w) {
        seen_caption = w.caption();
        Driver(w).type("MPASSWORD", c.typed).click("OK");  // a wrong entry: retry or cancel
        return Usual();
      });
      if (!c.stored) f.host.answer_box(gui::id::CANCEL, "Invalid PassWord");
    } else {
      f.host.answer_modal([](Window& w) {
        EXPECT_EQ(w.caption(), "Set Password");
        Driver(w).click("PBCANCEL");
        return Usual();
      });
    }
    if (!c.stored) f.queue_box("Sorry You Can not change the System Constant");
    EXPECT_TRUE(DEFVXCONST::make()->SHOWMODAL());
    EXPECT_EQ(f.saves, c.stored ? 1 : 0) << (c.typed ? c.typed : "(none set)");
    EXPECT_EQ(saved_pages().size(), c.stored ? 9u : 0u);
    if (c.typed) EXPECT_EQ(seen_caption, "Enter PassWord");
    // Nothing typed is shown in any box.
    for (const auto& b : f.host.boxes()) EXPECT_EQ(b.text.find("RSTU"), std::string::npos);
  }
}

// While no password is set, the first save asks the user to choose it,
// typed twice; it is kept as a hash and the settings are stored at once.
TEST(SettingsDialog, TheFirstSaveChoosesThePasswordWhenNoneIsSet) {
  InstalledPassword inst;
  Fixture f;
  ui::settings_dialog_services().ask_password = nullptr;
  f.host.answer_modal([](Window& w) {
    Driver(w).click("SYSTEMPARAMOK");
    return Usual();
  });
  std::string note;
  // Typing slips first: each is refused with the entries kept out of sight.
  struct Try {
    const char* first;
    const char* second;
    const char* refusal;  // nullptr: accepted
  };
  const Try tries[] = {{"", "", "Empty Password"}, {"wxyz", "WXYQ", "Password Mismatch"}, {" wxyz", "WXYZ ", nullptr}};
  f.host.answer_modal([&](Window& w) {
    EXPECT_EQ(w.caption(), "Set Password");
    if (Control* c = w.control(Symbol("TXTWHAT"))) note = c->caption();
    for (const Try& t : tries) {
      if (t.refusal) f.queue_box(t.refusal);
      Driver(w).type("MNEWPWD", t.first).type("MCONFIRMPWD", t.second).click("PBOK");
      if (t.refusal) {
        EXPECT_FALSE(w.destroyed()) << t.refusal;
        EXPECT_FALSE(os::password_configured(ui::kConstantsPassword)) << t.refusal;
      }
    }
    return Usual();
  });
  EXPECT_TRUE(DEFVXCONST::make()->SHOWMODAL());
  EXPECT_EQ(note, "the system constants. Choose it now.");
  EXPECT_EQ(f.saves, 1);
  EXPECT_EQ(saved_pages().size(), 9u);
  EXPECT_TRUE(os::verify_password(ui::kConstantsPassword, "WXYZ"));
  for (const auto& b : f.host.boxes()) EXPECT_EQ(b.text.find("WXY"), std::string::npos);
  // The secrets file holds the hash, never the text.
  std::ifstream in(os::secrets_file());
  const std::string secrets((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(secrets.find("WXYZ"), std::string::npos);
  EXPECT_NE(secrets.find("PASSWORD.SYSCONST="), std::string::npos);
}

TEST(SettingsDialog, EitherOfTwoInstallationPasswords) {
  InstalledPassword inst;
  ScriptedHost host;
  HostGuard guard{host};
  ASSERT_TRUE(os::set_password("FIRSTPW", "ABCD", nullptr, 1000));
  ASSERT_TRUE(os::set_password("SECONDPW", "EFGH", nullptr, 1000));
  struct Case {
    const char* first;
    const char* second;
    const char* typed;
    int level;
  };
  for (const Case& c : {Case{"FIRSTPW", "SECONDPW", "abcd", 1}, Case{"FIRSTPW", "SECONDPW", "EFGH", 2},
                        Case{"NOTSET", "SECONDPW", "EFGH", 2}, Case{"FIRSTPW", "", "EFGH", 0},
                        Case{"NOTSET", "", "ABCD", 0}}) {
    const bool asked = std::string_view(c.first) != "NOTSET" || *c.second;
    if (!asked)  // none set: the first is to be chosen; cancelled here
      host.answer_modal([](Window& w) {
        Driver(w).click("PBCANCEL");
        return Usual();
      });
    if (asked) {
      host.answer_modal([&](Window& w) {
        EXPECT_EQ(w.caption(), "Constants");
        Driver(w).type("MPASSWORD", c.typed).click("OK");
        return Usual();
      });
      if (c.level == 0) host.answer_box(gui::id::CANCEL, "Invalid PassWord");
    }
    EXPECT_EQ(ui::ask_installation_password(nullptr, c.first, c.second, "Constants"), c.level)
        << c.first << " " << c.second << " " << c.typed;
  }
}

TEST(SettingsDialog, OkSavesEveryPageInOrderThenConverts) {
  Fixture f;
  const bool result = f.run([&](DEFVXCONST& d) {
    settings::sysconst().STQTYWIDTH = 6;  // what the System page would write
    Driver(d).click("SYSTEMPARAMOK");
  });
  EXPECT_TRUE(result);
  EXPECT_EQ(f.saves, 1);
  EXPECT_EQ(saved_pages(), (std::vector<std::string>{"SYSCONSTSYSTEMTAB", "SYSCONSTDEFAULTTAB",
                                                     "SYSCONSTEDITCONTROLTAB", "SYSCONSTOTHERSTAB", "SYSCONSTPRAXTAB",
                                                     "SYSCONSTPOSTINGTAB", "SYSCONSTCOLORTAB", "SYSCONSTPRINTERTAB",
                                                     "SYSCONSTPROMPTTAB"}));
  EXPECT_EQ(f.checks, 1);
  EXPECT_EQ(f.reindexes, 0);  // the batch-number width did not change
  // The same change on a first set-up: no data check.
  Fixture g;
  g.run([](DEFVXCONST& d) {
    settings::sysconst().STQTYWIDTH = 6;
    d.SYSTEMPARAMOK();
  }, true);
  EXPECT_EQ(g.checks, 0);
  // Only colours changed: nothing follows.
  Fixture h;
  h.run([](DEFVXCONST& d) { d.SYSTEMPARAMOK(); });
  EXPECT_EQ(h.saves, 1);
  EXPECT_EQ(h.checks + h.reindexes + h.batches + h.godowns + h.renumbers, 0);
}

TEST(SettingsDialog, ApplyStaysOpenAndOkLaterActsOnEverything) {
  Fixture f;
  f.run([&](DEFVXCONST& d) {
    settings::sysconst().CMNOWIDTH = 7;
    Driver(d).click("UPDATEVXCONST");
    EXPECT_FALSE(d.destroyed());
    EXPECT_EQ(f.saves, 1);
    EXPECT_EQ(f.checks, 0);
    d.SYSTEMPARAMOK();
  });
  EXPECT_EQ(f.saves, 2);
  EXPECT_EQ(f.checks, 1);
}

TEST(SettingsDialog, StockBasisRebuildsTheBatchTableOnlyWhenItExists) {
  Fixture f;
  f.values["SYSCONSTSYSTEMTAB"]["MSTOCKBASIS"] = Usual("1");
  f.run([](DEFVXCONST& d) { d.SYSTEMPARAMOK(); });
  EXPECT_EQ(f.batches, 0);
  Fixture g;
  std::ofstream(g.dir / "BATCH.DBF") << "x";
  g.values["SYSCONSTSYSTEMTAB"]["MSTOCKBASIS"] = Usual("1");
  g.run([](DEFVXCONST& d) { d.SYSTEMPARAMOK(); });
  EXPECT_EQ(g.batches, 1);
}

TEST(SettingsDialog, GodownsAndVatNumbering) {
  Fixture f;
  std::ofstream(f.dir / "ACCOUNT.DBF") << "x";
  settings::vxconst().DBLINVOPT = true;
  f.run([&](DEFVXCONST& d) {
    f.host.answer_modal([](Window& w) {
      EXPECT_EQ(w.caption(), "Update Information");
      Driver(w).click("PBNO");
      return Usual();
    });
    settings::sysconst().MULTIGODOWN = true;
    settings::sysconst().VATINVTXSEQNO = "V1";
    d.SYSTEMPARAMOK();
  });
  EXPECT_EQ(f.godowns, 1);
  EXPECT_EQ(f.renumbers, 0);
}

TEST(SettingsDialog, FirstSetUpHasNoCloseBoxAndCancelEndsTheProgram) {
  Fixture f;
  std::filesystem::remove(f.dir / "WVCONST.DBF");
  auto d = DEFVXCONST::make();
  EXPECT_FALSE(d->has_system_menu());
  d->DESTROY();
  EXPECT_FALSE(f.run([](DEFVXCONST& d) { Driver(d).key(gui::vk::ESCAPE); }));
  EXPECT_EQ(f.quits, 1);
}

TEST(SettingsDialog, OthersPageOptionsFollowTheOtherPages) {
  Fixture f;
  f.values["SYSCONSTSYSTEMTAB"]["MMENUITEMS"] = Usual("W");
  auto d = DEFVXCONST::make();
  d->SHOW();
  Driver(*d).select("SYSCONSTTAB", 8);
  Control* dist = d->page_control("SYSCONSTOTHERSTAB", "ODCMSINVTYPE");
  Control* pk = d->page_control("SYSCONSTOTHERSTAB", "ODCMPKINVTYPE");
  EXPECT_EQ(dist->caption(), "Distribution");
  EXPECT_FALSE(dist->enabled());
  EXPECT_FALSE(pk->enabled());
  d->page_control("SYSCONSTSYSTEMTAB", "ODCMMENUITEMS")->set_value(Usual("D"));
  d->page_control("SYSCONSTPROMPTTAB", "ODCMPKINVNAME")->set_value(Usual("Pack           "));
  Driver(*d).select("SYSCONSTTAB", 0).select("SYSCONSTTAB", 8);
  EXPECT_TRUE(dist->enabled());
  EXPECT_TRUE(pk->enabled());
  EXPECT_EQ(pk->caption(), "Pack Invoice");
  d->DESTROY();
}

// ---- the old constants file ----------------------------------------------------

TEST(OldConstants, DifferencesByTheRulesOfEachRow) {
  settings::SYSCONSTCLASS s;
  std::map<int, Usual> old;
  // Start from an old file equal to the settings where a row can be equal.
  auto lookup = [&](int n) -> std::optional<Usual> {
    auto it = old.find(n);
    if (it == old.end()) return std::nullopt;
    return it->second;
  };
  auto names = [](const std::vector<ui::ConstantDifference>& d) {
    std::vector<std::string> v;
    for (auto& x : d) v.push_back(x.caption);
    return v;
  };
  // Missing MCONST30 counts as TRUE: no row while Edit Free Qty is on.
  s.EDTFREEQTY = true;
  auto d = ui::old_constant_differences(s, lookup);
  const std::vector<std::string> captions = names(d);
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Edit Free Qty"), 0);
  s.EDTFREEQTY = false;
  d = ui::old_constant_differences(s, lookup);
  EXPECT_NE(std::find(d.begin(), d.end(), ui::ConstantDifference{"Edit Free Qty", "F", "T"}), d.end());

  struct Case {
    int var;
    Usual value;
    std::function<void(settings::SYSCONSTCLASS&)> set;
    const char* caption;
    std::optional<ui::ConstantDifference> row;
  };
  const Case cases[] = {
      {6, Usual("ABCDEF"), [](auto& x) { x.INVREMPROMPT = "Batch to Print "; }, "Remark Field Name", std::nullopt},
      {23, Usual(0), [](auto& x) { x.STOCKBASIS = 1; }, "Stock Basis", std::nullopt},
      {52, Usual(true), [](auto& x) { x.OVERDUEWARN = 1; }, "Over Due Billing Warning Level", std::nullopt},
      {52, Usual(true), [](auto& x) { x.OVERDUEWARN = 0; }, "Over Due Billing Warning Level",
       ui::ConstantDifference{"Over Due Billing Warning Level", "Without Warning", "With Warning"}},
      {43, Usual("Pack"), [](auto& x) { x.PKINVNAME = "Pack Invoice   "; }, "Third Invoice Name", std::nullopt},
      {15, Usual("DISC"), [](auto& x) { x.DISC_AC = "DISC   "; }, "Discount A/c", std::nullopt},
      {15, Usual("DISCOUNT"), [](auto& x) { x.DISC_AC = "DISCOUN"; }, "Discount A/c", std::nullopt},
      {3, Usual(false), [](auto& x) { x.STOCKBYBATCH = true; }, "Use Batch No.",
       ui::ConstantDifference{"Use Batch No.", "T", "F"}},
  };
  for (const Case& c : cases) {
    settings::SYSCONSTCLASS x;
    c.set(x);
    old = {{c.var, c.value}};
    const auto diffs = ui::old_constant_differences(x, lookup);
    auto it = std::find_if(diffs.begin(), diffs.end(), [&](auto& r) { return r.caption == c.caption; });
    if (c.row) {
      ASSERT_NE(it, diffs.end()) << c.caption;
      EXPECT_EQ(*it, *c.row);
    } else {
      EXPECT_EQ(it, diffs.end()) << c.caption << " var " << c.var;
    }
  }
}

TEST(OldConstants, FileByPrincipalAndTheWindowOrTheBox) {
  Fixture f;
  {
    auto d = DEFVXCONST::make();
    EXPECT_FALSE(ui::compare_old_constants(*d));  // no file: nothing shown
    d->DESTROY();
  }
  settings::sysconst().MULTIPCOMP = true;
  EXPECT_EQ(ui::old_constants_file(), f.dir / "1VXCONST.DBF");
  settings::sysconst().MULTIPCOMP = false;
  EXPECT_EQ(ui::old_constants_file(), f.dir / "VXCONST.DBF");
  // An old file of one differing variable; the caller's variable of that
  // name keeps its value.
  rt::memvar::declare_public(Symbol("MCONST3"), Usual("mine"));
  {
    rt::memvar::PrivateFrame frame;
    rt::memvar::declare_private(Symbol("MCONST3"), Usual(false));
    util::_MEMSAVE(f.dir / "VXCONST.DBF", "MCONST3", true);
  }
  auto d = DEFVXCONST::make();
  EXPECT_TRUE(d->COMPAREVXCONST());
  EXPECT_EQ(rt::memvar::get(Symbol("MCONST3")).str(), "mine");
  rt::memvar::release_all();
  d->DESTROY();
  // Forty differences: 42 rows and a window no taller than 500.
  std::vector<ui::ConstantDifference> forty(40, {"Consider batches having negative charged qty", "T", "F"});
  Ref<Window> w = ui::make_difference_window(nullptr, forty);
  EXPECT_EQ(w->size().height, 500);
  EXPECT_EQ(w->caption(), "Comparision With Dos System Parameters");
  Driver dw(*w);
  // The rows are the window's fixed texts: their captions carry the text.
  EXPECT_EQ(dw.caption("Diff11"), "Consider batches having negative charged");
  EXPECT_EQ(dw.caption("HEADING2"), "In Windows");
  EXPECT_EQ(dw.caption("Diff402"), "T                 ");  // padded to 18
  // Headings bold and underlined, the differences in a fixed-pitch face,
  // the Exit button in the screen's font (the window is fitted to the
  // screen before the rows are written).
  const int pt = util::screen_font_size(util::screen_scaling().SCREENWIDTH);
  const gui::Font heading{"MS SANS SERIF", 8, true, false, true};
  const gui::Font row{"Courier New", 8};
  for (const char* name : {"HEADING1", "HEADING2", "HEADING3"}) {
    ASSERT_TRUE(w->control(Symbol(name))->font()) << name;
    EXPECT_EQ(*w->control(Symbol(name))->font(), heading) << name;
  }
  for (const char* name : {"Diff11", "Diff12", "Diff13", "Diff401", "Diff403"}) {
    ASSERT_TRUE(w->control(Symbol(name))->font()) << name;
    EXPECT_EQ(*w->control(Symbol(name))->font(), row) << name;
  }
  ASSERT_TRUE(w->control(Symbol("DESTROY"))->font());
  EXPECT_EQ(*w->control(Symbol("DESTROY"))->font(), (gui::Font{"Microsoft Sans Serif", pt}));
  dw.click("DESTROY");
  EXPECT_TRUE(w->destroyed());
}

}  // namespace
