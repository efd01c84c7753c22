// The voucher types and the day books as a user keeps them in the sample
// company: each list opened from the main window by its class name, a new
// row typed into its form and saved, and the tables holding what was typed.
#include <QComboBox>

#include "app/mainwindow.h"
#include "app_qt/program_support.h"
#include "commands/command_dispatch.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// The company's table file of that name, in any folder of the program.
// Every row of a table that is not deleted, as field name -> trimmed text.
std::vector<std::map<std::string, std::string>> table_rows(const fs::path& prog, const char* file,
                                                           std::initializer_list<const char*> fields) {
  std::vector<std::map<std::string, std::string>> out;
  dbf::Table t;
  if (!t.open(company_file(prog, file).string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    std::map<std::string, std::string> row;
    for (const char* f : fields) row[f] = util::trim(t.field_get(f).to_text());
    out.push_back(row);
  }
  t.close();
  return out;
}

// The sample company with the accounting tables and their default rows
// (voucher types, day books), as a company opened in the accounting edition
// has them.
void add_accounting_tables(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"};
  data::accounting::register_accounting_tables();
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "ACADDRES", "SCHEDULE", "VNTYPE", "VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK",
                        "BKTYPE", "BKDETAIL", "STDPART"})
    list.push_back({n, ""});
  ASSERT_TRUE(data::check_tables(list, false));
  ASSERT_TRUE(data::accounting::create_default_accounting_data("CASH"));
}

void open_sample(Script& script, const char* list) {
  script.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script.then(
      "the company list", [] { return shown("COMPANYBROWSER"); },
      [] {
        QWidget* l = shown("COMPANYBROWSER");
        QWidget* grid = part(l, "BROWSER");
        QTest::keyClick(grid ? grid : l, Qt::Key_Return);
      });
  script.then(
      "the sample company open", [] { return is_open(sample::kSampleName); },
      [list] {
        EXPECT_EQ(app::command_route(*app::main_window(), rt::Symbol(list)), app::CommandRoute::WindowClass);
        app::dispatch_shell_command(*app::main_window(), rt::Symbol(list));
      });
}

// Picks the item of a combo box by its text, with the keys a user presses.
void choose_item(QWidget* window, const char* box, const QString& item) {
  auto* c = qobject_cast<QComboBox*>(part(window, box));
  ASSERT_NE(c, nullptr) << box;
  c->setFocus();
  const int wanted = c->findText(item);
  ASSERT_GE(wanted, 0) << item.toStdString();
  while (c->currentIndex() < wanted) QTest::keyClick(c, Qt::Key_Down);
  while (c->currentIndex() > wanted) QTest::keyClick(c, Qt::Key_Up);
}

TEST_F(Program, ANewVoucherTypeIsSavedFromItsForm) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_accounting_tables(prog_.path());
  QStringList boxes;
  open_sample(script_, "VNTYPEBROWSER");
  script_.then(
      "Voucher Types Browser", [] { return shown("VNTYPEBROWSER"); },
      [] {
        EXPECT_EQ(shown("VNTYPEBROWSER")->windowTitle(), "Voucher Types Browser");
        click(part(shown("VNTYPEBROWSER"), "TBADD"));
      });
  script_.then(
      "the new voucher type's form", [] { return shown("VNTYPEWINDOW"); },
      [] {
        QWidget* form = shown("VNTYPEWINDOW");
        EXPECT_EQ(form->windowTitle(), "Edit Voucher Type Information");
        // A new row: the decimals wait for a numeric reference number.
        EXPECT_FALSE(part(form, "MVTRVDEC")->isEnabled());
        type_into(form, "MVTNAME", "petty cash");
        type_into(form, "MVTSERIES", "PC");
        type_into(form, "MVTCREDITDY", "15");
        click(part(form, "MVTRVTYPEN"));
        EXPECT_TRUE(part(form, "MVTRVDEC")->isEnabled());
        click(part(form, "TBOK"));
      });
  // Saved, the form offers the next new row; Cancel puts it away.
  script_.then(
      "the next new voucher type",
      [&boxes] {
        answer_boxes(boxes);
        QWidget* form = shown("VNTYPEWINDOW");
        return form && text_of(form, "MVTNAME").trimmed().isEmpty();
      },
      [] { click(part(shown("VNTYPEWINDOW"), "TBCANCEL")); });
  script_.then(
      "the form put away", [] { return !shown("VNTYPEWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  bool found = false;
  for (const auto& r : table_rows(prog_.path(), "VNTYPE.DBF", {"VTSERIES", "VTNAME", "VTCREDITDY", "VTRVTYPE",
                                                                 "VTACDRCRFL", "VTRVPROMPT"})) {
    if (r.at("VTSERIES") != "PC") continue;
    found = true;
    EXPECT_EQ(r.at("VTNAME"), "PETTY CASH");
    EXPECT_EQ(r.at("VTCREDITDY"), "15");
    EXPECT_EQ(r.at("VTRVTYPE"), "N");
    EXPECT_EQ(r.at("VTACDRCRFL"), ".T.");
    EXPECT_EQ(r.at("VTRVPROMPT"), "Ref.V.No");
  }
  EXPECT_TRUE(found) << "no voucher type PC";
}

TEST_F(Program, ADayBookDesignIsSavedWithTwoColumns) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_accounting_tables(prog_.path());
  QStringList boxes;
  open_sample(script_, "DAYBOOKBROWSER");
  script_.then(
      "Day Books", [] { return shown("DAYBOOKBROWSER"); },
      [] { click(part(shown("DAYBOOKBROWSER"), "TBADD")); });
  script_.then(
      "the new design's form", [] { return shown("DAYBOOKWINDOW"); },
      [] {
        QWidget* form = shown("DAYBOOKWINDOW");
        EXPECT_EQ(form->windowTitle(), "Edit Book Type Master Data");
        EXPECT_FALSE(part(form, "EDITCODEBLOCK")->isEnabled());
        type_into(form, "MBKNAME", "Cash Columns");
        type_into(form, "MBKISNO", "cc");
        choose_item(form, "MBKTYPE", "Multi Column");
        EXPECT_TRUE(part(form, "EDITCODEBLOCK")->isEnabled());
        click(part(form, "TBADD"));
      });
  // A new column: the column form as it stands after a save, or opened
  // again by the design's Add.
  const auto new_column = [] {
    QWidget* form = shown("DAYBOOKDETAILWINDOW");
    return form && text_of(form, "MBDCOLDESC").trimmed().isEmpty();
  };
  const auto column = [this, new_column](const char* serial, const char* block) {
    script_.then(
        std::string("the design ready for column ") + serial,
        [new_column] {
          return new_column() || (!shown("DAYBOOKDETAILWINDOW") && shown("DAYBOOKWINDOW"));
        },
        [new_column] {
          if (!new_column()) click(part(shown("DAYBOOKWINDOW"), "TBADD"));
        });
    script_.then(std::string("a new column for ") + serial, new_column, [serial, block] {
      QWidget* form = shown("DAYBOOKDETAILWINDOW");
      retype(form, "MBDISNO", serial);
      choose_item(form, "MBDTYPE", "Code Block");
      type_into(form, "MBDWCOND", block);
      // Leaving the code block made it the heading.
      EXPECT_EQ(text_of(form, "MBDCOLDESC").trimmed(), QString(block));
      click(part(form, "TBOK"));
    });
  };
  column("01", "GLAMOUNT");
  column("02", "GLAMOUNT*2");
  script_.then(
      "the second column saved",
      [new_column] { return new_column() || (!shown("DAYBOOKDETAILWINDOW") && shown("DAYBOOKWINDOW")); },
      [new_column] {
        if (new_column()) click(part(shown("DAYBOOKDETAILWINDOW"), "TBCANCEL"));
      });
  script_.then(
      "the design with its columns", [] { return !shown("DAYBOOKDETAILWINDOW") && shown("DAYBOOKWINDOW"); },
      [] { click(part(shown("DAYBOOKWINDOW"), "TBOK")); });
  script_.then(
      "the next new design",
      [&boxes] {
        answer_boxes(boxes);
        QWidget* form = shown("DAYBOOKWINDOW");
        return form && text_of(form, "MBKNAME").trimmed().isEmpty();
      },
      [] { click(part(shown("DAYBOOKWINDOW"), "TBCANCEL")); });
  script_.then(
      "the design saved", [] { return !shown("DAYBOOKWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
  int books = 0;
  for (const auto& r : table_rows(prog_.path(), "BKTYPE.DBF", {"BKISNO", "BKNAME", "BKTYPE", "BKDRAMT"})) {
    if (r.at("BKISNO") != "CC") continue;
    ++books;
    EXPECT_EQ(r.at("BKNAME"), "Cash Columns");
    EXPECT_EQ(r.at("BKTYPE"), "M");
    EXPECT_EQ(r.at("BKDRAMT"), "Dr. Amount");
  }
  EXPECT_EQ(books, 1);
  std::vector<std::string> columns;
  for (const auto& r : table_rows(prog_.path(), "BKDETAIL.DBF", {"BDBKISNO", "BDISNO", "BDTYPE", "BDWCOND"}))
    if (r.at("BDBKISNO") == "CC") columns.push_back(r.at("BDISNO") + " " + r.at("BDTYPE") + " " + r.at("BDWCOND"));
  EXPECT_EQ(columns, (std::vector<std::string>{"01 C GLAMOUNT", "02 C GLAMOUNT*2"}));
}

}  // namespace
