// Voucher numbers without a window: the next number of a series, the
// reference format of a voucher type, the reservation among stations, a
// typed number, a voucher opened on two stations, and two processes
// drawing numbers of one series at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "accounting/vouchers/numbering.h"
#include "data/accounting/books.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/vntype.h"
#include "data/accounting/registry.h"
#include "data/nodetable.h"
#include "platform/runtime/settings.h"

#include "support/company.h"

namespace {

using namespace quim;
using namespace quim::accounting::vouchers;
using data::GLOBALTABLE;
using data::accounting::VHEADER;
using rt::Ref;
using rt::Usual;
using test::ymd;

class VoucherNumbers : public ::testing::Test {
 protected:
  VoucherNumbers() {
    data::accounting::register_accounting_tables();
    data::server_services().lock_pause = [](std::chrono::milliseconds) {};
    co_.make({"VHEADER"});
  }
  ~VoucherNumbers() override { data::server_services().lock_pause = nullptr; }

  void header(const char* series, const char* no, rt::Date date) {
    co_.rows<VHEADER>({{{"VHVTSERIES", Usual(series)}, {"VHNO", Usual(no)}, {"VHDATE", Usual(date)}}});
  }
  Ref<GLOBALTABLE> node() {
    data::InitArgs a;
    a.shared = Usual(true);
    return data::open_table<GLOBALTABLE>(a);
  }

  test::Company co_;
};

TEST(VoucherKeys, SeriesAndNumberArePaddedAsStored) {
  EXPECT_EQ(voucher_key("WD", 12), "WD 000012");
  EXPECT_EQ(voucher_key("CB ", 999999), "CB 999999");
  EXPECT_EQ(number_text(1), "000001");
}

TEST(VoucherKeys, ReferenceFormatFollowsKindAndDecimals) {
  struct Case {
    const char* kind;
    int decimals;
    const char* picture;
    const char* spec;
  };
  const Case cases[] = {
      {"N", 0, "9999999999", "NUMERIC10"}, {"N", 2, "9999999.99", "NUMERIC10_2"},
      {"C", 0, "@A", "CHARACTER10"},       {" ", 9, ".999999999", "NUMERIC10_9"},
  };
  for (const Case& c : cases) {
    const ReferenceFormat f = reference_format(c.kind, c.decimals);
    EXPECT_EQ(f.picture, c.picture) << c.kind << c.decimals;
    if (std::string(c.kind) != "C") EXPECT_EQ(f.picture.size(), 10u);
    EXPECT_EQ(f.field_spec, c.spec);
  }
}

TEST_F(VoucherNumbers, TheDefaultTypesApplyTheirAccountReferenceAndNarration) {
  co_.make({"VNTYPE", "ACCOUNT", "SCHEDULE", "BKTYPE", "BKDETAIL", "STDPART"});
  ASSERT_TRUE(data::accounting::create_default_accounting_data("CASH"));
  auto t = co_.open<data::accounting::VNTYPE>("VT_SR");
  ASSERT_TRUE(t->SEEK(Usual("WD ")));
  const VoucherType wd = voucher_type_of(*t);
  EXPECT_EQ(wd.account, "BANK");
  EXPECT_FALSE(wd.account_debit);
  AppliedType a = applied_type(wd, true, true);
  EXPECT_TRUE(a.cheque_prompt);
  EXPECT_EQ(a.reference.picture, "9999999999");
  EXPECT_EQ(a.reference.field_spec, "NUMERIC10");
  EXPECT_EQ(a.narration, "CHEQUE");
  EXPECT_TRUE(a.offered);
  EXPECT_TRUE(a.code_enabled && a.name_enabled && !a.journal_grid);
  // Without codes the code stays shut; an existing voucher shuts both.
  EXPECT_FALSE(applied_type(wd, true, false).code_enabled);
  a = applied_type(wd, false, true);
  EXPECT_FALSE(a.code_enabled || a.name_enabled);

  ASSERT_TRUE(t->SEEK(Usual("JV ")));
  a = applied_type(voucher_type_of(*t), true, true);
  EXPECT_FALSE(a.cheque_prompt);
  EXPECT_EQ(a.reference.picture, "@A");
  EXPECT_EQ(a.reference.field_spec, "CHARACTER10");
  EXPECT_TRUE(a.narration.empty());
  EXPECT_TRUE(a.journal_grid && !a.code_enabled && !a.name_enabled);

  // The cash book's type opens a window of its own and is not offered.
  ASSERT_TRUE(t->SEEK(Usual("CB ")));
  EXPECT_FALSE(applied_type(voucher_type_of(*t), true, true).offered);

  VoucherType bare;
  bare.credit_days = 30;
  a = applied_type(bare, true, true);
  EXPECT_EQ(a.ref_heading, "Ref.V.No");
  EXPECT_TRUE(a.due_date);
}

TEST_F(VoucherNumbers, NextNumberIsTheSeriesLastPlusOneWithItsDate) {
  auto h = co_.open<VHEADER>("VH_DT");
  NextNumber first = next_voucher_number(*h, "WD");
  EXPECT_EQ(first.number, 1);
  EXPECT_FALSE(first.last_date);

  header("WD ", "000040", ymd(2026, 4, 2));
  header("WD ", "000041", ymd(2026, 4, 5));
  header("WDX", "000090", ymd(2026, 4, 9));  // another series sorting right after
  header("JV ", "000007", ymd(2026, 4, 1));
  h = co_.open<VHEADER>("VH_DT");
  h->GOTOP();
  const auto recno = h->RECNO();
  NextNumber next = next_voucher_number(*h, "WD");
  EXPECT_EQ(next.number, 42);
  ASSERT_TRUE(next.last_date);
  EXPECT_EQ(*next.last_date, ymd(2026, 4, 5));
  EXPECT_EQ(next_voucher_number(*h, "JV").number, 8);
  // The server is put back where the form had it.
  EXPECT_EQ(h->RECNO(), recno);
  EXPECT_EQ(h->INDEXORD(), 2);
}

TEST_F(VoucherNumbers, ReservationStepsPastHeldNumbersAndTakesHandedBackOnes) {
  header("WD ", "000041", ymd(2026, 4, 5));
  auto h = co_.open<VHEADER>("VH_SR");
  auto g = node();
  ASSERT_TRUE(g->USED());

  long a = next_voucher_number(*h, "WD").number;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONA", "WD", a), "");
  EXPECT_EQ(a, 42);
  long b = next_voucher_number(*h, "WD").number;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONB", "WD", b), "");
  EXPECT_EQ(b, 43);  // A holds 42

  // A cancels: 42 comes back to the next station asking.
  release_number(*g, "WSTATIONA", true, "WD", 42, false);
  long c = next_voucher_number(*h, "WD").number;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONC", "WD", c), "");
  EXPECT_EQ(c, 42);

  // A handed-back number above the proposal is not given out.
  long five = 5;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIOND", "JV", five), "");
  release_number(*g, "WSTATIOND", true, "JV", 5, false);
  long low = 3;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONE", "JV", low), "");
  EXPECT_EQ(low, 3);

  // A station switching series and back gets its own number again.
  long again = next_voucher_number(*h, "WD").number;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONC", "WD", again), "");
  EXPECT_EQ(again, 42);
  EXPECT_TRUE(co_.boxes().empty());
}

TEST_F(VoucherNumbers, ReservationNeverGivesANumberASavedVoucherCarries) {
  header("WD ", "000041", ymd(2026, 4, 5));
  auto h = co_.open<VHEADER>("VH_SR");
  auto g = node();
  // A proposal read before another station saved 42 and 43.
  long stale = 42;
  header("WD ", "000042", ymd(2026, 4, 6));
  header("WD ", "000043", ymd(2026, 4, 6));
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONA", "WD", stale), "");
  EXPECT_EQ(stale, 44);
}

TEST_F(VoucherNumbers, AFullSeriesGivesNoNumberItCannotStore) {
  header("WD ", "999999", ymd(2026, 4, 5));
  auto h = co_.open<VHEADER>("VH_SR");
  auto g = node();
  long n = next_voucher_number(*h, "WD").number;
  EXPECT_EQ(reserve_number(*g, *h, "WSTATIONA", "WD", n), "Voucher No.: Not Genereted Properly");
  EXPECT_EQ(n, 1000000);  // the proposal, not reserved
  EXPECT_EQ(take_typed_number(*g, *h, "WSTATIONA", "WD", 1000000), "Voucher No.: Not Genereted Properly");
  // The station holds nothing in the series: a number typed next is its own.
  EXPECT_EQ(take_typed_number(*g, *h, "WSTATIONA", "WD", 7), "");
  long other = 7;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONB", "WD", other), "");
  EXPECT_EQ(other, 8);
}

TEST_F(VoucherNumbers, TypedNumberIsCheckedAgainstHeadersAndOtherStations) {
  header("WD ", "000041", ymd(2026, 4, 5));
  auto h = co_.open<VHEADER>("VH_SR");
  auto g = node();
  long held = 42;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONB", "WD", held), "");

  EXPECT_EQ(take_typed_number(*g, *h, "WSTATIONA", "WD", 0), "Voucher No.: Not Genereted Properly");
  EXPECT_EQ(take_typed_number(*g, *h, "WSTATIONA", "WD", 41), "Duplicate Voucher No.:\r\nNot Allowed");
  // The same number in another series is free.
  EXPECT_EQ(take_typed_number(*g, *h, "WSTATIONA", "JV", 41), "");
  // The header being edited does not count against its own number.
  h->SEEK(Usual("WD 000041"));
  EXPECT_EQ(take_typed_number(*g, *h, "WSTATIONA", "WD", 41, h->RECNO()), "");
  EXPECT_TRUE(co_.boxes().empty());

  EXPECT_NE(take_typed_number(*g, *h, "WSTATIONA", "WD", 42), "");
  ASSERT_EQ(co_.boxes().size(), 1u);
  EXPECT_EQ(co_.boxes()[0].text, "Same Voucher No.: is being used at other node/Option.\r\n Please Change it");
  EXPECT_EQ(take_typed_number(*g, *h, "WSTATIONA", "WD", 50), "");

  // A typed number moves the station's held number: 41 in JV is gone, 50 taken.
  long next = 41;
  ASSERT_EQ(reserve_number(*g, *h, "WSTATIONC", "JV", next), "");
  EXPECT_EQ(next, 42);
}

TEST_F(VoucherNumbers, AVoucherIsOpenOnOneStationAtATime) {
  header("WD ", "000041", ymd(2026, 4, 5));
  auto g = node();
  ASSERT_EQ(mark_open(*g, "WSTATIONA", "WD", 41), "");
  // Viewing is refused like a change while A has it open.
  EXPECT_NE(mark_open(*g, "WSTATIONB", "WD", 41), "");
  ASSERT_EQ(co_.boxes().size(), 1u);
  EXPECT_EQ(co_.boxes()[0].text, "Same Voucher No.: is being used at other node/Option.\r\n Can not edit/delete it");
  release_number(*g, "WSTATIONA", false, "WD", 41, false);
  EXPECT_EQ(mark_open(*g, "WSTATIONB", "WD", 41), "");
}

// One station entering vouchers: the next number from the headers, the
// reservation, the header saved, the row spent; writes the numbers it got.
int voucher_station(int id, int count, const std::string& out) {
  try {
    data::server_services().lock_pause = [](std::chrono::milliseconds) { ::usleep(20000); };
    rt::settings().lock_tries = 200;
    data::InitArgs shared;
    shared.shared = Usual(true);
    auto g = data::open_table<GLOBALTABLE>(shared);
    data::InitArgs in_sr;
    in_sr.order = Usual("VH_SR");
    auto h = data::open_table<VHEADER>(in_sr);
    if (!g->USED() || !h->USED()) return 2;
    const std::string me = "WSTATION" + std::to_string(id);
    std::ofstream file(out);
    for (int i = 0; i < count; ++i) {
      long n = next_voucher_number(*h, "WD").number;
      if (!reserve_number(*g, *h, me, "WD", n).empty()) return 3;
      if (!h->APPEND()) return 4;
      h->FIELDPUT(Usual("VHVTSERIES"), Usual("WD "));
      h->FIELDPUT(Usual("VHNO"), Usual(number_text(n)));
      if (!h->COMMITANDUNLOCK()) return 5;
      release_number(*g, me, true, "WD", n, true);
      file << n << '\n';
    }
    return file ? 0 : 6;
  } catch (...) {
    return 7;
  }
}

TEST_F(VoucherNumbers, TwoProcessesDrawingNumbersNeverGetTheSameOne) {
  { auto g = node(); }  // creates the node table
  constexpr int kStations = 2, kEach = 20;
  std::vector<pid_t> pids;
  for (int i = 0; i < kStations; ++i) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(voucher_station(i, kEach, co_.path("out" + std::to_string(i))));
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
    std::ifstream in(co_.path("out" + std::to_string(i)));
    for (long n; in >> n;) got.push_back(n);
  }
  std::sort(got.begin(), got.end());
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kStations * kEach));
  EXPECT_EQ(std::set<long>(got.begin(), got.end()).size(), got.size());
  EXPECT_EQ(got.front(), 1);
  EXPECT_EQ(got.back(), kStations * kEach);
}

}  // namespace
