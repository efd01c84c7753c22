// Opening a company for a user who wants the near-expiry list: the company
// opens at once, and the list is built from the shell's one-shot timer a
// while later, never by a wait on the window thread.
#include "app_qt/program_support.h"
#include "app/mainwindow.h"
#include "inventory/nearexpiry.h"
#include "platform/gui/timer.h"
#include "sample/sample.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;
using quim::rt::Symbol;
using quim::rt::Usual;

TEST_F(Program, TheNearExpiryListIsBuiltFromTheShellsTimerAfterTheCompanyOpens) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  std::chrono::steady_clock::time_point picked;
  std::vector<quim::gui::TimerInfo> one_shot;
  Usual built;
  script_.then(
      "Select Package", [] { return shown("ORXFIRSTWIN"); },
      [] { click(part(shown("ORXFIRSTWIN"), "PBSELECT")); });
  script_.then(
      "the company list", [] { return shown("COMPANYBROWSER"); },
      [&picked] {
        quim::settings::globalconst().set(Symbol("USERSHOWEXP"), Usual(true));
        picked = std::chrono::steady_clock::now();
        QWidget* list = shown("COMPANYBROWSER");
        QWidget* grid = part(list, "BROWSER");
        QTest::keyClick(grid ? grid : list, Qt::Key_Return);
      });
  script_.then(
      "the sample company open in the shell",
      [] {
        if (QWidget* dialog = shown("DEFVXCONST")) dialog->close();
        return is_open(quim::sample::kSampleName);
      },
      [&] {
        EXPECT_LT(std::chrono::steady_clock::now() - picked, std::chrono::seconds(10));
        for (const quim::gui::TimerInfo& t : quim::gui::timers())
          if (!t.repeat && t.interval == std::chrono::milliseconds(15000)) one_shot.push_back(t);
        EXPECT_TRUE(quim::settings::globalconst().get(Symbol("MAINARRAY")).as_array().empty());
        if (!one_shot.empty()) quim::gui::fire_timer(one_shot.front().id);
        built = quim::settings::globalconst().get(Symbol("MAINARRAY"));
        shell()->close();
      });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done();
  ASSERT_EQ(one_shot.size(), 1u);
  ASSERT_TRUE(built.is_array());
  // Every row is a batch with stock, expiring by the working date plus the
  // company's near-expiry days.
  for (const Usual& row : built.as_array().items()) {
    ASSERT_EQ(row.as_array().size(), 8u);
    EXPECT_NE(row.as_array()[6].as_double(), 0);
    EXPECT_FALSE(row.as_array()[7].as_date().empty());
  }
}

}  // namespace
