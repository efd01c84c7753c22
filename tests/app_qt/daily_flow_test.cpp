// A daily-expense template as a user makes it in the accounting edition:
// Statutory, "Template of Auto Create Voucher", Add, the cash account and
// two expense lines typed in the real forms, OK; then the list's "Alt+G"
// button, a voucher type and a week of dates in the dialog, and Create
// Voucher: one voucher for each day but the Sunday, each balanced.
#include <QComboBox>

#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

struct Template {
  long number = 0;
  std::string account;
  double total = 0;
};

std::vector<Template> templates(const fs::path& prog) {
  std::vector<Template> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "DLYEXHDR.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted())
      out.push_back({static_cast<long>(t.field_get("DLYENTRYNO").as_double()), util::trim(t.field_get("DLYACISNO").str()),
                     t.field_get("DLYTOTAMT").as_double()});
  return out;
}

// The vouchers that refer to template 1: series, number and date.
std::vector<std::string> template_vouchers(const fs::path& prog) {
  std::vector<std::string> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "VHEADER.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted() && util::trim(t.field_get("VHREFVNO").str()) == "ACV-000001")
      out.push_back(t.field_get("VHVTSERIES").str() + t.field_get("VHNO").str() + " " +
                    t.field_get("VHDATE").as_date().dtos());
  return out;
}

TEST_F(Program, ATemplateWithTwoLinesIsTypedAndItsVouchersGenerated) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QStringList boxes;
  QString total_shown, series_shown;
  open_from_accounting_menu(script_, "DLYBROWSER");
  script_.then("the template list", [] { return shown("DLYBROWSER"); },
               [] { click(part(shown("DLYBROWSER"), "TBADD")); });
  script_.then("a new template", [&] {
    answer_boxes(boxes);
    return shown("DLYHDRWINDOW") && !shown("TBERRORBOX") && !shown("TBINFOBOX");
  }, [&] {
    QWidget* f = shown("DLYHDRWINDOW");
    retype(f, "DLYENTRYDATE", "31/03/26");
    answer_boxes(boxes);
    type_into(f, "DLYACISNO", "CASH");
    answer_boxes(boxes);
    type_into(f, "DLYREMARK", "Office expenses");
    if (!shown("DLYDTLWINDOW")) click(part(f, "TBADD"));
  });
  auto line = [&](const char* account, const char* amount, const char* remark) {
    script_.then(std::string("the line of ") + account, [] {
      QWidget* d = shown("DLYDTLWINDOW");
      return d && text_of(d, "EXACISNO").trimmed().isEmpty();
    }, [&boxes, account, amount, remark] {
      QWidget* d = shown("DLYDTLWINDOW");
      type_into(d, "EXACISNO", account);
      answer_boxes(boxes);
      retype(d, "EXAMOUNT", amount);
      type_into(d, "EXREMARK", remark);
      click(part(d, "TBOK"));
    });
  };
  line("RENT", "300", "Godown rent");
  line("SALARY", "200", "Helper");
  script_.then("the next blank line", [] {
    QWidget* d = shown("DLYDTLWINDOW");
    QWidget* f = shown("DLYHDRWINDOW");
    return d && f && text_of(d, "EXACISNO").trimmed().isEmpty() && text_of(f, "DLYTOTAMT").trimmed() == "500.00";
  }, [&] {
    total_shown = text_of(shown("DLYHDRWINDOW"), "DLYTOTAMT").trimmed();
    click(part(shown("DLYDTLWINDOW"), "TBCANCEL"));
  });
  script_.then("the template with its lines", [] { return !shown("DLYDTLWINDOW") && shown("DLYHDRWINDOW"); }, [&] {
    answer_boxes(boxes);
    click(part(shown("DLYHDRWINDOW"), "TBOK"));
  });
  script_.then("saved: the next new template", [&] {
    answer_boxes(boxes);
    QWidget* f = shown("DLYHDRWINDOW");
    return f && text_of(f, "DLYENTRYNO").trimmed() == "2";
  }, [] { click(part(shown("DLYHDRWINDOW"), "TBCANCEL")); });
  script_.then("the list again", [&] {
    answer_box(boxes, {"TBYESNOBOX"});
    return !shown("DLYHDRWINDOW") && shown("DLYBROWSER");
  }, [] { click(part(shown("DLYBROWSER"), "CREATEVOUCHER")); });
  script_.then("the voucher generation", [] { return shown("CREATEVOUCHERWIN"); }, [&] {
    type_into(shown("CREATEVOUCHERWIN"), "MVHVTNAME", "JOURNAL VOUCHER");
    answer_boxes(boxes);
  });
  // The type's list comes up on the name typed; Enter takes it.
  script_.then("the voucher type picked", [] {
    QWidget* d = shown("CREATEVOUCHERWIN");
    return d && (shown("VNTYPEBROWSER") || !text_of(d, "MVHVTSERIES").trimmed().isEmpty());
  }, [] {
    if (QWidget* list = shown("VNTYPEBROWSER")) {
      QWidget* grid = part(list, "BROWSER");
      QTest::keyClick(grid ? grid : list, Qt::Key_Return);
    }
  });
  script_.then("the type taken", [] { return shown("CREATEVOUCHERWIN") && !shown("VNTYPEBROWSER"); }, [] {
    // The user moves on from the name, which shows the type's series.
    QWidget* d = shown("CREATEVOUCHERWIN");
    if (text_of(d, "MVHVTSERIES").trimmed().isEmpty())
      if (QWidget* name = part(d, "MVHVTNAME")) QTest::keyClick(name, Qt::Key_Tab);
  });
  script_.then("the type's series shown", [] {
    QWidget* d = shown("CREATEVOUCHERWIN");
    return d && !shown("VNTYPEBROWSER") && !text_of(d, "MVHVTSERIES").trimmed().isEmpty();
  }, [&] {
    QWidget* d = shown("CREATEVOUCHERWIN");
    if (auto* basis = qobject_cast<QComboBox*>(part(d, "MBASIS"))) {
      click(basis);
      QTest::keyClick(basis, Qt::Key_D);
      QTest::keyClick(basis, Qt::Key_Return);
    }
  });
  script_.then("basis daily, its dates open", [] {
    QWidget* d = shown("CREATEVOUCHERWIN");
    QWidget* from = d ? part(d, "MDATEFROM") : nullptr;
    return from && from->isEnabled() && !shown("VNTYPEBROWSER");
  }, [&] {
    QWidget* d = shown("CREATEVOUCHERWIN");
    series_shown = text_of(d, "MVHVTSERIES").trimmed();
    retype(d, "MDATEFROM", "01/03/26");
    retype(d, "MDATEUPTO", "07/03/26");
    click(part(d, "PBCREATEVOUCHER"));
  });
  script_.then("done", [&] {
    const int before = boxes.size();
    answer_boxes(boxes);
    return boxes.size() > before && boxes.back().contains("Completed");
  }, [] { click(part(shown("CREATEVOUCHERWIN"), "PBEXIT")); });
  script_.then("the list once more", [] { return !shown("CREATEVOUCHERWIN") && shown("DLYBROWSER"); },
               [] { click(part(shown("DLYBROWSER"), "TBEXIT")); });
  script_.then("closed", [] { return !shown("DLYBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();

  EXPECT_EQ(total_shown, "500.00");
  EXPECT_EQ(series_shown, "JV");
  const std::vector<Template> stored = templates(prog_.path());
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].number, 1);
  EXPECT_EQ(stored[0].account, "CASH");
  EXPECT_EQ(stored[0].total, 500);
  // 1 March 2026 is a Sunday: the 2nd to the 7th.
  const std::vector<std::string> vouchers = template_vouchers(prog_.path());
  ASSERT_EQ(vouchers.size(), 6u) << boxes.join("|").toStdString();
  EXPECT_EQ(vouchers.front().substr(10), "20260302");
  EXPECT_EQ(vouchers.back().substr(10), "20260307");
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir,
                                    company_file(prog_.path(), "VHEADER.DBF").parent_path().string() + "/"};
  data::accounting::register_accounting_tables();
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
