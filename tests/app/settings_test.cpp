// The settings file, the registry section, the date checks, the global
// constants and the printer codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/datecheck.h"
#include "app/fonts.h"
#include "app/globalconst.h"
#include "app/inifile.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/messages.h"

#include "platform/os/file_io.h"
#include "support/fault_loop.h"
#include "support/temp_dir.h"

namespace {

using namespace quim;
using rt::Date;
using rt::Usual;

class ProfileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = folder_.path();
    const char* x = std::getenv("XDG_CONFIG_HOME");
    old_xdg_ = x ? x : "";
    ::setenv("XDG_CONFIG_HOME", folder_.file("config").c_str(), 1);
  }
  void TearDown() override {
    rt::settings().default_dir = old_dir_;
    if (old_xdg_.empty())
      ::unsetenv("XDG_CONFIG_HOME");
    else
      ::setenv("XDG_CONFIG_HOME", old_xdg_.c_str(), 1);
  }
  test::TempDir folder_{"i7ini"};
  std::string old_dir_, old_xdg_;
};

TEST_F(ProfileFiles, WindowsProfileRules) {
  app::INIFILESPEC ini("QUIMAPP");
  EXPECT_EQ(ini.FULLPATH(), folder_.path() + "\\QUIMAPP.INI");
  ASSERT_TRUE(std::filesystem::exists(folder_.file("QUIMAPP.INI")));
  EXPECT_EQ(app::INIFILESPEC(folder_.path() + "/sub.txt").FULLPATH(), folder_.path() + "/sub.INI");

  ASSERT_TRUE(ini.WRITESTRING("Grid1", "COLS001", "  12,40 "));
  ASSERT_TRUE(ini.WRITESTRING("grid1", "freezecols", "2"));
  ASSERT_TRUE(ini.WRITESTRING("Other", "Name", std::string(40, 'x')));
  ASSERT_TRUE(ini.WRITEINT("Other", "Count", 42));
  ASSERT_TRUE(ini.WRITESTRING("Other", "Mixed", "12abc"));
  // Case-blind sections and keys; the stored value cut or padded to the default's length.
  EXPECT_EQ(ini.GETSTRING("GRID1", "cols001", "default"), "12,40  ");
  EXPECT_EQ(ini.GETSTRING("Other", "Name", std::string(31, ' ')), std::string(31, 'x'));
  EXPECT_EQ(ini.GETSTRING("Other", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.GETINT("other", "COUNT"), 42);
  EXPECT_EQ(ini.GETINT("Other", "Mixed"), 12);
  EXPECT_EQ(ini.GETINT("Other", "Name"), 0);
  rt::Array grid = ini.GETSECTION("Grid1");
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid[2].as_array()[1].str(), "freezecols");
  EXPECT_EQ(grid[2].as_array()[2].str(), "2");
  // A whole section replaced; the others stay.
  ASSERT_TRUE(ini.WRITESECTION("Grid1", rt::Array{Usual(rt::Array{" A ", Usual(5)})}));
  EXPECT_EQ(ini.GETSECTION("GRID1").size(), 1u);
  EXPECT_EQ(ini.GETINT("Grid1", "A"), 5);
  EXPECT_EQ(ini.GETINT("Other", "Count"), 42);
  // A line break cannot add a key of its own.
  ASSERT_TRUE(ini.WRITESTRING("Other", "Note", "a\r\nInjected=1"));
  EXPECT_EQ(ini.GETINT("Other", "Injected"), 0);
}

TEST_F(ProfileFiles, AFileThatCannotBeCreatedReadsAsMissing) {
  ASSERT_EQ(os::write_file_atomic(folder_.file("PLAIN"), "x"), 0);
  util::BoxRecorder boxes;
  app::INIFILESPEC ini(folder_.file("PLAIN") + "/NOT.INI");  // a folder under a file
  EXPECT_FALSE(ini.present());
  EXPECT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(ini.GETSTRING("A", "B", "abc"), "   ");
  EXPECT_EQ(ini.GETINT("A", "B"), 0);
  EXPECT_EQ(ini.GETSECTION("A").size(), 0u);
}

TEST_F(ProfileFiles, RegistrySectionIsPrivateToItsUser) {
  app::REGSETUP reg;
  EXPECT_EQ(reg.section(), "EMail");
  ASSERT_TRUE(reg.SETSTRING("SmtpServer", "mail.example.in"));
  ASSERT_TRUE(reg.SETINT("Port", 25));
  ASSERT_TRUE(reg.SETINT("Zero", 0));
  EXPECT_EQ(reg.QUERYSTRING("smtpserver"), "mail.example.in");
  EXPECT_EQ(reg.QUERYINT("Port"), 25u);
  EXPECT_EQ(reg.QUERYVALUE("Port").as_long(), 25);
  EXPECT_EQ(reg.QUERYVALUE("SmtpServer").str(), "mail.example.in");
  EXPECT_EQ(reg.QUERYVALUE("Zero").str(), "");
  EXPECT_EQ(reg.QUERYSTRING("Missing"), "");
  struct stat st {};
  ASSERT_EQ(::stat(reg.file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(reg.file(), folder_.file("config") + "/quim/EMail.REG");
}

TEST_F(ProfileFiles, AWriteThatFailsAnywhereLeavesTheOldProfileOrTheNewOne) {
  std::filesystem::create_directory(folder_.file("faults"));
  const std::string file = folder_.file("faults/QUIMAPP.INI");
  const std::string older = "[Grid1]\r\nCOLS001=12,40\r\n";
  test::FaultLayer faults;
  os::io::ScopedLayer installed(faults);
  test::for_each_fault(
      faults,
      [&] {
        std::filesystem::remove(file);
        ASSERT_EQ(os::write_file_atomic(file, older), 0);
      },
      [&] { return app::profile::put(file, "Grid1", "FREEZECOLS", "2") == 0; },
      [&](const test::FaultRun& r) {
        test::expect_old_or_new(r, file, older,
                                [](const std::string& b) { return b == "[Grid1]\r\nCOLS001=12,40\r\nFREEZECOLS=2\r\n"; },
                                {});
      });
}

TEST_F(ProfileFiles, APrivateProfileIsNarrowedToItsOwnerWhenWritten) {
  const std::string file = folder_.file("PRIVATE.REG");
  ASSERT_EQ(os::write_file_atomic(file, "[EMail]\r\n"), 0);
  ::chmod(file.c_str(), 0644);
  ASSERT_EQ(app::profile::put(file, "EMail", "Server", "mail.example.in", 0600), 0);
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A shared profile keeps the permissions it had.
  const std::string shared = folder_.file("SHARED.INI");
  ASSERT_EQ(os::write_file_atomic(shared, "[A]\r\n"), 0);
  ::chmod(shared.c_str(), 0664);
  ASSERT_EQ(app::profile::put(shared, "A", "B", "1"), 0);
  ASSERT_EQ(::stat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0664u);
}

TEST(DateCheck, YearOfTheWorkingDate) {
  struct Case {
    Date clock;
    bool asks;
  };
  const Case cases[] = {{Date::from_ymd(1999, 12, 31), true},
                        {Date::from_ymd(2000, 1, 1), false},
                        {Date::from_ymd(2079, 1, 1), false},
                        {Date::from_ymd(2079, 12, 31), false},
                        {Date::from_ymd(2080, 1, 1), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock.dtos());
    util::BoxRecorder boxes;
    int asked = 0;
    std::vector<Date> answers = {Date::from_ymd(2080, 3, 1), Date(), Date::from_ymd(2013, 4, 15)};
    Date got = app::CHECKCURRENTDATE(
        [&](std::string_view caption, Date start) -> std::optional<Date> {
          EXPECT_EQ(caption, "Enter Current Date");
          EXPECT_EQ(start, c.clock);
          Date a = answers[static_cast<std::size_t>(asked++)];
          if (a.empty()) return std::nullopt;  // cancelled
          return a;
        },
        c.clock);
    if (c.asks) {
      EXPECT_EQ(got, Date::from_ymd(2013, 4, 15));
      EXPECT_EQ(asked, 3);
      ASSERT_EQ(boxes.boxes().size(), 2u);
      EXPECT_EQ(boxes.boxes()[0].text, "Year of the date must be in between 2000 and 2079");
    } else {
      EXPECT_EQ(got, c.clock);
      EXPECT_EQ(asked, 0);
      EXPECT_TRUE(boxes.boxes().empty());
    }
  }
}

TEST(DateCheck, WindowAndReportDates) {
  util::WorkingDates saved = util::working_dates();
  util::working_dates().STARTFY = Date::from_ymd(2013, 4, 1);
  util::working_dates().ENDFY = Date::from_ymd(2014, 3, 31);
  util::working_dates().SDATE = Date::from_ymd(2012, 4, 1);
  util::BoxRecorder boxes;
  app::VALIDWINDOWDATE w;
  EXPECT_TRUE(w.VALIDATE(Usual(Date::from_ymd(2014, 3, 31))));
  EXPECT_FALSE(w.VALIDATE(Usual(Date())));
  EXPECT_FALSE(w.VALIDATE(Usual(Date::from_ymd(2013, 3, 31))));
  app::VALIDREPORTDATE r;
  int refocused = 0;
  EXPECT_TRUE(r.VALIDATE(Usual(Date::from_ymd(2012, 4, 1)), [&] { ++refocused; }));
  EXPECT_EQ(refocused, 0);
  EXPECT_TRUE(r.VALIDATE(Usual(Date()), [&] { ++refocused; }));
  EXPECT_EQ(refocused, 1);
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_EQ(boxes.boxes()[2].text, "Invalid Date. Date out of financial year.");
  util::working_dates() = saved;
  EXPECT_EQ(app::date_range_defaults(Date(), Date()).caption, "Enter Date Range");
}

TEST(GlobalConstants, DefaultsAndTypes) {
  auto g = rt::make_ref<app::GLOBALCONSTCLASS>();
  EXPECT_EQ(g->get(rt::Symbol("GPCDWIDTH")).as_long(), 5);
  EXPECT_EQ(g->get(rt::Symbol("PARTYNAMEWIDTH")).as_long(), 30);
  EXPECT_EQ(g->get(rt::Symbol("MACHINEID")).str().size(), 15u);
  EXPECT_EQ(g->get(rt::Symbol("MACHINEID")).str()[0], 'W');
  EXPECT_EQ(g->get(rt::Symbol("UNDERCHAR")).str(), std::string(1, static_cast<char>(196)));
  EXPECT_EQ(g->get(rt::Symbol("CASH")).str(), "CASH   ");
  EXPECT_TRUE(g->get(rt::Symbol("SUPERUSER")).as_logic());
  g->set(rt::Symbol("SUPERPWD"), Usual(false));
  EXPECT_FALSE(g->get(rt::Symbol("SUPERUSER")).as_logic());
  EXPECT_THROW(g->set(rt::Symbol("CURRENTDATE"), Usual("15/04/2013")), rt::RuntimeError);
  g->set(rt::Symbol("PGMARGIN"), Usual(16.0));
  EXPECT_EQ(g->get(rt::Symbol("DTLWINBKGND")).as_object().get(), g->get(rt::Symbol("APPBKGND")).as_object().get());
  EXPECT_NE(g->get(rt::Symbol("DEFAPPBKGND")).as_object().get(), g->get(rt::Symbol("APPBKGND")).as_object().get());

  auto zn = rt::make_ref<app::APPLICATIONID>();
  zn->CVERSION = "ZN 13.1";
  auto gz = rt::make_ref<app::GLOBALCONSTCLASS>(zn);
  EXPECT_EQ(gz->get(rt::Symbol("TXCDWIDTH")).as_long(), 7);
  EXPECT_EQ(gz->get(rt::Symbol("PARTYNAMEWIDTH")).as_long(), 35);
  EXPECT_EQ(&gz->APPID(), zn.get());
}

TEST(PrinterCodes, CodeSets) {
  app::FONTCONSTCLASS f;
  EXPECT_EQ(f.EMPH, "");
  f.SETFONTS("D", "D");
  EXPECT_EQ(f.NLQ_ON, "");
  EXPECT_EQ(f.EMPH_DS, "");
  EXPECT_EQ(f.DS_EMPH_UL, f.UL);
  EXPECT_EQ(f.NORMAL, std::string("\x1b!\0", 3));
  EXPECT_EQ(f.BNORMAL, "\x1b~10\x1bW0\x1bp0");
  EXPECT_EQ(f.COMP_OFF, f.NORMAL);
  f.SETFONTS("D", "D", true, false);
  EXPECT_EQ(f.COMP_OFF, f.PICA);
  f.SETFONTS("S", "B", true, true);
  EXPECT_EQ(f.NLQ_ON, "");
  EXPECT_EQ(f.COMP_OFF, "\x12");
  EXPECT_EQ(f.EMPH_DS, "\x1b" "E\x1bG");
  EXPECT_EQ(f.EM_DS_OFF, "\x1bH\x1b" "F");
  f.SETFONTS("D", "H");
  EXPECT_EQ(f.BNORMAL, f.NORMAL);
  EXPECT_EQ(f.EXP_COMP, "");
  f.SETFONTS("S", "H");
  EXPECT_EQ(f.EXP_COMP, "\x1b(s3B");
  EXPECT_EQ(f.UL_OFF, "\x1b&d@");
  f.RESETFONTS();
  EXPECT_EQ(f.get(rt::Symbol("HEIGHTHALF")).str(), "");

  app::TBFONT font(0, 12, "Courier New", 255);
  EXPECT_FALSE(font.bold_applied || font.underline_applied || font.fixed_applied);
  font.IROTATION(2700);
  EXPECT_EQ(font.IESCAPEMENT(), 2700);
  EXPECT_THROW(app::COLORBRUSH(Usual(5)), rt::RuntimeError);
  app::COLORBRUSH b(Usual(rt::Ref<rt::Object>(rt::make_ref<app::COLOR>(1, 2, 3))));
  EXPECT_EQ(b.OCOLOR->GREEN, 2);
}

}  // namespace

// The accounting constants' rows name fields of the real global constants,
// and each default is of the field's own kind (a wrong kind is the run
// time's data-type error) and is the value the object starts with.
#include "settings/praxparams.h"

namespace {

TEST(AccountingConstants, EveryRowNamesAFieldOfTheGlobalConstantsOfItsKind) {
  quim::app::GLOBALCONSTCLASS g;
  for (const quim::settings::PraxDef& d : quim::settings::prax_params()) {
    SCOPED_TRACE(std::string(d.name));
    const quim::rt::Symbol field(d.field);
    ASSERT_TRUE(g.has_access(field));
    const Usual start = g.get(field);
    const Usual dflt = quim::settings::prax_default(d);
    EXPECT_NO_THROW(g.set(field, dflt));
    // Widths that follow the second product differ by edition; dates are today.
    if (d.field == "GPCDWIDTH" || d.field == "TXCDWIDTH" || d.field == "PARTYNAMEWIDTH" ||
        d.kind == quim::settings::FieldKind::Date)
      continue;
    if (start.is_number())
      EXPECT_DOUBLE_EQ(start.as_double(), dflt.as_double());
    else if (start.is_logic())
      EXPECT_EQ(start.as_logic(), dflt.as_logic());
    else
      EXPECT_EQ(start.str(), dflt.str());
  }
}

}  // namespace

// The colour scheme in the company folder's colour file.
#include "data/colourconst.h"
#include "platform/runtime/memvar.h"
#include "util/memfile.h"

namespace {

class ColourFile : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = quim::rt::settings().default_dir;
    quim::rt::settings().default_dir = folder_.path() + "/";
    quim::settings::set_globalconst(quim::rt::make_ref<quim::app::GLOBALCONSTCLASS>());
  }
  void TearDown() override {
    quim::settings::set_globalconst({});
    quim::rt::memvar::release_all();
    quim::rt::settings().default_dir = old_dir_;
  }
  // A colour file holding the first `n` variables, each the colour (n, n, n).
  void write_file(int n) {
    quim::rt::memvar::PrivateFrame frame;
    for (int i = 1; i <= n; ++i) {
      char text[16];
      std::snprintf(text, sizeof text, "%03d%03d%03d", i, i, i);
      quim::rt::memvar::declare_private(quim::rt::Symbol("MCONST" + std::to_string(i)), Usual(text));
    }
    quim::util::_MEMSAVE(folder_.file("WINCOLOR.DBF"), "MCONST*", true);
  }
  static quim::util::Color grey(int n) { return {n, n, n}; }
  quim::test::TempDir folder_{"colours"};
  std::string old_dir_;
};

TEST_F(ColourFile, AFolderWithoutTheFileHasTheDefaultSchemeAndSavingWritesAllSixteen) {
  quim::data::set_colour_field("APPBKGND", {1, 2, 3});  // what another company left
  quim::data::RESCOLORCONST();
  EXPECT_EQ(quim::data::colour_field("APPBKGND"), (quim::util::Color{222, 181, 139}));
  EXPECT_EQ(quim::data::colour_field("OTHCTRLBKGND"), (quim::util::Color{230, 200, 160}));
  ASSERT_TRUE(quim::data::SAVECOLORCONST());
  quim::rt::memvar::PrivateFrame frame;
  for (int i = 1; i <= 16; ++i) quim::rt::memvar::declare_private(quim::rt::Symbol("MCONST" + std::to_string(i)));
  quim::util::_MEMRESTORE(folder_.file("WINCOLOR.DBF"), true);
  EXPECT_EQ(quim::rt::memvar::get(quim::rt::Symbol("MCONST1")).str(), "222181139");
  EXPECT_EQ(quim::rt::memvar::get(quim::rt::Symbol("MCONST14")).str(), "214214214");
  EXPECT_EQ(quim::rt::memvar::get(quim::rt::Symbol("MCONST16")).str(), "222181139");
}

TEST_F(ColourFile, OlderFilesGiveTheLaterColoursTheirDefaults) {
  struct Case {
    int variables;
    quim::util::Color current, other, detail;
  };
  const Case cases[] = {
      {13, {214, 214, 214}, {230, 200, 160}, grey(1)},  // detail window follows the application
      {14, {214, 214, 214}, {230, 200, 160}, grey(1)},  // one control background alone is not taken
      {15, grey(14), grey(15), grey(1)},
      {16, grey(14), grey(15), grey(16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variables);
    write_file(c.variables);
    quim::data::RESCOLORCONST();
    EXPECT_EQ(quim::data::colour_field("WINTEXT"), grey(3));
    EXPECT_EQ(quim::data::colour_field("CURCTRLBKGND"), c.current);
    EXPECT_EQ(quim::data::colour_field("OTHCTRLBKGND"), c.other);
    EXPECT_EQ(quim::data::colour_field("DTLWINBKGND"), c.detail);
  }
}

}  // namespace

// The printer constants: the derived commands, and a user's set kept.
#include "data/printerconst.h"
#include "util/savedparams.h"

namespace {

using quim::rt::Symbol;

class PrinterConstants : public ColourFile {
 protected:
  quim::app::GLOBALCONSTCLASS& g() { return *quim::app::global_constants(); }
  void set(const char* f, Usual v) { g().set(Symbol(f), std::move(v)); }
  Usual get(const char* f) { return g().get(Symbol(f)); }
};

TEST_F(PrinterConstants, ZeroTearCommandsFollowTheLinesAndThePrinterType) {
  struct Case {
    long type, lines;
    bool deskjet, bubblejet;
    bool zero_tear_after, hardware;
    long whole_inches;
    int part;  // the byte after ESC "j"; -1: left as it was
    const char* letter;
  };
  const Case cases[] = {
      {9, 9, false, false, true, false, 1, 108, "D"},
      {9, 6, false, false, true, false, 1, 0, "D"},
      {1, 0, false, true, true, false, 0, 0, "B"},
      {2, 9, true, true, true, true, 7, -1, "H"},  // the printer moves the paper: the feeds stay
      {4, 9, false, false, false, false, 7, -1, "D"},  // no zero tear on this model
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.lines);
    set("USEZEROTEAR", Usual(true));
    set("PRINTERTYPEN", Usual(c.type));
    set("FWDLFNOS", Usual(c.lines));
    set("DESKJET", Usual(c.deskjet));
    set("BUBBLEJET", Usual(c.bubblejet));
    set("HWFEATURE", Usual(false));
    set("REVLFNOS", Usual(7));
    set("PARTREVLF", Usual("old"));
    quim::data::derive_printer_commands();
    EXPECT_EQ(get("USEZEROTEAR").as_logic(), c.zero_tear_after);
    EXPECT_EQ(get("HWFEATURE").as_logic(), c.hardware);
    EXPECT_EQ(get("REVLFNOS").as_long(), c.whole_inches);
    EXPECT_EQ(get("PARTREVLF").str(), c.part < 0 ? std::string("old") : std::string("\x1Bj") + char(c.part));
    EXPECT_EQ(get("PRINTERTYPE").str(), c.letter);
    EXPECT_EQ(get("SIXINCHLEN").str(), std::string("\x1B" "C\0\x06", 4));
  }
}

TEST_F(PrinterConstants, AUsersSetComesBackWithoutTrailingBlanks) {
  set("CUSERCODE", Usual("ADMIN"));
  set("PRINTERTYPEN", Usual(7));
  set("FWDLFNOS", Usual(12));
  set("USEZEROTEAR", Usual(true));
  set("PRNSETUPSTR", Usual("\x1B@   "));
  set("PRINTDATE", Usual(false));
  // No user-parameter table in this run: the company's settings file keeps it.
  ASSERT_TRUE(quim::data::SAVEPRNCONST("CLERK"));
  EXPECT_EQ(get("CUSERCODE").str(), "ADMIN");  // the current user is put back
  set("PRINTERTYPEN", Usual(9));
  set("FWDLFNOS", Usual(0));
  set("PRNSETUPSTR", Usual(""));
  set("PRINTDATE", Usual(true));
  ASSERT_TRUE(quim::data::RESPRNCONST("CLERK"));
  EXPECT_EQ(get("PRINTERTYPEN").as_long(), 7);
  EXPECT_EQ(get("FWDLFNOS").as_long(), 12);
  EXPECT_EQ(get("PRNSETUPSTR").str(), "\x1B@");
  EXPECT_FALSE(get("PRINTDATE").as_logic());
  EXPECT_EQ(get("REVLFNOS").as_long(), 2);  // 12 lines are two inches
  EXPECT_EQ(get("CUSERCODE").str(), "ADMIN");
}

}  // namespace
