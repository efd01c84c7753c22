// The export copies of batches, cash memos, customers and suppliers, and
// the registration of every export-copy table class.
//
// An export copy is a standing table of the company's data folder that
// repeats the layout of a live inventory table under a name of its own:
// one file per company folder, never per principal, named after the class
// (BHEXPORT.DBF, CMEXPORT.DBF, ...), with its tags in the index file named
// after the data file (BHEXPORT.CDX) whatever bag its index list names, so
// that a copy and its live table never share an index. The program only
// keeps the copies in shape: the file catalogue creates, checks, repairs
// and re-indexes them with the company's other files, and the year-end
// closing gives the new year an empty copy of each. No window, report or
// transfer reads or writes their rows.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/exports/exportlayout.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"

namespace quim::data::inventory {

// The batch copy: the 36 columns and five tags of the batch table. The
// widths follow BHNOWIDTH, STRATEWIDTH, PR3DECIMAL, STQTYWIDTH and
// PDBOXWIDTH; the batch-number width and STOCKBASIS shape the keys of BH_PX
// and BH_PB each time the index list is read.
class BHEXPORT : public DBFSERVER {
  QUIM_TABLE_CLASS(BHEXPORT);
};

// The expired-batch copy: BHEXPORT's columns and tags in a file of its own.
class EXBHEXPO final : public BHEXPORT {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// The cash-memo header copy: the 41 invoice-header columns named "CM..."
// in the file, addressed by their "SI..." symbols (FIELDGET(#SIDISCOUNT)
// reads CMDISCOUNT), and the three tags of the cash-memo headers.
class CMEXPORT final : public DBFSERVER {
  QUIM_TABLE_CLASS(CMEXPORT);
  double SIHDRDISC();
};

// The customer and supplier copies are customer and supplier tables in
// files of their own (CUEXPORT.DBF, SUEXPORT.DBF): the same columns, tags,
// variables and operations, adding nothing.
class CUEXPORT final : public CUSTOMER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class SUEXPORT final : public SUPPLIER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

// Registers the sixteen export-copy classes, so that the file catalogue and
// stored text can make them by name. Idempotent.
void register_export_copy_tables();

}  // namespace quim::data::inventory
