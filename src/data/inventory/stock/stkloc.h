// The multi-location tables of one principal:
//  - STKLOC: the stock of each batch at each location (opening and current,
//    paid and free, second-unit quantities), kept while MULTIGODOWN is on;
//  - STTFHDR and STTFDTL: the documents that move stock between locations:
//    the header names the receiving location, each line one batch with its
//    giving (STKFRLOCCD) and receiving (STKLOCCODE) location;
//  - TTRAN: a work list of transactions, written through APPENDINTRAN.
// Batch numbers in keys are trimmed and right-aligned in the batch-number
// width of the global constants.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stockrecords.h"
#include "platform/runtime/date.h"

namespace quim::data::inventory {

class STKLOC final : public PDBFSERVER {
  QUIM_TABLE_CLASS(STKLOC);
};

class STTFHDR final : public PDBFSERVER {
  QUIM_TABLE_CLASS(STTFHDR);

  // The receiving location's name (50) from OLOCATION (a location table in
  // order LC_CD that the user lends); blanks when it lacks the code or none
  // is lent.
  std::string LOCNAME() const;

  // Adds a transfer of the series DEFAULTSSR numbered one above the highest
  // number so far and stands on it; number and row are taken under the
  // file lock, so stations adding transfers at once never share a number.
  // Answers the number; 0 (and a line in the error log) when the file lock
  // cannot be had or the row is not written.
  std::int64_t add_transfer(rt::Date date, std::string_view location, std::string_view remark);

  LentTable OLOCATION;
};

class STTFDTL final : public PDBFSERVER {
  QUIM_TABLE_CLASS(STTFDTL);

  // The line's product in OPRODUCT (a product table in order PD_CD that the
  // user lends): its name (40) and its packing text for the line's box
  // size; blanks when it is not there or none is lent.
  std::string STKPRODNAME() const;
  std::string STKPACKING();
  // The receiving location's name (50) from OLOCATION, as STTFHDR's.
  std::string LOCNAME() const;

  LentTable OLOCATION;
  LentTable OPRODUCT;
};

class TTRAN final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // PARTYCD and PARTYNAME are stored as PARYTCD and PARYTNAME.
  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;

  // Writes a transaction into a new row (append) or the current one; the
  // caller commits and unlocks. False, with nothing written, when a new row
  // was asked for and none could be added (the current row is never
  // overwritten in its place).
  bool APPENDINTRAN(bool append, const rt::Usual& number, const rt::Usual& series, const rt::Usual& name,
                    const rt::Usual& transaction, const rt::Usual& party_code, const rt::Usual& party_name,
                    const rt::Usual& amount);
};

}  // namespace quim::data::inventory
