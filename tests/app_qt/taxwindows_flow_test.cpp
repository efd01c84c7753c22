// The tax-type windows as a user works them in the sample company: the
// standard set adds the types ticked, and the window that renames a tax
// code proposes the scheme code of one of them and renames it.
#include <QCheckBox>

#include <fstream>
#include <sstream>

#include "app/mainwindow.h"
#include "app/windows_by_name.h"
#include "app_qt/program_support.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

std::vector<std::string> codes(const fs::path& file, const char* field) {
  std::vector<std::string> out;
  dbf::Table t;
  if (!t.open(file.string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) out.push_back(util::trim(t.field_get(field).str()));
  t.close();
  return out;
}

// Steps from the open sample company; the boxes met are answered Yes.
void open_sample(Script& script) {
  script.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
              [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script.then("the sample company open", [] { return is_open(sample::kSampleName); });
}

// The box up now: a message box or the program's own; its text, closed
// with its first button.
TEST_F(Program, TheStandardTaxTypesAndATaxCodeChangeFromTheShell) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  open_sample(script_);
  // The standard set: the basic types ticked, MRP at the lower rate added.
  script_.then("the shell's command", [] { return true; },
               [] { app::main_window()->send(rt::Symbol("CREATTXTYPES")); });
  script_.then("Create Tax Type", [] { return shown("CREATETAXTYPE"); }, [] {
    QWidget* w = shown("CREATETAXTYPE");
    EXPECT_TRUE(qobject_cast<QCheckBox*>(part(w, "SV1"))->isChecked());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(part(w, "SM1"))->isChecked());
    click(part(w, "SM1"));
    click(part(w, "PBOK"));
  });
  // The boxes of the run answered, the window closes.
  script_.then("the set closed", [&boxes] {
    answer_box(boxes, {"TBYESNOBOX", "TBINFOBOX", "TBERRORBOX"});
    return !shown("CREATETAXTYPE");
  }, [] {
    rt::Ref<gui::Window> w =
        app::create_window_by_name(rt::Symbol("CHANGETAXCODEWINDOW"), rt::Ref<gui::Window>(app::main_window()));
    ASSERT_TRUE(w);
    w->SHOW();
  });
  script_.then("Change Tax Code", [] { return shown("CHANGETAXCODEWINDOW"); }, [] {
    QWidget* w = shown("CHANGETAXCODEWINDOW");
    EXPECT_FALSE(part(w, "PBCHANGE")->isEnabled());
    type_into(w, "MOLDTAXTYPE", "SM1");
  });
  script_.then("the proposal", [] { return text_of(shown("CHANGETAXCODEWINDOW"), "MNEWTAXTYPE1") == "SM1"; },
               [] {
                 QWidget* w = shown("CHANGETAXCODEWINDOW");
                 type_into(w, "MNEWTAXTYPE2", "X");
                 click(part(w, "PBCHANGE"));
               });
  script_.then("the question", [&boxes] { return answer_box(boxes, {"TBYESNOBOX", "TBINFOBOX", "TBERRORBOX"}); });
  script_.then("the change done", [] { return !shown("CHANGETAXCODEWINDOW") && !shown("SCROLLBARPROCESS"); },
               [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  ASSERT_EQ(boxes.size(), 2) << boxes.join(" | ").toStdString();
  EXPECT_EQ(boxes[0], "Completed");
  EXPECT_EQ(boxes[1], "Do you Really want to Change Tax Type ?");
  // The ticked types' posting and tax accounts joined the company's ledger.
  const std::vector<std::string> accounts = codes(company_file(prog_.path(), "ACCOUNT.DBF"), "ACISNO");
  for (const char* code : {"SVAT1", "OVAT1", "SVAT1M", "OVAT1M"})
    EXPECT_NE(std::find(accounts.begin(), accounts.end(), code), accounts.end()) << code;
  const std::vector<std::string> types = codes(company_file(prog_.path(), "TAXTYPE.DBF"), "TXSEQNO");
  // The lower MRP type was added, then renamed; the other new types stay.
  std::string all;
  for (const std::string& t : types) all += "[" + t + "]";
  {
    std::ifstream in(company_file(prog_.path(), "TAXCODE.LOG"));
    std::stringstream log;
    log << in.rdbuf();
    all += "\n" + log.str();
  }
  EXPECT_NE(std::find(types.begin(), types.end(), "SM1X"), types.end()) << all;
  EXPECT_EQ(std::find(types.begin(), types.end(), "SM1"), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), "SV1"), types.end());
  EXPECT_EQ(std::find(types.begin(), types.end(), "SM2"), types.end());
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
