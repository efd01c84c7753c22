// The balance validation as a user runs it on the sample company: Utilities,
// "Balance Validation", OK without the box ticked is refused, ticked and
// confirmed it runs under its progress window and shows what it found;
// afterwards the sample's ledger keeps its invariants.

#include "app_qt/program_support.h"
#include "data/inventory/masters/usertables.h"
#include "sample/sample.h"
#include "support/ledger_invariants.h"
#include "support/program_sample.h"

namespace {

using namespace quim;
using namespace quim::apptest;

QWidget* question_up() { return shown("TBYESNOBOX"); }

TEST_F(Program, BalanceValidationRunsFromTheUtilitiesMenu) {
  const sample::Summary written = test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QuickLogins quick;
  QString title;
  QStringList boxes, lists, questions;
  open_from_accounting_menu(script_, "BAL_VALID");
  script_.then("the dialog", [] { return shown("BAL_VALID"); }, [&] {
    QWidget* d = shown("BAL_VALID");
    title = d->window()->windowTitle();
    click(part(d, "PUSHOKBUTTON"));
  });
  script_.then("nothing ticked", [] { return shown("TBERRORBOX") || question_up(); }, [&] {
    answer_boxes(boxes);
  });
  script_.then("ticked and OK", [] { return shown("BAL_VALID") && !shown("TBERRORBOX") && !question_up(); }, [&] {
    QWidget* d = shown("BAL_VALID");
    click(part(d, "UPDATEBAL"));
    click(part(d, "PUSHOKBUTTON"));
  });
  script_.then("asked to go on", [] { return question_up(); }, [&] {
    QWidget* b = question_up();
    questions << b->window()->windowTitle() + ": " + box_text(b);
    click(part(b, "PBYES"));
  });
  script_.then(
      "the run's lists closed as they come",
      [&] {
        if (QWidget* l = shown("BALVALIDWINDOW")) {
          lists << l->window()->windowTitle();
          click(part(l, "OCCDESTROY"));
          return false;
        }
        if (QWidget* b = question_up()) {
          questions << b->window()->windowTitle() + ": " + box_text(b);
          click(part(b, "PBNO"));
          return false;
        }
        return !shown("BAL_VALID") && !shown("SCROLLBARPROCESS");
      },
      [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  EXPECT_EQ(title, "Balance Validation");
  EXPECT_TRUE(boxes.join("|").contains("Please Select Option")) << boxes.join("|").toStdString();
  ASSERT_FALSE(questions.isEmpty());
  EXPECT_EQ(questions[0], "Balance Validation: It will take time. Do you want to Continue ?");
  EXPECT_EQ(visible_windows(), 0);
  rt::SettingGuard<std::string> dir{&rt::RunSettings::default_dir,
                                    prog_.path() + "/" + sample::kSampleAlias + "/"};
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{}) << lists.join("|").toStdString();
}

}  // namespace
