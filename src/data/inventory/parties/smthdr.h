// Numbered statements of outstanding bills sent to customers: SMTHDR one
// row per statement (number, date, period, customer, net amount), SMTDTL
// one row per bill listed on it. One file each for the company.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stockrecords.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

class SMTHDR final : public DBFSERVER {
  QUIM_TABLE_CLASS(SMTHDR);

  // The statement's customer in OCUSTTBL (a customer table in order CU_CD
  // that the user lends): its name (40) and station (15); blanks when the
  // code is not there or no customer table is lent.
  std::string PARTYNAME() const;
  std::string PARTYSTATION() const;

  // Adds a statement numbered one above the highest number so far and
  // stands on it. The number is taken and the row added under the file
  // lock, so stations adding statements at once never share a number.
  // Answers the number; 0 (and a line in the error log) when the file lock
  // cannot be had or the row is not written.
  std::int64_t add_statement(rt::Date date, rt::Date from, rt::Date to, std::string_view customer);

  LentTable OCUSTTBL;
};

class SMTDTL final : public DBFSERVER {
  QUIM_TABLE_CLASS(SMTDTL);

  // When the bill series grows from two characters to three: each line
  // with a bill number takes its trimmed series followed by DEFAULTSSR.
  // Runs with the file held alone.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

}  // namespace quim::data::inventory
