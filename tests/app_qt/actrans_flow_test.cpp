// The accounting utilities' transfers as a user works them: Utilities,
// "Import Accounts" from last year's company picked in the list, and
// "Export Transaction" of a series into a folder typed in.
#include <QComboBox>

#include "app_qt/program_support.h"
#include "company/company.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/registry.h"
#include "data/opened_table.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "util/paths.h"

namespace {

using namespace quim;
using namespace quim::apptest;
using rt::Usual;

const std::string kLastYear = std::string(sample::kSampleName) + " Old";

// Last year's company beside the sample: a copy of its folder holding one
// account more, in the company list with the year before the sample's.
void add_last_year(const fs::path& prog) {
  data::accounting::register_accounting_tables();
  rt::register_class(company::COMPANY::klass());
  fs::copy(prog / sample::kSampleAlias, prog / "OLD", fs::copy_options::recursive);
  const std::string kept = util::program_dir();
  util::set_program_dir(prog.string());
  {
    data::OpenedTable<company::COMPANY> list;
    ASSERT_TRUE(list);
    list->GOTOP();
    const rt::Date start = list->FIELDGET(Usual("COSTARTDT")).as_date();
    ASSERT_TRUE(list->APPEND());
    list->FIELDPUT(Usual("COISNO"), Usual("OLD"));
    list->FIELDPUT(Usual("CONAME"), Usual(kLastYear));
    list->FIELDPUT(Usual("CODIR"), Usual("OLD"));
    list->FIELDPUT(Usual("COSTARTDT"), Usual(rt::Date::from_ymd(start.year() - 1, start.month(), start.day())));
    list->FIELDPUT(Usual("COENDDT"), Usual(start - 1));
    list->FIELDPUT(Usual("COPASSWORD"), Usual(company::stored_password("")));
    list->FIELDPUT(Usual("COSUPERPWD"), Usual(company::stored_password("")));
    ASSERT_TRUE(list->COMMITANDUNLOCK());
  }
  {
    data::InitArgs in_old;
    in_old.folder = Usual((prog / "OLD").string());
    data::OpenAs by_code;
    by_code.order = Usual("AC_SR");
    data::OpenedTable<data::accounting::ACCOUNT> accounts(by_code, in_old);
    ASSERT_TRUE(accounts);
    accounts->GOTOP();
    const Usual schedule = accounts->FIELDGET(Usual("ACSCISNO"));
    ASSERT_TRUE(accounts->APPEND());
    accounts->FIELDPUT(Usual("ACISNO"), Usual("ZNEW01"));
    accounts->FIELDPUT(Usual("ACNAME"), Usual("Imported Party"));
    accounts->FIELDPUT(Usual("ACSCISNO"), schedule);
    ASSERT_TRUE(accounts->COMMITANDUNLOCK());
  }
  util::set_program_dir(kept);
}

bool has_account(const fs::path& folder, const char* code) {
  data::InitArgs in;
  in.folder = Usual(folder.string());
  data::OpenAs by_code;
  by_code.access = data::Access::ReadOnly;
  by_code.order = Usual("AC_SR");
  data::OpenedTable<data::accounting::ACCOUNT> accounts(by_code, in);
  return accounts && accounts->SEEK(Usual(code));
}

TEST_F(Program, AccountsAreImportedFromLastYearsCompanyChosenInTheList) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  add_last_year(fs::path(prog_.path()));
  ASSERT_FALSE(has_account(fs::path(prog_.path()) / sample::kSampleAlias, "ZNEW01"));
  QString title, folder, status;
  int offered = 0;
  open_from_accounting_menu(script_, "ACIMPORT");
  script_.then("Import Accounts", [] { return shown("PARAMETERWINDOW"); }, [&] {
    QWidget* w = shown("PARAMETERWINDOW");
    title = w->windowTitle();
    if (auto* box = qobject_cast<QComboBox*>(part(w, "MCOMPANY"))) offered = box->count();
    choose_entry(w, "MCOMPANY", QString::fromStdString(kLastYear));
    QTest::keyClick(focused(), Qt::Key_Tab);
  });
  script_.then("the source folder shown", [] {
    QWidget* w = shown("PARAMETERWINDOW");
    return w && !text_of(w, "CDIR").trimmed().isEmpty();
  }, [&] {
    QWidget* w = shown("PARAMETERWINDOW");
    folder = text_of(w, "CDIR");
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the window closed", [] { return !shown("PARAMETERWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Import Accounts");
  EXPECT_EQ(offered, 1);  // last year only, never the company itself
  EXPECT_TRUE(folder.trimmed().endsWith("OLD")) << folder.toStdString();
  EXPECT_TRUE(has_account(fs::path(prog_.path()) / sample::kSampleAlias, "ZNEW01"));
}

TEST_F(Program, ASeriesIsExportedIntoTheFolderTyped) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const fs::path out = prog_ / "transfer";
  QString title, box_seen;
  open_from_accounting_menu(script_, "EXPORTTRAN");
  script_.then("Export Transaction", [] { return shown("PARAMETERWINDOW"); }, [&] {
    QWidget* w = shown("PARAMETERWINDOW");
    title = w->windowTitle();
    auto* box = qobject_cast<QComboBox*>(part(w, "MVTSERIES"));
    ASSERT_NE(box, nullptr);
    ASSERT_GT(box->count(), 0);
    choose_entry(w, "MVTSERIES", box->itemText(0));
    retype(w, "MFILENAME", QString::fromStdString(out.string()));
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the window closed", [] { return !shown("PARAMETERWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Export Transaction");
  for (const char* f : {"VHEADER.Trn", "GLPART.Trn", "GRLEDGER.Trn"}) EXPECT_TRUE(fs::exists(out / f)) << f;
}

}  // namespace
