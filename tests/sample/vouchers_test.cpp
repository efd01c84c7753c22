// The sample's vouchers shaped as the entry form and the cash book save
// them, on a small company with the default voucher types: what is shaped,
// what is refused and why, and the headers written once per voucher.
#include "sample/vouchers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "data/accounting/books.h"
#include "data/accounting/defaultdata.h"
#include "data/accounting/fields.h"
#include "data/accounting/registry.h"
#include "support/company.h"
#include "util/strings.h"

namespace {

using namespace quim;
using accounting::Voucher;
using rt::Usual;

Voucher voucher(const char* series, const char* number, std::vector<std::string> accounts,
                std::vector<double> amounts, const char* reference = "") {
  Voucher v;
  v.series = series;
  v.number = number;
  v.date = rt::Date::from_ymd(2025, 6, 7);
  v.accounts = std::move(accounts);
  v.amounts = std::move(amounts);
  v.reference = reference;
  v.narration = "Paid";
  return v;
}

class SampleVouchers : public ::testing::Test {
 protected:
  SampleVouchers() {
    data::accounting::register_accounting_tables();
    co_.make({"VNTYPE", "ACCOUNT", "SCHEDULE", "BKTYPE", "BKDETAIL", "STDPART"});
    EXPECT_TRUE(data::accounting::create_default_accounting_data("CASH"));
  }
  test::Company co_;
};

TEST_F(SampleVouchers, TypedVouchersTakeTheFormsMasterLineAndSerials) {
  sample::VoucherBook book;
  // A payment: the bank, its master account on the credit side, goes first
  // at Chr(128)+Chr(128); the cheque number stays on its line and is not
  // summed into the master line's numeric reference.
  const Voucher wd = book.entered(voucher("WD", "3", {"S1", "BANK"}, {-300, 300}, "PAY"));
  EXPECT_EQ(wd.accounts, (std::vector<std::string>{"BANK", "S1"}));
  EXPECT_EQ(wd.amounts, (std::vector<double>{300, -300}));
  EXPECT_EQ(*wd.line_numbers, (std::vector<std::string>{"\x80\x80", "\x80\x81"}));
  EXPECT_EQ(*wd.references, (std::vector<std::string>{"         0", "PAY"}));
  EXPECT_EQ(wd.narration, "Paid");
  // A deposit: the bank on the debit side, a character reference: none on the master line.
  const Voucher dp = book.entered(voucher("DP", "1", {"C1", "C2", "BANK"}, {100, 50, -150}, "CHQ"));
  EXPECT_EQ(dp.accounts, (std::vector<std::string>{"BANK", "C1", "C2"}));
  EXPECT_EQ(*dp.line_numbers, (std::vector<std::string>{"\x80\x80", "\x80\x81", "\x80\x82"}));
  EXPECT_EQ(*dp.references, (std::vector<std::string>{"", "CHQ", "CHQ"}));
  // A journal has no master line: its lines from Chr(128)+Chr(129) in order.
  const Voucher jv = book.entered(voucher("JV", "1", {"RENT", "BANK"}, {-18000, 18000}));
  EXPECT_EQ(jv.accounts, (std::vector<std::string>{"RENT", "BANK"}));
  EXPECT_EQ(*jv.line_numbers, (std::vector<std::string>{"\x80\x81", "\x80\x82"}));

  // One header each, written again (not twice) when written again.
  EXPECT_EQ(book.write_headers(), 3);
  EXPECT_EQ(book.write_headers(), 3);
  auto h = co_.open<data::accounting::VHEADER>("VH_SR");
  EXPECT_EQ(h->LASTREC(), 3);
  struct Expected {
    const char* key;
    const char* account;
    double amount;
  };
  for (const Expected& e : {Expected{"WD 000003", "BANK", 300}, Expected{"DP 000001", "BANK", 150},
                            Expected{"JV 000001", "", 18000}}) {
    ASSERT_TRUE(h->SEEK(Usual(std::string(e.key)))) << e.key;
    EXPECT_EQ(util::trim(data::accounting::text_at(*h, "VHACISNO")), e.account) << e.key;
    EXPECT_DOUBLE_EQ(data::accounting::number_at(*h, "VHAMOUNT"), e.amount) << e.key;
    EXPECT_EQ(data::accounting::date_at(*h, "VHDATE"), rt::Date::from_ymd(2025, 6, 7)) << e.key;
  }
}

TEST_F(SampleVouchers, WhatTheFormWouldNotSaveIsRefusedWithItsReason) {
  sample::VoucherBook book;
  struct Case {
    Voucher v;
    const char* reason;
  };
  const Case cases[] = {
      {voucher("ZZ", "1", {"S1", "BANK"}, {-1, 1}), "no voucher type has the series"},
      {voucher("CB", "250607", {"S1", "CASH"}, {-1, 1}), "window of its own"},
      {voucher("WD", "1", {"S1", "S2"}, {-1, 1}), "no line of its master account BANK"},
      // Bank debited under a type whose bank stands on the credit side.
      {voucher("WD", "2", {"S1", "BANK"}, {1, -1}), "does not balance on its master account's side"},
      {voucher("WD", "3", {"S1", "BANK"}, {-5, 4}), "does not balance on its master account's side"},
      {voucher("WD", "1234567", {"S1", "BANK"}, {-1, 1}), "too long"},
  };
  for (const Case& c : cases) {
    try {
      book.entered(c.v);
      ADD_FAILURE() << c.v.series << "-" << c.v.number << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(book.write_headers(), 0);
}

TEST(SampleCashBook, ADaysEntriesStandEachBeforeItsCashLine) {
  const Voucher v = sample::cash_book_day(
      rt::Date::from_ymd(2025, 6, 7), {{"BANK", -40000, "", "Cash paid into the bank"}, {"C1", 250, "R7", "Received"}},
      "CASH");
  EXPECT_EQ(v.series, "CB ");
  EXPECT_EQ(v.number, "250607");
  EXPECT_EQ(v.narration, "");
  EXPECT_EQ(v.accounts, (std::vector<std::string>{"BANK   ", "CASH   ", "C1     ", "CASH   "}));
  EXPECT_EQ(v.amounts, (std::vector<double>{-40000, 40000, 250, -250}));
  EXPECT_EQ(*v.line_numbers, (std::vector<std::string>{"\x80\x82", "\x80\x83", "\x80\x84", "\x80\x85"}));
  EXPECT_EQ(*v.references, (std::vector<std::string>{"", "", "R7", "R7"}));
  EXPECT_EQ((*v.line_narrations)[3], "Received");
  EXPECT_THROW(sample::cash_book_day(rt::Date::from_ymd(2025, 6, 7), {{"CASH", 5, "", ""}}, "CASH"),
               std::runtime_error);
  EXPECT_THROW(sample::cash_book_day(rt::Date::from_ymd(2025, 6, 7),
                                     std::vector<sample::CashEntry>(8064, {"BANK", 1, "", ""}), "CASH"),
               std::runtime_error);
}

}  // namespace
