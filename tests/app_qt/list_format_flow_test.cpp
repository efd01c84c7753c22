// The print formats as a user works them in the accounting edition:
// Utilities, "Print Formats", a packing-slip format added through its
// description form, its default asked for, a line of its detail block
// written in the block editor and saved, the format exported as a text
// file into a new folder and that file imported into another format from
// the list's "&Import".
#include <QComboBox>
#include <QPlainTextEdit>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app_qt/program_support.h"
#include "data/opened_table.h"
#include "data/inventory/masters/usertables.h"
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

// The control of that name that is on screen.
QWidget* visible_part(QWidget* window, const char* name) {
  if (!window) return nullptr;
  for (QWidget* w : window->findChildren<QWidget*>(QLatin1String(name)))
    if (w->isVisible()) return w;
  return nullptr;
}

// The stored lines of the company's formats as "id|BLOCK|line|text" (block
// names are matched in upper case).
std::vector<std::string> stored_lines(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"};
  report::formats::register_format_store();
  std::vector<std::string> out;
  data::OpenedTable<report::formats::FORMAT> t({.order = Usual("FMT_CD"), .optional = true});
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.push_back(std::to_string(t->FIELDGET(Usual("FMTID")).as_long()) + "|" +
                    QString::fromStdString(util::trim(t->FIELDGET(Usual("FMTBLOCK")).str())).toUpper().toStdString() + "|" +
                    std::to_string(t->FIELDGET(Usual("FMTLINENO")).as_long()) + "|" +
                    util::trim(t->FIELDGET(Usual("FMTLINE")).str()));
  return out;
}

// The import window (the format list's button has the same name).
QWidget* import_window() {
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QLatin1String("IMPORTFORMAT") && w->isVisible() && part(w, "PUSHOKBUTTON")) return w;
  return nullptr;
}

// A packing-slip format without lines, as another station adds one.
long add_branch_format(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"};
  report::formats::register_format_store();
  data::OpenedTable<report::formats::FORMAT> t;
  return t ? t->APPENDRECORD("PK", "BRANCH SLIP", "", 0) : 0;
}

TEST_F(Program, APackingSlipFormatIsAddedEditedExportedAsTextAndImportedIntoAnother) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const long branch = add_branch_format(prog_.path());
  ASSERT_GT(branch, 0);
  QuickLogins quick;
  test::TempDir out("list_flow_export");
  const std::string folder = out.path() + "/formats";
  QString list_title, form_title, editor_title;
  QStringList listed, block_lines, boxes;
  long format_id = 0;
  open_from_accounting_menu(script_, "FORMATDESCBROWSER");
  script_.then("the format list", [] { return shown("FORMATDESCBROWSER"); }, [&] {
    QWidget* list = shown("FORMATDESCBROWSER");
    list_title = list->windowTitle();
    click(part(list, "TBADD"));
  });
  script_.then("the description form", [] { return shown("FORMATDESC"); }, [&] {
    QWidget* f = shown("FORMATDESC");
    form_title = f->windowTitle();
    choose_entry(f, "MFMTSR", "Packing Slip");
    type_into(f, "MFMTDESC", "PACKING SLIP");
    click(visible_part(f, "TBOK"));
  });
  script_.then("the format stored", [&] {
    answer_boxes(boxes);
    return boxes.join("|").contains("Completed") && !shown("TBINFOBOX");
  }, [] {
    // The form stands ready for the next format.
    if (QWidget* f = shown("FORMATDESC")) click(visible_part(f, "TBCANCEL"));
  });
  script_.then("the list with the format", [] { return !shown("FORMATDESC") && shown("FORMATDESCBROWSER"); }, [&] {
    QWidget* list = shown("FORMATDESCBROWSER");
    listed = grid_rows(list, "BROWSER");
    for (const QString& r : listed)
      if (r.contains("PACKING SLIP")) format_id = r.section('|', 2, 2).toLong();
    click(part(list, "DEFAULTFMT"));
  });
  // The new format got the default lines when it was stored: "&Default"
  // asks before it writes them again.
  script_.then("the default made", [&] {
    if (QWidget* q = shown("TBYESNOBOX")) {
      boxes << q->windowTitle() + ": " + box_text(q);
      click(part(q, "PBYES"));
      return false;
    }
    answer_boxes(boxes);
    return shown("FORMATDESCBROWSER") && !shown("TBINFOBOX") && boxes.join("|").contains("Default Format");
  }, [] { click(part(shown("FORMATDESCBROWSER"), "EDITFORMAT")); });
  script_.then("the block editor", [] { return shown("FORMATEDITOR"); }, [&] {
    QWidget* e = shown("FORMATEDITOR");
    editor_title = e->windowTitle();
    choose_entry(e, "MFMTBLOCK", "Detail Lines");
  });
  script_.then("the detail block shown", [] {
    QWidget* e = shown("FORMATEDITOR");
    return e && !grid_rows(e, "MEDITBROWSER").isEmpty();
  }, [&] {
    QWidget* e = shown("FORMATEDITOR");
    block_lines = grid_rows(e, "MEDITBROWSER");
    click(visible_part(e, "TBADD"));
  });
  script_.then("the line window", [] { return shown("FORMATDETAIL"); }, [&] {
    QWidget* d = shown("FORMATDETAIL");
    retype(d, "MFMTLINENO", QString::number(block_lines.size() + 1));
    auto* text = qobject_cast<QPlainTextEdit*>(part(d, "MFMTLINE"));
    ASSERT_NE(text, nullptr);
    click(text);
    QTest::keyClicks(text, "ROUT(MPDNAME,_LEFT)");
    QTest::keyClick(text, Qt::Key_O, Qt::AltModifier);
  });
  script_.then("the line kept", [&] {
    QWidget* e = shown("FORMATEDITOR");
    return !shown("FORMATDETAIL") && e && grid_rows(e, "MEDITBROWSER").size() == block_lines.size() + 1;
  }, [] { click(visible_part(shown("FORMATEDITOR"), "TBOK")); });
  script_.then("the list again", [&] {
    answer_boxes(boxes);
    return !shown("FORMATEDITOR") && shown("FORMATDESCBROWSER");
  }, [] { click(part(shown("FORMATDESCBROWSER"), "EXPORTFORMAT")); });
  script_.then("the export dialog", [] { return shown("PARAMETERDATAWINDOW"); }, [&] {
    QWidget* p = shown("PARAMETERDATAWINDOW");
    type_into(p, "MPATH", QString::fromStdString(folder));
    type_into(p, "MFILENAME", "PACK");
    click(part(p, "PUSHOKBUTTON"));
  });
  script_.then("exported", [&] {
    answer_boxes(boxes);
    return fs::exists(folder + "/PACK.PRN") && !shown("TBINFOBOX");
  }, [] {
    if (QWidget* p = shown("PARAMETERDATAWINDOW")) click(part(p, "PUSHEXITBUTTON"));
  });
  // The text goes into another format through the list's "&Import".
  script_.then("the dialog gone", [] { return !shown("PARAMETERDATAWINDOW"); },
               [] { click(part(shown("FORMATDESCBROWSER"), "IMPORTFORMAT")); });
  script_.then("Import Format", [] { return import_window(); }, [&] {
    QWidget* w = import_window();
    type_into(w, "MFILENAME", QString::fromStdString(folder + "/PACK.PRN"));
    type_into(w, "MFMTDESC", "BRANCH SLIP");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("imported", [&] {
    answer_boxes(boxes);
    return boxes.join("|").count("Completed") >= 2 && !shown("TBINFOBOX");
  }, [] {
    if (QWidget* w = import_window()) click(part(w, "PUSHEXITBUTTON"));
  });
  script_.then("the import window gone", [] { return !import_window(); },
               [] { click(part(shown("FORMATDESCBROWSER"), "TBEXIT")); });
  script_.then("the list closed", [] { return !shown("FORMATDESCBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " " << boxes.join("|").toStdString();
  EXPECT_EQ(list_title, "Format Desc List");
  EXPECT_EQ(form_title, "Format Discription Window");
  EXPECT_TRUE(editor_title == "Edit Format ->   (PACKING SLIP)") << editor_title.toStdString();
  // The packing slip's default detail lines, then the line added.
  ASSERT_FALSE(block_lines.isEmpty());
  ASSERT_GT(format_id, 0);
  const std::vector<std::string> lines = stored_lines(prog_.path());
  const std::string id = std::to_string(format_id);
  auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(has(id + "|PKDETAIL|" + std::to_string(block_lines.size() + 1) + "|{||ROUT(MPDNAME,_LEFT)}"));
  // The other format has the packing slip's lines, the added one with them.
  EXPECT_TRUE(has(std::to_string(branch) + "|PKDETAIL|" + std::to_string(block_lines.size() + 1) +
                  "|{||ROUT(MPDNAME,_LEFT)}"));
  std::ifstream in(folder + "/PACK.PRN", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("{||ROUT(MPDNAME,_LEFT)}"), std::string::npos);
  EXPECT_FALSE(boxes.join("|").contains("Failed")) << boxes.join("|").toStdString();
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
