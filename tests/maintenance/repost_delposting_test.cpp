// Removal of the wholesale postings of a range over the sample company's
// day vouchers: vouchers a receipt settled stay, whichever of their links
// says so; removed dates are marked pending once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "maintenance/reposting/delposting.h"

#include "repost_fixture.h"
#include "support/ledger_invariants.h"

namespace quim::maintenance::reposting {
namespace {

void add_link(const std::string& by, const std::string& voucher, const std::string& line) {
  data::OpenedTable<data::DBFSERVER> links(data::create_table(rt::Symbol("LINK"), data::unopened()), {});
  ASSERT_TRUE(links);
  ASSERT_TRUE(links->APPEND());
  links->FIELDPUT(Usual("LINKGLSR"), Usual(by));
  links->FIELDPUT(Usual("LINKGLVN"), Usual("000777"));
  links->FIELDPUT(Usual("LINKGLIS"), Usual("01"));
  links->FIELDPUT(Usual("LINKEDGLSR"), Usual("1CA"));
  links->FIELDPUT(Usual("LINKEDGLVN"), Usual(voucher));
  links->FIELDPUT(Usual("LINKEDGLIS"), Usual(line));
  links->FIELDPUT(Usual("LINKAMOUNT"), Usual(-10.0));
  ASSERT_TRUE(links->COMMITANDUNLOCK());
}

std::vector<Date> pending_dates(const std::string& folder) {
  std::vector<Date> out;
  dbf::Table t;
  if (!t.open(folder + "POSTDUE.DBF", {.shared = true, .read_only = true})) return out;
  for (t.go_top(); !t.eof(); t.skip())
    if (!t.deleted() && t.field_get("PPSR").str() == "P") out.push_back(t.field_get("PPDATE").as_date());
  return out;
}

TEST(WholesaleVoucherSeries, ThePrefixIsTrimmedAndNeverReplaced) {
  struct Case {
    const char* pcomp;
    const char* series;
    const char* expected;
  } cases[] = {{"1", "A", "1CA"}, {" 2", "B", "2CB"}, {"", "A", "CA"}, {"  ", "Z", "CZ"}};
  for (const Case& c : cases) EXPECT_EQ(wholesale_voucher_series(c.pcomp, c.series), c.expected) << c.pcomp;
}

TEST_F(RepostSample, WholesalePostingsOfARangeGoSaveThoseAReceiptSettled) {
  // The October day vouchers, and one of the day after the range.
  std::map<std::string, Date> october;
  {
    dbf::Table gl;
    ASSERT_TRUE(gl.open(company_.folder + "GRLEDGER.DBF", {.shared = true, .read_only = true}));
    for (gl.go_top(); !gl.eof(); gl.skip())
      if (!gl.deleted() && gl.field_get("GLVTSERIES").str() == "1CA") {
        const Date d = gl.field_get("GLDATE").as_date();
        if (!(d < kOctFirst) && !(Date::from_ymd(2025, 10, 20) < d)) october[gl.field_get("GLVHNO").str()] = d;
      }
  }
  ASSERT_GT(october.size(), 4u);
  auto it = october.begin();
  const std::string by_receipt = (it++)->first, first_link_journal = (it++)->first, by_journal = (it++)->first;
  add_link("Rc ", by_receipt, "\x80\x81");
  add_link("JV ", first_link_journal, " 1");  // looked at first, yet the voucher is settled by the next
  add_link("DP ", first_link_journal, "\x80\x81");
  add_link("JV ", by_journal, "\x80\x81");
  const std::vector<std::string> faults_before = test::ledger_faults();
  const std::map<std::string, double> before = ledger();

  RepairLog log("Wholesale Posting Deletion");
  const PostingDeletionResult r = delete_wholesale_postings(kOctFirst, Date::from_ymd(2025, 10, 20), {"A"}, log);
  ASSERT_TRUE(r) << r.stopped;
  EXPECT_EQ(r.kept, 2);
  EXPECT_EQ(r.removed, static_cast<long>(october.size()) - 2);

  const std::map<std::string, double> after = ledger();
  for (const auto& [k, v] : before) {
    const std::string series = k.substr(0, 3), voucher = k.substr(3, 6);
    const bool gone = series == "1CA" && october.count(voucher) && voucher != by_receipt && voucher != first_link_journal;
    EXPECT_EQ(after.count(k) == 0, gone) << k;
  }
  // Every date removed is pending once.
  std::vector<Date> pending = pending_dates(company_.folder);
  std::set<Date> removed_dates;
  for (const auto& [voucher, d] : october)
    if (voucher != by_receipt && voucher != first_link_journal) removed_dates.insert(d);
  std::sort(pending.begin(), pending.end());
  EXPECT_EQ(std::set<Date>(pending.begin(), pending.end()), removed_dates);
  EXPECT_EQ(std::adjacent_find(pending.begin(), pending.end()), pending.end());
  for (const std::string& f : test::ledger_faults())
    EXPECT_NE(std::find(faults_before.begin(), faults_before.end(), f), faults_before.end()) << f;

  // A second run finds nothing more and marks nothing more.
  RepairLog again("Wholesale Posting Deletion");
  const PostingDeletionResult r2 = delete_wholesale_postings(kOctFirst, Date::from_ymd(2025, 10, 20), {"A"}, again);
  EXPECT_EQ(r2.removed, 0);
  EXPECT_EQ(pending_dates(company_.folder).size(), pending.size());
  EXPECT_NE(journal().find("settled by a receipt"), std::string::npos);
}

}  // namespace
}  // namespace quim::maintenance::reposting
