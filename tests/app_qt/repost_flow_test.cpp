// Sales reposting as a user reaches it: Reposting > "Repost &Distribution
// Invoices" in the accounting edition, a month of the sample year typed into
// its window, OK; the run says "Completed" and every voucher of the month
// balances with the invoice's net amount on its party line.
#include <map>
#include <string>

#include "app_qt/maintenance_flow_support.h"
#include "support/program_sample.h"

namespace {

using namespace quim::apptest;

struct Posted {
  std::map<long, double> nets;     // invoice -> SINETAMT
  std::map<long, double> parties;  // invoice -> its voucher's party line
  std::map<long, double> sums;     // invoice -> sum of its voucher's lines
};

Posted october(const fs::path& data) {
  Posted out;
  const rt::Date from = rt::Date::from_ymd(2025, 10, 1), to = rt::Date::from_ymd(2025, 10, 31);
  dbf::Table h;
  if (!h.open((data / "SIHDR.DBF").string(), {true, true, false})) return out;
  for (h.go_top(); !h.eof(); h.skip()) {
    const rt::Date d = h.field_get(h.field_pos(rt::Symbol("SIDATE"))).as_date();
    if (!h.deleted() && !(d < from) && !(to < d))
      out.nets[h.field_get(h.field_pos(rt::Symbol("SINO"))).as_long()] =
          h.field_get(h.field_pos(rt::Symbol("SINETAMT"))).as_double();
  }
  dbf::Table g;
  if (!g.open((data / "GRLEDGER.DBF").string(), {true, true, false})) return out;
  for (g.go_top(); !g.eof(); g.skip()) {
    if (g.deleted() || std::string(g.field_get(g.field_pos(rt::Symbol("GLVTSERIES"))).as_string()) != "1SA") continue;
    const long n = std::stol(std::string(g.field_get(g.field_pos(rt::Symbol("GLVHNO"))).as_string()));
    if (!out.nets.count(n)) continue;
    const double a = g.field_get(g.field_pos(rt::Symbol("GLAMOUNT"))).as_double();
    out.sums[n] += a;
    if (std::string(g.field_get(g.field_pos(rt::Symbol("GLISNO"))).as_string()) == "\x80\x81") out.parties[n] += a;
  }
  return out;
}

TEST_F(Program, RepostingTheDistributionInvoicesOfAMonthFromTheMenu) {
  const quim::sample::Summary written = quim::test::write_program_sample(prog_.path());
  ASSERT_TRUE(written.ok) << written.error;
  QStringList boxes;
  QString title;
  {
    QuickLogins quick;
    open_parameter_window(script_, "OLDDISTINVPOSTING", "the reposting window", title,
                          [](QWidget* w) { type_range_and_ok(w, "01/10/25", "31/10/25"); });
    until_closing_box(script_, boxes, "Completed");
    EXPECT_EQ(run({"/PRAX"}), 0);
  }
  ASSERT_TRUE(script_.finished()) << "steps done: " << script_.done() << " boxes: " << boxes.join(" | ").toStdString();
  EXPECT_EQ(title, "Repost Distribution");
  EXPECT_TRUE(boxes.contains("Information: Completed")) << boxes.join(" | ").toStdString();
  const Posted p = october(prog_ / quim::sample::kSampleAlias);
  ASSERT_GT(p.nets.size(), 100u);
  for (const auto& [n, net] : p.nets) {
    EXPECT_NEAR(p.sums.at(n), 0, 0.005) << n;
    EXPECT_NEAR(p.parties.at(n), -net, 0.005) << n;
  }
  EXPECT_TRUE(fs::exists(fs::path(prog_.path()) / quim::sample::kSampleAlias / "REPAIR.LOG"));
}

}  // namespace
