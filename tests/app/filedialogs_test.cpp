// The report-file open and save dialogs: the rules that complete and check
// a chosen name, on their own, then the dialogs through the scripted host
// (what is asked of the host, the filter the user leaves selected, the
// "Overwrite ?" question and its Esc answer, "Open Error").
#include "app/filedialogs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gui/driver.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "util/messages.h"

#include "support/temp_dir.h"

namespace {

using namespace quim;
using app::OpenName;
using app::SaveName;
using gui::Driver;
using gui::ScriptedHost;
using gui::Window;
using rt::Usual;

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Usual strings(std::initializer_list<const char*> items) {
  rt::Array a;
  for (const char* i : items) a.add(Usual(i));
  return Usual(std::move(a));
}

// ------------------------------------------------------------ the rules, without a window

TEST(FileDialogRules, TheFiltersExtensionIsAddedUnlessTheNameEndsWithItOrTheFilterIsEveryFile) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* want;
  } cases[] = {
      {"REPORT", "*.PRN", "REPORT.PRN"},
      {"report.prn", "*.PRN", "report.prn"},      // letter case aside
      {"B", "*.Prn", "B.Prn"},                    // spelled as the pattern has it
      {"A.TXT", "*.Prn", "A.TXT.Prn"},            // another extension is not the filter's
      {"REPORT", " *.* ", "REPORT"},              // every file: nothing added
      {"REPORT", "*.PRN  ", "REPORT.PRN"},        // blanks after the pattern are not its extension
      {"SALES", "*.DBF;*.cdx", "SALES.cdx"},      // the last four characters of the pattern
      {"REPORT", "*", "REPORT"},                  // too short to hold an extension
      {"REPORT", "", "REPORT"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(app::with_filter_extension(c.name, c.pattern), c.want) << c.name << " " << c.pattern;
}

TEST(FileDialogRules, OpenOpensOnTheFirstFilterAndSaveOnTheSecondWhenThereIsOne) {
  struct Case {
    bool save;
    std::size_t count, want;
  } cases[] = {{false, 1, 0}, {false, 3, 0}, {true, 0, 0}, {true, 1, 0}, {true, 2, 1}, {true, 3, 1}};
  for (const Case& c : cases) EXPECT_EQ(app::opening_filter(c.save, c.count), c.want) << c.save << " " << c.count;
  EXPECT_EQ(app::pattern_at({"*.PRN", "*.TXT"}, 1), "*.TXT");
  EXPECT_EQ(app::pattern_at({"*.PRN"}, 1), "");
}

TEST(FileDialogRules, ASavedNameIsCompletedAndCheckedWithAReason) {
  test::TempDir dir("quim_dlg");
  std::filesystem::create_directory(dir / "q2.2024");
  std::ofstream(dir / "OLD.PRN") << "x";
  struct Case {
    std::string chosen;
    const char* pattern;
    SaveName reason;
    std::string name;
  } cases[] = {
      {dir / "REPORT", "*.PRN", SaveName::Ready, dir / "REPORT.PRN"},
      {dir / "REPORT.TXT", "*.PRN", SaveName::Ready, dir / "REPORT.TXT"},   // a dot: kept as typed
      {dir / "REPORT", "*.*", SaveName::Ready, dir / "REPORT"},
      {dir / "q2.2024/REPORT", "*.PRN", SaveName::Ready, dir / "q2.2024/REPORT.PRN"},  // the folder's dot is not the name's
      {dir / "OLD", "*.PRN", SaveName::Exists, dir / "OLD.PRN"},
      {dir / "old", "*.PRN", SaveName::Exists, dir / "OLD.PRN"},           // letter case aside, as spelled on disk
      {dir / "REP*", "*.PRN", SaveName::Wildcard, dir / "REP*"},
      {dir / "REP?.PRN", "*.PRN", SaveName::Wildcard, dir / "REP?.PRN"},
      {"", "*.PRN", SaveName::Cancelled, ""},
      {"   ", "*.PRN", SaveName::Cancelled, ""},
  };
  for (const Case& c : cases) {
    const app::SaveVerdict v = app::check_save_name(c.chosen, c.pattern);
    EXPECT_EQ(v.reason, c.reason) << c.chosen;
    EXPECT_EQ(v.name, c.name) << c.chosen;
  }
  const app::SaveVerdict exists = app::check_save_name(dir / "OLD", "*.PRN");
  EXPECT_EQ(app::answer_overwrite(exists, true).reason, SaveName::Ready);
  EXPECT_EQ(app::answer_overwrite(exists, false).reason, SaveName::Refused);
  EXPECT_EQ(app::answer_overwrite(exists, false).name, dir / "OLD.PRN");
  // Only a name that exists is answered by the question.
  EXPECT_EQ(app::answer_overwrite(app::check_save_name(dir / "NEW", "*.PRN"), false).reason, SaveName::Ready);
  EXPECT_EQ(app::answer_overwrite(app::check_save_name(dir / "N*", "*.PRN"), true).reason, SaveName::Wildcard);
}

TEST(FileDialogRules, AnOpenedNameIsCompletedThenLookedFor) {
  test::TempDir dir("quim_dlg");
  std::ofstream(dir / "A.TXT") << "x";
  std::ofstream(dir / "B.Prn") << "x";
  std::filesystem::create_directory(dir / "C.Prn");
  struct Case {
    std::string chosen;
    const char* pattern;
    OpenName reason;
    std::string name;
  } cases[] = {
      {dir / "B", "*.Prn", OpenName::Ready, dir / "B.Prn"},
      {dir / "B.Prn", "*.Prn", OpenName::Ready, dir / "B.Prn"},
      {dir / "b", "*.PRN", OpenName::Ready, dir / "B.Prn"},  // letter case aside, as spelled on disk
      {dir / "A.TXT", "*.Prn", OpenName::Missing, dir / "A.TXT.Prn"},
      {dir / "A.TXT", "*.*", OpenName::Ready, dir / "A.TXT"},
      {dir / "C", "*.Prn", OpenName::Missing, dir / "C.Prn"},  // a folder is not a file to open
      {"", "*.Prn", OpenName::Cancelled, ""},
  };
  for (const Case& c : cases) {
    const app::OpenVerdict v = app::check_open_name(c.chosen, c.pattern);
    EXPECT_EQ(v.reason, c.reason) << c.chosen;
    EXPECT_EQ(v.name, c.name) << c.chosen;
  }
}

// ------------------------------------------------------------ the dialogs, through the scripted host

class FileDialogs : public ::testing::Test {
 protected:
  // Answers "Overwrite ?" by clicking a button or pressing a key in the
  // program's own yes/no box, and records what the box said.
  ScriptedHost::ModalScript overwrite(std::function<void(Driver&)> answer) {
    return [this, answer](Window& w) {
      Driver d(w);
      asked_.push_back(w.caption() + "|" + d.text("CTEXT"));
      answer(d);
      return Usual();
    };
  }

  test::TempDir dir_{"quim_dlg"};
  ScriptedHost host_;
  gui::HostGuard guard_{host_};
  std::vector<std::string> asked_;
};

TEST_F(FileDialogs, SaveAsksForTheDefaultsAndAsksNoOverwriteQuestionOfItsOwn) {
  host_.answer_file_save(std::nullopt);
  EXPECT_EQ(app::FILESAVEDIALOG().SHOW(), "");
  host_.answer_file_save(std::nullopt);
  EXPECT_EQ(app::FILESAVEDIALOG({}, "*.TXT").SHOW({}, {}, Usual(dir_.path()), {}, strings({"Text File"})), "");
  ASSERT_EQ(host_.dialogs().size(), 2u);
  const gui::FileDialogRequest& r = host_.dialogs()[0].file;
  EXPECT_EQ(r.title, "Save As");
  EXPECT_EQ(r.folder, rt::settings().default_dir);
  ASSERT_EQ(r.filters.size(), 1u);
  EXPECT_EQ(r.filters[0].name, "Output File");
  EXPECT_EQ(r.filters[0].pattern, "*.PRN");
  EXPECT_EQ(r.filter, 0u);
  // The dialog asks about an existing file itself, once, of the completed name.
  EXPECT_FALSE(r.confirm_overwrite);
  const gui::FileDialogRequest& t = host_.dialogs()[1].file;
  EXPECT_EQ(t.folder, dir_.path());
  EXPECT_EQ(t.filters[0].name, "Text File");
  EXPECT_EQ(t.filters[0].pattern, "*.TXT");
}

TEST_F(FileDialogs, SaveCompletesTheExtensionOnlyWhereItShould) {
  struct Case {
    std::string typed;
    Usual patterns;
    std::string want;
  } cases[] = {
      {"REPORT", {}, "REPORT.PRN"},
      {"REPORT.TXT", {}, "REPORT.TXT"},
      {"REPORT", strings({"*.*"}), "REPORT"},
      {"REP*", {}, ""},
  };
  for (const Case& c : cases) {
    host_.answer_file_save(dir_ / c.typed);
    app::FILESAVEDIALOG d;
    const std::string got = d.SHOW({}, {}, Usual(dir_.path()), c.patterns);
    EXPECT_EQ(got, c.want.empty() ? "" : dir_ / c.want) << c.typed;
  }
}

TEST_F(FileDialogs, TheFileTypeSelectedWhenTheUserConfirmsDecidesTheExtension) {
  const Usual patterns = strings({"*.PRN", "*.TXT", "*.*"});
  const Usual names = strings({"Output File", "Text File", "All Files"});
  struct Case {
    std::optional<std::size_t> picked;  // none: the user left the filter the dialog opened on
    const char* want;
  } cases[] = {{std::nullopt, "REPORT.TXT"}, {0, "REPORT.PRN"}, {2, "REPORT"}, {1, "REPORT.TXT"}};
  for (const Case& c : cases) {
    host_.answer_file_save(dir_ / "REPORT", c.picked);
    EXPECT_EQ(app::FILESAVEDIALOG().SHOW({}, {}, {}, patterns, names), dir_ / c.want);
    // The dialog shows the type it completes for: the second.
    EXPECT_EQ(host_.dialogs().back().file.filter, 1u);
  }
  // Open: the first is shown, and the one picked completes the name.
  std::ofstream(dir_ / "NOTES.TXT") << "x";
  host_.answer_file_open(dir_ / "NOTES");
  util::BoxRecorder boxes;
  EXPECT_EQ(app::FILEOPENDIALOG().SHOW({}, {}, {}, patterns, names), "");
  EXPECT_EQ(host_.dialogs().back().file.filter, 0u);
  host_.answer_file_open(dir_ / "NOTES", 1);
  EXPECT_EQ(app::FILEOPENDIALOG().SHOW({}, {}, {}, patterns, names), dir_ / "NOTES.TXT");
}

TEST_F(FileDialogs, SaveOverAnExistingFileAsksFirstAndEscAnswersYes) {
  std::ofstream(dir_ / "OLD.PRN") << "x";
  host_.answer_file_save(dir_ / "OLD").answer_modal(overwrite([](Driver& d) { d.click("PBYES"); }));
  EXPECT_EQ(app::FILESAVEDIALOG().SHOW(), dir_ / "OLD.PRN");
  host_.answer_file_save(dir_ / "OLD.PRN").answer_modal(overwrite([](Driver& d) { d.click("PBNO"); }));
  EXPECT_EQ(app::FILESAVEDIALOG().SHOW(), "");
  host_.answer_file_save(dir_ / "old").answer_modal(overwrite([](Driver& d) { d.key(gui::vk::ESCAPE); }));
  EXPECT_EQ(app::FILESAVEDIALOG().SHOW(), dir_ / "OLD.PRN");  // the file there, under its own name
  host_.answer_file_save(dir_ / "NEW");
  EXPECT_EQ(app::FILESAVEDIALOG().SHOW(), dir_ / "NEW.PRN");  // nothing to ask
  EXPECT_EQ(asked_, std::vector<std::string>(3, "File already exist!|\r\nOverwrite ?"));
  // The dialog neither writes nor removes the file.
  EXPECT_EQ(read(dir_ / "OLD.PRN"), "x");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NEW.PRN"));
  EXPECT_EQ(host_.pending(), 0u);
}

TEST_F(FileDialogs, OpenLooksForTheNameWithTheFiltersExtension) {
  std::ofstream(dir_ / "A.TXT") << "x";
  std::ofstream(dir_ / "B.Prn") << "x";
  util::BoxRecorder boxes;
  host_.answer_file_open(dir_ / "A.TXT");
  EXPECT_EQ(app::FILEOPENDIALOG().SHOW(), "");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Open Error");
  EXPECT_NE(boxes.boxes()[0].text.find(dir_ / "A.TXT.Prn"), std::string::npos);
  host_.answer_file_open(dir_ / "B");
  EXPECT_EQ(app::FILEOPENDIALOG().SHOW(), dir_ / "B.Prn");
  host_.answer_file_open(dir_ / "A.TXT");
  EXPECT_EQ(app::FILEOPENDIALOG().SHOW({}, {}, {}, strings({"*.*"})), dir_ / "A.TXT");
  host_.answer_file_open(std::nullopt);
  EXPECT_EQ(app::FILEOPENDIALOG().SHOW(), "");
  EXPECT_EQ(boxes.boxes().size(), 1u);  // a cancel says nothing

  // Empty arguments take the defaults, and the dialog lets a bare name
  // through for this dialog to complete.
  const gui::FileDialogRequest& r = host_.dialogs().front().file;
  EXPECT_EQ(r.title, "Open File");
  ASSERT_EQ(r.filters.size(), 1u);
  EXPECT_EQ(r.filters[0].name, "Output File");
  EXPECT_EQ(r.filters[0].pattern, "*.Prn");
  EXPECT_FALSE(r.must_exist);
  host_.answer_file_open(std::nullopt);
  app::FILEOPENDIALOG().SHOW({}, Usual("  "), Usual(""), Usual(rt::Array{}), Usual(rt::Array{}));
  EXPECT_EQ(host_.dialogs().back().file.title, "Open File");
  EXPECT_EQ(host_.dialogs().back().file.filters[0].pattern, "*.Prn");
}

}  // namespace
