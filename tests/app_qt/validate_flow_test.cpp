// The stock balance validation as a user runs it in the accounting edition
// on the sample company: Reposting, "Stock &Balance Validation", "Validate
// Item Balances" ticked, Ok; a batch whose stored balance had gone wrong is
// put right from its stock lines and the run ends with its counts.
#include <QApplication>

#include <optional>

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "support/file_bytes.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QWidget* balance_window() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QLatin1String("Balance Validation")) return w;
  return nullptr;
}

// Record 1 of the company's batches: its current quantity, or a new one
// written in its place.
double first_batch_current(const fs::path& prog, std::optional<double> put = {}) {
  dbf::Table t;
  if (!t.open(company_file(prog, "BATCH.DBF").string(), {.shared = true})) return -1;
  t.go_to(1);
  const double before = t.field_get("BHCURQTY").as_double();
  if (put) {
    EXPECT_TRUE(t.rlock(1));
    t.field_put("BHCURQTY", rt::Usual(*put));
    t.commit();
    t.unlock(1);
  }
  t.close();
  return before;
}

TEST_F(Program, StockBalanceValidationPutsAWrongBatchRightFromItsLines) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  const double right = first_batch_current(prog_.path());
  first_batch_current(prog_.path(), right + 500);
  ASSERT_DOUBLE_EQ(first_batch_current(prog_.path()), right + 500);

  QStringList boxes;
  bool unticked = false;
  open_from_accounting_menu(script_, "BALVALID");
  script_.then("Balance Validation", [] { return balance_window(); }, [&] {
    QWidget* w = balance_window();
    QWidget* box = part(w, "LVALIDATEBAL");
    unticked = box && !box->property("checked").toBool();
    click(box);
    click(part(w, "PUSHOKBUTTON"));
  });
  script_.then("the closing box", [&] {
    answer_boxes(boxes);
    return !balance_window() && !boxes.isEmpty();
  }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_TRUE(unticked);
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.back().startsWith("Information: Completed")) << boxes.join(" / ").toStdString();
  // The sample's own balances agree with its lines: the broken batch is the
  // only record the run changes.
  EXPECT_TRUE(boxes.back().contains("Completed: 1 changed, 0 skipped, 0 refused")) << boxes.back().toStdString();
  EXPECT_DOUBLE_EQ(first_batch_current(prog_.path()), right);
  const std::string journal = test::read_file_bytes(company_file(prog_.path(), "REPAIR.LOG").string());
  EXPECT_NE(journal.find("Balance Validation: ended"), std::string::npos) << journal;
}

}  // namespace
