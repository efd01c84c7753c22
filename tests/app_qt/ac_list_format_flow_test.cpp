// The accounting print formats as a user works them in the accounting
// edition: Utilities, "Accounting Print Formats", a reminder-letter format
// copied from the list's "&Copy", the copy exported as a text file into a
// new folder through "Expor&t", and that file taken back into the copy
// through the list's "&Import" (the accounting import window, where the
// program has it; else the list says the option is not available).
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "platform/qt/grid_view.h"
#include "report/formats/format.h"
#include "report/formats/registration.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using rt::Usual;

QStringList grid_rows(QWidget* window, const char* grid_name) {
  QStringList out;
  auto* grid = dynamic_cast<qt::GridView*>(part(window, grid_name));
  if (!grid) return out;
  for (const auto& row : grid->grid().rows()) {
    QStringList cells;
    for (const auto& c : row.cells) cells << qt::GridView::cell_text(c).trimmed();
    out << cells.join("|");
  }
  return out;
}

struct InCompany {
  explicit InCompany(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    report::formats::register_format_store();
  }
  rt::SettingGuard<std::string> dir;
};

// A reminder letter with a few lines, as the company has it.
long add_letter(const fs::path& prog) {
  InCompany in(prog);
  data::OpenedTable<report::formats::FORMAT> t;
  if (!t) return 0;
  const long id = t->APPENDRECORD("RL", "REMINDER LETTER", "", 0);
  auto line = [](long n, const char* text) { return Usual(rt::Array{Usual(static_cast<std::int64_t>(n)), Usual(text)}); };
  report::formats::UPDATEFORMAT(
      "RL", id,
      rt::Array{Usual(rt::Array{Usual("FirstLine"), Usual(rt::Array{line(1, "* reminder"), line(2, "{||Lines:=1}")})}),
                Usual(rt::Array{Usual("Lines"), Usual(rt::Array{line(1, "{||ROUT(\"Dear Sir\")}")})})});
  return id;
}

// "id|BLOCK|text" of every stored line of the format.
std::vector<std::string> stored_lines(const fs::path& prog, long id) {
  InCompany in(prog);
  std::vector<std::string> out;
  data::OpenedTable<report::formats::FORMAT> t({.order = Usual("FMT_CD")});
  for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
    if (t->FIELDGET(Usual("FMTID")).as_long() == id && t->FIELDGET(Usual("FMTLINENO")).as_long() != -1)
      out.push_back(rt::upper_ascii(util::trim(t->FIELDGET(Usual("FMTBLOCK")).str())) + "|" +
                    util::trim(t->FIELDGET(Usual("FMTLINE")).str()));
  return out;
}

QWidget* import_window() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String("IMPORTFORMATAC") && w->isVisible() && part(w, "PUSHOKBUTTON")) return w;
  return nullptr;
}

TEST_F(Program, AnAccountingFormatIsCopiedExportedAndImportedFromItsList) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const long letter = add_letter(prog_.path());
  ASSERT_GT(letter, 0);
  bool can_import = false;
  QuickLogins quick;
  test::TempDir out("ac_list_flow_export");
  const std::string folder = out.path() + "/letters";
  QString list_title, import_said;
  QStringList listed, boxes;
  long copy_id = 0;
  std::vector<std::string> copied;  // the copy's lines before the import
  open_from_accounting_menu(script_, "FORMATDESCBROWSERAC");
  script_.then("the accounting format list", [] { return shown("FORMATDESCBROWSERAC"); }, [&] {
    QWidget* list = shown("FORMATDESCBROWSERAC");
    list_title = list->windowTitle();
    click(part(list, "COPYFORMAT"));
  });
  script_.then("the copy listed", [&] {
    answer_boxes(boxes);
    QWidget* list = shown("FORMATDESCBROWSERAC");
    return list && grid_rows(list, "BROWSER").size() >= 2;
  }, [&] {
    QWidget* list = shown("FORMATDESCBROWSERAC");
    listed = grid_rows(list, "BROWSER");
    for (const QString& r : listed)
      if (r.contains("Copy of REMINDER LETTER")) copy_id = r.section('|', 2, 2).toLong();
    // The copy is the last row: the list goes there and exports it.
    click(part(list, "BROWSER"));
    QTest::keyClick(part(list, "BROWSER"), Qt::Key_End);
    click(part(list, "EXPORTFORMAT"));
  });
  script_.then("the export dialog", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    type_into(p, "MPATH", QString::fromStdString(folder));
    type_into(p, "MFILENAME", "LETTER");
    click(part(p, "PUSHOKBUTTON"));
  });
  script_.then("exported", [&] {
    answer_boxes(boxes);
    return fs::exists(folder + "/LETTER.PRN") && !shown("PARAMETERDATAWINDOW") && !shown("TBINFOBOX");
  }, [&] {
    copied = stored_lines(prog_.path(), copy_id);
    click(part(shown("FORMATDESCBROWSERAC"), "IMPORTFORMAT"));
  });
  // The import window where the program has it, else the box saying so.
  script_.then("Import Format", [] { return import_window() || shown("TBINFOBOX"); }, [&] {
    if (QWidget* b = shown("TBINFOBOX")) {
      import_said = box_text(b);
      b->close();
      return;
    }
    can_import = true;
    QWidget* w = import_window();
    type_into(w, "MFILENAME", QString::fromStdString(folder + "/LETTER.PRN"));
    type_into(w, "MFMTDESC", "COPY OF REMINDER LETTER");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("imported", [&] {
    if (!can_import) return true;
    if (QWidget* q = shown("TBYESNOBOX")) {
      boxes << box_text(q);
      click(part(q, "PBYES"));
      return false;
    }
    answer_boxes(boxes);
    import_said = boxes.join("|");
    return boxes.join("|").contains("Completed") && !shown("TBINFOBOX");
  }, [] {
    if (QWidget* w = import_window()) click(part(w, "PUSHEXITBUTTON"));
  });
  script_.then("the list alone", [] { return !import_window() && !shown("TBINFOBOX"); },
               [] { click(part(shown("FORMATDESCBROWSERAC"), "TBEXIT")); });
  script_.then("the list closed", [] { return !shown("FORMATDESCBROWSERAC"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " " << boxes.join("|").toStdString();
  EXPECT_EQ(list_title, "Format Desc List");
  ASSERT_GT(copy_id, letter) << listed.join(" / ").toStdString();
  EXPECT_EQ(copied, stored_lines(prog_.path(), letter)) << "the copy has the letter's lines";
  std::ifstream in(folder + "/LETTER.PRN", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("{||ROUT(\"Dear Sir\")}"), std::string::npos);
  EXPECT_NE(text.str().find("{||Lines:=1}"), std::string::npos);
  if (can_import) {
    EXPECT_TRUE(import_said.contains("Completed")) << import_said.toStdString();
    // The statements come back as they went; the import marks the file's
    // comment lines once more as comments.
    auto statements = [](std::vector<std::string> lines) {
      std::erase_if(lines, [](const std::string& l) { return l.find("|*") != std::string::npos; });
      return lines;
    };
    const std::vector<std::string> back = stored_lines(prog_.path(), copy_id);
    EXPECT_EQ(statements(back), statements(copied));
    EXPECT_NE(std::find(back.begin(), back.end(), "FIRSTLINE|** reminder"), back.end());
  } else {
    EXPECT_TRUE(import_said.contains("not available")) << import_said.toStdString();
  }
  EXPECT_FALSE(boxes.join("|").contains("Failed")) << boxes.join("|").toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
