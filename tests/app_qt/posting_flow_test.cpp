// The invoice posting run as a user reaches it: the shell's command opens
// "Invoice Posting", the user types a range of the sample year and presses
// OK, the run posts the cash memos one voucher a day and says "Completed !";
// the repost command asks its range under the same caption.
#include <set>

#include "app/mainwindow.h"
#include "commands/command_dispatch.h"
#include "program_support.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

void retype_date(QWidget* window, const char* field, const char* text) {
  auto* e = qobject_cast<QLineEdit*>(part(window, field));
  ASSERT_NE(e, nullptr) << field;
  click(e);
  e->selectAll();
  QTest::keyClicks(e, text);
  QTest::keyClick(e, Qt::Key_Tab);
}

// The day vouchers of the cash memos in the ledger, by number.
std::set<std::string> day_vouchers(const fs::path& data) {
  std::set<std::string> out;
  dbf::Table g;
  if (!g.open((data / "GRLEDGER.DBF").string(), {true, true, false})) return out;
  const int series = g.field_pos(rt::Symbol("GLVTSERIES")), number = g.field_pos(rt::Symbol("GLVHNO"));
  for (g.go_top(); !g.eof(); g.skip())
    if (!g.deleted() && std::string(g.field_get(series).as_string()) == "1CA")
      out.insert(std::string(g.field_get(number).as_string()));
  return out;
}

TEST_F(Program, TheInvoicePostingRunPostsTheCashMemosOfARangeFromItsWindow) {
  sample::Options o;
  o.post = false;
  const sample::Summary written = test::write_program_sample(prog_.path(), o);
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  QString title, repost_title;
  pick_the_company(script_);
  script_.then(
      "the sample company open",
      [&boxes] {
        answer_boxes(boxes);
        return is_open(sample::kSampleName);
      },
      [] {
        if (QWidget* panel = shown("MAINOPTIONWINDOW")) panel->hide();
        app::dispatch_shell_command(*app::main_window(), rt::Symbol("CMPOSTWSALE"));
      });
  script_.then(
      "Invoice Posting", [] { return shown("CMPOSTWSALE"); },
      [&title] {
        QWidget* w = shown("CMPOSTWSALE");
        title = w->windowTitle();
        retype_date(w, "MDATEFROM", "01/04/25");
        retype_date(w, "MDATEUPTO", "03/04/25");
        click(part(w, "PUSHOKBUTTON"));
      });
  script_.then(
      "Completed",
      [&boxes] {
        answer_boxes(boxes);
        return boxes.filter("Completed !").size() > 0 && !shown("CMPOSTWSALE");
      },
      [] { app::dispatch_shell_command(*app::main_window(), rt::Symbol("WHREPOST")); });
  // The repost command asks its range through the main window's CMPOST,
  // under the same caption; Exit leaves it.
  script_.then(
      "the repost window", [] { return shown("PARAMETERWINDOW"); },
      [&repost_title] {
        repost_title = shown("PARAMETERWINDOW")->windowTitle();
        click(part(shown("PARAMETERWINDOW"), "PUSHEXITBUTTON"));
      });
  script_.then(
      "the repost window closed", [] { return !shown("PARAMETERWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run(), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done()
                                  << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(title, "Invoice Posting");
  EXPECT_EQ(repost_title, "Invoice Posting");
  EXPECT_TRUE(boxes.contains("Posting In A/c: Completed !")) << boxes.join(" | ").toStdString();
  EXPECT_EQ(day_vouchers(prog_ / sample::kSampleAlias),
            (std::set<std::string>{"250401", "250402", "250403"}));
}

}  // namespace
