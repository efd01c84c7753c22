// A small company for the import-file writers: schedules, accounts with
// their statutory rows, vouchers with ledger lines and narrations, and
// collection receipts; the readers of what a writer produced.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "accounting/interchange/tallyexport.h"
#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registry.h"
#include "data/accounting/schedule.h"
#include "data/inventory/parties/receipts.h"
#include "data/opened_table.h"

#include "support/company.h"

namespace quim::test {

using rt::Usual;

// The file's lines without their CR LF; a line without CR LF fails.
inline std::vector<std::string> crlf_lines(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF: " << bytes.substr(at);
      out.push_back(bytes.substr(at));
      break;
    }
    out.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// xmllint's verdict on a file: empty when it is well-formed, else its text.
inline std::string xmllint_problem(const std::string& path) {
  const std::string cmd = "xmllint --noout '" + path + "' 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return "xmllint could not be started";
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int rc = ::pclose(p);
  if (rc != 0 && out.empty()) out = "xmllint failed";
  return rc == 0 ? std::string() : out;
}

// xmllint on bytes written to a file of their own.
inline std::string xmllint_bytes_problem(const std::string& folder, const std::string& bytes) {
  const std::string path = folder + "/check.xml";
  std::ofstream(path, std::ios::binary) << bytes;
  return xmllint_problem(path);
}

class TallyBooks : public ::testing::Test {
 protected:
  void SetUp() override {
    data::accounting::register_accounting_tables();
    co_.make({"SCHEDULE", "ACCOUNT", "ACADDRES", "GRLEDGER", "GLPART", "VHEADER", "RCHDR", "RCDTL1", "RCDTL2"});
    settings_.company = "  Asha & Sons ";
    settings_.company_taxno = " 27AAA/123 ";
    settings_.closing_stock_schedule = 4;
    settings_.from = ymd(2024, 4, 1);
    settings_.upto = ymd(2024, 4, 30);
  }

  void schedule(long number, const char* name, const char* code, long parent, const char* nature) {
    co_.rows<data::accounting::SCHEDULE>({{{"SCISNO", Usual(number)},
                                           {"SCNAME", Usual(name)},
                                           {"SCCODE", Usual(code)},
                                           {"SCMISNO", Usual(parent)},
                                           {"SCBSFLAG", Usual(nature)}}});
  }
  void account(const char* code, const char* name, long schedule, double opening = 0, double credit_days = 0) {
    co_.rows<data::accounting::ACCOUNT>({{{"ACISNO", Usual(code)},
                                          {"ACNAME", Usual(name)},
                                          {"ACSCISNO", Usual(schedule)},
                                          {"ACOPBAL", Usual(opening)},
                                          {"ACCREDITDY", Usual(credit_days)}}});
  }
  void address(const char* code, Values more) {
    more.insert(more.begin(), {"ACISNO", Usual(code)});
    co_.rows<data::accounting::ACADDRES>({more});
  }
  void header(const char* series, const char* number, rt::Date date, const char* narration = "") {
    data::OpenedTable<data::accounting::VHEADER> h;
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->UPDATERECORD(true, series, number, date, "", {}, 0, "", std::string(narration)));
  }
  void line(const char* series, const char* number, const char* item, rt::Date date, const char* account,
            double amount, const char* reference = "", const char* narration = "") {
    data::OpenedTable<data::accounting::GRLEDGER> l;
    ASSERT_TRUE(l);
    ASSERT_TRUE(l->UPDATERECORD(true, series, number, item, date, account, amount, narration, reference, {}));
  }
  void receipt(long entry, rt::Date date, const char* cash, double total, const char* rebate_ac = "REB",
               const char* interest_ac = "INT") {
    co_.rows<data::inventory::RCHDR>({{{"RHSEQNO", Usual(entry)},
                                       {"RHDATE", Usual(date)},
                                       {"RHCASHAC", Usual(cash)},
                                       {"RHREBATEAC", Usual(rebate_ac)},
                                       {"RHINTRAC", Usual(interest_ac)},
                                       {"RHTOTAMT", Usual(total)}}});
  }
  void receipt_line(long entry, const char* type, const char* series, long number, const char* customer,
                    double received, double rebate = 0, double interest = 0) {
    co_.rows<data::inventory::RCDTL1>({{{"RD1SEQNO", Usual(entry)},
                                        {"RD1TYPE", Usual(type)},
                                        {"RD1SR", Usual(series)},
                                        {"RD1RCPTNO", Usual(number)},
                                        {"RD1CUCODE", Usual(customer)},
                                        {"RD1AMTRECD", Usual(received)},
                                        {"RD1REBATE", Usual(rebate)},
                                        {"RD1INTR", Usual(interest)}}});
  }
  void receipt_bill(const char* series, long number, const char* bill_series, long bill, const char* voucher,
                    const char* item, double received, double rebate = 0, double interest = 0) {
    co_.rows<data::inventory::RCDTL2>({{{"RD2SR", Usual(series)},
                                        {"RD2RCPTNO", Usual(number)},
                                        {"RD2BILLSR", Usual(bill_series)},
                                        {"RD2BILLNO", Usual(bill)},
                                        {"RD2GLVHNO", Usual(voucher)},
                                        {"RD2GLISNO", Usual(item)},
                                        {"RD2AMTRECD", Usual(received)},
                                        {"RD2REBATE", Usual(rebate)},
                                        {"RD2INTR", Usual(interest)}}});
  }

  // The messages a writer appends, as lines.
  template <class Write>
  std::vector<std::string> written(Write&& write) {
    accounting::interchange::TallyFile f;
    write(f);
    return crlf_lines(f.bytes());
  }
  accounting::interchange::TallyAccounts accounts() { return accounting::interchange::TallyAccounts::load(); }

  test::Company co_;
  accounting::interchange::TallySettings settings_;
};

// The lines between two markers (both included), the first occurrence.
inline std::vector<std::string> slice(const std::vector<std::string>& lines, const std::string& first,
                                      const std::string& last) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : lines) {
    if (!in && l == first) in = true;
    if (in) out.push_back(l);
    if (in && l == last) break;
  }
  return out;
}

}  // namespace quim::test
