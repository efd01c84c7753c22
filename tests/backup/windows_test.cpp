// The backup windows driven without a display: the backup window's
// drives, folders and saved settings, the sets of removable disks, the
// disk test, the prompt at start, the offer at the end, the restore
// window's checks and password, and the format window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <memory>

#include "backup/backup_files.h"
#include "backup/backup_support.h"
#include "backup/backupdata.h"
#include "backup/restoredata.h"
#include "company/company.h"
#include "data/dbfcreate.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/archive/zip.h"
#include "platform/gui/host.h"
#include "platform/os/secrets.h"
#include "platform/runtime/settings.h"
#include "ui/dialogs/passworddlg.h"
#include "ui/dialogs/selectwin.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/savedparams.h"

#include "support/temp_dir.h"

namespace quim::backup {
namespace {

using rt::Symbol;

// A program folder with a company list of one company, COMP01, whose folder
// is the default folder; a removable disk when a test adds one; today a
// Wednesday.
class BackupWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.keep_shown_windows();
    register_backup_classes();
    register_restore_class();
    util::set_program_dir(prog_.path());
    fs::create_directories(company());
    rt::settings().default_dir = company() + "/";
    {
      rt::SettingGuard in_program(&rt::RunSettings::default_dir, prog_.path() + "/");
      data::InitArgs closed;
      closed.open_mode = Usual(false);
      auto t = data::open_table<company::COMPANY>(closed);
      ASSERT_TRUE(data::DBFCREATE(*t, Usual(prog_.path() + "/COMPANY.DBF")));
      data::OpenedTable<company::COMPANY> list;
      ASSERT_TRUE(list);
      ASSERT_TRUE(list->APPEND());
      list->FIELDPUT(Usual("CONAME"), Usual("Alpha Traders"));
      list->FIELDPUT(Usual("CODIR"), Usual("COMP01"));
      list->FIELDPUT(Usual("COSTATION"), Usual("PUNE"));
      ASSERT_TRUE(list->COMMITANDUNLOCK());
    }
    make_products(company() + "/PRODUCT.DBF", {"P1", "P2"});
    backup_services() = {};
    backup_services().company_folder = [] { return std::string("COMP01"); };
    backup_services().company_name = [] { return std::string("Alpha Traders"); };
    backup_services().removable_media = [this] { return media_; };
    backup_services().today = [] { return rt::Date::from_ymd(2025, 4, 16); };  // a Wednesday
    answers({});
    os::set_secrets_file(prog_.path() + "/SECRETS");
  }
  void TearDown() override {
    os::set_secrets_file("");
    boxes_.reset();
    backup_services() = {};
    data::GLOBALCLOSE();
    rt::settings().default_dir = old_dir_;
    util::set_program_dir(old_prog_);
  }
  std::string company() const { return prog_.path() + "/COMP01"; }
  // The answers to the questions to come (true: the first button).
  void answers(std::vector<bool> a) {
    boxes_.reset();
    boxes_ = std::make_unique<util::BoxRecorder>(std::move(a));
  }
  std::string box_texts() const {
    std::string all;
    for (const auto& b : boxes_->boxes()) all += "[" + b.caption + "] " + b.text + "\n";
    return all;
  }
  // A removable disk mounted at `name` under the test folder.
  std::string add_disk(const std::string& name) {
    const std::string at = prog_.path() + "/../" + fs::path(prog_.path()).filename().string() + "-" + name;
    fs::create_directories(at);
    extra_.push_back(at);
    media_.push_back({at, "/dev/sdb1"});
    return at;
  }
  ~BackupWindows() override {
    for (const std::string& d : extra_) fs::remove_all(d);
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::unique_ptr<util::BoxRecorder> boxes_;
  test::TempDir prog_{"quim_bkprog"};
  std::vector<os::Medium> media_;
  std::vector<std::string> extra_;
  std::string old_dir_ = rt::settings().default_dir, old_prog_ = util::program_dir();
};

std::string saved(const char* key, std::size_t i) {
  std::vector<Usual> v(2);
  util::RESTPARAMSREP(key, v);
  return v[i].is_string() ? util::trim(v[i].str()) : std::string();
}

TEST_F(BackupWindows, TheDailyWindowOffersTheDisksAndTheFolderAndSavesTheChoice) {
  const std::string disk = add_disk("usb");
  auto b = rt::make_ref<BACKUPDATA>();
  EXPECT_FALSE(b->SHOW(nullptr, 1, "Daily Backup"));  // the company is picked in the window
  ui::ParamWindowBase* w = b->param_window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(b->window()->caption(), "Daily Backup");
  // Nothing saved yet: the first disk, its folder, which a disk set fixes.
  EXPECT_EQ(b->DRIVEL, disk);
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("PATH")).to_text(), disk);
  EXPECT_FALSE(w->GETCONTROL(Symbol("PATH"))->enabled());
  // The company picked: a disk set keeps its folder.
  w->GETCONTROL(Symbol("MCOMPANY"))->set_value(Usual("Alpha Traders"));
  b->LISTBOXSELECT();
  EXPECT_EQ(b->MDATADIR, "COMP01");
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("PATH")).to_text(), disk);
  // The local disk chosen: its Backup folder under the company's name.
  w->GETCONTROL(Symbol("DRIVEL"))->set_value(Usual(kLocalDisk));
  b->LISTBOXSELECT();
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("PATH")).to_text(), prog_.path() + "/Backup/COMP01");
  EXPECT_TRUE(w->GETCONTROL(Symbol("PATH"))->enabled());
  // An empty folder is refused and nothing is saved.
  w->GETCONTROL(Symbol("PATH"))->set_value(Usual(std::string()));
  w->PUSHOKBUTTON();
  EXPECT_EQ(box_texts(), "[Error] Enter Path\n");
  ASSERT_NE(b->param_window(), nullptr);
  EXPECT_FALSE(fs::exists(company() + "/WBACKUP.REP"));
  // A tool kept from before gives way to the window's own.
  const Usual nt[] = {Usual("NTBACKUP")};
  util::SAVEPARAMSREP("WBKUPAPP.REP", nt);
  const std::string dest = prog_.path() + "/out/daily";
  w->GETCONTROL(Symbol("PATH"))->set_value(Usual(dest));
  answers({});
  w->PUSHOKBUTTON();
  EXPECT_EQ(b->param_window(), nullptr) << box_texts();
  EXPECT_TRUE(b->BACKUPOK);
  EXPECT_NE(box_texts().find("The backup was made and read back whole"), std::string::npos) << box_texts();
  const std::string zip = dest + "/BK160425.Zip";
  ASSERT_TRUE(fs::exists(zip));
  EXPECT_EQ(std::system(("unzip -tqq '" + zip + "' >/dev/null").c_str()), 0);
  std::vector<archive::Entry> entries;
  ASSERT_TRUE(archive::list(zip, entries).ok);
  std::set<std::string> names;
  for (const auto& e : entries) names.insert(e.name);
  EXPECT_TRUE(names.count("COMPANY.DBF") && names.count("COMP01/PRODUCT.DBF") && names.count("COMP01/PRODUCT.FPT"));
  EXPECT_EQ(saved("WBACKUP.REP", 0), kLocalDisk);
  EXPECT_EQ(saved("WBACKUP.REP", 1), dest);
  EXPECT_EQ(saved("WBKUPAPP.REP", 0), "PKZIP");
}

// The backup tool kept as "NTBACKUP" makes the same verified archive, named
// .BKF; the unattended backup of a relative company folder goes into it.
TEST_F(BackupWindows, TheHardDiskBackupWithTheOtherToolNameMakesABkfArchive) {
  fs::rename(company(), prog_.path() + "/DATA.08");
  fs::create_directories(company());
  rt::settings().default_dir = company() + "/";
  const Usual nt[] = {Usual("NTBACKUP")};
  util::SAVEPARAMSREP("WBKUPAPP.REP", nt);
  make_products(prog_.path() + "/DATA.08/PRODUCT.DBF", {"D1"});
  auto b = rt::make_ref<BACKUPDATA>();
  EXPECT_TRUE(b->DIRECTHDBACKUP(nullptr, "", "DATA.08")) << box_texts();
  EXPECT_EQ(b->last_archive, prog_.path() + "/DATA.08/BK160425.BKF");
  EXPECT_TRUE(archive::verify(b->last_archive).ok);
  EXPECT_EQ(std::system(("unzip -tqq '" + b->last_archive + "' >/dev/null").c_str()), 0);
  EXPECT_EQ(box_texts(), "");  // unattended: no box on success
}

TEST_F(BackupWindows, ADiskOfAnotherWeekdaysSetIsQuestionedAndCancelStops) {
  const std::string disk = add_disk("set");
  auto run = [&](std::vector<bool> a) {
    answers(std::move(a));
    auto b = rt::make_ref<BACKUPDATA>();
    b->SHOW(nullptr, 1, "Daily Backup", "VxData", true, ".Zip", false, "COMP01", "Alpha Traders");
    return b;
  };
  // A new disk: the disk of today's set asked for, then "new floppy".
  host_.answer_modal([](gui::Window& w) {
    auto& p = dynamic_cast<ui::ParamWindowBase&>(w);
    p.PUSHOKBUTTON();
    return Usual();
  });
  auto b = run({true, true});
  EXPECT_TRUE(b->BACKUPOK) << box_texts();
  ASSERT_GE(boxes_->boxes().size(), 2u) << box_texts();
  EXPECT_EQ(boxes_->boxes()[0].text,
            "Insert the floppy of Wednesday Backup Disk Set in Drive " + disk + " .\r\nThen Press Ok to Continue");
  EXPECT_EQ(boxes_->boxes()[1].text, "You are using new floppy to take backup");
  const std::string zip = disk + "/VxData.Zip";
  ASSERT_TRUE(fs::exists(zip));
  // The disk's archive dated a Tuesday: questioned; Cancel leaves it.
  std::tm noon_tuesday{};
  noon_tuesday.tm_hour = 12, noon_tuesday.tm_mday = 15, noon_tuesday.tm_mon = 3, noon_tuesday.tm_year = 125;
  struct utimbuf tuesday {};
  tuesday.actime = tuesday.modtime = std::mktime(&noon_tuesday);
  ASSERT_EQ(::utime(zip.c_str(), &tuesday), 0);
  const std::string before = bytes_of(zip);
  host_.answer_modal([](gui::Window& w) {
    dynamic_cast<ui::ParamWindowBase&>(w).PUSHOKBUTTON();
    return Usual();
  });
  b = run({true, false});
  EXPECT_FALSE(b->BACKUPOK);
  ASSERT_EQ(boxes_->boxes().size(), 2u) << box_texts();
  EXPECT_EQ(boxes_->boxes()[1].text.rfind("This floppy is not from Wednesday backup set. It is from Tuesday backup set.", 0),
            0u)
      << box_texts();
  EXPECT_EQ(bytes_of(zip), before);
}

TEST_F(BackupWindows, TheDriveTestAsksAgainUntilCancelAndLeavesNoProbe) {
  write(prog_.path() + "/blocked", "a file, not a disk");
  answers({true, true, false});
  EXPECT_FALSE(CHECK_DRIVE("usb0", prog_.path() + "/blocked/disk"));
  ASSERT_EQ(boxes_->boxes().size(), 3u);
  EXPECT_NE(boxes_->boxes()[0].text.find("There is no disk in Drive usb0."), std::string::npos);
  EXPECT_EQ(boxes_->boxes()[0].caption, "ALERT");
  const std::string disk = add_disk("ok");
  EXPECT_TRUE(CHECK_DRIVE("ok", disk));
  EXPECT_TRUE(fs::is_empty(disk));
}

TEST_F(BackupWindows, ThePromptAtStartBacksUpUnlessTheDaysArchiveIsThere) {
  const std::string folder = prog_.path() + "/at start";
  fs::create_directories(folder);
  auto prompt = [&](const char* button, const std::string& into) {
    auto d = rt::make_ref<BACKUPDATAATSTART>();
    gui::Window::construct(*d, nullptr);
    host_.answer_modal([button, into](gui::Window& w) {
      w.control(Symbol("MPATH"))->set_value(Usual(into));
      w.send(Symbol(button));
      return Usual();
    });
    bool made = false;
    d->SHOW();
    made = d->LBACKUP;
    if (!d->destroyed()) d->DESTROY();
    return made;
  };
  EXPECT_TRUE(prompt("PBYES", folder)) << box_texts();
  const std::string zip = folder + "/BK160425.ZIP";
  ASSERT_TRUE(fs::exists(zip));
  write(zip, "today's archive");
  EXPECT_FALSE(prompt("PBYES", folder));  // there already: nothing made
  EXPECT_EQ(bytes_of(zip), "today's archive");
  EXPECT_TRUE(prompt("PBNO", folder));  // "No" backs up in any case
  EXPECT_TRUE(archive::verify(zip).ok);
}

TEST_F(BackupWindows, TheOfferAtTheEndMakesTheDaysArchiveOnlyWhenItIsMissing) {
  auto end = [&] {
    host_.answer_modal([](gui::Window& w) {
      EXPECT_EQ(w.caption(), "Daily Backup");
      EXPECT_EQ(w.control(Symbol("PUSHEXITBUTTON"))->caption(), "&Quit");
      dynamic_cast<ui::ParamWindowBase&>(w).PUSHEXITBUTTON();
      return Usual();
    });
    BACKUPDATAATAPPEND(nullptr);
  };
  backup_services().today = [] { return rt::Date::today(); };
  const std::string zip = company() + "/" + archive_of_day(rt::Date::today(), ".ZIP");
  end();
  ASSERT_TRUE(fs::exists(zip)) << box_texts();
  EXPECT_TRUE(archive::verify(zip).ok);
  // Made today: left alone.
  write(zip, "the day's archive");
  end();
  EXPECT_EQ(bytes_of(zip), "the day's archive");
}

// Another station at work: nothing is offered at the end, no restore runs.
TEST_F(BackupWindows, AnotherStationWithTheCompanyOpenStopsTheOfferAndTheRestore) {
  int ready[2], done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  data::GLOBALCLOSE();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 1;
    if (data::GLOBALOPEN()) {
      char c = 'r';
      if (::write(ready[1], &c, 1) == 1 && ::read(done[0], &c, 1) == 1) rc = 0;
    }
    ::_exit(rc);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  EXPECT_TRUE(BACKUPDATAATAPPEND(nullptr));  // no modal scripted: none may open
  EXPECT_TRUE(os::list_directory(company()).size() > 0);
  for (const auto& e : os::list_directory(company())) EXPECT_NE(e.name.rfind("BK", 0), 0u) << e.name;
  auto r = rt::make_ref<RESTOREDATA>();
  r->MBACKUPFILE = company() + "/none.zip";
  r->AFILENAMES = {"PRODUCT"};
  r->RUN();
  EXPECT_NE(box_texts().find("open at another station"), std::string::npos) << box_texts();
  c = 'd';
  ASSERT_EQ(::write(done[1], &c, 1), 1);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST_F(BackupWindows, TheRestoreWindowChecksItsEntriesAndAsksThePassword) {
  std::string why;
  const BackupOutcome made = make_backup(company() + "/BK150425.ZIP", backup_members(prog_.path(), company(), &why));
  ASSERT_TRUE(made.ok) << made.message;
  const std::string archived = products(company() + "/PRODUCT.DBF");
  make_products(company() + "/PRODUCT.DBF", {"P7"});
  const std::string today = products(company() + "/PRODUCT.DBF");
  auto w = rt::make_ref<RESTOREDATA>();
  gui::Window::construct(*w, nullptr);
  struct Case {
    Usual date;
    const char* file;
    const char* says;
  };
  const rt::Date made_on = rt::Date::today();
  const Case cases[] = {
      {Usual(rt::Date()), "BK150425", "Enter Backup Date"},
      {Usual(made_on), "", "Enter Backup File Name"},
      {Usual(made_on), "BK140425", "Backup File Not Found"},
      {Usual(made_on - 1), "BK150425", "Date of Backup file is not matching"},
      // No restore password set yet: the window says how to set one.
      {Usual(made_on), "BK150425", "/SETPWD RESTORE"},
  };
  host_.answer_modal([&](gui::Window&) {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.says);
      answers({});
      w->GETCONTROL(Symbol("MDATE"))->set_value(k.date);
      w->GETCONTROL(Symbol("MBACKUPFILE"))->set_value(Usual(std::string(k.file)));
      w->send(Symbol("PUSHOKBUTTON"));
      EXPECT_NE(box_texts().find(k.says), std::string::npos) << box_texts();
      EXPECT_FALSE(w->destroyed());
    }
    // The password set: a wrong one given up restores nothing.
    EXPECT_TRUE(os::set_password(kRestorePassword, "Keeper", nullptr, 1000));
    w->AFILENAMES = {"PRODUCT"};
    host_.answer_modal([](gui::Window& pw) {
      pw.control(Symbol("MPASSWORD"))->set_value(Usual("wrong"));
      pw.send(Symbol("QUIT"));
      return Usual();
    });
    answers({});
    w->send(Symbol("PUSHOKBUTTON"));
    return Usual();
  });
  w->SHOW();
  EXPECT_TRUE(w->destroyed());
  EXPECT_EQ(products(company() + "/PRODUCT.DBF"), today);
  // Again with the right one, typed with blanks and in small letters.
  auto again = rt::make_ref<RESTOREDATA>();
  gui::Window::construct(*again, nullptr);
  host_.answer_modal([&](gui::Window&) {
    again->GETCONTROL(Symbol("MDATE"))->set_value(Usual(made_on));
    again->GETCONTROL(Symbol("MBACKUPFILE"))->set_value(Usual("BK150425"));
    again->AFILENAMES = {"PRODUCT"};
    host_.answer_modal([](gui::Window& pw) {
      pw.control(Symbol("MPASSWORD"))->set_value(Usual(" keeper "));
      pw.send(Symbol("OK"));
      return Usual();
    });
    answers({});
    again->send(Symbol("PUSHOKBUTTON"));
    return Usual();
  });
  again->SHOW();
  EXPECT_NE(box_texts().find("Restored from"), std::string::npos) << box_texts();
  EXPECT_EQ(products(company() + "/PRODUCT.DBF"), archived);
}

TEST_F(BackupWindows, TheFormatWindowTestsTheDiskAndSendsToTheSystemsUtility) {
  auto none = rt::make_ref<FORMATREMOVABLE>();
  none->SHOW(nullptr);
  ASSERT_NE(none->param_window(), nullptr);
  none->param_window()->PUSHOKBUTTON();
  EXPECT_EQ(box_texts(), "[Error] Enter Drive Letter\n");
  none->param_window()->PUSHEXITBUTTON();
  const std::string disk = add_disk("fmt");
  answers({});
  auto f = rt::make_ref<FORMATREMOVABLE>();
  f->SHOW(nullptr);
  ASSERT_NE(f->param_window(), nullptr);
  EXPECT_EQ(f->param_window()->GETPARAMVALUE(Symbol("DRIVEL")).to_text(), disk);
  f->param_window()->PUSHOKBUTTON();
  EXPECT_NE(box_texts().find("use the system's disk utility"), std::string::npos) << box_texts();
  EXPECT_TRUE(fs::is_empty(disk));
}

}  // namespace
}  // namespace quim::backup

#include "settings/globalvalues.h"
#include "app/appid.h"
#include "app/globalconst.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"

namespace quim::backup {
namespace {

// A month is closed only once its archive is whole: a backup that fails
// leaves the lock date, one that works raises it to the month's end, and a
// month closed already is said so and counts as no backup.
TEST_F(BackupWindows, AMonthIsClosedOnlyAfterItsArchiveIsWhole) {
  auto id = rt::make_ref<app::APPLICATIONID>();
  id->EXECUTABLEDIR(prog_.path());
  settings::set_globalconst(rt::make_ref<app::GLOBALCONSTCLASS>(id));
  settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
  settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
  struct Drop {
    ~Drop() {
      settings::set_globalconst({});
      settings::set_sysconst({});
      settings::set_vxconst({});
    }
  } drop;
  util::WorkingDates& wd = util::working_dates();
  const util::WorkingDates before = wd;
  wd.STARTFY = ymd(2025, 4, 1), wd.ENDFY = ymd(2026, 3, 31), wd.SDATE = ymd(2025, 4, 1);
  wd.CURRENTDATE = ymd(2025, 4, 16), wd.LOCKDATE = ymd(2025, 3, 31);
  settings::set_global("CURRENTDATE", Usual(ymd(2025, 4, 16)));
  settings::set_global("LOCKDATE", Usual(ymd(2025, 3, 31)));
  write(prog_.path() + "/blocked", "a file, not a folder");
  auto month = [&](const std::string& into_first, const std::string& into_then) {
    host_.answer_modal([&](gui::Window& w) {
      auto& p = dynamic_cast<ui::ParamWindowBase&>(w);
      gui::Control* m = p.GETCONTROL(Symbol("MMONTH"));
      // The month after the lock date is proposed.
      EXPECT_GE(m->selection(), 0);
      if (m->selection() >= 0) EXPECT_EQ(util::trim(m->items()[static_cast<std::size_t>(m->selection())].text), "APR 2025");
      for (std::size_t i = 0; i < m->items().size(); ++i)
        if (util::trim(m->items()[i].text) == "APR 2025") {
          m->set_selection(static_cast<int>(i));
          m->set_value(m->items()[i].value);
        }
      EXPECT_EQ(p.GETPARAMVALUE(Symbol("MSTATION")).to_text(), "");
      p.GETCONTROL(Symbol("DRIVEL"))->set_value(Usual(kLocalDisk));
      p.GETCONTROL(Symbol("PATH"))->set_value(Usual(into_first));
      p.PUSHOKBUTTON();
      if (!w.destroyed()) {
        p.GETCONTROL(Symbol("PATH"))->set_value(Usual(into_then));
        p.PUSHOKBUTTON();
      }
      return Usual();
    });
    auto b = rt::make_ref<BACKUPDATA>();
    b->SHOW(nullptr, 2, "Send Data To HO", "VxData", true, ".D", true, "COMP01", "Alpha Traders");
    return b;
  };
  answers({});
  auto b = month(prog_.path() + "/blocked/bk", prog_.path() + "/blocked/bk2");
  EXPECT_FALSE(b->BACKUPOK);
  EXPECT_EQ(settings::global_date("LOCKDATE"), ymd(2025, 3, 31)) << box_texts();
  EXPECT_NE(box_texts().find("Can not create the folder"), std::string::npos) << box_texts();
  answers({});
  b = month(prog_.path() + "/monthly", prog_.path() + "/monthly");
  EXPECT_TRUE(b->BACKUPOK) << box_texts();
  EXPECT_EQ(b->MMONTH, "APR 2025");
  EXPECT_TRUE(fs::exists(prog_.path() + "/monthly/VxData04.D")) << box_texts();
  EXPECT_EQ(settings::global_date("LOCKDATE"), ymd(2025, 4, 30)) << box_texts();
  answers({});
  b = month(prog_.path() + "/monthly", prog_.path() + "/monthly");
  EXPECT_FALSE(b->BACKUPOK);
  EXPECT_NE(box_texts().find("Closing Already Done for APR 2025"), std::string::npos) << box_texts();
  EXPECT_EQ(settings::global_date("LOCKDATE"), ymd(2025, 4, 30));
  wd = before;
}

}  // namespace
}  // namespace quim::backup

namespace quim::backup {
namespace {

// The window last shown without waiting, as a parameter window.
ui::ParamWindowBase* last_param_window(gui::ScriptedHost& host) {
  const auto& shown = host.windows_shown();
  for (auto w = shown.rbegin(); w != shown.rend(); ++w)
    if (gui::Window* x = w->lock(); x && !x->destroyed())
      if (auto* p = dynamic_cast<ui::ParamWindowBase*>(x)) return p;
  return nullptr;
}

// The monthly command: "Monthly Backup"; for a C&F agent "Send Data To HO"
// with the month asked and the location's prefix as the extension.
TEST_F(BackupWindows, TheMonthlyCommandFollowsTheAgentSetting) {
  settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
  struct Drop {
    ~Drop() { settings::set_vxconst({}); }
  } drop;
  EXPECT_TRUE(MONTHLYBACKUP(nullptr));
  ui::ParamWindowBase* w = last_param_window(host_);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->param_window().caption(), "Monthly Backup");
  EXPECT_EQ(w->GETCONTROL(Symbol("MMONTH")), nullptr);
  auto* plain = dynamic_cast<BACKUPDATA*>(w->OCALLBACKOBJECT.get());
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->CEXT, ".Zip");
  w->PUSHEXITBUTTON();
  settings::VXCONSTCLASS& v = settings::vxconst();
  v.CNFFLAG = true;
  v.CNFLOCARRAY = rt::Array{Usual("PUNE"), Usual("DELHI")};
  v.CNFPREFIXARRAY = rt::Array{Usual("P"), Usual("D")};
  v.CNFLOC = "DELHI";
  EXPECT_TRUE(MONTHLYBACKUP(nullptr));
  w = last_param_window(host_);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->param_window().caption(), "Send Data To HO");
  EXPECT_NE(w->GETCONTROL(Symbol("MMONTH")), nullptr);
  EXPECT_NE(w->GETCONTROL(Symbol("MSTATION")), nullptr);
  auto* agent = dynamic_cast<BACKUPDATA*>(w->OCALLBACKOBJECT.get());
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->CEXT, ".D");
  EXPECT_TRUE(agent->LASKMNTH);
  // The station of the company picked is shown.
  w->GETCONTROL(Symbol("MCOMPANY"))->set_value(Usual("Alpha Traders"));
  agent->LISTBOXSELECT();
  EXPECT_EQ(w->GETPARAMVALUE(Symbol("MSTATION")).to_text(), "PUNE");
  w->PUSHEXITBUTTON();
}

// The pick list of tables: the catalogue's names, the earlier choice marked
// when it opens again, and kept when the list is left without OK.
TEST_F(BackupWindows, TheTablesPickedStayMarkedAndALeftListKeepsThem) {
  auto w = rt::make_ref<RESTOREDATA>();
  gui::Window::construct(*w, nullptr);
  const std::vector<std::string> offered = w->offered();
  ASSERT_GE(offered.size(), 2u);
  std::vector<bool> marked_when_shown;
  host_.answer_modal([&](gui::Window&) {
    host_.answer_modal([](gui::Window& list) {
      auto& l = dynamic_cast<ui::SELECTIONWINDOW&>(list);
      l.PBSELECT();
      l.PBOK();
      return Usual();
    });
    w->GETFILENAMES();
    EXPECT_EQ(w->AFILENAMES, std::vector<std::string>{offered.front()});
    host_.answer_modal([&](gui::Window& list) {
      auto& l = dynamic_cast<ui::SELECTIONWINDOW&>(list);
      l.list().go_record(1);
      marked_when_shown.push_back(l.list().server()->SELECTIONFLAG());
      l.PBINVERTALL();
      l.PBEXIT();
      return Usual();
    });
    w->GETFILENAMES();
    w->PUSHEXITBUTTON();
    return Usual();
  });
  w->SHOW();
  EXPECT_EQ(marked_when_shown, std::vector<bool>{true});
  EXPECT_EQ(w->AFILENAMES, std::vector<std::string>{offered.front()});
}

}  // namespace
}  // namespace quim::backup
