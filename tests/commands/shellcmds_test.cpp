// The shell's small commands: the expiry ticker, the memory report, the
// links to the outside programs with the files they are handed, and the
// closing of the child windows.
#include "commands/shellcmds.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/appid.h"
#include "app/curcompany.h"
#include "app/curpcompany.h"
#include "app/globalconst.h"
#include "app/mainwindow.h"
#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/gui/timer.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/dialogs/textpreview.h"
#include "ui/forms/form.h"
#include "util/messages.h"

#include "support/shell_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Array;
using rt::Date;
using rt::Symbol;
using rt::Usual;

// A row of the near-expiry list; the quantity comes with no decimals, as the
// batch table keeps it.
Array entry(std::string name, std::string batch, long qty, Date expiry, double mrp) {
  return Array{Usual("P001"), Usual(name), Usual("100ml     "), Usual(batch), Usual(1.0), Usual(qty), Usual(expiry),
               Usual(mrp)};
}

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

TEST(ExpiryTicker, TextFollowsTheBatchAndTheWorkingDate) {
  const Date working = Date::from_ymd(2013, 4, 1);
  const std::string expired =
      app::expiry_ticker_text(entry("Cough Syrup  ", "B12 ", 24, Date::from_ymd(2013, 3, 15), 45.5), working);
  EXPECT_EQ(expired, "EXPIRED    **  COUGH SYRUP,100ML BATCH- B12 QTY IS- 24 MRP- 45.50 EXP.DT- MAR'13  ");
  // The working date itself counts as near expiry.
  const std::string today = app::expiry_ticker_text(entry("Tab", "X", 3, working, 1), working);
  EXPECT_EQ(today.substr(0, 17), "NEAR EXPIRY    **") << today;
  EXPECT_NE(today.find("EXP.DT- APR'13  "), std::string::npos) << today;
}

class ShellTest : public test::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ui::register_text_preview();
    shell_->UPDATESTATUSBAR(true);
    saved_folders_ = app::outside_folders();
    app::outside_folders().programs = programs_.path();
    old_starter_ = app::set_program_starter([this](const std::vector<std::string>& argv) {
      started_.push_back(argv);
      return start_result_;
    });
  }
  void TearDown() override {
    app::set_program_starter(old_starter_);
    app::outside_folders() = saved_folders_;
    ShellFixture::TearDown();
  }
  std::string status() const {
    const gui::StatusItem* item = shell_->status_item(Symbol("SBTXTITEM"));
    return item ? item->text : std::string("<none>");
  }
  void several_principals(const std::string& pc) {
    settings::sysconst().MULTIPCOMP = true;
    settings::vxconst().PCOMP = pc;
  }
  test::TempDir programs_{"shellcmd_prog"};
  app::OutsideFolders saved_folders_;
  app::ProgramStarter old_starter_;
  std::vector<std::vector<std::string>> started_;
  int start_result_ = 0;
};

TEST_F(ShellTest, TickerCyclesThroughTheListAndLeavesTheBarAloneWhenItHasNothingToShow) {
  global_->set(Symbol("CURRENTDATE"), Usual(Date::from_ymd(2013, 4, 1)));
  shell_->set_status_item(Symbol("SBTXTITEM"), "before");
  // Nothing to show: the flag off, or an empty list.
  global_->set(Symbol("MAINARRAY"), Usual(Array{Usual(entry("A", "1", 1, Date::from_ymd(2013, 5, 1), 1))}));
  shell_->TIMER();
  EXPECT_EQ(status(), "before") << "the user's flag is off";
  global_->set(Symbol("USERSHOWEXP"), Usual(true));
  global_->set(Symbol("MAINARRAY"), Usual(Array()));
  shell_->TIMER();
  EXPECT_EQ(status(), "before") << "empty list";
  // Two entries, shown in turn and again from the first.
  global_->set(Symbol("MAINARRAY"), Usual(Array{Usual(entry("First", "1", 1, Date::from_ymd(2013, 5, 1), 1)),
                                                Usual(entry("Second", "2", 1, Date::from_ymd(2013, 5, 1), 1))}));
  std::vector<std::string> shown;
  for (int i = 0; i < 3; ++i) {
    shell_->TIMER();
    shown.push_back(status().substr(19, 6));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"FIRST,", "SECOND", "FIRST,"}));
  // A shorter list than the counter (another company): the first again.
  global_->set(Symbol("MAINCOUNTER"), Usual(9L));
  shell_->TIMER();
  EXPECT_EQ(status().substr(19, 6), "FIRST,");
}

TEST_F(ShellTest, TheTickerRunsFromOneRepeatingTimerHoweverOftenItIsStarted) {
  global_->set(Symbol("USERSHOWEXP"), Usual(true));
  global_->set(Symbol("MAINARRAY"), Usual(Array{Usual(entry("Only", "1", 1, Date::from_ymd(2099, 5, 1), 1))}));
  app::start_expiry_ticker(*shell_, 4);
  app::start_expiry_ticker(*shell_, 4);
  int ours = 0;
  for (const gui::TimerInfo& t : gui::timers())
    if (t.repeat && t.interval == std::chrono::seconds(4)) {
      ++ours;
      gui::fire_timer(t.id);
    }
  EXPECT_EQ(ours, 1);
  EXPECT_EQ(status().substr(0, 21), "NEAR EXPIRY    **  ON");
}

TEST(MemoryStatus, EveryStatisticLineIsSixtyCharactersAndTheGarbageCollectionSitsBetweenTheReadings) {
  int collected_at = -1, asked = 0;
  app::MemoryProbe probe;
  probe.runtime = [&](int selector) -> std::uint32_t {
    ++asked;
    return selector == 0 ? 4294967295u : static_cast<std::uint32_t>(selector);
  };
  probe.collect = [&] { collected_at = asked; };
  const std::string t = app::memory_status_text(probe, Date::from_ymd(2013, 4, 1), "09:05:07");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < t.size();) {
    const std::size_t end = t.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    lines.push_back(t.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 2u + 28u + 2u + 1u);
  EXPECT_EQ(lines[0], "Memory Status At 01/04/13 09:05:07");
  EXPECT_EQ(lines[1], std::string(30, '-'));
  EXPECT_EQ(lines.back(), std::string(30, '-'));
  EXPECT_EQ(lines[4], "") << "after row 2";
  EXPECT_EQ(lines[5], std::string("Collect if required :") + std::string(29, ' '));
  EXPECT_EQ(lines[8], "") << "after row 5";
  EXPECT_EQ(collected_at, 2) << "rows 1 and 2 before, rows 4 and 5 after";
  for (std::size_t i : {2u, 3u, 6u, 7u, 9u, 31u}) EXPECT_EQ(lines[i].size(), 60u) << lines[i];
  EXPECT_EQ(lines[2], "Number of RegisterAxit() active        :          " + std::string("        20"));
  EXPECT_EQ(lines[29].substr(50), "4294967295") << "ten digits fill the field";
  EXPECT_EQ(lines[31].substr(0, 44), "GlobalMemoryStatus() function(dwMemoryLoad):");
}

TEST(OutsideLinks, QueryFilesAndCommandLinesCarryThePrincipalWhereThePartsSay) {
  // One principal: no prefix anywhere.
  EXPECT_EQ(app::query_file_name("Sales.Qry", ""), "Sales.Qry");
  EXPECT_EQ(app::query_file_name("PDDTL.Qry", "2"), "2PDDTL.qry");
  EXPECT_FALSE(app::query_file_name("S", ""));
  const std::string one = *app::query_file_text("Sales.Qry", "");
  EXPECT_NE(one.find("From stock as ST \r\nInner join product as PD"), std::string::npos);
  EXPECT_NE(one.find("Left join CATMST as CT"), std::string::npos);
  // Several: the per-principal tables carry the code, the shared ones do not.
  const std::string two = *app::query_file_text("Purch.Qry", "2");
  EXPECT_NE(two.find("From 2stock as ST \r\n"), std::string::npos);
  EXPECT_NE(two.find("Inner join 2group as GP"), std::string::npos);
  EXPECT_NE(two.find("Inner join Supplier as su"), std::string::npos);
  EXPECT_NE(two.find("Left join Station as SN on SN.SNName =su.SUSTATION \r\n"), std::string::npos);
  EXPECT_NE(two.find("SU.SUCODE as PartyCode"), std::string::npos);
  std::size_t lines = 0;
  for (std::size_t at = two.find("\r\n"); at != std::string::npos; at = two.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 8u);
  // A file of another principal is not current; the same principal's is.
  EXPECT_TRUE(app::query_file_current(two, "Purch.Qry", "2"));
  EXPECT_FALSE(app::query_file_current(two, "Purch.Qry", ""));
  EXPECT_FALSE(app::query_file_current(one, "Sales.Qry", "2"));
  // The argument vectors.
  EXPECT_EQ(app::order_exchange_arguments("P", ""), (std::vector<std::string>{"VX", "P"}));
  EXPECT_EQ(app::order_exchange_arguments("P", "2"), (std::vector<std::string>{"VX", "P", "2"}));
  EXPECT_EQ(app::mis_arguments("Sales.Qry", "2"), (std::vector<std::string>{"VX", "2Sales.Qry", "2"}));
  EXPECT_EQ(app::one_mis_arguments("Stock.Qry", "2"), (std::vector<std::string>{"VX", "Stock.Qry", "2"}));
}

TEST(OutsideLinks, OnlyPlainNamesAreHandedToTheOutsidePrograms) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"Sales.Qry", true}, {"2", true},      {"MY_REP-1.qry", true}, {"", false},
               {"-x", false},       {"../x", false},  {"a b", false},         {"a;rm -rf", false},
               {".hidden", false},  {"a/b", false},   {"a\\b", false},        {"$(id)", false}};
  for (const auto& c : cases) EXPECT_EQ(app::valid_link_argument(c.text), c.ok) << c.text;
  EXPECT_FALSE(app::valid_link_argument(std::string(65, 'a')));
}

TEST_F(ShellTest, MisSalesWritesItsFilesOnceAndStartsTheViewerWithThePrincipal) {
  several_principals("2");
  shell_->send(Symbol("MISSALES"));
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (std::vector<std::string>{programs_ / "LumaView.exe", "VX", "2Sales.Qry", "2"}));
  const std::string query = company_ / "2Sales.Qry";
  EXPECT_EQ(read(query), *app::query_file_text("Sales.Qry", "2"));
  EXPECT_EQ(read(programs_ / "VSyspath.txt"), company_.path() + "\r\n7200000\r\n1\r\n900000\r\n900000\r\n");
  // A query file the user changed that still reads this principal stays.
  write(query, *app::query_file_text("Sales.Qry", "2") + "and ST.STQTYIN > 0\r\n");
  shell_->send(Symbol("MISSALES"));
  EXPECT_NE(read(query).find("STQTYIN > 0"), std::string::npos);
  // A start file that names another company folder is written again.
  write(programs_ / "VSyspath.txt", "/elsewhere\r\n7200000\r\n1\r\n900000\r\n900000\r\n");
  shell_->send(Symbol("MISSALES"));
  EXPECT_EQ(read(programs_ / "VSyspath.txt").substr(0, company_.path().size()), company_.path());
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ShellTest, LinkCommandsRefuseUnsafeArgumentsAndSayWhenTheProgramIsMissing) {
  for (const char* bad : {"", "-rf", "../../etc/passwd", "a b"}) {
    shell_->send(Symbol("ONEMISUTLPRINT"), {Usual(bad)});
    shell_->send(Symbol("LINKMIS"), {Usual(bad)});
  }
  EXPECT_TRUE(started_.empty());
  ASSERT_FALSE(boxes_.boxes().empty());
  EXPECT_EQ(boxes_.boxes().back().text, "Invalid Argument");
  // A principal code that is no plain name is not handed on either.
  several_principals("2 x");
  shell_->send(Symbol("EVORANSTOCK"));
  EXPECT_TRUE(started_.empty());
  // The order-exchange program with one principal; not installed here.
  settings::sysconst().MULTIPCOMP = false;
  start_result_ = ENOENT;
  shell_->send(Symbol("EVORANPRICELIST"));
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (std::vector<std::string>{programs_ / "EVoran.exe", "VX", "P"}));
  EXPECT_EQ(boxes_.boxes().back().text, programs_ / "EVoran.exe" + " is not installed on this computer.");
}

TEST_F(ShellTest, LinkMisWithoutAKnownQueryWritesNoQueryFile) {
  shell_->send(Symbol("LINKMIS"));
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (std::vector<std::string>{programs_ / "LumaView.exe", "VX", "S"}));
  for (const auto& e : std::filesystem::directory_iterator(company_.path()))
    ADD_FAILURE() << "unexpected file " << e.path();
}

TEST_F(ShellTest, InformationBoxesAndCommandsOfWindowsNotInThisVersionSaySo) {
  host_.answer_modal([](gui::Window& w) {
    w.DESTROY();
    return Usual();
  });
  shell_->send(Symbol("VATFORM47"));
  // The closing has its window now: its parameters are asked for, no box.
  std::string closing_caption;
  host_.answer_modal([&closing_caption](gui::Window& w) {
    closing_caption = w.caption();
    w.DESTROY();
    return Usual();
  });
  shell_->send(Symbol("CLOSEDATA"));
  EXPECT_TRUE(boxes_.boxes().empty());
  EXPECT_EQ(closing_caption, "Close Financial Year");
}

// An entry form whose user keeps the entry in progress: it refuses to
// close.
class Keeper : public ui::TBFORM {
 public:
  bool QUERYCLOSE() override { return false; }
};

TEST_F(ShellTest, ClosingAllWindowsAsksEachAndAChangeOfCompanyStopsWhenOneRefuses) {
  auto keeper = rt::make_ref<Keeper>();
  gui::Window::construct(*keeper, rt::Ref<gui::Window>(shell_.get()));
  keeper->gui::Window::SHOW();
  auto plain = rt::make_ref<gui::Window>();
  gui::Window::construct(*plain, rt::Ref<gui::Window>(shell_.get()));
  EXPECT_FALSE(shell_->CLOSEALLWINDOW());
  EXPECT_TRUE(plain->destroyed());
  EXPECT_FALSE(keeper->destroyed());
  EXPECT_FALSE(shell_->CHANGECOMPANY());
  EXPECT_EQ(shell_->children().size(), 1u) << "no company list over the kept window";
  keeper->DESTROY();
  EXPECT_TRUE(shell_->CLOSEALLWINDOW()) << "nothing left to ask";
}

}  // namespace

namespace {

TEST_F(ShellTest, ACompanyWithoutItsConstantsFileIsNamedAndTheCompanyListComesBack) {
  app::set_current_principal(rt::make_ref<app::CURPCOMPANYCLASS>());
  app::current_principal().OLDPCCODE = "X";
  EXPECT_TRUE(shell_->DEFINEVXMENU(true));
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_NE(boxes_.boxes()[0].text.find(company_ / "WVCONST.DBF"), std::string::npos) << boxes_.boxes()[0].text;
  EXPECT_EQ(app::current_principal().OLDPCCODE, "X") << "the data was not prepared";
  EXPECT_EQ(shell_->posted_count(), 1u) << "the company list, once the opening is over";
  EXPECT_FALSE(shell_->quit_requested());
}

}  // namespace

namespace {

// The per-user folder of the written files, for one test.
class UserFolder {
 public:
  explicit UserFolder(const std::string& path) {
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) old_ = v;
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  ~UserFolder() {
    if (old_)
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

 private:
  std::optional<std::string> old_;
};

TEST_F(ShellTest, TheMemoryReportGoesToTheUsersFolderAndOpensInTheTextViewer) {
  test::TempDir config{"shellcmd_cfg"};
  UserFolder folder(config.path());
  const std::string report = config / "quim/MemoryStatus.txt";
  shell_->send(Symbol("MEMORYSTATUS"));
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0].back(), report);
  const std::string first = read(report);
  EXPECT_EQ(first.rfind("Memory Status At ", 0), 0u);
  // A second run leaves only its own snapshot.
  shell_->send(Symbol("MEMORYSTATUS"));
  EXPECT_EQ(read(report).size(), first.size());
  EXPECT_EQ(read(report).find("Memory Status At ", 1), std::string::npos);
  EXPECT_TRUE(boxes_.boxes().empty());
  // A folder that cannot be made is reported and nothing is started.
  UserFolder blocked(config / "quim/MemoryStatus.txt/below");
  shell_->send(Symbol("MEMORYSTATUS"));
  EXPECT_EQ(started_.size(), 2u);
  ASSERT_EQ(boxes_.boxes().size(), 1u);
  EXPECT_NE(boxes_.boxes()[0].text.find("Cannot create the folder"), std::string::npos) << boxes_.boxes()[0].text;
}

TEST_F(ShellTest, ReleaseNotesAreWrittenAfreshAndEachCommandOpensItsOwnPreview) {
  test::TempDir config{"shellcmd_cfg"};
  UserFolder folder(config.path());
  const std::string notes = config / "quim/WhatsNew.txt";
  shell_->send(Symbol("CREATEWHATSNEW"));
  EXPECT_EQ(read(notes), app::release_notes_text());
  write(notes, "edited by hand\r\n");
  shell_->send(Symbol("CREATEWHATSNEW"));
  EXPECT_EQ(read(notes), app::release_notes_text());
  host_.keep_shown_windows();
  shell_->send(Symbol("WHATSNEW"));
  shell_->send(Symbol("WHATSNEW"));
  std::size_t previews = 0;
  for (gui::Window* w : shell_->children())
    if (w->is_instance_of(Symbol("TEXTPREVIEW"))) {
      ++previews;
      EXPECT_EQ(w->caption(), "What's New");
      EXPECT_EQ(static_cast<ui::TEXTPREVIEW*>(w)->text(), app::release_notes_text());
    }
  EXPECT_EQ(previews, 2u);
  EXPECT_TRUE(boxes_.boxes().empty());
}

}  // namespace

namespace {

TEST_F(ShellTest, TheEndOfTheRunLeavesItsMarkerAndAReadOnlyFolderTakesTheTransactionsLockDate) {
  auto company = rt::make_ref<app::CURCOMPANYCLASS>();
  company->ISNO = "001";
  app::set_current_company(company);
  const Date transactions = Date::from_ymd(2013, 3, 31);
  global_->set(Symbol("LOCKDATEFORTRAN"), Usual(transactions));
  EXPECT_TRUE(shell_->send(Symbol("ENDAPPLICATION")).as_logic());
  EXPECT_TRUE(std::filesystem::is_regular_file(company_ / "DRUNNING.TMP"));
  EXPECT_TRUE(global_->get(Symbol("LOCKDATE")).as_date().empty());
  // A marker that cannot be made: the backup offer works with the
  // transactions' lock date.
  std::filesystem::remove(company_ / "DRUNNING.TMP");
  std::filesystem::create_directory(company_ / "DRUNNING.TMP");
  EXPECT_TRUE(shell_->send(Symbol("ENDAPPLICATION")).as_logic());
  EXPECT_EQ(global_->get(Symbol("LOCKDATE")).as_date(), transactions);
  EXPECT_TRUE(boxes_.boxes().empty());
  app::set_current_company({});
}

TEST_F(ShellTest, TheOlderVoucherProgramAndTheSupportToolAreStartedAsTheirFoldersSay) {
  test::TempDir program{"shellcmd_exe"};
  id_->EXECUTABLEDIR(program.path());
  auto company = rt::make_ref<app::CURCOMPANYCLASS>();
  company->ISNO = "007";
  app::set_current_company(company);
  shell_->send(Symbol("VOUCHERBROWSERDOS"));
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (std::vector<std::string>{program / "VX.EXE", "007", "NIL", "NIL", "S", "NIL"}));
  // The support tool: the maker's copy, unless the program folder has one.
  app::outside_folders().maker = programs_.path();
  shell_->send(Symbol("ONLINESUPPORT"));
  write(program / "QuimQs.exe", "");
  shell_->send(Symbol("ONLINESUPPORT"));
  ASSERT_EQ(started_.size(), 3u);
  EXPECT_EQ(started_[1], (std::vector<std::string>{programs_ / "QuimQs.Exe"}));
  EXPECT_EQ(started_[2], (std::vector<std::string>{program / "QuimQs.exe"}));
  app::set_current_company({});
}

}  // namespace
