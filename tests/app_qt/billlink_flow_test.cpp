// A receipt linked to a bill from the voucher form, through the real
// widgets on the sample company: a bank deposit of 2000 from a customer
// with one open bill; the adjustment list that saving the line opens is
// left at once; F2 on the line opens it again, the bill is picked from the
// due list and the link saved. The bill is then open for 2000 less, the
// receipt fully adjusted and the ledger's invariants clean.
#include <QLineEdit>

#include <optional>

#include "app_qt/program_support.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

struct SampleFolder {
  explicit SampleFolder(const fs::path& prog)
      : dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"} {
    data::accounting::register_accounting_tables();
  }
  rt::SettingGuard<std::string> dir;
};

double number_of(data::DBFSERVER& s, const char* f) {
  const rt::Usual v = s.FIELDGET(rt::Usual(f));
  return v.is_number() ? v.as_double() : 0.0;
}

// The open amount of the one open bill of the sample's customer C00124
// (GLAMOUNT + GLLINK + GLLINKED), and how many lines of it are open.
std::pair<double, int> open_bills(const fs::path& prog, const char* account) {
  SampleFolder folder(prog);
  data::OpenAs by_account;
  by_account.order = rt::Usual("GL_AC");
  data::OpenedTable<data::DBFSERVER> g(data::create_table(rt::Symbol("GRLEDGER"), data::unopened()), by_account);
  std::string key = account;
  key.resize(7, ' ');
  double open = 0;
  int n = 0;
  if (g && g->SEEK(rt::Usual(key), true))
    for (; !g->EOF_() && g->FIELDGET(rt::Usual("GLACISNO")).str() == key; g->SKIP(1)) {
      const double o = number_of(*g, "GLAMOUNT") + number_of(*g, "GLLINK") + number_of(*g, "GLLINKED");
      if (o < -0.005) {
        open += o;
        ++n;
      }
    }
  return {open, n};
}

std::vector<std::string> ledger_faults_of(const fs::path& prog) {
  SampleFolder folder(prog);
  return test::ledger_faults();
}

class BillLinkFlow : public Program {
 protected:
  void prepare() {
    const sample::Summary written = test::write_program_sample(prog_.path());
    ASSERT_TRUE(written.ok) << written.error;
    quick_.emplace();
  }
  std::optional<QuickLogins> quick_;
};

// The link list up with its entry form over it.
bool entry_form_up() {
  QWidget* f = shown("LINKWINDOW");
  return shown("LINKBROWSER") && f && f->isEnabled() && focused() && f->isAncestorOf(focused());
}

TEST_F(BillLinkFlow, AReceiptIsLinkedToItsBillWithF2FromTheVoucherForm) {
  prepare();
  const auto [open_before, bills] = open_bills(prog_.path(), "C00124");
  ASSERT_EQ(bills, 1);
  ASSERT_LT(open_before, -2000);
  QStringList boxes;
  QString caption_after;
  open_from_accounting_menu(script_, "VOUCHERBROWSERWD");
  script_.then("a new voucher", [] { return shown("VOUCHERWINDOW"); }, [] {
    auto* e = qobject_cast<QLineEdit*>(part(shown("VOUCHERWINDOW"), "MVHVTNAME"));
    ASSERT_NE(e, nullptr);
    click(e);
    QTest::keyClick(e, Qt::Key_End);
    for (qsizetype i = e->text().size(); i > 0; --i) QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClick(e, 'B');
  });
  script_.then("the voucher types", [] { return shown("VNTYPEBROWSER") && focused(); }, [] {
    type("ANK DEPOSITS");
    press(Qt::Key_Return);
  });
  script_.then("a bank deposit", [] {
    QWidget* f = shown("VOUCHERWINDOW");
    return !shown("VNTYPEBROWSER") && f && text_of(f, "MVHVTSERIES").trimmed() == "DP";
  }, [] { click(part(shown("VOUCHERWINDOW"), "VOUCHERDETAILBROWSER")); });
  script_.then("the line form", [] {
    QWidget* d = shown("VOUCHERDETAILWINDOW");
    return d && d->isEnabled() && text_of(d, "MGLACNAME").trimmed().isEmpty();
  }, [] {
    auto* e = qobject_cast<QLineEdit*>(part(shown("VOUCHERDETAILWINDOW"), "MGLACNAME"));
    click(e);
    QTest::keyClick(e, 'D');
  });
  script_.then("the account list", [] { return shown("ACCOUNTBROWSER") && focused(); }, [] {
    type("EVANSH PHARMACY");
    press(Qt::Key_Return);
  });
  script_.then("the customer picked", [] {
    QWidget* d = shown("VOUCHERDETAILWINDOW");
    return !shown("ACCOUNTBROWSER") && d && focused() && d->isAncestorOf(focused()) &&
           text_of(d, "MGLACISNO").trimmed() == "C00124";
  }, [] {
    QWidget* d = shown("VOUCHERDETAILWINDOW");
    retype(d, "MCRAMT", "2000");
    click(part(d, "TBOK"));
  });
  script_.then("the narration", [] { return shown("VOUCHERDETAILWINDOWNARRATION"); },
               [] { type_into(shown("VOUCHERDETAILWINDOWNARRATION"), "MGLNARRATION", "CHEQUE RECEIVED"); });
  // The customer has credit days: saving the line opens its adjustments.
  script_.then("the adjustments after the line", [&boxes] {
    answer_boxes(boxes);
    return entry_form_up();
  }, [] { click(part(shown("LINKWINDOW"), "TBCANCEL")); });
  script_.then("the list left", [] { return shown("LINKBROWSER") && !shown("LINKWINDOW"); },
               [] { click(part(shown("LINKBROWSER"), "TBEXIT")); });
  script_.then("the next line", [&boxes] {
    answer_boxes(boxes);
    QWidget* d = shown("VOUCHERDETAILWINDOW");
    return !shown("LINKBROWSER") && d && d->isEnabled() && text_of(d, "MGLACNAME").trimmed().isEmpty();
  }, [] { click(part(shown("VOUCHERDETAILWINDOW"), "TBCANCEL")); });
  script_.then("the voucher with its line", [] {
    QWidget* f = shown("VOUCHERWINDOW");
    return !shown("VOUCHERDETAILWINDOW") && f && f->isEnabled();
  }, [] {
    QWidget* grid = part(shown("VOUCHERWINDOW"), "VOUCHERDETAILBROWSER");
    ASSERT_NE(grid, nullptr);
    QTest::keyClick(grid, Qt::Key_F2);
  });
  script_.then("the adjustments by F2", [] { return entry_form_up(); }, [] {
    QWidget* f = shown("LINKWINDOW");
    auto* bill = qobject_cast<QLineEdit*>(part(f, "MLINKEDNUMBER"));
    ASSERT_NE(bill, nullptr);
    click(bill);
    QTest::keyClick(bill, Qt::Key_F4);
  });
  script_.then("the due list", [] { return shown("DUELISTBROWSER") && focused(); },
               [] { press(Qt::Key_Return); });
  script_.then("the bill picked", [] {
    QWidget* f = shown("LINKWINDOW");
    return !shown("DUELISTBROWSER") && f && text_of(f, "MDRAMOUNT").trimmed() == "2000.00";
  }, [] {
    // The window manager hands the keyboard back to the form when the list
    // over it goes; the offscreen screen has none.
    shown("LINKWINDOW")->activateWindow();
  });
  script_.then("the form has the keyboard", [] {
    QWidget* f = shown("LINKWINDOW");
    return f && QApplication::activeWindow() == f->window();
  }, [] {
    // Through the remark, the last field: Tab out of it saves.
    click(part(shown("LINKWINDOW"), "MREMARK"));
    QTest::keyClick(focused(), Qt::Key_Tab);
  });
  script_.then("the receipt fully adjusted", [&boxes] {
    answer_boxes(boxes);
    return shown("LINKBROWSER") && !shown("LINKWINDOW");
  }, [&caption_after] {
    QWidget* list = shown("LINKBROWSER");
    caption_after = list->windowTitle();
    click(part(list, "TBEXIT"));
  });
  script_.then("back at the voucher", [] {
    QWidget* f = shown("VOUCHERWINDOW");
    return !shown("LINKBROWSER") && f && f->isEnabled();
  }, [] { click(part(shown("VOUCHERWINDOW"), "TBOK")); });
  script_.then("the next voucher", [&boxes] {
    answer_boxes(boxes);
    return shown("VOUCHERWINDOW") && !shown("VOUCHERDETAILWINDOW");
  }, [] { click(part(shown("VOUCHERWINDOW"), "TBCANCEL")); });
  script_.then("the list closed", [] { return !shown("VOUCHERWINDOW") && shown("VOUCHERBROWSER"); }, [] {
    click(part(shown("VOUCHERBROWSER"), "TBEXIT"));
  });
  script_.then("done", [] { return !shown("VOUCHERBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();
  EXPECT_TRUE(caption_after.contains("Total Adj.:     2000.00 Dr")) << caption_after.toStdString();
  const auto [open_after, bills_after] = open_bills(prog_.path(), "C00124");
  EXPECT_EQ(bills_after, 1);
  EXPECT_NEAR(open_after - open_before, 2000, 0.001);
  EXPECT_EQ(ledger_faults_of(prog_.path()), std::vector<std::string>{});
}

}  // namespace
