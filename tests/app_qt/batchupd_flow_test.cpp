// The batch net-rate update and the packing-slip integrity run as a user
// reaches them: Reposting > "Batch &Net Rates" (every group ticked in the
// group list, OK, Yes to the question) and Reposting > "Packing Slip
// Inte&grity" (the year's dates, OK, OK to the warning), each ending with
// its closing box and a line in the company's journal.
#include <string>

#include "app_qt/maintenance_flow_support.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

TEST_F(Program, BatchNetRatesForEveryGroupFromTheMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  QString title, list_title;
  QuickLogins quick;
  open_parameter_window(script_, "UPDATENETRATE", "the net-rate window", title,
                        [](QWidget* w) { click(part(w, "PBGPLIST")); });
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
      [] { press_ok(shown("PARAMETERWINDOW")); });
  until_closing_box(script_, boxes, "Updation Completed", [](QStringList& b) { answer_box(b, {"TBYESNOBOX"}); });
  EXPECT_EQ(run({"/PRAX"}), 0);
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
  QStringList boxes;
  QString title;
  QuickLogins quick;
  open_parameter_window(script_, "CHKPKINTEGRITY", "the packing-slip window", title, press_ok);
  until_closing_box(script_, boxes, "Completed",
                    [](QStringList& b) { answer_box(b, {"TBOKCANCELBOX", "TBYESNOBOX"}); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(title, "Repost Packing Slip");
  EXPECT_TRUE(boxes.filter("Please Take Backup").size() > 0) << boxes.join(" | ").toStdString();
  const fs::path journal = fs::path(prog_.path()) / quim::sample::kSampleAlias / "REPAIR.LOG";
  ASSERT_TRUE(fs::exists(journal));
}

}  // namespace
