// Five small tables of the inventory side:
//  - ADJHDR: the header of a stock adjustment of one principal ("L"
//    samples, "U" surplus, "H" shortage, "B" godown breakage, "D" hold and
//    release); its lines are stock lines of the same kind, series and
//    number;
//  - SHORTSTK: short supplies of the company, appended in date order: an
//    invoice asked for more of a product than stock held;
//  - SPOSDTL: the bills of one principal handed to a salesperson for cash
//    collection; SPCASHDT stays empty until the cash is in;
//  - STPART: the texts offered for the remark column of stock lines;
//  - TGOOD: goods in transit by product, document and date.
#pragma once

#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

class ADJHDR final : public PDBFSERVER {
  QUIM_TABLE_CLASS(ADJHDR);

  // At every change of structure: an empty sub-series takes DEFAULTSSR and
  // an empty location DEFLOCATION, so it may run any number of times. Runs
  // with the file held alone; false when it cannot be had or a row is not
  // written.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  // Does an adjustment name the party of that code (ADACCD)? A walk in
  // record order that builds no order of its own, so the shared index is
  // never touched; the server's order and record are put back.
  bool has_party(std::string_view code);
};

class SHORTSTK final : public DBFSERVER {
  QUIM_TABLE_CLASS(SHORTSTK);

  // When the change brings SSINVSR: the rows with an invoice number take
  // the first letter of their SSSR.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class SPOSDTL final : public PDBFSERVER {
  QUIM_TABLE_CLASS(SPOSDTL);

  // When the change brings SPINVSR: every row takes DEFAULTSSR.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class STPART final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // One column as wide as the stock line's remark, captioned with the
  // remark prompt of the system settings as it is when the list is read.
  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
};

class TGOOD final : public PDBFSERVER {
  QUIM_TABLE_CLASS(TGOOD);
};

}  // namespace quim::data::inventory
