// A company with a bank, a party, rebate and interest accounts, sales bills
// in the ledger, and post-dated cheques written the way the cheque entry
// form saves them: the header, one bill row per bill, a link per row keyed
// by the cheque, and the bill's GLLINKED raised by what the row settles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "accounting/ledger_support.h"
#include "data/accounting/books.h"
#include "data/nodetable.h"
#include "util/dates.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::test {

class ChequeBooks : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"PDCHDR", "PDCDTL", "VHEADER", "CHQISSUE", "VNTYPE"});
    for (const char* code : {"REB", "INT"})
      ASSERT_TRUE(accounting::ACNAMEPOST(nullptr, code, std::string("ACCOUNT ") + code, 9, "", 0, ""));
    ASSERT_TRUE(data::GLOBALOPEN());
    util::working_dates().CURRENTDATE = ymd(2024, 6, 10);
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    PostingBooks::TearDown();
  }

  // A sales bill of `amount` to the party: the party debited on L1.
  std::string bill(const std::string& number, const char* party, double amount) {
    accounting::Voucher v = voucher("SA ", number, {party, "S1"}, {-amount, amount});
    v.references = std::vector<std::string>{"INV" + number, ""};
    EXPECT_TRUE(accounting::LEDGERPOST(v));
    return "SA " + number + L1;
  }

  struct BillPart {
    std::string bill;  // the bill's line key
    double received, rebate = 0, interest = 0;
  };
  // A pending cheque as the entry form saves it.
  void cheque(const char* series, long entry, const char* party, double amount, const std::vector<BillPart>& parts,
              double rebate = 0, double interest = 0, const char* cheque_no = "123456", rt::Date date = {}) {
    const int f = std::string(series) == "Rp " ? 1 : -1;
    const std::string six = util::pad_left(std::to_string(entry), 6, '0');
    auto h = data::accounting::open_declared("PDCHDR");
    add(*h, {{"PDCSR", rt::Usual(series)}, {"PDCSEQNO", rt::Usual(entry)}, {"PDCDATE", rt::Usual(ymd(2024, 6, 1))},
             {"PDCACISNO", rt::Usual(party)}, {"PDCAMTRECD", rt::Usual(amount)}, {"PDCREBATE", rt::Usual(rebate)},
             {"PDCINTR", rt::Usual(interest)}, {"PDCCHQNO", rt::Usual(cheque_no)},
             {"PDCCHQDT", rt::Usual(date.empty() ? ymd(2024, 6, 5) : date)}, {"PDCBANK", rt::Usual("CITY BANK")},
             {"PDCPRESENT", rt::Usual(false)}, {"PDCTYPE", rt::Usual(parts.empty() ? "O" : "B")}});
    h->CLOSE();
    std::string serial = "  ";
    for (const BillPart& p : parts) {
      serial = util::NEXTISNO(serial);
      const double s = p.received + p.rebate - p.interest;
      auto d = data::accounting::open_declared("PDCDTL");
      add(*d, {{"PD2SR", rt::Usual(series)}, {"PD2SEQNO", rt::Usual(entry)}, {"PD2ISNO", rt::Usual(serial)},
               {"PD2BILLSR", rt::Usual(p.bill.substr(0, 3))}, {"PD2GLVHNO", rt::Usual(p.bill.substr(3, 6))},
               {"PD2GLISNO", rt::Usual(p.bill.substr(9, 2))}, {"PD2BILLNO", rt::Usual(std::stol(p.bill.substr(3, 6)))},
               {"PD2AMTRECD", rt::Usual(p.received)}, {"PD2REBATE", rt::Usual(p.rebate)},
               {"PD2INTR", rt::Usual(p.interest)}});
      d->CLOSE();
      auto l = data::accounting::open_declared("LINK");
      add(*l, {{"LINKGLSR", rt::Usual(series)}, {"LINKGLVN", rt::Usual(six)}, {"LINKGLIS", rt::Usual(serial)},
               {"LINKEDGLSR", rt::Usual(p.bill.substr(0, 3))}, {"LINKEDGLVN", rt::Usual(p.bill.substr(3, 6))},
               {"LINKEDGLIS", rt::Usual(p.bill.substr(9, 2))}, {"LINKAMOUNT", rt::Usual(-f * s)}});
      l->CLOSE();
      add_to(p.bill, "GLLINKED", f * s);
    }
  }

  // A cheque header's field.
  rt::Usual cheque_field(const char* series, long entry, const char* field) {
    auto h = data::accounting::open_declared("PDCHDR");
    h->SETORDER(rt::Usual("PDC_NO"));
    const std::string key = std::string(series) + util::pad_left(std::to_string(entry), 6, '0');
    rt::Usual v = h->SEEK(rt::Usual(key)) ? h->FIELDGET(rt::Usual(field)) : rt::Usual();
    h->CLOSE();
    return v;
  }

  // The links whose own side is the key, as {own key, linked key, amount}.
  struct LinkRow {
    std::string own, linked;
    double amount;
    bool operator==(const LinkRow&) const = default;
  };
  std::vector<LinkRow> links_from(const std::string& prefix) {
    auto l = data::accounting::open_declared("LINK");
    std::vector<LinkRow> out;
    for (l->GOTOP(); !l->EOF_(); l->SKIP(1)) {
      const std::string own = text(*l, "LINKGLSR") + text(*l, "LINKGLVN") + text(*l, "LINKGLIS");
      if (own.rfind(prefix, 0) != 0) continue;
      out.push_back({own, text(*l, "LINKEDGLSR") + text(*l, "LINKEDGLVN") + text(*l, "LINKEDGLIS"),
                     number(*l, "LINKAMOUNT")});
    }
    l->CLOSE();
    return out;
  }

  std::vector<std::string> faults() { return ledger_faults(); }
};

}  // namespace quim::test
