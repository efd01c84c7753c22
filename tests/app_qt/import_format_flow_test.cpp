// A print format brought in as a user does it in the accounting edition:
// Utilities, "Import Format", the file another installation sent, the
// format it goes into, OK and the closing box; then the lines are the
// format's. The format list opens the variable list of the packing slip,
// which Esc closes, and the import window again.
#include <fstream>

#include "app_qt/program_support.h"
#include "data/dbfcheck.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using rt::Usual;

// The company's tables, as the program finds them in its data folder.
struct InCompany {
  explicit InCompany(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    report::formats::register_format_store();
  }
  rt::SettingGuard<std::string> dir;
};

long add_format(const fs::path& prog, const char* type, const char* description) {
  InCompany in(prog);
  EXPECT_TRUE(data::check_tables({{"FORMAT", ""}}, false));
  data::OpenedTable<report::formats::FORMAT> t;
  return t->APPENDRECORD(type, description, "", 0);
}

// "block: text" of every stored line of the format, in the order documents
// read them (the texts here fit one row each).
std::vector<std::string> format_lines(const fs::path& prog, long id) {
  InCompany in(prog);
  std::vector<std::string> lines;
  data::OpenedTable<report::formats::FORMAT> t({.order = Usual("FMT_CD")});
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
    if (t->FIELDGET(Usual("FMTID")).as_long() != id) continue;
    std::string text = t->FIELDGET(Usual("FMTLINE")).str();
    text.erase(text.find_last_not_of(" \r\n") + 1);
    lines.push_back(util::trim(t->FIELDGET(Usual("FMTBLOCK")).str()) + ": " + text);
  }
  return lines;
}

// The import window (the format list's button has the same name).
QWidget* import_window() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String("IMPORTFORMAT") && w->isVisible() && part(w, "PUSHOKBUTTON")) return w;
  return nullptr;
}

TEST_F(Program, AFormatSentAsTextIsImportedFromTheUtilitiesMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const long id = add_format(prog_.path(), "PK", "Branch slip");
  ASSERT_GT(id, 0);
  const std::string sent = (fs::path(prog_.path()) / "PKSLIP.TXT").string();
  std::ofstream(sent, std::ios::binary) << "{||FirstLine:=1,Lines:=1,PKFooter:=1}\r\n"
                                        << "{||ROut(\"branch\")}\r\n{||ROut(\"total\")}\r\n";
  // A quick password hash for the administrator's first password.
  QuickLogins quick;
  QStringList errors;
  QString title, closing, empty_path, from_list;
  bool closed = false, esc_closed = false, ctrl_esc_stayed = false;

  open_from_accounting_menu(script_, "IMPORTFORMAT");
  // OK with nothing filled in: the first check only.
  script_.then("Import Format", [] { return import_window(); }, [&title] {
    QWidget* w = import_window();
    title = w->windowTitle();
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the empty path refused", [] { return shown("TBERRORBOX"); }, [&empty_path] {
    QWidget* e = shown("TBERRORBOX");
    empty_path = box_text(e);
    e->close();
  });
  script_.then("the file and the format", [] { return !shown("TBERRORBOX") && import_window(); }, [sent] {
    QWidget* w = import_window();
    type_into(w, "MFILENAME", QString::fromStdString(sent));
    type_into(w, "MFMTDESC", "Branch slip");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the closing box", [] { return shown("TBINFOBOX") || shown("TBERRORBOX"); }, [&closing, &errors] {
    if (QWidget* e = shown("TBERRORBOX")) {
      errors << box_text(e);
      e->close();
      return;
    }
    QWidget* b = shown("TBINFOBOX");
    closing = box_text(b);
    b->close();
  });
  // The format list: its variable list for the packing slip, then its own
  // import button.
  script_.then("the import window closed", [] { return !shown("TBINFOBOX") && !shown("TBERRORBOX"); },
               [&closed] {
                 closed = import_window() == nullptr;
                 if (QWidget* w = import_window()) click(part(w, "PUSHEXITBUTTON"));
                 choose("FORMATDESCBROWSER");
               });
  script_.then("the format list", [] { return shown("FORMATDESCBROWSER"); },
               [] { click(part(shown("FORMATDESCBROWSER"), "VARLIST")); });
  script_.then("Variable List", [] { return shown("VARWINDOW"); }, [&ctrl_esc_stayed] {
    QWidget* v = shown("VARWINDOW");
    EXPECT_EQ(v->windowTitle(), "Variable List");
    QWidget* grid = part(v, "VARBROWSER");
    ASSERT_NE(grid, nullptr);
    click(grid);
    QTest::keyClick(grid, Qt::Key_Escape, Qt::ControlModifier);
    ctrl_esc_stayed = shown("VARWINDOW") != nullptr;
    QTest::keyClick(grid, Qt::Key_Escape);
  });
  script_.then("the variable list closed", [] { return !shown("VARWINDOW"); }, [&esc_closed] {
    esc_closed = true;
    ASSERT_NE(shown("FORMATDESCBROWSER"), nullptr) << "the list went with the variable list";
    click(part(shown("FORMATDESCBROWSER"), "IMPORTFORMAT"));
  });
  script_.then("Import Format from the list", [] { return import_window(); }, [&from_list] {
    from_list = import_window()->windowTitle();
    if (!shown("FORMATDESCBROWSER")) from_list += " without the list";
    click(part(import_window(), "PUSHEXITBUTTON"));
  });
  script_.then("the import window closed again", [] { return !import_window(); }, [] {
    if (QWidget* list = shown("FORMATDESCBROWSER")) click(part(list, "TBEXIT"));
  });
  script_.then("the list closed", [] { return !shown("FORMATDESCBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " errors: " << errors.join("|").toStdString();
  EXPECT_EQ(title, "Import Format");
  EXPECT_EQ(empty_path, "Please Specify Import Path");
  EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
  EXPECT_EQ(closing, "Completed");
  EXPECT_TRUE(closed);
  EXPECT_TRUE(ctrl_esc_stayed);
  EXPECT_TRUE(esc_closed);
  EXPECT_EQ(from_list, "Import Format");
  const std::vector<std::string> lines = format_lines(prog_.path(), id);
  EXPECT_EQ(lines, (std::vector<std::string>{"FirstLine: {||FirstLine:=1,Lines:=1,PKFooter:=1}",
                                             "Lines: {||ROut(\"branch\")}", "PKFooter: {||ROut(\"total\")}"}));
}

}  // namespace
