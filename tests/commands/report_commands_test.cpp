// The main window's command dispatch and its report commands: the order in
// which a menu name is offered, the launcher that creates a report owned by
// the shell and sends it EXPOSE with the row's arguments, forwarders and
// commands that take arguments, captions built from settings, and the box
// shown while a report is not available.
#include "commands/report_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/mainwindow.h"
#include "commands/command_dispatch.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "support/temp_dir.h"
#include "util/messages.h"

namespace {

using namespace quim;
using rt::Symbol;
using rt::Usual;

// ---- a stand-in report: records how it was built and what EXPOSE got --------------

struct Launch {
  std::string report;
  rt::Object* owner = nullptr;
  std::vector<Usual> built_with;
  std::vector<Usual> exposed;
  bool exposed_sent = false;
  // Held as its parameter window holds a report.
  rt::Ref<rt::Object> report_object;
};
std::vector<Launch>& launches() {
  static std::vector<Launch> l;
  return l;
}

class TestReport : public rt::Object {
 public:
  explicit TestReport(const rt::ClassInfo& c) : class_(c) {}
  const rt::ClassInfo& class_info() const override { return class_; }
  Usual INIT(std::span<const Usual> args) {
    launch_ = launches().size();
    Launch l{class_.name().name()};
    if (!args.empty() && args[0].is_object()) l.owner = args[0].as_object().get();
    if (!args.empty()) l.built_with.assign(args.begin() + 1, args.end());
    l.report_object = rt::Ref<rt::Object>(this);
    launches().push_back(std::move(l));
    return Usual();
  }
  Usual EXPOSE(std::span<const Usual> args) {
    Launch& l = launches()[launch_];
    l.exposed.assign(args.begin(), args.end());
    l.exposed_sent = true;
    // The report may change an array it was given.
    if (!args.empty() && args[0].is_array()) {
      rt::Array a = args[0].as_array();
      a.add(Usual("changed"));
    }
    return Usual(true);
  }

 private:
  const rt::ClassInfo& class_;
  std::size_t launch_ = 0;
};

// Registers a stand-in report class of that name (once per process).
void register_test_report(const char* name) {
  static std::deque<rt::ClassInfo> classes;
  static std::set<std::string> done;
  if (!done.insert(name).second) return;
  const std::size_t at = classes.size();
  classes.push_back(
      rt::ClassInfo(name)
          .factory([at] { return rt::Ref<rt::Object>(rt::make_ref<TestReport>(classes[at])); })
          .method("INIT",
                  [](rt::Object& o, std::span<const Usual> a) { return static_cast<TestReport&>(o).INIT(a); })
          .method("EXPOSE", [](rt::Object& o, std::span<const Usual> a) {
            return static_cast<TestReport&>(o).EXPOSE(a);
          }));
  rt::register_class(classes.back());
}

// The reports these tests build; every other report of the tables stays
// unavailable.
constexpr const char* kBuiltReports[] = {
    "PRODSALE", "PRICELIST", "PRODLIST", "REPLSUM", "DLYREP", "EXPSTOCKREPO", "BREAKREPO", "PDWISEHUBLD", "AGEINGSTK",
    // the books of account, one report a line
    "CHQDIS",
    "SELFCHEQUES",
    "MISSINGCHEQUES",
    "DBPRINT",
    "CBPRINT",
    "LEDGER",
    "VNPRINT",
    "CALCINTEREST",
    "ACST",
    "ACSTSCH",
    "TRIALBALDETAIL",
    "ACCSUM",
    "MULTISCH",
    "STTRIALBALANCE",
    "STATEMENT",
};

// A window class that is also a shell method of the same name.
class BothWindow : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CMDTESTBOTH", &gui::Window::klass()).factory([] {
      ++made;
      return rt::Ref<rt::Object>(rt::make_ref<BothWindow>());
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  static inline int made = 0;
  static inline int method_runs = 0;
};

class PlainWindow : public gui::Window {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = rt::ClassInfo("CMDTESTPLAINWINDOW", &gui::Window::klass()).factory([] {
      last = rt::make_ref<PlainWindow>();
      return rt::Ref<rt::Object>(last);
    });
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Held as the screen holds a shown window.
  static inline rt::Ref<gui::Window> last;
};

std::string text_of(const Usual& v) {
  if (v.is_nil()) return "NIL";
  if (v.is_logic()) return v.as_logic() ? "TRUE" : "FALSE";
  if (v.is_symbol()) return "`" + v.as_symbol().name() + "`";
  if (v.is_string()) return "\"" + v.str() + "\"";
  if (v.is_number()) return std::to_string(v.as_long());
  if (v.is_array()) {
    std::string s = "{";
    const rt::Array a = v.as_array();
    for (std::size_t i = 1; i <= a.size(); ++i) s += (i > 1 ? ", " : "") + text_of(a[i]);
    return s + "}";
  }
  return "?";
}
std::string texts(const std::vector<Usual>& vs) {
  std::string s;
  for (std::size_t i = 0; i < vs.size(); ++i) s += (i ? ", " : "") + text_of(vs[i]);
  return s;
}

class ReportCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    app::register_main_window_class();
    app::add_report_commands(app::MAINWINDOW::klass());
    for (const char* r : kBuiltReports) register_test_report(r);
    rt::register_class(BothWindow::klass());
    app::MAINWINDOW::klass().add_method("CMDTESTBOTH", [](rt::Object&, std::span<const Usual>) {
      ++BothWindow::method_runs;
      return Usual(true);
    });
    rt::register_class(PlainWindow::klass());
    old_dir_ = rt::settings().default_dir;
    rt::settings().default_dir = folder_.path();
    sys_ = rt::make_ref<settings::SYSCONSTCLASS>();
    settings::set_sysconst(sys_);
    shell_ = rt::make_ref<app::MAINWINDOW>();
    gui::Window::construct(*shell_, {});
    launches().clear();
    BothWindow::made = BothWindow::method_runs = 0;
  }
  void TearDown() override {
    if (!shell_->destroyed()) shell_->DESTROY();
    launches().clear();
    PlainWindow::last = nullptr;
    settings::set_sysconst({});
    rt::settings().default_dir = old_dir_;
  }
  void run(const char* command, std::initializer_list<Usual> args = {}) {
    shell_->send(Symbol(command), args);
  }
  std::string log() { return os::read_file(folder_.file("QUIMERR.LOG")).value_or(""); }

  test::TempDir folder_{"cmdlaunch"};
  std::string old_dir_;
  util::BoxRecorder boxes_;
  rt::Ref<settings::SYSCONSTCLASS> sys_;
  rt::Ref<app::MAINWINDOW> shell_;
};

// ---- the tables ---------------------------------------------------------------------

TEST_F(ReportCommands, EveryCommandOpensItsReportRunsAnotherCommandOrSaysTheReportIsNotAvailable) {
  const std::set<std::string> built(std::begin(kBuiltReports), std::end(kBuiltReports));
  std::set<std::string> names;
  std::size_t rows = 0;
  for (const app::ReportCommandTable& t : app::report_command_tables()) {
    for (const app::ReportCommandRow& row : t.rows) {
      ++rows;
      SCOPED_TRACE(row.command);
      EXPECT_TRUE(names.insert(row.command).second) << "listed twice";
      ASSERT_NO_THROW(app::parse_command_arguments(row.arguments));
      EXPECT_EQ(app::command_route(*shell_, Symbol(row.command)), app::CommandRoute::ShellMethod);
      launches().clear();
      const std::size_t boxes_before = boxes_.boxes().size();
      shell_->command(Symbol(row.command));
      const std::string forward = app::forwarded_command(row.opens);
      const std::string report = forward.empty() ? row.opens : std::string();
      if (!forward.empty()) {
        // A forwarder reaches a command of the shell, which opens its report
        // or says it is not available.
        EXPECT_TRUE(shell_->has_method(Symbol(forward)));
        EXPECT_EQ(launches().size() + (boxes_.boxes().size() - boxes_before), 1u);
      } else if (built.count(report)) {
        ASSERT_EQ(launches().size(), 1u);
        EXPECT_EQ(launches()[0].report, report);
        EXPECT_TRUE(launches()[0].exposed_sent);
        EXPECT_EQ(boxes_.boxes().size(), boxes_before);
      } else {
        EXPECT_TRUE(launches().empty());
        ASSERT_EQ(boxes_.boxes().size(), boxes_before + 1);
        const auto& box = boxes_.boxes().back();
        EXPECT_EQ(box.caption, "Report Not Available");
        EXPECT_EQ(box.text, app::report_not_available_text(app::report_title(row)));
        EXPECT_FALSE(app::report_title(row).empty());
      }
    }
  }
  EXPECT_EQ(rows, 46u + 18 + 16 + 39 + 53 + 25 + 13 + 13 + 9);
  // Nothing was opened but the reports.
  EXPECT_TRUE(shell_->children().empty());
}

TEST_F(ReportCommands, TheNotAvailableBoxNamesTheReportByItsCaptionOrItsDescription) {
  struct Case {
    const char* command;
    const char* title;
  } cases[] = {
      {"CMLIST", "Check List"},
      {"CUSTSALE_POSTPCWISE", "Posting Account-Principle Wise Sales"},
      {"PRODSALE_BTWISE", "Batch Wise Sales"},
      {"SNARRGOS_LOCALITYCUSTSUMAG", "Locality wise Ageing-Customer Summary"},
      {"QZV", "Target against sales and achievement per representative"},
      {"EXPIRY", "Near Expiry Goods"},
  };
  for (const Case& c : cases) {
    const std::size_t before = boxes_.boxes().size();
    run(c.command);
    ASSERT_EQ(boxes_.boxes().size(), before + 1) << c.command;
    EXPECT_EQ(boxes_.boxes().back().text,
              std::string("The report \"") + c.title + "\" is not available in this version.");
  }
}

// ---- the launcher ---------------------------------------------------------------------

TEST_F(ReportCommands, AReportIsInitialisedWithTheShellAndTwoFalseFlagsAndExposedWithTheRowsArguments) {
  ASSERT_TRUE(shell_->command(Symbol("PRODSALE_CATPDCUSTBILLWISE")));
  ASSERT_EQ(launches().size(), 1u);
  const Launch& l = launches()[0];
  EXPECT_EQ(l.report, "PRODSALE");
  EXPECT_EQ(l.owner, shell_.get());
  EXPECT_EQ(texts(l.built_with), "FALSE, FALSE");
  EXPECT_EQ(texts(l.exposed),
            "`PD`, TRUE, `CUST`, \"Category-Product-Customer Bill Wise Sales\", TRUE, TRUE");
  EXPECT_TRUE(boxes_.boxes().empty());

  // The same command again opens a second, independent report.
  shell_->command(Symbol("PRODSALE_CATPDCUSTBILLWISE"));
  ASSERT_EQ(launches().size(), 2u);
  EXPECT_NE(launches()[0].report_object, launches()[1].report_object);
}

TEST_F(ReportCommands, AClassThatIsNoReportIsARunTimeErrorNotASilentSuccess) {
  static const rt::ClassInfo plain = rt::ClassInfo("CMDTESTNOTAREPORT").factory([] {
    return rt::Ref<rt::Object>(rt::make_ref<TestReport>(plain));
  });
  rt::register_class(plain);
  EXPECT_ANY_THROW(app::launch_report(*shell_, Symbol("CMDTESTNOTAREPORT"), {}, "Not A Report"));
  EXPECT_TRUE(boxes_.boxes().empty());
}

TEST_F(ReportCommands, ForwardersAndCommandsWithArgumentsPassThemOnWithNilForWhatIsLeftOut) {
  struct Case {
    const char* command;
    std::vector<Usual> args;
    const char* report;
    const char* exposed;
  } cases[] = {
      {"PRICELIST_GENWISE", {}, "PRICELIST", "5, NIL, NIL, \"Genric wise Price List\""},
      {"PRICELIST", {}, "PRICELIST", "NIL, NIL, NIL, NIL"},
      {"PRODLIST_GROUPWISE", {}, "PRODLIST", "3, \"Visual Aid-Group wise\""},
      {"PRODLIST", {Usual(2)}, "PRODLIST", "2, NIL"},
      {"PIREPLSUMVALUEWISE", {}, "REPLSUM", "FALSE, \"Value wise Replacement Summary\", TRUE"},
      {"REPLSUMPRODWISE", {}, "REPLSUM", "TRUE, \"Product wise Replacement Summary\", FALSE"},
      {"DLYREPAGEINGSTOCK", {}, "AGEINGSTK", ""},
      {"AGEINGSTK", {}, "AGEINGSTK", ""},
      {"BREAKREPO", {}, "BREAKREPO", "NIL, \"Date Wise Godown Breakage\", \"Date wise Godown Brk/Exp\""},
      {"MISSINGENTRYNO", {}, "", ""},
  };
  for (const Case& c : cases) {
    launches().clear();
    shell_->send(Symbol(c.command), c.args);
    if (!*c.report) {
      EXPECT_TRUE(launches().empty()) << c.command;
      continue;
    }
    ASSERT_EQ(launches().size(), 1u) << c.command;
    EXPECT_EQ(launches()[0].report, c.report) << c.command;
    EXPECT_EQ(texts(launches()[0].exposed), c.exposed) << c.command;
    EXPECT_EQ(texts(launches()[0].built_with), "FALSE, FALSE") << c.command;
  }
}

TEST_F(ReportCommands, TheRateVariationReportGetsItsOwnFreshListOfSectionsEachRun) {
  run("DLYREPRATEVARIATION");
  run("DLYREPRATEVARIATION");
  run("DLYREP");
  ASSERT_EQ(launches().size(), 3u);
  EXPECT_EQ(texts(launches()[1].exposed),
            "{`MDESUM`, `MBLDIFRT`, `MPINEWRT`, `MPICALC`, `MBHHOLD`, \"changed\"}, FALSE, NIL, TRUE, "
            "\"RATE VARIATION REPORT\"");
  // Each report changed its own list only: one mark each.
  const rt::Array first = launches()[0].exposed[0].as_array(), second = launches()[1].exposed[0].as_array();
  EXPECT_FALSE(first.same(second));
  EXPECT_EQ(first.size(), 6u);
  EXPECT_EQ(second.size(), 6u);
  EXPECT_TRUE(launches()[2].exposed.empty());
}

TEST_F(ReportCommands, CaptionsBuiltFromSettingsFollowTheSettingWhenTheCommandRuns) {
  struct Case {
    const char* command;
    bool use_expiry;
    const char* transfer_name;
    const char* exposed;
  } cases[] = {
      {"EXPSTOCKREPO_CODEWISE", true, "",
       "1, \"Batch Wise Exp./Brkg. Stock (Code Wise)\", \"Expiry/Breakage-Batch wise Stock (Code wise)\""},
      {"EXPSTOCKREPO_GPWISE", false, "",
       "3, \"Batch Wise /Brkg. Stock (Group wise)\", \"Expiry/Breakage-Batch wise Stock (Group wise)\""},
      {"DTWISEBREAKAGE", true, "", "\"B\", \"Self Breakage/Expiry\""},
      {"DTWISEBREAKAGE", false, "", "\"B\", \"Self Breakage\""},
      {"PDWISEHUBLD_TROUT", true, "", "\"O\", \"Product wise Transfer Out\""},
      {"PDWISEHUBLD_TROUT", true, "     ", "\"O\", \"Product wise Transfer Out\""},
      {"PDWISEHUBLD_TROUT", true, "Stock Transfer  ", "\"O\", \"Product wise Stock Transfer  \""},
  };
  for (const Case& c : cases) {
    sys_->USEEXPIRY = c.use_expiry;
    sys_->TOINVNAME = c.transfer_name;
    launches().clear();
    run(c.command);
    ASSERT_EQ(launches().size(), 1u) << c.command;
    EXPECT_EQ(texts(launches()[0].exposed), c.exposed) << c.command;
  }
}

TEST(ReportCommandNotation, TextsOutsideTheNotationAreRefusedWithThePosition) {
  for (const char* bad :
       {"`GP", "\"open", "TRUE FALSE", "MAYBE", "$0", "if(USEEXPIRY \"x\")", "{$1}", "1,", "xor(A, \"b\")"}) {
    EXPECT_THROW(app::parse_command_arguments(bad), std::invalid_argument) << bad;
  }
  try {
    app::parse_command_arguments("1, MAYBE");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("position"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(app::parse_command_arguments("").empty());
  EXPECT_EQ(app::parse_command_arguments("-2, NIL, \"a, b\"").size(), 3u);
}

// ---- the dispatch of a menu choice ----------------------------------------------------------------

TEST_F(ReportCommands, ANoMethodNameRunsTheShellMethodWithItsTextOrAnEmptyText) {
  const std::string name = std::string("NOMETHOD\x80") + "PRODLIST";
  EXPECT_EQ(app::command_route(*shell_, Symbol(name)), app::CommandRoute::NoMethod);
  EXPECT_TRUE(shell_->command(Symbol(name)));
  EXPECT_TRUE(shell_->command(Symbol(name + "\x80" + "CODE")));
  ASSERT_EQ(launches().size(), 2u);
  EXPECT_EQ(texts(launches()[0].exposed), "\"\", NIL");
  EXPECT_EQ(texts(launches()[1].exposed), "\"CODE\", NIL");
}

TEST_F(ReportCommands, NamesNothingTakesAreLoggedAndCreateNothing) {
  // A no-method name whose method the shell lacks goes on to the standard
  // handling, which has nothing of that name either.
  const std::string missing = std::string("NOMETHOD\x80") + "NOSUCHCOMMAND";
  for (const std::string& n : {missing, std::string("NOSUCHCOMMAND"), std::string("TBERRORBOXX")}) {
    EXPECT_EQ(app::command_route(*shell_, Symbol(n)), app::CommandRoute::Unknown) << n;
    EXPECT_FALSE(shell_->command(Symbol(n))) << n;
  }
  EXPECT_TRUE(shell_->children().empty());
  const std::string l = log();
  EXPECT_NE(l.find(app::unknown_command_text(Symbol("NOSUCHCOMMAND"))), std::string::npos) << l;
  EXPECT_NE(l.find(app::unknown_command_text(Symbol(missing))), std::string::npos) << l;
  // The exit menu's "&No" only closes its pull-down: nothing to log.
  const std::size_t size = l.size();
  EXPECT_TRUE(shell_->command(Symbol("EXIT_NO")));
  EXPECT_EQ(log().size(), size);
}

TEST_F(ReportCommands, AMethodOfTheShellGoesBeforeAWindowClassOfTheSameName) {
  EXPECT_EQ(app::command_route(*shell_, Symbol("CMDTESTBOTH")), app::CommandRoute::ShellMethod);
  EXPECT_TRUE(shell_->command(Symbol("CMDTESTBOTH")));
  EXPECT_EQ(BothWindow::method_runs, 1);
  EXPECT_EQ(BothWindow::made, 0);
  // A window class nothing else takes opens with the shell as owner.
  EXPECT_EQ(app::command_route(*shell_, Symbol("CMDTESTPLAINWINDOW")), app::CommandRoute::WindowClass);
  EXPECT_TRUE(shell_->command(Symbol("CMDTESTPLAINWINDOW")));
  ASSERT_EQ(shell_->children().size(), 1u);
  EXPECT_EQ(shell_->children()[0]->class_name(), Symbol("CMDTESTPLAINWINDOW"));
  EXPECT_TRUE(shell_->children()[0]->visible());
}

}  // namespace
