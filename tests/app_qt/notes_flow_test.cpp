// Note and receipt reposting as a user reaches them: Reposting > "Repost
// &Cr/Dr Notes" and "Repost Rece&ipts" in the accounting edition, the dates
// typed into the window, OK; the run says "Completed" and the note's and the
// receipt's vouchers stand in the ledger, balanced.
#include <map>
#include <string>

#include "app_qt/maintenance_flow_support.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

void append_row(const fs::path& file, const std::map<std::string, rt::Usual>& values) {
  dbf::Table t;
  ASSERT_TRUE(t.open(file.string(), {true, false, true})) << file;
  ASSERT_TRUE(t.append());
  for (const auto& [field, value] : values) t.field_put(field, value);
  t.unlock_all();
  t.close();
}

// The lines of one voucher by account, and their sum.
std::map<std::string, double> voucher(const fs::path& data, const std::string& series, const std::string& number) {
  std::map<std::string, double> out;
  dbf::Table g;
  if (!g.open((data / "GRLEDGER.DBF").string(), {true, true, false})) return out;
  for (g.go_top(); !g.eof(); g.skip()) {
    if (g.deleted() || std::string(g.field_get(g.field_pos(rt::Symbol("GLVTSERIES"))).as_string()) != series ||
        std::string(g.field_get(g.field_pos(rt::Symbol("GLVHNO"))).as_string()) != number)
      continue;
    std::string account(g.field_get(g.field_pos(rt::Symbol("GLACISNO"))).as_string());
    while (!account.empty() && account.back() == ' ') account.pop_back();
    out[account] += g.field_get(g.field_pos(rt::Symbol("GLAMOUNT"))).as_double();
  }
  return out;
}

class NotesProgram : public Program {
 protected:
  // Runs the menu command, types October into its window and presses OK.
  void repost_october(const char* command, QString& title, QStringList& boxes) {
    QuickLogins quick;
    open_parameter_window(script_, command, "the reposting window", title,
                          [](QWidget* w) { type_range_and_ok(w, "01/10/25", "31/10/25"); });
    until_closing_box(script_, boxes, "Completed");
    EXPECT_EQ(run({"/PRAX"}), 0);
    ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  }
};

TEST_F(NotesProgram, RepostingTheCreditNotesOfAMonthFromTheMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const fs::path data = prog_ / quim::sample::kSampleAlias;
  const rt::Date oct10 = rt::Date::from_ymd(2025, 10, 10);
  append_row(data / "CRDRHDR.DBF", {{"CHSERIES", rt::Usual("o")},
                                    {"CHSSR", rt::Usual("A")},
                                    {"CHSEQNO", rt::Usual(901.0)},
                                    {"CHDATE", rt::Usual(oct10)},
                                    {"CHPOSTING", rt::Usual(true)},
                                    {"CHSTOCKIST", rt::Usual("C00001")},
                                    {"CHNETAMT", rt::Usual(250.0)}});
  append_row(data / "CRDRDTL.DBF", {{"CDSERIES", rt::Usual("o")},
                                    {"CDSSR", rt::Usual("A")},
                                    {"CDSEQNO", rt::Usual(901.0)},
                                    {"CDDATE", rt::Usual(oct10)},
                                    {"CDTYPE", rt::Usual("C")},
                                    {"CDPOSTAC", rt::Usual("DISCOUN")},
                                    {"CDAMOUNT", rt::Usual(250.0)}});
  QString title;
  QStringList boxes;
  repost_october("OLDCRDRNOTEPOSTING", title, boxes);
  EXPECT_EQ(title, "Repost Cr/Dr Note");
  EXPECT_TRUE(boxes.contains("Information: Completed")) << boxes.join(" | ").toStdString();
  EXPECT_EQ(voucher(data, "1oA", "000901"), (std::map<std::string, double>{{"C00001", 250}, {"DISCOUN", -250}}));
  EXPECT_TRUE(fs::exists(data / "REPAIR.LOG"));
}

TEST_F(NotesProgram, RepostingTheReceiptsOfAMonthFromTheMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  const fs::path data = prog_ / quim::sample::kSampleAlias;
  append_row(data / "RCHDR.DBF", {{"RHSEQNO", rt::Usual(1.0)},
                                  {"RHDATE", rt::Usual(rt::Date::from_ymd(2025, 10, 15))},
                                  {"RHCASHAC", rt::Usual("BANK")},
                                  {"RHTOTAMT", rt::Usual(-75.0)}});
  append_row(data / "RCDTL1.DBF", {{"RD1SEQNO", rt::Usual(1.0)},
                                   {"RD1TYPE", rt::Usual("O")},
                                   {"RD1SR", rt::Usual("A")},
                                   {"RD1RCPTNO", rt::Usual(3.0)},
                                   {"RD1CUCODE", rt::Usual("C00002")},
                                   {"RD1AMTRECD", rt::Usual(75.0)},
                                   {"RD1BANK", rt::Usual("State Bank")}});
  QString title;
  QStringList boxes;
  repost_october("RHREPOST", title, boxes);
  EXPECT_EQ(title, "Repost Receipt Posting");
  EXPECT_TRUE(boxes.contains("Information: Completed")) << boxes.join(" | ").toStdString();
  EXPECT_EQ(voucher(data, "Rc ", "A00003"), (std::map<std::string, double>{{"C00002", 75}, {"BANK", -75}}));
}

}  // namespace
