// The master updates as a user works them in the sample company, from the
// accounting edition's Maintenance menu: the discontinue dates of a group's
// products set through the product grid, a product's category chosen
// from the grid's drop-down list, and discount rules copied to a category
// picked from its list in the bulk discount window.
#include <QComboBox>

#include "app_qt/grid_flow_support.h"
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

// A field of every row of a company table, trimmed (dates as yyyymmdd).
std::vector<std::string> stored(const fs::path& prog, const char* file, const char* field) {
  std::vector<std::string> out;
  dbf::Table t;
  if (!t.open(company_file(prog, file).string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) {
    const rt::Usual v = t.field_get(field);
    if (v.is_date())
      out.push_back(v.as_date().dtos());
    else if (v.is_number())
      out.push_back(util::trim(rt::text_or_empty(rt::Usual(std::to_string(v.as_double()).substr(0, std::to_string(v.as_double()).find('.') + 3)))));
    else
      out.push_back(util::trim(rt::text_or_empty(v)));
  }
  t.close();
  return out;
}

// Discount rules written into the sample company before it is opened.
void add_rules(const fs::path& prog) {
  dbf::Table t;
  ASSERT_TRUE(t.open(company_file(prog, "DISCMAS.DBF").string(), {}));
  const struct {
    const char *party, *category, *group;
    double cash, credit;
  } rules[] = {{"", "", "G1", 2, 1}, {"", "", "G2", 3, 2}, {"", "T", "G1", 5, 4}};
  for (const auto& r : rules) {
    ASSERT_TRUE(t.append());
    t.field_put("MDCUCODE", rt::Usual(r.party));
    t.field_put("MDCATCODE", rt::Usual(r.category));
    t.field_put("MDGPCODE", rt::Usual(r.group));
    t.field_put("MDCASH", rt::Usual(r.cash));
    t.field_put("MDCREDIT", rt::Usual(r.credit));
    t.commit();
    t.unlock();
  }
  t.close();
}

// Two categories written into the sample company before it is opened.
void add_categories(const fs::path& prog) {
  dbf::Table t;
  ASSERT_TRUE(t.open(company_file(prog, "CATMST.DBF").string(), {}));
  for (const auto& [code, name] : {std::pair{"S", "Syrups"}, std::pair{"Z", "Zinc Tablets"}}) {
    ASSERT_TRUE(t.append());
    t.field_put("PDCATCD", rt::Usual(code));
    t.field_put("PDCATNAME", rt::Usual(name));
    t.commit();
    t.unlock();
  }
  t.close();
}

// The group list the product grid window `window` opened: the first group
// picked, OK, and Show back at the window.
void show_first_group(Script& script, const char* window) {
  script.then("the group list", [] { return shown("SELECTIONWINDOW"); }, [] {
    QWidget* pick = shown("SELECTIONWINDOW");
    click(part(pick, "PBSELECT"));  // the first group
    click(part(pick, "PBOK"));
  });
  script.then("back at the window", [window] { return !shown("SELECTIONWINDOW") && shown(window); },
              [window] { click(part(shown(window), "PBSHOW")); });
}

TEST_F(Program, TheDiscontinueDatesOfAGroupAreSetThroughTheProductGrid) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title;
  int listed = 0;
  open_from_accounting_menu(script_, "DISCONTINUEWIN");
  script_.then("the discontinue-date window", [] { return shown("DISCONTINUEWIN"); }, [&] {
    title = shown("DISCONTINUEWIN")->windowTitle();
    QTimer::singleShot(0, [] { click(part(shown("DISCONTINUEWIN"), "PBGROUPLIST")); });
  });
  show_first_group(script_, "DISCONTINUEWIN");
  script_.then("the products listed", [&] {
    auto* view = dynamic_cast<qt::GridView*>(part(shown("DISCONTINUEWIN"), "PRODUCTLISTBROWSER"));
    listed = view ? static_cast<int>(view->grid().rows().size()) : 0;
    return listed > 0;
  }, [] {
    QWidget* w = shown("DISCONTINUEWIN");
    retype(w, "MDISCDATE", "31/03/27");
    click(part(w, "PBUPDATE"));
    click(part(w, "PBOK"));
  });
  script_.then("the window closed", [] { return !shown("DISCONTINUEWIN"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Update Discountinue Date");
  const std::vector<std::string> dates = stored(prog_.path(), "PRODUCT.DBF", "PDDISDT");
  const std::vector<std::string> groups = stored(prog_.path(), "PRODUCT.DBF", "PDGPCODE");
  ASSERT_EQ(dates.size(), groups.size());
  // Every product of the one group picked, and no other.
  std::string group;
  for (std::size_t i = 0; i < dates.size(); ++i)
    if (dates[i] == "20270331") group = groups[i];
  ASSERT_FALSE(group.empty());
  long dated = 0;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    EXPECT_EQ(dates[i] == "20270331", groups[i] == group) << i;
    dated += dates[i] == "20270331";
  }
  EXPECT_GE(dated, listed);
  EXPECT_LT(dated, static_cast<long>(dates.size()));
}

TEST_F(Program, TheBulkDiscountWindowCopiesRulesToACategoryPickedFromItsList) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_rules(prog_.path());
  add_categories(prog_.path());
  QuickLogins quick;
  QString title, refusal, picked;
  int steps = -1;
  open_from_accounting_menu(script_, "CREATEDISCOUNTWIN");
  script_.then("the bulk discount window", [] { return shown("CREATEDISCOUNTWIN"); }, [&] {
    QWidget* w = shown("CREATEDISCOUNTWIN");
    title = w->windowTitle();
    retype(w, "MCHANGEDISC", "1");
    click(part(w, "PBSHOW"));
    // No category given: Create is refused and nothing is written.
    QTimer::singleShot(0, [] { click(part(shown("CREATEDISCOUNTWIN"), "PBUPDATE")); });
  });
  script_.then("the refusal", [] { return shown("TBERRORBOX"); }, [&] {
    refusal = box_text(shown("TBERRORBOX"));
    press(Qt::Key_Return);
  });
  script_.then("the category's list", [] { return !shown("TBERRORBOX") && shown("CREATEDISCOUNTWIN"); }, [] {
    QWidget* w = shown("CREATEDISCOUNTWIN");
    QWidget* field = part(w, "MPDCATNAME");
    click(field);
    QTest::keyClick(field, Qt::Key_F4);
  });
  script_.then("the categories listed", [] { return shown("PRODUCTTYPEBROWSER"); }, [&] {
    // Down the list, by name, to the zinc tablets.
    steps = down_to(shown("PRODUCTTYPEBROWSER"), "Zinc Tablets", 10);
    ASSERT_GE(steps, 0);
  });
  script_.then("the category taken by name", [] {
    QWidget* w = shown("CREATEDISCOUNTWIN");
    return !shown("PRODUCTTYPEBROWSER") && w && !text_of(w, "MPDCATNAME").trimmed().isEmpty();
  }, [&] {
    QWidget* w = shown("CREATEDISCOUNTWIN");
    picked = text_of(w, "MPDCATNAME").trimmed();
    click(part(w, "PBSHOW"));
    click(part(w, "PBUPDATE"));
  });
  script_.then("the window closed", [] { return !shown("CREATEDISCOUNTWIN"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Create New Discount Master Enteries Category/Group/Customer Wise");
  EXPECT_TRUE(refusal.contains("category")) << refusal.toStdString();
  EXPECT_EQ(picked.toUpper(), "ZINC TABLETS");
  // The name shown, the code written.
  EXPECT_EQ(stored(prog_.path(), "DISCMAS.DBF", "MDCATCODE"), (std::vector<std::string>{"", "", "T", "Z", "Z"}));
  // Moved by one point.
  EXPECT_EQ(stored(prog_.path(), "DISCMAS.DBF", "MDCASH"), (std::vector<std::string>{"2.00", "3.00", "5.00", "3.00", "4.00"}));
}

TEST_F(Program, AProductsCategoryIsChosenFromTheGridsDropDownList) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_categories(prog_.path());
  QuickLogins quick;
  QStringList offered;
  std::string first;
  open_from_accounting_menu(script_, "UPDCATEGORYWIN");
  script_.then("the category window", [] { return shown("UPDCATEGORYWIN"); }, [] {
    QTimer::singleShot(0, [] { click(part(shown("UPDCATEGORYWIN"), "PBGROUPLIST")); });
  });
  show_first_group(script_, "UPDCATEGORYWIN");
  script_.then("the products listed", [] {
    auto* view = dynamic_cast<qt::GridView*>(part(shown("UPDCATEGORYWIN"), "PRODUCTLISTBROWSER"));
    return view && !view->grid().rows().empty();
  }, [&] {
    auto* view = dynamic_cast<qt::GridView*>(part(shown("UPDCATEGORYWIN"), "PRODUCTLISTBROWSER"));
    first = util::trim(rt::text_or_empty(view->grid().rows()[0].cells[0]));
    // The first row's category, through the drop-down over its cell.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
  });
  script_.then("the drop-down open", [] {
    auto* view = dynamic_cast<qt::GridView*>(part(shown("UPDCATEGORYWIN"), "PRODUCTLISTBROWSER"));
    return view && view->cell_choices() && view->cell_choices()->isVisible();
  }, [&] {
    auto* view = dynamic_cast<qt::GridView*>(part(shown("UPDCATEGORYWIN"), "PRODUCTLISTBROWSER"));
    QComboBox* box = view->cell_choices();
    for (int i = 0; i < box->count(); ++i) offered << box->itemText(i);
    for (int i = 0; i < box->count() && box->currentText() != "Syrups"; ++i) QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
  });
  script_.then("the row's category", [] {
    auto* view = dynamic_cast<qt::GridView*>(part(shown("UPDCATEGORYWIN"), "PRODUCTLISTBROWSER"));
    return view && !view->grid().cell_editor().active &&
           util::trim(rt::text_or_empty(view->grid().rows()[0].cells[3])) == "Syrups";
  }, [] { click(part(shown("UPDCATEGORYWIN"), "PBOK")); });
  script_.then("the window closed", [] { return !shown("UPDCATEGORYWIN"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  // An empty entry, then the names in code order.
  EXPECT_EQ(offered, (QStringList{"", "Syrups", "Zinc Tablets"}));
  const std::vector<std::string> codes = stored(prog_.path(), "PRODUCT.DBF", "PDCODE");
  const std::vector<std::string> categories = stored(prog_.path(), "PRODUCT.DBF", "PDCATCD");
  ASSERT_EQ(codes.size(), categories.size());
  // The one row chosen, written by its code; the rows left alone untouched.
  for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(categories[i] == "S", codes[i] == first) << codes[i];
}

}  // namespace
