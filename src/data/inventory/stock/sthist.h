// The history tables of one principal:
//  - STHIST: the stock lines of the previous financial year, copied in by
//    the year-end closing; the layout of the stock-line table;
//  - HISTORY: per customer, product and batch, the quantities sold and the
//    quantities returned as returns, breakage and expiry.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stockrecords.h"

namespace quim::data::inventory {

class STHIST final : public PDBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override;  // that of STOCK
  rt::Array INDEXLIST() const override;

  // STQTYIN less the fraction of STFREEQTY when STQTYIN is above 0, else 0.
  double STCHARGEDQTY();

  // Customer and supplier tables a user may attach; unused here.
  LentTable CUSTTBL;
  LentTable SUPTBL;
};

class HISTORY final : public PDBFSERVER {
  QUIM_TABLE_CLASS(HISTORY);
};

}  // namespace quim::data::inventory
