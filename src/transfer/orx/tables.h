// The collector's transfer files: seven DBF tables of fixed layouts that
// carry a stockist's monthly sales, purchases and batch prices.
//
// Each class is a plain table server (no principal prefix). Five of them
// keep one tag in their structural index (base name + ".CDX"); the two
// transaction files, ORXSST and ORXPST, keep none. Numbers are stored as
// right-aligned decimal text of the field's width and decimals.
//
// Every sales and purchase file ends with a closing count record: the
// stockist-code field holds "9999" and the key field the number of records
// including this one; the price files have none.
#pragma once

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::transfer {

// Sales transactions (letter S): one row per invoice line. No index.
class ORXSST final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(ORXSST);
};

// Sales products (letter P): one row per product sold. Tag PROD_CD.
class ORXSPD final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(ORXSPD);
};

// Sales customers (letter C): one row per customer billed. Tag CUST_CD.
class ORXSCU final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(ORXSCU);
};

// Purchase transactions (letter T): purchase and return lines. No index.
// Its batch column takes the batch width in force when the file is made.
class ORXPST final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(ORXPST);
};

// Purchase product master (letter D). Tag PD_CD.
class ORXPPD final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(ORXPPD);

  // Reading PRODDESC by name gives the display text, 36 characters: the
  // first five of PRODCD, "-", the first 20 of the stored PRODDESC, a
  // blank and the nine stored from position 32 (the packing). FIELDGET
  // gives the stored value.
  rt::Usual no_ivar_get(rt::Symbol name) override;
  std::string PRODDESC();
};

// Batch prices of purchases, VX data (letter M). Tag PD_CD. Its PTR column
// is addressed by the symbol PTRS.
class ORXPRICE final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(ORXPRICE);
};

// Batch prices of purchases, Zorin data (letter R). Tag PD_CD.
class ORXRMRP final : public data::DBFSERVER {
  QUIM_TABLE_CLASS(ORXRMRP);
};

// Registers the seven classes by name (idempotent).
void register_transfer_tables();

}  // namespace quim::transfer
