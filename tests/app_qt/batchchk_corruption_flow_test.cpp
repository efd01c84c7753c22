// Corruption removal as a user works it in the accounting edition:
// Maintenance, "Corruption Re&moval" behind the maintenance password, the
// tables picked, one of two damaged customers ticked and removed; then
// "Corrupt Records by &File", whose "File List" pick opens the window on
// the damaged customer that is left.
#include <QRect>
#include <fstream>

#include "app_qt/program_support.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "settings/dialogs/settingsdlg.h"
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

fs::path company_folder(const fs::path& prog) { return prog / sample::kSampleAlias; }

// Two customers without a name, as a damaged file leaves them.
void plant_damaged_customers(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, company_folder(prog).string() + "/"};
  data::inventory::register_inventory_tables();
  data::OpenedTable<data::DBFSERVER> t(data::create_table(rt::Symbol("CUSTOMER"), data::unopened()), {});
  ASSERT_TRUE(t);
  for (const char* code : {"ZZA", "ZZB"}) {
    ASSERT_TRUE(t->APPEND());
    t->FIELDPUT(Usual("CUCODE"), Usual(code));
    ASSERT_TRUE(t->COMMITANDUNLOCK());
  }
}

// The codes of the customers not marked deleted.
QStringList customers(const fs::path& prog) {
  dbf::Table t;
  QStringList out;
  if (!t.open((company_folder(prog) / "CUSTOMER.DBF").string(), {})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted()) out << QString::fromStdString(util::trim(t.field_get("CUCODE").str()));
  return out;
}

TEST_F(Program, CorruptRecordsAreRemovedFromTheMaintenanceMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  plant_damaged_customers(prog_.path());
  ASSERT_TRUE(os::set_password(ui::kMaintenancePassword, "FIX9", nullptr, 1000));
  QString password_caption, pick_caption, removed_text, handler_pick;
  QRect pick_place, handler_pick_place;
  QStringList found, left_for_later, boxes;
  open_from_accounting_menu(script_, "CORWINDOW");
  script_.then("the maintenance password", [] { return shown("PASSWORDDIALOG"); }, [&] {
    QWidget* d = shown("PASSWORDDIALOG");
    password_caption = d->windowTitle();
    type_into(d, "MPASSWORD", "FIX9");
    click(part(d, "OK"));
  });
  script_.then("the removal window", [] { return !shown("PASSWORDDIALOG") && shown("CORWINDOW"); }, [] {
    // The pick list is modal: clicked from the event loop.
    QTimer::singleShot(0, [] { click(part(shown("CORWINDOW"), "PBFILES")); });
  });
  script_.then("the tables offered", [] { return shown("SELECTIONWINDOW"); }, [&] {
    QWidget* pick = shown("SELECTIONWINDOW");
    pick_caption = pick->windowTitle();
    pick_place = pick->window()->geometry();
    click(part(pick, "PBOK"));
  });
  script_.then("the findings", [] {
    return !shown("SELECTIONWINDOW") && shown("CORWINDOW") && !grid_rows(shown("CORWINDOW"), "CORBROWSER").isEmpty();
  }, [&] {
    QWidget* w = shown("CORWINDOW");
    found = grid_rows(w, "CORBROWSER");
    // Only the first finding ticked: all cleared, then the current row ticked.
    click(part(w, "PBDESELECTALL"));
    click(part(w, "PBSELECT"));
    QTimer::singleShot(0, [] { click(part(shown("CORWINDOW"), "PBOK")); });
  });
  script_.then("the removal told", [] { return shown("TBINFOBOX"); }, [&] {
    QWidget* b = shown("TBINFOBOX");
    removed_text = box_text(b);
    b->close();
  });
  script_.then("the window left", [] { return !shown("TBINFOBOX") && shown("CORWINDOW"); },
               [] { click(part(shown("CORWINDOW"), "PBEXIT")); });
  script_.then("by file", [] { return !shown("CORWINDOW") && menu_command(shell(), "CORRUPTIONHANDLER"); },
               [] { QTimer::singleShot(0, [] { choose("CORRUPTIONHANDLER"); }); });
  script_.then("the File List", [] { return shown("SELECTIONWINDOW"); }, [&] {
    QWidget* pick = shown("SELECTIONWINDOW");
    handler_pick = pick->windowTitle();
    handler_pick_place = pick->window()->geometry();
    click(part(pick, "PBOK"));
  });
  script_.then("the findings by file", [] {
    return !shown("SELECTIONWINDOW") && shown("CORRUPTIONHANDLER");
  }, [&] {
    QWidget* w = shown("CORRUPTIONHANDLER");
    left_for_later = grid_rows(w, "CORBROWSER");
    click(part(w, "PBEXIT"));
  });
  script_.then("the shell", [] { return !shown("CORRUPTIONHANDLER") && shell(); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(password_caption, "Enter PassWord");
  EXPECT_EQ(pick_caption.trimmed(), "Select Files");
  EXPECT_EQ(handler_pick, "File List");
  // Both pick lists open beside the window they fill, level with its lower
  // edge: the one that comes before its window is not left at the edge of
  // the screen.
  // The two windows are placed alike (centred), so their lists stand alike;
  // left where the window was not yet on the screen, the list would sit at
  // the foot of the screen.
  EXPECT_NEAR(handler_pick_place.left(), pick_place.left(), 40);
  EXPECT_NEAR(handler_pick_place.bottom(), pick_place.bottom(), 40);
  ASSERT_EQ(found.size(), 2) << found.join("\n").toStdString();
  EXPECT_TRUE(found[0].contains("CUSTOMER|ZZA")) << found[0].toStdString();
  EXPECT_TRUE(found[1].contains("CUSTOMER|ZZB")) << found[1].toStdString();
  EXPECT_EQ(removed_text, "1 record was removed.");
  EXPECT_FALSE(customers(prog_.path()).contains("ZZA"));
  EXPECT_TRUE(customers(prog_.path()).contains("ZZB"));
  ASSERT_EQ(left_for_later.size(), 1);
  EXPECT_TRUE(left_for_later[0].contains("CUSTOMER|ZZB"));
  std::ifstream log(company_folder(prog_.path()) / "REPAIR.LOG", std::ios::binary);
  const std::string journal(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(journal.find("CUSTOMER record"), std::string::npos) << journal;
}

}  // namespace
