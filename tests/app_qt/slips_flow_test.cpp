// The challan and packing-slip integrity runs as a user reaches them from
// the Reposting menu: Reposting > "C&hallan Integrity" (the year's dates,
// OK, OK to the warning) ending with "Completed", and Reposting > "Packing
// Slip Inte&grity" over a slip to repair while the disk is full: the run
// says at which slip it stopped, never "Completed", and its window stays.
#include <fstream>
#include <string>

#include "data/dbfserver.h"
#include "data/inventory/masters/usertables.h"
#include "data/opened_table.h"
#include "maintenance/reposting/frame.h"
#include "platform/os/file_io.h"
#include "program_support.h"
#include "support/fault_layer.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;
using quim::rt::Usual;

std::string journal_of(const fs::path& prog) {
  std::ifstream in(prog / quim::sample::kSampleAlias / "REPAIR.LOG", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample company written, and its users' passwords hashed quickly for
// as long as the test lives.
class SampleWritten {
 public:
  explicit SampleWritten(const std::string& prog) : written_(quim::test::write_program_sample(prog)) {}
  const quim::sample::Summary& summary() const { return written_; }

 private:
  quim::sample::Summary written_;
  QuickLogins quick_;
};

TEST_F(Program, ChallanIntegrityFromTheMenu) {
  const SampleWritten sample(prog_.path());
  ASSERT_TRUE(sample.summary().ok) << sample.summary().error;
  QStringList boxes;
  QString title;
  open_from_accounting_menu(script_, "CHKCHLNINTEGRITY");
  script_.then(
      "the challan window", [] { return shown("PARAMETERWINDOW"); },
      [&title] {
        title = shown("PARAMETERWINDOW")->windowTitle();
        click(part(shown("PARAMETERWINDOW"), "PUSHOKBUTTON"));
      });
  script_.then(
      "Completed",
      [&boxes] {
        answer_box(boxes, {"TBOKCANCELBOX"});
        answer_boxes(boxes);
        return !boxes.filter("Completed").isEmpty() && !shown("PARAMETERWINDOW");
      },
      [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(title, "Repost Purchase Challan");
  EXPECT_FALSE(boxes.filter("Please Take Backup").isEmpty()) << boxes.join(" | ").toStdString();
  EXPECT_NE(journal_of(prog_.path()).find("Purchase Challan Reposting: ended"), std::string::npos);
}

TEST_F(Program, PackingSlipIntegrityOnAFullDiskSaysWhereItStopped) {
  const SampleWritten sample(prog_.path());
  ASSERT_TRUE(sample.summary().ok) << sample.summary().error;
  quim::test::FaultLayer faults;
  quim::os::io::ScopedLayer installed(faults);
  QStringList boxes;
  bool added = false, fired = false;
  open_from_accounting_menu(script_, "CHKPKINTEGRITY");
  script_.then(
      "the packing-slip window", [] { return shown("PARAMETERWINDOW"); },
      [&] {
        // An own stock line of slip A-9, which has neither packing line
        // nor header: the run deletes it, or would.
        {
          quim::data::OpenedTable<quim::data::DBFSERVER> st(
              quim::data::create_table(quim::rt::Symbol("STOCK"), quim::data::unopened()), {});
          if (st && st->APPEND()) {
            st->FIELDPUT(Usual("STSR"), Usual("K"));
            st->FIELDPUT(Usual("STSERIES"), Usual("A"));
            st->FIELDPUT(Usual("STSEQNO"), Usual(9L));
            st->FIELDPUT(Usual("STOSEQNO"), Usual(1L));
            st->FIELDPUT(Usual("STDATE"), Usual(quim::maintenance::reposting::financial_year_start() + 10));
            st->FIELDPUT(Usual("STPDCODE"), Usual("ZZSLIP"));
            added = st->COMMITANDUNLOCK();
          }
        }
        faults.arm(1, quim::test::FaultLayer::Kind::NoSpace, true);
        click(part(shown("PARAMETERWINDOW"), "PUSHOKBUTTON"));
      });
  script_.then(
      "the failure",
      [&] {
        answer_box(boxes, {"TBOKCANCELBOX"});
        answer_boxes(boxes);
        return boxes.filter("The reposting stopped at slip A-9").size() > 0;
      },
      [&] {
        fired = faults.fired();
        faults.disarm();
      });
  script_.then(
      "the window kept", [] { return shown("PARAMETERWINDOW") != nullptr; },
      [] { click(part(shown("PARAMETERWINDOW"), "PUSHEXITBUTTON")); });
  script_.then(
      "the window closed", [] { return !shown("PARAMETERWINDOW"); }, [] { shell()->close(); });
  EXPECT_EQ(run({"/PRAX"}), 0);
  faults.disarm();
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_TRUE(added);
  EXPECT_TRUE(fired);
  EXPECT_EQ(boxes.filter("Completed").size(), 0) << boxes.join(" | ").toStdString();
  const std::string j = journal_of(prog_.path());
  EXPECT_NE(j.find("skipped slip A-9 - stopped by an error"), std::string::npos) << j;
}

}  // namespace
