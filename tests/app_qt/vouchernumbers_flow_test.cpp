// The missing voucher numbers as a user looks them up in the accounting
// edition: Vouchers, "Missing Voucher No.", a voucher type picked, "S&how"
// lists the gaps of its series, and going back into a field empties the
// list again.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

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

// The sample company with its accounting tables, default voucher types and
// cash payments (a series the sample's own vouchers leave alone) numbered
// 1, 2, 5 and 9.
void add_vouchers(const fs::path& prog) {
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, (prog / sample::kSampleAlias).string() + "/"};
  data::accounting::register_accounting_tables();
  std::vector<data::CatalogueEntry> list;
  for (const char* n : {"ACCOUNT", "ACADDRES", "SCHEDULE", "VNTYPE", "VHEADER", "GRLEDGER", "GLPART", "LINK", "GLLINK",
                        "BKTYPE", "BKDETAIL", "STDPART"})
    list.push_back({n, ""});
  ASSERT_TRUE(data::check_tables(list, false));
  ASSERT_TRUE(data::accounting::create_default_accounting_data("CASH"));
  auto h = data::create_table(rt::Symbol("VHEADER"));
  ASSERT_TRUE(h->USED());
  for (const char* no : {"000001", "000002", "000005", "000009"}) {
    ASSERT_TRUE(h->APPEND());
    h->FIELDPUT(rt::Usual("VHVTSERIES"), rt::Usual("PY "));
    h->FIELDPUT(rt::Usual("VHNO"), rt::Usual(no));
    h->COMMITANDUNLOCK();
  }
  h->CLOSE();
}

QStringList list_texts(QWidget* dialog) {
  QStringList out;
  if (auto* l = qobject_cast<QListWidget*>(part(dialog, "LSTMISSINGNOS")))
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text().trimmed();
  return out;
}

QString label_of(QWidget* dialog, const char* name) {
  auto* l = qobject_cast<QLabel*>(part(dialog, name));
  return l ? l->text() : QString();
}

TEST_F(Program, MissingVoucherNumbersAreListedFromTheAccountingMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_vouchers(prog_.path());
  QuickLogins quick;
  QStringList shown_list, after_focus, boxes;
  QString count, range;
  int narrow = 0, wide = 0;
  open_from_accounting_menu(script_, "MISSINGVOUCHERNO");
  script_.then("Missing Voucher No. without a type", [] { return shown("MISSINGVOUCHERNO"); }, [&] {
    QWidget* d = shown("MISSINGVOUCHERNO");
    narrow = d->window()->width();
    click(part(d, "PBSHOW"));
  });
  script_.then("Empty Voucher Type", [] { return shown("TBERRORBOX"); }, [&] {
    QWidget* b = shown("TBERRORBOX");
    boxes << box_text(b);
    b->close();
  });
  script_.then("a type picked and shown", [] { return shown("MISSINGVOUCHERNO") && !shown("TBERRORBOX"); }, [&] {
    QWidget* d = shown("MISSINGVOUCHERNO");
    auto* c = qobject_cast<QComboBox*>(part(d, "MVHVTSERIES"));
    ASSERT_NE(c, nullptr);
    c->setFocus();
    const int wanted = c->findText("CASH PAYMENTS");
    ASSERT_GE(wanted, 0);
    while (c->currentIndex() < wanted) QTest::keyClick(c, Qt::Key_Down);
    while (c->currentIndex() > wanted) QTest::keyClick(c, Qt::Key_Up);
    click(part(d, "PBSHOW"));
  });
  script_.then("the gaps listed", [] { return !list_texts(shown("MISSINGVOUCHERNO")).isEmpty(); }, [&] {
    QWidget* d = shown("MISSINGVOUCHERNO");
    shown_list = list_texts(d);
    count = label_of(d, "TXTTOTMISSINGNO");
    range = label_of(d, "TXTFROMUPTO");
    wide = d->window()->width();
    click(part(d, "MFROMVHNO"));
  });
  script_.then("back in From: the list emptied", [] { return list_texts(shown("MISSINGVOUCHERNO")).isEmpty(); }, [&] {
    QWidget* d = shown("MISSINGVOUCHERNO");
    after_focus = list_texts(d);
    EXPECT_FALSE(part(d, "LSTMISSINGNOS")->isEnabled());
    EXPECT_EQ(d->window()->width(), narrow);
    click(part(d, "DESTROY"));
  });
  script_.then("the dialog closed", [] { return !shown("MISSINGVOUCHERNO"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(boxes.join("|").contains("Empty Voucher Type")) << boxes.join("|").toStdString();
  EXPECT_EQ(shown_list, (QStringList{"3", "4", "6", "7", "8"}));
  EXPECT_EQ(count, "Missing Nos. (5)");
  EXPECT_EQ(range, "1-9");
  EXPECT_GT(wide, narrow);
  EXPECT_TRUE(after_focus.isEmpty());
  EXPECT_EQ(visible_windows(), 0);
}

}  // namespace
