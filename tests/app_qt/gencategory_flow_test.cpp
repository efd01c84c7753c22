// The category and generic-name window in generic mode as a user works it:
// Maintenance > "Category and &Generic Names" on the sample company,
// "Genric" chosen in the Update box and a generic in the second, "&Add",
// a product code typed into the product dialog (its name follows when the
// field is left), "&Ok": the product carries the generic's code and the
// list shows the product as looked up.
#include <QComboBox>

#include "data/dbfserver.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/registry.h"
#include "data/opened_table.h"
#include "platform/qt/grid_view.h"
#include "platform/runtime/settings.h"
#include "program_support.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

// One product's fields, trimmed, read from the file.
std::map<std::string, std::string> product_of(const fs::path& data, const std::string& code) {
  for (auto& r : stored_records(data / "PRODUCT.DBF", {"PDCODE", "PDNAME", "PDPACKING", "PDGENCODE", "PDCATCD"}))
    if (r["PDCODE"] == code) return r;
  return {};
}

TEST_F(Program, GivingAProductAGenericNameThroughTheProductDialog) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const fs::path data = fs::path(prog_.path()) / quim::sample::kSampleAlias;
  // The generic "PARACETAMOL", code G0001, written as another station would.
  ASSERT_NO_FATAL_FAILURE(add_record(data, "GENMAST", {{"GENCODE", "G0001"}, {"GENNAME", "PARACETAMOL"}}));
  const auto before = product_of(data, "00002");
  ASSERT_FALSE(before.empty());
  ASSERT_EQ(before.at("PDGENCODE"), "");
  QuickLogins quick;
  QStringList boxes;
  QString name_shown;
  QStringList row;
  open_from_accounting_menu(script_, "UPDGENCATEGORYWIN");
  script_.then(
      "the category window", [] { return shown("UPDGENCATEGORYWIN"); },
      [] {
        QWidget* w = shown("UPDGENCATEGORYWIN");
        choose_entry(w, "MCMBUPDATE", "Genric");
        // The second box now offers the generics by their codes.
        choose_entry(w, "MCMBCATEGORY", "G0001");
        click(part(w, "PBADD"));
      });
  script_.then(
      "the product dialog", [] { return shown("UPDDETAIL"); },
      [&name_shown] {
        QWidget* d = shown("UPDDETAIL");
        type_into(d, "MSTPDCODE", "00002");
        name_shown = text_of(d, "MSTPDNAME").trimmed();
        click(part(d, "PBOK"));
      });
  script_.then(
      "the product added",
      [&boxes] {
        answer_boxes(boxes);
        return !shown("UPDDETAIL");
      },
      [&row] {
        QWidget* w = shown("UPDGENCATEGORYWIN");
        if (auto* grid = dynamic_cast<qt::GridView*>(part(w, "PRODUCTLISTBROWSER")))
          for (const auto& r : grid->grid().rows())
            for (const auto& cell : r.cells) row << qt::GridView::cell_text(cell).trimmed();
        click(part(w, "PBEXIT"));
      });
  close_once_gone(script_, boxes, "the window closed", "UPDGENCATEGORYWIN");
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
  EXPECT_EQ(name_shown.toStdString(), before.at("PDNAME"));
  const auto after = product_of(data, "00002");
  EXPECT_EQ(after.at("PDGENCODE"), "G0001");
  EXPECT_EQ(after.at("PDCATCD"), before.at("PDCATCD"));
  // The list's one row: code, name, packing and the generic's name.
  EXPECT_EQ(row.join("|").toStdString(),
            "00002|" + before.at("PDNAME") + "|" + before.at("PDPACKING") + "|PARACETAMOL");
}

}  // namespace
