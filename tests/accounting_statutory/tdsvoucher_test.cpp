// The tax of a TDS entry and its voucher, without a window: the amounts
// in whole rupees, the lines and their item numbers, the refusals before
// anything is written, the journal series, and two processes posting at
// once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "accounting/statutory/tdsentryvoucher.h"
#include "platform/runtime/settings.h"

#include "tds_support.h"

namespace {

using namespace quim;
using namespace quim::accounting::statutory;
using rt::Usual;

TEST(TdsAmountsTest, TaxAndCessesAreWholeRupeesRoundedHalfAway) {
  struct Case {
    double paid, tds_rate, edu_rate, higher_rate;
    double tds, education, higher;
  };
  const Case cases[] = {
      {12345.00, 10, 2, 1, 1235, 25, 12},  // 1234.5 up; 24.70; 12.35
      {10000.00, 10, 2, 1, 1000, 20, 10},
      {155.00, 10, 2, 1, 16, 0, 0},        // 15.5 up; 0.32 and 0.16 down
      {125.00, 10, 40, 20, 13, 5, 3},      // 12.5 up; 5.2; 2.6 up
      {0, 10, 2, 1, 0, 0, 0},
      {50000, 99.99, 0, 0, 49995, 0, 0},
      {-12345.00, 10, 2, 1, -1235, -25, -12},  // halves away from zero either side
  };
  for (const Case& c : cases) {
    const TdsAmounts a = tds_amounts(c.paid, c.tds_rate, c.edu_rate, c.higher_rate);
    EXPECT_DOUBLE_EQ(a.tds, c.tds) << c.paid;
    EXPECT_DOUBLE_EQ(a.education_cess, c.education) << c.paid;
    EXPECT_DOUBLE_EQ(a.higher_cess, c.higher) << c.paid;
  }
}

TEST(TdsReference, IsTdsAndTheEntryInSixDigits) {
  EXPECT_EQ(tds_reference(12), "TDS000012");
  EXPECT_EQ(tds_reference(999999), "TDS999999");
  EXPECT_LE(tds_reference(999999).size(), 10u);
}

class TdsPostingTest : public test::TdsBooks {
 protected:
  TdsDeduction entry(double tds, double higher, double education) {
    TdsDeduction d;
    d.entry = 12;
    d.date = test::kTdsDay;
    d.party = "PARTY";
    d.tax_account = "TDSPAY";
    d.higher_cess_account = "HECAC";
    d.education_cess_account = "EDUCAC";
    d.paid = 12345;
    d.tds = tds;
    d.higher_cess = higher;
    d.education_cess = education;
    return d;
  }
};

TEST_F(TdsPostingTest, LinesItemsAndHeaderFollowTheCessesThatAreNotZero) {
  using L = Line;
  struct Case {
    double tds, higher, education;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      {1235, 12, 25, {L{129, "PARTY", -1272}, L{130, "TDSPAY", 1235}, L{131, "HECAC", 12}, L{132, "EDUCAC", 25}}},
      {1235, 0, 20, {L{129, "PARTY", -1255}, L{130, "TDSPAY", 1235}, L{131, "EDUCAC", 20}}},
      {1235, 12, 0, {L{129, "PARTY", -1247}, L{130, "TDSPAY", 1235}, L{131, "HECAC", 12}}},
      {1000, 0, 0, {L{129, "PARTY", -1000}, L{130, "TDSPAY", 1000}}},
      // The ledger keeps no line of amount 0: the tax line of a tax of 0.
      {0, 0, 20, {L{129, "PARTY", -20}, L{131, "EDUCAC", 20}}},
  };
  long number = 0;
  for (const Case& c : cases) {
    const TdsPosting p = post_tds_voucher(entry(c.tds, c.higher, c.education));
    ASSERT_TRUE(p) << p.reason;
    ++number;
    EXPECT_EQ(p.series, "JV ");
    EXPECT_EQ(p.number, util::pad_left(std::to_string(number), 6, '0'));
    EXPECT_EQ(lines(p.series, p.number), c.lines) << c.tds << "/" << c.higher << "/" << c.education;
    EXPECT_DOUBLE_EQ(header_field(p.series, p.number, "VHAMOUNT").as_double(), c.tds + c.higher + c.education);
    EXPECT_EQ(util::trim(header_field(p.series, p.number, "VHREFVNO").str()), "TDS000012");
    EXPECT_EQ(header_field(p.series, p.number, "VHDATE").as_date(), test::kTdsDay);
    EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  }
  EXPECT_DOUBLE_EQ(balance("PARTY"), -(1272 + 1255 + 1247 + 1000 + 20));
  EXPECT_DOUBLE_EQ(balance("HECAC"), 24);
}

TEST_F(TdsPostingTest, NarrationsQuoteTheFixedRatesAndTheAmountPaid) {
  TdsDeduction d = entry(500, 5, 10);  // rates other than the defaults
  d.paid = 5000;
  const TdsPosting p = post_tds_voucher(d);
  ASSERT_TRUE(p) << p.reason;
  data::OpenedTable<data::accounting::GRLEDGER> g;
  const std::string amount = "     5000.00";
  EXPECT_EQ(util::rtrim(g->GETNARRATION(p.series, p.number, "  ", false)),
            "TDS Deduct 10.3% Against Incentive Amount Credited To Party Name Of Rs:" + amount);
  const std::pair<int, const char*> expected[] = {
      {129, "Debited for TDS Deduct @10.3% Against Incentive Amount Credited Of Rs:"},
      {130, "Debited for TDS Deduct @10.00% Against Incentive Amount Credited Of Rs:"},
      {131, "Debited for Higher Education Cess Deduct @1.00% Against Incentive Amount Credited Of Rs:"},
      {132, "Debited for Education Cess Deduct @2.00% Against Incentive Amount Credited Of Rs:"},
  };
  for (const auto& [item, text] : expected)
    EXPECT_EQ(util::rtrim(g->GETNARRATION(p.series, p.number, std::string{'\x80', static_cast<char>(item)}, false)),
              text + amount)
        << item;
}

TEST_F(TdsPostingTest, MissingOrUnknownAccountsAreRefusedInFieldOrderBeforeAnyWrite) {
  struct Case {
    const char* party;
    const char* tax;
    const char* education;
    const char* higher;
    double education_amount, higher_amount;
    const char* control;
    const char* message;
  };
  const Case cases[] = {
      {"", "", "", "", 25, 12, "MPARTYAC", "Party A/c Empty"},
      {"NOBODY", "", "", "", 25, 12, "MPARTYAC", "Party A/c NOBODY Not Found in Account Master"},
      {"PARTY", " ", "EDUCAC", "HECAC", 25, 12, "MTAXAC", "Tax A/c Empty"},
      {"PARTY", "TAXX", "EDUCAC", "HECAC", 25, 12, "MTAXAC", "Tax A/c TAXX Not Found in Account Master"},
      {"PARTY", "TDSPAY", "", "", 25, 12, "MEDUCESSAC", "Education Cess A/c Empty"},
      {"PARTY", "TDSPAY", "", "", 0, 0, "MTDSAMOUNT", "TDS Amount Empty"},  // with a tax of 0 below
      {"PARTY", "TDSPAY", "EDUCAC", "", 25, 12, "MSURCHARGEAC", "Higher Education Cess A/c Empty"},
      {"PARTY", "TDSPAY", "EDUCAC", "HEX", 25, 12, "MSURCHARGEAC",
       "Higher Education Cess A/c HEX Not Found in Account Master"},
  };
  for (const Case& c : cases) {
    TdsDeduction d = entry(c.education_amount == 0 && c.higher_amount == 0 ? 0 : 1235, c.higher_amount,
                           c.education_amount);
    d.party = c.party;
    d.tax_account = c.tax;
    d.education_cess_account = c.education;
    d.higher_cess_account = c.higher;
    const TdsPosting p = post_tds_voucher(d);
    EXPECT_FALSE(p) << c.message;
    EXPECT_EQ(p.reason, c.message);
    EXPECT_EQ(p.control, c.control) << c.message;
  }
  EXPECT_EQ(headers(), 0);
  EXPECT_DOUBLE_EQ(balance("PARTY"), 0);
  // A cess of 0 needs no account.
  TdsDeduction d = entry(1235, 0, 0);
  d.education_cess_account = d.higher_cess_account = "";
  EXPECT_TRUE(post_tds_voucher(d));
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

TEST_F(TdsPostingTest, TheSeriesIsTheFirstUnblockedTypeNamedJournal) {
  clear_voucher_types();
  const TdsPosting none = post_tds_voucher(entry(100, 0, 0));
  EXPECT_TRUE(none.no_journal_type);
  EXPECT_EQ(none.reason, std::string(kNoJournalType));
  // A type with a document block is a document kind's, not a journal; a
  // browser block alone does not make it one.
  voucher_type("JR ", "JRNL");
  voucher_type("JB ", "JOURNAL OF BANK", "{||rhhdr(Val(GRLEDGER->GLREFVNO))}", "{|| OpenBrowser('X')}");
  voucher_type("JW ", "Journal Window", "", "{|| OpenBrowser('Y')}");
  voucher_type("JN ", "Journal Voucher");
  voucher_type("JZ ", "JOURNAL");
  EXPECT_TRUE(post_tds_voucher(entry(100, 0, 0)).no_journal_type == false);
  EXPECT_EQ(lines("JW ", "000001").size(), 2u);
  EXPECT_EQ(headers(), 1);
}

TEST_F(TdsPostingTest, TheNumberFollowsTheSeriesHighestAndTheLinkIsPartOfTheVoucher) {
  folder_.rows<data::accounting::VHEADER>({{{"VHVTSERIES", Usual("JV ")}, {"VHNO", Usual("000123")}}});
  const TdsPosting p = post_tds_voucher(entry(100, 0, 0));
  ASSERT_TRUE(p) << p.reason;
  EXPECT_EQ(p.number, "000124");
  // A link that fails takes the voucher out again.
  const TdsPosting refused = post_tds_voucher(entry(100, 0, 0), [](const std::string&, const std::string&) {
    return std::string("The TDS entry 12 is in use at another station; the voucher was not recorded.");
  });
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.reason, "The TDS entry 12 is in use at another station; the voucher was not recorded.");
  EXPECT_TRUE(lines("JV ", "000125").empty());
  EXPECT_TRUE(header_field("JV ", "000125", "VHNO").is_nil());
  EXPECT_DOUBLE_EQ(balance("PARTY"), -100);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
}

// One station posting TDS vouchers; writes the numbers it got.
int tds_station(int id, int count, const std::string& out) {
  try {
    data::server_services().lock_pause = [](std::chrono::milliseconds) { ::usleep(20000); };
    rt::settings().lock_tries = 200;
    if (!data::GLOBALOPEN()) return 2;
    std::ofstream file(out);
    TdsDeduction d;
    d.date = test::kTdsDay;
    d.party = "PARTY";
    d.tax_account = "TDSPAY";
    d.education_cess_account = "EDUCAC";
    d.tds = 100;
    d.education_cess = 2;
    for (int i = 0; i < count; ++i) {
      d.entry = id * 100 + i;
      const TdsPosting p = post_tds_voucher(d, {}, "WSTATION" + std::to_string(id));
      if (!p) return 3;
      file << p.number << '\n';
    }
    return file ? 0 : 4;
  } catch (...) {
    return 5;
  }
}

TEST_F(TdsPostingTest, TwoProcessesPostingAtOnceGetDistinctNumbers) {
  data::GLOBALCLOSE();
  constexpr int kStations = 2, kEach = 8;
  std::vector<pid_t> pids;
  for (int i = 0; i < kStations; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(tds_station(i, kEach, folder_.path("out" + std::to_string(i))));
    pids.push_back(pid);
  }
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
  std::vector<long> got;
  for (int i = 0; i < kStations; ++i) {
    std::ifstream in(folder_.path("out" + std::to_string(i)));
    for (long n; in >> n;) got.push_back(n);
  }
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kStations * kEach));
  EXPECT_EQ(std::set<long>(got.begin(), got.end()).size(), got.size());
  EXPECT_EQ(got.front(), 1);
  EXPECT_EQ(got.back(), kStations * kEach);
  EXPECT_EQ(headers(), kStations * kEach);
  EXPECT_DOUBLE_EQ(balance("PARTY"), -102.0 * kStations * kEach);
  EXPECT_EQ(test::ledger_faults(), std::vector<std::string>{});
  ASSERT_TRUE(data::GLOBALOPEN());
}

}  // namespace
