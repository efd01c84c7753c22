// A post-dated cheque as a user enters it in the accounting edition:
// Vouchers, "Post Dated Cheques Receipts", Add, the party and the cheque
// typed, a bill picked from the party's pending bills in the bill-line
// form, and OK: the register lists the cheque, its bill line and link are
// stored and the bill counts as settled by it.
#include <cmath>

#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

struct Stored {
  std::string series, account;
  long entry = 0;
  double amount = 0;
};

std::vector<Stored> headers(const fs::path& prog) {
  std::vector<Stored> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "PDCHDR.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted())
      out.push_back({t.field_get("PDCSR").str(), util::trim(t.field_get("PDCACISNO").str()),
                     static_cast<long>(t.field_get("PDCSEQNO").as_double()), t.field_get("PDCAMTRECD").as_double()});
  return out;
}

// The cheque's bill lines: {bill voucher number, amount received}.
std::vector<std::pair<std::string, double>> lines_of(const fs::path& prog, long entry) {
  std::vector<std::pair<std::string, double>> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "PDCDTL.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted() && t.field_get("PD2SR").str() == "Rp " && static_cast<long>(t.field_get("PD2SEQNO").as_double()) == entry)
      out.emplace_back(t.field_get("PD2GLVHNO").str(), t.field_get("PD2AMTRECD").as_double());
  return out;
}

TEST_F(Program, AReceivedChequeIsEnteredFromTheRegisterAgainstAPartysBills) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::size_t before = headers(prog_.path()).size();
  QuickLogins quick;
  QStringList boxes;
  QString bank_caption;
  int picked_rows = 0;
  QString proposed, left;
  open_from_accounting_menu(script_, "PDCRECEIPTBROWSER");
  script_.then("the receipts register", [] { return shown("PDCRECEIPTBROWSER"); },
               [] { click(part(shown("PDCRECEIPTBROWSER"), "TBADD")); });
  script_.then("a new cheque", [&] {
    answer_boxes(boxes);  // the working date may lie outside the sample's year
    return shown("PDCHDRWINDOW") && !shown("TBERRORBOX") && !shown("TBINFOBOX");
  }, [&] {
    QWidget* f = shown("PDCHDRWINDOW");
    if (auto* label = qobject_cast<QLabel*>(part(f, "FT_BANK"))) bank_caption = label->text();
    retype(f, "PDCDATE", "31/03/26");
    answer_boxes(boxes);
    type_into(f, "PDCACISNO", "C00006");
    answer_boxes(boxes);
    retype(f, "PDCAMTRECD", "700");
    type_into(f, "PDCCHQNO", "778899");
    retype(f, "PDCCHQDT", "15/04/26");
    type_into(f, "PDCBANK", "STATE BANK, MAIN ROAD");
    // Tab from the last field into the empty grid opens the first bill line
    // (and the party's pending bills); Add does the same.
    if (!shown("PDCDTLWINDOW")) click(part(f, "TBADD"));
  });
  script_.then("the party's pending bills", [] { return shown("BILLARRAYBROWSER"); }, [&] {
    QWidget* list = shown("BILLARRAYBROWSER");
    if (auto* grid = dynamic_cast<qt::GridView*>(part(list, "BROWSER"))) picked_rows = static_cast<int>(grid->grid().rows().size());
    QWidget* grid = part(list, "BROWSER");
    QTest::keyClick(grid ? grid : list, Qt::Key_Return);
  });
  script_.then("the bill line", [] { return shown("PDCDTLWINDOW") && !shown("BILLARRAYBROWSER"); }, [&] {
    QWidget* d = shown("PDCDTLWINDOW");
    EXPECT_FALSE(text_of(d, "PD2GLVHNO").trimmed().isEmpty());
    // The whole cheque goes to the oldest bill: nothing is left, so no next line.
    proposed = text_of(d, "PD2AMTRECDDISP").trimmed();
    left = text_of(d, "PD2AMTRECDLEFT").trimmed();
    click(part(d, "TBOK"));
  });
  script_.then("the cheque with its line", [] {
    return !shown("PDCDTLWINDOW") && shown("PDCHDRWINDOW");
  }, [&] {
    answer_boxes(boxes);
    click(part(shown("PDCHDRWINDOW"), "TBOK"));
  });
  script_.then("saved: the next new cheque", [&] {
    answer_boxes(boxes);
    QWidget* f = shown("PDCHDRWINDOW");
    return f && text_of(f, "PDCACISNO").trimmed().isEmpty();
  }, [] { click(part(shown("PDCHDRWINDOW"), "TBCANCEL")); });
  script_.then("the register again", [] { return !shown("PDCHDRWINDOW") && shown("PDCRECEIPTBROWSER"); },
               [] { click(part(shown("PDCRECEIPTBROWSER"), "TBEXIT")); });
  script_.then("closed", [] { return !shown("PDCRECEIPTBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();

  EXPECT_EQ(bank_caption, "Bank Name & Branch");
  EXPECT_GT(picked_rows, 0);
  EXPECT_EQ(proposed, "700.00");
  EXPECT_EQ(left, "700.00");
  const std::vector<Stored> after = headers(prog_.path());
  ASSERT_EQ(after.size(), before + 1) << boxes.join("|").toStdString();
  EXPECT_EQ(after.back().series, "Rp ");
  EXPECT_EQ(after.back().account, "C00006");
  EXPECT_EQ(after.back().amount, 700);
  const auto lines = lines_of(prog_.path(), after.back().entry);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].second, 700);
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, company_file(prog_.path(), "PDCHDR.DBF").parent_path().string() + "/"};
  data::accounting::register_accounting_tables();
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

}  // namespace
