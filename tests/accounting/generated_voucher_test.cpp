// The writer of the vouchers the program makes on its own: numbers per
// series, the lines with their balances and narrations, the header, the
// owner's link in the same unit, and nothing written when an account is
// missing or the link fails.
#include "accounting/vouchers/generated.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "accounting/ledger_support.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/books.h"
#include "data/nodetable.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::accounting::vouchers;
using rt::Usual;

class GeneratedVouchers : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"VHEADER", "VNTYPE"});
    ASSERT_TRUE(data::GLOBALOPEN());
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    PostingBooks::TearDown();
  }
  static GeneratedVoucher journal(double amount) {
    GeneratedVoucher v;
    v.series = "JV";
    v.date = ymd(2024, 5, 3);
    v.reference = "TDS000017-more";
    v.amount = amount;
    v.narration = "Journal of the test";
    v.lines = {{"C1", -amount, "party debited"}, {"R12", amount, "tax credited"}};
    return v;
  }
  std::vector<std::string> headers() {
    data::OpenedTable<data::accounting::VHEADER> h;
    std::vector<std::string> out;
    for (h->GOTOP(); !h->EOF_(); h->SKIP())
      if (!h->DELETED())
        out.push_back(text(*h, "VHVTSERIES") + text(*h, "VHNO") + "|" + util::rtrim(text(*h, "VHREFVNO")));
    return out;
  }
};

TEST_F(GeneratedVouchers, ALinkedVoucherIsNumberedPerSeriesWithItsLinesBalancesAndNarrations) {
  std::vector<std::string> linked;
  GeneratedVoucher v = journal(1272);
  v.link = [&linked](const std::string& series, const std::string& number) {
    linked.push_back(series + number);
    return std::string();
  };
  const WrittenVoucher first = write_generated_voucher(v);
  ASSERT_TRUE(first) << first.reason;
  EXPECT_EQ(first.series, "JV ");
  EXPECT_EQ(first.number, "000001");
  const WrittenVoucher second = write_generated_voucher(v);
  ASSERT_TRUE(second) << second.reason;
  EXPECT_EQ(second.number, "000002");
  EXPECT_EQ(linked, (std::vector<std::string>{"JV 000001", "JV 000002"}));

  const std::string L2{'\x80', '\x82'};
  EXPECT_EQ(lines("JV ", "000001"),
            (std::vector<LedgerLine>{{L1, "C1", -1272}, {L2, "R12", 1272}}));
  EXPECT_EQ(narration("JV ", "000001", L1), "party debited");
  EXPECT_EQ(narration("JV ", "000001", "  "), "Journal of the test");
  EXPECT_DOUBLE_EQ(balance("C1"), 500 - 2 * 1272);
  EXPECT_DOUBLE_EQ(balance("R12"), 2 * 1272);
  // The reference keeps the ten characters its field holds.
  EXPECT_EQ(headers(), (std::vector<std::string>{"JV 000001|TDS000017-", "JV 000002|TDS000017-"}));
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

TEST_F(GeneratedVouchers, AMissingAccountOrAFailedLinkLeavesNothingWritten) {
  GeneratedVoucher v = journal(100);
  v.lines[1].account = "NOSUCH";
  WrittenVoucher w = write_generated_voucher(v);
  EXPECT_FALSE(w);
  EXPECT_EQ(w.reason, "NOSUCH Not Found in Account Master");

  v = journal(100);
  v.link = [](const std::string&, const std::string&) { return std::string("The entry is in use at another station."); };
  w = write_generated_voucher(v);
  EXPECT_FALSE(w);
  EXPECT_EQ(w.reason, "The entry is in use at another station.");
  EXPECT_TRUE(lines("JV ", "000001").empty());
  EXPECT_TRUE(headers().empty());
  EXPECT_DOUBLE_EQ(balance("C1"), 500);
  EXPECT_DOUBLE_EQ(balance("R12"), 0);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});

  // The number given back is the next voucher's.
  w = write_generated_voucher(journal(100));
  ASSERT_TRUE(w) << w.reason;
  EXPECT_EQ(w.number, "000001");
}

TEST_F(GeneratedVouchers, TwoProcessesWritingOneSeriesGetDistinctNumbers) {
  data::GLOBALCLOSE();
  constexpr int kEach = 6;
  // Both stations open the company first, then start writing together.
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool opened = false;
      for (int attempt = 0; attempt < 50 && !opened; ++attempt) {
        opened = data::GLOBALOPEN(Usual(true));
        if (!opened) usleep(20000);
      }
      char c = opened ? 'r' : 'x';
      if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1 || !opened) _exit(90);
      int failures = 0;
      for (int i = 0; i < kEach; ++i) {
        GeneratedVoucher v = journal(10 + i);
        v.holder = p == 0 ? "STATIONA" : "STATIONB";
        if (!write_generated_voucher(v)) ++failures;
      }
      data::GLOBALCLOSE();
      _exit(failures);
    }
    children.push_back(pid);
  }
  char c = 0;
  for (int p = 0; p < 2; ++p) ASSERT_EQ(read(ready[0], &c, 1), 1);
  const char start[2] = {'g', 'g'};
  ASSERT_EQ(write(go[1], start, 2), 2);
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
  const std::vector<std::string> h = headers();
  EXPECT_EQ(h.size(), 2u * kEach);
  EXPECT_EQ(std::set<std::string>(h.begin(), h.end()).size(), h.size());
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
  ASSERT_TRUE(data::GLOBALOPEN());
}

TEST_F(GeneratedVouchers, TheJournalTypeIsTheFirstPlainTypeNamedJournal) {
  {
    auto t = data::accounting::open_declared("VNTYPE");
    add(*t, {{"VTSERIES", Usual("JR ")}, {"VTNAME", Usual("JOURNAL WITH BLOCK")}, {"VTBLOCK", Usual("X")}});
    add(*t, {{"VTSERIES", Usual("JN ")}, {"VTNAME", Usual("JRNL")}});
    add(*t, {{"VTSERIES", Usual("JV ")}, {"VTNAME", Usual("Journal Voucher")}});
    add(*t, {{"VTSERIES", Usual("JW ")}, {"VTNAME", Usual("Second Journal")}});
    t->CLOSE();
  }
  const auto found = first_voucher_type(is_journal_type);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->series, "JV ");
  EXPECT_EQ(found->name, "Journal Voucher");
}

}  // namespace
