// Every posting is one unit: a process killed before any of its writes, or
// a posting stopped by an error there, leaves the books as they were once
// the next station has opened them, and the ledger's invariants hold.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "accounting/engine/journal.h"
#include "accounting/postingtools.h"
#include "accounting/ledger_support.h"

namespace {

using namespace quim;
using namespace quim::test;
using accounting::engine::recover_interrupted_postings;
namespace faults = accounting::engine::testing;

// What a posting may change: the lines of the vouchers, their narrations
// and every balance.
struct Books {
  std::vector<std::vector<LedgerLine>> vouchers;
  std::vector<std::string> narrations;
  std::vector<double> balances;
  bool operator==(const Books&) const = default;
};

class Journal : public PostingBooks {
 public:
  using PostingBooks::link;
  using PostingBooks::voucher;

 protected:
  void TearDown() override {
    faults::set_write_fault(0, faults::Fault::None);
    PostingBooks::TearDown();
  }
  Books books() {
    Books b;
    for (const char* n : {"000001", "000002"}) {
      b.vouchers.push_back(lines("JV", n));
      b.narrations.push_back(narration("JV", n, "  "));
    }
    for (const char* code : {"C1", "B1", "R12", "R13", "S1", "ADJ"}) b.balances.push_back(balance(code));
    return b;
  }
  // Runs `post` in a child that ends before its nth write; the child's exit status.
  int killed_at(long nth, const std::function<bool()>& post) {
    const pid_t pid = fork();
    if (pid == 0) {
      faults::set_write_fault(nth, faults::Fault::Exit);
      _exit(post() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

struct Scenario {
  const char* name;
  const char* post_number;  // the voucher posted
  std::function<void(Journal&)> before;  // the books the posting starts from
  std::function<bool(Journal&)> post;
};

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"a new voucher", "1", [](Journal&) {},
       [](Journal& t) {
         accounting::Voucher v = t.voucher("JV", "1", {"R12", "S1", "B1"}, {-100, 60, 40});
         v.narration = "Sale of scrap";
         v.line_narrations = std::vector<std::string>{"", "Scrap", ""};
         return bool(accounting::LEDGERPOST(v));
       }},
      {"a repost with fewer lines", "2",
       [](Journal& t) {
         accounting::Voucher v = t.voucher("JV", "2", {"C1", "R13", "S1"}, {-30, 20, 10});
         v.narration = "First";
         ASSERT_TRUE(accounting::LEDGERPOST(v));
         t.link(line_key("JV", "000002", L2), line_key("JV", "000002", L3), 5);
       },
       [](Journal& t) {
         accounting::Voucher v = t.voucher("JV", "2", {"B1", "C1"}, {-70, 70});
         v.narration = "Second";
         return bool(accounting::LEDGERPOST(v));
       }},
      {"a deletion", "2",
       [](Journal& t) {
         accounting::Voucher v = t.voucher("JV", "2", {"C1", "R13", "S1"}, {-30, 20, 10});
         v.narration = "To go";
         ASSERT_TRUE(accounting::LEDGERPOST(v));
         t.link(line_key("JV", "000002", L2), line_key("JV", "000002", L3), 5);
       },
       [](Journal&) { return bool(accounting::LEDGERDEL("JV", "2")); }},
      {"a document's posting", "1",
       [](Journal& t) { ASSERT_TRUE(accounting::LEDGERPOST(t.voucher("JV", "1", {"C1", "S1"}, {-5, 5}))); },
       [](Journal& t) {
         return bool(accounting::post_document(t.voucher("JV", "1", {"R12", "S1", "B1"}, {-100, 60, 40}), "Invoice 1"));
       }},
  };
  return all;
}

class EveryWrite : public Journal, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(EveryWrite, AProcessKilledThereLeavesThePostingWhollyOldOnceTheBooksAreOpened) {
  {
    const Scenario& s = scenarios()[GetParam()];
    SCOPED_TRACE(s.name);
    s.before(*this);
    const Books old = books();
    long n = 1;
    for (; n < 400; ++n) {
      const int status = killed_at(n, [&] { return s.post(*this); });
      if (status == 0) break;  // no write was left to stop at
      ASSERT_EQ(status, faults::kFaultExit) << "write " << n;
      const std::vector<std::string> said = recover_interrupted_postings();
      // Killed before its first write, a posting leaves nothing to undo or say.
      ASSERT_EQ(said.size(), n == 1 ? 0u : 1u) << "write " << n;
      for (const std::string& line : said) EXPECT_EQ(line, "An interrupted posting of JV 00000" + std::string(s.post_number) + " was undone; post it again");
      EXPECT_EQ(ledger_faults(), std::vector<std::string>{}) << "write " << n;
      ASSERT_EQ(books(), old) << "write " << n;
    }
    EXPECT_GT(n, 3) << "the posting wrote nothing";
    EXPECT_EQ(recover_interrupted_postings(), std::vector<std::string>{});
    EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
    EXPECT_NE(books(), old);
  }
}

TEST_P(EveryWrite, APostingStoppedThereByAnErrorUndoesItselfAndSaysWhy) {
  {
    const Scenario& s = scenarios()[GetParam()];
    SCOPED_TRACE(s.name);
    s.before(*this);
    const Books old = books();
    long n = 1;
    for (; n < 400; ++n) {
      faults::set_write_fault(n, faults::Fault::Throw);
      const bool posted = s.post(*this);
      const bool reached = faults::writes_seen() >= n;
      faults::set_write_fault(0, faults::Fault::None);
      if (!reached) {
        EXPECT_TRUE(posted);
        break;
      }
      EXPECT_FALSE(posted) << "write " << n;
      EXPECT_EQ(ledger_faults(), std::vector<std::string>{}) << "write " << n;
      ASSERT_EQ(books(), old) << "write " << n;
    }
    EXPECT_GT(n, 3);
    EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Postings, EveryWrite, ::testing::Range<std::size_t>(0, 4),
                         [](const auto& info) { return std::to_string(info.param); });

TEST_F(Journal, ARefusedLineUndoesTheLinesPostedBeforeIt) {
  ASSERT_TRUE(accounting::LEDGERPOST(voucher("JV", "1", {"C1", "S1"}, {-10, 10})));
  const Books old = books();
  const accounting::Posted p = accounting::LEDGERPOST(voucher("JV", "1", {"R12", "B1", "NOSUCH"}, {-100, 60, 40}));
  EXPECT_FALSE(p);
  EXPECT_NE(p.reason.find("NOSUCH"), std::string::npos) << p.reason;
  EXPECT_EQ(books(), old);
  EXPECT_EQ(ledger_faults(), std::vector<std::string>{});
}

// Eight stations post at once while one of them is killed at a random
// moment: after each round the books hold every voucher whole.
TEST_F(Journal, EightStationsPostingWhileOneIsKilledLeaveEveryVoucherWhole) {
  std::vector<std::string> codes;
  {
    auto a = open<data::accounting::ACCOUNT>();
    for (int i = 0; i < 20; ++i) {
      codes.push_back("P" + std::to_string(i));
      add(*a, {{"ACISNO", rt::Usual(codes.back())}, {"ACNAME", rt::Usual("PARTY " + codes.back())}, {"ACSCISNO", rt::Usual(9L)}});
    }
    a->CLOSE();
  }
  faults::set_journal_sync(false);
  std::mt19937 random(54);
  constexpr int kStations = 8, kVouchers = 12, kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> stations;
    for (int s = 0; s < kStations; ++s) {
      const unsigned seed = random();
      const pid_t pid = fork();
      if (pid == 0) {
        std::mt19937 mine(seed);
        for (int v = 0; v < kVouchers; ++v) {
          const std::string number = std::to_string(round * 10000 + s * 100 + v + 1);
          const std::string a = codes[mine() % codes.size()], b = codes[mine() % codes.size()];
          const double amount = 1 + mine() % 1000;
          if (!accounting::LEDGERPOST(voucher("ST", number, {a, b, "C1"}, {amount, -amount / 2, -amount / 2}))) _exit(3);
        }
        _exit(0);
      }
      stations.push_back(pid);
    }
    const pid_t victim = stations[random() % kStations];
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
    kill(victim, SIGKILL);
    for (pid_t pid : stations) {
      int status = 0;
      waitpid(pid, &status, 0);
      if (pid != victim) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    (void)recover_interrupted_postings();
    ASSERT_EQ(ledger_faults(), std::vector<std::string>{}) << "round " << round;
    // Every voucher there has all three of its lines.
    data::OpenedTable<data::accounting::GRLEDGER> g;
    std::map<std::string, int> per_voucher;
    for (g->GOTOP(); !g->EOF_(); g->SKIP(1))
      if (!g->DELETED() && text(*g, "GLVTSERIES") == "ST " && text(*g, "GLISNO") != "  ") ++per_voucher[text(*g, "GLVHNO")];
    for (const auto& [number, count] : per_voucher) EXPECT_EQ(count, 3) << "voucher " << number;
  }
  faults::set_journal_sync(true);
}

}  // namespace
