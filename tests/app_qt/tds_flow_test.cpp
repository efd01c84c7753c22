// A TDS entry as a user makes it in the accounting edition: Statutory,
// "TDS Entry Information", Add, the party, the tax account and the amount
// paid typed (the tax and both cesses follow), "Create Voucher" posting the
// journal voucher, OK saving the entry, and the list showing it with its
// voucher.
#include "app_qt/program_support.h"
#include "data/accounting/account.h"
#include "data/accounting/registry.h"
#include "data/inventory/masters/usertables.h"
#include "platform/qt/grid_view.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QStringList grid_rows(QWidget* window, const char* grid_name) {
  QStringList out;
  auto* grid = dynamic_cast<qt::GridView*>(part(window, grid_name));
  if (!grid) return out;
  for (const auto& row : grid->grid().rows()) {
    QStringList cells;
    for (const auto& c : row.cells) cells << qt::GridView::cell_text(c).trimmed();
    out << cells.join("|");
  }
  return out;
}

// Types over what a field holds and leaves the focus there: the field is
// left by the next click, as a user moves on with the mouse.
void overwrite(QWidget* window, const char* name, const QString& text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, name));
  ASSERT_NE(e, nullptr) << name;
  click(e);
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Backspace);
  QTest::keyClick(e, Qt::Key_Home);
  QTest::keyClicks(e, text);
}

struct Entry {
  long number = 0;
  std::string party, series, voucher;
  double tds = 0, education = 0, higher = 0;
};

std::vector<Entry> entries(const fs::path& prog) {
  std::vector<Entry> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "TDSDTL.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted())
      out.push_back({static_cast<long>(t.field_get("TDSSEQNO").as_double()), util::trim(t.field_get("ACISNO").str()),
                     util::trim(t.field_get("TDSVHVTSR").str()), util::trim(t.field_get("TDSVHNO").str()),
                     t.field_get("TDSAMT").as_double(), t.field_get("TDSEDUCESS").as_double(),
                     t.field_get("TDSSCAMT").as_double()});
  return out;
}

TEST_F(Program, ATdsEntryIsTypedPostedSavedAndListed) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string folder = company_file(prog_.path(), "ACCOUNT.DBF").parent_path().string() + "/";
  {
    // The company's TDS account.
    rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, folder};
    data::accounting::register_accounting_tables();
    data::OpenedTable<data::accounting::ACCOUNT> a;
    ASSERT_TRUE(a);
    ASSERT_TRUE(a->APPEND());
    a->FIELDPUT(rt::Usual("ACISNO"), rt::Usual("TDSPAY"));
    a->FIELDPUT(rt::Usual("ACNAME"), rt::Usual("TDS PAYABLE"));
    a->FIELDPUT(rt::Usual("ACSCISNO"), rt::Usual(11L));
    ASSERT_TRUE(a->COMMITANDUNLOCK());
  }
  QuickLogins quick;
  QStringList boxes, listed;
  QString tds, education, higher, series, voucher;
  open_from_accounting_menu(script_, "TDSENTRYBROWSER");
  script_.then("the entry list or a new entry", [] {
    return shown("TDSENTRYBROWSER") || shown("TDSENTRYWINDOW");
  }, [] {
    if (!shown("TDSENTRYWINDOW")) click(part(shown("TDSENTRYBROWSER"), "TBADD"));
  });
  script_.then("a new entry", [&] {
    answer_boxes(boxes);
    return shown("TDSENTRYWINDOW") && !shown("TBERRORBOX") && !shown("TBINFOBOX");
  }, [&] {
    QWidget* f = shown("TDSENTRYWINDOW");
    overwrite(f, "MDATE", "31/03/26");
    overwrite(f, "MPARTYAC", "C00006");
    overwrite(f, "MTAXAC", "TDSPAY");
    overwrite(f, "MAMOUNT", "12345");
    click(part(f, "MCHEQUENO"));
  });
  script_.then("the tax computed", [] {
    QWidget* f = shown("TDSENTRYWINDOW");
    return f && text_of(f, "MTDSAMOUNT").trimmed() == "1235.00" && !shown("TBTABLE");
  }, [&] {
    QWidget* f = shown("TDSENTRYWINDOW");
    tds = text_of(f, "MTDSAMOUNT").trimmed();
    education = text_of(f, "MEDUCESS").trimmed();
    higher = text_of(f, "MSCHAMOUNT").trimmed();
    QTest::keyClicks(part(f, "MCHEQUENO"), "004512");
    click(part(f, "PBCREATEVOUCHER"));
  });
  script_.then("the voucher made", [&] {
    answer_boxes(boxes);
    QWidget* f = shown("TDSENTRYWINDOW");
    return f && !text_of(f, "MVTNO").trimmed().isEmpty();
  }, [&] {
    QWidget* f = shown("TDSENTRYWINDOW");
    series = text_of(f, "MVTSR").trimmed();
    voucher = text_of(f, "MVTNO").trimmed();
    EXPECT_FALSE(part(f, "PBCREATEVOUCHER")->isEnabled());
    click(part(f, "TBOK"));
  });
  script_.then("saved: the next new entry", [&] {
    answer_boxes(boxes);
    QWidget* f = shown("TDSENTRYWINDOW");
    return f && text_of(f, "MVTNO").trimmed().isEmpty();
  }, [] { click(part(shown("TDSENTRYWINDOW"), "TBCANCEL")); });
  script_.then("the list", [] { return !shown("TDSENTRYWINDOW") && shown("TDSENTRYBROWSER"); }, [&] {
    QWidget* list = shown("TDSENTRYBROWSER");
    listed = grid_rows(list, "BROWSER");
    click(part(list, "TBEXIT"));
  });
  script_.then("closed", [] { return !shown("TDSENTRYBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join("|").toStdString();

  EXPECT_EQ(tds, "1235.00");
  EXPECT_EQ(education, "25.00");
  EXPECT_EQ(higher, "12.00");
  EXPECT_FALSE(voucher.isEmpty());
  const std::vector<Entry> stored = entries(prog_.path());
  ASSERT_EQ(stored.size(), 1u) << boxes.join("|").toStdString();
  EXPECT_EQ(stored[0].number, 1);
  EXPECT_EQ(stored[0].party, "C00006");
  EXPECT_EQ(QString::fromStdString(stored[0].series), series);
  EXPECT_EQ(QString::fromStdString(stored[0].voucher), voucher);
  EXPECT_EQ(stored[0].tds, 1235);
  ASSERT_EQ(listed.size(), 1);
  EXPECT_TRUE(listed[0].contains("C00006")) << listed[0].toStdString();
  EXPECT_TRUE(listed[0].contains(voucher)) << listed[0].toStdString();
  EXPECT_TRUE(listed[0].contains("004512")) << listed[0].toStdString();
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir, folder};
  data::accounting::register_accounting_tables();
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

}  // namespace
