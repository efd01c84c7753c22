// The default masters' commands as a user runs them in the accounting
// edition on the sample company: Maintenance, "Standard Tax Types" opens
// the tax-type window with the basic types ticked; "Default Code Blocks",
// answered Yes, fills the empty code blocks of the voucher types it knows
// (of the sample's, the cash book) and says what it passed over; the
// settings' System page adds the default location's series before it lists
// them.
#include <QCheckBox>

#include <algorithm>

#include "app/mainwindow.h"
#include "app/windows_by_name.h"
#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/accounting/vntype.h"
#include "data/opened_table.h"
#include "maintenance/defaults/texts.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using rt::Usual;

struct InCompany {
  explicit InCompany(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    data::accounting::register_accounting_tables();
  }
  rt::SettingGuard<std::string> dir;
};

struct VoucherType {
  std::string series, window, block;
};

std::vector<VoucherType> voucher_types(const fs::path& prog) {
  InCompany in(prog);
  std::vector<VoucherType> out;
  data::OpenedTable<data::accounting::VNTYPE> t({.access = data::Access::ReadOnly, .order = Usual(0L)});
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      out.push_back({util::trim(t->FIELDGET(Usual("VTSERIES")).str()), util::trim(t->FIELDGET(Usual("VTWBLOCK")).str()),
                     util::trim(t->FIELDGET(Usual("VTBLOCK")).str())});
  return out;
}

TEST_F(Program, TheStandardTaxTypesWindowOpensFromTheMaintenanceMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  bool basic_ticked = false, mrp_ticked = true;
  open_from_accounting_menu(script_, "CREATTXTYPES");
  script_.then("Create Tax Type", [] { return shown("CREATETAXTYPE"); }, [&] {
    QWidget* w = shown("CREATETAXTYPE");
    basic_ticked = qobject_cast<QCheckBox*>(part(w, "SV1"))->isChecked();
    mrp_ticked = qobject_cast<QCheckBox*>(part(w, "SM1"))->isChecked();
    click(part(w, "DESTROY"));
  });
  script_.then("the window closed", [] { return !shown("CREATETAXTYPE"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(basic_ticked);
  EXPECT_FALSE(mrp_ticked);
}

TEST_F(Program, DefaultCodeBlocksFillTheEmptyBlocksFromTheMaintenanceMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  {
    // Every voucher type's window block emptied; the blocks stay.
    InCompany in(prog_.path());
    data::OpenedTable<data::accounting::VNTYPE> t({.order = Usual(0L)});
    ASSERT_TRUE(t);
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      ASSERT_TRUE(t->RECLOCK());
      t->FIELDPUT(Usual("VTWBLOCK"), Usual(""));
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
  }
  const std::vector<VoucherType> before = voucher_types(prog_.path());
  QStringList boxes;
  open_from_accounting_menu(script_, "ADDDEFAULTCB");
  script_.then(
      "Completed",
      [&boxes] {
        answer_box(boxes, {"TBYESNOBOX", "TBINFOBOX", "TBERRORBOX"});  // Yes to the question
        return boxes.filter("Completed...").size() > 0;
      },
      [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " " << boxes.join("|").toStdString();
  EXPECT_TRUE(boxes.filter("Do you want to add default CodeBlock ?").size() > 0) << boxes.join("|").toStdString();

  const std::vector<VoucherType> after = voucher_types(prog_.path());
  ASSERT_EQ(after.size(), before.size());
  const maintenance::defaults::KindTexts* cash =
      maintenance::defaults::texts_of(maintenance::defaults::code_block_texts(), "CB");
  int filled = 0;
  std::string seen;
  for (std::size_t i = 0; i < after.size(); ++i) {
    // The blocks the sample had are kept.
    if (!before[i].block.empty()) EXPECT_EQ(after[i].block, before[i].block) << after[i].series;
    if (after[i].series == "CB") EXPECT_EQ(after[i].window, cash->window);
    filled += !after[i].window.empty();
    seen += after[i].series + " ";
  }
  // The sample's own voucher types are the accounting ones: only the cash
  // book is among the default codes; the rest are passed over and counted.
  EXPECT_EQ(filled, 1) << seen;
  EXPECT_TRUE(boxes.filter("passed over").size() > 0) << boxes.join("|").toStdString();
}

// The System page of the settings on the sample company, whose location
// and series tables are empty: the default location and its series are in
// the tables once the page has listed them.
TEST_F(Program, TheSystemPageCompletesTheSeriesBeforeListingThem) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  script_.then("Select Package", [] { return shown("ORXFIRSTWIN"); },
               [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the sample company open", [&boxes] {
    answer_boxes(boxes);
    return is_open(sample::kSampleName);
  }, [] {
    if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
    rt::Ref<gui::Window> w =
        app::create_window_by_name(rt::Symbol("DEFVXCONST"), rt::Ref<gui::Window>(app::main_window()));
    ASSERT_TRUE(w);
    w->send(rt::Symbol("SHOW"));
  });
  script_.then("System Parameters", [] { return shown("DEFVXCONST"); }, [] {
    QWidget* d = shown("DEFVXCONST");
    ASSERT_NE(bring_up(d, "System"), nullptr);
    click(part(d, "CANCELVXCONST"));
  });
  script_.then("the settings closed", [] { return !shown("DEFVXCONST"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " " << boxes.join("|").toStdString();
  const fs::path series = company_file(prog_.path(), "SERIES.DBF");
  ASSERT_FALSE(series.empty());
  dbf::Table t;
  ASSERT_TRUE(t.open(series.string(), {.shared = true, .read_only = true}));
  std::vector<std::string> rows;
  for (t.go_top(); !t.eof(); t.skip()) rows.push_back(t.field_get("SRSERIES").str() + t.field_get("SRLOCCODE").str());
  t.close();
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"A01", "C01", "I01", "O01", "P01", "S01"}));
}

}  // namespace
