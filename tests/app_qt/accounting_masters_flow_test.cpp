// The accounting masters as a user works them in the sample company: the
// area list opened by its class name from the main window, a new area
// typed into its form, saved and found in the list; a standard narration
// added the same way.
#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "commands/command_dispatch.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// One field of every row of a company table, trimmed.
std::vector<std::string> stored(const fs::path& prog, const char* file, const char* field) {
  std::vector<std::string> out;
  dbf::Table t;
  if (!t.open(company_file(prog, file).string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) out.push_back(util::trim(t.field_get(field).str()));
  t.close();
  return out;
}

// The texts of the first column of the list's grid as it shows them.
QStringList first_column(QWidget* list) {
  QStringList out;
  auto* grid = dynamic_cast<qt::GridView*>(part(list, "BROWSER"));
  if (!grid) return out;
  for (const auto& row : grid->grid().rows())
    if (!row.cells.empty()) out << qt::GridView::cell_text(row.cells[0]).trimmed();
  return out;
}

void open_sample(Script& script) {
  script.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script.then(
      "the company list", [] { return shown("COMPANYBROWSER"); },
      [] {
        QWidget* list = shown("COMPANYBROWSER");
        QWidget* grid = part(list, "BROWSER");
        QTest::keyClick(grid ? grid : list, Qt::Key_Return);
      });
  script.then("the sample company open", [] { return is_open(sample::kSampleName); });
}

// Opens a master list by its class name, adds one row through its form
// (`fill` types it), leaves the form for the next row and checks the list
// shows `shown_text`.
void add_through_list(Script& script, const char* list_class, const char* form_class,
                      std::function<void(QWidget*)> fill, const char* blank_field, QString shown_text) {
  script.then(
      "the command", [] { return true; },
      [list_class] {
        EXPECT_EQ(app::command_route(*app::main_window(), rt::Symbol(list_class)), app::CommandRoute::WindowClass);
        app::dispatch_shell_command(*app::main_window(), rt::Symbol(list_class));
      });
  script.then(
      list_class, [list_class] { return shown(list_class); },
      [list_class] { click(part(shown(list_class), "TBADD")); });
  script.then(
      "the new row's form", [form_class] { return shown(form_class); },
      [form_class, fill] {
        QWidget* form = shown(form_class);
        fill(form);
        click(part(form, "TBOK"));
      });
  script.then(
      "the form for the next row",
      [form_class, blank_field] {
        QWidget* form = shown(form_class);
        return form && text_of(form, blank_field).trimmed().isEmpty();
      },
      [form_class] { click(part(shown(form_class), "TBCANCEL")); });
  script.then(
      "the list again", [list_class, form_class] { return !shown(form_class) && shown(list_class); },
      [list_class, shown_text] {
        QWidget* list = shown(list_class);
        const QStringList rows = first_column(list);
        EXPECT_TRUE(rows.contains(shown_text)) << rows.join(",").toStdString();
        click(part(list, "TBEXIT"));
      });
  script.then("the list closed", [list_class] { return !shown(list_class); });
}

TEST_F(Program, ANewAreaTypedIntoTheAreaFormIsListed) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  open_sample(script_);
  add_through_list(
      script_, "AREABROWSER", "AREAWINDOW", [](QWidget* form) { type_into(form, "MARNAME", "Konkan Coast"); },
      "MARNAME", "Konkan Coast");
  script_.then("done", [] { return true; }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  const auto areas = stored(prog_.path(), "AREA.DBF", "ARNAME");
  EXPECT_NE(std::find(areas.begin(), areas.end(), "Konkan Coast"), areas.end());
}

TEST_F(Program, AStandardNarrationTypedIntoItsFormIsListed) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  open_sample(script_);
  add_through_list(
      script_, "NARRATIONBROWSER", "NARRATIONWINDOW",
      [](QWidget* form) { type_into(form, "MSPPART", "Being cash withdrawn for petty expenses"); }, "MSPPART",
      "Being cash withdrawn for petty expenses");
  script_.then("done", [] { return true; }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  const auto texts = stored(prog_.path(), "STDPART.DBF", "SPPART");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Being cash withdrawn for petty expenses"), texts.end());
}

}  // namespace
