// The layouts of CSV files the program can import (supplier invoices in
// electronic form), in the company folder (no principal prefix):
// IMCSVHDR holds one row per layout (its name FNAME, separator, file,
// whether the file has a header record, a heading line and a footer
// record), IMCSVDTL one row per mapped field of a layout (the kind of
// record, the program field by its caption, the CSV column by caption
// and number, the format code, the column width). Rows belong to a layout
// through FNAME, compared in capitals.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

class IMCSVHDR final : public DBFSERVER {
  QUIM_TABLE_CLASS(IMCSVHDR);
};

class IMCSVDTL final : public DBFSERVER {
  QUIM_TABLE_CLASS(IMCSVDTL);
};

}  // namespace quim::data::inventory
