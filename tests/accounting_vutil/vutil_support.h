// A company for the voucher-number utilities: the posting books with the
// voucher headers and types, and every table that names a voucher by its
// number (post-dated cheques, the cheque register, tax-deducted entries).
#pragma once

#include <string>
#include <vector>

#include "accounting/ledger_support.h"
#include "data/opened_table.h"
#include "util/strings.h"

namespace quim::test {

class VoucherBooks : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"VNTYPE", "VHEADER", "PDCHDR", "PDCDTL", "CHQISSUE", "TDSDTL"});
    type("JV ", "JOURNAL VOUCHER");
    type("WD ", "BANK PAYMENTS", "B1");
    type("CB ", "CASH BOOK ENTRIES", "", "{|p1|OpenBrowser('CashBookBrowser',p1)}");
  }

  static rt::Ref<data::DBFSERVER> table(const char* name) {
    return data::create_table(rt::Symbol(name), data::unopened());
  }
  void put(const char* name, const Values& values) {
    data::OpenedTable<data::DBFSERVER> t(table(name), {});
    ASSERT_TRUE(t) << name;
    add(*t, values);
  }
  void type(const char* series, const char* name, const char* account = "", const char* window_block = "") {
    put("VNTYPE", {{"VTSERIES", rt::Usual(series)},
                   {"VTNAME", rt::Usual(name)},
                   {"VTACISNO", rt::Usual(account)},
                   {"VTWBLOCK", rt::Usual(window_block)},
                   {"VTPRNPART", rt::Usual(true)}});
  }
  // A voucher: its header dated `date` and its lines posted.
  void voucher_on(const std::string& series, const std::string& number, rt::Date date,
                  std::vector<std::string> accounts, std::vector<double> amounts, const std::string& narration = "") {
    accounting::Voucher v = voucher(series, number, std::move(accounts), std::move(amounts));
    v.date = date;
    v.narration = narration;
    ASSERT_TRUE(LEDGERPOST(v));
    header(series, number, date);
  }
  void header(const std::string& series, const std::string& number, rt::Date date, const char* account = "") {
    put("VHEADER", {{"VHVTSERIES", rt::Usual(series)},
                    {"VHNO", rt::Usual(number)},
                    {"VHDATE", rt::Usual(date)},
                    {"VHACISNO", rt::Usual(account)},
                    {"VHREFVNO", rt::Usual("R-" + number.substr(4))},
                    {"VHAMOUNT", rt::Usual(100.0)}});
  }
  // The field of every row of the table, in record order, without
  // trailing blanks.
  std::vector<std::string> column(const char* name, const char* field) {
    data::OpenAs how;
    how.order = rt::Usual(0L);
    data::OpenedTable<data::DBFSERVER> t(table(name), how);
    std::vector<std::string> out;
    if (!t) return out;
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      if (t->DELETED()) continue;
      rt::Usual v = t->FIELDGET(rt::Usual(field));
      out.push_back(v.is_string() ? util::rtrim(v.str()) : std::to_string(static_cast<long>(v.as_double())));
    }
    return out;
  }
  // "series+number" of every row, the two fields joined (record order).
  std::vector<std::string> keys(const char* name, const char* series_field, const char* number_field) {
    const auto s = column(name, series_field), n = column(name, number_field);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size() && i < n.size(); ++i) out.push_back(s[i] + ":" + n[i]);
    return out;
  }
};

}  // namespace quim::test
