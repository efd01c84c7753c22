// The category and generic-name window as a user reaches it: Maintenance >
// "Category and &Generic Names" on the sample company, a category chosen,
// its products shown, a product put into it through the product dialog and
// another taken out with Delete; and the customer link list, a code given
// to a customer through its mapping form.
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

// The category of each product, read from the file.
std::map<std::string, std::string> categories(const fs::path& data) {
  std::map<std::string, std::string> out;
  for (auto& r : stored_records(data / "PRODUCT.DBF", {"PDCODE", "PDCATCD"})) out[r["PDCODE"]] = r["PDCATCD"];
  return out;
}

// A category "TABLETS" holding product 00001, written as another station would.
void seed_category(const fs::path& data) {
  ASSERT_NO_FATAL_FAILURE(add_record(data, "CATMST", {{"PDCATCD", "T01"}, {"PDCATNAME", "TABLETS"}}));
  rt::SettingGuard<std::string> folder{&rt::RunSettings::default_dir, data.string() + "/"};
  quim::data::OpenedTable<quim::data::DBFSERVER> p(
      quim::data::create_table(rt::Symbol("PRODUCT"), quim::data::unopened()), {.order = rt::Usual("PD_CD")});
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->SEEK(rt::Usual("00001")));
  ASSERT_TRUE(p->RLOCK());
  p->FIELDPUT(rt::Usual("PDCATCD"), rt::Usual("T01"));
  p->COMMITANDUNLOCK();
}

TEST_F(Program, PuttingAProductIntoACategoryAndTakingOneOutFromTheMaintenanceMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const fs::path data = fs::path(prog_.path()) / quim::sample::kSampleAlias;
  seed_category(data);
  QuickLogins quick;
  QStringList boxes;
  QString title;
  open_from_accounting_menu(script_, "UPDGENCATEGORYWIN");
  script_.then(
      "the category window", [] { return shown("UPDGENCATEGORYWIN"); },
      [&title] {
        QWidget* w = shown("UPDGENCATEGORYWIN");
        title = w->windowTitle();
        choose_entry(w, "MCMBCATEGORY", "TABLETS");
        click(part(w, "PBADD"));
      });
  script_.then(
      "the product dialog", [] { return shown("UPDDETAIL"); },
      [] {
        QWidget* d = shown("UPDDETAIL");
        type_into(d, "MSTPDCODE", "00002");
        click(part(d, "PBOK"));
      });
  script_.then(
      "the product added", [] { return !shown("UPDDETAIL"); },
      [] {
        // Show Products lists both, the last one current; Delete takes it out.
        QWidget* w = shown("UPDGENCATEGORYWIN");
        click(part(w, "PBSHOW"));
        click(part(w, "PBDELETE"));
        click(part(w, "PBEXIT"));
      });
  close_once_gone(script_, boxes, "the window closed", "UPDGENCATEGORYWIN");
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(title, "Update Product Category");
  const auto cats = categories(data);
  // The list is in name order: of 00001 and 00002 the later name is the
  // one Delete took out.
  int in_tablets = 0;
  for (const char* code : {"00001", "00002"}) in_tablets += cats.at(code) == "T01" ? 1 : 0;
  EXPECT_EQ(in_tablets, 1) << boxes.join(" | ").toStdString();
  EXPECT_EQ(cats.at("00003"), "");
}

// The ordering-service code of each customer, by code, read from the file.
std::map<std::string, std::string> customer_links(const fs::path& data) {
  std::map<std::string, std::string> out;
  for (auto& r : stored_records(data / "CUSTOMER.DBF", {"CUCODE", "ECUST"})) out[r["CUCODE"]] = r["ECUST"];
  return out;
}

// A list's grid on screen.
quim::qt::GridView* grid_of(QWidget* list) {
  if (!list) return nullptr;
  for (QWidget* w : list->findChildren<QWidget*>())
    if (auto* view = dynamic_cast<quim::qt::GridView*>(w)) return view;
  return nullptr;
}

// The rows a list's grid shows on screen, its cells joined by "|".
QStringList grid_rows(QWidget* list) {
  QStringList out;
  if (quim::qt::GridView* view = grid_of(list))
    for (const auto& row : view->grid().rows()) {
      QStringList cells;
      for (const auto& c : row.cells) cells << quim::qt::GridView::cell_text(c).trimmed();
      out << cells.join("|");
    }
  return out;
}

TEST_F(Program, GivingTheFirstCustomerItsOrderingCodeFromTheLinkList) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const fs::path data = fs::path(prog_.path()) / quim::sample::kSampleAlias;
  const auto before = customer_links(data);
  ASSERT_FALSE(before.empty());
  QuickLogins quick;
  QStringList boxes, rows;
  QString title, form_title, branch;
  bool list_disabled = false;
  open_from_accounting_menu(script_, "CULINKBROWSER");
  script_.then(
      "the link list", [] { return shown("CULINKBROWSER"); },
      [&title] {
        title = shown("CULINKBROWSER")->windowTitle();
        click(part(shown("CULINKBROWSER"), "TBMODIFY"));
      });
  script_.then(
      "the mapping form", [] { return shown("CHANGECUCODEWINDOW"); },
      [&] {
        QWidget* form = shown("CHANGECUCODEWINDOW");
        form_title = form->windowTitle();
        branch = text_of(form, "MNEWCUCD").trimmed();
        // The list stays in view, disabled, while the form is open.
        QWidget* grid = grid_of(shown("CULINKBROWSER"));
        list_disabled = grid && grid->isVisible() && !grid->isEnabled();
        retype(form, "MCUCD", "EV-77");
        click(part(form, "TBOK"));
      });
  script_.then(
      "back at the list",
      [] {
        QWidget* grid = grid_of(shown("CULINKBROWSER"));
        return !shown("CHANGECUCODEWINDOW") && grid && grid->isEnabled();
      },
      [&rows] {
        rows = grid_rows(shown("CULINKBROWSER"));
        click(part(shown("CULINKBROWSER"), "TBEXIT"));
      });
  close_once_gone(script_, boxes, "the list closed", "CULINKBROWSER");
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_TRUE(title.contains("Customer Link List")) << title.toStdString();
  EXPECT_EQ(form_title, "Change Customert Code");
  EXPECT_TRUE(list_disabled);
  EXPECT_EQ(branch.toStdString(), before.begin()->first);
  // The first row on screen shows the code it was given.
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_TRUE(rows.front().startsWith("EV-77|" + branch)) << rows.front().toStdString();
  const auto after = customer_links(data);
  EXPECT_EQ(after.begin()->second, "EV-77");
  EXPECT_EQ(after.size(), before.size());
  for (auto it = std::next(after.begin()); it != after.end(); ++it) EXPECT_EQ(it->second, before.at(it->first));
}

}  // namespace
