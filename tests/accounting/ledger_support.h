// A company with a few accounts for the posting tests, the readers of its
// ledger, and the link the bill-link window makes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounting/billlinks.h"
#include "accounting/ledgerpost.h"
#include "data/accounting/account.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/accounting/tables.h"
#include "data/opened_table.h"

#include "data_accounting/accounting_support.h"
#include "support/ledger_invariants.h"

namespace quim::test {

using data::accounting::line_key;

// A ledger line as the tests compare it.
struct LedgerLine {
  std::string line;  // GLISNO
  std::string account;
  double amount;
  double link = 0, linked = 0;
  bool operator==(const LedgerLine&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const LedgerLine& l) {
  return o << "{" << int(static_cast<unsigned char>(l.line[0])) << "/" << int(static_cast<unsigned char>(l.line[1]))
           << " " << l.account << " " << l.amount << " link " << l.link << " linked " << l.linked << "}";
}

class PostingBooks : public AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "LINK", "GLLINK"});
    auto a = open<data::accounting::ACCOUNT>();
    for (auto [code, opening] : std::vector<std::pair<const char*, double>>{
             {"C1", 500}, {"B1", -2000}, {"R12", 0}, {"R13", 0}, {"S1", 0}, {"ADJ", 0}}) {
      add(*a, {{"ACISNO", rt::Usual(code)},
               {"ACNAME", rt::Usual(std::string("ACCOUNT ") + code)},
               {"ACSCISNO", rt::Usual(9L)},
               {"ACOPBAL", rt::Usual(opening)},
               {"ACCURBAL", rt::Usual(opening)}});
    }
    a->CLOSE();
  }

  // The lines of a voucher in line order.
  std::vector<LedgerLine> lines(const std::string& series, const std::string& voucher) {
    data::OpenAs how;
    how.order = rt::Usual("GL_SR");
    data::OpenedTable<data::accounting::GRLEDGER> g(how);
    std::vector<LedgerLine> out;
    const std::string key = data::accounting::padded(series, 3) + voucher;
    g->SEEK(rt::Usual(key), rt::Usual(true));
    for (; !g->EOF_() && text(*g, "GLVTSERIES") + text(*g, "GLVHNO") == key; g->SKIP(1))
      out.push_back({text(*g, "GLISNO"), util::trim(text(*g, "GLACISNO")), number(*g, "GLAMOUNT"),
                     number(*g, "GLLINK"), number(*g, "GLLINKED")});
    return out;
  }
  // A field of one ledger line.
  rt::Usual line_field(const std::string& key, const char* field) {
    data::OpenAs how;
    how.order = rt::Usual("GL_SR");
    data::OpenedTable<data::accounting::GRLEDGER> g(how);
    return g->SEEK(rt::Usual(key)) ? g->FIELDGET(rt::Usual(field)) : rt::Usual();
  }
  std::string narration(const std::string& series, const std::string& number, const std::string& line) {
    data::OpenedTable<data::accounting::GRLEDGER> g;
    return util::rtrim(g->GETNARRATION(series, number, line, false));
  }
  double balance(const char* code) { return accounting::GETCURBAL(code); }

  // What the bill-link window does: the link row, both totals, the copy.
  void link(const std::string& from, const std::string& to, double amount) {
    auto links = data::accounting::open_declared("LINK");
    add(*links, {{"LINKGLSR", rt::Usual(from.substr(0, 3))},
                 {"LINKGLVN", rt::Usual(from.substr(3, 6))},
                 {"LINKGLIS", rt::Usual(from.substr(9, 2))},
                 {"LINKEDGLSR", rt::Usual(to.substr(0, 3))},
                 {"LINKEDGLVN", rt::Usual(to.substr(3, 6))},
                 {"LINKEDGLIS", rt::Usual(to.substr(9, 2))},
                 {"LINKAMOUNT", rt::Usual(amount)}});
    links->CLOSE();
    if (!to.empty() && to[0] != ' ') {
      add_to(from, "GLLINK", amount);
      add_to(to, "GLLINKED", -amount);
    }
    ASSERT_TRUE(accounting::GLLINKUPD(false, from.substr(0, 3), from.substr(3, 6), from.substr(9, 2)));
  }
  // An adjustment of `amount` on the settling line to the account, as the window posts it.
  void adjust(const std::string& from, const std::string& account, double amount, const std::string& adjustment_line) {
    ASSERT_TRUE(accounting::LINKLEDPOST(from.substr(0, 3), from.substr(3, 6), ymd(2024, 5, 2),
                                        {line_field(from, "GLACISNO").str(), account}, {-amount, amount}, "Discount",
                                        from.substr(3, 6), {from.substr(9, 2), adjustment_line}));
    link(from, "   " + from.substr(3, 6) + adjustment_line, amount);
  }
  void add_to(const std::string& key, const char* field, double amount) {
    data::OpenAs how;
    how.order = rt::Usual("GL_SR");
    data::OpenedTable<data::accounting::GRLEDGER> g(how);
    ASSERT_TRUE(g->SEEK(rt::Usual(key))) << key;
    g->FIELDPUT(rt::Usual(field), rt::Usual(test::number(*g, field) + amount));
    ASSERT_TRUE(g->COMMITANDUNLOCK());
  }

  accounting::Voucher voucher(const std::string& series, const std::string& number, std::vector<std::string> accounts,
                              std::vector<double> amounts) {
    accounting::Voucher v;
    v.series = series;
    v.number = number;
    v.date = ymd(2024, 5, 1);
    v.accounts = std::move(accounts);
    v.amounts = std::move(amounts);
    return v;
  }
};

inline const std::string L1 = "\x80\x81", L2 = "\x80\x82", L3 = "\x80\x83", L4 = "\x80\x84";
inline const std::string A1 = "\xfe\x80";

}  // namespace quim::test
