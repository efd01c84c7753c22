// A bank withdrawal begun from the accounting menu's Vouchers, "Voucher
// Information (WD)" (the command of the option panel's "Enter Payments"):
// it opens the voucher list, Add opens the voucher form on the withdrawal series with
// its first number and the bank as master account, and Cancel gives the
// number back and returns to the list.
#include <QLineEdit>

#include "app_qt/program_support.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/registry.h"
#include "data/dbfcheck.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

void add_voucher_tables(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"};
  data::accounting::register_accounting_tables();
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "ACADDRES", "SCHEDULE", "VNTYPE", "VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK",
                        "BKTYPE", "BKDETAIL", "STDPART", "CHQISSUE", "PDCHDR", "TDSDTL"})
    list.push_back({n, ""});
  ASSERT_TRUE(data::check_tables(list, false));
  ASSERT_TRUE(data::accounting::create_default_accounting_data("CASH"));
}

TEST_F(Program, AWithdrawalIsBegunFromTheVouchersMenuAndGivenUp) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_voucher_tables(prog_.path());
  const int iterations = data::inventory::user_table_settings().hash_iterations;
  data::inventory::user_table_settings().hash_iterations = 1000;
  QString caption, series, number, master;
  QStringList boxes;
  script_.then("the company list", [] { return shown("COMPANYBROWSER"); }, [] {
    QWidget* list = shown("COMPANYBROWSER");
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the administrator's first password", [] { return shown("ADMINPASSWORDWIN"); }, [] {
    QWidget* d = shown("ADMINPASSWORDWIN");
    type_into(d, "MNEWPWD", "lotus9");
    type_into(d, "MCONFIRMPWD", "lotus9");
    click(part(d, "PBOK"));
  });
  script_.then("Voucher Information (WD) in the accounting menu",
               [] { return !shown("ADMINPASSWORDWIN") && menu_command(shell(), "VOUCHERBROWSERWD"); },
               [] {
                 if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
                 choose("VOUCHERBROWSERWD");
               });
  script_.then("the voucher list", [] { return shown("VOUCHERBROWSER"); }, [&] {
    QWidget* list = shown("VOUCHERBROWSER");
    caption = list->windowTitle();
    click(part(list, "TBADD"));
  });
  script_.then("a new withdrawal", [] { return shown("VOUCHERWINDOW"); }, [&] {
    QWidget* f = shown("VOUCHERWINDOW");
    series = text_of(f, "MVHVTSERIES").trimmed();
    number = text_of(f, "MVHNO").trimmed();
    master = text_of(f, "MVHMACISNO").trimmed();
    click(part(f, "TBCANCEL"));
  });
  script_.then("back at the list", [] { return !shown("VOUCHERWINDOW") && shown("VOUCHERBROWSER"); },
               [] { click(part(shown("VOUCHERBROWSER"), "TBEXIT")); });
  script_.then("the list closed", [] { return !shown("VOUCHERBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  data::inventory::user_table_settings().hash_iterations = iterations;
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(caption.contains("Voucher Information")) << caption.toStdString();
  EXPECT_EQ(series, "WD");
  EXPECT_EQ(number, "1");
  EXPECT_EQ(master, "BANK");
}

}  // namespace
