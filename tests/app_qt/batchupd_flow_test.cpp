// The batch net-rate update and the packing-slip integrity run as a user
// reaches them: Reposting > "Batch &Net Rates" (every group ticked in the
// group list, OK, Yes to the question) and Reposting > "Packing Slip
// Inte&grity" (the year's dates, OK, OK to the warning), each ending with
// its closing box and a line in the company's journal.
#include <string>

#include "data/inventory/masters/usertables.h"
#include "program_support.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, BatchNetRatesForEveryGroupFromTheMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const int iterations = data::inventory::user_table_settings().hash_iterations;
  data::inventory::user_table_settings().hash_iterations = 1000;
  QStringList boxes;
  QString title, list_title;
  open_from_accounting_menu(script_, "UPDATENETRATE");
  script_.then(
      "the net-rate window", [] { return shown("PARAMETERWINDOW"); },
      [&title] {
        QWidget* w = shown("PARAMETERWINDOW");
        title = w->windowTitle();
        click(part(w, "PBGPLIST"));
      });
  script_.then(
      "the group list", [] { return shown("SELECTIONWINDOW"); },
      [&list_title] {
        QWidget* w = shown("SELECTIONWINDOW");
        list_title = w->windowTitle();
        click(part(w, "PBSELECTALL"));
        click(part(w, "PBOK"));
      });
  script_.then(
      "OK", [] { return !shown("SELECTIONWINDOW") && shown("PARAMETERWINDOW"); },
      [] { click(part(shown("PARAMETERWINDOW"), "PUSHOKBUTTON")); });
  script_.then(
      "Updation Completed",
      [&boxes] {
        answer_box(boxes, {"TBYESNOBOX"});
        answer_boxes(boxes);
        return boxes.filter("Updation Completed").size() > 0 && !shown("PARAMETERWINDOW");
      },
      [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  data::inventory::user_table_settings().hash_iterations = iterations;
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(title, "Update Net Rate In Batch On Basis Of Last Purchase");
  EXPECT_EQ(list_title, "Group List");
  EXPECT_TRUE(boxes.filter("Do You Want To Continue").size() > 0) << boxes.join(" | ").toStdString();
  const fs::path journal = fs::path(prog_.path()) / quim::sample::kSampleAlias / "REPAIR.LOG";
  ASSERT_TRUE(fs::exists(journal));
}

TEST_F(Program, PackingSlipIntegrityFromTheMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const int iterations = data::inventory::user_table_settings().hash_iterations;
  data::inventory::user_table_settings().hash_iterations = 1000;
  QStringList boxes;
  QString title;
  open_from_accounting_menu(script_, "CHKPKINTEGRITY");
  script_.then(
      "the packing-slip window", [] { return shown("PARAMETERWINDOW"); },
      [&title] {
        QWidget* w = shown("PARAMETERWINDOW");
        title = w->windowTitle();
        click(part(w, "PUSHOKBUTTON"));
      });
  script_.then(
      "Completed",
      [&boxes] {
        answer_box(boxes, {"TBOKCANCELBOX", "TBYESNOBOX"});
        answer_boxes(boxes);
        return boxes.filter("Completed").size() > 0 && !shown("PARAMETERWINDOW");
      },
      [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  data::inventory::user_table_settings().hash_iterations = iterations;
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(title, "Repost Packing Slip");
  EXPECT_TRUE(boxes.filter("Please Take Backup").size() > 0) << boxes.join(" | ").toStdString();
  const fs::path journal = fs::path(prog_.path()) / quim::sample::kSampleAlias / "REPAIR.LOG";
  ASSERT_TRUE(fs::exists(journal));
}

}  // namespace
