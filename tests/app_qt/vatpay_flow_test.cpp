// A VAT payment as a user enters it in the accounting edition: Statutory,
// "VAT Payment Information", Add, the form filled with the keyboard, "Create
// Voucher", OK; the payment is saved
// with the voucher it made, and the voucher is in the books.
#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "platform/dbf/table.h"
#include "platform/runtime/settings.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;

struct StoredPayment {
  double deposit = 0;
  std::string bank, series, number;
};

std::vector<StoredPayment> stored_payments(const fs::path& prog) {
  std::vector<StoredPayment> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "VATPAY.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    out.push_back({t.field_get("VPDPAMT").as_double(), util::trim(t.field_get("VPBACISNO").str()),
                   util::trim(t.field_get("VPVHVTSR").str()), util::trim(t.field_get("VPVHNO").str())});
  }
  return out;
}

std::vector<std::pair<std::string, double>> voucher_lines(const fs::path& prog, const std::string& series,
                                                          const std::string& number) {
  std::vector<std::pair<std::string, double>> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "GRLEDGER.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted() && util::trim(t.field_get("GLVTSERIES").str()) == series && t.field_get("GLVHNO").str() == number)
      out.emplace_back(util::trim(t.field_get("GLACISNO").str()), t.field_get("GLAMOUNT").as_double());
  return out;
}

TEST_F(Program, AVatPaymentIsEnteredAndPostedAsAVoucher) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QStringList boxes;
  QString title, voucher;
  bool disabled_after = false;
  open_from_accounting_menu(script_, "VATPAYMENTBROWSER");
  script_.then("VAT Payment Information", [] { return shown("VATPAYMENTBROWSER"); }, [&] {
    QWidget* l = shown("VATPAYMENTBROWSER");
    title = l->windowTitle();
    click(part(l, "TBADD"));
  });
  script_.then("a new payment", [&] {
    answer_boxes(boxes);
    return shown("VATPAYMENTWINDOW") && !shown("TBERRORBOX") && !shown("TBINFOBOX");
  }, [&] {
    QWidget* f = shown("VATPAYMENTWINDOW");
    retype(f, "MDPAMT", "2500");
    type_into(f, "MACISNO", "BANK");
    answer_boxes(boxes);
    type_into(f, "MREMARK", "VAT for April");
    type_into(f, "MVHVTNAME", "JOURNAL VOUCHER");
    // Tab opens the voucher types on the typed name; Return takes it.
    QTest::keyClick(focused(), Qt::Key_Tab);
  });
  script_.then("the voucher type picked", [&] {
    QWidget* f = shown("VATPAYMENTWINDOW");
    if (f && text_of(f, "MVHVTSERIES").trimmed() == "JV") return true;
    if (QWidget* w = focused()) QTest::keyClick(w, Qt::Key_Return);
    return false;
  }, [&] {
    answer_boxes(boxes);
    click(part(shown("VATPAYMENTWINDOW"), "PBCREATEVOUCHER"));
  });
  script_.then("the voucher made", [] {
    QWidget* f = shown("VATPAYMENTWINDOW");
    return f && !text_of(f, "MVTNO").trimmed().isEmpty();
  }, [&] {
    QWidget* f = shown("VATPAYMENTWINDOW");
    voucher = text_of(f, "MVTSR").trimmed() + "-" + text_of(f, "MVTNO").trimmed();
    disabled_after = !part(f, "PBCREATEVOUCHER")->isEnabled();
    click(part(f, "TBOK"));
  });
  script_.then("saved: the next new payment", [&] {
    answer_boxes(boxes);
    QWidget* f = shown("VATPAYMENTWINDOW");
    return f && text_of(f, "MVTNO").trimmed().isEmpty();
  }, [] { click(part(shown("VATPAYMENTWINDOW"), "TBCANCEL")); });
  script_.then("the list again", [&] {
    answer_boxes(boxes);
    return !shown("VATPAYMENTWINDOW") && shown("VATPAYMENTBROWSER");
  }, [] { click(part(shown("VATPAYMENTBROWSER"), "TBEXIT")); });
  script_.then("closed", [] { return !shown("VATPAYMENTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();

  EXPECT_EQ(title, "VAT Payment Information");
  EXPECT_TRUE(disabled_after);
  const auto rows = stored_payments(prog_.path());
  ASSERT_EQ(rows.size(), 1u) << boxes.join("|").toStdString();
  EXPECT_DOUBLE_EQ(rows[0].deposit, 2500);
  EXPECT_EQ(rows[0].bank, "BANK");
  EXPECT_EQ(rows[0].series, "JV");
  EXPECT_EQ(voucher.toStdString(), rows[0].series + "-" + rows[0].number);
  EXPECT_EQ(voucher_lines(prog_.path(), rows[0].series, rows[0].number),
            (std::vector<std::pair<std::string, double>>{{"BANK", 2500}, {"VPAYAC", -2500}}));
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir,
                                    company_file(prog_.path(), "VATPAY.DBF").parent_path().string() + "/"};
  data::accounting::register_accounting_tables();
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

}  // namespace
