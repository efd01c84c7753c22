// A company with the accounts, the journal voucher type and the tables a
// TDS entry posts to, the node table open, the global constants a form
// reads, and the readers of what a posting wrote.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/accounting/vntype.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "util/dates.h"
#include "util/strings.h"

#include "data_accounting/accounting_support.h"
#include "support/global_standin.h"
#include "support/ledger_invariants.h"

namespace quim::test {

inline const rt::Date kTdsDay = rt::Date::from_ymd(2024, 6, 15);

class TdsBooks : public AccountingTables {
 protected:
  void SetUp() override {
    AccountingTables::SetUp();
    make({"ACCOUNT", "GRLEDGER", "GLPART", "VHEADER", "VNTYPE", "TDSDTL", "TFRMHDR", "LINK", "GLLINK"});
    saved_dates_ = util::working_dates();
    util::working_dates().STARTFY = rt::Date::from_ymd(2024, 4, 1);
    util::working_dates().SDATE = rt::Date::from_ymd(2024, 4, 1);
    util::working_dates().ENDFY = rt::Date::from_ymd(2025, 3, 31);
    util::working_dates().CURRENTDATE = kTdsDay;
    auto a = open<data::accounting::ACCOUNT>();
    for (auto [code, name] : std::vector<std::pair<const char*, const char*>>{{"PARTY", "ASHA AGENCIES"},
                                                                              {"TDSPAY", "TDS PAYABLE"},
                                                                              {"EDUCAC", "EDUCATION CESS"},
                                                                              {"HECAC", "HIGHER EDUCATION CESS"},
                                                                              {"BANK", "STATE BANK"}})
      add(*a, {{"ACISNO", rt::Usual(code)},
               {"ACNAME", rt::Usual(name)},
               {"ACSCISNO", rt::Usual(9L)},
               {"ACOPBAL", rt::Usual(0.0)},
               {"ACCURBAL", rt::Usual(0.0)}});
    a->CLOSE();
    voucher_type("JV ", "JOURNAL VOUCHER");
    ASSERT_TRUE(data::GLOBALOPEN());
  }
  void TearDown() override {
    data::GLOBALCLOSE();
    util::working_dates() = saved_dates_;
    AccountingTables::TearDown();
  }

  // `block` is the document block (VTBLOCK), `window_block` the browser block (VTWBLOCK).
  void voucher_type(const char* series, const char* name, const char* block = "", const char* window_block = "") {
    folder_.rows<data::accounting::VNTYPE>({{{"VTSERIES", rt::Usual(series)},
                                             {"VTNAME", rt::Usual(name)},
                                             {"VTBLOCK", rt::Usual(block)},
                                             {"VTWBLOCK", rt::Usual(window_block)}}});
  }
  void clear_voucher_types() {
    auto t = open<data::accounting::VNTYPE>();
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      ASSERT_TRUE(t->RECLOCK());
      t->DELETE_();
      ASSERT_TRUE(t->COMMITANDUNLOCK());
    }
    t->CLOSE();
  }

  struct Line {
    int item;  // the second character of GLISNO
    std::string account;
    double amount;
    bool operator==(const Line&) const = default;
  };
  std::vector<Line> lines(const std::string& series, const std::string& number) {
    data::OpenAs how;
    how.order = rt::Usual("GL_SR");
    data::OpenedTable<data::accounting::GRLEDGER> g(how);
    std::vector<Line> out;
    const std::string key = data::accounting::padded(series, 3) + number;
    g->SEEK(rt::Usual(key), rt::Usual(true));
    for (; !g->EOF_() && text(*g, "GLVTSERIES") + text(*g, "GLVHNO") == key; g->SKIP(1)) {
      const std::string item = text(*g, "GLISNO");
      EXPECT_EQ(static_cast<unsigned char>(item[0]), 128u);
      out.push_back({static_cast<unsigned char>(item[1]), util::trim(text(*g, "GLACISNO")), number_of(*g, "GLAMOUNT")});
    }
    return out;
  }
  static double number_of(data::DBFSERVER& s, const char* f) { return number(s, f); }
  // A field of the header of a voucher; nil when there is none.
  rt::Usual header_field(const std::string& series, const std::string& number, const char* field) {
    data::OpenAs how;
    how.order = rt::Usual("VH_SR");
    data::OpenedTable<data::accounting::VHEADER> h(how);
    return h->SEEK(rt::Usual(data::accounting::padded(series, 3) + number)) ? h->FIELDGET(rt::Usual(field))
                                                                          : rt::Usual();
  }
  long headers() {
    data::OpenedTable<data::accounting::VHEADER> h;
    long n = 0;
    for (h->GOTOP(); !h->EOF_(); h->SKIP(1)) ++n;
    return n;
  }
  double balance(const char* code) {
    data::OpenAs how;
    how.order = rt::Usual("AC_SR");
    data::OpenedTable<data::accounting::ACCOUNT> a(how);
    return a->SEEK(rt::Usual(data::accounting::padded(code, 7))) ? number(*a, "ACCURBAL") : -999999;
  }

  util::WorkingDates saved_dates_;
  InstalledGlobals globals_{{{"MACHINEID", rt::Usual("WDESK07        ")},
                             {"SUPERUSER", rt::Usual(true)},
                             {"USERSUPER", rt::Usual(true)},
                             {"LSETRESOLUTION", rt::Usual(false)},
                             {"EDUCESSAC", rt::Usual("EDUCAC ")},
                             {"HEDUCESSAC", rt::Usual("HECAC  ")},
                             {"CURRENTDATE", rt::Usual(kTdsDay)}}};
};

}  // namespace quim::test
