// A VAT input-credit entry as a user adds it in the accounting edition:
// Books, "VAT Input Credit", Add, the one-line form over the list's grid
// filled with the keyboard, the monthly part worked out when the total is
// left, and the row saved into VATSUM.
#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::apptest;

struct StoredCredit {
  std::string description;
  double total = 0, monthly = 0, months = 0;
};

std::vector<StoredCredit> stored_credits(const fs::path& prog) {
  std::vector<StoredCredit> out;
  dbf::Table t;
  if (!t.open(company_file(prog, "VATSUM.DBF").string(), {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip()) {
    if (t.deleted()) continue;
    out.push_back({util::trim(t.field_get("VSDESC").str()), t.field_get("VSTOTALAMT").as_double(),
                   t.field_get("VSMONTHAMT").as_double(), t.field_get("VSMONTHS").as_double()});
  }
  return out;
}

TEST_F(Program, AVatCreditEntryAddedThroughItsFormIsSaved) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title, monthly;
  open_from_accounting_menu(script_, "VATCREDITBROWSER");
  script_.then("VAT Credit Data List", [] { return shown("VATCREDITBROWSER"); }, [&] {
    QWidget* l = shown("VATCREDITBROWSER");
    title = l->windowTitle();
    click(part(l, "TBADD"));
  });
  script_.then("the new row's form", [] { return shown("VATCREDITWINDOW"); }, [&] {
    QWidget* f = shown("VATCREDITWINDOW");
    retype(f, "MVSDESC", "Cold storage plant");
    retype(f, "MVSTOTALAMT", "36000");
    monthly = text_of(f, "MVSMONTHAMT").trimmed();
    // Through the rest of the line: Tab out of the last field saves.
    for (const char* n : {"MVSMONTHS", "MVSMONTHAMT", "MVSDATEFROM", "MVSDATEUPTO"}) {
      click(part(f, n));
      QTest::keyClick(focused(), Qt::Key_Tab);
    }
  });
  script_.then("the form for the next row", [] {
    QWidget* f = shown("VATCREDITWINDOW");
    return f && text_of(f, "MVSDESC").trimmed().isEmpty();
  }, [] { click(part(shown("VATCREDITWINDOW"), "TBCANCEL")); });
  script_.then("the list alone", [] { return !shown("VATCREDITWINDOW") && shown("VATCREDITBROWSER"); },
               [] { click(part(shown("VATCREDITBROWSER"), "TBEXIT")); });
  script_.then("the list closed", [] { return !shown("VATCREDITBROWSER"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "VAT Credit Data List");
  EXPECT_EQ(monthly, "1000.00");
  const auto rows = stored_credits(prog_.path());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].description, "Cold storage plant");
  EXPECT_DOUBLE_EQ(rows[0].total, 36000);
  EXPECT_DOUBLE_EQ(rows[0].monthly, 1000);
  EXPECT_DOUBLE_EQ(rows[0].months, 36);
}

}  // namespace
