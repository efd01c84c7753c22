// The accounting side of format import: the reminder-letter text file
// divided into its blocks, the import window over an accounting format, the
// block list of a type, and the text file offered when a format has no lines.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "report/fmtdoc/fmtimportac.h"
#include "report/formats/format.h"
#include "support/company.h"
#include "support/format_checks.h"
#include "support/temp_dir.h"
#include "util/formats.h"
#include "util/messages.h"

namespace quim {
namespace {

using report::formats::FORMAT;
using rt::Array;
using rt::Usual;

void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// {block: {"line number=text", ...}} in the order the table keeps them.
std::map<std::string, std::vector<std::string>> stored(long id) {
  std::map<std::string, std::vector<std::string>> out;
  data::OpenedTable<FORMAT> t({.order = Usual("FMT_CD")});
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
    if (t->FIELDGET(Usual("FMTID")).as_long() != id || t->FIELDGET(Usual("FMTLINEINO")).as_long() != 1) continue;
    const long n = static_cast<long>(t->FIELDGET(Usual("FMTLINENO")).as_long());
    if (n < 0) continue;  // the master row
    out[trimmed(t->FIELDGET(Usual("FMTBLOCK")).str())].push_back(std::to_string(n) + "=" +
                                                                 trimmed(t->FIELDGET(Usual("FMTLINE")).str()));
  }
  return out;
}

class AccountingImport : public ::testing::Test {
 protected:
  AccountingImport() {
    test::register_format_vocabulary();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"FORMAT"});
  }
  ~AccountingImport() override { data::server_services().lock_pause = nullptr; }
  long new_format(const char* type, const char* description) {
    data::OpenedTable<FORMAT> t;
    return t->APPENDRECORD(type, description, "", 0);
  }

  // The reminder letter as another installation sends it: two comments, the
  // settings with counts for two blocks only, five statements with a
  // comment among the first three.
  static std::string reminder_letter_text() {
    return "* Reminder letter\r\n"
           "* sent from the head office\r\n"
           "{||Lines:=3,RemFooter:=2}\r\n"
           "{||Rout(mNAME)}\r\n"
           "* the address\r\n"
           "{||Rout(mADDRESS)}\r\n"
           "{||RoutUnderLine()}\r\n"
           "{||Rout(\"Thanking you,\")}\r\n"
           "{||Rout(\"Yours Truly\")}\r\n";
  }

  gui::ScriptedHost host_;
  gui::HostGuard guard_{host_};
  test::Company co_;
  test::TempDir sent_{"ac_import_sent"};
};

TEST_F(AccountingImport, TheReminderLetterTextIsDividedByItsCounts) {
  const long id = new_format("RL", "Head office letter");
  write(sent_ / "REMLET.TXT", reminder_letter_text());
  util::BoxRecorder boxes;
  EXPECT_TRUE(report::fmtdoc::IMPORTTEXTFORMATAC("RL", id, sent_ / "REMLET.TXT", true));
  EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
  auto f = stored(id);
  // Comments come through marked once more and, with no number of their
  // own, are kept at the head of their block.
  EXPECT_EQ(f["FirstLine"], (std::vector<std::string>{"1=** Reminder letter", "2=** sent from the head office",
                                                      "3={||Lines:=3,RemFooter:=2}"}));
  EXPECT_EQ(f["Lines"], (std::vector<std::string>{"1=** the address", "2={||Rout(mNAME)}", "3={||Rout(mADDRESS)}",
                                                  "4={||RoutUnderLine()}"}));
  EXPECT_EQ(f["RemFooter"], (std::vector<std::string>{"1={||Rout(\"Thanking you,\")}", "2={||Rout(\"Yours Truly\")}"}));
  EXPECT_TRUE(f["ItemLines"].empty());
}

TEST_F(AccountingImport, TheBlockListIsTheTypesOwn) {
  const Array rl = report::fmtdoc::GETFMTBLOCKSAC("RL");
  std::vector<std::string> names;
  for (const Usual& e : rl.items()) names.push_back(trimmed(e.as_array()[2].str()));
  EXPECT_EQ(names, (std::vector<std::string>{"FirstLine", "Lines", "RemFooter", "ItemLines"}));
  EXPECT_TRUE(report::fmtdoc::GETFMTBLOCKSAC("ZZ").empty());
}

TEST_F(AccountingImport, ATextFileNamedByTheDescriptionIsImportedWhenTheUserSaysYes) {
  const long id = new_format("RL", "REMLET");
  write(rt::settings().default_dir + "REMLET.PRN", reminder_letter_text());
  util::BoxRecorder boxes{{true}};
  EXPECT_EQ(report::fmtdoc::CREATEDEFAULTFMTAC(id, "RL", "REMLET"), report::fmtdoc::DefaultFormat::Imported);
  ASSERT_FALSE(boxes.boxes().empty());
  EXPECT_EQ(boxes.boxes()[0].text, "Do You want to Import Format\r\n from existing Text File");
  EXPECT_EQ(stored(id)["RemFooter"].size(), 2u) << "the file's lines, not the default letter's";
}

TEST_F(AccountingImport, TheWindowClosesOnlyAfterLinesWereStored) {
  const long id = new_format("RL", "Branch letter");
  write(sent_ / "COMMENTS.TXT", "* nothing but\r\n* comments\r\n");
  write(sent_ / "REMLET.TXT", reminder_letter_text());
  struct Case {
    std::string file;
    const char* box;
    bool closes;
  } cases[] = {
      {sent_ / "COMMENTS.TXT", "The file holds only comment lines.", false},
      {sent_ / "REMLET.TXT", "Completed", true},
  };
  for (const Case& c : cases) {
    util::BoxRecorder boxes;
    auto w = rt::make_ref<report::fmtdoc::IMPORTFORMATAC>();
    gui::Window::construct(*w, nullptr);
    w->SHOW();
    EXPECT_EQ(w->class_info().name().name(), "IMPORTFORMATAC");
    w->GETCONTROL(rt::Symbol("MFILENAME"))->set_value(Usual(c.file));
    w->GETCONTROL(rt::Symbol("MFMTDESC"))->set_value(Usual("Branch letter"));
    w->PUSHOKBUTTON();
    ASSERT_EQ(boxes.boxes().size(), 1u) << c.file;
    EXPECT_NE(boxes.boxes()[0].text.find(c.box), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_EQ(w->destroyed(), c.closes) << c.file;
    if (!w->destroyed()) w->DESTROY();
  }
  EXPECT_EQ(stored(id)["Lines"].size(), 4u);

  // The format list opens it by class name.
  rt::Ref<rt::Object> by_name = rt::create_object(rt::Symbol("IMPORTFORMATAC"));
  auto* w = dynamic_cast<report::fmtdoc::IMPORTFORMATAC*>(by_name.get());
  ASSERT_NE(w, nullptr);
  gui::Window::construct(*w, nullptr);
  by_name->send(rt::Symbol("SHOW"));
  EXPECT_NE(w->GETCONTROL(rt::Symbol("MFMTDESC")), nullptr);
  EXPECT_EQ(w->caption(), "Import Format");
  w->DESTROY();
}

}  // namespace
}  // namespace quim
