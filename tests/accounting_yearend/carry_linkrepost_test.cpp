// The reposting of payments against bills: the link totals are counted
// again, links whose lines are gone or belong to another account are
// deleted, and missing adjustment lines are made again, growing their
// settling line only when its voucher does not balance without that.
#include "accounting/datatransfer/linkrepost.h"

#include <gtest/gtest.h>

#include "accounting/ledger_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::datatransfer;
using rt::Usual;

class LinkReposting : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    settings_.set("EPSILON", Usual(0.01));
  }
  // A link row written as it stands; the settling line's copy refreshed
  // when asked, as the link window leaves it.
  void raw_link(const std::string& from, const std::string& series, const std::string& number, const std::string& item,
                double amount, bool copy = true) {
    auto l = data::accounting::open_declared("LINK");
    add(*l, {{"LINKGLSR", Usual(from.substr(0, 3))},
             {"LINKGLVN", Usual(from.substr(3, 6))},
             {"LINKGLIS", Usual(from.substr(9, 2))},
             {"LINKEDGLSR", Usual(series)},
             {"LINKEDGLVN", Usual(number)},
             {"LINKEDGLIS", Usual(item)},
             {"LINKAMOUNT", Usual(amount)}});
    l->CLOSE();
    if (copy) ASSERT_TRUE(accounting::GLLINKUPD(false, from.substr(0, 3), from.substr(3, 6), from.substr(9, 2)));
  }
  int link_rows() {
    auto l = data::accounting::open_declared("LINK");
    int n = 0;
    for (l->GOTOP(); !l->EOF_(); l->SKIP(1)) ++n;
    l->CLOSE();
    return n;
  }
  void delete_line(const std::string& key) {
    data::OpenedTable<data::accounting::GRLEDGER> g(data::OpenAs{.order = Usual("GL_SR")});
    ASSERT_TRUE(g->SEEK(Usual(key))) << key;
    ASSERT_TRUE(g->RECLOCK());
    g->DELETE_();
    ASSERT_TRUE(g->COMMITANDUNLOCK());
  }
  void move_balance(const char* code, double amount) {
    data::OpenedTable<data::accounting::ACCOUNT> a(data::OpenAs{.order = Usual("AC_SR")});
    ASSERT_TRUE(a->post_to_balance(code, amount));
  }
  // A receipt with a discount on its own adjustment line, written line by
  // line with the balances moved.
  void receipt(const char* number, double bank, double party, double adjustment) {
    const std::pair<const char*, double> parts[] = {{"B1", bank}, {"R12", party}, {"ADJ", adjustment}};
    const std::string items[] = {L1, L2, A1};
    for (int i = 0; i < 3; ++i) {
      auto g = data::accounting::open_declared("GRLEDGER");
      add(*g, {{"GLVTSERIES", Usual("RC ")},
               {"GLVHNO", Usual(number)},
               {"GLISNO", Usual(items[i])},
               {"GLDATE", Usual(ymd(2024, 5, 1))},
               {"GLACISNO", Usual(parts[i].first)},
               {"GLAMOUNT", Usual(parts[i].second)}});
      g->CLOSE();
      move_balance(parts[i].first, parts[i].second);
    }
  }
};

TEST_F(LinkReposting, TotalsAreCountedAgainAndBadLinksGo) {
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("SA ", "000001", {"R12", "S1"}, {-800, 800})));
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("SA ", "000002", {"R13", "S1"}, {-100, 100})));
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("RC ", "000001", {"B1", "R12"}, {-300, 300})));
  const std::string own = "RC 000001" + L2;
  link(own, "SA 000001" + L1, -300);
  add_to(own, "GLLINK", 55);                                 // a total no link explains
  raw_link(own, "SA ", "000099", L1, -10);                   // its bill is gone
  raw_link(own, "SA ", "000002", L1, -20);                   // its bill is another account's
  raw_link("RC 000077" + L2, "SA ", "000001", L1, -5, false);  // its own line is gone

  const LinkRepostResult r = repost_links();
  EXPECT_EQ(r.problems, std::vector<std::string>{});
  EXPECT_EQ(r.deleted, 3);
  EXPECT_EQ(link_rows(), 1);
  EXPECT_DOUBLE_EQ(line_field(own, "GLLINK").as_double(), -300);
  EXPECT_DOUBLE_EQ(line_field("SA 000001" + L1, "GLLINKED").as_double(), 300);
  EXPECT_DOUBLE_EQ(line_field("SA 000002" + L1, "GLLINKED").as_double(), 0);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});

  const LinkRepostResult again = repost_links();
  EXPECT_EQ(again.deleted + again.recreated + again.grown + again.totals_written, 0);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

TEST_F(LinkReposting, ALinkOfTheChequeRegisterIsKeptAndCountsOnItsBillOnly) {
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("SA ", "000001", {"R12", "S1"}, {-800, 800})));
  raw_link("Rp 000005" + L1, "SA ", "000001", L1, -250, false);
  raw_link("Rp 000006" + L1, "SA ", "000042", L1, -90, false);  // its bill is missing
  const LinkRepostResult r = repost_links();
  EXPECT_EQ(r.deleted, 0);
  EXPECT_EQ(link_rows(), 2);
  EXPECT_DOUBLE_EQ(line_field("SA 000001" + L1, "GLLINKED").as_double(), 250);
}

TEST_F(LinkReposting, AMissingAdjustmentLineIsMadeAgain) {
  struct Case {
    const char* name;
    const char* number;
    bool own_line_reduced;  // the settling line lost the adjustment with its line
    double party_after;
  };
  for (const Case c : {Case{"the voucher balances with the line again", "000002", false, 1000},
                       Case{"the settling line grows back", "000003", true, 1000}}) {
    SCOPED_TRACE(c.name);
    receipt(c.number, -950, 1000, -50);
    const std::string own = std::string("RC ") + c.number + L2;
    raw_link(own, "   ", "ADJ", A1, -50);
    delete_line(std::string("RC ") + c.number + A1);
    move_balance("ADJ", 50);
    if (c.own_line_reduced) {
      add_to(own, "GLAMOUNT", -50);
      move_balance("R12", -50);
    }
    const double adj_before = accounting::GETCURBAL("ADJ"), party_before = accounting::GETCURBAL("R12");
    const LinkRepostResult r = repost_links();
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    EXPECT_EQ(r.recreated, 1);
    EXPECT_EQ(r.grown, c.own_line_reduced ? 1 : 0);
    const std::vector<LedgerLine> ls = lines("RC ", c.number);
    ASSERT_EQ(ls.size(), 3u);
    EXPECT_EQ(ls[1].amount, c.party_after);
    EXPECT_EQ(ls[2].line, A1);
    EXPECT_EQ(ls[2].account, "ADJ");
    EXPECT_EQ(ls[2].amount, -50);
    EXPECT_EQ(line_field(std::string("RC ") + c.number + A1, "GLDATE").as_date(), ymd(2024, 5, 1));
    EXPECT_DOUBLE_EQ(accounting::GETCURBAL("ADJ"), adj_before - 50);
    EXPECT_DOUBLE_EQ(accounting::GETCURBAL("R12"), party_before + (c.own_line_reduced ? 50 : 0));
    EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
    // Run again: the line is there now.
    EXPECT_EQ(repost_links().recreated, 0);
  }
}

TEST_F(LinkReposting, AnAdjustmentWithoutItsSettlingLineIsNotMadeAgain) {
  raw_link("RC 000009" + L2, "   ", "ADJ", A1, -50, false);
  const LinkRepostResult r = repost_links();
  EXPECT_EQ(r.recreated, 0);
  EXPECT_EQ(r.deleted, 1);
  EXPECT_TRUE(lines("RC ", "000009").empty());
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

}  // namespace
