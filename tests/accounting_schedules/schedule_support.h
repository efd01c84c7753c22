// A company for the code-change tests: the posting books with every table
// that keeps an account code or a schedule number, and readers of them.
#pragma once

#include <string>
#include <vector>

#include "accounting/ledger_support.h"
#include "data/opened_table.h"
#include "util/strings.h"

namespace quim::test {

class CodeChangeBooks : public PostingBooks {
 protected:
  void SetUp() override {
    PostingBooks::SetUp();
    make({"SCHEDULE", "VNTYPE", "VHEADER", "IHEADER", "INTCRDR", "BKDETAIL", "BKTYPE", "PDCHDR", "ACADDRES",
          "STDPART", "CUSTOMER", "SPMAS", "TAXTYPE"});
  }

  static rt::Ref<data::DBFSERVER> table(const char* name) {
    return data::create_table(rt::Symbol(name), data::unopened());
  }
  // Appends one row to a table of the company.
  void put(const char* name, const Values& values) {
    data::OpenedTable<data::DBFSERVER> t(table(name), {});
    ASSERT_TRUE(t) << name;
    add(*t, values);
  }
  // The field of every row left in the table, in record order, without
  // trailing blanks (numbers as whole numbers).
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
  // The record number of the first row whose field holds the value.
  std::int64_t record_with(const char* name, const char* field, const std::string& value) {
    data::OpenAs how;
    how.order = rt::Usual(0L);
    data::OpenedTable<data::DBFSERVER> t(table(name), how);
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      rt::Usual v = t->FIELDGET(rt::Usual(field));
      const std::string s = v.is_string() ? util::rtrim(v.str()) : std::to_string(static_cast<long>(v.as_double()));
      if (s == value) return t->RECNO();
    }
    return 0;
  }
  void schedule(long number, const char* name, long master = 0) {
    put("SCHEDULE", {{"SCISNO", rt::Usual(number)},
                     {"SCNAME", rt::Usual(std::string(name))},
                     {"SCCODE", rt::Usual("B")},
                     {"SCMISNO", rt::Usual(master)},
                     {"SCBSFLAG", rt::Usual("B")}});
  }
  void account(const char* code, const char* name, long schedule_number, double opening = 0) {
    auto a = open<data::accounting::ACCOUNT>();
    add(*a, {{"ACISNO", rt::Usual(code)},
             {"ACNAME", rt::Usual(std::string(name))},
             {"ACSCISNO", rt::Usual(schedule_number)},
             {"ACOPBAL", rt::Usual(opening)},
             {"ACCURBAL", rt::Usual(opening)}});
    a->CLOSE();
  }
  // An account's row as {name, schedule, opening, current}; empty name
  // when there is none.
  struct AccountRow {
    std::string name;
    long schedule = 0;
    double opening = 0, current = 0;
    bool operator==(const AccountRow&) const = default;
  };
  AccountRow account_row(const char* code) {
    auto a = open<data::accounting::ACCOUNT>("AC_SR");
    AccountRow r;
    if (a->SEEK(rt::Usual(code)) && !a->EOF_())
      r = {util::rtrim(text(*a, "ACNAME")), static_cast<long>(number(*a, "ACSCISNO")), number(*a, "ACOPBAL"),
           number(*a, "ACCURBAL")};
    a->CLOSE();
    return r;
  }
};

}  // namespace quim::test
